/*
 * Hosts the platform's avatar control inside two nested windows and keeps the picture and its
 * state icon aligned with the part that shows. One class forwards calls to the control's dispatch
 * interface; the other owns the windows and the geometry. OnSize and LayoutFor both write the
 * visible size and the picture's position, and SetStateIcon reads them, so whichever ran last
 * decides where the icon goes. The border width is one static shared by all instances.
 */
#include "platform/ui/QMAvatarWnd.h"

#include <cstdlib>

#include "platform/ui/AvatarLayout.h"
#include "platform/ui/PlatformControls.h"

IMPLEMENT_DYNCREATE(CQMAvatar, CWnd)

const CLSID& CQMAvatar::GetClsid() { return CLSID_QMAvatar; }

BOOL CQMAvatar::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

long CQMAvatar::Method1(short* reference) {
  // InvokeHelper reads a variable argument list and knows the types from this string alone, so its
  // codes must match the arguments in number, order and width. The same holds for the wrappers
  // below.
  static const BYTE params[] = VTS_PI2;
  long result = 0;
  InvokeHelper(AVATAR_METHOD1, DISPATCH_METHOD, VT_I4, &result, params, reference);
  return result;
}

long CQMAvatar::Method8(long* buffer, long size) {
  static const BYTE params[] = VTS_PI4 VTS_I4;
  long result = 0;
  InvokeHelper(AVATAR_SET_TITLE, DISPATCH_METHOD, VT_I4, &result, params, buffer, size);
  return result;
}

long CQMAvatar::Method10(short x, short y, short w, short h, long* bitmap) {
  static const BYTE params[] = VTS_I2 VTS_I2 VTS_I2 VTS_I2 VTS_PI4;
  long result = 0;
  InvokeHelper(AVATAR_SET_STATE_ICON, DISPATCH_METHOD, VT_I4, &result, params, x, y, w, h, bitmap);
  return result;
}

long CQMAvatar::Method12(long value) {
  static const BYTE params[] = VTS_I4;
  long result = 0;
  InvokeHelper(AVATAR_METHOD12, DISPATCH_METHOD, VT_I4, &result, params, value);
  return result;
}

long CQMAvatar::Method14(long value) {
  static const BYTE params[] = VTS_I4;
  long result = 0;
  InvokeHelper(AVATAR_SET_VALUE, DISPATCH_METHOD, VT_I4, &result, params, value);
  return result;
}

long CQMAvatar::Method20(long value) {
  static const BYTE params[] = VTS_I4;
  long result = 0;
  InvokeHelper(AVATAR_METHOD20, DISPATCH_METHOD, VT_I4, &result, params, value);
  return result;
}

long CQMAvatar::Method23(long hdc, long x, long y, long px, long py, long w, long h, long a, long b) {
  static const BYTE params[] = VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;
  long result = 0;
  InvokeHelper(AVATAR_DRAW, DISPATCH_METHOD, VT_I4, &result, params, hdc, x, y, px, py, w, h, a, b);
  return result;
}

// ---------------------------------------------------------------------------

int CQMAvatarWnd::s_nBorder = 2;

