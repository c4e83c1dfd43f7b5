// One game-protocol message as it travels through the program: the heap
// block (header and body contiguously, as MsgHeader.h lays it out) and the
// size of that block, owned together.
//
// The body span is what lies behind the header, bounded by the block
// whatever the length word says, so a reader made from the message (see
// CMsgReader in MsgBody.h) can never look past the block. The receive
// assembler hands out messages whose length word and block agree; a
// message copied from outside bytes may carry a length word that lies, and
// still reads only what it holds.
//
// Where a fixed interface carries a message as a bare pointer (a window
// message's parameter, a callback's void*), it carries a pointer to the
// CQMMessage, not to its block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/MsgHeader.h"

class CQMMessage {
 public:
  CQMMessage() = default;
  // Takes over a malloc block of blockSize bytes. A block too short for its
  // header is freed and the message is empty.
  CQMMessage(MsgBlockPtr block, size_t blockSize);
  // A message holding a copy of size bytes of data (empty when they do not
  // hold a header or the copy cannot be allocated).
  static CQMMessage Copy(const void* data, size_t size);

  CQMMessage(CQMMessage&& other) noexcept;
  CQMMessage& operator=(CQMMessage&& other) noexcept;
  CQMMessage(const CQMMessage&) = delete;
  CQMMessage& operator=(const CQMMessage&) = delete;

  bool IsEmpty() const { return !m_block; }
  explicit operator bool() const { return m_block != nullptr; }

  // Header fields; 0 for an empty message. Status is the reply's status
  // word, 0 for a message without one.
  uint32_t Id() const { return m_block ? MsgId(m_block.get()) : 0; }
  uint32_t Status() const { return m_block ? MsgStatus(m_block.get()) : 0; }
  size_t HeaderSize() const { return m_head; }

  // The whole block, header first, and its size.
  const uint8_t* Block() const { return m_block.get(); }
  size_t BlockSize() const { return m_size; }
  // The body: behind the header, at most the length word's bytes, never
  // past the block.
  const uint8_t* Body() const { return m_block ? m_block.get() + m_head : nullptr; }
  size_t BodySize() const { return m_body; }

  // Hands the block over to the caller; the message is empty afterwards.
  MsgBlockPtr Release();

 private:
  MsgBlockPtr m_block;
  size_t m_size = 0;
  size_t m_head = 0;
  size_t m_body = 0;
};
