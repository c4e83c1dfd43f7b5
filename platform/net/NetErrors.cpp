#include "platform/net/NetErrors.h"

unsigned QMErrorStringId(int error) {
  switch (error) {
    case QM_ERR_SELF_CLOSE: return 0;
    case 0:
    case QM_WSAECONNRESET: return QM_IDS_CLOSED;
    case QM_WSAENETRESET: return QM_IDS_NET_RESET;
    case QM_WSAECONNABORTED: return QM_IDS_ABORTED;
    case QM_WSAETIMEDOUT: return QM_IDS_TIMED_OUT;
    case QM_WSAECONNREFUSED: return QM_IDS_REFUSED;
    case QM_ERR_PROXY_CONNECT: return QM_IDS_PROXY_CONNECT;
    case QM_ERR_PROXY_HANDSHAKE: return QM_IDS_PROXY_HANDSHAKE;
    case QM_WSAHOST_NOT_FOUND: return QM_IDS_HOST_NOT_FOUND;
    default: return QM_IDS_NET_ERROR;
  }
}
