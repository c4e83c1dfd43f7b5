// Chow, pung, kong and special honour meld options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mahjong/MahJongJudge.h"
#include "mahjong/tests/judge_hand_builder.h"

namespace {

using judge_test::HandBuilder;

// Options as "type:code code ..." texts, codes in hex.
std::vector<std::string> Describe(const MELD_INFO* melds, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) {
    std::string s = std::to_string(melds[i].nType) + ":";
    // A tile code of 0 ends a meld, so a chow or pung prints three codes and a kong four. The
    // bound of 4 stops the walk when every place of the meld is filled.
    for (int p = 0; p < 4 && melds[i].tiles[p].nCode != 0; ++p) {
      char buf[8];
      // Three hex digits with leading zeros show suit, rank and copy in that order: the first copy
      // of 3m is 0x021 and prints as 021.
      std::snprintf(buf, sizeof(buf), "%s%03x", p ? " " : "", melds[i].tiles[p].nCode);
      s += buf;
    }
    out.push_back(s);
  }
  return out;
}

struct OptionCase {
  const char* name;
  const char* tiles;          // tile 0 first
  const char* declaredPung;   // one declared pung, or null
  int flags;
  // MELD_OPTION_ bits, joined with OR. They limit the answer as well as the search: four 5p under
  // the pung mask alone give just the pung.
  int mask;
  std::vector<std::string> expected;
};

TEST(JudgeOptions, Examples) {
  const OptionCase cases[] = {
      {"chows around a 3", "3m 1m 2m 4m 5m", nullptr, 0, MELD_OPTION_CHOW,
       {"1:001 011 021", "1:011 021 031", "1:021 031 041"}},
      {"the first tile of each rank is used", "3m 4m 4m 5m", nullptr, 0, MELD_OPTION_CHOW,
       {"1:021 031 041"}},
      {"no chow on a wind", "1z 2z 3z", nullptr, 0, MELD_OPTION_CHOW, {}},
      {"no chow on a wild tile", "7z 5p 6p", nullptr, 0, MELD_OPTION_CHOW, {}},
      {"a pung", "5p 1m 5p 5p 5p", nullptr, 0, MELD_OPTION_PUNG, {"2:241 242 243"}},
      {"no pung from one tile", "5p 5p 1m", nullptr, 0, MELD_OPTION_PUNG, {}},
      {"chows before the pung", "3m 3m 4m 5m 3m", nullptr, 0, MELD_OPTION_CHOW | MELD_OPTION_PUNG,
       {"1:021 031 041", "2:021 022 023"}},
      {"an exposed kong on a discard", "7p 7p 7p 7p 1m", nullptr, 0, MELD_OPTION_KONG,
       {"4:261 262 263 264"}},
      {"no kong of a wild discard", "7z 7z 7z 7z", nullptr, 0, MELD_OPTION_KONG, {}},
      {"a concealed kong and an added kong, in hand order", "9m 9m 9m 9m 2s 5p", "2s 2s 2s", 0x10,
       MELD_OPTION_KONG, {"5:081 082 083 084", "4:114 111 112 113"}},
      {"an added kong only when self-drawn", "2s 5p", "2s 2s 2s", 0, MELD_OPTION_KONG, {}},
      {"with the special mask every tile may start a concealed kong", "1m 9m 9m 9m 9m", nullptr, 0,
       MELD_OPTION_KONG | MELD_OPTION_SPECIAL, {"5:081 082 083 084"}},
      {"four wild tiles make a kong when self-drawn", "7z 7z 7z 7z", nullptr, 0x10,
       MELD_OPTION_KONG, {"5:421 422 423 424"}},
      {"four winds", "1z 2z 3z 4z 1z 2z", nullptr, 0, MELD_OPTION_SPECIAL, {"8:301 311 321 331"}},
      {"two of each wind", "1z 2z 3z 4z 1z 2z 3z 4z", nullptr, 0, MELD_OPTION_SPECIAL,
       {"8:301 311 321 331", "8:302 312 322 332"}},
      {"three winds are not enough", "1z 2z 3z 1z 5m", nullptr, 0, MELD_OPTION_SPECIAL, {}},
      {"four tiles of one wind are no four-winds meld", "1z 1z 1z 1z", nullptr, 0,
       MELD_OPTION_SPECIAL, {}},
      {"a second round short of four winds ends the search", "1z 2z 3z 4z 1z 2z 3z 1z", nullptr, 0,
       MELD_OPTION_SPECIAL, {"8:301 311 321 331"}},
      {"three dragons, the wild white one among them", "5z 6z 9m 7z", nullptr, 0, MELD_OPTION_SPECIAL, {"9:401 411 421"}},
      {"a kong beside the four winds", "1z 2z 3z 4z 9m 9m 9m 9m", nullptr, 0x10,
       MELD_OPTION_KONG | MELD_OPTION_SPECIAL, {"5:081 082 083 084", "8:301 311 321 331"}},
  };
  CMahJongJudge judge;
  ASSERT_EQ(1, judge.InitFanTable());
  // The white dragon is wild in all cases, so 7z in the texts is a wild tile, with the codes 0x421
  // to 0x424.
  judge.SetHunTile(judge_test::WHITE_DRAGON);
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    HandBuilder b(judge_test::WHITE_DRAGON);
    // The declared pung must be added before the concealed tiles, because copies are numbered in
    // the order they are parsed. A pung of 2s takes 0x111 to 0x113 and the concealed 2s becomes
    // 0x114, as the added kong "4:114 111 112 113" expects.
    if (c.declaredPung) b.Meld(MELD_PUNG, c.declaredPung);
    HAND_INFO hand = b.Concealed(c.tiles).Flags(c.flags).Build();
    MELD_INFO out[MAX_MELD_OPTIONS];
    int n = judge.GetOptions(&hand, c.mask, out, MAX_MELD_OPTIONS);
    // The whole list is compared, so a missing option, an extra one or a different order fails the
    // case.
    EXPECT_EQ(c.expected, Describe(out, n));
  }
}

TEST(JudgeOptions, OutputCapacityIsKept) {
  CMahJongJudge judge;
  judge.InitFanTable();
  HAND_INFO hand = HandBuilder().Concealed("3m 1m 2m 4m 5m").Build();
  // One record more than the capacity of 2 passed below; the third is the guard that must stay
  // untouched.
  MELD_INFO out[3];
  std::memset(out, 0x5A, sizeof(out));
  EXPECT_EQ(2, judge.GetOptions(&hand, MELD_OPTION_CHOW | MELD_OPTION_PUNG, out, 2));
  // Every byte was filled with 0x5A, so an unwritten 32-bit type still reads 0x5A5A5A5A. The hand
  // has three chows, so a judge that ignored the capacity would write here.
  EXPECT_EQ(0x5A5A5A5A, out[2].nType);
  EXPECT_EQ(0, judge.GetOptions(&hand, MELD_OPTION_CHOW, out, 0));

  hand.nTileCount = 1000;  // clamped to the record
  EXPECT_EQ(3, judge.GetOptions(&hand, MELD_OPTION_CHOW, out, 3));
  hand.nMeldCount = -7;
  hand.nFlags = 0x10;
  // No answer is compared; the call has to return normally with a negative meld count. The
  // self-drawn flag 0x10 matters because it also opens the search for kongs added to declared
  // pungs.
  judge.GetOptions(&hand, MELD_OPTION_KONG | MELD_OPTION_SPECIAL, out, 3);
}

}  // namespace
