// CGameSocket: the game's one connection to the game server, the
// platform's connection with the game's routing over it (the frame
// registers its handlers once it exists).
#pragma once

#include "client/GameSocketRouting.h"
#include "platform/net/QMSocket.h"

class CGameSocket : public CGameSocketT<CQMSocket> {
 public:
  CGameSocket();
  ~CGameSocket() override;
};
