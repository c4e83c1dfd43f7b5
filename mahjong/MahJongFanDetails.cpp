// Detail builders of the fan slots: the display lines of a scored hand.
// Every filled slot but 80 has one; GetFanDetails runs those of the slots a
// result counts, in slot order.
//
// A result reaches the builders from the server as often as from the judge,
// so its meld, declared-meld and flower counts are clamped to the record,
// a tile whose suit or rank lies outside the tables never selects a kind,
// and a line never holds more than 16 codes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "mahjong/MahJongFanDetail.h"
#include "mahjong/MahJongJudge.h"

void InsertFanDetail(FAN_DETAIL_LIST* list, const FAN_DETAIL& detail) {
  auto lower = std::find_if(list->begin(), list->end(),
                            [&](const FAN_DETAIL& d) { return d.nPoints < detail.nPoints; });
  list->insert(lower, detail);
}

int GetMeldTiles(const MELD_INFO* meld, TILE_CODE out[4]) {
  int n = 0;
  while (n < 4 && meld->tiles[n].nCode != 0) {
    out[n] = static_cast<TILE_CODE>(meld->tiles[n].nCode);
    ++n;
  }
  return n;
}

bool IsPungMeld(const MELD_INFO* meld) {
  return meld->nType == MELD_PUNG || meld->nType == MELD_KONG ||
         meld->nType == MELD_CONCEALED_KONG;
}

bool IsTerminalOrWindPung(const MELD_INFO* meld) {
  if (!IsPungMeld(meld)) return false;
  const TILE_INFO& t = meld->tiles[0];
  if (t.nSuit == TILE_SUIT_WIND) return true;
  return t.nSuit >= 0 && t.nSuit <= 2 && (t.nRank == 0 || t.nRank == 8);
}

namespace {

enum Into { APPEND, INSERT };

const int ANY_SUIT = -1;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool IsKong(const MELD_INFO& m) { return m.nType == MELD_KONG || m.nType == MELD_CONCEALED_KONG; }

// Kind index 0-33 of a tile, -1 for an empty tile or one outside the tables.
int KindOf(const TILE_INFO& t) {
  if (t.nCode == 0 || t.nSuit < 0 || t.nSuit > 4 || t.nRank < 0 ||
      t.nRank >= SuitRankCount(t.nSuit))
    return -1;
  return KindIndexOf(t.nSuit, t.nRank);
}

// Wind 0-3 of a prevalent or seat wind code.
int WindOf(int32_t code) { return static_cast<int>((static_cast<uint32_t>(code) >> 4) & 15); }

// One builder run: the judge (with its counts built for this result), the
// result, the list and the slot being built.
struct Ctx {
  CMahJongJudge* judge;
  const FAN_RESULT* r;
  FAN_DETAIL_LIST* list;
  int slot;
  Into into;

  int MeldCount() const { return Clamp(r->nMeldCount, 0, 6); }
  int DeclaredCount() const { return Clamp(r->nDeclaredMeldCount, 0, MeldCount()); }
  int FlowerCount() const { return Clamp(r->nFlowerCount, 0, 8); }
  const MELD_INFO& Meld(int i) const { return r->melds[i]; }
  // Count tables; callers pass number suits 0-2 and ranks in range.
  int SuitTiles(int s) const { return judge->m_DecompCounts.nSuitTiles[s]; }
  int KindTiles(int k) const { return judge->m_DecompCounts.nKindTiles[k]; }
  int Chows(int s, int start) const { return judge->m_DecompMelds.nChowAt[s][start]; }
  int Pungs(int s, int rank) const { return judge->m_DecompMelds.nPungAt[s * 9 + rank]; }
};

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, INT32_MIN), INT32_MAX));
}

// Points of the slot's lines: its value, times its count for the fans that
// can occur more than once in a hand, and for slot 61 the count itself.
int32_t Points(const Ctx& c) {
  const int64_t value = c.judge->m_FanTable[c.slot].nValue;
  const int64_t count = c.r->nFanCount[c.slot];
  switch (c.slot) {
    case 61:
      return Saturate(count);
    case 59: case 60: case 66: case 73: case 99: case 111:
      return Saturate(value * count);
    default:
      return Saturate(value);
  }
}

