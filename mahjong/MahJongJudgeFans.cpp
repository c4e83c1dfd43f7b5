// The judge's fan members: the fan table, its lists from the fan-list file,
// the counting that the fan checks read, the scoring of one decomposition
// and the display lines of a scored hand.
#include <cstdio>
#include <cstring>

#include "base/ProfileReader.h"
#include "base/port.h"
#include "mahjong/MahJongFanDetail.h"
#include "mahjong/MahJongJudge.h"

#ifdef _WIN32
const char FAN_FILE_NAME[] = ".\\fans.dat";
#else
const char FAN_FILE_NAME[] = "./fans.dat";
#endif

namespace {

const int FAN_MODES = 9;
const int FAN_COLORS = 6;
const int FAN_TEXT_SIZE = 256;  // each list is read up to 255 characters

// Built-in names of slots 0 to 99.
const char* const FAN_NAMES[100] = {
    "大四喜", "大三元", "绿一色", "九莲宝灯", "四杠", "连七对", "十三幺", "清幺九",
    "小四喜", "小三元", "字一色", "四暗刻", "一色双龙会", "一色四同顺", "一色四节高",
    "一色四步高", "三杠", "混幺九", "七小对", "七星不靠", "全双刻", "清一色", "一色三同顺",
    "一色三节高", "全大", "全中", "全小", "青龙", "三色双龙会", "一色三步高", "全带五",
    "三同刻", "三暗刻", "全不靠", "组合龙", "大于五", "小于五", "三风刻", "花龙", "推不倒",
    "三色三同顺", "三色三节高", "无番和", "妙手回春", "海底捞月", "杠上开花", "抢杠和",
    "碰碰和", "混一色", "三色三步高", "五门齐", "全求人", "双暗杠", "双箭刻", "全带幺",
    "不求人", "双明杠", "和绝张", "箭刻", "圈风刻", "门风刻", "门前清", "平和", "四归一",
    "双同刻", "双暗刻", "暗杠", "断幺九", "一般高", "喜相逢", "连六", "老少配", "幺九刻",
    "明杠", "缺一门", "无字", "边张", "坎张", "单钓将", "自摸", "花牌", "四方大发财", "天和",
    "地和", "人和", "混杠", "八仙过海", "七抢一", "天听", "混四节", "混四步", "混三节",
    "无混", "混龙", "混三步", "立直", "二五八将", "梅兰竹菊", "春夏秋冬", "季花杠上炮",
};

// Slots that a check switches off when it counts. Conditional switch-offs
// are made by the check itself.
struct SwitchOff {
  int slot;
  // The list needs its closing -1: elements left out of an initializer become 0, and 0 is a real
  // slot. The longest list, that of slot 81, holds nine slots and the -1, which fills the array.
  int off[10];
};
const SwitchOff SWITCH_OFFS[] = {
    {0, {8, 37, 47, 59, 60, 72, -1}},
    {1, {9, 53, 61, -1}},
    {2, {48, -1}},
    {3, {21, 55, 58, 72, 74, 75, -1}},
    {4, {16, 47, 52, 56, 66, 73, 78, -1}},
    {5, {18, 21, 55, 58, 78, -1}},
    {6, {50, 55, 58, 78, -1}},
    {7, {17, 47, 54, 64, 72, 75, 100, -1}},
    {8, {37, -1}},
    {9, {53, 61, -1}},
    {10, {17, 47, 54, 72, 74, -1}},
    {11, {32, 47, 55, 58, 65, -1}},  // and 78 unless self-drawn
    {12, {18, 21, 62, 68, 71, 74, 75, -1}},
    {13, {23, 63, 68, -1}},
    {14, {22, 23, 47, -1}},
    {15, {29, 70, -1}},
    {16, {52, 56, 66, 73, -1}},
    {17, {47, 54, 72, -1}},
    {18, {55, 58, 78, -1}},
    {19, {33, 50, 55, 58, 78, -1}},
    {20, {47, 67, 75, -1}},
    {21, {74, 75, -1}},
    {24, {35, 75, -1}},
    {25, {67, 75, -1}},
    {26, {36, 75, -1}},
    {27, {70, 71, 93, -1}},
    {28, {62, 69, 71, 75, -1}},
    {30, {67, 75, -1}},
    {31, {64, -1}},
    {32, {65, -1}},
    {33, {50, 55, 58, 78, -1}},
    {35, {75, -1}},
    {36, {75, -1}},
    {38, {93, -1}},
    {39, {74, -1}},
    {41, {91, -1}},
    {45, {79, -1}},
    {46, {57, -1}},
    {49, {94, -1}},
    {52, {65, -1}},
    {53, {61, -1}},
    {55, {58, 79, -1}},
    {56, {73, -1}},
    {62, {75, -1}},
    {67, {75, -1}},
    {68, {76, 78, -1}},
    {76, {77, 78, -1}},
    {77, {76, 78, -1}},
    {81, {0, 8, 10, 37, 47, 54, 59, 60, 72, -1}},
    {89, {91, -1}},
    {90, {94, -1}},
};

// The slots that scoring switches on, in slot order. Checks only switch
// slots off, except that slot 51 switches 78 on (and the situation 79), so
// the scoring visits these alone.
const int SCORING_SLOTS[] = {42, 47, 51, 59, 60, 61, 63, 66, 68, 73, 76, 77, 78, 79, 100, 111};
// Every slot whose count scoring can set (those and the situation fans)
// lies from 42 to 111.
const int FIRST_COUNTED_SLOT = 42, LAST_COUNTED_SLOT = 111;

// The enable flags as scoring starts.
struct SCORING_FLAGS {
  uint8_t on[FAN_SLOT_COUNT] = {};
  SCORING_FLAGS() {
    for (int s : SCORING_SLOTS) on[s] = 1;
  }
};
const SCORING_FLAGS SCORING_START;

}  // namespace

