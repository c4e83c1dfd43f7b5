/*
 * Turns marked-up text into placed segments and clickable boxes in two passes. HyperScan cuts the
 * text into tokens, and HyperLayOut measures and places them, giving each placed link its box and
 * address. HyperSafeAddress is a separate check, to be made before an address is opened, since
 * scanning keeps addresses as they were written.
 */
#include "platform/ui/HyperText.h"

#include <cstring>

#include "base/GbkText.h"

namespace {
// The text is bounded by end and need not be terminated; a prefix longer than what remains does
// not match.
bool StartsNoCase(const unsigned char* p, const unsigned char* end, const char* prefix) {
  for (; *prefix; ++p, ++prefix) {
    if (p >= end) return false;
    unsigned char c = *p, d = (unsigned char)*prefix;
    if (c >= 'A' && c <= 'Z') c = (unsigned char)(c - 'A' + 'a');
    if (d >= 'A' && d <= 'Z') d = (unsigned char)(d - 'A' + 'a');
    if (c != d) return false;
  }
  return true;
}

// The address schemes a link may start with: the platform's two, and the
// secure form, which servers write as often.
size_t AddressPrefix(const unsigned char* p, const unsigned char* end) {
  for (const char* prefix : {"www.", "http://", "https://"})
    if (StartsNoCase(p, end, prefix)) return std::strlen(prefix);
  return 0;
}

std::string CutAddress(const unsigned char* from, const unsigned char* to) {
  size_t n = (size_t)(to - from);
  if (n > HYPER_LINK_MAX_ADDRESS) n = HYPER_LINK_MAX_ADDRESS;
  return std::string((const char*)from, n);
}

const char HREF_OPEN[] = "<a href=\"";
const size_t HREF_OPEN_LENGTH = sizeof(HREF_OPEN) - 1;
}  // namespace

std::vector<HyperToken> HyperScan(const char* text) {
  std::vector<HyperToken> tokens;
  if (!text) return tokens;
  const unsigned char* p = (const unsigned char*)text;
  const unsigned char* end = p + strnlen(text, HYPER_TEXT_MAX_BYTES);
  while (p < end) {
    const unsigned char c = *p;
    if (c == '\r' || c == '\n') {
      ++p;
      // Two adjacent CR or LF bytes make one break, whatever their order, so "\r\n" is one break
      // and so is "\n\n".
      if (p < end && (*p == '\r' || *p == '\n')) ++p;
      tokens.push_back({HyperToken::TOKEN_BREAK, "", ""});
      continue;
    }
    if (c == '\\' && p + 1 < end && p[1] == 'n') {
      p += 2;
      tokens.push_back({HyperToken::TOKEN_BREAK, "", ""});
      continue;
    }
    // Taking both bytes at once keeps p on character starts, so a trail byte equal to a backslash
    // is not mistaken for the "\n" mark.
    if (GbkCharSize((const char*)p, (size_t)(end - p)) == 2) {
      tokens.push_back({HyperToken::TOKEN_TEXT, std::string((const char*)p, 2), ""});
      p += 2;
      continue;
    }
    // Consumes the closing tag that the link branch leaves at p, and also drops a stray one.
    if (StartsNoCase(p, end, "</a>")) {
      p += 4;
      continue;
    }
    // An anchor whose address has no known prefix fails this test, and its opening tag is then
    // shown as ordinary text.
    if (StartsNoCase(p, end, HREF_OPEN) && AddressPrefix(p + HREF_OPEN_LENGTH, end)) {
      // <A href="address">display</a>: the address ends at a quote, a
      // blank, a comma, a closing parenthesis or a stray high byte; the
      // two characters after it (the quote and the ">") are passed over.
      const unsigned char* a = p + HREF_OPEN_LENGTH;
      const unsigned char* q = a;
      while (q < end && *q != '"' && *q != ' ' && *q != ',' && *q != ')') {
        if (*q >= 0x80) {
          if (GbkCharSize((const char*)q, (size_t)(end - q)) != 2) break;
          q += 2;
          continue;
        }
        ++q;
      }
      HyperToken link{HyperToken::TOKEN_LINK, "", CutAddress(a, q)};
      const unsigned char* d = end - q >= 2 ? q + 2 : end;
      const unsigned char* e = d;
      while (e < end && !StartsNoCase(e, end, "</a>")) ++e;
      link.text.assign((const char*)d, (size_t)(e - d));
      tokens.push_back(link);
      p = e;
      continue;
    }
    if (AddressPrefix(p, end)) {
      const unsigned char* q = p;
      while (q < end && *q != ' ' && *q != ',' && *q != ')' && *q < 0x80) ++q;
      HyperToken link{HyperToken::TOKEN_LINK, std::string((const char*)p, (size_t)(q - p)), CutAddress(p, q)};
      tokens.push_back(link);
      p = q;
      continue;
    }
    tokens.push_back({HyperToken::TOKEN_TEXT, std::string(1, (char)c), ""});
    ++p;
  }
  return tokens;
}

