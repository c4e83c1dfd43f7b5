#include "standins/codecvt/codecvt.h"

#include <string>
#include <vector>

namespace {

// src as UTF-16; invalid sequences come out as the system makes them.
std::wstring Widen(const char* src, int length, UINT codePage) {
  if (length == 0) return std::wstring();
  const int n = ::MultiByteToWideChar(codePage, 0, src, length, NULL, 0);
  if (n <= 0) return std::wstring();
  std::wstring wide((size_t)n, L'\0');
  ::MultiByteToWideChar(codePage, 0, src, length, &wide[0], n);
  return wide;
}

// Writes the characters of wide into dst, whole ones only, while they fit
// into room bytes; answers the bytes written.
int Narrow(const std::wstring& wide, UINT codePage, const char* defaultChar, char* dst, int room) {
  const bool noDefault = codePage == CP_UTF8 || codePage == CP_UTF7;
  int written = 0;
  char piece[16];
  for (size_t i = 0; i < wide.size();) {
    // A surrogate pair is one character.
    const int units = (wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
                       wide[i + 1] <= 0xDFFF)
                          ? 2
                          : 1;
    BOOL usedDefault = FALSE;
    int n = ::WideCharToMultiByte(codePage, 0, &wide[i], units, piece, sizeof(piece), noDefault ? NULL : defaultChar,
                                  noDefault ? NULL : &usedDefault);
    i += (size_t)units;
    if (n <= 0) continue;
    if (usedDefault) {
      // One default for one character, whatever the system made of it.
      n = lstrlenA(defaultChar);
      for (int k = 0; k < n; ++k) piece[k] = defaultChar[k];
    }
    if (written + n > room) break;
    for (int k = 0; k < n; ++k) dst[written + k] = piece[k];
    written += n;
  }
  return written;
}

}  // namespace

extern "C" LPSTR WINAPI TranStrCodePage(LPCSTR src, LPSTR dst, UINT srcCodePage, UINT dstCodePage, WORD defaultChar) {
  if (!src || !dst) return NULL;
  const int length = lstrlenA(src);
  char def[3] = {(char)(defaultChar & 0xFF), 0, 0};
  if (::IsDBCSLeadByteEx(dstCodePage, (BYTE)def[0]) && (defaultChar >> 8)) def[1] = (char)(defaultChar >> 8);
  if (!def[0]) def[0] = '_';
  // Work on a copy: src and dst may be the same buffer.
  const std::wstring wide = Widen(src, length, srcCodePage);
  const int n = Narrow(wide, dstCodePage, def, dst, length);
  dst[n] = '\0';
  return dst;
}

extern "C" int WINAPI TranCodePage(LPCSTR src, int srcLength, LPSTR dst, int dstSize, UINT srcCodePage,
                                   UINT dstCodePage) {
  if (!src || !dst || dstSize <= 0) return -1;
  if (srcLength < 0) srcLength = lstrlenA(src);
  const std::wstring wide = Widen(src, srcLength, srcCodePage);
  const int n = Narrow(wide, dstCodePage, "?", dst, dstSize - 1);
  dst[n] = '\0';
  return n;
}

extern "C" int WINAPI TranDatCodePage(LPVOID data, int length, UINT srcCodePage, UINT dstCodePage) {
  if (!data || length < 0) return -1;
  char* bytes = static_cast<char*>(data);
  const std::wstring wide = Widen(bytes, length, srcCodePage);
  return Narrow(wide, dstCodePage, "?", bytes, length);
}
