// The props object against a plain C++ prop service of the agreed vtable:
// the service's start, its events (arguments reversed as the system passes
// them), the use steps, the results and effects, the light ball, and a
// failing service switching props off. The messages it sends go to files
// that the scripted peer's parsers read (tests/test_props_native_golden.py).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "base/MsgBody.h"
#include "gamewnd/props/Item.h"
#include "gamewnd/props/tests/PropFakes.h"
#include "platform/services/ResourceIdentity.h"
#include "tests/support/golden_files.h"

namespace {

// The emptiness check is non-fatal: an absent file is reported by name, and the test runs on with
// an empty vector. The files must therefore be written to the build directory before these tests
// run.
std::vector<uint8_t> Golden(const char* name) {
  std::vector<uint8_t> m = ReadFile(BinaryDir() + "/peer-golden-props/" + name + ".bin");
  EXPECT_FALSE(m.empty()) << "no golden file " << name;
  return m;
}

// The result of mkdir is ignored because the directory usually exists from an earlier test; its
// parent, the build directory, must already be there. An existing file of the same name is
// overwritten.
void WriteForPeer(const char* name, const std::vector<uint8_t>& msg) {
  const std::string dir = BinaryDir() + "/native-golden-props";
  mkdir(dir.c_str(), 0755);
  std::ofstream(dir + "/" + name + ".bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(msg.data()), static_cast<std::streamsize>(msg.size()));
}

// The item works on pointers to the fakes, so they must outlive it. It is declared last, which
// destroys it first, and TearDown drops it earlier still so that the reference counts can be
// checked.
class PropsItem : public ::testing::Test {
 protected:
  // InitService gets its service and its player through the platform, so both pointers are set
  // before a test starts the service. A test that wants no service sets platform.service back to
  // null.
  void SetUp() override {
    platform.service = &service;
    platform.player = &player;
    // The bar position is static and belongs to no single item, so a position left by one test
    // would show up in the next one's SetPosition calls.
    CItem::SetBarPosition(0, 0);
    item.reset(new CItem(&frame, &platform));
  }
  void TearDown() override {
    item.reset();
    // Every reference the props object took is given back.
    EXPECT_EQ(0, service.refs);
    // The player's count is kept apart from the service's: it is made once and survives a second
    // InitService, so its reference is given back only when the item goes.
    EXPECT_EQ(0, player.refs);
    EXPECT_EQ(nullptr, service.sink);
  }
  // Clears what the start itself called, so that tests can compare service.calls exactly. The
  // player's calls are kept, which is why its Initialize stays at index 0. Loops call this again
  // for each case to restart the service on the same item. A failed ASSERT here leaves only this
  // helper, not the calling test.
  void Start() {
    ASSERT_TRUE(item->InitService());
    service.calls.clear();
  }
  // Drops the result of HandMessage; tests that care whether the service failed call HandMessage
  // themselves.
  void Hand(const char* name) {
    const std::vector<uint8_t> bytes = Golden(name);
    item->HandMessage(MessageOf(bytes));
  }

  CPropsFrame frame;
  CFakePropService service;
  CFakeAnimPlayer player;
  CFakeItemPlatform platform;
  std::unique_ptr<CItem> item;
};

TEST_F(PropsItem, StartsTheServiceAndItsPlayer) {
  g_dwFileVersionMS = 0x00010002;
  g_dwFileVersionLS = 0x00030004;
  ASSERT_TRUE(item->InitService());
  EXPECT_TRUE(platform.comStarted);
  ASSERT_GE(service.calls.size(), 2u);
  // Advise comes before Initialize, so the sink is already connected when the service is
  // initialized. The order is part of what is checked.
  EXPECT_EQ("Advise", service.calls[0]);
  // Game id 22032, the product name, ((V1 << 8) | V2) << 16 in 32 bits.
  EXPECT_EQ("Initialize VEKO 22032 " + std::to_string(int32_t(0x02040000)), service.calls[1]);
  EXPECT_EQ(std::vector<std::string>{"Initialize 1 0"}, player.calls);
  // GetView hands out a reference of its own. Without the Release below, the count in TearDown
  // would not come back to zero.
  IPropView* view = nullptr;
  item->GetView(&view);
  ASSERT_NE(nullptr, view);
  view->Release();

  service.calls.clear();
  item->ApplyLayout();
  EXPECT_EQ((std::vector<std::string>{"SetPosition 0 0 0 0", "CommitLayout", "RefreshLayout"}), service.calls);
  service.calls.clear();
  // CreateBar takes edges, the service takes sizes: 370 - 300 = 70 wide and 52 - 20 = 32 high. The
  // bar is created empty and gets its place from the separate Move.
  EXPECT_TRUE(item->CreateBar(300, 20, 370, 52, true));
  EXPECT_EQ((std::vector<std::string>{"Create 0 0 0 0", "Move 300 20 70 32", "SetOption 5", "SetViewMode 3"}),
            service.calls);
}

TEST_F(PropsItem, ASecondStartReleasesTheFirstService) {
  ASSERT_TRUE(item->InitService());
  // The count after one start is the measure, whatever its value: a second start must end with the
  // same number, so the old references have to be released when the new ones are taken.
  const long held = service.refs;
  ASSERT_TRUE(item->InitService());
  EXPECT_EQ(held, service.refs);
  EXPECT_TRUE(service.Called("Unadvise"));
  EXPECT_NE(nullptr, service.sink);
  EXPECT_EQ(1u, player.calls.size()) << "the player is made once";
}

// A missing connection point container and a refused Advise each put up their own message box, yet
// InitService still succeeds. The service then works for calls, but without events. The boxes are
// cleared per case because the fake collects them.
TEST_F(PropsItem, ConnectionFailuresAreToldAndTheServiceStays) {
  struct Case {
    bool container, adviseFails;
    const char* box;
  } cases[] = {{false, false, "连接失败2"}, {true, true, "连接失败3"}};
  for (const Case& c : cases) {
    service.hasContainer = c.container;
    service.adviseFails = c.adviseFails;
    platform.boxes.clear();
    ASSERT_TRUE(item->InitService());
    EXPECT_EQ(std::vector<std::string>{c.box}, platform.boxes);
    EXPECT_TRUE(item->HasService());
  }
}

// With the fake's default answer a missing view is tolerated: the start succeeds, GetView gives
// null and DrawBar reports success without drawing. A false from DrawBar would mean a failure.
TEST_F(PropsItem, AServiceWithoutAViewRunsWithoutOne) {
  service.hasView = false;
  ASSERT_TRUE(item->InitService());
  IPropView* view = nullptr;
  item->GetView(&view);
  EXPECT_EQ(nullptr, view);
  EXPECT_TRUE(item->DrawBar(nullptr));
  EXPECT_TRUE(item->HasService());
}

// Differs from the case before only in the error code: E_FAIL from the view query counts as a
// service failure, so the start is undone and the service dropped.
TEST_F(PropsItem, AViewThatFailsOtherwiseSwitchesPropsOff) {
  service.hasView = false;
  service.viewAnswer = E_FAIL;
  EXPECT_FALSE(item->InitService());
  EXPECT_FALSE(item->HasService());
}

// Having no service is not an error for callers: HandMessage still returns true, since false is
// kept for a service call that failed.
TEST_F(PropsItem, NoServiceLeavesPropsSilentlyOff) {
  platform.service = nullptr;
  EXPECT_FALSE(item->InitService());
  EXPECT_TRUE(item->HandMessage(MessageOf(Golden("prop_state"))));
  item->ResetPropStates();
  EXPECT_TRUE(service.calls.empty());
}

// ---- events

TEST_F(PropsItem, ThePropActionEventSendsTheActionMessage) {
  Start();
  const HCURSOR cursor = reinterpret_cast<HCURSOR>(0x1234);
  // The double carries two 32-bit halves: 4 + 5 * 2^32 becomes 0x0000000500000004. The high half,
  // 5, is the chair, and 5 % 4 = 1 is what the message holds. The third argument, 3, is the mode
  // that also takes over the cursor given last.
  ASSERT_EQ(S_OK, service.Fire(PROP_EVENT_ACTION, {VarLong(11002), VarDouble(4.0 + 5.0 * 4294967296.0), VarLong(3),
                                                   VarByte(0x80), VarLong(0), VarLong(0x1234)}));
  EXPECT_EQ(11002u, item->GetCurrentProp());
  EXPECT_EQ(cursor, item->GetPropCursor());
  EXPECT_TRUE(item->ApplyCursor());
  EXPECT_EQ(cursor, platform.cursor);
  ASSERT_EQ(1u, frame.sent.size());
  const std::vector<uint8_t>& m = frame.sent[0];
  EXPECT_EQ(size_t(72), m.size());
  EXPECT_EQ(uint32_t(PM_PROP_ACTION), MsgId(m.data()));
  EXPECT_EQ(1, m[MSG_SHORT_HEADER + 16]) << "chair 5 modulo 4";
  EXPECT_EQ(0x80, m[MSG_SHORT_HEADER + 17]);
  WriteForPeer("prop_action", m);
}

TEST_F(PropsItem, AnActionOfAnotherModeKeepsTheCursor) {
  Start();
  // Mode 1 instead of 3, so the cursor value 77 is not taken. ApplyCursor then returns false,
  // which tells its caller that no prop cursor was set.
  service.Fire(PROP_EVENT_ACTION, {VarLong(11001), VarDouble(1), VarLong(1), VarByte(0), VarLong(0), VarLong(77)});
  EXPECT_EQ(nullptr, item->GetPropCursor());
  EXPECT_FALSE(item->ApplyCursor());
}

// Too few arguments are told apart from arguments of the wrong type, and an unknown event id from
// PROP_EVENT_NONE, which is accepted and does nothing. The refusal must come before any effect: no
// message is sent and no service method called.
TEST_F(PropsItem, EventsWithoutTheirArgumentsAreRefused) {
  Start();
  EXPECT_EQ(DISP_E_BADPARAMCOUNT, service.Fire(PROP_EVENT_ACTION, {VarLong(11002), VarDouble(1), VarLong(3)}));
  EXPECT_EQ(DISP_E_BADPARAMCOUNT, service.Fire(PROP_EVENT_MOVE, {VarLong(1)}));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, service.Fire(PROP_EVENT_SEND, {VarLong(1)}));
  EXPECT_EQ(DISP_E_TYPEMISMATCH, service.Fire(PROP_EVENT_TEXT, {VarLong(0), VarLong(1)}));
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, service.Fire(99, {}));
  EXPECT_EQ(S_OK, service.Fire(PROP_EVENT_NONE, {}));
  EXPECT_TRUE(frame.sent.empty());
  EXPECT_TRUE(service.calls.empty());
}

