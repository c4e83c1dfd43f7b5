// Makes the avatars' pictures at build time: the four 14 x 14 state icons
// of the resource module (magenta outside their round shape: the avatar
// control draws them keyed) and the avatar control's placeholder portraits
// (150 x 190, a head-and-shoulders figure on a coloured ground; the
// control writes the title over them at run time).
//   avatargen --out DIR   writes DIR/state_*.bmp, DIR/portrait_*.bmp and,
//                         last, DIR/avatargen.stamp
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/imagegen/ImageGen.h"

using imagegen::Image;
using imagegen::Rgb;
using imagegen::RgbOf;

namespace {

const int kIcon = 14;
const Rgb kKey = imagegen::kMagenta;

// A round badge: hard-edged against the key so that the keyed drawing
// leaves no fringe, with a dark rim and a soft top light.
Image Badge(Rgb fill) {
  Image img(kIcon, kIcon, kKey);
  const float c = (kIcon - 1) / 2.0f;
  for (int y = 0; y < kIcon; ++y) {
    for (int x = 0; x < kIcon; ++x) {
      const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
      if (d > 6.6f) continue;
      Rgb px = imagegen::Mix(imagegen::Scale(fill, 1.25f), fill, y / float(kIcon - 1));
      if (d > 5.6f) px = imagegen::Scale(fill, 0.45f);
      img.Set(x, y, px);
    }
  }
  return img;
}

Image ReadyIcon() {
  Image img = Badge(RgbOf(0x2E9E48));
  img.Line(3.6f, 7.2f, 6.0f, 9.6f, 1.8f, imagegen::kWhite);
  img.Line(6.0f, 9.6f, 10.4f, 4.4f, 1.8f, imagegen::kWhite);
  return img;
}

Image DroppedIcon() {
  Image img = Badge(RgbOf(0xD9472B));
  img.Line(6.5f, 3.2f, 6.5f, 8.0f, 2.0f, imagegen::kWhite);
  img.Ellipse(5.4f, 9.3f, 2.2f, 2.2f, imagegen::kWhite);
  return img;
}

// Playing by itself: a "play" triangle.
Image AutoPlayIcon() {
  Image img = Badge(RgbOf(0x2F6FC9));
  img.Polygon({4.6f, 3.4f, 10.6f, 6.9f, 4.6f, 10.4f}, imagegen::kWhite);
  return img;
}

Image LeftIcon() {
  Image img = Badge(RgbOf(0x7C8288));
  // an arrow out of a door
  img.FrameRect(3, 3, 4, 8, imagegen::kWhite);
  img.Line(6.0f, 7.0f, 11.0f, 7.0f, 1.6f, imagegen::kWhite);
  img.Polygon({11.8f, 7.0f, 9.0f, 4.4f, 9.0f, 9.6f}, imagegen::kWhite);
  return img;
}

struct Palette {
  Rgb top, bottom, figure, shade;
};

const Palette kPalettes[] = {
    {RgbOf(0x4F9AA6), RgbOf(0x23525C), RgbOf(0xDCEDEF), RgbOf(0xA9CBD0)},  // teal
    {RgbOf(0x9A6BA8), RgbOf(0x4A2F58), RgbOf(0xEEE2F2), RgbOf(0xC9B3D2)},  // plum
    {RgbOf(0xC9934A), RgbOf(0x6B4520), RgbOf(0xF6EBDA), RgbOf(0xDCC39E)},  // amber
    {RgbOf(0x6F86A8), RgbOf(0x2F3E58), RgbOf(0xE2E8F2), RgbOf(0xB3C0D4)},  // slate
};

// The figure sits where the avatar window shows it at every height: the
// face between rows 28 and 80 (the part the smallest windows show), the
// shoulders below it.
Image Portrait(const Palette& p, int seed) {
  const int w = 150, h = 190;
  Image img(w, h);
  img.GradientRect(0, 0, w, h, p.top, p.bottom, true);
  imagegen::FillTexture(img, 0, 0, w, h, p.top, p.bottom, 0.05f, 0.06f, seed);
  img.GradientRect(0, 0, w, 120, p.top, imagegen::Mix(p.top, p.bottom, 0.55f), true);
  // a soft light behind the head
  img.Ellipse(27, 6, 96, 100, imagegen::Scale(p.top, 1.12f), 0.35f);
  // shoulders and body
  img.RoundRect(26, 92, 98, 120, 42, p.shade);
  img.RoundRect(29, 94, 92, 118, 40, p.figure, 0.92f);
  // neck
  img.RoundRect(65, 74, 20, 26, 8, p.shade);
  // head
  img.Ellipse(52, 27, 46, 54, p.shade);
  img.Ellipse(54, 28, 42, 51, p.figure);
  // the collar's shadow
  img.Ellipse(60, 92, 30, 9, p.shade, 0.8f);
  img.FrameRect(0, 0, w, h, imagegen::Scale(p.bottom, 0.7f));
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  if (out.empty()) {
    std::fprintf(stderr, "usage: avatargen --out DIR\n");
    return 2;
  }
  std::string error;
  auto write = [&](const std::string& name, const Image& img) {
    if (imagegen::WriteBmp(out + "/" + name, img, &error)) return true;
    std::fprintf(stderr, "avatargen: %s\n", error.c_str());
    return false;
  };
  bool ok = write("state_ready.bmp", ReadyIcon()) && write("state_dropped.bmp", DroppedIcon()) &&
            write("state_autoplay.bmp", AutoPlayIcon()) && write("state_left.bmp", LeftIcon());
  for (int i = 0; ok && i < 4; ++i) ok = write("portrait_" + std::to_string(i) + ".bmp", Portrait(kPalettes[i], 11 + i));
  if (!ok) return 1;
  return imagegen::WriteFile(out + "/avatargen.stamp", {'o', 'k', '\n'}, &error) ? 0 : 1;
}