class Record {
 public:
  explicit Record(const Ctx& c) {
    std::memset(&m_d, 0, sizeof(m_d));
    m_d.nFan = c.slot;
    m_d.nPoints = Points(c);
  }
  void AddCode(TILE_CODE code) {
    if (m_d.nTileCount < FAN_DETAIL_MAX_TILES) m_d.dwTileCode[m_d.nTileCount++] = code;
  }
  void AddCode(int32_t code) { AddCode(static_cast<TILE_CODE>(code)); }
  void AddMeld(const MELD_INFO& m) {
    TILE_CODE codes[4];
    const int n = GetMeldTiles(&m, codes);
    for (int i = 0; i < n; ++i) AddCode(codes[i]);
  }
  bool Empty() const { return m_d.nTileCount == 0; }
  void Put(const Ctx& c) const {
    if (c.into == INSERT)
      InsertFanDetail(c.list, m_d);
    else
      c.list->push_back(m_d);
  }

 private:
  FAN_DETAIL m_d;
};

// ---- Family 1: a line without tiles.

void PlainLine(const Ctx& c) { Record(c).Put(c); }

// ---- Family 5: a builder that adds nothing.

void NoLine(const Ctx&) {}

// ---- Family 2: one line of the melds (or tiles) that pass a test.

template <typename Keep>
void PutMelds(const Ctx& c, int from, int to, Keep keep) {
  Record rec(c);
  for (int i = from; i < to; ++i)
    if (keep(c.Meld(i))) rec.AddMeld(c.Meld(i));
  rec.Put(c);
}

template <typename Keep>
void PutAllMelds(const Ctx& c, Keep keep) { PutMelds(c, 0, c.MeldCount(), keep); }

void NonPairMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return m.nType != MELD_PAIR; });
}
void DragonMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return m.tiles[0].nSuit == TILE_SUIT_DRAGON; });
}
void WindMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return m.tiles[0].nSuit == TILE_SUIT_WIND; });
}
void PungMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return IsPungMeld(&m); });
}
void KongMelds(const Ctx& c) { PutAllMelds(c, IsKong); }
void ConcealedKongMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return m.nType == MELD_CONCEALED_KONG; });
}
void ExposedKongMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return m.nType == MELD_KONG; });
}
void DragonPungMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) {
    return IsPungMeld(&m) && m.tiles[0].nSuit == TILE_SUIT_DRAGON;
  });
}
void HonourPungMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) {
    const int suit = m.tiles[0].nSuit;
    return IsPungMeld(&m) && (suit == TILE_SUIT_WIND || suit == TILE_SUIT_DRAGON);
  });
}
void WildKongMelds(const Ctx& c) {
  PutAllMelds(c, [&](const MELD_INFO& m) { return IsKong(m) && c.judge->IsHunInfo(m.tiles[0]); });
}
void DeclaredExposedKongs(const Ctx& c) {
  PutMelds(c, 0, c.DeclaredCount(), [](const MELD_INFO& m) { return m.nType == MELD_KONG; });
}
void DeclaredConcealedKongs(const Ctx& c) {
  PutMelds(c, 0, c.DeclaredCount(),
           [](const MELD_INFO& m) { return m.nType == MELD_CONCEALED_KONG; });
}
void KnittedMelds(const Ctx& c) {
  PutAllMelds(c, [](const MELD_INFO& m) { return m.nType == MELD_KNITTED; });
}

// Slot 4: the four codes of every kong as they stand, empty places included.
void KongCodes(const Ctx& c) {
  Record rec(c);
  for (int i = 0; i < c.MeldCount(); ++i) {
    const MELD_INFO& m = c.Meld(i);
    if (!IsKong(m)) continue;
    for (int p = 0; p < 4; ++p) rec.AddCode(m.tiles[p].nCode);
  }
  rec.Put(c);
}

// The concealed kongs among the declared melds and the concealed pungs
// after them; a pung holding the winning tile was completed by a discard
// unless the hand was self-drawn.
void ConcealedPungs(const Ctx& c) {
  Record rec(c);
  const int declared = c.DeclaredCount();
  const bool selfDrawn = (c.r->nFlags & HAND_SITUATION_SELF_DRAWN) != 0;
  for (int i = 0; i < declared; ++i)
    if (c.Meld(i).nType == MELD_CONCEALED_KONG) rec.AddMeld(c.Meld(i));
  for (int i = declared; i < c.MeldCount(); ++i) {
    const MELD_INFO& m = c.Meld(i);
    if (m.nType != MELD_PUNG) continue;
    bool holdsWin = false;
    for (int p = 0; p < 3; ++p) holdsWin = holdsWin || m.tiles[p].nCode == c.r->nWinTile;
    if (selfDrawn || !holdsWin) rec.AddMeld(m);
  }
  rec.Put(c);
}

