// Painting a seat: its river, melds, hand and state icon, its flowers and
// prop effects, and its information (avatar, names, wind, multiplier,
// banker countdown); the player effect.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/LogFile.h"
#include "client/ClientPlayer.h"
#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "client/IClientFrame.h"
#include "framework/afxres.h"
#include "platform/draw/QMGifImage.h"
#include "res/resource.h"

namespace {

const COLORREF KEY = RGB(255, 0, 255);
const COLORREF NAME_COLOUR = RGB(128, 171, 193);
const COLORREF MULTIPLIER_COLOUR = RGB(3, 217, 249);

CMahJongClientTile* AsClient(CMahJongTile* tile) { return static_cast<CMahJongClientTile*>(tile); }

void PaintAtRest(CMahJongTile* tile, HDC dc) {
  CMahJongClientTile* t = AsClient(tile);
  if (t && !t->IsAnimating()) t->Paint(dc);
}

void LoadText(UINT id, char* out, int size) {
  out[0] = 0;
  if (!LoadStringA(AfxGetResourceHandle(), id, out, size)) out[0] = 0;
}

// A font turned by (3 - screen seat) x 90 degrees.
HFONT SeatFont(int height, int weight, int screenSeat, UINT faceId) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfEscapement = lf.lfOrientation = (3 - screenSeat) * 900;
  lf.lfCharSet = DEFAULT_CHARSET;
  LoadText(faceId, lf.lfFaceName, sizeof lf.lfFaceName);
  return CreateFontIndirectA(&lf);
}

// A field of 20 bytes that may lack its end.
void CopyField(char* out, const char* field, size_t width) {
  size_t n = strnlen(field, width);
  std::memcpy(out, field, n);
  out[n] = 0;
}

// Where TextOut must start a text turned for screenSeat so that its box
// (len along the text, height across it) has its top-left at (left, top).
POINT TurnedOrigin(int screenSeat, int left, int top, int len, int height) {
  switch (screenSeat & 3) {
    case 2: return POINT{left, top + len};           // runs up
    case 1: return POINT{left + len, top + height};  // upside down
    case 0: return POINT{left + height, top};        // runs down
    default: return POINT{left, top};
  }
}

}  // namespace

void CMahJongClientPlayer::PaintTiles(HDC dc) {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || !dc) return;
  // The theme's DCs and the tiles' paths are the sprite list's: its lock
  // first, then the player's (the order every thread keeps).
  CSpriteLock sprites(m_pFrame);
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  const int s = Seat();
  // The river, layer by layer; rows and columns in the order that keeps the
  // nearer tiles on top.
  try {
    const int C = static_cast<int>(m_nRiverColumns), R = static_cast<int>(m_nRiverRows);
    if (C > 0 && R > 0) {
      const int layers = (PLAYER_MAX_RIVER + C * R - 1) / (C * R);
      const bool rowsBack = s == 0 || s == 3;
      const bool columnsBack = s == 2;
      for (int layer = 0; layer < layers; ++layer) {
        for (int rr = 0; rr < R; ++rr) {
          const int r = rowsBack ? R - 1 - rr : rr;
          for (int cc = 0; cc < C; ++cc) {
            const int c = columnsBack ? C - 1 - cc : cc;
            const int i = (layer * R + r) * C + c;
            if (i >= PLAYER_MAX_RIVER || i >= m_nRiverCount) continue;
            PaintAtRest(m_apRiver[i], dc);
          }
        }
      }
    }
  } catch (...) {
  }
  // The melds: tiles 0-2, then a kong's fourth on top; reversed for the
  // top and right seats.
  try {
    const bool reversed = s == 1 || s == 2;
    for (int mm = 0; mm < m_nMeldCount; ++mm) {
      const int m = reversed ? m_nMeldCount - 1 - mm : mm;
      for (int jj = 0; jj < 3; ++jj) PaintAtRest(m_apMeld[m][reversed ? 2 - jj : jj], dc);
      PaintAtRest(m_apMeld[m][3], dc);
    }
  } catch (...) {
  }
  try {
    const bool reversed = s == 1 || s == 2;
    for (int ii = 0; ii < m_nHandCount; ++ii) PaintAtRest(m_apHand[reversed ? m_nHandCount - 1 - ii : ii], dc);
  } catch (...) {
  }
  try {
    const int cell = StateIconCell();
    const ThemeRect& rc = theme->MainWnd.rcState[s];
    if (cell >= 0 && rc.Width() > 0)
      theme->TransparentBlt(dc, rc.left, rc.top, rc.Width(), rc.Height(), theme->Bitmap(TI_STATE), cell * rc.Width(),
                            0, KEY);
  } catch (...) {
  }
  // Flowers as icons: the mask half (right) with AND, the picture half
  // (left) with OR.
  int x = 0, y = 0, dx = 0, dy = 0;
  FlowerStart(&x, &y, &dx, &dy);
  try {
    HBITMAP flower = theme->Bitmap(TI_FLOWER);
    const ThemeRect& rc = theme->MainWnd.rcFlower[s];
    for (int i = 0; i < m_nFlowerCount && flower; ++i) {
      theme->BitBlt(dc, x, y, rc.Width(), rc.Height(), flower, rc.Width(), 0, SRCAND);
      theme->BitBlt(dc, x, y, rc.Width(), rc.Height(), flower, 0, 0, SRCPAINT);
      x += dx;
      y += dy;
    }
  } catch (...) {
  }
  // The props object's effects on this seat.
  try {
    const int n = m_pFrame->GetTargetEffectCount(s);
    int ux = 0, uy = 0;
    SeatStepDirection(s, &ux, &uy);
    for (int i = 0; i < n; ++i) {
      const int effect = m_pFrame->GetTargetEffect(s, i);
      ThemeImageId strip = effect == PROP_EFFECT_DOUBLE ? TI_DOUBLESTATE
                                                        : (effect == PROP_EFFECT_TORTOISE ? TI_TORTOISESTATE : TI_COUNT);
      if (strip == TI_COUNT) continue;
      theme->TransparentBlt(dc, x, y, SEAT_EFFECT_ICON_SIZE, SEAT_EFFECT_ICON_SIZE, theme->Bitmap(strip),
                            s * SEAT_EFFECT_ICON_SIZE, 0, KEY);
      x += ux * SEAT_EFFECT_ICON_STEP;
      y += uy * SEAT_EFFECT_ICON_STEP;
    }
  } catch (...) {
  }
}

