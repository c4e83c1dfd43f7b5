/*
 * Formats the requests that open a tunnel and takes the responses apart; sending and receiving
 * stay with the caller. Each builder prints a request ending in a blank line, then has
 * InsertHeaderLine put the optional lines before that blank line. For a response, the caller
 * alternates Wanted and Feed on a CHttpHeaderReader until its state changes, and the collected
 * text suits HttpStatus and FindHttpHeader. An address and port found there can go through
 * ParseTunnelLocation. Only the reader keeps state between calls.
 */
#include "platform/net/HttpTunnelText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/net/SocksCodec.h"

std::string QMBase64Encode(const void* bytes, size_t count) {
  static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  std::string out;
  out.reserve((count + 2) / 3 * 4);
  for (size_t i = 0; i < count; i += 3) {
    const size_t n = count - i < 3 ? count - i : 3;
    // The bytes sit at the top of 24 bits, so a short last group leaves zeros below them. The
    // single byte 0x4D gives v = 0x4D0000, the indexes 19 and 16, and so "TQ==".
    uint32_t v = uint32_t(p[i]) << 16;
    if (n > 1) v |= uint32_t(p[i + 1]) << 8;
    if (n > 2) v |= p[i + 2];
    out += ALPHABET[v >> 18 & 63];
    out += ALPHABET[v >> 12 & 63];
    out += n > 1 ? ALPHABET[v >> 6 & 63] : '=';
    out += n > 2 ? ALPHABET[v & 63] : '=';
  }
  return out;
}

void InsertHeaderLine(std::string* request, const char* line) {
  if (!line || !*line) return;
  // The last CR opens the blank line, so the CR LF of the header before it survives. The result
  // ends in a blank line again, which lets calls be chained.
  const size_t cr = request->rfind('\r');
  if (cr == std::string::npos) return;
  request->replace(cr, std::string::npos, std::string(line) + "\r\n\r\n");
}

std::string BuildTunnelConnect(const char* dottedAddress, unsigned port, const char* authLine) {
  char text[256];
  std::snprintf(text, sizeof text,
                "CONNECT %s:%u HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
                "Content-length: 0\r\n\r\n",
                dottedAddress, port);
  std::string request(text);
  InsertHeaderLine(&request, authLine);
  return request;
}

std::string BuildTunnelGet(uint32_t serverIp, uint16_t serverPort, const char* host, const char* redirectLine,
                           const char* authLine) {
  char text[640];
  // Both numbers are printed as they lie in memory: on a little-endian machine port 80 in network
  // order comes out as 20480.
  std::snprintf(text, sizeof text,
                "GET /default.asp?SERIALNO=%s&METHOD=%s&USERID=%s&SERVERIP=%u&SERVERPORT=%d HTTP/1.0\r\n"
                "Accept: */*\r\nAccept-Language: zh-cn\r\nAccept-Encoding: gzip, deflate\r\n"
                "USERAGENT: QMHTTPCLIENT\r\nCache-Control: no-cache, max-age=0\r\nHost: %s\r\n"
                "Connection: keep-alive\r\n\r\n",
                "", "CONNECT", "", unsigned(serverIp), int(serverPort), host);
  std::string request(text);
  // Each insertion lands at the end, so the order of these two calls is the order of the lines.
  InsertHeaderLine(&request, redirectLine);
  InsertHeaderLine(&request, authLine);
  return request;
}

std::string BuildTunnelPost(const char* serial, const char* host, const char* authLine) {
  char text[640];
  std::snprintf(text, sizeof text,
                "POST /default.asp HTTP/1.0\r\nUSERAGENT: QMHTTPCLIENT\r\nMETHOD: SEND\r\nSERIALNO: %s\r\n"
                "Host: %s\r\nContent-Length: %u\r\nProxy-Connection: Keep-Alive\r\n"
                "Cache-Control: no-cache, max-age=0\r\nContent-Type: application/octet-stream\r\n\r\n",
                serial, host, unsigned(TUNNEL_POST_LENGTH));
  std::string request(text);
  InsertHeaderLine(&request, authLine);
  return request;
}

// -- the response ------------------------------------------------------------

void CHttpHeaderReader::Reset() {
  m_text.clear();
  m_state = HEADER_NEED_MORE;
}

size_t CHttpHeaderReader::Wanted() const {
  if (m_state != HEADER_NEED_MORE) return 0;
  // Feed accepts no header shorter than four bytes, so that many can be read at once. After that,
  // a larger read could swallow tunnel data behind the blank line.
  return m_text.size() < 4 ? 4 - m_text.size() : 1;
}

CHttpHeaderReader::STATE CHttpHeaderReader::Feed(const char* bytes, size_t n) {
  if (m_state != HEADER_NEED_MORE) return m_state;
  for (size_t i = 0; i < n; ++i) {
    // Tested before the byte is added: a header that completes on byte 1024 passes, a 1025th byte
    // fails. Either end state then holds until Reset.
    if (m_text.size() >= HEADER_MAX) return m_state = HEADER_TOO_LONG;
    m_text += bytes[i];
    const size_t len = m_text.size();
    if (len < 4) continue;
    if (m_text.compare(len - 4, 4, "\r\n\r\n") == 0 || m_text.compare(len - 2, 2, "\n\n") == 0)
      return m_state = HEADER_COMPLETE;
  }
  return m_state;
}

int HttpStatus(const std::string& header) {
  const size_t lineEnd = header.find_first_of("\r\n");
  const std::string line = header.substr(0, lineEnd);
  const size_t space = line.find(' ');
  if (space == std::string::npos) return -1;
  const size_t start = line.find_first_not_of(' ', space);
  if (start == std::string::npos) return -1;
  // "HTTP/1.0 200 OK" has its spaces at 8 and 12, so characters 9 to 11 give 200.
  const size_t end = line.find(' ', start);
  if (end == std::string::npos) return -1;
  return std::atoi(line.substr(start, end - start).c_str());
}

bool FindHttpHeader(const std::string& header, const char* name, char* out, size_t size) {
  if (!name || !*name || !out || size == 0) return false;
  const std::string key = std::string(name) + ":";
  const size_t at = header.find(key);
  if (at == std::string::npos) return false;
  size_t p = at + key.size();
  if (p < header.size() && header[p] == ' ') ++p;
  size_t n = 0;
  while (p < header.size() && header[p] != '\r' && header[p] != '\n' && n + 1 < size) out[n++] = header[p++];
  out[n] = '\0';
  return true;
}

bool ParseTunnelLocation(const char* text, uint32_t* address, uint16_t* port) {
  if (!text) return false;
  const char* colon = std::strrchr(text, ':');
  if (!colon || colon == text) return false;
  const std::string host(text, colon);
  if (!ParseDottedIPv4(host.c_str(), address)) return false;
  const char* p = colon + 1;
  if (!*p) return false;
  unsigned value = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + unsigned(*p - '0');
    // Checked at each digit, so value is at most 65535 before the next one and cannot overflow,
    // however long the text is.
    if (value > 65535) return false;
  }
  if (value == 0) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}
