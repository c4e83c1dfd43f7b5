/*
 * Reads and builds message bodies with a bounds check on each access. The reader moves m_pos
 * through m_body and reports a read that does not fit through Miss; the writer appends through
 * Grow, which keeps the length in the header current, and Detach hands out the finished message.
 * Texts are cut with GbkFit when they go into fixed buffers or fields.
 */
#include "base/MsgBody.h"

#include <cstdlib>
#include <cstring>

#include "base/GbkText.h"
#include "base/LogFile.h"

bool CMsgReader::Seek(size_t pos) {
  // pos equal to m_size is allowed and leaves nothing to read.
  if (pos > m_size) return Miss();
  m_pos = pos;
  return true;
}

bool CMsgReader::Skip(size_t n) {
  if (!Has(n)) return Miss();
  m_pos += n;
  return true;
}

bool CMsgReader::U32At(size_t offset, uint32_t* v) {
  *v = 0;
  // Subtracting after the first test avoids the wrap that offset + 4 could have.
  if (offset > m_size || m_size - offset < 4) return Miss();
  *v = LoadLE32(m_body + offset);
  return true;
}

bool CMsgReader::Word(size_t i, uint32_t* v) {
  // Refuses an i so large that i * 4 could wrap. In a body of 8 bytes, i = 2 passes here but U32At
  // refuses offset 8.
  if (i > m_size / 4) {
    *v = 0;
    return Miss();
  }
  return U32At(i * 4, v);
}

bool CMsgReader::Bytes(void* dst, size_t n) {
  if (!Has(n)) {
    // The destination is zeroed on failure, so a caller that ignores the result does not read
    // stale bytes.
    if (n) std::memset(dst, 0, n);
    return Miss();
  }
  if (n) std::memcpy(dst, m_body + m_pos, n);
  m_pos += n;
  return true;
}

const uint8_t* CMsgReader::View(size_t n) {
  if (!Has(n)) {
    Miss();
    return nullptr;
  }
  // Points into the body itself, so it must not be used once the body is gone.
  const uint8_t* p = m_body + m_pos;
  m_pos += n;
  return p;
}

namespace {

// Copies a text of len bytes into dst (dstSize > 0), cut to fit, with NUL.
void CopyText(const uint8_t* src, size_t len, char* dst, size_t dstSize) {
  len = GbkFit(reinterpret_cast<const char*>(src), len, dstSize - 1);
  if (len) std::memcpy(dst, src, len);
  dst[len] = 0;
}

size_t TextLength(const uint8_t* p, size_t max) {
  const void* nul = max ? std::memchr(p, 0, max) : nullptr;
  return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : max;
}

}  // namespace

bool CMsgReader::Text(size_t width, char* dst, size_t dstSize) {
  if (!dst || !dstSize) return Skip(width);
  dst[0] = 0;
  if (!Has(width)) return Miss();
  const uint8_t* p = m_body + m_pos;
  CopyText(p, TextLength(p, width), dst, dstSize);
  // The whole field is consumed, however early its NUL stands or however short dst is.
  m_pos += width;
  return true;
}

bool CMsgReader::Text(size_t width, std::string* dst) {
  dst->clear();
  if (!Has(width)) return Miss();
  const uint8_t* p = m_body + m_pos;
  dst->assign(reinterpret_cast<const char*>(p), TextLength(p, width));
  m_pos += width;
  return true;
}

bool CMsgReader::CStr(char* dst, size_t dstSize) {
  const size_t rest = Remaining();
  const uint8_t* p = m_body ? m_body + m_pos : nullptr;
  const size_t len = p ? TextLength(p, rest) : 0;
  if (dst && dstSize) CopyText(p, len, dst, dstSize);
  // TextLength returns rest when it finds no NUL. The bytes present were still copied, but the
  // read counts as a miss and the position goes to the end.
  if (len == rest) {  // no NUL before the end of the body
    m_pos = m_size;
    return Miss();
  }
  m_pos += len + 1;
  return true;
}

bool CMsgReader::CStr(std::string* dst) {
  const size_t rest = Remaining();
  const uint8_t* p = m_body ? m_body + m_pos : nullptr;
  const size_t len = p ? TextLength(p, rest) : 0;
  if (p) dst->assign(reinterpret_cast<const char*>(p), len);
  else dst->clear();
  if (len == rest) {
    m_pos = m_size;
    return Miss();
  }
  m_pos += len + 1;
  return true;
}

