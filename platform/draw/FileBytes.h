// Reading a file, or a part of one, whole into memory (ANSI paths through the
// C runtime). No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Largest read the image code makes.
const uint64_t MAX_FILE_READ = uint64_t(256) << 20;

// size bytes from offset, or with size 0 everything from offset to the end.
// False (out empty) when the file cannot be opened, the offset lies past its
// end, nothing or more than maxBytes would be read, or the read stops short.
bool ReadFileBytes(const char* path, uint64_t offset, uint64_t size, std::vector<uint8_t>* out,
                     uint64_t maxBytes = MAX_FILE_READ);
