// Draws a whole table from a generated theme, the way the client composes
// it (tile bodies ANDed and ORed, faces copied in, strips cut in cells), so
// that the pictures can be judged together: themepreview <theme dir> L|M out.png
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/LogFile.h"
#include "base/ProfileReader.h"
#include "client/ThemeData.h"
#include "tools/themegen/Slots.h"
#include "tools/themegen/tests/ThemeFiles.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Composes one sample table in memory and writes it as a PNG. The main function loads the layout
// and the body and face pictures, derives the tile metrics from the picture sizes, and puts the
// background into g_table, on which the rest is then drawn in painting order. Tile builds a tile
// in a scratch picture and puts it down through Blt, while slot functions and layout rectangles
// say where. Pictures are rows of three bytes per pixel, and At does no range check, so its
// callers must stay inside.
struct Bmp {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t* At(int x, int y) { return &px[(size_t(y) * w + x) * 3]; }
};

std::string g_dir;

Bmp Load(ThemeImageId id, bool large) {
  std::string p = ThemeFile(g_dir, kThemeImages[id], large);
  Bmp b;
  int comp;
  // The last argument asks for three channels whatever the file holds, which is what At and Blt
  // count on.
  stbi_uc* d = stbi_load(p.c_str(), &b.w, &b.h, &comp, 3);
  if (!d) {
    std::fprintf(stderr, "cannot read %s\n", p.c_str());
    std::exit(1);
  }
  b.px.assign(d, d + size_t(b.w) * b.h * 3);
  stbi_image_free(d);
  return b;
}

Bmp g_table;

// Copies (sx, sy, w, h) of src to (x, y): mode 0 copy, 1 keyed, 2 AND, 3 OR,
// 4 blend with alpha a.
void Blt(const Bmp& src, int sx, int sy, int w, int h, int x, int y, int mode, int a = 255) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      int tx = x + i, ty = y + j, ux = sx + i, uy = sy + j;
      // Clips against both the table and the source, pixel by pixel, so a slot or cell that
      // reaches past either loses just the part outside.
      if (tx < 0 || ty < 0 || tx >= g_table.w || ty >= g_table.h || ux < 0 || uy < 0 || ux >= src.w || uy >= src.h) continue;
      const uint8_t* s = &src.px[(size_t(uy) * src.w + ux) * 3];
      uint8_t* d = g_table.At(tx, ty);
      // Magenta (255, 0, 255) is the key colour and leaves the table as it is.
      if (mode == 1 && s[0] == 255 && s[1] == 0 && s[2] == 255) continue;
      for (int k = 0; k < 3; ++k) {
        if (mode <= 1) d[k] = s[k];
        if (mode == 2) d[k] &= s[k];
        if (mode == 3) d[k] |= s[k];
        // With a = 200, a black source over 100 gives 100 * 55 / 255 = 21; with the default 255 it
        // is a plain copy.
        if (mode == 4) d[k] = uint8_t((s[k] * a + d[k] * (255 - a)) / 255);
      }
    }
}

// Body and face pictures by tile set. By their use below, seat + 0 is the hand, + 4 the exposed
// melds, + 8 the face-down meld tiles, + 12 the wall and + 16 the river. A face with w = 0 means
// the set has none.
struct Sets {
  Bmp body[20], face[20];
};

