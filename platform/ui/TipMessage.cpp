/*
 * Decodes a tip message's body and decides which addresses a tip may show.
 */
#include "platform/ui/TipMessage.h"

#include "base/LogFile.h"
#include "base/MsgBody.h"
#include "platform/ui/HyperText.h"

namespace {

int ClampSide(uint32_t side, const CQMMessage& msg) {
  // Compared unsigned, so 0xFFFFFFFF is clamped to the maximum instead of turning into a negative
  // side.
  if (side <= uint32_t(TIP_MAX_SIDE)) return int(side);
  QMLogBadBody("ReadTipMsg", msg, "window side clamped");
  return TIP_MAX_SIDE;
}

}  // namespace

bool ReadTipMsg(const CQMMessage& msg, TIP_MSG* out) {
  CMsgReader r(msg);
  uint32_t width = 0, height = 0;
  // The reads follow the body's order and stop at the first failure, so out may be partly filled
  // when false is returned.
  if (!r.Text(TIP_TITLE_BYTES, &out->title) || !r.Text(TIP_ADDRESS_BYTES, &out->address) || !r.U32(&width) ||
      !r.U32(&height)) {
    QMLogBadBody("ReadTipMsg", msg, "short body");
    return false;
  }
  out->nWidth = ClampSide(width, msg);
  out->nHeight = ClampSide(height, msg);
  return true;
}

bool TipAddressAllowed(const std::string& address, std::string* url) {
  if (address == "about:blank") {
    if (url) *url = address;
    return true;
  }
  return HyperSafeAddress(address, url);
}
