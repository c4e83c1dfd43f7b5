#include "odctrls/scroll/ODScrollView.h"

IMPLEMENT_DYNCREATE(CODScrollView, CView)

BEGIN_MESSAGE_MAP(CODScrollView, CView)
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CODScrollView::CODScrollView() : m_bInitialised(0), m_dwCtrlStyle(0) {}

CODScrollView::~CODScrollView() {
  m_wndScrollCtrl.DestroyWindow();
  m_wndContainer.DestroyWindow();
}

BOOL CODScrollView::PreCreateWindow(CREATESTRUCT& cs) {
  const BOOL ok = CView::PreCreateWindow(cs);
  m_dwCtrlStyle = static_cast<DWORD>(cs.style) & 0xFFFF;
  return ok;
}

void CODScrollView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  CODScrollCtrl* ctrl = GetScrollCtrl();
  if (m_bInitialised || !ctrl) return;
  m_dwCtrlStyle |= WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (!m_wndContainer.Create(client, this, 0, WS_CHILD | WS_VISIBLE)) AfxThrowMemoryException();
  if (!ctrl->Create(m_dwCtrlStyle, client, &m_wndContainer, 0)) AfxThrowMemoryException();
  m_wndContainer.m_pChild = ctrl;
  m_bInitialised = 1;
}

void CODScrollView::OnSize(UINT, int cx, int cy) {
  Default();
  if (m_bInitialised && GetScrollCtrl()->m_hWnd) m_wndContainer.MoveWindow(0, 0, cx, cy, TRUE);
}

void CODScrollView::OnSetFocus(CWnd*) {
  if (m_bInitialised && GetScrollCtrl()->m_hWnd) GetScrollCtrl()->SetFocus();
}

BOOL CODScrollView::OnEraseBkgnd(CDC*) { return TRUE; }
