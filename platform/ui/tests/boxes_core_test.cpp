// The message boxes' tables, lines and layouts, and the wait and About
// dialogs' sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/MsgBoxLayout.h"
#include "platform/ui/WaitAboutLayout.h"

namespace {

enum { MB_OK_ = 0, MB_OKCANCEL_ = 1, MB_ABORTRETRYIGNORE_ = 2, MB_YESNOCANCEL_ = 3, MB_YESNO_ = 4, MB_RETRYCANCEL_ = 5 };

TEST(MsgBox, ButtonSets) {
  struct Case {
    unsigned flags;
    int count;
    std::vector<int> answers;
    std::vector<unsigned> captions;
    std::vector<std::string> keys;
  } cases[] = {
      {MB_OK_, 1, {1}, {29700}, {"IDOK"}},
      {MB_OKCANCEL_, 2, {1, 2}, {29700, 29706}, {"IDOK", "IDCANCEL"}},
      {MB_ABORTRETRYIGNORE_, 3, {3, 4, 5}, {29701, 29702, 29703}, {"IDABORT", "IDRETRY", "IDIGNORE"}},
      {MB_YESNOCANCEL_, 3, {6, 7, 2}, {29704, 29705, 29706}, {"IDYES", "IDNO", "IDCANCEL"}},
      {MB_YESNO_ | 0x30 | 0x100, 2, {6, 7}, {29704, 29705}, {"IDYES", "IDNO"}},
      {MB_RETRYCANCEL_, 2, {4, 2}, {29702, 29706}, {"IDRETRY", "IDCANCEL"}},
      // A type above 5 names no set: one OK button.
      {6, 1, {1}, {29700}, {"IDOK"}},
      {0x0F | 0x80000000u, 1, {1}, {29700}, {"IDOK"}},
  };
  for (const Case& c : cases) {
    const MsgBoxButtonSet& set = MsgBoxButtons(c.flags);
    ASSERT_EQ(c.count, set.count) << c.flags;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(c.answers[i], set.answers[i]) << c.flags << " button " << i;
      EXPECT_EQ(c.captions[i], set.captions[i]);
      EXPECT_EQ(c.keys[i], set.keys[i]);
    }
  }
}

TEST(MsgBox, Icons) {
  struct Case {
    unsigned flags;
    int icon;
    const char* key;
  } cases[] = {
      {0x10, 32513, "ICONHAND"},        {0x20, 32514, "ICONQUESTION"},
      {0x31, 32515, "ICONEXCLAMATION"}, {0x44, 32516, "ICONASTERISK"},
      {0x00, 32515, "IDI_EXCLAMATION"},  // no icon flag: the exclamation icon
      {0x70, 32515, "IDI_EXCLAMATION"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.icon, MsgBoxIconOf(c.flags).systemIcon) << c.flags;
    EXPECT_STREQ(c.key, MsgBoxIconOf(c.flags).skinKey);
  }
}

TEST(MsgBox, DefaultButton) {
  struct Case {
    unsigned flags;
    int defaultIndex, focusIndex, answer;
  } cases[] = {
      {MB_YESNO_ | 0x100, 1, 1, 7},             // "No" is the default
      {MB_YESNO_, 0, 0, 6},
      {MB_OK_ | 0x200, -1, 0, 1},               // too few buttons: none, answer of button 1
      {MB_YESNO_ | 0x200, -1, 0, 6},
      {MB_YESNOCANCEL_ | 0x200, 2, 2, 2},
      {MB_ABORTRETRYIGNORE_ | 0x100, 1, 1, 4},
      {MB_OKCANCEL_ | 0x300, -1, 0, 1},         // another value: only the focus on button 1
  };
  for (const Case& c : cases) {
    const MsgBoxDefault d = MsgBoxDefaultOf(c.flags, MsgBoxButtons(c.flags));
    EXPECT_EQ(c.defaultIndex, d.defaultIndex) << std::hex << c.flags;
    EXPECT_EQ(c.focusIndex, d.focusIndex) << std::hex << c.flags;
    EXPECT_EQ(c.answer, d.defaultAnswer) << std::hex << c.flags;
  }
}

