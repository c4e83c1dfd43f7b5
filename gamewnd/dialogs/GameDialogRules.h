// The rules of the call set-up panel, the config dialog and the exit
// dialog that need no window: the options written into a call request, the
// sound-scheme list and the record the config dialog writes, and the exit
// dialog's count-down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SETTINGS_RECORD;

// ---- call set-up
enum {
  CALL_WIN_RESTRICTION_OFFSET = 12,  // body offset of box 1004's answer
  CALL_KONG_PERMISSION_OFFSET = 16,  // body offset of box 1003's answer
  CALL_REQUEST_MIN_SIZE = 8 + 20,    // header and the body up to both fields
};
// Writes 1 or 0 for each box into the GM_CALL request (header first) of
// size bytes; false, writing nothing, when the request is too short.
bool WriteCallChoices(uint8_t* request, size_t size, bool winRestriction, bool kongPermission);

// ---- config: the sound schemes ".\Sound\Sound%02d.ini", n = 0 to 31
enum { SOUND_SCHEME_COUNT = 32, SOUND_SCHEME_NAME_MAX = 30 };
class ISchemeNames {
 public:
  // The [config] name of scheme n (empty when the file or key is missing).
  virtual std::string SchemeName(int n) = 0;

 protected:
  ~ISchemeNames() {}
};
struct SCHEME_ITEM {
  std::string name;  // at most SOUND_SCHEME_NAME_MAX bytes, cut on a character boundary
  int nScheme;       // the item data
};
// The list in scheme order; *selected is the item of scheme `language`,
// -1 when none has it.
std::vector<SCHEME_ITEM> BuildSchemeList(ISchemeNames* names, uint32_t language, int* selected);
// The path of scheme n's file.
std::string SchemeFilePath(int n);

// What the config dialog's controls hold when OK is pressed.
struct CONFIG_CHOICES {
  int nScheme;      // the selected item's data, -1 when nothing is selected
  int nListenMode;  // radio index of the group 1022
  int nShowItemTip;
  int nShowFlash;
};
// The radio index the record's listen mode shows: 1 for 1, else 0.
int ListenModeRadio(uint32_t listenMode);
// OK: the choices go into the record (Language only when an item is selected).
void ApplyConfigChoices(const CONFIG_CHOICES& choices, SETTINGS_RECORD* record);

// ---- exit: the seconds left, counted down once a second
class CExitCountdown {
 public:
  // From seconds when above 0, else from 10.
  explicit CExitCountdown(int seconds) : m_nLeft(seconds > 0 ? seconds : 10) {}
  int Left() const { return m_nLeft; }
  // One tick: true with the seconds now left, or false when they were
  // already 0 (the dialog ends with IDCANCEL).
  bool Tick() {
    if (m_nLeft < 1) return false;
    --m_nLeft;
    return true;
  }

 private:
  int m_nLeft;
};
