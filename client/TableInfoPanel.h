// What the table canvas writes on its background: the table information
// panel's lines (which string, with which numbers of the table record), the
// title's box, and the caption's string. Portable; the canvas loads and
// draws the strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "client/ThemeManifest.h"

struct TABLE_INFO;

// One line of the panel: a resource string and the integers formatted into it.
struct INFO_PANEL_LINE {
  uint32_t nStringId;
  int nArgs;
  int32_t anArg[2];
};

// Lines 2 to 5 of the panel (line 1 is the table's title).
const int INFO_PANEL_TEXT_LINES = 4;
void GetInfoPanelLines(const TABLE_INFO& info, INFO_PANEL_LINE lines[INFO_PANEL_TEXT_LINES]);

// The title's box at the panel's first line: one line high, or, when the
// title is wider than the line, 10 px more above and below for the wrapped
// lines.
ThemeRect GetTitleBox(const ThemePoint& first, int lineWidth, int lineHeight, int textWidth);

// The title as it fits a box `maxHeight` high: whole, or its longest start
// of whole characters followed by an ellipsis whose wrapped height, as
// `height` measures it, fits (a title of 64 bytes may wrap to more lines
// than the box holds, and the line below would be written over).
std::string FitTitle(const char* title, int maxHeight, const std::function<int(const std::string&)>& height);

// The caption's format (version, launch text, user id), in play or watching.
uint32_t GetCaptionStringId(bool lookOn);

// A text field of `field` bytes that need not end with NUL: at most that
// many bytes, cut on a character boundary, into out (always terminated).
void CopyFieldText(const char* text, size_t field, char* out, size_t outSize);
