// The tooltip's model: placement with its flips, content size, body and
// stem, the tool list (replacement and its releases, unknown ids), explicit
// colours across a theme change, and the relay's decisions with the
// window's side faked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odctrls/tooltip/TipCore.h"

namespace {

const int32_t BALLOON[TIP_SIZES] = {16, 16, 12, 12, 4, 4, 12, 16, 16, 1, 1};

TEST(TipPlace, DirectionsAndFlipsAtTheScreenEdges) {
  const int32_t W = 1280, H = 1024;
  struct Case {
    const char* what;
    int x, y, direction;
    int left, top, placed;
  } cases[] = {
      {"below, stem left", 500, 500, 3, 500 - 16, 500, 3},
      {"below, stem right", 500, 500, 2, 500 + 16 - 120, 500, 2},
      {"above, stem left", 500, 500, 1, 484, 500 - 80, 1},
      {"above, stem right", 500, 500, 0, 396, 420, 0},
      {"right edge flips 3 to 2", 1250, 500, 3, 1250 + 16 - 120, 500, 2},
      {"left edge flips 2 to 3", 20, 500, 2, 4, 500, 3},
      {"near the left: stem margin cut to 0", 10, 500, 3, 0, 500, 3},
      {"bottom edge flips below to above", 500, 1000, 3, 484, 920, 1},
      {"top edge flips above to below", 500, 30, 1, 484, 30, 3},
      {"corner flips both ways", 1270, 1010, 3, 1160, 930, 0},
  };
  for (const Case& c : cases) {
    const TIP_PLACEMENT p = PlaceTip(120, 80, {c.x, c.y}, c.direction, BALLOON, false, W, H);
    EXPECT_EQ(p.rect.left, c.left) << c.what;
    EXPECT_EQ(p.rect.top, c.top) << c.what;
    EXPECT_EQ(p.rect.right - p.rect.left, 120) << c.what;
    EXPECT_EQ(p.direction, c.placed) << c.what;
  }
  // Wider than the screen: x = 0 (the flip is kept); taller: y = 0.
  const TIP_PLACEMENT wide = PlaceTip(1400, 80, {600, 500}, 3, BALLOON, false, W, H);
  EXPECT_EQ(wide.rect.left, 0);
  EXPECT_EQ(wide.direction, 2);
  const TIP_PLACEMENT tall = PlaceTip(100, 1100, {600, 500}, 3, BALLOON, false, W, H);
  EXPECT_EQ(tall.rect.top, 0);
  // With the shadow, the tips above the point (0, 2: stem right) move by it.
  EXPECT_EQ(PlaceTip(120, 80, {500, 500}, 2, BALLOON, true, W, H).rect.left, 396 + 4);
  EXPECT_EQ(PlaceTip(120, 80, {500, 500}, 2, BALLOON, true, W, H).rect.top, 504);
  EXPECT_EQ(PlaceTip(120, 80, {500, 500}, 3, BALLOON, true, W, H).rect.left, 484);
}

TEST(TipShape, ContentSizeBodyAndStem) {
  // 60 x 14 of text, no icon, balloon with shadow: margins, stem, shadow.
  const TIP_SIZE_WH s = TipContentSize({60, 14}, {0, 0}, false, BALLOON, TIP_STYLES_DEFAULT);
  EXPECT_EQ(s.cx, 60 + 24 + 4);
  EXPECT_EQ(s.cy, 14 + 16 + 24 + 4);
  const TIP_SIZE_WH icon = TipContentSize({60, 14}, {32, 32}, true, BALLOON, 0);
  EXPECT_EQ(icon.cx, 60 + 32 + 12 + 24);
  EXPECT_EQ(icon.cy, 32 + 16 + 24);
  EXPECT_EQ(TipContentSize({0, 0}, {32, 32}, true, BALLOON, 0).cx, 32 + 24);

  // Below the point, stem left: the body starts under the stem.
  const TIP_SHAPE below = PlanTipShape(88, 58, {16, 0}, 3, BALLOON, TIP_STYLES_DEFAULT);
  EXPECT_EQ(below.body.top, 16);
  EXPECT_EQ(below.body.right, 84);
  EXPECT_EQ(below.body.bottom, 54);
  EXPECT_TRUE(below.stem);
  EXPECT_EQ(below.triangle[1].x, 16);
  EXPECT_EQ(below.triangle[2].x, 28);
  EXPECT_EQ(below.triangle[1].y, 16);
  // Above, stem right: the body ends above it.
  const TIP_SHAPE above = PlanTipShape(88, 58, {68, 54}, 0, BALLOON, TIP_STYLE_ANCHOR);
  EXPECT_EQ(above.body.bottom, 58 - 16);
  EXPECT_EQ(above.triangle[1].x, 88 - 16);
  EXPECT_EQ(above.triangle[2].x, 88 - 28);
  EXPECT_FALSE(PlanTipShape(88, 58, {0, 0}, 0, BALLOON, TIP_STYLE_SHADOW).stem);

  // Content inside the painted rectangle: margins, stem, icon column.
  const TIP_CONTENT_PLAN p =
      PlanTipContent({0, 0, 129, 81}, 3, BALLOON, TIP_STYLES_DEFAULT, {32, 32}, true, {60, 14});
  EXPECT_EQ(p.icon.x, 12);
  EXPECT_EQ(p.icon.y, 28 + (77 - 12 - 28 - 32) / 2);
  EXPECT_EQ(p.text.left, 12 + 32 + 12);
  EXPECT_EQ(p.textTop, 28);
  const TIP_CONTENT_PLAN plain = PlanTipContent({0, 0, 50, 20}, 3, BALLOON, TIP_STYLE_TEXT_BOTTOM, {0, 0}, false,
                                                {20, 5});
  EXPECT_EQ(plain.text.left, 12);
  EXPECT_EQ(plain.textTop, 20 - 12 - 5);
}

// The window's side, as a script.
class FakeTip : public CTipCore {
 public:
  bool active = true, visible = false, overTip = false;
  int hit = -1;
  PIXEL_POINT cursor{0, 0};
  std::vector<std::string> log;
  std::vector<TIP_HANDLE> released;

