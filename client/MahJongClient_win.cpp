// Painting the game object's parts of the table: every seat, the wall, the
// last played tile over its shadow, the players' information, the wild
// indicator and the round panel; the wall and refused-hand animations. Runs
// on the render thread with the sprite list's lock held (which guards the
// theme's shared DC as well).
#include <windows.h>

#include <algorithm>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "client/IClientFrame.h"
#include "client/MahJongClient.h"

namespace {

const BYTE LAST_TILE_SHADOW_ALPHA = 200;
const BYTE INDICATOR_ALPHA = 150;

CMahJongClientTile* AsClient(CMahJongTile* tile) { return static_cast<CMahJongClientTile*>(tile); }

int Width(const ThemeRect& r) { return r.right - r.left; }
int Height(const ThemeRect& r) { return r.bottom - r.top; }

// A bitmap blended over dest with a constant alpha.
void BlendBitmap(CGameTheme* theme, HDC dest, HBITMAP bitmap, int x, int y, int w, int h, BYTE alpha) {
  if (!bitmap || w <= 0 || h <= 0) return;
  CThemeImageCache::Slot copy;
  if (theme->CopyOf(bitmap, &copy)) {  // a whole copy: its (0, 0) is the bitmap's
    theme->AlphaBlend(dest, x, y, w, h, copy.hDC, alpha, 0);
    return;
  }
  HDC src = CreateCompatibleDC(dest);
  if (!src) return;
  HGDIOBJ old = SelectObject(src, bitmap);
  theme->AlphaBlend(dest, x, y, w, h, src, alpha, 0);
  SelectObject(src, old);
  DeleteDC(src);
}

}  // namespace

void CMahJongClient::Paint(HDC dc) {
  for (int i = 0; i < m_nPlayerCount; ++i) {
    CMahJongClientPlayer* p = Seat(i);
    if (!p) continue;
    try {
      p->PaintTiles(dc);
    } catch (...) {
      g_LogFile.Log("【CMahJongClient::Paint】seat %d: painting failed", i);
    }
  }
  try {
    PaintWall(dc);
  } catch (...) {
    g_LogFile.Log("【CMahJongClient::Paint】the wall: painting failed");
  }
  try {
    PaintLastTile(dc);
  } catch (...) {
    g_LogFile.Log("【CMahJongClient::Paint】the last tile: painting failed");
  }
}

void CMahJongClient::PaintWall(HDC dc) {
  for (int i = 0; i < m_nPlayerCount; ++i) {
    CMahJongClientPlayer* p = Seat(i);
    if (!p) continue;
    const int n = p->GetWallStackCount();
    const bool leftSeat = (p->m_nScreenSeat & 3) == 0;
    // The lower tile of every stack first, then the upper ones over them.
    for (int upper = 0; upper <= 1; ++upper)
      for (int k = 0; k < n; ++k) {
        const int j = leftSeat ? n - 1 - k : k;
        CMahJongClientTile* tile = p->GetWallTile(j, upper);
        if (tile && !tile->IsAnimating()) tile->Paint(dc);
      }
  }
}

void CMahJongClient::PaintLastTile(HDC dc) {
  CMahJongClientTile* tile = GetLastTileSprite();
  const int seat = GetLastTileScreenSeat();
  CGameTheme* theme = m_pFrame->GetTheme();
  if (!tile || seat == CLIENT_NO_SEAT || !theme || tile->m_nCode == 0) return;
  const ThemeRect& rc = theme->MainWnd.rcDiscardTileShadow[seat & 3];
  BlendBitmap(theme, dc, theme->Bitmap(TI_DISCARDTILESHADOW), rc.left, rc.top, Width(rc), Height(rc),
              LAST_TILE_SHADOW_ALPHA);
  tile->SetPos(rc.left + (Width(rc) - tile->m_nW) / 2, rc.top + (Height(rc) - tile->m_nH) / 2);
  tile->Paint(dc);
}

void CMahJongClient::PaintPlayersInfo(HDC dc) {
  for (int i = 0; i < m_nPlayerCount; ++i)
    if (CMahJongClientPlayer* p = Seat(i)) p->PaintInfo(dc);
  CGameTheme* theme = m_pFrame->GetTheme();
  if (!theme) return;
  CMahJongClientTile* hun = AsClient(m_pHunIndicator);
  if (hun && !hun->IsAnimating() && hun->m_nW > 0 && hun->m_nH > 0) {
    // The indicator over what lies under it, blended.
    const int x = theme->MainWnd.ptDecideHunTile.x, y = theme->MainWnd.ptDecideHunTile.y;
    HDC tmp = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, hun->m_nW, hun->m_nH);
    if (tmp && bitmap) {
      HGDIOBJ old = SelectObject(tmp, bitmap);
      ::BitBlt(tmp, 0, 0, hun->m_nW, hun->m_nH, dc, x, y, SRCCOPY);
      const int hx = hun->m_nX, hy = hun->m_nY;
      hun->SetPos(0, 0);
      hun->Paint(tmp);
      hun->SetPos(hx, hy);
      theme->AlphaBlend(dc, x, y, hun->m_nW, hun->m_nH, tmp, INDICATOR_ALPHA, 0);
      SelectObject(tmp, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (tmp) DeleteDC(tmp);
  }
  // The round panel: the round wind's cell and the hand's cell, then the logo.
  const int cells[2] = {((m_anReadyValue[1] % 4) + 4) % 4, m_anReadyValue[3] + 4};
  for (int k = 0; k < 2; ++k) {
    const ThemeRect& rc = theme->MainWnd.rcRoundWind[k];
    if (cells[k] < 0 || cells[k] >= 8) continue;
    theme->BitBlt(dc, rc.left, rc.top, Width(rc), Height(rc), theme->Bitmap(TI_ROUNDWIND), cells[k] * Width(rc), 0,
                  SRCCOPY);
  }
  const ThemeRect& logo = theme->m_rcLogo;
  theme->BitBlt(dc, logo.left, logo.top, Width(logo), Height(logo), theme->Bitmap(TI_LOGO), 0, 0, SRCCOPY);
}

int CMahJongClient::DrawAnim(HDC dc, ANIM_RECORD* record) {
  if (!record) return 0;
  switch (record->nKind) {
    case ANIM_KIND_SHUFFLE:
    case ANIM_KIND_PUSH_WALL:
      PaintWall(dc);
      break;
    case ANIM_KIND_REFUSED_HAND: {
      CGameTheme* theme = m_pFrame->GetTheme();
      const CMahJongClientPlayer* p = Seat(static_cast<int>(record->nParam));
      if (!theme || !p) break;
      const ThemeRect& rc = theme->MainWnd.rcShowCartoon[p->m_nScreenSeat & 3];
      const int frame = record->nFrame > 0 ? static_cast<int>(record->nFrame) - 1 : 0;
      theme->DrawImageFrame(dc, theme->Animation(TI_STATE7), theme->AnimationAlpha(TI_STATE7), frame, rc.left, rc.top);
      break;
    }
    default:
      break;
  }
  return 0;
}