void CMahJongJudge::BuildFanTable() {
  // The wipe also resets each nOffCount. The switch-off loop below appends at that count, so
  // without the wipe a second call would add every list again behind the first.
  std::memset(m_FanTable, 0, sizeof(m_FanTable));
  // Slots 0-80 by groups, then the values set over the groups.
  static const struct { int last, value; } GROUPS[] = {
      {6, 88}, {12, 64}, {14, 48}, {17, 32}, {26, 24}, {32, 16},
      {37, 12}, {46, 8}, {53, 6}, {57, 4}, {67, 2}, {80, 1}};
  int slot = 0;
  // slot runs on from group to group, so a group starts where the last one ended: {6, 88} gives 88
  // to slots 0 to 6, then {12, 64} gives 64 to slots 7 to 12.
  for (const auto& g : GROUPS)
    for (; slot <= g.last; ++slot) m_FanTable[slot].nValue = g.value;
  static const struct { int slot, value; } OVERRIDES[] = {
      {21, 0}, {42, 88}, {44, 1}, {45, 1}, {46, 1}, {47, 3}, {51, 4},
      {59, 2}, {60, 3}, {61, 1}, {63, 1}, {73, 1}, {79, 1}};
  // Has to follow the group loop, which gives a value to every slot up to 80. Slot 42, for
  // example, gets 8 from the group ending at 46 and then 88 here.
  for (const auto& o : OVERRIDES) m_FanTable[o.slot].nValue = o.value;
  static const int HIGH_VALUES[20] = {168, 168, 158, 108, 88, 88, 32, 32, 6, 4,
                                4,   2,   2,   2,   2,  1,  1,  1,  1, 1};
  for (int i = 0; i < 20; ++i) m_FanTable[81 + i].nValue = HIGH_VALUES[i];
  m_FanTable[111].nValue = 2;
  m_FanTable[112].nValue = 2;
  m_FanTable[113].nValue = 1;

  for (int s = 0; s < FAN_SLOT_COUNT; ++s) {
    FAN_TABLE_ENTRY& e = m_FanTable[s];
    e.bFilled = s <= 100 || (s >= 111 && s <= 113);
    e.nNameId = s < 100 ? s : -1;
    e.bHasCheck = e.bFilled;
    e.bHasDetail = e.bFilled;
  }
  static const int NO_CHECK[] = {80, 82, 83, 84, 88, 112, 113};
  for (int s : NO_CHECK) m_FanTable[s].bHasCheck = 0;
  m_FanTable[80].bHasDetail = 0;

  for (const auto& so : SWITCH_OFFS) {
    FAN_TABLE_ENTRY& e = m_FanTable[so.slot];
    for (int i = 0; i < 10 && so.off[i] >= 0; ++i) e.aOff[e.nOffCount++] = static_cast<uint8_t>(so.off[i]);
  }

  RegisterScoringFanChecks(m_FanTable);
  RegisterOtherFanChecks(m_FanTable);
  RegisterFanDetailBuilders(m_FanTable);
}

