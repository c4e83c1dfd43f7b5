/*
 * Runs the tooltip window on Win32: mouse messages passed to RelayEvent arm a show timer, OnTimer
 * looks the tool up again once the cursor has rested, and ShowTip sizes, shapes and shows one
 * reusable popup. ShowTip leaves its results in m_current and m_balloon, and PaintBalloon draws
 * from those two, so they must stay in step with the window's region. Create must succeed before a
 * tip can appear, since RelayEvent and ShowTip do nothing without a window.
 */
#include "client/ToolTipObj.h"

#include <cstring>

#include "base/LogFile.h"

const char* const CToolTipObj::CLASS_NAME = "ToolTipObjWnd";

namespace {

// The window system as the tool list sees it.
class CWin32ToolTree : public IToolWindowTree {
 public:
  explicit CWin32ToolTree(HWND tip) : m_hTip(tip) {}
  TOOL_WND WindowFromPoint(int x, int y) override {
    POINT pt = {x, y};
    return reinterpret_cast<TOOL_WND>(::WindowFromPoint(pt));
  }
  // Yields wnd itself when no visible child is at the point and null when the point is outside
  // wnd; both end FindTool's descent.
  TOOL_WND ChildFromPoint(TOOL_WND wnd, int x, int y) override {
    POINT pt = {x, y};
    return reinterpret_cast<TOOL_WND>(ChildWindowFromPointEx(reinterpret_cast<HWND>(wnd), pt, CWP_SKIPINVISIBLE));
  }
  void ScreenToClient(TOOL_WND wnd, int* x, int* y) override {
    POINT pt = {*x, *y};
    ::ScreenToClient(reinterpret_cast<HWND>(wnd), &pt);
    *x = pt.x;
    *y = pt.y;
  }
  // For an owned popup Win32 returns the owner, so tools in such a popup count as below its owner
  // when they are removed.
  TOOL_WND GetParent(TOOL_WND wnd) override {
    return reinterpret_cast<TOOL_WND>(::GetParent(reinterpret_cast<HWND>(wnd)));
  }
  // SendMessageA returns only after the receiver has handled the message, so its changes to the
  // entry are in place when the caller goes on.
  void Notify(TOOL_WND wnd, uint32_t msg, TOOL_ENTRY* entry) override {
    SendMessageA(reinterpret_cast<HWND>(wnd), msg, 0, reinterpret_cast<LPARAM>(entry));
  }

 private:
  HWND m_hTip;
};

// A null rectangle becomes an empty one, which no point can hit.
TOOL_RECT ToolRect(const RECT* r) {
  TOOL_RECT t = {0, 0, 0, 0};
  if (r) t = TOOL_RECT{r->left, r->top, r->right, r->bottom};
  return t;
}

}  // namespace

// The brushes are made from m_crBorder and m_crFill, so the class must declare the colours first:
// members initialise in declaration order, not in the order of this list.
CToolTipObj::CToolTipObj()
    : m_nInitialDelay(1000),
      m_nShowTime(6000),
      m_crBorder(RGB(192, 192, 208)),
      m_crFill(RGB(232, 232, 232)),
      m_crText(RGB(0, 0, 0)),
      m_hOwner(nullptr),
      m_hFont(nullptr),
      m_hDesktop(GetDesktopWindow()),
      m_hWnd(nullptr),
      m_current(),
      m_ptLast{0, 0},
      m_bHaveLast(false),
      m_balloon(),
      m_hBorderBrush(CreateSolidBrush(m_crBorder)),
      m_hFillBrush(CreateSolidBrush(m_crFill)),
      m_bRegistered(false) {}

