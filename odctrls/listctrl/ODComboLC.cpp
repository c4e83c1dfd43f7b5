/*
 * Builds a popup out of nested windows, a scroll-bar container with a list control inside, and
 * turns keys and focus changes into calls on the owner. Creation runs from the outside in and
 * destruction from the inside out. Enter reports a choice before closing, while Escape and a lost
 * focus close as cancelled. Without an owner the popup still hides on either key but reports
 * nothing.
 */
#include "odctrls/listctrl/ODComboLC.h"

IMPLEMENT_DYNCREATE(CODComboLC, CODNcMgrWnd)

BEGIN_MESSAGE_MAP(CODComboLC, CODNcMgrWnd)
  ON_MESSAGE(WM_CREATE, OnCreateMsg)
  ON_MESSAGE(WM_SIZE, OnSizeMsg)
  ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
END_MESSAGE_MAP()

CODComboLC::~CODComboLC() {
  // The list is a child window of the container, so it goes first; the objects are deleted only
  // once both windows are gone.
  if (m_pList && m_pList->m_hWnd) m_pList->DestroyWindow();
  if (m_pContainer && m_pContainer->m_hWnd) m_pContainer->DestroyWindow();
  delete m_pList;
  delete m_pContainer;
}

LRESULT CODComboLC::OnCreateMsg(WPARAM, LPARAM lParam) {
  // Returning -1 from WM_CREATE makes the window creation fail. Objects allocated before a failure
  // stay in the members, and the destructor frees them.
  if (CODNcMgrWnd::OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)) == -1) return -1;
  if (m_pContainer) return -1;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  m_pContainer = new CSBContainerWnd;
  if (!m_pContainer->Create(client, this, 0, WS_CHILD | WS_VISIBLE)) return -1;
  // Measured on the container after it exists, since the list has to fit the container's client
  // area and not the popup's.
  RECT inner;
  ::GetClientRect(m_pContainer->m_hWnd, &inner);
  m_pList = new CODListCtrl;
  if (!m_pList->Create(WS_CHILD | WS_VISIBLE | ODLVS_ONESEL | ODLVS_SHOWSELALWAYS, inner, m_pContainer, 0)) return -1;
  m_pContainer->m_pChild = m_pList;
  return 0;
}

LRESULT CODComboLC::OnSizeMsg(WPARAM, LPARAM lParam) {
  LRESULT r = Default();
  // WM_SIZE carries the new client width and height. It can arrive before the container exists,
  // hence the test.
  if (m_pContainer && m_pContainer->m_hWnd) m_pContainer->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
  return r;
}

LRESULT CODComboLC::OnMouseWheelMsg(WPARAM wParam, LPARAM lParam) {
  if (m_pList && m_pList->m_hWnd) return ::SendMessageA(m_pList->m_hWnd, WM_MOUSEWHEEL, wParam, lParam);
  return Default();
}

void CODComboLC::Hide() {
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CODComboLC::OnKillFocusMsg(WPARAM wParam, LPARAM) {
  HWND to = reinterpret_cast<HWND>(wParam);
  CODScrollBarCtrl* h = m_pContainer ? m_pContainer->GetScrollBar(0) : nullptr;
  CODScrollBarCtrl* v = m_pContainer ? m_pContainer->GetScrollBar(1) : nullptr;
  // Focus moving to one of the popup's own scroll bars is not a departure, so the list stays open
  // while the user scrolls.
  if ((h && to == h->m_hWnd) || (v && to == v->m_hWnd)) return 0;
  if (m_pList && to == m_pList->m_hWnd) {
    ::SetFocus(m_pList->m_hWnd);
    return 0;
  }
  LRESULT r = Default();
  if (m_pOwner) {
    Hide();
    m_pOwner->DropListLostFocus();
  }
  return r;
}

BOOL CODComboLC::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  BOOL handled = CODNcMgrWnd::OnNotify(wParam, lParam, pResult);
  HWND target = (m_pOwner && m_pList) ? m_pOwner->OwnerWindow() : ::GetParent(m_hWnd);
  // The owner's answer replaces the one the base class left in pResult.
  if (target) *pResult = ::SendMessageA(target, WM_NOTIFY, wParam, lParam);
  return handled || target != NULL;
}

BOOL CODComboLC::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
    if (m_pOwner) {
      if (m_pList && m_pList->m_hWnd) {
        // SendMessage returns only after the owner has taken the focused row, so the choice is
        // made before the next call closes the list as not cancelled.
        UINT id = static_cast<UINT>(::GetDlgCtrlID(m_pList->m_hWnd));
        ::SendMessageA(m_pOwner->OwnerWindow(), WM_COMMAND, MAKEWPARAM(id, static_cast<WORD>(ODLVN_ITEMCHANGED)),
                       (LPARAM)m_pList->m_hWnd);
      }
      m_pOwner->SetDroppedState(FALSE, FALSE);
    }
    Hide();
    // Taken here: the walk goes on to the popup's owner, a dialog that
    // would take it as its own default key.
    return TRUE;
  }
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    Hide();
    if (m_pOwner) m_pOwner->SetDroppedState(FALSE, TRUE);
    return TRUE;
  }
  return CODNcMgrWnd::PreTranslateMessage(msg);
}
