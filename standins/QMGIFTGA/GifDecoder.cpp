/*
 * Parses a GIF held in memory into its screen size, colour tables and frames of colour indices.
 * GifDecode walks the blocks through a bounds-checked cursor, gathers each image's sub-blocks into
 * one stream, expands that with ExpandLzw and reorders interlaced rows. Damage after the screen
 * header does not fail the call: decoding stops there and keeps the frames read so far. Limits are
 * checked before the pixels of a frame are allocated.
 */
#include "standins/QMGIFTGA/GifDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

// A cursor over the file that never reads past its end.
class Cursor {
 public:
  Cursor(const uint8_t* data, size_t size) : m_p(data), m_n(size), m_pos(0) {}
  // m_pos never exceeds m_n, so the subtraction cannot wrap, while m_pos + k could for a huge k.
  bool Has(size_t k) const { return m_n - m_pos >= k; }
  bool Byte(uint8_t* v) {
    if (!Has(1)) return false;
    *v = m_p[m_pos++];
    return true;
  }
  bool Word(uint16_t* v) {
    if (!Has(2)) return false;
    *v = static_cast<uint16_t>(m_p[m_pos] | (m_p[m_pos + 1] << 8));
    m_pos += 2;
    return true;
  }
  bool Bytes(uint8_t* dst, size_t k) {
    if (!Has(k)) return false;
    std::memcpy(dst, m_p + m_pos, k);
    m_pos += k;
    return true;
  }
  // Skips a chain of data sub-blocks up to its terminator; false at the end
  // of the file.
  bool SkipSubBlocks() {
    for (;;) {
      uint8_t n;
      if (!Byte(&n)) return false;
      if (n == 0) return true;
      if (!Has(n)) return false;
      m_pos += n;
    }
  }
  // Appends a chain of sub-blocks to out; false when the file ends first
  // (out then holds what there was).
  bool ReadSubBlocks(std::vector<uint8_t>* out) {
    for (;;) {
      uint8_t n;
      if (!Byte(&n)) return false;
      if (n == 0) return true;
      // A block cut short by the file's end still gives the bytes that are there.
      const size_t k = std::min<size_t>(n, m_n - m_pos);
      out->insert(out->end(), m_p + m_pos, m_p + m_pos + k);
      m_pos += k;
      if (k < n) return false;
    }
  }

 private:
  const uint8_t* m_p;
  size_t m_n;
  size_t m_pos;
};

// The variable-length-code expansion of one frame's data into total index
// bytes; returns how many were produced before the data ended, an end code
// came or a code was invalid.
size_t ExpandLzw(const uint8_t* src, size_t srcLen, int minCodeSize, uint8_t* out, size_t total) {
  // Codes start one bit wider than this, so 11 is the most that keeps them within 12 bits and the
  // 4096 table entries.
  if (minCodeSize < 1 || minCodeSize > 11) return 0;
  static const int MAX_CODES = 4096;
  // Each code's string is stored as the code of all but its last byte (prefix) and that last byte
  // (suffix); first and length save walking the chain to learn them.
  uint16_t prefix[MAX_CODES];
  uint8_t suffix[MAX_CODES];
  uint8_t first[MAX_CODES];
  uint16_t length[MAX_CODES];
  // With minCodeSize 2 the roots are 0 to 3, clear is 4, end is 5, the first new code is 6 and
  // codes start 3 bits wide.
  const int clear = 1 << minCodeSize;
  const int end = clear + 1;
  for (int i = 0; i < clear; ++i) {
    prefix[i] = 0;
    suffix[i] = static_cast<uint8_t>(i);
    first[i] = static_cast<uint8_t>(i);
    length[i] = 1;
  }
  int codeSize = minCodeSize + 1;
  int next = clear + 2;
  int prev = -1;
  uint32_t acc = 0;
  int bits = 0;
  size_t sp = 0;
  size_t pos = 0;
  uint8_t spill[MAX_CODES];
  while (pos < total) {
    while (bits < codeSize) {
      if (sp >= srcLen) return pos;
      // Codes are packed from the lowest bit up. At most 11 bits are left over when a byte is
      // added, so 32 bits are ample.
      acc |= static_cast<uint32_t>(src[sp++]) << bits;
      bits += 8;
    }
    const int code = static_cast<int>(acc & ((1u << codeSize) - 1));
    acc >>= codeSize;
    bits -= codeSize;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code == end) break;
    if (prev < 0) {
      if (code > clear) return pos;  // only a root code may follow a clear
      out[pos++] = static_cast<uint8_t>(code);
      prev = code;
      continue;
    }
    if (code < next) {
      // When the table is full nothing more is added, but known codes still decode until a clear
      // comes.
      if (next < MAX_CODES) {
        prefix[next] = static_cast<uint16_t>(prev);
        suffix[next] = first[code];
        first[next] = first[prev];
        length[next] = static_cast<uint16_t>(length[prev] + 1);
        ++next;
      }
    } else if (code == next && next < MAX_CODES) {
      // The code being defined right now: its string is the previous one plus that string's own
      // first byte. With minCodeSize 2, codes 1 then 6 give 1 and then 1, 1.
      prefix[next] = static_cast<uint16_t>(prev);
      suffix[next] = first[prev];
      first[next] = first[prev];
      length[next] = static_cast<uint16_t>(length[prev] + 1);
      ++next;
    } else {
      return pos;
    }
    // The string of code, written from its end back to its first byte.
    const size_t len = length[code];
    const size_t room = total - pos;
    // The string is written backwards, so one that does not fit whole goes to spill and only its
    // start is copied. A string is never longer than the table, so spill can hold it.
    uint8_t* dst = len <= room ? out + pos : spill;
    int c = code;
    for (size_t i = len; i-- > 0;) {
      dst[i] = suffix[c];
      c = prefix[c];
    }
    if (len > room) {
      std::memcpy(out + pos, spill, room);
      pos = total;
    } else {
      pos += len;
    }
    prev = code;
    // The width grows as soon as the next code needs it: when next reaches 8, codes go from 3 to 4
    // bits. It stays at 12 after that.
    if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
  }
  return pos;
}

