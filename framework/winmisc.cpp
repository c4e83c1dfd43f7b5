// CWnd members over the Win32 window functions.
#include "framework/afximpl.h"

CWnd* CWnd::GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }

CWnd* CWnd::GetTopLevelParent() const {
  if (!m_hWnd) return NULL;
  HWND top = m_hWnd;
  // ::GetParent gives the owner for an owned popup, so the climb also passes through owners and
  // stops at the window that has neither parent nor owner.
  for (HWND up; (up = ::GetParent(top)) != NULL;) top = up;
  return FromHandle(top);
}

CFrameWnd* CWnd::GetParentFrame() const {
  if (!m_hWnd) return NULL;
  for (HWND up = ::GetParent(m_hWnd); up; up = ::GetParent(up)) {
    // FromHandlePermanent finds only objects attached to their window; a temporary wrapper would
    // not carry the derived class that IsKindOf tests for.
    CWnd* pWnd = FromHandlePermanent(up);
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(pWnd);
  }
  return NULL;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (bOnlyPerm) {
      // Calls the object's window procedure directly. A child without a permanent object gets no
      // message, but its own children are still visited below.
      if (CWnd* pWnd = FromHandlePermanent(child)) AfxCallWndProc(pWnd, child, message, wParam, lParam);
    } else {
      ::SendMessageA(child, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(child)) {
      CWnd tmp;
      tmp.m_hWnd = child;
      tmp.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
      // tmp only lends its handle to the recursion. Clearing it keeps the destructor from acting
      // on a window that tmp does not own.
      tmp.m_hWnd = NULL;
    }
  }
}

namespace {
BOOL ModifyLong(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  DWORD old = (DWORD)::GetWindowLongA(hWnd, index);
  // Removal comes first, so a bit in both masks ends up set: old 5, remove 1, add 3 gives 7.
  DWORD now = (old & ~dwRemove) | dwAdd;
  if (old == now) return FALSE;
  ::SetWindowLongA(hWnd, index, (LONG)now);
  // Windows caches frame data, so a style that alters the frame needs SWP_FRAMECHANGED in nFlags.
  // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE.
  if (nFlags)
    ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
  return TRUE;
}
}  // namespace

BOOL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
  return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

// A child is placed in its parent's client coordinates and any other window in screen coordinates,
// as SetWindowPos expects. rcCenter is what to centre on, rcArea what to stay within.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
  const bool child = (GetStyle() & WS_CHILD) != 0;
  HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                 : (child ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
  CRect rcWnd;
  GetWindowRect(&rcWnd);
  CRect rcArea, rcCenter;
  if (child) {
    HWND parent = ::GetParent(m_hWnd);
    ::GetClientRect(parent, &rcArea);
    rcCenter = rcArea;
    if (hCenter && hCenter != parent) {
      ::GetWindowRect(hCenter, &rcCenter);
      ::MapWindowPoints(NULL, parent, (LPPOINT)&rcCenter, 2);
    }
  } else {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    // A hidden or minimized owner has no useful place on screen, so the work area takes over.
    if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter)) ::GetWindowRect(hCenter, &rcCenter);
    else rcCenter = rcArea;
  }
  int x = (rcCenter.left + rcCenter.right) / 2 - rcWnd.Width() / 2;
  int y = (rcCenter.top + rcCenter.bottom) / 2 - rcWnd.Height() / 2;
  if (x + rcWnd.Width() > rcArea.right) x = rcArea.right - rcWnd.Width();
  // The left and top edges are clamped last, so a window larger than the area overflows to the
  // right and bottom and its caption stays reachable.
  if (x < rcArea.left) x = rcArea.left;
  if (y + rcWnd.Height() > rcArea.bottom) y = rcArea.bottom - rcWnd.Height();
  if (y < rcArea.top) y = rcArea.top;
  ::SetWindowPos(m_hWnd, NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A RECT has the layout of two POINTs, so its two corners are converted in place, one after the
// other.
void CWnd::ClientToScreen(LPRECT lpRect) const {
  ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
  ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
  ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
  ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

namespace {
// Reads a window's text whole, whatever its length.
void ReadWindowText(HWND hWnd, CString& out) {
  int len = hWnd ? ::GetWindowTextLengthA(hWnd) : 0;
  if (len <= 0) {
    out.Empty();
    return;
  }
  char* buf = out.GetBuffer(len);
  int got = ::GetWindowTextA(hWnd, buf, len + 1);
  // The length reported beforehand may exceed the real one, so the string is cut to the count
  // actually copied.
  out.ReleaseBuffer(got < 0 ? 0 : (got > len ? len : got));
}
}  // namespace

void CWnd::GetWindowText(CString& rString) const { ReadWindowText(m_hWnd, rString); }

// A missing control gives a null handle, which ends as an empty string and a result of 0.
int CWnd::GetDlgItemText(int nID, CString& rString) const {
  ReadWindowText(::GetDlgItem(m_hWnd, nID), rString);
  return rString.GetLength();
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
  return ::MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  // Overwrites whatever mask the caller had set; SetScrollInfo below keeps the caller's mask
  // instead.
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  lpScrollInfo->cbSize = sizeof(SCROLLINFO);
  ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
  // ::SetScrollInfo returns the scroll box position, where 0 is valid, so its result cannot serve
  // as success or failure.
  return TRUE;
}

// The highest position the scroll box can reach: with nMax 99 and a page of 10 it is 99 - 9 = 90.
// Without a page it is nMax itself.
int CWnd::GetScrollLimit(int nBar) {
  SCROLLINFO si;
  if (!GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE)) return 0;
  int page = si.nPage > 0 ? (int)si.nPage - 1 : 0;
  return si.nMax - page;
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
  DWORD exStyle = GetExStyle();
  if (nAdjustType == adjustBorder) exStyle &= ~WS_EX_CLIENTEDGE;
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, exStyle);
}

