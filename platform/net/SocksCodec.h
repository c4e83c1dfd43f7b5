// The SOCKS4, SOCKS4a and SOCKS5 messages of the connect path: request
// builders and reply readers (numbers in network byte order, as RFC 1928,
// RFC 1929 and the SOCKS4/4a protocol define them). Portable: the
// connection sends what these build and hands them what it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Whether host is a dotted-decimal IPv4 address: exactly four decimal parts
// 0 ... 255. *address (when given) receives it in network byte order, as
// the bytes of an in_addr.
bool ParseDottedIPv4(const char* host, uint32_t* address);

const size_t SOCKS_USER_ID_MAX = 256;  // login name bytes in a SOCKS4 request, NUL included
const size_t SOCKS4_REPLY_SIZE = 8;

// CONNECT to host:port: a dotted host gives a SOCKS4 request with that
// address, a host name the SOCKS4a form (address 0.0.0.1, the name after the
// user id). userId is the login name (null or empty: a single NUL), cut to
// SOCKS_USER_ID_MAX - 1 bytes. Empty for a null or empty host.
std::vector<uint8_t> BuildSocks4Request(const char* host, uint16_t port, const char* userId);
// An 8-byte SOCKS4 reply grants the request when byte 1 is 0x5A.
bool Socks4ReplyOk(const uint8_t* reply);

// The greeting offers two methods: none and user name with password.
extern const uint8_t SOCKS5_GREETING[4];
const size_t SOCKS5_METHOD_REPLY_SIZE = 2;
enum SOCKS5_METHOD { SOCKS5_METHOD_NONE, SOCKS5_METHOD_PASSWORD, SOCKS5_METHOD_REFUSED };
// The proxy's choice from its 2-byte method reply (byte 0 is not checked).
SOCKS5_METHOD Socks5Method(const uint8_t* reply);

// The user name and password record; empty when either is longer than 255
// bytes (its length field has one byte).
std::vector<uint8_t> BuildSocks5Auth(const char* user, const char* password);
const size_t SOCKS5_AUTH_REPLY_SIZE = 2;
bool Socks5AuthOk(const uint8_t* reply);

// CONNECT: the IPv4 form for a dotted host, else the domain form; empty for
// an empty host or a name longer than 255 bytes.
std::vector<uint8_t> BuildSocks5Connect(const char* host, uint16_t port);

// A CONNECT reply is read by its address type: 4 bytes first, then (for a
// domain) its length byte, then the rest. Given the first n bytes read,
// answers the whole reply's size, 0 while n is too short to tell, -1 for an
// unknown address type.
const size_t SOCKS5_REPLY_HEAD_SIZE = 4;
int Socks5ReplySize(const uint8_t* reply, size_t n);
// The request was granted (byte 1 is 0x00).
bool Socks5ReplyOk(const uint8_t* reply);
