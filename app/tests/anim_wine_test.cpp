// The table window's own animations as a player sees them, read from the
// window's DC over the generated theme: the turn clock with its seconds and
// arrow, the waiting clock, claim labels, call, seat, win and voice-phrase
// effects, a dice throw; and what a display change keeps.
#include "app/tests/FrameWineSupport.h"

#include <tlhelp32.h>

#include <map>
#include <vector>

#include "app/FrameAnim.h"
#include "base/MsgBody.h"
#include "client/GameProtocol.h"
#include "client/RenderLevels.h"

using namespace frametest;

namespace {

// Pixels of r in the shot that are not the table's background picture.
int Changed(const gwtest::Pixels& shot, const gwtest::Pixels& back, const ThemeRect& r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (x >= 0 && y >= 0 && x < shot.w && y < shot.h && x < back.w && y < back.h &&
          !gwtest::Near(shot.At(x, y), back.At(x, y)))
        ++n;
  return n;
}
int Area(const ThemeRect& r) { return r.Width() * r.Height(); }
ThemeRect At(const ThemePoint& p, int w, int h) { return {p.x, p.y, p.x + w, p.y + h}; }

class TableAnimations : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = OpenFrame(1024, 768);
    ASSERT_TRUE(frame);
    frame->m_settings.EnableAnimate = 1;
    PumpFor(500);
    back = gwtest::BitmapPixels(theApp.m_Theme.Bitmap(TI_MAINBACK));
  }
  void TearDown() override {
    if (frame) CloseFrame(frame);
  }
  gwtest::Pixels Shot(const char* name) {
    ::RedrawWindow(frame->m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    PumpFor(120);
    gwtest::Pixels shot = gwtest::GrabClient(frame->m_hWnd);
    EXPECT_TRUE(gwtest::WriteScreen(name, shot)) << name;
    return shot;
  }
  int Kinds(uint32_t kind) {
    CSpriteListLock hold(frame->GetSpriteList());
    int n = 0;
    for (int i = 0; i < frame->GetSpriteList()->GetCount(); ++i)
      n += frame->GetSpriteList()->GetAt(i)->nKind == kind;
    return n;
  }
  ANIM_RECORD Effect(uint32_t kind, uint32_t param, int timing, uint32_t mode, int x = 0, int y = 0) {
    const ThemeTiming t = theApp.m_Theme.m_aTiming[timing];
    ANIM_RECORD r;
    std::memset(&r, 0, sizeof r);
    r.nX = x;
    r.nY = y;
    r.nLayer = 10;
    r.nInterval = t.interval;
    r.nFrameCount = t.count;
    r.nMode = mode;
    r.nKind = kind;
    r.nParam = param;
    r.dwEventMask = ANIM_EVENT_END;
    r.pSink = frame->GetFrameSink();
    return r;
  }
  // Every entry of the kind paused at that frame: the picture the player
  // sees then, however long the loaded machine takes to look at it.
  void Hold(uint32_t kind, uint32_t at) {
    CSpriteList* list = frame->GetSpriteList();
    CSpriteListLock hold(list);
    for (int i = 0; i < list->GetCount(); ++i) {
      ANIM_RECORD* r = list->GetAt(i);
      if (r->nKind != kind) continue;
      list->SetState(r->nId, ANIM_STATE_PAUSED);
      r = list->Find(r->nId);
      if (r) r->nFrame = at < r->nFrameCount ? at : r->nFrameCount - 1;
    }
    frame->RequestRedraw(LAYER_SPRITES);
  }
  // An effect picture shows at its point (a tenth of its box at least).
  void ExpectPicture(const gwtest::Pixels& shot, ThemeImageId id, const ThemePoint& at, const char* what) {
    CQMGifImage* picture = theApp.m_Theme.Animation(id);
    ASSERT_TRUE(picture) << what;
    const ThemeRect box = At(at, picture->m_nWidth, picture->m_nHeight);
    EXPECT_GT(Changed(shot, back, box) * 10, Area(box)) << "no " << what;
  }
  void Start(const ANIM_RECORD& r) {
    const int id = frame->AddAnimation(&r);
    ASSERT_NE(0, id);
    frame->StartAnimation(id);
  }

  CMainFrame* frame = nullptr;
  gwtest::Pixels back;
};

