// The default theme's layout: tile sizes per set and every layout key,
// computed from the table's size so that hands, melds, rivers and walls of
// all four seats stay on the table and clear of each other.
#include <algorithm>
#include <cstdio>
#include <map>

#include "tools/themegen/ThemeGen.h"

namespace themegen {

namespace {

ThemeRect R(int l, int t, int r, int b) { return ThemeRect{l, t, r, b}; }
ThemeRect RS(int l, int t, int w, int h) { return ThemeRect{l, t, l + w, t + h}; }
ThemePoint P(int x, int y) { return ThemePoint{x, y}; }

}  // namespace

SizeClass MakeSizeClass(bool large) {
  SizeClass sc{};
  sc.large = large;
  sc.letter = large ? 'L' : 'M';
  sc.width = large ? 1024 : 800;
  sc.height = large ? 768 : 600;
  sc.tableWidth = large ? 784 : 610;
  sc.caption = large ? 26 : 22;
  sc.gap = large ? 6 : 4;
  sc.handSlots = 14;
  for (int s = 0; s < 20; ++s) sc.step[s] = kThemeTileStep[large ? 0 : 1][s];
  // {w, h, edge, look}
  const int e = large ? 12 : 9, ew = large ? 9 : 7;
  const TileDims side = large ? TileDims{34, 32, e, LOOK_FACE_UP} : TileDims{26, 25, e, LOOK_FACE_UP};
  const TileDims upright = large ? TileDims{28, 38, e, LOOK_FACE_UP} : TileDims{22, 30, e, LOOK_FACE_UP};
  const TileDims own = large ? TileDims{36, 50, e, LOOK_FACE_UP} : TileDims{28, 40, e, LOOK_FACE_UP};
  TileDims* t = sc.tiles;
  t[0] = large ? TileDims{20, 40, 0, LOOK_STAND_SIDE_LEFT} : TileDims{15, 30, 0, LOOK_STAND_SIDE_LEFT};
  t[1] = large ? TileDims{28, 40, 0, LOOK_STAND_TOP} : TileDims{21, 30, 0, LOOK_STAND_TOP};
  t[2] = t[0];
  t[2].look = LOOK_STAND_SIDE_RIGHT;
  t[3] = large ? TileDims{44, 68, 0, LOOK_STAND_OWN} : TileDims{34, 52, 0, LOOK_STAND_OWN};
  t[4] = side;
  t[5] = upright;
  t[6] = side;
  t[7] = own;
  for (int s = 8; s < 12; ++s) {
    t[s] = t[s - 4];
    t[s].look = LOOK_FACE_DOWN;
  }
  t[12] = large ? TileDims{32, 29, ew, LOOK_FACE_DOWN} : TileDims{25, 23, ew, LOOK_FACE_DOWN};
  t[13] = large ? TileDims{26, 32, ew, LOOK_FACE_DOWN} : TileDims{20, 25, ew, LOOK_FACE_DOWN};
  t[14] = t[12];
  t[15] = t[13];
  t[16] = side;
  t[17] = upright;
  t[18] = side;
  t[19] = upright;
  FaceDims* f = sc.faces;
  if (large) {
    f[3] = {40, 42, 0};
    f[4] = {30, 18, 90};
    f[5] = {24, 22, 180};
    f[6] = {30, 18, 270};
    f[7] = {32, 34, 0};
    f[19] = {24, 22, 0};
  } else {
    f[3] = {30, 32, 0};
    f[4] = {22, 14, 90};
    f[5] = {18, 17, 180};
    f[6] = {22, 14, 270};
    f[7] = {24, 27, 0};
    f[19] = {18, 17, 0};
  }
  return sc;
}

ThemeLayout MakeLayout(const SizeClass& sc) {
  ThemeLayout lay{};
  ThemeMainWndKeys& m = lay.MainWnd;
  const bool L = sc.large;
  const int W = sc.tableWidth, H = sc.height, g = sc.gap, cx = W / 2, cap = sc.caption;
  auto S = [&](int v) { return L ? v : (v * 3 + 2) / 4; };  // medium values from large ones
  const TileDims* t = sc.tiles;
  const int* st = sc.step;
  const int n = sc.handSlots;

  m.rcChatDlg = R(W, 0, sc.width, H);

  // ---- bottom (own seat, screen seat 3) ----
  const int hand3x = cx - (n * t[3].w + 5) / 2, hand3y = H - t[3].h - 2 * g;
  m.ptHandFirstTile[3] = P(hand3x, hand3y);
  const int meld3y = hand3y - t[7].h - g;
  m.ptShowFirstTile[3] = P(hand3x, meld3y);
  const int wallL = cx - 9 * t[13].w;  // top and bottom walls: 18 stacks
  const int wall3T = meld3y - st[7] - g - t[13].h;
  m.rcTileWall[3] = RS(wallL, wall3T, 18 * t[13].w, t[13].h);
  const int riverL = cx - 9 * t[17].w / 2, riverR = riverL + 9 * t[17].w;
  const int dy17 = t[17].h - st[17];
  const int river3B = wall3T - st[13] - g - st[17];
  m.rcDiscardTile[3] = R(riverL, river3B - 3 * dy17, riverR, river3B);

  // ---- top (screen seat 1) ----
  const int span1 = (n - 1) * t[1].w + 5 + t[1].w;
  const int hand1y = cap + 4, hand1x = cx + span1 / 2 - t[1].w;
  m.ptHandFirstTile[1] = P(hand1x, hand1y);
  const int meld1y = hand1y + t[1].h + g + st[5];
  // A hand laid down at the end keeps its places along the row and comes
  // onto the meld row: each meld (three tiles and a gap) must take no more
  // room than the three hand places it replaced, so the melds start where
  // the hand's first place does, or as far further out as four melds need.
  const int meldOver1 = std::max(0, 4 * (3 * t[5].w + 5 - 3 * t[1].w) + t[5].w - t[1].w - 5);
  const int meld1x = hand1x + t[1].w - 3 * t[5].w + meldOver1;
  m.ptShowFirstTile[1] = P(meld1x, meld1y);
  const int wall1T = meld1y + t[5].h + g + st[13];
  m.rcTileWall[1] = RS(wallL, wall1T, 18 * t[13].w, t[13].h);
  const int river1T = wall1T + t[13].h + g + st[17];
  m.rcDiscardTile[1] = R(riverL, river1T, riverR, river1T + 3 * dy17);

  // ---- left and right (screen seats 0 and 2) ----
  const int mid = (wall1T + t[13].h + wall3T - st[13]) / 2;
  const int dy12 = t[12].h - st[12];
  const int wallSpan = 17 * dy12 + t[12].h + st[12];
  const int wall0T = mid - wallSpan / 2 + st[12];
  const int wall0L = wallL - g - t[12].w, wall2L = wallL + 18 * t[13].w + g;
  m.rcTileWall[0] = RS(wall0L, wall0T, t[12].w, 18 * dy12 + st[12]);
  m.rcTileWall[2] = RS(wall2L, wall0T, t[12].w, 18 * dy12 + st[12]);
  const int dy16 = t[16].h - st[16];
  const int river0L = wall0L + t[12].w + g, river0T = mid - (8 * dy16 + t[16].h) / 2;
  m.rcDiscardTile[0] = R(river0L, river0T, river0L + 3 * t[16].w, river0T + 9 * dy16);
  const int river2R = 2 * cx - river0L;
  m.rcDiscardTile[2] = R(river2R - 3 * t[16].w, river0T, river2R, river0T + 9 * dy16);
  const int meld0x = wall0L - g - t[4].w;
  const int hand0x = meld0x - g - t[0].w;
  const int hand0y = mid - ((n - 1) * st[0] + 5 + t[0].h) / 2;
  m.ptHandFirstTile[0] = P(hand0x, hand0y);
  m.ptHandFirstTile[2] = P(2 * cx - hand0x - t[2].w, hand0y + (n - 1) * st[2] + 5);
  // the side melds start at the hand's first place, or further out as
  // far as four melds need (see the top seat's)
  const int meldStep = 3 * t[4].h + 3 - 2 * st[4], meldSpan = 2 * (t[4].h - st[4]) + t[4].h;
  int meldOver0 = 0;
  for (int k = 1; k <= 4; ++k) meldOver0 = std::max(meldOver0, meldSpan - meldStep + k * (meldStep - 3 * st[0]));
  m.ptShowFirstTile[0] = P(meld0x, hand0y - meldOver0);
  const int hand2B = m.ptHandFirstTile[2].y + t[2].h;
  m.ptShowFirstTile[2] = P(2 * cx - meld0x - t[6].w, hand2B - meldSpan + meldOver0);

  // ---- avatars, names, winds, multipliers, flowers, states ----
  // The side seats' pictures stand in the top corners above their hands,
  // the top seat's at the start of its hand (the drawn tile's end), the own
  // seat's beside its melds. A seat's names go below its picture, the top
  // seat's above it.
  const int aw = S(70), ah = S(80), line = 16;
  const int hand1L = hand1x - (n - 1) * t[1].w - 5;  // the top hand's drawn tile
  m.rcAvatar[0] = RS(S(4), cap + S(20), aw, ah);
  m.rcAvatar[1] = RS(hand1L - S(6) - aw, cap + 2 + line + 2, aw, ah);
  m.rcAvatar[2] = RS(W - S(4) - aw, cap + S(20), aw, ah);
  m.rcAvatar[3] = RS(S(4), meld3y - S(36), aw, ah);
  for (int s = 0; s < 4; ++s) {
    const ThemeRect& a = m.rcAvatar[s];
    // The chat bubbles (150 pixels wide; the frame puts their top-left
    // corner at ptShow, the right-hand seat's top-right corner) point at
    // their avatar: right of the left-hand and own avatars, below the top
    // and right-hand ones. They never cover a picture or the chat panel.
    switch (s) {
      case 0:
        m.ptShow[s] = P(a.right + S(12), a.bottom + S(6));
        m.ptTail[s] = P(a.right - S(2), a.bottom - S(10));
        break;
      case 1:
        m.ptShow[s] = P(a.right + S(12), a.top + S(8));
        m.ptTail[s] = P(a.right - S(2), a.top + S(30));
        break;
      case 2:
        m.ptShow[s] = P(a.right, a.bottom + S(14));
        m.ptTail[s] = P(a.left + aw / 2, a.bottom - S(4));
        break;
      default:
        m.ptShow[s] = P(a.right + S(12), a.top + S(8));
        m.ptTail[s] = P(a.right - S(2), a.top + S(30));
        break;
    }
    // default\state.bmp serves both classes: one cell size
    m.rcState[s] = RS(a.right - 22, a.bottom - 22, 20, 20);
  }
  // A seat's multiplier ("x" and up to three digits in a 22-point font,
  // turned to face the seat) goes one step of `px` back along the seat's
  // row when there is no countdown; the flowers follow it along the row,
  // and start back by the multiplier's room at a table without one.
  const int px = L ? 12 : 16, len = 48, tall = 24;
  const int fw = S(20), fh = S(24);
  // the sides: wind, multiplier and flowers down the outer edge
  {
    const ThemeRect& a = m.rcAvatar[0];
    const int wy = a.bottom + 2 + 2 * line + S(2);
    m.rcDoorWind[0] = RS(a.left, wy, S(26), S(26));
    m.rcMultiple[0] = RS(a.left, wy + S(26) + S(4) + px, tall, len);
    m.rcFlower[0] = RS(S(8), m.rcMultiple[0].top + 3 * px + 2 * 12, fw, fh);
    m.ptEastWin[0] = P(m.rcMultiple[0].left, m.rcMultiple[0].top);
  }
  {
    // the right edge, from the bottom of the right-hand seat's hand up
    const int x = W - S(4) - S(26), bottom = m.ptHandFirstTile[2].y + t[2].h;
    m.rcDoorWind[2] = RS(x, bottom - S(26), S(26), S(26));
    const int my = m.rcDoorWind[2].top - S(4) - px - len;
    m.rcMultiple[2] = RS(W - S(4) - tall, my, tall, len);
    m.rcFlower[2] = RS(W - S(8) - fw, my - 3 * px - fh, fw, fh);
    m.ptEastWin[2] = P(m.rcMultiple[2].left, m.rcMultiple[2].top);
  }
  // the top seat's: wind and multiplier right of its hand, the flowers
  // right of its melds, stepping left towards them
  {
    const int x = hand1x + t[1].w + S(4);
    m.rcDoorWind[1] = RS(x, hand1y + S(4), S(26), S(26));
    m.rcMultiple[1] = RS(x + S(26) + S(4), hand1y + S(6), len, tall - 2);
    m.ptEastWin[1] = P(m.rcMultiple[1].left, m.rcMultiple[1].top);
    m.rcFlower[1] = RS(m.rcAvatar[2].left - S(8) - fw - len, meld1y + S(8), fw, fh);
  }
  // the own seat's: wind above its picture, the multiplier beside it, the
  // flowers right of the wall's end above the buttons
  {
    const ThemeRect& a = m.rcAvatar[3];
    m.rcDoorWind[3] = RS(a.left, a.top - S(30), S(26), S(26));
    m.rcMultiple[3] = RS(a.left + S(30) + px, a.top - 2 - (tall - 2), len, tall - 2);
    m.ptEastWin[3] = P(m.rcMultiple[3].left, m.rcMultiple[3].top);
    const int x = m.rcTileWall[3].right + S(6);
    m.rcFlower[3] = RS(x + len, m.rcDoorWind[3].top, fw, fh);
  }

  // ---- last played tile panels, in the free corners by the rivers ----
  const int sw = t[3].w + S(12), sh = t[3].h + S(8);
  const ThemeRect& rv3 = m.rcDiscardTile[3];
  const ThemeRect& rv0 = m.rcDiscardTile[0];
  const ThemeRect& rv2 = m.rcDiscardTile[2];
  m.rcDiscardTileShadow[3] = RS((rv3.right + rv2.right) / 2 - sw / 2 + S(4), rv3.bottom + st[17] - sh, sw, sh);
  m.rcDiscardTileShadow[1] = RS((rv0.left + rv3.left) / 2 - sw / 2 - S(4), m.rcDiscardTile[1].top - st[17], sw, sh);
  m.rcDiscardTileShadow[0] = RS((rv0.left + rv3.left) / 2 - sw / 2 - S(4), rv3.bottom + st[17] - sh, sw, sh);
  m.rcDiscardTileShadow[2] = RS((rv3.right + rv2.right) / 2 - sw / 2 + S(4), m.rcDiscardTile[1].top - st[17], sw, sh);

  // ---- the animations' places: over each seat's river ----
  const ThemeRect* rv = m.rcDiscardTile;
  for (int s = 0; s < 4; ++s) {
    int ccx = (rv[s].left + rv[s].right) / 2, ccy = (rv[s].top + rv[s].bottom) / 2;
    m.rcShowCartoon[s] = RS(ccx - S(100), ccy - S(60), S(200), S(120));
    m.ptCallCartoon[s] = P(ccx - S(60), ccy - S(40));
    m.ptWinCartoon[s] = P(ccx - S(100), ccy - S(75));
    m.ptPaoCartoon[s] = P(ccx - S(60), ccy - S(40));
  }

  // ---- the centre: clock, round, logo, dice, the information panel ----
  const int cy = mid;
  const int orb = S(64);
  m.rcRoundWind[0] = RS(cx - S(118), cy - S(78), S(48), S(26));
  m.rcRoundWind[1] = RS(cx + S(70), cy - S(78), S(48), S(26));
  lay.Timer.rcOrb = RS(cx - orb / 2, cy - orb / 2 - S(6), orb, orb);
  const ThemeRect& o = lay.Timer.rcOrb;
  // one digit's cell: the tens at it, the ones one cell to its right
  lay.Timer.rcNumber = RS(cx - S(15), o.top + S(20), S(15), S(24));
  lay.Timer.rcSandglass = RS(o.left - S(54), o.top + S(12), S(20), S(40));
  const int ar = S(22);
  lay.Timer.rcArrow[0] = RS(o.left - ar - S(4), cy - ar / 2 - S(6), ar, ar);
  lay.Timer.rcArrow[1] = RS(cx - ar / 2, o.top - ar - S(4), ar, ar);
  lay.Timer.rcArrow[2] = RS(o.right + S(4), cy - ar / 2 - S(6), ar, ar);
  lay.Timer.rcArrow[3] = RS(cx - ar / 2, o.bottom + S(4), ar, ar);
  lay.Logo.ptCenter = P(cx - S(60), o.bottom + S(30));
  m.rcDiceDomain = R(rv3.left + S(20), m.rcDiscardTile[1].bottom + S(14), rv3.right - S(20), rv3.top - S(14));
  m.ptDecideHunTile = P(cx + S(70), cy + S(10));
  m.rcMiniHelp = RS(cx - S(130), cy - S(95), S(260), S(180));
  m.ptFirstText = P(m.rcMiniHelp.left + S(34), m.rcMiniHelp.top + S(40));
  m.nLineWidth = S(190);
  m.nLineHeight = S(21);

  // ---- buttons ----
  // system and tool buttons in the caption, right to left
  const int bw = S(24), bh = S(20);
  const int order[] = {6, 5, 4, 3, 16, 15, 13, 12, 11, 14, 9, 8, 7};
  int bx = W - S(4);
  for (int i : order) {
    bx -= bw + (i == 3 ? S(8) : S(2));
    m.rcMainButton[i] = RS(bx, (cap - bh) / 2, bw, bh);
  }
  // the actions above the hand, at the right
  const int aw2 = S(58), ah2 = S(32);
  const int actions[] = {0, 1, 2, 10, 17, 18};
  int ax = W - S(6) - 4 * (aw2 + S(4));
  for (int k = 0; k < 6; ++k) {
    int i = actions[k];
    int col = k % 4, row = k / 4;
    m.rcMainButton[i] = RS(ax + col * (aw2 + S(4)), meld3y + S(2) - row * (ah2 + S(4)) + (row ? 0 : 0), aw2, ah2);
  }
  m.rcMainButton[17] = RS(ax + 2 * (aw2 + S(4)), meld3y - ah2 - S(4), aw2, ah2);
  // the ready button (mainbutton0.bmp serves both classes) in the middle,
  // where it shows between hands
  m.rcMainButton[0] = RS(cx + S(58), cy - 22, 58, 32);
  m.rcMainButton[18] = RS(ax + 3 * (aw2 + S(4)), meld3y - ah2 - S(4), aw2, ah2);
  // the own props bar under the own picture and name
  m.rcMagicBar = RS(m.rcAvatar[3].left, m.rcAvatar[3].bottom + 2 + line + S(4), S(70), S(32));
  // The caption's text is centred between the table picture's title and
  // the caption buttons.
  m.rcCaption = R(S(96), 0, bx - S(6), cap);

  // ---- meld-choice panels: rows of 1 to 5 above the own melds ----
  const int pw = S(124), ph = S(62);
  for (int count = 1, k = 0; count <= 5; ++count)
    for (int i = 0; i < count; ++i, ++k)
      m.ptShowGroup[k] = P(cx - count * (pw + S(6)) / 2 + i * (pw + S(6)), meld3y - ph - S(10));
  m.ptShowGroupFirstTile[0] = P(S(32), (ph - t[19].h) / 2 + st[19] / 2);
  m.ptShowGroupFirstTile[1] = P(S(32), (ph - t[19].h) / 2 + st[19] / 2);
  m.rcShowGroupIcon = RS(S(4), (ph - S(24)) / 2, S(24), S(24));
  m.rc88FanIcon = RS(pw - 40, 2, 38, 18);  // 88番.bmp has one size

  // ---- hint panel ----
  lay.Calltip.rcFirstTip = R(S(10), S(26), S(30), S(40));
  lay.Calltip.ptFansInfo = P(S(10), S(6));
  lay.Calltip.ptLeftTileInfo = P(S(10), S(70));

  // ---- the game windows (their pictures are always the large ones) ----
  auto centre = [&](int w, int h) { return P(cx - w / 2, (H - h) / 2); };
  // The result window, top to bottom: the outcome (win mode and winner,
  // discard mode and discarder), the hand with a kong's fourth tile above
  // it, the flowers beside the fan pictures, the winner's name and the fan
  // total over the four-column fan grid (three rows), the four seats'
  // names and score changes (a winner's "+n" in a column of its own, the
  // change in the next), then the advert and the two buttons.
  ThemeResultWndKeys& r = lay.ResultWnd;
  r.ptResultWnd = centre(520, 440);
  r.rcWinMode = RS(24, 36, 60, 24);
  r.rcWinNick = RS(88, 40, 120, 20);
  r.rcPaoMode = RS(230, 36, 60, 24);
  r.rcPaoNick = RS(294, 40, 120, 20);
  r.ptHandTile = P(24, 108);
  r.ptWinTile = P(470, 108);
  r.ptFlowerTile = P(24, 152);
  r.rcFanbmp = RS(250, 158, 76, 26);
  r.rcTotalFans = RS(400, 196, 100, 20);
  r.rcFans = RS(24, 217, 449, 69);
  r.ptFan = P(24, 217);
  r.rcMark = RS(250, 150, 40, 150);
  r.rcScrollBar = RS(480, 217, 16, 69);
  r.rcAdvert = RS(24, 392, 260, 40);
  r.ptBtn[0] = P(300, 396);
  r.ptBtn[1] = P(410, 396);
  r.rcTimer = RS(250, 360, 32, 24);
  r.ptDrawn = P(20, 186);
  r.ptDrawnText = P(190, 100);
  for (int s = 0; s < 4; ++s) {
    int y = 296 + 22 * s;
    r.rcNickName[s] = RS(24, y, 150, 22);
    r.ptWSign[s] = P(180, y - 1);
    r.ptLSign[s] = P(260, y - 1);
    r.ptDigit[s] = P(260, y - 1);
    r.rcScore[s] = RS(430, y, 70, 22);
    r.rcState[s] = RS(480, y, 20, 20);
  }
  r.nNumber = 18;
  r.rcRoundEndTip = RS(24, 270, 470, 24);

  ThemeSoundWndKeys& v = lay.ThemeSoundWnd;
  v.ptWnd = P(W - 300, meld3y - 320);
  for (int i = 0; i < 4; ++i) v.ptTip[i] = P(m.rcAvatar[i].left + 20, m.rcAvatar[i].top + 20);
  // the list lies under a hole of the panel picture, clear of its 20-px
  // edge where the window's shape is scanned
  v.rcInnerWnd = RS(20, 40, 244, 200);
  // the phrase's text inside the tip picture (ThemeSoundTip.bmp, 180 x 34 and its point)
  v.rcTipWnd = RS(10, 6, 162, 24);
  v.rcSelect = RS(0, 0, 16, 20);
  v.rcScrollBar = RS(266, 40, 16, 200);
  for (int i = 0; i < 7; ++i) v.ptBtn[i] = P(20 + i * 34, 248);
  v.rcChatSwitch = RS(258, 248, 24, 20);

  ThemeScoreWndKeys& sc2 = lay.ScoreWnd;
  sc2.rcWnd = RS(cx - 240, (H - 300) / 2, 480, 300);
  // the header row (names) below the title bar, nine rows under it
  sc2.ptList = P(16, 56);
  sc2.ptTile = P(16, 56);
  sc2.nRowHeigt = 18;
  sc2.cnFirstColWidth = 73;
  sc2.nColWidth = 80;
  sc2.cnMaxRow = 9;
  sc2.cnMaxCol = 5;
  sc2.rcScrollBar = RS(456, 56, 16, 162);
  sc2.rcOkBtn = RS(200, 256, 80, 28);
  sc2.ptDefault = P(16, 56);

  lay.HelpWnd.ptWnd = centre(520, 420);
  lay.HelpWnd.rcHelp = RS(10, 34, 500, 340);
  lay.HelpWnd.ptBtnClose = P(490, 6);
  lay.HelpWnd.ptBtnView = P(220, 382);
  lay.CallSetupWnd.ptWnd = P(cx - 150, meld3y - 180);

  ThemeMultipleScoreKeys& ms = lay.MultipleScore;
  ms.rcWnd = RS(cx - 170, meld3y - 150, 340, 140);
  ms.rcTimer = RS(290, 36, 20, 24);
  for (int i = 0; i < 5; ++i) ms.rcButton[i] = RS(14 + i * 64, 80, 56, 30);
  ms.ptTip = P(20, 42);
  ms.rcFlagDistance = R(-3, -3, 3, 3);

  // The award panel is drawn into a 150 x 125 picture.
  lay.Award.rcWnd = RS(cx - 75, cy - 62, 150, 125);
  lay.Award.ptRequest1 = P(10, 38);
  lay.Award.ptAward1 = P(110, 38);
  lay.Award.ptRequest2 = P(10, 70);
  lay.Award.ptAward2 = P(10, 98);

  // Three fan lines of 26 pixels, then the total and the seconds left.
  lay.WinFail.rcWnd = RS(cx - 180, (H - 200) / 2, 360, 200);
  lay.WinFail.rcFans = RS(16, 38, 300, 26);
  lay.WinFail.ptFan = P(70, 130);
  lay.WinFail.ptTimer = P(300, 170);
  lay.WinFail.rcScrollBar = RS(330, 38, 16, 78);

  ThemeFanHelperKeys& fhk = lay.FanHelper;
  fhk.rcWnd = RS(cx - 260, (H - 400) / 2, 520, 400);
  // the fan list at the top (four text lines), the total, the conditions,
  // the hand row (with room above it for the tile picker), the buttons
  fhk.rcResult = RS(24, 44, 448, 24);
  fhk.rcScrollBar = RS(478, 44, 16, 96);
  fhk.ptSun = P(72, 150);
  for (int i = 0; i < 5; ++i) fhk.ptWinStyle[i] = P(24 + i * 96, 212);
  fhk.ptFirstTile = P(24, 290);
  fhk.ptBtn[0] = P(280, 352);
  fhk.ptBtn[1] = P(352, 352);
  fhk.ptBtn[2] = P(424, 352);
  fhk.rcBtn3 = RS(208, 352, 64, 28);

  lay.Item.ptTipPos = P(cx - 100, meld3y - 60);
  lay.Item.rcItemSelStone = RS(cx - 40, cy - 40, 80, 80);
  for (int s = 0; s < 4; ++s) lay.Item.ptItemFlash[s] = P(m.rcAvatar[s].left + aw / 2, m.rcAvatar[s].top + ah / 2);

  lay.ItemDlgYesNo.rcWnd = RS(cx - 160, cy - 90, 320, 180);
  lay.ItemDlgYesNo.rcBtnOK = RS(60, 134, 80, 28);
  lay.ItemDlgYesNo.rcBtnCancel = RS(180, 134, 80, 28);
  lay.ItemDlgYesNo.ptTime = P(280, 10);
  for (int i = 0; i < 4; ++i) lay.ItemDlgYesNo.ptTile[i] = P(60 + i * 50, 60);
  lay.ItemDlgYesNo.ptBuffer = P(20, 40);
  lay.ItemDlgMoPai.rcWnd = RS(cx - 160, cy - 90, 320, 180);
  lay.ItemDlgMoPai.rcBtnAgain = RS(60, 134, 80, 28);
  lay.ItemDlgMoPai.rcBtnOK = RS(180, 134, 80, 28);
  lay.ItemDlgMoPai.ptTime = P(280, 10);
  lay.ItemDlgMoPai.ptTile[0] = P(100, 60);
  lay.ItemDlgMoPai.ptTile[1] = P(180, 60);
  lay.ItemDlgMoPai.ptBuffer = P(20, 40);
  lay.ItemFindInfo.rcWnd = RS(cx - 160, cy - 100, 320, 200);
  lay.ItemFindInfo.ptTime = P(280, 10);
  for (int i = 0; i < 4; ++i) lay.ItemFindInfo.ptCount[i] = P(40 + i * 64, 110);
  lay.ItemFindInfo.rcBtnOK = RS(120, 156, 80, 28);
  lay.ItemFindInfo.ptTile = P(40, 50);
  lay.Exchange.rcWnd = RS(cx - 180, cy - 110, 360, 220);
  for (int i = 0; i < 3; ++i) lay.Exchange.ptBtn[i] = P(40 + i * 100, 176);
  lay.NewAD.rcWnd = RS(cx - 150, cy - 100, 300, 200);
  return lay;
}

namespace {

std::string Value(const ThemeKeyDef& k, const ThemeLayout& lay) {
  const char* p = reinterpret_cast<const char*>(&lay) + k.offset;
  char buf[64];
  if (k.type == THEME_RECT) {
    const ThemeRect* r = reinterpret_cast<const ThemeRect*>(p);
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r->left, r->top, r->right, r->bottom);
  } else if (k.type == THEME_POINT) {
    const ThemePoint* pt = reinterpret_cast<const ThemePoint*>(p);
    std::snprintf(buf, sizeof buf, "%d,%d", pt->x, pt->y);
  } else {
    std::snprintf(buf, sizeof buf, "%d", *reinterpret_cast<const int32_t*>(p));
  }
  return buf;
}

}  // namespace