 protected:
  bool HasActiveWindow() override { return active; }
  int HitTest(PIXEL_POINT) override { return hit; }
  bool IsTipVisible() override { return visible; }
  bool IsCursorOverTip() override { return overTip; }
  PIXEL_POINT GetCursorPoint() override { return cursor; }
  void HideTip() override {
    log.push_back("hide");
    visible = false;
  }
  void StartTimer(uint32_t id, uint32_t ms) override { log.push_back("timer " + std::to_string(id) + " " + std::to_string(ms)); }
  void ShowTipAt(PIXEL_POINT c) override {
    FillCurrentTip();
    log.push_back("show " + std::to_string(c.x) + "," + std::to_string(c.y));
    visible = true;
  }
  void ReleaseToolImages(TIP_HANDLE icon, TIP_HANDLE bitmap) override {
    if (icon) released.push_back(icon);
    if (bitmap) released.push_back(bitmap);
  }
};

TIP_HANDLE H(uintptr_t v) { return reinterpret_cast<TIP_HANDLE>(v); }

ODTOOLINFO Tool(uintptr_t window, uint32_t id, const char* text, uintptr_t icon = 0, uintptr_t bitmap = 0) {
  ODTOOLINFO t = EmptyToolInfo();
  t.hWnd = H(window);
  t.nID = id;
  t.text = text;
  t.hIcon = H(icon);
  t.hBitmap = H(bitmap);
  return t;
}

TEST(TipTools, OneToolPerWindowReplacementReleasesWhatItDropsAndUnknownIds) {
  FakeTip tip;
  tip.AddToolRecord(Tool(1, 0, "a", 0x10, 0x20));
  tip.AddToolRecord(Tool(2, 7, "b"));
  // A second tool for window 1 replaces the first, whatever its id; the old
  // icon goes, the bitmap it keeps stays.
  tip.AddToolRecord(Tool(1, 5, "c", 0x11, 0x20));
  ASSERT_EQ(tip.GetToolCount(), 2);
  EXPECT_EQ(tip.released, std::vector<TIP_HANDLE>{H(0x10)});
  ODTOOLINFO t;
  ASSERT_TRUE(tip.GetTool(0, &t));
  EXPECT_EQ(t.text, "c");
  EXPECT_EQ(t.nID, 5u);
  EXPECT_EQ(tip.FindToolById(7), 1);
  EXPECT_EQ(tip.FindToolByWindow(H(2)), 1);
  EXPECT_EQ(tip.FindToolByWindow(H(3)), -1);

  tip.UpdateTipText("new", 7);
  tip.UpdateTipText("nobody", 99);  // no tool has the id: nothing changes
  tip.GetTool(1, &t);
  EXPECT_EQ(t.text, "new");
  tip.GetTool(0, &t);
  EXPECT_EQ(t.text, "c");
  EXPECT_FALSE(tip.GetTool(2, &t));
  tip.SetTool(5, Tool(9, 9, "x"));  // no such tool
  EXPECT_EQ(tip.GetToolCount(), 2);

  // Removing releases each handle once.
  tip.AddToolRecord(Tool(3, 1, "d", 0x11));
  tip.released.clear();
  tip.RemoveAllTools();
  EXPECT_EQ(tip.GetToolCount(), 0);
  EXPECT_EQ(tip.released, (std::vector<TIP_HANDLE>{H(0x11), H(0x20)}));
}

TEST(TipSettings, ExplicitColoursSurviveATheme) {
  FakeTip tip;
  tip.SetColor(TIP_COLOR_BK_BEGIN, 0x00AA00);
  tip.SetColor(30, 0x123456);  // outside the table: ignored
  const COLOR_REF skin[TIP_SKIN_COLORS] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  tip.ApplySkinColors(skin);
  EXPECT_EQ(tip.GetColor(TIP_COLOR_BK_BEGIN), 0x00AA00u);
  EXPECT_EQ(tip.GetColor(TIP_COLOR_FG), 1u);
  EXPECT_EQ(tip.GetColor(TIP_COLOR_BORDER), 9u);
  EXPECT_EQ(tip.GetColor(11), 0x0000FFu);
  tip.SetDefaultColors(true);
  tip.ApplySkinColors(skin);
  EXPECT_NE(tip.GetColor(TIP_COLOR_FG), 1u);

  // Per-tool settings start from the tooltip-wide ones and set mask bits.
  tip.AddToolRecord(Tool(1, 0, "a"));
  tip.ModifyStyles(0x008, TIP_STYLE_SHADOW, 0);
  EXPECT_EQ(tip.GetStyles(0), (TIP_STYLES_DEFAULT | 0x008u) & ~TIP_STYLE_SHADOW);
  EXPECT_EQ(tip.GetStyles(-1), TIP_STYLES_DEFAULT);
  tip.SetDirection(7, 0);  // ignored
  EXPECT_EQ(tip.GetDirection(0), 3);
  tip.SetDirection(1, 0);
  EXPECT_EQ(tip.GetDirection(0), 1);
  EXPECT_EQ(tip.GetDirection(-1), 3);
  tip.SetDelayTime(4, 1);  // unknown kind
  EXPECT_EQ(tip.GetDelayTime(TIP_DELAY_INITIAL), 500);
  EXPECT_EQ(tip.GetDelayTime(TIP_DELAY_AUTOPOP), 5000);
}

TEST(TipRelay, DelayShowRepeatAndHide) {
  FakeTip tip;
  tip.AddToolRecord(Tool(1, 0, "a"));
  tip.AddToolRecord(Tool(2, 0, "b"));
  tip.SetBehaviour(TIP_BEHAVE_AGAIN, -1);

  // The first move over a tool waits for the initial delay.
  tip.hit = 0;
  tip.RelayMouseMove({100, 100});
  EXPECT_EQ(tip.log, (std::vector<std::string>{"hide", "timer 256 500"}));
  EXPECT_EQ(tip.GetPendingTool(), 0);
  // The timer shows it at the cursor, 20 pixels lower for a tip below it,
  // with the text the tool has by then, and starts the autopop.
  tip.log.clear();
  tip.cursor = {100, 100};
  tip.UpdateTipText("a, later", 0);
  tip.OnShowTimer();
  EXPECT_EQ(tip.log, (std::vector<std::string>{"hide", "show 100,120", "timer 257 5000"}));
  EXPECT_EQ(tip.GetCurrentTip().text, "a, later");
  EXPECT_TRUE(tip.TakeTipForPaint());
  EXPECT_EQ(tip.GetShownTool(), 0);
  EXPECT_TRUE(tip.TakeTipForPaint());  // drawn again while shown

  // A move within the shown tool hides it and shows it again after the
  // delay (behaviour 1).
  tip.log.clear();
  tip.RelayMouseMove({101, 100});
  EXPECT_EQ(tip.log, (std::vector<std::string>{"hide", "timer 256 500"}));
  // The same point again does nothing at all.
  tip.log.clear();
  tip.RelayMouseMove({101, 100});
  EXPECT_TRUE(tip.log.empty());
  // The timer finds the cursor moved on: nothing is shown.
  tip.cursor = {140, 100};
  tip.OnShowTimer();
  EXPECT_EQ(tip.log, std::vector<std::string>{"hide"});

  // From one tool to another while a tip is visible: shown at once.
  tip.cursor = {101, 100};
  tip.OnShowTimer();
  tip.TakeTipForPaint();
  tip.log.clear();
  tip.hit = 1;
  tip.cursor = {300, 300};
  tip.RelayMouseMove({300, 300});
  EXPECT_EQ(tip.log, (std::vector<std::string>{"hide", "hide", "show 300,320", "timer 257 5000"}));

  // Off every tool: hidden, nothing pending or shown.
  tip.log.clear();
  tip.hit = -1;
  tip.RelayMouseMove({600, 600});
  EXPECT_EQ(tip.log, std::vector<std::string>{"hide"});
  EXPECT_EQ(tip.GetPendingTool(), -1);
  EXPECT_EQ(tip.GetShownTool(), -1);
  EXPECT_FALSE(tip.TakeTipForPaint());

  // Without an active window nothing happens, unless the style allows it.
  tip.log.clear();
  tip.active = false;
  tip.hit = 0;
  tip.RelayMouseMove({10, 10});
  EXPECT_TRUE(tip.log.empty());
  tip.ModifyStyles(TIP_STYLE_ANY_THREAD, 0, -1);
  tip.RelayMouseMove({10, 10});
  EXPECT_EQ(tip.log.size(), 2u);
}

TEST(TipRelay, DirectionAskedDecidesTheDropAndBehaviourBitsKeepTheTip) {
  FakeTip tip;
  tip.AddToolRecord(Tool(1, 0, "a"));
  tip.SetDirection(1, 0);  // above: no drop
  tip.SetBehaviour(TIP_BEHAVE_KEEP | TIP_BEHAVE_KEEP_OVER | TIP_BEHAVE_NO_AUTOPOP, -1);
  tip.hit = 0;
  tip.cursor = {50, 60};
  tip.RelayMouseMove({50, 60});
  tip.log.clear();
  tip.OnShowTimer();
  EXPECT_EQ(tip.log, (std::vector<std::string>{"hide", "show 50,60"}));  // no autopop
  tip.TakeTipForPaint();
  // Moving within the shown tool keeps it; off the tools but over the tip too.
  tip.log.clear();
  tip.RelayMouseMove({51, 60});
  tip.hit = -1;
  tip.overTip = true;
  tip.RelayMouseMove({52, 60});
  EXPECT_TRUE(tip.log.empty());
  tip.OnHideTimer();
  EXPECT_TRUE(tip.log.empty());
  tip.overTip = false;
  tip.OnHideTimer();
  EXPECT_EQ(tip.log, std::vector<std::string>{"hide"});
  // A hide message (click, key) hides.
  tip.log.clear();
  tip.RelayHide();
  EXPECT_EQ(tip.log, std::vector<std::string>{"hide"});
}

}  // namespace
