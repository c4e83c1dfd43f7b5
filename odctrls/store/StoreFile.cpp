/*
 * Implements the storage's file interface on C runtime files and builds the two whole-file helpers
 * on top of it. Open hands out a CStdioStoreFile that owns its FILE and closes it when destroyed.
 * ReadWholeFile and WriteFileSafely work only through the interface, so they run on whichever file
 * system is passed in. A write goes to a file beside the target first, and the target is touched
 * only by the final Replace.
 */
#include "odctrls/store/StoreFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/GbkText.h"
#include "base/port.h"

namespace {

// A C runtime file.
class CStdioStoreFile : public IStoreFile {
 public:
  explicit CStdioStoreFile(FILE* f) : m_file(f) {}
  ~CStdioStoreFile() override { std::fclose(m_file); }

  // Measures by moving to the end and back, so the position is unchanged on success.
  int64_t Size() override {
    int64_t here = PlatformTell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0) return -1;
    int64_t size = PlatformTell(m_file);
    if (!PlatformSeek(m_file, here)) return -1;
    return size;
  }
  bool Seek(int64_t offset) override { return offset >= 0 && PlatformSeek(m_file, offset); }
  int64_t Tell() override { return PlatformTell(m_file); }
  size_t Read(void* buffer, size_t size) override {
    // A switch between writing and reading needs a positioning call between.
    PlatformSeek(m_file, PlatformTell(m_file));
    return std::fread(buffer, 1, size, m_file);
  }
  size_t Write(const void* data, size_t size) override {
    PlatformSeek(m_file, PlatformTell(m_file));
    return std::fwrite(data, 1, size, m_file);
  }
  // The buffer must be written out before the cut, or bytes still waiting in it would reach the
  // file afterwards.
  bool Truncate(int64_t size) override {
    return size >= 0 && std::fflush(m_file) == 0 && PlatformTruncate(m_file, size);
  }
  bool Flush() override { return std::fflush(m_file) == 0; }

 private:
  FILE* m_file;
};

class CStdioStoreFileSystem : public IStoreFileSystem {
 public:
  std::unique_ptr<IStoreFile> Open(const char* path, OpenMode mode) override {
    if (!path || !*path || std::strlen(path) > STORE_MAX_PATH) return nullptr;
    FILE* f = nullptr;
    switch (mode) {
      case OPEN_READ:
        f = std::fopen(path, "rb");
        break;
      case OPEN_READ_WRITE:
        f = std::fopen(path, "r+b");
        break;
      case OPEN_READ_WRITE_CREATE:
        // "w+b" empties a file that exists, so it is tried only after "r+b" has failed.
        f = std::fopen(path, "r+b");
        if (!f) f = std::fopen(path, "w+b");
        break;
    }
    if (!f) return nullptr;
    return std::unique_ptr<IStoreFile>(new CStdioStoreFile(f));
  }
  bool Exists(const char* path) override {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::fclose(f);
    return true;
  }
  bool Rename(const char* from, const char* to) override {
    // On POSIX rename replaces an existing target without asking, hence the test first.
    return !Exists(to) && std::rename(from, to) == 0;
  }
  bool Replace(const char* from, const char* to) override { return PortReplaceFile(from, to); }
  bool Remove(const char* path) override { return std::remove(path) == 0; }
};

}  // namespace

IStoreFileSystem& DefaultStoreFileSystem() {
  static CStdioStoreFileSystem fs;
  return fs;
}

bool ReadWholeFile(IStoreFileSystem& fs, const char* path, bool create, size_t maxSize,
                     std::vector<unsigned char>* out) {
  out->clear();
  if (!path) return false;
  // Reading needs no write access: only a missing file is created, so that a
  // file the user may only read still loads.
  std::unique_ptr<IStoreFile> file = fs.Open(path, IStoreFileSystem::OPEN_READ);
  if (!file && create && !fs.Exists(path)) file = fs.Open(path, IStoreFileSystem::OPEN_READ_WRITE_CREATE);
  if (!file) return false;
  int64_t size = file->Size();
  // The sign is tested before the cast, since -1 as unsigned would be a huge size; a file of
  // exactly maxSize bytes still passes.
  if (size < 0 || static_cast<uint64_t>(size) > maxSize || !file->Seek(0)) return false;
  out->resize(static_cast<size_t>(size));
  if (size > 0 && file->Read(out->data(), out->size()) != out->size()) {
    out->clear();
    return false;
  }
  return true;
}

bool WriteFileSafely(IStoreFileSystem& fs, const char* path, const void* data, size_t size) {
  if (!path || !*path) return false;
  std::string temp = std::string(path) + ".new";
  // The suffix adds four characters, so a target path over 255 is refused.
  if (temp.size() > STORE_MAX_PATH) return false;
  bool written = false;
  {
    // This scope closes the temporary file before Replace, since Windows by default refuses to
    // move a file that is open.
    std::unique_ptr<IStoreFile> file = fs.Open(temp.c_str(), IStoreFileSystem::OPEN_READ_WRITE_CREATE);
    if (!file) return false;
    // Without the cut, a leftover temporary of 100 bytes would keep its last 60 behind 40 new
    // ones. Flush comes last because a full disk may show only when buffered bytes go out.
    written = file->Truncate(0) && file->Seek(0) && (size == 0 || file->Write(data, size) == size) &&
              file->Flush();
  }
  if (written && fs.Replace(temp.c_str(), path)) return true;
  fs.Remove(temp.c_str());
  return false;
}

std::string ProgramSettingsPath() {
  char buffer[STORE_MAX_PATH + 1];
  if (!PlatformProgramPath(buffer, sizeof buffer)) return std::string();
  std::string path(buffer);
  // The name starts behind the last separator that is a character of its own.
  const char* back = GbkFindLastChar(path.data(), path.size(), '\\');
  const char* forward = GbkFindLastChar(path.data(), path.size(), '/');
  const char* name = std::max(back ? back + 1 : path.data(), forward ? forward + 1 : path.data());
  // Searching from the name on ignores dots in folders: "/opt/app.d/tool" becomes
  // "/opt/app.d/tool.ini", and "/opt/VEKO.exe" becomes "/opt/VEKO.ini".
  const char* dot = GbkFindLastChar(name, path.size() - static_cast<size_t>(name - path.data()), '.');
  if (dot) path.resize(static_cast<size_t>(dot - path.data()));
  path += ".ini";
  return path.size() > STORE_MAX_PATH ? std::string() : path;
}
