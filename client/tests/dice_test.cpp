// The die: what a throw puts into the sprite list, its motion frame by frame
// (damping, the speed by fifths of the roll, bounces), and when it shows its
// final face.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "client/Dice.h"
#include "tests/support/StubClientFrame.h"
#include "client/SpriteList.h"
#include "client/ThemeData.h"

namespace {

// Every key answers its default.
class CDefaultProfile : public IThemeProfile {
 public:
  int GetString(const char*, const char*, const char* def, char* out, int size) override {
    snprintf(out, size_t(size), "%s", def ? def : "");
    return 0;
  }
  int GetInt(const char*, const char*, int def) override { return def; }
};

struct Sound {
  int group, id, variant, pack;
  uint32_t flags;
};

// A frame that is only the theme's values, a sprite list and a sound log.
class CDiceFrame : public CStubClientFrame {
 public:
  CDiceFrame() {
    CDefaultProfile profile;
    ThemeLoadTimings(profile, true, theme.m_aTiming);
    theme.MainWnd.rcDiceDomain = ThemeRect{100, 100, 500, 400};
  }
  CGameTheme* GetTheme() override { return nullptr; }
  const CThemeData* GetThemeData() override { return &theme; }
  CTableCanvas* GetCanvas() override { return nullptr; }
  CSpriteList* GetSpriteList() override { return &list; }
  CMahJongClient* GetGame() override { return nullptr; }
  const TABLE_INFO* GetTableInfo() override { return nullptr; }
  bool IsTableStarted() override { return false; }
  void PaintPlayersInfo(HDC) override {}
  void PaintGameScene(HDC) override {}
  void PaintMeldChoices(HDC) override {}
  void PaintTileHint(HDC) override {}
  const char* GetVersionText() override { return ""; }
  const char* GetLaunchText() override { return ""; }
  const char* GetUserId() override { return ""; }
  bool IsLookOn() override { return false; }
  int PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) override {
    sounds.push_back({group, id, variant, pack, flags});
    return 1;
  }

  CThemeData theme;
  CSpriteList list;
  std::vector<Sound> sounds;
};

TEST(Dice, AThrowAddsOneStartedRollAndReturnsItsDuration) {
  CDiceFrame frame;
  CDice die(&frame);
  EXPECT_EQ(-1, die.GetFace());
  EXPECT_EQ(1860u, die.Throw(120, 130, 10.0, -8.0, 4, 0));
  ASSERT_EQ(1, frame.list.GetCount());
  const ANIM_RECORD* e = frame.list.Find(die.GetId());
  ASSERT_NE(nullptr, e);
  EXPECT_EQ(120, e->nX);
  EXPECT_EQ(130, e->nY);
  EXPECT_EQ(64, e->nLayer);
  EXPECT_EQ(31u, e->nInterval);
  EXPECT_EQ(60u, e->nFrameCount);
  EXPECT_EQ(ANIM_MODE_ONCE, e->nMode);
  EXPECT_EQ(ANIM_KIND_DIE, e->nKind);
  EXPECT_EQ(0u, e->nParam);
  EXPECT_EQ(ANIM_EVENT_FRAME, e->dwEventMask);
  EXPECT_EQ(&die, e->pSink);
  EXPECT_EQ(ANIM_STATE_PLAYING, e->nState);
  ASSERT_EQ(1u, frame.sounds.size());
  EXPECT_EQ(5, frame.sounds[0].group);
  EXPECT_EQ(1, frame.sounds[0].id);
  EXPECT_EQ(-1, frame.sounds[0].variant);

  // thrown again while it rolls, long: the old roll goes, the rest is not
  // part of the duration
  const uint32_t old = die.GetId();
  EXPECT_EQ(1860u, die.Throw(200, 200, 1, 1, 2, 1));
  EXPECT_EQ(1, frame.list.GetCount());
  EXPECT_EQ(nullptr, frame.list.Find(old));
  EXPECT_EQ(120u, frame.list.Find(die.GetId())->nFrameCount);
  EXPECT_EQ(2u, frame.sounds.size());
}

TEST(Dice, ADieThatGoesTakesItsRollWithIt) {
  CDiceFrame frame;
  {
    CDice die(&frame);
    die.Throw(120, 130, 10.0, -8.0, 4, 0);
    EXPECT_EQ(1, frame.list.GetCount());
  }
  EXPECT_EQ(0, frame.list.GetCount());
}

TEST(Dice, WithoutATableNothingIsThrown) {
  CDice die;
  EXPECT_EQ(0u, die.Throw(0, 0, 1, 1, 3, 0));
  EXPECT_EQ(0u, die.GetId());
}

TEST(Dice, FacesOutsideADieCountAsTheNearestFace) {
  CDiceFrame frame;
  CDice die(&frame);
  die.Throw(150, 150, 0, 0, 9, 0);
  EXPECT_EQ(6, die.GetFace());
  die.Throw(150, 150, 0, 0, -1, 0);
  EXPECT_EQ(1, die.GetFace());
}

ANIM_RECORD AtFrame(uint32_t frame, uint32_t count) {
  ANIM_RECORD r = {};
  r.nFrame = frame;
  r.nFrameCount = count;
  return r;
}

