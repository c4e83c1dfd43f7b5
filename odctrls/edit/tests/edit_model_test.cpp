// The edit model: key sequences over single- and double-byte text (also
// malformed text with a lone lead byte), setting the text and the
// selection, typing, clipboard commands with the change notifications,
// hit testing and scrolling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odctrls/edit/EditModel.h"

namespace {

// Every byte is 6 pixels wide, so positions are easy to reason about.
struct FixedMeasure : IEditMeasure {
  int TextWidth(const char*, int len) override { return 6 * len; }
};

// The clipboard's contents (the host has no system clipboard).
struct MemClipboard : IEditClipboard {
  std::string text;
  bool PutText(const std::string& t) override {
    text = t;
    return true;
  }
  std::string GetText() override { return text; }
};

struct Fixture {
  FixedMeasure measure;
  MemClipboard clip;
  CEditModel m;
  explicit Fixture(const std::string& text, unsigned style = 0, int width = 200) {
    m.SetMeasure(&measure);
    m.SetClipboard(&clip);
    m.SetStyle(style);
    m.SetGeometry(width, width, 2);
    m.SetText(text.c_str());
  }
};

// One step of a sequence: a key (with S shift, C ctrl) or a typed byte.
struct STEP {
  int key;  // 0: type ch
  bool shift, ctrl;
  unsigned char ch;
};
STEP K(int key, bool shift = false, bool ctrl = false) { return {key, shift, ctrl, 0}; }
STEP T(unsigned char ch) { return {0, false, false, ch}; }

void RunSteps(CEditModel& m, const std::vector<STEP>& steps) {
  for (const STEP& s : steps) {
    if (s.key)
      m.KeyDown(s.key, s.shift, s.ctrl);
    else
      m.Char(s.ch);
  }
}

const std::string ZHONG = "\xD6\xD0";  // a two-byte character
const std::string WEN = "\xCE\xC4";

struct KEY_CASE {
  const char* name;
  std::string text;
  int caret;  // -1: leave at the end
  std::vector<STEP> steps;
  std::string wantText;
  int wantCaret, wantStart, wantAnchor, wantLen, wantNotes;
  unsigned style = 0;
  std::string clip = "";
};

TEST(EditModel, KeySequences) {
  const std::vector<KEY_CASE> cases = {
      {"shift home from the end", "abc", -1, {K(EDIT_VK_HOME, true)}, "abc", 0, 0, 3, -3, 0},
      {"typing replaces the selection", "abc", -1, {K(EDIT_VK_HOME, true), T('x')}, "x", 1, -1, -1, 0, 1},
      {"right over a pair", "a" + ZHONG + "b", 1, {K(EDIT_VK_RIGHT)}, "a" + ZHONG + "b", 3, -1, -1, 0, 0},
      {"left over a pair", "a" + ZHONG + "b", 3, {K(EDIT_VK_LEFT)}, "a" + ZHONG + "b", 1, -1, -1, 0, 0},
      {"backspace removes a pair", "a" + ZHONG + "b", 3, {K(EDIT_VK_BACK)}, "ab", 1, -1, -1, 0, 1},
      {"delete removes a pair", "a" + ZHONG + "b", 1, {K(EDIT_VK_DELETE)}, "ab", 1, -1, -1, 0, 1},
      {"shift right grows by a pair", ZHONG + WEN, 0, {K(EDIT_VK_RIGHT, true), K(EDIT_VK_RIGHT, true)}, ZHONG + WEN, 4, 0, 0, 4, 0},
      {"shift left then right shrinks", "abcd", 2, {K(EDIT_VK_LEFT, true), K(EDIT_VK_LEFT, true), K(EDIT_VK_RIGHT, true)}, "abcd", 1, 1, 2, -1, 0},
      {"shift end from the middle", "abcd", 1, {K(EDIT_VK_END, true)}, "abcd", 4, 1, 1, 3, 0},
      {"home without shift clears", "abcd", 2, {K(EDIT_VK_END, true), K(EDIT_VK_HOME)}, "abcd", 0, -1, -1, 0, 0},
      {"left at 0 clears", "ab", 0, {K(EDIT_VK_RIGHT, true), K(EDIT_VK_LEFT), K(EDIT_VK_LEFT)}, "ab", 0, -1, -1, 0, 0},
      {"right at the end stays", "ab", -1, {K(EDIT_VK_RIGHT), K(EDIT_VK_DOWN)}, "ab", 2, -1, -1, 0, 0},
      {"up and down step like left and right", "abc", 1, {K(EDIT_VK_DOWN), K(EDIT_VK_DOWN), K(EDIT_VK_UP)}, "abc", 2, -1, -1, 0, 0},
      {"backspace at 0", "ab", 0, {K(EDIT_VK_BACK)}, "ab", 0, -1, -1, 0, 0},
      {"delete at the end", "ab", -1, {K(EDIT_VK_DELETE)}, "ab", 2, -1, -1, 0, 0},
      {"ctrl a then delete", "abc", 1, {K('A', false, true), K(EDIT_VK_DELETE)}, "", 0, -1, -1, 0, 1},
      {"ctrl c keeps, ctrl v pastes (two notes)", "ab", -1, {K(EDIT_VK_HOME, true), K('C', false, true), K(EDIT_VK_END), K('V', false, true)}, "abab", 4, -1, -1, 0, 2, 0, ""},
      {"ctrl x cuts (two notes)", "abc", -1, {K(EDIT_VK_LEFT, true), K('X', false, true)}, "ab", 2, -1, -1, 0, 2, 0, ""},
      {"shift delete cuts", "abc", -1, {K(EDIT_VK_HOME, true), K(EDIT_VK_DELETE, true)}, "", 0, -1, -1, 0, 2},
      {"shift insert pastes", "a", -1, {K(EDIT_VK_INSERT, true)}, "aZ", 2, -1, -1, 0, 2, 0, "Z"},
      {"ctrl shift insert does nothing", "a", -1, {K(EDIT_VK_INSERT, true, true)}, "a", 1, -1, -1, 0, 0, 0, "Z"},
      {"number style takes digits and minus", "", -1, {T('1'), T('a'), T('-'), T(13)}, "1-", 2, -1, -1, 0, 2, EDIT_NUMBER},
      {"control bytes and enter are not typed", "", -1, {T(9), T(8), T(13), T(127), T('q')}, "q", 1, -1, -1, 0, 1},
      {"two-byte character typed byte by byte", "a", -1, {T(0xD6), T(0xD0)}, "a" + ZHONG, 3, -1, -1, 0, 2},
      {"read only: backspace, delete, v, x change nothing", "abc", -1, {K(EDIT_VK_BACK), K(EDIT_VK_DELETE), K(EDIT_VK_HOME, true), K('V', false, true), K('X', false, true), T('z')}, "abc", 0, 0, 3, -3, 0, EDIT_READONLY, "Q"},
      // A lone lead byte at the end (pasted text): every step stays inside.
      {"lone lead byte: right stops at the end", "a\xD6", 1, {K(EDIT_VK_RIGHT), K(EDIT_VK_RIGHT)}, "a\xD6", 2, -1, -1, 0, 0},
      {"lone lead byte: shift right grows to the end", "a\xD6", 1, {K(EDIT_VK_RIGHT, true)}, "a\xD6", 2, 1, 1, 1, 0},
      {"lone lead byte: backspace removes one", "a\xD6", -1, {K(EDIT_VK_BACK)}, "a", 1, -1, -1, 0, 1},
      {"lone lead byte: delete removes one", "\xD6", 0, {K(EDIT_VK_DELETE), K(EDIT_VK_DELETE)}, "", 0, -1, -1, 0, 1},
      {"lead byte after a pair: backspace keeps the pair", ZHONG + "\xD6", -1, {K(EDIT_VK_BACK), K(EDIT_VK_BACK)}, "", 0, -1, -1, 0, 2},
  };
  for (const KEY_CASE& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.text, c.style);
    f.clip.text = c.clip;
    if (c.caret >= 0) {
      // Place the caret by moving from the start without selecting.
      f.m.KeyDown(EDIT_VK_HOME, false, false);
      while (f.m.Caret() < c.caret) f.m.KeyDown(EDIT_VK_RIGHT, false, false);
      ASSERT_EQ(f.m.Caret(), c.caret);
    }
    f.m.TakeNotifications();
    RunSteps(f.m, c.steps);
    EXPECT_EQ(f.m.Text(), c.wantText);
    EXPECT_EQ(f.m.Caret(), c.wantCaret);
    EXPECT_EQ(f.m.SelStart(), c.wantStart);
    EXPECT_EQ(f.m.Anchor(), c.wantAnchor);
    EXPECT_EQ(f.m.SelLength(), c.wantLen);
    EXPECT_EQ(f.m.TakeNotifications(), c.wantNotes);
    EXPECT_GE(f.m.Caret(), 0);
    EXPECT_LE(f.m.Caret(), f.m.Length());
  }
}

