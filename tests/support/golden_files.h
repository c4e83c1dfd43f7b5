// Files of the cross-checks with the scripted peer: the build tree that the
// tests are given, and a whole file as bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
