// Every picture of the theme manifest, drawn for one size class.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/themegen/Art.h"
#include "tools/themegen/ThemeGen.h"

using namespace imagegen;

namespace themegen {

namespace {

// ThemeRect edges are half-open: right and bottom lie one past the last pixel, so a plain
// difference is the size with no +1. A rect from 10 to 42 is 32 wide.
int W(const ThemeRect& r) { return r.right - r.left; }
int H(const ThemeRect& r) { return r.bottom - r.top; }

const Rgb kShadow = {0, 0, 0};

// A plaque with text, for signs and labels.
Image Plaque(int w, int h, const std::string& text, float px, Rgb fill, Rgb ink, const Font& font, bool keyed) {
  // Keyed plaques start on the key colour so that the area outside the rounded corners drops out.
  // Unkeyed ones start on a darker fill instead, because their pictures are copied whole, corners
  // included.
  Image img(w, h, keyed ? kMagenta : Scale(fill, 0.6f));
  // The corner radius follows the shorter side: a 60 x 24 plaque gets 24 * 0.3 = 7.2 pixels.
  float r = std::min(w, h) * 0.3f;
  img.RoundRect(0, 0, float(w), float(h), r, Scale(fill, 0.55f));
  // The inset of 1.5 pixels on each side leaves the darker shape below visible as a rim.
  img.RoundRect(1.5f, 1.5f, w - 3.0f, h - 3.0f, r - 1, fill);
  if (keyed)  // no blended key-coloured pixels may remain
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgb c = img.Get(x, y);
        // A blend with the key has red and blue both well above green. The fill itself must stay
        // out of that range, or it would be repainted in the rim colour: 0xB3261E passes, since
        // its blue 30 is below its green 38.
        if (c != kMagenta && c.r > c.g + 60 && c.b > c.g + 60) img.Set(x, y, c == kMagenta ? c : Scale(fill, 0.55f));
      }
  // The text goes on after the cleanup, so its smoothed edges mix with the fill and are not
  // mistaken for key blends.
  font.DrawCentered(img, 0, 0, w, h, text, px, ink, true);
  return img;
}

// Makes every pixel that is not pure key either solid: blends of the key
// colour at shape edges would show as pink fringes once keyed.
void Unfringe(Image& img, Rgb solid) {
  // Callers run this before or after text depending on the colours: anything drawn earlier that
  // falls in the tested range is repainted too, not just blends with the key.
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgb c = img.Get(x, y);
      // Pure key must survive, as it is what becomes transparent. The limits catch blends where
      // the key still dominates, with red and blue above 150 and green below 110. Darker blends
      // stay as they are, which is why some pictures below add a second, tighter pass.
      if (c != kMagenta && c.r > 150 && c.b > 150 && c.g < 110) img.Set(x, y, solid);
    }
}

// A strip of n cells on magenta, each drawn by f(cell image, index).
template <class F>
Image Cells(int cw, int ch, int n, F f, Rgb bg = kMagenta) {
  // The strip holds its cells side by side from left to right, so cell i starts at x = i * cw.
  Image strip(cw * n, ch, bg);
  for (int i = 0; i < n; ++i) {
    Image cell(cw, ch, bg);
    // The callback gets a fresh cell filled with bg. It may draw into it or assign a new image to
    // it, as the callers using Plaque and Icon do. An assigned image must keep the size cw x ch,
    // or it no longer matches the grid.
    f(cell, i);
    strip.Blit(cell, i * cw, 0);
  }
  return strip;
}

// An arrow in a cell pointing left (0), up (1), right (2) or down (3).
void Arrow(Image& img, int dir, Rgb c, Rgb rim) {
  float w = float(img.Width()), h = float(img.Height());
  // Seven x, y pairs in a unit square outline the left-pointing arrow, starting with its tip at
  // (0.1, 0.5). The other directions are derived from these points.
  std::vector<float> pts = {0.1f, 0.5f, 0.55f, 0.1f, 0.55f, 0.32f, 0.9f, 0.32f, 0.9f, 0.68f, 0.55f, 0.68f, 0.55f, 0.9f};
  std::vector<float> xy;
  for (size_t k = 0; k < pts.size(); k += 2) {
    float x = pts[k], y = pts[k + 1], rx = x, ry = y;
    // Swapping x and y turns left into up, and 1 - x mirrors. The tip (0.1, 0.5) goes to (0.5,
    // 0.1) for up, (0.9, 0.5) for right and (0.5, 0.9) for down.
    if (dir == 1) rx = y, ry = x;
    if (dir == 2) rx = 1 - x, ry = y;
    if (dir == 3) rx = y, ry = 1 - x;
    xy.push_back(rx * w);
    xy.push_back(ry * h);
  }
  img.Polygon(xy, rim);
  // the inner arrow, a little smaller
  std::vector<float> in;
  for (size_t k = 0; k < xy.size(); k += 2) {
    // Shrinking about the cell's centre leaves the rim visible around the arrow. In a 16 pixel
    // cell the left tip moves from 1.6 to 8 - 6.4 * 0.72 = 3.4.
    in.push_back(w / 2 + (xy[k] - w / 2) * 0.72f);
    in.push_back(h / 2 + (xy[k + 1] - h / 2) * 0.72f);
  }
  img.Polygon(in, c);
}

// Glowing text effect frames (colour and alpha).
void Effect(int w, int h, const std::string& text, float px, Rgb top, Rgb bottom, int frames, int seed,
            const Font& font, Picture* out) {
  for (int f = 0; f < frames; ++f) {
    // Time runs from 0 to 1 with both ends included. The max keeps a single-frame effect from
    // dividing by zero.
    float t = float(f) / std::max(1, frames - 1);
    // Full size is reached at t = 0.4. With 10 frames the text starts at 0.7 of its size and holds
    // from frame 4 on, where t is 0.44.
    float scale = 0.7f + 0.3f * std::min(1.0f, t * 2.5f);  // grows in, then holds
    // The glow makes two full swings over the sequence and is back at 0.5 in the last frame, where
    // it also began.
    float glow = 0.5f + 0.5f * std::sin(t * 6.2832f * 2);
    // White text on black serves as a coverage map: the red channel is read below as how much of
    // the pixel a letter covers.
    Image cover(w, h, kBlack);
    font.DrawCentered(cover, 0, 0, w, h, text, px * scale, kWhite, true);
    // halo: a cheap blur of the coverage
    Image halo(w, h, kBlack);
    const int rad = 5;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int best = 0;
        // Steps of 2 from -5 visit odd offsets. With the disc test the 16 pairs made of 1 and 3 in
        // either sign count, since 5 * 5 + 1 is already above 25, so the halo reaches 3 pixels
        // each way. Near the border the coordinates leave the picture, and Image::Get has to
        // accept that.
        for (int dy = -rad; dy <= rad; dy += 2)
          for (int dx = -rad; dx <= rad; dx += 2)
            if (dx * dx + dy * dy <= rad * rad) best = std::max<int>(best, cover.Get(x + dx, y + dy).r);
        halo.Set(x, y, Rgb{uint8_t(best), uint8_t(best), uint8_t(best)});
      }
    // Colour and coverage go into two separate pictures of the same size, so the soft edges are
    // carried by the alpha picture and the colour picture needs no key.
    Image colour(w, h, kBlack), alpha(w, h, kBlack);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float c = cover.Get(x, y).r / 255.0f, g = halo.Get(x, y).r / 255.0f;
        Rgb body = Mix(top, bottom, float(y) / h);
        Rgb halo_c = Mix(RgbOf(0xFFF2B0), RgbOf(0xFF9A2E), 1 - glow);
        // Pixels without a letter get the halo colour even far away from the text, where the alpha
        // is zero. Letter edges therefore blend into the halo and not into black.
        colour.Set(x, y, Mix(halo_c, body, c));
        // Letters stay opaque while the halo breathes: its strength moves between 0.45 and 0.8 as
        // glow goes from 0 to 1.
        float a = std::max(c, g * (0.45f + 0.35f * glow));
        uint8_t v = uint8_t(std::min(1.0f, a) * 255);
        alpha.Set(x, y, Rgb{v, v, v});
      }
    // sparkles
    for (int k = 0; k < 6; ++k) {
      // Six sparkles sit 60 degrees apart and travel one full turn as t goes from 0 to 1. The seed
      // is added as an angle in radians, so effects with different seeds start at different
      // places.
      float ang = (k / 6.0f + t) * 6.2832f + seed;
      float sx = w / 2 + std::cos(ang) * w * 0.42f, sy = h / 2 + std::sin(ang) * h * 0.38f;
      float s = 2 + 2 * std::fabs(std::sin(ang * 3));
      // Each sparkle is stamped into both pictures. In the colour picture alone it would stay
      // hidden wherever the alpha is zero.
      colour.Ellipse(sx - s, sy - s, 2 * s, 2 * s, kWhite);
      alpha.Ellipse(sx - s, sy - s, 2 * s, 2 * s, kWhite);
    }
    // The first frame carries the frame count as its second value and later frames carry 8. The
    // colour and alpha lists get the same values in the same order and must stay paired by index.
    out->frames.push_back({colour, f == 0 ? frames : 8});
    out->alpha.push_back({alpha, f == 0 ? frames : 8});
  }
}

