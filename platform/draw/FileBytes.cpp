/*
 * Measures a file by seeking to its end, checks the wanted range against that length, and only
 * then allocates and reads.
 */
#include "platform/draw/FileBytes.h"

#include <cstdio>

bool ReadFileBytes(const char* path, uint64_t offset, uint64_t size, std::vector<uint8_t>* out,
                     uint64_t maxBytes) {
  out->clear();
  if (!path) return false;
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(f) : -1;
  ok = ok && length >= 0 && offset <= static_cast<uint64_t>(length);
  // An offset equal to the length leaves size at 0, which the next test rejects, so an empty file
  // fails.
  if (ok && size == 0) size = static_cast<uint64_t>(length) - offset;
  ok = ok && size > 0 && size <= maxBytes && offset + size <= static_cast<uint64_t>(length) &&
       std::fseek(f, static_cast<long>(offset), SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  if (!ok) out->clear();
  return ok;
}
