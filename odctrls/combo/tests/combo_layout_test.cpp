// Where the drop list opens and how the face is split.
#include <gtest/gtest.h>

#include "odctrls/combo/ComboLayout.h"

namespace {

TEST(ComboLayout, DropRectFlipsAtTheScreenEdges) {
  struct {
    COMBO_RECT ctrl;
    int w, h;
    COMBO_RECT want;
  } cases[] = {
      {{100, 100, 250, 122}, 150, 200, {100, 122, 250, 322}},   // below, left-aligned
      {{100, 500, 250, 522}, 150, 200, {100, 300, 250, 500}},   // near the bottom: above
      {{100, 378, 250, 400}, 150, 200, {100, 400, 250, 600}},   // ends exactly at the bottom: below
      {{700, 100, 790, 122}, 150, 200, {640, 122, 790, 322}},   // near the right: right-aligned
      {{700, 500, 790, 522}, 150, 200, {640, 300, 790, 500}},   // both
  };
  for (auto& c : cases) {
    COMBO_RECT r = ComboDropRect(c.ctrl, c.w, c.h, 800, 600);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

TEST(ComboLayout, FaceSplitsIntoEditAndButton) {
  COMBO_FACE f = ComboFaceLayout({0, 0, 120, 20}, 20);
  EXPECT_EQ(f.button.left, 100);
  EXPECT_EQ(f.button.right, 120);
  EXPECT_EQ(f.button.bottom, 20);
  EXPECT_EQ(f.edit.left, 0);
  EXPECT_EQ(f.edit.right, 100);
  EXPECT_TRUE(ComboIsDropList(0x3));
  EXPECT_FALSE(ComboIsDropList(0x2));
  EXPECT_FALSE(ComboIsDropList(0x1));
}

}  // namespace
