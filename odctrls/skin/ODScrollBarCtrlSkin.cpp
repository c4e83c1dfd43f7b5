#include "odctrls/skin/ODScrollBarCtrlSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

int CODScrollBarCtrlSkin::FixedSliderSize = -1;

void CODScrollBarCtrlSkin::LoadSkin() {
  const ODSkinKey keys[] = {
      ODNumberKey("FixedSliderSize", &FixedSliderSize),
  };
  ODReadSkinKeys("ScrollBarEx", keys);
}
