// Error codes of the connection and the resource strings they raise.
//
// The connection records either a Winsock error or one of its own codes as
// its last error; when it closes on an error, ReportError shows the string
// that ReportErrorStringId picks (as a box with MB_ICONEXCLAMATION).
#pragma once

#include "res/resource.h"

// The connection's own codes, beside the Winsock ones.
const int NET_ERR_SELF_CLOSE = -1;          // closed by the program itself: no box
const int NET_ERR_PROXY_CONNECT = 10201;    // connecting to the proxy failed
const int NET_ERR_PROXY_HANDSHAKE = 10202;  // the proxy handshake failed
const int NET_ERR_WAIT_FAILED = 10203;      // a reply wait gave up
const int NET_ERR_NEVER_CONNECTED = 10300;  // the state after a reset
const int NET_ERR_PROTOCOL = 10301;         // a malformed or oversized message

// Winsock codes the table names.
const int NET_WSAEWOULDBLOCK = 10035;
const int NET_WSAEINPROGRESS = 10036;
const int NET_WSAENETRESET = 10052;
const int NET_WSAECONNABORTED = 10053;
const int NET_WSAECONNRESET = 10054;
const int NET_WSAETIMEDOUT = 10060;
const int NET_WSAECONNREFUSED = 10061;
const int NET_WSAHOST_NOT_FOUND = 11001;

// The string an error raises, 0 for none (closed by the program itself).
unsigned ErrorStringId(int error);

// What ReportError shows: 0 while messages are off or once the user has
// declined to keep waiting, else ErrorStringId(error).
inline unsigned ReportErrorStringId(int error, bool messagesOn, bool declined) {
  return messagesOn && !declined ? ErrorStringId(error) : 0;
}
