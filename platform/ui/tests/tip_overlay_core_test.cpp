// The tip window's frame geometry and its message, and the notice overlay's
// rings with a bubble that rises in a few steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/MsgBody.h"
#include "platform/ui/FrameDialogLayout.h"
#include "platform/ui/NoticeRings.h"
#include "platform/ui/TipMessage.h"

namespace {

// Side pictures of unequal width show where the close button's drawing and
// hit rectangle must agree.
CFrameDialogLayout Layout() {
  CFrameDialogLayout l;
  l.m_sizes[FRAME_TOP_LEFT] = CSize(12, 30);
  l.m_sizes[FRAME_TOP] = CSize(8, 28);
  l.m_sizes[FRAME_TOP_RIGHT] = CSize(14, 30);
  l.m_sizes[FRAME_LEFT] = CSize(5, 8);
  l.m_sizes[FRAME_RIGHT] = CSize(7, 8);
  l.m_sizes[FRAME_BOTTOM_LEFT] = CSize(12, 10);
  l.m_sizes[FRAME_BOTTOM] = CSize(8, 6);
  l.m_sizes[FRAME_BOTTOM_RIGHT] = CSize(14, 11);
  l.m_sizes[FRAME_BACK] = CSize(16, 16);
  l.m_sizes[FRAME_CLOSE] = CSize(81, 18);  // four cells of 20, one column left over
  return l;
}

TEST(FrameDialogLayout, PiecesGoToTheirPlaces) {
  const CFrameDialogLayout l = Layout();
  const int w = 400, h = 300;
  struct Case {
    int piece;
    CRect rect;
    bool tiled;
  } cases[] = {
      {FRAME_TOP_LEFT, CRect(0, 0, 12, 30), false},      {FRAME_TOP, CRect(12, 0, 400, 28), true},
      {FRAME_TOP_RIGHT, CRect(386, 0, 400, 30), false},  {FRAME_LEFT, CRect(0, 30, 5, 300), true},
      {FRAME_RIGHT, CRect(393, 30, 400, 294), true},     {FRAME_BOTTOM_LEFT, CRect(0, 290, 12, 300), false},
      {FRAME_BOTTOM, CRect(5, 294, 400, 300), true},     {FRAME_BOTTOM_RIGHT, CRect(386, 289, 400, 300), false},
  };
  for (const Case& c : cases) {
    const FramePlace p = l.Place(c.piece, w, h);
    EXPECT_EQ(p.rect, c.rect) << c.piece;
    EXPECT_EQ(p.tiled, c.tiled) << c.piece;
  }
  EXPECT_EQ(l.ClientRect(w, h), CRect(5, 28, 393, 294));
  EXPECT_EQ(l.CornerOffset(FRAME_TOP_LEFT, w, h), CPoint(0, 0));
  EXPECT_EQ(l.CornerOffset(FRAME_TOP_RIGHT, w, h), CPoint(386, 0));
  EXPECT_EQ(l.CornerOffset(FRAME_BOTTOM_LEFT, w, h), CPoint(0, 290));
  EXPECT_EQ(l.CornerOffset(FRAME_BOTTOM_RIGHT, w, h), CPoint(386, 289));
}

TEST(FrameDialogLayout, TheCloseButtonIsHitWhereItIsDrawn) {
  const CFrameDialogLayout l = Layout();
  const int w = 400, h = 300;
  // Right edge 4 inside the right side picture (7), one cell of 81 / 4 = 20,
  // top at 30 / 2 - 18 / 2 = 6.
  const CRect close = l.CloseRect(w);
  EXPECT_EQ(close, CRect(369, 6, 389, 24));
  struct Case {
    CPoint pt;
    FrameHit hit;
  } cases[] = {
      {CPoint(369, 6), FRAME_HIT_CLOSE},    {CPoint(388, 23), FRAME_HIT_CLOSE},
      {CPoint(389, 10), FRAME_HIT_CAPTION}, {CPoint(368, 10), FRAME_HIT_CAPTION},
      {CPoint(100, 3), FRAME_HIT_NOWHERE},  {CPoint(100, 4), FRAME_HIT_CAPTION},
      {CPoint(100, 27), FRAME_HIT_CAPTION}, {CPoint(100, 28), FRAME_HIT_CLIENT},
      {CPoint(392, 293), FRAME_HIT_CLIENT}, {CPoint(393, 100), FRAME_HIT_NOWHERE},
      {CPoint(2, 100), FRAME_HIT_NOWHERE},  {CPoint(100, 295), FRAME_HIT_NOWHERE},
  };
  for (const Case& c : cases) EXPECT_EQ(l.HitTest(c.pt, w, h), c.hit) << c.pt.x << "," << c.pt.y;
  EXPECT_EQ(CFrameDialogLayout::CloseCell(false, false), 0);
  EXPECT_EQ(CFrameDialogLayout::CloseCell(false, true), 0) << "pressed outside the button draws it normal";
  EXPECT_EQ(CFrameDialogLayout::CloseCell(true, false), 1);
  EXPECT_EQ(CFrameDialogLayout::CloseCell(true, true), 2);
}

CQMMessage TipMessage(const std::string& title, const std::string& address, uint32_t w, uint32_t h,
                      size_t cut = 0) {
  CMsgWriter m(PM_TIP);
  m.Text(title.c_str(), TIP_TITLE_BYTES).Text(address.c_str(), TIP_ADDRESS_BYTES).U32(w).U32(h);
  std::vector<uint8_t> bytes = m.Buffer();
  bytes.resize(bytes.size() - cut);
  StoreLE32(bytes.data() + 4, uint32_t(bytes.size() - MSG_SHORT_HEADER));
  return CQMMessage::Copy(bytes.data(), bytes.size());
}

TEST(TipMessage, ReadsTheFieldsAndDropsShortBodies) {
  TIP_MSG tip;
  ASSERT_TRUE(ReadTipMsg(TipMessage("每日提示", "http://example.test/tip", 420, 300), &tip));
  EXPECT_EQ(tip.title, "每日提示");
  EXPECT_EQ(tip.address, "http://example.test/tip");
  EXPECT_EQ(tip.nWidth, 420);
  EXPECT_EQ(tip.nHeight, 300);
  EXPECT_FALSE(ReadTipMsg(TipMessage("t", "http://a.test", 1, 2, 1), &tip));
  EXPECT_FALSE(ReadTipMsg(TipMessage("t", "http://a.test", 1, 2, 600), &tip));
  // Sides beyond any screen are clamped, not taken as negative.
  ASSERT_TRUE(ReadTipMsg(TipMessage("t", "http://a.test", 0x80000000u, 0xFFFFFFFFu), &tip));
  EXPECT_EQ(tip.nWidth, TIP_MAX_SIDE);
  EXPECT_EQ(tip.nHeight, TIP_MAX_SIDE);
  // A title that fills its field without an end stays inside it.
  ASSERT_TRUE(ReadTipMsg(TipMessage(std::string(200, 'x'), "about:blank", 1, 1), &tip));
  EXPECT_LE(tip.title.size(), size_t(TIP_TITLE_BYTES));
}

TEST(TipMessage, OnlyWebAddressesAndTheBlankPageAreShown) {
  struct Case {
    const char* address;
    const char* url;  // null: refused
  } cases[] = {
      {"http://example.test/tip?id=3", "http://example.test/tip?id=3"},
      {"HTTPS://example.test/", "HTTPS://example.test/"},
      {"www.example.test", "http://www.example.test"},
      {"about:blank", "about:blank"},
      {"file:///C:/windows/win.ini", nullptr},
      {"javascript:alert(1)", nullptr},
      {"res://shdoclc.dll/x", nullptr},
      {"about:config", nullptr},
      {"C:\\tip.html", nullptr},
      {"http://example.test/a b", nullptr},
      {"http://", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::string url;
    EXPECT_EQ(TipAddressAllowed(c.address, &url), c.url != nullptr) << c.address;
    if (c.url) {
      EXPECT_EQ(url, c.url) << c.address;
    }
  }
}

// Bubbles that rise clear after 3 steps and finish after 7.
class CFakeBubbles : public INoticeBubbles {
 public:
  bool IsRunning(int s) const override { return m_steps[s] >= 0 && m_steps[s] < 7; }
  bool HasRisenClear(int s) const override { return m_steps[s] < 0 || m_steps[s] >= 3; }
  bool Start(int s, const char* text) override {
    if (m_refuse) return false;
    m_steps[s] = 0;
    m_texts.push_back(text);
    return true;
  }
  bool Step(int s) override { return ++m_steps[s] < 7; }
  int m_steps[NOTICE_BUBBLES] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<std::string> m_texts;
  bool m_refuse = false;
};

TEST(NoticeRings, ASecondTextWaitsUntilTheFirstHasRisenClear) {
  CFakeBubbles b;
  CNoticeRings r;
  EXPECT_TRUE(r.AddText("one", b));
  EXPECT_TRUE(r.AddText("two", b));
  EXPECT_EQ(b.m_texts, std::vector<std::string>{"one"}) << "the first starts at once";
  EXPECT_EQ(r.Waiting(), 1);
  EXPECT_TRUE(r.Tick(b));  // step 1
  EXPECT_TRUE(r.Tick(b));  // step 2
  EXPECT_TRUE(r.Tick(b));  // step 3: risen clear after this step
  EXPECT_EQ(b.m_texts.size(), 1u);
  EXPECT_TRUE(r.Tick(b));
  EXPECT_EQ(b.m_texts, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(b.m_steps[1], 1) << "started by the pump and stepped in the same tick";
  // Both finish; then the rings are idle.
  int ticks = 0;
  while (r.Tick(b)) ++ticks;
  EXPECT_EQ(ticks, 6);
  EXPECT_FALSE(r.Tick(b));
}

TEST(NoticeRings, RefusedTextsAndAFullQueue) {
  CFakeBubbles b;
  CNoticeRings r;
  EXPECT_FALSE(r.AddText(nullptr, b));
  EXPECT_FALSE(r.AddText("", b));
  EXPECT_EQ(r.Waiting(), 0);
  EXPECT_TRUE(b.m_texts.empty());
  // The first starts; ten more wait; an eleventh waiting text is refused.
  EXPECT_TRUE(r.AddText("first", b));
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(r.AddText(("t" + std::to_string(i)).c_str(), b)) << i;
  EXPECT_EQ(r.Waiting(), 10);
  EXPECT_FALSE(r.AddText("eleventh", b));
  // They all come out in order.
  while (r.Tick(b)) {
  }
  ASSERT_EQ(b.m_texts.size(), 11u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(b.m_texts[i + 1], "t" + std::to_string(i));
  // A long text is cut to 255 bytes.
  EXPECT_TRUE(r.AddText(std::string(400, 'x').c_str(), b));
  EXPECT_EQ(b.m_texts.back().size(), 255u);
}

TEST(NoticeRings, ATextWaitsWhileTheNextBubbleStillRunsAndAFailedStartIsDropped) {
  CFakeBubbles b;
  CNoticeRings r;
  // Ten bubbles that each rise clear at once but keep running.
  for (int s = 0; s < NOTICE_BUBBLES; ++s) b.m_steps[s] = 5;
  EXPECT_TRUE(r.AddText("late", b));
  EXPECT_TRUE(b.m_texts.empty()) << "bubble 0 still runs: the text waits";
  EXPECT_EQ(r.Waiting(), 1);
  r.Tick(b);  // bubble 0 reaches step 6
  r.Tick(b);  // step 7: finished
  r.Tick(b);
  EXPECT_EQ(b.m_texts, std::vector<std::string>{"late"});
  EXPECT_EQ(r.NextIndex(), 1);
  // A text whose bubble cannot start is taken and does not hold up the next.
  while (r.Tick(b)) {
  }
  b.m_refuse = true;
  EXPECT_TRUE(r.AddText("   ", b));
  EXPECT_EQ(r.Waiting(), 0);
  EXPECT_EQ(r.NextIndex(), 1);
  b.m_refuse = false;
  EXPECT_TRUE(r.AddText("next", b));
  EXPECT_EQ(b.m_texts.back(), "next");
}

}  // namespace