TEST_F(TableAnimations, TurnClockCountsDownAtItsSeatThenTheWaitingClockTurns) {
  const CThemeData& t = theApp.m_Theme;
  frame->StartTurnClock(CLOCK_OWN_SCREEN_SEAT, 15);
  PumpFor(1300);
  gwtest::Pixels shot = Shot("anim_turn_clock");
  EXPECT_GT(Changed(shot, back, t.Timer.rcOrb) * 3, Area(t.Timer.rcOrb)) << "no clock face";
  EXPECT_GT(Changed(shot, back, t.Timer.rcArrow[3]) * 6, Area(t.Timer.rcArrow[3])) << "no arrow at the own seat";
  EXPECT_EQ(0, Changed(shot, back, t.Timer.rcArrow[1])) << "an arrow at another seat";
  EXPECT_EQ(0, Changed(shot, back, t.Timer.rcSandglass)) << "the sandglass beside a running turn clock";
  // the seconds change from one tick to the next
  FRAME_CELL before[2];
  {
    CSpriteListLock hold(frame->GetSpriteList());
    const ANIM_RECORD* clock = frame->GetSpriteList()->Find(frame->Clocks().TurnClockId());
    ASSERT_TRUE(clock);
    EXPECT_GE(clock->nFrame, 1u);
    TurnClockDigits(clock->nFrameCount, clock->nFrame, t.Timer.rcNumber, before);
  }
  const RECT ones = {before[1].x, before[1].y, before[1].x + before[1].w, before[1].y + before[1].h};
  const gwtest::Pixels first = gwtest::Crop(shot, ones);
  PumpFor(1000);
  const gwtest::Pixels later = gwtest::Crop(Shot("anim_turn_clock_later"), ones);
  int differ = 0;
  for (size_t i = 0; i < first.px.size() && i < later.px.size(); ++i) differ += !gwtest::Near(first.px[i], later.px[i]);
  EXPECT_GT(differ, 10) << "the ones digit did not change";

  // a decision: the clock goes, the sandglass turns without an arrow
  frame->StopTurnClock();
  PumpFor(400);
  shot = Shot("anim_wait_clock");
  EXPECT_TRUE(frame->Clocks().IsWaitClockShown());
  EXPECT_GT(Changed(shot, back, t.Timer.rcSandglass) * 4, Area(t.Timer.rcSandglass)) << "no sandglass";
  EXPECT_EQ(0, Changed(shot, back, t.Timer.rcArrow[3]));
  // waiting for the seat on the right
  frame->ShowWaitClock(2);
  PumpFor(300);
  shot = Shot("anim_wait_clock_right");
  EXPECT_GT(Changed(shot, back, t.Timer.rcArrow[2]) * 6, Area(t.Timer.rcArrow[2]));
  frame->StopWaitClock();
  PumpFor(300);
  shot = Shot("anim_no_clock");
  EXPECT_LT(Changed(shot, back, t.Timer.rcOrb) * 50, Area(t.Timer.rcOrb)) << "a stopped clock is still drawn";
}

TEST_F(TableAnimations, LabelsAndEffectsAtTheirSeats) {
  CGameTheme& t = theApp.m_Theme;
  // the own claim is not labelled for the player, another seat's is
  const int before = Kinds(ANIM_KIND_CLAIM_LABEL);
  frame->ShowClaimEffect(0, 1, 3000);
  EXPECT_EQ(before, Kinds(ANIM_KIND_CLAIM_LABEL));
  frame->ShowClaimEffect(1, 1, 3000);
  EXPECT_EQ(before + 1, Kinds(ANIM_KIND_CLAIM_LABEL));
  const uint32_t ms = frame->ShowSeatEffect(1, 0, 2);
  EXPECT_EQ(GifFirstDelayValue(t.Animation(TI_AWARD0)) * 2 * 200, ms);
  EXPECT_GT(ms, 0u);
  const ThemePoint tip = t.ThemeSoundWnd.ptTip[0];
  ANIM_RECORD phrase = Effect(ANIM_KIND_VOICE_TEXT, 10001, THEME_TIMING_CALL, ANIM_MODE_ONCE, tip.x, tip.y);
  phrase.nLayer = 60;
  phrase.nInterval = 500;
  phrase.nFrameCount = 6;
  Start(phrase);
  Hold(ANIM_KIND_CLAIM_LABEL, 1);
  Hold(ANIM_KIND_SEAT_EFFECT, 5);
  Hold(ANIM_KIND_VOICE_TEXT, 2);
  PumpFor(200);
  gwtest::Pixels shot = Shot("anim_label_seat_phrase");
  HBITMAP label = t.Bitmap(TI_STATE1);
  BITMAP bm;
  ASSERT_TRUE(label && ::GetObjectA(label, sizeof bm, &bm));
  const ThemeRect& cartoon = t.MainWnd.rcShowCartoon[0];
  const ThemeRect labelBox = {cartoon.left, cartoon.top, cartoon.left + bm.bmWidth, cartoon.top + bm.bmHeight};
  EXPECT_GT(Changed(shot, back, labelBox) * 5, Area(labelBox)) << "no claim label";
  CQMGifImage* award = t.Animation(TI_AWARD0);
  ASSERT_TRUE(award);
  const ThemeRect& avatar = t.MainWnd.rcAvatar[0];
  const int ax = avatar.left + (avatar.Width() - award->m_nWidth) / 2;
  const ThemeRect awardBox = {ax, avatar.top, ax + award->m_nWidth, avatar.top + award->m_nHeight};
  EXPECT_GT(Changed(shot, back, awardBox) * 10, Area(awardBox)) << "no seat effect";
  HBITMAP tipImage = t.Bitmap(TI_THEMESOUNDTIP);
  ASSERT_TRUE(tipImage && ::GetObjectA(tipImage, sizeof bm, &bm));
  EXPECT_GT(Changed(shot, back, At(tip, bm.bmWidth, bm.bmHeight)) * 3, bm.bmWidth * bm.bmHeight) << "no phrase tip";

  // the call effect, then a win with the paying seat
  Start(Effect(ANIM_KIND_CALL_EFFECT, 1, THEME_TIMING_CALL, ANIM_MODE_ONCE));
  Hold(ANIM_KIND_CALL_EFFECT, 8);
  PumpFor(200);
  ExpectPicture(Shot("anim_call_effect"), TI_STATE0, t.MainWnd.ptCallCartoon[0], "call effect");

  ANIM_RECORD win = Effect(ANIM_KIND_WIN_EFFECT, PackWinEffect(4, 1, 1), THEME_TIMING_WIN, ANIM_MODE_HOLD);
  win.nFrameCount = frame->GetWinPictureDelay(4);
  EXPECT_GT(win.nFrameCount, 0u);
  Hold(ANIM_KIND_CALL_EFFECT, 0);
  Start(win);
  Hold(ANIM_KIND_WIN_EFFECT, win.nFrameCount / 2);
  PumpFor(200);
  ExpectPicture(Shot("anim_win_effect"), TI_STATE4, t.MainWnd.ptWinCartoon[0], "win effect");
}