// A glowing ball, for the prop flight and the award twinkles.
void Ball(int size, int frames, Rgb core, Picture* out) {
  for (int f = 0; f < frames; ++f) {
    // Unlike in Effect, t stops one step short of 1. The last frame then leads back into the first
    // without showing the same pose twice.
    float t = float(f) / frames;
    Image colour(size, size, kBlack), alpha(size, size, kBlack);
    float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // The distance is measured from pixel centres, hence the 0.5, in units of the radius: 0 at
        // the middle and 1 at the edge of the inscribed circle.
        float d = std::sqrt((x + 0.5f - c) * (x + 0.5f - c) + (y + 0.5f - c) * (y + 0.5f - c)) / c;
        float pulse = 0.85f + 0.15f * std::sin(t * 6.2832f);
        // The ball fades to nothing at d = pulse, and pulse swings between 0.7 and 1.0, so it
        // never grows past the inscribed circle.
        float a = std::max(0.0f, 1 - d / pulse);
        colour.Set(x, y, Mix(core, kWhite, std::max(0.0f, 1 - d * 1.6f)));
        // The factor 1.6 with the clamp gives a solid core: alpha is full while a is at least
        // 0.625, which means d up to 0.375 of the pulse.
        uint8_t v = uint8_t(std::min(1.0f, a * 1.6f) * 255);
        alpha.Set(x, y, Rgb{v, v, v});
      }
    // a rotating star of rays
    for (int k = 0; k < 4; ++k) {
      // The four rays are a quarter turn apart and turn by a quarter over the sequence. The star
      // maps onto itself there, so the loop closes; with 8 frames each step is 11.25 degrees.
      float ang = k * 1.5708f + t * 1.5708f;
      float x1 = c + std::cos(ang) * c, y1 = c + std::sin(ang) * c;
      colour.Line(c, c, x1, y1, 1.5f, kWhite);
      alpha.Line(c, c, x1, y1, 1.5f, RgbOf(0xB0B0B0));
    }
    out->frames.push_back({colour, f == 0 ? frames : 6});
    out->alpha.push_back({alpha, f == 0 ? frames : 6});
  }
}

// One die face (1-6) in a cell; `turn` tilts it for the tumbling cells.
void Die(Image& img, int face, float turn) {
  float s = img.Width();
  float c = s / 2, half = s * 0.4f;
  std::vector<float> sq;
  for (int k = 0; k < 4; ++k) {
    // The corners lie on a circle, starting at 45 degrees, which makes an untilted die stand
    // square. The radius is 0.4 * 1.35 = 0.54 of the cell, so in a 33 pixel cell the sides run
    // from about 3.9 to 29.1.
    float a = turn + 0.7854f + k * 1.5708f;
    sq.push_back(c + std::cos(a) * half * 1.35f);
    sq.push_back(c + std::sin(a) * half * 1.35f);
  }
  img.Polygon(sq, RgbOf(0x8A8070));
  std::vector<float> in;
  for (size_t k = 0; k < sq.size(); k += 2) {
    in.push_back(c + (sq[k] - c) * 0.9f);
    in.push_back(c + (sq[k + 1] - c) * 0.9f);
  }
  img.Polygon(in, RgbOf(0xFBF8F0));
  // Rows are indexed by the face itself, so row 0 is an empty filler and face must be 1 to 6.
  // Positions are in steps of d from the die's centre.
  static const float pips[7][6][2] = {
      {},
      {{0, 0}},
      {{-1, -1}, {1, 1}},
      {{-1, -1}, {0, 0}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
      {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}},
  };
  Rgb pip = (face == 1 || face == 4) ? RgbOf(0xC0201A) : RgbOf(0x1B1B1B);
  // The single pip of face 1 is drawn larger than the others, and d sets the spacing at 0.22 of
  // the cell.
  float pr = face == 1 ? s * 0.13f : s * 0.075f, d = s * 0.22f;
  for (int k = 0; k < face; ++k) {
    float px = pips[face][k][0] * d, py = pips[face][k][1] * d;
    // The pips are rotated by the same angle as the square, otherwise they would slide off the
    // face on the tumbling cells.
    float rx = c + px * std::cos(turn) - py * std::sin(turn), ry = c + px * std::sin(turn) + py * std::cos(turn);
    img.Ellipse(rx - pr, ry - pr, 2 * pr, 2 * pr, pip);
  }
  Unfringe(img, RgbOf(0x8A8070));
}

// A round badge on the key colour with white text. Callers that need an opaque picture replace the
// remaining key pixels afterwards.
Image Icon(int w, int h, const std::string& text, Rgb fill, const Font& font) {
  Image img(w, h, kMagenta);
  img.Ellipse(0.5f, 0.5f, w - 1.0f, h - 1.0f, Scale(fill, 0.5f));
  img.Ellipse(1.5f, 1.5f, w - 3.0f, h - 3.0f, fill);
  // This has to come before the text. White smoothed over the purple 0x7B2D8E, for example a
  // quarter white, gives about (156, 97, 170), which Unfringe would take for a key blend.
  Unfringe(img, Scale(fill, 0.5f));
  font.DrawCentered(img, 0, 0, w, h, text, h * 0.62f, kWhite, true);
  return img;
}

// A red seal with white text, keyed.
Image Seal(int w, int h, const std::string& text, const Font& font) {
  Image img(w, h, kMagenta);
  img.RoundRect(0, 0, float(w), float(h), 4, RgbOf(0x7A1010));
  img.RoundRect(2, 2, w - 4.0f, h - 4.0f, 3, RgbOf(0xC8281E));
  Unfringe(img, RgbOf(0x7A1010));
  // The text is limited by the height or by the width per character, whichever is smaller.
  // Characters are counted after decoding, since one Chinese character takes three bytes in UTF-8.
  // Two characters in 48 x 24 give min(14.9, 22.05), so the height decides. The max keeps an empty
  // text from dividing by zero.
  float px = std::min(h * 0.62f, (w - 6.0f) / std::max<float>(1, float(DecodeUtf8(text).size())) * 1.05f);
  font.DrawCentered(img, 0, 0, w, h, text, px, RgbOf(0xFFF4D6), true);
  return img;
}

