// The keys of the skin storage, as settings. Each has the shipped value as its
// default, so files enciphered with the shipped values always read; a
// deployment that wants other keys sets them in the settings file beside the
// program (the program's file name with ".ini", e.g. "VEKO.ini"):
//
//   [ODStore]
//   DefaultKey=...    ; the INI store's key when a load names none, 4 to 48 characters
//   FallbackKey=...   ; the cipher's key for an object never keyed, at least 4
//                     ; characters, of which the first 20 are used
//
// Whoever opens a skin reads the settings once into a CStoreKeys and hands the
// keys to the store (CQMIniFile, CQMRC6); the store itself never looks them
// up. A value out of range is refused with a log line and the value it had
// stays. Keys cannot hold ';' or begin or end with a space (the INI rules).
#pragma once

#include <string>

class IStoreFileSystem;

class CStoreKeys {
 public:
  static const char* const SHIPPED_DEFAULT_KEY;
  static const char* const SHIPPED_FALLBACK_KEY;
  static const char* const SECTION;

  // The shipped values.
  CStoreKeys();

  const std::string& DefaultKey() const { return m_defaultKey; }
  const std::string& FallbackKey() const { return m_fallbackKey; }

  // Takes the keys from a plain INI file; keys that the file lacks or holds
  // out of range keep their current values. Returns 1 when the file was read.
  int LoadFromFile(IStoreFileSystem& fs, const char* path);
  // The settings file beside the program, when there is one: 1 when it was
  // read, 0 when there is none or it could not be read.
  int LoadProgramSettings(IStoreFileSystem& fs);

  static bool IsValidDefaultKey(const std::string& key);
  static bool IsValidFallbackKey(const std::string& key);

 private:
  std::string m_defaultKey;
  std::string m_fallbackKey;
};
