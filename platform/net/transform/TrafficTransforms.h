// The two traffic transforms a server installs on the connection with
// PM_SET_TRANSFORM: one over every byte sent, one over every byte received,
// each with its own state word carried from slice to slice. The blocks run
// only in the confined interpreter (TransformVM.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/net/transform/TransformVM.h"

class CTrafficTransforms {
 public:
  static const uint32_t kSetTransformId = 0x160;  // PM_SET_TRANSFORM
  // Body: u32 send state, u32 receive state, u32 L1, u32 L2, then the blocks.
  static const size_t kBodyHeader = 16;

  enum Direction { kSend, kReceive };

  // Installs both transforms from a PM_SET_TRANSFORM body, replacing any
  // earlier ones, and switches them on. A body too short for its two blocks,
  // or a block that cannot be allocated, writes one log line, leaves both
  // transforms off and answers false: the connection must then be closed.
  // So does a block longer than transform::kMaxCode.
  // An empty block is the identity.
  bool Install(const uint8_t* body, size_t length);

  // Both transforms off, blocks freed.
  void Reset();

  bool IsOn(Direction dir) const { return Side(dir).on; }
  uint32_t State(Direction dir) const { return Side(dir).state; }

  // Runs the transform of one direction in place over the next slice of its
  // byte stream. True when that transform is off or ran cleanly; false when it
  // failed, after one log line: the connection must then be closed. The state
  // word is kept from the last clean run.
  bool Run(Direction dir, uint8_t* data, uint32_t count);
  bool RunSend(uint8_t* data, uint32_t count) { return Run(kSend, data, count); }
  bool RunReceive(uint8_t* data, uint32_t count) { return Run(kReceive, data, count); }

  // The outcome of the last failed run of either direction.
  const transform::RunResult& LastFailure() const { return m_lastFailure; }

 private:
  struct Transform {
    bool on = false;
    uint32_t state = 0;
    transform::TransformCode code;
  };
  Transform& Side(Direction dir) { return dir == kSend ? m_send : m_receive; }
  const Transform& Side(Direction dir) const { return dir == kSend ? m_send : m_receive; }

  Transform m_send, m_receive;
  transform::RunResult m_lastFailure;
};
