// The platform's tip message (PM_TIP): a page the server asks the client to
// show in the tip window, and the rule for which addresses a tip may show.
// Portable.
#pragma once

#include <cstdint>
#include <string>

#include "base/QMMessage.h"

const uint32_t PM_TIP = 0x249;

enum { TIP_TITLE_BYTES = 128, TIP_ADDRESS_BYTES = 512, TIP_BODY_BYTES = TIP_TITLE_BYTES + TIP_ADDRESS_BYTES + 8 };
// The largest window side a tip may ask for.
const int TIP_MAX_SIDE = 0x7FFF;

struct TIP_MSG {
  std::string title;    // at most 127 bytes
  std::string address;  // at most 511 bytes
  int nWidth;
  int nHeight;
};

// Reads the body: char[128] title, char[512] address, u32 width, u32 height.
// A short body is dropped with one log line; a side above TIP_MAX_SIDE is
// clamped to it (logged).
bool ReadTipMsg(const CQMMessage& msg, TIP_MSG* out);

// The address a tip window may navigate to: "about:blank", or an absolute
// http:// or https:// address of URL characters ("www." gains "http://").
// False for anything else.
bool TipAddressAllowed(const std::string& address, std::string* url);
