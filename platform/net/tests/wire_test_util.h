// Helpers of the wire-core tests: message bytes by hand and zlib.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/msg_test_util.h"
#include "platform/net/MsgAssembler.h"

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

inline UncompressFn Zlib() {
  return [](uint8_t* d, unsigned long* dl, const uint8_t* s, unsigned long sl) {
    uLongf n = *dl;
    int r = ::uncompress(d, &n, s, sl);
    *dl = n;
    return r;
  };
}

inline Bytes Block(const CQMMessage& m) { return Bytes(m.Block(), m.Block() + m.BlockSize()); }
