// The result window's arithmetic: where the winning hand's tiles lie and
// in which image set, the order of the concealed melds, the cells of the
// fan grid, which fan lines show, the fans' built-in names and pictures,
// and the cutting of long player names. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mahjong/MahJongFan.h"
#include "mahjong/MahJongFanDetail.h"

enum {
  RESULT_MAX_TILES = 26,   // hand tile sprites
  RESULT_SET_FACE_UP = 19,
  RESULT_SET_FACE_DOWN = 9,
  RESULT_FAN_CELL_HEIGHT = 23,
  RESULT_FAN_PAGE = 6,     // fan lines shown before the scroll bar is needed
  RESULT_MAX_PICTURES = 3,
  RESULT_FAN_FALLBACK = 42,  // shown only when it is the only line
};

// One laid-out tile: its code, its top-left and its image set.
struct RESULT_TILE {
  uint32_t dwCode;
  int nX, nY;
  int nSet;
};

// A code that names a real tile (copy nonzero, known suit and rank).
bool ResultTileCodeOk(uint32_t code);

// Sorts melds [first, last) ascending by their first tile's suit x 16 +
// rank (selection sort that keeps melds of equal keys in their order).
void SortMelds(MELD_INFO* melds, int first, int last);

// The hand's tiles from the point of the first hand tile and of the first
// flower, with tiles w x h (image set 19). The record is checked on the
// way: meld count 0-6, exposed melds within them, flowers 0-8, tiles with
// bad codes skipped, at most 26 tiles. The concealed melds of `fan` are
// sorted in place (all but the last meld, the pair).
std::vector<RESULT_TILE> BuildHandTiles(FAN_RESULT* fan, int handX, int handY, int flowerX, int flowerY, int w,
                                        int h);

// The cell of fan line n (1-based) of the four-column grid at (px, py).
struct RESULT_CELL {
  int nLeft, nTop, nWidth, nHeight;
};
RESULT_CELL FanGridCell(int n, int px, int py);

// Whether line i of the list shows, and the points it shows: fan 42 only
// when it is the only line, and then with 0 points.
bool ResultFanLineShown(const FAN_DETAIL_LIST& lines, size_t i, int* points);

// The built-in name of a fan, or null when its name is resource string
// 13000 + fan.
const char* ResultBuiltInFanName(int fan);
// The "fan%d.bmp" number of a fan's picture, or -1 when it has none.
int GetFanPictureSlot(int fan);

// Where the fan pictures go: from the area's left (30 pixels further right
// after a self-drawn win), one after another, at most 3, each line whose
// fan has a picture that loaded (loaded(slot)).
struct RESULT_PICTURE {
  int nSlot;
  int nX;
};
std::vector<RESULT_PICTURE> ResultFanPictures(const FAN_DETAIL_LIST& lines, int areaLeft, int areaWidth, bool selfDrawn,
                                              bool (*loaded)(int slot, void* ctx), void* ctx);

// A player name (at most `width` bytes, not always terminated) as shown: a
// name longer than maxWhole bytes keeps its first `keep` bytes (never half
// a double-byte character) and gets "...".
std::string CutPlayerName(const char* name, size_t width, size_t maxWhole, size_t keep);
