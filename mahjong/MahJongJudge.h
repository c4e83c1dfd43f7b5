// Rules judge: whether a hand wins and with which decomposition and fans,
// the ready-hand hints, and the chow, pung, kong and special honour melds a
// hand can make. It works on the records below only, never on tile objects.
//
// The rules: a win is four melds and a pair; at least one declared meld is a
// chow, pung or exposed kong; the complete hand holds all three number
// suits, a pung or kong (or a dragon tile, or a special honour meld) and a
// terminal or honour. One tile kind is wild and stands for any tile.
#pragma once

#include <cstdint>
#include <vector>

#include "mahjong/MahJongFan.h"
#include "mahjong/MahJongSplitter.h"
#include "mahjong/MahJongTile.h"

#pragma pack(push, 1)
// The judge's input hand.
struct HAND_INFO {
  TILE_INFO tiles[17];        // tile 0 is the tile being tested, or empty
  int32_t nTileCount;
  MELD_INFO melds[6];         // declared melds
  int32_t nMeldCount;
  TILE_INFO flowers[8];       // flowers and seasons
  int32_t nFlowerCount;
  int32_t nExposedKongCount;  // melds of type 4
  int32_t nConcealedKongCount;  // types 5, 8 and 9
  int32_t nFlags;             // situation bits; bit 16 = self-drawn
  int32_t nMinFan;
  int32_t nPrevalentWind;     // (wind + 48) << 4
  int32_t nSeatWind;
};

// One ready-hand hint: a discard and the tiles it waits on.
struct READY_HINT {
  int32_t nDiscard;           // 0xCCCC when the hand had no tile to discard
  int32_t nWaitCount;
  struct {
    int32_t nTile;            // generic kind code (copy bits 0xF)
    int32_t nFan;             // fan total of that win
  } waits[34];
};
#pragma pack(pop)

static_assert(sizeof(HAND_INFO) == 648, "HAND_INFO is a 648-byte record");
static_assert(sizeof(READY_HINT) == 280, "READY_HINT is a 280-byte record");

// Situation flags of HAND_INFO::nFlags that the scoring reads.
enum {
  HAND_SITUATION_OWN_KONG = 0x1,    // won on the replacement of the winner's kong
  HAND_SITUATION_OTHER_KONG = 0x2,  // won on another player's kong
  HAND_SITUATION_LAST_DRAWS = 0x8,
  HAND_SITUATION_SELF_DRAWN = 0x10,
  HAND_SITUATION_BANKER_FIRST = 0x20,
  HAND_SITUATION_AFTER_KONG_DISCARD = 0x800,
};

// Judge answers.
enum { JUDGE_WIN = 0, JUDGE_NEGATIVE = 1, JUDGE_NO_WIN = 2 };

// Option masks of GetOptions.
enum {
  MELD_OPTION_CHOW = 1,
  MELD_OPTION_PUNG = 2,
  MELD_OPTION_KONG = 4,
  MELD_OPTION_SPECIAL = 128,
};
// Room an option array needs for any hand.
const int MAX_MELD_OPTIONS = 32;

// Where LocateTile found a tile.
struct TILE_PLACE {
  int nMeld;
  int nPlace;
  int nSuit;
  int nRank;
};

class CMahJongJudge {
 public:
  explicit CMahJongJudge(int modeValue = 0);
  virtual ~CMahJongJudge();

  CMahJongJudge(const CMahJongJudge&) = delete;
  CMahJongJudge& operator=(const CMahJongJudge&) = delete;