size_t CMsgReader::Fit(uint64_t count, size_t elemSize, size_t capacity, bool* clamped) const {
  uint64_t n = count;
  // Dividing instead of multiplying keeps a huge count from overflowing. With count 10, elements
  // of 8 bytes, 40 bytes left and capacity 4, n goes from 10 to 5 to 4 and clamped is set.
  if (elemSize && n > Remaining() / elemSize) n = Remaining() / elemSize;
  if (n > capacity) n = capacity;
  if (clamped) *clamped = n != count;
  return static_cast<size_t>(n);
}

bool CMsgReader::Count(size_t* n, size_t elemSize, size_t capacity, bool* clamped) {
  uint32_t raw;
  if (!U32(&raw)) {
    *n = 0;
    // An unreadable count shows in the return value, not as a clamped one.
    if (clamped) *clamped = false;
    return false;
  }
  *n = Fit(raw, elemSize, capacity, clamped);
  return true;
}

void QMLogBadBody(const char* place, const CQMMessage& msg, const char* what) {
  if (msg)
    g_LogFile.Log("【%s】消息(0x%08X，%u字节)%s，丢弃", place, msg.Id(), unsigned(msg.BodySize()), what);
  else
    g_LogFile.Log("【%s】空消息，丢弃", place);
}

// The capacity includes the header and is raised to at least its size, so the subtraction in Grow
// cannot wrap.
CMsgWriter::CMsgWriter(uint32_t id, uint32_t status, size_t capacity)
    : m_head(MsgHeaderSize(id)), m_capacity(capacity < MsgHeaderSize(id) ? MsgHeaderSize(id) : capacity) {
  m_buf.reserve(m_head + 64);
  m_buf.resize(m_head);
  StoreLE32(&m_buf[0], id);
  StoreLE32(&m_buf[4], 0);
  if (m_head == MSG_LONG_HEADER) StoreLE32(&m_buf[8], status);
}

uint8_t* CMsgWriter::Grow(size_t n) {
  // A failure sticks: with 3 bytes left a U32 fails, and so does a U8 after it, so no later field
  // lands at the wrong offset.
  if (m_failed || n > m_capacity - m_buf.size()) {
    m_failed = true;
    return nullptr;
  }
  size_t at = m_buf.size();
  m_buf.resize(at + n);
  StoreLE32(&m_buf[4], static_cast<uint32_t>(m_buf.size() - m_head));
  // Valid only until the next Grow, as resizing may move the buffer.
  return &m_buf[at];
}

CMsgWriter& CMsgWriter::U8(uint8_t v) {
  if (uint8_t* p = Grow(1)) *p = v;
  return *this;
}

CMsgWriter& CMsgWriter::U16(uint16_t v) {
  if (uint8_t* p = Grow(2)) StoreLE16(p, v);
  return *this;
}

CMsgWriter& CMsgWriter::U32(uint32_t v) {
  if (uint8_t* p = Grow(4)) StoreLE32(p, v);
  return *this;
}

CMsgWriter& CMsgWriter::Bytes(const void* src, size_t n) {
  // Grow(0) would index one past the end of the buffer, so empty input returns first.
  if (!n) return *this;
  if (uint8_t* p = Grow(n)) std::memcpy(p, src, n);
  return *this;
}

CMsgWriter& CMsgWriter::Zero(size_t n) {
  if (!n) return *this;
  if (uint8_t* p = Grow(n)) std::memset(p, 0, n);
  return *this;
}

CMsgWriter& CMsgWriter::Text(const char* text, size_t width) {
  if (!width) return *this;
  uint8_t* p = Grow(width);
  if (!p) return *this;
  std::memset(p, 0, width);
  if (text) {
    // A double-byte character that does not fit whole is left out.
    std::memcpy(p, text, GbkFit(text, strnlen(text, width), width - 1));
  }
  return *this;
}

CMsgWriter& CMsgWriter::CStr(const char* text) {
  const char* t = text ? text : "";
  return Bytes(t, std::strlen(t) + 1);
}

CQMMessage CMsgWriter::Detach() const { return CQMMessage::Copy(m_buf.data(), m_buf.size()); }
