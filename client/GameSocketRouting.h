// How the game's connection hands on what the platform layer does not
// consume: the routing of CGameSocket, over any connection class BASE that
// has the platform dispatcher's operations (OnMsg, OnClose, OnForceClose,
// OnUserDropped, OnUserReturned, OnAutoPlay, OnUserLeft) and its close
// reason (m_nCloseReason). Portable, so the routing is tested on the host
// over a stand-in base; CGameSocket instantiates it over CQMSocket.
//
// The socket does not know its owner's class: the owner registers itself
// and its handlers once. A handler gets the message as the socket holds it,
// valid only during the call. Each handler is empty until registered.
#pragma once

#include <cstdint>
#include <functional>

#include "base/QMMessage.h"

struct GAME_SOCKET_HANDLERS {
  void* pOwner = nullptr;
  std::function<void(uint32_t closeReason)> onConnectionClosed;
  std::function<void(uint32_t argument)> onForceClose;
  std::function<void(const CQMMessage&)> onUserDropped;
  std::function<void(const CQMMessage&)> onUserReturned;
  std::function<void(const CQMMessage&)> onAutoPlay;
  std::function<void(const CQMMessage&)> onUserLeft;
  // Show the platform's own box as well when the handler is registered.
  uint32_t bShowDroppedText = 0;
  uint32_t bShowReturnedText = 0;
  std::function<void(const CQMMessage&)> onDefault;
};

template <class BASE>
class CGameSocketT : public BASE {
 public:
  using BASE::BASE;

  void Register(const GAME_SOCKET_HANDLERS& handlers) { m_handlers = handlers; }
  const GAME_SOCKET_HANDLERS& GetHandlers() const { return m_handlers; }
  void* GetOwner() const { return m_handlers.pOwner; }

  // The platform dispatcher first; what it leaves goes to the default
  // handler. 0 (not handled: the message is dropped) without one.
  int OnMsg(const CQMMessage& msg) override {
    if (BASE::OnMsg(msg)) return 1;
    if (!m_handlers.onDefault) return 0;
    m_handlers.onDefault(msg);
    return 1;
  }

  // The close reason is taken and cleared before the base closes (and shows
  // its box); the handler then learns why the connection ended.
  void OnClose(int error) override {
    const uint32_t reason = this->m_nCloseReason;
    this->m_nCloseReason = 0;
    BASE::OnClose(error);
    if (m_handlers.onConnectionClosed) m_handlers.onConnectionClosed(reason);
  }

  void OnForceClose(uint32_t argument) override {
    if (m_handlers.onForceClose)
      m_handlers.onForceClose(argument);
    else
      BASE::OnForceClose(argument);
  }

  // Without a handler the base's box; with one, the box only when its flag
  // asks for it, then the handler.
  void OnUserDropped(const CQMMessage& msg) override {
    if (!m_handlers.onUserDropped || m_handlers.bShowDroppedText) BASE::OnUserDropped(msg);
    if (m_handlers.onUserDropped) m_handlers.onUserDropped(msg);
  }
  void OnUserReturned(const CQMMessage& msg) override {
    if (!m_handlers.onUserReturned || m_handlers.bShowReturnedText) BASE::OnUserReturned(msg);
    if (m_handlers.onUserReturned) m_handlers.onUserReturned(msg);
  }
  void OnAutoPlay(const CQMMessage& msg) override {
    if (m_handlers.onAutoPlay) m_handlers.onAutoPlay(msg);
  }
  void OnUserLeft(const CQMMessage& msg) override {
    if (m_handlers.onUserLeft) m_handlers.onUserLeft(msg);
  }

 private:
  GAME_SOCKET_HANDLERS m_handlers;
};
