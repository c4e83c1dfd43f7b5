// The BMP and GIF writers, the GIF's LZW coder and its colour reduction.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include <sys/stat.h>

#include "tools/imagegen/ImageGen.h"

namespace imagegen {

namespace {

// Low byte first, the order both BMP and GIF use for their numbers.
void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// Packs a colour the way RgbOf unpacks it, so EncodeGif can turn its map keys back into colours.
uint32_t Key(Rgb c) { return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

struct ColourCount {
  Rgb c;
  uint32_t n;
};

// Median cut over the distinct colours, weighted by their pixel counts.
std::vector<Rgb> MedianCut(std::vector<ColourCount> colours, size_t want) {
  // A half-open range of `colours`. The boxes split the vector without overlap, so sorting inside
  // one leaves the others intact.
  struct Box {
    size_t begin, end;
  };
  std::vector<Box> boxes{{0, colours.size()}};
  auto channel = [](const Rgb& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
  // Returns the spread of the box's widest channel and stores which one it is; on a tie the
  // earlier of red, green, blue wins.
  auto range = [&](const Box& b, int* widest) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = b.begin; i < b.end; ++i)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min<int>(lo[k], channel(colours[i].c, k));
        hi[k] = std::max<int>(hi[k], channel(colours[i].c, k));
      }
    int best = 0;
    for (int k = 1; k < 3; ++k)
      if (hi[k] - lo[k] > hi[best] - lo[best]) best = k;
    *widest = best;
    return hi[best] - lo[best];
  };
  // Each round splits the box with the largest spread, until there are enough boxes or none can be
  // divided.
  while (boxes.size() < want) {
    int pick = -1, pickRange = 0, pickChannel = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      int ch, r = range(boxes[b], &ch);
      if (r > pickRange) {
        pick = int(b);
        pickRange = r;
        pickChannel = ch;
      }
    }
    if (pick < 0) break;
    Box& b = boxes[size_t(pick)];
    std::sort(colours.begin() + long(b.begin), colours.begin() + long(b.end),
              [&](const ColourCount& x, const ColourCount& y) {
                return channel(x.c, pickChannel) < channel(y.c, pickChannel);
              });
    // Finds the weighted median: the cut comes once the first part holds at least half the pixels.
    // Stopping before the last colour keeps the second part non-empty: counts 1, 1, 8 cut after
    // the second colour, counts 8, 1, 1 after the first.
    uint64_t total = 0, half = 0;
    for (size_t i = b.begin; i < b.end; ++i) total += colours[i].n;
    size_t cut = b.begin + 1;
    for (size_t i = b.begin; i < b.end - 1; ++i) {
      half += colours[i].n;
      cut = i + 1;
      if (half * 2 >= total) break;
    }
    Box second{cut, b.end};
    // `b` refers into `boxes`, and push_back may move the elements, so the box has to be shortened
    // before the new one is added.
    b.end = cut;
    boxes.push_back(second);
  }
  std::vector<Rgb> palette;
  // Each box becomes the average of its colours weighted by pixel count, rounded down.
  for (const Box& b : boxes) {
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (size_t i = b.begin; i < b.end; ++i) {
      sum[0] += uint64_t(colours[i].c.r) * colours[i].n;
      sum[1] += uint64_t(colours[i].c.g) * colours[i].n;
      sum[2] += uint64_t(colours[i].c.b) * colours[i].n;
      n += colours[i].n;
    }
    if (n) palette.push_back(Rgb{uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)});
  }
  return palette;
}

