// Small byte helpers shared by the storage tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

inline Bytes FromHex(const std::string& hex) {
  Bytes out;
  // Takes whole pairs, so "0aff" gives 0A FF and an odd last digit is dropped; a pair such as "zz"
  // makes std::stoi throw.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

inline std::string ToHex(const Bytes& b) {
  std::string out;
  // Two digits and the terminator.
  char two[3];
  for (unsigned char c : b) {
    std::snprintf(two, sizeof two, "%02x", c);
    out += two;
  }
  return out;
}

inline Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }
inline std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A missing file gives the same empty result as an empty one; DiskFileExists tells them apart.
inline Bytes ReadDiskFile(const std::string& path) {
  Bytes out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  // Must be int: EOF has to differ from the byte 0xFF.
  int c;
  while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return out;
}

inline void WriteDiskFile(const std::string& path, const Bytes& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  // Opening with "wb" has already emptied the file, so empty input needs no write.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline bool DiskFileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

// True when the process log in the working folder holds the text.
inline bool LogHolds(const std::string& text) {
  // The whole log is searched, so a matching line written earlier counts too.
  Bytes log = ReadDiskFile("Mahjong.log");
  return ToText(log).find(text) != std::string::npos;
}
