// Writes the control library's skin pictures and the resource script of its
// resource module "ODCtrlRes.dll": check boxes, radio buttons, push buttons,
// the combo box's drop button, the scroll-bar strip, the header's face and shadow, the menu frame and a
// cursor, in one calm palette with one accent colour. Flat colours whose
// channels survive the 16-bit screen unchanged; shapes drawn to the pixel
// where a control stretches them.
//
//   odskingen --out <folder>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "odctrls/res/ODCtrlResIds.h"
#include "tools/imagegen/ImageGen.h"

using imagegen::Image;
using imagegen::Rgb;

namespace {

// The palette: red and blue multiples of 8, green of 4 (exact in RGB565).
const Rgb WHITE{248, 252, 248};
const Rgb FACE{232, 236, 240};
const Rgb BUTTON{240, 244, 248};
const Rgb TRACK{216, 220, 224};
const Rgb BORDER{120, 132, 144};
const Rgb TEXT{32, 36, 40};
const Rgb ACCENT{40, 104, 176};
const Rgb ACCENT_LIGHT{200, 220, 240};
const Rgb ACCENT_DARK{24, 80, 144};
const Rgb KEY = imagegen::kMagenta;

struct Output {
  std::string folder;
  std::string rc;
  bool ok = true;

  void Put(const std::string& name, const std::vector<uint8_t>& bytes, int id, const char* type) {
    std::string error;
    const std::string path = folder + "/" + name;
    if (!imagegen::WriteFile(path, bytes, &error)) {
      std::fprintf(stderr, "odskingen: %s\n", error.c_str());
      ok = false;
    }
    rc += std::to_string(id) + " " + type + " \"" + path + "\"\n";
  }
  void Bmp(const std::string& name, const Image& img, int id, const char* type = "QMImage") {
    Put(name, imagegen::EncodeBmp24(img), id, type);
  }
};

// Keys every pixel outside a shape: the shape is drawn twice, once on the
// background it is usually seen on (so that its anti-aliased rim blends with
// that and not with the key colour) and once as a coverage mask.
template <typename Draw>
Image Keyed(int w, int h, Rgb seenOn, Draw draw) {
  Image img(w, h, seenOn), mask(w, h, imagegen::kBlack);
  draw(img, false);
  draw(mask, true);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (mask.Get(x, y).r < 24) img.Set(x, y, KEY);
  return img;
}

Rgb Pick(bool mask, Rgb c) { return mask ? imagegen::kWhite : c; }

Image CheckBox(bool checked) {
  const int s = SKIN_CHECK_SIZE;
  Image img(s, s, checked ? ACCENT : WHITE);
  img.FrameRect(0, 0, s, s, checked ? ACCENT_DARK : BORDER);
  if (checked) {
    img.Line(3.0f, 6.5f, 5.5f, 9.0f, 1.7f, WHITE);
    img.Line(5.5f, 9.0f, 10.0f, 3.5f, 1.7f, WHITE);
  }
  return img;
}

Image RadioButton(bool checked) {
  const int s = SKIN_CHECK_SIZE;
  return Keyed(s, s, FACE, [checked](Image& img, bool mask) {
    img.Ellipse(0, 0, s, s, Pick(mask, checked ? ACCENT_DARK : BORDER));
    if (mask) return;
    img.Ellipse(1.2f, 1.2f, s - 2.4f, s - 2.4f, WHITE);
    if (checked) img.Ellipse(3.5f, 3.5f, s - 7.0f, s - 7.0f, ACCENT);
  });
}

Image PushButton(bool in) {
  const int w = SKIN_PUSH_WIDTH, h = SKIN_PUSH_HEIGHT;
  return Keyed(w, h, FACE, [in](Image& img, bool mask) {
    img.RoundRect(0, 0, w, h, 3.5f, Pick(mask, in ? ACCENT : BORDER));
    if (!mask) img.RoundRect(1, 1, w - 2, h - 2, 2.5f, in ? ACCENT_LIGHT : BUTTON);
  });
}

// A solid triangle drawn to the pixel (stretched cells double whole rows and
// columns): base of `base` pixels, pointing up, down, left or right.
void Arrow(Image& img, int cx, int cy, int base, char dir, Rgb c) {
  const int rows = (base + 1) / 2;
  for (int i = 0; i < rows; ++i) {
    const int half = i;  // tip at i = 0
    for (int d = -half; d <= half; ++d) {
      const int along = i - rows / 2;
      switch (dir) {
        case 'u': img.Set(cx + d, cy + along, c); break;
        case 'd': img.Set(cx + d, cy - along, c); break;
        case 'l': img.Set(cx + along, cy + d, c); break;
        case 'r': img.Set(cx - along, cy + d, c); break;
      }
    }
  }
}

Image DropButton(bool in) {
  const int s = SKIN_DROP_SIZE;
  Image img(s, s, in ? ACCENT_LIGHT : FACE);
  img.FillRect(0, 0, 1, s, in ? ACCENT : BORDER);
  Arrow(img, s / 2, s / 2, 9, 'd', in ? ACCENT_DARK : TEXT);
  return img;
}

// The scroll-bar strip: three rows (normal, hot, pressed) of cells as the
// scroll bar cuts them; every cell at the skin's scroll size.
Image ScrollStrip() {
  const int s = SKIN_SCROLL_SIZE;
  Image img(9 * s, 3 * s, TRACK);
  const Rgb bg[3] = {FACE, ACCENT_LIGHT, ACCENT};
  const Rgb fg[3] = {TEXT, ACCENT_DARK, WHITE};
  const Rgb thumb[3] = {Rgb{176, 184, 192}, Rgb{120, 160, 208}, ACCENT};
  for (int r = 0; r < 3; ++r) {
    const int y = r * s;
    auto arrowCell = [&](int x, char dir) {
      img.FillRect(x, y, s, s, bg[r]);
      img.FrameRect(x, y, s, s, r ? ACCENT : BORDER);
      // As large as the drop button's arrow, centred on the cell.
      const int base = (s / 2 - 1) | 1;
      const int shift = (base + 1) / 2 % 2 == 0 ? 1 : 0;  // an even row count has no middle row
      Arrow(img, x + s / 2 - (dir == 'r' ? shift : 0), y + s / 2 - (dir == 'd' ? shift : 0), base, dir, fg[r]);
    };
    arrowCell(0, 'u');
    arrowCell(s, 'd');
    arrowCell(4 * s, 'l');
    arrowCell(5 * s, 'r');
    // Thumbs: the ends are the cell's halves, its middle row (column) is
    // repeated along the thumb.
    img.FillRect(2 * s, y, s, s, TRACK);
    img.RoundRect(2 * s + 2, y + 1, s - 4, s - 2, 3.0f, thumb[r]);
    img.FillRect(6 * s, y, s, s, TRACK);
    img.RoundRect(6 * s + 1, y + 2, s - 2, s - 4, 3.0f, thumb[r]);
    // Tracks.
    img.FillRect(3 * s, y, s, s, TRACK);
    img.FillRect(7 * s, y, s, s, TRACK);
  }
  // Size boxes: vertical bar on the right (row 0), on the left (row 1).
  for (int r = 0; r < 2; ++r) {
    const int x = 8 * s, y = r * s;
    img.FillRect(x, y, s, s, FACE);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j <= i; ++j) {
        const int px = r == 0 ? x + s - 4 - 3 * j : x + 2 + 3 * j;
        img.FillRect(px, y + s - 4 - 3 * (i - j), 2, 2, BORDER);
      }
  }
  return img;
}

