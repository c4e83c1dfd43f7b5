// Host-side picture making for the build-time generators: a 24-bit canvas
// with a few drawing operations, noise textures, text from a TrueType font,
// and writers for uncompressed 24-bit BMP and GIF89a (its own LZW coder).
// Built for the build machine only; never linked into the Windows program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagegen {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline Rgb RgbOf(uint32_t hex) {  // 0xRRGGBB
  return Rgb{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)};
}
// a + (b - a) * t, t in 0 .. 1.
Rgb Mix(Rgb a, Rgb b, float t);
// Each channel times f (clamped): f < 1 darkens, f > 1 lightens.
Rgb Scale(Rgb c, float f);

const Rgb kMagenta = {255, 0, 255};
const Rgb kBlack = {0, 0, 0};
const Rgb kWhite = {255, 255, 255};

// An RGB picture, rows top to bottom. Every drawing operation clips to the
// picture; coordinates outside draw nothing.
class Image {
 public:
  Image() : m_w(0), m_h(0) {}
  Image(int w, int h, Rgb fill = kBlack);

  int Width() const { return m_w; }
  int Height() const { return m_h; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_w && y < m_h; }
  Rgb Get(int x, int y) const;  // black outside
  void Set(int x, int y, Rgb c);
  // c over the pixel with opacity a (0 .. 1).
  void Blend(int x, int y, Rgb c, float a);

  void Fill(Rgb c);
  void FillRect(int x, int y, int w, int h, Rgb c);
  void BlendRect(int x, int y, int w, int h, Rgb c, float a);
  // One-pixel outline of a rectangle (width `thick` inwards).
  void FrameRect(int x, int y, int w, int h, Rgb c, int thick = 1);
  // Top-to-bottom or left-to-right two-colour gradient.
  void GradientRect(int x, int y, int w, int h, Rgb from, Rgb to, bool vertical = true);
  // Anti-aliased filled rounded rectangle (radius r) with opacity a.
  void RoundRect(float x, float y, float w, float h, float r, Rgb c, float a = 1.0f);
  // Anti-aliased filled ellipse inside the box.
  void Ellipse(float x, float y, float w, float h, Rgb c, float a = 1.0f);
  // Anti-aliased ring (circle outline of the given thickness).
  void Ring(float cx, float cy, float radius, float thick, Rgb c, float a = 1.0f);
  // Anti-aliased line of the given width.
  void Line(float x0, float y0, float x1, float y1, float width, Rgb c, float a = 1.0f);
  // Filled convex or concave polygon (even-odd), 4x vertical supersampling.
  void Polygon(const std::vector<float>& xy, Rgb c, float a = 1.0f);

  // Copies src's w x h part at (sx, sy) to (dx, dy).
  void Blit(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
  void Blit(const Image& src, int dx, int dy) { Blit(src, 0, 0, src.m_w, src.m_h, dx, dy); }
  // The same, skipping pixels of the key colour.
  void BlitKeyed(const Image& src, int dx, int dy, Rgb key);
  Image Crop(int x, int y, int w, int h) const;

  const std::vector<uint8_t>& Pixels() const { return m_px; }  // r, g, b per pixel

 private:
  void Cover(int x, int y, Rgb c, float coverage);
  int m_w, m_h;
  std::vector<uint8_t> m_px;
};

// ---- noise textures (stb_perlin) ----
// fractal noise in about -1 .. 1 at (x, y) scaled by `scale` (cells per pixel).
float Noise(float x, float y, float scale, int octaves, int seed);
// Fills the rectangle with a textured mix of `base` and `shade`: cloth-like
// when `fibre` > 0 (adds fine directional grain).
void FillTexture(Image& img, int x, int y, int w, int h, Rgb base, Rgb shade, float scale,
                 float strength, int seed, float fibre = 0.0f);

// ---- text (stb_truetype) ----
class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  // Loads a .ttf or one face of a .ttc; false when the file cannot be read
  // or holds no font there.
  bool Load(const std::string& path, int faceIndex = 0);
  bool IsLoaded() const { return m_info != nullptr; }
  bool HasGlyph(uint32_t codepoint) const;
  // Width in pixels of UTF-8 text at the given pixel height.
  float Measure(const std::string& utf8, float px) const;
  // Draws UTF-8 text with its top-left (ascent line) at (x, y). `bold` draws
  // the glyphs a second time one pixel to the right.
  void Draw(Image& img, float x, float y, const std::string& utf8, float px, Rgb c,
            float a = 1.0f, bool bold = false) const;
  // Centred in the box; with an outline colour a 1-px halo is drawn first.
  void DrawCentered(Image& img, int x, int y, int w, int h, const std::string& utf8, float px,
                    Rgb c, bool bold = false, const Rgb* outline = nullptr) const;
  // Vertical metrics at px: ascent and descent (descent negative).
  void Metrics(float px, float* ascent, float* descent) const;

 private:
  std::vector<uint8_t> m_data;
  void* m_info;  // stbtt_fontinfo
};

// The font the generators use, from VEKO_CJK_FONT or the usual install path.
std::string DefaultCjkFontPath();
// Decodes UTF-8 into code points (bad bytes become U+FFFD).
std::vector<uint32_t> DecodeUtf8(const std::string& s);

// ---- writers ----
// Bottom-up, uncompressed, 24 bits per pixel, rows padded to 4 bytes.
std::vector<uint8_t> EncodeBmp24(const Image& img);

struct GifFrame {
  Image image;
  int delay = 10;  // the frame's delay value (1/100 s units as the format defines)
};
// GIF89a: one global colour table for all frames (exact when they hold at
// most 256 colours together, else median-cut), every frame at (0, 0) in
// the size of the first, disposal "leave in place", no transparency, and a
// looping extension unless loop < 0 (0 = for ever).
std::vector<uint8_t> EncodeGif(const std::vector<GifFrame>& frames, int loop = 0);
// The LZW coder alone: indices of `bits`-bit colours into the GIF sub-block
// stream (minimum code size byte first, block terminator last).
std::vector<uint8_t> EncodeGifLzw(const std::vector<uint8_t>& indices, int bits);

// Writes bytes to a file, making missing parent folders; false with a
// message in *error when it cannot.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);
bool WriteBmp(const std::string& path, const Image& img, std::string* error);
bool WriteGif(const std::string& path, const std::vector<GifFrame>& frames, std::string* error,
              int loop = 0);

}  // namespace imagegen
