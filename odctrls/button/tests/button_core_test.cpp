// The button's window-free decisions: style kinds, the darker copy's colour,
// pressed look, image slots and colours by state, image and caption places
// for every align, the hover rule of a mouse move, check values, dialog codes
// and the spin button's range check.
#include <gtest/gtest.h>

#include <ostream>

#include "odctrls/button/ButtonCore.h"

inline bool operator==(const PIXEL_RECT& a, const PIXEL_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const PIXEL_RECT& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}

TEST(ButtonKind, ByStyleBits) {
  struct Case {
    uint32_t style;
    int kind;
  } cases[] = {
      {0x0, BUTTON_PUSH},   // BS_PUSHBUTTON
      {0x1, BUTTON_PUSH},   // BS_DEFPUSHBUTTON
      {0x2, BUTTON_CHECK},  // BS_CHECKBOX
      {0x3, BUTTON_CHECK},  // BS_AUTOCHECKBOX
      {0x6, BUTTON_CHECK},  // BS_3STATE: bit 0x2
      {0x4, BUTTON_PUSH},   // BS_RADIOBUTTON: only the auto radio is one
      {0x9, BUTTON_RADIO},  // BS_AUTORADIOBUTTON
      {0xB, BUTTON_CHECK},  // BS_OWNERDRAW has bit 0x2
      {0x50010009, BUTTON_RADIO},
  };
  for (const Case& c : cases) EXPECT_EQ(ButtonKindOfStyle(c.style), c.kind) << std::hex << c.style;
}

TEST(ButtonColour, DarkenTruncatesEachChannel) {
  EXPECT_EQ(DarkenColor(MakeColor(200, 101, 3), 0.25), MakeColor(150, 75, 2));
  EXPECT_EQ(DarkenColor(MakeColor(255, 255, 255), 1.0), MakeColor(0, 0, 0));
  EXPECT_EQ(DarkenColor(MakeColor(10, 20, 30), 0.5), MakeColor(5, 10, 15));
  // Factors outside (0, 1] leave the colour.
  for (double f : {0.0, -0.5, 1.5}) EXPECT_EQ(DarkenColor(MakeColor(10, 20, 30), f), MakeColor(10, 20, 30)) << f;
}

TEST(ButtonState, PressedLookSlotsAndColours) {
  EXPECT_TRUE(ButtonDrawsPressed(BUTTON_PUSH, BUTTON_ODS_SELECTED, 0, 0));
  EXPECT_TRUE(ButtonDrawsPressed(BUTTON_PUSH, 0, 0, 1));        // the menu is shown
  EXPECT_FALSE(ButtonDrawsPressed(BUTTON_PUSH, 0, 1, 0));       // a push button's check state
  EXPECT_TRUE(ButtonDrawsPressed(BUTTON_CHECK, 0, 1, 0));
  EXPECT_TRUE(ButtonDrawsPressed(BUTTON_CHECK, BUTTON_ODS_SELECTED, 0, 0));
  EXPECT_FALSE(ButtonDrawsPressed(BUTTON_RADIO, BUTTON_ODS_SELECTED, 0, 0));
  EXPECT_TRUE(ButtonDrawsPressed(BUTTON_RADIO, 0, 1, 0));

  struct Slot {
    int kind;
    bool pressed, hovered, slot1;
    int slot;
  } slots[] = {
      {BUTTON_PUSH, false, false, true, 1}, {BUTTON_PUSH, false, true, true, 0},
      {BUTTON_PUSH, true, false, true, 0},  {BUTTON_PUSH, false, false, false, 0},
      {BUTTON_CHECK, false, true, true, 1},  // hovering does not check
      {BUTTON_CHECK, true, false, true, 0}, {BUTTON_RADIO, false, true, true, 1},
      {BUTTON_RADIO, true, true, true, 0},
  };
  for (const Slot& s : slots)
    EXPECT_EQ(ButtonImageSlot(s.kind, s.pressed, s.hovered, s.slot1), s.slot)
        << s.kind << s.pressed << s.hovered << s.slot1;

  EXPECT_EQ(ButtonBackgroundSlot(true, false, true), 0);
  EXPECT_EQ(ButtonBackgroundSlot(false, true, false), 0);
  EXPECT_EQ(ButtonBackgroundSlot(false, false, true), 4);
  EXPECT_EQ(ButtonBackgroundSlot(false, false, false), 2);
  int fg, bg;
  ButtonTextSlots(true, true, &fg, &bg);
  EXPECT_EQ(fg * 10 + bg, 10);
  ButtonTextSlots(false, true, &fg, &bg);
  EXPECT_EQ(fg * 10 + bg, 54);
  ButtonTextSlots(false, false, &fg, &bg);
  EXPECT_EQ(fg * 10 + bg, 32);
}

