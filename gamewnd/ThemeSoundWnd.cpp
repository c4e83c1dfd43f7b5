/*
 * Joins CThemeSoundModel to a pop-up panel with seven page buttons, a scroll bar and a switch.
 * SetPage fills m_page from the model and passes its size to the bar; drawing, hit testing and
 * clicks then find a phrase from m_page and the bar's position. The bar reports its moves through
 * WM_SKINSCROLL, which only causes a redraw. Ids and types are loaded once in OnCreate, but phrase
 * texts are read from the file at each drawing. The history is loaded in OnCreate and written back
 * in OnDestroy.
 */
#include "gamewnd/ThemeSoundWnd.h"

#include <cstring>

#include "base/LogFile.h"
#include "client/GameMsgBuild.h"
#include "client/GameProtocol.h"
#include "client/GameTheme.h"
#include "mahjong/MahJongPlayer.h"
#include "res/resource.h"

namespace {

const COLORREF TEXT_COLOUR = 0xEEE1CD;
const COLORREF BRUSH_COLOURS[3] = {0xE1B300, 0xB0C562, 0xC88C22};
const int HISTORY_BUFFER = THEME_SOUND_HISTORY_CHARS + 1;

}  // namespace

BEGIN_MESSAGE_MAP(CThemeSoundWnd, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_SKINSCROLL, OnScrollPos)
  ON_COMMAND_RANGE(IDC_THEMESOUND_PAGE0, IDC_THEMESOUND_PAGE0 + 6, OnPage)
  ON_COMMAND(IDC_THEMESOUND_SWITCH, OnToggleThemeSound)
END_MESSAGE_MAP()

CThemeSoundWnd::CThemeSoundWnd(IClientFrame* pFrame)
    : CGameWnd(pFrame),
      m_scrollBar(TRUE),
      m_nWidth(0),
      m_nHeight(0),
      m_nRowWidth(0),
      m_nRowHeight(0),
      m_nHoverRow(-1),
      m_nCurrentPage(0),
      m_strPhraseFile(SoundPhraseFile(0)) {
  m_ahBrush[0] = m_ahBrush[1] = m_ahBrush[2] = NULL;
  InitializeCriticalSection(&m_paintLock);
}

CThemeSoundWnd::~CThemeSoundWnd() {
  // The window must go while this object is still whole: OnDestroy saves the history from m_model,
  // and OnPaint needs the lock until the window is gone. In the base destructor the message map of
  // this class would no longer be reached.
  if (m_hWnd) DestroyWindow();
  DeleteCriticalSection(&m_paintLock);
}

void GetSoundPhraseText(CString& text, int phrase, int scheme) {
  const std::string path = SoundPhraseFile(scheme);
  CWinThemeProfile file(path.c_str());
  text = GetSoundPhraseText(file, (uint32_t)phrase).c_str();
}

BOOL CThemeSoundWnd::Create() { return CreatePopup("ThemeSoundWnd"); }

void CThemeSoundWnd::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

int CThemeSoundWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CThemeSoundWnd::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeSoundWndKeys& k = theme->ThemeSoundWnd;
  BITMAP bm;
  if (!::GetObjectA(theme->Bitmap(TI_THEMESOUNDWND), sizeof bm, &bm)) return -1;
  m_nWidth = bm.bmWidth;
  m_nHeight = bm.bmHeight;
  // Without the line picture the height stays 0, and then Draw paints no rows and HitTestRow finds
  // none.
  m_nRowHeight = ::GetObjectA(theme->Bitmap(TI_THEMESOUNDLINE01), sizeof bm, &bm) ? bm.bmHeight : 0;
  m_nRowWidth = k.rcInnerWnd.right - k.rcInnerWnd.left;
  // The window, its shape and its back image from the picture.
  if (!ShapeToBitmap(theme->Bitmap(TI_THEMESOUNDWND), 20)) return -1;
  // These settings stay with the back image's DC, so Draw does not repeat them.
  SetBkMode(m_back.m_hDC, TRANSPARENT);
  SetTextColor(m_back.m_hDC, TEXT_COLOUR);
  SelectObject(m_back.m_hDC, theme->m_hFont);

  CWinThemeProfile file(m_strPhraseFile.c_str());
  m_model.LoadPhrases(file);

  if (!m_scrollBar.Create(this, *AsRect(k.rcScrollBar), IDC_THEMESOUND_SCROLLBAR, theme)) return -1;
  // Only whole rows count: an area 230 high with rows of 25 gives a page of 9, though Draw also
  // paints the tenth, partial row. An area lower than one row gives 0, which SetRange would
  // refuse, hence the minimum of 1 below.
  const int page = m_nRowHeight > 0 ? (k.rcInnerWnd.bottom - k.rcInnerWnd.top) / m_nRowHeight : 1;
  m_scrollBar.SetRange(page > 0 ? page : 1, (int)m_model.m_phrases.size());

  for (int i = 0; i < 3; ++i) m_ahBrush[i] = CreateSolidBrush(BRUSH_COLOURS[i]);
  if (!m_ahBrush[0] || !m_ahBrush[1]) return -1;

  for (int i = 0; i < 7; ++i) {
    CRect r(k.ptBtn[i].x, k.ptBtn[i].y, k.ptBtn[i].x + 1, k.ptBtn[i].y + 1);
    if (!m_aPageButton[i].Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, IDC_THEMESOUND_PAGE0 + i))
      return -1;
  }
  if (!m_btnSwitch.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, *AsRect(k.rcChatSwitch), this,
                          IDC_THEMESOUND_SWITCH))
    return -1;
  // Comes after the buttons are created, since ApplyTheme passes over a button that has no window.
  ApplyTheme(theme);

  char history[HISTORY_BUFFER];
  m_pFrame->GetProfileText("", "History", "", history, sizeof history);
  // Needs the phrase file, because a saved id that has no type there is dropped from the history.
  m_model.LoadHistory(history, file);
  return 0;
}

void CThemeSoundWnd::ApplyTheme(CGameTheme* theme) {
  if (!theme) return;
  const int first0[4] = {0, 0, 0, 0}, ones[4] = {1, 1, 1, 1};
  for (int i = 0; i < 7; ++i) {
    if (!m_aPageButton[i].m_hWnd) continue;
    m_aPageButton[i].SetBitmap(theme->Bitmap(ThemeImageId(TI_THEMESOUNDBTN1 + i)), 2, 0, 0);
    const int sel[4] = {1, 1, 1, 1};
    // All four states get the same cell, so a page button looks alike when hot or pressed: cell 1
    // marks the current page, cell 0 the others.
    m_aPageButton[i].SetStateOffsets(IDC_THEMESOUND_PAGE0 + i == m_nCurrentPage ? sel : first0, ones);
  }
  if (m_btnSwitch.m_hWnd) {
    m_btnSwitch.SetBitmap(theme->Bitmap(TI_CHATSWITCH), 8, 0, 250);
    ApplySwitchState();
  }
}

void CThemeSoundWnd::ApplySwitchState() {
  const SETTINGS_RECORD* s = m_pFrame->GetOptions();
  const bool on = s && s->ThemeSound;
  // The switch has two sets of four cells, each in the order normal, hot, pressed, disabled: 0 to
  // 3 for on, 4 to 7 for off.
  const int onFirst[4] = {0, 1, 2, 3}, offFirst[4] = {4, 5, 6, 7}, ones[4] = {1, 1, 1, 1};
  m_btnSwitch.SetStateOffsets(on ? onFirst : offFirst, ones);
  m_btnSwitch.Invalidate();
  CString tip;
  tip.LoadString(on ? IDS_VOICE_IS_ON : IDS_VOICE_IS_OFF);
  m_pFrame->AddTool(m_btnSwitch.m_hWnd, tip, NULL);
}

