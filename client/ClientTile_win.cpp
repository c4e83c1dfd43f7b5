// Painting a tile: composed in the theme's scratch DC (body, selection
// half, face cell, mark, wild and dimmed tints) the first time a tile looks
// so, kept in the theme's image cache, then masked onto the table.
#include <windows.h>

#include "base/LogFile.h"
#include "client/ClientTile.h"
#include "client/GameTheme.h"
#include "platform/draw/BitmapHelpers.h"
#include "client/IClientFrame.h"

namespace {

// What a tile's composed picture depends on (beside the theme's pictures).
struct TILE_LOOK {
  int nSet;
  TILE_FACE_CELL cell;
  uint32_t nSelection;
  int nMark;
  bool bWild;
  bool bEnabled;
};

// The look and the set's own pictures (the theme's others change only
// with a reload, which empties the cache).
CThemeImageCache::Key TileLookKey(CGameTheme* theme, const TILE_LOOK& t) {
  const uint32_t selection = t.nSelection == 1 || t.nSelection == 2 ? t.nSelection : 0;
  const uint32_t mark = t.nMark >= 0 && t.nMark <= 3 ? uint32_t(t.nMark) : 4;
  auto handle = [](HBITMAP b) { return uint32_t(reinterpret_cast<uintptr_t>(b)); };
  return {CThemeImageCache::KEY_TILE,
          uint32_t(t.nSet) | selection << 8 | mark << 12 | uint32_t(t.bWild) << 16 | uint32_t(t.bEnabled) << 17,
          uint32_t(t.cell.nColumn) | uint32_t(t.cell.nRow) << 8,
          handle(theme->m_ahTileBody[t.nSet]),
          handle(theme->m_ahTileFace[t.nSet]),
          uint32_t(theme->m_aTileMetrics[t.nSet].width) | uint32_t(theme->m_aTileMetrics[t.nSet].height) << 16};
}

// Tints a cell of the body strip over the composed tile.
void BlendBodyCell(CGameTheme* theme, HBITMAP body, int cell, int w, int h, BYTE alpha) {
  HGDIOBJ old = SelectObject(theme->m_hMemDC, body);
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
  ::AlphaBlend(theme->m_hScratchDC, 0, 0, w, h, theme->m_hMemDC, cell * w, 0, w, h, blend);
  SelectObject(theme->m_hMemDC, old);
}

// The tile's picture in the theme's scratch DC at (0, 0): body, selection
// half, face, mark, tints.
void ComposeTile(CGameTheme* theme, const TILE_LOOK& t, int w, int h) {
  const int set = t.nSet;
  HBITMAP body = theme->m_ahTileBody[set];
  HDC scratch = theme->m_hScratchDC;
  // 1. the tile's own picture
  theme->BitBlt(scratch, 0, 0, w, h, body, 0, 0, SRCCOPY);
  const int faceW = theme->m_aFaceCell[set].width, faceH = theme->m_aFaceCell[set].height;
  // 2. one half of the selection overlay: the right for 1, the left for 2
  if (t.nSelection == 1 || t.nSelection == 2) {
    HBITMAP overlay = theme->Bitmap(TI_ITEMCHANGEMARK);
    int ow = 0, oh = 0;
    GetBitmapSize(overlay, &ow, &oh);
    const int half = ow / 2;
    if (half > 0)
      theme->BitBlt(scratch, (faceW - half) / 2 + 3, 0, half, oh, overlay, t.nSelection == 1 ? half : 0, 0, SRCCOPY);
  }
  // 3. the face
  const int yOffset = set == TILE_SET_STAND + 3 ? theme->m_nFaceOffset3 : 0;
  HBITMAP face = theme->m_ahTileFace[set];
  if (face && faceW > 0 && faceH > 0)
    theme->BitBlt(scratch, 2, 2 + yOffset, faceW, faceH, face, t.cell.nColumn * (faceW + 1),
                  t.cell.nRow * (faceH + 1), SRCCOPY);
  // 4. the seat a claimed tile came from, centred on the face
  if (t.nMark >= 0 && t.nMark <= 3) {
    HBITMAP marks = theme->Bitmap(set % 4 == 3 ? TI_GAINTILEMARKL : TI_GAINTILEMARKM);
    int mw = 0, mh = 0;
    GetBitmapSize(marks, &mw, &mh);
    const int cw = mw / 4, ch = mh / 2;
    if (cw > 0 && ch > 0) {
      const int mx = 2 + (faceW - cw) / 2, my = 2 + yOffset + (faceH - ch) / 2;
      theme->BitBlt(scratch, mx, my, cw, ch, marks, t.nMark * cw, ch, SRCAND);
      theme->BitBlt(scratch, mx, my, cw, ch, marks, t.nMark * cw, 0, SRCPAINT);
    }
  }
  // 5. tints
  if (t.bWild) BlendBodyCell(theme, body, 2, w, h, 60);
  if (!t.bEnabled) BlendBodyCell(theme, body, 3, w, h, 70);
}

}  // namespace

void CMahJongClientTile::Paint(HDC dc) {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || !dc) return;
  CSpriteLock sprites(m_pFrame);  // the theme's DCs and cache and the tile's path
  try {
    const int set = m_nImageSet;
    if (set < 0 || set >= TILE_SET_COUNT) return;
    HBITMAP body = theme->m_ahTileBody[set];
    const int w = theme->m_aTileMetrics[set].width, h = theme->m_aTileMetrics[set].height;
    if (!body || w <= 0 || h <= 0) return;
    const TILE_FACE_CELL cell = GetFaceCell();
    if (cell.nColumn < 0) return;
    TILE_LOOK look;
    look.nSet = set;
    look.cell = cell;
    look.nSelection = m_nSelection;
    look.nMark = m_nMark;
    look.bWild = IsHunTile();
    look.bEnabled = m_bEnabled != 0;
    // the picture made once for this look, else composed now
    CThemeImageCache& cache = theme->m_ImageCache;
    HDC scratch = theme->m_hScratchDC;
    const CThemeImageCache::Key key = TileLookKey(theme, look);
    CThemeImageCache::Slot picture = {scratch, 0, 0};
    if (!cache.Find(key, &picture)) {
      ComposeTile(theme, look, w, h);
      if (!cache.Add(key, scratch, scratch, 0, 0, w, h, &picture)) picture = {scratch, 0, 0};
    }
    // onto the table through the tile's mask (a cache that started again
    // on the way has lost the picture: it is composed once more)
    const unsigned generation = cache.Generation();
    theme->BitBlt(dc, m_nX, m_nY, w, h, body, w, 0, SRCAND);
    if (generation != cache.Generation()) {
      ComposeTile(theme, look, w, h);
      picture = {scratch, 0, 0};
    }
    ::BitBlt(dc, m_nX, m_nY, w, h, picture.hDC, picture.x, picture.y, SRCPAINT);
  } catch (...) {
    // a failure while painting is swallowed
  }
}

int CMahJongClientTile::DrawAnim(HDC dc, ANIM_RECORD* record) {
  if (!record || record->nId != m_nAnimId) return 0;
  Paint(dc);
  return 1;
}
