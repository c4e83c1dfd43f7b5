// Strict views of every message the server sends to the table client.
//
// Each view is one overload of ReadGameMsg: it checks that the message has
// the view's id, that the body holds every field of its layout (a longer
// body is fine), that every seat lies on the table (0 to players - 1) and
// that the fixed records fit; it clamps counts to both the body and the
// field's capacity and reads texts only within their field or the body.
// A message that fails is logged once (QMLogBadBody) and the call answers
// false, leaving *out cleared; a count that had to be cut is logged and the
// message kept. The body is read only within the message's own size, whatever
// its header says. Pointers in a view point into the message, valid while it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/QMMessage.h"
#include "client/GameProtocol.h"
#include "mahjong/MahJongFan.h"
#include "mahjong/MahJongPlayer.h"

// GM_BASE_INFO: the first eight words of the model's set-up record, then
// one record per player in seat order.
struct BASE_INFO_MSG {
  int32_t anInit[8];        // game type, kept, player count, tile set, kept, deal pattern
  uint32_t nRecordSize;     // at least 56
  int nPlayers;             // 2 to 4
  PLAYER_INFO players[GAME_MAX_PLAYERS];
};

// GM_TABLE_INFO is kept whole as TABLE_INFO (GameProtocol.h).

struct READY_REPLY_MSG {
  int nSeat;
  int32_t nVoice;
  uint32_t nWatchable;
  int32_t nKept;
  int nBanker;
  int32_t anCounters[4];    // hand number first
  int32_t nBankerCountdown;
};

struct FAN_DATA_MSG {
  int32_t nVersion;
  int32_t nChecksum;
  const uint8_t* pData;     // the new fan-list file
  size_t nLength;
};

struct SEATING_MSG {
  int anOrder[GAME_MAX_PLAYERS];  // turn-order position of seats 0 .. players - 1
  int nBanker;
  uint32_t nClaimMask;
};

struct ROUND_WIND_MSG {
  int32_t nWind;
};

// GM_WATCHABLE_REPLY: a watched player's hand.
struct WATCHED_HAND_MSG {
  int nSeat;
  uint32_t nWatchable;
  size_t nCount;
  TILE_CODE anCodes[GAME_HAND_CAPACITY];
};

struct HAND_RESULT_MSG {
  bool bWon;                // a player won
  int nWinner;              // seats checked only when a player won
  int nSource;
  TILE_CODE nWinTile;
  int32_t anScoreDelta[4];
  int32_t anMoney[4];
  size_t anTileCount[4];
  TILE_CODE anTiles[4][GAME_HAND_CAPACITY];
  int32_t nTimerCount;
  int32_t nWaitSeconds;
  FAN_RESULT fan;
  const uint8_t* pKept;     // the first GAME_HAND_RESULT_KEPT bytes of the message
};

struct QUIT_MODE_MSG {
  int32_t anFlag[2];
};

// GM_MULTIPLE from the server: the multiplier offer.
struct MULTIPLE_OFFER_MSG {
  uint32_t nHighest;        // highest allowed multiplier index
  uint32_t nCurrent;
  uint32_t nBase;
  int32_t nSeconds;
};

struct MULTIPLE_REPLY_MSG {
  uint32_t anShift[4];
  uint32_t nBase;
};

struct AWARD_MSG {
  int nSeat;                // -1: the whole table
  int32_t nWord1;
  int32_t nFlag;
  int32_t nKind;
};

struct BUILD_WALL_MSG {
  int32_t anStacks[GAME_MAX_PLAYERS];
};

struct DICE_MSG {
  int nSeat;
  bool bThrowFlag;          // word 1 bit 27
  int nCount;               // 1 to 4
  int32_t anFace[GAME_MAX_DICE];
  size_t nMsgSize;          // header + the words of this throw: what a queue slot keeps
};

// GM_DEAL: the own deal codes from word 3, at most 20.
struct DEAL_MSG {
  int nDealer;
  int32_t nDice;
  size_t nCount;
  TILE_CODE anCodes[GAME_HAND_CAPACITY];
};

struct WILD_TILE_MSG {
  bool bFromFront;
  int32_t nSkip;
  TILE_CODE nIndicator;
  TILE_CODE nWild;
};

struct OPERATION_MSG {
  int nSeat;
  uint32_t nSerial;
  uint32_t nFlags;          // OP_*
  int32_t nTurnSeconds;
};

// GM_OPERATION_REPLY from the server: which operation kinds are settled.
struct OPERATION_REPLY_MSG {
  uint32_t nStatus;
  uint32_t nSerial;
  uint32_t nSettled;
};