BEGIN_MESSAGE_MAP(CQMAvatarWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

CQMAvatarWnd::CQMAvatarWnd() : m_ptControl(0, 0), m_dwState(0), m_sizeVisible(0, 0) { s_nBorder = 2; }

CQMAvatarWnd::~CQMAvatarWnd() {}

int CQMAvatarWnd::Create(LPCSTR text, long value, CWnd* pParent, UINT idBase, int border) {
  if (!pParent || !pParent->GetSafeHwnd()) return 0;
  s_nBorder = border;
  LPCSTR cls = AfxRegisterWndClass(0);
  if (!CWnd::Create(cls, "", 0, CRect(0, 0, 150, 150), pParent, idBase + 27000)) return 0;
  if (!m_wndFrame.Create(cls, "", 0, CRect(border, border, 150 - border, 150 - border), this, idBase + 27010))
    return 0;
  // With a border of 2 this is (75 - 2) * 2 = 146, the width of the frame above, which runs from 2
  // to 148.
  const int side = (75 - border) * 2;
  if (!m_ctrlAvatar.Create("", WS_VISIBLE, CRect(0, 0, side, side), &m_wndFrame, idBase + 27020)) return 0;
  char title[AVATAR_TITLE_SIZE];
  AvatarTitle(text, title);
  m_ctrlAvatar.Method8(reinterpret_cast<long*>(title), long(AVATAR_TITLE_SIZE));
  m_ctrlAvatar.Method20(1);
  m_ctrlAvatar.Method12(1);
  m_ctrlAvatar.Method1(NULL);
  m_ctrlAvatar.Method14(value);
  // The outer window and the frame are created without WS_VISIBLE, so nothing appears before the
  // control has its title and value.
  ShowWindow(SW_SHOW);
  m_wndFrame.ShowWindow(SW_SHOW);
  m_ctrlAvatar.ShowWindow(SW_SHOW);
  return 1;
}

void CQMAvatarWnd::SetStateIcon(DWORD stateBits) {
  if (!m_ctrlAvatar.GetSafeHwnd()) return;
  const unsigned id = AvatarStateBitmap(stateBits);
  CBitmap icon;
  BITMAP info = {};
  // No id for these bits, a bitmap that does not load and unreadable dimensions all end in the
  // null reference.
  if (!id || !icon.LoadBitmap(id) || !icon.GetBitmap(&info)) {
    m_ctrlAvatar.Method10(0, 0, 14, 14, NULL);
    return;
  }
  int x = 0, y = 0;
  AvatarIconPlace(m_sizeVisible.cx, m_sizeVisible.cy, m_ptControl.x, m_ptControl.y, info.bmWidth, info.bmHeight, &x,
                  &y);
  // The control receives the address of this local, and the bitmap is deleted right after the
  // call, so neither is valid once the method returns.
  long handle = long(reinterpret_cast<LONG_PTR>(icon.GetSafeHandle()));
  m_ctrlAvatar.Method10(short(x), short(y), short(info.bmWidth), short(info.bmHeight), &handle);
  icon.DeleteObject();
}

void CQMAvatarWnd::LayoutFor(int width, int height) {
  m_sizeVisible.cx = width ? width : AVATAR_DEFAULT_WIDTH;
  m_sizeVisible.cy = height ? height : AVATAR_DEFAULT_HEIGHT;
  m_ptControl.x = AvatarLeft(m_sizeVisible.cx);
  // The vertical rule for drawing differs from the one OnSize applies to the same field.
  m_ptControl.y = AvatarTopForDraw(m_sizeVisible.cy);
}

int CQMAvatarWnd::DrawInto(CDC* pDC, int x, int y, int width, int height) {
  LayoutFor(width, height);
  // The position is the picture's offset in the frame, so its magnitude is the source offset: a
  // picture placed at x = -39 has its column 39 at the frame's left edge.
  if (m_ctrlAvatar.GetSafeHwnd() && pDC)
    m_ctrlAvatar.Method23(long(reinterpret_cast<LONG_PTR>(pDC->GetSafeHdc())), x, y, std::abs(m_ptControl.x),
                          std::abs(m_ptControl.y), width, height, 0, 0);
  return 1;
}

void CQMAvatarWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_wndFrame.GetSafeHwnd()) {
    const int b = s_nBorder;
    // A 150 x 150 client with border 2 gives a frame of 146 x 146 at (2, 2).
    m_wndFrame.MoveWindow(b, b, cx - 2 * b, cy - 2 * b);
    m_sizeVisible = CSize(cx - 2 * b, cy - 2 * b);
  }
  if (m_ctrlAvatar.GetSafeHwnd()) {
    // Comes after the frame block because the position derives from the visible size stored there.
    m_ptControl = CPoint(AvatarLeft(m_sizeVisible.cx), AvatarTopAfterSize(m_sizeVisible.cy));
    m_ctrlAvatar.MoveWindow(m_ptControl.x, m_ptControl.y, AVATAR_PICTURE_WIDTH, AVATAR_PICTURE_HEIGHT);
    // The icon's place depends on both values just changed, so it is handed over again.
    SetStateIcon(m_dwState);
  }
}

void CQMAvatarWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  if (!dc.RectVisible(&rc)) return;
  // Without a border the edge would cover the frame's area. Growing the rectangle by 3 moves the
  // two-pixel edge outside the client area, where it is clipped away.
  if (s_nBorder < 1) rc.InflateRect(3, 3);
  dc.DrawEdge(&rc, EDGE_BUMP, BF_RECT);
}