// The event passes a bare pointer, so the length field in the header is the only size the item can
// go by. The limit counts header and body together: MSG_MAX_SEND bytes still go out, one more does
// not. A dropped message still answers S_OK to the service.
TEST_F(PropsItem, TheSendEventSendsOnlyAMessageThatFits) {
  Start();
  struct Case {
    size_t total;  // header and body; 0: a null pointer
    bool sent;
  } cases[] = {{0, false}, {8, true}, {MSG_MAX_SEND, true}, {MSG_MAX_SEND + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    frame.sent.clear();
    std::vector<uint8_t> msg(c.total ? c.total : 8, 0);
    if (c.total) {
      // Only the header is taken from the writer; the body stays zero. The length written at
      // offset 4 counts the body alone, so a total of 8 gives length 0.
      CMsgWriter w(0xB0EE);
      std::memcpy(msg.data(), w.Data(), MSG_SHORT_HEADER);
      const uint32_t length = static_cast<uint32_t>(c.total - MSG_SHORT_HEADER);
      std::memcpy(msg.data() + 4, &length, 4);
    }
    EXPECT_EQ(S_OK, service.Fire(PROP_EVENT_SEND, {VarBytes(c.total ? msg.data() : nullptr)}));
    EXPECT_EQ(c.sent ? 1u : 0u, frame.sent.size());
  }
}

TEST_F(PropsItem, TheFlashPlaysOverTheBarThenResetsTheStates) {
  Start();
  service.Fire(PROP_EVENT_FLASH, {});
  // The first player call is Initialize from the start, the second is the flash. The nine state
  // resets run from 11000 to 11008.
  ASSERT_EQ(2u, player.calls.size());
  EXPECT_EQ("PlayFile C:\\VEKO\\ItemImage\\blink.swf 1300 520 70 32 1", player.calls[1]);
  ASSERT_EQ(9u, service.calls.size());
  for (int i = 0; i < 9; ++i) EXPECT_EQ("SetPropState " + std::to_string(11000 + i) + " 0", service.calls[i]);
}

TEST_F(PropsItem, TheTextEventShowsTheTextForFiveSeconds) {
  Start();
  wchar_t text[] = L"hello";
  // The leading 9 has no influence on the alert: neither the text nor the five seconds change with
  // it.
  service.Fire(PROP_EVENT_TEXT, {VarLong(9), VarText(text)});
  EXPECT_EQ(std::vector<std::string>{"5 hello"}, platform.alerts);
}

// Each axis is judged alone, and a step that would take it below zero is dropped, not cut to zero.
// From (30, 40), the move (-50, 5) would give x = -20, so x stays 30 while y becomes 45. Then (10,
// -45) gives (40, 0), because exactly zero is allowed. The position carries over from case to
// case, so their order matters.
TEST_F(PropsItem, TheBarMovesButNeverBelowZero) {
  Start();
  CItem::SetBarPosition(30, 40);
  struct Case {
    int dx, dy, x, y;
  } cases[] = {{-50, 5, 30, 45}, {10, -45, 40, 0}, {-40, -1, 0, 0}, {7, 7, 7, 7}};
  for (const Case& c : cases) {
    service.Fire(PROP_EVENT_MOVE, {VarLong(c.dx), VarLong(c.dy)});
    int x, y;
    CItem::GetBarPosition(&x, &y);
    EXPECT_EQ(c.x, x) << c.dx;
    EXPECT_EQ(c.y, y) << c.dy;
    // The service is told the position after each move, even when one axis did not change.
    EXPECT_EQ("SetPosition 0 " + std::to_string(c.x) + " " + std::to_string(c.y) + " 0", service.Last());
  }
}

// ---- the use steps

TEST_F(PropsItem, TwoStepsOfSeatAndTileKindAreSentByThemselves) {
  Start();
  service.Fire(PROP_EVENT_ACTION, {VarLong(11004), VarDouble(0), VarLong(3), VarByte(0), VarLong(0), VarLong(5)});
  frame.sent.clear();
  platform.pick = 0x153;
  Hand("use_two_steps");
  EXPECT_EQ(std::vector<std::string>{"选一家 -1"}, frame.tips);
  EXPECT_TRUE(item->IsSelectingTarget());
  EXPECT_EQ(PROP_STEP_SEAT, item->GetUseModel().GetStepKind());
  // Seat 2 sits at screen seat 3, whose avatar is (300, 30) - (340, 90).
  item->OnTableClick(0, 299, 50);
  EXPECT_TRUE(frame.highlights.empty()) << "outside every avatar";
  item->OnTableClick(0, 340, 90);  // the edge counts
  EXPECT_EQ(std::vector<std::string>{"2 1"}, frame.highlights);
  // The tile-kind step opens the picker over its rectangle, on the screen.
  EXPECT_EQ("1050 560 1250 660", platform.pickedAt);
  ASSERT_EQ(1u, frame.sent.size());
  EXPECT_EQ("(hidden)", frame.tips.back());
  // Sending also clears the cursor the action event had set; otherwise the pointer would still
  // look as if a target were wanted.
  EXPECT_EQ(nullptr, item->GetPropCursor());
  EXPECT_FALSE(item->IsSelectingTarget());
  WriteForPeer("use_two_steps", frame.sent[0]);
}

// Abandoning tells the service with EndUse and a 0, where a successful use passes 1. It also
// clears prop, cursor and prompt, so that the next use starts from nothing.
TEST_F(PropsItem, ARightClickAbandonsTheUse) {
  Start();
  service.Fire(PROP_EVENT_ACTION, {VarLong(11004), VarDouble(0), VarLong(3), VarByte(0), VarLong(0), VarLong(5)});
  Hand("use_two_steps");
  service.calls.clear();
  item->OnTableRClick(0, 1, 1);
  EXPECT_EQ(std::vector<std::string>{"EndUse 11004 0"}, service.calls);
  EXPECT_FALSE(item->IsSelectingTarget());
  EXPECT_EQ(0u, item->GetCurrentProp());
  EXPECT_EQ(nullptr, item->GetPropCursor());
  EXPECT_EQ("(hidden)", frame.tips.back());
}

// Here the picker opens straight from the reply, without a click. An answer of 0 means it was
// cancelled. In look-on mode it is not opened at all, so nothing is sent and the service gets no
// EndUse either.
TEST_F(PropsItem, AFirstTileKindStepPicksOrStops) {
  struct Case {
    bool lookOn;
    uint32_t pick;
    bool picked, sent;
  } cases[] = {{false, 0x153, true, true}, {false, 0, true, false}, {true, 0x153, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lookOn) + " " + std::to_string(c.pick));
    // Restarting empties service.calls, so the EndUse check at the end sees this case alone.
    Start();
    item->SetCurrentProp(11007);
    frame.lookOn = c.lookOn;
    frame.sent.clear();
    platform.pick = c.pick;
    platform.pickedAt.clear();
    Hand("use_tile_kind");
    EXPECT_EQ(c.picked, !platform.pickedAt.empty());
    EXPECT_EQ(c.sent ? 1u : 0u, frame.sent.size());
    EXPECT_FALSE(item->IsSelectingTarget());
    // Cancelling the picker ends the use at the service.
    EXPECT_EQ(c.picked && !c.pick, service.Called("EndUse 11007 0"));
  }
}

