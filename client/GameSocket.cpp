/*
 * The constructor and destructor are empty; the base classes do the work.
 */
#include "client/GameSocket.h"

CGameSocket::CGameSocket() {}

CGameSocket::~CGameSocket() {}
