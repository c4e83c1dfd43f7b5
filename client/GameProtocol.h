// The game's own protocol: every message id the table client sends or takes,
// the fixed records that cross the wire, and the flag words inside them.
//
// A body is a run of little-endian 32-bit words after the 8-byte header (12
// for a reply, whose id has bit 31 set); texts are NUL-terminated single-byte
// strings of code page 936 in fields of a fixed width. Seats are absolute,
// 0 to player count - 1. Outgoing messages are made by the builders of
// GameMsgBuild.h, received ones are read through the views of GameMsgView.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mahjong/MahJongFan.h"
#include "mahjong/MahJongTile.h"

// ---- game messages (0xB001 upward) and their replies
enum : uint32_t {
  GM_BASE_INFO = 0xB001,
  GM_TABLE_INFO = 0xB002,
  GM_READY = 0xB003,
  GM_READY_REPLY = 0x8000B003,
  GM_FAN_DATA = 0xB004,
  GM_SEATING = 0xB005,
  GM_ROUND_WIND = 0xB006,
  GM_WATCHABLE = 0xB007,
  GM_WATCHABLE_REPLY = 0x8000B007,
  GM_HAND_RESULT = 0xB008,
  GM_HAND_RESULT_REPLY = 0x8000B008,
  GM_QUIT_MODE = 0xB009,
  GM_MULTIPLE = 0xB00A,
  GM_MULTIPLE_REPLY = 0x8000B00A,
  GM_AWARD = 0xB00B,
  GM_BUILD_WALL = 0xB010,
  GM_DICE = 0xB011,
  GM_DEAL = 0xB012,
  GM_DEAL_REPLY = 0x8000B012,
  GM_WILD_TILE = 0xB013,
  GM_OPERATION = 0xB014,
  GM_OPERATION_REPLY = 0x8000B014,
  GM_SHOW_FLOWER = 0xB015,
  GM_DISCARD = 0xB016,
  GM_DRAW_TILE = 0xB017,
  GM_CALL = 0xB018,
  GM_CHOW = 0xB019,
  GM_PUNG = 0xB01A,
  GM_KONG = 0xB01B,
  GM_WIN = 0xB01C,
  GM_WIN_REPLY = 0x8000B01C,
  GM_TABLE_SNAPSHOT = 0xB01D,
  GM_VOICE_PHRASE = 0xB020,
  GM_TABLE_NOTICE = 0xB021,
  GM_PLAYER_OPTION = 0xB022,
  GM_SEAT_EFFECT = 0xB023,
  GM_B030 = 0xB030,
  GM_B031_REPLY = 0x8000B031,
  GM_EXTRA_TIME_REQUEST = 0xB032,
  GM_EXTRA_TIME_REPLY = 0x8000B032,
  GM_PROPS_ENABLE = 0xB05B,
  GM_PROP_STATE = 0xB05C,
  GM_HAND_CODES = 0xB060,
  GM_PROP_FIND_INFO = 0x8000B061,
  GM_CALL_STATE = 0xB062,
  GM_FAN_HELPER = 0xB063,
  GM_PROP_EFFECTS = 0x8000B065,
  GM_B088_REPLY = 0x8000B088,
  GM_REFRESH = 0xB090,
  GM_REFRESH_REPLY = 0x8000B090,
  GM_PROP_LIST = 0xB093,
  GM_PROP_USE = 0xB094,
  GM_PROP_USE_REPLY = 0x8000B094,
  GM_PROP_RESULT = 0x8000B095,
};

// ---- messages of the platform's id range that only the game handles or sends
enum : uint32_t {
  PM_ADVERT = 0x205,
  PM_AUTO_PLAY = 0x21B,
  PM_PROP_ACTION = 0x2110,
  PM_QUERY_OPTIONS = 0x23A,
  PM_QUERY_OPTIONS_REPLY = 0x8000023A,
  PM_EXCHANGE_OFFER = 0x23B,
  PM_EXCHANGE = 0x23C,
  PM_EXCHANGE_REPLY = 0x8000023C,
  PM_NOTICE = 0x23D,
  PM_PLAYER_MONEY = 0x23E,
  PM_CHARGE_OFFER = 0x241,
  PM_CHARGE = 0x242,
  PM_CHARGE_REPLY = 0x80000242,
  PM_SOUND_OBJECT = 0x66100,
};

