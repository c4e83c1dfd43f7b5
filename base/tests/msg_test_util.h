// Helpers of the message tests: message bytes by hand.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/MsgHeader.h"

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A message as it goes on the wire: the status word only for a reply id.
inline Bytes Msg(uint32_t id, const Bytes& body, uint32_t status = 0) {
  Bytes m;
  Put32(m, id);
  Put32(m, uint32_t(body.size()));
  if (id & MSG_REPLY_BIT) Put32(m, status);
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
