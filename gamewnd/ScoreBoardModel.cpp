/*
 * Keeps a score board's rows, one per round, with a totals row that the constructor adds and that
 * stays last. AddRound fills a row and adds it to the totals, while RowAt and Click turn a mouse
 * point into a row and a selection, counted from the first row on view.
 */
#include "gamewnd/ScoreBoardModel.h"

#include <cstdio>
#include <cstring>

#include "base/GbkText.h"

namespace {
void SetTitle(ROUND_SCORE_ROW* row, const char* title) {
  if (!title) title = "";
  const size_t n = GbkFit(title, std::strlen(title), sizeof row->szTitle - 1);
  std::memcpy(row->szTitle, title, n);
  row->szTitle[n] = 0;
}
}  // namespace

CScoreBoardModel::CScoreBoardModel(const char* totalTitle) {
  ROUND_SCORE_ROW totals;
  std::memset(&totals, 0, sizeof totals);
  SetTitle(&totals, totalTitle);
  m_rows.push_back(totals);
}

bool CScoreBoardModel::AddRound(const char* title, const int32_t changes[4], int players, const FAN_RESULT* fan,
                                uint32_t gameValue, int maxRow) {
  ROUND_SCORE_ROW row;
  std::memset(&row, 0, sizeof row);
  SetTitle(&row, title);
  if (fan) {
    row.fan = *fan;
    row.dwGameValue = gameValue;
  }
  ROUND_SCORE_ROW& totals = m_rows.back();
  const int n = players < 0 ? 0 : players > 4 ? 4 : players;
  for (int s = 0; s < n; ++s) {
    row.anScore[s] = changes[s];
    // Added as unsigned, so an overflow wraps instead of being undefined.
    totals.anScore[s] = int32_t(uint32_t(totals.anScore[s]) + uint32_t(changes[s]));
  }
  // Inserting before the last row keeps the totals at the end; it may also move the rows, so the
  // totals reference must not be used afterwards.
  m_rows.insert(m_rows.end() - 1, row);
  if (maxRow > 0 && Count() > maxRow && Count() - m_nFirst > maxRow) {
    m_nFirst = Count() - maxRow;
    return true;
  }
  return false;
}

int CScoreBoardModel::Shown(int maxRow) const {
  const int n = Count() - m_nFirst;
  return n < maxRow ? n : maxRow;
}

int CScoreBoardModel::RowAt(const SCORE_BOARD_LAYOUT& l, int x, int y) const {
  const int dx = x - l.nListX, dy = y - l.nListY;
  // Negative offsets go first, as -5 / 20 is 0 and would hit the top row.
  if (dx < 0 || dy < 0 || dx > l.nScrollLeft || l.nRowHeight <= 0) return -1;
  const int row = dy / l.nRowHeight;
  return row < Shown(l.nMaxRow) ? row : -1;
}

bool CScoreBoardModel::Click(const SCORE_BOARD_LAYOUT& l, int x, int y) {
  const int row = RowAt(l, x, y);
  int selected = row < 0 ? -1 : row + m_nFirst;
  if (selected >= Count()) selected = -1;
  if (selected == m_nSelected) return false;
  m_nSelected = selected;
  return true;
}

// Round 2 with a hand prints 3 through fmtHand; without one it prints 2 through fmtBefore.
std::string ScoreRowTitle(int round, bool withHand, const char* fmtHand, const char* fmtBefore) {
  char buf[64];
  if (withHand)
    std::snprintf(buf, sizeof buf, fmtHand, round + 1);
  else if (round == 1)
    std::snprintf(buf, sizeof buf, fmtHand, 1);
  else
    std::snprintf(buf, sizeof buf, fmtBefore, round);
  return buf;
}
