// Painting a tile: composed in the theme's scratch DC (body, selection
// half, face cell, mark, wild and dimmed tints), then masked onto the table.
#include <windows.h>

#include "base/LogFile.h"
#include "client/ClientTile.h"
#include "client/GameTheme.h"
#include "platform/draw/BitmapHelpers.h"
#include "client/IClientFrame.h"

namespace {

// Tints a cell of the body strip over the composed tile.
void BlendBodyCell(CGameTheme* theme, HBITMAP body, int cell, int w, int h, BYTE alpha) {
  HGDIOBJ old = SelectObject(theme->m_hMemDC, body);
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
  ::AlphaBlend(theme->m_hScratchDC, 0, 0, w, h, theme->m_hMemDC, cell * w, 0, w, h, blend);
  SelectObject(theme->m_hMemDC, old);
}

}  // namespace

void CMahJongClientTile::Paint(HDC dc) {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || !dc) return;
  CSpriteLock sprites(m_pFrame);  // the theme's DCs and the tile's path
  try {
    const int set = m_nImageSet;
    HBITMAP body = theme->m_ahTileBody[set];
    const int w = theme->m_aTileMetrics[set].width, h = theme->m_aTileMetrics[set].height;
    if (!body || w <= 0 || h <= 0) return;
    HDC scratch = theme->m_hScratchDC;
    // 1. the tile's own picture
    theme->BitBlt(scratch, 0, 0, w, h, body, 0, 0, SRCCOPY);
    const int faceW = theme->m_aFaceCell[set].width, faceH = theme->m_aFaceCell[set].height;
    // 2. one half of the selection overlay: the right for 1, the left for 2
    if (m_nSelection == 1 || m_nSelection == 2) {
      HBITMAP overlay = theme->Bitmap(TI_ITEMCHANGEMARK);
      int ow = 0, oh = 0;
      GetBitmapSize(overlay, &ow, &oh);
      const int half = ow / 2;
      if (half > 0)
        theme->BitBlt(scratch, (faceW - half) / 2 + 3, 0, half, oh, overlay, m_nSelection == 1 ? half : 0, 0,
                      SRCCOPY);
    }
    // 3. the face
    TILE_FACE_CELL cell = GetFaceCell();
    if (cell.nColumn < 0) return;
    const int yOffset = set == TILE_SET_STAND + 3 ? theme->m_nFaceOffset3 : 0;
    HBITMAP face = theme->m_ahTileFace[set];
    if (face && faceW > 0 && faceH > 0)
      theme->BitBlt(scratch, 2, 2 + yOffset, faceW, faceH, face, cell.nColumn * (faceW + 1), cell.nRow * (faceH + 1),
                    SRCCOPY);
    // 4. the seat a claimed tile came from, centred on the face
    if (m_nMark >= 0 && m_nMark <= 3) {
      HBITMAP marks = theme->Bitmap(set % 4 == 3 ? TI_GAINTILEMARKL : TI_GAINTILEMARKM);
      int mw = 0, mh = 0;
      GetBitmapSize(marks, &mw, &mh);
      const int cw = mw / 4, ch = mh / 2;
      if (cw > 0 && ch > 0) {
        const int mx = 2 + (faceW - cw) / 2, my = 2 + yOffset + (faceH - ch) / 2;
        theme->BitBlt(scratch, mx, my, cw, ch, marks, m_nMark * cw, ch, SRCAND);
        theme->BitBlt(scratch, mx, my, cw, ch, marks, m_nMark * cw, 0, SRCPAINT);
      }
    }
    // 5. tints
    if (IsHunTile()) BlendBodyCell(theme, body, 2, w, h, 60);
    if (!m_bEnabled) BlendBodyCell(theme, body, 3, w, h, 70);
    // 6. onto the table through the tile's mask
    theme->BitBlt(dc, m_nX, m_nY, w, h, body, w, 0, SRCAND);
    ::BitBlt(dc, m_nX, m_nY, w, h, scratch, 0, 0, SRCPAINT);
  } catch (...) {
    // a failure while painting is swallowed
  }
}

int CMahJongClientTile::DrawAnim(HDC dc, ANIM_RECORD* record) {
  if (!record || record->nId != m_nAnimId) return 0;
  Paint(dc);
  return 1;
}
