/*
 * Keeps a mahjong hand the user can edit, and turns it into a judge's verdict and a list of fan
 * lines. The slots, the melds and the per-kind counts change together: a tile moving between slot
 * and meld stays counted, and m_abCounted records which slots gave one. MenuFor stores a selection
 * that MakeMeld then uses, so the two run in that order on unchanged slots. The last slot stands
 * for the winning tile, and BuildHandInfo hands it over first. Evaluate judges that record and, on
 * a win, gathers the lines that ListCells lays out.
 */
#include "gamewnd/fanhelper/FanHelperHand.h"

#include <cstring>

#include "mahjong/MahJongPlayer.h"

namespace {

// The situation flag of each box and the boxes it clears.
struct CONDITION_RULE {
  int flag;
  int clears[3];  // box indexes, -1 for none
};
// Each exclusion stands in both rows: box 0 clears 4, 1 and 3, and each of those clears 0. Because
// of this one pass in ToggleCondition is enough; a new exclusion must be entered in both rows too.
const CONDITION_RULE CONDITION_RULES[FAN_HELPER_CONDITIONS] = {
    {HAND_SITUATION_SELF_DRAWN, {4, 1, 3}},    // 154 self-drawn: clears 2, 8, 1
    {HAND_SITUATION_LAST_DRAWS, {0, -1, -1}},  // 155 last tile of the wall: clears 16
    {0x4, {4, -1, -1}},                        // 156 last copy of the tile: clears 2
    {HAND_SITUATION_OWN_KONG, {0, 4, -1}},     // 157 own kong: clears 16, 2
    {HAND_SITUATION_OTHER_KONG, {0, 3, 2}},    // 158 another's kong: clears 16, 1, 4
};

const uint32_t CONCEALED_READY_FLAG = 0x400;

bool SameTile(const TILE_INFO& a, const TILE_INFO& b) { return a.nSuit == b.nSuit && a.nRank == b.nRank; }

// MakeMeld produces types 4 and 5, while 8 and 9 can arrive through LoadFromPlayer. All four hold
// a fourth tile that takes part in the kind counts.
bool IsKongType(int type) { return type == 4 || type == 5 || type == 8 || type == 9; }

// Code 0 yields a record with nCode 0, which the menu and the wild test treat as an empty slot.
TILE_INFO TileOfCode(uint32_t code) {
  TILE_INFO t;
  t.nCode = (int32_t)code;
  t.nSuit = TileSuit(code);
  t.nRank = TileRank(code);
  return t;
}

}  // namespace

bool FAN_HELPER_MENU::Enabled(int command) const {
  switch (command) {
    case FAN_HELPER_CMD_CHOW: return chow;
    case FAN_HELPER_CMD_PUNG: return pung;
    case FAN_HELPER_CMD_EXPOSED_KONG: return exposedKong;
    case FAN_HELPER_CMD_CONCEALED_KONG: return concealedKong;
    // An unknown command counts as not offered, so MakeMeld refuses it before touching the hand.
    default: return false;
  }
}

CFanHelperHand::CFanHelperHand() {
  // The conditions are zeroed here because Clear leaves them alone. The origin must be set before
  // Clear, whose ResetArea builds both rectangles from it.
  std::memset(m_abCondition, 0, sizeof m_abCondition);
  m_nOriginX = m_nOriginY = 0;
  Clear();
}

int CFanHelperHand::GetTileKind(const TILE_INFO& tile) {
  // Suit 3 with ranks 0-3 gives 27-30 and suit 4 with ranks 0-2 gives 31-33. Flowers would land on
  // the same numbers as suit 4 (suit 5, rank 0 is also 31), so callers that count must filter them
  // out first.
  return tile.nSuit >= 0 && tile.nSuit <= 3 ? tile.nSuit * 9 + tile.nRank : tile.nRank + 31;
}