// Slot 34: the number tiles of a knitted special hand's list, or the
// knitted melds of a hand of melds.
void KnittedTiles(const Ctx& c) {
  if (c.r->nHandShape != 7) {
    KnittedMelds(c);
    return;
  }
  Record rec(c);
  for (int i = 0; i < 14; ++i) {
    const TILE_INFO& t = c.r->tiles[i];
    if (t.nSuit != TILE_SUIT_WIND && t.nSuit != TILE_SUIT_DRAGON) rec.AddCode(t.nCode);
  }
  rec.Put(c);
}

void FirstPair(const Ctx& c) {
  Record rec(c);
  for (int i = 0; i < c.MeldCount(); ++i) {
    if (c.Meld(i).nType != MELD_PAIR) continue;
    rec.AddMeld(c.Meld(i));
    break;
  }
  rec.Put(c);
}

template <typename Keep>
void PutFlowers(const Ctx& c, Keep keep) {
  Record rec(c);
  for (int i = 0; i < c.FlowerCount(); ++i)
    if (keep(c.r->flowers[i])) rec.AddCode(c.r->flowers[i].nCode);
  rec.Put(c);
}
void FlowerTiles(const Ctx& c) {
  PutFlowers(c, [](const TILE_INFO& t) { return t.nSuit == TILE_SUIT_FLOWER; });
}
void SeasonTiles(const Ctx& c) {
  PutFlowers(c, [](const TILE_INFO& t) { return t.nSuit == TILE_SUIT_SEASON; });
}
// Flowers and seasons of the seat's own wind.
void SeatFlowerTiles(const Ctx& c) {
  const int seat = WindOf(c.r->nSeatWind);
  PutFlowers(c, [&](const TILE_INFO& t) {
    return (t.nSuit == TILE_SUIT_FLOWER || t.nSuit == TILE_SUIT_SEASON) && t.nRank == seat;
  });
}

void WinningTile(const Ctx& c) {
  Record rec(c);
  rec.AddCode(c.r->nWinTile);
  rec.Put(c);
}

// ---- Family 3: a pattern found in the counts, shown by the melds that
// make it.

// First chow of `suit` (ANY_SUIT for any) starting at `start`, -1 for none.
int FirstChow(const Ctx& c, int suit, int start) {
  for (int i = 0; i < c.MeldCount(); ++i) {
    const TILE_INFO& t = c.Meld(i).tiles[0];
    if (c.Meld(i).nType == MELD_CHOW && (suit == ANY_SUIT || t.nSuit == suit) && t.nRank == start)
      return i;
  }
  return -1;
}

// First pung or kong of `suit` (ANY_SUIT for any) and `rank`, -1 for none.
int FirstPung(const Ctx& c, int suit, int rank) {
  for (int i = 0; i < c.MeldCount(); ++i) {
    const TILE_INFO& t = c.Meld(i).tiles[0];
    if (IsPungMeld(&c.Meld(i)) && (suit == ANY_SUIT || t.nSuit == suit) && t.nRank == rank)
      return i;
  }
  return -1;
}

// Melds picked for a line that lists them in meld order.
struct Picks {
  bool meld[6] = {};
  void Take(int i) {
    if (i >= 0 && i < 6) meld[i] = true;
  }
};

void PutPicks(const Ctx& c, const Picks& picks) {
  Record rec(c);
  for (int i = 0; i < c.MeldCount(); ++i)
    if (picks.meld[i]) rec.AddMeld(c.Meld(i));
  rec.Put(c);
}

// Lowest number suit holding at least 9 tiles, -1 for none.
int FullSuit(const Ctx& c) {
  for (int s = 0; s < 3; ++s)
    if (c.SuitTiles(s) >= 9) return s;
  return -1;
}

