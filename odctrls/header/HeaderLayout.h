// The header control's arithmetic, without Windows: proportional fitting of
// the columns to a width, the divider's drag limits, the layout of an
// item's image, text, sort arrow and bitmap, the column order after a drop,
// the drop position and the drop marker's shape.
#pragma once

#include <cstdint>
#include <vector>

#include "odctrls/SkinValue.h"

// A limit below 1 means none, taken as this.
enum : int { HEADER_NO_MAX = 16384 };

struct FIT_COLUMN {
  int item;   // header item index
  int width;  // in and out
  int min, max;
};

// Makes the columns (those after the resized one, in order) fill the width
// left of the parent's client width: target = max(parentWidth, sum of the
// mins) less itemRight (the resized item's right edge; 0 when all columns
// are fitted). Each width scales by target / sum of widths within its
// limits; then one pixel at a time, round-robin from the first, until the
// sum is the target or a column at its limit stops the correction. False
// (nothing changed) when the parent's width is 0 or less or there are no
// columns.
bool FitColumns(std::vector<FIT_COLUMN>* columns, int parentWidth, int itemRight);

// The divider drag's limits of an item of the given min and max: with
// auto-fit and columns after it, the item may not push them below their
// mins or beyond their maxes (sumMin, sumMax; right: the header's client
// right edge; left: the item's left edge).
void DividerLimits(int min, int max, bool fitAfter, int sumMin, int sumMax, int right, int left, int* outMin,
                   int* outMax);

// The horizontal cursor clip for those limits, with the cursor at x on the
// divider of an item width pixels wide; false when neither limit is above 0
// (the cursor stays free).
bool DividerClip(int cursorX, int width, int min, int max, int* clipLeft, int* clipRight);

// Draws (or measures) the parts of one item; each answers the width it used,
// 0 when it drew nothing.
class IHeaderItemParts {
 public:
  virtual ~IHeaderItemParts() {}
  virtual int Image(int left, int right) = 0;
  // align: 0 left, 1 right, 2 centre.
  virtual int Text(int left, int right, int align) = 0;
  virtual int Bitmap(int left, int right, bool rightAligned) = 0;
  virtual int SortArrow(int left, int right, bool rightAligned) = 0;
};

// Header item format bits (the system's HDF_ values).
enum : uint32_t {
  HEADER_FMT_ALIGN = 3,  // 0 left, 1 right, 2 centre
  HEADER_FMT_BITMAP_ON_RIGHT = 0x1000,
  HEADER_FMT_IMAGE = 0x0800,
};

// The item content between left and right (already inset by the margin):
// the order and places of image, text, sort arrow and bitmap for the
// item's alignment.
void LayOutHeaderItem(IHeaderItemParts* parts, int left, int right, uint32_t format, bool sorted, int margin,
                      int arrowWidth);

// The column order after dropping the column at order position dragged
// before order position drop.
void ReorderColumns(std::vector<int>* order, int dragged, int drop);

// The drop position over the item at order position over (right of its
// middle: one more); -1 where dropping would not move the dragged column.
int DropPosition(int over, bool rightOfMiddle, int dragged);

// The drop marker for a header of the given height: a window 12 wide and
// height + 20 high shaped as a downward arrow at the top and an upward one
// at the bottom, and its top-left corner when it marks the divider at (x,
// y) (y the header's vertical middle).
enum : int { DROP_MARKER_WIDTH = 12, DROP_MARKER_EXTRA = 20 };
struct DROP_MARKER {
  int height;
  PIXEL_POINT down[7];
  PIXEL_POINT up[7];
};
DROP_MARKER DropMarkerShape(int headerHeight);
PIXEL_POINT DropMarkerOrigin(const DROP_MARKER& marker, int x, int y);
