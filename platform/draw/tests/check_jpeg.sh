#!/usr/bin/env bash
# Measures the JPEGs the image test wrote at quality 80 against the pictures
# they were written from, with ImageMagick: 30 dB PSNR or better.
#   check_jpeg.sh DIR SCREEN_BPP
set -u
cd "$1"
status=0
for depth in 8 16 24 32; do
  base="written-$2-$depth"
  if [ ! -s "$base.jpg" ] || [ ! -s "$base.bmp" ]; then
    echo "$base: not written"
    status=1
    continue
  fi
  psnr=$(compare -metric PSNR "$base.bmp" "$base.jpg" null: 2>&1 | awk '{print $1}')
  echo "$base.jpg: $psnr dB"
  if ! awk -v p="$psnr" 'BEGIN { exit !(p == "inf" || p + 0 >= 30) }'; then
    status=1
  fi
done
exit $status
