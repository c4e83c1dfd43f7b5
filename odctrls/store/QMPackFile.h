// A package file ("QMS" file) of named entries: a header, then entries one
// after the other, each a data block that may be compressed plus an optional
// second block. Every size and offset read from the file is checked against
// the file before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "odctrls/store/StoreFile.h"

// Reads size bytes at offset (-1: the current position); a size of 0 reads
// the whole file from its start. False when the bytes do not all lie in the
// file, exceed STORE_MAX_BLOCK, or cannot be read.
bool QMReadFileBlock(IStoreFile* file, int64_t size, int64_t offset, std::vector<unsigned char>* out);
// True when all bytes were written at offset (-1: the current position).
bool QMWriteFileBlock(IStoreFile* file, const void* data, size_t size, int64_t offset);

class CQMPackFile {
 public:
  static constexpr uint32_t VERSION_OLD = 1;
  static constexpr uint32_t VERSION_CURRENT = 0x101;
  static constexpr int TITLE_SIZE = 128;
  static constexpr int HEADER_SIZE = 144;     // magic, title, version, date
  static constexpr int OLD_HEADER_SIZE = 136;  // without the date
  static constexpr int ENTRY_HEADER_SIZE = 276;
  static constexpr int NAME_BYTES = 260;
  // More entries than any skin holds; a scan stops there.
  static constexpr size_t MAX_ENTRIES = 65536;

  struct EntryRecord {
    char name[NAME_BYTES];
    int64_t offset;  // of the entry's header
    int deleted;
  };

  CQMPackFile();
  explicit CQMPackFile(IStoreFileSystem& fs);
  virtual ~CQMPackFile();
  CQMPackFile(const CQMPackFile&) = delete;
  CQMPackFile& operator=(const CQMPackFile&) = delete;

  // 1 opened, 0 failed. A read-only open never creates, restores or cuts a
  // file. A writable open of a missing package restores "<path>.bak" when
  // there is one, or else creates the file; it cuts off a damaged tail.
  int Open(const char* path, int writable);
  // Reads the first live entry of that name (case ignored). 1 found and
  // read; 0 otherwise, with nothing handed out.
  int ReadEntry(const char* name, std::vector<unsigned char>* data, std::vector<unsigned char>* data2 = nullptr);
  void Reset();
  // Writes the 144 header bytes at offset 0 of the given file, or of the
  // package's own file when none is given (refused when read-only).
  int WriteHeader(IStoreFile* file);

  const std::vector<EntryRecord>& GetEntries() const { return m_entries; }
  int IsReadOnly() const { return m_readOnly; }
  int IsOpen() const { return m_file != nullptr; }
  uint32_t GetVersion() const { return m_version; }
  const char* GetTitle() const { return m_title; }
  double GetDate() const { return m_date; }
  const std::string& GetPath() const { return m_path; }

 private:
  int ReadHeader();
  int ScanEntries();
  void SetDateNow();

  IStoreFileSystem& m_fs;
  std::unique_ptr<IStoreFile> m_file;
  std::string m_path;
  char m_magic[4];
  char m_title[TITLE_SIZE];
  uint32_t m_version;
  double m_date;
  int m_readOnly;
  std::vector<EntryRecord> m_entries;
};
