// Table model: the state of one table as the client knows it, the players,
// the tile objects, the wall, banker and winds, the last discard and the
// last kong, the wild tile, the seen counts and the rules judge. The
// server deals and decides; each of its notices is applied here by one
// applier, which answers the tile object that moved (null when the move
// is refused: a refused move is logged and changes nothing).
//
// The tile and wall tables hold the largest tile set (all seven suits,
// 144 tiles). A notice whose seat lies outside 0 ... player count - 1 is
// logged and dropped, not taken modulo the count: wrapped, it would move
// another player's tiles.
#pragma once

#include <cstdint>

#include "base/QMMessage.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongPlayer.h"
#include "mahjong/MahJongTile.h"

class IMessageSender;

#pragma pack(push, 4)
// The set-up record, built from the first eight words of the table set-up
// message. Word 9 is a pointer, so the record is 44 bytes only on i686.
struct MAHJONG_INIT_PARAM {
  int32_t nGameType;    // types 2 and 5 switch the judge's mode flag on
  int32_t nParam1;      // carried, not read
  int32_t nPlayerCount; // 2 to 4
  int32_t nTileSet;     // TILESET_* bits
  int32_t nParam4;      // carried, not read
  int32_t nGrabHalf;    // half the tiles of one grab of the deal
  int32_t nGrabRounds;  // grab rounds of the deal
  int32_t nBankerSkip;  // wall tiles skipped before the banker's extra tile
  int32_t nJudgeMode;   // judge mode value
  IMessageSender* pSender;
  int32_t nReserved;
};
#pragma pack(pop)

static_assert(sizeof(MAHJONG_INIT_PARAM) == 40 + sizeof(void*),
              "MAHJONG_INIT_PARAM is eleven words on i686");

enum {
  TILESET_CHARACTERS = 0x01,
  TILESET_BAMBOO = 0x02,
  TILESET_DOTS = 0x04,
  TILESET_WINDS = 0x08,
  TILESET_DRAGONS = 0x10,
  TILESET_FLOWERS = 0x20,
  TILESET_SEASONS = 0x40,
  TILESET_ALL = 0x7F,
};

enum {
  MAHJONG_MAX_TILES = 144,      // all seven suits
  MAHJONG_MAX_PLAYERS = 4,
  MAHJONG_TILE_KIND_ENTRIES = 42,
  MAHJONG_DEAL_DRAW_COUNT = 52, // the draw counter after the break
  MAHJONG_DEFAULT_FAN_VERSION = 1000,
  MAHJONG_KIND_COPIES = 4,      // tiles of one kind at a table
};

// Kong kinds of the kong notice.
enum {
  KONG_KIND_EXPOSED = 0,   // on a discard
  KONG_KIND_CONCEALED = 1,
  KONG_KIND_ADDED = 2,     // added to an exposed pung; 3 is taken alike
  KONG_KIND_ADDED_ALT = 3,
  KONG_KIND_WINDS = 4,     // the four different winds
  KONG_KIND_DRAGONS = 5,   // the three different dragons
};

// Situation flags of a win, as the judge reads them in HAND_INFO.
enum {
  WIN_FLAG_OWN_KONG = 0x1,
  WIN_FLAG_OTHER_KONG = 0x2,
  WIN_FLAG_LAST_OF_KIND = 0x4,
  WIN_FLAG_LAST_DRAWS = 0x8,
  WIN_FLAG_SELF_DRAWN = 0x10,
  WIN_FLAG_BANKER_FIRST = 0x20,
  WIN_FLAG_FIRST_SELF_DRAWN = 0x40,
  WIN_FLAG_FIRST_DISCARD = 0x80,
  WIN_FLAG_READY_FIRST_TURN = 0x100,
  WIN_FLAG_READY = 0x400,
  WIN_FLAG_AFTER_KONG_DRAW = 0x800,
};

struct TILE_KIND_ENTRY {
  int32_t nSuit;
  int32_t nRank;
  int32_t nShown;   // raised by the client game object
  int32_t nCopies;  // copies of this kind in the wall
};

