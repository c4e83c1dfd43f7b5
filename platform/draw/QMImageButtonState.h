// The state logic of the image button, apart from its window: which strip
// cell and which text colour a state shows, and what each mouse event does
// to hover, press and capture. No Windows header here.
#pragma once

#include <cstdint>

enum : uint32_t {
  kQMButtonCapture = 1,  // take the mouse capture
  kQMButtonRelease = 2,  // release the mouse capture
  kQMButtonRedraw = 4,   // repaint the button
};

// Text colours in the order the button keeps them.
enum QMButtonTextColour { kQMTextNormal, kQMTextHover, kQMTextPressed, kQMTextDisabled, kQMTextFocused };

struct QMImageButtonState {
  bool hover = false;
  bool pressed = false;
  bool captured = false;

  // Cell of the four-state strip: 0 normal, 1 hover, 2 pressed, 3 disabled.
  int Cell(bool enabled) const;
  QMButtonTextColour TextColour(bool enabled, bool focused) const;

  uint32_t MouseMove(bool inside);
  uint32_t ButtonDown();
  uint32_t ButtonUp(bool inside);
  // The capture went to another window.
  void CaptureLost() { captured = false; }
};
