// The syntax of skin values, shared by every section of a skin file: colours,
// points, skin-image descriptions and the comma splitting under them. The
// texts come from the skin file, so every reader is bounded by the buffers it
// is given. No Windows header here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/draw/SurfacePixels.h"

// "#r#g#b" (decimal components, not clamped, joined by OR; a missing one is
// 0), any other text the decimal number it starts with (0 when it starts with
// neither a digit nor a sign); an empty or null text gives the default.
COLOR_REF ParseSkinColor(const char* text, COLOR_REF def);

// "(x,y)": 1 with both coordinates set, the unmatched ones 0; an empty or
// null text gives 0 and leaves the point as it was.
int ParseSkinPoint(const char* text, PIXEL_POINT* point);

// One output buffer of ODSplitString and its size in bytes.
struct SPLIT_FIELD {
  char* buffer;
  int size;
};

// Splits text at each separator: field i goes into fields[i] for i below
// count, each cut to its buffer's size (always terminated); the result counts
// every field, those without a buffer too (separators + 1; 0 for a null text).
int ODSplitString(char separator, const char* text, int count, const SPLIT_FIELD* fields);

// A skin-image description: "type,source[,key rule,strip cells,rows,frames
// per row,delay]". Extra fields are ignored.
struct SKIN_DESC {
  enum { SOURCE_SIZE = 260 };
  int type;                  // 0 image of the skin, 1 image file
  char source[SOURCE_SIZE];  // field 2 as written
  int id;                    // field 2 as a number (type 0)
  int keyRule;               // -1 none, 0..3 a corner pixel, else a colour
  int cells;
  int rows;
  int framesPerRow;
  int delay;
};

// Whether a skin value names an image at all: "0,0" and an empty value
// stand for none.
inline bool SkinDescNamed(const char* desc) {
  return desc && desc[0] && !(desc[0] == '0' && desc[1] == ',' && desc[2] == '0' && desc[3] == 0);
}

// 1 when the description names something to load (type 0 or 1 and at
// least two fields); 0 for an empty or malformed one, which loads nothing.
int ParseSkinDesc(const char* desc, SKIN_DESC* out);

// The resource module's path for a [Resource] ResFile name: a name holding a
// path separator is used as it is; a bare name is taken from the skin file's
// folder, or from programFolder when the skin path names no folder. Folders
// end with a backslash. False when the result would not fit in size bytes.
bool ComposeResourcePath(const char* skinPath, const char* resFile, const char* programFolder,
                           char* out, size_t size);
