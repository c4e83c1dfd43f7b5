// Hostile byte streams through the receive assembler: any slicing, any
// lengths, any compressed bodies. Checks that reads never cross a message,
// that every message handed out is whole and within the caps, and that
// errors stop the stream.
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/net/MsgAssembler.h"

namespace {

int Uncompress(uint8_t* d, unsigned long* dl, const uint8_t* s, unsigned long sl) {
  uLongf n = *dl;
  int r = ::uncompress(d, &n, s, sl);
  *dl = n;
  return r;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const unsigned slice = 1 + (data[0] & 0x3F);
  const bool wrap = (data[1] & 1) != 0;  // lead the stream with a compressed message of the input
  std::vector<uint8_t> stream;
  if (wrap) {
    uLongf n = compressBound(uLong(size));
    std::vector<uint8_t> z(n);
    compress(z.data(), &n, data, uLong(size));
    uint32_t stated = uint32_t(size) + (data[1] >> 1 & 3) - 1;  // sometimes off by one
    uint32_t id = data[1] & 8 ? 0xC000b001u : 0x4000b001u;
    uint32_t length = uint32_t(4 + n);
    for (uint32_t w : {id, length}) for (int i = 0; i < 4; ++i) stream.push_back(uint8_t(w >> (8 * i)));
    if (id & MSG_REPLY_BIT) for (int i = 0; i < 4; ++i) stream.push_back(0);
    for (int i = 0; i < 4; ++i) stream.push_back(uint8_t(stated >> (8 * i)));
    stream.insert(stream.end(), z.begin(), z.begin() + n);
  }
  // The input itself is the stream (its first two bytes double as the
  // controls), so that recorded streams make good seeds.
  stream.insert(stream.end(), data, data + size);

  CMsgAssembler a(Uncompress);
  size_t pos = 0, sinceStart = 0, msgStart = 0;
  while (pos < stream.size()) {
    if (sinceStart == 0) msgStart = pos;
    size_t want = a.Wanted();
    Check(want > 0);
    size_t n = std::min({size_t(slice), want, stream.size() - pos});
    std::copy(stream.begin() + pos, stream.begin() + pos + n, a.Space());
    pos += n;
    sinceStart += n;
    CMsgAssembler::Status st = a.Commit(n);
    if (st == CMsgAssembler::ASSEMBLY_NEED_MORE) continue;
    if (st != CMsgAssembler::ASSEMBLY_COMPLETE) {
      Check(a.Wanted() == 0 && !a.Take());
      break;
    }
    CQMMessage m = a.Take();
    Check(bool(m));
    const uint32_t id = m.Id();
    Check(!MsgIsCompressed(id));
    Check(m.BodySize() <= MSG_MAX_EXPANDED_BODY);
    // A message carries exactly its header and body.
    Check(m.BlockSize() == MsgTotal(m.Block()) && m.BodySize() == MsgLength(m.Block()));
    // The reads of one message took exactly its bytes of the stream.
    const uint8_t* raw = stream.data() + msgStart;
    Check(sinceStart == MsgHeaderSize(LoadLE32(raw)) + size_t(LoadLE32(raw + 4)));
    volatile uint8_t last = m.Block()[m.BlockSize() - 1];  // the whole block is readable
    (void)last;
    sinceStart = 0;
  }
  return 0;
}
