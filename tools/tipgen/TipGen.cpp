// Makes the tip window's ten frame pictures at build time: four corners
// whose outside is magenta (the window region and the transparent drawing
// leave it out), four edges to tile, the client background tile and the
// close button's strip of four cells (normal, hover, pressed, unused).
//   tipgen --out DIR   writes DIR/tip_*.bmp and, last, DIR/tipgen.stamp
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/imagegen/ImageGen.h"

using imagegen::Image;
using imagegen::Rgb;
using imagegen::RgbOf;

namespace {

// The frame's measures: a caption band of 28, sides and bottom of 5,
// corners 10 wide with radius 7 above and 4 below; the close cells are 18
// square, centred on the caption band's middle.
const int kCaption = 28;
const int kSide = 5;
const int kCorner = 10;
const int kTopRadius = 7;
const int kBottomRadius = 4;
const int kCell = 18;

const Rgb kKey = imagegen::kMagenta;
const Rgb kOutline = RgbOf(0x24603F);
const Rgb kCaptionTop = RgbOf(0xF3F9F1);
const Rgb kCaptionBottom = RgbOf(0xBFDCC6);
const Rgb kSideColour = RgbOf(0xBFDCC6);
const Rgb kInner = RgbOf(0x7FAF8D);
const Rgb kPaper = RgbOf(0xFBF8EE);

Rgb CaptionAt(int y) { return imagegen::Mix(kCaptionTop, kCaptionBottom, y / float(kCaption - 1)); }

// Whether (x, y) of a w x h frame lies inside its rounded shape; hard-edged,
// so that the region has no fringe.
bool Inside(int x, int y, int w, int h) {
  const int r = y < h / 2 ? kTopRadius : kBottomRadius;
  const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
  const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
  if (cx == x || cy == y) return true;
  const float dx = float(x - cx), dy = float(y - cy);
  return dx * dx + dy * dy <= float(r) * float(r) - 0.5f * r;
}

// A whole frame of w x h, from which the pieces are cut.
Image Frame(int w, int h) {
  Image img(w, h, kKey);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (!Inside(x, y, w, h)) continue;
      const bool edge = !Inside(x - 1, y, w, h) || !Inside(x + 1, y, w, h) || !Inside(x, y - 1, w, h) ||
                        !Inside(x, y + 1, w, h) || x == 0 || y == 0 || x == w - 1 || y == h - 1;
      Rgb c = y < kCaption ? CaptionAt(y) : kSideColour;
      if (edge) c = kOutline;
      img.Set(x, y, c);
    }
  }
  // The line around the client area.
  img.FrameRect(kSide - 1, kCaption - 1, w - 2 * kSide + 2, h - kCaption - kSide + 2, kInner);
  img.FillRect(kSide, kCaption, w - 2 * kSide, h - kCaption - kSide, kPaper);
  return img;
}

Image CloseStrip() {
  Image strip(4 * kCell, kCell);
  const int top = kCaption / 2 - kCell / 2;
  for (int y = 0; y < kCell; ++y) strip.FillRect(0, y, 4 * kCell, 1, CaptionAt(top + y));
  struct Look {
    Rgb fill, border, cross;
    int shift;
  } looks[4] = {
      {RgbOf(0xDCEBDF), kOutline, kOutline, 0},
      {RgbOf(0xE0584A), RgbOf(0x8E2A20), RgbOf(0xFFFFFF), 0},
      {RgbOf(0xA9362B), RgbOf(0x6E1C15), RgbOf(0xFFFFFF), 1},
      {RgbOf(0xD6D6D6), RgbOf(0x9A9A9A), RgbOf(0x9A9A9A), 0},
  };
  for (int i = 0; i < 4; ++i) {
    const Look& l = looks[i];
    const float x = float(i * kCell + 1), y = 1.0f;
    strip.RoundRect(x, y, kCell - 2.0f, kCell - 2.0f, 3.5f, l.border);
    strip.RoundRect(x + 1, y + 1, kCell - 4.0f, kCell - 4.0f, 2.5f, l.fill);
    const float a = 5.5f + l.shift, b = kCell - 5.5f + l.shift;
    strip.Line(i * kCell + a, a, i * kCell + b, b, 2.0f, l.cross);
    strip.Line(i * kCell + b, a, i * kCell + a, b, 2.0f, l.cross);
  }
  return strip;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  if (out.empty()) {
    std::fprintf(stderr, "usage: tipgen --out DIR\n");
    return 2;
  }
  const int w = 2 * kCorner + 16, h = kCaption + 16 + kSide;
  const Image f = Frame(w, h);
  struct Piece {
    const char* name;
    Image image;
  } pieces[] = {
      {"tip_topleft.bmp", f.Crop(0, 0, kCorner, kCaption)},
      {"tip_top.bmp", f.Crop(kCorner, 0, 8, kCaption)},
      {"tip_topright.bmp", f.Crop(w - kCorner, 0, kCorner, kCaption)},
      {"tip_left.bmp", f.Crop(0, kCaption, kSide, 8)},
      {"tip_right.bmp", f.Crop(w - kSide, kCaption, kSide, 8)},
      {"tip_bottomleft.bmp", f.Crop(0, h - kSide, kCorner, kSide)},
      {"tip_bottom.bmp", f.Crop(kCorner, h - kSide, 8, kSide)},
      {"tip_bottomright.bmp", f.Crop(w - kCorner, h - kSide, kCorner, kSide)},
      {"tip_back.bmp", Image(16, 16, kPaper)},
      {"tip_close.bmp", CloseStrip()},
  };
  std::string err;
  for (const Piece& p : pieces) {
    if (!imagegen::WriteBmp(out + "/" + p.name, p.image, &err)) {
      std::fprintf(stderr, "tipgen: %s\n", err.c_str());
      return 1;
    }
  }
  if (!imagegen::WriteFile(out + "/tipgen.stamp", {'o', 'k', '\n'}, &err)) {
    std::fprintf(stderr, "tipgen: %s\n", err.c_str());
    return 1;
  }
  return 0;
}
