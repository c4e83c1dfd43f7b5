// The fan helper's hand, apart from its window: the slots, melds and
// flowers the user edits, the kind counts that refuse a fifth tile, the
// meld menu's rules, the layout of the hand row and its hit tests, the win
// conditions, the judge's input built from the hand, its evaluation and the
// paging of the fan list. Portable: no Windows header.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "mahjong/MahJongFanDetail.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongTile.h"

class CMahJongPlayer;

enum {
  FAN_HELPER_SLOTS = 20,
  FAN_HELPER_MELDS = 6,
  FAN_HELPER_FLOWERS = 8,
  FAN_HELPER_KINDS = 34,
  FAN_HELPER_TILE_W = 20,      // one slot of the hand row
  FAN_HELPER_MELD_STEP = 63,   // one meld of the meld strip
  FAN_HELPER_HAND_W = 285,     // the hand row without melds
  FAN_HELPER_HAND_H = 32,
  FAN_HELPER_PICK_W = 179,     // the tile picker above the hand row
  FAN_HELPER_PICK_H = 95,
  FAN_HELPER_LIST_LINES = 8,   // fan lines shown at once, two per text line
  FAN_HELPER_LIST_PAGE = 4,    // text lines of the scroll bar's page
};

// The meld menu's commands.
enum {
  FAN_HELPER_CMD_CHOW = 40004,
  FAN_HELPER_CMD_PUNG = 40005,
  FAN_HELPER_CMD_EXPOSED_KONG = 40006,
  FAN_HELPER_CMD_CONCEALED_KONG = 40007,
};

// The five win conditions by check box (ids 154 to 158, in that order).
enum { FAN_HELPER_CONDITIONS = 5, FAN_HELPER_FIRST_BOX = 154 };

// Edges included on every side.
struct FAN_HELPER_RECT {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// How a tile is drawn: upright in the hand, lying in a meld, face down.
enum { FAN_TILE_UPRIGHT = 0, FAN_TILE_LYING = 1, FAN_TILE_DOWN = 2 };
struct FAN_HELPER_TILE_PLACE {
  TILE_INFO tile;
  int x, y, mode;
};

// One fan line of the list as drawn: its name and points cells.
struct FAN_HELPER_LIST_CELL {
  int line;                // index into the fan lines
  FAN_HELPER_RECT name, points;
};

struct FAN_HELPER_MENU {
  bool chow = false, pung = false, exposedKong = false, concealedKong = false;
  bool Enabled(int command) const;
};

enum FanHelperPick { FAN_PICK_DONE = 0, FAN_PICK_FIFTH = 1, FAN_PICK_NO_SLOT = 2 };
enum FanHelperEval { FAN_EVAL_JUDGED = 0, FAN_EVAL_FLOWER = 1, FAN_EVAL_EMPTY = 2 };

class CFanHelperHand {
 public:
  CFanHelperHand();

  // ---- tiles
  // The kind 0-33 (suit x 9 + rank for suits 0-3, rank + 31 above).
  static int GetTileKind(const TILE_INFO& tile);
  static bool IsFlower(const TILE_INFO& tile) { return tile.nSuit == 5 || tile.nSuit == 6; }
  // The face sheet's cell (column, row); false for a tile without one.
  static bool GetTileCell(const TILE_INFO& tile, int* column, int* row);
  enum { BACK_COLUMN = 8, BACK_ROW = 4 };
  bool HasHunTile() const { return m_nHunTile != 0 && m_nHunTile != 0xFFFF; }
  bool IsWild(const TILE_INFO& tile) const;
  int KindCount(const TILE_INFO& tile) const;

  // ---- the hand row (ptFirstTile)
  void SetOrigin(int x, int y);
  // The own hand: melds, hand tiles (one wild-tile slot appended to a hand
  // one tile short), flowers, winds and the table's wild tile.
  void LoadFromPlayer(const CMahJongPlayer* player, int prevalentWind, uint32_t hunTile);
  // Empties everything but the conditions.
  void Clear();

