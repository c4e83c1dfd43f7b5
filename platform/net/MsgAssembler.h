// Receive side of the framing: turns the byte stream of a connection into
// whole messages, one at a time, and expands compressed bodies.
//
// How the connection class drives it on each read event:
//
//   size_t n = std::min(asm.Wanted(), bytesWaiting);   // never past this message
//   int got = Receive(asm.Space(), n, 0);              // straight into the block
//   if (got > 0) switch (asm.Commit(got)) {
//     case CMsgAssembler::ASSEMBLY_NEED_MORE: break;            // wait for the next event
//     case CMsgAssembler::ASSEMBLY_COMPLETE: { CQMMessage m = asm.Take(); ...offer/dispatch... }
//     default: OnClose(NET_ERR_PROTOCOL or the last error); // asm.Reset() by the close
//   }
//
// Wanted() is at most up to the 8th byte while fewer than 8 are in, then at
// most up to the end of the current message (8- or 12-byte header plus
// body), so a read never takes bytes of the next message and at most one
// message completes per read. Lengths are checked before any allocation:
// a body above MSG_MAX_RECEIVED_BODY is an error (the connection is closed).
//
// A completed message whose id has bit 30 set (and is not 0xFFFFFFFF) is
// expanded before Commit returns ASSEMBLY_COMPLETE: the body is u32 U followed by a
// zlib stream; the result has the same header with bit 30 cleared, the
// status word kept and length U. A compressed body shorter than 4 bytes, a U
// above MSG_MAX_EXPANDED_BODY or above what the stream can expand to, an
// uncompress failure, a stream that does not end exactly at U bytes (a U of
// 0 included), or no uncompress function at all gives
// ASSEMBLY_BAD_COMPRESSED. Every error writes one log line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "base/MsgHeader.h"
#include "base/QMMessage.h"

// zlib's uncompress contract: (destination, address of the destination size
// in bytes, which is replaced by the size produced, source, source size) ->
// 0 on success, nonzero on any failure. A binding that loads its library
// lazily returns nonzero when the library is not there.
using UncompressFn =
    std::function<int(uint8_t* dest, unsigned long* destLen, const uint8_t* src, unsigned long srcLen)>;

enum class ExpandResult {
  EXPAND_OK,
  EXPAND_NOT_COMPRESSED,
  EXPAND_TOO_SHORT,
  EXPAND_TOO_LARGE,
  EXPAND_NO_MEMORY,
  EXPAND_FAILED,
};

// Expands one whole compressed message (see above) into a new message. The
// input is not changed; an empty message or one without bit 30 (or the
// error notice) gives NOT_COMPRESSED. The compressed body is the message's
// body span.
ExpandResult ExpandMessage(const CQMMessage& msg, const UncompressFn& uncompress, CQMMessage* out);

class CMsgAssembler {
 public:
  enum Status {
    ASSEMBLY_NEED_MORE,        // the message is not complete yet
    ASSEMBLY_COMPLETE,        // Take() hands it over
    ASSEMBLY_BAD_LENGTH,       // body length above the cap, or a Commit beyond Wanted()
    ASSEMBLY_BAD_COMPRESSED,   // a compressed body that cannot be expanded
    ASSEMBLY_NO_MEMORY,        // the message block could not be allocated
  };

  explicit CMsgAssembler(UncompressFn uncompress = nullptr);
  ~CMsgAssembler();
  CMsgAssembler(const CMsgAssembler&) = delete;
  CMsgAssembler& operator=(const CMsgAssembler&) = delete;

  void SetUncompress(UncompressFn uncompress) { m_uncompress = std::move(uncompress); }

  // Bytes the next read may take (at least 1 unless a message is complete
  // and not yet taken, or an error is pending: then 0).
  size_t Wanted() const;
  // Where the next Wanted() bytes are to be written.
  uint8_t* Space();
  // Records that n bytes (1 ... Wanted()) were written at Space().
  Status Commit(size_t n);
  // Copies min(n, Wanted()) bytes from data and commits them; returns how
  // many were taken. *status receives the state after the copy.
  size_t Feed(const void* data, size_t n, Status* status);

  // The completed message, or an empty one when none is complete. The
  // assembler starts on the next message.
  CQMMessage Take();
  // Drops any partial message and a pending error.
  void Reset();

  // Bytes of the current message received so far.
  size_t Filled() const { return m_fill; }
  Status State() const { return m_state; }

 private:
  Status Fail(Status s);
  Status HeaderDone();
  Status MessageDone();

  UncompressFn m_uncompress;
  uint8_t m_head[MSG_SHORT_HEADER];  // the first 8 bytes, until the length is known
  uint8_t* m_block = nullptr;       // header + body, once the length is known
  size_t m_total = 0;               // header + body of the current message
  size_t m_fill = 0;
  CQMMessage m_done;                // the completed message until Take()
  Status m_state = ASSEMBLY_NEED_MORE;
};
