// A player's avatar: an outer window, an inner frame inset by the shared
// border, and the platform's avatar control, which always has the size of
// the whole picture (150 x 190) and is moved inside the frame so that the
// part that matters stays visible at any height. The seats let it draw
// itself into a copy of the table's background (DrawInto).
#pragma once

#include "framework/afxdisp.h"

// The hosted avatar control. Every member answers the control's 32-bit
// result; a failing call throws the dispatch exception.
class CQMAvatar : public CWnd {
  DECLARE_DYNCREATE(CQMAvatar)

public:
  static const CLSID& GetClsid();
  using CWnd::Create;
  virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  long Method1(short* reference);
  // The title: the address of a char buffer and its size.
  long Method8(long* buffer, long size);
  // The state icon at (x, y) of the picture, w x h, from the bitmap whose
  // handle the reference holds; a null reference clears it.
  long Method10(short x, short y, short w, short h, long* bitmap);
  long Method12(long value);
  long Method14(long value);
  long Method20(long value);
  // Draws the picture's part at (px, py) of w x h at (x, y) of the context.
  long Method23(long hdc, long x, long y, long px, long py, long w, long h, long a, long b);
};

class CQMAvatarWnd : public CWnd {
public:
  CQMAvatarWnd();
  ~CQMAvatarWnd() override;

  // Creates the three windows under pParent (ids idBase + 27000, 27010 and
  // 27020) with the shared border, hands the control the title (text cut to
  // 115 bytes) and the value, and shows them. 1, or 0 when the parent has
  // no window or a window cannot be created.
  int Create(LPCSTR text, long value, CWnd* pParent, UINT idBase, int border);
  // Shows the icon of the state bits at the visible part's bottom-right
  // corner, or clears it.
  void SetStateIcon(DWORD stateBits);
  // The visible size (0 gives 71 wide, 96 high) and the picture's place
  // for a draw request.
  void LayoutFor(int width, int height);
  // Lets the control draw the visible part into the context; 1.
  int DrawInto(CDC* pDC, int x, int y, int width, int height);

  static int GetBorder() { return s_nBorder; }
  const CPoint& GetControlPos() const { return m_ptControl; }
  const CSize& GetVisibleSize() const { return m_sizeVisible; }
  CQMAvatar& GetControl() { return m_ctrlAvatar; }

protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override { return CWnd::PreCreateWindow(cs); }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

private:
  CWnd m_wndFrame;
  CQMAvatar m_ctrlAvatar;
  CPoint m_ptControl;  // the picture's place in the frame
  DWORD m_dwState;     // chooses the state icon; nothing sets it
  CSize m_sizeVisible;

  static int s_nBorder;
};
