// The most a zlib stream can expand to, for refusing a stated size that the
// stream at hand can never reach before anything is allocated for it.
#pragma once

#include <cstdint>

// Deflate codes its longest match (258 bytes) in no fewer than two bits, so
// a stream of n bytes expands to at most 1032 x n bytes.
constexpr uint64_t InflateLimit(uint64_t streamBytes) { return streamBytes * 1032u; }