INT_PTR CWnd::OnToolHitTest(CPoint, TOOLINFOA*) const { return -1; }

namespace {
// The running modal loops, innermost last. The list is built on first use, so it does not depend
// on the order of static initialization.
std::vector<CWnd*>& ModalLoops() {
  static std::vector<CWnd*> loops;
  return loops;
}
}  // namespace

CModalLoopScope::CModalLoopScope(CWnd* pWnd) { ModalLoops().push_back(pWnd); }
// Pops the last entry whatever it is, so scopes must end in the reverse order of their creation,
// as locals do.
CModalLoopScope::~CModalLoopScope() { ModalLoops().pop_back(); }

int AfxModalLoopDepth() { return (int)ModalLoops().size(); }

// Only marks the loops as ended: each returns later, when control unwinds to its own ContinueModal
// test. That is why the list can be walked here without changing. Loops already ended keep their
// result and are not counted.
int AfxEndModalLoops(int nResult) {
  int ended = 0;
  for (CWnd* pWnd : ModalLoops()) {
    if (!pWnd || !pWnd->ContinueModal()) continue;
    pWnd->EndModalLoop(nResult);
    ++ended;
  }
  return ended;
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  const CModalLoopScope scope(this);
  m_bContinueModal = TRUE;
  m_nModalResult = -1;
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  // With MLF_SHOWONIDLE a hidden window appears only once the queue runs empty, after its pending
  // messages were handled.
  BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  HWND hWndParent = ::GetParent(m_hWnd);
  CWinThread* pThread = AfxGetThread();
  MSG* pMsg = &pThread->m_msgCur;
  HWND hWnd = m_hWnd;
  for (;;) {
    // The idle phase lasts while the queue is empty and idle work remains. PM_NOREMOVE leaves the
    // message for PumpMessage to fetch.
    while (bIdle && !::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE)) {
      if (bShowIdle) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // A count of 0 marks the first idle pass, so the parent is not told again on later passes of
      // the same idle period.
      if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
        ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
      // The window gets WM_KICKIDLE with a rising count until it answers 0; after that the loop
      // blocks in PumpMessage.
      if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageA(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
        bIdle = FALSE;
    }
    do {
      if (!pThread->PumpMessage()) {
        // The quit belongs to the outer loop.
        AfxPostQuitMessage((int)pMsg->wParam);
        m_bContinueModal = FALSE;
        return -1;
      }
      if (bShowIdle && (pMsg->message == 0x0118 || pMsg->message == WM_SYSKEYDOWN)) {
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        bShowIdle = FALSE;
      }
      // Tested after each message, since its handler may have called EndModalLoop.
      if (!ContinueModal()) {
        m_bContinueModal = FALSE;
        return m_nModalResult;
      }
      if (pThread->IsIdleMessage(pMsg)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE));
  }
}

void CWnd::EndModalLoop(int nResult) {
  // Stored even when no loop is running, so the latest result replaces the earlier one.
  m_nModalResult = nResult;
  if (m_bContinueModal) {
    m_bContinueModal = FALSE;
    PostMessage(WM_NULL);  // wakes the loop
  }
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
  HWND hWnd = pParent->GetSafeHwnd();
  if (!hWnd) {
    CWnd* pMain = AfxGetMainWnd();
    hWnd = pMain->GetSafeHwnd();
  }
  // Up to the top-level window.
  while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  // Taken before the popup step, so the caller receives the top-level window itself and not a
  // popup in front of it.
  HWND hWndTop = hWnd;
  if (pWndTop) *pWndTop = hWndTop;
  // Only without an explicit parent does the most recently active popup become the owner, which
  // puts a new dialog above those already open.
  if (!pParent && hWnd) hWnd = ::GetLastActivePopup(hWnd);
  return FromHandle(hWnd);
}
