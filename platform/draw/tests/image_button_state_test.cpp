#include "platform/draw/QMImageButtonState.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageButtonState, CellAndTextColourOfEachState) {
  struct Case {
    bool enabled, focused, hover, pressed;
    int cell;
    QMButtonTextColour colour;
  } cases[] = {
      {false, true, true, true, 3, kQMTextDisabled},
      {true, false, false, true, 0, kQMTextNormal},  // pressed but the mouse left
      {true, false, true, false, 1, kQMTextHover},
      {true, false, true, true, 2, kQMTextPressed},
      {true, true, true, true, 2, kQMTextFocused},   // focus wins over the mouse
      {true, true, false, false, 0, kQMTextFocused},
  };
  for (const Case& c : cases) {
    QMImageButtonState s;
    s.hover = c.hover;
    s.pressed = c.pressed;
    EXPECT_EQ(c.cell, s.Cell(c.enabled));
    EXPECT_EQ(c.colour, s.TextColour(c.enabled, c.focused));
  }
}

TEST(ImageButtonState, MouseCapturesOnceAndLetsGoOutsideUnlessPressed) {
  QMImageButtonState s;
  EXPECT_EQ(kQMButtonCapture | kQMButtonRedraw, s.MouseMove(true));
  EXPECT_EQ(0u, s.MouseMove(true));
  EXPECT_EQ(kQMButtonRedraw, s.ButtonDown());
  // Dragged out while pressed: hover goes, the capture stays.
  EXPECT_EQ(kQMButtonRedraw, s.MouseMove(false));
  EXPECT_TRUE(s.captured);
  EXPECT_EQ(0u, s.MouseMove(false));
  // Released outside: the capture goes with the press.
  EXPECT_EQ(kQMButtonRedraw | kQMButtonRelease, s.ButtonUp(false));
  EXPECT_FALSE(s.pressed);
  EXPECT_FALSE(s.captured);

  EXPECT_EQ(kQMButtonCapture | kQMButtonRedraw, s.MouseMove(true));
  EXPECT_EQ(kQMButtonRedraw, s.ButtonUp(true));
  EXPECT_TRUE(s.captured);
  EXPECT_EQ(kQMButtonRelease | kQMButtonRedraw, s.MouseMove(false));
  s.MouseMove(true);
  s.CaptureLost();
  EXPECT_EQ(kQMButtonCapture, s.MouseMove(true));
}

}  // namespace
