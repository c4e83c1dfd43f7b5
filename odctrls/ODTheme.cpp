/*
 * Forwards skin lookups to whichever theme object CODThemeCore::Current() returns at the time of
 * the call. With none, a colour falls back to its default, while the string and point calls return
 * 0 and leave their output untouched.
 */
#include "odctrls/ODTheme.h"

#include "odctrls/ODThemeCore.h"

ODColorRef ODGetThemeColor(const char* section, const char* key, ODColorRef def) {
  CODThemeCore* theme = CODThemeCore::Current();
  return theme ? theme->GetColor(section, key, def) : def;
}

int ODGetThemeString(const char* section, const char* key, const char* def, char* buffer, int size) {
  CODThemeCore* theme = CODThemeCore::Current();
  return theme ? theme->GetString(section, key, def, buffer, size) : 0;
}

int ODGetThemePoint(const char* section, const char* key, ODPoint* point) {
  CODThemeCore* theme = CODThemeCore::Current();
  return theme ? theme->GetPoint(section, key, point) : 0;
}
