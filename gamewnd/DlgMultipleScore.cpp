/*
 * Presents an offer held by m_model and reports the answer to the frame. ShowChoice loads the
 * offer, sets up the buttons and the prompt and starts a one-second timer. A button click through
 * OnCommand and the end of the countdown in OnTimer meet in OnChoice, which sends only if the
 * model accepts the choice and then closes the panel. Draw takes the countdown and the flagged
 * button from the model, so any change there shows at the next redraw.
 */
#include "gamewnd/DlgMultipleScore.h"

#include <cstring>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "mahjong/MahJongPlayer.h"
#include "res/resource.h"

BEGIN_MESSAGE_MAP(CDlgMultipleScore, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgMultipleScore::~CDlgMultipleScore() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDlgMultipleScore::Create() { return CreatePopup("MultipleScore"); }

// The theme's rectangle is relative to the frame, but a pop-up is placed on the screen, so the
// corner is converted first.
void CDlgMultipleScore::MoveToTheme(BOOL repaint) {
  const ThemeRect& r = m_pFrame->GetTheme()->MultipleScore.rcWnd;
  POINT at = {r.left, r.top};
  if (CWnd* frame = m_pFrame->GetFrameWnd()) frame->ClientToScreen(&at);
  MoveWindow(at.x, at.y, r.Width(), r.Height(), repaint);
}

int CDlgMultipleScore::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CDlgMultipleScore::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  MoveToTheme(FALSE);
  {
    CSpriteLock lock(m_pFrame);
    theme->SetWindowRgnFromBitmap(m_hWnd, theme->Bitmap(TI_MULTIPLESCORE), 20, RGB(255, 0, 255));
  }
  // Only logged: the window is still created, and Draw returns early while the image is not valid.
  if (!EnsureBackImage()) g_LogFile.Log("CreateCompatibleBitmap Error!");
  for (int i = 0; i < MULTIPLE_BUTTONS; ++i) {
    CSkinButton& b = m_aButton[i];
    // The ids run on from MULTIPLE_ID_FIRST so that OnCommand can recover the index by
    // subtraction. Without WS_VISIBLE the buttons stay hidden until ShowChoice.
    if (!b.Create("", WS_CHILD | BS_OWNERDRAW, *AsRect(theme->MultipleScore.rcButton[i]), this, MULTIPLE_ID_FIRST + i))
      return -1;
    b.SetBitmap(theme->Bitmap(TI_MULTIPLESCOREBTN), 4, 0, 250);
    b.EnableWindow(FALSE);
  }
  return 0;
}

void CDlgMultipleScore::OnDestroy() {
  KillTimer(1);
  m_back.Free();
  if (m_hFont) ::DeleteObject(m_hFont);
  // Cleared so that ShowChoice builds a new font if the window is created again.
  m_hFont = NULL;
  CGameWnd::OnDestroy();
}

void CDlgMultipleScore::ShowChoice(uint32_t offer, int32_t seconds) {
  if (!m_hWnd) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again: chair -1 becomes 3, and 6 becomes 2.
  const PLAYER_INFO* own = m_pFrame->GetPlayerInfo(((m_pFrame->GetLaunchChair() % 4) + 4) % 4);
  // When there is no player info for the own chair, 10 stands in for nKept.
  m_model.Offer(offer, seconds, own ? own->nKept : 10);
  if (!m_hFont) {
    LOGFONTA lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = CSkinButton::IsWindows9x() ? 22 : 18;
    lf.lfWeight = 1000;
    std::strcpy(lf.lfFaceName, "Arial");
    m_hFont = ::CreateFontIndirectA(&lf);
  }
  for (int i = 0; i < MULTIPLE_BUTTONS; ++i) {
    const MULTIPLE_BUTTON& b = m_model.Button(i);
    // A disabled button keeps its earlier label; only its enabled and shown states are updated.
    if (b.bEnabled) m_aButton[i].SetText(b.label.c_str(), m_hFont, 0xE9CA80);
    m_aButton[i].EnableWindow(b.bEnabled);
    m_aButton[i].ShowWindow(b.bShown ? SW_SHOW : SW_HIDE);
  }
  CString format;
  format.LoadString(IDS_MULTIPLE_PROMPT);
  const MULTIPLE_OFFER& o = m_model.CurrentOffer();
  // The prompt shows the base doubled nCurrent times, so base 100 with nCurrent 3 gives 800. The
  // product is formed in 64 bits and narrowed to int only for the format.
  m_strPrompt.Format(format, int(int64_t(o.nBase) * (int64_t(1) << o.nCurrent)));
  m_ptPrompt = POINT{theme->MultipleScore.ptTip.x, theme->MultipleScore.ptTip.y};
  MoveToTheme(TRUE);
  ShowWindow(SW_SHOW);
  // Reusing id 1 restarts the second if an earlier offer was still counting.
  SetTimer(1, 1000);
  Redraw();
}

