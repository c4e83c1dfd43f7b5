// Class-wide skin values read from one section by a table of keys. Each key
// is read with its current value as the default, so a reloaded skin that
// lacks a key keeps the value it had.
#pragma once

#include <cstddef>
#include <vector>

#include "odctrls/ODSkinValue.h"

struct ODSkinKey {
  enum Kind {
    kColor,   // ODColorRef, read as a colour
    kNumber,  // int, read as a colour (a plain decimal gives the number)
    kString,  // char[size]
    kPoint,   // ODPoint, unchanged when the key is absent
  };
  const char* name;
  Kind kind;
  void* value;
  int size;
};

// The keys of one section, in reading order.
struct ODSkinSection {
  const char* section;
  std::vector<ODSkinKey> keys;
};

// Reads every section a class lists, in order.
void ODLoadSkinSections(void (*getKeys)(std::vector<ODSkinSection>* out));

// Reads the keys in table order.
void ODReadSkinKeys(const char* section, const ODSkinKey* keys, size_t count);

template <size_t N>
void ODReadSkinKeys(const char* section, const ODSkinKey (&keys)[N]) {
  ODReadSkinKeys(section, keys, N);
}

// Table entries.
inline ODSkinKey ODColorKey(const char* name, ODColorRef* value) { return {name, ODSkinKey::kColor, value, 0}; }
inline ODSkinKey ODNumberKey(const char* name, int* value) { return {name, ODSkinKey::kNumber, value, 0}; }
template <size_t N>
ODSkinKey ODStringKey(const char* name, char (&value)[N]) {
  return {name, ODSkinKey::kString, value, static_cast<int>(N)};
}
inline ODSkinKey ODPointKey(const char* name, ODPoint* value) { return {name, ODSkinKey::kPoint, value, 0}; }
