// Drawing a meld-choice panel through the theme's scratch DC.
#include <windows.h>

#include "client/ClientTile.h"
#include "client/GameTheme.h"
#include "platform/draw/BitmapHelpers.h"
#include "client/IClientFrame.h"
#include "client/MeldChoice.h"

void CMeldChoice::UpdateSize() {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  int w = 0, h = 0;
  if (theme && theme->Bitmap(TI_SHOWGROUP0)) GetBitmapSize(theme->Bitmap(TI_SHOWGROUP0), &w, &h);
  if (w / 2 > 0 && h > 0) {
    m_nWidth = w / 2;
    m_nHeight = h;
  } else {
    // Without the panel picture: a panel that can still be seen and hit.
    FallbackSize(&m_nWidth, &m_nHeight);
  }
}

void CMeldChoice::Draw(HDC dc) {
  if (!m_bActive || !dc) return;
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || m_nWidth <= 0 || m_nHeight <= 0) return;
  CSpriteLock sprites(m_pFrame);  // the theme's DCs
  const int w = m_nWidth > 800 ? 800 : m_nWidth, h = m_nHeight > 201 ? 201 : m_nHeight;
  HDC scratch = theme->m_hScratchDC;
  // 1. the table under the panel
  ::BitBlt(scratch, 0, 0, w, h, dc, m_nX, m_nY, SRCCOPY);
  // 2. the background through its mask (right half), or a plain fill
  HBITMAP back = theme->Bitmap(TI_SHOWGROUP0);
  int bw = 0, bh = 0;
  if (back) GetBitmapSize(back, &bw, &bh);
  if (back && bw / 2 == m_nWidth) {
    theme->BitBlt(scratch, 0, 0, w, h, back, m_nWidth, 0, SRCAND);
    theme->BitBlt(scratch, 0, 0, w, h, back, 0, 0, SRCPAINT);
  } else {
    RECT rc = {0, 0, w, h};
    HBRUSH fill = CreateSolidBrush(RGB(32, 48, 40));
    FillRect(scratch, &rc, fill);
    DeleteObject(fill);
    HBRUSH edge = CreateSolidBrush(RGB(224, 200, 120));
    FrameRect(scratch, &rc, edge);
    DeleteObject(edge);
  }
  // 3. the meld type's icon
  HBITMAP icons = theme->Bitmap(TI_SHOWGROUP1);
  const ThemeRect& ir = theme->MainWnd.rcShowGroupIcon;
  if (icons && ir.Width() > 0)
    theme->BitBlt(scratch, ir.left, ir.top, ir.Width(), ir.Height(), icons, IconIndex(m_nType) * ir.Width(), 0,
                  SRCCOPY);
  // 4. onto the table, brighter under the pointer
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, m_bHover ? ALPHA_HOVER : ALPHA_PLAIN, 0};
  ::AlphaBlend(dc, m_nX, m_nY, w, h, scratch, 0, 0, w, h, blend);
  // 5. the tiles in the indicator's set
  const int n = IsFourTileMeld(m_nType) ? 4 : 3;
  for (int i = 0; i < n; ++i) {
    m_apTile[i]->SetImageSet(TILE_SET_INDICATOR);
    m_apTile[i]->Paint(dc);
  }
  // 6. the 88-fan mark of a concealed kong of the wild tile
  if (Shows88Mark()) {
    const ThemeRect& mr = theme->MainWnd.rc88FanIcon;
    theme->TransparentBlt(dc, m_nX + mr.left, m_nY + mr.top, mr.Width(), mr.Height(), theme->Bitmap(TI_FAN88), 0, 0,
                          RGB(255, 0, 255));
  }
}
