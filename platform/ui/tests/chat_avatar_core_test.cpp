// The avatar window's layout and state icons, and the chat control's list
// description and own row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "platform/ui/AvatarLayout.h"
#include "platform/ui/ChatListRows.h"
#include "res/resource.h"

namespace {

// The heights sit on both sides of the jumps: from 78 to 79 the first result goes from -27 to -11,
// from 144 to 145 it goes back from -6 to -8, and from 189 to 190 it falls from 14 to 0. From 191
// up both results are half the surplus over 190, so 250 gives 30. The two functions differ below
// that, so neither can stand in for the other.
TEST(AvatarLayout, PictureTopByVisibleHeight) {
  struct Case {
    int h, afterSize, forDraw;
  } cases[] = {
      {0, -54, -54},    {1, -54, -54},   {54, -27, -27},  {55, -27, -27},  {78, -27, -27},
      {79, -11, -27},   {96, -10, -26},  {139, -6, -22},   {144, -6, -22}, {145, -8, -22},
      {146, -7, -21},   {189, 14, 0},    {190, 0, 1},     {191, 0, 0},     {192, 1, 1},
      {250, 30, 30},    {-3, -55, -55},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AvatarTopAfterSize(c.h), c.afterSize) << c.h;
    EXPECT_EQ(AvatarTopForDraw(c.h), c.forDraw) << c.h;
  }
}

// The result is (w - 150) / 2 with the fraction dropped toward zero: 71 gives -79 / 2 = -39, where
// rounding down would give -40, and 149 gives 0 rather than -1.
TEST(AvatarLayout, PictureLeftIsCentredTowardZero) {
  struct Case {
    int w, x;
  } cases[] = {{0, -75}, {70, -40}, {71, -39}, {149, 0}, {150, 0}, {151, 0}, {152, 1}, {200, 25}};
  for (const Case& c : cases) EXPECT_EQ(AvatarLeft(c.w), c.x) << c.w;
}

// The place is counted from the picture's own corner, so a negative picture position is added
// back: 70 - 14 + 40 = 96 and 96 - 14 + 26 = 108. A positive position is ignored, as 200 - 14 =
// 186 shows.
TEST(AvatarLayout, IconSitsAtTheVisibleCorner) {
  struct Case {
    int w, h, px, py, iw, ih, x, y;
  } cases[] = {
      {70, 96, -40, -26, 14, 14, 96, 108},  // the picture starts left of and above the visible part
      {150, 190, 0, 0, 14, 14, 136, 176},
      {200, 200, 25, 5, 14, 14, 186, 186},  // a picture inside the visible part: no shift
      {70, 40, -40, -34, 16, 12, 94, 62},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    AvatarIconPlace(c.w, c.h, c.px, c.py, c.iw, c.ih, &x, &y);
    EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
    EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
  }
}

// With several bits set, 0x40 wins over 0x4, that over 0x10 and 0x20, and those over 0x2. So 0x36
// gives the dropped icon and 0x32 the autoplay one. Bits 0x1, 0x8 and 0x80 alone give 0, no icon.
TEST(AvatarLayout, StateBitsChooseTheIconInOrder) {
  struct Case {
    uint32_t bits;
    unsigned id;
  } cases[] = {
      {0, 0},       {0x1, 0},    {0x8, 0},     {0x80, 0},
      {0x2, IDB_STATE_READY},    {0x10, IDB_STATE_AUTOPLAY}, {0x20, IDB_STATE_AUTOPLAY},
      {0x4, IDB_STATE_DROPPED},  {0x40, IDB_STATE_LEFT},     {0x7E, IDB_STATE_LEFT},
      {0x36, IDB_STATE_DROPPED}, {0x32, IDB_STATE_AUTOPLAY},
  };
  for (const Case& c : cases) EXPECT_EQ(AvatarStateBitmap(c.bits), c.id) << std::hex << c.bits;
}

TEST(AvatarLayout, TitleIsCutTo115BytesOnACharacter) {
  char out[AVATAR_TITLE_SIZE];
  AvatarTitle("东风", out);
  EXPECT_STREQ(out, "东风");
  const std::string ascii(200, 'a');
  AvatarTitle(ascii.c_str(), out);
  EXPECT_EQ(std::strlen(out), 115u);
  // 114 bytes of text, then a double-byte character that would end at 116.
  const std::string mixed = std::string(114, 'b') + "中文";
  AvatarTitle(mixed.c_str(), out);
  EXPECT_EQ(std::string(out), std::string(114, 'b'));
  // The string comparison stops at the first zero; this loop also wants zeros from there to the
  // buffer's end.
  for (size_t i = 114; i < AVATAR_TITLE_SIZE; ++i) EXPECT_EQ(out[i], 0) << i;
  AvatarTitle(nullptr, out);
  EXPECT_STREQ(out, "");
}

