#include "app/FrameRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "client/GameProtocol.h"

TEST(WindowSize, ScreensAndWorkAreas) {
  struct Case {
    int screen, work, w, h;
  } cases[] = {
      {1280, 1000, 1024, 768}, {1024, 700, 1024, 740}, {1024, 750, 1024, 750}, {1023, 700, 800, 600},
      {800, 560, 800, 572},    {800, 590, 800, 590},   {800, 900, 800, 600},   {640, 400, 800, 600},
      {799, 1000, 800, 600},
  };
  for (const Case& c : cases) {
    const WINDOW_SIZE s = WindowSizeFor(c.screen, c.work);
    EXPECT_EQ(c.w, s.nWidth) << c.screen << "x" << c.work;
    EXPECT_EQ(c.h, s.nHeight) << c.screen << "x" << c.work;
  }
}

TEST(FitToTheme, ResizeWithoutReskinAndReskinOnClassChange) {
  EXPECT_EQ(FIT_NONE, DecideFit({1024, 768}, {1024, 768}));
  // the work area shrank: same size class
  EXPECT_EQ(FIT_RESIZE, DecideFit({1024, 768}, {1024, 740}));
  EXPECT_EQ(FIT_RESKIN, DecideFit({1024, 768}, {800, 600}));
  EXPECT_EQ(FIT_RESKIN, DecideFit({800, 600}, {1024, 768}));
  EXPECT_EQ(FIT_RESIZE, DecideFit({800, 600}, {800, 572}));
}

TEST(FrameLayout, ShowGroupPointsAndCaption) {
  // 1 choice: point 0; 2: 1, 2; 3: 3, 4, 5; 5: 10 .. 14
  EXPECT_EQ(0, ShowGroupIndex(1, 0));
  EXPECT_EQ(1, ShowGroupIndex(2, 0));
  const int three[] = {ShowGroupIndex(3, 0), ShowGroupIndex(3, 1), ShowGroupIndex(3, 2)};
  EXPECT_EQ(3, three[0]);
  EXPECT_EQ(5, three[2]);
  EXPECT_EQ(14, ShowGroupIndex(5, 4));

  EXPECT_EQ(CAPTION_SYSMENU, HitTestCaption(0, 0, 30));
  EXPECT_EQ(CAPTION_SYSMENU, HitTestCaption(19, 29, 30));
  EXPECT_EQ(CAPTION_DRAG, HitTestCaption(20, 29, 30));
  EXPECT_EQ(CAPTION_NONE, HitTestCaption(500, 30, 30));
  EXPECT_EQ(CAPTION_NONE, HitTestCaption(5, 31, 30));
}

namespace {
class MapStore : public ISettingsStore {
 public:
  uint32_t GetInt(const char* e, uint32_t def) override {
    auto it = ints.find(e);
    return it == ints.end() ? def : it->second;
  }
  std::string GetString(const char* e, const char* def) override {
    auto it = texts.find(e);
    return it == texts.end() ? def : it->second;
  }
  void WriteInt(const char* e, uint32_t v) override {
    ints[e] = v;
    order.push_back(e);
  }
  void WriteString(const char* e, const char* v) override {
    texts[e] = v;
    order.push_back(e);
  }
  std::map<std::string, uint32_t> ints;
  std::map<std::string, std::string> texts;
  std::vector<std::string> order;
};
}  // namespace

TEST(Settings, DefaultsRoundTripAndSaveOrder) {
  MapStore empty;
  SETTINGS_RECORD d;
  std::memset(&d, 0xCD, sizeof d);
  LoadSettingsRecord(&empty, "C:\\Games\\VEKO", &d);
  EXPECT_EQ(0u, d.Watchable);
  EXPECT_EQ(1u, d.EnableSound);
  EXPECT_EQ(1u, d.EnableAnimate);
  EXPECT_STREQ("C:\\Games\\VEKO\\snapshot", d.SnapshotPath);
  EXPECT_EQ(1u, d.ThemeSound);
  EXPECT_EQ(0u, d.Language);
  EXPECT_EQ(1u, d.ListenMode);
  EXPECT_EQ(1u, d.ShowItemTip);
  EXPECT_EQ(1u, d.ShowFlash);
  // the rest of the path field is zeroed
  EXPECT_EQ(0, d.SnapshotPath[sizeof d.SnapshotPath - 1]);

  SETTINGS_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.Watchable = 1;
  r.EnableSound = 0;
  r.EnableAnimate = 0;
  std::strcpy(r.SnapshotPath, "D:\\截图");
  r.ThemeSound = 0;
  r.Language = 3;
  r.ListenMode = 2;
  r.ShowItemTip = 0;
  r.ShowFlash = 0;
  MapStore store;
  SaveSettingsRecord(&store, &r);
  const std::vector<std::string> order = {"EnableAnimate", "EnableSound", "Watchable",   "SnapshotPath", "ThemeSound",
                                          "Language",      "ListenMode",  "ShowItemTip", "ShowFlash"};
  EXPECT_EQ(order, store.order);
  SETTINGS_RECORD back;
  LoadSettingsRecord(&store, "C:\\x", &back);
  EXPECT_EQ(0, std::memcmp(&r, &back, sizeof r));
}

