// The caption's rules: element places (centring, from the top, from the
// bottom, the right-hand chain with missing buttons), the hit-test order,
// the buttons' states over press, move and release, the wait dialog's bar
// modes and the count-down title.
#include <gtest/gtest.h>

#include "odctrls/dialog/CaptionCore.h"

namespace {

const uint32_t ALL = CAPTION_WS_CAPTION | CAPTION_WS_SYSMENU | CAPTION_WS_MINIMIZEBOX | CAPTION_WS_MAXIMIZEBOX;

CAPTION_INPUT Input(uint32_t style) {
  CAPTION_INPUT in;
  in.style = style;
  in.pos[CAPTION_SYSMENU] = PIXEL_POINT{14, 65535};
  in.pos[CAPTION_MIN] = PIXEL_POINT{2, 65535};
  in.pos[CAPTION_MAX] = PIXEL_POINT{2, 65535};
  in.pos[CAPTION_CLOSE] = PIXEL_POINT{4, 65535};
  in.pos[CAPTION_TEXT] = PIXEL_POINT{6, 65535};
  const int w[4] = {16, 20, 20, 20}, h[4] = {16, 18, 18, 18};
  for (int i = 0; i < 4; ++i) {
    in.w[i] = w[i];
    in.h[i] = h[i];
  }
  return in;
}

}  // namespace

TEST(CaptionPlace, TopRule) {
  const PIXEL_RECT c{0, 10, 300, 36};  // 26 high
  EXPECT_EQ(CaptionTop(c, 65535, 18), 14);
  EXPECT_EQ(CaptionTop(c, 0, 18), 10);  // the one rule: 0 is the top
  EXPECT_EQ(CaptionTop(c, 3, 18), 13);
  EXPECT_EQ(CaptionTop(c, -20, 18), 16);
}

TEST(CaptionPlace, DefaultPositionsCentreEveryElement) {
  const PIXEL_RECT c{0, 0, 300, 26};
  const CAPTION_LAYOUT l = LayOutCaption(c, Input(ALL));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(l.shown[i]) << i;
    EXPECT_EQ(l.rect[i].top + l.rect[i].bottom, 26) << i;  // centred
  }
  EXPECT_EQ(l.rect[CAPTION_SYSMENU].left, 14);
  EXPECT_EQ(l.rect[CAPTION_CLOSE].right, 296);
  EXPECT_EQ(l.rect[CAPTION_MAX].right, 276 - 2);
  EXPECT_EQ(l.rect[CAPTION_MIN].right, 254 - 2);
  EXPECT_EQ(l.textLeft, 30 + 6);
  EXPECT_EQ(l.textRight, 232);
}

TEST(CaptionPlace, MissingElementsTakeNoRoom) {
  const PIXEL_RECT c{0, 0, 300, 26};
  // No maximise box: minimise steps from close.
  CAPTION_LAYOUT l = LayOutCaption(c, Input(ALL & ~CAPTION_WS_MAXIMIZEBOX));
  EXPECT_FALSE(l.shown[CAPTION_MAX]);
  EXPECT_EQ(l.rect[CAPTION_MIN].right, 276 - 2);
  // No system menu (so no close): the buttons start at the caption's right
  // edge, and the text at the caption's left.
  l = LayOutCaption(c, Input(CAPTION_WS_CAPTION | CAPTION_WS_MINIMIZEBOX | CAPTION_WS_MAXIMIZEBOX));
  EXPECT_FALSE(l.shown[CAPTION_CLOSE]);
  EXPECT_EQ(l.rect[CAPTION_MAX].right, 298);
  EXPECT_EQ(l.rect[CAPTION_MIN].right, 276);
  EXPECT_EQ(l.textLeft, 6);
  // An image that holds nothing is not shown; nothing at all leaves the
  // text the whole caption.
  CAPTION_INPUT bare = Input(ALL);
  for (int i = 0; i < 4; ++i) bare.w[i] = 0;
  l = LayOutCaption(c, bare);
  EXPECT_EQ(l.textLeft, 6);
  EXPECT_EQ(l.textRight, 300);
}

