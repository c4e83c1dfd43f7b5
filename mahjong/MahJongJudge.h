// Rules judge. (Filled in by the judge's own work; the table model creates
// it and calls these members.)
#pragma once

#include <cstdint>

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

class CMahJongJudge {
 public:
  explicit CMahJongJudge(int modeValue = 0) { (void)modeValue; }
  virtual ~CMahJongJudge() {}

  // Builds the fan table and reads the fan-list file; 0 on failure.
  virtual int InitFanTable() { return 1; }
  // The table's wild tile; 0 or 0xFFFF for none.
  virtual void SetHunTile(uint32_t code, int unused = 0) { (void)code; (void)unused; }
  virtual void SetMode(int flag, int value) { (void)flag; (void)value; }
};