class CMahJongObj {
 public:
  CMahJongObj();
  virtual ~CMahJongObj();

  CMahJongObj(const CMahJongObj&) = delete;
  CMahJongObj& operator=(const CMahJongObj&) = delete;

  // Called at the start of every hand.
  virtual void Reset();
  virtual int OnInitInstance(const MAHJONG_INIT_PARAM* pParam);
  virtual int OnExitInstance();
  virtual CMahJongTile* CreateTile(int index);
  virtual CMahJongPlayer* CreatePlayer(int seat, int playerCount);
  // Makes the rules judge; called by OnInitInstance.
  virtual CMahJongJudge* CreateJudge(int modeValue);

  // Creates the players and the tiles and sets the table up; 0 on failure
  // (also for a set-up whose player count, tile set or deal pattern does
  // not fit the tables).
  int InitInstance(const MAHJONG_INIT_PARAM* pParam);
  int ExitInstance();

  // ---- fan-list file
  // Sum of the file's bytes as signed 8-bit values; 0 when it cannot be read.
  static int GetFileChecksum(const char* path);
  // The fan-data message: replaces the fan-list file and stores the version
  // and checksum. A payload that holds no fan list is refused with a log
  // line (file, lists, version and checksum stay); when a good list cannot
  // be put in place the old file stays and the process ends with a nonzero
  // exit code.
  void SetFanData(int version, int checksum, const void* data, int length);
  // Writes the data to a temporary file beside the fan-list file, checks it
  // with the judge's reader and swaps it in, then reloads the table's lists.
  // Answers FAN_FILE_REPLACED; FAN_FILE_NOT_A_TREE at once when the data
  // does not load as a fan tree; FAN_FILE_NOT_PLACED when every attempt to
  // write or swap failed. Except on success the old file and lists stay.
  enum { FAN_FILE_NOT_A_TREE = -1, FAN_FILE_NOT_PLACED = 0, FAN_FILE_REPLACED = 1 };
  int ReplaceFanFile(const void* data, int length, int attempts = 10, unsigned waitMs = 200);

  // Tiles in a tile set, or -1 for bits outside the seven suits.
  static int TileSetSize(int tileSetBits);
  // Tiles in one player's hand after the deal (and one draw).
  int GetHandSize() const;

  // ---- lookups
  int NormalizeSeat(int seat) const;
  CMahJongPlayer* GetPlayer(int seat) const;
  CMahJongPlayer* GetPlayerByOrder(int position) const;
  CMahJongPlayer* FindPlayerByName(const char* userId) const;
  int GetNextSeat(int seat) const;
  CMahJongTile* FindRiverTile(uint32_t code) const;
  CMahJongTile* FindMeldTile(uint32_t code) const;
  int IsLastKongTile(uint32_t code) const;
  TILE_KIND_ENTRY* GetTileKindEntry(int suit, int rank);

  // ---- turn state
  int SetWind(int wind);
  void SetLastDiscard(int seat);
  void ClearKongState();
  void AddSeenTile(uint32_t code, int n);
  int IsKindExhausted(uint32_t code, int selfDrawn) const;
  int GetWinContext(int winner, int sourceSeat, uint32_t code) const;
  int IsLastDraws() const;

  // ---- wall
  // Sets the number of tiles of the wall (1 to the table capacity, even).
  int SetWallSize(int size);
  // Every wall slot takes the tile object of the same number.
  void FillWall();
  void BreakWall(int seat, int dice);
  CMahJongTile* TakeWallTile(int fromFront, int skip);
  // Position of the tile reached after passing n present tiles from the
  // front (forwards) or the back (stack order); -1 when a whole lap of the
  // wall does not reach one.
  int StepWallPos(int fromFront, int n) const;
  int GetWallStart(const CMahJongPlayer* pPlayer) const;

