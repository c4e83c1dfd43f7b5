// Builds judge input from short tile texts for the judge tests.
//
// A text is a run of groups like "123m 45p 77z W": digits then a suit
// letter, m characters, s bamboo, p dots, z honours (1-4 the winds east to
// north, 5-7 the red, green and white dragon), f flowers, q seasons; W is a
// tile of the builder's wild kind. Every tile gets the next free copy of its
// kind, so codes are distinct as in a real tile set.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "mahjong/MahJongJudge.h"

namespace judge_test {

inline TILE_INFO Tile(int suit, int rank, int copy = 1) {
  TILE_INFO t;
  t.nCode = (suit << 8) | (rank << 4) | copy;
  t.nSuit = suit;
  t.nRank = rank;
  return t;
}

class TileMaker {
 public:
  explicit TileMaker(uint32_t hunCode = 0) : m_hun(hunCode) { std::memset(m_next, 0, sizeof(m_next)); }

  std::vector<TILE_INFO> Parse(const char* text) {
    std::vector<TILE_INFO> out;
    std::string digits;
    for (const char* p = text; *p; ++p) {
      char c = *p;
      if (c >= '0' && c <= '9') {
        digits += c;
      } else if (c == 'W') {
        out.push_back(Make(TileSuit(m_hun), TileRank(m_hun)));
      } else if (c != ' ') {
        for (char d : digits) {
          int n = d - '0';
          int suit = 0, rank = n - 1;
          switch (c) {
            case 'm': suit = 0; break;
            case 's': suit = 1; break;
            case 'p': suit = 2; break;
            case 'z': suit = n <= 4 ? 3 : 4; rank = n <= 4 ? n - 1 : n - 5; break;
            case 'f': suit = 5; break;
            case 'q': suit = 6; break;
            default: break;
          }
          out.push_back(Make(suit, rank));
        }
        digits.clear();
      }
    }
    return out;
  }

 private:
  TILE_INFO Make(int suit, int rank) {
    int& copy = m_next[suit & 7][rank & 15];
    copy = copy % 4 + 1;
    return Tile(suit, rank, copy);
  }

  uint32_t m_hun;
  int m_next[8][16];
};

class HandBuilder {
 public:
  explicit HandBuilder(uint32_t hunCode = 0) : m_tiles(hunCode) { std::memset(&m_hand, 0, sizeof(m_hand)); }

  // Concealed tiles from tile 0 on; the first is the tile being tested.
  HandBuilder& Concealed(const char* text) {
    for (const TILE_INFO& t : m_tiles.Parse(text)) m_hand.tiles[m_hand.nTileCount++] = t;
    return *this;
  }
  // Concealed tiles from tile 1 on, tile 0 left empty (a hand without a
  // drawn tile, as the player model exports it).
  HandBuilder& ConcealedAfterEmpty(const char* text) {
    int n = 0;
    for (const TILE_INFO& t : m_tiles.Parse(text)) m_hand.tiles[1 + n++] = t;
    m_hand.nTileCount = n;
    return *this;
  }
  HandBuilder& Meld(int type, const char* text) {
    MELD_INFO& m = m_hand.melds[m_hand.nMeldCount++];
    int n = 0;
    for (const TILE_INFO& t : m_tiles.Parse(text)) m.tiles[n++] = t;
    m.nType = type;
    if (type == MELD_KONG) ++m_hand.nExposedKongCount;
    if (type == MELD_CONCEALED_KONG || type == MELD_WIND_KONG || type == MELD_DRAGON_SET)
      ++m_hand.nConcealedKongCount;
    return *this;
  }
  HandBuilder& Flags(int flags) {
    m_hand.nFlags = flags;
    return *this;
  }
  HandBuilder& MinFan(int minFan) {
    m_hand.nMinFan = minFan;
    return *this;
  }
  HandBuilder& Flowers(const char* text) {
    for (const TILE_INFO& t : m_tiles.Parse(text)) m_hand.flowers[m_hand.nFlowerCount++] = t;
    return *this;
  }
  HAND_INFO Build() const { return m_hand; }

 private:
  TileMaker m_tiles;
  HAND_INFO m_hand;
};

// Wild kind used by the tests that need one: the white dragon.
const uint32_t WHITE_DRAGON = 0x421;

}  // namespace judge_test
