// The arithmetic of frame-strip images: which loads are taken, the frame
// size, where a frame lies on the strip, how a key rule picks the key, the
// tiled-cache keys, the tiled fill, the animation step and the rectangles a
// draw or region covers. No Windows header here.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw/SurfacePixels.h"

// How the frames lie on the strip: 0 every frame of every row in one line,
// 1 a grid with one row per state.
enum { STRIP_LINE = 0, STRIP_GRID = 1 };

struct STRIP_LAYOUT {
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  int32_t rows = 0;
  int32_t framesPerRow = 0;
  int32_t layout = STRIP_LINE;
};

// Whether a bitmap load with these arguments is taken: rows and frames per
// row at least 1, a delay not negative and, for the line layout, at least one
// strip cell (fewer cells would divide by zero).
bool StripArgsValid(int32_t cells, int32_t rows, int32_t framesPerRow, int32_t delay, int32_t layout);

// The layout of a bitmap of that size (integer division).
STRIP_LAYOUT MakeStripLayout(int32_t bitmapWidth, int32_t bitmapHeight, int32_t cells, int32_t rows,
                                int32_t framesPerRow, int32_t layout);

// The rectangle of one frame on the strip; a row outside [0, rows) counts as
// row 0.
PIXEL_RECT StripFrameRect(const STRIP_LAYOUT& l, int32_t row, int32_t frame);

// The key of a tiled-cache entry: frames per row x row (0 outside the rows)
// + frame.
int32_t StripCacheKey(const STRIP_LAYOUT& l, int32_t row, int32_t frame);

// What a key rule asks for: -1 no key; 0..3 the colour of a corner pixel of
// the whole bitmap (top-left, bottom-left, top-right, bottom-right) when that
// corner exists; any other value (and a corner outside the bitmap) the value
// itself as a colour.
enum KeyRuleKind { KEY_RULE_NONE, KEY_RULE_PIXEL, KEY_RULE_COLOUR };
KeyRuleKind StripKeyRule(int32_t rule, int32_t bitmapWidth, int32_t bitmapHeight, int32_t* x, int32_t* y);

// Fills dst (at least w x h) with the frame of the strip repeated from its
// top-left corner in steps of the frame size. Key pixels are carried over as
// they are, so a keyed draw of dst leaves them out as it would on the strip.
bool FillTiled(CSurfacePixels* dst, const CSurfacePixels* strip, const PIXEL_RECT& frame, int32_t w,
                      int32_t h);

// The next frame of a row of n frames (wrapping to 0).
inline int32_t NextStripFrame(int32_t current, int32_t framesPerRow) {
  return framesPerRow > 0 && current + 1 < framesPerRow ? current + 1 : 0;
}

// Points at which a frame of fw x fh is repeated to cover a w x h area from
// its top-left corner (the tiled draw and the tiled region).
std::vector<PIXEL_RECT> StripTiles(int32_t x, int32_t y, int32_t w, int32_t h, int32_t fw, int32_t fh);
