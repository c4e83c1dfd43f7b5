// The launch block: who the user is, which chair to take and which game
// server to reach, as the portal's launcher hands it over, either as 13 or
// 14 command-line arguments or as a named file mapping of the same 496
// bytes. And the logon record PM_LOGON carries, made from it. Portable.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The process-wide launch block, also the exact layout of the launcher's
// mapping (little-endian, texts NUL-terminated, unset fields zero).
struct LAUNCH_INFO {
  uint32_t nChair;          // counted from 0: 0-3 play that seat, 4-7 watch seat (mod 4), above 7 ends start-up
  char szUserId[20];        // the own user id, compared with names in server messages
  char szUserText[20];      // second text of the own chat row; the table caption
  char szLogonText3[40];    // third text of the logon record
  uint16_t wLogonValue;     // u16 of the logon record
  char szLogonText2[40];    // second text of the logon record; text of the own chat row
  char szServerHost[40];    // host name or dotted address of the game server
  uint16_t wServerPort;
  char szReserved168[256];  // not read by this client
  char szChatText[40];      // handed to the chat control (string property)
  uint16_t wChatValue;      // handed to the chat control (short property)
  char szColumn3[16];       // optional third column of the own chat row
  uint8_t pad482[2];
  uint32_t dwColumn4;       // optional fourth column of the own chat row (as decimal text)
  uint32_t dwLastValue;     // the optional fourteenth argument, 0 when absent: a quiet start
  uint8_t reserved492[4];
};

// The body of PM_LOGON. Texts hold the string, its NUL and zeros behind it.
struct LOGON_RECORD {
  char szUserId[20];
  char szText2[40];    // launch block offset 86
  char szText3[40];    // launch block offset 44
  uint16_t wValue;     // launch block offset 84
  uint16_t wChair;     // counted from 0
  uint8_t bTag;        // LOGON_RECORD_TAG
  uint8_t zero[3];
};
#pragma pack(pop)
static_assert(sizeof(LAUNCH_INFO) == 496, "LAUNCH_INFO is the launcher's 496-byte record");
static_assert(offsetof(LAUNCH_INFO, wServerPort) == 166 && offsetof(LAUNCH_INFO, szChatText) == 424 &&
                  offsetof(LAUNCH_INFO, dwColumn4) == 484 && offsetof(LAUNCH_INFO, dwLastValue) == 488,
              "LAUNCH_INFO field offsets");
static_assert(sizeof(LOGON_RECORD) == 108, "LOGON_RECORD is 108 bytes");

const uint32_t PM_LOGON = 0x200;
const uint32_t PM_LOGON_REPLY = 0x80000200;
const uint8_t LOGON_RECORD_TAG = 3;
// Chairs above this end start-up after the logon.
const uint32_t LAUNCH_MAX_CHAIR = 7;

// The process-wide launch block: filled once at start-up, then only read.
extern LAUNCH_INFO g_LaunchInfo;

// Fills *info from a command line of argc words (the program name first):
// with 14 or 15 words, arguments 1 to 13 (and 14, else 0) as the launch
// block lays them out: texts cut to their field width - 1 bytes on a
// character boundary, numbers as atol reads them (u16 fields truncated to
// 16 bits), the chair lowered by one. Any other count: false, *info
// unchanged.
bool LaunchInfoFromArgs(int argc, const char* const* argv, LAUNCH_INFO* info);
// The command-line form applies (14 or 15 words).
inline bool IsLaunchCommandLine(int argc) { return argc == 14 || argc == 15; }

// Fills *info from the launcher's mapping of size bytes (at least 496): the
// bytes copied, every text field forced to end within its width, the chair
// lowered by one. False (unchanged) for a shorter block.
bool LaunchInfoFromBlock(const void* block, size_t size, LAUNCH_INFO* info);
// Forces a NUL into the last byte of every text field.
void TerminateLaunchTexts(LAUNCH_INFO* info);

// The seat played or watched, and whether the client only watches.
inline uint32_t LaunchSeat(const LAUNCH_INFO& info) { return info.nChair % 4; }
inline bool LaunchIsLookOn(const LAUNCH_INFO& info) { return info.nChair > 3; }

// The logon record of the launch block; the chair as the block holds it
// (the logon lowers it to count from 0 first).
void MakeLogonRecord(const LAUNCH_INFO& info, LOGON_RECORD* record);
