/*
 * Expands length-prefixed compressed blocks through two function pointers held in one process-wide
 * binding. QMUncompressBuffer checks the header, has QMLoadCompressDll bind on first use, and
 * copies the result out only on full success. SetCompressFunctions and ResetCompressBinding change
 * the same binding under its lock.
 */
#include "odctrls/store/QMCompress.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>

#include "base/ByteOrder.h"
#include "base/InflateLimit.h"
#include "base/LogFile.h"

namespace {

enum BindState { BIND_UNTRIED = 0, BIND_BOUND = 1, BIND_FAILED = 2 };

struct Binding {
  std::mutex lock;
  std::atomic<int> state{BIND_UNTRIED};
  ZipCompressFn compress = nullptr;
  ZipUncompressFn uncompress = nullptr;
};

// A function-local static is built on first use, so callers running during static initialization
// find it ready.
Binding& TheBinding() {
  static Binding binding;
  return binding;
}

}  // namespace

int QMLoadCompressDll() {
  Binding& b = TheBinding();
  // Once the state is settled, this read answers without the lock.
  int state = b.state;
  if (state != BIND_UNTRIED) return state == BIND_BOUND;
  std::lock_guard<std::mutex> hold(b.lock);
  // Checked again under the lock, as another thread may have bound the library while this one
  // waited.
  if (b.state == BIND_UNTRIED) {
    ZipCompressFn compress = nullptr;
    ZipUncompressFn uncompress = nullptr;
    if (PlatformBindCompress(&compress, &uncompress) && compress && uncompress) {
      b.compress = compress;
      b.uncompress = uncompress;
      // Stored after both pointers, so a thread that sees BIND_BOUND without the lock also sees
      // them.
      b.state = BIND_BOUND;
    } else {
      g_LogFile.Log("【QMLoadCompressDll】无法载入QMCompress.dll或其导出函数");
      b.state = BIND_FAILED;
    }
  }
  return b.state == BIND_BOUND;
}

void SetCompressFunctions(ZipCompressFn compress, ZipUncompressFn uncompress) {
  Binding& b = TheBinding();
  std::lock_guard<std::mutex> hold(b.lock);
  b.compress = compress;
  b.uncompress = uncompress;
  b.state = compress && uncompress ? BIND_BOUND : BIND_FAILED;
}

void ResetCompressBinding() {
  Binding& b = TheBinding();
  std::lock_guard<std::mutex> hold(b.lock);
  b.compress = nullptr;
  b.uncompress = nullptr;
  b.state = BIND_UNTRIED;
}

bool QMUncompressBuffer(const unsigned char* block, size_t length, std::vector<unsigned char>* out) {
  out->clear();
  // The upper bound keeps the stream length within the int that the codec takes.
  if (!block || length < 4 || length - 4 > static_cast<size_t>(0x7FFFFFFF)) {
    g_LogFile.Log("【QMUncompressBuffer】压缩块不足4字节");
    return false;
  }
  size_t raw = LoadLE32(block);
  if (raw == 0 || raw > STORE_MAX_BLOCK) {
    g_LogFile.Log("【QMUncompressBuffer】原始长度%lu超出范围", static_cast<unsigned long>(raw));
    return false;
  }
  // Refuses a stated size the stream cannot reach before any memory is taken for it.
  if (raw > InflateLimit(length - 4)) {
    g_LogFile.Log("【QMUncompressBuffer】原始长度%lu超出压缩数据所能解出的长度", static_cast<unsigned long>(raw));
    return false;
  }
  if (!QMLoadCompressDll()) return false;
  ZipUncompressFn uncompress = TheBinding().uncompress;
  // Expanded into a buffer that is not cleared first, one byte longer than
  // stated so that a stream going on past the stated size is seen: only a
  // stream that ends exactly at the stated size is taken.
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[raw + 1]);
  if (!buffer) {
    g_LogFile.Log("【QMUncompressBuffer】内存不足");
    return false;
  }
  int written = uncompress(buffer.get(), static_cast<int>(raw + 1), block + 4, static_cast<int>(length - 4));
  // For a stated size of 100 the buffer holds 101 bytes; a result of 101 means the stream goes on,
  // and 99 that it ended early. Both fail.
  if (written <= 0 || static_cast<size_t>(written) != raw) {
    g_LogFile.Log("【QMUncompressBuffer】解压失败");
    return false;
  }
  out->assign(buffer.get(), buffer.get() + raw);
  return true;
}
