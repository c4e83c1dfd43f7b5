// The views of the server's messages: what they read, and what they drop.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "client/GameMsgView.h"
#include "base/LogFile.h"
#include "protocol_test_util.h"

namespace {

// Counts what is in the log file now by reading it afresh; a file that does not exist yet counts
// as 0 lines. Callers compare two counts, so lines from earlier tests do no harm, but a log line
// must have reached the file by the time the view returns.
size_t LogLines() {
  std::ifstream in(g_LogFile.GetFileName());
  size_t n = 0;
  std::string line;
  while (std::getline(in, line)) ++n;
  return n;
}

// Reads into a view the caller provides. The block is gone on return, so only the view's own
// fields may be looked at afterwards.
template <typename VIEW>
bool Read(const Bytes& m, int players, VIEW* v) {
  const CQMMessage block = Block(m);
  return ReadGameMsg(block, players, v);
}

// The smallest body each view takes, filled so that it is well formed.
Bytes MinimalBody(uint32_t id) {
  // Most views take a body of zeros at the least length: seat 0, counts 0. The branches below are
  // for messages where zeros are refused or where the length depends on the contents or the player
  // count.
  Bytes body(GameMsgMinBody(id), 0);
  if (id == GM_BASE_INFO) {
    // The third word asks for two players, the fewest a set-up may have, and the last gives
    // records of 56 bytes. The body is then nine words and two empty records: 36 + 112 = 148
    // bytes.
    body = Words({0, 0, 2, 0x1F, 0, 2, 3, 0, 56});
    body.resize(36 + 2 * 56, 0);
  } else if (id == GM_BUILD_WALL) {
    // Two words and then a stack count for each of four seats, 24 bytes in all; the test reads
    // with four players, so a body for fewer seats would be dropped.
    body.resize(8 + 4 * 4, 0);
  } else if (id == GM_DICE) {
    // One die showing 6. A count of 0 is refused, so zeros alone would not do.
    body = Words({0, 0, 1, 6});
  } else if (id == GM_WIN_REPLY) {
    // The third word is the winning tile, and the view drops a win of code 0, so a real code is
    // needed.
    body = Words({0, 0, 0x153});
    body.resize(24, 0);  // status 0: a refused claim with its hand
  } else if (id == GM_WILD_TILE) {
    body = Words({0, 0, 0x311, 0, 0});  // an indicator, no wild tile
  }
  return body;
}

// Three blocks for each id: a whole message, one whose body and size word are both a byte shorter,
// and one whose size word promises more than the block has. Together they test both length checks,
// against the layout and against the block.
TEST(ProtocolView, EveryViewTakesItsSmallestBodyAndDropsOneByteLessWithALogLine) {
  for (uint32_t id : ViewedIds()) {
    SCOPED_TRACE(GameMsgName(id));
    // The body must not be empty, as one byte is taken from its end below.
    ASSERT_GT(GameMsgMinBody(id), 0u);
    const Bytes body = MinimalBody(id);
    const CQMMessage whole = Block(Msg(id, body));
    EXPECT_TRUE(ReadAnyView(id, whole, 4));

    // Taken after the whole message was read and just before the cut one, so only the line for the
    // cut message is counted.
    const size_t before = LogLines();
    const Bytes shorter(body.begin(), body.end() - 1);
    const CQMMessage cut = Block(Msg(id, shorter));
    EXPECT_FALSE(ReadAnyView(id, cut, 4));
    EXPECT_EQ(LogLines(), before + 1);

    // The header promises the whole body, the block holds one byte less.
    Bytes lying = Msg(id, body);
    // Only the block loses its last byte; the size word written by Msg still has the full length.
    // A view that trusted the header would read one byte past the block.
    lying.pop_back();
    const CQMMessage lie = Block(lying);
    EXPECT_FALSE(ReadAnyView(id, lie, 4));
  }
}

TEST(ProtocolView, AViewDropsAnotherIdAndABlockShorterThanItsHeader) {
  DISCARD_MSG d;
  // Five words are more than the four a discard needs, so the length cannot be the reason for the
  // drop; only the id is wrong.
  EXPECT_FALSE(Read(Msg(GM_DRAW_TILE, Words({0, 1, 2, 3, 4})), 4, &d));
  // Five bytes: the id 0xB016 and one byte of the size. The size word itself is incomplete and
  // must not be read.
  EXPECT_FALSE(Read(Bytes{0x16, 0xB0, 0, 0, 16}, 4, &d));
  // A reply has a 12-byte header, with the status after the size. This block ends after 10 bytes,
  // so the eight bytes of a plain header are there but the status is cut in half.
  EXPECT_FALSE(Read(Bytes{0x14, 0xB0, 0, 0x80, 12, 0, 0, 0, 1, 0}, 4, &d));  // a reply header cut short
  CLAIM_MSG c;
  EXPECT_TRUE(Read(Msg(GM_PUNG, Words({1, 2, 3, 4, 5, 6})), 4, &c));
  EXPECT_EQ(c.nId, GM_PUNG);
  // Eight words would be enough for a claim, so again it is the id alone that the claim view
  // refuses.
  EXPECT_FALSE(Read(Msg(GM_KONG, Words({1, 2, 3, 4, 5, 6, 7, 8})), 4, &c));
}

// One hostile or edge case: the message, the table's player count, whether
// the view keeps it, and what the kept view must show.
struct Case {
  const char* name;
  Bytes msg;
  int players;
  bool kept;
  // Returns whether the view kept the message, and writes to the string only if a kept view has
  // wrong fields. The loop below can thus tell a wrong decision from a wrong value.
  std::function<bool(const CQMMessage&, int, std::string*)> check;
};

// Wraps a check on the fields of one view type so that cases of different types fit in one table.
// It returns the view's decision, not the result of the check; the latter goes out through why,
// and only for a message that was kept.
template <typename VIEW>
std::function<bool(const CQMMessage&, int, std::string*)> Expect(std::function<bool(const VIEW&)> ok) {
  return [ok](const CQMMessage& m, int players, std::string* why) {
    VIEW* v = new VIEW();
    const bool read = ReadGameMsg(m, players, v);
    const bool good = read ? ok(*v) : false;
    if (read && !good) *why = "fields not as expected";
    delete v;
    return read;
  };
}
// The check inside always passes and is reached only if the view keeps the message; then the
// returned true differs from the case's false, and the case fails on that.
template <typename VIEW>
std::function<bool(const CQMMessage&, int, std::string*)> Dropped() {
  return Expect<VIEW>([](const VIEW&) { return true; });
}

// Codes that count up from the first one, so a slot tells its own position: from 0x101, index 19
// holds 0x114.
Bytes Codes(uint32_t first, size_t n) {
  Bytes b;
  for (size_t i = 0; i < n; ++i) Put32(b, first + uint32_t(i));
  return b;
}

// A snapshot of zeros with a few words set at their byte offsets in the body. The same count goes
// to all four seats of five arrays, so one argument can push each of them past its limit.
Bytes Snapshot(uint32_t phase, uint32_t discardSeat, uint32_t discard, uint32_t counts) {
  Bytes b(GAME_SNAPSHOT_BODY, 0);
  auto put = [&](size_t off, uint32_t v) { std::memcpy(&b[off], &v, 4); };
  put(0, phase);
  put(28, discardSeat);
  put(32, discard);
  put(52, 1);  // dealer
  for (size_t s = 0; s < 4; ++s) {
    // The offsets follow from the array sizes. Four hand counts from 152 lead to the own hand at
    // 168; its 20 codes end at 248, where the meld counts start. Four river counts from 1096 lead
    // to the rivers at 1112, and 4 rows of 48 codes take 768 bytes and end at 1880, the flower
    // counts.
    put(152 + 4 * s, counts);
    put(248 + 4 * s, counts);
    put(1096 + 4 * s, counts);
    put(1880 + 4 * s, counts);
    put(2088 + 4 * s, counts);
  }
  put(168, 0x111);
  put(1112 + 4 * 47, 0x181);  // the last river slot of seat 0
  // Read back as nBankerCountdown. It lies behind all the arrays, so the right value shows that
  // the view did not lose its place on the way.
  put(2296, 7);
  return b;
}

// Builds the fixed part of the reply: six words, a 40-byte user id and the number of steps, 68
// bytes together. The tail then holds the step records and after them the prompts, and may be
// shorter than n promises.
Bytes UseReply(uint32_t stepKind, uint32_t n, const Bytes& tail) {
  return Words({11004, 1, 2, stepKind, 0, 30}) + Field("alice", 40) + Words({n}) + tail;
}

// One record is seven words, 28 bytes: kind, count and five selections, all of them -1.
Bytes StepRecord(uint32_t kind, uint32_t count) { return Words({kind, count, ~0u, ~0u, ~0u, ~0u, ~0u}); }

TEST(ProtocolView, HostileBodiesAreDroppedOrClampedAsTheirLayoutSays) {
  // Exactly as long as the 20-byte id field, which leaves no room for a NUL on the wire; the views
  // are expected to keep 19 letters and end the string.
  const std::string id20(20, 'A');
  const std::string prompt300(300, 'p');
  const Case cases[] = {
      // Seats.
      {"a discard from seat 4 of four", Msg(GM_DISCARD, Words({4, 1, 0x153, 0})), 4, false, Dropped<DISCARD_MSG>()},
      {"a discard from seat 3 of three", Msg(GM_DISCARD, Words({3, 1, 0x153, 0})), 3, false,
       Dropped<DISCARD_MSG>()},
      {"a discard from seat -1", Msg(GM_DISCARD, Words({~0u, 1, 0x153, 0})), 4, false, Dropped<DISCARD_MSG>()},
      {"a discard before the player count is known", Msg(GM_DISCARD, Words({0, 1, 0x153, 0})), 0, false,
       Dropped<DISCARD_MSG>()},
      {"an award for the whole table", Msg(GM_AWARD, Words({~0u, 0, 1, 2})), 4, true,
       Expect<AWARD_MSG>([](const AWARD_MSG& a) { return a.nSeat == -1 && a.nKind == 2; })},
      {"an award for seat -2", Msg(GM_AWARD, Words({0xFFFFFFFE, 0, 1, 2})), 4, false, Dropped<AWARD_MSG>()},
      {"a turn order past two players", Msg(GM_SEATING, Words({1, 2, 0, 0, 0, 0})), 2, false,
       Dropped<SEATING_MSG>()},
      {"a ready reply with banker 5", Msg(GM_READY_REPLY, Words({0, 1, 0, 0, 5, 1, 2, 3, 4, 9}), 1), 4, false,
       Dropped<READY_REPLY_MSG>()},
      {"a win from an unknown seat", Msg(GM_WIN_REPLY, Words({0, 6, 0x153, 0}), 1), 4, false,
       Dropped<WIN_REPLY_MSG>()},
      {"a hand result without a winner ignores its seats",
       Msg(GM_HAND_RESULT, Words({1, 99, 99}) + Bytes(GAME_HAND_RESULT_BODY - 12, 0)), 4, true,
       Expect<HAND_RESULT_MSG>([](const HAND_RESULT_MSG& r) { return !r.bWon && r.pKept; })},
      {"a won hand result from seat 9", Msg(GM_HAND_RESULT, Words({0, 9, 0}) + Bytes(GAME_HAND_RESULT_BODY - 12, 0)),
       4, false, Dropped<HAND_RESULT_MSG>()},
      {"a playing snapshot whose last discard has seat 7", Msg(GM_TABLE_SNAPSHOT, Snapshot(4, 7, 0x153, 0)), 4,
       false, Dropped<SNAPSHOT_MSG>()},
      {"a snapshot between hands keeps unread seats", Msg(GM_TABLE_SNAPSHOT, Snapshot(0, 7, 0x153, 0)), 4, true,
       Expect<SNAPSHOT_MSG>([](const SNAPSHOT_MSG& s) { return s.nBankerCountdown == 7; })},
      // Counts.
      {"a deal of 2^32-1 codes with three present", Msg(GM_DEAL, Words({0, 7, ~0u}) + Codes(0x101, 3)), 4, true,
       Expect<DEAL_MSG>([](const DEAL_MSG& d) { return d.nCount == 3 && d.anCodes[2] == 0x103; })},
      {"a deal of 25 codes keeps 20", Msg(GM_DEAL, Words({1, 7, 25}) + Codes(0x101, 25)), 4, true,
       Expect<DEAL_MSG>([](const DEAL_MSG& d) { return d.nDealer == 1 && d.nCount == 20 && d.anCodes[19] == 0x114; })},
      {"a watched hand with a huge count", Msg(GM_WATCHABLE_REPLY, Words({1, 1, 0x7FFFFFFF}) + Codes(0x201, 2), 1),
       4, true, Expect<WATCHED_HAND_MSG>([](const WATCHED_HAND_MSG& w) { return w.nCount == 2; })},
      {"hand codes with n = 0", Msg(GM_HAND_CODES, Words({0})), 4, true,
       Expect<HAND_CODES_MSG>([](const HAND_CODES_MSG& h) { return h.nCount == 0; })},
      {"hand codes whose new half is cut", Msg(GM_HAND_CODES, Words({3, 1, 2, 3, 11})), 4, true,
       Expect<HAND_CODES_MSG>(
           [](const HAND_CODES_MSG& h) { return h.nCount == 1 && h.anOld[0] == 1 && h.anNew[0] == 11; })},
      {"hand codes of a huge count", Msg(GM_HAND_CODES, Words({0xFFFFFFF0, 1, 2})), 4, true,
       Expect<HAND_CODES_MSG>([](const HAND_CODES_MSG& h) { return h.nCount == 0; })},
      {"a prop state of 2^31 props", Msg(GM_PROP_STATE, Words({1, 0x80000000, 5, 6})), 4, true,
       Expect<PROP_STATE_MSG>([](const PROP_STATE_MSG& p) { return p.nCount == 2 && p.anProp[1] == 6; })},
      {"a prop list of nine values keeps four", Msg(GM_PROP_LIST, Words({1, 2, 3, 4, 9}) + Bytes{'t', 'i', 'p', 0}),
       4, true, Expect<PROP_LIST_MSG>([](const PROP_LIST_MSG& p) { return p.nCount == 4 && p.tip == "tip"; })},
      {"a prop list with no tip", Msg(GM_PROP_LIST, Words({1, 2, 3, 4, 0})), 4, true,
       Expect<PROP_LIST_MSG>([](const PROP_LIST_MSG& p) { return p.nCount == 0 && p.tip.empty(); })},
      {"prop effects counting seven", Msg(GM_PROP_EFFECTS, Bytes(96, 1) + Words({7, 6, 0, 1})), 4, true,
       Expect<PROP_EFFECTS_MSG>([](const PROP_EFFECTS_MSG& p) { return p.anCount[0] == 6 && p.anCount[3] == 1; })},
      {"a snapshot whose last discard names no tile", Msg(GM_TABLE_SNAPSHOT, Snapshot(4, 1, 0x711, 48)), 4, true,
       Expect<SNAPSHOT_MSG>([](const SNAPSHOT_MSG& s) {
         // A last discard that names no tile is turned into 0 and does not cost the whole
         // snapshot. The codes at both ends, the first of the own hand and the last of the river,
         // must still be read.
         return s.nLastDiscard == 0 && s.anOwnHand[0] == 0x111 && s.anRiver[0][47] == 0x181;
       })},
      {"a snapshot counting 99 everywhere", Msg(GM_TABLE_SNAPSHOT, Snapshot(1, 0, 0, 99)), 4, true,
       Expect<SNAPSHOT_MSG>([](const SNAPSHOT_MSG& s) {
         // Each count is cut to the room of its own array: 99 becomes 20, 4, 48, 8 and 48. The
         // arrays keep their places whatever the counts say, so the codes behind them are still
         // found.
         return s.anHandCount[3] == 20 && s.anMeldCount[0] == 4 && s.anRiverCount[1] == 48 &&
                s.anFlowerCount[2] == 8 && s.anDimIndex[0] == 48 && s.anOwnHand[0] == 0x111 &&
                s.anRiver[0][47] == 0x181;
       })},
      {"a hand result with 21 tiles for a seat",
       Msg(GM_HAND_RESULT, Words({0, 1, 1, 0x153, 0, 0, 0, 0, 0, 0, 0, 0, 21}) + Bytes(GAME_HAND_RESULT_BODY - 52, 0)),
       4, true, Expect<HAND_RESULT_MSG>([](const HAND_RESULT_MSG& r) { return r.anTileCount[0] == 20; })},
      {"a hand result whose winning tile and a hand code name no tile",
       Msg(GM_HAND_RESULT, Words({0, 1, 1, 0x711, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}) + Codes(0x111, 1) +
                               Words({0xFFFF}) + Bytes(GAME_HAND_RESULT_BODY - 72, 0)),
       4, true, Expect<HAND_RESULT_MSG>([](const HAND_RESULT_MSG& r) {
         // The tile counts of the four seats come before the codes, and seat 0 counts 2. Its
         // second code, 0xFFFF, names no tile and becomes 0, but it keeps its slot and the count
         // stays 2; the winning tile 0x711 becomes 0 in the same way.
         return r.bWon && r.nWinTile == 0 && r.anTileCount[0] == 2 && r.anTiles[0][0] == 0x111 && r.anTiles[0][1] == 0;
       })},
      {"a wild tile whose indicator is no tile", Msg(GM_WILD_TILE, Words({1, 0, 0x711, 0, 0x32F})), 4, false,
       Dropped<WILD_TILE_MSG>()},
      {"a wild tile naming no tile", Msg(GM_WILD_TILE, Words({1, 0, 0x311, 0, 0x911})), 4, false,
       Dropped<WILD_TILE_MSG>()},
      {"an indicator without a wild tile", Msg(GM_WILD_TILE, Words({1, 0, 0x311, 0, 0xFFFF})), 4, true,
       Expect<WILD_TILE_MSG>([](const WILD_TILE_MSG& w) { return w.nIndicator == 0x311 && w.nWild == 0xFFFF; })},
      {"a win of code 0", Msg(GM_WIN_REPLY, Words({2, 1, 0, 1}), 1), 4, false, Dropped<WIN_REPLY_MSG>()},
      {"a refused win showing a code of no tile", Msg(GM_WIN_REPLY, Words({2, 2, 0x153, 0, 2, 100, 0x101, 0xD11}), 0),
       4, true, Expect<WIN_REPLY_MSG>([](const WIN_REPLY_MSG& w) {
         // A code that names no tile is shown as 0 in its place, so the codes around it do not
         // move and the count is unchanged.
         return w.nCount == 2 && w.anCodes[0] == 0x101 && w.anCodes[1] == 0;
       })},
      {"hand codes exchanging a tile for no tile", Msg(GM_HAND_CODES, Words({2, 0x111, 0x121, 0x131, 0xF11})), 4, false,
       Dropped<HAND_CODES_MSG>()},
      {"hand codes of code 0", Msg(GM_HAND_CODES, Words({1, 0, 0x131})), 4, false, Dropped<HAND_CODES_MSG>()},
      {"a prevalent wind of 4", Msg(GM_ROUND_WIND, Words({4})), 4, false, Dropped<ROUND_WIND_MSG>()},
      {"a prevalent wind of -1", Msg(GM_ROUND_WIND, Words({~0u})), 4, false, Dropped<ROUND_WIND_MSG>()},
      {"a refused win with a huge count", Msg(GM_WIN_REPLY, Words({2, 2, 0x153, 0, 1000, 3000}) + Codes(0x301, 4), 0),
       4, true, Expect<WIN_REPLY_MSG>([](const WIN_REPLY_MSG& w) { return w.nCount == 4 && w.nShowMs == 3000; })},
      {"a refused win without its hand", Msg(GM_WIN_REPLY, Words({2, 2, 0x153, 0}), 0), 4, false,
       Dropped<WIN_REPLY_MSG>()},
      {"an accepted win needs no hand", Msg(GM_WIN_REPLY, Words({2, 1, 0x153, 1}), 1), 4, true,
       Expect<WIN_REPLY_MSG>([](const WIN_REPLY_MSG& w) { return w.nStatus == 1 && w.nSource == 1; })},
      {"a use reply naming five steps takes none", Msg(GM_PROP_USE_REPLY, UseReply(1, 5, StepRecord(1, 1))), 4, true,
       Expect<PROP_USE_REPLY_MSG>([](const PROP_USE_REPLY_MSG& p) { return p.nSteps == 0; })},
      {"a use reply naming four steps holding two",
       Msg(GM_PROP_USE_REPLY, UseReply(1, 4, StepRecord(1, 9) + StepRecord(3, 2))), 4, true,
       Expect<PROP_USE_REPLY_MSG>([](const PROP_USE_REPLY_MSG& p) {
         // Four steps are named but only two records are present, so two are taken. The first
         // one's count of 9 is cut to the five selections a record has. A reply that names five
         // steps, in the case above, is left with none.
         return p.nSteps == 2 && p.steps[0].nCount == 5 && p.steps[1].nKind == 3 &&
                std::string(p.szUserId) == "alice";
       })},
      // Dice.
      {"no dice", Msg(GM_DICE, Words({0, 0, 0})), 4, false, Dropped<DICE_MSG>()},
      {"five dice", Msg(GM_DICE, Words({0, 0, 5, 1, 2, 3, 4, 5})), 4, false, Dropped<DICE_MSG>()},
      {"three dice with two faces", Msg(GM_DICE, Words({0, 0, 3, 1, 2})), 4, false, Dropped<DICE_MSG>()},
      {"two dice thrown with the flag", Msg(GM_DICE, Words({2, 1u << 27, 0x12, 5, 6, 77, 77})), 4, true,
       Expect<DICE_MSG>([](const DICE_MSG& d) {
         // Bit 27 of the second word is the throw flag. The body is seven words, 28 bytes, and two
         // dice need only five, so the words of 77 at the end must be ignored.
         return d.bThrowFlag && d.nCount == 2 && d.anFace[1] == 6 && d.nMsgSize == 28;
       })},
      // Set-up.
      {"a set-up of five players", Msg(GM_BASE_INFO, Words({0, 0, 5, 0, 0, 2, 3, 0, 56}) + Bytes(5 * 56, 0)), 4,
       false, Dropped<BASE_INFO_MSG>()},
      {"a set-up of one player", Msg(GM_BASE_INFO, Words({0, 0, 1, 0, 0, 2, 3, 0, 56}) + Bytes(56, 0)), 4, false,
       Dropped<BASE_INFO_MSG>()},
      {"a set-up with 55-byte records", Msg(GM_BASE_INFO, Words({0, 0, 2, 0, 0, 2, 3, 0, 55}) + Bytes(110, 0)), 4,
       false, Dropped<BASE_INFO_MSG>()},
      {"a set-up whose records run past the body",
       Msg(GM_BASE_INFO, Words({0, 0, 3, 0, 0, 2, 3, 0, 56}) + Bytes(2 * 56, 0)), 4, false, Dropped<BASE_INFO_MSG>()},
      {"a set-up with 57-byte records and ids without NUL",
       Msg(GM_BASE_INFO, Words({1, 0, 2, 0x1F, 0, 2, 3, 0, 57}) + Field(id20, 20) + Field("Bob", 20) +
                             Words({3, 1000, 5, 6}) + Bytes{0} + Field("carol", 20) + Field("Carol", 20) +
                             Words({4, 2000, 7, 8}) + Bytes{0}),
       0, true, Expect<BASE_INFO_MSG>([](const BASE_INFO_MSG& b) {
         // The distance between records comes from the message, not from the 56 bytes the view
         // knows: the second record starts at 36 + 57 = 93. A fixed step of 56 would put a zero
         // byte in front of "carol" and shift the numbers after it. A player count of 0 is fine
         // here, as the set-up is what brings it.
         return b.nPlayers == 2 && b.anInit[0] == 1 && std::string(b.players[0].szUserId) == std::string(19, 'A') &&
                b.players[0].nMoney == 1000 && std::string(b.players[1].szUserId) == "carol" &&
                b.players[1].nVoice == 4 && b.players[1].nKept == 8;
       })},
      {"a wall for three seats in a four-seat body", Msg(GM_BUILD_WALL, Words({0, 0, 17, 17, 17})), 4, false,
       Dropped<BUILD_WALL_MSG>()},
      {"a wall of 146 tiles", Msg(GM_BUILD_WALL, Words({0, 0, 19, 18, 18, 18})), 4, false, Dropped<BUILD_WALL_MSG>()},
      {"a wall of 2^32-1 stacks", Msg(GM_BUILD_WALL, Words({0, 0, ~0u, 18, 18, 18})), 4, false,
       Dropped<BUILD_WALL_MSG>()},
      {"a wall of every tile", Msg(GM_BUILD_WALL, Words({0, 0, 18, 18, 18, 18})), 4, true,
       Expect<BUILD_WALL_MSG>([](const BUILD_WALL_MSG& w) { return w.anStacks[3] == 18; })},
      {"a wall for three seats", Msg(GM_BUILD_WALL, Words({0, 0, 17, 16, 15})), 3, true,
       Expect<BUILD_WALL_MSG>([](const BUILD_WALL_MSG& w) { return w.anStacks[2] == 15 && w.anStacks[3] == 0; })},
      // Texts.
      {"a voice phrase whose id has no NUL", Msg(GM_VOICE_PHRASE, Words({1}) + Field(id20, 20) + Words({2, 3, 10001})),
       4, true, Expect<VOICE_PHRASE_MSG>([](const VOICE_PHRASE_MSG& v) {
         // The id takes its full 20 bytes of the message even though one letter is dropped, so the
         // words after it are still read from offset 24.
         return std::string(v.szUserId) == std::string(19, 'A') && v.nPhrase == 10001 && v.nScheme == 3;
       })},
      {"a notice whose text has no NUL", Msg(GM_TABLE_NOTICE, Words({8}) + Bytes{'h', 'i'}), 4, true,
       Expect<TABLE_NOTICE_MSG>([](const TABLE_NOTICE_MSG& n) { return n.bHasText && n.text == "hi"; })},
      {"a notice without a text", Msg(GM_TABLE_NOTICE, Words({2})), 4, true,
       Expect<TABLE_NOTICE_MSG>([](const TABLE_NOTICE_MSG& n) { return n.nCode == 2 && !n.bHasText; })},
      {"a pause notice without its length", Msg(GM_TABLE_NOTICE, Words({13})), 4, false, Dropped<TABLE_NOTICE_MSG>()},
      {"a pause notice", Msg(GM_TABLE_NOTICE, Words({13, 600})), 4, true,
       Expect<TABLE_NOTICE_MSG>([](const TABLE_NOTICE_MSG& n) { return n.nPauseMs == 600 && !n.bHasText; })},
      {"a platform notice whose text has no NUL", Msg(PM_NOTICE, Words({100}) + Bytes{'a', 'b'}), 4, true,
       Expect<NOTICE_MSG>([](const NOTICE_MSG& n) { return n.nValue == 100 && n.text == "ab"; })},
      {"prompts: one too long, one cut off by the body's end",
       Msg(GM_PROP_USE_REPLY, UseReply(0, 2, StepRecord(1, 1) + StepRecord(7, 1)) +
                                  Bytes(prompt300.begin(), prompt300.end()) + Bytes{0, 'n', 'o'}),
       4, true, Expect<PROP_USE_REPLY_MSG>([](const PROP_USE_REPLY_MSG& p) {
         // The first prompt is cut to 259 characters, yet the next one must start after the NUL
         // that ends all 300, not where the copy stopped. The second has no NUL and ends with the
         // body.
         return p.nSteps == 2 && std::string(p.aszPrompt[0]) == std::string(259, 'p') &&
                std::string(p.aszPrompt[1]) == "no";
       })},
      {"a prop result whose user id fills its field",
       Msg(GM_PROP_RESULT, Bytes(40, 'u') + Words({1, 2, 11005, 0, 1, 6, 1, 7, 8}), 1), 4, true,
       Expect<PROP_RESULT_MSG>([](const PROP_RESULT_MSG& p) {
         // The field is 40 bytes in the message but only 19 letters are kept. The numbers must be
         // read from offset 40, not from where the copied text ends.
         return std::string(p.szUserId) == std::string(19, 'u') && p.nProp == 11005 && p.anValue[1] == 8;
       })},
      {"a money notice with a text in GBK", Msg(PM_PLAYER_MONEY, Field("鲍勃", 20) + Words({500})), 4, true,
       Expect<PLAYER_MONEY_MSG>(
           [](const PLAYER_MONEY_MSG& p) { return std::string(p.szUserId) == "鲍勃" && p.nMoney == 500; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CQMMessage block = Block(c.msg);
    const size_t before = LogLines();
    // Stays empty for a dropped message, so the check on it below matters only for kept ones.
    std::string why;
    EXPECT_EQ(c.check(block, c.players, &why), c.kept);
    EXPECT_EQ(why, "");
    // Only drops have their log lines counted; a kept message with a count cut or a code cleared
    // is not held to a number.
    if (!c.kept) {
      EXPECT_EQ(LogLines(), before + 1) << "a dropped message gets one log line";
    }
  }
}

TEST(ProtocolView, TheTableRecordIsTheWholeMessage) {
  // The offsets below are within the body, so each lies 8 bytes further on in the whole message,
  // behind the id and the size.
  Bytes body(GAME_TABLE_INFO_BODY, 0);
  std::memcpy(&body[64], "table one", 9);
  const uint32_t flags = TABLE_FLAG_READY_AT_ONCE | TABLE_FLAG_DICE_QUEUE;
  std::memcpy(&body[128], &flags, 4);
  // These numbers are words with the lowest byte first, so setting one byte of a zeroed body is
  // enough for a small value.
  body[144] = 2;
  body[148] = 8;
  body[160] = 5;
  TABLE_INFO info;
  ASSERT_TRUE(Read(Msg(GM_TABLE_INFO, body), 4, &info));
  // The view must hold the message unchanged, header included: 172 bytes are the 8 of the header
  // and 164 of the body. Putting a field into the middle of TABLE_INFO or changing a width would
  // break this comparison.
  EXPECT_EQ(Bytes(reinterpret_cast<uint8_t*>(&info), reinterpret_cast<uint8_t*>(&info) + 172),
            Msg(GM_TABLE_INFO, body));
  EXPECT_EQ(info.nFlags, flags);
  EXPECT_EQ(info.nExtraTimeRequests, 2u);
  EXPECT_EQ(info.nMinFan, 8u);
  EXPECT_EQ(info.nChargeNumber, 5u);
  char title[65];
  // Nine letters were copied without a NUL; the zeros of the body behind them end the title.
  GetTableTitle(&info, title, sizeof title);
  EXPECT_STREQ(title, "table one");
}

}  // namespace
