// The tooltip manager's tool list over a fake window tree, and the balloon's
// geometry.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "client/ToolTipCore.h"

namespace {

// Windows as rectangles in screen coordinates with parents; children lie
// inside their parents' client areas (client origin = window origin here).
class FakeTree : public IToolWindowTree {
 public:
  // A parent of 0 marks a top-level window. `visible` counts only in ChildFromPoint.
  struct Wnd {
    TOOL_WND parent;
    TOOL_RECT rect;
    bool visible;
  };
  void Add(TOOL_WND w, TOOL_WND parent, TOOL_RECT r, bool visible = true) { m_wnds[w] = {parent, r, visible}; }
  // Looks at top-level windows only and in order of id, so where windows 1 and 5 overlap, 1 wins.
  // 0 means that no window is there.
  TOOL_WND WindowFromPoint(int x, int y) override {
    for (auto& kv : m_wnds)
      if (!kv.second.parent && Inside(kv.second.rect, x, y)) return kv.first;
    return 0;
  }
  // Goes down one level only and returns `wnd` itself when no visible child is hit, so a caller
  // looking for the deepest window repeats the call until the answer stops changing.
  TOOL_WND ChildFromPoint(TOOL_WND wnd, int x, int y) override {
    // Back to screen coordinates for the lookup.
    int sx = x + m_wnds[wnd].rect.left, sy = y + m_wnds[wnd].rect.top;
    for (auto& kv : m_wnds)
      if (kv.second.parent == wnd && kv.second.visible && Inside(kv.second.rect, sx, sy)) return kv.first;
    return wnd;
  }
  void ScreenToClient(TOOL_WND wnd, int* x, int* y) override {
    *x -= m_wnds[wnd].rect.left;
    *y -= m_wnds[wnd].rect.top;
  }
  // The count check keeps operator[] from adding an empty entry for an unknown window.
  TOOL_WND GetParent(TOOL_WND wnd) override { return m_wnds.count(wnd) ? m_wnds[wnd].parent : 0; }
  // Records every message, and answers a rectangle update by writing into the caller's entry, but
  // only when a test has set m_refresh.
  void Notify(TOOL_WND wnd, uint32_t msg, TOOL_ENTRY* entry) override {
    m_notes.push_back({wnd, msg});
    if (msg == TOOL_MSG_UPDATE_RECT && m_refresh) entry->rect = *m_refresh;
  }
  // Right and bottom are excluded: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
  static bool Inside(const TOOL_RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

  std::map<TOOL_WND, Wnd> m_wnds;
  std::vector<std::pair<TOOL_WND, uint32_t>> m_notes;
  // Not owned; it points at a rectangle in the test, which must live until the last lookup.
  const TOOL_RECT* m_refresh = nullptr;
};

class ToolListTest : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so every one starts with this tree and an empty
  // tool list. Windows 1, 2 and 3 are nested, which gives the lookups three levels to descend.
  void SetUp() override {
    tree.Add(1, 0, {0, 0, 1000, 800});       // the frame
    tree.Add(2, 1, {100, 100, 400, 300});    // a game window
    tree.Add(3, 2, {150, 150, 250, 200});    // its button
    tree.Add(4, 1, {500, 100, 700, 300}, false);  // hidden
    tree.Add(5, 0, {0, 0, 10, 10});          // a popup elsewhere, not below 1
  }
  FakeTree tree;
  CToolList tools;
};

TEST_F(ToolListTest, AddReplaceAndRemove) {
  tools.AddTool(2, "a", 0);
  tools.AddTool(2, "b", 9);  // same window and id: replaced, every field
  ASSERT_EQ(tools.GetCount(), 1u);
  EXPECT_EQ(tools.GetAt(0).strText, "b");
  EXPECT_EQ(tools.GetAt(0).nTextKind, static_cast<uint32_t>(TOOL_TEXT_NOTIFY));
  EXPECT_TRUE(tools.AddToolRect(2, 7, {0, 0, 10, 10}, "r", 0));
  // The same window and id again, so the text tool turns into a picture tool: its text kind falls
  // back to 0 and the count stays at 2.
  EXPECT_TRUE(tools.UpdateTool(2, 7, {0, 0, 20, 20}, 0x1234, 0));
  ASSERT_EQ(tools.GetCount(), 2u);
  EXPECT_EQ(tools.Find(2, 7)->nTextKind, 0u);
  EXPECT_EQ(tools.Find(2, 7)->nPictureKind, static_cast<uint32_t>(TOOL_PICTURE));
  // A specific id removes that one tool; the tool for the whole of window 2 stays.
  tools.RemoveWindowTools(2, 7, tree, 1);
  EXPECT_EQ(tools.GetCount(), 1u);
  EXPECT_EQ(tools.Find(2, 7), nullptr);
}

TEST_F(ToolListTest, IdsOutside0To65535AreRefused) {
  EXPECT_FALSE(tools.AddToolRect(2, 65536, {0, 0, 1, 1}, "x", 0));
  EXPECT_FALSE(tools.AddToolRect(2, -2, {0, 0, 1, 1}, "x", 0));
  // A refused call returns false and adds nothing, which is why the final count is just the two
  // ids at the ends of the range.
  EXPECT_FALSE(tools.UpdateTool(2, -1, {0, 0, 1, 1}, 1, 0));
  EXPECT_TRUE(tools.AddToolRect(2, 65535, {0, 0, 1, 1}, "x", 0));
  EXPECT_TRUE(tools.AddToolRect(2, 0, {0, 0, 1, 1}, "x", 0));
  EXPECT_EQ(tools.GetCount(), 2u);
}

TEST_F(ToolListTest, RemovingAWindowsToolsTakesTheWindowsBelowIt) {
  tools.AddTool(1, "frame", 0);
  tools.AddTool(2, "window", 0);
  tools.AddToolRect(2, 3, {0, 0, 5, 5}, "rect", 0);
  tools.AddTool(3, "button", 0);
  tools.AddTool(5, "popup", 0);
  // TOOL_ID_WINDOW clears everything of window 2: its own tool, its rectangle 3 and the tool of
  // its child window 3. Of five tools the parent's and the unrelated popup's remain.
  tools.RemoveWindowTools(2, TOOL_ID_WINDOW, tree, 1);
  ASSERT_EQ(tools.GetCount(), 2u);
  EXPECT_NE(tools.Find(1, TOOL_ID_WINDOW), nullptr);
  EXPECT_NE(tools.Find(5, TOOL_ID_WINDOW), nullptr);
}

TEST_F(ToolListTest, FindToolTakesTheDeepestVisibleWindowAndItsRectFirst) {
  tools.AddTool(2, "window", 0);
  tools.AddToolRect(2, 1, {10, 10, 40, 40}, "rect", 0);
  tools.AddTool(3, "button", 0);
  tools.AddTool(1, "frame", 0);
  // Tool rectangles are in client coordinates: (120, 120) on the screen is (20, 20) in window 2,
  // inside the rectangle. (300, 250) becomes (200, 150), which is outside, so the whole-window
  // tool answers.
  EXPECT_EQ(tools.FindTool(120, 120, tree)->strText, "rect");   // rect over whole window
  EXPECT_EQ(tools.FindTool(300, 250, tree)->strText, "window");
  EXPECT_EQ(tools.FindTool(160, 160, tree)->strText, "button"); // the deepest window
  EXPECT_EQ(tools.FindTool(600, 200, tree)->strText, "frame");  // the hidden child is skipped
  EXPECT_EQ(tools.FindTool(900, 790, tree)->strText, "frame");
  EXPECT_EQ(tools.FindTool(2000, 2000, tree), nullptr);
}

TEST_F(ToolListTest, ANotifyingRectIsRefreshedBeforeItIsTested) {
  TOOL_ENTRY e = {};
  e.hWnd = 2;
  e.hNotify = 8;
  e.nId = 4;
  e.nRectKind = TOOL_RECT_NOTIFY;
  // Deliberately not where the lookup goes: (220, 220) is (120, 120) in window 2, which only the
  // refreshed rectangle contains. Testing before refreshing would find nothing.
  e.rect = {0, 0, 1, 1};
  e.strText = "moving";
  tools.SetTool(e);
  TOOL_RECT moved = {100, 100, 150, 150};
  tree.m_refresh = &moved;
  TOOL_ENTRY* found = tools.FindTool(220, 220, tree);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->strText, "moving");
  ASSERT_EQ(tree.m_notes.size(), 1u);
  // The message goes to the entry's hNotify, 8, and not to window 2, which owns the tool.
  EXPECT_EQ(tree.m_notes[0].first, 8u);
  // Written as a number so that a changed message constant is noticed.
  EXPECT_EQ(tree.m_notes[0].second, 1057u);
}

