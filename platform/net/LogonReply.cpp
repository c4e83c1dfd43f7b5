/*
 * Judges a logon reply by its status and, if accepted, locates the entries and two extra blocks
 * inside the body without copying them. A position moves from the fixed head past the entries and
 * through ReadBlock, and each count is clamped before it is used. The results point into the body,
 * so it must outlive them. ConvertLogonNames then works on the entries in place.
 */
#include "platform/net/LogonReply.h"

#include <cstring>

#include "base/ByteOrder.h"
#include "base/GbkText.h"
#include "base/LogFile.h"

LOGON_VERDICT LogonVerdict(uint32_t status) {
  // Only the low byte decides: 0x80000001 is accepted, and its top bit is reported separately as
  // bStatusBit31.
  switch (status & 0xFF) {
    case 1:
      return LOGON_ACCEPTED;
    case 4:
      return LOGON_REFUSED_BUSY;
    default:
      return LOGON_REFUSED;
  }
}

namespace {

// A block behind its u32 length at pos: its length clamped to the body.
void ReadBlock(const uint8_t* body, size_t size, size_t* pos, uint32_t* length, const uint8_t** data,
               const char* which) {
  *length = 0;
  *data = nullptr;
  // Needs *pos <= size, or the unsigned difference would wrap. Moving *pos to the end keeps the
  // second block from being tried.
  if (size - *pos < 4) {
    g_LogFile.Log("【ReadLogonReply】%s block has no length word (body %u bytes)", which, unsigned(size));
    *pos = size;
    return;
  }
  uint32_t n = LoadLE32(body + *pos);
  *pos += 4;
  // Compared with what is left, because *pos + n could wrap where size_t has 32 bits.
  if (n > size - *pos) {
    g_LogFile.Log("【ReadLogonReply】%s block of %u bytes cut to the %u the body holds", which, unsigned(n),
                  unsigned(size - *pos));
    n = static_cast<uint32_t>(size - *pos);
  }
  *length = n;
  *data = body + *pos;
  *pos += n;
}

}  // namespace

LOGON_VERDICT ReadLogonReply(uint8_t* body, size_t size, uint32_t status, LOGON_RESULT* result) {
  *result = LOGON_RESULT();
  result->nStatus = status;
  result->bStatusBit31 = (status & 0x80000000u) ? 1 : 0;
  const LOGON_VERDICT verdict = LogonVerdict(status);
  if (verdict != LOGON_ACCEPTED) return verdict;
  if (!body || size < 4) {
    g_LogFile.Log("【ReadLogonReply】accepted reply with a body of %u bytes, no entry count", unsigned(size));
    return LOGON_BAD_BODY;
  }
  uint32_t n = LoadLE16(body);
  result->wChatValue = LoadLE16(body + 2);
  // A body of 104 bytes has room for (104 - 4) / 48 = 2 entries. If 5 are announced, 2 are kept
  // and pos starts at 100, still within size.
  const size_t room = (size - 4) / sizeof(LOGON_REPLY_ENTRY);
  if (n > room) {
    g_LogFile.Log("【ReadLogonReply】%u entries announced, the body holds %u", unsigned(n), unsigned(room));
    n = static_cast<uint32_t>(room);
  }
  result->nEntries = n;
  result->pEntries = body + 4;
  size_t pos = 4 + size_t(n) * sizeof(LOGON_REPLY_ENTRY);
  ReadBlock(body, size, &pos, &result->nExtra1Length, &result->pExtra1, "first");
  if (pos < size) ReadBlock(body, size, &pos, &result->nExtra2Length, &result->pExtra2, "second");
  return LOGON_ACCEPTED;
}

void ConvertLogonNames(uint8_t* entries, uint32_t count, unsigned localCodePage, LOGON_NAME_CONVERTER convert) {
  if (!convert || !entries) return;
  for (uint32_t i = 0; i < count; ++i) {
    LOGON_REPLY_ENTRY* e = reinterpret_cast<LOGON_REPLY_ENTRY*>(entries + size_t(i) * sizeof(LOGON_REPLY_ENTRY));
    uint32_t first;
    std::memcpy(&first, &e->dwFirst, sizeof first);
    // For example, 0x03B60005 holds code page 950 and the number 5.
    const unsigned cp = first >> 16;
    if (cp != 0 && cp != localCodePage) {
      // The name may lack its NUL; a conversion may grow it.
      char src[sizeof e->szName + 1];
      std::memcpy(src, e->szName, sizeof e->szName);
      src[sizeof e->szName] = 0;
      char dst[4 * sizeof e->szName + 1] = {0};
      if (convert(src, cp, localCodePage, dst, sizeof dst)) {
        dst[sizeof dst - 1] = 0;
        const size_t n = GbkFit(dst, std::strlen(dst), sizeof e->szName - 1);
        std::memset(e->szName, 0, sizeof e->szName);
        std::memcpy(e->szName, dst, n);
      }
    }
    // Also done when the conversion failed and the name stayed as it was, so a second run converts
    // nothing.
    first &= 0xFFFFu;
    std::memcpy(&e->dwFirst, &first, sizeof first);
  }
}
