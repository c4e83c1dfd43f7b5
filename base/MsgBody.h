// Bounded little-endian reader and writer of message bodies.
//
// Every handler reads a received body through CMsgReader: a field that lies
// past the end of the body is reported missing (the call returns false, the
// output is zero or empty, the position does not move, and Ok() turns
// false), texts never run past their field width or the body, and counts
// are clamped to both what the body holds and the destination's capacity.
// The reader only ever looks inside [body, body + size): made from a
// CQMMessage it reads the message's body span, which never reaches past the
// message's block whatever its header says.
//
// Outgoing messages are built with CMsgWriter, which writes the 8- or 12-byte
// header for its id and keeps the length word up to date; it refuses to grow
// past its capacity (the send limit by default) and then reports !Ok().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/MsgHeader.h"
#include "base/QMMessage.h"

class CMsgReader {
 public:
  CMsgReader(const uint8_t* body, size_t size) : m_body(body), m_size(body ? size : 0) {}
  // The body of a message (its body span); empty for an empty message.
  explicit CMsgReader(const CQMMessage& msg) : CMsgReader(msg.Body(), msg.BodySize()) {}
  // The reader points into the message: it may not outlive it.
  explicit CMsgReader(CQMMessage&&) = delete;

  size_t Size() const { return m_size; }
  size_t Pos() const { return m_pos; }
  size_t Remaining() const { return m_size - m_pos; }
  // No read so far has gone past the end.
  bool Ok() const { return !m_failed; }
  bool Has(size_t n) const { return n <= Remaining(); }

  bool Seek(size_t pos);
  bool Skip(size_t n);

  // The fixed-size fields are inline: a handler reads a body field by field.
  bool U8(uint8_t* v) {
    *v = 0;
    if (!Has(1)) return Miss();
    *v = m_body[m_pos++];
    return true;
  }
  bool U16(uint16_t* v) {
    *v = 0;
    if (!Has(2)) return Miss();
    *v = LoadLE16(m_body + m_pos);
    m_pos += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    *v = 0;
    if (!Has(4)) return Miss();
    *v = LoadLE32(m_body + m_pos);
    m_pos += 4;
    return true;
  }
  bool I32(int32_t* v) {
    uint32_t u;
    const bool ok = U32(&u);
    *v = static_cast<int32_t>(u);
    return ok;
  }
  // The 32-bit word i of the body (byte offset 4 i), position unchanged.
  bool Word(size_t i, uint32_t* v);
  bool U32At(size_t offset, uint32_t* v);

  bool Bytes(void* dst, size_t n);
  // Pointer to the next n bytes inside the body, advancing; null when missing.
  const uint8_t* View(size_t n);

  // A fixed-width text field: width bytes are consumed; the text ends at its
  // first NUL or at the field's end, and at most dstSize - 1 bytes are
  // copied into dst (never half of a double-byte character), which always
  // ends with NUL. Missing when fewer than
  // width bytes remain.
  bool Text(size_t width, char* dst, size_t dstSize);
  bool Text(size_t width, std::string* dst);
  // A NUL-terminated text that runs to its NUL, at the latest to the end of
  // the body: consumes the text and its NUL. Copies at most dstSize - 1
  // characters. Returns false (with what there was copied) when the body
  // ends before the NUL.
  bool CStr(char* dst, size_t dstSize);
  bool CStr(std::string* dst);

  // A count clamped to what the rest of the body holds in elements of
  // elemSize bytes and to capacity; *clamped tells whether it was cut.
  size_t Fit(uint64_t count, size_t elemSize, size_t capacity, bool* clamped = nullptr) const;
  // Reads a u32 count, then clamps it as Fit does.
  bool Count(size_t* n, size_t elemSize, size_t capacity, bool* clamped = nullptr);

 private:
  bool Miss() {
    m_failed = true;
    return false;
  }
  const uint8_t* m_body;
  size_t m_size;
  size_t m_pos = 0;
  bool m_failed = false;
};

// One log line for a received message that a handler drops: its place (the
// handler's name), the message id and body size, and what was wrong.
void QMLogBadBody(const char* place, const CQMMessage& msg, const char* what);

class CMsgWriter {
 public:
  // Starts a message with its header (status written only for a reply id).
  explicit CMsgWriter(uint32_t id, uint32_t status = 0, size_t capacity = MSG_MAX_SEND);

  CMsgWriter& U8(uint8_t v);
  CMsgWriter& U16(uint16_t v);
  CMsgWriter& U32(uint32_t v);
  CMsgWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
  CMsgWriter& Bytes(const void* p, size_t n);
  CMsgWriter& Zero(size_t n);
  // A fixed-width text field: the text (cut to width - 1 bytes, never inside
  // a double-byte character), its NUL, and zeros to the width.
  CMsgWriter& Text(const char* text, size_t width);
  // A text with its NUL.
  CMsgWriter& CStr(const char* text);

  // False once something did not fit in the capacity (it was not written).
  bool Ok() const { return !m_failed; }
  const uint8_t* Data() const { return m_buf.data(); }
  size_t Size() const { return m_buf.size(); }
  size_t BodySize() const { return m_buf.size() - m_head; }
  // A copy of the whole message as a message object (empty when the copy
  // cannot be allocated).
  CQMMessage Detach() const;
  const std::vector<uint8_t>& Buffer() const { return m_buf; }

 private:
  uint8_t* Grow(size_t n);
  std::vector<uint8_t> m_buf;
  size_t m_head;
  size_t m_capacity;
  bool m_failed = false;
};
