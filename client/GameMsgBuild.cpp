/*
 * Turns typed arguments into whole outgoing messages held in a CMsgWriter. Messages made purely of
 * 32-bit words go through Words; those with a record or a text field append to a writer directly,
 * and records are copied byte for byte, so their layout is the wire layout. Arguments that a
 * builder refuses give a writer that is not Ok(), which the caller has to test before sending.
 */
#include "client/GameMsgBuild.h"

#include <cstring>

#include "base/LogFile.h"
#include "mahjong/MahJongObj.h"

// The records below go on the wire as they lie in memory.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "wire records are little-endian");

namespace {

// The list order is the wire order, and the words' count sets the body's length: the four words of
// a discard make 16 bytes.
CMsgWriter Words(uint32_t id, uint32_t status, std::initializer_list<uint32_t> words) {
  CMsgWriter w(id, status);
  for (uint32_t v : words) w.U32(v);
  return w;
}

// Copies a text into a fixed field the way the writer does: cut to
// width - 1 bytes on a character boundary, NUL, zeros.
void PutField(char* field, size_t width, const char* text) {
  // The scratch writer has room for a header and this one field, so the text starts right behind
  // the header and is copied from there.
  CMsgWriter w(0, 0, MSG_SHORT_HEADER + width);
  w.Text(text, width);
  std::memcpy(field, w.Data() + MSG_SHORT_HEADER, width);
}

}  // namespace

CMsgWriter BuildReady(uint32_t seat, uint32_t watchable, uint32_t fanVersion, uint32_t fanChecksum) {
  return Words(GM_READY, 0, {seat, watchable, 0, fanVersion, fanChecksum, GAME_CLIENT_REVISION});
}

CMsgWriter BuildWatchable(uint32_t seat, uint32_t watchable) {
  return Words(GM_WATCHABLE, 0, {seat, watchable});
}

CMsgWriter BuildHandResultReply(uint32_t seat, uint32_t advertWord) {
  return Words(GM_HAND_RESULT_REPLY, 1, {seat, advertWord});
}

CMsgWriter BuildMultiple(uint32_t seat, uint32_t index) { return Words(GM_MULTIPLE, 0, {seat, index, 0}); }

CMsgWriter BuildDealReply(uint32_t seat) { return Words(GM_DEAL_REPLY, 0, {seat}); }

CMsgWriter BuildPass(uint32_t seat, uint32_t serial) { return Words(GM_OPERATION_REPLY, 0, {seat, serial, 0}); }

CMsgWriter BuildShowFlower(uint32_t seat, uint32_t serial, TILE_CODE flower) {
  return Words(GM_SHOW_FLOWER, 0, {seat, serial, flower});
}

CMsgWriter BuildDiscard(uint32_t seat, uint32_t serial, TILE_CODE code) {
  return Words(GM_DISCARD, 0, {seat, serial, code, 0});
}

CMsgWriter BuildClaim(uint32_t id, uint32_t seat, uint32_t serial, TILE_CODE claimed, const TILE_CODE codes[3]) {
  if (id != GM_CHOW && id != GM_PUNG) {
    g_LogFile.Log("【BuildClaim】0x%X is neither a chow nor a pung", id);
    CMsgWriter refused(id, 0, 0);
    refused.U32(0);  // does not fit: the writer reports !Ok()
    return refused;
  }
  return Words(id, 0, {seat, serial, claimed, codes[0], codes[1], codes[2]});
}

uint32_t KongKindOf(int meldType, bool ownTurn) {
  // The meld type decides before the turn does: a concealed kong, the winds and the dragons keep
  // their kind whatever ownTurn says.
  switch (meldType) {
    case MELD_CONCEALED_KONG: return KONG_KIND_CONCEALED;
    case MELD_WIND_KONG: return KONG_KIND_WINDS;
    case MELD_DRAGON_SET: return KONG_KIND_DRAGONS;
    default: return ownTurn ? KONG_KIND_ADDED : KONG_KIND_EXPOSED;
  }
}

CMsgWriter BuildKong(uint32_t seat, uint32_t serial, int meldType, bool ownTurn, const TILE_CODE codes[4]) {
  return Words(GM_KONG, 0, {seat, serial, codes[0], KongKindOf(meldType, ownTurn), codes[0], codes[1], codes[2],
                            codes[3]});
}