TEST(Settings, LongAndUnterminatedPaths) {
  MapStore store;
  // a stored path longer than the field is cut on a character boundary
  std::string longPath;
  for (int i = 0; i < 200; ++i) longPath += "图";
  store.texts["SnapshotPath"] = longPath;
  SETTINGS_RECORD r;
  LoadSettingsRecord(&store, "", &r);
  EXPECT_EQ(258u, std::strlen(r.SnapshotPath));
  // a record whose path field is full is written without reading past it
  std::memset(r.SnapshotPath, 'a', sizeof r.SnapshotPath);
  SaveSettingsRecord(&store, &r);
  EXPECT_EQ(260u, store.texts["SnapshotPath"].size());
}

TEST(CanExitGame, DecisionTable) {
  struct Case {
    EXIT_STATE s;
    ExitDecision want;
  } cases[] = {
      {{false, false, 1, 1, false, true}, EXIT_NOW},           // no connection
      {{true, true, 1, 0, false, false}, EXIT_NOW},            // watching
      {{true, false, 0, 1, true, false}, EXIT_NOW},            // own player dropped / auto-play / left
      {{true, false, 0, 1, false, false}, EXIT_ASK},           // between hands: the question
      {{true, false, 1, 1, false, false}, EXIT_REFUSE},        // in a hand, no auto-play right
      {{true, false, 1, 1, false, true}, EXIT_LEAVE_DIALOG},   // in a hand with the right
      {{true, false, 0, 0, false, true}, EXIT_LEAVE_DIALOG},   // quit flag B 0: question 13102 first
      {{true, false, 0, 0, true, false}, EXIT_REFUSE},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, DecideExit(c.s)) << &c - cases;
}

TEST(CloseRules, FirstMatchWins) {
  // closeAllowed, serverClosed, connected, leftGame
  EXPECT_EQ(CLOSE_IGNORE, DecideClose(false, true, true, false));
  EXPECT_EQ(CLOSE_LOGOFF, DecideClose(true, true, true, false));
  EXPECT_EQ(CLOSE_LOGOFF, DecideClose(true, true, false, true));
  EXPECT_EQ(CLOSE_CONFIRM, DecideClose(true, false, true, false));
  EXPECT_EQ(CLOSE_QUIETLY, DecideClose(true, false, true, true));
  EXPECT_EQ(CLOSE_QUIETLY, DecideClose(true, false, false, false));
}

TEST(DeferredClose, GivesUpAfterFiveSeconds) {
  DEFERRED_CLOSE d;
  EXPECT_FALSE(d.Expired(100000));
  d.Begin(0xFFFFF000u);  // across the tick counter's wrap
  d.Begin(0xFFFFF100u);  // a second close request keeps the first start
  EXPECT_FALSE(d.Expired(0xFFFFF000u + 4999));
  EXPECT_TRUE(d.Expired(0xFFFFF000u + 5000));
}

TEST(KeepAliveClock, KeepAliveAtIdleSecond) {
  CKeepAliveClock c;
  std::vector<int> sent;
  for (int s = 1; s <= 250; ++s) {
    c.OnMessage();
    if (c.Tick(120, false).bSendKeepAlive) sent.push_back(s);
  }
  EXPECT_EQ((std::vector<int>{120, 240}), sent);
  // a value below 1 counts as 120; 2 sends every other second
  CKeepAliveClock zero, two;
  int n0 = 0, n2 = 0;
  for (int s = 1; s <= 120; ++s) {
    n0 += zero.Tick(0, false).bSendKeepAlive;
    n2 += two.Tick(2, false).bSendKeepAlive;
  }
  EXPECT_EQ(1, n0);
  EXPECT_EQ(60, n2);
}

TEST(KeepAliveClock, WatchdogRearmsAfterThirtyOneSilentSecondsThenEveryThirtyOne) {
  CKeepAliveClock c;
  std::vector<int> rearms;
  for (int s = 1; s <= 100; ++s)
    if (c.Tick(120, false).bRearm) rearms.push_back(s);
  EXPECT_EQ((std::vector<int>{31, 62, 93}), rearms);
  // a message starts the silence again
  CKeepAliveClock m;
  rearms.clear();
  for (int s = 1; s <= 70; ++s) {
    if (s == 20) m.OnMessage();
    if (m.Tick(120, false).bRearm) rearms.push_back(s);
  }
  EXPECT_EQ((std::vector<int>{50}), rearms);
}