// Slot 22: three equal chows of one suit.
void SameChowsOneSuit(const Ctx& c) {
  Picks picks;
  const int s = FullSuit(c);
  int start = -1;
  for (int r = 0; s >= 0 && r <= 6 && start < 0; ++r)
    if (c.Chows(s, r) == 3) start = r;
  for (int i = 0; start >= 0 && i < c.MeldCount(); ++i) {
    const MELD_INFO& m = c.Meld(i);
    if (m.nType == MELD_CHOW && m.tiles[0].nSuit == s && m.tiles[0].nRank == start) picks.Take(i);
  }
  PutPicks(c, picks);
}

// Slot 23: pungs of three consecutive ranks of one suit.
void StepPungsOneSuit(const Ctx& c) {
  Picks picks;
  const int s = FullSuit(c);
  int low = -1;
  for (int r = 0; s >= 0 && r <= 6 && low < 0; ++r)
    if (c.Pungs(s, r) && c.Pungs(s, r + 1) && c.Pungs(s, r + 2)) low = r;
  for (int i = 0; low >= 0 && i < c.MeldCount(); ++i) {
    const MELD_INFO& m = c.Meld(i);
    const int rank = m.tiles[0].nRank;
    if (IsPungMeld(&m) && m.tiles[0].nSuit == s && rank >= low && rank <= low + 2) picks.Take(i);
  }
  PutPicks(c, picks);
}

// Slot 27: 1-2-3, 4-5-6 and 7-8-9 of one suit.
void StraightOneSuit(const Ctx& c) {
  Picks picks;
  const int s = FullSuit(c);
  if (s >= 0)
    for (int start : {0, 3, 6}) picks.Take(FirstChow(c, s, start));
  PutPicks(c, picks);
}

// Slot 29: three chows of one suit stepping by one or by two.
void StepChowsOneSuit(const Ctx& c) {
  Picks picks;
  const int s = FullSuit(c);
  for (int r = 0; s >= 0 && r <= 4; ++r) {
    if (!c.Chows(s, r)) continue;
    int step = 0;
    if (c.Chows(s, r + 1) && c.Chows(s, r + 2))
      step = 1;
    else if (r < 3 && c.Chows(s, r + 2) && c.Chows(s, r + 4))
      step = 2;
    if (!step) continue;
    for (int k = 0; k < 3; ++k) picks.Take(FirstChow(c, s, r + k * step));
    break;
  }
  PutPicks(c, picks);
}

// Slot 31: pungs of one rank in all three number suits.
void SamePungsThreeSuits(const Ctx& c) {
  Picks picks;
  int rank = -1;
  for (int r = 0; r <= 8 && rank < 0; ++r)
    if (c.Pungs(0, r) && c.Pungs(1, r) && c.Pungs(2, r)) rank = r;
  for (int i = 0; rank >= 0 && i < c.MeldCount(); ++i)
    if (IsPungMeld(&c.Meld(i)) && c.Meld(i).tiles[0].nRank == rank) picks.Take(i);
  PutPicks(c, picks);
}

// Slot 38: 1-2-3, 4-5-6 and 7-8-9 spread over the three number suits.
void MixedStraight(const Ctx& c) {
  Picks picks;
  for (int i = 0; i < 3; ++i) {
    if (!c.Chows(i, 0)) continue;
    const int a = (i + 1) % 3, b = (i + 2) % 3;
    int at3, at6;
    if (c.Chows(a, 3) && c.Chows(b, 6)) {
      at3 = a;
      at6 = b;
    } else if (c.Chows(b, 3) && c.Chows(a, 6)) {
      at3 = b;
      at6 = a;
    } else {
      continue;
    }
    picks.Take(FirstChow(c, i, 0));
    picks.Take(FirstChow(c, at3, 3));
    picks.Take(FirstChow(c, at6, 6));
    break;
  }
  PutPicks(c, picks);
}

// Slot 40: chows of one start in all three number suits.
void SameChowsThreeSuits(const Ctx& c) {
  Picks picks;
  for (int r = 0; r <= 6; ++r) {
    if (!(c.Chows(0, r) && c.Chows(1, r) && c.Chows(2, r))) continue;
    for (int s = 0; s < 3; ++s) picks.Take(FirstChow(c, s, r));
    break;
  }
  PutPicks(c, picks);
}

