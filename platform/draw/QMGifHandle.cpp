#include "platform/draw/QMGifHandle.h"

#include "platform/draw/QMGifApi.h"
#include "platform/draw/QMLibraryBinding.h"

namespace {

enum {
  kGetNextRawFrameData,
  kGetGlobalColorIndexData,
  kGetGlobalColorIndexTotal,
  kGetNextImage,
  kGetImageSize,
  kCloseGifHandle,
  kLoadGifFromMem,
  kLoadGifFile,
};

CQMLibraryBinding& Gif() {
  static CQMLibraryBinding binding(kQMGifLibrary, kQMGifExports, kQMGifExportCount, kQMGifRequired);
  return binding;
}

template <typename Fn>
Fn Export(int index) {
  return Gif().Get<Fn>(index);
}

}  // namespace

int QMLoadGifDll() { return Gif().Load(); }

CQMGifHandle::~CQMGifHandle() { Close(); }

int CQMGifHandle::LoadFile(const char* path) {
  Close();
  if (!path || !QMLoadGifDll()) return 3;
  m_hGif = Export<QMLoadGifFileFn>(kLoadGifFile)(path);
  return m_hGif ? 0 : 3;
}

int CQMGifHandle::LoadFromMem(const void* bytes, DWORD count, int flag) {
  Close();
  if (!bytes || !QMLoadGifDll()) return 3;
  m_hGif = Export<QMLoadGifFromMemFn>(kLoadGifFromMem)(bytes, count, flag);
  return m_hGif ? 0 : 3;
}

BOOL CQMGifHandle::GetImageSize(int* width, int* height, COLORREF* background) {
  if (!m_hGif) return FALSE;
  return Export<QMGetImageSizeFn>(kGetImageSize)(m_hGif, width, height, background);
}

int CQMGifHandle::GetGlobalColorIndexTotal(WORD* value) {
  if (!m_hGif) return 0;
  return Export<QMGetGlobalColorIndexTotalFn>(kGetGlobalColorIndexTotal)(m_hGif, value);
}

BOOL CQMGifHandle::GetGlobalColorIndexData(BYTE* buffer, DWORD bytes) {
  if (!m_hGif) return FALSE;
  return Export<QMGetGlobalColorIndexDataFn>(kGetGlobalColorIndexData)(m_hGif, buffer, bytes);
}

QMGifFrameRecord* CQMGifHandle::GetNextRawFrameData() {
  if (!m_hGif) return nullptr;
  return Export<QMGetNextRawFrameDataFn>(kGetNextRawFrameData)(m_hGif);
}

int CQMGifHandle::GetNextImage(int* x, int* y, int* width, int* height, HBITMAP* bitmap, int* transparent,
                               int* transparentIndex, HANDLE* eighth, int* further, int* delay) {
  if (!m_hGif) return 0;
  return Export<QMGetNextImageFn>(kGetNextImage)(m_hGif, x, y, width, height, bitmap, transparent,
                                                 transparentIndex, eighth, further, delay);
}

void CQMGifHandle::Close() {
  if (!m_hGif) return;
  Export<QMCloseGifHandleFn>(kCloseGifHandle)(m_hGif);
  m_hGif = nullptr;
}