// The table picture.
Image MainBack(const SizeClass& sc, const ThemeLayout& lay, const Font& font) {
  const ThemeMainWndKeys& m = lay.MainWnd;
  const int w = sc.width, h = sc.height, tw = sc.tableWidth, cap = sc.caption;
  Image img(w, h);
  const int rim = sc.large ? 10 : 8;
  // The order of the drawing matters from here on: felt first, then the wall square and emblem on
  // it, then the wooden rim and caption bar over their edges.
  Felt(img, 0, cap, tw, h - cap, 11);
  // the wall square, a shade darker, framed by a faint line
  const ThemeRect& wl = m.rcTileWall[0];
  const ThemeRect& wr = m.rcTileWall[2];
  // The square is taken from the outer edges of the four wall rects: left of wall 0, top of wall
  // 1, right of wall 2 and bottom of wall 3. It follows the layout when the walls move. The top
  // gets 18 pixels of margin and the other sides 10.
  int sx = wl.left - 10, sy = m.rcTileWall[1].top - 18, ex = wr.right + 10, ey = m.rcTileWall[3].bottom + 10;
  img.BlendRect(sx, sy, ex - sx, ey - sy, kFeltDark, 0.22f);
  img.FrameRect(sx, sy, ex - sx, ey - sy, RgbOf(0x5FA77A));
  img.FrameRect(sx + 3, sy + 3, ex - sx - 6, ey - sy - 6, RgbOf(0x2F7A50));
  // a faint emblem in the middle
  const ThemeRect& orb = lay.Timer.rcOrb;
  // The emblem shares its centre with the timer orb, so the rings stay around the timer in both
  // size classes.
  float ccx = (orb.left + orb.right) / 2.0f, ccy = (orb.top + orb.bottom) / 2.0f;
  img.Ring(ccx, ccy, W(orb) * 1.25f, 2, RgbOf(0x6FBF8A), 0.35f);
  img.Ring(ccx, ccy, W(orb) * 1.35f, 1, RgbOf(0x6FBF8A), 0.25f);
  // the rim of the table and the caption bar
  WoodFrame(img, 0, cap, tw, h - cap, rim, 3);
  // The caption bar spans the full window width, across both the table and the chat side.
  img.GradientRect(0, 0, w, cap, RgbOf(0x3B2414), RgbOf(0x1E120A));
  img.FillRect(0, cap - 1, w, 1, kGold);
  font.Draw(img, 10, (cap - 15) / 2.0f - 1, "VEKO 麻将", sc.large ? 15 : 13, kGold, 1.0f, true);
  // the chat side: a dark panel with a frame
  img.GradientRect(tw, cap, w - tw, h - cap, RgbOf(0x26362F), RgbOf(0x131C18));
  WoodFrame(img, tw, cap, w - tw, h - cap, rim / 2, 5);
  // The corners are keyed last so that nothing paints over them. The sizes must match those of
  // TI_NOTACTIVATETITLE, which lies over the same corners.
  KeyCorners(img, sc.large ? 14 : 12);
  return img;
}

Image Halves(const Image& picture, const std::vector<bool>& inside) {
  // picture left (black outside the shape), AND mask right
  int w = picture.Width(), h = picture.Height();
  // The result is twice as wide as the picture. `inside` must hold one entry per pixel, row by
  // row.
  Image out(2 * w, h, kBlack);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool in = inside[size_t(y) * w + x];
      // The two halves work as a pair: ANDing the mask clears the shape on the target and keeps
      // the rest, then ORing the picture fills the cleared area. Outside the shape the picture has
      // to be black, or the OR would change the background.
      out.Set(x, y, in ? picture.Get(x, y) : kBlack);
      out.Set(w + x, y, in ? kBlack : kWhite);
    }
  return out;
}

std::vector<bool> RoundShape(int w, int h, float r) {
  std::vector<bool> in(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // px and py tell how far a pixel centre lies beyond the straight part of the sides, and are
      // negative before the corner zone begins.
      float px = std::fabs(x + 0.5f - w / 2.0f) - (w / 2.0f - r), py = std::fabs(y + 0.5f - h / 2.0f) - (h / 2.0f - r);
      // This is the signed distance to a rounded rectangle, with zero or less meaning inside. For
      // 124 x 62 and r = 8, pixel (0, 0) has px = py = 7.5 and d = 10.6 - 8 = 2.6, so it is
      // outside. Pixel (0, 31) has d = 7.5 - 8 = -0.5 and is inside.
      float d = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) + std::max(py, 0.0f) * std::max(py, 0.0f)) +
                std::min(std::max(px, py), 0.0f) - r;
      in[size_t(y) * w + x] = d <= 0;
    }
  return in;
}

// fan%d.bmp: the result window's win marks (14 self-drawn, 15 the
// discarder, 16 a win on a discard, keyed) and the pictures of fans 44, 45,
// 46, 47, 51, 100, 112 and 113 (slots 8, 10, 9, 17, 13, 11, 5, 6, copied
// whole into the fan-picture area).
const char* kFanNames[18] = {"清一色", "混一色", "大三元", "七对", "十三幺", "三家闭门", "一家闭门", "天和", "海底捞月",
                             "抢杠和", "杠上开花", "杠上炮", "地和", "全求人", "自摸", "点炮", "和牌", "碰碰和"};
// These slots are drawn as unkeyed plaques of the size of ResultWnd.rcFanbmp. The remaining slots
// get a keyed seal sized by their text.
bool IsFanPicture(int slot) { return slot == 5 || slot == 6 || (slot >= 8 && slot <= 11) || slot == 13 || slot == 17; }

}  // namespace

