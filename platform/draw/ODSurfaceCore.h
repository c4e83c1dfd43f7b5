// The pixel side of the 16-bit surface: an RGB565 top-down picture with an
// optional colour key, and everything done to its pixels in memory
// (conversions, clipping, copies, keyed copies, blends, fill, tint), plus the
// plans that the GDI helpers execute (image-strip cells, region runs, tiled
// and nine-grid drawing). No Windows header here: the same code builds and is
// tested on the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A colour as GDI packs it: 0x00BBGGRR.
typedef uint32_t ODColorRef;

// Same layout as the Windows RECT.
struct ODRect {
  int32_t left, top, right, bottom;
};

// Same layout as a BITMAPINFO of a 16-bit BI_BITFIELDS bitmap: the 40-byte
// header followed by the red, green and blue masks.
struct ODBitmapInfo16 {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
  uint32_t masks[3];
};
static_assert(sizeof(ODBitmapInfo16) == 52, "BITMAPINFO with three masks");

const uint32_t kODBiBitfields = 3;

// COLORREF to RGB565: the low bits of each channel are dropped.
uint32_t RGBTo565(ODColorRef colour);
// RGB565 to COLORREF, each channel widened by repeating its top bits.
ODColorRef ODWiden565(uint16_t pixel);

inline ODColorRef ODMakeColor(int r, int g, int b) {
  return static_cast<ODColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// The clipping step shared by every blit and draw. S is the source rectangle
// in source coordinates, (dx, dy) the destination point before the origin is
// added; clip is ignored when empty. False when nothing is left to do;
// otherwise *part is the source part to copy and (*x, *y) where it lands.
bool ODClipBlt(const ODRect& s, int32_t srcWidth, int32_t srcHeight, int32_t dx, int32_t dy,
               int32_t dstWidth, int32_t dstHeight, int32_t originX, int32_t originY,
               const ODRect& clip, ODRect* part, int32_t* x, int32_t* y);

// Key modes of a surface.
enum : uint32_t { kODKeyNone = 0, kODKeyColor = 1, kODKeyPixel = 2 };

class CODSurfaceCore {
 public:
  CODSurfaceCore();
  virtual ~CODSurfaceCore();
  CODSurfaceCore(const CODSurfaceCore&) = delete;
  CODSurfaceCore& operator=(const CODSurfaceCore&) = delete;

  uint32_t Create(int32_t width, int32_t height);
  void Free();

  void SetColorKey(ODColorRef colour);
  void SetPixelKey();
  void SetKeyFromPixel(int32_t x, int32_t y);
  uint32_t GetColorKey(ODColorRef* out) const;
  ODColorRef GetPixel(int32_t x, int32_t y) const;
  uint16_t GetPixel565(int32_t x, int32_t y) const;

  void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour565);
  uint32_t CopyRectFrom(const CODSurfaceCore* source, const ODRect* rect, int32_t x, int32_t y);
  uint32_t CopyRectKeyed(const CODSurfaceCore* source, const ODRect* rect, int32_t x, int32_t y);
  uint32_t BlendFrom(const CODSurfaceCore* source, const ODRect* rect, int32_t x, int32_t y,
                     int32_t alpha);
  uint32_t CopyFrom(const CODSurfaceCore* mask, const CODSurfaceCore* source, const ODRect* rect,
                    int32_t x, int32_t y);
  uint32_t TintRect(ODColorRef colour, const ODRect* rect, int32_t amount, int32_t keepKey);

  // The raw key value as pixels are compared with it; false without a key.
  bool GetKey565(uint16_t* key) const;
  // The first pixel of part (row by row, left to right) holding the raw
  // value; false when none does.
  bool FindPixel565(const ODRect& part, uint16_t value, int32_t* x, int32_t* y) const;
  // Row y of the pixels (no check).
  uint16_t* Row(int32_t y) { return reinterpret_cast<uint16_t*>(m_pBits + static_cast<size_t>(y) * m_nStride); }
  const uint16_t* Row(int32_t y) const {
    return reinterpret_cast<const uint16_t*>(m_pBits + static_cast<size_t>(y) * m_nStride);
  }
  bool HasPixels() const { return m_pBits != nullptr; }
  // Clipping of a draw of this surface onto a device (own origin and clip).
  bool ClipForDevice(const ODRect* rect, int32_t x, int32_t y, ODRect* part, int32_t* bx,
                     int32_t* by) const;

  int32_t m_nWidth;
  int32_t m_nHeight;
  uint32_t m_nStride;
  uint8_t* m_pBits;
  ODBitmapInfo16* m_pHeader;
  ODRect m_rcClip;
  int32_t m_nOriginX;
  int32_t m_nOriginY;
  ODColorRef m_crKey;
  uint32_t m_nKeyMode;

 protected:
  // Frees pixels and header, keeping the key, clip and origin.
  void ReleasePixels();
};

