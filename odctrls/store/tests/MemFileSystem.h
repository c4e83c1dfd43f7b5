// Files in memory for the storage tests and fuzz targets, with switches that
// make writes or the final replace fail.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "odctrls/store/StoreFile.h"

// Maps each path to a shared byte buffer. A handle shares that buffer rather than copying it, so
// writes show at once under the path, and a buffer stays alive while a handle holds it, even after
// its path is removed or replaced.
class MemFileSystem : public IStoreFileSystem {
 public:
  typedef std::vector<unsigned char> Bytes;

  // Writes take no bytes while this is set, though opening, creating and truncating still work, so
  // WriteFileSafely with data to write fails after its temporary file exists.
  bool failWrites = false;
  bool failReplace = false;
  // Files that open for reading only, as for a user without write access.
  std::set<std::string> readOnly;

  // Puts a new buffer under the path; handles already open keep the old one.
  void Put(const std::string& path, const Bytes& bytes) { m_files[path] = std::make_shared<Bytes>(bytes); }
  void Put(const std::string& path, const std::string& text) { Put(path, Bytes(text.begin(), text.end())); }
  bool Has(const std::string& path) const { return m_files.count(path) != 0; }
  Bytes Get(const std::string& path) const {
    auto it = m_files.find(path);
    return it == m_files.end() ? Bytes() : *it->second;
  }
  size_t Count() const { return m_files.size(); }
  // The live bytes of a file, seen by every handle open on it.
  Bytes* Live(const std::string& path) { return m_files.count(path) ? m_files[path].get() : nullptr; }

  std::unique_ptr<IStoreFile> Open(const char* path, OpenMode mode) override {
    // Tested before the lookup, so a listed path can be neither written nor created.
    if (mode != OPEN_READ && readOnly.count(path)) return nullptr;
    auto it = m_files.find(path);
    if (it == m_files.end()) {
      if (mode != OPEN_READ_WRITE_CREATE) return nullptr;
      it = m_files.emplace(path, std::make_shared<Bytes>()).first;
    }
    return std::unique_ptr<IStoreFile>(new File(it->second, mode != OPEN_READ, this));
  }
  bool Exists(const char* path) override { return Has(path); }
  bool Rename(const char* from, const char* to) override {
    if (!Has(from) || Has(to)) return false;
    m_files[to] = m_files[from];
    m_files.erase(from);
    return true;
  }
  bool Replace(const char* from, const char* to) override {
    if (failReplace || !Has(from)) return false;
    m_files[to] = m_files[from];
    m_files.erase(from);
    return true;
  }
  bool Remove(const char* path) override { return m_files.erase(path) != 0; }

 private:
  class File : public IStoreFile {
   public:
    File(std::shared_ptr<Bytes> bytes, bool writable, MemFileSystem* fs) : m_bytes(bytes), m_writable(writable), m_fs(fs) {}
    int64_t Size() override { return static_cast<int64_t>(m_bytes->size()); }
    bool Seek(int64_t offset) override {
      if (offset < 0) return false;
      // A position past the end is allowed: Read then gives 0 and Write fills the gap.
      m_pos = static_cast<size_t>(offset);
      return true;
    }
    int64_t Tell() override { return static_cast<int64_t>(m_pos); }
    size_t Read(void* buffer, size_t size) override {
      // Without this test the subtraction below would wrap for a position past the end.
      if (m_pos >= m_bytes->size()) return 0;
      size_t n = std::min(size, m_bytes->size() - m_pos);
      std::memcpy(buffer, m_bytes->data() + m_pos, n);
      m_pos += n;
      return n;
    }
    size_t Write(const void* data, size_t size) override {
      if (!m_writable || m_fs->failWrites) return 0;
      // resize fills a gap with zeros: two bytes written at position 10 of a 4-byte file give 12
      // bytes, of which 4 to 9 are 0.
      if (m_pos + size > m_bytes->size()) m_bytes->resize(m_pos + size);
      std::memcpy(m_bytes->data() + m_pos, data, size);
      m_pos += size;
      return size;
    }
    bool Truncate(int64_t size) override {
      if (!m_writable) return false;
      // The position stays where it was, so a writer seeks before writing on.
      m_bytes->resize(static_cast<size_t>(size));
      return true;
    }
    bool Flush() override { return true; }

   private:
    std::shared_ptr<Bytes> m_bytes;
    bool m_writable;
    // Not owned; the file system must outlive its handles.
    MemFileSystem* m_fs;
    size_t m_pos = 0;
  };

  std::map<std::string, std::shared_ptr<Bytes>> m_files;
};