TEST(Balloon, ContentSizeByPlacement) {
  struct Case {
    uint32_t placement;
    bool text, picture;
    int w, h;
  } cases[] = {
      {0, true, false, 50, 14}, {0, true, true, 30, 40}, {0, false, true, 30, 40},
      {1, true, true, 80, 40},  {3, true, true, 80, 40},
      {2, true, true, 50, 54},  {4, true, true, 50, 54},
      {1, true, false, 50, 14},
  };
  for (const Case& c : cases) {
    // Placements 1 and 3 set the items side by side: 50 + 30 wide, the taller 40 high. 2 and 4
    // stack them: the wider 50, 14 + 40 high. With placement 0 the picture's size alone counts,
    // and with text alone the placement makes no difference.
    BALLOON_CONTENT s = BalloonContentSize(c.placement, c.text, 50, 14, c.picture, 30, 40);
    EXPECT_EQ(s.w, c.w) << c.placement;
    EXPECT_EQ(s.h, c.h) << c.placement;
  }
}

TEST(Balloon, SideAndPointerNearEachCorner) {
  // Content 76 x 14: balloon 100 x 34, window 100 x 44.
  struct Case {
    int cx, cy;
    bool left, above;
    int winX, winY;
    int tip[2], base[2];
  } cases[] = {
      {10, 10, false, false, -2, 10, {12, 0}, {24, 10}},        // top-left: right and below
      {1010, 10, true, false, 922, 10, {88, 0}, {76, 10}},      // top-right: left and below
      {10, 760, false, true, -2, 716, {12, 44}, {24, 34}},      // bottom-left: right and above
      {1010, 760, true, true, 922, 716, {88, 44}, {76, 34}},    // bottom-right
      {99, 33, false, false, 87, 33, {12, 0}, {24, 10}},        // just below w and h
      {100, 34, true, true, 12, -10, {88, 44}, {76, 34}},
  };
  for (const Case& c : cases) {
    // The balloon moves left once cx reaches its width and above once cy reaches its height, so
    // (99, 33) and (100, 34) fall on either side of both limits. The tip sits 12 pixels from the
    // window's edge: 1010 - 88 gives 922, and 10 - 12 gives -2, which is not clamped to the
    // screen.
    BALLOON_LAYOUT b = BalloonLayout(BALLOON_CONTENT{76, 14}, c.cx, c.cy);
    SCOPED_TRACE(testing::Message() << c.cx << "," << c.cy);
    EXPECT_EQ(b.w, 100);
    EXPECT_EQ(b.h, 34);
    EXPECT_EQ(b.winW, 100);
    EXPECT_EQ(b.winH, 44);
    EXPECT_EQ(b.left, c.left);
    EXPECT_EQ(b.above, c.above);
    EXPECT_EQ(b.winX, c.winX);
    EXPECT_EQ(b.winY, c.winY);
    EXPECT_EQ(b.pointer[0][0], c.tip[0]);
    EXPECT_EQ(b.pointer[0][1], c.tip[1]);
    // The second point shares the tip's x, so one side of the pointer is vertical.
    EXPECT_EQ(b.pointer[1][0], c.tip[0]);
    EXPECT_EQ(b.pointer[2][0], c.base[0]);
    EXPECT_EQ(b.pointer[2][1], c.base[1]);
    EXPECT_EQ(b.bodyTop, c.above ? 0 : 10);
    // The tip touches the cursor.
    EXPECT_EQ(b.winX + b.pointer[0][0], c.cx);
    EXPECT_EQ(b.winY + b.pointer[0][1], c.cy);
    // Content: 12 px in at the sides, 10 on the body side, 20 on the pointer's.
    EXPECT_EQ(b.content.left, 12);
    EXPECT_EQ(b.content.right, 88);
    EXPECT_EQ(b.content.top, c.above ? 10 : 20);
    EXPECT_EQ(b.content.bottom, c.above ? 24 : 34);
  }
}

TEST(Balloon, PictureAndTextPositions) {
  BALLOON_LAYOUT b = BalloonLayout(BALLOON_CONTENT{80, 40}, 500, 500);  // above: content (12,10)-(92,50)
  struct Case {
    uint32_t placement;
    int px, py, tx, ty;
  } cases[] = {{0, 12, 10, 12, 10}, {1, 62, 10, 12, 10}, {2, 12, 20, 12, 10}, {3, 12, 10, 42, 10}, {4, 12, 10, 12, 40}};
  for (const Case& c : cases) {
    int px, py, tx, ty;
    // The picture is 30 x 30. Placement 1 puts it at the right end, 92 - 30 = 62, and 2 at the
    // bottom, 50 - 30 = 20. Placements 3 and 4 move the text past it instead, to 12 + 30 = 42 and
    // 10 + 30 = 40.
    BalloonItemPositions(b, c.placement, 30, 30, &px, &py, &tx, &ty);
    EXPECT_EQ(px, c.px) << c.placement;
    EXPECT_EQ(py, c.py) << c.placement;
    EXPECT_EQ(tx, c.tx) << c.placement;
    EXPECT_EQ(ty, c.ty) << c.placement;
  }
}

}  // namespace
