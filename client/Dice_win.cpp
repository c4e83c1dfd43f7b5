// Drawing a die through the table theme.
#include <windows.h>

#include "client/Dice.h"
#include "client/GameTheme.h"
#include "client/IClientFrame.h"
#include "platform/services/QMUtil.h"

int CDice::DrawAnim(HDC dc, ANIM_RECORD* record) {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || !dc || !record) return 0;
  CQMRandom random;  // a fresh generator for every drawing
  const int cell = CellFor(record, random.Rand(CELLS));
  theme->TransparentBlt(dc, record->nX, record->nY, SIZE, SIZE, theme->Bitmap(TI_DICE), SIZE * cell, 0,
                        RGB(255, 0, 255));
  return 1;
}
