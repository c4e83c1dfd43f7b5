/*
 * Works out what the result window shows and where: hand tiles, fan cells and lines, pictures and
 * shortened names. The functions keep no state and draw nothing. BuildHandTiles sorts the melds
 * inside the record it is given, so the caller's record changes. Counts from the record are
 * clamped before they index its arrays.
 */
#include "gamewnd/ResultLayout.h"

#include <algorithm>
#include <cstring>

#include "base/GbkText.h"

bool ResultTileCodeOk(uint32_t code) {
  // Bits above the low twelve refuse the code before it is taken apart; after that the copy must
  // not be 0 and the rank must exist in its suit.
  if (code & 0xFFFFF000u) return false;
  const int suit = TileSuit(code);
  return TileCopy(code) != 0 && TileRank(code) < SuitRankCount(suit);
}

void SortMelds(MELD_INFO* melds, int first, int last) {
  // Orders by suit, then by rank, looking at the first tile only.
  auto key = [](const MELD_INFO& m) { return int64_t(m.tiles[0].nSuit) * 16 + m.tiles[0].nRank; };
  for (int i = first; i < last; ++i) {
    int best = i;
    for (int j = i + 1; j < last; ++j)
      if (key(melds[j]) < key(melds[best])) best = j;
    // Rotating instead of swapping keeps equal melds in order: keys 5a, 5b, 3 become 3, 5a, 5b,
    // where a swap would give 3, 5b, 5a.
    if (best != i) std::rotate(melds + i, melds + best, melds + best + 1);
  }
}

std::vector<RESULT_TILE> BuildHandTiles(FAN_RESULT* fan, int handX, int handY, int flowerX, int flowerY, int w,
                                        int h) {
  std::vector<RESULT_TILE> out;
  auto add = [&out](uint32_t code, int x, int y, int set) {
    if (out.size() < RESULT_MAX_TILES && ResultTileCodeOk(code)) out.push_back({code, x, y, set});
  };
  int x = handX;
  const int y = handY;
  if (fan->nHandShape == 0 || fan->nHandShape == 8) {
    const int count = std::max(0, std::min<int32_t>(fan->nMeldCount, 6));
    const int exposed = std::max(0, std::min<int32_t>(fan->nDeclaredMeldCount, count));
    // Declared melds keep their order at the front. The last index is inclusive, so with no others
    // the range is empty and nothing moves.
    SortMelds(fan->melds, exposed, count - 1);
    for (int i = 0; i < count; ++i) {
      const MELD_INFO& m = fan->melds[i];
      for (int k = 0; k < 3; ++k) {
        if (!m.tiles[k].nCode) continue;
        add(uint32_t(m.tiles[k].nCode), x, y, m.nType == 5 ? RESULT_SET_FACE_DOWN : RESULT_SET_FACE_UP);
        x += w;
      }
      // x is already three tiles on, so this lands above the middle one: from 100 with width 20
      // the tiles stand at 100, 120 and 140, and the fourth at 120, one height up.
      if (m.tiles[3].nCode) add(uint32_t(m.tiles[3].nCode), x - 2 * w, y - h, RESULT_SET_FACE_UP);
      x += 4;
    }
  } else {
    for (int i = 0; i < 14; ++i) {
      // A refused code adds no tile, but x still advances, so the others keep their places.
      add(uint32_t(fan->tiles[i].nCode), x, y, RESULT_SET_FACE_UP);
      x += w;
    }
  }
  const int flowers = std::max(0, std::min<int32_t>(fan->nFlowerCount, 8));
  for (int i = 0; i < flowers; ++i) add(uint32_t(fan->flowers[i].nCode), flowerX + i * w, flowerY, RESULT_SET_FACE_UP);
  return out;
}

RESULT_CELL FanGridCell(int n, int px, int py) {
  const int r = n / 4, h = RESULT_FAN_CELL_HEIGHT;
  // Cells count from 1. Cell 4 has r = 1 and remainder 0, so the default case takes one row off to
  // keep it beside 1 to 3; cell 5 opens the next row.
  switch (n % 4) {
    case 1: return {px, py + h * r, 122, h};
    case 2: return {px + 124, py + h * r, 102, h};
    case 3: return {px + 226, py + h * r, 102, h};
    default: return {px + 327, py + h * (r - 1), 122, h};
  }
}

bool ResultFanLineShown(const FAN_DETAIL_LIST& lines, size_t i, int* points) {
  if (i >= lines.size()) return false;
  if (lines[i].nFan != RESULT_FAN_FALLBACK) {
    *points = lines[i].nPoints;
    return true;
  }
  // The fallback fan shows only when it is the sole line, and then with 0 points.
  if (lines.size() != 1) return false;
  *points = 0;
  return true;
}

const char* ResultBuiltInFanName(int fan) {
  switch (fan) {
    case 112: return "三家闭门";
    case 113: return "一家闭门";
    case 111: return "旋风杠";
    case 68: case 76: case 77: case 78: return "和单张";
    default: return nullptr;
  }
}

int GetFanPictureSlot(int fan) {
  static const int kSlots[][2] = {{44, 8}, {45, 10}, {46, 9}, {47, 17}, {51, 13}, {100, 11}, {112, 5}, {113, 6}};
  for (const auto& s : kSlots)
    if (s[0] == fan) return s[1];
  return -1;
}

std::vector<RESULT_PICTURE> ResultFanPictures(const FAN_DETAIL_LIST& lines, int areaLeft, int areaWidth, bool selfDrawn,
                                              bool (*loaded)(int slot, void* ctx), void* ctx) {
  std::vector<RESULT_PICTURE> out;
  int x = areaLeft + (selfDrawn ? 30 : 0);
  for (const FAN_DETAIL& line : lines) {
    if (out.size() >= RESULT_MAX_PICTURES) break;
    const int slot = GetFanPictureSlot(line.nFan);
    // A fan without a loaded picture takes neither a place nor a share of the limit, so the
    // pictures stay side by side.
    if (slot < 0 || !loaded(slot, ctx)) continue;
    out.push_back({slot, x});
    x += areaWidth;
  }
  return out;
}

std::string CutPlayerName(const char* name, size_t width, size_t maxWhole, size_t keep) {
  if (!name) return std::string();
  // The name may fill its field with no terminating zero, so the length is bounded by the width.
  const size_t len = strnlen(name, width);
  if (len <= maxWhole) return std::string(name, len);
  return std::string(name, GbkFit(name, len, keep)) + "...";
}