// ---------------------------------------------------------------------------

std::string Field(const std::vector<uint8_t>& buf, size_t at, size_t width) {
  std::string s;
  // The width bounds the read, so a field filled to its last byte without a zero does not run into
  // the next one.
  for (size_t i = at; i < at + width && buf[i]; ++i) s += char(buf[i]);
  return s;
}

TEST(ChatListRows, DescriptionAndRowForEachShape) {
  const char* titles[5] = {"用户", "昵称", "等级", "金币", "状态"};
  const char* cells[5] = {"alice", "Alice A.", "5", "1200", "bob"};
  struct Case {
    CHAT_LIST_SHAPE shape;
    uint32_t rowSize;
    std::vector<int> columns;  // positions present
  } cases[] = {
      {{false, false, false}, 56, {0, 1}},
      {{true, false, false}, 76, {0, 1, 2}},
      {{false, true, false}, 76, {0, 1, 3}},
      {{true, true, false}, 96, {0, 1, 2, 3}},
      {{false, false, true}, 80, {0, 1, 4}},
      {{true, true, true}, 120, {0, 1, 2, 3, 4}},
  };
  const uint32_t widths[5] = {20, 20, 16, 16, 20};
  for (const Case& c : cases) {
    const size_t n = c.columns.size();
    EXPECT_EQ(ChatRowSize(c.shape), c.rowSize);
    const std::vector<uint8_t> desc = ChatColumnDescription(c.shape, titles);
    uint32_t fields = 0;
    for (int col : c.columns) fields += widths[col];
    // The description is the row size, the column count, n widths of four bytes, then the titles
    // padded to their widths. For all five columns that is 8 + 20 + 92 = 120.
    ASSERT_EQ(desc.size(), 8 + 4 * n + fields) << c.rowSize;
    EXPECT_EQ(LoadLE32(&desc[0]), c.rowSize);
    EXPECT_EQ(LoadLE32(&desc[4]), n);
    size_t at = 8 + 4 * n;
    const std::vector<uint8_t> row = ChatRow(c.shape, cells);
    ASSERT_EQ(row.size(), c.rowSize);
    // Cells start at offset 0 of the row, while titles start behind the widths, so two running
    // offsets are kept.
    size_t cell = 0;
    for (size_t i = 0; i < n; ++i) {
      const int col = c.columns[i];
      EXPECT_EQ(LoadLE32(&desc[8 + 4 * i]), widths[col]);
      EXPECT_EQ(Field(desc, at, widths[col]), titles[col]);
      EXPECT_EQ(Field(row, cell, widths[col]), cells[col]);
      at += widths[col];
      cell += widths[col];
    }
    // Behind the cells the row is zero.
    for (size_t i = cell; i < row.size(); ++i) EXPECT_EQ(row[i], 0) << i;
  }
}

// A field keeps one byte for its zero: 20 bytes hold 19 characters. In the 16-byte field the first
// double-byte character would take bytes 15 and 16 and leave no room, so the text ends after 14.
// Null and empty texts both give an empty field.
TEST(ChatListRows, TextsAreCutToTheirFields) {
  const CHAT_LIST_SHAPE all = {true, true, true};
  const std::string longId(40, 'u');
  const std::string wide = std::string(14, 'x') + "中文";  // the double-byte pair would end at 18 in 16
  const char* cells[5] = {longId.c_str(), nullptr, wide.c_str(), "", "watched"};
  const std::vector<uint8_t> row = ChatRow(all, cells);
  EXPECT_EQ(Field(row, 0, 20), std::string(19, 'u'));
  EXPECT_EQ(row[19], 0);
  EXPECT_EQ(Field(row, 20, 20), "");
  EXPECT_EQ(Field(row, 40, 16), std::string(14, 'x'));
  EXPECT_EQ(Field(row, 56, 16), "");
  EXPECT_EQ(Field(row, 72, 20), "watched");
}

}  // namespace
