/*
 * Turns award messages into two lines of text and up to three running animations, composed in the
 * off-screen image m_back. ShowAward decodes a message, updates the lines it affects and, for a
 * fan, the clickable name and its tooltip. StartBlink starts one of timers 1 to 3, each with its
 * own slot in m_anCounter, where a negative value means idle. OnTimer advances the slot, and Draw
 * rebuilds the picture from this stored state and the current theme.
 */
#include "gamewnd/DlgAward.h"

#include <cstdio>

#include "base/LogFile.h"
#include "base/MsgBody.h"
#include "client/GameTheme.h"
#include "mahjong/MahJongTile.h"
#include "res/resource.h"

namespace {
const int kWidth = 150, kHeight = 125;

std::string Resource(int id) {
  CString s;
  s.LoadString(UINT(id));
  return std::string(s);
}

std::string LongTileName(uint32_t code) {
  CMahJongTile tile(nullptr);
  // Only the low 16 bits name the tile: 0x00120034 is looked up as 0x0034.
  tile.SetCode(code & 0xFFFF);
  return tile.m_szLongName;
}
}  // namespace

BEGIN_MESSAGE_MAP(CDlgAward, CGameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CDlgAward::~CDlgAward() {
  // Destroyed here, while the object is still a CDlgAward, so that this class's OnDestroy handles
  // the message.
  if (m_hWnd) DestroyWindow();
  if (m_hPicture) ::DeleteObject(m_hPicture);
}

BOOL CDlgAward::Create() {
  // An empty rectangle is enough, as ShowAward moves the window to the theme's place.
  const RECT none = {0, 0, 0, 0};
  return CreateChild("Award", none, 0);
}

int CDlgAward::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CGameWnd::OnCreate(lpCreateStruct) == -1) {
    g_LogFile.Log("【CDlgAward::OnCreate】call CWnd::OnCreate() failed");
    return -1;
  }
  // The image has a fixed size whatever the theme's rectangle, and drawing beyond it is clipped.
  // Returning -1 makes the window creation fail.
  return m_back.Create(kWidth, kHeight) ? 0 : -1;
}

void CDlgAward::OnDestroy() {
  // Killing a timer that is not running does no harm, so all three ids are tried.
  for (int id = 1; id <= 3; ++id) KillTimer(id);
  m_back.Free();
  CGameWnd::OnDestroy();
}

void CDlgAward::ShowAward(const CQMMessage& msg) {
  AWARD_BODY a;
  if (!m_hWnd || !ReadAwardBody(msg.Body(), msg.BodySize(), &a)) {
    if (msg) QMLogBadBody("CDlgAward::ShowAward", msg, "short award");
    return;
  }
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeAwardKeys& k = theme->Award;
  MoveWindow(AsRect(k.rcWnd), FALSE);
  const AWARD_TEXTS t = AwardTexts(a, Resource, LongTileName);
  // A line is replaced only when its flag is set; otherwise it keeps the text and number of an
  // earlier award.
  if (t.bFirst) {
    m_strFirst = t.first;
    m_nFirst = a.nValue;
  }
  if (t.bSecond) {
    m_strSecond = t.second;
    m_nSecond = a.nValue;
  }
  if (a.nKind == 0 && t.nFan >= 0) {
    m_nFan = t.nFan;
    char path[64];
    // Padded to three digits and relative to the working directory: fan 7 gives
    // .\help\fan_007.gif.
    std::snprintf(path, sizeof path, ".\\help\\fan_%03d.gif", m_nFan);
    // The panel owns the bitmap, so the old one is deleted before its handle is overwritten.
    if (m_hPicture) ::DeleteObject(m_hPicture);
    m_hPicture = theme->LoadImageFile(path);
    SIZE extent = {0, 0};
    HGDIOBJ old = ::SelectObject(m_back.m_hDC, theme->m_hFont);
    ::GetTextExtentPoint32A(m_back.m_hDC, m_strFirst.c_str(), int(m_strFirst.size()), &extent);
    ::SelectObject(m_back.m_hDC, old);
    // The measured name becomes the area for both the tooltip and the click in OnLButtonDown.
    m_rcFan = RECT{k.ptRequest1.x, k.ptRequest1.y, k.ptRequest1.x + extent.cx, k.ptRequest1.y + extent.cy};
    // If the picture didn't load, the tooltip shows a fixed text instead.
    if (m_hPicture)
      m_pFrame->UpdateTool(m_hWnd, 0, &m_rcFan, m_hPicture, NULL);
    else
      m_pFrame->AddToolRect(m_hWnd, 0, &m_rcFan, Resource(IDS_AWARD_NO_PICTURE).c_str(), NULL);
  }
  if (t.bRemoveTools) m_pFrame->RemoveWindowTools(m_hWnd, -1);
  ShowWindow(SW_SHOW);
  Redraw();
}

