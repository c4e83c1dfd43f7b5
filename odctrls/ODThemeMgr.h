// The theme manager: the loaded skin (CThemeCore) with its images, cursors
// and skin images, from the resource module or from the package. The
// library's one instance is made during static initialisation (ODCtrl.cpp).
#pragma once

#include <windows.h>

#include "odctrls/ThemeCore.h"

class CODAnimImage;

// The system pieces: the resource module is mapped for its resources only,
// from the full path it is given; messages are the library's stop boxes.
class CThemeHostWin32 : public IThemeHost {
 public:
  void* LoadResourceModule(const char* path) override;
  void FreeResourceModule(void* module) override;
  void ShowMessage(const char* text) override;
  std::string ProgramFolder() override;
};

class CODThemeMgr : public CThemeCore {
 public:
  CODThemeMgr();
  explicit CODThemeMgr(IThemeHost* host);
  ~CODThemeMgr() override;

  // A new bitmap (the caller deletes it) of that id and resource type
  // ("QMImage", "GIF"), or none.
  HBITMAP GetImage(int id, const char* type);
  // A new cursor (the caller destroys it), or none.
  HCURSOR GetCursor(int id);
  // Loads a skin-image description into the image; an empty or malformed
  // description leaves it untouched.
  void LoadSkinImage(const char* desc, CODAnimImage* image);
  HBITMAP LoadPackageImage(const char* name);
  HCURSOR LoadPackageCursor(const char* name);

  static CODThemeMgr* Instance();

 private:
  CThemeHostWin32 m_systemHost;
};

// A cursor from the bytes of a .cur file, made in memory; none when the
// bytes are not a cursor file.
HCURSOR CursorFromFileBytes(const unsigned char* data, size_t size);
