/*
 * Turns the bytes of an advert message into a display record and passes finished records to the
 * advert control. ParseAdRecordBody checks all lengths before it allocates, copies the strings,
 * then replaces each address that is not a web address by a page address. The placeholders are
 * filled last, so they also work in fallback and default pages. Texts built here enter a field
 * through FitField, which stores them whole or not at all.
 */
#include "platform/services/AdRecord.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/MsgBody.h"

namespace {

// A formatted text into a field; false (field empty) when it does not fit.
bool FitField(char* field, const std::string& text) {
  // 255 bytes is the longest text that fits, because the NUL takes the last of the 256.
  if (text.size() >= AD_TEXT_SIZE) {
    field[0] = '\0';
    return false;
  }
  std::memcpy(field, text.c_str(), text.size() + 1);
  return true;
}

bool IsWebAddress(const char* address) {
  const size_t n = std::strlen(address);
  return GbkFindNoCase(address, n, "http://", 7) || GbkFindNoCase(address, n, "https://", 8);
}

// The file part of a local address: cut before its first "?" (unless that
// is the first character), trailing spaces removed.
std::string LocalFileName(const char* address) {
  std::string name(address);
  const size_t q = name.find('?');
  // Cutting comes before trimming, so "ad.htm ?id=5" also gives "ad.htm"; "?x" stays whole.
  if (q != std::string::npos && q > 0) name.erase(q);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// A plain file name: no folder separator or drive, not "." or "..".
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  const char* s = name.c_str();
  // The backslash is 0x5C, which can be the second byte of a GBK character, so it needs the GBK
  // search. "/" and ":" lie below 0x40, the lowest second byte, and a plain byte search finds them
  // correctly.
  return !GbkFindChar(s, '\\') && !std::strchr(s, '/') && !std::strchr(s, ':');
}

// The local address as a page of the advert folder; false when the file is
// not there or its page does not fit.
bool LocalPage(const char* address, uint32_t number, const AD_SOURCES& src, char* field) {
  const std::string name = LocalFileName(address);
  // Checked before the name is joined to the folder, so that the file test cannot leave the
  // advert's own numbered folder.
  if (!IsPlainFileName(name)) {
    g_LogFile.Log("【ParseAdRecord】advert file name refused: %s", address);
    return false;
  }
  char folder[64];
  std::snprintf(folder, sizeof folder, "\\Advert\\%u\\", static_cast<unsigned>(number));
  const std::string base = std::string(src.sharedFolder ? src.sharedFolder : "") + folder;
  const std::string path = base + name;
  // An empty exists function counts as "file not there"; calling it would throw.
  if (path.size() >= 260 || !src.exists || !src.exists(path.c_str())) return false;
  return FitField(field, "file://" + base + address);
}

// Percent-encoding of what goes into an address.
std::string UrlEncoded(const char* text) {
  static const char HEX[] = "0123456789ABCDEF";
  std::string out;
  // The bytes are read as unsigned because a negative char would index outside HEX below. Byte
  // 0xB9 gives "%B9"; a null text gives an empty string.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    const unsigned char c = *p;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  return out;
}

// "%1" and "%2" of the field replaced; the field is left empty when the
// result does not fit.
void Substitute(char* field, const std::string& one, const std::string& two) {
  if (!std::strstr(field, "%1") && !std::strstr(field, "%2")) return;
  std::string out;
  // One pass, so inserted text is not scanned again: a text byte 0x1F arrives as "%1F", whose "%1"
  // would otherwise be taken for a placeholder.
  for (const char* p = field; *p;) {
    if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
      out += p[1] == '1' ? one : two;
      p += 2;
    } else {
      const size_t n = GbkCharSize(p);
      out.append(p, n);
      p += n;
    }
  }
  if (!FitField(field, out)) g_LogFile.Log("【ParseAdRecord】advert address too long after its texts");
}

}  // namespace

bool GetDefaultAdPage(uint32_t kind, char* output, const char* folder) {
  const char* page = "gg.htm";
  switch (kind) {
    case 1003:
    case 1009:
      page = "default_xqv.htm";
      break;
    case 1004:
      page = "warning60.htm";
      break;
    case 1006:
      page = "exitad.htm";
      break;
    case 1007:
      page = "exdlgad.htm";
      break;
    default:
      break;
  }
  return FitField(output, std::string("file://") + (folder ? folder : "") + "\\" + page);
}

