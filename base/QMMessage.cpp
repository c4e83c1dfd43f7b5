/*
 * Keeps a message's block and its three sizes in step: they are set together, or the block is null
 * and all sizes are 0.
 */
#include "base/QMMessage.h"

#include <cstring>
#include <utility>

CQMMessage::CQMMessage(MsgBlockPtr block, size_t blockSize) {
  if (!MsgBodySpan(block.get(), blockSize, &m_head, &m_body)) return;  // the block is freed
  m_block = std::move(block);
  m_size = blockSize;
}

CQMMessage CQMMessage::Copy(const void* data, size_t size) {
  // Only a first check: a 10-byte reply passes here, and the constructor then rejects it for its
  // 12-byte header.
  if (!data || size < MSG_SHORT_HEADER) return CQMMessage();
  MsgBlockPtr block(static_cast<uint8_t*>(std::malloc(size)));
  if (!block) return CQMMessage();
  std::memcpy(block.get(), data, size);
  return CQMMessage(std::move(block), size);
}

CQMMessage::CQMMessage(CQMMessage&& other) noexcept
    : m_block(std::move(other.m_block)), m_size(other.m_size), m_head(other.m_head), m_body(other.m_body) {
  // Moving the pointer nulls only the block; the sizes must be cleared by hand.
  other.m_size = other.m_head = other.m_body = 0;
}

CQMMessage& CQMMessage::operator=(CQMMessage&& other) noexcept {
  if (this != &other) {
    m_block = std::move(other.m_block);
    m_size = other.m_size;
    m_head = other.m_head;
    m_body = other.m_body;
    other.m_size = other.m_head = other.m_body = 0;
  }
  return *this;
}

MsgBlockPtr CQMMessage::Release() {
  m_size = m_head = m_body = 0;
  return std::move(m_block);
}
