// Where a generated theme's pictures lie on the build machine: the
// program's names are code page 936, the files there are named in UTF-8.
#pragma once

#include <iconv.h>

#include <string>

#include "client/ThemeManifest.h"

inline std::string GbkToUtf8(const std::string& gbk) {
  iconv_t cd = iconv_open("UTF-8", "GBK");
  std::string out(gbk.size() * 3 + 4, '\0');
  char* in = const_cast<char*>(gbk.data());
  char* o = &out[0];
  size_t inLeft = gbk.size(), outLeft = out.size();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// The file of a picture of the theme "default" under the folder `dir`.
inline std::string ThemeFile(const std::string& dir, const ThemeImageDef& d, bool large) {
  std::string p = GbkToUtf8(ThemeImagePath(d, "default", large));
  for (char& c : p)
    if (c == '\\') c = '/';
  return dir + "/" + p;
}
