#!/usr/bin/env bash
# Makes the pictures of the image tests with ImageMagick, and ImageMagick's
# own reading of them as raw 8-bit RGB (one file per frame for the GIFs: the
# frames coalesced and put on the GIF's background colour).
#   make_images.sh DIR
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"

# Three moving frames over a gradient: disposals 1, 2 and 3, local tables, a
# transparent index, delays, and a last frame reaching past the screen.
convert -size 40x30 \
  -dispose None -delay 10 -page 40x30+0+0 \( gradient:'#3060a0-#a0c060' \) \
  -dispose Background -delay 20 -page +5+4 \( -size 16x12 xc:none -fill '#e04020' -draw 'circle 8,6 8,1' \) \
  -dispose Previous -delay 30 -page +18+10 \( -size 16x12 xc:'#2040e0' -fill '#f0c000' -draw 'rectangle 3,3 12,8' \) \
  -dispose None -delay 40 -page +28+16 \( -size 20x20 xc:'#d020d0' \) \
  -loop 0 anim.gif
# The same frames written interlaced.
convert anim.gif -interlace Line anim-interlaced.gif
# A frame with holes over a plain first frame, restored to the background
# twice in a row, and many colours in one table.
convert -size 32x24 \
  -dispose Background -delay 5 -page 32x24+0+0 \( plasma:fractal -seed 7 -colors 200 \) \
  -dispose Background -delay 5 -page +4+4 \( -size 20x14 xc:none -fill '#10e0f0' -draw 'ellipse 10,7 9,6 0,360' \) \
  -dispose None -delay 0 -page +10+2 \( -size 12x18 xc:'#ff8000' \) \
  holes.gif
for gif in anim anim-interlaced holes; do
  # ImageMagick gives the file's background colour to the first frame only.
  bg=$(identify -verbose "$gif.gif" | sed -n 's/^ *Background color: //p' | head -1)
  convert "$gif.gif" -coalesce -background "$bg" -alpha remove -alpha off +adjoin -depth 8 "rgb:$gif-%d.rgb"
  identify -format '%n\n' "$gif.gif" | head -1 >"$gif.count"
done

# Still pictures: a photograph-like JPEG, a PNG and a 24-bit BMP, each with
# ImageMagick's reading of it.
convert -size 64x48 gradient:'#ff4000-#0040ff' -swirl 120 -quality 92 photo.jpg
convert -size 37x23 plasma:fractal -seed 3 -depth 8 png.png
convert png.png BMP3:pic.bmp
# A larger smooth picture for the JPEG writer, as a BMP.
convert -size 96x64 gradient:'#204080-#e0c040' -swirl 60 BMP3:write-source.bmp
for f in photo.jpg png.png pic.bmp write-source.bmp; do
  convert "$f" -alpha off -depth 8 "rgb:$f.rgb"
done
