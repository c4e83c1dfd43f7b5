/*
 * Paints the table window in levels and adds an overlay while the application is inactive. Init
 * readies the layer and stores the owner before starting the thread that walks the canvas as a
 * sprite list, and the destructor stops that thread before anything else goes. The drawing
 * callbacks reach the theme and the game through the owner; the scene is handed on to the frame
 * and each sprite to its record's sink. Callbacks skip what they cannot draw yet, so a canvas
 * without a game shows just the table picture.
 */
#include "client/TableCanvas.h"

#include <exception>
#include <string>

#include "base/LogFile.h"
#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "client/IClientFrame.h"
#include "client/TableInfoPanel.h"
#include "framework/afxstr.h"

namespace {

const int LAUNCH_TEXT_FIELD = 20;  // the launch block's text after the user id
const int USER_ID_FIELD = 20;

// A null bitmap, or one GetObjectA cannot describe, gives 0 x 0, so callers may ask for the size
// before they test the handle.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm;
  SIZE s = {0, 0};
  if (bitmap && GetObjectA(bitmap, sizeof bm, &bm)) {
    s.cx = bm.bmWidth;
    s.cy = bm.bmHeight;
  }
  return s;
}

// nArgs must match the placeholders of the loaded string, since Format cannot check its arguments.
// With no arguments the string is taken as it is, so a percent sign in it stays.
CString LoadLine(const INFO_PANEL_LINE& line) {
  CString format, text;
  format.LoadString(line.nStringId);
  if (line.nArgs == 2)
    text.Format(format, int(line.anArg[0]), int(line.anArg[1]));
  else if (line.nArgs == 1)
    text.Format(format, int(line.anArg[0]));
  else
    text = format;
  return text;
}

}  // namespace

RENDER_LAYER_PARAM CTableCanvas::MakeParam(HWND wnd, IClientFrame* owner) {
  RENDER_LAYER_PARAM p = {wnd, FLAGS, WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT, owner};
  return p;
}

CTableCanvas::CTableCanvas() : m_pOwner(NULL), m_bAppActive(1) {}

CTableCanvas::~CTableCanvas() {
  // The thread walks this object's list and draws through its levels: it
  // ends before any part of the canvas goes.
  Uninit();
}

int CTableCanvas::Init(const RENDER_LAYER_PARAM* param) {
  // The order matters: the thread may call the drawing methods as soon as Start runs, so the
  // levels and m_pOwner have to be in place by then.
  if (!CBufferedLayer::Init(param)) return 0;
  m_pOwner = param->pOwner;
  return Start(this, 0);
}

CGameTheme* CTableCanvas::Theme() const { return m_pOwner ? m_pOwner->GetTheme() : NULL; }

void CTableCanvas::GetRect(RECT* rect) {
  if (!rect) return;
  CGameTheme* theme = Theme();
  if (!theme) {
    CBufferedLayer::GetRect(rect);
    return;
  }
  SetRect(rect, 0, 0, theme->MainWnd.rcChatDlg.left, HEIGHT);
}

void CTableCanvas::SetAppActive(bool active) {
  // Stored before the request, so the frame drawn in answer to it already reads the new state.
  m_bAppActive = active ? 1 : 0;
  Invalidate(LAYER_SPRITES);
}

void CTableCanvas::Present() {
  CGameTheme* theme = Theme();
  if (!IsAppActive() && theme) {
    HBITMAP overlay = theme->Bitmap(TI_NOTACTIVATETITLE);
    const SIZE s = BitmapSize(overlay);
    // Goes into the back buffer just before the swap, so it lies over everything drawn there
    // earlier.
    if (overlay) TransparentBlt(GetBackDC(), 0, 0, s.cx, s.cy, overlay, 0, 0, KEY);
  }
  SwapBuffers();
}

void CTableCanvas::DrawBackground(HDC dc, const RECT* area, const RECT*) {
  CGameTheme* theme = Theme();
  if (!theme || !dc || !area) return;
  // Only the size of area is used; the picture starts at 0, 0 in both source and target.
  theme->BitBlt(dc, 0, 0, area->right - area->left, area->bottom - area->top, theme->Bitmap(TI_MAINBACK), 0, 0,
                SRCCOPY);
  if (!m_pOwner->GetGame()) return;
  m_pOwner->PaintPlayersInfo(dc);
  // The first font replaced is kept and put back at the end, because GDI cannot properly delete a
  // theme font that is still selected into a device context.
  HGDIOBJ oldFont = SelectObject(dc, theme->m_hBold15Font);
  SetBkMode(dc, TRANSPARENT);
  if (!m_pOwner->IsTableStarted()) DrawInfoPanel(dc, theme);
  SelectObject(dc, theme->m_hFont);
  DrawCaption(dc, theme);
  SelectObject(dc, oldFont);
}

