/*
 * Opens a package file, lists its entries and reads their blocks on request. Open finds or creates
 * the file and hands over to ReadHeader, which checks the fixed header and lets ScanEntries walk
 * from entry to entry, filling m_entries. ReadEntry looks a name up in that list and returns to
 * the file at the recorded offset. m_readOnly decides whether the package's own header may be
 * written and a broken tail cut off. A failed Open ends in Reset, so no file stays open.
 */
#include "odctrls/store/QMPackFile.h"

#include <cstring>
#include <ctime>

#include "base/ByteOrder.h"
#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/port.h"
#include "odctrls/store/QMCompress.h"

namespace {

const char PACK_MAGIC[4] = {'Q', 'M', 'S', 0};

int32_t GetInt32(const unsigned char* p) { return static_cast<int32_t>(LoadLE32(p)); }

// The fields of an entry header that say where its blocks lie.
struct EntryHeader {
  int deleted;
  char name[CQMPackFile::NAME_BYTES];
  int64_t size;
  int compressed;
  int64_t size2;
};

// The name fills bytes 1 to 260, and bytes 261 to 263 are skipped. Its last byte is forced to 0 so
// that it can be used as a C string. A negative second size counts as no second block.
void ParseEntryHeader(const unsigned char* h, EntryHeader* e) {
  e->deleted = h[0] != 0;
  std::memcpy(e->name, h + 1, sizeof e->name);
  e->name[sizeof e->name - 1] = 0;
  e->size = GetInt32(h + 264);
  e->compressed = LoadLE32(h + 268) != 0;
  e->size2 = GetInt32(h + 272);
  if (e->size2 < 0) e->size2 = 0;
}

}  // namespace

bool QMReadFileBlock(IStoreFile* file, int64_t size, int64_t offset, std::vector<unsigned char>* out) {
  out->clear();
  if (!file || size < 0) return false;
  int64_t fileSize = file->Size();
  if (fileSize < 0) return false;
  // Since 0 means the whole file, a caller with a size taken from the file must rule out 0 first,
  // as ReadEntry does for both blocks.
  if (size == 0) {
    size = fileSize;
    offset = 0;
  }
  if (offset == -1) offset = file->Tell();
  // Compares size with what is left, as offset + size could overflow: in a 100-byte file, 20 bytes
  // at 90 are refused because only 10 remain. Checking before the resize keeps a bad size from
  // allocating memory.
  if (offset < 0 || offset > fileSize || size > fileSize - offset || static_cast<uint64_t>(size) > STORE_MAX_BLOCK)
    return false;
  if (!file->Seek(offset)) return false;
  out->resize(static_cast<size_t>(size));
  if (size > 0 && file->Read(out->data(), out->size()) != out->size()) {
    out->clear();
    return false;
  }
  return true;
}

bool QMWriteFileBlock(IStoreFile* file, const void* data, size_t size, int64_t offset) {
  if (!file || (!data && size > 0)) return false;
  if (offset != -1 && !file->Seek(offset)) return false;
  return size == 0 || file->Write(data, size) == size;
}

CQMPackFile::CQMPackFile() : CQMPackFile(DefaultStoreFileSystem()) {}

CQMPackFile::CQMPackFile(IStoreFileSystem& fs) : m_fs(fs) { Reset(); }

CQMPackFile::~CQMPackFile() { Reset(); }

void CQMPackFile::Reset() {
  m_file.reset();
  m_path.clear();
  m_entries.clear();
  std::memcpy(m_magic, PACK_MAGIC, sizeof m_magic);
  std::memset(m_title, 0, sizeof m_title);
  std::strcpy(m_title, "未命名");
  m_version = VERSION_CURRENT;
  m_date = 0;
  m_readOnly = 1;
}

// Counts in UTC, with the time of day as the fraction: 43200 seconds, noon on 1 January 1970,
// gives 25569.5.
void CQMPackFile::SetDateNow() {
  // OLE Automation date: days since 30 December 1899, 25569 days before 1970.
  m_date = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
}