bool CFanHelperHand::GetTileCell(const TILE_INFO& tile, int* column, int* row) {
  int s = tile.nSuit, r = tile.nRank;
  if (s < 0 || s >= 7 || r < 0 || r >= 9) return false;
  // Suits 3, 5 and 6 have four faces and suit 4 has three. They share rows in pairs, the second of
  // a pair starting at column 4, so a larger rank would run into the neighbour's cells.
  if ((s == 3 || s == 5 || s == 6) && r > 3) return false;
  if (s == 4 && r > 2) return false;
  switch (s) {
    case 3: *row = 3, *column = r; break;
    case 4: *row = 3, *column = 4 + r; break;
    case 5: *row = 4, *column = r; break;
    case 6: *row = 4, *column = 4 + r; break;
    default: *row = s, *column = r; break;
  }
  return true;
}

bool CFanHelperHand::IsWild(const TILE_INFO& tile) const {
  // An empty slot is never wild, even before its code is compared.
  return HasHunTile() && tile.nCode != 0 && IsSameKindCode((uint32_t)tile.nCode, m_nHunTile);
}

int CFanHelperHand::KindCount(const TILE_INFO& tile) const {
  if (IsFlower(tile)) return 0;
  int k = GetTileKind(tile);
  return k >= 0 && k < FAN_HELPER_KINDS ? m_anKindCount[k] : 0;
}

void CFanHelperHand::CountTile(const TILE_INFO& tile, int delta) {
  // Flowers have no kind count, so the limit of four copies does not apply to them.
  if (IsFlower(tile)) return;
  int k = GetTileKind(tile);
  if (k >= 0 && k < FAN_HELPER_KINDS) m_anKindCount[k] += delta;
}

void CFanHelperHand::SetOrigin(int x, int y) {
  m_nOriginX = x;
  m_nOriginY = y;
  // The rectangles are rebuilt from scratch and the shift of each existing meld is applied again.
  // These steps must match those in MakeMeld, DissolveMeld and LoadFromPlayer, or hit tests drift
  // away from the drawn tiles.
  ResetArea();
  for (int m = 0; m < m_nMeldCount; ++m) {
    m_rcArea.left += FAN_HELPER_MELD_STEP;
    m_rcArea.right += 3;
    m_rcBase.right += 3;
  }
}

void CFanHelperHand::ResetArea() {
  m_rcBase = {m_nOriginX, m_nOriginY, m_nOriginX + FAN_HELPER_HAND_W, m_nOriginY + FAN_HELPER_HAND_H};
  m_rcArea = m_rcBase;
}

void CFanHelperHand::Clear() {
  std::memset(m_aSlots, 0, sizeof m_aSlots);
  std::memset(m_abCounted, 0, sizeof m_abCounted);
  std::memset(m_aMelds, 0, sizeof m_aMelds);
  std::memset(m_aFlowers, 0, sizeof m_aFlowers);
  std::memset(m_anKindCount, 0, sizeof m_anKindCount);
  m_anMenuSel[0] = m_anMenuSel[1] = m_anMenuSel[2] = -1;
  m_menu = FAN_HELPER_MENU();
  m_nFlowerCount = m_nMeldCount = 0;
  // A cleared hand has 14 empty slots rather than none, so tiles can be picked into it at once.
  m_nSlotCount = 14;
  m_nSeatWind = m_nPrevalentWind = 0;
  m_nHunTile = 0;
  m_nFirstLine = 0;
  m_lines.clear();
  m_nVerdict = 0;
  std::memset(&m_result, 0, sizeof m_result);
  ResetArea();
}

