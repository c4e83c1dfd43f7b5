/*
 * Turns launch data, from an argument list or a raw memory block, into one LAUNCH_INFO and copies
 * part of it into the logon record. Both loaders work on a local copy, lower the chair by one and
 * assign *info last, so a false return leaves it untouched. MakeLogonRecord expects a block that
 * has been through one of them. Text lengths are bounded by the field widths, and GbkFit finds
 * where to cut.
 */
#include "platform/net/LaunchInfo.h"

#include <cstring>

#include "base/GbkText.h"
#include "base/port.h"

LAUNCH_INFO g_LaunchInfo;

namespace {

// text into a field of width bytes: at most width - 1 bytes (whole
// characters), its NUL, zeros behind it.
void PutText(char* field, size_t width, const char* text) {
  // Zeroing first supplies the NUL and turns a null text into an empty field. The width must be at
  // least 1.
  std::memset(field, 0, width);
  if (!text) return;
  const size_t n = GbkFit(text, std::strlen(text), width - 1);
  std::memcpy(field, text, n);
}

// A text field of the block, bounded by its width (it may lack its NUL
// only before TerminateLaunchTexts).
size_t FieldLength(const char* field, size_t width) {
  const void* nul = std::memchr(field, 0, width);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : width;
}

void CopyField(char* dst, size_t dstWidth, const char* src, size_t srcWidth) {
  std::memset(dst, 0, dstWidth);
  const size_t len = FieldLength(src, srcWidth);
  std::memcpy(dst, src, GbkFit(src, len, dstWidth - 1));
}

// Keeps the low 16 bits: "70000" becomes 4464.
uint16_t Low16(const char* text) { return static_cast<uint16_t>(static_cast<uint32_t>(PortAtoi(text))); }
uint32_t U32(const char* text) { return static_cast<uint32_t>(PortAtoi(text)); }

}  // namespace

bool LaunchInfoFromArgs(int argc, const char* const* argv, LAUNCH_INFO* info) {
  if (!IsLaunchCommandLine(argc) || !argv) return false;
  LAUNCH_INFO li;
  std::memset(&li, 0, sizeof li);
  // The subtraction is unsigned, so an argument of 0 wraps to 0xFFFFFFFF, which lies above
  // LAUNCH_MAX_CHAIR and is no seat.
  li.nChair = U32(argv[1]) - 1;
  PutText(li.szUserId, sizeof li.szUserId, argv[2]);
  PutText(li.szUserText, sizeof li.szUserText, argv[3]);
  PutText(li.szLogonText3, sizeof li.szLogonText3, argv[4]);
  li.wLogonValue = Low16(argv[5]);
  PutText(li.szLogonText2, sizeof li.szLogonText2, argv[6]);
  PutText(li.szServerHost, sizeof li.szServerHost, argv[7]);
  li.wServerPort = Low16(argv[8]);
  PutText(li.szReserved168, sizeof li.szReserved168, argv[9]);
  PutText(li.szChatText, sizeof li.szChatText, argv[10]);
  li.wChatValue = Low16(argv[11]);
  PutText(li.szColumn3, sizeof li.szColumn3, argv[12]);
  li.dwColumn4 = U32(argv[13]);
  li.dwLastValue = argc == 15 ? U32(argv[14]) : 0;
  *info = li;
  return true;
}

void TerminateLaunchTexts(LAUNCH_INFO* info) {
  char* const fields[] = {info->szUserId,     info->szUserText,    info->szLogonText3, info->szLogonText2,
                          info->szServerHost, info->szReserved168, info->szChatText,   info->szColumn3};
  // Runs parallel to fields: a new text field needs an entry at the same place in both arrays.
  const size_t widths[] = {sizeof info->szUserId,     sizeof info->szUserText,    sizeof info->szLogonText3,
                           sizeof info->szLogonText2, sizeof info->szServerHost,  sizeof info->szReserved168,
                           sizeof info->szChatText,   sizeof info->szColumn3};
  for (size_t i = 0; i < sizeof widths / sizeof widths[0]; ++i) {
    char* f = fields[i];
    const size_t len = FieldLength(f, widths[i]);
    // A text that fills its field loses its last character (whole), so that
    // the NUL fits.
    if (len == widths[i]) f[GbkFit(f, len, widths[i] - 1)] = 0;
    // If a two-byte character fills bytes 18 and 19 of a 20-byte field, the step above clears byte
    // 18 and this one byte 19.
    f[widths[i] - 1] = 0;
  }
}

bool LaunchInfoFromBlock(const void* block, size_t size, LAUNCH_INFO* info) {
  if (!block || size < sizeof(LAUNCH_INFO)) return false;
  LAUNCH_INFO li;
  std::memcpy(&li, block, sizeof li);
  TerminateLaunchTexts(&li);
  // The block counts chairs from 1. Passing an already converted block through here would lower
  // the chair twice.
  li.nChair -= 1;
  *info = li;
  return true;
}

void MakeLogonRecord(const LAUNCH_INFO& info, LOGON_RECORD* record) {
  std::memset(record, 0, sizeof *record);
  CopyField(record->szUserId, sizeof record->szUserId, info.szUserId, sizeof info.szUserId);
  // Texts 2 and 3 stand in the opposite order in the launch block, so they are copied one by one.
  CopyField(record->szText2, sizeof record->szText2, info.szLogonText2, sizeof info.szLogonText2);
  CopyField(record->szText3, sizeof record->szText3, info.szLogonText3, sizeof info.szLogonText3);
  record->wValue = info.wLogonValue;
  record->wChair = static_cast<uint16_t>(info.nChair);
  record->bTag = LOGON_RECORD_TAG;
}
