/*
 * Implements the file interfaces on C runtime streams and builds whole-file reading and writing on
 * them. QMReadWholeFile and QMWriteFileSafely use only the file system passed in, so another
 * implementation can take the place of the default one. Opened files are held by unique_ptr, and
 * destroying the object closes the stream.
 */
#include "odctrls/store/QMFile.h"

#include <cstdio>
#include <cstring>

#include "base/port.h"

namespace {

// A C runtime file.
class CQMStdioFile : public IQMFile {
 public:
  // Takes ownership of an open stream; null is not allowed, since the destructor closes it
  // unconditionally.
  explicit CQMStdioFile(FILE* f) : m_file(f) {}
  ~CQMStdioFile() override { std::fclose(m_file); }

  // Measures by seeking to the end and then returns to the old position, so a caller's reading or
  // writing goes on where it was. Any failed step gives -1.
  int64_t Size() override {
    int64_t here = QMPlatformTell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    int64_t size = QMPlatformTell(m_file);
    if (!QMPlatformSeek(m_file, here)) return -1;
    return size;
  }
  bool Seek(int64_t offset) override { return offset >= 0 && QMPlatformSeek(m_file, offset); }
  int64_t Tell() override { return QMPlatformTell(m_file); }
  size_t Read(void* buffer, size_t size) override {
    // A switch between writing and reading needs a positioning call between.
    QMPlatformSeek(m_file, QMPlatformTell(m_file));
    return std::fread(buffer, 1, size, m_file);
  }
  size_t Write(const void* data, size_t size) override {
    QMPlatformSeek(m_file, QMPlatformTell(m_file));
    return std::fwrite(data, 1, size, m_file);
  }
  bool Truncate(int64_t size) override {
    // Buffered bytes are written out before the cut; flushed later, they could make the file grow
    // again.
    return size >= 0 && std::fflush(m_file) == 0 && QMPlatformTruncate(m_file, size);
  }
  bool Flush() override { return std::fflush(m_file) == 0; }

 private:
  FILE* m_file;
};

class CQMStdioFileSystem : public IQMFileSystem {
 public:
  std::unique_ptr<IQMFile> Open(const char* path, OpenMode mode) override {
    if (!path || !*path || std::strlen(path) > kQMMaxPath) return nullptr;
    FILE* f = nullptr;
    switch (mode) {
      case kOpenRead:
        f = std::fopen(path, "rb");
        break;
      case kOpenReadWrite:
        f = std::fopen(path, "r+b");
        break;
      case kOpenReadWriteCreate:
        f = std::fopen(path, "r+b");
        // "w+b" empties an existing file, so it is tried only after "r+b" has failed.
        if (!f) f = std::fopen(path, "w+b");
        break;
    }
    if (!f) return nullptr;
    return std::unique_ptr<IQMFile>(new CQMStdioFile(f));
  }
  bool Exists(const char* path) override {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::fclose(f);
    return true;
  }
  bool Rename(const char* from, const char* to) override {
    // The C library may overwrite an existing target on some systems, hence the check first.
    // Replace is the call that overwrites.
    return !Exists(to) && std::rename(from, to) == 0;
  }
  bool Replace(const char* from, const char* to) override { return PortReplaceFile(from, to); }
  bool Remove(const char* path) override { return std::remove(path) == 0; }
};

}  // namespace

IQMFileSystem& QMDefaultFileSystem() {
  static CQMStdioFileSystem fs;
  return fs;
}

bool QMReadWholeFile(IQMFileSystem& fs, const char* path, bool create, size_t maxSize,
                     std::vector<unsigned char>* out) {
  out->clear();
  if (!path) return false;
  // Reading needs no write access: only a missing file is created, so that a
  // file the user may only read still loads.
  std::unique_ptr<IQMFile> file = fs.Open(path, IQMFileSystem::kOpenRead);
  if (!file && create && !fs.Exists(path)) file = fs.Open(path, IQMFileSystem::kOpenReadWriteCreate);
  if (!file) return false;
  int64_t size = file->Size();
  // The limit is tested before the resize, so an oversized file costs no memory.
  if (size < 0 || static_cast<uint64_t>(size) > maxSize || !file->Seek(0)) return false;
  out->resize(static_cast<size_t>(size));
  // A short read counts as failure and leaves the output empty, never partly filled.
  if (size > 0 && file->Read(out->data(), out->size()) != out->size()) {
    out->clear();
    return false;
  }
  return true;
}

// Writes a neighbouring ".new" file and then puts it in place of the target, so a failed write
// leaves the old content intact.
bool QMWriteFileSafely(IQMFileSystem& fs, const char* path, const void* data, size_t size) {
  if (!path || !*path) return false;
  std::string temp = std::string(path) + ".new";
  if (temp.size() > kQMMaxPath) return false;
  bool written = false;
  {
    // The inner scope closes the file before Replace, as Windows does not normally let an open
    // file be renamed.
    std::unique_ptr<IQMFile> file = fs.Open(temp.c_str(), IQMFileSystem::kOpenReadWriteCreate);
    if (!file) return false;
    // The open mode keeps the content of a leftover ".new" file, so it is cut to zero first; a
    // longer old tail would otherwise survive.
    written = file->Truncate(0) && file->Seek(0) && (size == 0 || file->Write(data, size) == size) &&
              file->Flush();
  }
  if (written && fs.Replace(temp.c_str(), path)) return true;
  fs.Remove(temp.c_str());
  return false;
}

std::string QMProgramSettingsPath() {
  char buffer[kQMMaxPath + 1];
  if (!QMPlatformProgramPath(buffer, sizeof buffer)) return std::string();
  std::string path(buffer);
  size_t slash = path.find_last_of("\\/");
  size_t dot = path.find_last_of('.');
  // Only a dot after the last separator starts an extension: "C:\App\prog.exe" gives
  // "C:\App\prog.ini", while "C:\my.app\prog" keeps its folder and gains ".ini".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  path += ".ini";
  return path.size() > kQMMaxPath ? std::string() : path;
}
