// Writes the control library's skin pictures and the resource script of its
// resource module "ODCtrlRes.dll": check boxes, radio buttons, push buttons,
// the combo box's drop button, the scroll-bar strip, the menu frame, the
// spin arrows, the progress bar and static backgrounds, the dialog's caption,
// buttons and frame, the message icons and a cursor, in one calm palette with one accent colour. Flat colours whose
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


// The spin button's arrows: a solid triangle on the key colour.
Image SpinArrow(char dir, bool in) {
  const int base = SKIN_SPIN_ARROW, depth = (base + 1) / 2;
  const bool across = dir == 'l' || dir == 'r';
  Image img(across ? depth : base, across ? base : depth, KEY);
  Arrow(img, across ? depth / 2 : base / 2, across ? base / 2 : depth / 2, base, dir, in ? ACCENT_DARK : TEXT);
  return img;
}

// Progress pictures, horizontal (shaded top to bottom) or vertical (shaded
// left to right): the track, the bar, and a block in two rows (normal,
// hovered) side by side.
const Rgb BAR_LIGHT{120, 160, 208};
Image Shaded(int w, int h, bool vertical) {
  Image img(w, h, ACCENT);
  const int n = vertical ? w : h;
  for (int i = 0; i < n; ++i) {
    const Rgb c = i == 0 ? BAR_LIGHT : i == n - 1 ? ACCENT_DARK : i <= n / 3 ? Rgb{80, 136, 200} : ACCENT;
    if (vertical)
      img.FillRect(i, 0, 1, h, c);
    else
      img.FillRect(0, i, w, 1, c);
  }
  return img;
}
Image ProgressTrack(bool vertical) {
  const int a = 4, b = 16;
  Image img(vertical ? b : a, vertical ? a : b, TRACK);
  if (vertical)
    img.FillRect(0, 0, 1, a, Rgb{192, 196, 200});
  else
    img.FillRect(0, 0, a, 1, Rgb{192, 196, 200});
  return img;
}
Image ProgressBar(bool vertical) {
  return vertical ? Shaded(16, 4, true) : Shaded(4, 16, false);
}
Image ProgressBlock(bool vertical) {
  const int w = vertical ? 16 : 8, h = vertical ? 8 : 16;
  Image img(2 * w, h, ACCENT);
  const Rgb face[2] = {ACCENT, Rgb{88, 144, 208}};
  for (int r = 0; r < 2; ++r) {
    img.FillRect(r * w, 0, w, h, ACCENT_DARK);
    img.FillRect(r * w + 1, 1, w - 2, h - 2, face[r]);
    if (vertical)
      img.FillRect(r * w + 1, 1, 2, h - 2, r ? ACCENT_LIGHT : BAR_LIGHT);
    else
      img.FillRect(r * w + 1, 1, w - 2, 2, r ? ACCENT_LIGHT : BAR_LIGHT);
  }
  return img;
}
Image StaticBackground() {
  Image img(4, 20, WHITE);
  img.GradientRect(0, 0, 4, 20, WHITE, BUTTON);
  return img;
}