  // Builds the fan table and the kind table and reads the fan lists;
  // answers 0 on failure.
  virtual int InitFanTable();
  // JUDGE_WIN with the best decomposition and its fans in *result,
  // JUDGE_NO_WIN, or JUDGE_NEGATIVE when every decomposition scored below 0.
  // Tiles 0 .. nTileCount - 1 are the concealed tiles; a hand can win only
  // with 14 - 3 x declared melds of them, none a flower or season.
  virtual int Judge(const HAND_INFO* hand, FAN_RESULT* result);
  // Appends one hint per discard that leaves the hand waiting. Works on the
  // caller's record in place: the tiles are sorted, and a hand of 3k + 1
  // tiles gets the placeholder 0xCCCC as tile 0 and one more tile counted.
  // 0: a wait reaches the minimum fan total; 1: waits exist below it; 2: none.
  virtual int GetReadyHints(HAND_INFO* hand, std::vector<READY_HINT>* hints);
  // The table's wild tile; 0 or 0xFFFF for none.
  virtual void SetHunTile(uint32_t code, int unused = 0);
  // Name and "%d番" value of fan 0-99 into bounded buffers; 0 for others.
  virtual int GetFanText(int index, char* name, int nameSize, char* value, int valueSize);
  // Scores one decomposition; 0 for a total of 0 or more, else 2.
  virtual int ScoreDecomposition(FAN_RESULT* result);
  // Option searches: each writes at most `capacity` melds and answers how
  // many it wrote. Tile 0 is the claimed or drawn tile.
  virtual int GetChowOptions(const HAND_INFO* hand, MELD_INFO* out, int mask, int capacity);
  virtual int GetPungOptions(const HAND_INFO* hand, MELD_INFO* out, int mask, int capacity);
  virtual int GetKongOptions(const HAND_INFO* hand, MELD_INFO* out, int mask, int capacity);
  virtual int GetSpecialKongOptions(const HAND_INFO* hand, MELD_INFO* out, int mask,
                                    int capacity);
  // Stable: by suit * 16 + rank, every wild tile after the others.
  virtual void SortTiles(TILE_INFO* tiles, int n);
  // Counts tiles (and, for fewer than 14, the current hand's declared melds).
  virtual void CountTiles(const TILE_INFO* tiles, int n, TILE_COUNTS* counts);
  // Adds the melds of a decomposition to both tables.
  virtual void CountMelds(const MELD_INFO* melds, int n, MELD_COUNTS* meldCounts,
                          TILE_COUNTS* counts);
  // Stores the mode; the judge does not read it.
  virtual void SetMode(int flag, int value);

  // Chows (mask 1), pungs (2), kongs (4) and special honour melds (128), one
  // after another; answers their number.
  int GetOptions(const HAND_INFO* hand, int mask, MELD_INFO* out, int capacity);

  // Rebuilds the decomposition's count tables from a result.
  void BuildCounts(const FAN_RESULT* result, MELD_COUNTS* meldCounts, TILE_COUNTS* counts);
  // Finds the tile with exactly this code among the first meldCount melds
  // (three places of a meld, two of the last one, the pair); 0 when absent.
  int LocateTile(uint32_t code, const MELD_INFO* melds, int meldCount, TILE_PLACE* out) const;
  // LocateTile of the winning tile (tile 0 of the hand being judged) among
  // the result's melds; looked up once per scoring.
  int LocateWinTile(const FAN_RESULT* result, TILE_PLACE* out);

  // Reads the 54 lists of a fan-list file (list mode * 6 + color); 1 when
  // any list had text, else 0 (the lists are then empty).
  int LoadFanTree(const char* path);

  // Adds the display lines of every fan a result counts; defined beside the
  // detail builders.
  void GetFanDetails(const FAN_RESULT* result, FAN_DETAIL_LIST* list);

  int IsHunInfo(const TILE_INFO& tile) const;
  int IsHunKind(int suit, int rank) const;
  static void AssignHunKind(TILE_INFO* tile, const TILE_INFO& kind);
  static int IsSameKind(const TILE_INFO& a, const TILE_INFO& b);
  // SortTiles' order: suit * 16 + rank, a wild tile after every other.
  int64_t SortKey(const TILE_INFO& tile) const;
  static int KindIndex(int suit, int rank) { return KindIndexOf(suit, rank); }
  uint32_t GetHunTile() const { return m_nHunTile; }

  // The hand being judged; an empty hand when none is.
  const HAND_INFO* Hand() const { return m_pHand ? m_pHand : &s_EmptyHand; }
  // Declared melds of the hand being judged, clamped to the record.
  int DeclaredMeldCount() const { return ClampCount(Hand()->nMeldCount, 6); }