// The result is that of LoadFanTree alone: 0 when the fan-list file yields no text.
// CMahJongObj::OnInitInstance takes that as a failed start.
int CMahJongJudge::InitFanTable() {
  m_nStandardFans = 81;
  m_nHandTiles = 14;
  m_nHandMelds = 5;
  BuildFanTable();
  for (int k = 0; k < TILE_KIND_COUNT; ++k) {
    // Kinds 0 to 26 are three suits of nine, 27 to 30 the winds and the rest dragons. Kind 14
    // becomes suit 1, rank 5; kind 29 is the wind of rank 2.
    int suit = k < 27 ? k / 9 : (k < 31 ? TILE_SUIT_WIND : TILE_SUIT_DRAGON);
    int rank = k < 27 ? k % 9 : (k < 31 ? k - 27 : k - 31);
    m_Kinds[k].nCode = static_cast<int32_t>(GenericKindCode(suit, rank));
    m_Kinds[k].nSuit = suit;
    m_Kinds[k].nRank = rank;
  }
  return LoadFanTree(FAN_FILE_NAME);
}

int CMahJongJudge::GetFanText(int index, char* name, int nameSize, char* value, int valueSize) {
  if (index < 0 || index >= 100) return 0;
  if (name && nameSize > 0) std::snprintf(name, nameSize, "%s", FAN_NAMES[index]);
  if (value && valueSize > 0) std::snprintf(value, valueSize, "%d番", m_FanTable[index].nValue);
  return 1;
}

// Both count sets are zeroed here because CountMelds only adds. bNoChow is the one field not
// derived from r: it is copied from the counts of the hand.
void CMahJongJudge::BuildCounts(const FAN_RESULT* r, MELD_COUNTS* mc, TILE_COUNTS* tc) {
  std::memset(mc, 0, sizeof(*mc));
  std::memset(tc, 0, sizeof(*tc));
  tc->bNoChow = m_HandCounts.bNoChow;
  if (IsMeldShape(r->nHandShape)) {
    CMahJongJudge::CountMelds(r->melds, ClampCount(r->nMeldCount, 6), mc, tc);
    return;
  }
  // A shape given by its tile list: kinds and suits of the first 14 tiles.
  for (int i = 0; i < 14; ++i) {
    const TILE_INFO& t = r->tiles[i];
    if (t.nCode == 0 || !IsCountedKind(t.nSuit, t.nRank)) continue;
    if (tc->nSuitTiles[t.nSuit]++ == 0) ++tc->nSuitsPresent;
    ++tc->nKindTiles[KindIndexOf(t.nSuit, t.nRank)];
  }
}