// The caption: title pieces in two rows (active, inactive) side by side, the
// top outer corners keyed; the system-menu icon in two rows; the buttons in
// four (normal, hover, pressed, inactive) with pixel-exact glyphs.
const Rgb TITLE_TOP{72, 136, 208};
const Rgb IDLE{152, 160, 168};
const Rgb IDLE_TOP{176, 184, 192};
Image TitlePiece(int w, int corner) {  // corner: 0 none, 1 left, 2 right
  const int h = SKIN_CAPTION_HEIGHT;
  Image img(2 * w, h, ACCENT);
  for (int r = 0; r < 2; ++r) {
    const Rgb top = r ? IDLE_TOP : TITLE_TOP, mid = r ? IDLE : ACCENT, edge = r ? BORDER : ACCENT_DARK;
    img.FillRect(r * w, 0, w, h, mid);
    img.FillRect(r * w, 0, w, 1, edge);
    for (int y = 1; y < h / 2; ++y) img.FillRect(r * w, y, w, 1, y < 3 ? top : mid);
    img.FillRect(r * w, h - 1, w, 1, edge);
    if (corner) {
      const int x0 = corner == 1 ? r * w : r * w + w - 1, step = corner == 1 ? 1 : -1;
      img.FillRect(corner == 1 ? r * w : r * w + w - 1, 0, 1, h, edge);
      img.Set(x0, 0, KEY);
      img.Set(x0 + step, 0, KEY);
      img.Set(x0, 1, KEY);
      img.Set(x0 + step, 1, edge);
      img.Set(x0 + 2 * step, 0, edge);
      img.Set(x0, 2, edge);
    }
  }
  return img;
}
Image SysMenuIcon() {
  const int s = SKIN_SYSMENU_SIZE;
  Image img(2 * s, s, KEY);
  for (int r = 0; r < 2; ++r) {
    const int x = r * s;
    img.FillRect(x + 3, 1, 10, 14, r ? IDLE : ACCENT_DARK);
    img.FillRect(x + 4, 2, 8, 12, WHITE);
    img.FillRect(x + 5, 4, 6, 2, r ? IDLE : Rgb{200, 48, 40});
    img.FillRect(x + 7, 6, 2, 6, r ? IDLE : Rgb{200, 48, 40});
    img.FillRect(x + 5, 10, 6, 2, r ? IDLE : Rgb{40, 136, 72});
  }
  return img;
}
void Glyph(Image& img, int x, char kind, Rgb c) {
  const int w = SKIN_CAPTION_BUTTON_W, h = SKIN_CAPTION_BUTTON_H, cx = x + w / 2, cy = h / 2;
  switch (kind) {
    case 'n':  // minimise: a bar at the bottom of the glyph box
      img.FillRect(cx - 4, cy + 2, 8, 2, c);
      break;
    case 'x':  // maximise: a window outline with a thick top
      img.FrameRect(cx - 4, cy - 4, 9, 8, c);
      img.FillRect(cx - 4, cy - 3, 9, 1, c);
      break;
    case 'c':  // close: a cross two pixels thick
      for (int i = 0; i < 8; ++i) {
        img.FillRect(cx - 4 + i, cy - 4 + i, 2, 1, c);
        img.FillRect(cx + 2 - i, cy - 4 + i, 2, 1, c);
      }
      break;
  }
}
Image CaptionButton(char kind) {
  const int w = SKIN_CAPTION_BUTTON_W, h = SKIN_CAPTION_BUTTON_H;
  Image img(4 * w, h, KEY);
  const Rgb hover = kind == 'c' ? Rgb{216, 72, 56} : Rgb{88, 144, 208};
  const Rgb pressed = kind == 'c' ? Rgb{160, 40, 32} : ACCENT_DARK;
  for (int r = 0; r < 4; ++r) {
    const int x = r * w;
    Rgb back = KEY;
    if (r == 1) back = hover;
    if (r == 2) back = pressed;
    img.FillRect(x, 0, w, h, back);
    if (r == 1 || r == 2) {  // rounded corners show the caption through
      img.Set(x, 0, KEY);
      img.Set(x + w - 1, 0, KEY);
      img.Set(x, h - 1, KEY);
      img.Set(x + w - 1, h - 1, KEY);
    }
    const Rgb fg = r == 3 ? IDLE_TOP : WHITE;
    if (kind == 'r') {
      // The back window is cut where the front one lies: draw it, then
      // paint the front window's inside with the cell's background.
      const int cx = x + w / 2, cy = h / 2;
      img.FrameRect(cx - 2, cy - 5, 7, 6, fg);
      img.FillRect(cx - 2, cy - 4, 7, 1, fg);
      img.FillRect(cx - 4, cy - 2, 7, 6, back);
      img.FrameRect(cx - 4, cy - 2, 7, 6, fg);
      img.FillRect(cx - 4, cy - 1, 7, 1, fg);
    } else {
      Glyph(img, x, kind, fg);
    }
  }
  return img;
}

// The dialog's frame: edges 3 pixels wide (dark outer line, accent inside),
// borders 1 pixel; the outer pixel of the bottom corners keyed.
void DialogFrame(Output& out, int e, int firstId, const char* prefix) {
  const int n = 8;
  Image left(e, n, ACCENT), right(e, n, ACCENT), top(n, e, ACCENT), bottom(n, e, ACCENT);
  left.FillRect(0, 0, 1, n, ACCENT_DARK);
  right.FillRect(e - 1, 0, 1, n, ACCENT_DARK);
  top.FillRect(0, 0, n, 1, ACCENT_DARK);
  bottom.FillRect(0, e - 1, n, 1, ACCENT_DARK);
  if (e > 1) {
    left.FillRect(e - 1, 0, 1, n, ACCENT_DARK);
    right.FillRect(0, 0, 1, n, ACCENT_DARK);
    top.FillRect(0, e - 1, n, 1, ACCENT_DARK);
    bottom.FillRect(0, 0, n, 1, ACCENT_DARK);
  }
  const std::string p = prefix;
  out.Bmp(p + "_left.bmp", left, firstId + 0);
  out.Bmp(p + "_right.bmp", right, firstId + 1);
  out.Bmp(p + "_top.bmp", top, firstId + 2);
  out.Bmp(p + "_bottom.bmp", bottom, firstId + 3);
  const char* names[4] = {"_tl.bmp", "_tr.bmp", "_bl.bmp", "_br.bmp"};
  for (int c = 0; c < 4; ++c) {
    Image corner(e, e, ACCENT);
    const bool rightSide = c == 1 || c == 3, bottomSide = c >= 2;
    corner.FillRect(rightSide ? e - 1 : 0, 0, 1, e, ACCENT_DARK);
    corner.FillRect(0, bottomSide ? e - 1 : 0, e, 1, ACCENT_DARK);
    if (e > 1) {
      corner.Set(rightSide ? 0 : e - 1, bottomSide ? 0 : e - 1, ACCENT_DARK);
      corner.Set(rightSide ? e - 1 : 0, bottomSide ? e - 1 : 0, KEY);
      corner.Set(rightSide ? e - 2 : 1, bottomSide ? e - 2 : 1, ACCENT_DARK);
    }
    out.Bmp(p + names[c], corner, firstId + 4 + c);
  }
}

