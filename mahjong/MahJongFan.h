// Records and table types of the fan scoring: the scored decomposition
// (FAN_RESULT, also part of two wire messages), the count tables the fan
// checks read, and the 128-slot fan table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mahjong/MahJongFanDetail.h"
#include "mahjong/MahJongTile.h"

enum {
  FAN_SLOT_COUNT = 128,
  // Slots the scoring reads by number.
  FAN_NO_FAN = 42,         // a win without any fan is worth this slot's value
  FAN_LAST_TILE = 44,      // self-drawn on the last draws
  FAN_KONG_REPLACEMENT = 45,
  FAN_ROBBED_KONG = 46,
  FAN_ALL_PUNGS = 47,
  FAN_ALL_DECLARED_PUNGS = 51,
  FAN_LAST_OF_KIND = 57,
  FAN_EXPOSED_DRAGON_KONG = 59,
  FAN_CONCEALED_DRAGON_KONG = 60,
  FAN_DRAGON_PUNG = 61,
  FAN_FOUR_OF_KIND = 63,
  FAN_CONCEALED_KONG = 66,
  FAN_SOLE_TERMINAL = 68,
  FAN_EXPOSED_KONG = 73,
  FAN_EDGE_WAIT = 76,
  FAN_CLOSED_WAIT = 77,
  FAN_SINGLE_WAIT = 78,
  FAN_SELF_DRAWN = 79,
  FAN_NO_HUN = 92,
  FAN_AFTER_KONG_DISCARD = 100,
  FAN_SPECIAL_MELD = 111,
};

// A suit and rank that the count tables hold (suits 0 to 4).
inline bool IsCountedKind(int suit, int rank) {
  return suit >= 0 && suit <= 4 && rank >= 0 && rank < SuitRankCount(suit);
}
// A count read from a record, kept within 0 .. limit.
inline int ClampCount(int n, int limit) { return n < 0 ? 0 : (n > limit ? limit : n); }

// Hand shapes of FAN_RESULT::nHandShape that are made of melds; any other
// value is a shape given by the tile list.
inline bool IsMeldShape(int shape) { return shape == 0 || shape == 4 || shape == 8; }

#pragma pack(push, 1)
struct FAN_RESULT {
  int32_t nTotal;
  int32_t nFanCount[FAN_SLOT_COUNT];
  int32_t nHandShape;        // 0: four melds and a pair
  MELD_INFO melds[6];        // declared melds, then the solver's, then the pair
  TILE_INFO tiles[17];       // tile list of a shape not made of melds
  int32_t nMeldCount;        // 5, or 14 for a shape given by the tile list
  int32_t nWinTile;          // the fields from here on are filled by the server only,
  TILE_INFO flowers[8];      // except nDeclaredMeldCount
  int32_t nFlowerCount;
  int32_t nPrevalentWind;
  int32_t nSeatWind;
  int32_t nDeclaredMeldCount;
  int32_t nFlags;
};

// Tile counts of a hand or a decomposition (kind index 0-33, one spare).
struct TILE_COUNTS {
  int32_t nHunCount;
  int32_t nSuitsPresent;
  int32_t nSuitTiles[5];
  int32_t nKindTiles[35];
  int32_t nConcealedSuitsPresent;
  int32_t nConcealedSuitTiles[5];
  int32_t nConcealedKindsPresent;
  int32_t nConcealedKindTiles[35];
  int32_t bNoChow;           // 1 when no declared meld is a chow
};

// Meld counts of a decomposition.
struct MELD_COUNTS {
  int32_t nChows;
  int32_t nPungs;            // pungs and kongs
  int32_t nChowAt[3][7];     // by number suit and first rank
  int32_t nPungAt[39];       // by suit * 9 + rank (dragons at 36-38)
  int32_t nSpare[6];
};
#pragma pack(pop)