TEST_F(PropsItem, TheConfirmationWindowsOkSendsTheOneStep) {
  Start();
  item->SetCurrentProp(11003);
  // Turning automatic sending off makes the use wait for CommitUse, as the confirmation window
  // needs. CommitUse sets it back to 1; left at 0, the next ordinary use would never be sent by
  // itself.
  item->SetAutoSend(0);
  Hand("use_confirm");
  EXPECT_TRUE(item->IsSelectingTarget());
  EXPECT_EQ("(hidden)", frame.tips.back()) << "mode 1 has no prompt";
  item->CommitUse();
  ASSERT_EQ(1u, frame.sent.size());
  EXPECT_EQ(0u, item->GetCurrentProp());
  EXPECT_EQ(1, item->GetUseModel().GetAutoSend());
  WriteForPeer("use_confirm", frame.sent[0]);
}

TEST_F(PropsItem, BadRepliesStartNoUse) {
  Start();
  for (const char* name : {"use_five_steps", "use_negative_steps"}) {
    Hand(name);
    EXPECT_FALSE(item->IsSelectingTarget()) << name;
  }
  // A refused reply does not even touch the prompt, unlike mode 1, which hides it.
  EXPECT_TRUE(frame.tips.empty());
}

// ---- results

TEST_F(PropsItem, ResultKindsDecideUseEffectAndRecord) {
  // Each row gives the service calls in order, then the alerts, the light balls queued and the
  // effects recorded. With ShowFlash off, result_other_used loses its text lookup, effect and
  // flight but is still recorded, so the record does not depend on the setting. 60000 plays even
  // then, and is not recorded. A bad target stops the show but keeps the record; a bad seat stops
  // both.
  struct Case {
    const char* name;
    bool showFlash;
    std::vector<std::string> calls;
    size_t alerts, flights;
    int effectsAtScreen2;  // seat 1's screen seat
  } cases[] = {
      {"result_own_used", true,
       {"EndUse 11004 1", "SetPropState 11004 1", "GetPropText 5 11004 128", "PlayEffect 11004 1023 533 7 8"}, 0, 1,
       1},
      {"result_other_used", true, {"GetPropText 5 11006 128", "PlayEffect 11006 1023 533 7 8"}, 0, 1, 1},
      {"result_redraw", true, {"GetPropText 5 11005 128", "PlayEffect 11005 1022 532 0 0"}, 0, 0, 0},
      {"result_60000", false, {"GetPropText 5 60000 128", "PlayEffect 60000 1023 533 3 4"}, 0, 1, 0},
      {"result_69999", false, {}, 0, 0, 0},
      {"result_other_used", false, {}, 0, 0, 1},
      {"result_no_effect", true, {}, 0, 0, 1},
      {"result_bad_seat", true, {}, 0, 0, 0},
      {"result_bad_target", true, {}, 0, 0, 1},
      {"result_own_refused", true, {"EndUse 11004 0"}, 1, 0, 0},
      {"result_own_refused_16", true, {"EndUse 11004 0"}, 0, 0, 0},
      {"result_other_refused", true, {}, 0, 0, 0},
      {"result_kind_3", true, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.showFlash ? "" : " ShowFlash off"));
    Start();
    // Effects, flights and alerts pile up in the item, the frame and the platform. Each is emptied
    // here so that the counts belong to one row.
    item->ResetTargetEffects();
    frame.anims.clear();
    platform.alerts.clear();
    frame.settings.ShowFlash = c.showFlash;
    Hand(c.name);
    EXPECT_EQ(c.calls, service.calls);
    EXPECT_EQ(c.alerts, platform.alerts.size());
    EXPECT_EQ(c.flights, frame.anims.size());
    EXPECT_EQ(c.effectsAtScreen2, item->GetTargetEffectCount(2));
  }
}

