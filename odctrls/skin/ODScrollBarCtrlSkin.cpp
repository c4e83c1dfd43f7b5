#include "odctrls/skin/ODScrollBarCtrlSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

int CODScrollBarCtrlSkin::FixedSliderSize = -1;

void CODScrollBarCtrlSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ScrollBarEx", {
      ODNumberKey("FixedSliderSize", &FixedSliderSize),
  }});
}

void CODScrollBarCtrlSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
