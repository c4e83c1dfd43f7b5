// The dialogs' rules: exchange amounts (minimum, maximum in 64 bits,
// rounding), the wire form of PM_EXCHANGE, the charge texts, the call
// request's two fields, the scheme list and the config record, the exit
// count-down.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>

#include "base/ByteOrder.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgView.h"
#include "client/GameProtocol.h"
#include "gamewnd/dialogs/ExchangeRules.h"
#include "gamewnd/dialogs/GameDialogRules.h"

namespace {

// The rate is set first because SetRate resets the minimum: with rate 500 and minimum 30 the
// reverse order would leave 500 / 100 = 5. A minimum of 0 is not passed on, so the rules keep the
// one derived from the rate.
CExchangeRules Rules(int rate, int minimum = 0) {
  CExchangeRules r;
  r.SetRate(rate);
  if (minimum) r.SetMinimum(minimum);
  return r;
}

// One object goes through all the calls, so each expectation depends on the state left by the one
// before. At rate 50 the integer division 50 / 100 gives a minimum of 0, and InitialAmount raises
// that to 1.
TEST(ExchangeRules, MinimumAndUnitFollowTheRate) {
  CExchangeRules r;
  r.SetRate(1000);
  EXPECT_EQ(10, r.Minimum());
  EXPECT_EQ(10, r.Unit());
  r.SetMinimum(30);
  EXPECT_EQ(30, r.Minimum());
  r.SetMinimum(0);  // not above 0: back to rate / 100
  EXPECT_EQ(10, r.Minimum());
  r.SetMinimum(-4);
  EXPECT_EQ(10, r.Minimum());
  r.SetRate(50);  // the rate resets the minimum
  EXPECT_EQ(0, r.Minimum());
  EXPECT_EQ(1, r.InitialAmount());
}

// The column sent is the amount the check hands back, and shown is the number for the message
// text. A refused amount comes back as entered, while shown holds the limit it broke; a rounded
// amount has the rounded value in both.
TEST(ExchangeRules, AmountsAreCheckedAndRounded) {
  const struct {
    int rate, minimum, balance, amount;
    CExchangeRules::Verdict verdict;
    int sent;
    int64_t shown;
  } cases[] = {
      // rate 1000, balance 50: unit 10, maximum 500
      {1000, 0, 50, 123, CExchangeRules::EXCHANGE_ROUNDED, 120, 120},
      {1000, 0, 50, 500, CExchangeRules::EXCHANGE_ACCEPTED, 500, 500},
      {1000, 0, 50, 501, CExchangeRules::EXCHANGE_ABOVE_MAXIMUM, 501, 500},
      {1000, 0, 50, 9, CExchangeRules::EXCHANGE_BELOW_MINIMUM, 9, 10},
      {1000, 0, 50, 0, CExchangeRules::EXCHANGE_BELOW_MINIMUM, 0, 10},
      {1000, 0, 50, -20, CExchangeRules::EXCHANGE_BELOW_MINIMUM, -20, 10},
      // the offer {30, 500} with a balance of 10: unit 5, maximum 50
      {500, 30, 10, 29, CExchangeRules::EXCHANGE_BELOW_MINIMUM, 29, 30},
      {500, 30, 10, 30, CExchangeRules::EXCHANGE_ACCEPTED, 30, 30},
      {500, 30, 10, 51, CExchangeRules::EXCHANGE_ABOVE_MAXIMUM, 51, 50},
      // rates 1 to 99: unit 0, maximum 0, every amount refused; a minimum
      // of 0 is shown as 1
      {1, 0, 1000000, 0, CExchangeRules::EXCHANGE_BELOW_MINIMUM, 0, 1},
      {1, 0, 1000000, 1, CExchangeRules::EXCHANGE_ABOVE_MAXIMUM, 1, 0},
      {99, 0, 1000000, 7, CExchangeRules::EXCHANGE_ABOVE_MAXIMUM, 7, 0},
      {99, 5, 1000000, 7, CExchangeRules::EXCHANGE_ABOVE_MAXIMUM, 7, 0},
      // unit 10 with a balance above 214,748,364: the maximum passes 32 bits
      {1000, 0, 214748365, 9999990, CExchangeRules::EXCHANGE_ACCEPTED, 9999990, 9999990},
      {1000, 0, INT_MAX, 9999999, CExchangeRules::EXCHANGE_ROUNDED, 9999990, 9999990},
      // a negative balance refuses everything
      {1000, 0, -3, 10, CExchangeRules::EXCHANGE_ABOVE_MAXIMUM, 10, -30},
  };
  // For rate 1000 and balance 50 the unit is 1000 / 100 = 10 and the maximum 50 * 10 = 500, so 123
  // becomes 12 whole units, 120. The streamed inputs tell which row failed.
  for (const auto& c : cases) {
    const CExchangeRules r = Rules(c.rate, c.minimum);
    const CExchangeRules::Check check = r.CheckAmount(c.amount, c.balance);
    EXPECT_EQ(c.verdict, check.verdict) << c.rate << " " << c.minimum << " " << c.balance << " " << c.amount;
    EXPECT_EQ(c.sent, check.amount) << c.amount;
    EXPECT_EQ(c.shown, check.shown) << c.amount;
  }
  // 214,748,365 * 10 is 2,147,483,650, just over the largest 32-bit signed value of 2,147,483,647,
  // so the product has to be formed in 64 bits.
  EXPECT_EQ(2147483650LL, Rules(1000).Maximum(214748365));
}

// The cost is amount * 100 / rate with the fraction dropped: 123 * 100 / 1000 is 12.3 and gives
// 12, and 30 * 100 / 500 gives 6. A rate of 0 answers 0 instead of dividing.
TEST(ExchangeRules, CostOfAnAmount) {
  EXPECT_EQ(12, Rules(1000).Cost(123));
  EXPECT_EQ(6, Rules(500).Cost(30));
  EXPECT_EQ(1999999800, Rules(1).Cost(19999998));  // 64 bits inside
  EXPECT_EQ(0, Rules(0).Cost(123));
}

// The message is an 8-byte head, holding the type and the body length, and one 4-byte word. The
// top bit of that word marks an offer and the rest is the amount: 30 is 0x1E, so an offered 30 is
// 0x8000001E.
TEST(ExchangeRules, TheExchangeMessageCarriesTheOfferBit) {
  const struct {
    uint32_t amount;
    bool offer;
    uint32_t word;
  } cases[] = {{30, true, 0x8000001Eu}, {120, false, 120u}, {9999990, true, 0x80000000u | 9999990u}};
  for (const auto& c : cases) {
    const CMsgWriter w = BuildExchange(c.amount, c.offer);
    ASSERT_EQ(12u, w.Size());
    EXPECT_EQ((uint32_t)PM_EXCHANGE, LoadLE32(w.Data()));
    EXPECT_EQ(4u, LoadLE32(w.Data() + 4));
    EXPECT_EQ(c.word, LoadLE32(w.Data() + 8));
  }
  // A charge is the head alone, so its length field must be 0.
  const CMsgWriter charge = BuildCharge();
  ASSERT_EQ(8u, charge.Size());
  EXPECT_EQ((uint32_t)PM_CHARGE, LoadLE32(charge.Data()));
  EXPECT_EQ(0u, LoadLE32(charge.Data() + 4));
}

// With selector 0 the times left are anCount[1] - anCount[2] = 5 - 1 = 4 and the amount is
// anAmount[1]. With selector 1 they come from index 0: 3 - 1 = 2 times and 5000. The rule's two
// numbers come from index 0 in both modes.
TEST(ChargeTexts, TheModeFlagPicksTheFirstCountAndAmount) {
  CHARGE_OFFER_MSG offer;
  offer.anAmount[0] = 5000;
  offer.anAmount[1] = 2000;
  offer.anCount[0] = 3;
  offer.anCount[1] = 5;
  offer.anCount[2] = 1;
  offer.nSelector = 0;
  CHARGE_TEXTS t = ChargeTexts(offer, 800);
  EXPECT_FALSE(t.bModeFlag);
  EXPECT_EQ(800, t.nTable);
  EXPECT_EQ(4, t.nTimesLeft);
  EXPECT_EQ(2000, t.nAmount);
  EXPECT_EQ(3, t.nRuleTimes);
  EXPECT_EQ(5000, t.nRuleAmount);
  offer.nSelector = 1;
  t = ChargeTexts(offer, 800);
  EXPECT_TRUE(t.bModeFlag);
  EXPECT_EQ(2, t.nTimesLeft);
  EXPECT_EQ(5000, t.nAmount);
  EXPECT_EQ(3, t.nRuleTimes);
  EXPECT_EQ(5000, t.nRuleAmount);
}

// The choices are 32-bit words at body offsets 12 and 16, behind the 8-byte head. The 0xAB fill
// shows that the words on either side are left alone.
TEST(CallChoices, BothBoxesGoToTheirBodyOffsets) {
  uint8_t request[8 + 28];
  std::memset(request, 0xAB, sizeof request);
  ASSERT_TRUE(WriteCallChoices(request, sizeof request, true, false));
  EXPECT_EQ(1u, LoadLE32(request + 8 + 12));
  EXPECT_EQ(0u, LoadLE32(request + 8 + 16));
  EXPECT_EQ(0xABABABABu, LoadLE32(request + 8 + 8));
  EXPECT_EQ(0xABABABABu, LoadLE32(request + 8 + 20));
  ASSERT_TRUE(WriteCallChoices(request, sizeof request, false, true));
  EXPECT_EQ(0u, LoadLE32(request + 8 + 12));
  EXPECT_EQ(1u, LoadLE32(request + 8 + 16));
  // too short for the second field: nothing written
  std::memset(request, 0, sizeof request);
  // The second field ends at 8 + 16 + 4 = 28 bytes, so 27 is one short. The first field would
  // still fit, but the length is checked before either write, so no half-filled request results.
  EXPECT_FALSE(WriteCallChoices(request, 27, true, true));
  EXPECT_EQ(0u, LoadLE32(request + 8 + 12));
  EXPECT_FALSE(WriteCallChoices(nullptr, 64, true, true));
}

// A missing scheme answers an empty string, the same as a scheme whose name is empty, so the list
// builder leaves both out.
struct FakeSchemes : ISchemeNames {
  std::map<int, std::string> names;
  std::string SchemeName(int n) override {
    auto it = names.find(n);
    return it == names.end() ? std::string() : it->second;
  }
};

TEST(SchemeList, NamedFilesInOrderWithTheLanguageSelected) {
  FakeSchemes f;
  f.names = {{0, "普通话"}, {3, "粤语"}, {7, "四川话"}, {9, ""}};
  int selected = 99;
  // The start value 99 proves that selected is written. It receives a position in the list, not a
  // scheme number: language 3 is the second named scheme, so the answer is 1.
  std::vector<SCHEME_ITEM> items = BuildSchemeList(&f, 3, &selected);
  ASSERT_EQ(3u, items.size());
  EXPECT_EQ(1, selected);
  EXPECT_EQ("粤语", items[1].name);
  EXPECT_EQ(0, items[0].nScheme);
  EXPECT_EQ(7, items[2].nScheme);
  items = BuildSchemeList(&f, 5, &selected);  // no file for the language
  EXPECT_EQ(-1, selected);
  // names are cut to 30 characters; scheme 31 is the last one read
  f.names = {{31, std::string(40, 'a')}, {32, "beyond"}};
  items = BuildSchemeList(&f, 31, &selected);
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(30u, items[0].name.size());
  EXPECT_EQ(0, selected);
  // a double-byte character across the 30th byte is left out whole
  f.names = {{2, std::string(29, 'b') + "\xC6\xD5"}};
  items = BuildSchemeList(&f, 0, &selected);
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(std::string(29, 'b'), items[0].name);
  EXPECT_EQ(".\\Sound\\Sound07.ini", SchemeFilePath(7));
}

// The radio index is 1 only for listen mode 1; mode 2 falls back to the first button. The choices
// are given in the order language, listen mode, item tip, flash, and a language of -1 leaves the
// record's language as it was. Watchable is not among the choices and must keep its 7.
TEST(ConfigChoices, OkWritesTheRecordLanguageOnlyWithASelection) {
  EXPECT_EQ(0, ListenModeRadio(0));
  EXPECT_EQ(1, ListenModeRadio(1));
  EXPECT_EQ(0, ListenModeRadio(2));
  SETTINGS_RECORD r;
  std::memset(&r, 0, sizeof r);
  r.Language = 3;
  r.Watchable = 7;
  ApplyConfigChoices({-1, 1, 0, 1}, &r);
  EXPECT_EQ(3u, r.Language);
  EXPECT_EQ(1u, r.ListenMode);
  EXPECT_EQ(0u, r.ShowItemTip);
  EXPECT_EQ(1u, r.ShowFlash);
  EXPECT_EQ(7u, r.Watchable);
  ApplyConfigChoices({7, 0, 1, 0}, &r);
  EXPECT_EQ(7u, r.Language);
  EXPECT_EQ(0u, r.ListenMode);
  EXPECT_EQ(1u, r.ShowItemTip);
  EXPECT_EQ(0u, r.ShowFlash);
}

// Starts of 0 and -5 are replaced by 10, while a positive start such as 3 is kept. Ten ticks
// answer true and show 9 to 0; the eleventh answers false, so 0 stays on show for one full tick
// before the end.
TEST(ExitCountdown, CountsDownAndEndsOnTheTickAfterZero) {
  for (int start : {0, -5, 10}) {
    CExitCountdown c(start);
    EXPECT_EQ(10, c.Left());
    std::vector<int> shown;
    int ticks = 0;
    while (true) {
      ++ticks;
      if (!c.Tick()) break;
      shown.push_back(c.Left());
    }
    EXPECT_EQ(11, ticks) << start;
    ASSERT_EQ(10u, shown.size());
    EXPECT_EQ(9, shown.front());
    EXPECT_EQ(0, shown.back());
  }
  CExitCountdown three(3);
  EXPECT_TRUE(three.Tick());
  EXPECT_EQ(2, three.Left());
}

}  // namespace
