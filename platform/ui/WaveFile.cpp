#include "platform/ui/WaveFile.h"

#include <cstring>

#include "base/ByteOrder.h"

namespace {

bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

}  // namespace

bool ReadWaveBytes(const uint8_t* bytes, size_t size, WAVE_FILE_VIEW* out) {
  std::memset(out, 0, sizeof *out);
  if (!bytes || size < 12 || !IdIs(bytes, "RIFF") || !IdIs(bytes + 8, "WAVE")) return false;
  // The RIFF chunk's contents, cut to the bytes there are (a size word that
  // promises more is cut, as a file reader would stop at the end).
  const uint64_t riffSize = LoadLE32(bytes + 4);
  const size_t end = static_cast<size_t>(riffSize + 8 < size ? riffSize + 8 : size);
  size_t pos = 12;

  // The first chunk is the format.
  if (end - pos < 8) return false;
  const uint32_t formatSize = LoadLE32(bytes + pos + 4);
  if (formatSize < 16 || formatSize > end - pos - 8) return false;
  std::memcpy(&out->format, bytes + pos + 8, formatSize < 18 ? formatSize : 18);
  if (formatSize < 18) out->format.cbSize = 0;
  if (out->format.wFormatTag != WAVE_FORMAT_TAG_PCM) return false;
  pos += 8 + static_cast<size_t>(formatSize) + (formatSize & 1);

  // Then the data chunk, by its id.
  while (pos < end && end - pos >= 8) {
    const uint32_t chunkSize = LoadLE32(bytes + pos + 4);
    if (chunkSize > end - pos - 8) return false;
    if (IdIs(bytes + pos, "data")) {
      if (chunkSize == 0) return false;
      out->pData = bytes + pos + 8;
      out->nDataBytes = chunkSize;
      return true;
    }
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
  }
  return false;
}
