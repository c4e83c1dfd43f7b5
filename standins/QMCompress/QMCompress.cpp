// Stand-in for the platform's compression library: its two exports over the
// zlib stream codec. Both use the C calling convention and take (destination,
// destination size, source, source length); the result is the number of
// bytes written to the destination, 0 on failure.
#include "odctrls/store/QMCompress.h"
#include "odctrls/store/ZipCodec.h"

extern "C" {

__declspec(dllexport) int QM_ZIPCompress(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen) {
  return ZipCodecCompress(dst, dstSize, src, srcLen);
}

__declspec(dllexport) int QM_ZIPUncompress(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen) {
  return ZipCodecUncompress(dst, dstSize, src, srcLen);
}

}  // extern "C"

// The exports keep the calling form the binding expects.
static const ZipCompressFn COMPRESS_FORM = &QM_ZIPCompress;
static const ZipUncompressFn UNCOMPRESS_FORM = &QM_ZIPUncompress;