AD_RECORD* ParseAdRecordBody(const uint8_t* body, size_t size, const char* text1, const char* text2,
                             const char* fallback, const AD_SOURCES& sources) {
  CMsgReader in(body, size);
  uint32_t kind = 0, number = 0, ab = 0, typeDuration = 0, unused = 0, xy = 0;
  uint8_t lengths[4] = {};
  // Six 32-bit values and four length bytes make up the 28 bytes of AD_BODY_FIXED; the value named
  // unused is read only to move on to the next.
  if (!in.U32(&kind) || !in.U32(&number) || !in.U32(&ab) || !in.U32(&typeDuration) || !in.U32(&unused) ||
      !in.U32(&xy) || !in.Bytes(lengths, 4)) {
    g_LogFile.Log("【ParseAdRecord】advert body of %u bytes is too short", static_cast<unsigned>(size));
    return nullptr;
  }
  const size_t strings = size_t(lengths[0]) + lengths[1] + lengths[2] + lengths[3];
  // Checked while there is no record yet, so this exit has nothing to delete. Bytes after the
  // strings are ignored.
  if (!in.Has(strings)) {
    g_LogFile.Log("【ParseAdRecord】advert strings of %u bytes run past the body of %u", static_cast<unsigned>(strings),
                  static_cast<unsigned>(size));
    return nullptr;
  }
  // The empty parentheses zero the record, which puts the NUL behind each string copied below.
  AD_RECORD* r = new AD_RECORD();
  r->dwKind = kind;
  r->dwNumber = number;
  r->wA = uint16_t(ab >> 16);
  r->wB = uint16_t(ab);
  // The high half comes first: 0x0002001E is type 2 with a duration of 30 seconds.
  r->wType = uint16_t(typeDuration >> 16);
  r->wDuration = uint16_t(typeDuration);
  r->wX = uint16_t(xy >> 16);
  r->wY = uint16_t(xy);
  char* fields[4] = {r->szAddress1, r->szAddress2, r->szAddress3, r->szText};
  for (int i = 0; i < 4; ++i) in.Bytes(fields[i], lengths[i]);  // at most 255: the NUL fits

  // Only the three addresses are resolved; szText is no address and stays as received.
  for (int i = 0; i < 3; ++i) {
    char* field = fields[i];
    if (!field[0] || IsWebAddress(field)) continue;
    char page[AD_TEXT_SIZE];
    if (LocalPage(field, number, sources, page)) {
      std::memcpy(field, page, sizeof page);
    } else if (fallback) {
      // Only a null fallback selects the default page; an empty one leaves the field empty.
      FitField(field, fallback);
    } else {
      GetDefaultAdPage(kind, field, sources.sharedFolder);
    }
  }
  const std::string one = UrlEncoded(text1), two = UrlEncoded(text2);
  for (int i = 0; i < 3; ++i) Substitute(fields[i], one, two);
  return r;
}

void ShowAdvertRecord(const AD_RECORD& record, long mainWindow, IAdvertControl& control) {
  if (record.dwKind < AD_KIND_SHOWN || !record.szAddress3[0]) return;
  const long number = long(record.dwNumber);
  // At most 65,535,000, which fits a 32-bit long.
  const long ms = long(record.wDuration) * 1000;
  const long x = record.wX, y = record.wY;
  switch (record.wType) {
    case 1:
    case 2:
      if (x == 0 && y == 0)
        control.Method11(number, record.szAddress3, 4, 0, 0, 0, ms, record.wType == 2);
      else
        control.Method11(number, record.szAddress3, 4, mainWindow, x, y, ms, record.wType == 2);
      break;
    case 3:
    case 4:
      // Method10 takes no flag, so types 3 and 4 are shown alike when X and Y are both 0.
      if (x != 0 || y != 0)
        control.Method12(number, record.szAddress3, x, y, 20, ms, record.wType == 4);
      else
        control.Method10(number, record.szAddress3, 0, 20, ms);
      break;
    default:
      break;
  }
}
