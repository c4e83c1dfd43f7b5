/*
 * Builds the byte blocks for a chat list whose last three columns are optional. The description
 * holds the row size, the column count, the field widths and the titles; a row holds the cell
 * texts. Both go through the columns in the order Present gives, so a cell lands at the same
 * column index as its title.
 */
#include "platform/ui/ChatListRows.h"

#include <cstring>

#include "base/GbkText.h"
#include "base/ByteOrder.h"

namespace {

const uint32_t FIELD_WIDTHS[CHAT_COLUMN_COUNT_MAX] = {20, 20, 16, 16, 20};
// No entry may be smaller than the field width above it, or the cells would run past the end of a
// row.
const uint32_t ROW_SIZES[CHAT_COLUMN_COUNT_MAX] = {28, 28, 20, 20, 24};

// The columns present, by their fixed positions 0 ... 4.
int Present(const CHAT_LIST_SHAPE& shape, int out[CHAT_COLUMN_COUNT_MAX]) {
  const bool has[CHAT_COLUMN_COUNT_MAX] = {true, true, shape.third, shape.fourth, shape.fifth};
  int n = 0;
  for (int i = 0; i < CHAT_COLUMN_COUNT_MAX; ++i)
    if (has[i]) out[n++] = i;
  return n;
}

// Copies text into a field, cut to width - 1 bytes on a character boundary.
void PutField(uint8_t* field, uint32_t width, const char* text) {
  if (!text) return;
  // The buffers start zeroed, so the byte held back here is the closing NUL; a null text leaves
  // the field all zeros.
  const size_t n = GbkFit(text, std::strlen(text), width - 1);
  std::memcpy(field, text, n);
}

}  // namespace

uint32_t ChatRowSize(const CHAT_LIST_SHAPE& shape) {
  int cols[CHAT_COLUMN_COUNT_MAX];
  const int n = Present(shape, cols);
  uint32_t size = 0;
  for (int i = 0; i < n; ++i) size += ROW_SIZES[cols[i]];
  return size;
}

std::vector<uint8_t> ChatColumnDescription(const CHAT_LIST_SHAPE& shape, const char* const titles[5]) {
  int cols[CHAT_COLUMN_COUNT_MAX];
  const int n = Present(shape, cols);
  uint32_t fields = 0;
  for (int i = 0; i < n; ++i) fields += FIELD_WIDTHS[cols[i]];
  // With just the first two columns this is 8 + 8 + 40 = 56 bytes.
  std::vector<uint8_t> out(8 + 4 * size_t(n) + fields, 0);
  StoreLE32(&out[0], ChatRowSize(shape));
  StoreLE32(&out[4], uint32_t(n));
  size_t at = 8 + 4 * size_t(n);
  for (int i = 0; i < n; ++i) {
    const uint32_t width = FIELD_WIDTHS[cols[i]];
    StoreLE32(&out[8 + 4 * size_t(i)], width);
    // Titles are picked by fixed position, not by i: without the third column, the fourth is at i
    // = 2 but uses titles[3].
    PutField(&out[at], width, titles[cols[i]]);
    at += width;
  }
  return out;
}

std::vector<uint8_t> ChatRow(const CHAT_LIST_SHAPE& shape, const char* const cells[5]) {
  int cols[CHAT_COLUMN_COUNT_MAX];
  const int n = Present(shape, cols);
  // Two columns give 56 bytes; the cells start at 0 and 20, and bytes 40 to 55 stay zero.
  std::vector<uint8_t> out(ChatRowSize(shape), 0);
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const uint32_t width = FIELD_WIDTHS[cols[i]];
    PutField(&out[at], width, cells[cols[i]]);
    at += width;
  }
  return out;
}
