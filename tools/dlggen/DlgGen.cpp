// Makes the skinned dialogs' pictures at build time: the active and
// inactive backgrounds (nine-part frames whose corners, in the key colour
// of their top-left pixel, the window region cuts away), the close, maximize and restore strips, one labelled
// four-cell strip per push-button key, and the program's About icon.
//   dlggen --out DIR   writes DIR/Theme/*.bmp, DIR/VEKO_About.ico, DIR/handcursor.bin and,
//                      last, DIR/dlggen.stamp
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/imagegen/ImageGen.h"

using imagegen::Image;
using imagegen::Rgb;
using imagegen::RgbOf;

namespace {

// The look, shared with assets/dialogs/VEKO.thm: border 4, caption 24,
// cells of 30 pixels, caption buttons 18 x 18 at (width - 5 - row, 3).
const int kCell = 30;
const int kCaption = 24;
const int kBorder = 4;
const int kSysButton = 18;
const int kSysButtonTop = 3;
const Rgb kBody = RgbOf(0xF4EFE0);
const Rgb kDarkBody = RgbOf(0x1F4A33);  // the dark dialogs' body (their "ctrlcolor")
const Rgb kOutline = RgbOf(0x173324);
// The corners' key colour: a shade darker than the outline (and apart from
// every other colour of the pictures at 16 bits per pixel too). The window
// region places the right-hand corners one pixel right of where the frame
// draws them, so one key pixel per row shows beside the right-hand curves:
// this colour makes it read as the outline's shadow.
const Rgb kKey = RgbOf(0x0E2419);

struct Palette {
  Rgb captionTop, captionBottom, frame, frameLight;
};
const Palette kActive = {RgbOf(0x3A8C5E), RgbOf(0x1D5A3B), RgbOf(0x24603F), RgbOf(0x4E9C70)};
const Palette kInactive = {RgbOf(0x93A299), RgbOf(0x6F7F76), RgbOf(0x7C8A82), RgbOf(0xA3B0A8)};

Rgb CaptionAt(const Palette& p, int y) {
  return imagegen::Mix(p.captionTop, p.captionBottom, y / float(kCaption - 1));
}

// Whether (x, y) of a w x h picture lies outside its rounded corners
// (radius r): those pixels take the key colour, hard-edged, so that the
// region has no fringe.
bool OutsideCorner(int x, int y, int w, int h, int r) {
  const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
  const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
  if (cx == x || cy == y) return false;
  const float dx = float(x - cx), dy = float(y - cy);
  return dx * dx + dy * dy > float(r) * float(r) - 0.5f * r;
}

// A nine-part background: with a caption band of kCaption rows, or (the
// wait dialog's, which shows no title) with the border all round.
Image Background(const Palette& p, bool caption, Rgb body = kBody) {
  const int n = 3 * kCell;
  const int top = caption ? kCaption : kBorder;
  Image img(n, n, body);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Rgb c = body;
      const bool edge = x < kBorder || x >= n - kBorder || y >= n - kBorder;
      if (y < top) c = caption ? CaptionAt(p, y) : p.frame;
      else if (edge) c = p.frame;
      if (y == top && x >= kBorder && x < n - kBorder) c = imagegen::Mix(p.frame, body, 0.35f);
      // A lighter line just inside the outline, a dark outline around all.
      if (x == 1 || y == 1 || x == n - 2 || y == n - 2) c = y < top ? imagegen::Mix(c, p.frameLight, 0.6f) : p.frameLight;
      if (x == 0 || y == 0 || x == n - 1 || y == n - 1) c = kOutline;
      img.Set(x, y, c);
    }
  }
  // The inner edge of the side and bottom borders.
  for (int y = top + 1; y < n - kBorder; ++y) {
    img.Set(kBorder - 1, y, imagegen::Mix(p.frame, kOutline, 0.4f));
    img.Set(n - kBorder, y, imagegen::Mix(p.frame, kOutline, 0.4f));
  }
  for (int x = kBorder - 1; x <= n - kBorder; ++x) img.Set(x, n - kBorder, imagegen::Mix(p.frame, kOutline, 0.4f));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (OutsideCorner(x, y, n, n, y < n / 2 ? 7 : 4)) img.Set(x, y, kKey);
  return img;
}

enum Glyph { kClose, kMaximize, kRestore };

