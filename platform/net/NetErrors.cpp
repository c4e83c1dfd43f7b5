#include "platform/net/NetErrors.h"

unsigned QMErrorStringId(int error) {
  switch (error) {
    case QM_ERR_SELF_CLOSE: return 0;
    case 0:
    case QM_WSAECONNRESET: return IDS_NET_CLOSED;
    case QM_WSAENETRESET: return IDS_NET_RESET;
    case QM_WSAECONNABORTED: return IDS_NET_ABORTED;
    case QM_WSAETIMEDOUT: return IDS_NET_TIMED_OUT;
    case QM_WSAECONNREFUSED: return IDS_NET_REFUSED;
    case QM_ERR_PROXY_CONNECT: return IDS_NET_PROXY_CONNECT;
    case QM_ERR_PROXY_HANDSHAKE: return IDS_NET_PROXY_HANDSHAKE;
    case QM_WSAHOST_NOT_FOUND: return IDS_NET_HOST_NOT_FOUND;
    default: return IDS_NET_ERROR;
  }
}
