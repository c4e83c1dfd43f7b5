/*
 * Turns tables of key descriptors into theme lookups and writes the results straight into the
 * variables the descriptors point at.
 */
#include "odctrls/skin/SkinKeys.h"

#include <string>

#include "odctrls/ThemeLookups.h"

void ReadSkinKeys(const char* section, const SKIN_KEY* keys, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const SKIN_KEY& k = keys[i];
    switch (k.kind) {
      case SKIN_KEY::KEY_COLOR: {
        COLOR_REF* v = static_cast<COLOR_REF*>(k.value);
        *v = ODGetThemeColor(section, k.name, *v);
        break;
      }
      // The current number travels as a colour value and is cast back, so numbers and colours
      // share one lookup.
      case SKIN_KEY::KEY_NUMBER: {
        int* v = static_cast<int*>(k.value);
        *v = static_cast<int>(ODGetThemeColor(section, k.name, static_cast<COLOR_REF>(*v)));
        break;
      }
      case SKIN_KEY::KEY_STRING: {
        char* v = static_cast<char*>(k.value);
        const std::string current(v);  // the default must not alias the buffer
        ODGetThemeString(section, k.name, current.c_str(), v, k.size);
        break;
      }
      case SKIN_KEY::KEY_POINT:
        ODGetThemePoint(section, k.name, static_cast<PIXEL_POINT*>(k.value));
        break;
    }
  }
}

void LoadSkinSections(void (*getKeys)(std::vector<SKIN_SECTION>* out)) {
  // The table is built afresh for each load and then dropped; the values survive because its
  // entries point at class statics.
  std::vector<SKIN_SECTION> sections;
  getKeys(&sections);
  for (const SKIN_SECTION& s : sections) ReadSkinKeys(s.section, s.keys.data(), s.keys.size());
}
