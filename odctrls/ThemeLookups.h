// The skin lookups every control class reads its section through, over the
// current theme manager. Portable: the image and cursor lookups are in
// odctrls/ODCtrl.h.
#pragma once

#include "odctrls/SkinValue.h"

// Colour (or number) value; the default for a missing or empty value.
COLOR_REF ODGetThemeColor(const char* section, const char* key, COLOR_REF def);
// String value, cut to the buffer; with no default and no value the buffer is
// left as it is and 0 is returned. Characters copied.
int ODGetThemeString(const char* section, const char* key, const char* def, char* buffer, int size);
// Point value: 1 when present (the point is set), else 0 (left as it was).
int ODGetThemePoint(const char* section, const char* key, PIXEL_POINT* point);
