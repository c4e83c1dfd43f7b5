// The cool button's decisions and the hyperlink static's scanner, layout
// and address rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/CoolButtonState.h"
#include "platform/ui/HyperText.h"

namespace {

TEST(CoolButton, ValueParsing) {
  struct Case {
    const char* value;
    const char* file;
    bool shaped;
  } cases[] = {
      {"", "dlgbutton.bmp", false},
      {"ok.bmp", "ok.bmp", false},
      {"shape, ok5.bmp", "ok5.bmp", true},  // any text and a comma: the same file, five cells
      {",ok5.bmp", "ok5.bmp", true},
  };
  for (const Case& c : cases) {
    const CoolButtonPicture p = CoolButtonParseValue(c.value);
    EXPECT_EQ(c.file, p.file) << c.value;
    EXPECT_EQ(c.shaped, p.shaped) << c.value;
  }
  EXPECT_EQ(60, CoolButtonCellWidth(240, false));  // a 240 x 30 strip gives a 60 x 30 button
  EXPECT_EQ(48, CoolButtonCellWidth(240, true));
  EXPECT_EQ(60, CoolButtonCellWidth(243, false));
}

TEST(CoolButton, DrawnState) {
  struct Case {
    bool disabled, over, down, latched;
    int want;
  } cases[] = {
      {true, true, true, true, COOL_DISABLED},  {false, false, false, false, COOL_NORMAL},
      {false, true, false, false, COOL_HOVER},  {false, true, true, false, COOL_PRESSED},
      {false, false, true, false, COOL_NORMAL},  // pressed elsewhere
      {false, false, false, true, COOL_HOVER},   {false, true, true, true, COOL_HOVER},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.want, CoolButtonDrawState(c.disabled, c.over, c.down, c.latched))
        << c.disabled << c.over << c.down << c.latched;
}

TEST(CoolButton, PointerUpdates) {
  // Disabled: only a repaint into the disabled cell, once.
  CoolButtonUpdate u = CoolButtonOnPointer(true, COOL_HOVER, true, false, false);
  EXPECT_TRUE(u.invalidate);
  EXPECT_FALSE(u.takeCapture);
  u = CoolButtonOnPointer(true, COOL_DISABLED, true, false, false);
  EXPECT_FALSE(u.invalidate);
  // Entering: capture, hover sound, repaint.
  u = CoolButtonOnPointer(false, COOL_NORMAL, true, false, false);
  EXPECT_TRUE(u.takeCapture && u.invalidate && u.playHoverSound && !u.playPressSound);
  // Pressing while over: press sound once.
  u = CoolButtonOnPointer(false, COOL_HOVER, true, true, true);
  EXPECT_TRUE(u.invalidate && u.playPressSound && !u.takeCapture);
  u = CoolButtonOnPointer(false, COOL_PRESSED, true, true, true);
  EXPECT_FALSE(u.invalidate || u.playPressSound);
  // Leaving: the capture goes, the look returns to normal.
  u = CoolButtonOnPointer(false, COOL_HOVER, false, true, false);
  EXPECT_TRUE(u.releaseCapture && u.invalidate);
  u = CoolButtonOnPointer(false, COOL_NORMAL, false, false, false);
  EXPECT_FALSE(u.releaseCapture || u.invalidate);
  // A re-enabled button repaints on the next move.
  u = CoolButtonOnPointer(false, COOL_DISABLED, false, false, false);
  EXPECT_TRUE(u.invalidate);
}

TEST(CoolButton, Blink) {
  int phase = 1;
  EXPECT_EQ(1, CoolButtonBlink(true, COOL_NORMAL, true, &phase));
  EXPECT_EQ(0, CoolButtonBlink(true, COOL_HOVER, true, &phase));
  EXPECT_EQ(1, CoolButtonBlink(true, COOL_HOVER, true, &phase));
  EXPECT_EQ(-1, CoolButtonBlink(true, COOL_PRESSED, true, &phase));
  EXPECT_EQ(-1, CoolButtonBlink(false, COOL_NORMAL, true, &phase));
  EXPECT_EQ(-1, CoolButtonBlink(true, COOL_NORMAL, false, &phase));
  EXPECT_EQ(0, phase);
}

// Every character 6 x 12, a double-byte character 12 x 12.
class FixedMeasure : public IHyperTextMeasure {
 public:
  CSize Measure(const char*, int length) override { return CSize(6 * length, 12); }
};

std::string Describe(const std::vector<HyperToken>& tokens) {
  std::string out;
  for (const HyperToken& t : tokens) {
    if (!out.empty()) out += "|";
    if (t.kind == HyperToken::TOKEN_BREAK) out += "/";
    else if (t.kind == HyperToken::TOKEN_LINK) out += "[" + t.text + "=>" + t.address + "]";
    else out += t.text;
  }
  return out;
}

TEST(HyperText, ScannerTable) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"ab", "a|b"},
      {"see www.x.cn, ok", "s|e|e| |[www.x.cn=>www.x.cn]|,| |o|k"},
      {"(http://a.b/c)", "(|[http://a.b/c=>http://a.b/c]|)"},
      {"<A href=\"www.q.cn\">go</a>!", "[go=>www.q.cn]|!"},
      {"<a HREF=\"http://q.cn/p?x=1\">two words</A>", "[two words=>http://q.cn/p?x=1]"},
      // Another tag, or a stray high byte, inside the display text is part of it.
      {"<a href=\"www.q.cn\"><b>x\x80</a>", "[<b>x\x80=>www.q.cn]"},
      // The display text runs to the end when "</a>" never comes.
      {"<a href=\"www.q.cn\">open", "[open=>www.q.cn]"},
      {"x</a>y", "x|y"},
      {"<a href=\"ftp://q\">f</a>", "<|a| |h|r|e|f|=|\"|f|t|p|:|/|/|q|\"|>|f"},
      {"a\r\nb\n\rc\r\rd\n\ne", "a|/|b|/|c|/|d|/|e"},
      {"a\r\n\r\nb", "a|/|/|b"},
      {"a\\nb\\x", "a|/|b|\\|x"},
      {"\xC4\xE3\xBA\xC3", "\xC4\xE3|\xBA\xC3"},
      {"a\xC4", "a|\xC4"},  // a lead byte that is the last byte stands alone
      {"www.\xC4\xE3", "[www.=>www.]|\xC4\xE3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, Describe(HyperScan(c.text))) << c.text;
}

