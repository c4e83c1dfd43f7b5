// The process-wide log "Mahjong.log": printf-style entries with a header of
// local time, process and thread id, flushed after every write, written
// whole under a lock from any thread.
#pragma once

#include <cstdio>
#include <list>
#include <mutex>
#include <string>

class CLogFile {
 public:
  explicit CLogFile(const char* name = nullptr);
  ~CLogFile();

  // One entry. Never pass outside text as the format: use Log("%s", text).
  int Log(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;
  int WriteToFile(const char* text);
  virtual int Write(const char* text);

  const char* GetFileName() const { return m_szFileName; }

  // Width of the entry header while both ids have four digits.
  static const int HEADER_WIDTH = 35;
  static const int MESSAGE_SIZE = 4096;

 protected:
  char m_szFileName[260];
  FILE* m_pFile;
  std::recursive_mutex m_lock;
};

// Keeps entries in memory instead of a file.
class CMemLogFile : public CLogFile {
 public:
  CMemLogFile();
  virtual ~CMemLogFile();
  int Write(const char* text) override;
  size_t GetCount();
  std::string GetEntry(size_t index);

 private:
  std::list<std::string> m_entries;
  std::recursive_mutex m_memLock;
};

extern CLogFile g_LogFile;
extern CMemLogFile g_MemLog;