// ---- Image-strip cells -------------------------------------------------------

// RGB565 of 0x808000: the colour a strip's keying corner is judged against.
const uint16_t kODStripKeyRef = 0x0410;
// Whether the top-left corner (rather than the top-right) keys a cell; the
// left wins a tie.
bool ODStripKeyIsLeft(uint16_t topLeft, uint16_t topRight);

enum : uint32_t { kODCellKeyed = 1, kODCellTint150 = 2, kODCellTint220 = 4 };

// What DrawCell has to put on the device once its cell is prepared.
enum class ODCellDraw {
  kNothing,      // bad cell or no surface: result 0
  kFailed,       // the temporary surface could not be made: result 0
  kStripPart,    // Draw the cell rectangle of the strip surface
  kTempKeyed,    // DrawKeyed the whole temporary surface
  kTemp,         // Draw the whole temporary surface
};

// Prepares one cell: picks and sets the strip's key, fills, keys, tints or
// blends the temporary surface as the flags ask. *cell receives the cell
// rectangle on the strip.
ODCellDraw ODPrepareCell(CODSurfaceCore* strip, int32_t count, int32_t cellWidth,
                         int32_t cellHeight, ODColorRef tint, int32_t index, uint32_t flags,
                         CODSurfaceCore* temp, ODRect* cell);

// ---- Region runs -------------------------------------------------------------

// Rectangles per region block and the size of a block: a 32-byte region data
// header followed by 800 rectangles.
const uint32_t kODRegionRects = 800;
const uint32_t kODRegionBlockBytes = 32 + kODRegionRects * 16;

struct ODRegionHeader {
  uint32_t dwSize;
  uint32_t iType;
  uint32_t nCount;
  uint32_t nRgnSize;
  ODRect rcBound;
};
static_assert(sizeof(ODRegionHeader) == 32, "region data header");

// Walks rows top to bottom and turns every run of pixels that differ from key
// into a one-row rectangle. Each full block of 800 rectangles is handed to
// emit with the full block size, the last partial block with (count + 2) x 16
// bytes. Stops as soon as emit returns false (then the result is false).
// Returns true also when no pixel differs (then emit is never called).
bool ODBuildRegionRuns(const uint16_t* pixels, int32_t width, int32_t height, size_t strideBytes,
                       uint16_t key,
                       const std::function<bool(const uint8_t* block, uint32_t bytes)>& emit);

// ---- Tiled and nine-grid drawing plans ------------------------------------------

// One copy of a bitmap part: unstretched (the source part has the destination
// size) unless stretch is set.
struct ODBlit {
  int32_t dx, dy, dw, dh;
  int32_t sx, sy, sw, sh;
  bool stretch;
};

// Plan of QMDrawBitmapTiled; false (and no blits) when any size is 0 or less.
bool ODPlanTiled(int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                 int32_t sh, std::vector<ODBlit>* blits);

// Plan of DrawSkinBitmap: modes 1 (one copy at the top-left), 3 (tiles),
// 4 (three slices across), 5 (nine slices), anything else stretched.
void ODPlanSkin(const ODRect& dest, int32_t mode, const ODRect& source, std::vector<ODBlit>* blits);

// ---- Notice bubble motion ---------------------------------------------------------

// The rise and fade of one floating notice: it starts with its top at
// startPercent of the client height, centred on centreX, and rises toward
// topPercent in steps of 100 ms over its life.
struct ODBubbleMotion {
  bool done = true;  // a bubble never started counts as finished
  int32_t stepCount = 0;
  int32_t step = 0;
  double risePerStep = 0;
  double fadePerStep = 0;
  ODRect start{0, 0, 0, 0};
  ODRect rect{0, 0, 0, 0};
  ODRect lastPainted{0, 0, 0, 0};

  // box is the text's bounding box at (0, 0), already grown by the outline.
  void Start(const ODRect& box, int32_t centreX, int32_t clientHeight, int32_t topPercent,
             int32_t startPercent, int32_t lifeMs);
  // One step up; false (and done) past the last step. *repaint receives the
  // union of the new and the last painted rectangle.
  bool Step(ODRect* repaint);
  bool HasRisenClear() const;
};

// ---- DIB layout -----------------------------------------------------------------------


// Bytes per row of an uncompressed DIB: ((width x bpp + 31) / 32) x 4; 0 for
// an unsupported depth or a width that is not positive or too large.
uint32_t ODDibRowBytes(int32_t width, int32_t bpp);
// Colour-table entries of a DIB section of that depth (3 masks for 16 bpp).
uint32_t ODDibColorTableLength(int32_t bpp);
