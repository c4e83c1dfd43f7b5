// A hostile message block read by a handler-like script of field reads: the
// input's first bytes choose the reads, the rest is the message. Every read
// must stay inside the block (ASan) and report missing fields.
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/MsgBody.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const size_t ops = data[0] % 8;
  if (size < 1 + ops) return 0;
  const uint8_t* script = data + 1;
  // The message lives in its own block of exactly its size, so that ASan
  // sees any read past it.
  const size_t blockSize = size - 1 - ops;
  const CQMMessage msg = CQMMessage::Copy(data + 1 + ops, blockSize);
  const uint8_t* block = msg.Block();
  CMsgReader r(msg);
  Check(r.Size() <= blockSize);
  for (size_t i = 0; i < ops * 4 + 8; ++i) {
    const uint8_t op = script[i % (ops ? ops : 1)] + uint8_t(i);
    const size_t width = op >> 3;
    uint32_t w;
    uint16_t h;
    uint8_t b;
    char text[8];
    std::string s;
    switch (op & 7) {
      case 0: r.U32(&w); break;
      case 1: r.U16(&h); break;
      case 2: r.U8(&b); break;
      case 3:
        r.Text(width, text, sizeof text);
        Check(std::strlen(text) < sizeof text);
        break;
      case 4: r.CStr(&s); Check(s.size() <= r.Size()); break;
      case 5: {
        size_t n;
        bool clamped;
        if (r.Count(&n, width + 1, 16, &clamped)) Check(n <= 16 && n * (width + 1) <= r.Remaining());
        break;
      }
      case 6: r.Word(op, &w); break;
      case 7: {
        const uint8_t* v = r.View(width);
        if (v) Check(v >= block && v + width <= block + blockSize);
        break;
      }
    }
    Check(r.Pos() <= r.Size());
  }
  return 0;
}
