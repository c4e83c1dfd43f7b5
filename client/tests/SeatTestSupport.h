// A small table for the seat and tile tests: a fixture theme of
// hand-picked values, a frame over a real sprite list that records pauses,
// posts and redraws, and a game model whose tiles and players are the
// client's.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/GameProtocol.h"
#include "client/SpriteList.h"
#include "client/ThemeData.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongObj.h"
#include "tests/support/StubClientFrame.h"

namespace seattest {

// Tile metrics {w, h, step} of the 20 sets: standing 0-3, face up 4-7, face
// down 8-11, wall 12-15, river 16-18, indicator 19.
inline void FillFixtureTheme(CThemeData* t) {
  const ThemeTileMetrics m[20] = {
      {30, 40, 26}, {26, 36, 6},  {30, 40, 26}, {40, 60, 23},  // standing
      {40, 30, 12}, {26, 36, 13}, {40, 30, 12}, {36, 50, 20},  // face up
      {40, 30, 9},  {26, 36, 9},  {40, 30, 9},  {36, 50, 20},  // face down
      {36, 28, 9},  {24, 34, 9},  {36, 28, 9},  {24, 34, 9},   // wall
      {36, 30, 12}, {26, 36, 12}, {36, 30, 12}, {30, 40, 12},  // river, indicator
  };
  for (int i = 0; i < 20; ++i) {
    t->m_aTileMetrics[i] = m[i];
    // The face cell is derived from its set's size, 4 narrower and 8 lower: set 0 of 30 x 40 gets
    // 26 x 32, set 16 of 36 x 30 gets 32 x 22.
    t->m_aFaceCell[i] = ThemeFaceCell{m[i].width - 4, m[i].height - 8};
  }
  t->m_nFaceOffset3 = 22;
  t->m_nWidth = 1024;
  t->m_nHeight = 768;
  ThemeMainWndKeys& w = t->MainWnd;
  w.ptHandFirstTile[0] = {20, 150};
  w.ptHandFirstTile[1] = {700, 40};
  w.ptHandFirstTile[2] = {900, 600};
  w.ptHandFirstTile[3] = {100, 650};
  w.ptShowFirstTile[0] = {70, 140};
  w.ptShowFirstTile[1] = {690, 90};
  w.ptShowFirstTile[2] = {850, 610};
  w.ptShowFirstTile[3] = {110, 590};
  w.rcDiscardTile[0] = {200, 250, 320, 520};
  w.rcDiscardTile[1] = {300, 150, 560, 270};
  w.rcDiscardTile[2] = {620, 250, 740, 520};
  w.rcDiscardTile[3] = {300, 440, 624, 560};
  w.rcTileWall[0] = {150, 120, 186, 600};
  w.rcTileWall[1] = {250, 100, 700, 134};
  w.rcTileWall[2] = {780, 120, 816, 600};
  w.rcTileWall[3] = {250, 620, 700, 654};
  // The seat number is worked into the coordinates, so a rectangle taken from the wrong seat does
  // not compare equal. Seat 2's door wind is {420, 320, 450, 350} and its state {42, 62, 62, 82}.
  for (int s = 0; s < 4; ++s) {
    w.rcDoorWind[s] = {400 + 10 * s, 300 + 10 * s, 430 + 10 * s, 330 + 10 * s};
    w.rcState[s] = {40 + s, 60 + s, 60 + s, 80 + s};
    w.rcAvatar[s] = {10 + 100 * s, 10, 90 + 100 * s, 90};
    w.rcShowCartoon[s] = {500 + s, 400 + s, 600 + s, 500 + s};
  }
  w.rcFlower[0] = {30, 500, 50, 520};
  w.rcFlower[1] = {600, 20, 620, 40};
  w.rcFlower[2] = {960, 100, 980, 120};
  w.rcFlower[3] = {700, 730, 720, 750};
  w.rcMultiple[0] = {30, 470, 60, 500};
  w.rcMultiple[1] = {620, 20, 660, 40};
  w.rcMultiple[2] = {960, 120, 990, 150};
  w.rcMultiple[3] = {650, 730, 700, 750};
  w.ptDecideHunTile = {480, 360};
  w.ptShowGroupFirstTile[0] = {40, 10};
  w.ptShowGroupFirstTile[1] = {44, 20};
  // Short timings with distinct counts.
  t->m_aTiming[THEME_TIMING_UP] = {20, 4};
  t->m_aTiming[THEME_TIMING_MOVE] = {20, 8};
  t->m_aTiming[THEME_TIMING_DISCARD] = {30, 10};
  t->m_aTiming[THEME_TIMING_SORT] = {25, 12};
  t->m_aTiming[THEME_TIMING_DRAWTILE] = {40, 9};
  t->m_aTiming[THEME_TIMING_HUNTILE] = {30, 7};
  t->m_aTiming[THEME_TIMING_SHOWTILE] = {35, 10};
}

class CSeatTestFrame : public CStubClientFrame {
 public:
  // Starts with each seat shown at the screen seat of the same number and an empty table; a test
  // that needs a turned table changes m_anScreenSeat.
  CSeatTestFrame() {
    FillFixtureTheme(&m_theme);
    for (int i = 0; i < 4; ++i) m_anScreenSeat[i] = i;
    std::memset(&m_table, 0, sizeof m_table);
  }
  const CThemeData* GetThemeData() override { return &m_theme; }
  CSpriteList* GetSpriteList() override { return &m_list; }
  void LockSprites() override { m_list.Lock(); }
  void UnlockSprites() override { m_list.Unlock(); }
  int AddAnimation(const ANIM_RECORD* record) override {
    // The rule works on a copy because the caller's record is const. m_added keeps the record as
    // it stands after the rule and before the list gets it, so tests compare the adjusted values.
    // The returned id is the list's own, which StartAnimation hands back to it.
    ANIM_RECORD r = *record;
    ApplyFrameAnimationRule(&r, m_bAnimate);
    m_added.push_back(r);
    return static_cast<int>(m_list.Add(&r));
  }
  void StartAnimation(int id) override {
    m_started.push_back(static_cast<uint32_t>(id));
    m_list.Restart(static_cast<uint32_t>(id));
  }
  // Pauses are only noted and nothing waits, so the tests do not slow down.
  void PauseNetwork(int ms) override { m_pauses.push_back(ms); }
  void SetNetworkPause(int resume) override { m_netFlags.push_back(resume); }
  void PostFrameMessage(uint32_t msg, uint32_t wParam, int32_t lParam) override {
    m_posts.push_back({msg, wParam, lParam});
  }
  void InvalidateLayers(uint32_t layers) override { m_invalidated.push_back(layers); }
  // A seat outside 0 to 3 gives 0, which cannot be told from a seat really shown at 0.
  int GetScreenSeat(int seat) override { return seat >= 0 && seat < 4 ? m_anScreenSeat[seat] : 0; }
  const TABLE_INFO* GetTableInfo() override { return &m_table; }
  bool IsLookOn() override { return m_bLookOn; }
  void GetWindowSize(int* width, int* height) override {
    *width = m_nWidth;
    *height = m_nHeight;
  }
  // Runs the sprite list until it is empty (or steps run out).
  void RunAll(int maxSteps = 1000) {
    // Each step advances the list by 10, so the default limit covers 10000 in all. The limit is
    // what ends the loop when an entry never finishes, such as a looping one; a test that relies
    // on an empty list should check its count afterwards.
    for (int i = 0; i < maxSteps && m_list.GetCount() > 0; ++i) m_list.Advance(10);
  }
  // Counts posts that match in all three values, so a test can ask for exactly one as well as for
  // none.
  int Posted(uint32_t msg, uint32_t wParam, int32_t lParam) const {
    int n = 0;
    for (const Post& p : m_posts)
      if (p.msg == msg && p.wParam == wParam && p.lParam == lParam) ++n;
    return n;
  }

