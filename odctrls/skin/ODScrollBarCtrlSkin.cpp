/*
 * Holds one number, -1 until a skin sets FixedSliderSize; the section is [ScrollBarEx], not the
 * class's name.
 */
#include "odctrls/skin/ODScrollBarCtrlSkin.h"

#include "odctrls/skin/SkinKeys.h"

int CODScrollBarCtrlSkin::FixedSliderSize = -1;

void CODScrollBarCtrlSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ScrollBarEx", {
      NumberKey("FixedSliderSize", &FixedSliderSize),
  }});
}

void CODScrollBarCtrlSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