  int m_nModeFlag;
  int m_nModeValue;
  uint32_t m_nHunTile;
  TILE_COUNTS m_HandCounts;           // the concealed tiles being judged
  int m_nStandardFans;                // 81
  int m_nHandTiles;                   // 14
  int m_nHandMelds;                   // 5: four melds and the pair
  std::vector<int32_t> m_FanLists[54];  // fan-list file, list mode * 6 + color
  FAN_TABLE_ENTRY m_FanTable[FAN_SLOT_COUNT];
  const HAND_INFO* m_pHand;
  TILE_COUNTS m_DecompCounts;         // of the decomposition being scored
  MELD_COUNTS m_DecompMelds;
  uint8_t m_FanEnable[FAN_SLOT_COUNT];
  TILE_INFO m_Kinds[TILE_KIND_COUNT];  // generic codes in kind-index order

 private:
  struct SEARCH_BEST;

  void BuildFanTable();
  // Stable sort with each tile's key computed once.
  void SortByKey(TILE_INFO* tiles, int n) const;
  // The search of a win test whose hand is checked and whose n concealed
  // tiles are sorted; the best decomposition goes where `best` says.
  int JudgeSorted(const HAND_INFO* hand, const TILE_INFO* sorted, int n, SEARCH_BEST* best);
  void SearchDecompositions(const TILE_INFO* sorted, int n, int nonHun, SEARCH_BEST* best);
  // Counts the melds of m_Work but the changing ones into m_ResolveCounts
  // and m_ResolveMelds.
  void CountFixedMelds();
  // Leaves m_Work with the first best-scoring choice of its wild-only parts;
  // no choice can score more than `bound`. counted: CountFixedMelds has
  // run for this solution.
  void ResolveHunMelds(int bound, bool counted);
  // Scores a decomposition whose fan counts are 0 outside the slots that
  // scoring can count (every result the search works on).
  int ScoreCounted(FAN_RESULT* result);
  void CountSituationFan(FAN_RESULT* result, int slot);
  // The trials of one discard of the ready-hand hints: tile 0 of the hand
  // takes each kind that can complete it.
  void TryWaits(HAND_INFO* hand, int n, READY_HINT* hint, bool* qualifying, bool* below);

  static const HAND_INFO s_EmptyHand;

  // The winning tile's place in the decomposition being scored.
  const FAN_RESULT* m_pScoring;  // the decomposition being scored, or null
  int m_nWinFound;               // -1 until looked up
  TILE_PLACE m_WinPlace;
  // While the wild-tile choices of one solution are scored: the counts of
  // its other melds, which melds change, and whether the winning tile's
  // place stays (it is not wild, so no changing meld holds it).
  bool m_bResolving;
  bool m_bWinPlaceKept;
  int m_nChangingMeld;          // the all-wild meld, or -1
  int m_nChangingPair;          // the wild pair, or -1
  TILE_COUNTS m_ResolveCounts;
  MELD_COUNTS m_ResolveMelds;

  CMahJongSplitter m_Splitter;
  FAN_RESULT m_Work;          // the decomposition being scored
  // What the declared melds of the hand being judged give towards the
  // shape rules; the same for every decomposition.
  int m_nDeclaredShape;
  int m_nTotalBound;          // no decomposition of the hand being judged scores more
  int m_nHandPoints;          // HandScoringPoints of the hand being judged
};

// The fan-list file in the current folder.
extern const char FAN_FILE_NAME[];

// True when the concealed tiles 0 .. tileCount - 1 and the declared melds
// hold more than four tiles of one kind (by code).
bool HasMoreThanFourOfAKind(const HAND_INFO& hand, int tileCount);

// What melds from .. to - 1 of n (the last one the pair: its two tiles, the
// first three of the others) give towards the shape rules.
enum {
  SHAPE_CHARACTERS = 1,
  SHAPE_BAMBOO = 2,
  SHAPE_DOTS = 4,
  SHAPE_PUNG_OR_DRAGON = 8,  // a pung, kong or special honour meld, or a dragon tile
  SHAPE_TERMINAL = 16,       // a 1 or 9, a wind or dragon, or a special honour meld
  SHAPE_ALL = 31,
};
int ShapeMarks(const MELD_INFO* melds, int from, int to, int n);
// How many of the three number suits the marks lack.
int SuitsMissing(int marks);

// True when the five melds of a complete hand meet the shape rules.
bool MeetsShapeRules(const FAN_RESULT& result);