// Puts the rows of an interlaced frame (passes from every 8th row at 0, every
// 8th at 4, every 4th at 2, every 2nd at 1) in top-down order.
void Deinterlace(std::vector<uint8_t>* rows, int32_t width, int32_t height) {
  std::vector<uint8_t> ordered(rows->size());
  static const int PASS_START[4] = {0, 4, 2, 1};
  static const int PASS_STEP[4] = {8, 8, 4, 2};
  size_t from = 0;
  const size_t w = static_cast<size_t>(width);
  for (int pass = 0; pass < 4; ++pass) {
    // For a height of 10 the stored rows belong at 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    for (int32_t y = PASS_START[pass]; y < height; y += PASS_STEP[pass]) {
      std::memcpy(ordered.data() + static_cast<size_t>(y) * w, rows->data() + from, w);
      from += w;
    }
  }
  rows->swap(ordered);
}

}  // namespace

bool GifHasSignature(const uint8_t* data, size_t size) {
  return data && size >= 6 &&
         (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

bool GifDecode(const uint8_t* data, size_t size, GifFile* out, const GifLimits& limits) {
  *out = GifFile();
  if (!GifHasSignature(data, size)) return false;
  Cursor in(data + 6, size - 6);
  uint16_t w, h;
  uint8_t flags, background, aspect;
  if (!in.Word(&w) || !in.Word(&h) || !in.Byte(&flags) || !in.Byte(&background) || !in.Byte(&aspect))
    return false;
  if (static_cast<uint64_t>(w) * h > limits.maxScreenPixels) return false;
  out->width = w;
  out->height = h;
  out->backgroundIndex = background;
  if (flags & 0x80) {
    const uint32_t count = 2u << (flags & 7);
    // The count is set only after the whole table was read, so a cut table counts as none.
    if (!in.Bytes(out->globalRgb, count * 3)) return true;
    out->globalCount = count;
  }

  // The graphic control extension in force for the next image.
  bool transparent = false;
  uint8_t transparentIndex = 0;
  uint32_t delayMs = 0, disposal = 0;
  uint64_t totalPixels = 0;
  std::vector<uint8_t> stream;
  for (;;) {
    uint8_t kind;
    if (!in.Byte(&kind) || kind == 0x3B) return true;
    if (kind == 0x21) {
      uint8_t label;
      if (!in.Byte(&label)) return true;
      if (label == 0xF9) {
        uint8_t n;
        if (!in.Byte(&n)) return true;
        if (n >= 4) {
          uint8_t packed, index;
          uint16_t delay;
          if (!in.Byte(&packed) || !in.Word(&delay) || !in.Byte(&index)) return true;
          uint8_t skip[255];
          if (!in.Bytes(skip, n - 4u)) return true;
          disposal = (packed >> 2) & 7;
          // Values above 3 are treated as no disposal.
          if (disposal > 3) disposal = 0;
          transparent = (packed & 1) != 0;
          transparentIndex = index;
          // The file counts hundredths of a second: 10 becomes 100 ms.
          delayMs = delay * 10u;
        } else {
          uint8_t skip[4];
          if (!in.Bytes(skip, n)) return true;
        }
      }
      // Passes over the rest of the extension, whatever its label, up to the terminator.
      if (!in.SkipSubBlocks()) return true;
      continue;
    }
    if (kind != 0x2C) return true;  // not a block of the format: the file ends here

    uint16_t fx, fy, fw, fh;
    uint8_t packed;
    if (!in.Word(&fx) || !in.Word(&fy) || !in.Word(&fw) || !in.Word(&fh) || !in.Byte(&packed))
      return true;
    const uint64_t pixels = static_cast<uint64_t>(fw) * fh;
    if (out->frames.size() >= limits.maxFrames || pixels > limits.maxFramePixels ||
        totalPixels + pixels > limits.maxTotalPixels) {
      return true;
    }
    GifFrame frame;
    frame.x = fx;
    frame.y = fy;
    frame.width = fw;
    frame.height = fh;
    frame.interlaced = (packed & 0x40) != 0;
    frame.transparent = transparent;
    frame.transparentIndex = transparentIndex;
    frame.delayMs = delayMs;
    frame.disposal = disposal;
    // A control extension applies to one image only, so its values must not reach the next.
    transparent = false;
    transparentIndex = 0;
    delayMs = 0;
    disposal = 0;
    if (packed & 0x80) {
      const uint32_t count = 2u << (packed & 7);
      if (!in.Bytes(frame.localRgb, count * 3)) return true;
      frame.localCount = count;
    }
    uint8_t minCodeSize;
    if (!in.Byte(&minCodeSize)) return true;
    stream.clear();
    const bool whole = in.ReadSubBlocks(&stream);
    // Pixels the data never reaches keep this value, so they stay see-through in a frame with
    // transparency.
    frame.indices.assign(static_cast<size_t>(pixels), frame.transparent ? frame.transparentIndex : 0);
    if (pixels > 0) {
      ExpandLzw(stream.data(), stream.size(), minCodeSize, frame.indices.data(), frame.indices.size());
      if (frame.interlaced) Deinterlace(&frame.indices, fw, fh);
    }
    totalPixels += pixels;
    out->frames.push_back(std::move(frame));
    // The cut frame is kept with what could be decoded, but nothing can follow it.
    if (!whole) return true;
  }
}
