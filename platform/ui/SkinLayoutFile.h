// The dialog layout file as the skinned dialogs read it: the file the
// framework's paths name, through the private-profile functions, with the
// picture folder beside it.
#pragma once

#include <windows.h>

#include <string>

#include "platform/ui/SkinLayout.h"

class CSkinLayoutFile : public ISkinLayoutSource {
 public:
  std::string ReadString(const char* section, const char* key) const override;
  // The colour of key by the lookup (the platform's colour rule), or the
  // default when no section has a value.
  COLORREF ReadColor(const char* dialogSection, const char* key, SkinLookup lookup, COLORREF defaultColor) const;
};

// The path of a picture named in the layout file: the image folder and the
// name as it stands.
std::string SkinPicturePath(const std::string& name);
