// The render benches' figures: milliseconds between two counter readings and
// the median, 99th percentile and maximum of a run of frame times.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

inline double Ms(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& f) {
  return double(b.QuadPart - a.QuadPart) * 1000.0 / double(f.QuadPart);
}

inline void Report(const char* what, std::vector<double> t) {
  std::sort(t.begin(), t.end());
  const double median = t[t.size() / 2], p99 = t[std::min(t.size() - 1, t.size() * 99 / 100)];
  std::printf("%s: %u frames, median %.3f ms, 99th percentile %.3f ms, max %.3f ms\n", what, unsigned(t.size()),
              median, p99, t.back());
}