TEST(KeepAliveClock, PauseLeftAloneThenLiftedAfterFifteenSeconds) {
  CKeepAliveClock c;
  std::vector<int> lifts, rearms;
  for (int s = 1; s <= 40; ++s) {
    const KEEP_ALIVE_TICK t = c.Tick(120, s <= 35);
    if (t.bLiftPause) lifts.push_back(s);
    if (t.bRearm) rearms.push_back(s);
  }
  // paused for 16 s: lifted; the caller resumes, then it counts again
  EXPECT_EQ((std::vector<int>{16, 32}), lifts);
  // the watchdog leaves a running pause alone (its 31st second falls in one)
  EXPECT_TRUE(rearms.empty());
  // a short pause is never lifted
  CKeepAliveClock p;
  for (int s = 1; s <= 30; ++s) EXPECT_FALSE(p.Tick(120, (s % 10) < 8).bLiftPause) << s;
}

TEST(KeepAliveClock, PausesResumedBetweenTicksAreNeverLifted) {
  // At a busy table reading is paused at nearly every tick, but each pause
  // (a move's few hundred ms) ends between two ticks: none outlives a move.
  CKeepAliveClock c;
  for (int s = 1; s <= 60; ++s) {
    EXPECT_FALSE(c.Tick(120, true).bLiftPause) << s;
    c.OnResume();
  }
  // a pause that starts after a resume is counted from there
  std::vector<int> lifts;
  for (int s = 1; s <= 20; ++s)
    if (c.Tick(120, true).bLiftPause) lifts.push_back(s);
  EXPECT_EQ((std::vector<int>{16}), lifts);
}

TEST(SnapshotRedraws, CountsOneThreeFiveThenStops) {
  CSnapshotRedraws r;
  for (int run = 0; run < 2; ++run) {
    r.Start();
    std::vector<int> redraws;
    int stopAt = 0;
    for (int n = 1; n <= 5; ++n) {
      bool stop = false;
      if (r.Tick(&stop)) redraws.push_back(n);
      if (stop && !stopAt) stopAt = n;
    }
    EXPECT_EQ((std::vector<int>{1, 3, 5}), redraws);
    EXPECT_EQ(5, stopAt);
  }
}

TEST(Snapshot, FileNameCarriesMilliseconds) {
  EXPECT_EQ("D:\\shots\\2026年12月09日07时05分03秒042.jpg",
            SnapshotFileName("D:\\shots", SNAPSHOT_TIME{2026, 12, 9, 7, 5, 3, 42}));
  EXPECT_NE(SnapshotFileName("x", SNAPSHOT_TIME{2026, 1, 1, 0, 0, 0, 1}),
            SnapshotFileName("x", SNAPSHOT_TIME{2026, 1, 1, 0, 0, 0, 2}));
}

namespace {
struct FakePort : ISendPort {
  int Send(const void*) override {
    ++sends;
    if (sends == dieAfter) valid = false;
    return sends == succeedOn ? 7 : 0;
  }
  bool HandleValid() override { return valid; }
  void Sleep(uint32_t ms) override { slept += ms; }
  void Log(uint32_t id) override { logs.push_back(id); }
  int sends = 0, succeedOn = -1, dieAfter = -1;
  bool valid = true;
  uint32_t slept = 0;
  std::vector<uint32_t> logs;
};
}  // namespace

TEST(SendMsg, RetriesTenTimesThenGivesUp) {
  FakePort refuse;
  EXPECT_EQ(0, SendWithRetries(&refuse, "x", 0x1234));
  EXPECT_EQ(11, refuse.sends);
  EXPECT_EQ(10u, refuse.logs.size());
  EXPECT_EQ(5500u, refuse.slept);
  EXPECT_EQ(0x1234u, refuse.logs[0]);

  FakePort first;
  first.succeedOn = 1;
  EXPECT_EQ(7, SendWithRetries(&first, "x", 1));
  EXPECT_TRUE(first.logs.empty());
  EXPECT_EQ(0u, first.slept);

  FakePort third;
  third.succeedOn = 3;
  EXPECT_EQ(7, SendWithRetries(&third, "x", 1));
  EXPECT_EQ(300u, third.slept);

  // the connection dies during the second try: no more retries
  FakePort dead;
  dead.dieAfter = 2;
  EXPECT_EQ(0, SendWithRetries(&dead, "x", 1));
  EXPECT_EQ(2, dead.sends);
  EXPECT_EQ(1u, dead.logs.size());
}
