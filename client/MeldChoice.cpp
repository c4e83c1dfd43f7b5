/*
 * Keeps one claimable meld as four tile sprites and a panel rectangle. Set copies the meld's type
 * and codes, PlaceTiles derives the tiles' positions from the panel corner and the theme, and
 * HitTest and GetTiles answer from that state. The four sprites are made once and reused, so a
 * three-tile meld leaves the fourth with code 0.
 */
#include "client/MeldChoice.h"

#include "client/ClientTile.h"
#include "client/IClientFrame.h"
#include "client/ThemeData.h"

CMeldChoice::CMeldChoice(CMahJongObj* game, IClientFrame* frame)
    : m_bActive(0), m_bHover(0), m_nType(-1), m_nX(0), m_nY(0), m_nWidth(0), m_nHeight(0), m_pFrame(frame) {
  for (int i = 0; i < 4; ++i) {
    m_apTile[i] = new CMahJongClientTile(game, frame);
    m_apTile[i]->SetImageSet(TILE_SET_INDICATOR);
  }
  UpdateSize();
}

CMeldChoice::~CMeldChoice() {
  for (int i = 0; i < 4; ++i) delete m_apTile[i];
}

void CMeldChoice::FallbackSize(int* width, int* height) const {
  *width = *height = 0;
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  if (!theme) return;
  // With tiles 30 by 40 and a step of 10 the panel is 4 * 30 + 16 = 136 wide and 40 + 10 + 16 = 66
  // high; the step leaves room for a kong's raised tile.
  const ThemeTileMetrics& mt = theme->m_aTileMetrics[TILE_SET_INDICATOR];
  *width = 4 * mt.width + 2 * FALLBACK_MARGIN;
  *height = mt.height + mt.step + 2 * FALLBACK_MARGIN;
}

void CMeldChoice::PlaceTiles() {
  const CThemeData* theme = m_pFrame ? m_pFrame->GetThemeData() : nullptr;
  if (!theme) return;
  const ThemePoint first = theme->MainWnd.ptShowGroupFirstTile[m_nType <= MELD_PUNG ? 0 : 1];
  const ThemeTileMetrics& mt = theme->m_aTileMetrics[TILE_SET_INDICATOR];
  // With the corner at 100, first.x 10 and tiles 20 wide, the three stand at 110, 130 and 150, and
  // a kong's fourth at 130.
  for (int i = 0; i < 3; ++i) m_apTile[i]->SetPos(m_nX + first.x + i * mt.width, m_nY + first.y);
  // A kong's fourth tile lies on the middle one, raised by the step.
  if (IsFourTileMeld(m_nType)) m_apTile[3]->SetPos(m_nX + first.x + mt.width, m_nY + first.y - mt.step);
}

void CMeldChoice::Set(int x, int y, const MELD_INFO* meld) {
  if (!meld) return;
  m_nX = x;
  m_nY = y;
  m_nType = meld->nType;
  m_bActive = 1;
  for (int i = 0; i < 3; ++i) m_apTile[i]->SetCode(static_cast<uint32_t>(meld->tiles[i].nCode));
  m_apTile[3]->SetCode(IsFourTileMeld(m_nType) ? static_cast<uint32_t>(meld->tiles[3].nCode) : 0u);
  PlaceTiles();
}

void CMeldChoice::Move(int x, int y) {
  m_nX = x;
  m_nY = y;
  PlaceTiles();
}

int CMeldChoice::HitTest(int x, int y) {
  if (!m_bActive) {
    m_bHover = 0;
    return 0;
  }
  m_bHover = (x >= m_nX && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nHeight) ? 1 : 0;
  return m_bHover;
}

int CMeldChoice::GetTiles(uint32_t codes[4]) const {
  const int n = IsFourTileMeld(m_nType) ? 4 : 3;
  // The unused slot is zeroed, so no code from an earlier meld reaches the caller.
  for (int i = 0; i < 4; ++i) codes[i] = i < n ? m_apTile[i]->m_nCode : 0u;
  return n;
}

bool CMeldChoice::Shows88Mark() const { return m_nType == MELD_CONCEALED_KONG && m_apTile[0]->IsHunTile(); }

#ifndef VEKO_SEATS_DRAWING
void CMeldChoice::UpdateSize() { FallbackSize(&m_nWidth, &m_nHeight); }
void CMeldChoice::Draw(HDC) {}
#endif