void CDlgAward::StartBlink(const CQMMessage& msg) {
  AWARD_BODY a;
  if (!ReadAwardBody(msg.Body(), msg.BodySize(), &a)) {
    if (msg) QMLogBadBody("CDlgAward::StartBlink", msg, "short award");
    return;
  }
  // A zero value selects with -1 instead of the award's kind.
  StartBlinkTimer(a.nValue ? a.nKind : -1);
}

void CDlgAward::StartBlinkTimer(int selector) {
  if (!m_hWnd) return;
  // The timer must be 1 to 3, as timer - 1 indexes the counters.
  const int timer = AwardTimerOfSelector(selector);
  // Back to 0, so a blink already running starts over; SetTimer with the same id replaces the old
  // timer.
  m_anCounter[timer - 1] = 0;
  SetTimer(timer, 200);
}

void CDlgAward::Reset() {
  m_strFirst.clear();
  m_strSecond.clear();
  m_nFirst = m_nSecond = 0;
  m_rcFan = RECT{0, 0, 0, 0};
  // A negative fan also switches off the help click.
  m_nFan = -1;
  if (m_hWnd) ShowWindow(SW_HIDE);
}

// Timers 1 and 2 share one animation, timer 3 has its own. A missing or empty image gives 0, which
// Draw skips before it would divide by it.
int CDlgAward::Frame0Delay(int timer) {
  CQMGifImage* image = m_pFrame->GetTheme()->Animation(timer == 3 ? TI_AWARD2 : TI_AWARD0);
  return image && image->GetFrameCount(0) ? int(image->GetFrameDelay(0)) : 0;
}

void CDlgAward::OnTimer(UINT nIDEvent) {
  if (nIDEvent < 1 || nIDEvent > 3) return CGameWnd::OnTimer(nIDEvent);
  int& c = m_anCounter[nIDEvent - 1];
  c = AwardBlinkStep(int(nIDEvent), c, Frame0Delay(int(nIDEvent)));
  // A negative step ends the blink; the redraw that follows wipes its last frame.
  if (c < 0) KillTimer(nIDEvent);
  Redraw();
}

void CDlgAward::OnLButtonDown(UINT nFlags, CPoint point) {
  const POINT p = {point.x, point.y};
  // The base class gets the click as well, whether or not it opened the help.
  if (m_nFan >= 0 && ::PtInRect(&m_rcFan, p)) m_pFrame->ShowHelpTopic(m_nFan);
  CGameWnd::OnLButtonDown(nFlags, point);
}

void CDlgAward::Draw() {
  if (!m_back.IsValid()) return;
  CGameTheme* theme = m_pFrame->GetTheme();
  const ThemeAwardKeys& k = theme->Award;
  CSpriteLock lock(m_pFrame);
  HDC dc = m_back.m_hDC;
  theme->BitBlt(dc, 0, 0, k.rcWnd.Width(), k.rcWnd.Height(), theme->Bitmap(TI_AWARDWND), 0, 0, SRCCOPY);
  HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hBold12Font);
  ::SetBkMode(dc, TRANSPARENT);
  char buf[512];
  ::SetTextColor(dc, 0xCAEA6A);
  ::TextOutA(dc, k.ptRequest1.x, k.ptRequest1.y, m_strFirst.c_str(), int(m_strFirst.size()));
  ::SetTextColor(dc, 0x00D2FF);
  int n = std::snprintf(buf, sizeof buf, "%d", m_nFirst);
  ::TextOutA(dc, k.ptAward1.x, k.ptAward1.y, buf, n);
  ::SetTextColor(dc, 0xCAEA6A);
  ::TextOutA(dc, k.ptRequest2.x, k.ptRequest2.y, m_strSecond.c_str(), int(m_strSecond.size()));
  CString second;
  second.LoadString(IDS_AWARD_VALUE);
  // The resource string is itself the printf format, so it must hold exactly one int conversion.
  std::snprintf(buf, sizeof buf, second, m_nSecond);
  ::SetTextColor(dc, 0x00D2FF);
  ::TextOutA(dc, k.ptAward2.x, k.ptAward2.y, buf, int(strlen(buf)));
  ::SelectObject(dc, oldFont);
  for (int timer = 1; timer <= 3; ++timer) {
    const int c = m_anCounter[timer - 1];
    const int delay = Frame0Delay(timer);
    if (c < 0 || delay <= 0) continue;
    const ThemeImageId id = timer == 3 ? TI_AWARD2 : TI_AWARD0;
    CQMGifImage* image = theme->Animation(id);
    // Centres the image on the number's y: at y 60 a height of 20 starts at 50. Timer 1 belongs to
    // the first number, 2 and 3 to the second.
    const int y = (timer == 1 ? k.ptAward1.y : k.ptAward2.y) - image->m_nHeight / 2;
    // The counter wraps at the delay, so counter 7 with delay 5 passes 2.
    theme->DrawImageFrame(dc, image, theme->AnimationAlpha(id), c % delay, k.ptAward1.x, y);
  }
}