void CDlgMultipleScore::Send(int index) {
  const std::vector<uint8_t> msg = CMultipleScoreModel::Message(((m_pFrame->GetLaunchChair() % 4) + 4) % 4, index);
  m_pFrame->SendGameMsg(msg.data());
}

void CDlgMultipleScore::OnChoice(int index) {
  // What goes out is the model's stored choice. The panel closes below even when the model refuses
  // and nothing is sent.
  if (m_model.Choose(index)) Send(m_model.Choice());
  for (CSkinButton& b : m_aButton) {
    if (!b.m_hWnd) continue;
    b.ShowWindow(SW_HIDE);
    b.EnableWindow(FALSE);
  }
  CWnd* frame = m_pFrame->GetFrameWnd();
  // Brings a minimised frame back without giving it the activation.
  if (frame && frame->m_hWnd && frame->IsIconic()) frame->ShowWindow(SW_SHOWNOACTIVATE);
  if (m_hWnd) {
    ShowWindow(SW_HIDE);
    KillTimer(1);
  }
  m_pFrame->ShowTip(NULL, 0, 0, 0);
}

// Answers with the default if the model allows it, and leaves the window and its timer as they
// are.
void CDlgMultipleScore::SendDefault() {
  if (m_model.TakeDefault()) Send(m_model.Choice());
}

// Just the buttons hold a theme bitmap of their own; Draw fetches the rest from the theme each
// time.
void CDlgMultipleScore::ApplyTheme(CGameTheme* theme) {
  if (!theme) return;
  for (CSkinButton& b : m_aButton)
    if (b.m_hWnd) b.SetBitmap(theme->Bitmap(TI_MULTIPLESCOREBTN), 4, 0, 250);
}

BOOL CDlgMultipleScore::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= MULTIPLE_ID_FIRST && id < MULTIPLE_ID_FIRST + MULTIPLE_BUTTONS) {
    // Id 142, for example, is index 2.
    OnChoice(id - MULTIPLE_ID_FIRST);
    return TRUE;
  }
  return CGameWnd::OnCommand(wParam, lParam);
}

void CDlgMultipleScore::OnTimer(UINT nIDEvent) {
  if (nIDEvent != 1) return CGameWnd::OnTimer(nIDEvent);
  // At the end of the countdown the model's current choice takes the same path as a click.
  if (m_model.Tick()) {
    OnChoice(m_model.Choice());
    KillTimer(1);
  }
  Draw();
  Invalidate(FALSE);
}

void CDlgMultipleScore::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeMultipleScoreKeys& k = theme->MultipleScore;
  CSpriteLock lock(m_pFrame);
  HDC dc = m_back.m_hDC;
  theme->BitBlt(dc, 0, 0, k.rcWnd.Width(), k.rcWnd.Height(), theme->Bitmap(TI_MULTIPLESCORE), 0, 0, SRCCOPY);
  const int w = k.rcTimer.Width(), h = k.rcTimer.Height(), s = m_model.Seconds();
  HBITMAP digits = theme->Bitmap(TI_TIMERNUMBER);
  // The strip holds the digits side by side, each as wide as rcTimer: 37 seconds at width 10
  // copies from x 30, then from x 70. The second digit starts at rcTimer.right. The seconds must
  // lie within 0 to 99, or the copy reads outside the strip.
  theme->BitBlt(dc, k.rcTimer.left, k.rcTimer.top, w, h, digits, (s / 10) * w, 0, SRCCOPY);
  theme->BitBlt(dc, k.rcTimer.right, k.rcTimer.top, w, h, digits, (s % 10) * w, 0, SRCCOPY);
  const int c = m_model.Choice();
  if (c >= 0 && c < MULTIPLE_BUTTONS) {
    const ThemeRect& b = k.rcButton[c];
    const ThemeRect& d = k.rcFlagDistance;
    // rcFlagDistance is an offset for each edge, not a rectangle: a button from 40 to 90 with
    // offsets -4 and 4 gets a flag from 36 to 94.
    const int l = b.left + d.left, t = b.top + d.top, r = b.right + d.right, bt = b.bottom + d.bottom;
    theme->BitBlt(dc, l, t, r - l, bt - t, theme->Bitmap(TI_AUTOFLAG), 0, 0, SRCCOPY);
  }
  HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hFont);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, 0xE0C79B);
  ::TextOutA(dc, m_ptPrompt.x, m_ptPrompt.y, m_strPrompt, m_strPrompt.GetLength());
  ::SelectObject(dc, oldFont);
}
