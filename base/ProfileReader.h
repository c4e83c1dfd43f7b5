// Reads INI text files with the rules of the system's private-profile
// functions, so that both builds read a file alike: section and key names
// compare without regard to letter case or surrounding blanks (also inside
// the brackets), the first matching section and the first matching key in it
// win, values end at a NUL byte and are trimmed of surrounding blanks and of
// one pair of matching quotes, and answers are cut to the caller's buffer.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CProfileReader {
 public:
  // Files above this size are refused.
  static const size_t MAX_FILE_BYTES = 1 << 20;

  // Parses a file; false (with a log line for a file that is too large or
  // cannot be read whole) when there is nothing to read. A missing file is
  // an empty profile.
  bool Load(const char* path);
  void LoadText(const char* text, size_t length);

  // The value of section/key, or `def` (NULL for "", trailing spaces cut)
  // when absent, into out[0 .. size - 1], always NUL-terminated when size
  // > 0. Answers the number of characters written, without the NUL.
  int GetString(const char* section, const char* key, const char* def, char* out,
                int size) const;
  // The value read as an integer (leading blanks, a sign, a 0x, 0o or 0b
  // prefix, digits up to the first other character); `def` when the key is
  // absent or its value empty.
  int GetInt(const char* section, const char* key, int def) const;

 private:
  struct Entry {
    std::string key;
    std::string value;
    bool hasValue;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  static std::string Name(const char* text);
  const Entry* Find(const char* section, const char* key) const;

  std::vector<Section> m_sections;
};

// One-call forms over a file, as the profile functions are called.
int ProfileGetString(const char* section, const char* key, const char* def, char* out, int size,
                     const char* path);
int ProfileGetInt(const char* section, const char* key, int def, const char* path);
