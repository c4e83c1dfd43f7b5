// The help window's addresses: the local help page (at a fan's anchor) and
// the link to the game's site. Portable: no Windows header.
#pragma once

#include <string>

// "file://" + the program folder + "/help/index.html", and "#fan_%03d"
// unless fan is -1 (the index).
std::string HelpPageAddress(const char* programFolder, int fan);

// The link's address: one set by the table (SetTitle) first, then the
// language file's "MahJong" entry of section "URL", then the resource
// module's string.
std::string HelpLinkAddress(const std::string& setByTable, const std::string& languageFile,
                            const std::string& resourceString);
