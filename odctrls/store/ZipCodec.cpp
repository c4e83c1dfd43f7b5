/*
 * Wraps zlib's one-call functions behind int sizes, turning each zlib error into 0.
 */
#include "odctrls/store/ZipCodec.h"

#include <zlib.h>

extern "C" int ZipCodecCompress(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen) {
  if (!dst || dstSize <= 0 || !src || srcLen < 0) return 0;
  // Goes in as the room in dst and comes back as the bytes written.
  uLongf written = static_cast<uLongf>(dstSize);
  if (compress2(dst, &written, src, static_cast<uLong>(srcLen), Z_BEST_COMPRESSION) != Z_OK) return 0;
  return static_cast<int>(written);
}

extern "C" int ZipCodecUncompress(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen) {
  // Unlike compression, an empty source is refused, as it holds no stream.
  if (!dst || dstSize <= 0 || !src || srcLen <= 0) return 0;
  uLongf written = static_cast<uLongf>(dstSize);
  if (uncompress(dst, &written, src, static_cast<uLong>(srcLen)) != Z_OK) return 0;
  return static_cast<int>(written);
}