// The text is asked for first, and an empty one ends the show there: neither PlayEffect nor the
// light ball follows, although ShowFlash is not switched off.
TEST_F(PropsItem, AnEmptyPropTextShowsNoEffect) {
  Start();
  service.propText = "";
  Hand("result_other_used");
  EXPECT_EQ(std::vector<std::string>{"GetPropText 5 11006 128"}, service.calls);
  EXPECT_TRUE(frame.anims.empty());
}

// 13262 is the heading, and bit 1's text comes last although it is the lowest bit. Bit 16 has no
// text: alone it gives an empty string, which is why that refusal raises no alert, and together
// with others it adds nothing. An unknown bit such as 128 leaves the heading alone.
TEST(PropRefusal, ReasonTextsInTheirOrder) {
  auto text = [](int id) { return "[" + std::to_string(id) + "]"; };
  struct Case {
    uint32_t bits;
    const char* shown;
  } cases[] = {
      {0, ""},
      {16, ""},
      {16 | 2, "[13262][13257]"},
      {1 | 2 | 4 | 8 | 32 | 64, "[13262][13257][13258][13259][13260][13261][13256]"},
      {1, "[13262][13256]"},
      {128, "[13262]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, PropRefusalText(c.bits, text)) << c.bits;
}

TEST_F(PropsItem, TheRefusalIsShownForTenSeconds) {
  Start();
  Hand("result_own_refused");
  // The texts match bits 1, 2 and 8: heading, 13257 for 2, 13259 for 8, then 13256 for 1.
  EXPECT_EQ(std::vector<std::string>{"10 [13262][13257][13259][13256]"}, platform.alerts);
}

// ---- effects

TEST_F(PropsItem, EffectsKeepTwoPropsSixPerSeat) {
  for (int i = 0; i < 8; ++i) item->AddTargetEffect(1, i % 2 ? PROP_EFFECT_A : PROP_EFFECT_B);
  item->AddTargetEffect(1, 11001);
  item->AddTargetEffect(4, PROP_EFFECT_A);
  item->AddTargetEffect(-1, PROP_EFFECT_A);
  EXPECT_EQ(6, item->GetTargetEffectCount(1));
  EXPECT_EQ(int(PROP_EFFECT_B), item->GetTargetEffect(1, 0));
  EXPECT_EQ(int(PROP_EFFECT_A), item->GetTargetEffect(1, 5));
  EXPECT_EQ(-1, item->GetTargetEffect(1, 6));
  EXPECT_EQ(0, item->GetTargetEffectCount(4));
  item->ResetTargetEffects();
  EXPECT_EQ(0, item->GetTargetEffectCount(1));
}

TEST_F(PropsItem, TheEffectsMessageRebuildsEverySeat) {
  Start();
  item->AddTargetEffect(0, PROP_EFFECT_A);
  // Message seats become screen seats, here one higher: seat 0 goes to 1 and seat 2 to 3. Seat 2
  // counts two because 11001 is not a recorded prop. The effect added by hand at screen seat 0
  // disappears, since the message replaces the old lists.
  Hand("prop_effects");  // seat 0: 11004; seat 2: 11004, 11006, 11001
  EXPECT_EQ(0, item->GetTargetEffectCount(0));
  EXPECT_EQ(1, item->GetTargetEffectCount(1));
  EXPECT_EQ(2, item->GetTargetEffectCount(3));
  Hand("prop_effects_overfull");  // 9 on seat 0: six are kept
  EXPECT_EQ(6, item->GetTargetEffectCount(1));
  EXPECT_EQ(0, item->GetTargetEffectCount(3));
}

TEST_F(PropsItem, StatesListsAndOtherMessagesReachTheService) {
  Start();
  Hand("prop_state");
  // The count in the message is not relied on: reading ends with the body, so the two states
  // present are applied and the remaining 998 are not made up.
  Hand("prop_state_overlong");  // says 1000, holds two
  Hand("prop_list");
  Hand("unknown_to_service");
  EXPECT_EQ((std::vector<std::string>{"SetPropState 11001 1", "SetPropState 11002 1", "SetPropState 11005 1",
                                      "SetPropState 11001 2", "SetPropState 11002 2", "AddValue 11001",
                                      "AddValue 11002", "OnGameMessage " + std::to_string(0xB0EE)}),
            service.calls);
}

// ---- the light ball

TEST(PropLightBall, FliesFromTheCentreOfOneAvatarTowardsTheOther) {
  const int32_t from[4] = {0, 0, 40, 60}, to[4] = {300, 30, 340, 90};
  struct Case {
    uint32_t frame, count;
    bool drawn;
    int x, y;
  } cases[] = {
      {0, 12, true, 20, 30},  {1, 12, true, 20, 30},  {2, 12, true, 45, 32},
      {12, 12, true, 295, 57}, {7, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    int x = 0, y = 0;
    EXPECT_EQ(c.drawn, LightBallPoint(from, to, c.frame, c.count, &x, &y)) << c.frame;
    if (!c.drawn) continue;
    EXPECT_EQ(c.x, x) << c.frame;
    EXPECT_EQ(c.y, y) << c.frame;
  }
}

TEST_F(PropsItem, TheLightBallIsQueuedAndDrawnOnlyWhenItCan) {
  Start();
  Hand("result_other_used");  // seat 1 to seat 2: screen seats 2 and 3
  ASSERT_EQ(1u, frame.anims.size());
  ANIM_RECORD r = frame.anims[0];
  EXPECT_EQ(uint32_t(ANIM_KIND_PROP_FLIGHT), r.nKind);
  // The parameter packs two screen seats: the one the ball leaves in the high 16 bits, the target
  // in the low 16. DrawAnim unpacks them again.
  EXPECT_EQ((2u << 16) + 3u, r.nParam);
  EXPECT_EQ(10, r.nLayer);
  EXPECT_EQ(40u, r.nInterval);
  EXPECT_EQ(12u, r.nFrameCount);
  EXPECT_EQ(uint32_t(ANIM_MODE_ONCE), r.nMode);
  EXPECT_EQ(uint32_t(ANIM_EVENT_END), r.dwEventMask);
  EXPECT_EQ(item.get(), r.pSink);

  // The centres are (220, 50) and (320, 60): x = 220 + 100 * 5 / 12 = 261 and y = 50 + 10 * 5 / 12
  // = 54. 5 % 4 picks picture frame 1.
  r.nFrame = 6;  // f = 5 of 12, frame 5 % 4 of the picture
  EXPECT_EQ(1, item->DrawAnim(nullptr, &r));
  // From (200, 20)-(240, 80) to (300, 30)-(340, 90).
  EXPECT_EQ(std::vector<std::string>{"1 261 54"}, platform.drawn);

  // Each row spoils one value of the good record. DrawAnim must return 0 before drawing: a zero
  // frame count or an empty picture would otherwise end in a division by zero, and seats 7 and 9
  // have no avatar.
  struct Bad {
    const char* why;
    uint32_t kind, param, count;
    int frames;
  } bad[] = {{"another kind", 73, r.nParam, 12, 4},
             {"no frame count", r.nKind, r.nParam, 0, 4},
             {"a picture without frames", r.nKind, r.nParam, 12, 0},
             {"a seat off the table", r.nKind, (7u << 16) + 3u, 12, 4},
             {"a target off the table", r.nKind, (2u << 16) + 9u, 12, 4}};
  for (const Bad& b : bad) {
    platform.drawn.clear();
    ANIM_RECORD s = r;
    s.nKind = b.kind;
    s.nParam = b.param;
    s.nFrameCount = b.count;
    platform.ballFrames = b.frames;
    EXPECT_EQ(0, item->DrawAnim(nullptr, &s)) << b.why;
    EXPECT_TRUE(platform.drawn.empty()) << b.why;
  }
}

// The first row works out as ((2 << 8) | 4) << 16 = 0x02040000: the upper halves of both version
// words, 1 and 3, do not survive. The low 16 bits of the result are zero by the last shift.
TEST(PropVersion, TheWordKeepsWhatFitsIn32Bits) {
  struct Case {
    uint32_t ms, ls, word;
  } cases[] = {{0x00010002, 0x00030004, 0x02040000}, {0, 0, 0}, {0x00020000, 0x0000000A, 0x000A0000},
               {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000}};
  for (const Case& c : cases) EXPECT_EQ(c.word, PropVersionWord(c.ms, c.ls)) << std::hex << c.ms << " " << c.ls;
}

// Fractions are cut towards zero, so -3.7 becomes -3 and then its two's complement form.
// Converting an out-of-range double or a NaN to an integer is undefined in C++, so the range has
// to be checked before the cast.
TEST(PropValue, DoublesOutsideSixtyFourBitsBecomeZero) {
  EXPECT_EQ(0x0000000500000004ull, PropValueOf(4.0 + 5.0 * 4294967296.0));
  EXPECT_EQ(uint64_t(int64_t(-3)), PropValueOf(-3.7));
  EXPECT_EQ(0u, PropValueOf(1e30));
  EXPECT_EQ(0u, PropValueOf(std::numeric_limits<double>::quiet_NaN()));
}

// ---- a failing service

TEST_F(PropsItem, AFailingCallSwitchesPropsOffOnceAndTheRestIsQuiet) {
  Start();
  service.fail["SetPropState"] = E_FAIL;
  EXPECT_FALSE(item->HandMessage(MessageOf(Golden("prop_state"))));
  EXPECT_EQ((std::vector<std::string>{"SetPropState 11001 1", "Unadvise"}), service.calls) << "the first failure ends it";
  EXPECT_FALSE(item->HasService());
  EXPECT_EQ(nullptr, service.sink) << "the sink is unadvised";
  EXPECT_EQ(0, service.refs) << "view and service released";
  service.calls.clear();
  EXPECT_TRUE(item->HandMessage(MessageOf(Golden("prop_list"))));
  item->ResetPropStates();
  item->UseProp(11004);
  item->ApplyLayout();
  EXPECT_TRUE(item->DrawBar(nullptr));
  EXPECT_TRUE(service.calls.empty());
  // The service can be started again.
  service.fail.clear();
  // Being switched off is not final: InitService takes a fresh service once the calls work again.
  EXPECT_TRUE(item->InitService());
}

// CreateBar and ApplyLayout make several calls in a row, so each call is made to fail in turn to
// show that none goes unchecked. Operations without a result report through HasService instead. A
// new service call in the item needs a row here.
TEST_F(PropsItem, EveryServiceAndViewCallIsChecked) {
  // Each operation with the method it fails in.
  struct Case {
    const char* method;
    std::function<bool(CItem&)> run;
  } cases[] = {
      {"Create", [](CItem& i) { return i.CreateBar(0, 0, 1, 1, false); }},
      {"Move", [](CItem& i) { return i.CreateBar(0, 0, 1, 1, false); }},
      {"SetOption", [](CItem& i) { return i.CreateBar(0, 0, 1, 1, false); }},
      {"SetViewMode", [](CItem& i) { return i.CreateBar(0, 0, 1, 1, false); }},
      {"Draw", [](CItem& i) { return i.DrawBar(nullptr); }},
      {"SetPosition", [](CItem& i) { i.ApplyLayout(); return i.HasService(); }},
      {"CommitLayout", [](CItem& i) { i.ApplyLayout(); return i.HasService(); }},
      {"RefreshLayout", [](CItem& i) { i.ApplyLayout(); return i.HasService(); }},
      {"EndUse", [](CItem& i) { i.EndPropUse(11001); return i.HasService(); }},
      {"EndUse", [](CItem& i) { i.FinishPropUse(11005, 1); return i.HasService(); }},
      {"SetPropState", [](CItem& i) { i.ResetPropStates(); return i.HasService(); }},
      {"AddValue", [&](CItem& i) { return i.HandMessage(MessageOf(Golden("prop_list"))); }},
      {"OnGameMessage", [&](CItem& i) { return i.HandMessage(MessageOf(Golden("unknown_to_service"))); }},
      {"GetPropText", [&](CItem& i) { return i.HandMessage(MessageOf(Golden("result_other_used"))); }},
      {"PlayEffect", [&](CItem& i) { return i.HandMessage(MessageOf(Golden("result_other_used"))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The order matters: the old failure is cleared before Start so that the service can come up
    // again after the previous row switched it off, and the new one is set afterwards so that it
    // strikes the operation and not the start.
    service.fail.clear();
    Start();
    service.fail[c.method] = E_FAIL;
    EXPECT_FALSE(c.run(*item));
    EXPECT_FALSE(item->HasService());
    // The references must be gone right after the failure, not only when the item is destroyed.
    EXPECT_EQ(0, service.refs);
  }
}

// SwitchOff can also be called from outside, with a text for the reason, and ends like a failing
// call: the service is dropped and GetService gives null. TearDown then confirms that the
// references and the sink are gone too.
TEST_F(PropsItem, TheFramesCatchSwitchesPropsOff) {
  Start();
  item->SwitchOff("a caught failure");
  EXPECT_FALSE(item->HasService());
  IPropService* s = nullptr;
  item->GetService(&s);
  EXPECT_EQ(nullptr, s);
}

}  // namespace
