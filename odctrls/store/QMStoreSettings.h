// The keys of the skin storage as settings. Each has the shipped value as its
// default, so files enciphered with the shipped values always read; a
// deployment that wants other keys sets them in the settings file beside the
// program (the program's file name with ".ini", e.g. "VEKO.ini"):
//
//   [ODStore]
//   DefaultKey=...    ; the INI store's key when a load names none, 4 to 48 characters
//   FallbackKey=...   ; the cipher's key for an object never keyed, at least 4
//                     ; characters, of which the first 20 are used
//
// The file is read once, on first use of a key. A value out of range is
// refused with a log line and the shipped value stays. Keys cannot hold ';'
// or begin or end with a space (the INI rules).
#pragma once

#include <string>

class IQMFileSystem;

class CQMStoreSettings {
 public:
  static const char* const kShippedDefaultKey;
  static const char* const kShippedFallbackKey;
  static const char* const kSection;

  static std::string DefaultKey();
  static std::string FallbackKey();

  // Takes the keys from a plain INI file; keys that the file lacks or holds
  // out of range keep their current values. Returns 1 when the file was read.
  static int LoadFromFile(IQMFileSystem& fs, const char* path);
  // Back to the shipped values; the settings file is read again on next use.
  static void Reset();

  static bool IsValidDefaultKey(const std::string& key);
  static bool IsValidFallbackKey(const std::string& key);
};