void CMahJongClientPlayer::PaintInfo(HDC dc) {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || !dc) return;
  const int s = Seat();
  const ThemeRect& av = theme->MainWnd.rcAvatar[s];
  const int w = av.Width(), h = av.Height();
  if (w <= 0 || h <= 0) return;
  CSpriteLock sprites(m_pFrame);  // the theme's DCs
  // The avatar on a copy of the table picture, blended with its alpha.
  HDC scratch = theme->m_hScratchDC;
  theme->BitBlt(scratch, 0, 0, w, h, theme->Bitmap(TI_MAINBACK), av.left, av.top, SRCCOPY);
  if (!m_pFrame->DrawAvatar(m_nSeat, scratch, w, h)) return;
  BLENDFUNCTION blend = {AC_SRC_OVER, 0, static_cast<BYTE>(m_nAvatarAlpha > 255 ? 255 : m_nAvatarAlpha), 0};
  ::AlphaBlend(dc, av.left, av.top, w, h, scratch, 0, 0, w, h, blend);

  // The names: one line for the top and bottom seats, two for the sides.
  char name[24], id[24], line[64];
  CopyField(name, m_szName, sizeof m_szName);
  CopyField(id, m_szUserId, sizeof m_szUserId);
  HGDIOBJ oldFont = SelectObject(dc, theme->m_hFont);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, NAME_COLOUR);
  const char* lines[2] = {line, name};
  int nLines = 1;
  if (s == 1 || s == 3) {
    std::snprintf(line, sizeof line, "%s[%s]", name, id);
  } else {
    std::snprintf(line, sizeof line, "[%s]", id);
    nLines = 2;
  }
  SIZE extent[2] = {};
  int total = 0;
  for (int i = 0; i < nLines; ++i) {
    GetTextExtentPoint32A(dc, lines[i], static_cast<int>(std::strlen(lines[i])), &extent[i]);
    total += extent[i].cy;
  }
  int ty = s == 1 ? av.top - 2 - total : av.bottom + 2;
  for (int i = 0; i < nLines; ++i) {
    int tx = av.left + (w - extent[i].cx) / 2;
    if (tx < 0) tx = 0;
    TextOutA(dc, tx, ty, lines[i], static_cast<int>(std::strlen(lines[i])));
    ty += extent[i].cy;
  }
  SetTextColor(dc, oldColour);

  // The seat's wind.
  if (m_nSeatWind >= 0 && m_nSeatWind <= 3) {
    const ThemeRect& rc = theme->MainWnd.rcDoorWind[s];
    theme->TransparentBlt(dc, rc.left, rc.top, rc.Width(), rc.Height(),
                          theme->Bitmap(static_cast<ThemeImageId>(TI_WIND0 + s)), m_nSeatWind * rc.Width(), 0, KEY);
  }

  int width = 0, height = 0;
  m_pFrame->GetWindowSize(&width, &height);
  const int step = width > 800 ? 12 : 16;
  int ux = 0, uy = 0;
  SeatStepDirection(s, &ux, &uy);
  // The multiplier, turned to face the seat's player.
  const TABLE_INFO* table = m_pFrame->GetTableInfo();
  if (table && (table->nFlags & TABLE_FLAG_SEAT_DRAWING) && m_nMultiplier >= 0) {
    char format[32], text[48];
    LoadText(IDS_MULTIPLIER, format, sizeof format);
    std::snprintf(text, sizeof text, format[0] ? format : "x%d", m_nMultiplier);
    const ThemeRect& rc = theme->MainWnd.rcMultiple[s];
    int mx = rc.left, my = rc.top;
    // One step back along the seat's row when there is no countdown.
    if (!m_nBankerCountdown) {
      mx -= ux * step;
      my -= uy * step;
    }
    HFONT font = SeatFont(22, 300, s, theme->m_bWin9x ? IDS_MULTIPLIER_FONT_9X : IDS_MULTIPLIER_FONT);
    if (font) {
      SelectObject(dc, font);
      SetTextColor(dc, MULTIPLIER_COLOUR);
      // Measured unturned: the box the turned text takes in the rectangle.
      SIZE size = {};
      SelectObject(dc, theme->m_hFont);
      HFONT flat = SeatFont(22, 300, 3, theme->m_bWin9x ? IDS_MULTIPLIER_FONT_9X : IDS_MULTIPLIER_FONT);
      if (flat) {
        SelectObject(dc, flat);
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        SelectObject(dc, font);
        DeleteObject(flat);
      } else {
        SelectObject(dc, font);
      }
      const POINT at = TurnedOrigin(s, mx, my, size.cx, size.cy);
      TextOutA(dc, at.x, at.y, text, static_cast<int>(std::strlen(text)));
      SelectObject(dc, theme->m_hFont);
      DeleteObject(font);
    }
  }
  // The banker's countdown: its label, then the number along the turned line.
  if (m_nBankerCountdown) {
    char label[32], number[16];
    LoadText(IDS_BANKER_COUNT, label, sizeof label);
    std::snprintf(number, sizeof number, "%u", m_nBankerCountdown);
    HFONT font = SeatFont(12, 400, s, IDS_BANKER_FONT);
    HFONT flat = SeatFont(12, 400, 3, IDS_BANKER_FONT);
    if (font && flat) {
      SetTextColor(dc, MULTIPLIER_COLOUR);
      SIZE label_size = {}, number_size = {};
      SelectObject(dc, flat);
      GetTextExtentPoint32A(dc, label, static_cast<int>(std::strlen(label)), &label_size);
      GetTextExtentPoint32A(dc, number, static_cast<int>(std::strlen(number)), &number_size);
      SelectObject(dc, font);
      const int along = label_size.cx + (m_nBankerCountdown < 10 ? 4 : 1);
      const ThemePoint pt = theme->MainWnd.ptEastWin[s];
      const POINT at = TurnedOrigin(s, pt.x, pt.y, along + number_size.cx, label_size.cy);
      TextOutA(dc, at.x, at.y, label, static_cast<int>(std::strlen(label)));
      // The text runs right for the bottom seat, up for the right, left for
      // the top and down for the left (the font's turn).
      const int rx[4] = {0, -1, 0, 1}, ry[4] = {1, 0, -1, 0};
      TextOutA(dc, at.x + rx[s] * along, at.y + ry[s] * along, number, static_cast<int>(std::strlen(number)));
      SelectObject(dc, theme->m_hFont);
    }
    if (font) DeleteObject(font);
    if (flat) DeleteObject(flat);
  }
  SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldColour);
}

uint32_t CMahJongClientPlayer::ShowPlayerEffect() {
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme) return 0;
  return StartPlayerEffect(GifFirstDelayValue(theme->Animation(TI_AWARD2)));
}

int CMahJongClientPlayer::DrawAnim(HDC dc, ANIM_RECORD* record) {
  if (!record || record->nKind != ANIM_KIND_PLAYER_EFFECT) return 0;
  CGameTheme* theme = m_pFrame ? m_pFrame->GetTheme() : nullptr;
  if (!theme || !dc) return 0;
  const uint32_t delay = GifFirstDelayValue(theme->Animation(TI_AWARD2));
  if (!delay) return 0;  // a zero first delay draws nothing
  const int frame = static_cast<int>((record->nFrame > 0 ? record->nFrame - 1 : 0) % delay);
  int x = 0, y = 0;
  PlayerEffectPos(&x, &y);
  theme->DrawImageFrame(dc, theme->Animation(TI_AWARD2), theme->AnimationAlpha(TI_AWARD2), frame, x, y);
  return 1;
}
