// Drawing pieces shared by the theme's pictures.
#include "tools/themegen/Art.h"

#include <algorithm>
#include <cmath>

using namespace imagegen;

namespace themegen {

// Paints the table cloth, wood rims, window panels, info boxes and button strips into images.
// Magenta marks what lies outside a shape: panels get it painted over their corners at the end,
// button cells start out filled with it. The strip functions all go through ButtonStrip, which
// sets ButtonCell pictures side by side, with a ButtonStyle giving colours and text size. Felt
// reads back the texture it has just filled and scales it from 1.18 at the centre down to 0.76 at
// the corners.
void Felt(Image& img, int x, int y, int w, int h, int seed) {
  FillTexture(img, x, y, w, h, RgbOf(0x1E7A48), RgbOf(0x0F5230), 0.012f, 0.55f, seed, 0.06f);
  // light falls on the middle of the table
  float cx = x + w / 2.0f, cy = y + h / 2.0f, rr = std::sqrt(float(w * w + h * h)) / 2;
  for (int j = std::max(0, y); j < std::min(img.Height(), y + h); ++j)
    for (int i = std::max(0, x); i < std::min(img.Width(), x + w); ++i) {
      float d = std::sqrt((i - cx) * (i - cx) + (j - cy) * (j - cy)) / rr;
      img.Set(i, j, Scale(img.Get(i, j), 1.18f - 0.42f * d * d));
    }
}

void WoodFrame(Image& img, int x, int y, int w, int h, int thick, int seed) {
  Image wood(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // The noise coordinate grows six times as fast down as across, so the streaks run along the
      // width; a second, slower noise bends the sine bands.
      float grain = Noise(i * 0.15f, j * 0.9f, 1.0f, 3, seed) + 0.5f * std::sin(i * 0.05f + Noise(i, j, 0.02f, 2, seed) * 6);
      wood.Set(i, j, Mix(kWood, kWoodDark, 0.5f + grain * 0.35f));
    }
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int d = std::min(std::min(i, j), std::min(w - 1 - i, h - 1 - j));
      // Only the rim is copied, so the picture already inside it stays. This also keeps a
      // thickness of 0 from reaching the division below.
      if (d >= thick) continue;
      Rgb c = wood.Get(i, j);
      float t = float(d) / thick;  // bevel: light outside, dark inside
      // With thick 4 the rings are scaled by 1.25, 1.125, 1 and 0.875 from the outside in.
      c = Scale(c, 1.25f - 0.5f * t);
      img.Set(x + i, y + j, c);
    }
  img.FrameRect(x + thick, y + thick, w - 2 * thick, h - 2 * thick, kGold);
}

void KeyCorners(Image& img, int r) {
  int w = img.Width(), h = img.Height();
  for (int y = 0; y < r; ++y)
    for (int x = 0; x < r; ++x) {
      // Measured from the pixel's centre and mirrored to the other three corners. With r = 8, row
      // 0 loses x = 0 to 4: at x = 4 the sum is 12.25 + 56.25 = 68.5, over 64.
      float dx = r - x - 0.5f, dy = r - y - 0.5f;
      if (dx * dx + dy * dy > float(r * r)) {
        img.Set(x, y, kMagenta);
        img.Set(w - 1 - x, y, kMagenta);
        img.Set(x, h - 1 - y, kMagenta);
        img.Set(w - 1 - x, h - 1 - y, kMagenta);
      }
    }
}

Image WindowPanel(int w, int h, const std::string& title, const Font& font) {
  Image img(w, h);
  FillTexture(img, 0, 0, w, h, RgbOf(0x1D3A33), RgbOf(0x10231F), 0.02f, 0.5f, w + h);
  int bar = 28;
  img.GradientRect(0, 0, w, bar, RgbOf(0x2F6B4F), RgbOf(0x173A2B));
  img.FillRect(0, bar, w, 1, kGold);
  img.FrameRect(0, 0, w, h, RgbOf(0x0A1512));
  img.FrameRect(2, 2, w - 4, h - 4, RgbOf(0x9C7A3A));
  const Rgb shadow = {0, 0, 0};
  font.DrawCentered(img, 0, 0, w, bar, title, 16, kGold, true, &shadow);
  // Must come last, or the bar and frames would paint over the key colour.
  KeyCorners(img, 8);
  return img;
}

void InfoBox(Image& img, int x, int y, int w, int h, const Rgb& fill, const Rgb& line) {
  img.RoundRect(float(x), float(y), float(w), float(h), 10, line);
  // Drawn over the first shape, leaving a 2-pixel border; the radius shrinks by the same 2 so the
  // border keeps its width round the corners.
  img.RoundRect(x + 2.0f, y + 2.0f, w - 4.0f, h - 4.0f, 8, fill);
}

