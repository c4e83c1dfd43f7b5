// Helpers of the wire-core tests: message bytes by hand and zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/MsgAssembler.h"

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A message as it goes on the wire: the status word only for a reply id.
inline Bytes Msg(uint32_t id, const Bytes& body, uint32_t status = 0) {
  Bytes m;
  Put32(m, id);
  Put32(m, uint32_t(body.size()));
  if (id & QM_REPLY_BIT) Put32(m, status);
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A compressed body: u32 expanded size, then the zlib stream.
inline Bytes Compressed(const Bytes& plain, uint32_t statedSize) {
  uLongf n = compressBound(uLong(plain.size()));
  Bytes z(n);
  compress(z.data(), &n, plain.data(), uLong(plain.size()));
  z.resize(n);
  Bytes body;
  Put32(body, statedSize);
  body.insert(body.end(), z.begin(), z.end());
  return body;
}
inline Bytes Compressed(const Bytes& plain) { return Compressed(plain, uint32_t(plain.size())); }

inline QMUncompressFn Zlib() {
  return [](uint8_t* d, unsigned long* dl, const uint8_t* s, unsigned long sl) {
    uLongf n = *dl;
    int r = ::uncompress(d, &n, s, sl);
    *dl = n;
    return r;
  };
}

inline Bytes Block(const QMMsgPtr& m) {
  return Bytes(m.get(), m.get() + QMMsgTotal(m.get()));
}
