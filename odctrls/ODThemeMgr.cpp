/*
 * Turns ids and skin descriptions into bitmaps, cursors and animated images, and supplies the
 * Windows side of the theme host. GetImage and GetCursor choose their source by m_mode: nonzero
 * takes a resource from the mapped module, zero looks up an entry name in the skin and decodes
 * that entry's bytes from the package. LoadSkinImage sits on top, parsing a description and either
 * passing on a file name or fetching the bitmap through GetImage.
 */
#include "odctrls/ODThemeMgr.h"

#include <cstring>
#include <vector>

#include "base/ByteOrder.h"
#include "framework/afxwin.h"
#include "odctrls/draw/ODAnimImage.h"
#include "platform/draw/QMImageDecode.h"
#include "platform/draw/QMPath.h"

// ---- System pieces -----------------------------------------------------------

void* CThemeHostWin32::LoadResourceModule(const char* path) {
  // Only the module's resources are used: it is mapped as data, never run.
  return LoadLibraryExA(path, NULL, LOAD_LIBRARY_AS_DATAFILE);
}

void CThemeHostWin32::FreeResourceModule(void* module) {
  if (module) FreeLibrary(static_cast<HMODULE>(module));
}

void CThemeHostWin32::ShowMessage(const char* text) { AfxMessageBox(text, MB_ICONHAND); }

std::string CThemeHostWin32::ProgramFolder() {
  char folder[MAX_PATH];
  if (!QMGetModuleDir(folder)) return std::string();
  // The backslash is added here because ComposeResourcePath joins folder and file name without
  // inserting one.
  return std::string(folder) + "\\";
}

// ---- Cursor bytes ------------------------------------------------------------

HCURSOR CursorFromFileBytes(const unsigned char* data, size_t size) {
  // A .cur file: a 6-byte directory header (0, 2, count), 16-byte entries,
  // each naming its hot spot and where its image lies.
  if (!data || size < 6 + 16) return NULL;
  if (LoadLE16(data) != 0 || LoadLE16(data + 2) != 2 || LoadLE16(data + 4) == 0) return NULL;
  // Only the first directory entry is read, whatever the count says.
  const unsigned char* entry = data + 6;
  const uint16_t hotX = LoadLE16(entry + 4);
  const uint16_t hotY = LoadLE16(entry + 6);
  const uint32_t bytes = LoadLE32(entry + 8), offset = LoadLE32(entry + 12);
  // Subtracting avoids a 32-bit sum that could wrap: with size 100, offset 90 and bytes
  // 0xFFFFFFF0, the sum would come out as 74 and pass. The offset is tested first, so the
  // subtraction itself cannot go below zero.
  if (bytes < 40 || offset > size || bytes > size - offset) return NULL;
  // The resource form: the hot spot, then the image.
  std::vector<unsigned char> res(4 + bytes);
  // With FALSE for the icon flag, CreateIconFromResourceEx expects the hot spot ahead of the
  // image: 5,7 becomes the bytes 05 00 07 00.
  StoreLE16(res.data(), hotX);
  StoreLE16(res.data() + 2, hotY);
  std::memcpy(res.data() + 4, data + offset, bytes);
  return reinterpret_cast<HCURSOR>(
      CreateIconFromResourceEx(res.data(), static_cast<DWORD>(res.size()), FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR));
}

// ---- The manager ---------------------------------------------------------------

CODThemeMgr::CODThemeMgr() : CThemeCore(nullptr) { SetHost(&m_systemHost); }

// The given host is used again by the destructor's Unload, so it has to outlive this object.
CODThemeMgr::CODThemeMgr(IThemeHost* host) : CThemeCore(host) {}

CODThemeMgr::~CODThemeMgr() {
  // The host may be this object's own: unload while it still exists.
  Unload();
}

// The cast is unchecked: the current theme object must be a CODThemeMgr. With none current the
// result is null.
CODThemeMgr* CODThemeMgr::Instance() { return static_cast<CODThemeMgr*>(CThemeCore::Current()); }

HBITMAP CODThemeMgr::GetImage(int id, const char* type) {
  if (!type) return NULL;
  if (m_mode != 0) {
    HMODULE module = static_cast<HMODULE>(m_module);
    if (!module) return NULL;
    // An integer resource name holds 16 bits, so the id is masked: 0x10005 asks for resource 5.
    LPCSTR name = MAKEINTRESOURCEA(id & 0xFFFF);
    HBITMAP bmp = LoadImageFromResourceOrFile(module, name, type, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
    // When nothing loads under the given type, the same id is tried as an ordinary bitmap
    // resource.
    if (!bmp) bmp = static_cast<HBITMAP>(LoadImageA(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    return bmp;
  }
  char entry[260];
  // In a package the type plays no part beyond the null check: the key always starts with QMImage.
  if (!GetPackageEntryName("QMImage", id, entry, sizeof entry)) return NULL;
  return LoadPackageImage(entry);
}

HBITMAP CODThemeMgr::LoadPackageImage(const char* name) {
  std::vector<unsigned char> data;
  if (!ReadPackageEntry(name, &data)) return NULL;
  return DecodeImageBytes(data.data(), static_cast<DWORD>(data.size()));
}

HCURSOR CODThemeMgr::GetCursor(int id) {
  if (m_mode != 0) {
    HMODULE module = static_cast<HMODULE>(m_module);
    if (!module) return NULL;
    // Zero sizes together with LR_DEFAULTSIZE give the system's cursor size, not the size stored
    // in the resource.
    return static_cast<HCURSOR>(LoadImageA(module, MAKEINTRESOURCEA(id & 0xFFFF), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  }
  char entry[260];
  if (!GetPackageEntryName("Cursor", id, entry, sizeof entry)) return NULL;
  return LoadPackageCursor(entry);
}

HCURSOR CODThemeMgr::LoadPackageCursor(const char* name) {
  std::vector<unsigned char> data;
  if (!ReadPackageEntry(name, &data)) return NULL;
  return CursorFromFileBytes(data.data(), data.size());
}

void CODThemeMgr::LoadSkinImage(const char* desc, CODAnimImage* image) {
  SKIN_DESC s;
  if (!image || !ParseSkinDesc(desc, &s)) return;
  if (s.type == 1) {
    image->LoadFromFile(s.source);
    return;
  }
  // For "0,120,-1,4" this fetches image 120 and passes on key rule -1 and 4 cells, with 1 row, 1
  // frame per row and delay 0 from the defaults.
  HBITMAP bmp = GetImage(s.id, "QMImage");
  if (!bmp) return;
  CBitmap bitmap;
  // GetImage leaves the bitmap to its caller; attaching it lets DeleteObject below free it once
  // the image has been loaded.
  bitmap.Attach(bmp);
  image->LoadFromBitmap(&bitmap, s.keyRule, s.cells, s.rows, s.framesPerRow, s.delay, FALSE);
  bitmap.DeleteObject();
}