CToolTipObj::~CToolTipObj() {
  if (m_hBorderBrush) DeleteObject(m_hBorderBrush);
  if (m_hFillBrush) DeleteObject(m_hFillBrush);
  // The window has to go before its class, because UnregisterClassA fails while a window of the
  // class exists.
  if (m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
  if (m_bRegistered) UnregisterClassA(CLASS_NAME, GetModuleHandleA(nullptr));
  m_tools.Clear();
}

BOOL CToolTipObj::Create(HWND owner, HFONT font) {
  m_hOwner = owner;
  m_hFont = font;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  // A second object finds the class already registered and leaves m_bRegistered false, so only the
  // object that registered it tries to unregister it.
  if (!GetClassInfoA(instance, CLASS_NAME, &wc)) {
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = CLASS_NAME;
    if (!RegisterClassA(&wc)) {
      g_LogFile.Log("tooltip: the window class could not be registered (%lu)", GetLastError());
      return FALSE;
    }
    m_bRegistered = true;
  }
  // Starts hidden and with no size; ShowTip sets both. The last argument reaches WndProc in
  // WM_NCCREATE and ties the window to this object.
  m_hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, CLASS_NAME, "", WS_POPUP, 0, 0, 0, 0, owner, nullptr,
                           instance, this);
  return m_hWnd != nullptr;
}

void CToolTipObj::AddTool(HWND wnd, const char* text, HWND notify) {
  m_tools.AddTool(reinterpret_cast<TOOL_WND>(wnd), text, reinterpret_cast<TOOL_WND>(notify));
}

void CToolTipObj::AddToolRect(HWND wnd, int id, const RECT* rect, const char* text, HWND notify) {
  m_tools.AddToolRect(reinterpret_cast<TOOL_WND>(wnd), id, ToolRect(rect), text, reinterpret_cast<TOOL_WND>(notify));
}

void CToolTipObj::UpdateTool(HWND wnd, int id, const RECT* rect, HBITMAP picture, HWND notify) {
  m_tools.UpdateTool(reinterpret_cast<TOOL_WND>(wnd), id, ToolRect(rect), reinterpret_cast<uintptr_t>(picture),
                     reinterpret_cast<TOOL_WND>(notify));
}

void CToolTipObj::RemoveWindowTools(HWND wnd, int id) {
  CWin32ToolTree tree(m_hWnd);
  // The walk up the parents normally ends at the owner. When wnd is the owner, or there is none,
  // the desktop ends it instead.
  m_tools.RemoveWindowTools(reinterpret_cast<TOOL_WND>(wnd), id, tree,
                            reinterpret_cast<TOOL_WND>(m_hOwner && m_hOwner != wnd ? m_hOwner : m_hDesktop));
}

TOOL_ENTRY* CToolTipObj::FindTool(POINT screen) {
  CWin32ToolTree tree(m_hWnd);
  return m_tools.FindTool(screen.x, screen.y, tree);
}

void CToolTipObj::HideTip() {
  if (m_hWnd && IsWindowVisible(m_hWnd)) ShowWindow(m_hWnd, SW_HIDE);
}

void CToolTipObj::RelayEvent(const MSG* msg) {
  if (!msg || !m_hWnd || msg->message < WM_MOUSEMOVE || msg->message > WM_MBUTTONDOWN) return;
  if (msg->message == WM_LBUTTONDOWN || msg->message == WM_RBUTTONDOWN || msg->message == WM_MBUTTONDOWN) {
    HideTip();
    return;
  }
  if (msg->message != WM_MOUSEMOVE) return;
  POINT pt = msg->pt;
  // Windows also sends WM_MOUSEMOVE when the windows under a resting pointer change, as when the
  // tip appears; without this test the tip would hide itself and start over. m_bHaveLast tells a
  // recorded point from the initial (0, 0).
  if (m_bHaveLast && pt.x == m_ptLast.x && pt.y == m_ptLast.y) return;  // a still mouse: nothing
  // A show timer already armed keeps running here, but OnTimer drops it if the cursor is no longer
  // at m_ptLast.
  if (!FindTool(pt)) {
    HideTip();
    return;
  }
  m_ptLast = pt;
  m_bHaveLast = true;
  HideTip();
  // Each move over a tool restarts the wait: with a delay of 1000, moves at 0, 400 and 900 lead to
  // one show at about 1900.
  DisarmTimer(TIMER_SHOW);
  DisarmTimer(TIMER_HIDE);
  ArmTimer(TIMER_SHOW, m_nInitialDelay);
}