std::string LayoutFileText(const SizeClass& large, const ThemeLayout& l, const SizeClass& medium,
                           const ThemeLayout& m) {
  std::vector<std::string> order;
  std::map<std::string, std::string> body;
  auto add = [&](const SizeClass& sc, const ThemeLayout& lay) {
    char letter = sc.large ? 'l' : 'm';
    for (const ThemeKeyDef& k : ThemeLayoutKeys()) {
      if (k.fixedSection && !sc.large) continue;
      std::string section = ThemeSectionName(k, letter);
      if (!body.count(section)) order.push_back(section);
      body[section] += k.key + "=" + Value(k, lay) + "\r\n";
    }
  };
  add(large, l);
  add(medium, m);
  std::string text = "; Default table theme: layout of the large (l) and medium (m) tables.\r\n";
  // The face name in the program's code page (936): 宋体.
  text += "[Font]\r\nFontName=\xCB\xCE\xCC\xE5\r\nFontHeight=12\r\nFontHeight2=14\r\n\r\n";
  // The timings are left to the program's defaults, which follow the
  // machine's speed; the section is the place to tune them.
  text += "[CartoonConfig]\r\n\r\n";
  for (const std::string& s : order) text += "[" + s + "]\r\n" + body[s] + "\r\n";
  return text;
}

}  // namespace themegen
