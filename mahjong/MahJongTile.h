// Tile codes, the tile and meld records and the model's tile object.
//
// A tile is a 32-bit code: bits 0-3 copy (nonzero for a real tile, 0xF in
// the judge's generic kind codes), bits 4-7 rank, bits 8-11 suit. Suits 0-2
// are the number suits, 3 winds, 4 dragons, 5 flowers and 6 seasons.
#pragma once

#include <cstdint>

typedef uint32_t TILE_CODE;

enum {
  TILE_SUIT_CHARACTERS = 0,
  TILE_SUIT_BAMBOO = 1,
  TILE_SUIT_DOTS = 2,
  TILE_SUIT_WIND = 3,
  TILE_SUIT_DRAGON = 4,
  TILE_SUIT_FLOWER = 5,
  TILE_SUIT_SEASON = 6,
};

enum {
  MELD_NONE = 0,
  MELD_CHOW = 1,
  MELD_PUNG = 2,
  MELD_PAIR = 3,
  MELD_KONG = 4,          // exposed or added kong
  MELD_CONCEALED_KONG = 5,
  MELD_KNITTED = 6,
  MELD_ALL_WILD = 7,
  MELD_WIND_KONG = 8,     // the four different winds
  MELD_DRAGON_SET = 9,    // the three different dragons
};

// Number of tile kinds of suits 0 to 4; counting code ignores indices above.
const int TILE_KIND_COUNT = 34;

#pragma pack(push, 1)
struct TILE_INFO {
  int32_t nCode;
  int32_t nSuit;
  int32_t nRank;
};

struct MELD_INFO {
  TILE_INFO tiles[4];
  int32_t nType;
};
#pragma pack(pop)

static_assert(sizeof(TILE_INFO) == 12, "TILE_INFO is a 12-byte record");
static_assert(sizeof(MELD_INFO) == 52, "MELD_INFO is a 52-byte record");

inline int TileSuit(uint32_t code) { return static_cast<int>((code >> 8) & 0xF); }
inline int TileRank(uint32_t code) { return static_cast<int>((code >> 4) & 0xF); }
inline int TileCopy(uint32_t code) { return static_cast<int>(code & 0xF); }
inline bool IsSameKindCode(uint32_t a, uint32_t b) { return ((a ^ b) & 0xFF0) == 0; }
// Code of wind w as used for the prevalent wind and a seat's wind.
inline uint32_t WindCode(int w) { return static_cast<uint32_t>(w + 48) << 4; }
// The judge's generic code of a kind (copy bits 0xF).
inline uint32_t GenericKindCode(int suit, int rank) {
  return 0x00Fu + 0x100u * static_cast<uint32_t>(suit) + 0x10u * static_cast<uint32_t>(rank);
}
// Number of valid ranks of a suit (0 for an unknown suit).
inline int SuitRankCount(int suit) {
  return suit >= 0 && suit <= 2 ? 9 : (suit == 3 ? 4 : (suit == 4 ? 3 : (suit == 5 || suit == 6 ? 4 : 0)));
}
// Kind index 0-33 of suits 0-4 (suit 4 and above give rank + 31).
inline int KindIndexOf(int suit, int rank) { return suit < 4 ? suit * 9 + rank : rank + 31; }
inline int GetTileKindIndex(uint32_t code) { return KindIndexOf(TileSuit(code), TileRank(code)); }

class CMahJongObj;

class CMahJongTile {
 public:
  explicit CMahJongTile(CMahJongObj* pOwner);
  virtual ~CMahJongTile();
  virtual void Reset();

  int SetCode(uint32_t code);
  int SetInfo(const TILE_INFO* pInfo, uint32_t ownHunCode);
  void GetInfo(TILE_INFO* pInfo) const;
  int IsHunTile() const;
  int IsFlower() const;
  int IsSameCode(uint32_t code) const;
  int IsKind(int suit, int rank) const;
  static int DecodeCode(uint32_t code, int* pSuit, int* pRank);

  // Fills the two display names of a tile; unknown tiles give empty names.
  static void BuildNames(uint32_t code, int suit, int rank, char* shortName, int shortSize,
                         char* longName, int longSize);

  CMahJongObj* m_pOwner;
  uint32_t m_nCode;
  int m_nSuit;
  int m_nRank;
  char m_szShortName[8];
  char m_szLongName[16];
  uint32_t m_nOwnHunCode;

 private:
  void ClearFace();
};

// Hand order: a wild tile before one that is not, otherwise by code.
// A comparator of two tile pointers ("less than").
bool CompareHandTiles(const CMahJongTile* a, const CMahJongTile* b);
// Closeness of two tiles for the default discard choice.
int TileDistance(const CMahJongTile* a, const CMahJongTile* b);
