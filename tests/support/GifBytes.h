// Hand-built GIF files for tests: a screen, tables, control extensions and
// frames whose index data is coded with a clear code before the table
// would grow, so every code is a plain index (the simplest valid coding).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gif_bytes {

struct Frame {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<uint8_t> indices;  // width x height, top row first
  std::vector<uint8_t> localRgb;  // 2^n triples, or empty
  bool interlaced = false;
  bool compress = false;  // real variable-length coding instead of plain codes
  bool control = false;  // write a graphic control extension
  int disposal = 0;
  bool transparent = false;
  int transparentIndex = 0;
  int delayCs = 0;  // hundredths of a second
};

// A frame of one index all over, with a control extension.
inline Frame Solid(int x, int y, int w, int h, uint8_t index, int disposal = 0, int delayCs = 0) {
  Frame f;
  f.x = x;
  f.y = y;
  f.width = w;
  f.height = h;
  f.indices.assign(static_cast<size_t>(w * h), index);
  f.control = true;
  f.disposal = disposal;
  f.delayCs = delayCs;
  return f;
}

class Writer {
 public:
  Writer(int width, int height, const std::vector<uint8_t>& globalRgb, int background = 0) {
    Text("GIF89a");
    Word(width);
    Word(height);
    const int n = TableBits(globalRgb);
    m_bytes.push_back(static_cast<uint8_t>(globalRgb.empty() ? 0 : 0x80 | (n - 1)));
    m_bytes.push_back(static_cast<uint8_t>(background));
    m_bytes.push_back(0);
    m_bytes.insert(m_bytes.end(), globalRgb.begin(), globalRgb.end());
  }
  void Add(const Frame& f) {
    if (f.control) {
      m_bytes.insert(m_bytes.end(), {0x21, 0xF9, 4});
      m_bytes.push_back(static_cast<uint8_t>((f.disposal << 2) | (f.transparent ? 1 : 0)));
      Word(f.delayCs);
      m_bytes.push_back(static_cast<uint8_t>(f.transparentIndex));
      m_bytes.push_back(0);
    }
    m_bytes.push_back(0x2C);
    Word(f.x);
    Word(f.y);
    Word(f.width);
    Word(f.height);
    const int n = TableBits(f.localRgb);
    m_bytes.push_back(static_cast<uint8_t>((f.localRgb.empty() ? 0 : 0x80 | (n - 1)) | (f.interlaced ? 0x40 : 0)));
    m_bytes.insert(m_bytes.end(), f.localRgb.begin(), f.localRgb.end());
    std::vector<uint8_t> rows = f.indices;
    if (f.interlaced) rows = Interlace(f.indices, f.width, f.height);
    if (f.compress) {
      Compress(rows);
    } else {
      Code(rows);
    }
  }
  std::vector<uint8_t> Finish() {
    m_bytes.push_back(0x3B);
    return m_bytes;
  }
  std::vector<uint8_t>& bytes() { return m_bytes; }

 private:
  static int TableBits(const std::vector<uint8_t>& rgb) {
    int n = 1;
    while ((3u << n) < rgb.size()) ++n;
    return n;
  }
  static std::vector<uint8_t> Interlace(const std::vector<uint8_t>& rows, int w, int h) {
    std::vector<uint8_t> out;
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int p = 0; p < 4; ++p)
      for (int y = start[p]; y < h; y += step[p]) out.insert(out.end(), rows.begin() + y * w, rows.begin() + (y + 1) * w);
    return out;
  }
  void Text(const char* s) {
    while (*s) m_bytes.push_back(static_cast<uint8_t>(*s++));
  }
  void Word(int v) {
    m_bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    m_bytes.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  }
  // Codes of 9 bits (minimum code size 8): clear, then indices, with a
  // clear again before the table would reach 512 entries.
  void Code(const std::vector<uint8_t>& indices) {
    m_bytes.push_back(8);
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](int code) {
      acc |= static_cast<uint32_t>(code) << bits;
      bits += 9;
      while (bits >= 8) {
        data.push_back(static_cast<uint8_t>(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
      }
    };
    put(256);
    int since = 0;
    for (uint8_t v : indices) {
      if (since == 250) {
        put(256);
        since = 0;
      }
      put(v);
      ++since;
    }
    put(257);
    if (bits > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
    Blocks(data);
  }

  // The format's own coding at a minimum code size of 8: strings of indices
  // found in a growing table, a clear code when it is full.
  void Compress(const std::vector<uint8_t>& indices) {
    m_bytes.push_back(8);
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int bits = 0, size = 9;
    auto put = [&](int code) {
      acc |= static_cast<uint32_t>(code) << bits;
      bits += size;
      while (bits >= 8) {
        data.push_back(static_cast<uint8_t>(acc & 0xFF));
        acc >>= 8;
        bits -= 8;
      }
    };
    std::vector<int> table(4096 * 256, -1);  // (prefix code, next index) -> code
    int next = 258;
    put(256);
    int current = -1;
    for (uint8_t v : indices) {
      if (current < 0) {
        current = v;
        continue;
      }
      const int found = table[static_cast<size_t>(current) * 256 + v];
      if (found >= 0) {
        current = found;
        continue;
      }
      put(current);
      if (next < 4096) {
        table[static_cast<size_t>(current) * 256 + v] = next++;
        if (next > (1 << size) && size < 12) ++size;
      } else {
        put(256);
        std::fill(table.begin(), table.end(), -1);
        next = 258;
        size = 9;
      }
      current = v;
    }
    if (current >= 0) put(current);
    put(257);
    if (bits > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
    Blocks(data);
  }
  void Blocks(const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); i += 255) {
      const size_t n = data.size() - i < 255 ? data.size() - i : 255;
      m_bytes.push_back(static_cast<uint8_t>(n));
      m_bytes.insert(m_bytes.end(), data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i + n));
    }
    m_bytes.push_back(0);
  }

  std::vector<uint8_t> m_bytes;
};

}  // namespace gif_bytes
