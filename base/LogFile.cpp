/*
 * Formats log entries and passes them piece by piece to the virtual Write, which appends to a file
 * in CLogFile and to a list in CMemLogFile. Log holds m_lock from the header to the last line, so
 * entries of several threads do not mix.
 */
#include "base/LogFile.h"

#include <cstdarg>
#include <cstring>

#include "base/GbkText.h"
#include "base/port.h"

CLogFile g_LogFile;
CMemLogFile g_MemLog;

CLogFile::CLogFile(const char* name) : m_pFile(nullptr) {
  if (!name || !*name) name = "Mahjong.log";
  std::snprintf(m_szFileName, sizeof m_szFileName, "%s", name);
}

CLogFile::~CLogFile() {
  if (m_pFile) {
    std::fclose(m_pFile);
    m_pFile = nullptr;
  }
}

int CLogFile::WriteToFile(const char* text) {
  // Log already holds this lock when it gets here through Write, so the mutex has to be recursive.
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_pFile) {
    m_pFile = std::fopen(m_szFileName[0] ? m_szFileName : "Mahjong.log", "a+");
    // m_pFile stays null after a failed open, so the next write tries again.
    if (!m_pFile) return 0;
  }
  std::fprintf(m_pFile, "%s", text);
  std::fflush(m_pFile);
  return 1;
}

int CLogFile::Write(const char* text) { return WriteToFile(text); }

int CLogFile::Log(const char* format, ...) {
  char message[MESSAGE_SIZE];
  int n = -1;  // no format: an empty line
  if (format) {
    va_list args;
    va_start(args, format);
    n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  if (n < 0) message[0] = 0;
  message[sizeof message - 1] = 0;

  std::lock_guard<std::recursive_mutex> guard(m_lock);
  PORT_LOCAL_TIME t;
  PortGetLocalTime(&t);
  char header[96];
  std::snprintf(header, sizeof header, "[%04d-%02d-%02d %02d:%02d:%02d:%03d %04lu:%04lu]", t.year, t.month,
                t.day, t.hour, t.minute, t.second, t.millisecond, PortProcessId(), PortThreadId());
  Write(header);

  static const char CONTINUATION_INDENT[] = "\n                                   ";  // line feed and 35 spaces
  static_assert(sizeof CONTINUATION_INDENT - 2 == HEADER_WIDTH, "continuation lines line up under the text");
  // A line of up to 4095 bytes plus the indent with its NUL still fits.
  char piece[MESSAGE_SIZE + sizeof CONTINUATION_INDENT];
  const char* start = message;
  for (;;) {
    const char* lf = GbkFindChar(start, '\n');
    if (!lf) {
      std::snprintf(piece, sizeof piece, "%s\n", start);
      Write(piece);
      break;
    }
    size_t len = static_cast<size_t>(lf - start);
    std::memcpy(piece, start, len);
    // The copy brings both the line feed and the NUL: "a\nb" is written as "a" with the indent,
    // then "b\n".
    std::memcpy(piece + len, CONTINUATION_INDENT, sizeof CONTINUATION_INDENT);
    Write(piece);
    start = lf + 1;
  }
  return 1;
}

CMemLogFile::CMemLogFile() : CLogFile(nullptr) {}

CMemLogFile::~CMemLogFile() {
  std::lock_guard<std::recursive_mutex> guard(m_memLock);
  m_entries.clear();
}

int CMemLogFile::Write(const char* text) {
  std::lock_guard<std::recursive_mutex> guard(m_memLock);
  // Each Write makes an entry, so logging "a\nb" adds three: the header and two lines.
  m_entries.emplace_back(text ? text : "");
  return 1;
}

size_t CMemLogFile::GetCount() {
  std::lock_guard<std::recursive_mutex> guard(m_memLock);
  return m_entries.size();
}

std::string CMemLogFile::GetEntry(size_t index) {
  std::lock_guard<std::recursive_mutex> guard(m_memLock);
  for (const auto& e : m_entries) {
    // Counts index down along the list; an index past the end falls through to the empty string.
    if (index-- == 0) return e;
  }
  return std::string();
}
