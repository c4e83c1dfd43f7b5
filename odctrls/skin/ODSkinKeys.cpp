/*
 * Walks tables of typed keys and lets the theme calls overwrite each target in place, picking the
 * call and the pointer cast by kind.
 */
#include "odctrls/skin/ODSkinKeys.h"

#include <string>

#include "odctrls/ODTheme.h"

void ODReadSkinKeys(const char* section, const ODSkinKey* keys, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ODSkinKey& k = keys[i];
    switch (k.kind) {
      case ODSkinKey::kColor: {
        // The cast is unchecked: kind has to match what value really points to, which the typed
        // table-entry helpers ensure.
        ODColorRef* v = static_cast<ODColorRef*>(k.value);
        *v = ODGetThemeColor(section, k.name, *v);
        break;
      }
      case ODSkinKey::kNumber: {
        int* v = static_cast<int*>(k.value);
        *v = static_cast<int>(ODGetThemeColor(section, k.name, static_cast<ODColorRef>(*v)));
        break;
      }
      case ODSkinKey::kString: {
        char* v = static_cast<char*>(k.value);
        const std::string current(v);  // the default must not alias the buffer
        ODGetThemeString(section, k.name, current.c_str(), v, k.size);
        break;
      }
      // No separate default is passed, as the call works on the point itself.
      case ODSkinKey::kPoint:
        ODGetThemePoint(section, k.name, static_cast<ODPoint*>(k.value));
        break;
    }
  }
}

void ODLoadSkinSections(void (*getKeys)(std::vector<ODSkinSection>* out)) {
  std::vector<ODSkinSection> sections;
  getKeys(&sections);
  // A key listed twice is read twice, the later read starting from the earlier result.
  for (const ODSkinSection& s : sections) ODReadSkinKeys(s.section, s.keys.data(), s.keys.size());
}
