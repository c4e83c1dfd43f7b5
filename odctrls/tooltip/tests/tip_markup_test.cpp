// The mark-up engine through a device that records what it is asked to do:
// the tokenizer's rules, every tag, both passes and the measured lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "odctrls/tooltip/TipMarkup.h"

namespace {

// Every character is 6 x 12 (7 wide in a bold font); images are the size
// asked for, or 16 x 16 for their own size.
class RecordingDevice : public IMarkupDevice {
 public:
  std::vector<std::string> log;
  MARKUP_FONT font{400, false, false, false};
  int fontsMade = 0, fontsRestored = 0;

  void UseFont(const MARKUP_FONT& f) override {
    font = f;
    ++fontsMade;
    if (fontsMade > 1) Log("font %d%s%s%s", f.weight, f.italic ? " i" : "", f.underline ? " u" : "", f.strikeOut ? " s" : "");
  }
  void RestoreFont() override { ++fontsRestored; }
  void GetMetrics(int32_t* h, int32_t* aw) override {
    *h = 12;
    *aw = 6;
  }
  TIP_SIZE_WH TextExtent(const char*, int32_t n) override { return {n * (font.weight > 400 ? 7 : 6), 12}; }
  void WriteText(int32_t x, int32_t y, const char* t, int32_t n) override {
    Log("text %d,%d %s", x, y, std::string(t, static_cast<size_t>(n)).c_str());
  }
  void SetTextColor(COLOR_REF c) override { Log("colour %06X", c); }
  void SetBkColor(COLOR_REF c) override { Log("back %06X", c); }
  void SetBkOpaque(bool o) override { Log("opaque %d", o ? 1 : 0); }
  void RuleLine(int32_t x1, int32_t x2, int32_t y) override { Log("rule %d-%d @%d", x1, x2, y); }
  TIP_SIZE_WH ResIcon(bool measure, int32_t x, int32_t y, int32_t lh, uint32_t id, int32_t cx, int32_t cy) override {
    const TIP_SIZE_WH s = {cx ? cx : 16, cy ? cy : 16};
    if (!measure) Log("icon %u %dx%d at %d,%d", id, s.cx, s.cy, x, y + lh - s.cy);
    return s;
  }
  TIP_SIZE_WH ResBitmap(bool measure, int32_t x, int32_t y, int32_t lh, uint32_t id, bool masked, COLOR_REF mask,
                        int32_t cx, int32_t cy) override {
    const TIP_SIZE_WH s = {cx ? cx : 16, cy ? cy : 16};
    if (!measure) {
      if (masked)
        Log("bmp %u %dx%d at %d,%d mask %06X", id, s.cx, s.cy, x, y + lh - s.cy, mask);
      else
        Log("bmp %u %dx%d at %d,%d", id, s.cx, s.cy, x, y + lh - s.cy);
    }
    return s;
  }
  TIP_SIZE_WH ImageListImage(bool, int32_t, int32_t, uint32_t) override { return {0, 0}; }

 private:
  template <typename... A>
  void Log(const char* f, A... a) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a...);
    log.push_back(buf);
  }
};

COLOR_REF g_colors[TIP_COLORS];

struct Pass {
  RecordingDevice dc;
  MARKUP_STATE st;
  std::vector<ODTTIMAGE> images;
  TIP_SIZE_WH measured{0, 0}, drawn{0, 0};

  explicit Pass(const char* text, PIXEL_RECT rect = {0, 0, 200, 100}) {
    for (int i = 0; i < TIP_COLORS; ++i) g_colors[i] = 0x010101u * static_cast<COLOR_REF>(i);
    images = {{"face", 3, 0, 0}, {"flag", 4, 2, 0x00FF00}, {"none", 0, 1, 0}};
    st.baseWeight = 400;
    st.colors = g_colors;
    st.images = &images;
    measured = DrawMarkup(&dc, &st, rect, text, true);
    dc.log.clear();
    dc.fontsMade = 0;
    drawn = DrawMarkup(&dc, &st, rect, text, false);
  }
  // The drawing pass's log.
  std::string Log() const {
    std::string s;
    for (const std::string& l : dc.log) s += (s.empty() ? "" : " | ") + l;
    return s;
  }
};