TEST(CaptionHit, OrderAndMisses) {
  const PIXEL_RECT c{0, 0, 300, 26};
  CAPTION_INPUT in = Input(ALL);
  const CAPTION_LAYOUT l = LayOutCaption(c, in);
  EXPECT_EQ(HitTestCaption(l, 20, 13), CAPTION_HIT_SYSMENU);
  EXPECT_EQ(HitTestCaption(l, 290, 13), CAPTION_HIT_CLOSE);
  EXPECT_EQ(HitTestCaption(l, 265, 13), CAPTION_HIT_MAX);
  EXPECT_EQ(HitTestCaption(l, 240, 13), CAPTION_HIT_MIN);
  EXPECT_EQ(HitTestCaption(l, 150, 13), CAPTION_HIT_NONE);
  EXPECT_EQ(HitTestCaption(l, 290, 1), CAPTION_HIT_NONE);  // above the centred button
  EXPECT_EQ(HitTestCaption(l, 275, 13), CAPTION_HIT_NONE);  // the gap between max and close
  // Overlapping elements: the system menu wins over close.
  in.pos[CAPTION_SYSMENU] = PIXEL_POINT{284, 65535};
  EXPECT_EQ(HitTestCaption(LayOutCaption(c, in), 290, 13), CAPTION_HIT_SYSMENU);
}

TEST(CaptionButtons, PressMoveRelease) {
  CCaptionButtons b;
  EXPECT_EQ(b.SetState(3, 2), 0);  // outside: nothing
  EXPECT_EQ(b.GetState(-1), 0);
  EXPECT_TRUE(b.Move(CAPTION_HIT_CLOSE));
  EXPECT_EQ(b.GetState(CAPTION_BTN_CLOSE), CAPTION_STATE_HOVER);
  EXPECT_FALSE(b.Move(CAPTION_HIT_CLOSE));
  EXPECT_TRUE(b.Move(CAPTION_HIT_MAX));  // hover moves across
  EXPECT_EQ(b.GetState(CAPTION_BTN_CLOSE), 0);
  EXPECT_EQ(b.GetState(CAPTION_BTN_MAX), CAPTION_STATE_HOVER);
  EXPECT_TRUE(b.Down(CAPTION_HIT_MAX));
  EXPECT_EQ(b.GetState(CAPTION_BTN_MAX), CAPTION_STATE_PRESSED);
  EXPECT_FALSE(b.Move(CAPTION_HIT_MAX));  // stays pressed
  // Off the pressed button it shows normal, the one under the pointer hover;
  // back on it, pressed again.
  EXPECT_TRUE(b.Move(CAPTION_HIT_CLOSE));
  EXPECT_EQ(b.GetState(CAPTION_BTN_MAX), 0);
  EXPECT_EQ(b.GetState(CAPTION_BTN_CLOSE), CAPTION_STATE_HOVER);
  EXPECT_TRUE(b.Move(CAPTION_HIT_MAX));
  EXPECT_EQ(b.GetState(CAPTION_BTN_MAX), CAPTION_STATE_PRESSED);
  bool changed = false;
  EXPECT_EQ(b.Up(CAPTION_HIT_MAX, &changed), CCaptionButtons::ACT_MAX);
  EXPECT_TRUE(changed);
  EXPECT_EQ(b.GetState(CAPTION_BTN_MAX), 0);

  // Pressed on close, released on maximise: nothing happens.
  b.Down(CAPTION_HIT_CLOSE);
  b.Move(CAPTION_HIT_MAX);
  EXPECT_EQ(b.Up(CAPTION_HIT_MAX, &changed), CCaptionButtons::ACT_NONE);
  // A release without a press acts on nothing.
  EXPECT_EQ(b.Up(CAPTION_HIT_CLOSE, &changed), CCaptionButtons::ACT_NONE);
  // Pressed and released on the same button.
  b.Down(CAPTION_HIT_MIN);
  EXPECT_EQ(b.Up(CAPTION_HIT_MIN, &changed), CCaptionButtons::ACT_MIN);
  b.Down(CAPTION_HIT_CLOSE);
  EXPECT_EQ(b.Up(CAPTION_HIT_CLOSE, &changed), CCaptionButtons::ACT_CLOSE);
  // The system menu and nothing clear all states; the client area too.
  b.Move(CAPTION_HIT_MIN);
  EXPECT_TRUE(b.Move(CAPTION_HIT_SYSMENU));
  EXPECT_EQ(b.GetState(CAPTION_BTN_MIN), 0);
  b.Down(CAPTION_HIT_CLOSE);
  EXPECT_TRUE(b.ClientMove());
  EXPECT_EQ(b.GetState(CAPTION_BTN_CLOSE), 0);
  EXPECT_EQ(b.Up(CAPTION_HIT_CLOSE, &changed), CCaptionButtons::ACT_NONE);
}