TEST(MsgBox, Lines) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\nthree", {"one", "two", "three"}},  // three lines, not five
      {"a\n\rb", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\\nb", {"a", "b"}},
      {"", {""}},
      {"end\n", {"end", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lines, MsgBoxSplitLines(c.text)) << c.text;
}

class WidthMeasure : public IMsgBoxMeasure {
 public:
  CSize Measure(const std::string& line) override {
    measured.push_back(line);
    return CSize(7 * (int)line.size(), 12);
  }
  std::vector<std::string> measured;
};

TEST(MsgBox, TextSize) {
  WidthMeasure m;
  EXPECT_EQ(CSize(35, 42), MsgBoxTextSize(MsgBoxSplitLines("hello\r\n\r\nab"), m));
  EXPECT_EQ(" ", m.measured[1]);  // an empty line measures as one blank
}

MsgBoxLayoutInput Input(CSize text, bool icon, int buttons, bool reply = false) {
  MsgBoxLayoutInput in;
  in.text = text;
  in.hasIcon = icon;
  in.icon = CSize(32, 32);
  in.button = CSize(60, 24);
  in.buttonCount = buttons;
  in.countdown = CSize(20, 12);
  in.replyMode = reply;
  in.secondField = false;
  return in;
}

TEST(MsgBox, PlainLayout) {
  // A wide text beside an icon that is shorter than it.
  MsgBoxLayoutResult r = MsgBoxPlainLayout(Input(CSize(300, 42), true, 2));
  EXPECT_EQ(CRect(48, 8, 348, 52), r.text);
  EXPECT_EQ(CRect(8, 8 + 6, 40, 46), r.icon);  // moved down by (44 - 32) / 2
  EXPECT_EQ(356, r.size.cx);
  EXPECT_EQ(52 + 16, r.buttons[0].top);
  // Buttons centred: (356 - (70 * 2 + 54)) / 2 + 32 = 113, the next 10 further.
  EXPECT_EQ(CRect(113, 68, 173, 92), r.buttons[0]);
  EXPECT_EQ(CRect(183, 68, 243, 92), r.buttons[1]);
  EXPECT_TRUE(r.buttons[2].IsRectEmpty());
  EXPECT_EQ(68 + 24 + 8, r.size.cy);
  // The count-down between the last button and the right edge, on the buttons' middle.
  EXPECT_EQ(CRect(243 + (356 - 243 - 20) / 2, 74, 243 + (356 - 243 - 20) / 2 + 20, 86), r.countdown);

  // A short text beside a taller icon; the buttons then set the width.
  r = MsgBoxPlainLayout(Input(CSize(40, 14), true, 3));
  EXPECT_EQ(CRect(8, 8, 40, 40), r.icon);
  EXPECT_EQ(CRect(48, 8 + 8, 88, 24 + 8), r.text);  // moved down by (32 - 16) / 2
  EXPECT_EQ(32 + 16, r.buttons[0].top);
  EXPECT_EQ(70 * 3 + 54, r.size.cx);
  EXPECT_EQ(32, r.buttons[0].left);

  // No icon: the text starts at 8.
  r = MsgBoxPlainLayout(Input(CSize(100, 14), false, 1));
  EXPECT_EQ(CRect(8, 8, 108, 24), r.text);
  EXPECT_EQ(124, r.size.cx);

  // Reply mode: a field under the text, as tall as a button; the buttons move down.
  r = MsgBoxPlainLayout(Input(CSize(300, 14), false, 2, true));
  EXPECT_EQ(CRect(8, 28, 308, 52), r.replyField);
  EXPECT_EQ(24 + 16 + 32, r.buttons[0].top);
  EXPECT_EQ(24 + 16 + 24 + 8 + 32, r.size.cy);
}

TEST(MsgBox, SkinLayout) {
  // A 48-pixel icon control counts as 32 x 32; the text 8 right of it.
  MsgBoxLayoutInput in = Input(CSize(200, 42), true, 1);
  in.icon = CSize(48, 48);
  MsgBoxLayoutResult r = MsgBoxSkinLayout(in);
  EXPECT_EQ(CRect(8, 14, 40, 46), r.icon);
  EXPECT_EQ(CRect(48, 8, 248, 52), r.text);
  EXPECT_EQ(52 + 8, r.buttons[0].top);  // 8 below the text
  EXPECT_EQ(256, r.size.cx);
  EXPECT_EQ(60 + 24 + 8, r.size.cy);
  // An icon taller than the text: the buttons 8 below the icon.
  r = MsgBoxSkinLayout(Input(CSize(200, 14), true, 2));
  EXPECT_EQ(40 + 8, r.buttons[0].top);
  EXPECT_EQ((256 - 194) / 2 + 32, r.buttons[0].left);
}

TEST(MsgBox, ReplyText) {
  EXPECT_EQ("ab", MsgBoxReplyText("a", "b"));
  EXPECT_EQ("b", MsgBoxReplyText("", "b"));  // the hidden field counts too
  EXPECT_EQ("", MsgBoxReplyText("", ""));
}

TEST(WaitDialog, SkinnedSizes) {
  // Border 4 on every side, no caption: frame 8 x 8.
  const CSize frame(8, 8), button(60, 24), icon(32, 32);
  SkinWaitLayout w = SkinWaitLayOut(frame, CSize(80, 12), false, button, icon);
  EXPECT_EQ(CSize(200 + 8, 48 + 8), w.window);  // a short text: 200 plus the frame
  EXPECT_EQ(CRect(8, 8, 40, 40), w.icon);
  EXPECT_EQ(CRect(48, 18, 128, 50), w.text);
  EXPECT_TRUE(w.cancel.IsRectEmpty());
  w = SkinWaitLayOut(frame, CSize(300, 12), false, button, icon);
  EXPECT_EQ(300 + 56 + 8, w.window.cx);  // a long text widens it
  // With the cancel button and the caption (frame 8 x 24: my = 16).
  w = SkinWaitLayOut(CSize(8, 24), CSize(80, 12), true, button, icon);
  EXPECT_EQ(CSize(208, 24 + 16 + 56 + 8), w.window);
  EXPECT_EQ(CRect(70, 48, 130, 72), w.cancel);  // centred in the inner width of 200
  // A title without the button keeps the icon whole.
  w = SkinWaitLayOut(CSize(8, 24), CSize(80, 12), false, button, icon);
  EXPECT_GE(w.window.cy - 24, w.icon.bottom + 8);
  // A frame reported negative counts as none.
  w = SkinWaitLayOut(CSize(-4, -4), CSize(10, 12), false, button, icon);
  EXPECT_EQ(CSize(200, 48), w.window);
}

TEST(WaitDialog, PlainSizesAndAbout) {
  PlainWaitLayout p = PlainWaitLayOut(150, true, 120, 70);
  EXPECT_EQ(182, p.width);
  EXPECT_EQ(120, p.height);
  p = PlainWaitLayOut(150, false, 120, 70);
  EXPECT_EQ(70, p.height);
  EXPECT_EQ(CSize(340, 109), AboutBoxSize(4, 20));
  EXPECT_EQ(CSize(332, 85), AboutBoxSize(0, 0));
}

}  // namespace
