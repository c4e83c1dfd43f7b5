#include "odctrls/skin/SBContainerWndSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

int CSBContainerWndSkin::ScrollSize = 13;
int CSBContainerWndSkin::ScrollImageID = 0;
int CSBContainerWndSkin::MinSliderSize = 8;

void CSBContainerWndSkin::LoadSkin() {
  const ODSkinKey keys[] = {
      ODNumberKey("ScrollSize", &ScrollSize),
      ODNumberKey("ScrollImageID", &ScrollImageID),
      ODNumberKey("MinSliderSize", &MinSliderSize),
  };
  ODReadSkinKeys("SBContainer", keys);
}
