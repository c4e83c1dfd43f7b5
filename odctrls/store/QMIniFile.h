// An INI text held in memory as sections of key/value pairs, read from a
// file or a memory block, plain or enciphered with RC6 behind a 4-byte marker,
// and written back only to turn a plain file into the enciphered form. The
// store's default key (the key of a load that names none) is handed to it
// when it is made (see CStoreKeys).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "odctrls/store/StoreFile.h"

class CQMIniFile {
 public:
  // First four bytes of the enciphered form (01 BE 02 ED on disk).
  static constexpr uint32_t MARKER = 0xED02BE01u;
  // Longest line a text may hold.
  static constexpr int MAX_LINE_LENGTH = 8190;
  // Largest file or block a load takes. A skin text is some tens of
  // kilobytes; a larger one is refused, so that a hostile text cannot
  // exhaust the memory of the process.
  static constexpr size_t MAX_FILE_SIZE = 16u << 20;
  enum Form { FORM_PLAIN = 0, FORM_ENCIPHERED = 1 };

  explicit CQMIniFile(const std::string& defaultKey);
  CQMIniFile(IStoreFileSystem& fs, const std::string& defaultKey);
  virtual ~CQMIniFile();
  CQMIniFile(const CQMIniFile&) = delete;
  CQMIniFile& operator=(const CQMIniFile&) = delete;

  // 1 loaded, 0 failed. With no key the default key is used.
  int LoadFromFile(const char* path, int wantedForm, const char* key, int create);
  int LoadFromMemory(const void* data, int length, int wantedForm, const char* key);
  // Characters copied into the buffer (cut to size - 1 and terminated); a
  // missing value gives the default, or 0 with the buffer untouched.
  int GetString(const char* section, const char* key, const char* def, char* buffer, int size);
  // Writes the text enciphered when a load wanting that form found it plain.
  // 1 written or nothing to write, 0 failed (the store stays changed and the
  // file on disk is left as it was).
  int Save(const char* target);
  // Writes back what is due, then empties the store.
  void Clear();

  int IsLoaded() const { return m_loaded; }
  int IsChanged() const { return m_changed; }
  int GetWantedForm() const { return m_wantedForm; }
  const std::string& GetPath() const { return m_path; }

  static bool HasMarker(const void* data, size_t length);

 private:
  struct Entry {
    std::string key;
    std::string value;
  };
  // Names folded to one case, each with its position; a hostile text with
  // many names then still loads in linear time.
  typedef std::unordered_map<std::string, size_t> NameIndex;
  struct Section {
    bool named;
    std::string name;
    std::vector<Entry> entries;
    NameIndex keys;
  };

  int SaveLocked(const char* target);
  void ClearLocked();
  // Cuts the text into lines and adds each; false for a line that is too long.
  bool SplitLines(const char* text, size_t length);
  // Adds one line: blank lines, comments and lines that are neither a
  // header nor a whole key line are ignored.
  void ParseLine(const char* line, size_t length);
  void AddLine(const char* name, size_t nameLength, bool header, const char* value, size_t valueLength);
  Section* FindSection(const char* name);
  static Entry* FindKey(Section& section, const char* key);
  void BuildImage(std::string* image) const;

  IStoreFileSystem& m_fs;
  CStoreLock m_lock;
  std::vector<Section> m_sections;
  NameIndex m_sectionIndex;  // the named sections
  int m_nameless;            // index of the nameless section, -1 for none
  int m_current;  // index of the section that key lines join, -1 for none
  int m_changed;
  int m_loaded;
  int m_wantedForm;
  const std::string m_defaultKey;
  std::string m_key;
  std::string m_path;
};
