/*
 * Loads GIFs through the GIF library into the frame composer and renders composed frames as DIB
 * sections. A load opens a temporary handle, sizes the picture from it and adds the GIF as image
 * 0. HandleSource adapts the handle to the interface the composer reads from, and it lives only as
 * long as one AddImage call. GetFrameBitmap later draws from the images the composer holds.
 */
#include "platform/draw/QMGifImage.h"

#include <cstdlib>
#include <vector>

#include "platform/draw/BitmapHelpers.h"
#include "platform/draw/FileBytes.h"
#include "platform/draw/QMGifHandle.h"

namespace {

class TickClock : public IClock {
 public:
  // The tick count wraps to 0 after about 49.7 days of system uptime.
  uint32_t NowMs() override { return GetTickCount(); }
};

TickClock g_tickClock;

// An open handle of the GIF library as the composition reads it.
class HandleSource : public IGifSource {
 public:
  // The handle is borrowed and must outlive this object.
  explicit HandleSource(CQMGifHandle* handle) : m_handle(handle) {}
  bool GetImageSize(int32_t* width, int32_t* height, COLOR_REF* background) override {
    // Read into locals first, so the caller's variables stay untouched when the call fails.
    int w = 0, h = 0;
    COLORREF c = 0;
    if (!m_handle->GetImageSize(&w, &h, &c)) return false;
    *width = w;
    *height = h;
    *background = c;
    return true;
  }
  uint32_t GetGlobalColorIndexTotal(uint16_t* value) override {
    WORD v = 0;
    const int n = m_handle->GetGlobalColorIndexTotal(&v);
    *value = v;
    // A negative count becomes 0 here; cast directly it would turn into a huge unsigned number.
    return n > 0 ? static_cast<uint32_t>(n) : 0;
  }
  bool GetGlobalColorIndexData(uint8_t* rgb, uint32_t bytes) override {
    return m_handle->GetGlobalColorIndexData(rgb, bytes) != FALSE;
  }
  GIF_FRAME_RECORD* GetNextRawFrameData() override { return m_handle->GetNextRawFrameData(); }
  // The library allocates records and index rows with malloc from the same C runtime, so they must
  // go back through free, not delete.
  void FreeRawFrame(GIF_FRAME_RECORD* record) override { std::free(record); }
  void FreeIndices(uint8_t* indices) override { std::free(indices); }
  uint32_t TakePalette(void* palette, uint32_t count, uint8_t* rgb) override {
    PALETTEENTRY entries[256];
    const UINT got = count ? GetPaletteEntries(static_cast<HPALETTE>(palette), 0, count, entries) : 0;
    // The palette is used up even when count is 0 or no entry could be read, so the caller must
    // not touch it afterwards.
    DeleteObject(static_cast<HGDIOBJ>(palette));
    for (UINT i = 0; i < got && i < 256; ++i) {
      // Entries are packed as three bytes without the flags byte: entry 2 lands in rgb[6] to
      // rgb[8].
      rgb[i * 3] = entries[i].peRed;
      rgb[i * 3 + 1] = entries[i].peGreen;
      rgb[i * 3 + 2] = entries[i].peBlue;
    }
    return got;
  }
  uint32_t GetSystemPalette(uint8_t* rgb) override {
    PALETTEENTRY entries[256];
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    UINT got = GetSystemPaletteEntries(screen, 0, 256, entries);
    ReleaseDC(nullptr, screen);
    // A screen without a palette: the default palette stands for it.
    if (got == 0) got = GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 256, entries);
    // Only the triples read are written; the stock palette yields 20 colours, leaving rgb
    // unchanged from byte 60 on.
    for (UINT i = 0; i < got && i < 256; ++i) {
      rgb[i * 3] = entries[i].peRed;
      rgb[i * 3 + 1] = entries[i].peGreen;
      rgb[i * 3 + 2] = entries[i].peBlue;
    }
    return got;
  }

 private:
  CQMGifHandle* m_handle;
};

}  // namespace

CQMGifImage::CQMGifImage() : CGifComposer(&g_tickClock) {}

CQMGifImage::~CQMGifImage() {}

int CQMGifImage::LoadFile(const char* path, int flag) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, 0, 0, &bytes)) return 0;
  return LoadFromMem(bytes.data(), static_cast<DWORD>(bytes.size()), flag);
}

// The current picture stays as it was until the GIF has opened and given its size, since Init runs
// only after both.
int CQMGifImage::LoadFromMem(const void* bytes, DWORD count, int flag) {
  CQMGifHandle handle;
  if (handle.LoadFromMem(bytes, count, flag) != 0) return 0;
  int w = 0, h = 0;
  COLORREF background = 0;
  if (!handle.GetImageSize(&w, &h, &background)) return 0;
  Init(w, h);
  return AddImage(0, &handle, 0, 0);
}

int CQMGifImage::AddImage(int index, CQMGifHandle* handle, int x, int y) {
  if (!handle) return 0;
  HandleSource source(handle);
  return CGifComposer::AddImage(index, &source, x, y);
}

HBITMAP CQMGifImage::GetFrameBitmap(int image, int frame) {
  // The sign is tested before the cast, because a negative index would become a very large size_t.
  if (frame < 0 || image < 0 || static_cast<size_t>(image) >= m_images.size()) return nullptr;
  if (m_images[static_cast<size_t>(image)]->nFrameCount == 0) return nullptr;
  void* bits = nullptr;
  // The 16-bit depth has to match the uint16_t pixels ComposeUpTo writes. The pixel memory belongs
  // to the section and goes away with it.
  HBITMAP section = CreateDIBSectionBpp(m_nWidth, m_nHeight, 16, &bits);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    return nullptr;
  }
  ComposeUpTo(static_cast<uint16_t*>(bits), image, frame);
  return section;
}