TEST(TipMarkupLexer, RunsTagsValuesAndNumbers) {
  const char* t = "ab\r<c<<d\tx";
  size_t p = 0;
  EXPECT_EQ(markup::GetTextRun(t, 10, &p), "ab");
  EXPECT_EQ(p, 3u);
  p = 5;
  EXPECT_EQ(markup::GetTextRun(t, 10, &p), "<d");  // "<<" is one '<'
  size_t q = 0;
  EXPECT_EQ(markup::GetTextRun("x<", 2, &q), "x<");  // a final '<' is text

  struct Tag {
    const char* text;
    const char* name;
    bool closing;
    const char* value;
    bool present;
  } tags[] = {
      {" B >", "b", false, "", false},
      {"/Ct=0xff>", "ct", true, "0xff", true},
      {"hr = 50% x>", "hr", false, "50%", true},
      {"b\r\nr=2>", "br", false, "2", true},
      {"\t>", "t", false, "", false},
  };
  for (const Tag& c : tags) {
    const size_t n = std::string(c.text).size();
    size_t at = 0;
    const markup::TAG_NAME name = markup::GetTagName(c.text, n, &at);
    EXPECT_EQ(name.name, c.name) << c.text;
    EXPECT_EQ(name.closing, c.closing) << c.text;
    bool present = false;
    const std::string value = name.tabOrBreak ? "" : markup::GetAttrValue(c.text, n, &at, &present);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(present, c.present) << c.text;
    EXPECT_TRUE(markup::SkipToTagEnd(c.text, n, &at)) << c.text;
  }

  struct Number {
    const char* text;
    uint32_t value;
  } numbers[] = {{"", 7},        {"12", 12},    {"0x1F", 31},           {"010", 8},    {"09", 0},
                 {"12px", 12},   {"0x", 0},     {"abc", 0},             {"-1", 0xFFFFFFFFu},
                 {"0x100000000", 0xFFFFFFFFu}, {"50%", 50}};
  for (const Number& c : numbers) EXPECT_EQ(markup::GetNumberValue(c.text, 7), c.value) << c.text;
}

TEST(TipMarkupText, AngleBracketsCaseAndUnnestedStyles) {
  const Pass a("a<<b<b>c");
  EXPECT_EQ(a.Log(), "text 0,0 a<b | font 800 | text 18,0 c");
  EXPECT_EQ(a.measured.cx, 18 + 7);
  EXPECT_EQ(a.measured.cy, 12);

  // "B" is "b"; one closing "b" after two opening ones ends the bold.
  const Pass b("<B><b>x</b>y<I><U><S>z</i></u></s>");
  EXPECT_EQ(b.Log(),
            "font 800 | font 800 | text 0,0 x | font 400 | text 7,0 y | font 400 i | font 400 i u | "
            "font 400 i u s | text 13,0 z | font 400 u s | font 400 s | font 400");
  EXPECT_EQ(b.dc.fontsRestored, 2);

  // An unknown tag is skipped; a tag's rest up to '>' is skipped too.
  EXPECT_EQ(Pass("a<blink=3 x y>b<b junk>c").Log(), "text 0,0 a | text 6,0 b | font 800 | text 12,0 c");
}

TEST(TipMarkupText, ColourTags) {
  EXPECT_EQ(Pass("<ct=0x0000FF>r</ct>d").Log(), "colour 0000FF | text 0,0 r | colour 101010 | text 6,0 d");
  EXPECT_EQ(Pass("<cti=11>a<cti=30>b<cti>c").Log(), "colour 0B0B0B | text 0,0 a | text 6,0 b | colour 101010 | text 12,0 c");
  EXPECT_EQ(Pass("<cbi=30>a<cb=0x00FF00>b</cb><cbi>c</cbi>").Log(),
            "text 0,0 a | back 00FF00 | opaque 1 | text 6,0 b | opaque 0 | back 111111 | opaque 1 | "
            "text 12,0 c | opaque 0");
}

TEST(TipMarkupLines, BreaksCountsAndOnlyTags) {
  // "br" with 3 moves down three line heights but records one line.
  const Pass p("ab<br=3>c\nd");
  EXPECT_EQ(p.st.lineWidths, (std::vector<uint32_t>{12, 6, 6}));
  EXPECT_EQ(p.st.lineHeights, (std::vector<uint32_t>{12, 12, 12}));
  EXPECT_EQ(p.measured.cy, 36 + 12 + 12);
  EXPECT_EQ(p.Log(), "text 0,0 ab | text 0,36 c | text 0,48 d");
  EXPECT_EQ(p.drawn.cx, 0);
  EXPECT_EQ(p.drawn.cy, 60);
  // A closing br is a br; 0 counts as 1.
  EXPECT_EQ(Pass("a</br>b<br=0>c").measured.cy, 36);
  // Only tags: one empty line of height h0.
  const Pass empty("<b></b><al_c>");
  EXPECT_EQ(empty.measured.cx, 0);
  EXPECT_EQ(empty.measured.cy, 12);
  EXPECT_EQ(empty.st.lineWidths.size(), 1u);
  // An empty text is 0 x 0 and makes no font.
  const Pass none("");
  EXPECT_EQ(none.measured.cy, 0);
  EXPECT_EQ(none.dc.fontsRestored, 0);
}

