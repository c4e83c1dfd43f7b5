// The state logic of the image button, apart from its window: which strip
// cell and which text colour a state shows, and what each mouse event does
// to hover, press and capture. No Windows header here.
#pragma once

#include <cstdint>

enum : uint32_t {
  BUTTON_CAPTURE = 1,          // take the mouse capture
  BUTTON_RELEASE_CAPTURE = 2,  // release the mouse capture
  BUTTON_REDRAW = 4,           // repaint the button
};

// Text colours in the order the button keeps them.
enum ButtonTextColour {
  BUTTON_TEXT_NORMAL,
  BUTTON_TEXT_HOVER,
  BUTTON_TEXT_PRESSED,
  BUTTON_TEXT_DISABLED,
  BUTTON_TEXT_FOCUSED,
};

class CImageButtonState {
 public:
  bool m_bHover = false;
  bool m_bPressed = false;
  bool m_bCaptured = false;

  // Cell of the four-state strip: 0 normal, 1 hover, 2 pressed, 3 disabled.
  int Cell(bool enabled) const;
  ButtonTextColour TextColour(bool enabled, bool focused) const;

  uint32_t MouseMove(bool inside);
  uint32_t ButtonDown();
  uint32_t ButtonUp(bool inside);
  // The capture went to another window.
  void CaptureLost() { m_bCaptured = false; }
};