  // ---- tile codes shown to the client
  // Tiles that show a code of this code's kind (in hands, melds, rivers,
  // flowers, the wild indicator), leaving out the n tiles of `except`.
  int CountShownCopies(uint32_t code, CMahJongTile* const* except, int n) const;
  // True, with a log line, when giving codes[i] to tiles[i] (i < n) would
  // show more than the four tiles a table holds of a kind.
  bool ShowsFifthCopy(const uint32_t* codes, CMahJongTile* const* tiles, int n,
                      const char* where) const;
  // Gives a tile the code it was dealt; 0 (logged, the tile unchanged) for a
  // bad code or one that would show a fifth copy of its kind.
  int SetDealtCode(CMahJongTile* pTile, uint32_t code);

  // ---- appliers: each takes the whole received message and reads its
  // body through the bounded reader; a message too short for its words is
  // logged and refused.
  CMahJongTile* OnFlower(const CQMMessage& msg);
  CMahJongTile* OnDrawTile(const CQMMessage& msg);
  CMahJongTile* OnDiscard(const CQMMessage& msg);
  // ppTiles receives the meld's three tiles in message order.
  CMahJongTile* OnChow(const CQMMessage& msg, CMahJongTile** ppTiles);
  CMahJongTile* OnPung(const CQMMessage& msg, CMahJongTile** ppTiles);
  // ppTiles receives the kong's tiles in message order (all null when the
  // kong is refused). Answers the discard for a kong on a discard and null
  // for the other kinds.
  CMahJongTile* OnKong(const CQMMessage& msg, CMahJongTile** ppTiles);

  // Init parameters.
  int m_nGameType;
  int m_nParam1;
  int m_nPlayerCount;
  int m_nTileSet;
  int m_nParam4;
  int m_nGrabHalf;
  int m_nGrabRounds;
  int m_nBankerSkip;
  int m_nJudgeMode;
  IMessageSender* m_pSender;
  int m_nInitReserved;

  // Table values set by the client game object from the table information.
  int m_anTableValue[3];
  int m_nMinFan;
  int m_nTimeRequestsPerHand;

  CMahJongPlayer* m_apPlayer[MAHJONG_MAX_PLAYERS];
  CMahJongJudge* m_pJudge;
  int m_nFanVersion;
  int m_nFanChecksum;
  CMahJongTile* m_apTile[MAHJONG_MAX_TILES];
  int m_nWallSize;
  TILE_KIND_ENTRY m_aTileKind[MAHJONG_TILE_KIND_ENTRIES];
  int m_anSeen[TILE_KIND_COUNT];
  CMahJongTile* m_apWall[MAHJONG_MAX_TILES];
  int m_nWallFront;
  int m_nWallBack;
  int m_nWallEnd;
  int m_nBreakSeat;
  int m_nBreakDice;

  // The table's wild tile code; 0 or 0xFFFF when there is none.
  uint32_t m_nHunTile;
  CMahJongTile* m_pHunIndicator;

  int m_nLastDiscardSeat;
  CMahJongTile* m_pLastDiscard;
  int m_nDrawCount;
  int m_nCurPlayer;
  int m_nLastDrawKind;

  int m_nKongSeat;
  CMahJongTile* m_pKongTile;
  int m_nKongKind;
  int m_nKongFromSeat;
  int m_nHunKongSeat;

  int m_nBanker;
  int m_nWind;
  int m_bWallEmpty;
  int m_abFirstTurn[MAHJONG_MAX_PLAYERS];

 private:
  int WallSize() const;
  int NextWallPos(int pos, int fromFront) const;
  int NextPresentWallPos(int pos, int fromFront) const;
  void FillTileKinds();
  void SetFirstTurns(int value);
  // The notice helpers take the body words the applier has read.
  CMahJongPlayer* PlayerOf(const int32_t* w, const char* where) const;
  CMahJongTile* FindLeavingTile(const int32_t* w, int toFlowers, const char* where,
                                CMahJongPlayer** ppPlayer) const;
  CMahJongTile* OnClaim(const CQMMessage& msg, CMahJongTile** ppTiles, int meldType);
  CMahJongPlayer* ClaimableDiscarder(uint32_t claimed, const char* where) const;
  int SplitClaimCodes(const uint32_t* codes, int n, uint32_t claimed, uint32_t* handCodes,
                      const char* where) const;
};
