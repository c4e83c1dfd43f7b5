// The value syntax of skin files: colours, points, splitting, skin-image
// descriptions and the resource module's path.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "odctrls/SkinValue.h"

// Red is the lowest byte: #0#128#255 gives 0x80 << 8 plus 0xFF << 16, which is 0x00FF8000. Missing
// parts count as 0 and a fourth is ignored. Parts are not clamped, so 300 runs over into the green
// byte. A first part that is no number makes the whole colour 0, and a plain number too large for
// an int stops at 0x7FFFFFFF.
TEST(SkinValue, Colours) {
  const struct {
    const char* text;
    COLOR_REF expected;
  } cases[] = {
      {"#0#128#255", 0x00FF8000}, {"#300#0#0", 300},     {"16711680", 0x00FF0000}, {"red", 0},
      {"#12", 12},                {"#1#2", 0x0201},     {"#a#2#3", 0},           {"-1", 0xFFFFFFFFu},
      {" 42 apples", 42},         {"# 7# 8# 9", 0x090807}, {"#255#255#255#9", 0x00FFFFFF},
      {"99999999999", 0x7FFFFFFF},
  };
  // The default differs from each expected value, so a wrong fall back to it would show.
  // Unreadable text such as "red" gives 0, not the default.
  for (const auto& c : cases) EXPECT_EQ(ParseSkinColor(c.text, 0x123456), c.expected) << c.text;
  EXPECT_EQ(ParseSkinColor("", 0x123456), 0x123456u);
  EXPECT_EQ(ParseSkinColor(nullptr, 0x123456), 0x123456u);
}

// Reading stops at the first part that fails: "(10" keeps x and leaves y at 0, "(,5)" never
// reaches the 5, and text without the bracket gives 0,0. All of these still return 1.
TEST(SkinValue, Points) {
  const struct {
    const char* text;
    int x, y;
  } cases[] = {{"(10,20)", 10, 20}, {"(10", 10, 0}, {"(-3, 4)", -3, 4}, {"10,20", 0, 0}, {"(,5)", 0, 0}};
  for (const auto& c : cases) {
    // Starts from values no case expects, so that a 0 is seen to have been written.
    PIXEL_POINT p = {77, 88};
    EXPECT_EQ(ParseSkinPoint(c.text, &p), 1) << c.text;
    EXPECT_EQ(p.x, c.x) << c.text;
    EXPECT_EQ(p.y, c.y) << c.text;
  }
  PIXEL_POINT p = {77, 88};
  // Empty text is the one failure here, and it must leave the caller's point as it was.
  EXPECT_EQ(ParseSkinPoint("", &p), 0);
  EXPECT_EQ(p.x, 77);
  EXPECT_EQ(p.y, 88);
}

TEST(SkinValue, SplitFillsTheBuffersItHasAndCountsEveryField) {
  char a[8] = "x", b[8] = "x", c[4] = "kee";
  const SPLIT_FIELD two[] = {{a, sizeof a}, {b, sizeof b}};
  // The third field has no buffer but is still counted, so the result can exceed the number of
  // buffers passed.
  EXPECT_EQ(ODSplitString(',', "a,b,c", 2, two), 3);
  EXPECT_STREQ(a, "a");
  EXPECT_STREQ(b, "b");
  // A field longer than its buffer is cut, never written past it.
  const SPLIT_FIELD cut[] = {{a, sizeof a}, {c, sizeof c}};
  // Four bytes hold three characters and the closing NUL.
  EXPECT_EQ(ODSplitString(',', "0,123456789", 2, cut), 2);
  EXPECT_STREQ(c, "123");
  // Empty fields and a trailing separator.
  const SPLIT_FIELD three[] = {{a, sizeof a}, {b, sizeof b}, {c, sizeof c}};
  // The buffers still hold text from the calls above, so an empty field has to be written as an
  // empty string, not skipped.
  EXPECT_EQ(ODSplitString(',', ",x,", 3, three), 3);
  EXPECT_STREQ(a, "");
  EXPECT_STREQ(b, "x");
  EXPECT_STREQ(c, "");
  // Empty text is one empty field, while null has no fields.
  EXPECT_EQ(ODSplitString(',', "", 1, three), 1);
  EXPECT_EQ(ODSplitString(',', nullptr, 1, three), 0);
}

