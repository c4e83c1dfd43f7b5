// Hostile proxy answers: SOCKS5 CONNECT replies sized by their address type
// and HTTP response headers read byte by byte, their status, header values
// and Locations. Checks that nothing reads past what was given and that the
// header reader never keeps more than its limit.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/net/HttpTunnelText.h"
#include "platform/net/SocksCodec.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The SOCKS5 reply: each prefix sized as the client reads it.
  for (size_t n = 0; n <= size && n <= 8; ++n) {
    std::vector<uint8_t> copy(data, data + n);  // exactly n bytes, so a read past them is caught
    const int total = Socks5ReplySize(copy.data(), n);
    Check(total == -1 || total == 0 || (total >= 7 && total <= 4 + 1 + 255 + 2));
    if (total == 0) Check(n < 5);
  }
  // The response header, fed as the tunnel reads it.
  CHttpHeaderReader reader;
  size_t pos = 0;
  while (reader.Wanted() && pos < size) {
    size_t n = reader.Wanted();
    if (n > size - pos) n = size - pos;
    reader.Feed(reinterpret_cast<const char*>(data) + pos, n);
    pos += n;
  }
  Check(reader.Text().size() <= CHttpHeaderReader::HEADER_MAX);
  const std::string& text = reader.Text();
  HttpStatus(text);
  static const char* const NAMES[] = {"SERIALNO", "Location", "Redirect-Route", "X"};
  for (const char* name : NAMES) {
    for (size_t width : {size_t(1), size_t(4), size_t(128)}) {
      std::vector<char> out(width, '\x7F');
      if (FindHttpHeader(text, name, out.data(), width)) {
        Check(std::memchr(out.data(), 0, width) != NULL);
        uint32_t address;
        uint16_t port;
        ParseTunnelLocation(out.data(), &address, &port);
      }
    }
  }
  return 0;
}
