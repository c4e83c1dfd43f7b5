// One seat as the table shows it: the model player plus where each of its
// tiles lies on the screen, how its moves are animated and how the seat is
// painted. The client game object makes one per player through the model's
// player factory; the model calls the overridden moves when it applies a
// notice, so every draw, discard, claim, kong and flower reaches the screen
// here. Geometry, orders, scores and the moves are portable; painting is the
// Windows build's (ClientPlayer_win.cpp).
//
// Locks: painting takes the model player's lock inside the sprite list's;
// a main-thread operation that starts moves takes the sprite list's lock
// first, then the player's.
#pragma once

#include <cstdint>

#include "client/AnimRecord.h"
#include "client/ClientTile.h"
#include "mahjong/MahJongPlayer.h"

class CMahJongObj;
class IClientFrame;
class CThemeData;
struct HAND_RESULT_MSG;
struct READY_REPLY_MSG;
struct SNAPSHOT_MSG;

// The state icon cells of default\state.bmp.
enum {
  SEAT_ICON_NONE = -1,
  SEAT_ICON_AUTOPLAY = 0,
  SEAT_ICON_LEFT = 1,
  SEAT_ICON_DROPPED = 2,
  SEAT_ICON_NO_WIN = 3,  // ready state 3
  SEAT_ICON_READY = 4,   // a declared ready hand
};

// The props whose effect icons a seat shows, and the strips they use.
enum {
  PROP_EFFECT_DOUBLE = 11004,
  PROP_EFFECT_TORTOISE = 11006,
  SEAT_EFFECT_ICON_SIZE = 25,
  SEAT_EFFECT_ICON_STEP = 30,
};

class CMahJongClientPlayer : public CMahJongPlayer, public IAnimationSink {
 public:
  static constexpr int32_t DRAWN_GAP = 5;        // the drawn-tile slot lies this much further out
  static constexpr int32_t WALL_LIFT = 80;       // the wall's distance out while it is shuffled
  static constexpr int32_t AVATAR_DIM = 120;
  static constexpr int32_t AVATAR_BASE = 200;
  static constexpr int32_t AVATAR_LIT = 255;
  static constexpr int32_t ARRANGE_LAYER = 10;

  CMahJongClientPlayer(CMahJongObj* game, IClientFrame* frame, int seat, int playerCount);
  ~CMahJongClientPlayer() override;

  // ---- the model's moves, animated
  // Model reset, avatar dimmed (120), the river grid by the game type.
  int Reset() override;
  // The shown (auto-play) state is 1.
  int IsState1() override;
  // The model's default discard is the suggested one.
  CMahJongTile* PickDiscard() override { return SuggestDiscard(); }
  // A flower flies to the seat's wind sign.
  int TakeFlower(CMahJongTile* pTile) override;
  // A drawn (or dealt, or replacement) tile flies into the hand; reading
  // stays suspended until it lands.
  int AddDrawnTile(CMahJongTile* pTile, int drawKind) override;
  int Discard(CMahJongTile* pTile, int discardFlag) override;
  int Chow(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat) override;
  int Pung(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat) override;
  int Kong(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int nTiles, int fromSeat) override;

  // Only with a drawn tile in a known hand: the tile farthest from its
  // neighbours (wild tiles score 0); the later on a tie; the drawn tile
  // when every tile is wild.
  CMahJongClientTile* SuggestDiscard();

  // ---- seat, status, highlight
  // The screen seat from this player's turn-order position and the own one.
  void SetViewSeat(int ownPosition);
  static int ScreenSeatOf(int position, int ownPosition, int playerCount);
  // ORs a flag: 64 (left) shows state 4, 32 (auto-play) shows the value;
  // 2 (ready) takes the voice, Watchable and kept word of the ready reply.
  void SetStatus(uint32_t flag, int value, const READY_REPLY_MSG* reply = nullptr);
  void SetHighlight(int dim, int mode);

  // ---- geometry (false and 0, 0 for an index out of range)
  bool GetHandSlot(int i, int* x, int* y) const;
  // m = -1: the last meld.
  bool GetMeldSlot(int j, int m, int* x, int* y) const;
  bool GetRiverSlot(int i, int* x, int* y) const;
  bool GetWallSlotPos(int j, int upper, int* x, int* y) const;
  int GetHandSlotCount() const;