// The header's background: a light face that darkens towards its foot, with
// a border line under it (seen when the picture is stretched to the header;
// tiled, a header lower than the picture shows its upper part). And the
// shadow at the header's left end.
Image HeaderFace() {
  const int w = 8, h = SKIN_HEADER_IMAGE_HEIGHT;
  Image img(w, h, WHITE);
  for (int y = 0; y < h - 2; ++y) {
    const int t = y * 8 / (h - 2);  // eight bands, each a 565-exact colour
    img.FillRect(0, y, w, 1, Rgb{uint8_t(248 - 4 * t), uint8_t(252 - 4 * t), uint8_t(248 - 2 * t)});
  }
  img.FillRect(0, h - 2, w, 2, BORDER);
  return img;
}

Image HeaderShadow() {
  const int w = 4, h = SKIN_HEADER_IMAGE_HEIGHT;
  Image img(w, h, WHITE);
  for (int x = 0; x < w; ++x) img.FillRect(x, 0, 1, h, Rgb{uint8_t(120 + 32 * x), uint8_t(132 + 30 * x), uint8_t(144 + 26 * x)});
  return img;
}

// The menu frame: a dark outer line and a light inner line, corners cut by
// one key pixel.
void MenuFrame(Output& out) {
  const int e = SKIN_MENU_EDGE, n = 8;
  Image left(e, n, WHITE), right(e, n, WHITE), top(n, e, WHITE), bottom(n, e, WHITE);
  left.FillRect(0, 0, 1, n, BORDER);
  right.FillRect(e - 1, 0, 1, n, BORDER);
  top.FillRect(0, 0, n, 1, BORDER);
  bottom.FillRect(0, e - 1, n, 1, BORDER);
  out.Bmp("menu_left.bmp", left, IDQM_MENU_LEFT);
  out.Bmp("menu_right.bmp", right, IDQM_MENU_RIGHT);
  out.Bmp("menu_top.bmp", top, IDQM_MENU_TOP);
  out.Bmp("menu_bottom.bmp", bottom, IDQM_MENU_BOTTOM);
  const int ids[4] = {IDQM_MENU_TOPLEFT, IDQM_MENU_TOPRIGHT, IDQM_MENU_BOTTOMLEFT, IDQM_MENU_BOTTOMRIGHT};
  const char* names[4] = {"menu_tl.bmp", "menu_tr.bmp", "menu_bl.bmp", "menu_br.bmp"};
  for (int c = 0; c < 4; ++c) {
    Image corner(e, e, BORDER);
    const int ox = (c == 1 || c == 3) ? e - 1 : 0, oy = c >= 2 ? e - 1 : 0;
    corner.Set(ox, oy, KEY);
    corner.Set(e - 1 - ox, e - 1 - oy, WHITE);
    out.Bmp(names[c], corner, ids[c]);
  }
}

