// The receiver of the platform's chat and voice service's events, which the
// table window hands to the sound object (its command 3). No Windows header.
#pragma once

#include <cstdint>

class IChatSink {
 public:
  // event 1: a chat text for a seat; event 2: a whole game message to send.
  // data holds size bytes; reserved is 0.
  virtual void OnChatEvent(uint32_t event, uint32_t size, const void* data, uint32_t reserved) = 0;

 protected:
  ~IChatSink() {}
};