  // ---- layouts
  // Sorts a known hand (all tiles, or all but the drawn one) and sets every
  // tile at its slot, animated or at once; the longest move's ms.
  uint32_t ArrangeHand(int animate, int all);
  void LayoutHand(int standing, int faceUp);
  int CloseHandGap();
  void LayoutRiver();
  void MoveTileToEnd(uint32_t code);
  void AddDealtTiles(CMahJongTile** tiles, int n);
  // End of hand: the result's codes, sorted, the winning tile drawn-slot,
  // face up.
  void SetHand(const HAND_RESULT_MSG& result);
  // A seat's part of a table snapshot; hand, melds, river and flowers are
  // clamped to 20, 4, 48 and 8.
  void ApplySnapshot(const SNAPSHOT_MSG& snapshot, int ownSeat);

  // ---- the wall section (stack j: upper tile at 2j, lower at 2j + 1)
  CMahJongClientTile* GetWallTile(int j, int upper) const;
  int GetWallStackCount() const;
  // Sets the stacks within a/b of the half-length on each side of the
  // middle 80 px out, in the wall set; *first and *last the stacks laid.
  int LayoutWall(int a, int b, int* first, int* last);
  // Moves every wall tile toward the centre by the lift table's step 1-8.
  void ShiftWall(int step);
  static int WallLiftStep(int step);
  void PlaceWallTile(int upper, int j, int dx, int dy);

  // ---- painting (render thread, sprite list's lock held)
  void PaintTiles(HDC dc);
  void PaintInfo(HDC dc);
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override;
  int DrawAnim(HDC dc, ANIM_RECORD* record) override;
  // The player effect (kind 73) at this seat: its length in ms.
  uint32_t ShowPlayerEffect();
  // The record of a player effect whose picture's first delay is `delay`
  // (0: none, nothing is shown).
  uint32_t StartPlayerEffect(uint32_t delay);
  // Where the player effect is drawn: the second tile of the last meld, or
  // rcShowCartoon without melds.
  void PlayerEffectPos(int* x, int* y) const;

  // ---- painting's portable rules
  int StateIconCell() const;
  // The first flower icon's place and the step between icons.
  void FlowerStart(int* x, int* y, int* dx, int* dy) const;
  // The direction one step along the seat's row of icons (down, left, up,
  // right for screen seats 0-3).
  static void SeatStepDirection(int screenSeat, int* dx, int* dy);

  // ---- selection and hints
  CMahJongClientTile* HitTestHand(int x, int y);
  int EnableHandTiles(const uint32_t* codes, int n);
  void MarkTileByCode(uint32_t code, int mark);
  void ClearMarks();

  // ---- accessors
  CMahJongClientTile* GetHandTile(int i) const;
  int GetHandCount() const { return m_nHandCount; }
  int GetMeldCount() const { return m_nMeldCount; }
  CMahJongClientTile* GetMeldTile(int m, int j) const;
  int GetMeldType(int m) const;
  int GetFlowerCount() const { return m_nFlowerCount; }
  CMahJongClientTile* GetFlower(int i) const;
  CMahJongClientTile* GetRiverTile(int i) const;
  // Adds one to counts[kind] for each hand tile (kind = suit x 9 + rank for
  // suits 0-3, else rank + 31), indices below size only.
  void CountKinds(int* counts, int size) const;

  IClientFrame* GetFrame() const { return m_pFrame; }
  CMahJongObj* GetGame() const { return m_pGame; }

  uint32_t m_nScreenSeat;
  uint32_t m_nAvatarAlpha;
  uint32_t m_nRiverColumns, m_nRiverRows;
  uint32_t m_nBankerCountdown;
  uint32_t m_bHighlighted;
  uint32_t m_nRememberedAlpha;
  uint32_t m_bMarked;

 private:
  const CThemeData* Theme() const;
  const struct ThemeTileMetrics& Metrics(int set) const;
  int Seat() const { return static_cast<int>(m_nScreenSeat & 3); }
  uint32_t AddArrangeRecord(uint32_t interval, uint32_t frames, bool start);
  void CountSeen(const CMahJongTile* tile);
  void MarkTile(CMahJongClientTile* tile, int mark);
  void SortRange(int n);

  CMahJongObj* m_pGame;
  IClientFrame* m_pFrame;
  int m_nPlayers;
};