// Slots 41 and 49: pungs (or chows) of three consecutive ranks, one in each
// number suit. The suit with the fewest tiles anchors the search; each
// candidate pair of ranks for the other two suits is tried both ways round
// before the next.
void ShiftedThreeSuits(const Ctx& c, bool chows) {
  const int maxRank = chows ? 6 : 8;
  auto count = [&](int s, int r) { return chows ? c.Chows(s, r) : c.Pungs(s, r); };
  auto first = [&](int s, int r) { return chows ? FirstChow(c, s, r) : FirstPung(c, s, r); };
  Picks picks;
  int anchor = -1;
  for (int s = 0; s < 3 && anchor < 0; ++s) {
    const int t = c.SuitTiles(s);
    if (t == 3 || (!chows && t == 4)) anchor = s;
  }
  int p = -1;
  for (int r = 0; anchor >= 0 && r <= maxRank && p < 0; ++r)
    if (count(anchor, r)) p = r;
  if (p >= 0) {
    const int a = (anchor + 1) % 3, b = (anchor + 2) % 3;
    const struct { bool ok; int x, y; } candidates[3] = {
        {p + 2 <= maxRank, p + 1, p + 2},
        {p >= 1 && p + 1 <= maxRank, p - 1, p + 1},
        {p >= 2, p - 2, p - 1},
    };
    for (const auto& cand : candidates) {
      if (!cand.ok) continue;
      int ra, rb;
      if (count(a, cand.x) && count(b, cand.y)) {
        ra = cand.x;
        rb = cand.y;
      } else if (count(b, cand.x) && count(a, cand.y)) {
        ra = cand.y;
        rb = cand.x;
      } else {
        continue;
      }
      picks.Take(first(anchor, p));
      picks.Take(first(a, ra));
      picks.Take(first(b, rb));
      break;
    }
  }
  PutPicks(c, picks);
}
void ShiftedPungsThreeSuits(const Ctx& c) { ShiftedThreeSuits(c, false); }
void ShiftedChowsThreeSuits(const Ctx& c) { ShiftedThreeSuits(c, true); }

// Lines of the mixed-suit fans list their melds in pattern order.
void PutFirstOfEach(const Ctx& c, bool chows, const int (&starts)[3]) {
  Record rec(c);
  for (int r : starts) {
    const int i = chows ? FirstChow(c, ANY_SUIT, r) : FirstPung(c, ANY_SUIT, r);
    if (i >= 0) rec.AddMeld(c.Meld(i));
  }
  rec.Put(c);
}

bool AnyNumberSuit(const Ctx& c, bool chows, int r) {
  for (int s = 0; s < 3; ++s)
    if (chows ? c.Chows(s, r) : c.Pungs(s, r)) return true;
  return false;
}

// Slots 91 and 94: three consecutive pungs or chows, of any suits.
void MixedSteps(const Ctx& c, bool chows) {
  const int maxLow = chows ? 4 : 6;
  for (int r = 0; r <= maxLow; ++r) {
    if (AnyNumberSuit(c, chows, r) && AnyNumberSuit(c, chows, r + 1) &&
        AnyNumberSuit(c, chows, r + 2)) {
      PutFirstOfEach(c, chows, {r, r + 1, r + 2});
      return;
    }
  }
  Record(c).Put(c);
}
void MixedStepPungs(const Ctx& c) { MixedSteps(c, false); }
void MixedStepChows(const Ctx& c) { MixedSteps(c, true); }

// Slot 93: the chows at 1, 4 and 7 of any suits.
void AnySuitStraight(const Ctx& c) { PutFirstOfEach(c, true, {0, 3, 6}); }

// ---- Family 4: one line per item.

// Slot 63: one line per kind of which the hand holds four tiles without a
// kong of it.
void FourOfKindLines(const Ctx& c) {
  const bool tileList = c.r->nMeldCount == 14;
  int lines = 0;
  for (int k = 0; k < TILE_KIND_COUNT && lines < 4; ++k) {
    if (c.KindTiles(k) < 4) continue;
    ++lines;
    Record rec(c);
    if (tileList) {
      for (int i = 0; i < 14; ++i)
        if (KindOf(c.r->tiles[i]) == k) rec.AddCode(c.r->tiles[i].nCode);
      rec.Put(c);
      continue;
    }
    for (int i = 0; i < c.MeldCount(); ++i) {
      const MELD_INFO& m = c.Meld(i);
      if (IsKong(m)) continue;
      const int places = m.nType == MELD_PAIR ? 2 : 3;
      for (int p = 0; p < places; ++p)
        if (KindOf(m.tiles[p]) == k) rec.AddCode(m.tiles[p].nCode);
    }
    if (!rec.Empty()) rec.Put(c);
  }
}

