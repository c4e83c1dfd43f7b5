// Tile bodies (4-cell strips: body, mask, wild tint, dimmed tint) and face
// sheets (9 x 5 faces with 1-px lines), drawn large and reduced.
#include <algorithm>
#include <cmath>

#include "tools/themegen/Art.h"
#include "tools/themegen/ThemeGen.h"

using namespace imagegen;

namespace themegen {

namespace {

// Draws a theme's tile pictures in code. DrawFaceMaster paints one upright face at 160 x 176, with
// DrawBamboo and DrawDots placing sticks and dots on it; Reduce then shrinks and turns it for a
// size class, and DrawFaceSheet sets the results into a grid. DrawTileBody works at final size
// instead: for each pixel Inside gives the shape and BodyPixel the colour. Ranks count from 0
// throughout, and the stick and dot positions follow from the master size.
const int kMasterW = 160, kMasterH = 176;  // one upright face, drawn large

// The shape of a tile cell: a rounded rectangle, as a hard-edged mask.
bool Inside(int x, int y, int w, int h, int r) {
  // Compares squared distances with r * r, so no square root or float rounding enters. With r = 4
  // the pixel (1, 1) gives 9 + 9 = 18 > 16 and is cut, while (2, 1) gives 4 + 9 = 13 and stays.
  auto in = [&](int cx, int cy) {
    int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
  };
  // Points off the cell count as outside. DrawTileBody relies on this when it asks for the
  // neighbours of border pixels, such as x = -1.
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  if (x < r && y < r) return in(r, r);
  if (x >= w - r && y < r) return in(w - r - 1, r);
  if (x < r && y >= h - r) return in(r, h - r - 1);
  if (x >= w - r && y >= h - r) return in(w - r - 1, h - r - 1);
  return true;
}

// The colour of a body pixel, by look.
Rgb BodyPixel(const TileDims& d, int x, int y, bool large) {
  const int w = d.w, h = d.h;
  float fx = float(x) / std::max(1, w - 1), fy = float(y) / std::max(1, h - 1);
  Rgb c;
  switch (d.look) {
    case LOOK_STAND_OWN: {
      // The back shows as a band of fixed height along the top, 18 or 13 rows, then come two rows
      // of shade, then the ivory front. A face meant for the ivory has to start at row 20 or 15 at
      // the earliest.
      int band = large ? 18 : 13;
      if (y < band)
        c = Mix(kBackLight, kBackDark, float(y) / band);
      else if (y < band + 2)
        c = Mix(kIvoryShade, kIvory, 0.5f);
      else
        c = kIvory;
      if (y >= h - 3) c = Scale(c, 0.88f);
      break;
    }
    case LOOK_STAND_TOP: {
      int band = h / 4;
      if (y < h - band)
        c = Mix(kBackLight, kBackDark, fy * 1.2f);
      else
        c = Mix(kIvory, kIvoryShade, float(y - (h - band)) / band);
      break;
    }
    case LOOK_STAND_SIDE_LEFT:
    case LOOK_STAND_SIDE_RIGHT: {
      bool faceSide = d.look == LOOK_STAND_SIDE_LEFT ? x < w * 2 / 5 : x >= w * 3 / 5;
      c = faceSide ? Mix(kIvory, kIvoryShade, fy * 0.6f) : Mix(kBackLight, kBackDark, fy * 0.8f);
      if (y < 3) c = Scale(c, 1.08f);
      break;
    }
    case LOOK_FACE_UP: {
      // The last d.edge rows show the tile's thickness. With an edge of 0, top equals h and the
      // branch that divides by d.edge is not taken.
      int top = h - d.edge;
      if (y < top)
        c = kIvory;
      else {
        int k = y - top;
        // The upper two fifths of the edge are ivory and the rest is back: with d.edge = 10, k = 0
        // to 3 gives mixes of 0.6 to 0.72, and k = 4 to 9 goes from 0.4 to 0.9 towards the dark
        // back. The 0.4f makes the first division a float one.
        c = k < d.edge * 2 / 5 ? Mix(kIvory, kIvoryShade, 0.6f + 0.4f * k / d.edge)
                                : Mix(kBackLight, kBackDark, float(k) / d.edge);
      }
      break;
    }
    case LOOK_FACE_DOWN: {
      int top = h - d.edge;
      if (y < top)
        c = Mix(kBackLight, kBack, fx * 0.4f + fy * 0.4f);
      else {
        int k = y - top;
        c = k < d.edge / 2 ? Mix(kBack, kBackDark, float(k) / d.edge) : Mix(kIvoryShade, kIvory, 0.3f);
      }
      break;
    }
  }
  return c;
}

// Resamples src's w x h region (turned by `turn` degrees clockwise) into
// a cw x ch picture by area averaging.
Image Reduce(const Image& src, int cw, int ch, int turn) {
  int sw = src.Width(), sh = src.Height();
  // The size of the source after turning; a quarter turn swaps width and height. The loops below
  // walk this turned picture, and only the final lookup goes back to source coordinates.
  int tw = (turn == 90 || turn == 270) ? sh : sw, th = (turn == 90 || turn == 270) ? sw : sh;
  Image out(cw, ch);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      // The output pixel covers x0 to x1 of the turned picture. Reducing 160 columns to 64 gives
      // steps of 2.5, so x = 1 covers 2.5 to 5 and takes columns 2, 3 and 4 with weights 0.5, 1
      // and 1.
      float x0 = float(x) * tw / cw, x1 = float(x + 1) * tw / cw;
      float y0 = float(y) * th / ch, y1 = float(y + 1) * th / ch;
      float r = 0, g = 0, b = 0, n = 0;
      for (int ty = int(y0); ty < int(std::ceil(y1)); ++ty)
        for (int tx = int(x0); tx < int(std::ceil(x1)); ++tx) {
          float wx = std::min(x1, float(tx + 1)) - std::max(x0, float(tx));
          float wy = std::min(y1, float(ty + 1)) - std::max(y0, float(ty));
          float wgt = wx * wy;
          if (wgt <= 0) continue;
          // turned picture pixel (tx, ty) -> source pixel
          int sx = tx, sy = ty;
          if (turn == 90) {  // clockwise: the top of the face points right
            sx = ty;
            sy = sh - 1 - tx;
          } else if (turn == 180) {
            sx = sw - 1 - tx;
            sy = sh - 1 - ty;
          } else if (turn == 270) {
            sx = sw - 1 - ty;
            sy = tx;
          }
          Rgb c = src.Get(sx, sy);
          r += c.r * wgt;
          g += c.g * wgt;
          b += c.b * wgt;
          n += wgt;
        }
      // Dividing by the summed weight gives the mean, and 0.5 rounds it to the nearest value
      // instead of down.
      if (n > 0) out.Set(x, y, Rgb{uint8_t(r / n + 0.5f), uint8_t(g / n + 0.5f), uint8_t(b / n + 0.5f)});
    }
  return out;
}

// Fills a list element by element (an assignment from a braced list makes
// GCC 12 warn about a null copy).
template <class T>
void Set(std::vector<T>& v, std::initializer_list<T> items) {
  v.clear();
  for (const T& t : items) v.push_back(t);
}

const char* kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// One bamboo stick, centred at (x, y), of the given length.
void Stick(Image& img, float x, float y, float len, float width, Rgb c) {
  float top = y - len / 2;
  // A darker stick goes down first and the lighter one 2 pixels inside it, which leaves the
  // outline. The highlight and the two joints, at a third and two thirds of the length, must
  // follow or they would be covered.
  img.RoundRect(x - width / 2, top, width, len, width / 2, Scale(c, 0.75f));
  img.RoundRect(x - width / 2 + 2, top + 2, width - 4, len - 4, width / 2 - 2, c);
  img.Line(x - width / 6, top + 5, x - width / 6, top + len - 5, width / 6, Scale(c, 1.35f), 0.8f);
  for (int k = 1; k < 3; ++k) {
    float ny = top + len * k / 3;
    img.FillRect(int(x - width / 2), int(ny) - 1, int(width), 3, Scale(c, 0.6f));
  }
}

// One dot: rings of colour round a light centre.
void Dot(Image& img, float x, float y, float r, Rgb c) {
  img.Ellipse(x - r, y - r, 2 * r, 2 * r, c);
  img.Ellipse(x - r * 0.72f, y - r * 0.72f, 1.44f * r, 1.44f * r, kIvory);
  img.Ring(x, y, r * 0.5f, r * 0.14f, c);
  img.Ellipse(x - r * 0.2f, y - r * 0.2f, 0.4f * r, 0.4f * r, Scale(c, 0.8f));
}

void DrawBamboo(Image& img, int rank) {
  const Rgb green = RgbOf(0x1E7B3C), red = RgbOf(0xB5261E), blue = RgbOf(0x1F4E8C);
  const float W = kMasterW, H = kMasterH;
  if (rank == 0) {  // one large stick with a red crown
    Stick(img, W / 2, H / 2 + 8, H * 0.7f, 34, green);
    img.Ellipse(W / 2 - 20, 14, 40, 30, red);
    img.Ellipse(W / 2 - 10, 20, 20, 16, RgbOf(0xF2C14E));
    return;
  }
  struct Pos {
    float x, y;
    int colour;  // 0 green, 1 red, 2 blue
  };
  std::vector<Pos> p;
  const float c1 = W / 2, l = W * 0.3f, r = W * 0.7f, l3 = W * 0.2f, r3 = W * 0.8f;
  const float t = H * 0.27f, b = H * 0.73f, m = H / 2;
  switch (rank + 1) {
    case 2: Set(p, {{c1, t, 2}, {c1, b, 0}}); break;
    case 3: Set(p, {{c1, t, 0}, {l, b, 2}, {r, b, 2}}); break;
    case 4: Set(p, {{l, t, 0}, {r, t, 2}, {l, b, 2}, {r, b, 0}}); break;
    case 5: Set(p, {{l3, t, 0}, {r3, t, 2}, {c1, m, 1}, {l3, b, 2}, {r3, b, 0}}); break;
    case 6: Set(p, {{l3, t, 0}, {c1, t, 0}, {r3, t, 0}, {l3, b, 2}, {c1, b, 2}, {r3, b, 2}}); break;
    case 7:
      Set(p, {{c1, H * 0.18f, 1}, {l3, m, 0}, {c1, m, 2}, {r3, m, 0}, {l3, H * 0.8f, 0}, {c1, H * 0.8f, 2}, {r3, H * 0.8f, 0}});
      break;
    case 8:
      Set(p, {{W * 0.14f, t, 0}, {W * 0.38f, t, 2}, {W * 0.62f, t, 2}, {W * 0.86f, t, 0},
           {W * 0.14f, b, 0}, {W * 0.38f, b, 2}, {W * 0.62f, b, 2}, {W * 0.86f, b, 0}});
      break;
    default:
      // Nine sticks: k % 3 is the column and k / 3 the row. The centre column is red, the others
      // are blue in the middle row and green above and below.
      for (int k = 0; k < 9; ++k)
        p.push_back({k % 3 == 0 ? l3 : k % 3 == 1 ? c1 : r3, H * (0.18f + 0.32f * (k / 3)), k % 3 == 1 ? 1 : (k / 3 == 1 ? 2 : 0)});
  }
  // Three rows need shorter sticks: for nine the rows lie 0.32 H = 56 pixels apart and a stick of
  // 0.27 H = 47 fits, where 0.38 H = 66 would overlap. Eight has two rows but four columns, hence
  // the narrower 22.
  float len = rank + 1 >= 7 ? H * 0.27f : H * 0.38f;
  float width = rank + 1 == 8 ? 22 : 26;
  for (const Pos& q : p) Stick(img, q.x, q.y, len, width, q.colour == 0 ? green : q.colour == 1 ? red : blue);
}

void DrawDots(Image& img, int rank) {
  const Rgb blue = RgbOf(0x1F4E8C), green = RgbOf(0x1E7B3C), red = RgbOf(0xB5261E);
  const float W = kMasterW, H = kMasterH;
  struct Pos {
    float x, y;
    int colour;
  };
  // The colour codes differ from those in DrawBamboo: here 0 is blue, 1 green and 2 red.
  std::vector<Pos> p;
  float rad = 24;
  const float l = W * 0.3f, r = W * 0.7f, c = W / 2;
  switch (rank + 1) {
    case 1:
      rad = 58;
      Set(p, {{c, H / 2, 2}});
      break;
    case 2: rad = 32; Set(p, {{c, H * 0.28f, 1}, {c, H * 0.72f, 0}}); break;
    case 3: rad = 26; Set(p, {{W * 0.24f, H * 0.2f, 0}, {c, H / 2, 2}, {W * 0.76f, H * 0.8f, 1}}); break;
    case 4: rad = 28; Set(p, {{l, H * 0.28f, 0}, {r, H * 0.28f, 1}, {l, H * 0.72f, 1}, {r, H * 0.72f, 0}}); break;
    case 5:
      rad = 24;
      Set(p, {{W * 0.25f, H * 0.22f, 0}, {W * 0.75f, H * 0.22f, 1}, {c, H / 2, 2}, {W * 0.25f, H * 0.78f, 1}, {W * 0.75f, H * 0.78f, 0}});
      break;
    case 6:
      rad = 22;
      Set(p, {{l, H * 0.17f, 1}, {r, H * 0.17f, 1}, {l, H * 0.5f, 2}, {r, H * 0.5f, 2}, {l, H * 0.82f, 2}, {r, H * 0.82f, 2}});
      break;
    case 7:
      rad = 18;
      Set(p, {{W * 0.22f, H * 0.13f, 1}, {c, H * 0.24f, 1}, {W * 0.78f, H * 0.35f, 1},
           {l, H * 0.6f, 0}, {r, H * 0.6f, 0}, {l, H * 0.86f, 0}, {r, H * 0.86f, 0}});
      break;
    case 8:
      rad = 18;
      for (int k = 0; k < 8; ++k) p.push_back({k % 2 ? r : l, H * (0.12f + 0.253f * (k / 2)), 0});
      break;
    default:
      rad = 20;
      for (int k = 0; k < 9; ++k) p.push_back({W * (0.2f + 0.3f * (k % 3)), H * (0.19f + 0.31f * (k / 3)), k / 3});
  }
  for (const Pos& q : p) Dot(img, q.x, q.y, rad, q.colour == 0 ? blue : q.colour == 1 ? green : red);
}

}  // namespace