TEST(TipMarkupLines, TallImagesSetTheLineHeightAndTextSitsOnItsBottom) {
  const Pass p("a<icon=5 cy=30>b\nc", {10, 20, 200, 100});
  EXPECT_EQ(p.st.lineHeights, (std::vector<uint32_t>{30, 12}));
  EXPECT_EQ(p.st.lineWidths, (std::vector<uint32_t>{6 + 16 + 6, 6}));
  EXPECT_EQ(p.Log(), "text 10,38 a | icon 5 16x30 at 16,20 | text 32,38 b | text 10,50 c");
}

TEST(TipMarkupLines, TabsAndRules) {
  // A tab at the line start advances a full step (4 x 6); one pixel past a
  // stop it goes to the next stop; a count of 2 adds one more step.
  EXPECT_EQ(Pass("\tx").Log(), "text 24,0 x");
  EXPECT_EQ(Pass("<hr=1><t>x").Log(), "rule 0-1 @6 | text 24,0 x");
  EXPECT_EQ(Pass("<hr=25><t=2>x").Log(), "rule 0-25 @6 | text 72,0 x");
  // A bare hr is 100 pixels; a percentage widens the measured line by that
  // share of the widest line, and draws as that share of the rectangle.
  const Pass rules("<hr>\nab<hr=50%>\nabcdefghij");
  EXPECT_EQ(rules.measured.cx, 100);
  EXPECT_EQ(rules.st.lineWidths, (std::vector<uint32_t>{100, 12 + 50, 60}));
  EXPECT_EQ(rules.Log(), "rule 0-100 @6 | text 0,12 ab | rule 12-112 @18 | text 0,24 abcdefghij");
}

TEST(TipMarkupLines, AlignmentAtTheFirstRunOrImage) {
  // Centred in 200: a line of 60 starts at 70; a leading tab's advance is
  // lost to the centring (it only widens the measured line); right-aligned
  // lines end at the right.
  const Pass p("<al_c>abcdefghij\n<t>ab\n<al_r>abc<al>\nx");
  EXPECT_EQ(p.Log(), "text 70,0 abcdefghij | text 82,12 ab | text 182,24 abc | text 0,36 x");
  // Wider than the rectangle (percentages over 100 %): from the left.
  const Pass wide("<al_c>ab<hr=150%><hr=100%>\nabc", {0, 0, 20, 100});
  EXPECT_EQ(wide.st.lineWidths[0], 12u + 18u * 250 / 100);
  EXPECT_EQ(wide.Log(), "text 0,0 ab | rule 12-42 @6 | rule 42-62 @6 | text 1,12 abc");
}

TEST(TipMarkupImages, AttributesSizesMasksAndNamedImages) {
  // "bmp" keeps the last cx; "icon" and "img" start again from 0.
  EXPECT_EQ(Pass("<bmp=7 cx=20><bmp=8><icon=9><bmp=10>").Log(),
            "bmp 7 20x16 at 0,0 | bmp 8 20x16 at 20,0 | icon 9 16x16 at 40,0 | bmp 10 16x16 at 56,0");
  // A mask without a value is magenta; the flag is cleared by the next bmp.
  EXPECT_EQ(Pass("<bmp=1 mask cy=12><bmp=2 cy=12><bmp=3 mask=0x123456 cy=12>").Log(),
            "bmp 1 16x12 at 0,0 mask FF00FF | bmp 2 16x12 at 16,0 | bmp 3 16x12 at 32,0 mask 123456");
  // An unknown attribute's value is not read, so the next slot is empty.
  EXPECT_EQ(Pass("<icon=3 foo=1 cx=4 cy=12>").Log(), "icon 3 16x16 at 0,0");
  // Id 0 draws nothing.
  EXPECT_EQ(Pass("<icon><bmp=0>x").Log(), "text 0,0 x");
  // Named images by kind, with the tag's size; unknown names and id 0 draw
  // nothing; the image list is empty.
  EXPECT_EQ(Pass("<img=face cy=12><img=flag cx=8 cy=12><img=none><img=zz><ilst=2>").Log(),
            "icon 3 16x12 at 0,0 | bmp 4 8x12 at 16,0 mask 00FF00");
}

TEST(TipMarkupEnd, ATextEndingInsideATagLeavesItsLastLineUnrecorded) {
  const Pass p("ab\ncd<b");
  // Measuring records the first line only.
  EXPECT_EQ(p.st.lineWidths, std::vector<uint32_t>{12});
  EXPECT_EQ(p.measured.cy, 12);
  // Drawing still draws the last line, at h0, without a line entry for it.
  EXPECT_EQ(p.Log(), "text 0,0 ab | text 0,12 cd");
  EXPECT_EQ(p.drawn.cy, 24);
  // Centred, the unrecorded line starts at the left.
  EXPECT_EQ(Pass("<al_c>ab\ncd<hr").Log(), "text 94,0 ab | text 0,12 cd");
}

}  // namespace