ButtonStyle ActionStyle() { return ButtonStyle{RgbOf(0xF6D98A), RgbOf(0xC08A2A), RgbOf(0x7A1408), 15, RgbOf(0xFFF3C8)}; }
ButtonStyle ToolStyle() { return ButtonStyle{RgbOf(0x3E7F66), RgbOf(0x1B4536), RgbOf(0xF0E6C0), 11, RgbOf(0x0A1F18)}; }
ButtonStyle CaptionStyle() { return ButtonStyle{RgbOf(0x6E3418), RgbOf(0x34140A), RgbOf(0xE9CA80), 13, RgbOf(0x1A0A04)}; }
ButtonStyle PlainStyle() { return ButtonStyle{RgbOf(0xE6CF98), RgbOf(0x9A7634), RgbOf(0x3A1E00), 13, RgbOf(0xFFF3C8)}; }

Image ButtonCell(int w, int h, const std::string& label, ButtonState state, const ButtonStyle& style,
                 const Font& font) {
  Image img(w, h, kMagenta);
  Rgb top = style.top, bottom = style.bottom, text = style.textColour;
  int dy = 0;
  switch (state) {
    case BTN_HOVER:
      top = Scale(top, 1.15f);
      bottom = Scale(bottom, 1.2f);
      break;
    case BTN_PRESSED:
      std::swap(top, bottom);
      dy = 1;
      break;
    case BTN_DISABLED: {
      auto grey = [](Rgb c) {
        // The weights add up to 10, so the result always fits a byte: 246, 217, 138 gives 2178 /
        // 10 = 217.
        uint8_t v = uint8_t((c.r * 3 + c.g * 6 + c.b) / 10);
        return Rgb{v, v, v};
      };
      top = grey(top);
      bottom = grey(bottom);
      text = RgbOf(0x8A8A8A);
      break;
    }
    case BTN_GLOW:
      top = Mix(top, kWhite, 0.35f);
      bottom = Mix(bottom, RgbOf(0xFFE08A), 0.4f);
      break;
    default:
      break;
  }
  // Hard-edged rounded shape (the window region is cut per pixel): a dark
  // outline, a vertical gradient body and a light top line.
  const float r = std::min(6.0f, h / 3.0f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float px = std::fabs(x + 0.5f - w / 2.0f) - (w / 2.0f - r), py = std::fabs(y + 0.5f - h / 2.0f) - (h / 2.0f - r);
      // Signed distance to the rounded edge: positive outside, negative inside. For w = 58, h =
      // 30, r = 6, the middle row gives -0.5 at x = 0 (outline) and -1.5 at x = 1 (body), while
      // the corner pixel gives about 1.8 and stays magenta.
      float d = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) + std::max(py, 0.0f) * std::max(py, 0.0f)) +
                std::min(std::max(px, py), 0.0f) - r;
      if (d > 0) continue;
      // The max keeps a cell one pixel high from dividing by zero.
      Rgb c = d > -1.2f ? RgbOf(0x20140A) : Mix(top, bottom, float(y) / std::max(1, h - 1));
      if (d <= -1.2f && y == 2 && state != BTN_PRESSED) c = Mix(c, kWhite, 0.45f);
      img.Set(x, y, c);
    }
  if (!label.empty()) {
    font.DrawCentered(img, 0, dy, w, h, label, style.textPx, text, style.textPx >= 14,
                      state == BTN_DISABLED ? nullptr : &style.halo);
  }
  return img;
}

Image ButtonStrip(int w, int h, const std::vector<std::string>& labels, const std::vector<ButtonState>& states,
                  const ButtonStyle& style, const Font& font) {
  // Cells follow the order of states, and labels needs an entry for each of them. Cell i starts at
  // i * w.
  Image strip(w * int(states.size()), h, kMagenta);
  for (size_t i = 0; i < states.size(); ++i)
    strip.Blit(ButtonCell(w, h, labels[i], states[i], style, font), int(i) * w, 0);
  return strip;
}

Image Strip4(int w, int h, const std::string& label, const ButtonStyle& style, const Font& font) {
  return ButtonStrip(w, h, {label, label, label, label}, {BTN_NORMAL, BTN_HOVER, BTN_PRESSED, BTN_DISABLED}, style,
                     font);
}

Image Strip5(int w, int h, const std::string& label, const ButtonStyle& style, const Font& font) {
  // The glow cell comes second, so hover, pressed and disabled sit one cell later than in Strip4.
  return ButtonStrip(w, h, {label, label, label, label, label},
                     {BTN_NORMAL, BTN_GLOW, BTN_HOVER, BTN_PRESSED, BTN_DISABLED}, style, font);
}

Image Strip8(int w, int h, const std::string& on, const std::string& off, const ButtonStyle& style,
             const Font& font) {
  // An off cell is its on cell plus 4: pressed is cell 2 when on, 6 when off.
  return ButtonStrip(w, h, {on, on, on, on, off, off, off, off},
                     {BTN_NORMAL, BTN_HOVER, BTN_PRESSED, BTN_DISABLED, BTN_NORMAL, BTN_HOVER, BTN_PRESSED,
                      BTN_DISABLED},
                     style, font);
}

}  // namespace themegen