// ---- capacities of what a message may carry
enum {
  GAME_MIN_PLAYERS = 2,
  GAME_MAX_PLAYERS = 4,
  GAME_PLAYER_RECORD_MIN = 56,  // bytes of one player record of the set-up
  GAME_USER_ID_WIDTH = 20,      // char[20] user id fields
  GAME_HAND_CAPACITY = 20,      // codes of one hand in any message
  GAME_MELD_CAPACITY = 4,       // melds a seat shows in the snapshot
  GAME_RIVER_CAPACITY = 48,
  GAME_FLOWER_CAPACITY = 8,
  GAME_CLAIM_PAIRS = 6,         // {claimed tile, source seat} pairs a seat
  GAME_MAX_DICE = 4,
  GAME_DICE_SLOT = 64,          // a queued throw: the whole message
  GAME_PROP_LIST_CAPACITY = 4,
  GAME_PROP_EFFECTS_PER_SEAT = 6,
  GAME_PROP_STATE_CAPACITY = 64,
  GAME_PROP_STEPS = 4,          // use steps of one prop use
  GAME_PROP_SELECTIONS = 5,     // selections of one step
  GAME_PROP_PROMPT_MAX = 259,   // characters of one step prompt
  GAME_CLIENT_REVISION = 1001,  // sent with GM_READY
  GAME_TABLE_INFO_BODY = 164,
  GAME_HAND_RESULT_BODY = 1612,
  GAME_HAND_RESULT_KEPT = 1620, // what the result window keeps, header included
  GAME_SNAPSHOT_BODY = 2300,
};

// ---- GM_OPERATION flags (word 2)
enum : uint32_t {
  OP_CHOW = 0x001,
  OP_PUNG = 0x002,
  OP_KONG = 0x004,
  OP_CALL = 0x008,        // ready-hand declaration
  OP_WIN = 0x010,
  OP_OWN_TURN = 0x020,    // a discard is due
  OP_FLOWER = 0x040,      // a flower to show
  OP_SPECIAL = 0x080,     // the four winds, the three dragons
  OP_WIN_ON_DRAW = 0x100, // a win on the own drawn tile, as with OP_OWN_TURN
};

// ---- TABLE_INFO flags (record word 34)
enum : uint32_t {
  TABLE_FLAG_OPTION = 0x001,        // kept by the model
  TABLE_FLAG_READY_CHECK = 0x002,   // a declaration needs ready-hand hints
  TABLE_FLAG_MIN_FAN = 0x004,       // wins below the table minimum are not offered
  TABLE_FLAG_JUDGE_MODE = 0x008,    // game types 2 and 5
  TABLE_FLAG_SCORE_COLUMN = 0x020,
  TABLE_FLAG_READY_AT_ONCE = 0x040, // answer GM_READY as soon as the record arrives
  TABLE_FLAG_SEAT_DRAWING = 0x080,
  TABLE_FLAG_DICE_QUEUE = 0x200,
};

// Table phases of the snapshot.
enum {
  TABLE_PHASE_IDLE = 0,
  TABLE_PHASE_DEALING = 1,
  TABLE_PHASE_PLAYING = 4,
};

// Codes of GM_TABLE_NOTICE.
enum {
  NOTICE_HAND_OVER = 2,
  NOTICE_HAND_STARTS = 3,
  NOTICE_LOOK_ON_SCORE = 5,
  NOTICE_CHAT = 8,
  NOTICE_HELP_TITLE = 9,
  NOTICE_WEB_ADDRESS_1 = 10,
  NOTICE_WEB_ADDRESS_2 = 11,
  NOTICE_SCORE_BOARD = 12,
  NOTICE_PAUSE = 13,
  NOTICE_WEB_ADDRESS_3 = 14,
  NOTICE_MESSAGE_BOX = 15,
};

// Option codes of GM_PLAYER_OPTION.
enum { PLAYER_OPTION_SOUND_SCHEME = 3 };

// Step kinds of PROP_USE_STEP.
enum {
  PROP_STEP_SEAT = 1,       // the selection is an absolute seat
  PROP_STEP_HAND_TILES = 3, // the selections are own hand tile codes
  PROP_STEP_TILE_KIND = 7,  // picked in the tile-picker dialog
};

#pragma pack(push, 1)

// The table-information record: the whole GM_TABLE_INFO message, header
// included, so that record word i is message word i.
struct TABLE_INFO {
  uint32_t nMsgId;          // 0: the header
  uint32_t nMsgLength;      // 1
  uint32_t nUnread[16];     // 2-17
  char szTitle[64];         // 18-33: not always terminated: read with GetTableTitle
  uint32_t nFlags;          // 34: TABLE_FLAG_*
  uint32_t nTableOption;    // 35
  uint32_t nInfo[2];        // 36, 37: shown together in the information panel
  uint32_t nExtraTimeRequests;  // 38: turn-time requests allowed per player
  uint32_t nMinFan;         // 39
  uint32_t nUnread2[2];     // 40, 41
  uint32_t nChargeNumber;   // 42
};