// Squared distance with green weighted most and blue least; the lowest index wins a tie. The
// largest possible sum, 255 * 255 * 9, stays well below the starting value.
size_t Nearest(const std::vector<Rgb>& palette, Rgb c) {
  size_t best = 0;
  int bestD = 1 << 30;
  for (size_t i = 0; i < palette.size(); ++i) {
    int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
    int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Image& img) {
  const int w = img.Width(), h = img.Height();
  // Rounds a row up to a multiple of 4: a width of 5 gives 15 + 3 = 18, masked to 16. The 54 bytes
  // before the pixels are the 14-byte file header and the 40-byte info header.
  const uint32_t stride = uint32_t(w * 3 + 3) & ~3u, size = stride * uint32_t(h);
  std::vector<uint8_t> out;
  out.reserve(54 + size);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + size);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, uint32_t(w));
  Put32(out, uint32_t(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, size);
  Put32(out, 2835);  // 72 dpi
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  // The height in the header is positive, which means the bottom row is stored first.
  for (int y = h - 1; y >= 0; --y) {
    size_t row = out.size();
    for (int x = 0; x < w; ++x) {
      Rgb c = img.Get(x, y);
      out.push_back(c.b);
      out.push_back(c.g);
      out.push_back(c.r);
    }
    while (out.size() - row < stride) out.push_back(0);
  }
  return out;
}