void FillWinClaim(WIN_CLAIM_BODY* body, uint32_t seat, uint32_t serial, uint32_t sourceSeat, TILE_CODE winTile,
                  const FAN_RESULT* result) {
  // The record is sent as raw memory, so each byte needs a value, padding included. The early
  // return for a null result also relies on these zeros.
  std::memset(body, 0, sizeof *body);
  body->nSeat = seat;
  body->nSerial = serial;
  body->nSourceSeat = sourceSeat;
  body->nWinTile = winTile;
  if (!result) {
    body->nHandShape = -1;
    return;
  }
  body->nHandShape = result->nHandShape;
  body->nMeldCount = result->nMeldCount;
  body->nDeclaredMeldCount = result->nDeclaredMeldCount;
  // The copies below take their length from the body's arrays; were the result's arrays smaller,
  // they would read past them.
  static_assert(sizeof body->melds == sizeof result->melds, "six melds");
  static_assert(sizeof body->tiles == sizeof result->tiles, "17 tiles");
  std::memcpy(body->melds, result->melds, sizeof body->melds);
  std::memcpy(body->tiles, result->tiles, sizeof body->tiles);
}

CMsgWriter BuildWin(uint32_t seat, uint32_t serial, uint32_t sourceSeat, TILE_CODE winTile,
                    const FAN_RESULT* result) {
  WIN_CLAIM_BODY body;
  FillWinClaim(&body, seat, serial, sourceSeat, winTile, result);
  CMsgWriter w(GM_WIN);
  w.Bytes(&body, sizeof body);
  return w;
}

CMsgWriter BuildVoicePhrase(uint32_t seat, const char* userId, uint32_t variant, uint32_t phrase) {
  CMsgWriter w(GM_VOICE_PHRASE);
  w.U32(seat).Text(userId, GAME_USER_ID_WIDTH).U32(variant).U32(0).U32(phrase);
  return w;
}

CMsgWriter BuildPlayerOption(uint32_t seat, uint32_t code, uint32_t value) {
  return Words(GM_PLAYER_OPTION, 0, {seat, code, value});
}

CMsgWriter BuildExtraTimeRequest(uint32_t seat) { return Words(GM_EXTRA_TIME_REQUEST, 0, {seat}); }

CMsgWriter BuildRefresh() { return Words(GM_REFRESH, 0, {0, 0, 0}); }

PROP_MSG_BODY MakePropHead(uint32_t prop, uint64_t value, uint8_t seat, uint8_t seatOrFlag, const char* userId,
                           const char* userText2, uint32_t step) {
  PROP_MSG_BODY head;
  // Clears the fields and any padding, since BuildPropAction and BuildPropUse send the head as raw
  // bytes.
  std::memset(&head, 0, sizeof head);
  head.nProp = prop;
  // The value travels as two words, low half first: 0x100000002 becomes low 2 and high 1.
  head.nValueLow = static_cast<uint32_t>(value);
  head.nValueHigh = static_cast<uint32_t>(value >> 32);
  head.nSeat = seat;
  head.nSeatOrFlag = seatOrFlag;
  PutField(head.szUserId, sizeof head.szUserId, userId);
  PutField(head.szUserText2, sizeof head.szUserText2, userText2);
  head.nStep = step;
  return head;
}

CMsgWriter BuildPropAction(const PROP_MSG_BODY& head) {
  CMsgWriter w(PM_PROP_ACTION);
  w.Bytes(&head, sizeof head);
  return w;
}

CMsgWriter BuildPropUse(const PROP_MSG_BODY& head, const PROP_USE_STEP* steps, size_t n) {
  // A null pointer is accepted only with n = 0, which sends the head alone.
  if (n > GAME_PROP_STEPS || (n && !steps)) {
    g_LogFile.Log("【BuildPropUse】%u use steps refused", static_cast<unsigned>(n));
    CMsgWriter refused(GM_PROP_USE, 0, 0);
    refused.U32(0);
    return refused;
  }
  CMsgWriter w(GM_PROP_USE);
  w.Bytes(&head, sizeof head);
  if (n) w.Bytes(steps, n * sizeof *steps);
  return w;
}

CMsgWriter BuildQueryOptionsReply(uint32_t packedVersion, const SETTINGS_RECORD& settings) {
  CMsgWriter w(PM_QUERY_OPTIONS_REPLY, 1);
  // The leading word is the record's size from sizeof, so it follows a change of SETTINGS_RECORD
  // by itself.
  w.U32(sizeof(SETTINGS_RECORD)).U32(packedVersion).Bytes(&settings, sizeof settings);
  return w;
}

CMsgWriter BuildExchange(uint32_t amount, bool answersOffer) {
  // The mask keeps a large amount from setting the flag bit. An amount of 500 that answers an
  // offer is sent as 0x800001F4.
  return Words(PM_EXCHANGE, 0, {(amount & 0x7FFFFFFFu) | (answersOffer ? 0x80000000u : 0)});
}

CMsgWriter BuildCharge() { return CMsgWriter(PM_CHARGE); }

CMsgWriter BuildAutoPlay(uint16_t state, const char* userId) {
  CMsgWriter w(PM_AUTO_PLAY);
  // The two 16-bit values fill one word, so the user id starts at byte 4 of the body.
  w.U16(state).U16(0).Text(userId, GAME_USER_ID_WIDTH);
  return w;
}
