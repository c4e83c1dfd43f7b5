// The frame window.
#include "framework/afximpl.h"

// Carries a frame window from creation to its own deletion. Create loads the menu and makes the
// window, PreTranslateMessage and OnCmdMsg then route keys and commands, and OnClose starts the
// destruction. PostNcDestroy deletes the object, so a frame must be allocated with new.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() : m_hAccelTable(NULL) {}

CFrameWnd::~CFrameWnd() {
  // Tables loaded from resources need no freeing.
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxDefaultFrameClass();
  return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
  HMENU hMenu = NULL;
  if (lpszMenuName) {
    HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, (LPCSTR)RT_MENU);
    hMenu = ::LoadMenuA(hInst, lpszMenuName);
    if (!hMenu) {
      // Deletes this object, so the caller must not touch the frame after this FALSE.
      PostNcDestroy();
      return FALSE;
    }
  }
  int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  // The size computed from rectDefault means nothing, so all four values are replaced and the
  // system picks the placement.
  if (CRect(rect) == rectDefault) {
    x = y = cx = cy = CW_USEDEFAULT;
  }
  if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(), hMenu,
                (LPVOID)pContext)) {
    // No window took the menu over, so it is freed here.
    if (hMenu) ::DestroyMenu(hMenu);
    return FALSE;
  }
  return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
  // A frame takes one table; a second load is refused.
  if (m_hAccelTable) return FALSE;
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_ACCELERATOR);
  m_hAccelTable = ::LoadAcceleratorsA(hInst, lpszResourceName);
  return m_hAccelTable != NULL;
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
  // -1 lets the frame choose: restore it if minimized, otherwise just show it.
  if (nCmdShow == -1) nCmdShow = IsIconic() ? SW_RESTORE : SW_SHOW;
  ShowWindow(nCmdShow);
  BringWindowToTop();
}

void CFrameWnd::RecalcLayout(BOOL) {}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // A nonzero answer means the key was consumed as an accelerator.
  if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
  return FALSE;
}

// Commands go to the frame's own map first and then to the application.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::PostNcDestroy() { delete this; }
