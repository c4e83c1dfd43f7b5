// Adverts: the display record made from an advert message's body, the
// local default pages, and the choice of the advert control's method that
// shows it. Portable: the shared folder and the file test are handed in,
// and the control is an interface (QMAdCtrl.h binds them on Windows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

const size_t AD_TEXT_SIZE = 256;

#pragma pack(push, 1)
struct AD_RECORD {
  uint32_t dwKind;
  uint32_t dwNumber;  // also the folder number of local advert files
  uint16_t wA;
  uint16_t wB;
  uint16_t wType;      // display type
  uint16_t wDuration;  // seconds
  uint16_t wX;
  uint16_t wY;
  char szAddress1[AD_TEXT_SIZE];
  char szAddress2[AD_TEXT_SIZE];
  char szAddress3[AD_TEXT_SIZE];
  char szText[AD_TEXT_SIZE];
};
#pragma pack(pop)
static_assert(sizeof(AD_RECORD) == 1044, "AD_RECORD is 1,044 bytes");

// The advert body's fixed part: kind, number, four words of values and the
// four string lengths; the strings follow it.
const size_t AD_BODY_FIXED = 28;
// Kinds from here on are shown by the game (it passes 2000110 only).
const uint32_t AD_KIND_SHOWN = 0x100000;

// What ParseAdRecordBody needs from the system.
struct AD_SOURCES {
  const char* sharedFolder;                        // the platform's shared folder
  std::function<bool(const char* path)> exists;  // whether a file exists
};

// The display record of an advert body (behind the header), or null when
// the body is too short for its fields or its strings (one log line).
// Local addresses become "file://<shared>\Advert\<number>\<name>" when the
// file is there (its name a plain file name); a missing one is replaced by
// the fallback page, or without one by the kind's default page. Then
// "%1" and "%2" in the addresses are replaced by text1 and text2 (bytes
// outside the URL's unreserved set percent-encoded). A field that would
// not fit its 256 bytes is left empty. The caller deletes the record.
AD_RECORD* ParseAdRecordBody(const uint8_t* body, size_t size, const char* text1, const char* text2,
                             const char* fallback, const AD_SOURCES& sources);

// The default page of a kind in the shared folder, into output
// (AD_TEXT_SIZE bytes); false, with output empty, when it does not fit.
bool GetDefaultAdPage(uint32_t kind, char* output, const char* folder);

// The advert control's methods that show a record.
class IAdvertControl {
public:
  virtual ~IAdvertControl() {}
  virtual void Method10(long number, const char* address, long a, long b, long ms) = 0;
  virtual void Method11(long number, const char* address, long a, long window, long x, long y, long ms,
                        long flag) = 0;
  virtual void Method12(long number, const char* address, long x, long y, long a, long ms, long flag) = 0;
};

// Shows a record by its display type: 1 and 2 as method 11 (at X, Y of
// the main window, or without a place when both are 0), 3 and 4 as
// method 12 (at X, Y) or method 10 (X and Y 0); other types, kinds below
// AD_KIND_SHOWN and an empty third address show nothing.
void ShowAdvertRecord(const AD_RECORD& record, long mainWindow, IAdvertControl& control);
