// The frame's sending path as the game object sees it: a whole message,
// header first. Portable.
#pragma once

class IMessageSender {
 public:
  // Nonzero when sent; nothing is sent in look-on mode (0). wait is the
  // reply-wait flag of the connection (the game sends with 0).
  virtual int SendMsg(const void* msg, int wait) = 0;

 protected:
  ~IMessageSender() {}
};
