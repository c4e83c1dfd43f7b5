/*
 * Carries out the dialogs' window-free work: it writes the call options into a request, builds the
 * list of named sound schemes and copies the settings choices into a record.
 */
#include "gamewnd/dialogs/GameDialogRules.h"

#include <cstdio>

#include "base/ByteOrder.h"
#include "base/GbkText.h"
#include "client/GameProtocol.h"

bool WriteCallChoices(uint8_t* request, size_t size, bool winRestriction, bool kongPermission) {
  if (!request || size < CALL_REQUEST_MIN_SIZE) return false;
  // The offsets count from the body, after the 8-byte header: the two values fill bytes 20 to 23
  // and 24 to 27, exactly the 28-byte minimum.
  StoreLE32(request + 8 + CALL_WIN_RESTRICTION_OFFSET, winRestriction ? 1 : 0);
  StoreLE32(request + 8 + CALL_KONG_PERMISSION_OFFSET, kongPermission ? 1 : 0);
  return true;
}

std::vector<SCHEME_ITEM> BuildSchemeList(ISchemeNames* names, uint32_t language, int* selected) {
  std::vector<SCHEME_ITEM> items;
  *selected = -1;
  for (int n = 0; n < SOUND_SCHEME_COUNT; ++n) {
    std::string name = names->SchemeName(n);
    name.resize(GbkFit(name.data(), name.size(), SOUND_SCHEME_NAME_MAX));
    if (name.empty()) continue;
    // Taken before the push, so it is the item's position: with schemes 0, 2 and 5 named, language
    // 5 selects 2.
    if ((uint32_t)n == language) *selected = (int)items.size();
    items.push_back({name, n});
  }
  return items;
}

std::string SchemeFilePath(int n) {
  char path[32];
  // Scheme 7 gives .\Sound\Sound07.ini. The leading dot keeps the profile lookup in the current
  // folder instead of the Windows folder.
  std::snprintf(path, sizeof path, ".\\Sound\\Sound%02d.ini", n);
  return path;
}

int ListenModeRadio(uint32_t listenMode) { return listenMode == 1 ? 1 : 0; }

void ApplyConfigChoices(const CONFIG_CHOICES& choices, SETTINGS_RECORD* record) {
  if (choices.nScheme >= 0) record->Language = (uint32_t)choices.nScheme;
  record->ListenMode = (uint32_t)choices.nListenMode;
  record->ShowItemTip = (uint32_t)choices.nShowItemTip;
  record->ShowFlash = (uint32_t)choices.nShowFlash;
}