TEST(EditModel, ReadOnlyCopiesWithCtrlCOnly) {
  Fixture f("abc", EDIT_READONLY);
  f.m.SelectAll();
  f.m.KeyDown(EDIT_VK_INSERT, false, true);
  EXPECT_EQ(f.clip.text, "");
  f.m.KeyDown('C', false, true);
  EXPECT_EQ(f.clip.text, "abc");
  f.m.Clear();  // WM_CLEAR and the menu's delete leave a read-only text alone
  EXPECT_EQ(f.m.Text(), "abc");
}

TEST(EditModel, PasswordRefusesTheClipboard) {
  Fixture f("secret", EDIT_PASSWORD);
  f.clip.text = "keep";
  f.m.SelectAll();
  f.m.KeyDown('C', false, true);
  f.m.KeyDown('X', false, true);
  EXPECT_EQ(f.clip.text, "keep");
  EXPECT_EQ(f.m.Text(), "secret");
  f.m.KeyDown('V', false, true);
  EXPECT_EQ(f.m.Text(), "secret");
  EXPECT_EQ(f.m.Shown(), "******");
  f.m.SetPassword('#', 0);
  EXPECT_EQ(f.m.Shown(), "######");
  // Widths follow the password characters, or the image cells.
  f.m.SetPassword('#', 9);
  EXPECT_EQ(f.m.ShownWidth(3), 27);
}

