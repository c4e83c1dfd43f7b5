// What every window of the table stands on: the off-screen back image a
// window draws into, the window class of the game windows (CS_SAVEBITS),
// clipping the child windows out of a painting, and CGameWnd, the base of
// the skinned pop-ups and child windows. A game window reaches the frame
// only through IClientFrame.
//
// CGameWnd paints by copying its back image, with its child windows
// clipped out (a skin button by its shape, anything else by its
// rectangle), so its own drawing happens in Draw() into the back image, at
// the moments it chooses; it never erases. A pop-up answers the system
// close (Alt+F4, the system menu) by posting WM_CLOSE to the frame window:
// the game decides whether to close, and the window stays.
#pragma once

#include "client/IClientFrame.h"
#include "framework/afxwin.h"

// The class of the game windows: CS_SAVEBITS, the arrow cursor, no
// background brush (registered on first use).
LPCSTR GameWndClass();

// Removes the child's rectangle, in the coordinates of its parent's client
// area, from the clip region of a DC of the parent; nothing when the child
// has no window or is hidden. The region type, or 0 when nothing changed.
int ExcludeChildRect(CDC* pDC, CWnd* pChild);

// An off-screen image: a memory DC compatible with the screen, its bitmap
// and the bitmap the DC was made with.
class CBackImage {
 public:
  CBackImage() {}
  ~CBackImage() { Free(); }
  CBackImage(const CBackImage&) = delete;
  CBackImage& operator=(const CBackImage&) = delete;

  // Makes (or remakes, for another size) the image; FALSE when the DC or
  // the bitmap cannot be made (then nothing is left).
  BOOL Create(int width, int height);
  void Free();
  BOOL IsValid() const { return m_hDC != NULL; }
  // Copies w x h from (sx, sy) of the image to (x, y) of dest.
  BOOL CopyTo(HDC dest, int x, int y, int w, int h, int sx, int sy) const;

  HDC m_hDC = NULL;
  HBITMAP m_hBitmap = NULL;
  HBITMAP m_hOldBitmap = NULL;
  int m_nWidth = 0, m_nHeight = 0;
};

class CGameWnd : public CWnd {
 public:
  explicit CGameWnd(IClientFrame* pFrame) : m_pFrame(pFrame) {}

  // A hidden pop-up owned by the frame window, of the game window class,
  // with an empty rectangle.
  BOOL CreatePopup(LPCSTR lpszTitle);
  // A hidden child window of the frame window (or of pParent).
  BOOL CreateChild(LPCSTR lpszTitle, const RECT& rect, UINT nID, CWnd* pParent = NULL);

  // Sizes the window and its back image to the bitmap, and shapes the
  // window by its corner pixels of the key colour (the theme's rule).
  BOOL ShapeToBitmap(HBITMAP bitmap, int border, COLORREF key = RGB(255, 0, 255));
  // The back image at the window's client size (remade when it changed).
  BOOL EnsureBackImage();
  // Draws the window's picture into the back image; the base does nothing.
  virtual void Draw() {}
  // Draw, then repaint at once when visible.
  void Redraw();

  IClientFrame* m_pFrame;
  CBackImage m_back;

 protected:
  // Clips the children out of the painting DC.
  virtual void ClipChildren(CDC* pDC);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()
};
