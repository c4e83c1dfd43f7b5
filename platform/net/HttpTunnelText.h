// The texts of the HTTP tunnel: the CONNECT, GET and POST requests, the
// reading of a response header and of one header's value, the relay's
// Location, and Base64 for the proxy's Basic authorization. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Standard Base64 (RFC 4648 alphabet, "=" padding).
std::string QMBase64Encode(const void* bytes, size_t count);

// Replaces the request's final "\r\n" (from its last CR) by line + "\r\n\r\n":
// the line becomes the last header line. An empty line changes nothing.
void InsertHeaderLine(std::string* request, const char* line);

// The Content-Length the POST announces: the body is the client's stream.
const uint32_t TUNNEL_POST_LENGTH = 0x40000000u;

// CONNECT to the dotted address and port, the authorization line (when not
// empty) as the last header line.
std::string BuildTunnelConnect(const char* dottedAddress, unsigned port, const char* authLine);
// The relay's GET (downstream). serverIp and serverPort are the game
// server's in_addr and sin_port fields as they stand in memory (network
// byte order) read as numbers; the redirect line, then the authorization
// line, are inserted when not empty.
std::string BuildTunnelGet(uint32_t serverIp, uint16_t serverPort, const char* host, const char* redirectLine,
                           const char* authLine);
// The relay's POST (upstream): its body is every byte the client sends.
std::string BuildTunnelPost(const char* serial, const char* host, const char* authLine);

// Reads a response header as the tunnel does: 4 bytes, then one at a time
// until the text ends with CR LF CR LF or LF LF, at most HEADER_MAX bytes.
class CHttpHeaderReader {
 public:
  static const size_t HEADER_MAX = 1024;
  enum STATE { HEADER_NEED_MORE, HEADER_COMPLETE, HEADER_TOO_LONG };

  CHttpHeaderReader() { Reset(); }
  void Reset();
  // Bytes to read next (0 once complete or failed).
  size_t Wanted() const;
  // Takes n bytes (at most Wanted()).
  STATE Feed(const char* bytes, size_t n);
  STATE State() const { return m_state; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
  STATE m_state;
};

// The status of a response header: the number between the first run of
// spaces and the next space of the first line; -1 when the first line has
// no such space (a status line without a reason phrase).
int HttpStatus(const std::string& header);
// The value of the first "name:" (case-sensitive) in the header, one space
// after the colon skipped, up to CR, LF or the end, cut to size - 1 bytes.
// False when the name is not there.
bool FindHttpHeader(const std::string& header, const char* name, char* out, size_t size);
// "a.b.c.d:port" (a Location of the relay) into a network-order address and
// a port; false for anything else.
bool ParseTunnelLocation(const char* text, uint32_t* address, uint16_t* port);
