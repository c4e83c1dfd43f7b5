// The buffers that describe the chat control's user list and its own row.
// A description is a u32 row size, a u32 column count, one u32 width per
// column, then the column titles in fields of those widths; a row holds its
// cells in fields of the same widths and is row-size bytes long. Columns:
// user id (20), second text (20), and when present a third (16), a fourth
// (16) and a fifth (20). The row size the control is given is 56 for the
// two fixed columns, plus 20, 20 and 24 for the optional ones: more than
// the fields need, and the control trusts it.
#pragma once

#include <cstdint>
#include <vector>

const int CHAT_COLUMN_COUNT_MAX = 5;

// Which optional columns the list has.
struct CHAT_LIST_SHAPE {
  bool third;
  bool fourth;
  bool fifth;
};

uint32_t ChatRowSize(const CHAT_LIST_SHAPE& shape);
// The description with titles[0 .. 4] (those of absent columns unused),
// each cut to its field on a character boundary.
std::vector<uint8_t> ChatColumnDescription(const CHAT_LIST_SHAPE& shape, const char* const titles[5]);
// A row of ChatRowSize bytes with cells[0 .. 4] (null cells empty).
std::vector<uint8_t> ChatRow(const CHAT_LIST_SHAPE& shape, const char* const cells[5]);
