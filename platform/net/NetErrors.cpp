/*
 * Maps a connection's last error to a string id: codes without a case of their own give
 * IDS_NET_ERROR, error 0 shares the string of a reset connection, and NET_ERR_SELF_CLOSE yields 0.
 */
#include "platform/net/NetErrors.h"

unsigned ErrorStringId(int error) {
  switch (error) {
    case NET_ERR_SELF_CLOSE: return 0;
    case 0:
    case NET_WSAECONNRESET: return IDS_NET_CLOSED;
    case NET_WSAENETRESET: return IDS_NET_RESET;
    case NET_WSAECONNABORTED: return IDS_NET_ABORTED;
    case NET_WSAETIMEDOUT: return IDS_NET_TIMED_OUT;
    case NET_WSAECONNREFUSED: return IDS_NET_REFUSED;
    case NET_ERR_PROXY_CONNECT: return IDS_NET_PROXY_CONNECT;
    case NET_ERR_PROXY_HANDSHAKE: return IDS_NET_PROXY_HANDSHAKE;
    case NET_WSAHOST_NOT_FOUND: return IDS_NET_HOST_NOT_FOUND;
    default: return IDS_NET_ERROR;
  }
}
