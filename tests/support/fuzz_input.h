// Shared pieces of the fuzz targets: a reader that takes values from the
// input (zeros once it is used up, so that every input is a whole case), a
// check that ends the run with a message, and a time limit per input.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Ends the run (libFuzzer and the bounded driver keep the input) when a
// property of the code under test does not hold.
#define FUZZ_CHECK(cond)                                                          \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)

class CFuzzInput {
 public:
  CFuzzInput(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {}

  size_t Left() const { return m_nSize - m_nAt; }
  uint8_t Byte() { return m_nAt < m_nSize ? m_pData[m_nAt++] : 0; }
  uint32_t Word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  int32_t Int() { return static_cast<int32_t>(Word()); }
  // A value in lo .. hi (inclusive) from one byte, or two when the range is wider.
  int32_t Range(int32_t lo, int32_t hi) {
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo) + 1;
    const uint32_t raw = span <= 256 ? Byte() : (Byte() | static_cast<uint32_t>(Byte()) << 8);
    return static_cast<int32_t>(lo + static_cast<int64_t>(span ? raw % span : raw));
  }
  // Copies the next bytes into a record, zeros past the end of the input.
  void Fill(void* record, size_t bytes) {
    const size_t n = bytes < Left() ? bytes : Left();
    std::memset(record, 0, bytes);
    if (n) std::memcpy(record, m_pData + m_nAt, n);
    m_nAt += n;
  }

 private:
  const uint8_t* m_pData;
  size_t m_nSize;
  size_t m_nAt = 0;
};

// A limit on the time one input may take: a search or a plan that grows
// without bound is found as surely as a crash. The time is the processor
// time of the thread, not the clock's: on a loaded machine an input waits
// for a processor as long as the other runs keep it busy. The limit in
// milliseconds can be raised with VEKO_FUZZ_INPUT_MS (a slow machine, a
// debugger).
class CFuzzTimeLimit {
 public:
  CFuzzTimeLimit(const char* what, int defaultMs) : m_pWhat(what), m_start(ThreadMs()) {
    const char* env = std::getenv("VEKO_FUZZ_INPUT_MS");
    m_nLimitMs = env && std::atoi(env) > 0 ? std::atoi(env) : defaultMs;
  }
  ~CFuzzTimeLimit() {
    const double ms = ThreadMs() - m_start;
    if (ms > m_nLimitMs) {
      std::fprintf(stderr, "%s took %.0f ms of processor time, more than the %d ms an input may take\n", m_pWhat, ms,
                   m_nLimitMs);
      std::abort();
    }
  }

 private:
  static double ThreadMs() {
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
  }

  const char* m_pWhat;
  double m_start;
  int m_nLimitMs;
};