// A 32 x 32 pointing-hand-like arrow cursor, 32 bits with its mask.
std::vector<uint8_t> LinkCursor() {
  const int s = 32;
  Image shape(s, s, imagegen::kBlack), fill(s, s, imagegen::kBlack);
  const std::vector<float> arrow = {1, 1, 1, 22, 6, 17, 10, 26, 14, 24, 10, 16, 17, 16};
  shape.Polygon(arrow, imagegen::kWhite);
  fill.Polygon(arrow, ACCENT);
  std::vector<uint8_t> b;
  auto u16 = [&b](int v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  auto u32 = [&b](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
  const uint32_t xorBytes = s * s * 4, andBytes = s * 4;
  u16(0); u16(2); u16(1);
  b.push_back(s); b.push_back(s); b.push_back(0); b.push_back(0);
  u16(1); u16(1);  // hot spot
  u32(40 + xorBytes + andBytes);
  u32(22);
  u32(40); u32(s); u32(2 * s); u16(1); u16(32); u32(0); u32(xorBytes + andBytes);
  u32(0); u32(0); u32(0); u32(0);
  std::vector<bool> inside(s * s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) inside[y * s + x] = shape.Get(x, y).r >= 128;
  for (int y = s - 1; y >= 0; --y)
    for (int x = 0; x < s; ++x) {
      bool rim = false;
      if (!inside[y * s + x])
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < s && ny < s && inside[ny * s + nx]) rim = true;
          }
      const Rgb c = inside[y * s + x] ? ACCENT : WHITE;
      const bool on = inside[y * s + x] || rim;
      b.push_back(on ? c.b : 0); b.push_back(on ? c.g : 0); b.push_back(on ? c.r : 0); b.push_back(on ? 255 : 0);
    }
  for (int y = s - 1; y >= 0; --y)
    for (int byte = 0; byte < 4; ++byte) {
      uint8_t m = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        bool rim = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < s && ny < s && inside[ny * s + nx]) rim = true;
          }
        if (!rim) m |= uint8_t(0x80 >> bit);
      }
      b.push_back(m);
    }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  Output out;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--out") == 0) out.folder = argv[i + 1];
  if (out.folder.empty()) {
    std::fprintf(stderr, "usage: odskingen --out <folder>\n");
    return 2;
  }
  out.rc = "// Generated by tools/odskingen: the control library's resource module.\nLANGUAGE 0, 0\n\n";
  out.Bmp("check_on.bmp", CheckBox(true), IDQM_CHECK_ON);
  out.Bmp("check_off.bmp", CheckBox(false), IDQM_CHECK_OFF);
  out.Bmp("radio_on.bmp", RadioButton(true), IDQM_RADIO_ON);
  out.Bmp("radio_off.bmp", RadioButton(false), IDQM_RADIO_OFF);
  out.Bmp("push_in.bmp", PushButton(true), IDQM_PUSH_IN);
  out.Bmp("push_out.bmp", PushButton(false), IDQM_PUSH_OUT);
  out.Bmp("drop_in.bmp", DropButton(true), IDGIF_DROP_IN, "GIF");
  out.Bmp("drop_out.bmp", DropButton(false), IDGIF_DROP_OUT, "GIF");
  out.Bmp("scroll.bmp", ScrollStrip(), IDQM_SCROLL);
  MenuFrame(out);
  out.Bmp("header.bmp", HeaderFace(), IDQM_HEADER);
  out.Bmp("header_shadow.bmp", HeaderShadow(), IDQM_HEADER_SHADOW);
  out.Put("link.cur", LinkCursor(), IDCUR_LINK, "CURSOR");

  std::string error;
  const std::string rcPath = out.folder + "/ODCtrlRes.rc";
  if (!imagegen::WriteFile(rcPath, std::vector<uint8_t>(out.rc.begin(), out.rc.end()), &error)) {
    std::fprintf(stderr, "odskingen: %s\n", error.c_str());
    return 1;
  }
  if (!out.ok) return 1;
  const std::string stamp = "done\n";
  return imagegen::WriteFile(out.folder + "/stamp", std::vector<uint8_t>(stamp.begin(), stamp.end()), &error) ? 0 : 1;
}