Image DrawFaceMaster(int suit, int rank, const Font& font) {
  Image img(kMasterW, kMasterH, kIvory);
  const float W = kMasterW, H = kMasterH;
  const Rgb ink = RgbOf(0x1B2550), red = RgbOf(0xC0201A), green = RgbOf(0x1E7B3C);
  switch (suit) {
    case 0:
      // The rank indexes the tables directly, so callers pass 0 to 8 here and 0 to 3 for the
      // winds, flowers and seasons.
      font.DrawCentered(img, 0, 4, kMasterW, int(H * 0.46f), kNumerals[rank], 76, ink, true);
      font.DrawCentered(img, 0, int(H * 0.42f), kMasterW, int(H * 0.58f), "万", 96, red, true);
      break;
    case 1:
      DrawBamboo(img, rank);
      break;
    case 2:
      DrawDots(img, rank);
      break;
    case 3: {
      const char* w[4] = {"东", "南", "西", "北"};
      font.DrawCentered(img, 0, 0, kMasterW, kMasterH, w[rank], 130, ink, true);
      break;
    }
    case 4:
      if (rank == 0) font.DrawCentered(img, 0, 0, kMasterW, kMasterH, "中", 136, red, true);
      if (rank == 1) font.DrawCentered(img, 0, 0, kMasterW, kMasterH, "發", 128, green, true);
      if (rank == 2) {
        img.FrameRect(int(W * 0.16f), int(H * 0.14f), int(W * 0.68f), int(H * 0.72f), RgbOf(0x1F4E8C), 10);
        img.FrameRect(int(W * 0.16f) + 18, int(H * 0.14f) + 18, int(W * 0.68f) - 36, int(H * 0.72f) - 36,
                      RgbOf(0x1F4E8C), 4);
      }
      break;
    case 5:
    case 6: {
      const char* fl[4] = {"梅", "兰", "竹", "菊"};
      const char* se[4] = {"春", "夏", "秋", "冬"};
      const Rgb cols[4] = {RgbOf(0xC0201A), RgbOf(0x7B2D8E), RgbOf(0x1E7B3C), RgbOf(0xD8741A)};
      const char* num[4] = {"1", "2", "3", "4"};
      font.DrawCentered(img, 0, 14, kMasterW, kMasterH - 14, suit == 5 ? fl[rank] : se[rank], 118, cols[rank], true);
      font.DrawCentered(img, kMasterW - 46, 0, 44, 44, num[rank], 40, ink, true);
      // a small blossom or sun mark in the other corner
      if (suit == 5)
        for (int k = 0; k < 5; ++k) {
          // Five petals 72 degrees apart on a circle of radius 9; the - 6 turns a petal's centre
          // into the corner of its 12-pixel box.
          float a = k * 6.2832f / 5;
          img.Ellipse(24 + 9 * std::cos(a) - 6, 22 + 9 * std::sin(a) - 6, 12, 12, cols[rank]);
        }
      else
        img.Ring(24, 22, 10, 5, cols[rank]);
      break;
    }
    default:  // the back
      img.GradientRect(0, 0, kMasterW, kMasterH, kBackLight, kBack);
      FillTexture(img, 0, 0, kMasterW, kMasterH, kBackLight, kBack, 0.05f, 0.5f, 7);
      break;
  }
  return img;
}

