/*
 * Puts together the help page's file address and picks the first non-empty link address.
 */
#include "gamewnd/HelpAddress.h"

#include <cstdio>

std::string HelpPageAddress(const char* programFolder, int fan) {
  std::string address = "file://";
  address += programFolder ? programFolder : "";
  address += "/help/index.html";
  if (fan != -1) {
    char anchor[32];
    // Fan 7 gives "#fan_007"; a number above 999 is written in full, and the buffer holds any int.
    std::snprintf(anchor, sizeof anchor, "#fan_%03d", fan);
    address += anchor;
  }
  return address;
}

std::string HelpLinkAddress(const std::string& setByTable, const std::string& languageFile,
                            const std::string& resourceString) {
  if (!setByTable.empty()) return setByTable;
  if (!languageFile.empty()) return languageFile;
  return resourceString;
}