// Slot 64: one line per rank with pungs in two number suits.
void DoublePungLines(const Ctx& c) {
  int lines = 0;
  for (int r = 0; r <= 8 && lines < 2; ++r) {
    if (c.Pungs(0, r) + c.Pungs(1, r) + c.Pungs(2, r) < 2) continue;
    ++lines;
    Record rec(c);
    for (int i = 0; i < c.MeldCount(); ++i) {
      const MELD_INFO& m = c.Meld(i);
      if (IsPungMeld(&m) && m.tiles[0].nSuit >= 0 && m.tiles[0].nSuit <= 2 && m.tiles[0].nRank == r)
        rec.AddMeld(m);
    }
    rec.Put(c);
  }
}

void PutChows(const Ctx& c, std::initializer_list<std::pair<int, int>> chows) {
  Record rec(c);
  for (const auto& sr : chows) {
    const int i = FirstChow(c, sr.first, sr.second);
    if (i >= 0) rec.AddMeld(c.Meld(i));
  }
  rec.Put(c);
}

// Slot 69: one line per start with chows in exactly two number suits.
void MixedDoubleChowLines(const Ctx& c) {
  int lines = 0;
  for (int r = 0; r <= 6 && lines < 2; ++r) {
    const int suits = (c.Chows(0, r) != 0) + (c.Chows(1, r) != 0) + (c.Chows(2, r) != 0);
    if (suits != 2) continue;
    ++lines;
    PutChows(c, {{0, r}, {1, r}, {2, r}});
  }
}

// Slot 70: one line per pair of chows six ranks long in one suit.
void SixRunLines(const Ctx& c) {
  int lines = 0;
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r <= 3 && lines < 2; ++r) {
      if (!(c.Chows(s, r) && c.Chows(s, r + 3))) continue;
      ++lines;
      PutChows(c, {{s, r}, {s, r + 3}});
    }
}

// Slot 71: one line per suit with both 1-2-3 and 7-8-9.
void TerminalChowLines(const Ctx& c) {
  int lines = 0;
  for (int s = 0; s < 3 && lines < 2; ++s) {
    if (!(c.Chows(s, 0) && c.Chows(s, 6))) continue;
    ++lines;
    PutChows(c, {{s, 0}, {s, 6}});
  }
}

// Slot 72: one line per pung of terminals or of a wind that no larger wind
// fan and no wind fan of the table or the seat already scores.
void TerminalPungLines(const Ctx& c) {
  const int32_t* fans = c.r->nFanCount;
  const bool windFans = fans[81] || fans[0] || fans[8] || fans[37];
  const int prevalent = WindOf(c.r->nPrevalentWind);
  const int seat = WindOf(c.r->nSeatWind);
  for (int i = 0; i < c.MeldCount(); ++i) {
    const MELD_INFO& m = c.Meld(i);
    if (!IsTerminalOrWindPung(&m)) continue;
    if (m.tiles[0].nSuit == TILE_SUIT_WIND &&
        (windFans || m.tiles[0].nRank == prevalent || m.tiles[0].nRank == seat))
      continue;
    Record rec(c);
    rec.AddMeld(m);
    rec.Put(c);
  }
}

// ---- Registration.

template <void (*Build)(const Ctx&), int Slot, Into In>
void Run(CMahJongJudge* judge, const FAN_RESULT* result, FAN_DETAIL_LIST* list) {
  Build(Ctx{judge, result, list, Slot, In});
}

struct Registration {
  int slot;
  FAN_DETAIL_BUILDER builder;
};

#define APPENDED(slot, build) {slot, &Run<build, slot, APPEND>}
#define INSERTED(slot, build) {slot, &Run<build, slot, INSERT>}

