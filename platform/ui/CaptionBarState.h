// The caption button row of a skinned dialog without its pictures: up to 15
// buttons laid out in a row, the hit test, and the hover and press looks
// driven by the dialog's non-client mouse messages. The owner is told which
// rectangles to repaint and which commands to post. Portable; the Windows
// caption button bar adds the pictures and the painting.
#pragma once

#include "framework/afxgeom.h"

class ICaptionBarOwner {
 public:
  virtual ~ICaptionBarOwner() {}
  virtual void InvalidateButton(const CRect& rect) = 0;  // repaint, no erase
  virtual void PostButtonCommand(unsigned commandId) = 0;
};

class CCaptionBarState {
 public:
  enum { MAX_BUTTONS = 15 };
  enum { NORMAL = 0, HOVER = 1, PRESSED = 2 };

  struct Button {
    unsigned command;
    CRect rect;        // window-relative (the dialog has no non-client area)
    bool visible;
    int state;
    int hitCode;
    bool useSecond;    // show the second picture
    bool hasSecond;    // a second picture is loaded
  };

  CCaptionBarState() : m_spacing(1), m_owner(nullptr), m_pressed(false), m_count(0) {}

  void SetOwner(ICaptionBarOwner* owner) { m_owner = owner; }
  // A button one cell of its picture in size: (0, 0, pictureWidth / 4,
  // pictureHeight), visible, normal. -1 when the row is full, else its index.
  int Add(unsigned command, int pictureWidth, int pictureHeight, int hitCode);
  int Count() const { return m_count; }
  const Button& At(int index) const { return m_buttons[index]; }
  Button& At(int index) { return m_buttons[index]; }
  bool Pressed() const { return m_pressed; }
  int Spacing() const { return m_spacing; }

  // Shown exactly when show is true; nothing happens on an empty row. The
  // index must be below the count (an index out of range is ignored).
  void Show(bool show, int index);
  // Marks that button index has a second picture; false for a bad index.
  bool SetHasSecond(int index);
  // Sets the use-second flag; false (and no change) for a bad index or
  // when the button has no second picture.
  bool SetUseSecond(bool use, int index);
  // From the first button's top-left to the last one's bottom-right; empty
  // for an empty row.
  CRect Bounds() const;
  // The first at (x, y), each next one spacing pixels right of the previous.
  void Layout(int x, int y);
  // The hit code of the first visible button holding the point, else
  // SKIN_HIT_ERROR (-2).
  int HitTest(CPoint point) const;

  // The non-client mouse messages (window-relative points). True when the
  // row took the message (the dialog then skips the default).
  bool OnMouseMove(CPoint point);
  bool OnButtonDown(CPoint point);
  bool OnButtonUp(CPoint point);

  // The cell (0 to 3) of the picture strip a state shows.
  static int CellOf(int state) { return state >= 0 && state <= 2 ? state : 3; }

 private:
  int FirstVisibleAt(CPoint point) const;
  void Invalidate(const Button& b);

  int m_spacing;
  ICaptionBarOwner* m_owner;
  bool m_pressed;
  int m_count;
  Button m_buttons[MAX_BUTTONS];
};
