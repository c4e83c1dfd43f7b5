// The view: its window class and border, the first update, drawing through
// OnDraw and the object going with its window.
#include <gtest/gtest.h>

#include "framework/afxview.h"

namespace {

int g_alive = 0;

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)

 public:
  CTestView() { ++g_alive; }
  ~CTestView() override { --g_alive; }
  int updates = 0;
  int draws = 0;
  void OnInitialUpdate() override {
    ++updates;
    CView::OnInitialUpdate();
  }
  void OnDraw(CDC* pDC) override {
    ++draws;
    RECT r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(0, 128, 0));
  }
};
IMPLEMENT_DYNCREATE(CTestView, CView)

void Drain() {
  MSG msg;
  for (int i = 0; i < 1000 && ::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

}  // namespace

TEST(View, CreatedByClassUpdatedDrawnAndGoneWithItsWindow) {
  CWnd host;
  // In a corner of the shared screen, away from the windows of other tests.
  ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, 1060, 860, 200, 150, NULL, NULL));
  CTestView* view = static_cast<CTestView*>(RUNTIME_CLASS(CTestView)->CreateObject());
  ASSERT_TRUE(view != NULL);
  EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CView)));
  EXPECT_EQ(g_alive, 1);
  ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 80), &host, 1));
  char name[32] = {0};
  ::GetClassNameA(view->m_hWnd, name, sizeof name);
  EXPECT_STREQ(name, AFX_VIEW_CLASS);
  // The border becomes the sunken edge.
  EXPECT_FALSE(view->GetStyle() & WS_BORDER);
  EXPECT_TRUE(view->GetExStyle() & WS_EX_CLIENTEDGE);

  host.SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
  EXPECT_EQ(view->updates, 1);
  view->UpdateWindow();
  EXPECT_GE(view->draws, 1);
  HDC dc = ::GetDC(view->m_hWnd);
  EXPECT_EQ(::GetPixel(dc, 10, 10), RGB(0, 128, 0));
  ::ReleaseDC(view->m_hWnd, dc);

  view->DestroyWindow();  // the view deletes itself
  Drain();
  EXPECT_EQ(g_alive, 0);
  host.DestroyWindow();
}
