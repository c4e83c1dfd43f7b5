// The system colours the class-wide skin values start from, taken when the
// program starts (on the host, the classic Windows scheme).
#pragma once

#include "odctrls/SkinValue.h"

// The system's colour indexes (the COLOR_ values).
enum SysColorIndex {
  SYS_COLOR_WINDOW = 5,
  SYS_COLOR_WINDOW_TEXT = 8,
  SYS_COLOR_CAPTION_TEXT = 9,
  SYS_COLOR_HIGHLIGHT = 13,
  SYS_COLOR_HIGHLIGHT_TEXT = 14,
  SYS_COLOR_BTN_FACE = 15,
  SYS_COLOR_BTN_SHADOW = 16,
  SYS_COLOR_GRAY_TEXT = 17,
  SYS_COLOR_BTN_TEXT = 18,
  SYS_COLOR_BTN_HIGHLIGHT = 20,
  SYS_COLOR_3D_DK_SHADOW = 21,
  SYS_COLOR_3D_LIGHT = 22,
  SYS_COLOR_INFO_TEXT = 23,
  SYS_COLOR_INFO_BK = 24,
};

COLOR_REF SysColor(int index);