// The message dialog's icons: warning, information, question, stop.
Image MessageIcon(char kind) {
  const int s = SKIN_MSG_ICON;
  const Rgb red{200, 48, 40}, yellow{240, 184, 32};
  return Keyed(s, s, FACE, [kind, s, red, yellow](Image& img, bool mask) {
    if (kind == 'w') {
      const std::vector<float> tri = {s / 2.0f, 1, s - 1.0f, s - 2.0f, 1, s - 2.0f};
      img.Polygon(tri, Pick(mask, yellow));
    } else {
      img.Ellipse(1, 1, s - 2, s - 2, Pick(mask, kind == 's' ? red : ACCENT));
    }
    if (mask) return;
    const Rgb fg = kind == 'w' ? TEXT : WHITE;
    switch (kind) {
      case 'w':
        img.FillRect(s / 2 - 1, 10, 3, 11, fg);
        img.FillRect(s / 2 - 1, 23, 3, 3, fg);
        break;
      case 'i':
        img.FillRect(s / 2 - 2, 7, 4, 4, fg);
        img.FillRect(s / 2 - 2, 13, 4, 12, fg);
        break;
      case 'q':
        img.Line(11, 12, 13, 8, 3.2f, fg);
        img.Line(13, 8, 19, 8, 3.2f, fg);
        img.Line(19, 8, 21, 12, 3.2f, fg);
        img.Line(21, 12, 16, 17, 3.2f, fg);
        img.Line(16, 17, 16, 20, 3.2f, fg);
        img.FillRect(s / 2 - 2, 23, 4, 3, fg);
        break;
      case 's':
        img.Line(10, 10, 22, 22, 3.5f, fg);
        img.Line(22, 10, 10, 22, 3.5f, fg);
        break;
    }
  });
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
  const char dirs[4] = {'u', 'd', 'l', 'r'};
  const char* dirNames[4] = {"up", "down", "left", "right"};
  for (int i = 0; i < 4; ++i) {
    out.Bmp(std::string("spin_") + dirNames[i] + "_in.bmp", SpinArrow(dirs[i], true), IDQM_SPIN_UP_IN + 2 * i);
    out.Bmp(std::string("spin_") + dirNames[i] + "_out.bmp", SpinArrow(dirs[i], false), IDQM_SPIN_UP_OUT + 2 * i);
  }
  out.Bmp("progress_bk.bmp", ProgressTrack(false), IDQM_PROGRESS_BK);
  out.Bmp("progress_bar.bmp", ProgressBar(false), IDQM_PROGRESS_BAR);
  out.Bmp("progress_block.bmp", ProgressBlock(false), IDQM_PROGRESS_BLOCK);
  out.Bmp("progress_vbk.bmp", ProgressTrack(true), IDQM_PROGRESS_VBK);
  out.Bmp("progress_vbar.bmp", ProgressBar(true), IDQM_PROGRESS_VBAR);
  out.Bmp("progress_vblock.bmp", ProgressBlock(true), IDQM_PROGRESS_VBLOCK);
  out.Bmp("static_bk.bmp", StaticBackground(), IDQM_STATIC_BK);
  out.Bmp("title_start.bmp", TitlePiece(6, 1), IDQM_TITLE_START);
  out.Bmp("title_center.bmp", TitlePiece(8, 0), IDQM_TITLE_CENTER);
  out.Bmp("title_end.bmp", TitlePiece(6, 2), IDQM_TITLE_END);
  out.Bmp("title_sysmenu.bmp", SysMenuIcon(), IDQM_TITLE_SYSMENU);
  out.Bmp("title_min.bmp", CaptionButton('n'), IDQM_TITLE_MIN);
  out.Bmp("title_max.bmp", CaptionButton('x'), IDQM_TITLE_MAX);
  out.Bmp("title_close.bmp", CaptionButton('c'), IDQM_TITLE_CLOSE);
  out.Bmp("title_restore.bmp", CaptionButton('r'), IDQM_TITLE_RESTORE);
  DialogFrame(out, SKIN_EDGE, IDQM_EDGE_LEFT, "edge");
  DialogFrame(out, 1, IDQM_BORDER_LEFT, "border");
  out.Bmp("msg_warning.bmp", MessageIcon('w'), IDQM_MSG_WARNING);
  out.Bmp("msg_information.bmp", MessageIcon('i'), IDQM_MSG_INFORMATION);
  out.Bmp("msg_question.bmp", MessageIcon('q'), IDQM_MSG_QUESTION);
  out.Bmp("msg_stop.bmp", MessageIcon('s'), IDQM_MSG_STOP);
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