// Stands between a die and its animation and pauses the die at its first
// frame past the rest frame, on the table's own thread: the picture of the
// resting dice then never races the clock (a tick after a stall jumps the
// frames by the time gone, past the rest and to the end).
class CRestHold : public IAnimationSink {
 public:
  int OnAnimEvent(uint32_t event, ANIM_RECORD* r) override {
    const int result = m_pDie->OnAnimEvent(event, r);
    if (!m_bHeld && event == ANIM_EVENT_FRAME && r->nFrame > CDice::REST_FRAME) {
      m_bHeld = true;
      if (r->nFrame >= r->nFrameCount) r->nFrame = r->nFrameCount - 1;  // not yet gone
      r->nState = ANIM_STATE_PAUSED;
    }
    return result;
  }
  int DrawAnim(HDC dc, ANIM_RECORD* r) override { return m_pDie->DrawAnim(dc, r); }
  // Stands in for the die of animation id (under the list's lock).
  void Install(CSpriteList* list, uint32_t id) {
    ANIM_RECORD* r = list->Find(id);
    if (!r) return;
    m_pList = list;
    m_nId = id;
    m_pDie = r->pSink;
    r->pSink = this;
  }
  ~CRestHold() override {
    if (!m_pList) return;
    CSpriteListLock hold(m_pList);
    if (ANIM_RECORD* r = m_pList->Find(m_nId))
      if (r->pSink == this) r->pSink = m_pDie;
  }
  bool Held() const { return m_bHeld; }

 private:
  IAnimationSink* m_pDie = nullptr;
  CSpriteList* m_pList = nullptr;
  uint32_t m_nId = 0;
  volatile bool m_bHeld = false;
};

