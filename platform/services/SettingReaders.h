// The small readers of registry and INI values the framework uses, over two
// small interfaces so that the rules are the same on both builds (the
// Windows side, QMResource.h, binds them to the registry and the profile
// functions). Every read is bounded: a value is cut to its reader's width on
// a character boundary, and a registry value longer than its width counts
// as absent.
#pragma once

#include "framework/afxport.h"
#include "framework/afxstr.h"

class IIniSource {
 public:
  virtual ~IIniSource() {}
  // The value of section/key in file, or def when absent, into
  // out[0 .. size - 1], NUL-terminated; answers its length.
  virtual int GetString(const char* section, const char* key, const char* def, char* out, int size,
                        const char* file) const = 0;
};

class IRegistrySource {
 public:
  virtual ~IRegistrySource() {}
  // The string value under HKEY_CURRENT_USER\keyPath into out[0 .. size - 1],
  // NUL-terminated; false when the key or value is missing, is not a
  // string, or does not fit.
  virtual bool GetString(const char* keyPath, const char* valueName, char* out, int size) const = 0;
};

// An INI source over the profile-rule reader (base/ProfileReader.h).
class CProfileIniSource : public IIniSource {
 public:
  int GetString(const char* section, const char* key, const char* def, char* out, int size,
                const char* file) const override;
};

// Widths of the readers, in bytes with the terminating NUL.
const int READER_COLOR_WIDTH = 64;
const int READER_REG_WIDTH = 1024;
const int READER_LANG_STRING_WIDTH = 1024;
const int READER_LANG_URL_WIDTH = 256;

// The platform's shared registry key and its language file.
#define SHARE_REG_KEY "Software\\Quillmarsh\\Game\\share"
#define LANG_FILE_NAME "LangRsc.ini"

// A colour value: empty gives def; one character its digit value (0 for a
// non-digit); without a comma a number (hexadecimal after "0x") read as
// 0xRRGGBB; with commas decimal red, green, blue, missing ones 0.
COLORREF ParseIniColor(const char* value, COLORREF def);
COLORREF ReadIniColor(const IIniSource& ini, const char* section, const char* key, COLORREF def,
                        const char* file);
// Two comma-separated integers into pair: x always, y only after a comma;
// an empty or missing value leaves the pair as it is.
void ReadIniPair(const IIniSource& ini, const char* section, const char* key, POINT* pair, const char* file);
// A string value under HKEY_CURRENT_USER, or def (NULL: empty).
CString ReadRegString(const IRegistrySource& reg, const char* keyPath, const char* valueName, const char* def);
// Key "%d" of section "String" of LangRsc.ini in the folder the shared key's
// "Path" names; empty when any of them is missing.
CString ReadLangString(const IIniSource& ini, const IRegistrySource& reg, int id);
// Key of section "URL" of LangRsc.ini in folder; empty when missing.
CString ReadLangURL(const IIniSource& ini, const char* folder, const char* key);

// The byte index of the last occurrence of pattern that starts at or before
// start (start -1 or past the end: the last character) and lies within the
// text, or -1. Only character starts count, the first character never does;
// an empty text or pattern gives -1.
int QMStrRStr(const char* text, const char* pattern, int start);
