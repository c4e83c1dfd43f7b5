// The framing of every game-protocol message, both directions.
//
// A message is one heap block (malloc/free) holding its header and body
// contiguously. The header is little-endian: u32 id, u32 body length, and a
// u32 status only when bit 31 of the id is set (a reply), so 8 or 12 bytes.
// Bit 30 of the id marks a compressed body. The id 0xFFFFFFFF (the server's
// error notice) is a reply and is never treated as compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "base/ByteOrder.h"

#pragma pack(push, 1)
struct MSG_HEADER {
  uint32_t id;
  uint32_t length;  // body bytes behind the header
  uint32_t status;  // present on the wire only when id has MSG_REPLY_BIT
};
#pragma pack(pop)
static_assert(sizeof(MSG_HEADER) == 12, "MSG_HEADER is three packed words");

const uint32_t MSG_REPLY_BIT = 0x80000000u;
const uint32_t MSG_COMPRESSED_BIT = 0x40000000u;
const uint32_t MSG_ERROR_ID = 0xFFFFFFFFu;  // PM_ERROR

const size_t MSG_SHORT_HEADER = 8;   // id and length
const size_t MSG_LONG_HEADER = 12;   // id, length and status

// Whole message (header + body) that may be sent; exactly this much is allowed.
const size_t MSG_MAX_SEND = 0x10000;
// Received body as it arrives on the wire, and a compressed body once expanded.
const size_t MSG_MAX_RECEIVED_BODY = 1u << 20;
const size_t MSG_MAX_EXPANDED_BODY = 16u << 20;

// 8, or 12 when bit 31 of the id is set.
inline size_t MsgHeaderSize(uint32_t id) { return 8 + ((id >> 29) & 4); }

inline bool MsgIsCompressed(uint32_t id) {
  return (id & MSG_COMPRESSED_BIT) != 0 && id != MSG_ERROR_ID;
}

// Accessors of a whole message block (header + body). The block must hold at
// least its header; a block from CMsgAssembler or CMsgWriter always does.
inline uint32_t MsgId(const uint8_t* msg) { return LoadLE32(msg); }
inline uint32_t MsgLength(const uint8_t* msg) { return LoadLE32(msg + 4); }
// The status word of a reply, 0 for a message without one.
inline uint32_t MsgStatus(const uint8_t* msg) {
  return MsgHeaderSize(MsgId(msg)) == MSG_LONG_HEADER ? LoadLE32(msg + 8) : 0;
}
// Header plus body, computed without overflow.
inline uint64_t MsgTotal(const uint8_t* msg) {
  return uint64_t(MsgHeaderSize(MsgId(msg))) + MsgLength(msg);
}

// Where the body of a block of blockSize bytes lies: *head receives the
// header's size and *body the body bytes the block holds (the length word,
// cut at the block's end). False, with both 0, when the block does not hold
// its header.
inline bool MsgBodySpan(const uint8_t* msg, size_t blockSize, size_t* head, size_t* body) {
  *head = *body = 0;
  if (!msg || blockSize < MSG_SHORT_HEADER) return false;
  const size_t h = MsgHeaderSize(MsgId(msg));
  if (blockSize < h) return false;
  const size_t length = MsgLength(msg);
  *head = h;
  *body = length < blockSize - h ? length : blockSize - h;
  return true;
}

// Whether a message of this header may be sent: header + body at most
// MSG_MAX_SEND bytes. *total (optional) receives header + body.
inline bool MsgSendSizeOk(const uint8_t* msg, uint64_t* total = nullptr) {
  const uint64_t t = MsgTotal(msg);
  if (total) *total = t;
  return t <= MSG_MAX_SEND;
}

// Owner of a message block; frees it with free().
struct MsgBlockFree {
  void operator()(uint8_t* p) const { std::free(p); }
};
using MsgBlockPtr = std::unique_ptr<uint8_t, MsgBlockFree>;