TEST(WaitDialog, BarModes) {
  struct Case {
    int mode, pos, step;
    int wantPos, wantStep;
  } cases[] = {
      {0, 100, 5, 0, 5},  {0, 50, 5, 50, 5},   {0, 120, 5, 0, 5},  // starts over at the bottom
      {1, 0, -5, 100, -5}, {1, 50, -5, 50, -5},                    // starts over at the top
      {2, 100, 5, 100, -1}, {2, 0, -1, 0, 1},  {2, 50, 5, 50, 5},   // turns round
      {7, 100, 5, 100, -1},
  };
  for (const Case& c : cases) {
    int pos = c.pos, step = c.step;
    WaitDialogTick(c.mode, 0, 100, &pos, &step);
    EXPECT_EQ(pos, c.wantPos) << "mode " << c.mode << " at " << c.pos;
    EXPECT_EQ(step, c.wantStep) << "mode " << c.mode << " at " << c.pos;
  }
}

TEST(MessageDialog, CountdownTitle) {
  EXPECT_EQ(CountdownTitle(2, "Notice"), "2 Notice");
  EXPECT_EQ(CountdownTitle(0, ""), "0 ");
  EXPECT_EQ(CountdownTitle(-1, "x"), "-1 x");
}

TEST(MessageDialog, ButtonsCloseAnswerAndIcon) {
  struct Case {
    uint32_t type;
    int count;
    int slots[3], results[3];
    int close;
  } cases[] = {
      {0x0, 1, {0}, {1}, 1},              // OK
      {0x1, 2, {0, 1}, {1, 2}, 2},        // OK, Cancel
      {0x2, 3, {0, 2, 3}, {3, 4, 5}, 0},  // Abort, Retry, Ignore: not closed
      {0x3, 3, {2, 3, 1}, {6, 7, 2}, 2},  // Yes, No, Cancel
      {0x4, 2, {2, 3}, {6, 7}, 0},        // Yes, No
      {0x5, 2, {0, 1}, {4, 2}, 2},        // Retry, Cancel
      {0x6, 1, {0}, {1}, 1},              // unknown: OK
      {0x34, 2, {2, 3}, {6, 7}, 0},       // the icon bits do not count
  };
  for (const Case& c : cases) {
    MESSAGE_BUTTON b[3];
    ASSERT_EQ(MessageButtons(c.type, b), c.count) << c.type;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(b[i].slot, c.slots[i]) << c.type << " " << i;
      EXPECT_EQ(b[i].result, c.results[i]) << c.type << " " << i;
    }
    EXPECT_EQ(MessageCloseResult(c.type), c.close) << c.type;
  }
  MESSAGE_BUTTON b[3];
  MessageButtons(0x5, b);
  EXPECT_EQ(b[0].caption, MESSAGE_CAPTION_RETRY);
  EXPECT_EQ(b[1].caption, MESSAGE_CAPTION_OWN);
  EXPECT_EQ(MessageIcon(0x30), 0);
  EXPECT_EQ(MessageIcon(0x40), 1);
  EXPECT_EQ(MessageIcon(0x24), 2);
  EXPECT_EQ(MessageIcon(0x10), 3);
  EXPECT_EQ(MessageIcon(0x01), -1);
}