TEST_F(TableAnimations, DiceThrowsMoveOnlyTheThrownDice) {
  CMsgWriter two(GM_DICE);
  two.U32(0).U32(0).U32(2).U32(3).U32(5);
  const ThemeTiming dice = theApp.m_Theme.m_aTiming[THEME_TIMING_DICE];
  ASSERT_GT(dice.count, CDice::REST_FRAME + 1);
  // resting on their faces before they leave the table: held there (paused)
  // for the picture
  CRestHold rest[2];
  const uint32_t ms = frame->ThrowDice(two.Data());
  {
    CSpriteListLock hold(frame->GetSpriteList());
    for (int i = 0; i < 2; ++i) rest[i].Install(frame->GetSpriteList(), frame->Die(i).GetId());
  }
  EXPECT_GT(ms, 0u);
  EXPECT_NE(0u, frame->Die(0).GetId());
  EXPECT_NE(0u, frame->Die(1).GetId());
  EXPECT_EQ(0u, frame->Die(2).GetId());
  EXPECT_EQ(2, Kinds(ANIM_KIND_DIE));
  PumpFor(300);
  Shot("anim_dice_rolling");
  const DWORD start = GetTickCount();
  while (!(rest[0].Held() && rest[1].Held()) && GetTickCount() - start < 30000) PumpFor(5);
  ASSERT_TRUE(rest[0].Held() && rest[1].Held()) << "the dice never came to rest";
  frame->RequestRedraw(LAYER_SPRITES);
  const gwtest::Pixels shot = Shot("anim_dice_rest");
  for (int i = 0; i < 2; ++i) frame->GetSpriteList()->SetState(frame->Die(i).GetId(), ANIM_STATE_PLAYING);
  EXPECT_EQ(3, frame->Die(0).GetFace());
  EXPECT_EQ(5, frame->Die(1).GetFace());
  const ThemeRect d0 = {frame->Die(0).GetX(), frame->Die(0).GetY(), frame->Die(0).GetX() + CDice::SIZE,
                        frame->Die(0).GetY() + CDice::SIZE};
  EXPECT_GT(Changed(shot, back, d0) * 3, Area(d0)) << "die 0 is not drawn where it rests";
  PumpFor(ms);
  EXPECT_EQ(0, Kinds(ANIM_KIND_DIE)) << "the dice stay after their throw";
  // five dice: nothing
  CMsgWriter five(GM_DICE);
  five.U32(0).U32(0).U32(5).U32(1).U32(2).U32(3).U32(4).U32(5);
  EXPECT_EQ(0u, frame->ThrowDice(five.Data()));
}

TEST_F(TableAnimations, ADisplayChangeKeepsOnlyTheClocks) {
  frame->StartTurnClock(1, 20);
  frame->ShowClaimEffect(2, 1, 5000);
  Start(Effect(ANIM_KIND_CALL_EFFECT, 1, THEME_TIMING_CALL, ANIM_MODE_ONCE));
  frame->StopTurnClock();
  frame->StartTurnClock(2, 20);
  ASSERT_EQ(1, Kinds(ANIM_KIND_CLAIM_LABEL));
  ::SendMessageA(frame->m_hWnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  EXPECT_EQ(0, Kinds(ANIM_KIND_CLAIM_LABEL));
  EXPECT_EQ(0, Kinds(ANIM_KIND_CALL_EFFECT));
  EXPECT_EQ(1, Kinds(ANIM_KIND_TURN_CLOCK));
  EXPECT_EQ(1, Kinds(ANIM_KIND_WAIT_CLOCK));
  EXPECT_TRUE(frame->Clocks().IsTurnClockRunning());
  EXPECT_FALSE(::IsZoomed(frame->m_hWnd));
  RECT r;
  ::GetWindowRect(frame->m_hWnd, &r);
  EXPECT_EQ(1024, r.right - r.left);
}

TEST_F(TableAnimations, ButtonTipsFollowTheSettings) {
  char on[64], off[64];
  frame->m_settings.EnableAnimate = 1;
  ASSERT_TRUE(frame->GetButtonTip(BTN_ANIMATE, on, sizeof on));
  frame->m_settings.EnableAnimate = 0;
  ASSERT_TRUE(frame->GetButtonTip(BTN_ANIMATE, off, sizeof off));
  EXPECT_STRNE(on, off);
  EXPECT_NE('\0', on[0]);
  EXPECT_FALSE(frame->GetButtonTip(BTN_KONG, on, sizeof on));
  EXPECT_FALSE(frame->GetButtonTip(BTN_READY, on, sizeof on));
}

// The table with nothing moving: the processor time of each of the
// process's threads over 3 s, the busiest one but the test's own (the
// render thread ticks every 31 ms) printed as a figure for the notes, not
// a limit.
TEST_F(TableAnimations, IdleThreadsFigure) {
  frame->StopWaitClock();
  PumpFor(500);
  const std::map<DWORD, uint64_t> before = ThreadTimes();
  const DWORD start = ::GetTickCount();
  PumpFor(3000);
  const std::map<DWORD, uint64_t> after = ThreadTimes();
  const double wallMs = double(::GetTickCount() - start);
  double busiest = 0, others = 0;
  for (const auto& t : after) {
    if (t.first == ::GetCurrentThreadId()) continue;
    const auto b = before.find(t.first);
    const double ms = double(t.second - (b == before.end() ? 0 : b->second)) / 10000.0;
    others += ms;
    if (ms > busiest) busiest = ms;
  }
  std::printf("idle table over %.0f ms: busiest other thread %.1f ms (%.2f %% of a core), all other threads %.1f ms\n",
              wallMs, busiest, 100.0 * busiest / wallMs, others);
}

}  // namespace
