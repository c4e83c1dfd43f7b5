/*
 * Forwards calls on one open GIF to functions bound at run time from the GIF library. The load
 * methods close any open GIF, make sure the library is bound and then keep the handle it returns.
 * The readers pass that handle on and test it alone, because it is set only after binding has
 * succeeded.
 */
#include "platform/draw/QMGifHandle.h"

#include "platform/draw/QMGifApi.h"
#include "platform/draw/LibraryBinding.h"

namespace {

// Positions in GIF_EXPORTS, so both must keep the same order: GIF_LOAD_GIF_FILE is 7, where the
// array has "LoadGifFile". A shifted entry would call one function through another's signature.
enum {
  GIF_GET_NEXT_RAW_FRAME_DATA,
  GIF_GET_GLOBAL_COLOR_INDEX_DATA,
  GIF_GET_GLOBAL_COLOR_INDEX_TOTAL,
  GIF_GET_NEXT_IMAGE,
  GIF_GET_IMAGE_SIZE,
  GIF_CLOSE_GIF_HANDLE,
  GIF_LOAD_GIF_FROM_MEM,
  GIF_LOAD_GIF_FILE,
};

// Built on the first call and shared by all handles, so the library is bound once for the process.
CLibraryBinding& Gif() {
  static CLibraryBinding binding(GIF_LIBRARY, GIF_EXPORTS, GIF_EXPORT_COUNT, GIF_REQUIRED);
  return binding;
}

// Nothing checks Fn against index; the caller has to pair them correctly.
template <typename Fn>
Fn Export(int index) {
  return Gif().Get<Fn>(index);
}

}  // namespace

int QMLoadGifDll() { return Gif().Load(); }

CQMGifHandle::~CQMGifHandle() { Close(); }

// Closing comes first, so a failed load, even with a null path, leaves the object empty rather
// than on the old GIF.
int CQMGifHandle::LoadFile(const char* path) {
  Close();
  if (!path || !QMLoadGifDll()) return 3;
  m_hGif = Export<LoadGifFileFn>(GIF_LOAD_GIF_FILE)(path);
  return m_hGif ? 0 : 3;
}

int CQMGifHandle::LoadFromMem(const void* bytes, DWORD count, int flag) {
  Close();
  if (!bytes || !QMLoadGifDll()) return 3;
  m_hGif = Export<LoadGifFromMemFn>(GIF_LOAD_GIF_FROM_MEM)(bytes, count, flag);
  return m_hGif ? 0 : 3;
}

BOOL CQMGifHandle::GetImageSize(int* width, int* height, COLORREF* background) {
  if (!m_hGif) return FALSE;
  return Export<GetImageSizeFn>(GIF_GET_IMAGE_SIZE)(m_hGif, width, height, background);
}

int CQMGifHandle::GetGlobalColorIndexTotal(WORD* value) {
  if (!m_hGif) return 0;
  return Export<GetGlobalColorIndexTotalFn>(GIF_GET_GLOBAL_COLOR_INDEX_TOTAL)(m_hGif, value);
}

BOOL CQMGifHandle::GetGlobalColorIndexData(BYTE* buffer, DWORD bytes) {
  if (!m_hGif) return FALSE;
  return Export<GetGlobalColorIndexDataFn>(GIF_GET_GLOBAL_COLOR_INDEX_DATA)(m_hGif, buffer, bytes);
}

GIF_FRAME_RECORD* CQMGifHandle::GetNextRawFrameData() {
  if (!m_hGif) return nullptr;
  return Export<GetNextRawFrameDataFn>(GIF_GET_NEXT_RAW_FRAME_DATA)(m_hGif);
}

int CQMGifHandle::GetNextImage(int* x, int* y, int* width, int* height, HBITMAP* bitmap, int* transparent,
                               int* transparentIndex, HANDLE* eighth, int* further, int* delay) {
  if (!m_hGif) return 0;
  return Export<GetNextImageFn>(GIF_GET_NEXT_IMAGE)(m_hGif, x, y, width, height, bitmap, transparent,
                                                 transparentIndex, eighth, further, delay);
}

void CQMGifHandle::Close() {
  if (!m_hGif) return;
  Export<CloseGifHandleFn>(GIF_CLOSE_GIF_HANDLE)(m_hGif);
  // Cleared so that a second Close, or the destructor after it, does nothing.
  m_hGif = nullptr;
}