Image DrawTileBody(const SizeClass& sc, int set) {
  const TileDims& d = sc.tiles[set];
  const int w = d.w, h = d.h, r = sc.large ? 4 : 3;
  Image strip(4 * w, h, kBlack);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool in = Inside(x, y, w, h, r);
      Rgb c = in ? BodyPixel(d, x, y, sc.large) : kBlack;
      // a thin darker rim gives the tile its outline on the felt
      if (in && (!Inside(x - 1, y, w, h, r) || !Inside(x + 1, y, w, h, r) || !Inside(x, y - 1, w, h, r) ||
                 !Inside(x, y + 1, w, h, r)))
        c = Scale(c, 0.62f);
      strip.Set(x, y, c);
      // White outside and black inside: ANDing the mask keeps the table around the tile and clears
      // its place, and ORing the body, black outside, then fills just that place. The three colour
      // cells must stay black wherever the mask is white.
      strip.Set(w + x, y, in ? kBlack : kWhite);
      strip.Set(2 * w + x, y, in ? RgbOf(0xF0C040) : kBlack);
      strip.Set(3 * w + x, y, in ? RgbOf(0x303030) : kBlack);
    }
  return strip;
}

Image DrawFaceSheet(const SizeClass& sc, int faceFile, const Font& font) {
  const FaceDims& f = sc.faces[faceFile];
  // Eight lines across and four down, 1 pixel each, lie between the cells. They show the fill
  // colour, as cells are set cw + 1 and ch + 1 apart.
  Image sheet(9 * f.cw + 8, 5 * f.ch + 4, RgbOf(0x404040));
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 9; ++col) {
      // Stays -1 for the last two cells of row 3, which are left plain ivory.
      int suit = -1, rank = col;
      if (row < 3) suit = row;
      if (row == 3) {
        if (col < 4) suit = 3;
        else if (col < 7) suit = 4, rank = col - 4;
      }
      if (row == 4) {
        if (col < 4) suit = 5;
        else if (col < 8) suit = 6, rank = col - 4;
        else suit = 7;  // the back
      }
      Image cell(f.cw, f.ch, kIvory);
      // The master is drawn upright and turned only while being reduced, so sheets for every
      // direction come from the same drawing code.
      if (suit >= 0) cell = Reduce(DrawFaceMaster(suit, rank, font), f.cw, f.ch, f.turn);
      sheet.Blit(cell, col * (f.cw + 1), row * (f.ch + 1));
    }
  return sheet;
}

}  // namespace themegen
