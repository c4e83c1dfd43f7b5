// The list box model: hit testing and the first visible item by binary
// search against a linear walk over the same items (fixed and variable
// heights, zero heights among them), insertion rules, the keys' wrap and
// the three selection styles.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "odctrls/listbox/ListBoxModel.h"

namespace {

int LinearHit(const CListBoxModel& m, int x, int y, int width) {
  if (x < 0 || x >= width) return -1;
  for (int i = 0; i < m.Count(); ++i)
    if (y >= m.ItemTop(i) && y < m.ItemTop(i) + m.ItemHeight(i)) return i;
  return -1;
}

int LinearFirst(const CListBoxModel& m, int top, int bottom) {
  for (int i = 0; i < m.Count(); ++i)
    if (m.ItemTop(i) < bottom && m.ItemTop(i) + m.ItemHeight(i) > top) return i;
  return -1;
}

TEST(ListBoxModel, SearchesMatchALinearWalk) {
  std::mt19937 rng(7);
  for (unsigned style : {0u, static_cast<unsigned>(LISTBOX_OWNERDRAWVARIABLE)}) {
    for (int count : {0, 1, 2, 3, 4, 17, 200}) {
      CListBoxModel m;
      m.SetStyle(style);
      m.SetItemHeight(14);
      for (int i = 0; i < count; ++i) m.Add("x", 0, static_cast<int>(rng() % 4 == 0 ? 0 : rng() % 30));
      int top = 0;
      for (int i = 0; i < m.Count(); ++i) {
        ASSERT_EQ(m.ItemTop(i), top);
        top += m.ItemHeight(i);
      }
      ASSERT_EQ(m.TotalHeight(), top);
      for (int y = -3; y <= m.TotalHeight() + 3; ++y) {
        ASSERT_EQ(m.HitTest(5, y, 100), LinearHit(m, 5, y, 100)) << style << " " << count << " y " << y;
        ASSERT_EQ(m.FirstVisible(y, y + 40), LinearFirst(m, y, y + 40)) << style << " " << count << " y " << y;
      }
      EXPECT_EQ(m.HitTest(-1, 0, 100), -1);
      EXPECT_EQ(m.HitTest(100, 0, 100), -1);
    }
  }
}

TEST(ListBoxModel, InsertionPlacesAndCopies) {
  CListBoxModel m;
  m.Add("b", 2);
  char text[] = "a";
  LISTBOX_ITEM item = {0, text, 1, 2, LISTBOX_MASK_TEXT | LISTBOX_MASK_IMAGE, 5, 1};
  EXPECT_EQ(m.Insert(-5, item, 0), 0);
  text[0] = 'z';  // the list keeps its own copy
  LISTBOX_ITEM noText = {0, "ignored", 3, 0, 0, -1, 0};
  EXPECT_EQ(m.Insert(m.Count() + 3, noText, 0), 2);
  EXPECT_EQ(m.Insert(1, noText, 0), 1);
  ASSERT_EQ(m.Count(), 4);
  EXPECT_EQ(m.Text(0), "a");
  EXPECT_EQ(m.Text(2), "b");
  LISTBOX_ITEM got;
  ASSERT_TRUE(m.Get(0, &got));
  EXPECT_EQ(got.state, 0u);  // inserted unselected
  EXPECT_EQ(got.image, 5);
  EXPECT_EQ(got.placement, 1);
  ASSERT_TRUE(m.Get(3, &got));
  EXPECT_EQ(got.text, nullptr);
  EXPECT_FALSE(m.Get(4, &got));
  EXPECT_FALSE(m.Get(-1, &got));
  EXPECT_EQ(m.Data(99), 0u);
  m.SetData(99, 1);  // outside: nothing
}

TEST(ListBoxModel, KeysWrapAndReport) {
  struct {
    int count, sel;
    bool up, down;
    int want;
    bool changed;
  } cases[] = {
      {3, -1, true, false, 2, true},   // Up with none: the last
      {3, 2, false, true, 0, true},    // Down from the last: the first
      {3, 0, true, false, 2, true},    // Up from the first: the last
      {3, 1, false, true, 2, true},
      {3, -1, false, false, 2, true},  // another key, none selected: the last
      {3, 1, false, false, 1, false},  // another key keeps the selection
      {0, -1, false, true, 0, true},   // empty: reported, nothing selected
  };
  for (auto& c : cases) {
    CListBoxModel m;
    for (int i = 0; i < c.count; ++i) m.Add("i", 0);
    if (c.sel >= 0) m.Select(c.sel, true);
    bool changed = false;
    EXPECT_EQ(m.Key(c.up, c.down, &changed), c.want);
    EXPECT_EQ(changed, c.changed);
    EXPECT_EQ(m.CurSel(), c.count ? c.want : -1);
    if (c.count) {
      EXPECT_EQ(m.m_hot, c.want);
    }
  }
}

TEST(ListBoxModel, SelectionStyles) {
  auto sel = [](const CListBoxModel& m) {
    std::vector<int> s;
    for (int i = 0; i < m.Count(); ++i)
      if (m.Selected(i)) s.push_back(i);
    return s;
  };
  CListBoxModel single;
  for (int i = 0; i < 4; ++i) single.Add("i", 0);
  single.Click(1, false, false);
  single.Click(3, true, true);
  EXPECT_EQ(sel(single), std::vector<int>({3}));

  CListBoxModel multi;
  multi.SetStyle(LISTBOX_MULTIPLESEL);
  for (int i = 0; i < 4; ++i) multi.Add("i", 0);
  multi.Click(1, false, false);
  multi.Click(3, false, false);
  multi.Click(1, false, false);
  EXPECT_EQ(sel(multi), std::vector<int>({3}));

  CListBoxModel ext;
  ext.SetStyle(LISTBOX_EXTENDEDSEL);
  for (int i = 0; i < 5; ++i) ext.Add("i", 0);
  ext.Click(2, false, true);  // no anchor: from item 0
  EXPECT_EQ(sel(ext), std::vector<int>({0, 1, 2}));
  ext.Click(3, false, false);
  ext.Click(1, false, true);
  EXPECT_EQ(sel(ext), std::vector<int>({1, 2, 3}));
  ext.Click(4, true, false);
  EXPECT_EQ(sel(ext), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(ext.m_anchorItem, 4);
  ext.Click(9, false, false);  // outside: nothing
  EXPECT_EQ(ext.CurSel(), 1);
}

}  // namespace
