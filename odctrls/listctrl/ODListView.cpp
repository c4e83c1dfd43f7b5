/*
 * Builds the container and the list inside it on the first initial update, then keeps the
 * container at the view's client size and hands the focus on to the list. The list takes its style
 * from the view's own creation style, so PreCreateWindow has to run before OnInitialUpdate.
 */
#include "odctrls/listctrl/ODListView.h"

IMPLEMENT_DYNCREATE(CODListView, CView)

BEGIN_MESSAGE_MAP(CODListView, CView)
  ON_MESSAGE(WM_SIZE, OnSizeMsg)
  ON_MESSAGE(WM_SETFOCUS, OnSetFocusMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
END_MESSAGE_MAP()

BOOL CODListView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  m_dwListStyle = LOWORD(cs.style);
  return TRUE;
}

void CODListView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (m_bInitialised) return;
  // A derived view that returns another list from GetListCtrl gets neither window here.
  if (GetListCtrl() == &m_list) {
    DWORD style = m_dwListStyle | WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    CRect client;
    GetClientRect(&client);
    if (!m_container.Create(client, this, 0, WS_CHILD | WS_VISIBLE)) AfxThrowMemoryException();
    CRect inner;
    m_container.GetClientRect(&inner);
    if (!m_list.Create(style, inner, &m_container, 0)) AfxThrowMemoryException();
    m_container.m_pChild = &m_list;
  }
  m_bInitialised = TRUE;
}

LRESULT CODListView::OnSizeMsg(WPARAM, LPARAM) {
  LRESULT r = Default();
  if (m_bInitialised && m_container.m_hWnd) {
    CRect client;
    GetClientRect(&client);
    m_container.MoveWindow(&client, TRUE);
  }
  return r;
}

LRESULT CODListView::OnSetFocusMsg(WPARAM, LPARAM) {
  LRESULT r = Default();
  if (m_bInitialised && m_list.m_hWnd) m_list.SetFocus();
  return r;
}
