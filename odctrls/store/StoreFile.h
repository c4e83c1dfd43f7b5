// File access of the skin storage, behind a small interface so that the
// store, the cipher and the package reader stay free of system headers and
// can be driven by an in-memory file system in tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Longest path the storage accepts, as the system's path limit allows.
const size_t STORE_MAX_PATH = 259;

// One open file with a current position, in binary mode.
class IStoreFile {
 public:
  virtual ~IStoreFile() {}
  // Length of the file in bytes, -1 when it cannot be told.
  virtual int64_t Size() = 0;
  virtual bool Seek(int64_t offset) = 0;
  virtual int64_t Tell() = 0;
  // Bytes read or written at the current position (fewer on end of file or
  // error); the position moves past them.
  virtual size_t Read(void* buffer, size_t size) = 0;
  virtual size_t Write(const void* data, size_t size) = 0;
  // Cuts the file to the given length.
  virtual bool Truncate(int64_t size) = 0;
  // Writes buffered data out; false when that failed.
  virtual bool Flush() = 0;
};

class IStoreFileSystem {
 public:
  enum OpenMode {
    OPEN_READ,             // existing file, read only
    OPEN_READ_WRITE,        // existing file, read and write
    OPEN_READ_WRITE_CREATE,  // read and write, created empty when missing
  };
  virtual ~IStoreFileSystem() {}
  virtual std::unique_ptr<IStoreFile> Open(const char* path, OpenMode mode) = 0;
  virtual bool Exists(const char* path) = 0;
  // Renames a file to a name that is not taken.
  virtual bool Rename(const char* from, const char* to) = 0;
  // Puts the file "from" in place of "to", replacing it in one step.
  virtual bool Replace(const char* from, const char* to) = 0;
  virtual bool Remove(const char* path) = 0;
};

// The system's files.
IStoreFileSystem& DefaultStoreFileSystem();

// Reads a whole file of at most maxSize bytes; false when it cannot be
// opened, is larger, or a read falls short. With create, a missing file is
// created empty first.
bool ReadWholeFile(IStoreFileSystem& fs, const char* path, bool create, size_t maxSize,
                     std::vector<unsigned char>* out);

// Writes a file in one step: the bytes go to a temporary file beside it,
// which replaces the target only when every byte was written. On failure the
// target is left as it was and false is returned.
bool WriteFileSafely(IStoreFileSystem& fs, const char* path, const void* data, size_t size);

// Path of the settings file beside the running program: the program's own
// file name with the extension ".ini" (empty when it cannot be told).
std::string ProgramSettingsPath();

// Platform pieces (one file per system).
bool PlatformProgramPath(char* buffer, size_t size);
bool PlatformTruncate(void* stdioFile, int64_t size);
bool PlatformSeek(void* stdioFile, int64_t offset);
int64_t PlatformTell(void* stdioFile);

// The storage's own lock: a plain mutex with a scoped holder.
class CStoreLock {
 public:
  void Lock() { m_mutex.lock(); }
  void Unlock() { m_mutex.unlock(); }

 private:
  std::mutex m_mutex;
};

class CStoreLockHolder {
 public:
  explicit CStoreLockHolder(CStoreLock& lock) : m_lock(lock) { m_lock.Lock(); }
  ~CStoreLockHolder() { m_lock.Unlock(); }
  CStoreLockHolder(const CStoreLockHolder&) = delete;
  CStoreLockHolder& operator=(const CStoreLockHolder&) = delete;

 private:
  CStoreLock& m_lock;
};