  // PostFrameMessage fills this by position, so the order of the fields matters.
  struct Post {
    uint32_t msg, wParam;
    int32_t lParam;
  };
  CThemeData m_theme;
  CSpriteList m_list;
  // Handed to the animation rule for each record added; set it before the call whose records it
  // should affect.
  bool m_bAnimate = true;
  bool m_bLookOn = false;
  int m_nWidth = 1024, m_nHeight = 768;
  // Indexed by the game's seat; the value is the seat on the screen.
  int m_anScreenSeat[4];
  TABLE_INFO m_table;
  std::vector<ANIM_RECORD> m_added;
  std::vector<uint32_t> m_started;
  std::vector<int> m_pauses;
  std::vector<int> m_netFlags;
  std::vector<Post> m_posts;
  std::vector<uint32_t> m_invalidated;
};

// A judge without a fan-list file.
class CNoFanJudge : public CMahJongJudge {
 public:
  CNoFanJudge() : CMahJongJudge(0) {}
  // Reports 1 without loading anything, so no test depends on a file.
  int InitFanTable() override { return 1; }
};

// The table model with the client's tiles and seats.
class CSeatTestGame : public CMahJongObj {
 public:
  // The frame is passed on to each tile and player made below, so it must outlive the game.
  explicit CSeatTestGame(IClientFrame* frame) : m_pFrame(frame) {}
  CMahJongJudge* CreateJudge(int /*modeValue*/) override { return new CNoFanJudge(); }
  CMahJongTile* CreateTile(int index) override {
    (void)index;
    // The index plays no part: all tiles are made alike and get their codes later.
    return new CMahJongClientTile(this, m_pFrame);
  }
  CMahJongPlayer* CreatePlayer(int seat, int playerCount) override {
    return new CMahJongClientPlayer(this, m_pFrame, seat, playerCount);
  }
  // players 2-4, half 3 x rounds 2: 14 hand slots; every suit.
  bool Init(int players, int gameType = 0) {
    MAHJONG_INIT_PARAM p;
    std::memset(&p, 0, sizeof p);
    p.nGameType = gameType;
    p.nPlayerCount = players;
    p.nTileSet = TILESET_ALL;
    p.nGrabHalf = 3;
    p.nGrabRounds = 2;
    // Leaves before the seats are touched, because after a failed set-up there may be none to
    // reset.
    if (!InitInstance(&p)) return false;
    for (int i = 0; i < players; ++i) Seat(i)->Reset();
    return true;
  }
  // The cast holds because CreatePlayer makes no other type; Tile relies on CreateTile in the same
  // way. Ask only for seats below the player count given to Init.
  CMahJongClientPlayer* Seat(int i) { return static_cast<CMahJongClientPlayer*>(m_apPlayer[i]); }
  CMahJongClientTile* Tile(int i) { return static_cast<CMahJongClientTile*>(m_apTile[i]); }
  // The i-th tile object given a code (tiles past the four-player wall).
  CMahJongClientTile* TileWithCode(int i, uint32_t code) {
    CMahJongClientTile* t = Tile(i);
    // Changes the table's own tile object, not a copy. Two tiles needed together must have
    // different i: the same i returns the same object, now with the later code.
    t->SetCode(code);
    return t;
  }

  IClientFrame* m_pFrame;
};

inline uint32_t Code(int suit, int rank, int copy = 1) {
  // Suit 1, rank 5, copy 2 gives 0x100 + 0x50 + 2 = 0x152. Rank and copy have four bits each, so a
  // value above 15 would spill into the field above it.
  return static_cast<uint32_t>((suit << 8) | (rank << 4) | copy);
}

}  // namespace seattest