int CQMPackFile::Open(const char* path, int writable) {
  Reset();
  if (!path || !*path) return 0;
  if (std::strlen(path) > STORE_MAX_PATH) {
    g_LogFile.Log("【CQMPackFile::Open】路径过长");
    return 0;
  }
  m_path = path;
  std::unique_ptr<IStoreFile> file =
      m_fs.Open(path, writable ? IStoreFileSystem::OPEN_READ_WRITE : IStoreFileSystem::OPEN_READ);
  // The backup is tried before the file is created; otherwise a new empty file would take the name
  // and the backup would be passed over.
  if (!file && writable) {
    std::string backup = m_path + ".bak";
    if (backup.size() <= STORE_MAX_PATH && m_fs.Exists(backup.c_str()) && m_fs.Rename(backup.c_str(), path)) {
      g_LogFile.Log("【CQMPackFile::Open】已用备份文件%s恢复", backup.c_str());
      file = m_fs.Open(path, IStoreFileSystem::OPEN_READ_WRITE);
    }
    if (!file) file = m_fs.Open(path, IStoreFileSystem::OPEN_READ_WRITE_CREATE);
  }
  if (!file) {
    g_LogFile.Log("【CQMPackFile::Open】无法打开%s", path);
    Reset();
    return 0;
  }
  m_file = std::move(file);
  m_readOnly = writable ? 0 : 1;
  return ReadHeader();
}

int CQMPackFile::ReadHeader() {
  int64_t size = m_file->Size();
  if (size < 0) {
    Reset();
    return 0;
  }
  if (size == 0) {
    // A new package gets a fresh header; a read-only one stays as it is.
    SetDateNow();
    // After a read-only open WriteHeader has no target and returns 0, so an empty file is refused.
    if (WriteHeader(nullptr)) return 1;
    g_LogFile.Log("【CQMPackFile::ReadHeader】空文件%s", m_path.c_str());
    Reset();
    return 0;
  }
  std::vector<unsigned char> head;
  if (!QMReadFileBlock(m_file.get(), OLD_HEADER_SIZE, 0, &head) || std::memcmp(head.data(), PACK_MAGIC, 4) != 0) {
    g_LogFile.Log("【CQMPackFile::ReadHeader】%s不是包文件", m_path.c_str());
    Reset();
    return 0;
  }
  std::memcpy(m_title, head.data() + 4, sizeof m_title);
  m_title[sizeof m_title - 1] = 0;
  m_version = LoadLE32(head.data() + 132);
  // The old header has no date, so the current time stands in. The package turns read-only even
  // after a writable open, because the 144 bytes of WriteHeader would run past its 136 bytes into
  // the first entry.
  if (m_version == VERSION_OLD) {
    SetDateNow();
    m_readOnly = 1;
  } else if (m_version == VERSION_CURRENT) {
    std::vector<unsigned char> date;
    if (!QMReadFileBlock(m_file.get(), 8, OLD_HEADER_SIZE, &date)) {
      Reset();
      return 0;
    }
    std::memcpy(&m_date, date.data(), sizeof m_date);
  } else {
    g_LogFile.Log("【CQMPackFile::ReadHeader】未知版本%u", static_cast<unsigned>(m_version));
    Reset();
    return 0;
  }
  int64_t reserved = m_version == VERSION_OLD ? OLD_HEADER_SIZE : HEADER_SIZE;
  if (size <= reserved) return 1;  // no reserved byte: no entries
  if (ScanEntries()) return 1;
  Reset();
  return 0;
}