// A caption button strip: normal, hover, pressed, disabled, each cell over
// the caption colours it is drawn on.
Image SysButton(Glyph glyph) {
  const int s = kSysButton;
  Image img(4 * s, s);
  const Rgb faces[4] = {RgbOf(0x4C9A6E), glyph == kClose ? RgbOf(0xD8483C) : RgbOf(0x65B386),
                        glyph == kClose ? RgbOf(0x9E2E26) : RgbOf(0x2C7050), RgbOf(0x8A968F)};
  for (int cell = 0; cell < 4; ++cell) {
    const int ox = cell * s;
    for (int y = 0; y < s; ++y)
      for (int x = 0; x < s; ++x) img.Set(ox + x, y, CaptionAt(kActive, kSysButtonTop + y));
    img.RoundRect(float(ox), 0.f, float(s), float(s), 3.f, imagegen::Scale(faces[cell], 0.7f));
    img.RoundRect(ox + 1.f, 1.f, s - 2.f, s - 2.f, 2.5f, faces[cell]);
    const Rgb ink = cell == 3 ? RgbOf(0xC9D0CC) : imagegen::kWhite;
    const float d = cell == 2 ? 1.f : 0.f;
    const float a = 5.f + d, b = s - 5.f + d;
    if (glyph == kClose) {
      img.Line(ox + a, a, ox + b, b, 2.f, ink);
      img.Line(ox + b, a, ox + a, b, 2.f, ink);
    } else if (glyph == kMaximize) {
      img.FrameRect(int(ox + a), int(a), int(b - a), int(b - a), ink);
      img.FillRect(int(ox + a), int(a), int(b - a), 2, ink);
    } else {
      img.FrameRect(int(ox + a + 3), int(a), int(b - a - 3), int(b - a - 3), ink);
      img.FillRect(int(ox + a), int(a + 3), int(b - a - 3), int(b - a - 3), faces[cell]);
      img.FrameRect(int(ox + a), int(a + 3), int(b - a - 3), int(b - a - 3), ink);
      img.FillRect(int(ox + a), int(a + 3), int(b - a - 3), 2, ink);
    }
  }
  return img;
}

// A push button strip of four cells (normal, hover, pressed, disabled) with
// its label, over the dialog's body colour.
Image PushButton(const imagegen::Font& font, const std::string& label, Rgb body = kBody) {
  const int w = 72, h = 26;
  Image img(4 * w, h, body);
  struct Look {
    Rgb top, bottom, ink;
  } looks[4] = {{RgbOf(0x48A06F), RgbOf(0x24673F), imagegen::kWhite},
                {RgbOf(0x62B986), RgbOf(0x2F7C50), imagegen::kWhite},
                {RgbOf(0x1F5A37), RgbOf(0x2E7A4E), RgbOf(0xE9F2EC)},
                {RgbOf(0xC9C4B8), RgbOf(0xABA699), RgbOf(0xF2EFE7)}};
  for (int cell = 0; cell < 4; ++cell) {
    const int ox = cell * w;
    const Look& l = looks[cell];
    img.RoundRect(ox + 1.f, 1.f, w - 2.f, h - 2.f, 5.f, cell == 3 ? RgbOf(0x9A9588) : RgbOf(0x173F28));
    Image face(w - 4, h - 4);
    face.GradientRect(0, 0, w - 4, h - 4, l.top, l.bottom);
    for (int y = 0; y < h - 4; ++y)
      for (int x = 0; x < w - 4; ++x) {
        const bool out = OutsideCorner(x, y, w - 4, h - 4, 4);
        if (!out) img.Set(ox + 2 + x, 2 + y, face.Get(x, y));
      }
    const int d = cell == 2 ? 1 : 0;
    const Rgb shadow = RgbOf(0x143824);
    font.DrawCentered(img, ox + d, d, w, h, label, 15.f, l.ink, cell != 3, cell == 3 ? nullptr : &shadow);
  }
  return img;
}

// The About icon: an ivory tile with a red character, 32 and 16 pixels.
Image TileIcon(const imagegen::Font& font, int s, std::vector<bool>* opaque) {
  Image img(s, s, kKey);
  const float m = s / 16.f;
  img.RoundRect(2 * m, 1 * m, 12 * m, 14 * m, 2 * m, RgbOf(0x2E7A4E));
  img.RoundRect(2 * m, 0.f, 12 * m, 13 * m, 2 * m, RgbOf(0xF7F1DE));
  font.DrawCentered(img, int(2 * m), 0, int(12 * m), int(13 * m), u8"中", 10 * m, RgbOf(0xC8281E), s >= 32);
  opaque->assign(size_t(s) * s, false);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) (*opaque)[size_t(y) * s + x] = img.Get(x, y) != kKey;
  return img;
}