struct SHOW_FLOWER_MSG {
  int nSeat;
  uint32_t nSerial;
  TILE_CODE nFlower;
};

struct DISCARD_MSG {
  int nSeat;
  uint32_t nSerial;
  TILE_CODE nCode;
  uint32_t nFlag;           // 1: the ready-hand discard, face down
};

struct DRAW_TILE_MSG {
  int nSeat;
  int32_t nKind;            // 1 normal, 4 replacement after a kong
  bool bFromFront;
  int32_t nSkip;
  TILE_CODE nCode;
};

struct CALL_MSG {
  int nSeat;
  TILE_CODE nDiscard;       // 0: none
  int32_t nWinRestriction;
  int32_t nKongPermission;
  int32_t nReadyState;
  uint32_t nDiscardFlag;
};

// GM_CHOW and GM_PUNG.
struct CLAIM_MSG {
  uint32_t nId;
  int nSeat;
  uint32_t nSerial;
  TILE_CODE nClaimed;
  TILE_CODE anCodes[3];
};

struct KONG_MSG {
  int nSeat;
  uint32_t nSerial;
  TILE_CODE nCode;
  uint32_t nKind;           // KONG_KIND_*
  TILE_CODE anCodes[4];
};

struct WIN_REPLY_MSG {
  uint32_t nStatus;         // nonzero: accepted
  int nWinner;
  int nSource;
  TILE_CODE nWinTile;
  uint32_t nFlags;
  // A refused claim: the claimant's hand and how long it is shown.
  size_t nCount;
  int32_t nShowMs;
  TILE_CODE anCodes[GAME_HAND_CAPACITY];
};

struct SNAPSHOT_CLAIM {
  TILE_CODE nCode;
  int32_t nFromSeat;
};

// GM_TABLE_SNAPSHOT: the whole table. Seats that the phase reads are
// checked: the dealer in phases 1 and 4, the last discard's and the last
// kong's seat in phase 4 when they name a tile.
struct SNAPSHOT_MSG {
  int32_t nPhase;
  int32_t anCounters[4];
  int32_t nWallSize;
  int32_t nTableValue;
  int32_t nLastDiscardSeat;
  TILE_CODE nLastDiscard;
  int32_t nLastKongSeat;
  TILE_CODE nLastKong;
  int32_t nDealer;
  int32_t nDice;
  int32_t anWallStacks[4];
  TILE_CODE nIndicator;
  TILE_CODE nWild;
  int32_t anPlayerFlags[4];
  int32_t anReadyState[4];
  int32_t anFirstTurn[4];
  uint32_t nOwnWatchable;
  int32_t nOwnRequestsLeft;
  int32_t nOwnWinRestriction;
  int32_t nOwnKongPermission;
  size_t anHandCount[4];
  TILE_CODE anOwnHand[GAME_HAND_CAPACITY];
  size_t anMeldCount[4];
  MELD_INFO melds[4][GAME_MELD_CAPACITY];
  size_t anRiverCount[4];
  TILE_CODE anRiver[4][GAME_RIVER_CAPACITY];
  size_t anFlowerCount[4];
  TILE_CODE anFlowers[4][GAME_FLOWER_CAPACITY];
  int32_t anScore[4];
  int32_t anKept[3][4];
  size_t anDimIndex[4];
  SNAPSHOT_CLAIM claims[4][GAME_CLAIM_PAIRS];
  int32_t nBankerCountdown;
};

struct VOICE_PHRASE_MSG {
  int nSeat;
  char szUserId[GAME_USER_ID_WIDTH];
  int32_t nVariant;
  uint32_t nScheme;
  uint32_t nPhrase;
};

// GM_TABLE_NOTICE: a code with a text, or for NOTICE_PAUSE a word.
struct TABLE_NOTICE_MSG {
  int32_t nCode;
  bool bHasText;
  std::string text;
  uint32_t nPauseMs;
};

struct PLAYER_OPTION_MSG {
  int nSeat;
  uint32_t nCode;
  uint32_t nValue;
};

struct SEAT_EFFECT_MSG {
  int nSeat;
  int32_t nCode;
};

struct EXTRA_TIME_REPLY_MSG {
  uint32_t nStatus;         // nonzero: granted
  int nSeat;
  int32_t nSeconds;
  int32_t nRequestsLeft;
};

// GM_PROPS_ENABLE and GM_FAN_HELPER.
struct SWITCH_MSG {
  uint32_t nId;
  bool bOn;
};

struct PROP_STATE_MSG {
  int32_t nState;
  size_t nCount;
  uint32_t anProp[GAME_PROP_STATE_CAPACITY];
};