void CToolTipObj::OnTimer(UINT id) {
  // Win32 timers repeat until killed, so disarming first makes each one fire once.
  DisarmTimer(id);
  if (id == TIMER_HIDE) {
    HideTip();
    return;
  }
  if (id != TIMER_SHOW) return;
  POINT pt = {0, 0};
  GetCursor(&pt);
  // The cursor may have moved without a message being relayed, for instance over another program's
  // window.
  if (!m_bHaveLast || pt.x != m_ptLast.x || pt.y != m_ptLast.y) return;
  // Looked up afresh, because the list or the windows may have changed during the delay and an
  // entry's address doesn't survive changes to the list.
  TOOL_ENTRY* tool = FindTool(pt);
  if (tool) ShowTip(*tool, pt);
}

void CToolTipObj::ShowTip(const TOOL_ENTRY& tool, POINT cursor) {
  if (!m_hWnd) return;
  // Works on a copy: the notify window can fill in text or picture for this showing without
  // touching the list, and later repaints don't depend on the entry still existing.
  m_current = tool;
  if (((m_current.nTextKind & 0xF) == TOOL_TEXT_NOTIFY || (m_current.nPictureKind & 0xF) == TOOL_PICTURE_NOTIFY) &&
      m_current.hNotify)
    SendMessageA(reinterpret_cast<HWND>(m_current.hNotify), TOOL_MSG_BEFORE_SHOW, 0,
                 reinterpret_cast<LPARAM>(&m_current));
  // Read after the notification, so kinds, text and picture set by the receiver count in the
  // measuring.
  const bool hasText = (m_current.nTextKind & 0xF) != TOOL_TEXT_NONE;
  const bool hasPicture = (m_current.nPictureKind & 0xF) != TOOL_PICTURE_NONE && m_current.hPicture;
  SIZE text = {0, 0};
  if (hasText) {
    HDC dc = GetDC(m_hWnd);
    // Must be the font PaintBalloon draws with, or the text won't fit the measured content.
    HGDIOBJ old = m_hFont ? SelectObject(dc, m_hFont) : nullptr;
    GetTextExtentPoint32A(dc, m_current.strText.c_str(), static_cast<int>(m_current.strText.size()), &text);
    if (old) SelectObject(dc, old);
    ReleaseDC(m_hWnd, dc);
  }
  BITMAP bm = {};
  if (hasPicture) GetObjectA(reinterpret_cast<HBITMAP>(m_current.hPicture), sizeof bm, &bm);
  BALLOON_CONTENT content =
      BalloonContentSize(m_current.nPlacement, hasText, text.cx, text.cy, hasPicture, bm.bmWidth, bm.bmHeight);
  m_balloon = BalloonLayout(content, cursor.x, cursor.y);
  HRGN region = CreateRoundRectRgn(0, m_balloon.bodyTop, m_balloon.w + 1, m_balloon.bodyTop + m_balloon.h + 1, 12, 10);
  POINT tri[3];
  for (int i = 0; i < 3; ++i) tri[i] = POINT{m_balloon.pointer[i][0], m_balloon.pointer[i][1]};
  HRGN pointer = CreatePolygonRgn(tri, 3, WINDING);
  // The window's shape is the rounded body joined with the pointer triangle. CombineRgn copies the
  // result into region, so the triangle's own region can be deleted.
  CombineRgn(region, region, pointer, RGN_OR);
  DeleteObject(pointer);
  // Hidden first, so the previous balloon isn't seen changing shape and place.
  ShowWindow(m_hWnd, SW_HIDE);
  SetWindowRgn(m_hWnd, region, FALSE);  // the window owns the region now
  // SWP_NOACTIVATE leaves the keyboard focus where the user is working.
  SetWindowPos(m_hWnd, HWND_TOPMOST, m_balloon.winX, m_balloon.winY, m_balloon.winW, m_balloon.winH,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(m_hWnd, nullptr, TRUE);
  // With a show time of 0 no hide timer is armed, and the tip stays until mouse input hides it.
  if (m_nShowTime > 0) ArmTimer(TIMER_HIDE, m_nShowTime);
}

void CToolTipObj::PaintBalloon(HDC dc) {
  RECT client;
  GetClientRect(m_hWnd, &client);
  // Fills the whole client area; the window region cuts it to the balloon's outline.
  FillRect(dc, &client, m_hFillBrush);
  // GetWindowRgn copies into a region that must already exist, and the copy is ours to delete.
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (GetWindowRgn(m_hWnd, region) != ERROR) FrameRgn(dc, region, m_hBorderBrush, 2, 2);
  DeleteObject(region);
  const bool hasText = (m_current.nTextKind & 0xF) != TOOL_TEXT_NONE;
  const bool hasPicture = (m_current.nPictureKind & 0xF) != TOOL_PICTURE_NONE && m_current.hPicture;
  BITMAP bm = {};
  if (hasPicture) GetObjectA(reinterpret_cast<HBITMAP>(m_current.hPicture), sizeof bm, &bm);
  int px, py, tx, ty;
  // Without a picture bm stays zero, so TOOL_PLACE_PICTURE_LEFT moves the text by 0; a 32 wide
  // picture moves it from x 12 to 44.
  BalloonItemPositions(m_balloon, m_current.nPlacement, bm.bmWidth, bm.bmHeight, &px, &py, &tx, &ty);
  if (hasPicture) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, reinterpret_cast<HBITMAP>(m_current.hPicture));
    BitBlt(dc, px, py, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // Takes the caller's bitmap out of the memory DC, since a bitmap can be selected into only one
    // DC at a time.
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  if (hasText) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, m_crText);
    HGDIOBJ old = m_hFont ? SelectObject(dc, m_hFont) : nullptr;
    RECT rc = {tx, ty, m_balloon.content.right, m_balloon.content.bottom};
    // One line, as GetTextExtentPoint32A measured it; DT_NOPREFIX draws an ampersand as itself
    // instead of underlining the next letter.
    DrawTextA(dc, m_current.strText.c_str(), static_cast<int>(m_current.strText.size()), &rc,
              DT_LEFT | DT_TOP | DT_NOPREFIX | DT_SINGLELINE);
    if (old) SelectObject(dc, old);
  }
}