TEST(Dice, EachFrameDampsTheSpeedAndSlowsByFifthsOfTheRoll) {
  struct Case {
    uint32_t frame, count;
    double factor;
  } cases[] = {
      {0, 60, 1.0}, {12, 60, 1.0}, {13, 60, 0.8}, {24, 60, 0.8}, {25, 60, 0.6},
      {36, 60, 0.6}, {37, 60, 0.5}, {40, 60, 0.5}, {3, 9, 0.8},  // 9 / 5 = 1, 18 / 5 = 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " of " << c.count);
    CDiceFrame frame;
    CDice die(&frame);
    // speeds whose products stay clear of whole numbers, so that the x87's
    // wider intermediates cannot move a truncation
    die.Throw(300, 250, 41.0, -31.0, 3, 0);
    ANIM_RECORD r = AtFrame(c.frame, c.count);
    die.Move(&r);
    EXPECT_DOUBLE_EQ(41.0 * 0.975, die.GetVX());
    EXPECT_DOUBLE_EQ(-31.0 * 0.975, die.GetVY());
    EXPECT_EQ(300 + int(39.975 * c.factor), die.GetX());
    EXPECT_EQ(250 + int(-30.225 * c.factor), die.GetY()) << "truncated toward zero";
  }
}

TEST(Dice, ItBouncesOffEveryEdgeWithTwoThirdsOfItsDampedSpeed) {
  // domain 100, 100, 500, 400; the die's size for the edges is 39
  struct Case {
    const char* edge;
    int x, y;
    double vx, vy;
    int wantX, wantY;
    double wantVX, wantVY;
  } cases[] = {
      {"bottom", 200, 400 - 39, 0, 10, 200, 361, 0, 10 * 0.975 * -2.0 / 3},
      {"top", 200, 102, 0, -10, 200, 100, 0, -10 * 0.975 * -2.0 / 3},
      {"left", 103, 200, -10, 0, 100, 200, -10 * 0.975 * -2.0 / 3, 0},
      {"right", 458, 200, 10, 0, 461, 200, 10 * 0.975 * -2.0 / 3, 0},
      {"inside", 200, 200, 10, 10, 209, 209, 9.75, 9.75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    CDiceFrame frame;
    CDice die(&frame);
    die.Throw(c.x, c.y, c.vx, c.vy, 3, 0);
    ANIM_RECORD r = AtFrame(1, 60);
    die.Move(&r);
    EXPECT_EQ(c.wantX, die.GetX());
    EXPECT_EQ(c.wantY, die.GetY());
    EXPECT_NEAR(c.wantVX, die.GetVX(), 1e-12);
    EXPECT_NEAR(c.wantVY, die.GetVY(), 1e-12);
  }
}

TEST(Dice, AfterFrameFortyItRestsOnItsFace) {
  CDiceFrame frame;
  CDice die(&frame);
  die.Throw(200, 200, 10, 10, 5, 0);
  ANIM_RECORD r = AtFrame(40, 60);
  die.Move(&r);
  EXPECT_EQ(0u, r.nParam);
  EXPECT_EQ(17, die.CellFor(&r, 17)) << "rolling: the random cell";
  const int x = die.GetX(), y = die.GetY();
  r.nFrame = 41;
  die.Move(&r);
  EXPECT_EQ(5u, r.nParam);
  EXPECT_EQ(x, die.GetX()) << "resting";
  EXPECT_EQ(y, die.GetY());
  EXPECT_EQ(4, die.CellFor(&r, 17)) << "face 5 is cell 4";
  EXPECT_EQ(4, die.CellFor(&r, 0));
}

// A whole roll through the sprite list: the record follows the die, the die
// comes to rest on its face after frame 40 and is seen so from frame 41 on
// while it is still in the list: never with 41 frames or less (the roll
// leaves the list at its last frame).
TEST(Dice, ARollThroughTheListRestsOnlyWhenItIsLongerThanFortyFrames) {
  for (uint32_t count : {60u, 42u, 41u, 40u, 30u}) {
    SCOPED_TRACE(testing::Message() << count << " frames");
    CDiceFrame frame;
    frame.theme.m_aTiming[THEME_TIMING_DICE].count = count;
    CDice die(&frame);
    die.Throw(150, 150, 25, 18, 6, 0);
    bool rested = false;
    uint32_t lastFrame = 0;
    for (int tick = 0; tick < 200 && frame.list.GetCount(); ++tick) {
      frame.list.Advance(31);
      if (const ANIM_RECORD* e = frame.list.Find(die.GetId())) {
        EXPECT_EQ(die.GetX(), e->nX);
        EXPECT_EQ(die.GetY(), e->nY);
        const ThemeRect& d = frame.theme.MainWnd.rcDiceDomain;
        EXPECT_GE(e->nX, d.left);
        EXPECT_LE(e->nX, d.right - 39);
        EXPECT_GE(e->nY, d.top);
        EXPECT_LE(e->nY, d.bottom - 39);
        if (die.CellFor(e, -1) == 5) rested = true;
        lastFrame = e->nFrame;
      }
    }
    EXPECT_EQ(0, frame.list.GetCount()) << "a once roll leaves the list";
    EXPECT_EQ(count > 41, rested);
    EXPECT_EQ(count - 1, lastFrame);
  }
}

}  // namespace
