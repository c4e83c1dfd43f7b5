// Error codes of the connection and the resource strings they raise.
//
// The connection records either a Winsock error or one of its own codes as
// its last error; when it closes on an error, ReportError shows the string
// that QMReportErrorStringId picks (as a box with MB_ICONEXCLAMATION).
#pragma once

#include "res/resource.h"

// The connection's own codes, beside the Winsock ones.
const int QM_ERR_SELF_CLOSE = -1;          // closed by the program itself: no box
const int QM_ERR_PROXY_CONNECT = 10201;    // connecting to the proxy failed
const int QM_ERR_PROXY_HANDSHAKE = 10202;  // the proxy handshake failed
const int QM_ERR_WAIT_FAILED = 10203;      // a reply wait gave up
const int QM_ERR_NEVER_CONNECTED = 10300;  // the state after a reset
const int QM_ERR_PROTOCOL = 10301;         // a malformed or oversized message

// Winsock codes the table names.
const int QM_WSAEWOULDBLOCK = 10035;
const int QM_WSAEINPROGRESS = 10036;
const int QM_WSAENETRESET = 10052;
const int QM_WSAECONNABORTED = 10053;
const int QM_WSAECONNRESET = 10054;
const int QM_WSAETIMEDOUT = 10060;
const int QM_WSAECONNREFUSED = 10061;
const int QM_WSAHOST_NOT_FOUND = 11001;

// The string an error raises, 0 for none (closed by the program itself).
unsigned QMErrorStringId(int error);

// What ReportError shows: 0 while messages are off or once the user has
// declined to keep waiting, else QMErrorStringId(error).
inline unsigned QMReportErrorStringId(int error, bool messagesOn, bool declined) {
  return messagesOn && !declined ? QMErrorStringId(error) : 0;
}