LRESULT CALLBACK CToolTipObj::WndProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Some messages arrive before WM_NCCREATE, when no object is stored yet, hence the null checks
  // on self below.
  if (msg == WM_NCCREATE) {
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    return DefWindowProcA(wnd, msg, wParam, lParam);
  }
  CToolTipObj* self = reinterpret_cast<CToolTipObj*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
  // A C++ exception must not travel through the system code that calls this procedure; it is
  // logged and the message gets default handling.
  try {
    switch (msg) {
      case WM_NCHITTEST:
        return HTTRANSPARENT;  // the balloon never takes the pointer from the windows under it
      case WM_DESTROY:
        KillTimer(wnd, TIMER_SHOW);
        KillTimer(wnd, TIMER_HIDE);
        break;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(wnd, &ps);
        if (self) self->PaintBalloon(dc);
        EndPaint(wnd, &ps);
        return 0;
      }
      case WM_ERASEBKGND:
        // Reports the background as erased, since PaintBalloon fills it anyway and a separate
        // erase would flicker.
        return 1;
      case WM_TIMER:
        if (self) self->OnTimer(static_cast<UINT>(wParam));
        return 0;
      default:
        break;
    }
  } catch (...) {
    g_LogFile.Log("tooltip: an exception in the tip window's message %u", msg);
  }
  return DefWindowProcA(wnd, msg, wParam, lParam);
}