TEST(SkinValue, SkinDescriptions) {
  // One struct serves every parse, so optional fields must be set back each time: rows is 4 after
  // the second description and 1 again after the third, which leaves it out.
  SKIN_DESC s;
  ASSERT_EQ(ParseSkinDesc("0,120", &s), 1);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.id, 120);
  EXPECT_EQ(s.keyRule, -1);
  EXPECT_EQ(s.cells, 1);
  EXPECT_EQ(s.rows, 1);
  EXPECT_EQ(s.framesPerRow, 1);
  EXPECT_EQ(s.delay, 0);

  // The order is type, id, key rule, cells, rows, frames per row, delay; the trailing 99 and 98
  // are ignored.
  ASSERT_EQ(ParseSkinDesc("0,120,0,4,4,1,0,99,98", &s), 1);
  EXPECT_EQ(s.keyRule, 0);
  EXPECT_EQ(s.cells, 4);
  EXPECT_EQ(s.rows, 4);
  EXPECT_EQ(s.framesPerRow, 1);
  EXPECT_EQ(s.delay, 0);

  ASSERT_EQ(ParseSkinDesc("0,7,16711935,3", &s), 1);
  EXPECT_EQ(s.keyRule, 16711935);
  EXPECT_EQ(s.cells, 3);
  EXPECT_EQ(s.rows, 1);

  // For type 1 the second field is a file name, kept with its blanks.
  ASSERT_EQ(ParseSkinDesc("1, C:\\skin\\a.gif ", &s), 1);
  EXPECT_EQ(s.type, 1);
  EXPECT_STREQ(s.source, " C:\\skin\\a.gif ");

  for (const char* bad : {"2,120", "0", "", "-1,5", "1"}) EXPECT_EQ(ParseSkinDesc(bad, &s), 0) << bad;

  // A source longer than its buffer is cut.
  const std::string longDesc = "1," + std::string(1000, 'p');
  ASSERT_EQ(ParseSkinDesc(longDesc.c_str(), &s), 1);
  EXPECT_EQ(std::strlen(s.source), static_cast<size_t>(SKIN_DESC::SOURCE_SIZE - 1));
}

// A bare module name goes into the skin's folder, or into the program's folder when the skin path
// has none. A name with a folder of its own, even a relative one, is taken unchanged.
TEST(SkinValue, ResourceModulePath) {
  const struct {
    const char* skin;
    const char* res;
    const char* expected;
  } cases[] = {
      {"C:\\P\\odctrls\\VEKO_skn.ini", "ODCtrlRes.dll", "C:\\P\\odctrls\\ODCtrlRes.dll"},
      {"C:\\P\\odctrls\\VEKO_skn.ini", "D:\\res\\mine.dll", "D:\\res\\mine.dll"},
      {"C:\\P\\odctrls\\VEKO_skn.ini", "sub\\mine.dll", "sub\\mine.dll"},
      {"VEKO_skn.ini", "ODCtrlRes.dll", "C:\\Prog\\ODCtrlRes.dll"},
      // A trail byte 0x5C of a double-byte character is not a separator.
      {"C:\\\x95\x5C\\VEKO_skn.ini", "ODCtrlRes.dll", "C:\\\x95\x5C\\ODCtrlRes.dll"},
      {"\x95\x5C.ini", "ODCtrlRes.dll", "C:\\Prog\\ODCtrlRes.dll"},
  };
  for (const auto& c : cases) {
    char out[260];
    ASSERT_TRUE(ComposeResourcePath(c.skin, c.res, "C:\\Prog\\", out, sizeof out)) << c.skin;
    EXPECT_STREQ(out, c.expected) << c.skin;
  }
  char small[8];
  // The full path needs 19 bytes with its NUL. A path that does not fit is a failure, not cut
  // short as split fields are.
  EXPECT_FALSE(ComposeResourcePath("C:\\P\\x.ini", "ODCtrlRes.dll", "", small, sizeof small));
}

// The bare "0,0" means no image, yet "0,0,1" counts as named although its id is 0 too.
TEST(SkinValue, NamedOrNone) {
  EXPECT_FALSE(SkinDescNamed(nullptr));
  EXPECT_FALSE(SkinDescNamed(""));
  EXPECT_FALSE(SkinDescNamed("0,0"));
  EXPECT_TRUE(SkinDescNamed("0,0,1"));
  EXPECT_TRUE(SkinDescNamed("0,1"));
  EXPECT_TRUE(SkinDescNamed("1,Button.bmp"));
}
