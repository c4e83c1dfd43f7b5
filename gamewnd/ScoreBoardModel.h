// The score board's rows: one per finished hand (or server summary), the
// running totals always last, which rows show, the selected row and the
// row under a point. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/MahJongFan.h"

#pragma pack(push, 1)
struct ROUND_SCORE_ROW {
  char szTitle[16];
  int32_t anScore[4];  // per absolute seat
  FAN_RESULT fan;      // all zero for a row without a hand
  uint32_t dwGameValue;
};
#pragma pack(pop)

// The board's layout numbers (the theme's lScoreWnd keys).
struct SCORE_BOARD_LAYOUT {
  int nListX, nListY;
  int nRowHeight, nFirstColWidth, nColWidth, nMaxRow;
  int nScrollLeft;  // the scroll bar's left edge
};

class CScoreBoardModel {
 public:
  // Only the totals row, titled totalTitle.
  explicit CScoreBoardModel(const char* totalTitle = "");
  // A row before the totals row with the changes of the first `players`
  // seats (at most 4), added to the totals; title cut to 15 bytes on a
  // character boundary. Answers whether the first visible row moved.
  bool AddRound(const char* title, const int32_t changes[4], int players, const FAN_RESULT* fan, uint32_t gameValue,
                int maxRow);
  // Selects the last hand row (none without hand rows).
  void SelectLast() { m_nSelected = Count() >= 2 ? Count() - 2 : -1; }

  int Count() const { return int(m_rows.size()); }
  const ROUND_SCORE_ROW& Row(int i) const { return m_rows[i]; }
  const ROUND_SCORE_ROW& Totals() const { return m_rows.back(); }
  int FirstVisible() const { return m_nFirst; }
  void SetFirstVisible(int row) { m_nFirst = row < 0 ? 0 : row >= Count() ? Count() - 1 : row; }
  int Selected() const { return m_nSelected; }
  // Rows drawn from the first visible one.
  int Shown(int maxRow) const;
  // The scroll bar: shown when there are more rows than fit.
  bool NeedsScrollBar(int maxRow) const { return Count() > maxRow; }

  // The shown row under a point (0 = the first visible one), or -1.
  int RowAt(const SCORE_BOARD_LAYOUT& l, int x, int y) const;
  // A click: the row under it becomes the selection (-1 when none);
  // answers whether the selection changed.
  bool Click(const SCORE_BOARD_LAYOUT& l, int x, int y);

 private:
  std::vector<ROUND_SCORE_ROW> m_rows;
  int m_nFirst = 0;
  int m_nSelected = -1;
};

// The title of a row: with a hand, fmtHand with round + 1; without one,
// fmtBefore with round, or fmtHand with 1 for round 1 (the formats are the
// resource strings, one integer each).
std::string ScoreRowTitle(int round, bool withHand, const char* fmtHand, const char* fmtBefore);
