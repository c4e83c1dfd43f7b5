// The tooltip's mark-up language: plain text with tags that switch the font
// style and colours, break lines, insert tabs, rules and images, and align
// lines, read in two passes over the same text: measuring (line widths and
// heights, the whole size) and drawing into a rectangle with those
// measurements. The engine draws through a device interface, so it has no
// Windows header; the tooltip gives it a GDI device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "odctrls/tooltip/TipCore.h"

// The style fields a tag changes in the tooltip's font.
struct MARKUP_FONT {
  int32_t weight;
  bool italic, underline, strikeOut;
};

// Where the engine draws. The image calls serve both passes: measuring
// returns the size without drawing.
class IMarkupDevice {
 public:
  virtual ~IMarkupDevice() {}
  // Makes a font from the tooltip's font with these fields and selects it;
  // the font made before is deleted.
  virtual void UseFont(const MARKUP_FONT& font) = 0;
  // Selects the font that was there before the pass and deletes the one made.
  virtual void RestoreFont() = 0;
  // Height and average character width of the selected font.
  virtual void GetMetrics(int32_t* height, int32_t* averageWidth) = 0;
  virtual TIP_SIZE_WH TextExtent(const char* text, int32_t length) = 0;
  virtual void WriteText(int32_t x, int32_t y, const char* text, int32_t length) = 0;
  virtual void SetTextColor(COLOR_REF colour) = 0;
  virtual void SetBkColor(COLOR_REF colour) = 0;
  virtual void SetBkOpaque(bool opaque) = 0;
  // A one-pixel line in the text colour from (x1, y) to (x2, y).
  virtual void RuleLine(int32_t x1, int32_t x2, int32_t y) = 0;
  // Icon resource drawn at (x, y + lineHeight - its height); cx, cy 0: its
  // own size. 0 x 0 when it is not found.
  virtual TIP_SIZE_WH ResIcon(bool measure, int32_t x, int32_t y, int32_t lineHeight, uint32_t id, int32_t cx,
                              int32_t cy) = 0;
  // Bitmap resource, with a transparent colour when masked.
  virtual TIP_SIZE_WH ResBitmap(bool measure, int32_t x, int32_t y, int32_t lineHeight, uint32_t id, bool masked,
                                COLOR_REF mask, int32_t cx, int32_t cy) = 0;
  // An image of the tooltip's image list at (x, y); 0 x 0 without one.
  virtual TIP_SIZE_WH ImageListImage(bool measure, int32_t x, int32_t y, uint32_t index) = 0;
};

// A named image of the tag "img".
struct ODTTIMAGE {
  std::string name;
  uint32_t id;    // 0: none
  uint8_t kind;   // 0 icon, 1 bitmap, 2 bitmap with the mask colour
  COLOR_REF mask;
};

// What a pass reads of the tooltip and what measuring leaves for drawing.
struct MARKUP_STATE {
  int32_t baseWeight;                 // the tooltip font's weight
  const COLOR_REF* colors;            // the 25 entries of the colour table
  const std::vector<ODTTIMAGE>* images;
  std::vector<uint32_t> lineWidths;   // written by measuring
  std::vector<uint32_t> lineHeights;
};

// Measuring: the widest line and the total height; drawing: width 0 and the
// total height. An empty text is 0 x 0.
TIP_SIZE_WH DrawMarkup(IMarkupDevice* dc, MARKUP_STATE* state, const PIXEL_RECT& rect, const char* text,
                       bool measuring);

// The tokenizer, over the text and a position it advances.
namespace markup {
struct TAG_NAME {
  std::string name;  // lower case
  bool closing;
  bool tabOrBreak;   // a TAB or LF right after '<': the name is "t" or "br"
};
std::string GetTextRun(const char* text, size_t length, size_t* pos);
TAG_NAME GetTagName(const char* text, size_t length, size_t* pos);
std::string GetAttrName(const char* text, size_t length, size_t* pos);
// The value after '=' (skipped when the next byte that is not blank is not
// '='); present tells whether there was one.
std::string GetAttrValue(const char* text, size_t length, size_t* pos, bool* present);
// Base 0 (0x hexadecimal, leading 0 octal), up to the first byte that is no
// digit of the base; an empty value gives the default.
uint32_t GetNumberValue(const std::string& value, uint32_t def);
// Skips to the next '>', TAB or LF and consumes it; false at the end of the
// text without one.
bool SkipToTagEnd(const char* text, size_t length, size_t* pos);
}  // namespace markup