static_assert(sizeof(FAN_RESULT) == 1160, "FAN_RESULT is 290 words");
static_assert(offsetof(FAN_RESULT, melds) == 130 * 4, "melds at word 130");
static_assert(offsetof(FAN_RESULT, tiles) == 208 * 4, "tile list at word 208");
static_assert(offsetof(FAN_RESULT, nMeldCount) == 259 * 4, "meld count at word 259");
static_assert(offsetof(FAN_RESULT, flowers) == 261 * 4, "flowers at word 261");
static_assert(offsetof(FAN_RESULT, nDeclaredMeldCount) == 288 * 4, "declared melds at word 288");
static_assert(sizeof(TILE_COUNTS) == 85 * 4, "the count table is 85 words");
static_assert(sizeof(MELD_COUNTS) == 68 * 4, "the meld count table is 68 words");

class CMahJongJudge;
struct FAN_DETAIL;  // one display line of a fan
typedef std::vector<FAN_DETAIL> FAN_DETAIL_LIST;

// A fan check answers how often its fan occurs in the decomposition (0 for
// none). It may change the result (a fan that replaces another takes the
// other's points back) and the judge's enable flags.
typedef int (*FAN_CHECK)(CMahJongJudge* judge, FAN_RESULT* result);
// A detail builder adds the display lines of its fan to the list.
typedef void (*FAN_DETAIL_BUILDER)(CMahJongJudge* judge, const FAN_RESULT* result,
                                   FAN_DETAIL_LIST* list);

struct FAN_TABLE_ENTRY {
  int32_t nValue;            // points per count
  int32_t nNameId;           // index into the built-in name table, -1 for none
  uint8_t bFilled;           // the slot is a fan of this table
  uint8_t bHasCheck;         // the slot is meant to have a check
  uint8_t bHasDetail;        // the slot is meant to have a detail builder
  uint8_t nOffCount;
  uint8_t aOff[10];          // slots switched off when the check counts
  FAN_CHECK pfnCheck;        // null until registered
  FAN_DETAIL_BUILDER pfnDetail;
};

// Registration points, one per source file; each sets the pointers of the
// slots its file implements. InitFanTable calls them in this order after the
// values are filled.
void RegisterScoringFanChecks(FAN_TABLE_ENTRY* table);   // MahJongFanScoring.cpp
void RegisterOtherFanChecks(FAN_TABLE_ENTRY* table);     // MahJongFanChecks.cpp
void RegisterFanDetailBuilders(FAN_TABLE_ENTRY* table);  // MahJongFanDetails.cpp

// The highest total that the checks of the slots scoring switches on, and
// the fans of the situation, can give a decomposition of a hand with this
// many declared melds (MahJongFanScoring.cpp).
int MaxScoringTotal(const FAN_TABLE_ENTRY* table, int declaredMelds);
// The points of the slots that scoring switches on and of the situation
// that depend on the hand being judged alone: the same for every
// decomposition of it.
int HandScoringPoints(CMahJongJudge* judge);
// The highest total a decomposition can score whatever its wild-only parts
// become: the all-wild meld `wildMeld` (or -1) and, when `wildPair`, the
// pair are left out of its counts, and each may add what one meld can.
// handPoints: HandScoringPoints of the hand.
// fixedKinds: tiles per kind of the other melds.
int MaxDecompositionTotal(CMahJongJudge* judge, const FAN_RESULT& result, const int32_t* fixedKinds,
                          int wildMeld, bool wildPair, int handPoints);

// What the scoring reads of one wild-only part of a decomposition (an
// all-wild meld or a wild pair) as its wild tiles are chosen, while the
// winning tile is not wild and so stays where it is: whether the part is a
// pung, a dragon pung, how many kinds it brings to four tiles, whether it
// holds a terminal or honour, and whether it is a chow that the waits of
// the winning tile look for. Two choices of equal keys score alike.
struct WILD_PART_VIEW {
  const int32_t* fixedKinds;  // tiles per kind of the other melds
  int waitSuit;               // suit of the winning tile in its chow
  int waitStarts;             // bits of the chow starts in that suit the waits look for
};
// Fills the wait fields for the decomposition as it stands.
void ViewWaits(CMahJongJudge* judge, const FAN_RESULT& result, WILD_PART_VIEW* view);
int WildPartKey(const MELD_INFO& part, bool pair, const WILD_PART_VIEW& view);