void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void Put32(std::vector<uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An icon file of 32-bit images with their AND masks.
std::vector<uint8_t> EncodeIco(const std::vector<Image>& images, const std::vector<std::vector<bool>>& masks) {
  std::vector<std::vector<uint8_t>> bodies;
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& im = images[i];
    const int w = im.Width(), h = im.Height();
    std::vector<uint8_t> b;
    Put32(b, 40); Put32(b, unsigned(w)); Put32(b, unsigned(2 * h)); Put16(b, 1); Put16(b, 32);
    Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, 0); Put32(b, 0);
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        const Rgb c = im.Get(x, y);
        const bool on = masks[i][size_t(y) * w + x];
        b.push_back(on ? c.b : 0); b.push_back(on ? c.g : 0); b.push_back(on ? c.r : 0); b.push_back(on ? 255 : 0);
      }
    const int row = ((w + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
      std::vector<uint8_t> bits(size_t(row), 0);
      for (int x = 0; x < w; ++x)
        if (!masks[i][size_t(y) * w + x]) bits[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), bits.begin(), bits.end());
    }
    bodies.push_back(b);
  }
  std::vector<uint8_t> out;
  Put16(out, 0); Put16(out, 1); Put16(out, unsigned(images.size()));
  unsigned offset = 6 + 16 * unsigned(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(uint8_t(images[i].Width())); out.push_back(uint8_t(images[i].Height()));
    out.push_back(0); out.push_back(0); Put16(out, 1); Put16(out, 32);
    Put32(out, unsigned(bodies[i].size())); Put32(out, offset);
    offset += unsigned(bodies[i].size());
  }
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// The hand cursor of the hyperlink static: 32 x 32, one bit a pixel, the
// XOR plane (128 bytes) then the AND plane; the hot spot is the fingertip
// at (6, 0).
std::vector<uint8_t> HandCursor() {
  static const char* const kRows[] = {
      "     ##",         "    #..#",          "    #..#",          "    #..#",
      "    #..#",        "    #..###",        "    #..#..###",     "    #..#..#..##",
      " ## #..#..#..#.#", "#..##........#..#", "#...#...........#", " #..............#",
      "  #.............#", "  #.............#", "   #...........#", "   #...........#",
      "    #.........#",  "    #.........#",  "     #.......#",   "     #########"};
  std::vector<uint8_t> bits(256, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const char c = y < 20 && x < int(std::strlen(kRows[y])) ? kRows[y][x] : ' ';
      const size_t byte = size_t(y) * 4 + size_t(x / 8);
      const uint8_t bit = uint8_t(0x80 >> (x % 8));
      if (c == '.') bits[byte] |= bit;              // white
      if (c == ' ') bits[128 + byte] |= bit;        // transparent
    }
  return bits;
}

bool Write(const std::string& path, const Image& img) {
  std::string error;
  if (imagegen::WriteBmp(path, img, &error)) return true;
  std::fprintf(stderr, "dlggen: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out = argv[++i];
  if (out.empty()) {
    std::fprintf(stderr, "usage: dlggen --out DIR\n");
    return 2;
  }
  imagegen::Font font;
  if (!font.Load(imagegen::DefaultCjkFontPath())) {
    std::fprintf(stderr, "dlggen: no CJK font at %s\n", imagegen::DefaultCjkFontPath().c_str());
    return 1;
  }
  const std::string theme = out + "/Theme/";
  bool ok = Write(theme + "dlg_back.bmp", Background(kActive, true)) &&
            Write(theme + "dlg_back_na.bmp", Background(kInactive, true)) &&
            Write(theme + "dlg_plain.bmp", Background(kActive, false)) &&
            Write(theme + "dlg_close.bmp", SysButton(kClose)) && Write(theme + "dlg_max.bmp", SysButton(kMaximize)) &&
            Write(theme + "dlg_restore.bmp", SysButton(kRestore));
  const struct {
    const char* file;
    const char* label;
  } buttons[] = {{"dlg_ok.bmp", u8"确定"},    {"dlg_cancel.bmp", u8"取消"}, {"dlg_yes.bmp", u8"是"},
                 {"dlg_no.bmp", u8"否"},      {"dlg_retry.bmp", u8"重试"},  {"dlg_ignore.bmp", u8"忽略"},
                 {"dlg_abort.bmp", u8"中止"}};
  for (const auto& b : buttons) ok = ok && Write(theme + b.file, PushButton(font, b.label));
  // The game dialogs: the exit dialog's leave button, and the dark form of
  // the charge and exchange dialogs (white texts on the table's green).
  ok = ok && Write(theme + "dlg_trustexit.bmp", PushButton(font, u8"托管退出"));
  ok = ok && Write(theme + "dlg_dark.bmp", Background(kActive, true, kDarkBody)) &&
       Write(theme + "dlg_dark_na.bmp", Background(kInactive, true, kDarkBody)) &&
       Write(theme + "dlg_ok_dark.bmp", PushButton(font, u8"确定", kDarkBody)) &&
       Write(theme + "dlg_cancel_dark.bmp", PushButton(font, u8"取消", kDarkBody));
  std::vector<bool> m32, m16;
  const Image i32 = TileIcon(font, 32, &m32), i16 = TileIcon(font, 16, &m16);
  std::string error;
  ok = ok && imagegen::WriteFile(out + "/VEKO_About.ico", EncodeIco({i32, i16}, {m32, m16}), &error);
  ok = ok && imagegen::WriteFile(out + "/handcursor.bin", HandCursor(), &error);
  if (!error.empty()) std::fprintf(stderr, "dlggen: %s\n", error.c_str());
  ok = ok && imagegen::WriteFile(out + "/dlggen.stamp", {'o', 'k', '\n'}, &error);
  return ok ? 0 : 1;
}