void CFanHelperHand::LoadFromPlayer(const CMahJongPlayer* player, int prevalentWind, uint32_t hunTile) {
  Clear();
  m_nHunTile = hunTile;
  // The wind is stored as w x 16 + 1, so wind 2 becomes 33. This and the wild tile are set before
  // the null test and hold even without a player.
  m_nPrevalentWind = (prevalentWind & 3) * 16 + 1;
  if (!player) return;
  int melds = player->m_nMeldCount;
  if (melds < 0) melds = 0;
  if (melds > FAN_HELPER_MELDS) melds = FAN_HELPER_MELDS;
  for (int m = 0; m < melds; ++m) {
    MELD_INFO& meld = m_aMelds[m_nMeldCount];
    meld.nType = player->m_anMeldType[m];
    int tiles = IsKongType(meld.nType) ? 4 : 3;
    for (int k = 0; k < tiles; ++k) {
      const CMahJongTile* t = player->m_apMeld[m][k];
      // A missing meld tile leaves a zeroed record in its place, so the other tiles keep their
      // positions and the counts stay untouched.
      if (!t) continue;
      t->GetInfo(&meld.tiles[k]);
      CountTile(meld.tiles[k], 1);
    }
    ++m_nMeldCount;
    m_rcArea.left += FAN_HELPER_MELD_STEP;
    m_rcArea.right += 3;
    m_rcBase.right += 3;
  }
  // One slot is kept for the appended wild tile.
  int n = player->m_nHandCount;
  if (n < 0) n = 0;
  if (n > FAN_HELPER_SLOTS - 1) n = FAN_HELPER_SLOTS - 1;
  // Clear left 14 slots; counting restarts at zero so that missing hand tiles leave no gaps.
  m_nSlotCount = 0;
  for (int i = 0; i < n; ++i) {
    const CMahJongTile* t = player->m_apHand[i];
    if (!t) continue;
    TILE_INFO& slot = m_aSlots[m_nSlotCount];
    t->GetInfo(&slot);
    m_abCounted[m_nSlotCount] = !IsFlower(slot);
    CountTile(slot, 1);
    ++m_nSlotCount;
  }
  // A hand one tile short of complete gets the wild tile (or an empty slot)
  // as its winning tile; it is not counted.
  if (m_nSlotCount >= 1 && (m_nSlotCount + 1) % 3 != 0) {
    m_aSlots[m_nSlotCount] = TileOfCode(HasHunTile() ? hunTile : 0);
    m_abCounted[m_nSlotCount] = false;
    ++m_nSlotCount;
  }
  int flowers = player->m_nFlowerCount;
  if (flowers < 0) flowers = 0;
  if (flowers > FAN_HELPER_FLOWERS) flowers = FAN_HELPER_FLOWERS;
  for (int i = 0; i < flowers; ++i)
    if (const CMahJongTile* t = player->m_apFlower[i]) m_aFlowers[m_nFlowerCount++] = TileOfCode(t->m_nCode);
  int seatWind = player->m_nSeatWind >= 0 ? player->m_nSeatWind & 3 : 0;
  m_nSeatWind = seatWind * 16 + 1;
}

