// Builders of every message the table client sends. Each answers the whole
// message (header and body) in a CMsgWriter; Data() and Size() go to the
// sender, Detach() gives a block of the connection's kind.
#pragma once

#include <cstdint>

#include "client/GameProtocol.h"
#include "mahjong/MahJongFan.h"
#include "base/MsgBody.h"

// GM_READY: seat, Watchable, 0, fan-list version and checksum, revision 1001.
CMsgWriter BuildReady(uint32_t seat, uint32_t watchable, uint32_t fanVersion, uint32_t fanChecksum);
// GM_WATCHABLE: seat, new Watchable value.
CMsgWriter BuildWatchable(uint32_t seat, uint32_t watchable);
// GM_HAND_RESULT_REPLY, status 1: seat, the shown advert record's word 1 (0 none).
CMsgWriter BuildHandResultReply(uint32_t seat, uint32_t advertWord);
// GM_MULTIPLE: seat, the chosen multiplier index, 0.
CMsgWriter BuildMultiple(uint32_t seat, uint32_t index);
// GM_DEAL_REPLY, status 0: seat.
CMsgWriter BuildDealReply(uint32_t seat);
// GM_OPERATION_REPLY, status 0: seat, serial, 0 (a pass).
CMsgWriter BuildPass(uint32_t seat, uint32_t serial);
// GM_SHOW_FLOWER: seat, serial, flower code.
CMsgWriter BuildShowFlower(uint32_t seat, uint32_t serial, TILE_CODE flower);
// GM_DISCARD: seat, serial, code, 0.
CMsgWriter BuildDiscard(uint32_t seat, uint32_t serial, TILE_CODE code);
// GM_CHOW or GM_PUNG (id): seat, serial, the claimed tile, the meld's three codes.
CMsgWriter BuildClaim(uint32_t id, uint32_t seat, uint32_t serial, TILE_CODE claimed, const TILE_CODE codes[3]);

// The kong kind sent for a chosen meld type: a concealed kong 1, the four
// winds 4, the three dragons 5, any other kong 2 in the own turn, else 0.
uint32_t KongKindOf(int meldType, bool ownTurn);
// GM_KONG: seat, serial, the kong's first code, its kind, its four codes.
CMsgWriter BuildKong(uint32_t seat, uint32_t serial, int meldType, bool ownTurn, const TILE_CODE codes[4]);

// GM_WIN from the judge's result, or with -1 in word 4 and zeros after it
// when the judge found no win (result null).
CMsgWriter BuildWin(uint32_t seat, uint32_t serial, uint32_t sourceSeat, TILE_CODE winTile,
                    const FAN_RESULT* result);
// The GM_WIN body of the same arguments, as a record.
void FillWinClaim(WIN_CLAIM_BODY* body, uint32_t seat, uint32_t serial, uint32_t sourceSeat,
                  TILE_CODE winTile, const FAN_RESULT* result);

// GM_VOICE_PHRASE: seat, user id (char[20]), voice variant, 0, phrase.
CMsgWriter BuildVoicePhrase(uint32_t seat, const char* userId, uint32_t variant, uint32_t phrase);
// GM_PLAYER_OPTION: seat, option code, value.
CMsgWriter BuildPlayerOption(uint32_t seat, uint32_t code, uint32_t value);
// GM_EXTRA_TIME_REQUEST: seat.
CMsgWriter BuildExtraTimeRequest(uint32_t seat);
// GM_REFRESH: 12 zero bytes.
CMsgWriter BuildRefresh();

// PM_PROP_ACTION: the 64-byte head of a prop-service event, step 0.
CMsgWriter BuildPropAction(const PROP_MSG_BODY& head);
// GM_PROP_USE: the head and n use steps (at most four; more are refused:
// the writer is returned not Ok()).
CMsgWriter BuildPropUse(const PROP_MSG_BODY& head, const PROP_USE_STEP* steps, size_t n);
// The head of a prop message: prop, 64-bit value, seat, the flag byte (or
// the seat again), the two user texts cut to their fields, the step.
PROP_MSG_BODY MakePropHead(uint32_t prop, uint64_t value, uint8_t seat, uint8_t seatOrFlag,
                           const char* userId, const char* userText2, uint32_t step);

// PM_QUERY_OPTIONS_REPLY, status 1: 292, the packed version, the settings.
CMsgWriter BuildQueryOptionsReply(uint32_t packedVersion, const SETTINGS_RECORD& settings);
// PM_EXCHANGE: the amount in bits 0-30, bit 31 when answering an offer.
CMsgWriter BuildExchange(uint32_t amount, bool answersOffer);
// PM_CHARGE: an empty body.
CMsgWriter BuildCharge();
// PM_AUTO_PLAY: u16 state, u16 0, the own user id in char[20].
CMsgWriter BuildAutoPlay(uint16_t state, const char* userId);
