// Builds package files byte by byte for the tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "odctrls/store/ZipCodec.h"
#include "odctrls/store/tests/TestBytes.h"

inline void PutLE32(Bytes* b, uint32_t v) {
  // Lowest byte first, whatever the host: 0x101 gives 01 01 00 00.
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The header of a package, with the reserved byte after it.
inline Bytes PackHeader(uint32_t version, bool reserved = true) {
  Bytes b = {'Q', 'M', 'S', 0};
  Bytes title(128, 0);
  std::memcpy(title.data(), "skins", 5);
  b.insert(b.end(), title.begin(), title.end());
  PutLE32(&b, version);
  // Only this version carries a date, an 8-byte double in host byte order. The header is then 4 +
  // 128 + 4 + 8 = 144 bytes instead of 136, before the reserved byte.
  if (version == 0x101) {
    double date = 45000.5;
    unsigned char raw[8];
    std::memcpy(raw, &date, 8);
    b.insert(b.end(), raw, raw + 8);
  }
  if (reserved) b.push_back(0);
  return b;
}

struct PackEntry {
  PackEntry(const std::string& n, const Bytes& d, bool del = false, bool comp = false, const Bytes& d2 = Bytes())
      : name(n), data(d), deleted(del), compressed(comp), data2(d2) {}
  std::string name;
  Bytes data;
  bool deleted;
  bool compressed;
  Bytes data2;
  // Size fields as stored, when a test wants them to lie.
  static constexpr int64_t AS_DATA = INT64_MIN;
  // A value other than AS_DATA is stored cut to 32 bits, so -1 becomes FF FF FF FF.
  int64_t size = AS_DATA;
  int64_t size2 = AS_DATA;
};

// Lays out a 276-byte record followed by both data blocks: deleted flag at 0, name from 1, and
// three 32-bit fields at 264, 268 and 272. The compressed flag is only recorded, so the caller
// passes data already in the form CompressedBlock gives.
inline Bytes PackEntryBytes(const PackEntry& e) {
  Bytes b(276, 0);
  b[0] = e.deleted ? 1 : 0;
  // At most 259 bytes are copied, so byte 260 stays 0 and ends even a cut name.
  std::memcpy(&b[1], e.name.data(), e.name.size() < 259 ? e.name.size() : 259);
  Bytes size, compressed, size2;
  PutLE32(&size, static_cast<uint32_t>(e.size != PackEntry::AS_DATA ? e.size : static_cast<int64_t>(e.data.size())));
  PutLE32(&compressed, e.compressed ? 1 : 0);
  PutLE32(&size2, static_cast<uint32_t>(e.size2 != PackEntry::AS_DATA ? e.size2 : static_cast<int64_t>(e.data2.size())));
  std::memcpy(&b[264], size.data(), 4);
  std::memcpy(&b[268], compressed.data(), 4);
  std::memcpy(&b[272], size2.data(), 4);
  b.insert(b.end(), e.data.begin(), e.data.end());
  b.insert(b.end(), e.data2.begin(), e.data2.end());
  return b;
}

// A compressed first block: the raw length, then the stream.
inline Bytes CompressedBlock(const Bytes& raw, uint32_t rawLength) {
  // Data that does not compress grows a little; if 64 spare bytes are not enough, n is 0 and the
  // block holds just the length.
  Bytes stream(raw.size() + 64);
  int n = ZipCodecCompress(stream.data(), static_cast<int>(stream.size()), raw.data(), static_cast<int>(raw.size()));
  stream.resize(n > 0 ? static_cast<size_t>(n) : 0);
  Bytes b;
  PutLE32(&b, rawLength);
  b.insert(b.end(), stream.begin(), stream.end());
  return b;
}

// Entries follow one another directly, with no count or index.
inline Bytes Package(uint32_t version, const std::vector<PackEntry>& entries) {
  Bytes b = PackHeader(version);
  for (const PackEntry& e : entries) {
    Bytes one = PackEntryBytes(e);
    b.insert(b.end(), one.begin(), one.end());
  }
  return b;
}
