/*
 * Builds the byte records a client sends to a SOCKS proxy and interprets the proxy's answers,
 * without touching a socket. For SOCKS5 the order is greeting, Socks5Method, the password record
 * if that method was chosen, then the CONNECT request and its reply. Builders return an empty
 * vector for input they cannot encode, so callers must check for that before sending.
 */
#include "platform/net/SocksCodec.h"

#include <cstring>

namespace {

void PutPort(std::vector<uint8_t>& out, uint16_t port) {
  out.push_back(static_cast<uint8_t>(port >> 8));
  out.push_back(static_cast<uint8_t>(port));
}

// The value already holds its bytes in network order, so they are copied in memory order without a
// swap.
void PutAddress(std::vector<uint8_t>& out, uint32_t address) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&address);
  out.insert(out.end(), p, p + 4);
}

}  // namespace

// Leaves *address untouched on failure. Leading zeros are read as decimal, so 010 means 10, while
// a fourth digit, as in 0001, is refused.
bool ParseDottedIPv4(const char* host, uint32_t* address) {
  if (!host) return false;
  uint8_t parts[4];
  const char* p = host;
  for (int i = 0; i < 4; ++i) {
    if (i > 0 && *p++ != '.') return false;
    if (*p < '0' || *p > '9') return false;
    unsigned value = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + unsigned(*p++ - '0');
      if (++digits > 3 || value > 255) return false;
    }
    parts[i] = static_cast<uint8_t>(value);
  }
  if (*p) return false;
  if (address) std::memcpy(address, parts, 4);
  return true;
}

std::vector<uint8_t> BuildSocks4Request(const char* host, uint16_t port, const char* userId) {
  std::vector<uint8_t> out;
  if (!host || !*host) return out;
  uint32_t address = 0;
  const bool dotted = ParseDottedIPv4(host, &address);
  out.push_back(0x04);
  out.push_back(0x01);
  PutPort(out, port);
  if (!dotted) {
    // Three zero bytes and a nonzero last one tell a SOCKS4a proxy to read the host name after the
    // user id.
    const uint8_t marker[4] = {0, 0, 0, 1};
    std::memcpy(&address, marker, 4);
  }
  PutAddress(out, address);
  const char* user = userId ? userId : "";
  const size_t userLength = strnlen(user, SOCKS_USER_ID_MAX - 1);
  out.insert(out.end(), user, user + userLength);
  out.push_back(0);
  if (!dotted) {
    out.insert(out.end(), host, host + std::strlen(host));
    out.push_back(0);
  }
  return out;
}

bool Socks4ReplyOk(const uint8_t* reply) { return reply[1] == 0x5A; }

const uint8_t SOCKS5_GREETING[4] = {0x05, 0x02, 0x00, 0x02};

// The cases must match the methods offered in SOCKS5_GREETING.
SOCKS5_METHOD Socks5Method(const uint8_t* reply) {
  switch (reply[1]) {
    case 0x00: return SOCKS5_METHOD_NONE;
    case 0x02: return SOCKS5_METHOD_PASSWORD;
    default: return SOCKS5_METHOD_REFUSED;
  }
}

std::vector<uint8_t> BuildSocks5Auth(const char* user, const char* password) {
  std::vector<uint8_t> out;
  const char* u = user ? user : "";
  const char* p = password ? password : "";
  const size_t ul = std::strlen(u), pl = std::strlen(p);
  if (ul > 255 || pl > 255) return out;
  out.push_back(0x01);
  out.push_back(static_cast<uint8_t>(ul));
  out.insert(out.end(), u, u + ul);
  out.push_back(static_cast<uint8_t>(pl));
  out.insert(out.end(), p, p + pl);
  return out;
}

bool Socks5AuthOk(const uint8_t* reply) { return reply[1] == 0x00; }

std::vector<uint8_t> BuildSocks5Connect(const char* host, uint16_t port) {
  std::vector<uint8_t> out;
  if (!host || !*host) return out;
  const uint8_t head[3] = {0x05, 0x01, 0x00};
  uint32_t address = 0;
  if (ParseDottedIPv4(host, &address)) {
    out.assign(head, head + 3);
    out.push_back(0x01);
    PutAddress(out, address);
  } else {
    const size_t length = std::strlen(host);
    // Checked before anything is appended, so a name that is too long gives an empty result and
    // not a partial request.
    if (length > 255) return out;
    out.assign(head, head + 3);
    out.push_back(0x03);
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), host, host + length);
  }
  PutPort(out, port);
  return out;
}

int Socks5ReplySize(const uint8_t* reply, size_t n) {
  if (n < SOCKS5_REPLY_HEAD_SIZE) return 0;
  switch (reply[3]) {
    case 0x01: return 4 + 4 + 2;
    case 0x04: return 4 + 16 + 2;
    // The name's length is in the fifth byte: an 11-byte name gives 4 + 1 + 11 + 2 = 18.
    case 0x03: return n < 5 ? 0 : 4 + 1 + reply[4] + 2;
    default: return -1;
  }
}

bool Socks5ReplyOk(const uint8_t* reply) { return reply[1] == 0x00; }
