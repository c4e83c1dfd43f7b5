// The system colours the class-wide skin values start from, taken when the
// program starts (on the host, the classic Windows scheme).
#pragma once

#include "odctrls/ODSkinValue.h"

// The system's colour indexes (the COLOR_ values).
enum ODSysColorIndex {
  kODColorWindow = 5,
  kODColorWindowText = 8,
  kODColorCaptionText = 9,
  kODColorHighlight = 13,
  kODColorHighlightText = 14,
  kODColorBtnFace = 15,
  kODColorBtnShadow = 16,
  kODColorGrayText = 17,
  kODColorBtnText = 18,
  kODColorBtnHighlight = 20,
  kODColor3DDkShadow = 21,
  kODColor3DLight = 22,
  kODColorInfoText = 23,
  kODColorInfoBk = 24,
};

ODColorRef ODSysColor(int index);