int CFanHelperHand::HitTestSlot(int x) const {
  int n = m_nSlotCount;
  if (n <= 0) return -1;
  // The last slot takes everything to the right of its start, including the gap drawn before it.
  // With 14 slots beginning at 100, any x above 360 gives slot 13, and x = 145 gives slot 2.
  if (x > m_rcArea.left + FAN_HELPER_TILE_W * n - FAN_HELPER_TILE_W) return n - 1;
  int i = (x - m_rcArea.left) / FAN_HELPER_TILE_W;
  return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

int CFanHelperHand::HitTestMeld(int x, int y) const {
  if (m_nMeldCount <= 0) return -1;
  // The right edge is exclusive because m_rcArea.left is where the slots begin.
  if (x < m_rcBase.left || x >= m_rcArea.left || y < m_rcBase.top || y > m_rcBase.bottom) return -1;
  int m = (x - m_rcBase.left) / FAN_HELPER_MELD_STEP;
  return m < m_nMeldCount ? m : -1;
}

FAN_HELPER_RECT CFanHelperHand::PickerRect(int x) const {
  // A click 140 or more right of the origin opens the picker to the left of the click, otherwise
  // to the right. Its bottom edge touches the top of the hand row.
  int left = x >= m_nOriginX + 140 ? x - FAN_HELPER_PICK_W : x;
  return {left, m_nOriginY - FAN_HELPER_PICK_H, left + FAN_HELPER_PICK_W, m_nOriginY};
}

FanHelperPick CFanHelperHand::Pick(int slot, const TILE_INFO& tile) {
  // This runs before anything changes, so a refused pick leaves hand and counts as they were. The
  // tile being replaced is still counted at this point.
  if (IsFifth(tile)) return FAN_PICK_FIFTH;
  if (slot < 0 || slot >= m_nSlotCount) return FAN_PICK_NO_SLOT;
  // Only a counted tile gives its count back: the appended wild tile and
  // empty slots never raised one.
  if (m_abCounted[slot]) CountTile(m_aSlots[slot], -1);
  TILE_INFO picked = tile;
  CountTile(picked, 1);
  // The new tile is counted first, so its own copy is included: with two of the kind already held,
  // the code rises by 3. A flower's count is 0 and its code stays unchanged.
  picked.nCode += KindCount(picked);
  m_aSlots[slot] = picked;
  m_abCounted[slot] = !IsFlower(picked);
  // The last slot stays out of the sort so that the winning tile keeps its place.
  SortHand(m_aSlots, m_nSlotCount - 1, m_nHunTile, m_abCounted);
  return FAN_PICK_DONE;
}

void CFanHelperHand::SortHand(TILE_INFO* records, int k, uint32_t hunTile, bool* counted) {
  auto swap = [&](int a, int b) {
    TILE_INFO t = records[a];
    records[a] = records[b];
    records[b] = t;
    if (counted) {
      bool c = counted[a];
      counted[a] = counted[b];
      counted[b] = c;
    }
  };
  // The key is suit x 16 + rank. Ranks stay below 16, so suits never mix: suit 1, rank 0 (16)
  // follows suit 0, rank 8 (8).
  for (int i = 0; i < k; ++i) {
    int min = i;
    for (int j = i + 1; j < k; ++j)
      if (records[j].nSuit * 16 + records[j].nRank < records[min].nSuit * 16 + records[min].nRank) min = j;
    if (min != i) swap(i, min);
  }
  if (hunTile == 0 || hunTile == 0xFFFF) return;
  for (int i = 0; i < k; ++i) {
    if (records[i].nCode == 0 || !IsSameKindCode((uint32_t)records[i].nCode, hunTile)) continue;
    // Moving by neighbour swaps keeps the remaining tiles in sorted order; one direct swap with
    // the front would break it.
    for (int j = i; j > 0; --j) swap(j, j - 1);
  }
}

FAN_HELPER_MENU CFanHelperHand::MenuFor(int slot) {
  FAN_HELPER_MENU menu;
  m_anMenuSel[0] = slot;
  m_anMenuSel[1] = m_anMenuSel[2] = -1;
  int n = m_nSlotCount;
  // At least two slots must follow the chosen one, since a meld takes three. A slot nearer the end
  // gets an empty menu.
  if (slot >= 0 && slot <= n - 3 && !IsFlower(m_aSlots[slot]) && m_aSlots[slot].nCode != 0) {
    const TILE_INFO& t = m_aSlots[slot];
    bool wild = IsWild(t);
    // Empty slots (code 0) take part in no meld.
    const TILE_INFO& b = m_aSlots[slot + 1];
    const TILE_INFO& c = m_aSlots[slot + 2];
    // Equal tiles are looked for only in the next two slots, which relies on the hand being
    // sorted. Three wild tiles can form a concealed kong but no exposed meld.
    if (b.nCode != 0 && c.nCode != 0 && SameTile(t, b) && SameTile(t, c)) {
      menu.pung = !wild;
      // A kong adds a fourth copy that is not in the slots, so the kind must still have one left.
      if (KindCount(t) < 4) {
        menu.exposedKong = !wild;
        menu.concealedKong = true;
      }
    }
    // A chow runs within one number suit.
    if (t.nSuit >= 0 && t.nSuit <= 2) {
      // The search ends at the first slot of another suit. Of several equal partners the last is
      // kept: rank 2 in slot 3 followed by ranks 3, 3, 4 selects slots 5 and 6.
      for (int j = slot + 1; j < n && m_aSlots[j].nSuit == t.nSuit; ++j) {
        if (m_aSlots[j].nCode == 0) continue;
        if (m_aSlots[j].nRank == t.nRank + 1) m_anMenuSel[1] = j;
        if (m_aSlots[j].nRank == t.nRank + 2) m_anMenuSel[2] = j;
      }
      menu.chow = m_anMenuSel[1] >= 0 && m_anMenuSel[2] >= 0 && !wild;
    }
  }
  m_menu = menu;
  return menu;
}

void CFanHelperHand::RemoveSlots(int a, int b, int c) {
  // The kept slots close up in order, with their counted flags beside them, and the freed tail is
  // zeroed. Kind counts are left alone because the removed tiles live on in the meld.
  int out = 0;
  for (int i = 0; i < m_nSlotCount; ++i) {
    if (i == a || i == b || i == c) continue;
    m_aSlots[out] = m_aSlots[i];
    m_abCounted[out] = m_abCounted[i];
    ++out;
  }
  for (int i = out; i < m_nSlotCount; ++i) {
    std::memset(&m_aSlots[i], 0, sizeof m_aSlots[i]);
    m_abCounted[i] = false;
  }
  m_nSlotCount = out;
}

bool CFanHelperHand::MakeMeld(int command) {
  // The stored slot indexes are used without looking at the tiles again, so MenuFor must have run
  // on the hand as it is now.
  if (!m_menu.Enabled(command) || m_nMeldCount >= FAN_HELPER_MELDS) return false;
  int s = m_anMenuSel[0];
  if (s < 0 || s > m_nSlotCount - 3) return false;
  int idx[3] = {s, s + 1, s + 2};
  if (command == FAN_HELPER_CMD_CHOW) idx[1] = m_anMenuSel[1], idx[2] = m_anMenuSel[2];
  MELD_INFO& meld = m_aMelds[m_nMeldCount];
  std::memset(&meld, 0, sizeof meld);
  for (int k = 0; k < 3; ++k) {
    meld.tiles[k] = m_aSlots[idx[k]];
    // A meld's tiles are all counted, the appended wild tile too.
    if (!m_abCounted[idx[k]]) CountTile(meld.tiles[k], 1);
  }
  switch (command) {
    case FAN_HELPER_CMD_CHOW: meld.nType = 1; break;
    case FAN_HELPER_CMD_PUNG: meld.nType = 2; break;
    // Only the two kong commands get here, as Enabled has refused all others. The fourth tile is
    // derived from the third and counted, because no slot supplied it.
    default:
      meld.tiles[3] = meld.tiles[2];
      meld.tiles[3].nCode += 1;
      CountTile(meld.tiles[3], 1);
      meld.nType = command == FAN_HELPER_CMD_EXPOSED_KONG ? 4 : 5;
      break;
  }
  RemoveSlots(idx[0], idx[1], idx[2]);
  ++m_nMeldCount;
  m_rcArea.left += FAN_HELPER_MELD_STEP;
  m_rcArea.right += 3;
  m_rcBase.right += 3;
  // The indexes no longer fit the closed-up slots, so the offer is withdrawn and a new menu is
  // needed for the next meld.
  m_menu = FAN_HELPER_MENU();
  return true;
}

bool CFanHelperHand::DissolveMeld(int m) {
  if (m < 0 || m >= m_nMeldCount || m_nSlotCount + 3 > FAN_HELPER_SLOTS) return false;
  // A copy is taken because closing the gap in m_aMelds overwrites this entry.
  MELD_INFO meld = m_aMelds[m];
  // Only the fourth tile leaves the counts; the other three go back to slots and remain counted.
  if (IsKongType(meld.nType)) CountTile(meld.tiles[3], -1);
  for (int k = 0; k < 3; ++k) {
    m_aSlots[m_nSlotCount] = meld.tiles[k];
    m_abCounted[m_nSlotCount] = !IsFlower(meld.tiles[k]);
    ++m_nSlotCount;
  }
  for (int i = m; i + 1 < m_nMeldCount; ++i) m_aMelds[i] = m_aMelds[i + 1];
  --m_nMeldCount;
  std::memset(&m_aMelds[m_nMeldCount], 0, sizeof m_aMelds[0]);
  // Unlike in Pick, the last slot is sorted too, so whichever tile ends up last becomes the
  // winning tile.
  SortHand(m_aSlots, m_nSlotCount, m_nHunTile, m_abCounted);
  m_rcArea.left -= FAN_HELPER_MELD_STEP;
  m_rcArea.right -= 3;
  m_rcBase.right -= 3;
  return true;
}

std::vector<FAN_HELPER_TILE_PLACE> CFanHelperHand::Layout(int x, int y) const {
  std::vector<FAN_HELPER_TILE_PLACE> out;
  int M = m_nMeldCount, n = m_nSlotCount;
  for (int m = 0; m < M; ++m) {
    const MELD_INFO& meld = m_aMelds[m];
    int mx = x + FAN_HELPER_MELD_STEP * m;
    int mode = meld.nType == 5 ? FAN_TILE_DOWN : FAN_TILE_LYING;
    for (int k = 0; k < 3; ++k) out.push_back({meld.tiles[k], mx + FAN_HELPER_TILE_W * k, y, mode});
    // The fourth tile lies on the middle one, 9 pixels higher. In a concealed kong it is the one
    // tile showing its face.
    if (meld.nType == 4 || meld.nType == 5) out.push_back({meld.tiles[3], mx + FAN_HELPER_TILE_W, y - 9, FAN_TILE_LYING});
  }
  for (int i = 0; i + 1 < n; ++i)
    out.push_back({m_aSlots[i], x + FAN_HELPER_MELD_STEP * M + FAN_HELPER_TILE_W * i, y, FAN_TILE_UPRIGHT});
  // The winning tile stands 5 pixels apart. With 14 slots the others end at 260 and it starts at
  // 265; each meld adds 63 and takes away three slots of 20, hence 3 per meld.
  if (n >= 1) out.push_back({m_aSlots[n - 1], x + 3 * M + 265, y, FAN_TILE_UPRIGHT});
  return out;
}

int CFanHelperHand::ConditionFlag(int box) {
  return box >= 0 && box < FAN_HELPER_CONDITIONS ? CONDITION_RULES[box].flag : 0;
}

void CFanHelperHand::ToggleCondition(int box) {
  if (box < 0 || box >= FAN_HELPER_CONDITIONS) return;
  m_abCondition[box] = !m_abCondition[box];
  // The clearing also runs when the box is switched off, but then the excluded boxes are already
  // off.
  for (int c : CONDITION_RULES[box].clears)
    if (c >= 0) m_abCondition[c] = 0;
}

uint32_t CFanHelperHand::SituationFlags() const {
  uint32_t flags = 0;
  for (int i = 0; i < FAN_HELPER_CONDITIONS; ++i)
    if (m_abCondition[i]) flags |= (uint32_t)CONDITION_RULES[i].flag;
  return flags;
}

void CFanHelperHand::BuildHandInfo(HAND_INFO* hand, int readyState) const {
  std::memset(hand, 0, sizeof *hand);
  int n = m_nSlotCount;
  if (n > 17) n = 17;  // the record's room; the judge refuses such a hand anyway
  if (n >= 1) {
    // The winning tile goes first and the others follow shifted by one: of 14 slots, slot 13
    // becomes tile 0 and slots 0-12 become tiles 1-13. It is read through m_nSlotCount, so the cap
    // on n cannot lose it.
    hand->tiles[0] = m_aSlots[m_nSlotCount - 1];
    for (int i = 0; i + 1 < n; ++i) hand->tiles[i + 1] = m_aSlots[i];
  }
  hand->nTileCount = n;
  for (int m = 0; m < m_nMeldCount; ++m) {
    hand->melds[m] = m_aMelds[m];
    if (m_aMelds[m].nType == 4) ++hand->nExposedKongCount;
    if (m_aMelds[m].nType == 5 || m_aMelds[m].nType == 8 || m_aMelds[m].nType == 9) ++hand->nConcealedKongCount;
  }
  hand->nMeldCount = m_nMeldCount;
  for (int i = 0; i < m_nFlowerCount; ++i) hand->flowers[i] = m_aFlowers[i];
  hand->nFlowerCount = m_nFlowerCount;
  hand->nPrevalentWind = m_nPrevalentWind;
  hand->nSeatWind = m_nSeatWind;
  hand->nMinFan = 0;
  uint32_t flags = SituationFlags();
  // A single meld of any type, a concealed kong included, keeps this flag off.
  if (m_nMeldCount == 0 && (readyState == 1 || readyState == 2)) flags |= CONCEALED_READY_FLAG;
  hand->nFlags = (int32_t)flags;
}

FanHelperEval CFanHelperHand::Evaluate(CMahJongJudge* judge, int readyState, const ComputeFansFn& computeFans) {
  // Both refusals come before the old result is wiped, so the previous verdict and fan lines stay
  // in place.
  if (m_nSlotCount <= 0) return FAN_EVAL_EMPTY;
  for (int i = 0; i < m_nSlotCount; ++i)
    if (IsFlower(m_aSlots[i])) return FAN_EVAL_FLOWER;
  HAND_INFO hand;
  BuildHandInfo(&hand, readyState);
  std::memset(&m_result, 0, sizeof m_result);
  m_nVerdict = 0;
  m_lines.clear();
  // Without a judge the hand counts as not won, and the fan list stays empty.
  m_nVerdict = judge ? judge->Judge(&hand, &m_result) : JUDGE_NO_WIN;
  if (m_nVerdict == JUDGE_WIN) {
    // Flowers and winds must be in the result before computeFans is called, since that is the
    // record it receives.
    for (int i = 0; i < m_nFlowerCount; ++i) m_result.flowers[i] = m_aFlowers[i];
    m_result.nFlowerCount = m_nFlowerCount;
    m_result.nPrevalentWind = m_nPrevalentWind;
    m_result.nSeatWind = m_nSeatWind;
    if (computeFans) computeFans(&m_result, &m_lines);
  }
  m_nFirstLine = 0;
  return FAN_EVAL_JUDGED;
}

std::vector<FAN_HELPER_LIST_CELL> CFanHelperHand::ListCells(const FAN_HELPER_RECT& rc) const {
  std::vector<FAN_HELPER_LIST_CELL> out;
  int h = rc.bottom - rc.top, w = rc.right - rc.left;
  int first = m_nFirstLine < 0 ? 0 : m_nFirstLine;
  for (int i = first; i < (int)m_lines.size() && i < first + FAN_HELPER_LIST_LINES; ++i) {
    int k = (i - first) / 2;
    int top = rc.top + k * h, bottom = rc.bottom + k * h;
    FAN_HELPER_LIST_CELL cell;
    cell.line = i;
    if ((i - first) % 2 == 0) {
      // Each half gives two thirds to the name and one third to the points. At a width of 300 the
      // borders are 100, 150 and 250.
      cell.name = {rc.left, top, rc.left + w / 3, bottom};
      cell.points = {rc.left + w / 3, top, rc.left + w / 2, bottom};
    } else {
      cell.name = {rc.left + w / 2, top, rc.left + 5 * w / 6, bottom};
      cell.points = {rc.left + 5 * w / 6, top, rc.right, bottom};
    }
    out.push_back(cell);
  }
  return out;
}
