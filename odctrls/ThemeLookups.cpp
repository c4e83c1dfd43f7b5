/*
 * Passes each skin lookup to the current theme manager, fetched afresh per call. While there is no
 * manager, a colour falls back to the caller's default, and strings and points return 0 with the
 * output untouched.
 */
#include "odctrls/ThemeLookups.h"

#include "odctrls/ThemeCore.h"

COLOR_REF ODGetThemeColor(const char* section, const char* key, COLOR_REF def) {
  CThemeCore* theme = CThemeCore::Current();
  return theme ? theme->GetColor(section, key, def) : def;
}

int ODGetThemeString(const char* section, const char* key, const char* def, char* buffer, int size) {
  CThemeCore* theme = CThemeCore::Current();
  return theme ? theme->GetString(section, key, def, buffer, size) : 0;
}

int ODGetThemePoint(const char* section, const char* key, PIXEL_POINT* point) {
  CThemeCore* theme = CThemeCore::Current();
  return theme ? theme->GetPoint(section, key, point) : 0;
}