void CThemeSoundWnd::OnDestroy() {
  m_pFrame->WriteProfileText("", "History", m_model.SaveHistory().c_str());
  for (HBRUSH& b : m_ahBrush) {
    if (b) DeleteObject(b);
    b = NULL;
  }
  m_back.Free();
  CGameWnd::OnDestroy();
}

void CThemeSoundWnd::Show() {
  CWnd* frame = m_pFrame->GetFrameWnd();
  if (!m_hWnd || !frame || !frame->IsWindowVisible()) return;
  m_nHoverRow = -1;
  // Page 0 means none was chosen yet, so the first showing opens the full list. The history page
  // is filled again because a click adds to the model's history but not to m_page; the other pages
  // keep their list and scroll position.
  if (m_nCurrentPage == 0)
    SetPage(THEME_SOUND_PAGE_ALL);
  else if (m_nCurrentPage == THEME_SOUND_PAGE_HISTORY)
    SetPage(THEME_SOUND_PAGE_HISTORY);
  CPoint at(m_pFrame->GetTheme()->ThemeSoundWnd.ptWnd.x, m_pFrame->GetTheme()->ThemeSoundWnd.ptWnd.y);
  // The theme gives the place relative to the frame's client area, while a pop-up is placed in
  // screen coordinates.
  frame->ClientToScreen(&at);
  SetWindowPos(NULL, at.x, at.y, m_nWidth, m_nHeight, SWP_SHOWWINDOW | SWP_NOZORDER);
}

void CThemeSoundWnd::SetPage(int nCommand) {
  const int first0[4] = {0, 0, 0, 0}, first1[4] = {1, 1, 1, 1}, ones[4] = {1, 1, 1, 1};
  // Before the first page is set m_nCurrentPage is 0, outside 140 to 146, so there is no old
  // button to reset and the index stays within the array.
  if (m_nCurrentPage >= IDC_THEMESOUND_PAGE0 && m_nCurrentPage <= IDC_THEMESOUND_PAGE0 + 6)
    m_aPageButton[m_nCurrentPage - IDC_THEMESOUND_PAGE0].SetStateOffsets(first0, ones);
  if (nCommand >= IDC_THEMESOUND_PAGE0 && nCommand <= IDC_THEMESOUND_PAGE0 + 6)
    m_aPageButton[nCommand - IDC_THEMESOUND_PAGE0].SetStateOffsets(first1, ones);
  for (CSkinButton& b : m_aPageButton) b.Invalidate();
  m_page = m_model.FillPage(nCommand);
  // The rows visible at once do not depend on the page, so the bar's own value is passed back and
  // only the range changes. SetRange also returns a page with phrases to its top.
  const int page = m_scrollBar.Model().m_nPage > 0 ? m_scrollBar.Model().m_nPage : 1;
  m_scrollBar.SetRange(page, (int)m_page.size());
  m_nCurrentPage = nCommand;
  m_nHoverRow = -1;
  Redraw();
}

void CThemeSoundWnd::OnPage(UINT nID) {
  // Choosing the current page again would throw the list back to its first row.
  if ((int)nID != m_nCurrentPage) SetPage((int)nID);
}

void CThemeSoundWnd::OnToggleThemeSound() {
  SETTINGS_RECORD* s = m_pFrame->GetOptions();
  if (!s) return;
  // Changed in the record before ApplySwitchState, which reads the setting again to choose the
  // cells and the tip.
  s->ThemeSound = s->ThemeSound ? 0 : 1;
  m_pFrame->SaveSettings(s);
  ApplySwitchState();
}