int CQMPackFile::ScanEntries() {
  const int64_t length = m_file->Size();
  // One reserved byte follows the header, so the first entry starts at 137 or 145.
  int64_t pos = (m_version == VERSION_OLD ? OLD_HEADER_SIZE : HEADER_SIZE) + 1;
  if (length < 0 || !m_file->Seek(pos)) return 0;
  bool capped = false;
  for (;;) {
    if (m_entries.size() >= MAX_ENTRIES) {
      g_LogFile.Log("【CQMPackFile::ScanEntries】条目超过%lu个，其余不读",
                    static_cast<unsigned long>(MAX_ENTRIES));
      capped = true;
      break;
    }
    std::vector<unsigned char> raw;
    // At a regular end no whole header is left: the read fails with pos equal to length, and
    // nothing is cut.
    if (!QMReadFileBlock(m_file.get(), ENTRY_HEADER_SIZE, pos, &raw)) break;
    EntryHeader e;
    ParseEntryHeader(raw.data(), &e);
    if (e.size <= 0) break;
    // An entry at 145 with blocks of 100 and 20 bytes ends at 145 + 276 + 120 = 541, where the
    // next one starts. Both sizes come from 32-bit fields, so the 64-bit sum cannot overflow.
    int64_t end = pos + ENTRY_HEADER_SIZE + e.size + e.size2;
    if (end > length) break;
    EntryRecord record;
    std::memcpy(record.name, e.name, sizeof record.name);
    record.offset = pos;
    record.deleted = e.deleted;
    m_entries.push_back(record);
    pos = end;
  }
  // A scan stopped by the entry limit has not judged what follows pos, so it must not cut there.
  if (!capped && !m_readOnly && pos < length) {
    // A damaged or incomplete last entry is removed.
    bool cut = m_file->Truncate(pos);
    g_LogFile.Log("【CQMPackFile::ScanEntries】%s在%lld处%s损坏的尾部", m_path.c_str(), static_cast<long long>(pos),
                  cut ? "截断" : "无法截断");
  } else if (pos < length && !capped) {
    g_LogFile.Log("【CQMPackFile::ScanEntries】%s在%lld处之后的数据不完整，已忽略", m_path.c_str(),
                  static_cast<long long>(pos));
  }
  return 1;
}

int CQMPackFile::ReadEntry(const char* name, std::vector<unsigned char>* data, std::vector<unsigned char>* data2) {
  if (!name || !data || m_entries.empty() || !m_file) return 0;
  data->clear();
  if (data2) data2->clear();
  const EntryRecord* found = nullptr;
  for (const EntryRecord& r : m_entries) {
    if (!r.deleted && GbkCompareNoCase(r.name, name) == 0) {
      found = &r;
      break;
    }
  }
  if (!found) return 0;

  // The header is read again: the file may have changed since the scan.
  std::vector<unsigned char> raw;
  if (!QMReadFileBlock(m_file.get(), ENTRY_HEADER_SIZE, found->offset, &raw)) return 0;
  EntryHeader e;
  ParseEntryHeader(raw.data(), &e);
  const int64_t dataAt = found->offset + ENTRY_HEADER_SIZE;
  std::vector<unsigned char> block;
  if (e.size <= 0 || !QMReadFileBlock(m_file.get(), e.size, dataAt, &block)) {
    g_LogFile.Log("【CQMPackFile::ReadEntry】条目%s的数据读取失败", found->name);
    return 0;
  }
  if (e.compressed) {
    std::vector<unsigned char> expanded;
    if (!QMUncompressBuffer(block.data(), block.size(), &expanded)) {
      g_LogFile.Log("【CQMPackFile::ReadEntry】条目%s解压失败", found->name);
      return 0;
    }
    block.swap(expanded);
  }
  if (data2 && e.size2 > 0 && !QMReadFileBlock(m_file.get(), e.size2, dataAt + e.size, data2)) {
    g_LogFile.Log("【CQMPackFile::ReadEntry】条目%s的第二块读取失败", found->name);
    return 0;
  }
  // The data is handed over last, so a failed expansion or second block leaves it empty.
  data->swap(block);
  return 1;
}

int CQMPackFile::WriteHeader(IStoreFile* file) {
  // A file passed in is written even when the package itself is read-only.
  IStoreFile* target = file ? file : (m_readOnly ? nullptr : m_file.get());
  if (!target) return 0;
  unsigned char head[HEADER_SIZE];
  std::memcpy(head, m_magic, 4);
  std::memcpy(head + 4, m_title, TITLE_SIZE);
  StoreLE32(head + 132, m_version);
  std::memcpy(head + 136, &m_date, sizeof m_date);
  return QMWriteFileBlock(target, head, sizeof head, 0) && target->Flush() ? 1 : 0;
}