HyperLayout HyperLayOut(const std::vector<HyperToken>& tokens, int clientWidth, int clientBottom,
                        IHyperTextMeasure& measure) {
  HyperLayout layout;
  int x = 0, y = 0, lastHeight = 0;
  for (const HyperToken& t : tokens) {
    if (t.kind == HyperToken::TOKEN_BREAK) {
      // lastHeight outlives the break, so repeated breaks leave blank lines of that height; before
      // any text a break moves down just 2.
      y += lastHeight + 2;
      x = 0;
      continue;
    }
    const CSize size = measure.Measure(t.text.data(), (int)t.text.size());
    // Stopping here drops all later tokens, so a link that is not placed gets no box either.
    if (y + size.cy + 2 > clientBottom) break;
    lastHeight = size.cy;
    // With a client width of 100, a segment 20 wide and 12 high at x 90 moves to x 0, 14 pixels
    // lower. The x > 0 test leaves an overwide segment at the line start instead of wrapping it
    // again.
    if (x + size.cx > clientWidth && x > 0) {
      x = 0;
      y += size.cy + 2;
      if (y + size.cy + 2 > clientBottom) break;
    }
    HyperPlaced placed{CPoint(x, y), size, t.text, t.kind == HyperToken::TOKEN_LINK, -1};
    if (placed.link) {
      // The index is taken before the push, so it is the position of this link's entry in
      // layout.links.
      placed.linkIndex = (int)layout.links.size();
      layout.links.push_back({CRect(x, y, x + size.cx, y + size.cy + 2), t.address});
    }
    layout.segments.push_back(placed);
    x += size.cx;
  }
  return layout;
}

bool HyperSafeAddress(const std::string& address, std::string* url) {
  // Works on a copy, so *url is written only when the address is accepted; url may be null.
  std::string u = address;
  if (StartsNoCase((const unsigned char*)u.data(), (const unsigned char*)u.data() + u.size(), "www."))
    u = "http://" + u;
  const unsigned char* b = (const unsigned char*)u.data();
  const unsigned char* e = b + u.size();
  size_t scheme = 0;
  if (StartsNoCase(b, e, "http://")) scheme = 7;
  else if (StartsNoCase(b, e, "https://")) scheme = 8;
  if (!scheme || u.size() == scheme) return false;
  // A host must follow the scheme.
  if (b[scheme] == '/' || b[scheme] == '?' || b[scheme] == '#') return false;
  static const char ALLOWED[] = "-._~:/?#[]@!$&'()*+,;=%";
  for (const unsigned char* p = b; p < e; ++p) {
    const unsigned char c = *p;
    // strchr also finds the terminator of ALLOWED, so a zero byte must be ruled out first.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    (c != 0 && std::strchr(ALLOWED, c));
    if (!ok) return false;
  }
  if (url) *url = u;
  return true;
}