// GM_HAND_CODES: n old codes, then n new ones.
struct HAND_CODES_MSG {
  size_t nCount;
  TILE_CODE anOld[GAME_HAND_CAPACITY];
  TILE_CODE anNew[GAME_HAND_CAPACITY];
};

struct PROP_FIND_INFO_MSG {
  int32_t nTileValue;
  int32_t anSeatNumber[4];
  int32_t nOwnNumber;
};

struct CALL_STATE_MSG {
  int nSeat;
  int32_t nFlag;
  int32_t nDeclared;
};

struct PROP_EFFECTS_MSG {
  uint32_t anProp[4][GAME_PROP_EFFECTS_PER_SEAT];
  size_t anCount[4];
};

struct PROP_LIST_MSG {
  uint32_t anValue[GAME_PROP_LIST_CAPACITY];
  size_t nCount;
  std::string tip;
};

struct PROP_USE_REPLY_MSG {
  uint32_t nProp;
  uint32_t nParamLow;
  uint32_t nParamHigh;
  int32_t nStepKind;        // 1 confirmation, 3 draw choice, 0 steps with prompts
  int32_t nSeconds;
  char szUserId[GAME_USER_ID_WIDTH];
  size_t nSteps;            // 0 to 4
  PROP_USE_STEP steps[GAME_PROP_STEPS];
  char aszPrompt[GAME_PROP_STEPS][GAME_PROP_PROMPT_MAX + 1];
};

// GM_PROP_RESULT. Its two seats matter only for some props; check them
// with IsTableSeat where they are used.
struct PROP_RESULT_MSG {
  char szUserId[GAME_USER_ID_WIDTH];
  int32_t nIconSeat;
  int32_t nEffectSeat;
  uint32_t nProp;
  int32_t nSuppress;
  int32_t nResult;
  uint32_t nReasons;
  int32_t nEffectCount;
  int32_t anValue[2];
};

struct ADVERT_MSG {
  int32_t nKind;
};

struct EXCHANGE_OFFER_MSG {
  int32_t nMinimum;
  int32_t nRate;            // 0: no offer
};

struct EXCHANGE_REPLY_MSG {
  uint32_t nStatus;         // 1 or 2: done
  char szUserId[GAME_USER_ID_WIDTH];
  int32_t nMoney;
  int32_t nBalance2;
};

// PM_NOTICE.
struct NOTICE_MSG {
  int32_t nValue;
  bool bHasText;
  std::string text;
};

struct PLAYER_MONEY_MSG {
  char szUserId[GAME_USER_ID_WIDTH];
  int32_t nMoney;
};

struct CHARGE_OFFER_MSG {
  uint32_t anAmount[2];
  uint16_t anCount[3];
  uint16_t nSelector;
};

struct CHARGE_REPLY_MSG {
  uint32_t nStatus;         // 0: done
  char szUserId[GAME_USER_ID_WIDTH];
  uint16_t anCount[2];      // at 28 and 30
  int32_t nMoney;
  uint16_t nCount3;         // at 40
  uint16_t nSelector;       // at 42
};

bool ReadGameMsg(const CQMMessage& msg, int players, BASE_INFO_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, TABLE_INFO* out);
bool ReadGameMsg(const CQMMessage& msg, int players, READY_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, FAN_DATA_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, SEATING_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, ROUND_WIND_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, WATCHED_HAND_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, HAND_RESULT_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, QUIT_MODE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, MULTIPLE_OFFER_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, MULTIPLE_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, AWARD_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, BUILD_WALL_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, DICE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, DEAL_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, WILD_TILE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, OPERATION_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, OPERATION_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, SHOW_FLOWER_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, DISCARD_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, DRAW_TILE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, CALL_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, CLAIM_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, KONG_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, WIN_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, SNAPSHOT_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, VOICE_PHRASE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, TABLE_NOTICE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PLAYER_OPTION_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, SEAT_EFFECT_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, EXTRA_TIME_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, SWITCH_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PROP_STATE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, HAND_CODES_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PROP_FIND_INFO_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, CALL_STATE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PROP_EFFECTS_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PROP_LIST_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PROP_USE_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PROP_RESULT_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, ADVERT_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, EXCHANGE_OFFER_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, EXCHANGE_REPLY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, NOTICE_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, PLAYER_MONEY_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, CHARGE_OFFER_MSG* out);
bool ReadGameMsg(const CQMMessage& msg, int players, CHARGE_REPLY_MSG* out);

// The fewest body bytes the view of this id accepts; 0 for ids without a
// view (ignored, opaque or unknown). The views' table, for tests and logs.
size_t GameMsgMinBody(uint32_t id);
