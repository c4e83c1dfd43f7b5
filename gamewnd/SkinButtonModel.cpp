/*
 * Answers a button window's questions with plain values: which cell to copy, and whether to
 * capture or release the mouse. State runs are checked against the strip, so SetStrip must succeed
 * before SetStateOffsets, and as each success rewrites the runs, custom ones are set again after
 * it.
 */
#include "gamewnd/SkinButtonModel.h"

#include <cstring>

#include "base/GbkText.h"

CSkinButtonModel::CSkinButtonModel() : m_anFirst(), m_anCount() {}

bool CSkinButtonModel::SetStrip(int stripWidth, int stripHeight, int cellCount) {
  m_nCellCount = cellCount;
  m_nFrame = 0;
  if (cellCount < 1) {
    m_bStrip = false;
    return false;
  }
  m_bStrip = true;
  // The division drops the remainder: a strip 103 wide with 4 cells gives cells 25 wide, and its
  // last 3 columns are not used.
  m_nCellWidth = stripWidth / cellCount;
  m_nCellHeight = stripHeight;
  for (int i = 0; i < 4; ++i) {
    m_anFirst[i] = cellCount == 4 ? i : 0;
    m_anCount[i] = cellCount == 4 ? 1 : 0;
  }
  return true;
}

bool CSkinButtonModel::SetStateOffsets(const int first[4], const int count[4]) {
  if (!m_bStrip) return false;
  // All runs are checked before one is stored, so a refusal leaves the old runs whole. With 8
  // cells, first 4 and count 4 pass; first 5 and count 4 do not.
  for (int i = 0; i < 4; ++i)
    if (first[i] < 0 || count[i] < 1 || first[i] + count[i] > m_nCellCount) return false;
  for (int i = 0; i < 4; ++i) {
    m_anFirst[i] = first[i];
    m_anCount[i] = count[i];
  }
  return true;
}

SkinButtonState CSkinButtonModel::ChooseState(bool disabled, bool selected, bool hot) {
  if (disabled) return SKIN_BUTTON_DISABLED;
  if (selected) return SKIN_BUTTON_PRESSED;
  return hot ? SKIN_BUTTON_HOT : SKIN_BUTTON_NORMAL;
}

int CSkinButtonModel::CellToDraw(SkinButtonState state) {
  // The frame is shared by all states, so frame 3 from a longer run restarts at 0 in a run of one.
  if (m_nFrame >= m_anCount[state] || m_nFrame < 0) m_nFrame = 0;
  return m_anFirst[state] + m_nFrame;
}

void CSkinButtonModel::CopyCaption(char (&out)[SKIN_BUTTON_CAPTION_MAX + 1], const char* caption) {
  const size_t n = GbkFit(caption, std::strlen(caption), SKIN_BUTTON_CAPTION_MAX);
  std::memcpy(out, caption, n);
  out[n] = 0;
}

SkinButtonHotChange CSkinButtonModel::Enter() {
  m_bHot = true;
  return SKIN_HOT_ENTER;
}

SkinButtonHotChange CSkinButtonModel::Leave() {
  m_bHot = false;
  return SKIN_HOT_LEAVE;
}

SkinButtonHotChange CSkinButtonModel::MouseMove(bool inside, bool holdsCapture, bool leftDown) {
  if (!inside) return Leave();
  if (holdsCapture || leftDown) return SKIN_HOT_NONE;
  return Enter();
}

SkinButtonHotChange CSkinButtonModel::LButtonDown() { return m_bHot ? SKIN_HOT_NONE : Enter(); }

SkinButtonHotChange CSkinButtonModel::LButtonUpOrKillFocus() { return Leave(); }
