// The bytes of every message the client sends.
#include <gtest/gtest.h>

#include <cstring>

#include "client/GameMsgBuild.h"
#include "protocol_test_util.h"

namespace {

// Messages are built from fixed arguments and compared byte for byte with expectations put
// together by hand, so a moved, widened or reordered field fails. Of turns a builder's writer into
// bytes and also checks Ok, the flag by which a builder reports refused arguments. One table
// covers the plain messages; separate tests follow the values that are derived, namely cut texts,
// the kong kind, the words of a win and the packed version. Offsets into a message start with 8,
// the length of its header.
Bytes Of(const CMsgWriter& w) {
  EXPECT_TRUE(w.Ok());
  return Bytes(w.Data(), w.Data() + w.Size());
}

// Low byte first, so U16s(2, 0) gives 02 00 00 00.
Bytes U16s(uint16_t a, uint16_t b) { return Bytes{uint8_t(a), uint8_t(a >> 8), uint8_t(b), uint8_t(b >> 8)}; }

const TILE_CODE CHOW[3] = {0x112, 0x122, 0x132};
const TILE_CODE PUNG[3] = {0x341, 0x342, 0x343};
const TILE_CODE KONG[4] = {0x201, 0x202, 0x203, 0x204};

// Selections that are not given become -1, not 0, and the step goes out as seven words: kind,
// count and five selections. The list may hold five values at most, since the first loop has no
// bound of its own.
PROP_USE_STEP Step(uint32_t kind, uint32_t count, std::initializer_list<int32_t> sel) {
  PROP_USE_STEP s;
  s.nKind = kind;
  s.nCount = count;
  size_t i = 0;
  for (int32_t v : sel) s.anSelection[i++] = v;
  for (; i < 5; ++i) s.anSelection[i] = -1;
  return s;
}

TEST(ProtocolBuild, EveryClientMessageHasItsGoldenBytes) {
  // The 64-bit value is chosen with different halves, 5 high and 4 low, so that swapped halves
  // would show; it is sent low half first.
  const PROP_MSG_BODY action = MakePropHead(11001, 0x0000000500000004ull, 1, 0x80, "alice", "second", 0);
  const PROP_MSG_BODY use = MakePropHead(11004, 0x1122334455667788ull, 2, 2, "alice", "", 1);
  const PROP_USE_STEP steps[2] = {Step(1, 1, {3}), Step(3, 2, {0x153, 0x211})};
  SETTINGS_RECORD settings;
  // The record is compared as raw bytes, so the unset fields and the rest of the path buffer have
  // to be zero.
  std::memset(&settings, 0, sizeof settings);
  settings.Watchable = 1;
  std::strcpy(settings.SnapshotPath, "C:\\VEKO\\snapshot");
  settings.ShowFlash = 1;
  // The zero word after 11001 puts the 64-bit value at offset 8, and the two zero bytes after the
  // texts bring the last word to offset 60, which makes a head of 64 bytes.
  const Bytes propHead = Words({11001, 0, 4, 5}) + Bytes{1, 0x80} + Field("alice", 20) + Field("second", 20) +
                         Bytes{0, 0} + Words({0});
  const Bytes useHead = Words({11004, 0, 0x55667788, 0x11223344}) + Bytes{2, 2} + Field("alice", 20) +
                        Field("", 20) + Bytes{0, 0} + Words({1});
  // Each ~0u is a selection of -1; the first step has four unused ones, the second three.
  const Bytes stepBytes = Words({1, 1, 3, ~0u, ~0u, ~0u, ~0u, 3, 2, 0x153, 0x211, ~0u, ~0u, ~0u});
  // The lengths add up to 12 + 260 + 20 = 292, the size that the options reply announces in its
  // first word.
  Bytes settingsBytes = Words({1, 0, 0}) + Field("C:\\VEKO\\snapshot", 260) + Words({0, 0, 0, 0, 1});

  // Some expected words are derived. Exchange sets the top bit when answering an offer, so 1234
  // (0x4D2) becomes 0x800004D2; otherwise that bit is masked off, and 0x80000010 is sent as 0x10,
  // so a number can't pass for an answer. Version part 260 wraps to 4, giving 0x01020304.
  const struct {
    const char* name;
    CMsgWriter built;
    Bytes expected;
  } cases[] = {
      {"ready", BuildReady(1, 1, 3, 0xDEADBEEF), Msg(0xB003, Words({1, 1, 0, 3, 0xDEADBEEF, 1001}))},
      {"watchable", BuildWatchable(2, 1), Msg(0xB007, Words({2, 1}))},
      {"hand result reply", BuildHandResultReply(0, 77), Msg(0x8000B008, Words({0, 77}), 1)},
      {"multiple", BuildMultiple(3, 2), Msg(0xB00A, Words({3, 2, 0}))},
      {"deal reply", BuildDealReply(1), Msg(0x8000B012, Words({1}), 0)},
      {"pass", BuildPass(2, 9), Msg(0x8000B014, Words({2, 9, 0}), 0)},
      {"show flower", BuildShowFlower(0, 4, 0x501), Msg(0xB015, Words({0, 4, 0x501}))},
      {"discard", BuildDiscard(0, 5, 0x153), Msg(0xB016, Words({0, 5, 0x153, 0}))},
      {"chow", BuildClaim(GM_CHOW, 0, 6, 0x122, CHOW), Msg(0xB019, Words({0, 6, 0x122, 0x112, 0x122, 0x132}))},
      {"pung", BuildClaim(GM_PUNG, 1, 7, 0x341, PUNG), Msg(0xB01A, Words({1, 7, 0x341, 0x341, 0x342, 0x343}))},
      {"kong", BuildKong(0, 8, MELD_KONG, true, KONG),
       Msg(0xB01B, Words({0, 8, 0x201, 2, 0x201, 0x202, 0x203, 0x204}))},
      {"voice phrase", BuildVoicePhrase(1, "小明", 2, 10003),
       Msg(0xB020, Words({1}) + Field("小明", 20) + Words({2, 0, 10003}))},
      {"player option", BuildPlayerOption(0, 3, 7), Msg(0xB022, Words({0, 3, 7}))},
      {"extra time", BuildExtraTimeRequest(2), Msg(0xB032, Words({2}))},
      {"refresh", BuildRefresh(), Msg(0xB090, Words({0, 0, 0}))},
      {"prop action", BuildPropAction(action), Msg(0x2110, propHead)},
      {"prop use", BuildPropUse(use, steps, 2), Msg(0xB094, useHead + stepBytes)},
      {"prop use without steps", BuildPropUse(use, nullptr, 0), Msg(0xB094, useHead)},
      {"options reply", BuildQueryOptionsReply(PackFileVersion(1, 2, 3, 260), settings),
       Msg(0x8000023A, Words({292, 0x01020304}) + settingsBytes, 1)},
      {"exchange answering an offer", BuildExchange(1234, true), Msg(0x23C, Words({0x800004D2}))},
      {"exchange keeps 31 bits", BuildExchange(0x80000010, false), Msg(0x23C, Words({0x10}))},
      {"charge", BuildCharge(), Msg(0x242, {})},
      {"auto play", BuildAutoPlay(2, "alice"), Msg(0x21B, U16s(2, 0) + Field("alice", 20))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Of(c.built), c.expected);
  }
}

TEST(ProtocolBuild, FixedWidthTextsAreCutOnACharacterBoundary) {
  // 19 bytes of room: nine double-byte characters and no half of the tenth.
  const std::string ten = "一二三四五六七八九十";
  const Bytes m = Of(BuildVoicePhrase(0, ten.c_str(), 0, 1));
  // The text starts at 12, after the 8-byte header and one word, and its field is filled up to 20
  // bytes with zeros.
  EXPECT_EQ(Bytes(m.begin() + 12, m.begin() + 32), Field(ten.substr(0, 18), 20));
  const PROP_MSG_BODY head = MakePropHead(1, 0, 0, 0, "abcdefghijklmnopqrstuvwxyz", ten.c_str(), 0);
  EXPECT_EQ(std::string(head.szUserId), "abcdefghijklmnopqrs");
  EXPECT_EQ(std::string(head.szUserText2), ten.substr(0, 18));
}

TEST(ProtocolBuild, KongKindFollowsTheMeldTypeAndTheTurn) {
  // Concealed kong, wind kong and dragon set have kinds of their own; for the other types listed
  // the turn decides, 2 inside it and 0 outside. A pung therefore gives 2 in the own turn, just as
  // a kong does.
  const struct {
    int meldType;
    bool ownTurn;
    uint32_t kind;
  } cases[] = {
      {MELD_CONCEALED_KONG, true, 1}, {MELD_CONCEALED_KONG, false, 1}, {MELD_WIND_KONG, true, 4},
      {MELD_WIND_KONG, false, 4},     {MELD_DRAGON_SET, false, 5},     {MELD_KONG, true, 2},
      {MELD_KONG, false, 0},          {MELD_PUNG, true, 2},            {MELD_NONE, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.meldType << (c.ownTurn ? " own turn" : " outside it"));
    EXPECT_EQ(KongKindOf(c.meldType, c.ownTurn), c.kind);
    const Bytes m = Of(BuildKong(0, 1, c.meldType, c.ownTurn, KONG));
    // The kind is the fourth word of the body, so changing BuildKong's field order breaks this
    // even when KongKindOf is right.
    EXPECT_EQ(LoadLE32(&m[8 + 12]), c.kind);
  }
}

TEST(ProtocolBuild, WinClaimTakesTheJudgeResultWords) {
  FAN_RESULT fan;
  int32_t* w = reinterpret_cast<int32_t*>(&fan);
  // Each word holds 1000 plus its index, so a value in the message tells which word of the result
  // it was copied from. The loop needs a FAN_RESULT of at least 290 words.
  for (int i = 0; i < 290; ++i) w[i] = 1000 + i;
  const Bytes m = Of(BuildWin(1, 42, 3, 0x153, &fan));
  ASSERT_EQ(m.size(), 8u + 544);
  auto word = [&](int i) { return int32_t(LoadLE32(&m[8 + 4 * i])); };
  EXPECT_EQ(LoadLE32(&m[0]), GM_WIN);
  EXPECT_EQ(word(0), 1);
  EXPECT_EQ(word(1), 42);
  EXPECT_EQ(word(2), 3);
  EXPECT_EQ(word(3), 0x153);
  EXPECT_EQ(word(4), 1000 + 129);
  EXPECT_EQ(word(5), 1000 + 259);
  EXPECT_EQ(word(6), 1000 + 288);
  // The two runs are contiguous in the source: body words 7 to 84 take result words 130 to 207,
  // and 85 to 135 take 208 to 258. The last one ends the body at 136 words, or 544 bytes.
  for (int i = 7; i <= 84; ++i) EXPECT_EQ(word(i), 1000 + 130 + (i - 7)) << "word " << i;
  for (int i = 85; i <= 135; ++i) EXPECT_EQ(word(i), 1000 + 208 + (i - 85)) << "word " << i;

  // No win found: -1 in word 4 and nothing of an evaluation after it.
  const Bytes none = Of(BuildWin(1, 42, 3, 0x153, nullptr));
  // The length stays the same without a result, so a reader can rely on one fixed size for both
  // cases.
  ASSERT_EQ(none.size(), 8u + 544);
  EXPECT_EQ(LoadLE32(&none[8 + 16]), 0xFFFFFFFFu);
  EXPECT_EQ(Bytes(none.begin() + 8 + 20, none.end()), Bytes(544 - 20, 0));
}

TEST(ProtocolBuild, RefusedArgumentsGiveAWriterThatIsNotOk) {
  const PROP_USE_STEP steps[5] = {};
  EXPECT_FALSE(BuildPropUse(PROP_MSG_BODY(), steps, 5).Ok());
  // BuildClaim takes chow and pung with three tiles; a kong needs a kind and a fourth tile and
  // goes through BuildKong.
  EXPECT_FALSE(BuildClaim(GM_KONG, 0, 0, 0, CHOW).Ok());
}

TEST(ProtocolBuild, VersionPacksEachPartModulo256AndTheTitleIsBounded) {
  EXPECT_EQ(PackFileVersion(2, 6, 0, 13), 0x0206000Du);
  // 257 wraps to 1 and 511 to 255 without carrying into the neighbouring part.
  EXPECT_EQ(PackFileVersion(257, 0, 511, 1), 0x0100FF01u);

  TABLE_INFO info;
  // With no NUL anywhere in the record, only the 64-character limit can stop the copy.
  std::memset(&info, 'x', sizeof info);  // a title without its NUL
  char title[80];
  GetTableTitle(&info, title, sizeof title);
  EXPECT_EQ(std::string(title), std::string(64, 'x'));
  // Here the buffer is the tighter limit: 10 bytes leave 9 characters and the NUL.
  GetTableTitle(&info, title, 10);
  EXPECT_EQ(std::string(title), std::string(9, 'x'));
}

}  // namespace
