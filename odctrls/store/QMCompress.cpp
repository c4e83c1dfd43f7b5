#include "odctrls/store/QMCompress.h"

#include <atomic>
#include <mutex>

#include "base/LogFile.h"

namespace {

enum BindState { kUntried = 0, kBound = 1, kFailed = 2 };

struct Binding {
  std::mutex lock;
  std::atomic<int> state{kUntried};
  QMZipCompressFn compress = nullptr;
  QMZipUncompressFn uncompress = nullptr;
};

Binding& TheBinding() {
  static Binding binding;
  return binding;
}

}  // namespace

int QMLoadCompressDll() {
  Binding& b = TheBinding();
  int state = b.state;
  if (state != kUntried) return state == kBound;
  std::lock_guard<std::mutex> hold(b.lock);
  if (b.state == kUntried) {
    QMZipCompressFn compress = nullptr;
    QMZipUncompressFn uncompress = nullptr;
    if (QMPlatformBindCompress(&compress, &uncompress) && compress && uncompress) {
      b.compress = compress;
      b.uncompress = uncompress;
      b.state = kBound;
    } else {
      g_LogFile.Log("【QMLoadCompressDll】无法载入QMCompress.dll或其导出函数");
      b.state = kFailed;
    }
  }
  return b.state == kBound;
}

void QMSetCompressFunctions(QMZipCompressFn compress, QMZipUncompressFn uncompress) {
  Binding& b = TheBinding();
  std::lock_guard<std::mutex> hold(b.lock);
  b.compress = compress;
  b.uncompress = uncompress;
  b.state = compress && uncompress ? kBound : kFailed;
}

void QMResetCompressBinding() {
  Binding& b = TheBinding();
  std::lock_guard<std::mutex> hold(b.lock);
  b.compress = nullptr;
  b.uncompress = nullptr;
  b.state = kUntried;
}

bool QMUncompressBuffer(const unsigned char* block, size_t length, std::vector<unsigned char>* out) {
  out->clear();
  if (!block || length < 4 || length - 4 > static_cast<size_t>(0x7FFFFFFF)) {
    g_LogFile.Log("【QMUncompressBuffer】压缩块不足4字节");
    return false;
  }
  size_t raw = static_cast<size_t>(block[0]) | static_cast<size_t>(block[1]) << 8 |
               static_cast<size_t>(block[2]) << 16 | static_cast<size_t>(block[3]) << 24;
  if (raw == 0 || raw > kQMMaxBlockSize) {
    g_LogFile.Log("【QMUncompressBuffer】原始长度%lu超出范围", static_cast<unsigned long>(raw));
    return false;
  }
  if (!QMLoadCompressDll()) return false;
  QMZipUncompressFn uncompress = TheBinding().uncompress;
  out->resize(raw);
  int written = uncompress(out->data(), static_cast<int>(raw), block + 4, static_cast<int>(length - 4));
  if (written <= 0 || static_cast<size_t>(written) > raw) {
    g_LogFile.Log("【QMUncompressBuffer】解压失败");
    out->clear();
    return false;
  }
  out->resize(static_cast<size_t>(written));
  return true;
}