// One tile as the client paints it: body cell 0 with the face copied in at
// (2, 2 + offset), then the table ANDed with the mask and ORed with it.
void Tile(const CThemeData& t, Sets& s, int set, int suit, int rank, int x, int y, bool wild = false) {
  const ThemeTileMetrics& m = t.m_aTileMetrics[set];
  Bmp tile;
  tile.w = m.width;
  tile.h = m.height;
  tile.px.resize(size_t(tile.w) * tile.h * 3);
  Bmp& body = s.body[set];
  for (int j = 0; j < tile.h; ++j)
    for (int i = 0; i < tile.w; ++i)
      for (int k = 0; k < 3; ++k) tile.At(i, j)[k] = body.At(i, j)[k];
  if (s.face[set].w) {
    const ThemeFaceCell& f = t.m_aFaceCell[set];
    int col = rank, row = suit;
    // The same places as in DrawFaceSheet: winds and dragons share row 3, flowers and seasons row
    // 4, and a negative suit picks the back at (8, 4).
    if (suit == 3) row = 3;
    if (suit == 4) col = rank + 4, row = 3;
    if (suit == 5) row = 4;
    if (suit == 6) col = rank + 4, row = 4;
    if (suit < 0) col = 8, row = 4;
    int off = set == 3 ? t.m_nFaceOffset3 : 0;
    // Cells lie width + 1 and height + 1 apart because of the lines between them. The face must
    // fit the body with its 2-pixel offset, as At does not clip.
    for (int j = 0; j < f.height; ++j)
      for (int i = 0; i < f.width; ++i)
        for (int k = 0; k < 3; ++k)
          tile.At(2 + i, 2 + off + j)[k] = s.face[set].At(col * (f.width + 1) + i, row * (f.height + 1) + j)[k];
  }
  // Lays the third body cell over the tile at 60 parts in 255: a tint of 240 over 200 gives (14400
  // + 39000) / 255 = 209. Outside the shape both are black and stay so, which the OR below needs.
  if (wild)
    for (int j = 0; j < tile.h; ++j)
      for (int i = 0; i < tile.w; ++i)
        for (int k = 0; k < 3; ++k)
          tile.At(i, j)[k] = uint8_t((body.At(2 * m.width + i, j)[k] * 60 + tile.At(i, j)[k] * 195) / 255);
  // The mask has to go first: it blacks out the tile's place, and the OR then brings in the tile's
  // own colours.
  Blt(body, m.width, 0, m.width, m.height, x, y, 2);
  Blt(tile, 0, 0, tile.w, tile.h, x, y, 3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  g_dir = argv[1];
  const bool large = argv[2][0] == 'L';
  CThemeData t;
  t.m_nWidth = large ? 1024 : 800;
  t.m_nHeight = large ? 768 : 600;
  CProfileReader reader;
  reader.Load((g_dir + "/default.thm").c_str());
  CThemeProfileReader profile(reader);
  CMemLogFile log;
  if (!t.LoadLayout(profile, log)) return 1;
  Sets s;
  int body[20][2] = {}, face[20][2] = {};
  for (int k = 0; k < 20; ++k) {
    s.body[k] = Load(ThemeImageId(kThemeTileSets[k].body), large);
    body[k][0] = s.body[k].w;
    body[k][1] = s.body[k].h;
    if (kThemeTileSets[k].face >= 0) {
      s.face[k] = Load(ThemeImageId(kThemeTileSets[k].face), large);
      face[k][0] = s.face[k].w;
      face[k][1] = s.face[k].h;
    }
  }
  // Works from the sizes of the pictures just loaded. Tile reads these metrics, so no tile can be
  // drawn before this call.
  t.SetTileMetrics(body, face);
  g_table = Load(TI_MAINBACK, large);
  const ThemeMainWndKeys& m = t.MainWnd;

  // walls: 18 stacks, a few taken from seat 3's end; every lower tile
  // first, then the upper ones, from the last stack for the left seat
  for (int seat = 0; seat < 4; ++seat)
    for (bool up : {false, true})
      for (int k = 0; k < 18; ++k) {
        int j = seat == 0 ? 17 - k : k;
        if (seat == 3 && j > 12) continue;
        themegen::SlotRect r = themegen::WallSlot(t, seat, j, up, 18);
        Tile(t, s, seat + 12, 0, 0, r.x, r.y);
      }
  // rivers: 14 to 30 tiles each, in the seats' painting order
  for (int seat = 0; seat < 4; ++seat) {
    // The seats get 14, 18, 22 and 30 tiles. Only 30 passes the 27 places of one layer, so seat 3
    // shows tiles 27 to 29 on the second.
    int n = seat == 3 ? 30 : 14 + 4 * seat;
    for (int layer = 0; layer < 2; ++layer)
      for (int rr = 0; rr < 3; ++rr) {
        int row = (seat == 0 || seat == 3) ? 2 - rr : rr;
        for (int cc = 0; cc < 9; ++cc) {
          int col = seat == 2 ? 8 - cc : cc;
          // Slots are numbered by layer, row and column whatever the painting order, so numbers
          // from n on are skipped one by one rather than ending the loop.
          int i = (layer * 3 + row) * 9 + col;
          if (i >= n) continue;
          themegen::SlotRect r = themegen::RiverSlot(t, seat, i, 9, 3);
          // Keeps each rank within its suit: nine for suits 0 to 2, four winds, three dragons.
          int suit = (i + seat * 3) % 5, rank = (i * 7 + seat) % (suit < 3 ? 9 : suit == 3 ? 4 : 3);
          Tile(t, s, seat + 16, suit, rank, r.x, r.y);
        }
      }
  }
  // melds: a pung, an exposed kong and a concealed kong per seat
  for (int seat = 0; seat < 4; ++seat)
    for (int meld = 0; meld < 3; ++meld)
      for (int j = 0; j < (meld ? 4 : 3); ++j) {
        themegen::SlotRect r = themegen::MeldSlot(t, seat, meld, j);
        // Tiles 0 and 2 of the concealed kong lie face down, tiles 1 and 3 face up.
        bool down = meld == 2 && j < 3 && j != 1;
        Tile(t, s, seat + (down ? 8 : 4), meld == 0 ? 3 : meld == 1 ? 1 : 4, meld == 0 ? seat : meld == 1 ? 4 : 0, r.x, r.y);
      }
  // hands: the own one with faces and a drawn tile, the others' backs
  for (int seat = 0; seat < 4; ++seat) {
    int count = seat == 3 ? 5 : 5;
    for (int i = 0; i < 14 - 9 + count; ++i) {
      if (seat == 3 && i == 1) continue;
      themegen::SlotRect r = themegen::HandSlot(t, seat, i, 14);
      if (seat != 3 && i == 0) continue;
      int suit = seat == 3 ? (i < 5 ? 0 : i < 8 ? 2 : 1) : 0;
      Tile(t, s, seat, suit, seat == 3 ? (i * 2) % 9 : 0, r.x, r.y);
    }
  }
  // last tile, wild indicator, clock, dice, round, logo
  Bmp shadow = Load(TI_DISCARDTILESHADOW, large);
  const ThemeRect& sh = m.rcDiscardTileShadow[2];
  Blt(shadow, 0, 0, shadow.w, shadow.h, sh.left, sh.top, 4, 200);
  Tile(t, s, 3, 2, 4, sh.left + (sh.right - sh.left - t.m_aTileMetrics[3].width) / 2,
       sh.top + (sh.bottom - sh.top - t.m_aTileMetrics[3].height) / 2);
  Tile(t, s, 19, 4, 0, m.ptDecideHunTile.x, m.ptDecideHunTile.y, true);
  Bmp orb = Load(TI_TIMER0, large), arrows = Load(TI_TIMER1, large), digits = Load(TI_TIMER2, large),
      glass = Load(TI_TIMER3, large);
  const ThemeTimerKeys& tm = t.Timer;
  Blt(orb, 0, 0, orb.w, orb.h, tm.rcOrb.left, tm.rcOrb.top, 1);
  int aw = tm.rcArrow[2].right - tm.rcArrow[2].left;
  Blt(arrows, 2 * aw, 0, aw, arrows.h, tm.rcArrow[2].left, tm.rcArrow[2].top, 1);
  int nw = tm.rcNumber.right - tm.rcNumber.left, nh = tm.rcNumber.bottom - tm.rcNumber.top;
  Blt(digits, 1 * nw, 0, nw, nh, tm.rcNumber.left, tm.rcNumber.top, 1);
  // The second digit comes from the next row and goes to the same rectangle; the key colour lets
  // the first show through.
  Blt(digits, 5 * nw, nh, nw, nh, tm.rcNumber.left, tm.rcNumber.top, 1);
  int gw = tm.rcSandglass.right - tm.rcSandglass.left;
  Blt(glass, 6 * gw, 0, gw, glass.h, tm.rcSandglass.left, tm.rcSandglass.top, 1);
  Bmp dice = Load(TI_DICE, large);
  Blt(dice, 2 * 33, 0, 33, 33, m.rcDiceDomain.left + 40, m.rcDiceDomain.top + 20, 1);
  Blt(dice, 4 * 33, 0, 33, 33, m.rcDiceDomain.left + 80, m.rcDiceDomain.top + 30, 1);
  Bmp round = Load(TI_ROUNDWIND, large);
  int rw = m.rcRoundWind[0].right - m.rcRoundWind[0].left;
  Blt(round, 0, 0, rw, round.h, m.rcRoundWind[0].left, m.rcRoundWind[0].top, 0);
  Blt(round, 5 * rw, 0, rw, round.h, m.rcRoundWind[1].left, m.rcRoundWind[1].top, 0);
  Bmp logo = Load(TI_LOGO, large);
  Blt(logo, 0, 0, logo.w, logo.h, t.Logo.ptCenter.x, t.Logo.ptCenter.y, 0);
  // seats: avatar boxes, winds, states, flowers
  Bmp state = Load(TI_STATE, large), flower = Load(TI_FLOWER, large);
  for (int seat = 0; seat < 4; ++seat) {
    const ThemeRect& a = m.rcAvatar[seat];
    for (int y = a.top; y < a.bottom; ++y)
      for (int x = a.left; x < a.right; ++x) {
        uint8_t* d = g_table.At(x, y);
        // Halving first keeps the sums within a byte: 255 becomes 127 + 60 = 187, or 207 for blue.
        d[0] = uint8_t(d[0] / 2 + 60), d[1] = uint8_t(d[1] / 2 + 60), d[2] = uint8_t(d[2] / 2 + 80);
      }
    Bmp wind = Load(ThemeImageId(TI_WIND0 + seat), large);
    int ww = m.rcDoorWind[seat].right - m.rcDoorWind[seat].left;
    Blt(wind, seat * ww, 0, ww, wind.h, m.rcDoorWind[seat].left, m.rcDoorWind[seat].top, 0);
    Blt(state, 20 * (seat + 1), 0, 20, state.h, m.rcState[seat].left, m.rcState[seat].top, 1);
    int fw = flower.w / 2;
    // The right half is the mask and the left half the picture, ANDed and ORed like a tile.
    Blt(flower, fw, 0, fw, flower.h, m.rcFlower[seat].left, m.rcFlower[seat].top, 2);
    Blt(flower, 0, 0, fw, flower.h, m.rcFlower[seat].left, m.rcFlower[seat].top, 3);
  }
  // buttons: the caption's, and the offered actions
  for (int i = 0; i < 19; ++i) {
    if (i == 0 || i == 17 || i == 18) continue;
    Bmp b = Load(ThemeImageId(TI_MAINBUTTON0 + i), large);
    const ThemeRect& r = m.rcMainButton[i];
    Blt(b, 0, 0, r.right - r.left, r.bottom - r.top, r.left, r.top, 1);
  }
  // one meld-choice panel
  Bmp sg0 = Load(TI_SHOWGROUP0, large), sg1 = Load(TI_SHOWGROUP1, large);
  {
    int pw = sg0.w / 2, ph = sg0.h, px = m.ptShowGroup[1].x, py = m.ptShowGroup[1].y;
    Bmp panel;
    panel.w = pw;
    panel.h = ph;
    panel.px.resize(size_t(pw) * ph * 3);
    // Composed beside the table, with the table's own pixels where the mask is white and the
    // picture black. There the blend at 230 mixes a pixel with itself and changes nothing.
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x)
        for (int k = 0; k < 3; ++k)
          panel.At(x, y)[k] = uint8_t((g_table.At(px + x, py + y)[k] & sg0.At(pw + x, y)[k]) | sg0.At(x, y)[k]);
    int iw = m.rcShowGroupIcon.right - m.rcShowGroupIcon.left;
    for (int y = 0; y < sg1.h; ++y)
      for (int x = 0; x < iw; ++x)
        for (int k = 0; k < 3; ++k) panel.At(m.rcShowGroupIcon.left + x, m.rcShowGroupIcon.top + y)[k] = sg1.At(iw + x, y)[k];
    Blt(panel, 0, 0, pw, ph, px, py, 4, 230);
    for (int i = 0; i < 3; ++i)
      Tile(t, s, 19, 2, 6, px + m.ptShowGroupFirstTile[0].x + i * t.m_aTileMetrics[19].width, py + m.ptShowGroupFirstTile[0].y);
  }
  stbi_write_png(argv[3], g_table.w, g_table.h, 3, g_table.px.data(), g_table.w * 3);
  return 0;
}
