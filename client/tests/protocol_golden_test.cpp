// Cross-check with the scripted peer, written apart from the client from
// the protocol alone: what the peer writes reads in the views here with the
// values it put in, and what the builders here write goes to files that the
// peer's strict parsers read (its test tests/test_game_native_golden.py).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "client/GameMsgBuild.h"
#include "client/GameMsgView.h"
#include "mahjong/MahJongObj.h"
#include "protocol_test_util.h"
#include "tests/support/golden_files.h"

namespace {

// The peer's message of that name, read by the view VIEW.
template <typename VIEW>
VIEW* Peer(const char* name, int players = 4) {
  const Bytes m = ReadFile(BinaryDir() + "/peer-golden-game/" + name + ".bin");
  // The checks here are EXPECT, not ASSERT, because gtest's ASSERT macros return without a value
  // and cannot stand in a function that returns one. A missing file or a refused message is
  // therefore reported under its name, and the caller still gets a view it can use.
  EXPECT_FALSE(m.empty()) << "no golden file " << name;
  // The block is a local and ends with this function, while the view lives on in the caller. Tests
  // may therefore use only values the view holds itself, not anything that refers back into the
  // message bytes.
  const CQMMessage block = Block(m);
  // A fresh view for each call, on the heap; the caller owns it, and PEER hands it straight to an
  // Owned that deletes it.
  VIEW* v = new VIEW();
  EXPECT_TRUE(ReadGameMsg(block, players, v)) << name;
  return v;
}

// A view read from a peer file; the tests look only at its fields.
template <typename VIEW>
struct Owned {
  // Takes over the pointer that Peer allocated. One Owned belongs to one view, and PEER builds it
  // in place from the raw pointer, so the view stays valid until the end of the test that declared
  // it.
  explicit Owned(VIEW* v) : p(v) {}
  ~Owned() { delete p; }
  VIEW* operator->() { return p; }
  VIEW& operator*() { return *p; }
  VIEW* p;
};
// The name does two jobs: it is the C++ variable and, turned into a string, the file name.
// PEER(SEATING_MSG, seating, 3) becomes Owned<SEATING_MSG> seating(Peer<SEATING_MSG>("seating",
// 3)). Renaming a variable thus changes the file that is read. With no third argument the ##
// swallows the comma, and Peer's default of four players applies.
#define PEER(type, name, ...) Owned<type> name(Peer<type>(#name, ##__VA_ARGS__))

// The hand the peer puts into its messages. The deal is compared with all 14 codes, the snapshot
// with the first 13, so the order matters as well as the values.
const TILE_CODE DEAL[14] = {0x101, 0x111, 0x121, 0x131, 0x141, 0x151, 0x161,
                             0x171, 0x181, 0x201, 0x211, 0x221, 0x231, 0x241};

TEST(PeerGameGolden, SetUpTableAndReadyRead) {
  // The set-up brings its own player count, here 3, so the default of four passed by PEER does not
  // decide nPlayers. Index 2 of anInit is not compared; in the set-ups that protocol_view_test.cpp
  // writes by hand, the third word is the player count.
  PEER(BASE_INFO_MSG, base_info);
  EXPECT_EQ(base_info->nPlayers, 3);
  EXPECT_EQ(base_info->anInit[0], 2);
  EXPECT_EQ(base_info->anInit[1], 7);
  EXPECT_EQ(base_info->anInit[3], 0x3F);
  EXPECT_EQ(base_info->anInit[4], 8);
  EXPECT_EQ(base_info->anInit[5], 2);
  EXPECT_EQ(base_info->anInit[6], 3);
  EXPECT_EQ(base_info->anInit[7], 1);
  // EXPECT_STREQ compares bytes, so this pins the text encoding too: the name must arrive as the
  // same bytes the compiler makes of this literal.
  EXPECT_STREQ(base_info->players[1].szUserId, "鲍勃");
  EXPECT_STREQ(base_info->players[2].szName, "卡萝尔");
  EXPECT_EQ(base_info->players[2].nVoice, 3);
  EXPECT_EQ(base_info->players[2].nMoney, 3000);
  EXPECT_EQ(base_info->players[2].nBalance2, 30);
  EXPECT_EQ(base_info->players[2].nKept, 31);

  PEER(TABLE_INFO, table_info);
  // Room for 64 bytes of title and a closing NUL. The hand-made record in protocol_view_test.cpp
  // has the title at body offset 64 and the flags at 128, which leaves 64 bytes between them.
  char title[65];
  GetTableTitle(&*table_info, title, sizeof title);
  EXPECT_STREQ(title, "第一桌");
  EXPECT_EQ(table_info->nMsgId, GM_TABLE_INFO);
  // Four separate bits (0x200, 0x40, 0x4 and 0x2) are set, so a word read at the wrong width or
  // offset is unlikely to match.
  EXPECT_EQ(table_info->nFlags, 0x246u);
  EXPECT_EQ(table_info->nTableOption, 1u);
  EXPECT_EQ(table_info->nInfo[0], 3u);
  EXPECT_EQ(table_info->nInfo[1], 4u);
  EXPECT_EQ(table_info->nExtraTimeRequests, 2u);
  EXPECT_EQ(table_info->nMinFan, 8u);
  EXPECT_EQ(table_info->nChargeNumber, 5u);

  PEER(READY_REPLY_MSG, ready_reply);
  EXPECT_EQ(ready_reply->nSeat, 1);
  EXPECT_EQ(ready_reply->nVoice, 2);
  EXPECT_EQ(ready_reply->nWatchable, 1u);
  EXPECT_EQ(ready_reply->nKept, 9);
  EXPECT_EQ(ready_reply->nBanker, 0);
  EXPECT_EQ(ready_reply->anCounters[0], 5);
  EXPECT_EQ(ready_reply->anCounters[3], 8);
  EXPECT_EQ(ready_reply->nBankerCountdown, 10);

  PEER(FAN_DATA_MSG, fan_data);
  EXPECT_EQ(fan_data->nVersion, 3);
  EXPECT_EQ(fan_data->nChecksum, 0x1234);
  // Read for three players, where 2 is the highest seat there is. The player count matters to this
  // view: with two players it drops an order that names seat 2.
  PEER(SEATING_MSG, seating, 3);
  EXPECT_EQ(seating->anOrder[0], 2);
  EXPECT_EQ(seating->anOrder[2], 1);
  EXPECT_EQ(seating->nBanker, 2);
  EXPECT_EQ(seating->nClaimMask, 0x0F0F0F0Fu);
  PEER(ROUND_WIND_MSG, round_wind);
  EXPECT_EQ(round_wind->nWind, 2);
  PEER(WATCHED_HAND_MSG, watchable_reply);
  EXPECT_EQ(watchable_reply->nSeat, 2);
  // ASSERT, since slot 13 means something only when 14 codes were read; a shorter hand ends the
  // test here instead of adding a misleading second failure.
  ASSERT_EQ(watchable_reply->nCount, 14u);
  EXPECT_EQ(watchable_reply->anCodes[13], 0x241u);
  PEER(QUIT_MODE_MSG, quit_mode);
  EXPECT_EQ(quit_mode->anFlag[0], 0);
  EXPECT_EQ(quit_mode->anFlag[1], 1);
}

TEST(PeerGameGolden, WallDiceDealAndTheTurnRead) {
  // The wall message has one stack count for each seat, so its length depends on the player count.
  // This file was written for three seats; read for four, it would be too short and the view would
  // drop it.
  PEER(BUILD_WALL_MSG, build_wall, 3);
  EXPECT_EQ(build_wall->anStacks[0], 18);
  EXPECT_EQ(build_wall->anStacks[2], 17);
  PEER(DICE_MSG, dice);
  EXPECT_EQ(dice->nSeat, 1);
  EXPECT_TRUE(dice->bThrowFlag);
  EXPECT_EQ(dice->nCount, 2);
  EXPECT_EQ(dice->anFace[0], 3);
  EXPECT_EQ(dice->anFace[1], 5);
  PEER(DEAL_MSG, deal);
  EXPECT_EQ(deal->nDealer, 0);
  EXPECT_EQ(deal->nDice, 8);
  ASSERT_EQ(deal->nCount, 14u);
  // Compares the whole hand at once, byte for byte, which works because anCodes holds elements of
  // the same type size as DEAL. The ASSERT above makes sure that all 14 slots were filled.
  EXPECT_EQ(0, std::memcmp(deal->anCodes, DEAL, sizeof DEAL));
  PEER(WILD_TILE_MSG, wild_tile);
  EXPECT_TRUE(wild_tile->bFromFront);
  EXPECT_EQ(wild_tile->nSkip, 3);
  EXPECT_EQ(wild_tile->nIndicator, 0x251u);
  EXPECT_EQ(wild_tile->nWild, 0x261u);
  PEER(OPERATION_MSG, operation);
  EXPECT_EQ(operation->nSerial, 11u);
  EXPECT_EQ(operation->nFlags, OP_OWN_TURN | OP_WIN);
  EXPECT_EQ(operation->nTurnSeconds, 15);
  PEER(OPERATION_REPLY_MSG, operation_settled);
  EXPECT_EQ(operation_settled->nSerial, 11u);
  // The settled operations are a mask, so one reply can name several at once, here two.
  EXPECT_EQ(operation_settled->nSettled, OP_PUNG | OP_KONG);
  PEER(SHOW_FLOWER_MSG, show_flower);
  EXPECT_EQ(show_flower->nSeat, 2);
  EXPECT_EQ(show_flower->nFlower, 0x501u);
  PEER(DISCARD_MSG, discard);
  EXPECT_EQ(discard->nSeat, 1);
  EXPECT_EQ(discard->nSerial, 13u);
  EXPECT_EQ(discard->nCode, 0x153u);
  EXPECT_EQ(discard->nFlag, 1u);
  PEER(DRAW_TILE_MSG, draw_tile);
  EXPECT_EQ(draw_tile->nKind, 4);
  EXPECT_FALSE(draw_tile->bFromFront);
  EXPECT_EQ(draw_tile->nSkip, 2);
  EXPECT_EQ(draw_tile->nCode, 0x2A1u);
  PEER(CALL_MSG, call);
  EXPECT_EQ(call->nSeat, 1);
  EXPECT_EQ(call->nDiscard, 0x181u);
  EXPECT_EQ(call->nWinRestriction, 2);
  EXPECT_EQ(call->nKongPermission, 1);
  EXPECT_EQ(call->nReadyState, 3);
  EXPECT_EQ(call->nDiscardFlag, 1u);
  PEER(CLAIM_MSG, chow);
  // One view serves both the chow and the pung, and nId is what tells them apart afterwards. That
  // is why the id is checked for each of the two files.
  EXPECT_EQ(chow->nId, GM_CHOW);
  EXPECT_EQ(chow->nClaimed, 0x122u);
  EXPECT_EQ(chow->anCodes[2], 0x132u);
  PEER(CLAIM_MSG, pung);
  EXPECT_EQ(pung->nId, GM_PUNG);
  EXPECT_EQ(pung->nSerial, 15u);
  PEER(KONG_MSG, kong);
  EXPECT_EQ(kong->nKind, uint32_t(KONG_KIND_ADDED));
  EXPECT_EQ(kong->anCodes[3], 0x204u);
  // The two win replies share a view but not a layout. An accepted win (status 1) needs no hand; a
  // refused one (status 0) must carry the number of codes, the time to show them and the codes
  // themselves, which the checks on win_refused cover.
  PEER(WIN_REPLY_MSG, win_accepted);
  EXPECT_EQ(win_accepted->nStatus, 1u);
  EXPECT_EQ(win_accepted->nWinner, 2);
  EXPECT_EQ(win_accepted->nSource, 2);
  EXPECT_EQ(win_accepted->nFlags, 0x21u);
  PEER(WIN_REPLY_MSG, win_refused);
  EXPECT_EQ(win_refused->nStatus, 0u);
  EXPECT_EQ(win_refused->nShowMs, 3000);
  ASSERT_EQ(win_refused->nCount, 5u);
  EXPECT_EQ(win_refused->anCodes[4], 0x141u);
}

TEST(PeerGameGolden, HandResultAndSnapshotRead) {
  PEER(HAND_RESULT_MSG, hand_result);
  EXPECT_TRUE(hand_result->bWon);
  EXPECT_EQ(hand_result->nWinner, 2);
  EXPECT_EQ(hand_result->nSource, 1);
  EXPECT_EQ(hand_result->nWinTile, 0x153u);
  // A loss must come through as a negative number, so this would fail if the word were read as
  // unsigned.
  EXPECT_EQ(hand_result->anScoreDelta[1], -16);
  EXPECT_EQ(hand_result->anMoney[2], 3024);
  EXPECT_EQ(hand_result->anTileCount[0], 4u);
  EXPECT_EQ(hand_result->anTileCount[2], 14u);
  EXPECT_EQ(hand_result->anTiles[2][13], 0x241u);
  EXPECT_EQ(hand_result->nTimerCount, 1);
  EXPECT_EQ(hand_result->nWaitSeconds, 15);
  // The fan result is looked at as 290 plain words. Word i holds 3 i + 1, so word 0 is 1 and word
  // 289 is 868; no two words are equal, and a skipped, shifted or swapped word shows at its index.
  // The ASSERT stops at the first wrong word, as a shift would otherwise fail hundreds of times.
  const int32_t* fan = reinterpret_cast<const int32_t*>(&hand_result->fan);
  for (int i = 0; i < 290; ++i) ASSERT_EQ(fan[i], 3 * i + 1) << "FAN_RESULT word " << i;
  PEER(HAND_RESULT_MSG, hand_result_draw);
  // A hand without a winner uses the same view. The wait time must still be read from it, though
  // the winner and source seats then have no meaning.
  EXPECT_FALSE(hand_result_draw->bWon);
  EXPECT_EQ(hand_result_draw->nWaitSeconds, 9);

  PEER(SNAPSHOT_MSG, snapshot);
  const SNAPSHOT_MSG& s = *snapshot;
  // Phase 4 is one in which the view checks the seat of the last discard: the view tests drop a
  // phase 4 snapshot with seat 7 there but keep a phase 0 one.
  EXPECT_EQ(s.nPhase, 4);
  EXPECT_EQ(s.anCounters[0], 5);
  EXPECT_EQ(s.anCounters[3], 8);
  EXPECT_EQ(s.nWallSize, 136);
  EXPECT_EQ(s.nTableValue, 9);
  EXPECT_EQ(s.nLastDiscardSeat, 2);
  EXPECT_EQ(s.nLastDiscard, 0x153u);
  EXPECT_EQ(s.nLastKongSeat, 1);
  EXPECT_EQ(s.nLastKong, 0x201u);
  EXPECT_EQ(s.nDealer, 2);
  EXPECT_EQ(s.nDice, 11);
  EXPECT_EQ(s.anWallStacks[3], 13);
  EXPECT_EQ(s.nIndicator, 0x251u);
  EXPECT_EQ(s.nWild, 0x261u);
  EXPECT_EQ(s.anPlayerFlags[3], 64);
  EXPECT_EQ(s.anReadyState[2], 2);
  EXPECT_EQ(s.anFirstTurn[0], 1);
  EXPECT_EQ(s.nOwnWatchable, 1u);
  EXPECT_EQ(s.nOwnRequestsLeft, 2);
  EXPECT_EQ(s.nOwnWinRestriction, 3);
  EXPECT_EQ(s.nOwnKongPermission, 1);
  EXPECT_EQ(s.anHandCount[2], 7u);
  // Only 13 codes of 4 bytes each are compared, 52 bytes in all, and the slot after them must read
  // 0, so no stray word follows the hand.
  EXPECT_EQ(0, std::memcmp(s.anOwnHand, DEAL, 13 * 4));
  EXPECT_EQ(s.anOwnHand[13], 0u);
  EXPECT_EQ(s.anMeldCount[1], 1u);
  EXPECT_EQ(s.anMeldCount[2], 2u);
  // Melds are indexed by seat, then by place. Seat 1 has one and seat 2 has two, so [2][1] also
  // shows that the second meld of a seat is found.
  EXPECT_EQ(s.melds[1][0].nType, 4);
  EXPECT_EQ(s.melds[1][0].tiles[3].nCode, 0x204);
  EXPECT_EQ(s.melds[2][1].nType, 2);
  EXPECT_EQ(s.melds[2][1].tiles[0].nCode, 0x341);
  // The suit and rank are the first two hex digits of the code: 0x341 gives suit 3 and rank 4.
  EXPECT_EQ(s.melds[2][1].tiles[0].nSuit, 3);
  EXPECT_EQ(s.melds[2][1].tiles[0].nRank, 4);
  EXPECT_EQ(s.anRiverCount[0], 48u);
  // The river of seat 0 is full at 48 codes, so index 47 is its last slot and proves that the
  // whole row is read.
  EXPECT_EQ(s.anRiver[0][47], 0x32Fu);
  EXPECT_EQ(s.anRiverCount[2], 2u);
  EXPECT_EQ(s.anRiver[2][1], 0x153u);
  EXPECT_EQ(s.anFlowerCount[3], 2u);
  EXPECT_EQ(s.anFlowers[3][1], 0x511u);
  EXPECT_EQ(s.anScore[1], -50);
  EXPECT_EQ(s.anKept[0][0], 1);
  EXPECT_EQ(s.anKept[2][3], 12);
  EXPECT_EQ(s.anDimIndex[2], 5u);
  EXPECT_EQ(s.claims[2][0].nCode, 0x122u);
  EXPECT_EQ(s.claims[2][0].nFromSeat, 1);
  EXPECT_EQ(s.claims[2][1].nFromSeat, 0);
  EXPECT_EQ(s.nBankerCountdown, 15);
}

TEST(PeerGameGolden, NoticesPropsAndPlatformMessagesRead) {
  PEER(MULTIPLE_OFFER_MSG, multiple_offer);
  EXPECT_EQ(multiple_offer->nHighest, 3u);
  EXPECT_EQ(multiple_offer->nCurrent, 1u);
  EXPECT_EQ(multiple_offer->nBase, 2u);
  EXPECT_EQ(multiple_offer->nSeconds, 10);
  PEER(MULTIPLE_REPLY_MSG, multiple_reply);
  EXPECT_EQ(multiple_reply->anShift[3], 3u);
  EXPECT_EQ(multiple_reply->nBase, 2u);
  PEER(AWARD_MSG, award);
  // Seat -1 is a value the award view accepts, for the whole table; other numbers outside the
  // table's seats, such as -2, are dropped.
  EXPECT_EQ(award->nSeat, -1);
  EXPECT_EQ(award->nWord1, 5);
  EXPECT_EQ(award->nFlag, 1);
  EXPECT_EQ(award->nKind, 0);
  PEER(VOICE_PHRASE_MSG, voice_phrase);
  EXPECT_EQ(voice_phrase->nSeat, 2);
  EXPECT_STREQ(voice_phrase->szUserId, "鲍勃");
  EXPECT_EQ(voice_phrase->nVariant, 1);
  EXPECT_EQ(voice_phrase->nScheme, 3u);
  EXPECT_EQ(voice_phrase->nPhrase, 10002u);
  PEER(TABLE_NOTICE_MSG, notice_chat);
  // The notice code decides what follows it: a chat notice carries a text, a pause notice a length
  // in nPauseMs.
  EXPECT_EQ(notice_chat->nCode, NOTICE_CHAT);
  EXPECT_EQ(notice_chat->text, "你好");
  PEER(TABLE_NOTICE_MSG, notice_pause);
  EXPECT_EQ(notice_pause->nPauseMs, 600u);
  PEER(PLAYER_OPTION_MSG, player_option);
  EXPECT_EQ(player_option->nSeat, 2);
  EXPECT_EQ(player_option->nCode, 3u);
  EXPECT_EQ(player_option->nValue, 5u);
  PEER(SEAT_EFFECT_MSG, seat_effect);
  EXPECT_EQ(seat_effect->nCode, 7);
  PEER(EXTRA_TIME_REPLY_MSG, extra_time_reply);
  EXPECT_EQ(extra_time_reply->nStatus, 1u);
  EXPECT_EQ(extra_time_reply->nSeconds, 15);
  EXPECT_EQ(extra_time_reply->nRequestsLeft, 2);
  PEER(SWITCH_MSG, props_enable);
  EXPECT_TRUE(props_enable->bOn);
  PEER(SWITCH_MSG, fan_helper);
  // Two messages share SWITCH_MSG, one read as on and one as off, so a flag stuck at either value
  // would fail.
  EXPECT_EQ(fan_helper->nId, GM_FAN_HELPER);
  EXPECT_FALSE(fan_helper->bOn);
  PEER(PROP_STATE_MSG, prop_state);
  ASSERT_EQ(prop_state->nCount, 3u);
  EXPECT_EQ(prop_state->anProp[2], 11005u);
  PEER(HAND_CODES_MSG, hand_codes);
  ASSERT_EQ(hand_codes->nCount, 2u);
  // The message holds first all the old codes and then all the new ones, so anOld[1] and anNew[0]
  // are neighbours there. Checking both sides of that border shows that the halves are split at
  // the right place.
  EXPECT_EQ(hand_codes->anOld[1], 0x112u);
  EXPECT_EQ(hand_codes->anNew[0], 0x113u);
  EXPECT_EQ(hand_codes->anNew[1], 0x114u);
  PEER(PROP_FIND_INFO_MSG, prop_find_info);
  EXPECT_EQ(prop_find_info->nTileValue, 0x152);
  EXPECT_EQ(prop_find_info->anSeatNumber[3], 4);
  EXPECT_EQ(prop_find_info->nOwnNumber, 9);
  PEER(CALL_STATE_MSG, call_state);
  EXPECT_EQ(call_state->nSeat, 1);
  EXPECT_EQ(call_state->nDeclared, 1);
  PEER(PROP_EFFECTS_MSG, prop_effects);
  EXPECT_EQ(prop_effects->anCount[0], 1u);
  EXPECT_EQ(prop_effects->anCount[2], 2u);
  EXPECT_EQ(prop_effects->anProp[2][1], 11003u);
  PEER(PROP_LIST_MSG, prop_list);
  ASSERT_EQ(prop_list->nCount, 2u);
  EXPECT_EQ(prop_list->anValue[1], 11002u);
  EXPECT_EQ(prop_list->tip, "道具提示");
  PEER(PROP_USE_REPLY_MSG, prop_use_reply);
  EXPECT_EQ(prop_use_reply->nProp, 11004u);
  EXPECT_EQ(prop_use_reply->nParamLow, 1u);
  EXPECT_EQ(prop_use_reply->nParamHigh, 2u);
  EXPECT_EQ(prop_use_reply->nStepKind, 0);
  EXPECT_EQ(prop_use_reply->nSeconds, 30);
  EXPECT_STREQ(prop_use_reply->szUserId, "alice");
  ASSERT_EQ(prop_use_reply->nSteps, 2u);
  EXPECT_EQ(prop_use_reply->steps[0].nKind, 1u);
  EXPECT_EQ(prop_use_reply->steps[0].anSelection[0], 3);
  EXPECT_EQ(prop_use_reply->steps[1].nCount, 2u);
  EXPECT_EQ(prop_use_reply->steps[1].anSelection[1], 0x211);
  // A step has five selection slots whatever its count. This one counts 2, and the slots after
  // those read -1.
  EXPECT_EQ(prop_use_reply->steps[1].anSelection[2], -1);
  EXPECT_STREQ(prop_use_reply->aszPrompt[0], "选一家");
  EXPECT_STREQ(prop_use_reply->aszPrompt[1], "选两张牌");
  PEER(PROP_RESULT_MSG, prop_result);
  EXPECT_STREQ(prop_result->szUserId, "bob");
  EXPECT_EQ(prop_result->nIconSeat, 1);
  EXPECT_EQ(prop_result->nEffectSeat, 2);
  EXPECT_EQ(prop_result->nProp, 11005u);
  EXPECT_EQ(prop_result->nResult, 1);
  EXPECT_EQ(prop_result->nReasons, 6u);
  EXPECT_EQ(prop_result->nEffectCount, 1);
  EXPECT_EQ(prop_result->anValue[1], 8);

  PEER(ADVERT_MSG, advert);
  EXPECT_EQ(advert->nKind, 2000110);
  PEER(EXCHANGE_OFFER_MSG, exchange_offer);
  EXPECT_EQ(exchange_offer->nMinimum, 100);
  EXPECT_EQ(exchange_offer->nRate, 1000);
  PEER(EXCHANGE_REPLY_MSG, exchange_reply);
  EXPECT_EQ(exchange_reply->nStatus, 2u);
  EXPECT_STREQ(exchange_reply->szUserId, "alice");
  EXPECT_EQ(exchange_reply->nMoney, 5000);
  EXPECT_EQ(exchange_reply->nBalance2, 6);
  PEER(NOTICE_MSG, notice);
  EXPECT_EQ(notice->nValue, 100);
  EXPECT_EQ(notice->text, "兑换");
  PEER(PLAYER_MONEY_MSG, player_money);
  EXPECT_STREQ(player_money->szUserId, "鲍勃");
  EXPECT_EQ(player_money->nMoney, 777);
  PEER(CHARGE_OFFER_MSG, charge_offer);
  EXPECT_EQ(charge_offer->anAmount[1], 200u);
  EXPECT_EQ(charge_offer->anCount[0], 10);
  EXPECT_EQ(charge_offer->anCount[2], 3);
  EXPECT_EQ(charge_offer->nSelector, 0);
  PEER(CHARGE_REPLY_MSG, charge_reply);
  EXPECT_EQ(charge_reply->nStatus, 0u);
  EXPECT_STREQ(charge_reply->szUserId, "alice");
  EXPECT_EQ(charge_reply->anCount[0], 5);
  EXPECT_EQ(charge_reply->anCount[1], 6);
  EXPECT_EQ(charge_reply->nMoney, 999);
  EXPECT_EQ(charge_reply->nCount3, 7);
  EXPECT_EQ(charge_reply->nSelector, 1);
}

TEST(PeerGameGolden, EveryPeerMessageHasAViewThatTakesIt) {
  std::ifstream manifest(BinaryDir() + "/peer-golden-game/manifest.txt");  // NAME COUNT a line
  // Without the manifest the loop below would have nothing to read, so the test ends here.
  ASSERT_TRUE(manifest);
  std::string name;
  size_t count;
  size_t n = 0;
  while (manifest >> name >> count) {
    ++n;
    const Bytes m = ReadFile(BinaryDir() + "/peer-golden-game/" + name + ".bin");
    ASSERT_EQ(count, 1u);
    // Eight bytes are the id and the size word; the id is loaded from the raw bytes below, before
    // a view has checked the length.
    ASSERT_GE(m.size(), 8u);
    const CQMMessage block = Block(m);
    // ReadAnyView answers false for a dropped message and also for an id missing from its switch,
    // so a message added on the peer's side fails here until it has a view.
    EXPECT_TRUE(ReadAnyView(LoadLE32(m.data()), block, 3)) << name;  // the set-up has three
  }
  // The loop ends quietly at the first line it cannot parse. This lower bound keeps an empty or
  // cut manifest from passing with little or nothing tested.
  EXPECT_GT(n, 40u);
}

// Puts one built message into a file that the peer's test reads. A failed ASSERT leaves only this
// function, so the remaining messages are still written and checked.
void Write(const std::string& name, const CMsgWriter& w) {
  ASSERT_TRUE(w.Ok()) << name;
  const std::string dir = BinaryDir() + "/native-golden-game";
  // The result is ignored because the folder already exists from the second call on.
  mkdir(dir.c_str(), 0755);
  std::ofstream out(dir + "/" + name + ".bin", std::ios::binary);
  out.write(reinterpret_cast<const char*>(w.Data()), std::streamsize(w.Size()));
}

TEST(PeerGameGolden, ClientMessagesForThePeer) {
  // The chow is a run of ranks 1, 2 and 3 in suit 1, claimed below by its middle tile. The pung
  // and the kong repeat one suit and rank, and only the last digit of the code tells their tiles
  // apart.
  const TILE_CODE chow[3] = {0x112, 0x122, 0x132};
  const TILE_CODE pung[3] = {0x341, 0x342, 0x343};
  const TILE_CODE kong[4] = {0x201, 0x202, 0x203, 0x204};
  Write("watchable", BuildWatchable(1, 1));
  Write("hand_result_reply", BuildHandResultReply(1, 77));
  Write("multiple", BuildMultiple(1, 2));
  Write("deal_reply", BuildDealReply(1));
  Write("pass", BuildPass(1, 9));
  Write("show_flower", BuildShowFlower(1, 4, 0x501));
  Write("discard", BuildDiscard(1, 5, 0x153));
  Write("chow", BuildClaim(GM_CHOW, 1, 6, 0x122, chow));
  Write("pung", BuildClaim(GM_PUNG, 1, 7, 0x341, pung));
  Write("kong", BuildKong(1, 8, MELD_CONCEALED_KONG, false, kong));
  Write("voice_phrase", BuildVoicePhrase(1, "鲍勃", 2, 10003));
  Write("player_option", BuildPlayerOption(1, 3, 2));
  Write("extra_time", BuildExtraTimeRequest(1));
  Write("refresh", BuildRefresh());
  // The two halves of the 64-bit value differ (5 above, 4 below), so the peer would notice them
  // written in the wrong order. The next prop message goes further, with eight different bytes.
  Write("prop_action", BuildPropAction(MakePropHead(11001, 0x0000000500000004ull, 1, 0x80, "alice", "二号", 0)));
  // A step is a kind, a count and five selections; slots beyond the count are filled with -1, the
  // form the peer's own steps have when read above.
  PROP_USE_STEP steps[2] = {{1, 1, {3, -1, -1, -1, -1}}, {3, 2, {0x153, 0x211, -1, -1, -1}}};
  Write("prop_use", BuildPropUse(MakePropHead(11004, 0x1122334455667788ull, 2, 2, "alice", "", 1), steps, 2));
  SETTINGS_RECORD settings;
  // The record is cleared first, so fields not set below, and the rest of the path field after its
  // text, are written as zeros and the file is the same on each run.
  std::memset(&settings, 0, sizeof settings);
  settings.Watchable = 1;
  settings.EnableSound = 1;
  std::strcpy(settings.SnapshotPath, "C:\\VEKO\\截图");
  settings.ThemeSound = 1;
  settings.Language = 3;
  settings.ShowItemTip = 1;
  Write("options_reply", BuildQueryOptionsReply(PackFileVersion(1, 2, 3, 4), settings));
  Write("exchange", BuildExchange(1234, true));
  Write("charge", BuildCharge());
  Write("auto_play", BuildAutoPlay(2, "alice"));

  // The win claims: one from a result whose word i is 3 i + 1, one without a win.
  FAN_RESULT fan;
  // The same pattern the peer uses in its hand result, in the other direction. It fills all 290
  // words, so no part of the record is sent uninitialised.
  int32_t* w = reinterpret_cast<int32_t*>(&fan);
  for (int i = 0; i < 290; ++i) w[i] = 3 * i + 1;
  Write("win", BuildWin(1, 10, 2, 0x153, &fan));
  // A null result is how the builder is told that there is no win to describe.
  Write("win_none", BuildWin(1, 11, 1, 0x161, nullptr));
}

}  // namespace
