// The compressed stream of the platform's compression library: a zlib
// stream. The stand-in "QMCompress.dll" exports these two under its names;
// a host build binds them directly.
#pragma once

extern "C" {
// Bytes written to dst, 0 on failure (bad sizes, a damaged stream, or output
// that does not fit in dstSize).
int ZipCodecCompress(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen);
int ZipCodecUncompress(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen);
}
