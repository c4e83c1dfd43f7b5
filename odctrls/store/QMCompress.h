// Binding of the platform's compression library "QMCompress.dll", which
// expands the compressed entries of package files. The library is bound once
// per process; a failed bind is remembered and not tried again.
#pragma once

#include <cstddef>
#include <vector>

// The calling form of both exports (C calling convention): destination,
// destination size, source, source length; the result is the number of bytes
// written to the destination, 0 on failure.
extern "C" {
typedef int (*ZipCompressFn)(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen);
typedef int (*ZipUncompressFn)(unsigned char* dst, int dstSize, const unsigned char* src, int srcLen);
}

// Largest block the storage hands out, expanded or not.
const size_t STORE_MAX_BLOCK = 64u << 20;

// 1 when the library is bound.
int QMLoadCompressDll();

// Expands a compressed block: a 4-byte little-endian raw length, then the
// stream. False (and out empty) when the block is shorter than 4 bytes, the
// raw length is 0, above STORE_MAX_BLOCK or above what the stream can expand
// to, the library cannot be bound, or the stream does not end exactly at the
// raw length. Nothing of the raw length is allocated before the stream is
// known to be long enough for it.
bool QMUncompressBuffer(const unsigned char* block, size_t length, std::vector<unsigned char>* out);

// Puts the given functions in place of the library (a host without it, or a
// test); with either one null the binding counts as failed.
void SetCompressFunctions(ZipCompressFn compress, ZipUncompressFn uncompress);
// Forgets the binding, so that the next use binds the library again.
void ResetCompressBinding();

// The system piece: binds the library and resolves both exports.
bool PlatformBindCompress(ZipCompressFn* compress, ZipUncompressFn* uncompress);
