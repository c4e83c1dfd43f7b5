// Text drawn with stb_truetype.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/imagegen/ImageGen.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace imagegen {

namespace {
// The header keeps the font as void* so that it needs no stb include; delete has to go through
// this cast, because deleting a void* is undefined.
stbtt_fontinfo* Info(void* p) { return static_cast<stbtt_fontinfo*>(p); }
}  // namespace

// A broken sequence costs one U+FFFD and one byte, so decoding resumes at the very next byte and a
// valid character after the damage survives.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // The lead byte's high bits give the number of continuation bytes: 0xE4 >> 4 is 14, so two
    // follow. A stray continuation byte or 0xF8 and above gives -1.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool ok = extra > 0 && i + extra < s.size();
    // Keeps the lead byte's payload bits: 5, 4 or 3 of them for 1, 2 or 3 extra bytes. E4 B8 87
    // starts as 4, becomes 0x138, then 0x4E07.
    uint32_t cp = ok ? c & (0x3F >> extra) : 0;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? extra + 1 : 1;
  }
  return out;
}

std::string DefaultCjkFontPath() {
  if (const char* env = std::getenv("VEKO_CJK_FONT")) return env;
  return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
}

Font::Font() : m_info(nullptr) {}

Font::~Font() { delete Info(m_info); }

// The old font is dropped first, so a failed load leaves the object without a font. stb_truetype
// keeps a pointer into m_data instead of copying it, so those bytes must stay put while m_info
// lives.
bool Font::Load(const std::string& path, int faceIndex) {
  delete Info(m_info);
  m_info = nullptr;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  m_data.clear();
  unsigned char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) m_data.insert(m_data.end(), buf, buf + n);
  std::fclose(f);
  if (m_data.empty()) return false;
  int offset = stbtt_GetFontOffsetForIndex(m_data.data(), faceIndex);
  if (offset < 0) return false;
  stbtt_fontinfo* info = new stbtt_fontinfo;
  if (!stbtt_InitFont(info, m_data.data(), offset)) {
    delete info;
    return false;
  }
  m_info = info;
  return true;
}

// Glyph index 0 is the font's "missing character" glyph, hence the test against 0.
bool Font::HasGlyph(uint32_t cp) const {
  return m_info && stbtt_FindGlyphIndex(Info(m_info), int(cp)) != 0;
}

void Font::Metrics(float px, float* ascent, float* descent) const {
  *ascent = *descent = 0;
  if (!m_info) return;
  int a, d, g;
  stbtt_GetFontVMetrics(Info(m_info), &a, &d, &g);
  float s = stbtt_ScaleForPixelHeight(Info(m_info), px);
  *ascent = a * s;
  *descent = d * s;
}

// Adds up the same advances and kerning as the pen in Draw; the two must stay in step or centred
// text shifts.
float Font::Measure(const std::string& utf8, float px) const {
  if (!m_info) return 0;
  float s = stbtt_ScaleForPixelHeight(Info(m_info), px), w = 0;
  std::vector<uint32_t> cps = DecodeUtf8(utf8);
  for (size_t k = 0; k < cps.size(); ++k) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(Info(m_info), int(cps[k]), &adv, &lsb);
    w += adv * s;
    if (k + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(Info(m_info), int(cps[k]), int(cps[k + 1])) * s;
  }
  return w;
}

void Font::Draw(Image& img, float x, float y, const std::string& utf8, float px, Rgb c, float a,
                bool bold) const {
  if (!m_info) return;
  stbtt_fontinfo* info = Info(m_info);
  float s = stbtt_ScaleForPixelHeight(info, px), asc, desc;
  Metrics(px, &asc, &desc);
  float baseline = y + asc, pen = x;
  std::vector<uint32_t> cps = DecodeUtf8(utf8);
  for (size_t k = 0; k < cps.size(); ++k) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, int(cps[k]), &adv, &lsb);
    // The rasteriser gets the fractional position and the whole part goes into ox and oy. With
    // floor, a pen at -0.25 splits into -1 and 0.75, which also holds left of the picture.
    float fx = pen - std::floor(pen), fy = baseline - std::floor(baseline);
    int w, h, xo, yo;
    unsigned char* bm = stbtt_GetCodepointBitmapSubpixel(info, s, s, fx, fy, int(cps[k]), &w, &h, &xo, &yo);
    // A glyph without ink, such as a space, has no bitmap but still moves the pen below.
    if (bm) {
      int ox = int(std::floor(pen)) + xo, oy = int(std::floor(baseline)) + yo;
      for (int pass = 0; pass < (bold ? 2 : 1); ++pass)
        for (int j = 0; j < h; ++j)
          for (int i = 0; i < w; ++i)
            if (bm[j * w + i]) img.Blend(ox + i + pass, oy + j, c, a * bm[j * w + i] / 255.0f);
      stbtt_FreeBitmap(bm, nullptr);
    }
    pen += adv * s;
    if (k + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(info, int(cps[k]), int(cps[k + 1])) * s;
  }
}

void Font::DrawCentered(Image& img, int x, int y, int w, int h, const std::string& utf8, float px,
                        Rgb c, bool bold, const Rgb* outline) const {
  float asc, desc;
  Metrics(px, &asc, &desc);
  float tw = Measure(utf8, px) + (bold ? 1 : 0);
  // Centres the line height from ascent to descent, not the inked shape. Text wider than the box
  // gets a negative offset and overhangs both sides equally.
  float tx = x + (w - tw) / 2, ty = y + (h - (asc - desc)) / 2;
  // The halo is the text drawn at its eight neighbouring offsets, before the real text so that the
  // fill ends up on top.
  if (outline)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dx || dy) Draw(img, tx + dx, ty + dy, utf8, px, *outline, 0.8f, bold);
  Draw(img, tx, ty, utf8, px, c, 1.0f, bold);
}

}  // namespace imagegen
