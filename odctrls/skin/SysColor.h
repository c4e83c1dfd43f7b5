// The system colours the class-wide skin values start from, taken when the
// program starts (on the host, the classic Windows scheme).
#pragma once

#include "odctrls/SkinValue.h"

// The system's colour indexes (the COLOR_ values).
enum SysColorIndex {
  kSysColorWindow = 5,
  kSysColorWindowText = 8,
  kSysColorCaptionText = 9,
  kSysColorHighlight = 13,
  kSysColorHighlightText = 14,
  kSysColorBtnFace = 15,
  kSysColorBtnShadow = 16,
  kSysColorGrayText = 17,
  kSysColorBtnText = 18,
  kSysColorBtnHighlight = 20,
  kSysColor3DDkShadow = 21,
  kSysColor3DLight = 22,
  kSysColorInfoText = 23,
  kSysColorInfoBk = 24,
};

COLOR_REF SysColor(int index);
