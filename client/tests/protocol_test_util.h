// Message bytes by hand for the protocol tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/QMMessage.h"
#include "client/GameMsgView.h"
#include "base/MsgHeader.h"

using Bytes = std::vector<uint8_t>;

// Lowest byte first, whatever the byte order of the host: 0x153 becomes 53 01 00 00. The message
// bodies made with Words depend on this.
inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// The list takes unsigned words only, and a negative constant in braces would not compile; the
// tests therefore write -1 as ~0u.
inline Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words) Put32(b, w);
  return b;
}

// Appends in place, which lets Msg add a body to its header. The two operands must be different
// vectors, because insert may not take its range from the vector it changes.
inline Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The left side is taken by value and serves as the result, so chains such as Words(...) +
// Field(...) + Words(...) leave their parts unchanged.
inline Bytes operator+(Bytes a, const Bytes& b) { return a += b; }

// A fixed-width text field: the bytes, then zeros to the width.
inline Bytes Field(const std::string& text, size_t width) {
  // A text longer than the width is cut by the resize, and one of exactly the width gets no NUL.
  // The tests use the second case, 20 letters in a 20-byte field, to see that a view ends the
  // string itself.
  Bytes b(text.begin(), text.end());
  b.resize(width, 0);
  return b;
}

// A whole message: the status word only for a reply id.
inline Bytes Msg(uint32_t id, const Bytes& body, uint32_t status = 0) {
  // The size word counts the body alone, not the header and not the status. A one-word body thus
  // makes 12 bytes in all: id, the size 4, and the word. A reply id puts the status in between and
  // makes it 16; for other ids the status argument has no effect.
  Bytes m;
  Put32(m, id);
  Put32(m, uint32_t(body.size()));
  if (id & MSG_REPLY_BIT) Put32(m, status);
  m += body;
  return m;
}

// The message in a block of its own exact size (so ASan sees a read past it).
inline CQMMessage Block(const Bytes& m) { return CQMMessage::Copy(m.data(), m.size()); }

// Runs the view of the message's id; false for a message it drops and for
// an id without a view.
template <typename VIEW>
bool ReadAs(const CQMMessage& m, int players) {
  VIEW* v = new VIEW();  // some views are kilobytes: not on a fuzzer's stack
  // Only kept or dropped is reported; the fields are thrown away with the view, so a caller that
  // wants to check values must call ReadGameMsg itself.
  const bool ok = ReadGameMsg(m, players, v);
  delete v;
  return ok;
}