const Registration BUILDERS[] = {
    // Lines without tiles.
    APPENDED(2, PlainLine), APPENDED(3, PlainLine), APPENDED(5, PlainLine),
    APPENDED(6, PlainLine), APPENDED(7, PlainLine), APPENDED(10, PlainLine),
    APPENDED(12, PlainLine), APPENDED(17, PlainLine), APPENDED(18, PlainLine),
    APPENDED(19, PlainLine), APPENDED(20, PlainLine), APPENDED(24, PlainLine),
    APPENDED(25, PlainLine), APPENDED(26, PlainLine), APPENDED(28, PlainLine),
    APPENDED(30, PlainLine), APPENDED(33, PlainLine), APPENDED(35, PlainLine),
    APPENDED(36, PlainLine), APPENDED(39, PlainLine), APPENDED(42, PlainLine),
    APPENDED(43, PlainLine), APPENDED(44, PlainLine), APPENDED(45, PlainLine),
    APPENDED(46, PlainLine), APPENDED(47, PlainLine), APPENDED(48, PlainLine),
    APPENDED(50, PlainLine), APPENDED(51, PlainLine), APPENDED(54, PlainLine),
    APPENDED(55, PlainLine), APPENDED(57, PlainLine), APPENDED(58, PlainLine),
    APPENDED(62, PlainLine), APPENDED(67, PlainLine), APPENDED(74, PlainLine),
    APPENDED(75, PlainLine), APPENDED(79, PlainLine), APPENDED(100, PlainLine),
    APPENDED(111, PlainLine), APPENDED(112, PlainLine), APPENDED(113, PlainLine),
    INSERTED(81, PlainLine), INSERTED(82, PlainLine), INSERTED(83, PlainLine),
    INSERTED(84, PlainLine), INSERTED(86, PlainLine), INSERTED(87, PlainLine),
    INSERTED(88, PlainLine), INSERTED(92, PlainLine), INSERTED(95, PlainLine),

    // Lines of filtered melds or tiles.
    APPENDED(0, NonPairMelds), APPENDED(13, NonPairMelds), APPENDED(14, NonPairMelds),
    APPENDED(15, NonPairMelds), INSERTED(89, NonPairMelds), INSERTED(90, NonPairMelds),
    APPENDED(1, DragonMelds), APPENDED(9, DragonMelds), APPENDED(8, WindMelds),
    APPENDED(11, PungMelds), APPENDED(4, KongCodes), APPENDED(16, KongMelds),
    APPENDED(52, ConcealedKongMelds), APPENDED(56, ExposedKongMelds),
    APPENDED(53, DragonPungMelds), APPENDED(61, DragonPungMelds),
    APPENDED(37, HonourPungMelds), INSERTED(85, WildKongMelds),
    INSERTED(59, DeclaredExposedKongs), INSERTED(73, DeclaredExposedKongs),
    INSERTED(60, DeclaredConcealedKongs), INSERTED(66, DeclaredConcealedKongs),
    APPENDED(32, ConcealedPungs), APPENDED(65, ConcealedPungs), APPENDED(34, KnittedTiles),
    APPENDED(96, FirstPair), APPENDED(97, FlowerTiles), APPENDED(98, SeasonTiles),
    INSERTED(99, SeatFlowerTiles), APPENDED(68, WinningTile), APPENDED(76, WinningTile),
    APPENDED(77, WinningTile), APPENDED(78, WinningTile),

    // Lines of a pattern.
    APPENDED(22, SameChowsOneSuit), APPENDED(23, StepPungsOneSuit),
    APPENDED(27, StraightOneSuit), APPENDED(29, StepChowsOneSuit),
    APPENDED(31, SamePungsThreeSuits), APPENDED(38, MixedStraight),
    APPENDED(40, SameChowsThreeSuits), APPENDED(41, ShiftedPungsThreeSuits),
    APPENDED(49, ShiftedChowsThreeSuits), INSERTED(91, MixedStepPungs),
    INSERTED(93, AnySuitStraight), INSERTED(94, MixedStepChows),

    // One line per item.
    APPENDED(63, FourOfKindLines), APPENDED(64, DoublePungLines),
    APPENDED(69, MixedDoubleChowLines), APPENDED(70, SixRunLines),
    APPENDED(71, TerminalChowLines), APPENDED(72, TerminalPungLines),

    // No line.
    APPENDED(21, NoLine),
};

#undef APPENDED
#undef INSERTED

}  // namespace

void RegisterFanDetailBuilders(FAN_TABLE_ENTRY* table) {
  for (const Registration& reg : BUILDERS) table[reg.slot].pfnDetail = reg.builder;
}
