// The text of the hyperlink static, apart from the window: its mark-up
// (line breaks, "www." / "http://" addresses, <A href="...">text</a> links,
// double-byte characters kept whole), its character-wrapped layout into a
// client rectangle, and the rule for which addresses may be opened.
// Portable: the text is measured through IHyperTextMeasure and walked with
// the double-byte text helper.
#pragma once

#include <string>
#include <vector>

#include "framework/afxgeom.h"

// The most of the window text that is read, and the longest address kept.
enum { HYPER_TEXT_MAX_BYTES = 1023, HYPER_LINK_MAX_ADDRESS = 255 };

class IHyperTextMeasure {
 public:
  virtual ~IHyperTextMeasure() {}
  virtual CSize Measure(const char* text, int length) = 0;
};

// One piece of the scanned text: a line break, or a run drawn as one
// segment (a byte, a double-byte character or a whole link).
struct HyperToken {
  enum Kind { TOKEN_BREAK, TOKEN_TEXT, TOKEN_LINK } kind;
  std::string text;     // what is drawn
  std::string address;  // links: the address, cut to 255 characters
};
std::vector<HyperToken> HyperScan(const char* text);

// A segment placed in the client rectangle; links also record their box,
// two pixels taller than the text.
struct HyperPlaced {
  CPoint at;
  CSize size;
  std::string text;
  bool link;
  int linkIndex;  // links: their order among the placed links, else -1
};
struct HyperLink {
  CRect rect;
  std::string address;
};
struct HyperLayout {
  std::vector<HyperPlaced> segments;
  std::vector<HyperLink> links;
};
// Lays the tokens out from (0, 0): a break moves down by the last line's
// height + 2; a segment that would pass the client width starts a line of
// its own (so a link moves whole); layout stops at the first segment whose
// line would pass the bottom.
HyperLayout HyperLayOut(const std::vector<HyperToken>& tokens, int clientWidth, int clientBottom,
                        IHyperTextMeasure& measure);

// The address as it may be handed to the shell: "www." gains "http://";
// only absolute http:// and https:// addresses of URL characters (no
// blanks, controls, quotes, backslashes or bytes of 0x80 and above) are
// accepted. False: not to be opened.
bool HyperSafeAddress(const std::string& address, std::string* url);
