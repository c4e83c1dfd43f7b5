/*
 * Pure arithmetic for images that hold many animation frames: a layout is made once from the
 * bitmap size, and frame rectangles and cache keys are then derived from it. Nothing is stored
 * between calls.
 */
#include "odctrls/draw/StripLayout.h"

bool StripArgsValid(int32_t cells, int32_t rows, int32_t framesPerRow, int32_t delay, int32_t layout) {
  if (rows < 1 || framesPerRow < 1 || delay < 0) return false;
  // The cell count matters only to the line layout; the grid divides by rows and frames per row.
  return layout != STRIP_LINE || cells >= 1;
}

STRIP_LAYOUT MakeStripLayout(int32_t bitmapWidth, int32_t bitmapHeight, int32_t cells, int32_t rows,
                                int32_t framesPerRow, int32_t layout) {
  STRIP_LAYOUT l;
  l.rows = rows;
  l.framesPerRow = framesPerRow;
  l.layout = layout;
  if (layout == STRIP_GRID) {
    // The remainder is left over: 100 pixels in 3 frames gives 33 each, and the last column
    // belongs to no frame.
    l.frameWidth = framesPerRow > 0 ? bitmapWidth / framesPerRow : 0;
    l.frameHeight = rows > 0 ? bitmapHeight / rows : 0;
  } else {
    l.frameWidth = cells > 0 ? bitmapWidth / cells : 0;
    l.frameHeight = bitmapHeight;
  }
  return l;
}

PIXEL_RECT StripFrameRect(const STRIP_LAYOUT& l, int32_t row, int32_t frame) {
  if (row < 0 || row >= l.rows) row = 0;
  PIXEL_RECT r;
  if (l.layout == STRIP_GRID) {
    r.left = l.frameWidth * frame;
    r.top = l.frameHeight * row;
  } else {
    // Rows follow one another in the line: with 4 frames per row and width 16, row 2 frame 1
    // starts at 16 * (4 * 2 + 1) = 144. The frame number is not checked.
    r.left = l.frameWidth * (l.framesPerRow * row + frame);
    r.top = 0;
  }
  r.right = r.left + l.frameWidth;
  r.bottom = r.top + l.frameHeight;
  return r;
}

int32_t StripCacheKey(const STRIP_LAYOUT& l, int32_t row, int32_t frame) {
  if (row < 0 || row >= l.rows) row = 0;
  return l.framesPerRow * row + frame;
}

// *x and *y are written only for KEY_RULE_PIXEL; rule 2 on a 64 x 16 bitmap gives (63, 0).
KeyRuleKind StripKeyRule(int32_t rule, int32_t bitmapWidth, int32_t bitmapHeight, int32_t* x, int32_t* y) {
  if (rule == -1) return KEY_RULE_NONE;
  if (rule >= 0 && rule <= 3 && bitmapWidth > 0 && bitmapHeight > 0) {
    *x = (rule == 2 || rule == 3) ? bitmapWidth - 1 : 0;
    *y = (rule == 1 || rule == 3) ? bitmapHeight - 1 : 0;
    return KEY_RULE_PIXEL;
  }
  return KEY_RULE_COLOUR;
}

bool FillTiled(CSurfacePixels* dst, const CSurfacePixels* strip, const PIXEL_RECT& frame, int32_t w,
                      int32_t h) {
  const int32_t fw = frame.right - frame.left, fh = frame.bottom - frame.top;
  if (!dst || !strip || !dst->HasPixels() || !strip->HasPixels() || fw <= 0 || fh <= 0) return false;
  for (int32_t y = 0; y < h; y += fh) {
    for (int32_t x = 0; x < w; x += fw) dst->CopyRectFrom(strip, &frame, x, y);
  }
  return true;
}

std::vector<PIXEL_RECT> StripTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fw, int32_t fh) {
  std::vector<PIXEL_RECT> tiles;
  if (fw <= 0 || fh <= 0) return tiles;
  for (int32_t ty = 0; ty < h; ty += fh) {
    // Tiles are not cut at the edge: width 25 with 10-pixel frames gives starts 0, 10 and 20, the
    // last reaching 30.
    for (int32_t tx = 0; tx < w; tx += fw) tiles.push_back({x + tx, y + ty, x + tx + fw, y + ty + fh});
  }
  return tiles;
}