// The 64-byte head of the prop messages the client sends.
struct PROP_MSG_BODY {
  uint32_t nProp;           // the prop's number or value
  uint32_t nZero;
  uint32_t nValueLow;       // the prop service's 64-bit value, low half first
  uint32_t nValueHigh;
  uint8_t nSeat;
  uint8_t nSeatOrFlag;      // PM_PROP_ACTION: the event's flag; GM_PROP_USE: the seat again
  char szUserId[20];
  char szUserText2[20];
  uint8_t abZero[2];
  uint32_t nStep;           // index of the current use step
};

// One step of a prop use.
struct PROP_USE_STEP {
  uint32_t nKind;           // PROP_STEP_*
  uint32_t nCount;          // selections needed (reply) or made (GM_PROP_USE)
  int32_t anSelection[5];   // -1 = empty
};

// The user's settings, sent whole in the options reply.
struct SETTINGS_RECORD {
  uint32_t Watchable;
  uint32_t EnableSound;
  uint32_t EnableAnimate;
  char SnapshotPath[260];
  uint32_t ThemeSound;
  uint32_t Language;        // the chosen sound scheme
  uint32_t ListenMode;
  uint32_t ShowItemTip;
  uint32_t ShowFlash;
};

// The body of PM_QUERY_OPTIONS_REPLY.
struct QUERY_OPTIONS_REPLY_BODY {
  uint32_t nRecordSize;     // sizeof(SETTINGS_RECORD)
  uint32_t nVersion;        // a.b.c.d as a << 24 | b << 16 | c << 8 | d
  SETTINGS_RECORD settings;
};

// The body of GM_WIN: the claim and the judge's evaluation of it.
struct WIN_CLAIM_BODY {
  uint32_t nSeat;
  uint32_t nSerial;
  uint32_t nSourceSeat;     // where the winning tile came from
  uint32_t nWinTile;
  int32_t nHandShape;       // FAN_RESULT word 129, -1 when the judge found no win
  int32_t nMeldCount;       // word 259
  int32_t nDeclaredMeldCount;  // word 288
  MELD_INFO melds[6];       // words 130-207
  TILE_INFO tiles[17];      // words 208-258
};

#pragma pack(pop)

static_assert(sizeof(TABLE_INFO) == 172, "TABLE_INFO is 43 words");
static_assert(offsetof(TABLE_INFO, szTitle) == 18 * 4, "title at record word 18");
static_assert(offsetof(TABLE_INFO, nFlags) == 34 * 4, "flags at record word 34");
static_assert(offsetof(TABLE_INFO, nExtraTimeRequests) == 38 * 4, "requests at record word 38");
static_assert(offsetof(TABLE_INFO, nMinFan) == 39 * 4, "minimum fan at record word 39");
static_assert(offsetof(TABLE_INFO, nChargeNumber) == 42 * 4, "charge number at record word 42");
static_assert(sizeof(PROP_MSG_BODY) == 64, "PROP_MSG_BODY is 64 bytes");
static_assert(offsetof(PROP_MSG_BODY, nSeat) == 16, "seat at byte 16");
static_assert(offsetof(PROP_MSG_BODY, szUserId) == 18, "user id at byte 18");
static_assert(offsetof(PROP_MSG_BODY, szUserText2) == 38, "second text at byte 38");
static_assert(offsetof(PROP_MSG_BODY, nStep) == 60, "step at byte 60");
static_assert(sizeof(PROP_USE_STEP) == 28, "PROP_USE_STEP is 28 bytes");
static_assert(sizeof(SETTINGS_RECORD) == 292, "SETTINGS_RECORD is 292 bytes");
static_assert(offsetof(SETTINGS_RECORD, ThemeSound) == 272, "ThemeSound after the path");
static_assert(sizeof(QUERY_OPTIONS_REPLY_BODY) == 300, "the options reply body is 300 bytes");
static_assert(sizeof(WIN_CLAIM_BODY) == 544, "GM_WIN is 136 words");
static_assert(offsetof(WIN_CLAIM_BODY, melds) == 7 * 4, "melds from word 7");
static_assert(offsetof(WIN_CLAIM_BODY, tiles) == 85 * 4, "tiles from word 85");

// The table title as a terminated text of at most 64 bytes (never cut inside
// a double-byte character); out holds at least 65 bytes.
void GetTableTitle(const TABLE_INFO* info, char* out, size_t outSize);

// a.b.c.d packed as the options reply carries it, each part modulo 256.
uint32_t PackFileVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

// A seat of the table (0 to players - 1) for a table of 2 to 4 players.
inline bool IsTableSeat(int64_t seat, int players) {
  return players >= GAME_MIN_PLAYERS && players <= GAME_MAX_PLAYERS && seat >= 0 && seat < players;
}

// The readable name of a message id ("GM_DISCARD"), or null.
const char* GameMsgName(uint32_t id);
