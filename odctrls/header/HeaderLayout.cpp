/*
 * Works out header geometry in plain integers and keeps no state between calls. Results chain:
 * DividerLimits yields the limits that DividerClip turns into a cursor range, and a position from
 * DropPosition is what ReorderColumns expects. Item layout calls IHeaderItemParts in an order set
 * by the alignment, each answer narrowing the room for the next part.
 */
#include "odctrls/header/HeaderLayout.h"

#include <algorithm>

namespace {
int NoMax(int max) { return max < 1 ? HEADER_NO_MAX : max; }
int Gap(int used, int margin) { return used > 0 ? used + margin : 0; }
}  // namespace

bool FitColumns(std::vector<FIT_COLUMN>* columns, int parentWidth, int itemRight) {
  std::vector<FIT_COLUMN>& cols = *columns;
  if (cols.empty() || parentWidth <= 0) return false;
  int64_t widths = 0, mins = 0;
  for (FIT_COLUMN& c : cols) {
    c.max = NoMax(c.max);
    widths += c.width;
    mins += c.min;
  }
  int64_t target = std::max<int64_t>(parentWidth, mins) - itemRight;
  // With all widths zero, dividing by 1 scales each column to 0; the mins and the pixel loop below
  // then build them up.
  if (widths < 1) widths = 1;
  int64_t sum = 0;
  for (FIT_COLUMN& c : cols) {
    // Division rounds down: three columns of width 1 with target 100 become 33 each, and the loop
    // below gives the missing pixel to the first, for 34, 33, 33.
    int64_t w = static_cast<int64_t>(c.width) * target / widths;
    w = std::min<int64_t>(std::max<int64_t>(w, c.min), c.max);
    c.width = static_cast<int>(w);
    sum += w;
  }
  // One pixel at a time; a column that cannot take it ends the correction.
  for (size_t i = 0; sum != target; ++i) {
    FIT_COLUMN& c = cols[i % cols.size()];
    if (sum < target && c.width < c.max) {
      ++c.width;
      ++sum;
    } else if (sum > target && c.width > c.min) {
      --c.width;
      --sum;
    } else {
      break;
    }
  }
  return true;
}

void DividerLimits(int min, int max, bool fitAfter, int sumMin, int sumMax, int right, int left, int* outMin,
                   int* outMax) {
  *outMin = min;
  *outMax = max;
  // With right 500, left 100, sumMin 80 and sumMax 200, the item may be 201 to 321 wide unless its
  // own limits are tighter.
  if (!fitAfter) return;
  *outMax = std::min(NoMax(max), right - sumMin + 1 - left);
  *outMin = std::max(min, right - sumMax + 1 - left);
}

bool DividerClip(int cursorX, int width, int min, int max, int* clipLeft, int* clipRight) {
  if (min <= 0 && max <= 0) return false;
  *clipLeft = cursorX - width + min;
  *clipRight = cursorX - width + NoMax(max);
  return true;
}

void LayOutHeaderItem(IHeaderItemParts* parts, int left, int right, uint32_t format, bool sorted, int margin,
                      int arrowWidth) {
  const int m = margin, a = arrowWidth;
  const bool wantsImage = (format & HEADER_FMT_IMAGE) != 0;
  const bool bitmapRight = (format & HEADER_FMT_BITMAP_ON_RIGHT) != 0;
  switch (format & HEADER_FMT_ALIGN) {
    case 0: {  // left
      int x = left;
      const int image = parts->Image(x, right);
      if (wantsImage && image == 0) return;
      x += Gap(image, m);
      // The text must leave room for the arrow. With margin 6, arrow 8 and right 94 it ends at 80;
      // the arrow and bitmap then get the full 94 back.
      int r = right - (sorted ? a + m : 0);
      x += Gap(parts->Text(x, r, 0), m);
      if (sorted) {
        r += a + m;
        x += parts->SortArrow(x, r, false) + m;
      }
      parts->Bitmap(x, r, true);
      return;
    }
    case 1: {  // right
      int x = left;
      if (!bitmapRight) x = left + Gap(parts->Bitmap(left, right, false), m);
      const int image = parts->Image(x, right);
      if (wantsImage && image == 0) return;
      x += Gap(image, m);
      if (sorted && bitmapRight) x += a + m;
      int r = right;
      if (bitmapRight) r = right - Gap(parts->Bitmap(x, right, true), m);
      if (sorted) {
        if (bitmapRight) x -= a + m;
        r -= parts->SortArrow(x, r, true) + 2 * m;
      }
      parts->Text(x, r, 1);
      return;
    }
    case 2: {  // centre
      const int image = parts->Image(left, right);
      if (wantsImage && image == 0) return;
      int x = left + Gap(image, m) + (sorted ? a + m : 0);
      int r = right - Gap(parts->Bitmap(x, right, true), m);
      if (sorted) {
        x -= a + m;
        r -= parts->SortArrow(x, r, true) + 2 * m;
      }
      parts->Text(x, r, 2);
      return;
    }
    default: return;
  }
}

void ReorderColumns(std::vector<int>* order, int dragged, int drop) {
  if (dragged < 0 || dragged >= static_cast<int>(order->size())) return;
  const int item = (*order)[static_cast<size_t>(dragged)];
  order->erase(order->begin() + dragged);
  // Removing the column shifts later ones down by one: in 0 1 2 3, dragged 0 with drop 3 inserts
  // at 2 and gives 1 2 0 3.
  int at = dragged < drop ? drop - 1 : drop;
  at = std::max(0, std::min(at, static_cast<int>(order->size())));
  order->insert(order->begin() + at, item);
}

int DropPosition(int over, bool rightOfMiddle, int dragged) {
  const int pos = over + (rightOfMiddle ? 1 : 0);
  // Both edges of the dragged column count as no move: for dragged 2, positions 2 and 3 give -1.
  return pos == dragged || pos == dragged + 1 ? -1 : pos;
}

DROP_MARKER DropMarkerShape(int headerHeight) {
  DROP_MARKER m;
  const int h = headerHeight + DROP_MARKER_EXTRA;
  m.height = h;
  // For a header 20 high, h is 40 and the tips lie at y 9 and 30, just outside the header once
  // DropMarkerOrigin centres the window on it.
  const PIXEL_POINT down[7] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
  const PIXEL_POINT up[7] = {{4, h}, {4, h - 4}, {0, h - 4}, {6, h - 10}, {12, h - 4}, {8, h - 4}, {8, h}};
  std::copy(down, down + 7, m.down);
  std::copy(up, up + 7, m.up);
  return m;
}

PIXEL_POINT DropMarkerOrigin(const DROP_MARKER& marker, int x, int y) {
  return PIXEL_POINT{x - DROP_MARKER_WIDTH / 2, y - marker.height / 2};
}