// Picks the view by the id it is given, not by the one in the block. The view then compares the
// block's own id, so the caller must pass the matching one or the message is dropped.
inline bool ReadAnyView(uint32_t id, const CQMMessage& m, int players) {
  switch (id) {
    case GM_BASE_INFO: return ReadAs<BASE_INFO_MSG>(m, players);
    case GM_TABLE_INFO: return ReadAs<TABLE_INFO>(m, players);
    case GM_READY_REPLY: return ReadAs<READY_REPLY_MSG>(m, players);
    case GM_FAN_DATA: return ReadAs<FAN_DATA_MSG>(m, players);
    case GM_SEATING: return ReadAs<SEATING_MSG>(m, players);
    case GM_ROUND_WIND: return ReadAs<ROUND_WIND_MSG>(m, players);
    case GM_WATCHABLE_REPLY: return ReadAs<WATCHED_HAND_MSG>(m, players);
    case GM_HAND_RESULT: return ReadAs<HAND_RESULT_MSG>(m, players);
    case GM_QUIT_MODE: return ReadAs<QUIT_MODE_MSG>(m, players);
    case GM_MULTIPLE: return ReadAs<MULTIPLE_OFFER_MSG>(m, players);
    case GM_MULTIPLE_REPLY: return ReadAs<MULTIPLE_REPLY_MSG>(m, players);
    case GM_AWARD: return ReadAs<AWARD_MSG>(m, players);
    case GM_BUILD_WALL: return ReadAs<BUILD_WALL_MSG>(m, players);
    case GM_DICE: return ReadAs<DICE_MSG>(m, players);
    case GM_DEAL: return ReadAs<DEAL_MSG>(m, players);
    case GM_WILD_TILE: return ReadAs<WILD_TILE_MSG>(m, players);
    case GM_OPERATION: return ReadAs<OPERATION_MSG>(m, players);
    case GM_OPERATION_REPLY: return ReadAs<OPERATION_REPLY_MSG>(m, players);
    case GM_SHOW_FLOWER: return ReadAs<SHOW_FLOWER_MSG>(m, players);
    case GM_DISCARD: return ReadAs<DISCARD_MSG>(m, players);
    case GM_DRAW_TILE: return ReadAs<DRAW_TILE_MSG>(m, players);
    case GM_CALL: return ReadAs<CALL_MSG>(m, players);
    // Chow and pung share a view, as do the two switch messages further down; the view accepts
    // either id of its pair.
    case GM_CHOW:
    case GM_PUNG: return ReadAs<CLAIM_MSG>(m, players);
    case GM_KONG: return ReadAs<KONG_MSG>(m, players);
    case GM_WIN_REPLY: return ReadAs<WIN_REPLY_MSG>(m, players);
    case GM_TABLE_SNAPSHOT: return ReadAs<SNAPSHOT_MSG>(m, players);
    case GM_VOICE_PHRASE: return ReadAs<VOICE_PHRASE_MSG>(m, players);
    case GM_TABLE_NOTICE: return ReadAs<TABLE_NOTICE_MSG>(m, players);
    case GM_PLAYER_OPTION: return ReadAs<PLAYER_OPTION_MSG>(m, players);
    case GM_SEAT_EFFECT: return ReadAs<SEAT_EFFECT_MSG>(m, players);
    case GM_EXTRA_TIME_REPLY: return ReadAs<EXTRA_TIME_REPLY_MSG>(m, players);
    case GM_PROPS_ENABLE:
    case GM_FAN_HELPER: return ReadAs<SWITCH_MSG>(m, players);
    case GM_PROP_STATE: return ReadAs<PROP_STATE_MSG>(m, players);
    case GM_HAND_CODES: return ReadAs<HAND_CODES_MSG>(m, players);
    case GM_PROP_FIND_INFO: return ReadAs<PROP_FIND_INFO_MSG>(m, players);
    case GM_CALL_STATE: return ReadAs<CALL_STATE_MSG>(m, players);
    case GM_PROP_EFFECTS: return ReadAs<PROP_EFFECTS_MSG>(m, players);
    case GM_PROP_LIST: return ReadAs<PROP_LIST_MSG>(m, players);
    case GM_PROP_USE_REPLY: return ReadAs<PROP_USE_REPLY_MSG>(m, players);
    case GM_PROP_RESULT: return ReadAs<PROP_RESULT_MSG>(m, players);
    case PM_ADVERT: return ReadAs<ADVERT_MSG>(m, players);
    case PM_EXCHANGE_OFFER: return ReadAs<EXCHANGE_OFFER_MSG>(m, players);
    case PM_EXCHANGE_REPLY: return ReadAs<EXCHANGE_REPLY_MSG>(m, players);
    case PM_NOTICE: return ReadAs<NOTICE_MSG>(m, players);
    case PM_PLAYER_MONEY: return ReadAs<PLAYER_MONEY_MSG>(m, players);
    case PM_CHARGE_OFFER: return ReadAs<CHARGE_OFFER_MSG>(m, players);
    case PM_CHARGE_REPLY: return ReadAs<CHARGE_REPLY_MSG>(m, players);
    // An id without a view gives the same answer as a dropped message. The golden manifest test
    // relies on this to catch peer messages that have no case here.
    default: return false;
  }
}

// Every id that has a view.
inline std::vector<uint32_t> ViewedIds() {
  // This list and the switch in ReadAnyView must name the same ids. An id only listed here fails
  // the smallest-body test, since the switch answers false; an id only in the switch is never
  // tried by that test, and the fuzzer would replace it. Ids that share a view are listed
  // separately.
  const uint32_t ids[] = {
      GM_BASE_INFO, GM_TABLE_INFO, GM_READY_REPLY, GM_FAN_DATA, GM_SEATING, GM_ROUND_WIND, GM_WATCHABLE_REPLY,
      GM_HAND_RESULT, GM_QUIT_MODE, GM_MULTIPLE, GM_MULTIPLE_REPLY, GM_AWARD, GM_BUILD_WALL, GM_DICE, GM_DEAL,
      GM_WILD_TILE, GM_OPERATION, GM_OPERATION_REPLY, GM_SHOW_FLOWER, GM_DISCARD, GM_DRAW_TILE, GM_CALL, GM_CHOW,
      GM_PUNG, GM_KONG, GM_WIN_REPLY, GM_TABLE_SNAPSHOT, GM_VOICE_PHRASE, GM_TABLE_NOTICE, GM_PLAYER_OPTION,
      GM_SEAT_EFFECT, GM_EXTRA_TIME_REPLY, GM_PROPS_ENABLE, GM_PROP_STATE, GM_HAND_CODES, GM_PROP_FIND_INFO,
      GM_CALL_STATE, GM_FAN_HELPER, GM_PROP_EFFECTS, GM_PROP_LIST, GM_PROP_USE_REPLY, GM_PROP_RESULT, PM_ADVERT,
      PM_EXCHANGE_OFFER, PM_EXCHANGE_REPLY, PM_NOTICE, PM_PLAYER_MONEY, PM_CHARGE_OFFER, PM_CHARGE_REPLY};
  return std::vector<uint32_t>(std::begin(ids), std::end(ids));
}
