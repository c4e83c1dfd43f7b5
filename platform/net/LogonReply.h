// The logon reply (PM_LOGON_REPLY): its verdict, the players at the table
// and the two extra blocks, read within the body whatever its counts say;
// and the conversion of the players' display names into the local code
// page. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LOGON_REPLY_ENTRY {
  uint32_t dwFirst;       // low half a number, high half the code page of szName (0: local)
  char szUserId[20];
  char szName[24];
};
#pragma pack(pop)
static_assert(sizeof(LOGON_REPLY_ENTRY) == 48, "LOGON_REPLY_ENTRY is 48 bytes");

enum LOGON_VERDICT {
  LOGON_ACCEPTED,
  LOGON_REFUSED_BUSY,   // status low byte 4
  LOGON_REFUSED,        // any other status but 1
  LOGON_BAD_BODY,       // accepted, but the body is too short for its count and value
};

// What the socket keeps of an accepted reply; the pointers point into the
// reply's body, which stays allocated for the life of the process.
struct LOGON_RESULT {
  uint32_t nStatus = 0;
  uint32_t bStatusBit31 = 0;
  uint16_t wChatValue = 0;  // body offset 2, for the chat control
  uint32_t nEntries = 0;
  uint8_t* pEntries = nullptr;  // nEntries x LOGON_REPLY_ENTRY
  uint32_t nExtra1Length = 0;
  const uint8_t* pExtra1 = nullptr;
  uint32_t nExtra2Length = 0;
  const uint8_t* pExtra2 = nullptr;
};

// The verdict of the status word.
LOGON_VERDICT LogonVerdict(uint32_t status);

// Reads an accepted reply's body of size bytes into *result: the entry
// count clamped to the whole entries the body holds, the first block's
// length to what follows it, the second block present only when the body
// goes on behind the first (and clamped the same). Each clamp writes one
// log line. LOGON_BAD_BODY when the body lacks even its count and value.
LOGON_VERDICT ReadLogonReply(uint8_t* body, size_t size, uint32_t status, LOGON_RESULT* result);

// Converts src (a NUL-terminated text in code page from) into dst of
// dstSize bytes in code page to; false when it cannot.
typedef bool (*LOGON_NAME_CONVERTER)(const char* src, unsigned from, unsigned to, char* dst, size_t dstSize);

// With a converter: each entry whose name's code page is nonzero and not
// localCodePage has its name converted and written back (at most 23 bytes
// of whole characters and its NUL), then every entry's code-page half is
// cleared. Without one the entries stay as received.
void ConvertLogonNames(uint8_t* entries, uint32_t count, unsigned localCodePage, LOGON_NAME_CONVERTER convert);

inline const LOGON_REPLY_ENTRY* LogonEntry(const uint8_t* entries, uint32_t i) {
  return reinterpret_cast<const LOGON_REPLY_ENTRY*>(entries + size_t(i) * sizeof(LOGON_REPLY_ENTRY));
}
