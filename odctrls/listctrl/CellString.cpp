/*
 * Keeps no index and no state between calls: every lookup parses records from the start of the
 * string, so reaching record k costs k header parses. Readers and editors share one path, in which
 * RecordStart finds the offset and ParseRecord checks the record found there. Insert and replace
 * build their record with MakeRecord, whose stored length must match the text bytes exactly for
 * the walk to get past it. A text pointer from CellStringFind points into the string itself, so it
 * must not be used after the string changes.
 */
#include "odctrls/listctrl/CellString.h"

#include <cstdio>
#include <cstring>

#include "base/GbkText.h"

namespace {

// One signed decimal number at p (below end); false when there is none.
bool ParseNumber(const char*& p, const char* end, long* out) {
  bool negative = false;
  if (p < end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  if (p >= end || *p < '0' || *p > '9') return false;
  long v = 0;
  while (p < end && *p >= '0' && *p <= '9') {
    // Further digits are consumed but dropped, which keeps v at or below 999999999 and inside a
    // 32-bit long: 1234567890 reads as 123456789.
    if (v < 100000000) v = v * 10 + (*p - '0');
    ++p;
  }
  *out = negative ? -v : v;
  return true;
}

struct RECORD {
  size_t start;    // of the '('
  size_t text;     // first text byte
  long length;     // n
  size_t end;      // one past the '|'
  long field[4];
};

// Parses the record that starts at pos; false when the string holds none.
bool ParseRecord(const std::string& cells, size_t pos, RECORD* rec) {
  const char* base = cells.data();
  const char* p = base + pos;
  const char* end = base + cells.size();
  if (p >= end || *p != '(') return false;
  ++p;
  long v[5];
  for (int i = 0; i < 5; ++i) {
    if (!ParseNumber(p, end, &v[i])) return false;
    if (p >= end || *p != (i == 4 ? ')' : ',')) return false;
    ++p;
  }
  size_t text = static_cast<size_t>(p - base);
  // Lengths -1 and 0 both take no bytes here; only rec->length still tells "no text" from an empty
  // text.
  size_t len = v[4] > 0 ? static_cast<size_t>(v[4]) : 0;
  // Comparing with the remaining bytes, not adding to text first, means a huge stored length
  // cannot wrap around.
  if (len > cells.size() - text) return false;
  size_t sep = text + len;
  // The '|' is only checked at the counted place, never searched for. In "(1,-1,-1,-1,3)a|b|" the
  // text starts at 14, so the separator is expected at 17 and the '|' at 15 stays text.
  if (sep >= cells.size() || cells[sep] != '|') return false;
  rec->start = pos;
  rec->text = text;
  rec->length = v[4];
  rec->end = sep + 1;
  for (int i = 0; i < 4; ++i) rec->field[i] = v[i];
  return true;
}

// The start of record k (k = count: the string's end); npos when missing.
size_t RecordStart(const std::string& cells, int k) {
  if (k < 0) return std::string::npos;
  size_t pos = 0;
  RECORD rec;
  // With k equal to the count the loop ends just past the last record, which is what lets an
  // insert append; a larger k fails on the parse at the string's end.
  for (int i = 0; i < k; ++i) {
    if (!ParseRecord(cells, pos, &rec)) return std::string::npos;
    pos = rec.end;
  }
  return pos;
}

std::string MakeRecord(const CELL_FIELDS& f, const char* text, size_t len) {
  char head[80];
  // The cut must come before the header is printed, because the header has to carry the length
  // that is really stored.
  if (text) len = GbkFit(text, len, CELL_TEXT_MAX);
  int n = std::snprintf(head, sizeof head, "(%d,%d,%d,%d,%d)", f.image, f.overlay, f.stateImage, f.textColor,
                        text ? static_cast<int>(len) : -1);
  std::string rec(head, static_cast<size_t>(n));
  if (text) rec.append(text, len);
  rec.push_back('|');
  return rec;
}

}  // namespace

void CellStringMakeEmpty(std::string* cells, int n) {
  static const char kEmpty[] = "(-1,-1,-1,-1,-1)|";
  cells->clear();
  cells->reserve(static_cast<size_t>(n > 0 ? n : 0) * (sizeof kEmpty - 1));
  for (int i = 0; i < n; ++i) cells->append(kEmpty, sizeof kEmpty - 1);
}

bool CellStringFind(const std::string& cells, int k, CELL_FIELDS* fields, const char** text, size_t* textLen) {
  size_t pos = RecordStart(cells, k);
  RECORD rec;
  // RecordStart accepts k equal to the count, so the second parse is what rejects it. On failure
  // the outputs are left untouched.
  if (pos == std::string::npos || !ParseRecord(cells, pos, &rec)) return false;
  fields->image = static_cast<int>(rec.field[0]);
  fields->overlay = static_cast<int>(rec.field[1]);
  fields->stateImage = static_cast<int>(rec.field[2]);
  fields->textColor = static_cast<int>(rec.field[3]);
  if (rec.length < 0) {
    *text = nullptr;
    *textLen = 0;
  } else {
    *text = cells.data() + rec.text;
    *textLen = static_cast<size_t>(rec.length);
  }
  return true;
}

int CellStringRead(const std::string& cells, int k, CELL_FIELDS* fields, char* buffer, int* size) {
  const char* text = nullptr;
  size_t len = 0;
  if (!CellStringFind(cells, k, fields, &text, &len)) {
    *fields = CELL_FIELDS();
    if (buffer && size && *size > 0) buffer[0] = 0;
    if (size) *size = -1;
    return 0;
  }
  if (!text) {
    if (buffer && size && *size > 0) buffer[0] = 0;
    if (size) *size = -1;
    // A cell without text still counts as filled when one of its fields is set: it answers 1 with
    // *size at -1.
    if (fields->image == -1 && fields->overlay == -1 && fields->stateImage == -1 && fields->textColor == -1) return 0;
    return 1;
  }
  if (buffer && size && *size > 0) {
    // One byte is held back for the terminator. When there is text, *size keeps the caller's
    // value.
    size_t n = GbkFit(text, len, static_cast<size_t>(*size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
  }
  return 1;
}

bool CellStringInsert(std::string* cells, int k, const CELL_FIELDS& fields, const char* text, size_t len) {
  size_t pos = RecordStart(*cells, k);
  if (pos == std::string::npos) return false;
  // MakeRecord builds a separate string before the insertion starts, so text may point into *cells
  // itself.
  cells->insert(pos, MakeRecord(fields, text, len));
  return true;
}

bool CellStringInsert(std::string* cells, int k, const CELL_FIELDS& fields, const char* text) {
  return CellStringInsert(cells, k, fields, text, text ? std::strlen(text) : 0);
}

bool CellStringDelete(std::string* cells, int k) {
  size_t pos = RecordStart(*cells, k);
  RECORD rec;
  if (pos == std::string::npos || !ParseRecord(*cells, pos, &rec)) return false;
  // The '|' goes too, so the next record moves to pos and takes index k.
  cells->erase(pos, rec.end - pos);
  return true;
}

int CellStringReplace(std::string* cells, int k, const CELL_FIELDS& fields, const char* text, size_t len) {
  size_t pos = RecordStart(*cells, k);
  RECORD rec;
  if (pos == std::string::npos || !ParseRecord(*cells, pos, &rec)) return 0;
  cells->replace(pos, rec.end - pos, MakeRecord(fields, text, len));
  return 1;
}

int CellStringReplace(std::string* cells, int k, const CELL_FIELDS& fields, const char* text) {
  return CellStringReplace(cells, k, fields, text, text ? std::strlen(text) : 0);
}

int CellStringCount(const std::string& cells) {
  int n = 0;
  size_t pos = 0;
  RECORD rec;
  // Stops at the string's end or at the first record that does not parse, the same point beyond
  // which RecordStart finds nothing.
  while (ParseRecord(cells, pos, &rec)) {
    pos = rec.end;
    ++n;
  }
  return n;
}
