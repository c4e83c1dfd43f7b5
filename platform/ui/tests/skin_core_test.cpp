// The skinned dialog's layout-file rules, frame geometry, region pieces and
// region cache, and the caption button row.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/CaptionBarState.h"
#include "platform/ui/FrameRegionCache.h"
#include "platform/ui/SkinFrame.h"
#include "platform/ui/SkinLayout.h"

namespace {

// A layout file as a table of "section/key" values.
class FakeLayout : public ISkinLayoutSource {
 public:
  explicit FakeLayout(std::map<std::string, std::string> values) : m_values(std::move(values)) {}
  std::string ReadString(const char* section, const char* key) const override {
    auto it = m_values.find(std::string(section) + "/" + key);
    return it == m_values.end() ? std::string() : it->second;
  }

 private:
  std::map<std::string, std::string> m_values;
};

TEST(SkinLayout, LookupOrderTable) {
  const FakeLayout ini({{"QMDLG_A/both", "dialog"},
                        {"QMDLG/both", "common"},
                        {"QMDLG_A/own", "dialog"},
                        {"QMDLG/shared", "common"},
                        {"QMDLG_A/empty", ""},
                        {"QMDLG/empty", "common"}});
  struct Case {
    const char* key;
    SkinLookup lookup;
    const char* want;
  } cases[] = {
      {"both", SKIN_DIALOG_THEN_COMMON, "dialog"},  {"shared", SKIN_DIALOG_THEN_COMMON, "common"},
      {"empty", SKIN_DIALOG_THEN_COMMON, "common"},  // an empty own value falls through
      {"none", SKIN_DIALOG_THEN_COMMON, "dflt"},     {"both", SKIN_DIALOG_ONLY, "dialog"},
      {"shared", SKIN_DIALOG_ONLY, "dflt"},         {"both", SKIN_COMMON_ONLY, "common"},
      {"own", SKIN_COMMON_ONLY, "dflt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, SkinReadString(ini, "QMDLG_A", c.key, c.lookup, "dflt")) << c.key << " " << c.lookup;
  // An unskinned dialog (no section) sees only the common section.
  EXPECT_EQ("common", SkinReadString(ini, "", "both", SKIN_DIALOG_THEN_COMMON, "dflt"));
  EXPECT_EQ("dflt", SkinReadString(ini, nullptr, "own", SKIN_DIALOG_THEN_COMMON, "dflt"));
  EXPECT_EQ(nullptr, SkinValueSection(ini, "QMDLG_A", nullptr, SKIN_DIALOG_THEN_COMMON));
}

TEST(SkinLayout, IntegersReadAsTheProfileFunctionsDo) {
  const FakeLayout ini({{"QMDLG_A/BorderWidth", " 7px"},
                        {"QMDLG/CaptionHeight", "-3"},
                        {"QMDLG/Resize", "1"},
                        {"QMDLG_A/big", "99999999999"},
                        {"QMDLG_A/word", "abc"}});
  EXPECT_EQ(7, SkinReadInt(ini, "QMDLG_A", "BorderWidth", SKIN_DIALOG_THEN_COMMON, 4));
  EXPECT_EQ(-3, SkinReadInt(ini, "QMDLG_A", "CaptionHeight", SKIN_DIALOG_THEN_COMMON, 20));
  EXPECT_EQ(20, SkinReadInt(ini, "QMDLG_A", "Missing", SKIN_DIALOG_THEN_COMMON, 20));
  // "Resize" is read from the dialog's own section only.
  EXPECT_EQ(0, SkinReadInt(ini, "QMDLG_A", "Resize", SKIN_DIALOG_ONLY, 0));
  EXPECT_EQ(2147483647, SkinReadInt(ini, "QMDLG_A", "big", SKIN_DIALOG_ONLY, 0));
  EXPECT_EQ(0, SkinReadInt(ini, "QMDLG_A", "word", SKIN_DIALOG_ONLY, 5));
}

TEST(SkinLayout, BackgroundPairRule) {
  struct Case {
    std::map<std::string, std::string> values;
    const char* active;
    const char* inactive;
  } cases[] = {
      // The dialog's own picture serves both states, whatever the common section says.
      {{{"QMDLG_A/backgrdbmp", "own.bmp"}, {"QMDLG/backgrdbmpNA", "na.bmp"}, {"QMDLG_A/backgrdbmpNA", "x.bmp"}},
       "own.bmp", "own.bmp"},
      {{{"QMDLG/backgrdbmp", "bk.bmp"}, {"QMDLG/backgrdbmpNA", "na.bmp"}}, "bk.bmp", "na.bmp"},
      // The dialog's own inactive picture is never consulted.
      {{{"QMDLG/backgrdbmp", "bk.bmp"}, {"QMDLG_A/backgrdbmpNA", "x.bmp"}}, "bk.bmp", "dialogBKNA.jpg"},
      {{}, "dialogBK.jpg", "dialogBKNA.jpg"},
  };
  for (const Case& c : cases) {
    const SkinBackgroundNames names = SkinReadBackgrounds(FakeLayout(c.values), "QMDLG_A");
    EXPECT_EQ(c.active, names.active);
    EXPECT_EQ(c.inactive, names.inactive);
  }
}

TEST(SkinLayout, PictureValueWithText) {
  struct Case {
    const char* value;
    const char* file;
    bool comma;
  } cases[] = {
      {"restore.bmp", "restore.bmp", false}, {"restore,  titlerestore.bmp", "titlerestore.bmp", true},
      {",a.bmp", "a.bmp", true},             {"x,y,z.bmp", "y,z.bmp", true},
      {"text,", "", true},                   {"", "", false},
  };
  for (const Case& c : cases) {
    bool comma = !c.comma;
    EXPECT_EQ(c.file, SkinPictureFile(c.value, &comma)) << c.value;
    EXPECT_EQ(c.comma, comma) << c.value;
  }
}

TEST(SkinFrame, HitRectangles) {
  const SkinHitRects r = SkinComputeHitRects(300, 200, 6, 24);
  EXPECT_EQ(CRect(0, 0, 6, 20), r.topLeft[0]);
  EXPECT_EQ(CRect(0, 0, 20, 6), r.topLeft[1]);
  EXPECT_EQ(CRect(0, 180, 6, 200), r.bottomLeft[0]);
  EXPECT_EQ(CRect(0, 194, 20, 200), r.bottomLeft[1]);
  EXPECT_EQ(CRect(294, 0, 300, 20), r.topRight[0]);
  EXPECT_EQ(CRect(280, 0, 300, 6), r.topRight[1]);
  EXPECT_EQ(CRect(294, 180, 300, 200), r.bottomRight[0]);
  EXPECT_EQ(CRect(280, 194, 300, 200), r.bottomRight[1]);
  EXPECT_EQ(CRect(0, 0, 6, 200), r.left);
  EXPECT_EQ(CRect(294, 0, 300, 200), r.right);
  EXPECT_EQ(CRect(0, 0, 300, 4), r.top);  // 4 pixels whatever the border
  EXPECT_EQ(CRect(0, 194, 300, 200), r.bottom);
  EXPECT_EQ(CRect(0, 0, 300, 24), r.caption);
  EXPECT_EQ(CRect(6, 6, 22, 22), r.sysMenu);
}

TEST(SkinFrame, HitTestOrder) {
  // A 300 x 200 dialog at (100, 50) on the screen, border 4, caption 20.
  SkinHitRects r = SkinComputeHitRects(300, 200, 4, 20);
  r.Offset(100, 50);
  struct Case {
    int x, y;
    bool resizable, maximized;
    int bar;
    int want;
  } cases[] = {
      {1, 1, true, false, SKIN_HIT_ERROR, SKIN_HIT_TOP_LEFT},
      {2, 15, true, false, SKIN_HIT_ERROR, SKIN_HIT_TOP_LEFT},   // the vertical band of the corner
      {15, 2, true, false, SKIN_HIT_ERROR, SKIN_HIT_TOP_LEFT},   // the horizontal band
      {2, 198, true, false, SKIN_HIT_ERROR, SKIN_HIT_BOTTOM_LEFT},
      {298, 2, true, false, SKIN_HIT_ERROR, SKIN_HIT_TOP_RIGHT},
      {290, 198, true, false, SKIN_HIT_ERROR, SKIN_HIT_BOTTOM_RIGHT},
      {2, 100, true, false, SKIN_HIT_ERROR, SKIN_HIT_LEFT},
      {297, 100, true, false, SKIN_HIT_ERROR, SKIN_HIT_RIGHT},
      {150, 3, true, false, SKIN_HIT_ERROR, SKIN_HIT_TOP},
      {150, 197, true, false, SKIN_HIT_ERROR, SKIN_HIT_BOTTOM},
      {10, 10, true, false, SKIN_HIT_ERROR, SKIN_HIT_SYS_MENU},  // system-menu square before the caption
      {150, 10, true, false, SKIN_HIT_ERROR, SKIN_HIT_CAPTION},
      {150, 100, true, false, SKIN_HIT_ERROR, SKIN_HIT_DEFAULT},
      // Borders come before the caption buttons when sizing is on...
      {298, 2, true, false, SKIN_HIT_CLOSE, SKIN_HIT_TOP_RIGHT},
      // ... and not at all when maximized or not resizable.
      {298, 2, true, true, SKIN_HIT_CLOSE, SKIN_HIT_CLOSE},
      {1, 1, true, true, SKIN_HIT_ERROR, SKIN_HIT_CAPTION},
      {1, 1, false, false, SKIN_HIT_ERROR, SKIN_HIT_CAPTION},
      {2, 100, false, false, SKIN_HIT_ERROR, SKIN_HIT_DEFAULT},
      {10, 10, false, false, SKIN_HIT_ERROR, SKIN_HIT_CAPTION},
      {280, 8, false, false, SKIN_HIT_MAX_BUTTON, SKIN_HIT_MAX_BUTTON},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, SkinFrameHitTest(r, CPoint(100 + c.x, 50 + c.y), c.resizable, c.maximized, c.bar))
        << c.x << "," << c.y << " resizable " << c.resizable << " maximized " << c.maximized;
}

// The region a plan describes, pixel by pixel, over a shape given as a
// predicate: the fault it catches is a piece off by a pixel.
bool PlanHolds(const SkinRegionPlan& plan, bool (*shape)(int, int), int x, int y) {
  for (int i = 0; i < 4; ++i) {
    const SkinRegionPiece& p = plan.corners[i];
    const int sx = x - p.dx, sy = y - p.dy;
    if (!p.source.PtInRect(CPoint(sx, sy)) || !shape(sx, sy)) continue;
    if (i == 0 && !plan.window.PtInRect(CPoint(x, y))) continue;
    return true;
  }
  return plan.bands[0].PtInRect(CPoint(x, y)) || plan.bands[1].PtInRect(CPoint(x, y));
}

// A 60 x 60 background (cells 20 x 20) whose four corner pixels are cut away.
bool CutCorners(int x, int y) {
  const bool edgeX = x == 0 || x == 59, edgeY = y == 0 || y == 59;
  return !(edgeX && edgeY);
}

TEST(SkinFrame, RegionPlanPieces) {
  const SkinRegionPlan plan = SkinFrameRegionPlan(200, 100, 20, 20);
  EXPECT_EQ(CRect(0, 0, 200, 100), plan.window);
  EXPECT_EQ(CRect(8, 0, 184, 100), plan.bands[0]);
  EXPECT_EQ(CRect(0, 8, 200, 84), plan.bands[1]);
  EXPECT_EQ(CRect(40, 0, 60, 20), plan.corners[1].source);
  EXPECT_EQ(CRect(0, 40, 20, 60), plan.corners[2].source);
  EXPECT_EQ(CRect(40, 40, 60, 60), plan.corners[3].source);

  struct Case {
    int x, y;
    bool in;
  } cases[] = {
      {0, 0, false},    {1, 0, true},    {0, 1, true},  // the top-left cut stays cut
      {0, 99, false},   {1, 99, true},   {0, 80, true}, {0, 85, true},  // bottom-left
      // The right-hand corners sit one pixel right of the mirror image: the
      // cut pixel lands at x = W, and x = W - 1 is solid.
      {199, 0, true},   {200, 0, false}, {200, 1, true},
      {199, 99, true},  {200, 99, false},
      {181, 0, true},   {180, 0, true},  {100, 50, true}, {7, 0, true}, {8, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.in, PlanHolds(plan, CutCorners, c.x, c.y)) << c.x << "," << c.y;

  // A window narrower than a cell: the top-left piece is clipped to it.
  const SkinRegionPlan narrow = SkinFrameRegionPlan(10, 100, 20, 20);
  EXPECT_TRUE(PlanHolds(narrow, CutCorners, 9, 1));
  EXPECT_FALSE(PlanHolds(narrow, CutCorners, 15, 1));
}

TEST(SkinFrame, MaximizedPlaceAndInnerRect) {
  struct Case {
    CRect work;
    int screenHeight;
    CSize size;
  } cases[] = {
      {CRect(0, 0, 1024, 768), 768, CSize(1024, 767)},   // full-screen work area: one pixel less
      {CRect(0, 0, 1024, 740), 768, CSize(1024, 740)},   // a task bar below
      {CRect(60, 20, 1024, 768), 768, CSize(964, 748)},  // task bars left and top
  };
  for (const Case& c : cases) {
    const SkinMaxPlace place = SkinMaximizedPlace(c.work, c.screenHeight);
    EXPECT_EQ(CPoint(c.work.left, c.work.top), place.position);
    EXPECT_EQ(c.size, place.size);
    EXPECT_EQ(CSize(0, 0), place.minTrack);
  }
  const CRect client(0, 0, 300, 200);
  EXPECT_EQ(CRect(4, 20, 296, 196), SkinInnerRect(client, true, 4, 20, true));
  EXPECT_EQ(CRect(4, 4, 296, 196), SkinInnerRect(client, true, 4, 20, false));
  EXPECT_EQ(client, SkinInnerRect(client, false, 4, 20, true));
  // The title is centred over the whole width; rounding toward zero.
  EXPECT_EQ(CPoint(124, 3), SkinTitlePosition(300, 20, 51, 12));
  EXPECT_EQ(CPoint(-5, -1), SkinTitlePosition(10, 0, 21, 1));
  EXPECT_EQ(300 - 41 - 6, SkinCaptionButtonsLeft(300, 41, 6));
}

TEST(FrameRegionCache, NamesAsWrittenWithoutCase) {
  QMFrameRegionCache cache;
  int a = 0, b = 0;
  EXPECT_EQ(nullptr, cache.Find("dialogBK.bmp"));
  EXPECT_TRUE(cache.Add("dialogBK.bmp", &a));
  EXPECT_EQ(&a, cache.Find("DIALOGbk.BMP"));
  // The name as written counts, not the file it resolves to.
  EXPECT_EQ(nullptr, cache.Find(".\\dialogBK.bmp"));
  // Newest first: a second record of the same name wins.
  EXPECT_TRUE(cache.Add("DialogBK.bmp", &b));
  EXPECT_EQ(&b, cache.Find("dialogbk.bmp"));
  // 63 characters fit; 64 stay out of the cache.
  const std::string fits(63, 'x'), over(64, 'y');
  EXPECT_TRUE(cache.Add(fits.c_str(), &a));
  EXPECT_EQ(&a, cache.Find(fits.c_str()));
  EXPECT_FALSE(cache.Add(over.c_str(), &a));
  EXPECT_EQ(nullptr, cache.Find(over.c_str()));
  EXPECT_FALSE(cache.Add("null.bmp", nullptr));
  EXPECT_EQ(3u, cache.Count());
  for (int i = 0; i < 20; ++i) cache.Add(("p" + std::to_string(i)).c_str(), &a);
  EXPECT_EQ(0u, cache.Capacity() % 10);  // grows ten records at a time
}

// The caption row's owner, recording what it is told.
class RecordingOwner : public ICaptionBarOwner {
 public:
  void InvalidateButton(const CRect& rect) override { invalidated.push_back(rect); }
  void PostButtonCommand(unsigned id) override { posted.push_back(id); }
  std::vector<CRect> invalidated;
  std::vector<unsigned> posted;
};

TEST(CaptionBar, EmptyBarTakesNothing) {
  CCaptionBarState bar;
  RecordingOwner owner;
  bar.SetOwner(&owner);
  EXPECT_EQ(SKIN_HIT_ERROR, bar.HitTest(CPoint(0, 0)));
  EXPECT_FALSE(bar.OnMouseMove(CPoint(0, 0)));
  EXPECT_FALSE(bar.OnButtonDown(CPoint(0, 0)));
  EXPECT_FALSE(bar.OnButtonUp(CPoint(0, 0)));
  EXPECT_EQ(CRect(0, 0, 0, 0), bar.Bounds());
  bar.Show(false, 0);
  EXPECT_FALSE(bar.SetUseSecond(true, 0));
  EXPECT_TRUE(owner.posted.empty());
  EXPECT_TRUE(owner.invalidated.empty());
}

TEST(CaptionBar, SizesAndLayout) {
  CCaptionBarState bar;
  EXPECT_EQ(0, bar.Add(29754, 80, 18, SKIN_HIT_MAX_BUTTON));
  EXPECT_EQ(1, bar.Add(29735, 83, 18, SKIN_HIT_CLOSE));  // 83 / 4 rounds down to 20
  EXPECT_EQ(CRect(0, 0, 20, 18), bar.At(0).rect);
  EXPECT_EQ(20, bar.At(1).rect.Width());
  bar.Layout(250, 3);
  EXPECT_EQ(CRect(250, 3, 270, 21), bar.At(0).rect);
  EXPECT_EQ(CRect(271, 3, 291, 21), bar.At(1).rect);  // spacing 1
  EXPECT_EQ(CRect(250, 3, 291, 21), bar.Bounds());
  EXPECT_EQ(SKIN_HIT_MAX_BUTTON, bar.HitTest(CPoint(250, 3)));
  EXPECT_EQ(SKIN_HIT_ERROR, bar.HitTest(CPoint(270, 10)));  // the gap
  EXPECT_EQ(SKIN_HIT_CLOSE, bar.HitTest(CPoint(290, 20)));
  for (int i = 2; i < 15; ++i) EXPECT_EQ(i, bar.Add(1, 4, 4, 1));
  EXPECT_EQ(-1, bar.Add(1, 4, 4, 1));  // fifteen at most
  // A second picture must be there before it can be used.
  EXPECT_FALSE(bar.SetUseSecond(true, 0));
  EXPECT_TRUE(bar.SetHasSecond(0));
  EXPECT_TRUE(bar.SetUseSecond(true, 0));
  EXPECT_FALSE(bar.SetHasSecond(15));
  EXPECT_EQ(3, CCaptionBarState::CellOf(7));
  EXPECT_EQ(2, CCaptionBarState::CellOf(2));
}

TEST(CaptionBar, PressLeaveAndComeBack) {
  CCaptionBarState bar;
  RecordingOwner owner;
  bar.SetOwner(&owner);
  bar.Add(29735, 80, 18, SKIN_HIT_CLOSE);
  bar.Layout(100, 3);
  const CPoint on(110, 10), off(50, 10);
  EXPECT_TRUE(bar.OnMouseMove(on));
  EXPECT_EQ(CCaptionBarState::HOVER, bar.At(0).state);
  EXPECT_TRUE(bar.OnMouseMove(on));
  EXPECT_EQ(1u, owner.invalidated.size());  // no change, no repaint
  EXPECT_TRUE(bar.OnButtonDown(on));
  EXPECT_EQ(CCaptionBarState::PRESSED, bar.At(0).state);
  EXPECT_FALSE(bar.OnMouseMove(off));
  EXPECT_EQ(CCaptionBarState::NORMAL, bar.At(0).state);
  EXPECT_TRUE(bar.OnMouseMove(on));  // still pressed: shown pressed again
  EXPECT_EQ(CCaptionBarState::PRESSED, bar.At(0).state);
  EXPECT_FALSE(bar.OnMouseMove(off));
  EXPECT_FALSE(bar.OnButtonUp(off));  // released elsewhere: nothing posted
  EXPECT_TRUE(owner.posted.empty());
  EXPECT_FALSE(bar.Pressed());
  EXPECT_TRUE(bar.OnMouseMove(on));
  EXPECT_EQ(CCaptionBarState::HOVER, bar.At(0).state);
  // A release over the button posts its command even without a press there.
  EXPECT_TRUE(bar.OnButtonUp(on));
  EXPECT_EQ(std::vector<unsigned>{29735}, owner.posted);
  EXPECT_EQ(CCaptionBarState::NORMAL, bar.At(0).state);
  // A press beside the buttons is not the row's.
  EXPECT_FALSE(bar.OnButtonDown(off));
  EXPECT_FALSE(bar.Pressed());
}

TEST(CaptionBar, HiddenButton) {
  CCaptionBarState bar;
  RecordingOwner owner;
  bar.SetOwner(&owner);
  bar.Add(29735, 80, 18, SKIN_HIT_CLOSE);
  const CPoint on(5, 5);
  bar.OnMouseMove(on);
  ASSERT_EQ(CCaptionBarState::HOVER, bar.At(0).state);
  bar.Show(false, 0);
  EXPECT_EQ(SKIN_HIT_ERROR, bar.HitTest(on));
  EXPECT_FALSE(bar.OnButtonDown(on));
  // The state left from before hiding is reset by the next move.
  owner.invalidated.clear();
  EXPECT_FALSE(bar.OnMouseMove(on));
  EXPECT_EQ(CCaptionBarState::NORMAL, bar.At(0).state);
  EXPECT_EQ(1u, owner.invalidated.size());
  EXPECT_FALSE(bar.OnButtonUp(on));
  EXPECT_TRUE(owner.posted.empty());
  bar.Show(true, 0);
  EXPECT_EQ(SKIN_HIT_CLOSE, bar.HitTest(on));
}

}  // namespace