// Meld entries outside the tables' ranges (a result from the server may
// carry anything) are skipped.
void CMahJongJudge::CountMelds(const MELD_INFO* melds, int n, MELD_COUNTS* mc, TILE_COUNTS* tc) {
  // Adds to what mc and tc already hold and clears nothing. ScoreCounted relies on this to put
  // single melds on top of saved counts.
  for (int i = 0; i < n; ++i) {
    const MELD_INFO& m = melds[i];
    const int s = m.tiles[0].nSuit, r = m.tiles[0].nRank;
    if (!IsCountedKind(s, r)) continue;
    const int k = KindIndexOf(s, r);
    int suitTiles = 0;
    switch (m.nType) {
      case MELD_CHOW:
        // Rank 6 is the last start of a run (6, 7, 8). From a higher rank, k + d would spill into
        // the kinds of the next suit.
        if (s > 2 || r > 6) continue;
        ++mc->nChows;
        ++mc->nChowAt[s][r];
        for (int d = 0; d < 3; ++d) ++tc->nKindTiles[k + d];
        suitTiles = 3;
        break;
      case MELD_PUNG:
      case MELD_KONG:
      case MELD_CONCEALED_KONG:
        suitTiles = m.nType == MELD_PUNG ? 3 : 4;
        ++mc->nPungs;
        ++mc->nPungAt[s * 9 + r];
        tc->nKindTiles[k] += suitTiles;
        break;
      case MELD_PAIR:
        suitTiles = 2;
        tc->nKindTiles[k] += 2;
        break;
      case MELD_KNITTED:
        if (s > 2 || r > 2) continue;
        suitTiles = 3;
        for (int d = 0; d < 3; ++d) ++tc->nKindTiles[k + 3 * d];
        break;
      case MELD_WIND_KONG:
      case MELD_DRAGON_SET:
        suitTiles = m.nType == MELD_WIND_KONG ? 4 : 3;
        // All four places are looked at for both types, and the code test drops an empty one. Each
        // tile counts under its own kind, while the suit total goes to the suit of the first tile.
        for (int p = 0; p < 4; ++p) {
          const TILE_INFO& t = m.tiles[p];
          if (t.nCode != 0 && IsCountedKind(t.nSuit, t.nRank))
            ++tc->nKindTiles[KindIndexOf(t.nSuit, t.nRank)];
        }
        break;
      default:
        continue;  // all-wild or unknown melds are not counted
    }
    if (tc->nSuitTiles[s] == 0) ++tc->nSuitsPresent;
    tc->nSuitTiles[s] += suitTiles;
  }
}

int CMahJongJudge::LocateTile(uint32_t code, const MELD_INFO* melds, int meldCount,
                              TILE_PLACE* out) const {
  if (code == 0) return 0;
  const int n = ClampCount(meldCount, 6);
  for (int i = 0; i < n; ++i) {
    // The last meld entry is searched in two places only, the size of a pair. With five entries, 0
    // to 3 are searched in three places and 4 in two.
    const int places = i == n - 1 ? 2 : 3;
    for (int p = 0; p < places; ++p) {
      const TILE_INFO& t = melds[i].tiles[p];
      if (static_cast<uint32_t>(t.nCode) != code) continue;
      if (out) {
        out->nMeld = i;
        out->nPlace = p;
        out->nSuit = t.nSuit;
        out->nRank = t.nRank;
      }
      return 1;
    }
  }
  return 0;
}

int CMahJongJudge::LocateWinTile(const FAN_RESULT* r, TILE_PLACE* out) {
  const uint32_t code = static_cast<uint32_t>(Hand()->tiles[0].nCode);
  // The cache belongs to the decomposition being scored. Another result is searched afresh and
  // leaves the cached place alone.
  if (r != m_pScoring) return LocateTile(code, r->melds, ClampCount(r->nMeldCount, 6), out);
  // m_nWinFound is -1 before the first search, then 0 or 1, so the checks of one scoring share a
  // single search, even a failed one.
  if (m_nWinFound < 0) m_nWinFound = LocateTile(code, r->melds, ClampCount(r->nMeldCount, 6), &m_WinPlace);
  if (m_nWinFound && out) *out = m_WinPlace;
  return m_nWinFound;
}

// Bypasses the enable flags and the slot's switch-off list; a caller that wants either must see to
// it itself.
void CMahJongJudge::CountSituationFan(FAN_RESULT* r, int slot) {
  r->nFanCount[slot] = 1;
  r->nTotal += m_FanTable[slot].nValue;
}

// Clears every count, whereas ScoreCounted clears only slots 42 to 111 and leaves counts outside
// that range as it found them.
int CMahJongJudge::ScoreDecomposition(FAN_RESULT* r) {
  std::memset(r->nFanCount, 0, sizeof(r->nFanCount));
  return ScoreCounted(r);
}

