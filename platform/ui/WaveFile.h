// The wave files the sound manager plays: a RIFF file of form "WAVE" whose
// first chunk is the format, with PCM samples in its "data" chunk. No Windows
// header.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
// The wave format as the sound buffers take it (the 18-byte form).
struct WAVE_FORMAT18 {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
};
#pragma pack(pop)
static_assert(sizeof(WAVE_FORMAT18) == 18, "the wave format is 18 bytes");

enum { WAVE_FORMAT_TAG_PCM = 1 };

struct WAVE_FILE_VIEW {
  WAVE_FORMAT18 format;
  const uint8_t* pData;  // inside the bytes read
  uint32_t nDataBytes;
};

// Reads a wave file's bytes: the RIFF chunk of form "WAVE", its first chunk
// read as the format (a 16-byte chunk has no cbSize, which reads 0), refused
// unless the format tag is PCM; then the "data" chunk found by its id among
// the following chunks. Every chunk must lie inside the RIFF chunk and the
// bytes. False for anything else.
bool ReadWaveBytes(const uint8_t* bytes, size_t size, WAVE_FILE_VIEW* out);