void CThemeSoundWnd::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeSoundWndKeys& k = theme->ThemeSoundWnd;
  CWinThemeProfile file(m_strPhraseFile.c_str());
  CSpriteLock lock(m_pFrame);
  if (m_nRowHeight > 0) {
    // r is the index into the page, not the place on screen, so the stripes move with the phrases:
    // at position 3 the top row takes the second line picture.
    int r = m_scrollBar.GetPos();
    for (int y = k.rcInnerWnd.top; y < k.rcInnerWnd.bottom; y += m_nRowHeight, ++r) {
      theme->BitBlt(m_back.m_hDC, k.rcInnerWnd.left, y, m_nRowWidth, m_nRowHeight,
                    theme->Bitmap(r % 2 == 0 ? TI_THEMESOUNDLINE01 : TI_THEMESOUNDLINE02), 0, 0, SRCCOPY);
      // Rows past the last phrase still get their stripe, which also wipes what an earlier drawing
      // left there.
      if (r >= (int)m_page.size()) continue;
      if (r == m_nHoverRow) {
        const ThemeRect& s = k.rcSelect;
        theme->BitBlt(m_back.m_hDC, k.rcInnerWnd.left + s.left, y + s.top, s.right - s.left, s.bottom - s.top,
                      theme->Bitmap(TI_THEMESOUNDSELECT), 0, 0, SRCCOPY);
      }
      std::string text = GetSoundPhraseText(file, m_page[r]);
      RECT tr = {k.rcInnerWnd.left + k.rcSelect.right + 4, y, k.rcInnerWnd.right, y + m_nRowHeight};
      // DT_NOPREFIX draws an ampersand as it is instead of underlining the next character.
      DrawTextA(m_back.m_hDC, text.c_str(), -1, &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
  // The frame picture lies over the list.
  theme->TransparentBlt(m_back.m_hDC, 0, 0, m_nWidth, m_nHeight, theme->Bitmap(TI_THEMESOUNDWND), 0, 0,
                        RGB(255, 0, 255));
}

void CThemeSoundWnd::OnPaint() {
  EnterCriticalSection(&m_paintLock);
  CGameWnd::OnPaint();
  LeaveCriticalSection(&m_paintLock);
}

int CThemeSoundWnd::HitTestRow(CPoint point) const {
  return CThemeSoundModel::HitTestRow(m_pFrame->GetTheme()->ThemeSoundWnd.rcInnerWnd, m_nRowHeight,
                                      m_scrollBar.GetPos(), (int)m_page.size(), point.x, point.y);
}

void CThemeSoundWnd::OnLButtonDown(UINT, CPoint point) {
  int row = HitTestRow(point);
  const int seat = m_pFrame->GetLaunchChair() % 4;
  CMahJongPlayer* own = m_pFrame->GetPlayer(seat);
  // A click outside the phrases, or with no player at the seat, sends nothing, but the panel
  // closes all the same.
  if (row >= 0 && own) {
    uint32_t id = m_page[row];
    CMsgWriter msg = BuildVoicePhrase((uint32_t)seat, m_pFrame->GetLaunchUserName(), (uint32_t)own->m_nVoice, id);
    m_pFrame->SendGameMsg(msg.Data());
    m_model.AddHistory(id);
  }
  ShowWindow(SW_HIDE);
}

void CThemeSoundWnd::OnRButtonDown(UINT, CPoint) { ShowWindow(SW_HIDE); }

void CThemeSoundWnd::OnMouseMove(UINT, CPoint point) {
  int row = HitTestRow(point);
  // Moves within one row stop here, so the list is redrawn only when the highlight changes.
  if (row == m_nHoverRow) return;
  m_nHoverRow = row;
  Redraw();
}

BOOL CThemeSoundWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  int step = CThemeSoundModel::WheelStep(m_nCurrentPage, zDelta, m_scrollBar.GetPos());
  // The bar posts its WM_SKINSCROLL, which arrives only after this handler; the Redraw below shows
  // the new position without waiting for it.
  if (step != 0) m_scrollBar.Scroll(step, TRUE);
  Redraw();
  return TRUE;
}

LRESULT CThemeSoundWnd::OnScrollPos(WPARAM, LPARAM) {
  // Draw asks the bar for its position, so the row in wParam is not needed.
  Redraw();
  return 0;
}