TEST(HyperText, LongAddressesAndTextAreBounded) {
  const std::string longAddress = "http://" + std::string(400, 'a');
  const std::vector<HyperToken> t = HyperScan(longAddress.c_str());
  ASSERT_EQ(1u, t.size());
  EXPECT_EQ(255u, t[0].address.size());  // kept to 255 in the record
  EXPECT_EQ(longAddress, t[0].text);      // shown whole
  const std::string big(3000, 'z');
  EXPECT_EQ(1023u, HyperScan(big.c_str()).size());
  EXPECT_TRUE(HyperScan(nullptr).empty());
}

TEST(HyperText, LayoutWrapsCharactersAndMovesLinksWhole) {
  FixedMeasure measure;
  // 60 pixels hold ten characters.
  HyperLayout l = HyperLayOut(HyperScan("abcdefgh www.q.cn"), 60, 100, measure);
  ASSERT_EQ(10u, l.segments.size());
  EXPECT_EQ(CPoint(48, 0), l.segments[8].at);  // the blank after "abcdefgh"
  EXPECT_EQ(CPoint(0, 14), l.segments[9].at);  // the link moved whole to the next line
  ASSERT_EQ(1u, l.links.size());
  EXPECT_EQ(CRect(0, 14, 48, 28), l.links[0].rect);  // two pixels taller than the text
  EXPECT_EQ("www.q.cn", l.links[0].address);
  EXPECT_EQ(0, l.segments[9].linkIndex);

  l = HyperLayOut(HyperScan("abcdefghijkl"), 60, 100, measure);
  EXPECT_EQ(CPoint(0, 14), l.segments[10].at);  // ordinary text wraps at any character
  EXPECT_EQ(CPoint(6, 14), l.segments[11].at);
}

TEST(HyperText, LayoutBreaksAndCutOff) {
  FixedMeasure measure;
  // A text that begins with a break starts two pixels lower.
  HyperLayout l = HyperLayOut(HyperScan("\na\r\n\r\nb\n\nc"), 100, 100, measure);
  ASSERT_EQ(3u, l.segments.size());
  EXPECT_EQ(CPoint(0, 2), l.segments[0].at);
  EXPECT_EQ(CPoint(0, 2 + 14 + 14), l.segments[1].at);  // two breaks: one empty line
  EXPECT_EQ(CPoint(0, 2 + 14 + 14 + 14), l.segments[2].at);  // LF LF is one break
  // Lines of 14 pixels in a client 30 high: two lines fit, the third is cut.
  l = HyperLayOut(HyperScan("a\nb\nc"), 100, 30, measure);
  EXPECT_EQ(2u, l.segments.size());
  // Cut off where a wrap would pass the bottom too.
  l = HyperLayOut(HyperScan("abcdef"), 30, 20, measure);
  EXPECT_EQ(5u, l.segments.size());
  // A segment wider than the whole line stays on its own line rather than
  // leaving an empty one above it.
  l = HyperLayOut(HyperScan("http://very.long.example/x"), 60, 100, measure);
  ASSERT_EQ(1u, l.segments.size());
  EXPECT_EQ(CPoint(0, 0), l.segments[0].at);
}

TEST(HyperText, SafeAddresses) {
  struct Case {
    const char* address;
    bool ok;
    const char* url;
  } cases[] = {
      {"www.q.cn", true, "http://www.q.cn"},
      {"WWW.q.cn/a?b=c&d=%20", true, "http://WWW.q.cn/a?b=c&d=%20"},
      {"http://q.cn", true, "http://q.cn"},
      {"https://q.cn/x#y", true, "https://q.cn/x#y"},
      {"www.\\..\\x.exe", false, ""},  // a relative path to the shell
      {"http://q.cn/\"a", false, ""},
      {"http://q.cn/a b", false, ""},
      {"http://q.cn/\x01", false, ""},
      {"http://\xC4\xE3.cn", false, ""},
      {"http://", false, ""},
      {"http:///etc", false, ""},
      {"file://c:/x", false, ""},
      {"javascript:x", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string url;
    EXPECT_EQ(c.ok, HyperSafeAddress(c.address, &url)) << c.address;
    if (c.ok) {
      EXPECT_EQ(c.url, url);
    }
  }
}

}  // namespace