TEST(EditModel, SetTextTrimsRunsOfOneByteEach) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"ab\r\n", "ab\r"},    // trailing CR before trailing LF
      {"ab\n\n\r\r", "ab"},
      {"\n\r\nab", "\r\nab"},  // leading CR run (none) then LF run
      {"\r\r\n\nab", "ab"},
      {"", ""},
  };
  for (auto& c : cases) {
    Fixture f(c.in);
    EXPECT_EQ(f.m.Text(), c.out) << c.in;
    EXPECT_EQ(f.m.Caret(), f.m.Length());
    EXPECT_FALSE(f.m.HasSel());
    EXPECT_EQ(f.m.TakeNotifications(), 0);
  }
}

TEST(EditModel, SetSelEndIsInclusiveAndBounded) {
  Fixture f("abcd");
  f.m.SetSel(1, 2);
  EXPECT_EQ(f.m.SelText(), "bc");
  EXPECT_EQ(f.m.Caret(), 3);
  EXPECT_EQ(f.m.Anchor(), 1);
  f.m.SetSel(2, 99);
  EXPECT_EQ(f.m.SelText(), "cd");
  f.m.SetSel(0, -1);
  EXPECT_EQ(f.m.SelText(), "abcd");
  EXPECT_EQ(f.m.Caret(), 4);
  f.m.SetSel(-1, -1);
  EXPECT_FALSE(f.m.HasSel());
  // Beyond the text: nothing.
  f.m.SetSel(4, 5);
  EXPECT_FALSE(f.m.HasSel());
  EXPECT_EQ(f.m.SelText(), "");
  Fixture e("");
  e.m.SetSel(0, -1);
  EXPECT_FALSE(e.m.HasSel());
  EXPECT_EQ(e.m.Caret(), 0);
}

TEST(EditModel, CharFromPosAndMouseDrag) {
  Fixture f("a" + ZHONG + "bc");  // columns: a 0-6, pair 6-18, b 18-24, c 24-30
  EXPECT_EQ(f.m.CharFromPos(0), 0);
  EXPECT_EQ(f.m.CharFromPos(5), 0);
  EXPECT_EQ(f.m.CharFromPos(6), 1);
  EXPECT_EQ(f.m.CharFromPos(17), 1);  // never the pair's second byte
  EXPECT_EQ(f.m.CharFromPos(18), 3);
  EXPECT_EQ(f.m.CharFromPos(500), 5);
  EXPECT_TRUE(f.m.MouseDown(19));
  EXPECT_EQ(f.m.Caret(), 3);
  EXPECT_TRUE(f.m.MouseMove(2));
  EXPECT_EQ(f.m.SelStart(), 0);
  EXPECT_EQ(f.m.SelLength(), -3);
  EXPECT_EQ(f.m.SelText(), "a" + ZHONG);
  EXPECT_FALSE(f.m.MouseMove(3));  // same character: nothing changed
  f.m.MouseUp();
  EXPECT_FALSE(f.m.MouseMove(25));
}

TEST(EditModel, ScrollingKeepsTheCaretInView) {
  // A 40-pixel area: 6-pixel bytes, margin 2, caret x = 6n + 4.
  Fixture f("", 0, 40);
  for (int i = 0; i < 10; ++i) f.m.Char('x');
  EXPECT_EQ(f.m.CaretX(), 64);
  EXPECT_EQ(f.m.Offset(), 24);
  f.m.KeyDown(EDIT_VK_HOME, false, false);
  EXPECT_EQ(f.m.Offset(), 0);
  f.m.KeyDown(EDIT_VK_END, false, false);
  EXPECT_EQ(f.m.Offset(), 24);
  for (int i = 0; i < 3; ++i) f.m.KeyDown(EDIT_VK_LEFT, false, false);
  EXPECT_EQ(f.m.Offset(), 24);  // still in view
  for (int i = 0; i < 5; ++i) f.m.KeyDown(EDIT_VK_LEFT, false, false);
  // Once the caret's x fits the area the text is shown from its start.
  EXPECT_EQ(f.m.Offset(), 0);
  // Dragging past the right edge scrolls toward the end.
  f.m.MouseDown(0);
  for (int i = 0; i < 20; ++i) f.m.MouseMove(45);
  EXPECT_EQ(f.m.Caret(), 10);
  EXPECT_EQ(f.m.Offset(), 24);
  EXPECT_EQ(f.m.SelLength(), 10);
}

}  // namespace