TEST(ButtonPlace, ImageAndCaptionPerAlign) {
  const PIXEL_RECT item{0, 0, 100, 40};
  struct Case {
    int align;
    bool caption, pressed, push;
    PIXEL_RECT image, captionAfter;
  } cases[] = {
      // 0: left of the caption at the origin, centred vertically.
      {0, true, false, true, {3, 15, 23, 25}, {23, 0, 100, 40}},
      {0, false, false, true, {40, 15, 60, 25}, {0, 0, 100, 40}},
      // 1: above the caption.
      {1, true, false, true, {40, 3, 60, 13}, {0, 10, 100, 40}},
      {1, false, false, true, {40, 15, 60, 25}, {0, 0, 100, 40}},
      // 2: right of the caption (the caption's right shrinks by its left +
      // origin + width, its left becomes the origin).
      {2, true, false, true, {77, 15, 97, 25}, {3, 0, 77, 40}},
      {2, false, false, true, {40, 0, 60, 10}, {0, 0, 100, 40}},
      // 3: over the whole button from its corner.
      {3, true, false, true, {0, 0, 20, 10}, {0, 0, 100, 40}},
      // A pressed push button's image moves; a check box's does not.
      {3, true, true, true, {1, 1, 21, 11}, {0, 0, 100, 40}},
      {0, true, true, false, {3, 15, 23, 25}, {23, 0, 100, 40}},
  };
  for (const Case& c : cases) {
    BUTTON_PLACE p;
    p.align = c.align;
    p.hasCaption = c.caption;
    p.pressed = c.pressed;
    p.push = c.push;
    p.origin = PIXEL_POINT{3, 3};
    p.pressedOffset = PIXEL_POINT{1, 1};
    p.clientWidth = 100;
    PIXEL_RECT caption = item, image;
    PlaceButtonImage(p, item, &caption, 20, 10, &image);
    EXPECT_EQ(image, c.image) << "align " << c.align << " caption " << c.caption << " pressed " << c.pressed;
    EXPECT_EQ(caption, c.captionAfter) << "align " << c.align << " caption " << c.caption;
  }
}

TEST(ButtonPlace, CheckBoxTextStartsTwoPixelsAfterTheImage) {
  // A 13-pixel check image at origin 3 leaves the caption from 16; the text
  // offset (2, 0) puts the text at 18, not centred.
  BUTTON_PLACE p;
  p.align = 0;
  p.hasCaption = true;
  p.pressed = true;
  p.push = false;
  p.origin = PIXEL_POINT{3, 3};
  p.pressedOffset = PIXEL_POINT{0, 0};
  p.clientWidth = 120;
  PIXEL_RECT caption{0, 0, 120, 20}, image;
  PlaceButtonImage(p, PIXEL_RECT{0, 0, 120, 20}, &caption, 13, 13, &image);
  EXPECT_EQ(image, (PIXEL_RECT{3, 3, 16, 16}));
  const PIXEL_RECT text = PlaceButtonText(caption, 50, 12, false, PIXEL_POINT{2, 0});
  EXPECT_EQ(text, (PIXEL_RECT{18, 4, 68, 16}));
  // Centred: in the middle of the area, rounded toward zero, then offset.
  EXPECT_EQ(PlaceButtonText(PIXEL_RECT{0, 0, 75, 23}, 50, 24, true, PIXEL_POINT{0, 0}),
            (PIXEL_RECT{12, 0, 62, 24}));
  EXPECT_EQ(PlaceButtonText(PIXEL_RECT{0, 0, 75, 23}, 30, 12, true, PIXEL_POINT{1, -1}),
            (PIXEL_RECT{23, 4, 53, 16}));
}