std::vector<uint8_t> EncodeGifLzw(const std::vector<uint8_t>& indices, int bits) {
  // GIF allows no minimum code size below 2, so two-colour pictures also start there: clear is 4,
  // end is 5, and the first free code is 6.
  const int minCode = std::max(2, std::min(8, bits));
  const unsigned clear = 1u << minCode, end = clear + 1;
  std::vector<uint8_t> out{uint8_t(minCode)};
  std::vector<uint8_t> block;
  // Codes are packed from the lowest bit up. At most 7 bits wait between calls and a code has at
  // most 12, so 32 bits are enough.
  uint32_t acc = 0;
  int accBits = 0, codeSize = minCode + 1;
  auto flushBlock = [&]() {
    // An empty block would write a length of 0, which readers take as the end of the data.
    if (block.empty()) return;
    out.push_back(uint8_t(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    block.clear();
  };
  auto emit = [&](unsigned code) {
    acc |= uint32_t(code) << accBits;
    accBits += codeSize;
    while (accBits >= 8) {
      block.push_back(uint8_t(acc));
      acc >>= 8;
      accBits -= 8;
      if (block.size() == 255) flushBlock();
    }
  };
  // Maps a known string plus one more index to its code. The prefix is below 4096 and the index
  // fits 8 bits, so each pair has its own key.
  std::unordered_map<uint32_t, uint16_t> dict;
  dict.reserve(8192);
  unsigned next = end + 1;
  emit(clear);
  if (!indices.empty()) {
    // The mask keeps indices below the clear code; a larger value would be read as a control code
    // or a table entry.
    unsigned prefix = indices[0] & (clear - 1);
    for (size_t i = 1; i < indices.size(); ++i) {
      unsigned c = indices[i] & (clear - 1);
      uint32_t key = uint32_t(prefix) << 8 | c;
      // Extends the current string while the table knows it; the first unknown extension emits the
      // string, and a new one starts from `c`.
      auto it = dict.find(key);
      if (it != dict.end()) {
        prefix = it->second;
        continue;
      }
      emit(prefix);
      // With a minimum size of 2, codes are 3 bits wide at first. Adding 6, 7 and 8 makes next 9,
      // and 9 - 1 = 8 switches to 4 bits.
      if (next < 4096) {
        dict.emplace(key, uint16_t(next++));
        // The reader widens its codes once its own table (one entry behind
        // ours) reaches the next power of two.
        if (next - 1 == (1u << codeSize) && codeSize < 12) ++codeSize;
      } else {
        // The table is full. The clear code must go out at the old width, since the reader narrows
        // its codes only after seeing it; hence the reset comes afterwards.
        emit(clear);
        dict.clear();
        next = end + 1;
        codeSize = minCode + 1;
      }
      prefix = c;
    }
    emit(prefix);
  }
  emit(end);
  // The leftover bits fill a last byte whose upper bits are zero.
  if (accBits > 0) {
    block.push_back(uint8_t(acc));
    if (block.size() == 255) flushBlock();
  }
  flushBlock();
  out.push_back(0);
  return out;
}

std::vector<uint8_t> EncodeGif(const std::vector<GifFrame>& frames, int loop) {
  std::vector<uint8_t> out;
  if (frames.empty()) return out;
  // The first frame sets the size for all: Get returns black outside a smaller frame, and a larger
  // one is cut off.
  const int w = frames[0].image.Width(), h = frames[0].image.Height();
  // An ordered map, so the palette order depends only on the colours and equal input gives equal
  // bytes.
  std::map<uint32_t, uint32_t> counts;
  for (const GifFrame& f : frames)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ++counts[Key(f.image.Get(x, y))];
  std::vector<Rgb> palette;
  std::unordered_map<uint32_t, uint8_t> index;
  if (counts.size() <= 256) {
    for (const auto& kv : counts) {
      index[kv.first] = uint8_t(palette.size());
      palette.push_back(RgbOf(kv.first));
    }
  } else {
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (const auto& kv : counts) colours.push_back({RgbOf(kv.first), kv.second});
    palette = MedianCut(colours, 256);
    for (const auto& kv : counts) index[kv.first] = uint8_t(Nearest(palette, RgbOf(kv.first)));
  }
  // The table size is stored as a power of two, at least 2: one colour gives 1 bit, 16 give 4, 17
  // give 5. The loop ends by 8, as the palette holds at most 256 entries.
  int bits = 1;
  while ((1u << bits) < palette.size()) ++bits;
  out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
  Put16(out, unsigned(w));
  Put16(out, unsigned(h));
  out.push_back(uint8_t(0x80 | (7 << 4) | (bits - 1)));  // global table, 8-bit source
  out.push_back(0);                                    // background index
  out.push_back(0);                                    // aspect
  // Pads with black up to the size the header announced; a shorter table would make the reader
  // take image data for colours.
  for (unsigned i = 0; i < (1u << bits); ++i) {
    Rgb c = i < palette.size() ? palette[i] : kBlack;
    out.push_back(c.r);
    out.push_back(c.g);
    out.push_back(c.b);
  }
  if (loop >= 0) {
    out.insert(out.end(), {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01});
    Put16(out, unsigned(loop));
    out.push_back(0);
  }
  std::vector<uint8_t> indices(size_t(w) * h);
  for (const GifFrame& f : frames) {
    out.insert(out.end(), {0x21, 0xF9, 0x04, uint8_t(1 << 2)});  // leave in place
    Put16(out, unsigned(std::max(0, std::min(65535, f.delay))));
    out.push_back(0);
    out.push_back(0);
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, unsigned(w));
    Put16(out, unsigned(h));
    out.push_back(0);
    // Every pixel read here was counted above, so the lookup always finds an entry.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) indices[size_t(y) * w + x] = index[Key(f.image.Get(x, y))];
    std::vector<uint8_t> data = EncodeGifLzw(indices, bits);
    out.insert(out.end(), data.begin(), data.end());
  }
  out.push_back(0x3B);
  return out;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  // Makes each parent in turn, "sub" and then "sub/dir" for "sub/dir/p.bmp". The results are
  // ignored because an existing folder also fails; a folder that is really missing shows up in
  // fopen. The search starts at 1 to skip a leading slash.
  for (size_t p = path.find('/', 1); p != std::string::npos; p = path.find('/', p + 1))
    ::mkdir(path.substr(0, p).c_str(), 0777);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Buffered bytes may reach the disk only here, so a full disk can first show up as a failed
  // close.
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok && error) *error = path + ": " + std::strerror(errno);
  return ok;
}

bool WriteBmp(const std::string& path, const Image& img, std::string* error) {
  return WriteFile(path, EncodeBmp24(img), error);
}

bool WriteGif(const std::string& path, const std::vector<GifFrame>& frames, std::string* error,
              int loop) {
  return WriteFile(path, EncodeGif(frames, loop), error);
}

}  // namespace imagegen