void CTableCanvas::DrawInfoPanel(HDC dc, CGameTheme* theme) {
  const TABLE_INFO* info = m_pOwner->GetTableInfo();
  if (!info) return;
  const ThemeRect& help = theme->MainWnd.rcMiniHelp;
  HBITMAP panel = theme->Bitmap(TI_MINIHELP);
  const SIZE s = BitmapSize(panel);
  if (panel) theme->TransparentBlt(dc, help.left, help.top, s.cx, s.cy, panel, 0, 0, KEY);

  SetTextColor(dc, INFO_TEXT_COLOUR);
  const ThemePoint first = theme->MainWnd.ptFirstText;
  const int w = theme->MainWnd.nLineWidth, h = theme->MainWnd.nLineHeight;
  char title[sizeof info->szTitle + 1];
  GetTableTitle(info, title, sizeof title);
  RECT measure = {0, 0, w, h};
  // DT_CALCRECT draws nothing: it sets measure.right to the title's width on a single line, which
  // may exceed w and then makes GetTitleBox choose the taller box.
  DrawTextA(dc, title, -1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const ThemeRect box = GetTitleBox(first, w, h, measure.right - measure.left);
  // FitTitle calls this for each shorter candidate; it answers the height of the text wrapped at
  // width w.
  const std::string shown = FitTitle(title, box.Height(), [&](const std::string& text) {
    RECT r = {0, 0, w, 0};
    DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return int(r.bottom);
  });
  RECT rc = {box.left, box.top, box.right, box.bottom};
  DrawTextA(dc, shown.c_str(), -1, &rc, DT_WORDBREAK | DT_VCENTER | DT_NOPREFIX);

  INFO_PANEL_LINE lines[INFO_PANEL_TEXT_LINES];
  GetInfoPanelLines(*info, lines);
  for (int i = 0; i < INFO_PANEL_TEXT_LINES; ++i) {
    const CString text = LoadLine(lines[i]);
    // Row 0 belongs to the title, hence i + 1: with first.y 100 and h 16 the rows start at 116,
    // 132, 148 and 164.
    TextOutA(dc, first.x, first.y + (i + 1) * h, text, text.GetLength());
  }
}

void CTableCanvas::DrawCaption(HDC dc, CGameTheme* theme) {
  char launch[LAUNCH_TEXT_FIELD + 1], user[USER_ID_FIELD + 1];
  CopyFieldText(m_pOwner->GetLaunchText(), LAUNCH_TEXT_FIELD, launch, sizeof launch);
  CopyFieldText(m_pOwner->GetUserId(), USER_ID_FIELD, user, sizeof user);
  const char* version = m_pOwner->GetVersionText();
  CString format, caption;
  format.LoadString(GetCaptionStringId(m_pOwner->IsLookOn()));
  // Both caption strings receive the same three texts in this order, so their placeholders must
  // agree.
  caption.Format(format, version ? version : "", launch, user);
  SetTextColor(dc, CAPTION_COLOUR);
  RECT rc = *AsRect(theme->MainWnd.rcCaption);
  DrawTextA(dc, caption, caption.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CTableCanvas::DrawScene(HDC dc, const RECT*, const RECT*) {
  if (!m_pOwner || !m_pOwner->GetGame()) return;
  // An exception ends the scene here with a log line and does not reach the calling layer code;
  // what was painted before it stays in the picture.
  try {
    m_pOwner->PaintGameScene(dc);
    m_pOwner->PaintMeldChoices(dc);
    m_pOwner->PaintTileHint(dc);
  } catch (const std::exception& e) {
    g_LogFile.Log("canvas: drawing the scene failed: %s", e.what());
  } catch (...) {
    g_LogFile.Log("canvas: drawing the scene failed");
  }
}

void CTableCanvas::DrawSprite(HDC dc, const RECT*, ANIM_RECORD* record) {
  if (record && record->pSink) record->pSink->DrawAnim(dc, record);
}