TEST(ButtonHover, MouseMoveRule) {
  struct Case {
    bool leftDown, hovered, flat, overSelf, alwaysTrack, active;
    int action;
    const char* what;
  } cases[] = {
      {false, false, true, true, true, false, HOVER_ENTER, "first move over it"},
      {false, true, true, true, true, true, HOVER_KEEP, "moving on it"},
      {true, false, true, true, true, true, HOVER_KEEP, "dragged in with the button held"},
      {true, true, true, true, true, true, HOVER_KEEP, "pressed while hovered"},
      {true, true, true, false, true, true, HOVER_LEAVE, "pressed and dragged off"},
      {false, false, false, true, true, true, HOVER_KEEP, "not flat"},
      {false, true, true, false, true, true, HOVER_LEAVE, "another window under the pointer"},
      {false, false, true, false, true, true, HOVER_KEEP, "off it and not hovered"},
      {false, false, true, true, false, false, HOVER_KEEP, "no active window without always-track"},
      {false, true, true, true, false, false, HOVER_LEAVE, "the window went inactive"},
      {false, false, true, true, false, true, HOVER_ENTER, "an active window"},
  };
  for (const Case& c : cases) {
    HOVER_INPUT in;
    in.leftDown = c.leftDown;
    in.hovered = c.hovered;
    in.flat = c.flat;
    in.overSelf = c.overSelf;
    in.alwaysTrack = c.alwaysTrack;
    in.threadActive = c.active;
    EXPECT_EQ(ButtonHoverOnMove(in), c.action) << c.what;
  }
}

TEST(ButtonCheck, ValuesAndDialogCodes) {
  for (uintptr_t w : {1u, 2u}) EXPECT_EQ(ButtonCheckFromMessage(w), 1) << w;
  for (uintptr_t w : {0u, 3u, 0xFFFFu}) EXPECT_EQ(ButtonCheckFromMessage(w), 0) << w;
  EXPECT_EQ(ButtonCheckState(BUTTON_CHECK, 0, 5), 1);
  EXPECT_EQ(ButtonCheckState(BUTTON_RADIO, 0, 5), 5);
  EXPECT_EQ(ButtonCheckState(BUTTON_PUSH, 0, 1), 0);

  const uint32_t button = 0x2000;  // DLGC_BUTTON
  EXPECT_EQ(ButtonDlgCode(button, BUTTON_PUSH, false), button | BUTTON_DLGC_UNDEFPUSH);
  EXPECT_EQ(ButtonDlgCode(button, BUTTON_PUSH, true), button | BUTTON_DLGC_DEFPUSH);
  // Exactly DLGC_BUTTON | DLGC_RADIOBUTTON: the dialog manager's arrow keys
  // walk a group only then.
  EXPECT_EQ(ButtonDlgCode(button | BUTTON_DLGC_UNDEFPUSH, BUTTON_RADIO, true), button | BUTTON_DLGC_RADIO);
  EXPECT_EQ(ButtonDlgCode(button, BUTTON_CHECK, true), button);
}

TEST(SpinDelta, RangeCheckEndStatesAndMoving) {
  struct Step {
    int notified, delta;
    int result, pos, endState, moving;
  };
  SPIN_STATE s;
  s.minimum = 0;
  s.maximum = 3;
  s.pos = 1;
  const Step steps[] = {
      {1, 1, 0, 2, 0, 1},   // up one, between the ends
      {2, 1, 0, 3, 1, 0},   // reaches the maximum: moving cleared
      {3, 1, 1, 3, 1, 0},   // past it: clamped, no change, refused
      {3, -5, 0, 0, 2, 0},  // far down: clamped to the minimum
      {0, -1, 1, 0, 2, 0},  // below it: refused
      {0, 2, 0, 2, 0, 1},
  };
  for (const Step& st : steps) {
    EXPECT_EQ(SpinDeltaPos(&s, st.notified, st.delta), st.result) << st.notified << "+" << st.delta;
    EXPECT_EQ(s.pos, st.pos);
    EXPECT_EQ(s.endState, st.endState);
    EXPECT_EQ(s.moving, st.moving);
  }
  // Minimum equal to maximum: both ends.
  SPIN_STATE one;
  one.minimum = one.maximum = 5;
  one.pos = 4;
  EXPECT_EQ(SpinDeltaPos(&one, 4, 1), 0);
  EXPECT_EQ(one.endState, 3);
  // Not active: every change goes ahead, nothing is kept.
  SPIN_STATE off;
  off.active = 0;
  off.pos = 7;
  EXPECT_EQ(SpinDeltaPos(&off, 7, 0), 0);
  EXPECT_EQ(off.pos, 7);
}