  // ---- editing
  // The slot under an x of the hand area (the last one right of the others).
  int HitTestSlot(int x) const;
  // The meld under a point of the meld strip, -1 outside it.
  int HitTestMeld(int x, int y) const;
  // The picker's rectangle (client coordinates) for a click at x.
  FAN_HELPER_RECT PickerRect(int x) const;
  // Whether a picked tile would be a fifth of its kind.
  bool IsFifth(const TILE_INFO& tile) const { return KindCount(tile) >= 4; }
  // Puts the picked tile into the slot and sorts all slots but the last.
  FanHelperPick Pick(int slot, const TILE_INFO& tile);
  // The meld menu of a slot (it becomes the menu selection).
  FAN_HELPER_MENU MenuFor(int slot);
  // Carries out a menu command on the selection; false when the menu did
  // not offer it.
  bool MakeMeld(int command);
  // Gives a meld's tiles back to the slots (a kong's fourth is dropped).
  bool DissolveMeld(int meld);
  // Selection sort by suit and rank, then the wild tiles to the front;
  // counted (when given) moves along with the records.
  static void SortHand(TILE_INFO* records, int k, uint32_t hunTile, bool* counted = nullptr);

  // ---- drawing
  // Every tile of the hand row at (x, y) in drawing order.
  std::vector<FAN_HELPER_TILE_PLACE> Layout(int x, int y) const;

  // ---- win conditions and evaluation
  // Flips one condition (box index 0-4) and clears the ones it excludes.
  void ToggleCondition(int box);
  bool Condition(int box) const { return m_abCondition[box] != 0; }
  static int ConditionFlag(int box);
  uint32_t SituationFlags() const;
  // The judge's input; readyState is the own model player's (1 and 2 are
  // a declared ready hand).
  void BuildHandInfo(HAND_INFO* hand, int readyState) const;
  // Judges the hand and, on a win, fills the fan lines (computeFans as the
  // frame's ComputeFans).
  typedef std::function<void(const FAN_RESULT*, FAN_DETAIL_LIST*)> ComputeFansFn;
  FanHelperEval Evaluate(CMahJongJudge* judge, int readyState, const ComputeFansFn& computeFans);

  // ---- the fan list: a scroll position counts text lines of two fans
  bool NeedsScrollBar() const { return (int)m_lines.size() > FAN_HELPER_LIST_LINES; }
  int ScrollRange() const { return ((int)m_lines.size() + 1) / 2; }
  void ScrollTo(int pos) { m_nFirstLine = pos < 0 ? 0 : 2 * pos; }
  // The cells of the shown lines in rcResult's rows.
  std::vector<FAN_HELPER_LIST_CELL> ListCells(const FAN_HELPER_RECT& rcResult) const;

  TILE_INFO m_aSlots[FAN_HELPER_SLOTS];
  bool m_abCounted[FAN_HELPER_SLOTS];  // the slot's tile is in the kind counts
  MELD_INFO m_aMelds[FAN_HELPER_MELDS];
  TILE_INFO m_aFlowers[FAN_HELPER_FLOWERS];
  int m_nFlowerCount;
  int m_nMeldCount;
  int m_nSlotCount;
  int m_nSeatWind;       // w x 16 + 1
  int m_nPrevalentWind;  // w x 16 + 1
  uint32_t m_nHunTile;
  int m_anKindCount[FAN_HELPER_KINDS];
  int m_anMenuSel[3];    // the slot of the last right-click, the chow's partners
  FAN_HELPER_MENU m_menu;  // what the last menu offered
  int m_nOriginX, m_nOriginY;
  FAN_HELPER_RECT m_rcBase;  // the hand row with the meld strip
  FAN_HELPER_RECT m_rcArea;  // where the slots begin
  int m_abCondition[FAN_HELPER_CONDITIONS];
  int m_nFirstLine;
  FAN_DETAIL_LIST m_lines;
  int m_nVerdict;
  FAN_RESULT m_result;

 private:
  void CountTile(const TILE_INFO& tile, int delta);
  void ResetArea();
  void RemoveSlots(int a, int b, int c);
};