// Draws one picture by id. Still pictures go to out->image, animated ones to out->frames and
// out->alpha through Effect and Ball. Runs of related ids are handled first by range, the single
// ids in the switch at the end. The range tests turn an id into an index by subtraction, so the
// enum values in each run must stay consecutive and in order.
bool DrawPicture(ThemeImageId id, const SizeClass& sc, const ThemeLayout& lay, const Font& font, Picture* out) {
  const ThemeMainWndKeys& m = lay.MainWnd;
  const bool L = sc.large;
  // Scales a size meant for the large table to three quarters for the medium one, rounded to
  // nearest: 30 becomes 92 / 4 = 23 and 15 becomes 47 / 4 = 11.
  auto S = [&](int v) { return L ? v : (v * 3 + 2) / 4; };
  // A reference, so each assignment to img below writes straight into the result.
  Image& img = out->image;
  const int id0 = int(id);
  if (id >= TI_MAINBUTTON0 && id <= TI_MAINBUTTON18) {
    int i = id0 - TI_MAINBUTTON0;
    // The size comes from the button's place in the layout, so a changed rect resizes the picture
    // with it.
    const ThemeRect& r = m.rcMainButton[i];
    int w = W(r), h = H(r);
    switch (i) {
      case 0: img = Strip4(w, h, "准备", ActionStyle(), font); break;
      case 1: img = Strip5(w, h, "过", ActionStyle(), font); break;
      case 2: img = Strip5(w, h, "和", ActionStyle(), font); break;
      case 3: img = Strip4(w, h, "截", ToolStyle(), font); break;
      case 4: img = Strip4(w, h, "?", ToolStyle(), font); break;
      case 5: img = Strip4(w, h, "—", ToolStyle(), font); break;
      case 6: img = Strip4(w, h, "×", ToolStyle(), font); break;
      case 7: img = Strip8(w, h, "动", "静", ToolStyle(), font); break;
      case 8: img = Strip8(w, h, "观", "禁", ToolStyle(), font); break;
      case 9: img = Strip8(w, h, "音", "哑", ToolStyle(), font); break;
      case 10: img = Strip5(w, h, "听/杠", ActionStyle(), font); break;
      case 11: img = Strip4(w, h, "换", ToolStyle(), font); break;
      case 12: img = Strip4(w, h, "时", ToolStyle(), font); break;
      case 13: img = Strip4(w, h, "语", ToolStyle(), font); break;
      case 14: img = Strip8(w, h, "托", "手", ToolStyle(), font); break;
      case 15: img = Strip4(w, h, "分", ToolStyle(), font); break;
      case 16: img = Strip4(w, h, "设", ToolStyle(), font); break;
      case 17: img = Strip4(w, h, "算番", ActionStyle(), font); break;
      // Within this range the default can only be index 18, as 0 to 17 have their own cases.
      default: img = Strip4(w, h, "网页", ActionStyle(), font); break;
    }
    return true;
  }
  if (id >= TI_TILEBODY0 && id <= TI_TILEBODY17) {
    // The ids run on without gaps but the set numbers skip 6, 10, 14 and 15, so the position is
    // mapped here: the seventh id stands for set 7. The table must have as many entries as the
    // enum has ids in this range, or the index runs past its end.
    static const int sets[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 16, 17};
    img = DrawTileBody(sc, sets[id0 - TI_TILEBODY0]);
    return true;
  }
  if (id >= TI_TILEFACE3 && id <= TI_TILEFACE19) {
    // The same mapping for face sheets: the sixth id, at offset 5, stands for file 19.
    static const int files[] = {3, 4, 5, 6, 7, 19};
    img = DrawFaceSheet(sc, files[id0 - TI_TILEFACE3], font);
    return true;
  }
  if (id >= TI_WIND0 && id <= TI_WIND3) {
    const ThemeRect& r = m.rcDoorWind[id0 - TI_WIND0];
    const char* w[4] = {"东", "南", "西", "北"};
    // The callback replaces the cell by a whole plaque. The first wind is red and the other three
    // are blue.
    img = Cells(W(r), H(r), 4, [&](Image& c, int k) {
      c = Plaque(W(r), H(r), w[k], H(r) * 0.7f, k == 0 ? RgbOf(0xB3261E) : RgbOf(0x1F4E8C), kWhite, font, false);
    });
    return true;
  }
  if (id >= TI_FAN0 && id <= TI_FAN17) {
    std::string name = kFanNames[id0 - TI_FAN0];
    // Characters are counted, not bytes, because the seal's width depends on them: two give 48
    // pixels, three 66 and four 84.
    int n = int(DecodeUtf8(name).size());
    const ThemeRect& area = lay.ResultWnd.rcFanbmp;
    if (IsFanPicture(id0 - TI_FAN0))
      img = Plaque(W(area), H(area), name, 15, RgbOf(0xB3261E), RgbOf(0xFFF4D6), font, false);
    else
      img = Seal(std::max(48, n * 18 + 12), 24, name, font);
    return true;
  }
  if (id >= TI_THEMESOUNDBTN1 && id <= TI_THEMESOUNDBTN7) {
    char label[4];
    std::snprintf(label, sizeof label, "%d", id0 - TI_THEMESOUNDBTN1 + 1);
    // Both cells carry the same number, so the pressed state differs from the normal one by the
    // style alone.
    img = ButtonStrip(32, 20, {label, label}, {BTN_NORMAL, BTN_PRESSED}, ToolStyle(), font);
    return true;
  }
  if (id >= TI_FANHELPERBTN0 && id <= TI_FANHELPERBTN3) {
    // 151 evaluate, 152 load the own hand, 153 hide, 164 clear the list
    const char* labels[4] = {"计算", "读牌", "关闭", "清除"};
    int k = id0 - TI_FANHELPERBTN0;
    img = k == 1 ? Strip5(64, 28, labels[k], PlainStyle(), font) : Strip4(64, 28, labels[k], PlainStyle(), font);
    return true;
  }
  if (id >= TI_EXCHANGEBTN0 && id <= TI_EXCHANGEBTN2) {
    // commands 188, 189, 190: the first web page, the exchange dialog, the second web page
    const char* labels[3] = {"充值", "兑换", "说明"};
    img = Strip4(90, 28, labels[id0 - TI_EXCHANGEBTN0], PlainStyle(), font);
    return true;
  }
  // The animated state ids are not one unbroken run, so they are searched for in a list. The
  // position k then indexes the text and both colour tables, which must keep the same order.
  // TI_STATE1, 2, 3 and 10 are still pictures and have their case in the switch.
  const int stateGif[] = {TI_STATE0, TI_STATE4, TI_STATE5, TI_STATE6, TI_STATE7, TI_STATE8, TI_STATE9, TI_STATE11, TI_STATE12};
  for (int k = 0; k < 9; ++k)
    if (id0 == stateGif[k]) {
      const char* text[9] = {"听牌", "和牌", "自摸", "杠上花", "诈和", "放炮", "海底", "大四喜", "包牌"};
      const Rgb tops[9] = {RgbOf(0xFFF0A0), RgbOf(0xFFE070), RgbOf(0xFFE070), RgbOf(0xFFD0F0), RgbOf(0xD0E0FF),
                           RgbOf(0xFFB0A0), RgbOf(0xB0F0FF), RgbOf(0xFFE070), RgbOf(0xFFB0A0)};
      const Rgb bottoms[9] = {RgbOf(0xE08A10), RgbOf(0xD02010), RgbOf(0xD02010), RgbOf(0xB02080), RgbOf(0x3050B0),
                              RgbOf(0x902010), RgbOf(0x1070B0), RgbOf(0xD02010), RgbOf(0x902010)};
      // The length cycles through 10, 12 and 14 frames as k goes up, and k is also the seed that
      // shifts the sparkles.
      Effect(200, 100, text[k], 64, tops[k], bottoms[k], 10 + k % 3 * 2, k, font, out);
      return true;
    }
  if (id >= TI_AWARD0 && id <= TI_AWARD2) {
    int k = id0 - TI_AWARD0;
    // The middle award picture is the twinkling ball; the two around it are small text effects
    // with the seeds 3 and 5.
    if (k == 1)
      Ball(40, 8, RgbOf(0xFFC030), out);
    else
      // beside the award panel's numbers: within its 150 x 125 picture
      Effect(36, 28, k == 0 ? "奖" : "赏", 22, RgbOf(0xFFF0A0), RgbOf(0xE08A10), 8, 3 + k, font, out);
    return true;
  }

  switch (id) {
    case TI_MAINBACK:
      img = MainBack(sc, lay, font);
      return true;
    case TI_NOTACTIVATETITLE: {
      // The picture has the size of the whole window, but below the caption it stays pure key, so
      // just the title bar covers what is there.
      img = Image(sc.width, sc.height, kMagenta);
      // The gradient ends one row early to leave room for the separating line; together they fill
      // exactly the caption's height.
      img.GradientRect(0, 0, sc.width, sc.caption - 1, RgbOf(0x3A3A3A), RgbOf(0x222222));
      img.FillRect(0, sc.caption - 1, sc.width, 1, RgbOf(0x7A7A7A));
      font.Draw(img, 10, (sc.caption - 15) / 2.0f - 1, "VEKO 麻将", L ? 15 : 13, RgbOf(0x9A9A9A), 1.0f, true);
      KeyCorners(img, L ? 14 : 12);
      return true;
    }
    case TI_MINIHELP: {
      const ThemeRect& r = m.rcMiniHelp;
      img = Image(W(r), H(r), kMagenta);
      InfoBox(img, 0, 0, W(r), H(r), RgbOf(0x173A2B), kGold);
      img.FillRect(14, S(30), W(r) - 28, 1, RgbOf(0x9C7A3A));
      // Run before the heading is written, so the text keeps its smoothed edges. Gold is the
      // replacement colour because the box's gold rim is what meets the key.
      Unfringe(img, kGold);
      font.DrawCentered(img, 0, S(4), W(r), S(24), "牌桌信息", S(15), kGold, true);
      return true;
    }
    case TI_ROUNDWIND: {
      const ThemeRect& r = m.rcRoundWind[0];
      const char* t[8] = {"东风", "南风", "西风", "北风", "东局", "南局", "西局", "北局"};
      // Cells 0 to 3 name the winds in brown and cells 4 to 7 the rounds in blue, both in the
      // order east, south, west, north.
      img = Cells(W(r), H(r), 8, [&](Image& c, int k) {
        c = Plaque(W(r), H(r), t[k], H(r) * 0.6f, k < 4 ? RgbOf(0x6B3A12) : RgbOf(0x1F4E8C), kGold, font, false);
      });
      return true;
    }
    case TI_FLOWER: {
      const ThemeRect& r = m.rcFlower[0];
      int w = W(r), h = H(r);
      Image p(w, h, kBlack);
      for (int k = 0; k < 5; ++k) {
        // Five petals at steps of 72 degrees. Subtracting a quarter turn puts the first one at the
        // top.
        float a = k * 6.2832f / 5 - 1.5708f;
        p.Ellipse(w / 2.0f + std::cos(a) * w * 0.24f - w * 0.2f, h / 2.0f + std::sin(a) * h * 0.2f - w * 0.2f, w * 0.4f,
                  w * 0.4f, RgbOf(0xE0507A));
      }
      p.Ellipse(w / 2.0f - w * 0.14f, h / 2.0f - w * 0.14f, w * 0.28f, w * 0.28f, RgbOf(0xFFD84A));
      // The shape is read back from the drawing: a pixel that is not pure black belongs to the
      // flower. No part of the flower may therefore be drawn in pure black.
      std::vector<bool> in(size_t(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) in[size_t(y) * w + x] = p.Get(x, y) != kBlack;
      img = Halves(p, in);
      return true;
    }
    case TI_LOGO: {
      int w = S(120), h = S(36);
      img = Image(w, h);
      img.GradientRect(0, 0, w, h, RgbOf(0x1B5E3A), RgbOf(0x0E3C24));
      img.FrameRect(0, 0, w, h, RgbOf(0x9C7A3A));
      font.DrawCentered(img, 0, 0, w, h, "VEKO 麻将", S(20), kGold, true, &kShadow);
      return true;
    }
    case TI_GAINTILEMARKL:
    case TI_GAINTILEMARKM: {
      // The marks are 16 and 12 pixels on the large table, and 12 and 9 on the medium one.
      int s = id == TI_GAINTILEMARKL ? S(16) : S(12);
      // The four directions lie side by side in Arrow's order: left, up, right, down. The AND
      // masks sit in the row below, not to the right as in Halves.
      img = Image(4 * s, 2 * s, kBlack);
      for (int k = 0; k < 4; ++k) {
        Image a(s, s, kBlack), mk(s, s, kBlack);
        Arrow(a, k, RgbOf(0xD42A1E), kWhite);
        for (int y = 0; y < s; ++y)
          for (int x = 0; x < s; ++x) {
            // Pure black means outside the arrow. The white rim and red body keep the arrow itself
            // clear of that value.
            bool in = a.Get(x, y) != kBlack;
            img.Set(k * s + x, y, in ? a.Get(x, y) : kBlack);
            img.Set(k * s + x, s + y, in ? kBlack : kWhite);
          }
      }
      return true;
    }
    case TI_DISCARDTILESHADOW: {
      const ThemeRect& r = m.rcDiscardTileShadow[0];
      int w = W(r), h = H(r);
      img = Image(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The offsets from the centre run from -1 to 1 on each axis. Taking the larger one gives
          // rectangular contours that follow the tile's outline.
          float dx = (x + 0.5f - w / 2.0f) / (w / 2.0f), dy = (y + 0.5f - h / 2.0f) / (h / 2.0f);
          float d = std::max(std::fabs(dx), std::fabs(dy));
          // The power keeps the glow broad and lets it drop near the edge: halfway out, 0.5 to the
          // 2.5 is 0.18, so about 82 percent of the glow colour is left. At the edge it reaches
          // the felt colour, which lets an opaque copy fade into the table.
          img.Set(x, y, Mix(RgbOf(0xFFE9A0), kFelt, std::pow(d, 2.5f)));
        }
      return true;
    }
    case TI_SHOWGROUP0: {
      int pw = S(124), ph = S(62);
      Image p(pw, ph);
      p.GradientRect(0, 0, pw, ph, RgbOf(0x2E5E48), RgbOf(0x12301F));
      p.FrameRect(0, 0, pw, ph, kGold);
      p.FrameRect(1, 1, pw - 2, ph - 2, RgbOf(0x6B5226));
      // The rounded corners come from the mask, so the panel can be drawn as a plain rectangle
      // first.
      img = Halves(p, RoundShape(pw, ph, 8));
      return true;
    }
    case TI_SHOWGROUP1: {
      const ThemeRect& r = m.rcShowGroupIcon;
      const char* t[3] = {"吃", "碰", "杠"};
      const Rgb c[3] = {RgbOf(0x1F7A3A), RgbOf(0x1F4E8C), RgbOf(0xB3261E)};
      img = Cells(W(r), H(r), 3, [&](Image& cell, int k) { cell = Icon(W(r), H(r), t[k], c[k], font); });
      // the panel's own colour behind the icon, so that the copy sits well
      for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
          if (img.Get(x, y) == kMagenta) img.Set(x, y, RgbOf(0x22463A));
      return true;
    }
    case TI_DICE:
      // Cells 0 to 5 are the resting faces 1 to 6 and cells 6 to 20 the tumbling ones. There (k *
      // 5) % 6 + 1 counts down through the faces: cell 6 shows 1, cell 7 shows 6 and cell 8 shows
      // 5. Neighbouring cells thus always differ in face as well as tilt.
      img = Cells(33, 33, 21, [&](Image& c, int k) {
        if (k < 6)
          Die(c, k + 1, 0);
        else
          Die(c, (k * 5) % 6 + 1, 0.3f + 0.37f * k);
      });
      return true;
    case TI_STATE: {
      const ThemeRect& r = m.rcState[0];
      // The last two states share one character and are told apart by colour alone, orange and
      // green.
      const char* t[5] = {"托", "离", "断", "听", "听"};
      const Rgb c[5] = {RgbOf(0x7B2D8E), RgbOf(0x555555), RgbOf(0xB3261E), RgbOf(0xD8741A), RgbOf(0x1F7A3A)};
      img = Cells(W(r), H(r), 5, [&](Image& cell, int k) { cell = Icon(W(r), H(r), t[k], c[k], font); });
      return true;
    }
    case TI_TIMER0: {
      const ThemeRect& r = lay.Timer.rcOrb;
      int w = W(r);
      img = Image(w, H(r), kMagenta);
      // The circles use the width for both axes, so rcOrb is expected to be square.
      img.Ellipse(0.5f, 0.5f, w - 1.0f, w - 1.0f, RgbOf(0x3B2414));
      img.Ellipse(3, 3, w - 6.0f, w - 6.0f, RgbOf(0xC89B3C));
      img.Ellipse(6, 6, w - 12.0f, w - 12.0f, RgbOf(0x0E2A1C));
      for (int k = 0; k < 12; ++k) {
        // Twelve ticks, one every 30 degrees, each 3 pixels long between 12 and 9 pixels inside
        // the edge.
        float a = k * 0.5236f;
        img.Line(w / 2 + std::cos(a) * (w / 2 - 9), w / 2 + std::sin(a) * (w / 2 - 9), w / 2 + std::cos(a) * (w / 2 - 12),
                 w / 2 + std::sin(a) * (w / 2 - 12), 1.5f, kGold);
      }
      // the rim's edge blended with the key colour: dark purple dots on the table
      for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
          const Rgb c = img.Get(x, y);
          // Unfringe would miss these, as blends with the dark brown rim fall below its limit of
          // 150. Here red and blue need to exceed green by just 30. The orb's own browns, gold and
          // green fail the blue test and stay.
          if (c != kMagenta && c.r > c.g + 30 && c.b > c.g + 30) img.Set(x, y, RgbOf(0x3B2414));
        }
      return true;
    }
    case TI_TIMER1: {
      const ThemeRect& r = lay.Timer.rcArrow[0];
      // The cells follow Arrow's direction numbers. The fringes are cleaned per cell, in the
      // colour of the arrow's rim.
      img = Cells(W(r), H(r), 4, [&](Image& c, int k) {
        Arrow(c, k, RgbOf(0xFFC830), RgbOf(0x5A2E00));
        Unfringe(c, RgbOf(0x5A2E00));
      });
      return true;
    }
    case TI_TIMER2: {
      // row 0 the tens, row 1 the ones, one digit a cell of rcNumber's size
      const ThemeRect& r = lay.Timer.rcNumber;
      int w = W(r), h = H(r);
      // Both rows hold the same ten digits, so digit d of either place is found at x = d * w.
      img = Image(10 * w, 2 * h, kMagenta);
      for (int row = 0; row < 2; ++row)
        for (int d = 0; d < 10; ++d) {
          Image c(w, h, kMagenta);
          char t[2] = {char('0' + d), 0};
          font.DrawCentered(c, 0, 0, w, h, t, h * 0.95f, RgbOf(0xFFD24A), true);
          Unfringe(c, RgbOf(0xFFD24A));
          img.Blit(c, d * w, row * h);
        }
      return true;
    }
    case TI_TIMER3: {
      const ThemeRect& r = lay.Timer.rcSandglass;
      int w = W(r), h = H(r);
      img = Cells(w, h, 15, [&](Image& c, int k) {
        // Fifteen cells take t from 0 to 1 inclusive, so the first shows a full upper half and the
        // last an empty one.
        float t = k / 14.0f;
        c.FillRect(1, 0, w - 2, 3, RgbOf(0x6B3A12));
        c.FillRect(1, h - 3, w - 2, 3, RgbOf(0x6B3A12));
        // The outline narrows to a neck 2 pixels wide at half height.
        std::vector<float> glass = {3, 3, float(w - 3), 3, w / 2.0f + 1, h / 2.0f, float(w - 3), float(h - 3), 3, float(h - 3), w / 2.0f - 1, h / 2.0f};
        c.Polygon(glass, RgbOf(0xCFE8F0));
        // sand: the top empties, the bottom fills
        float top = 3 + (h / 2.0f - 3) * t;
        // The sand's surface moves in from both sides in proportion to its depth, which keeps its
        // ends on the slanted glass. The division needs a height above 6 pixels.
        std::vector<float> upper = {3 + (w / 2.0f - 4) * (top - 3) / (h / 2.0f - 3), top, w - 3 - (w / 2.0f - 4) * (top - 3) / (h / 2.0f - 3), top, w / 2.0f, h / 2.0f};
        // At t = 1 the surface has reached the neck and no sand is left to draw.
        if (t < 1) c.Polygon(upper, RgbOf(0xE8B04A));
        // The lower level climbs from h - 3 at the base to h / 2 + 1, just under the neck. Its
        // width is narrowed in the same way as above.
        float level = h - 3 - (h / 2.0f - 4) * t;
        std::vector<float> lower = {3, float(h - 3), float(w - 3), float(h - 3), w - 3 - (w / 2.0f - 4) * (h - 3 - level) / (h / 2.0f - 3), level, 3 + (w / 2.0f - 4) * (h - 3 - level) / (h / 2.0f - 3), level};
        if (t > 0) c.Polygon(lower, RgbOf(0xE8B04A));
        Unfringe(c, RgbOf(0x6B3A12));
      });
      return true;
    }
    case TI_CALLTIP: {
      int w = S(180), h = S(96);
      Image p(w, h);
      p.GradientRect(0, 0, w, h, RgbOf(0xFFF7DC), RgbOf(0xF0DFB0));
      p.FrameRect(0, 0, w, h, RgbOf(0x8A6A2A));
      font.Draw(p, 8, 4, "听牌提示", 12, RgbOf(0x6B3A12), 1.0f, true);
      img = Halves(p, RoundShape(w, h, 6));
      return true;
    }
    case TI_RESULTWND: {
      const ThemeResultWndKeys& r = lay.ResultWnd;
      img = WindowPanel(520, 440, "本局结算", font);
      // the fan total's label and the rules between the parts
      font.Draw(img, float(r.rcTotalFans.left - 64), float(r.rcTotalFans.top + 2), "番数合计", 14, kGold, 1.0f, true);
      // The rules are 520 - 2 * 16 = 488 pixels long, leaving equal margins. Their heights hang on
      // the layout rects and so move with the rows they separate.
      img.FillRect(16, r.rcFans.top - 24, 488, 1, RgbOf(0x2F6B4F));
      img.FillRect(16, r.rcNickName[0].top - 6, 488, 1, RgbOf(0x2F6B4F));
      img.FillRect(16, r.rcAdvert.top - 6, 488, 1, RgbOf(0x2F6B4F));
      return true;
    }
    case TI_RESULTWNDBTNSTART: img = Strip4(100, 30, "继续", PlainStyle(), font); return true;
    case TI_RESULTWNDBTNEXIT: img = Strip4(100, 30, "离开", PlainStyle(), font); return true;
    case TI_WINSTATE:
      // Cell 0 is the win in red and cell 1 the loss in grey.
      img = Cells(60, 24, 2, [&](Image& c, int k) { c = Plaque(60, 24, k ? "输" : "赢", 16, k ? RgbOf(0x555555) : RgbOf(0xB3261E), kWhite, font, true); });
      return true;
    case TI_TIMERNUMBER: {
      const ThemeRect& r = lay.MultipleScore.rcTimer;
      img = Cells(W(r), H(r), 10, [&](Image& c, int k) {
        char t[2] = {char('0' + k), 0};
        // These digits stand on a solid ground and not on the key, so their smoothed edges need no
        // cleanup.
        c.Fill(RgbOf(0x10231F));
        font.DrawCentered(c, 0, 0, W(r), H(r), t, H(r) * 0.9f, RgbOf(0xFFD24A), true);
      }, RgbOf(0x10231F));
      return true;
    }
    case TI_RESULTMARK: img = Seal(40, 24, "番", font); return true;
    case TI_WINMODE: img = Seal(60, 24, "和牌", font); return true;
    case TI_RESULTWNDDRAWN: {
      // the left half is shown: a banner over the fan total's row
      Image p = Plaque(480, 60, "荒庄  ·  本局无人和牌", 26, RgbOf(0x1F4E8C), kGold, font, false);
      img = Image(960, 60, RgbOf(0x10231F));
      // The banner is placed in both 480 pixel halves, so either half shows the same picture.
      img.Blit(p, 0, 0);
      img.Blit(p, 480, 0);
      return true;
    }
    case TI_RESULTNUMBER1:
    case TI_RESULTNUMBER2:
    case TI_DIGIT: {
      // Three digit sets share this code: the plain one has cells of 12 x 18, the two result sets
      // 14 x 20, each with its own colour.
      int w = id == TI_DIGIT ? 12 : 14, h = id == TI_DIGIT ? 18 : 20;
      Rgb c = id == TI_RESULTNUMBER1 ? RgbOf(0xFFC830) : id == TI_RESULTNUMBER2 ? RgbOf(0x9CC0E8) : kText;
      img = Cells(w, h, 10, [&](Image& cell, int k) {
        char t[2] = {char('0' + k), 0};
        font.DrawCentered(cell, 0, 0, w, h, t, h * 0.95f, c, true);
        // Fringes take the digit's own colour, as there is no rim here that they could fall back
        // to.
        Unfringe(cell, c);
      });
      return true;
    }
    case TI_RESULTSIGN1:
    case TI_RESULTSIGN2: {
      Rgb c = id == TI_RESULTSIGN1 ? RgbOf(0xFFC830) : RgbOf(0x9CC0E8);
      // Plus is cell 0 and minus cell 1. The cells have the size and colour of the matching result
      // digits, so sign and number line up.
      img = Cells(14, 20, 2, [&](Image& cell, int k) {
        font.DrawCentered(cell, 0, 0, 14, 20, k ? "-" : "+", 20, c, true);
        Unfringe(cell, c);
      });
      return true;
    }
    case TI_SCOREWND: {
      // the list on paper, where the board's black figures read well
      const ThemeScoreWndKeys& k = lay.ScoreWnd;
      img = WindowPanel(W(k.rcWnd), H(k.rcWnd), "积分榜", font);
      // The paper starts one row above the list to hold the column heads and ends after cnMaxRow
      // rows. With a list at y = 60, rows of 20 and 10 rows it would run from 40 to 260.
      const int top = k.ptList.y - k.nRowHeigt, bottom = k.ptList.y + k.cnMaxRow * k.nRowHeigt;
      img.FillRect(k.ptList.x, top, k.rcScrollBar.left - k.ptList.x, bottom - top, RgbOf(0xF4EAD0));
      img.FillRect(k.ptList.x, k.ptList.y - 1, k.rcScrollBar.left - k.ptList.x, 1, RgbOf(0x9C7A3A));
      // The frame lies one pixel outside the paper, so it takes nothing from the first and last
      // rows.
      img.FrameRect(k.ptList.x - 1, top - 1, k.rcScrollBar.left - k.ptList.x + 2, bottom - top + 2, RgbOf(0x9C7A3A));
      return true;
    }
    case TI_SCOREDEFAULT: {
      img = Image(448, 200);
      FillTexture(img, 0, 0, 448, 200, RgbOf(0x1D3A33), RgbOf(0x10231F), 0.02f, 0.5f, 9);
      font.DrawCentered(img, 0, 0, 448, 200, "暂无积分", 18, RgbOf(0x9C7A3A), true);
      return true;
    }
    case TI_SCROLLBAR: {
      const int s = 16;
      // The columns are up arrow, down arrow, thumb and track. The rows are three shades of the
      // same parts: normal, lighter and darker.
      img = Image(4 * s, 3 * s, RgbOf(0x10231F));
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
          Image c(s, s, RgbOf(0x16302A));
          // The track ignores the row, so it looks the same in all three.
          if (col == 3) {
            c.Fill(RgbOf(0x0E1E1A));
            c.FillRect(s / 2 - 1, 0, 2, s, RgbOf(0x23463C));
          } else {
            Rgb face = row == 0 ? RgbOf(0x3E7F66) : row == 1 ? RgbOf(0x55A084) : RgbOf(0x24523F);
            c.RoundRect(1, 1, s - 2.0f, s - 2.0f, 3, face);
            if (col < 2) {
              // The up arrow has its tip at (8, 4) and the down arrow at (8, 12).
              std::vector<float> tri = col == 0 ? std::vector<float>{s / 2.0f, 4, 12, 11, 4, 11}
                                                : std::vector<float>{4, 5, 12, 5, s / 2.0f, 12};
              c.Polygon(tri, kText);
            } else {
              // Ribs every 4 rows from row 5: the bar repeats rows 8 to 11
              // through a long thumb, so the ribs stay evenly spaced.
              c.FillRect(4, 5, 8, 1, kText);
              c.FillRect(4, 9, 8, 1, kText);
              c.FillRect(4, 13, 8, 1, kText);
            }
          }
          img.Blit(c, col * s, row * s);
        }
      return true;
    }
    case TI_OKBTN: img = Strip4(80, 28, "确定", PlainStyle(), font); return true;
    case TI_STATE1:
    case TI_STATE2:
    case TI_STATE3:
    case TI_STATE10: {
      const char* t = id == TI_STATE1 ? "吃" : id == TI_STATE2 ? "碰" : id == TI_STATE3 ? "杠" : "流局";
      int w = id == TI_STATE10 ? 140 : 90, h = 70;
      img = Image(w, h, kMagenta);
      const Rgb rim = RgbOf(0x4A1400);
      Image halo(w, h, kMagenta);
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx)
          if (dx * dx + dy * dy <= 9) font.DrawCentered(img, dx, dy, w, h, t, 56, rim, true);
      font.DrawCentered(img, 0, 0, w, h, t, 56, RgbOf(0xFFD24A), true);
      Unfringe(img, rim);
      // the remaining edge blends into the rim colour
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          Rgb c = img.Get(x, y);
          // This takes the blends too dark for Unfringe. The rim itself has red 74 and stays.
          // Where gold is smoothed over the rim, green has passed 60 by the time red reaches 120,
          // so the inner edge stays soft.
          if (c != kMagenta && c.g < 60 && c.r > 120) img.Set(x, y, rim);
        }
      return true;
    }
    case TI_LIGHTBALL: Ball(32, 8, RgbOf(0x60C0FF), out); return true;
    case TI_THEMESOUNDWND: {
      // the list shows through a key-coloured hole, framed
      img = WindowPanel(300, 280, "快捷语", font);
      const ThemeRect& in = lay.ThemeSoundWnd.rcInnerWnd;
      // The frame is drawn 2 pixels outside the hole, so the keyed area matches rcInnerWnd
      // exactly.
      img.FrameRect(in.left - 2, in.top - 2, in.right - in.left + 4, in.bottom - in.top + 4, RgbOf(0x9C7A3A));
      img.FillRect(in.left, in.top, in.right - in.left, in.bottom - in.top, kMagenta);
      return true;
    }
    case TI_THEMESOUNDLINE01:
    case TI_THEMESOUNDLINE02:
      img = Image(260, 20, id == TI_THEMESOUNDLINE01 ? RgbOf(0x1D3A33) : RgbOf(0x18302A));
      return true;
    case TI_THEMESOUNDSELECT:
      // The background equals that of TI_THEMESOUNDLINE01, so the arrow needs no key when it
      // stands on such a line.
      img = Image(16, 20, RgbOf(0x1D3A33));
      Arrow(img, 2, kGold, RgbOf(0x6B5226));
      return true;
    case TI_THEMESOUNDTIP: {
      // dark: the phrase is written over it in light blue on a teal shadow
      img = Image(180, 40, kMagenta);
      // The box is 34 of the 40 rows high and leaves the rest to the tail. The tail starts at row
      // 32, inside the box, so that it covers the border there and the two join.
      InfoBox(img, 0, 0, 180, 34, RgbOf(0x173A2B), kGold);
      img.Polygon({20, 32, 34, 32, 22, 40}, RgbOf(0x173A2B));
      Unfringe(img, kGold);
      return true;
    }
    case TI_CHATSWITCH: img = Strip8(24, 20, "聊", "静", ToolStyle(), font); return true;
    case TI_HELPWND: img = WindowPanel(520, 420, "游戏帮助", font); return true;
    case TI_HELPWNDBTNCLOSE: img = Strip4(22, 20, "×", ToolStyle(), font); return true;
    case TI_MULTIPLESCORE: img = WindowPanel(340, 140, "选择倍数", font); return true;
    // blank: the window writes "x2" ... over it in gold, so it is dark
    case TI_MULTIPLESCOREBTN: img = Strip4(56, 30, "", CaptionStyle(), font); return true;
    case TI_AUTOFLAG: {
      const ThemeRect& b = lay.MultipleScore.rcButton[0];
      const ThemeRect& d = lay.MultipleScore.rcFlagDistance;
      // The distances are signed offsets from the button's edges: with left -3 and right 3 the
      // flag becomes 6 pixels wider than the button.
      int w = W(b) + d.right - d.left, h = H(b) + d.bottom - d.top;
      img = Image(w, h, RgbOf(0x1D3A33));
      img.FrameRect(0, 0, w, h, RgbOf(0xFFD24A), 2);
      return true;
    }
    case TI_AWARDWND: {
      // a child of the table, not shaped: no key-coloured corners
      img = WindowPanel(W(lay.Award.rcWnd), H(lay.Award.rcWnd), "奖励", font);
      for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
          if (img.Get(x, y) == kMagenta) img.Set(x, y, RgbOf(0x0A1512));
      return true;
    }
    case TI_WINFAIL: {
      const ThemeWinFailKeys& k = lay.WinFail;
      img = WindowPanel(W(k.rcWnd), H(k.rcWnd), "番种明细", font);
      // rcFans is the first of three rows, so the two dividers lie one and two of its heights
      // below its top.
      for (int i = 1; i < 3; ++i) img.FillRect(k.rcFans.left, k.rcFans.top + i * H(k.rcFans), W(k.rcFans), 1, RgbOf(0x2F6B4F));
      font.Draw(img, float(k.rcFans.left), float(k.ptFan.y), "合计", 14, kGold, 1.0f, true);
      font.Draw(img, float(k.ptTimer.x + 22), float(k.ptTimer.y), "秒", 12, kText, 1.0f, false);
      return true;
    }
    case TI_FANHELPERWND: {
      const ThemeFanHelperKeys& f = lay.FanHelper;
      img = WindowPanel(520, 400, "算番器", font);
      const Rgb inset = RgbOf(0x10231F), line = RgbOf(0x6B5226);
      // the fan list and the total
      const int listH = 4 * (f.rcResult.bottom - f.rcResult.top);
      // The inset reaches 6 pixels left of the rows, 4 past the scroll bar and 4 above and below
      // the list. The frame must use the same numbers.
      img.FillRect(f.rcResult.left - 6, f.rcResult.top - 4, f.rcScrollBar.right - f.rcResult.left + 10, listH + 8, inset);
      img.FrameRect(f.rcResult.left - 6, f.rcResult.top - 4, f.rcScrollBar.right - f.rcResult.left + 10, listH + 8, line);
      font.Draw(img, float(f.rcResult.left), float(f.ptSun.y), "合计", 14, kGold, 1.0f, true);
      // the win conditions, each box with its name
      const char* names[5] = {"自摸", "海底", "绝张", "杠上开花", "抢杠"};
      font.Draw(img, float(f.ptWinStyle[0].x), float(f.ptWinStyle[0].y - 24), "和牌条件", 13, kGold, 1.0f, true);
      for (int i = 0; i < 5; ++i)
        font.Draw(img, float(f.ptWinStyle[i].x + 15), float(f.ptWinStyle[i].y - 2), names[i], 13, kText);
      // the hand row
      const int hx = f.ptFirstTile.x - 8, hy = f.ptFirstTile.y - 16;
      // The box starts 8 pixels left of and 16 above the first tile. Its width of 319 is the 303
      // of the row plus 8 on each side; its height of 56 is a 32 pixel tile with 16 above and 8
      // below.
      img.FillRect(hx, hy, 3 * 6 + 285 + 16, 32 + 24, inset);
      img.FrameRect(hx, hy, 3 * 6 + 285 + 16, 32 + 24, line);
      return true;
    }
    case TI_FANHELPERTILE: {
      // a small face sheet: cells of 20 x 24, drawn 20 x 23
      img = Image(9 * 20, 5 * 24, RgbOf(0x1D3A33));
      for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col) {
          // Rows 0 to 2 are suits of nine. Row 3 has four tiles of suit 3 and three of suit 4; row
          // 4 has four of suit 5 and four of suit 6. A suit of -1 marks a place without a face,
          // and it stays a blank tile.
          int suit = row < 3 ? row : row == 3 ? (col < 4 ? 3 : col < 7 ? 4 : -1) : (col < 4 ? 5 : col < 8 ? 6 : -1);
          if (row == 4 && col == 8) {
            // the tile back
            Image back(20, 23, kBack);
            back.GradientRect(1, 1, 18, 21, kBackLight, kBackDark);
            back.FrameRect(0, 0, 20, 23, kBackDark);
            img.Blit(back, col * 20, row * 24);
            continue;
          }
          // Suits 4 and 6 start at column 4, so their rank counts from there: row 3, column 5 is
          // suit 4, rank 1.
          int rank = row == 3 && suit == 4 ? col - 4 : row == 4 && suit == 6 ? col - 4 : col;
          Image cell(20, 23, kIvory);
          cell.FrameRect(0, 0, 20, 23, kIvoryShade);
          if (suit >= 0) {
            Image face = DrawFaceMaster(suit, rank, font);
            // reduce by sampling into 18 x 21
            for (int y = 0; y < 21; ++y)
              for (int x = 0; x < 18; ++x) {
                int r = 0, g = 0, bb = 0, n = 0;
                // Each target pixel averages a block of the large face. A block ends where the
                // next begins, so the face is covered without gaps or overlaps even when its size
                // is not a multiple of 21 or 18.
                for (int sy = y * face.Height() / 21; sy < (y + 1) * face.Height() / 21; ++sy)
                  for (int sx = x * face.Width() / 18; sx < (x + 1) * face.Width() / 18; ++sx) {
                    Rgb c = face.Get(sx, sy);
                    r += c.r, g += c.g, bb += c.b, ++n;
                  }
                // A face smaller than the target would give empty blocks; those pixels stay ivory
                // and nothing is divided by zero. The offset of 1 keeps the tile's frame.
                if (n) cell.Set(1 + x, 1 + y, Rgb{uint8_t(r / n), uint8_t(g / n), uint8_t(bb / n)});
              }
          }
          img.Blit(cell, col * 20, row * 24);
        }
      return true;
    }
    case TI_FANHELPERHEAD: {
      img = Image(40, 9, kIvoryShade);
      // The left 20 pixels show the back alone, the right 20 an ivory strip of 4 rows above 5 rows
      // of back.
      img.GradientRect(0, 0, 20, 9, kBackLight, kBackDark);
      img.GradientRect(20, 0, 20, 4, kIvory, kIvoryShade);
      img.GradientRect(20, 4, 20, 5, kBackLight, kBackDark);
      return true;
    }
    case TI_HUNTILE: {
      // The same width as a cell of TI_FANHELPERTILE, but 32 high and therefore taller than the 23
      // pixel tile.
      img = Image(20, 32, RgbOf(0xF0C040));
      img.FrameRect(0, 0, 20, 32, RgbOf(0xC08020));
      return true;
    }
    case TI_ITEMFINDWND: img = WindowPanel(320, 200, "查看道具", font); return true;
    case TI_ITEMFINDBTN: img = Strip4(80, 28, "确定", PlainStyle(), font); return true;
    case TI_DOUBLESTATE:
    case TI_TORTOISESTATE: {
      const char* t = id == TI_DOUBLESTATE ? "双" : "龟";
      Rgb c = id == TI_DOUBLESTATE ? RgbOf(0xB3261E) : RgbOf(0x1F7A3A);
      // The four cells are identical; the callback ignores the index.
      img = Cells(25, 25, 4, [&](Image& cell, int) { cell = Icon(25, 25, t, c, font); });
      return true;
    }
    case TI_ITEMDLGYESNO: img = WindowPanel(320, 180, "使用道具", font); return true;
    case TI_ITEMDLGYESNOOKBTN: img = Strip4(80, 28, "确定", PlainStyle(), font); return true;
    case TI_ITEMDLGYESNOCANCELBTN: img = Strip4(80, 28, "取消", PlainStyle(), font); return true;
    case TI_ITEMDLGMOPAI: img = WindowPanel(320, 180, "摸牌", font); return true;
    case TI_ITEMDLGMOPAIAGAINBTN: img = Strip4(80, 28, "再摸", PlainStyle(), font); return true;
    case TI_ITEMDLGMOPAIOKBTN: img = Strip4(80, 28, "确定", PlainStyle(), font); return true;
    case TI_ITEMCHANGEMARK: {
      // two selection bars: the right half for selection 1, the left for 2
      // one size for both tables: it must fit the medium own tile too; it
      // lies over the green band at the tile's top
      int hw = 24, h = 8;
      img = Image(2 * hw, h, kBackLight);
      // The left bar is blue and the right one orange. The ground around their rounded ends is the
      // light back colour, so an opaque copy blends with the band.
      img.RoundRect(0, 1, float(hw), h - 2.0f, 3, RgbOf(0x2E7BD0));
      img.RoundRect(float(hw), 1, float(hw), h - 2.0f, 3, RgbOf(0xE0A020));
      return true;
    }
    case TI_EXCHANGEWND: {
      img = WindowPanel(360, 220, "兑换游戏币", font);
      font.DrawCentered(img, 0, 60, 360, 30, "游戏币不够用了？", 16, RgbOf(0xF0E6C0), true);
      font.DrawCentered(img, 0, 96, 360, 30, "可以用金币兑换游戏币，也可以去充值。", 14, RgbOf(0xF0E6C0), false);
      return true;
    }
    case TI_FAN88: {
      const ThemeRect& r = m.rc88FanIcon;
      img = Seal(W(r), H(r), "88番", font);
      return true;
    }
    default:
      break;
  }
  // An id without a picture here reports false and leaves the result untouched.
  return false;
}

}  // namespace themegen
