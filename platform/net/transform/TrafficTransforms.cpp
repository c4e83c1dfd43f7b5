/*
 * Splits one message body into two code blocks, one per traffic direction, and runs them in place
 * over slices of the stream. Install must succeed before Run changes any data, since a side that
 * is off passes its slice through untouched. Each run starts from the state word the previous one
 * left, so slices must come in stream order.
 */
#include "platform/net/transform/TrafficTransforms.h"

#include <new>
#include <utility>

#include "base/LogFile.h"

namespace {

uint32_t Word(const uint8_t* p) {
  return p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

bool CTrafficTransforms::Install(const uint8_t* body, size_t length) {
  Reset();
  if (length < kBodyHeader) {
    g_LogFile.Log("【CTrafficTransforms::Install】body of %u bytes is shorter than its header",
                  static_cast<unsigned>(length));
    return false;
  }
  const uint32_t sendLen = Word(body + 8), receiveLen = Word(body + 12);
  // The sum is taken in 64 bits: with sendLen 0xFFFFFFF0 and receiveLen 0, a 32-bit sum with the
  // 16-byte header would wrap to 0 and pass. Bytes after the second block are ignored.
  if (uint64_t(kBodyHeader) + sendLen + receiveLen > length) {
    g_LogFile.Log("【CTrafficTransforms::Install】code blocks of %u and %u bytes do not fit a body of %u bytes",
                  sendLen, receiveLen, static_cast<unsigned>(length));
    return false;
  }
  if (sendLen > transform::kMaxCode || receiveLen > transform::kMaxCode) {
    g_LogFile.Log("【CTrafficTransforms::Install】code blocks of %u and %u bytes: a block may hold at most %u bytes",
                  sendLen, receiveLen, transform::kMaxCode);
    return false;
  }
  try {
    transform::TransformCode sendCode(body + kBodyHeader, sendLen);
    transform::TransformCode receiveCode(body + kBodyHeader + sendLen, receiveLen);
    m_send.code = std::move(sendCode);
    m_receive.code = std::move(receiveCode);
  } catch (const std::bad_alloc&) {
    Reset();
    g_LogFile.Log("【CTrafficTransforms::Install】no memory for code blocks of %u and %u bytes", sendLen,
                  receiveLen);
    return false;
  }
  m_send.state = Word(body);
  m_receive.state = Word(body + 4);
  m_send.on = m_receive.on = true;
  return true;
}

void CTrafficTransforms::Reset() {
  m_send = Transform();
  m_receive = Transform();
}

bool CTrafficTransforms::Run(Direction dir, uint8_t* data, uint32_t count) {
  Transform& t = Side(dir);
  if (!t.on) return true;
  // The state word is written back only on success, but data is edited in place, so a fault can
  // leave the slice partly transformed.
  transform::RunResult r = t.code.Run(data, count, &t.state);
  if (r.ok()) return true;
  m_lastFailure = r;
  g_LogFile.Log("【CTrafficTransforms::Run】%s transform aborted at +0x%X (opcode %02X) over %u bytes: %s",
                dir == kSend ? "send" : "receive", r.offset, r.opcode, count, transform::FaultText(r.fault));
  return false;
}
