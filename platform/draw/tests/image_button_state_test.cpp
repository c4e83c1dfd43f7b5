/*
 * Checks the button logic without a window. One test sets the hover and pressed flags directly and
 * reads back the picture cell and text colour; the other feeds mouse events to a single object and
 * compares the returned bits, which ask for a capture, a release or a redraw. Those steps build on
 * each other, so their order matters.
 */
#include "platform/draw/ImageButtonState.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageButtonState, CellAndTextColourOfEachState) {
  struct Case {
    bool enabled, focused, hover, pressed;
    int cell;
    ButtonTextColour colour;
  } cases[] = {
      {false, true, true, true, 3, BUTTON_TEXT_DISABLED},
      {true, false, false, true, 0, BUTTON_TEXT_NORMAL},  // pressed but the mouse left
      {true, false, true, false, 1, BUTTON_TEXT_HOVER},
      {true, false, true, true, 2, BUTTON_TEXT_PRESSED},
      {true, true, true, true, 2, BUTTON_TEXT_FOCUSED},   // focus wins over the mouse
      {true, true, false, false, 0, BUTTON_TEXT_FOCUSED},
  };
  for (const Case& c : cases) {
    // A fresh state for each row, so no flag carries over.
    CImageButtonState s;
    s.m_bHover = c.hover;
    s.m_bPressed = c.pressed;
    EXPECT_EQ(c.cell, s.Cell(c.enabled));
    EXPECT_EQ(c.colour, s.TextColour(c.enabled, c.focused));
  }
}

TEST(ImageButtonState, MouseCapturesOnceAndLetsGoOutsideUnlessPressed) {
  CImageButtonState s;
  EXPECT_EQ(BUTTON_CAPTURE | BUTTON_REDRAW, s.MouseMove(true));
  EXPECT_EQ(0u, s.MouseMove(true));
  EXPECT_EQ(BUTTON_REDRAW, s.ButtonDown());
  // Dragged out while pressed: hover goes, the capture stays.
  EXPECT_EQ(BUTTON_REDRAW, s.MouseMove(false));
  EXPECT_TRUE(s.m_bCaptured);
  EXPECT_EQ(0u, s.MouseMove(false));
  // Released outside: the capture goes with the press.
  EXPECT_EQ(BUTTON_REDRAW | BUTTON_RELEASE_CAPTURE, s.ButtonUp(false));
  EXPECT_FALSE(s.m_bPressed);
  EXPECT_FALSE(s.m_bCaptured);

  EXPECT_EQ(BUTTON_CAPTURE | BUTTON_REDRAW, s.MouseMove(true));
  // Released inside: the mouse is still over the button, so the capture stays until it leaves.
  EXPECT_EQ(BUTTON_REDRAW, s.ButtonUp(true));
  EXPECT_TRUE(s.m_bCaptured);
  EXPECT_EQ(BUTTON_RELEASE_CAPTURE | BUTTON_REDRAW, s.MouseMove(false));
  s.MouseMove(true);
  s.CaptureLost();
  // Losing the capture leaves the hover flag set, so the next move asks for the capture again but
  // for no redraw.
  EXPECT_EQ(BUTTON_CAPTURE, s.MouseMove(true));
}

}  // namespace
