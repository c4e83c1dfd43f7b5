// Class-wide skin values read from one section by a table of keys. Each key
// is read with its current value as the default, so a reloaded skin that
// lacks a key keeps the value it had.
#pragma once

#include <cstddef>
#include <vector>

#include "odctrls/SkinValue.h"

struct SKIN_KEY {
  enum Kind {
    KEY_COLOR,   // COLOR_REF, read as a colour
    KEY_NUMBER,  // int, read as a colour (a plain decimal gives the number)
    KEY_STRING,  // char[size]
    KEY_POINT,   // PIXEL_POINT, unchanged when the key is absent
  };
  const char* name;
  Kind kind;
  void* value;
  int size;
};

// The keys of one section, in reading order.
struct SKIN_SECTION {
  const char* section;
  std::vector<SKIN_KEY> keys;
};

// Reads every section a class lists, in order.
void LoadSkinSections(void (*getKeys)(std::vector<SKIN_SECTION>* out));

// Reads the keys in table order.
void ReadSkinKeys(const char* section, const SKIN_KEY* keys, size_t count);

template <size_t N>
void ReadSkinKeys(const char* section, const SKIN_KEY (&keys)[N]) {
  ReadSkinKeys(section, keys, N);
}

// Table entries.
inline SKIN_KEY ColorKey(const char* name, COLOR_REF* value) { return {name, SKIN_KEY::KEY_COLOR, value, 0}; }
inline SKIN_KEY NumberKey(const char* name, int* value) { return {name, SKIN_KEY::KEY_NUMBER, value, 0}; }
template <size_t N>
SKIN_KEY StringKey(const char* name, char (&value)[N]) {
  return {name, SKIN_KEY::KEY_STRING, value, static_cast<int>(N)};
}
inline SKIN_KEY PIXEL_POINTKey(const char* name, PIXEL_POINT* value) { return {name, SKIN_KEY::KEY_POINT, value, 0}; }