int CMahJongJudge::ScoreCounted(FAN_RESULT* r) {
  r->nTotal = 0;
  std::memset(&r->nFanCount[FIRST_COUNTED_SLOT], 0,
              sizeof(r->nFanCount[0]) * (LAST_COUNTED_SLOT - FIRST_COUNTED_SLOT + 1));
  std::memcpy(m_FanEnable, SCORING_START.on, sizeof(m_FanEnable));
  if (m_bResolving && r == &m_Work) {
    // While resolving, the unchanged part of the decomposition is already counted. Only the
    // changing meld and pair are added to copies of those counts, which avoids a full recount per
    // candidate. A negative index means there is none to add.
    m_DecompCounts = m_ResolveCounts;
    m_DecompMelds = m_ResolveMelds;
    for (int i : {m_nChangingMeld, m_nChangingPair})
      if (i >= 0) CMahJongJudge::CountMelds(&r->melds[i], 1, &m_DecompMelds, &m_DecompCounts);
  } else {
    BuildCounts(r, &m_DecompMelds, &m_DecompCounts);
  }
  m_pScoring = r;
  if (!m_bWinPlaceKept) m_nWinFound = -1;

  // Slot order decides which fan wins a conflict, since switching off a slot already visited has
  // no effect. Slot 68 clears 76 and 78 before they are reached; slot 76, when counted, clears 77,
  // so 77 is then not checked at all.
  for (int s : SCORING_SLOTS) {
    if (!m_FanEnable[s]) continue;
    const FAN_TABLE_ENTRY& e = m_FanTable[s];
    if (!e.pfnCheck) continue;
    int n = e.pfnCheck(this, r);
    if (n <= 0) continue;
    r->nFanCount[s] = n;
    r->nTotal += e.nValue * n;
    for (int i = 0; i < e.nOffCount; ++i) m_FanEnable[e.aOff[i]] = 0;
  }

  // Fans of the situation of the win.
  const int flags = Hand()->nFlags;
  if ((flags & HAND_SITUATION_LAST_DRAWS) && (flags & HAND_SITUATION_SELF_DRAWN))
    CountSituationFan(r, FAN_LAST_TILE);
  if (flags & HAND_SITUATION_OWN_KONG) {
    CountSituationFan(r, FAN_KONG_REPLACEMENT);
    // Switches the slot back on even if a check cleared it; the self-drawn test below then counts
    // it when the hand also carries that flag.
    m_FanEnable[FAN_SELF_DRAWN] = 1;
  }
  if (flags & HAND_SITUATION_OTHER_KONG) {
    CountSituationFan(r, FAN_ROBBED_KONG);
    m_FanEnable[FAN_LAST_OF_KIND] = 0;
  }
  if (m_FanEnable[FAN_SELF_DRAWN] && (flags & HAND_SITUATION_SELF_DRAWN))
    CountSituationFan(r, FAN_SELF_DRAWN);
  if (m_FanEnable[FAN_AFTER_KONG_DISCARD] && (flags & HAND_SITUATION_AFTER_KONG_DISCARD))
    CountSituationFan(r, FAN_AFTER_KONG_DISCARD);

  // The substitute value enters the total only; no slot's count is set for it here.
  if (r->nTotal == 0) r->nTotal = m_FanTable[FAN_NO_FAN].nValue;
  m_pScoring = nullptr;
  return r->nTotal >= 0 ? 0 : 2;
}

int CMahJongJudge::LoadFanTree(const char* path) {
  CProfileReader reader;
  reader.Load(path);
  long total = 0;
  for (int mode = 0; mode < FAN_MODES; ++mode) {
    char section[16];
    std::snprintf(section, sizeof section, "mode%d", mode);
    for (int color = 0; color < FAN_COLORS; ++color) {
      // One flat array holds all 54 lists: mode 2, color 3 is list 2 * 6 + 3 = 15. The list is
      // emptied first, so loading again does not append.
      std::vector<int32_t>& list = m_FanLists[mode * FAN_COLORS + color];
      list.clear();
      char key[16];
      std::snprintf(key, sizeof key, "color%d", color);
      char text[FAN_TEXT_SIZE];
      total += reader.GetString(section, key, "", text, sizeof text);
      for (char* p = text; *p;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        list.push_back(PortAtoi(p));
        while (*p && *p != ' ') ++p;
      }
    }
  }
  return total > 0 ? 1 : 0;
}

void CMahJongJudge::GetFanDetails(const FAN_RESULT* result, FAN_DETAIL_LIST* list) {
  if (!result || !list) return;
  // The builders get the judge, and the counts it holds may be those of another result, so they
  // are rebuilt from this one first.
  BuildCounts(result, &m_DecompMelds, &m_DecompCounts);
  for (int s = 0; s < FAN_SLOT_COUNT; ++s) {
    const FAN_DETAIL_BUILDER build = m_FanTable[s].pfnDetail;
    if (result->nFanCount[s] > 0 && build) build(this, result, list);
  }
}
