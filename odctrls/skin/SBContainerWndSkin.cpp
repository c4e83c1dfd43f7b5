/*
 * Holds the scroll-bar container's starting sizes and image number, and lists them as keys, so a
 * skin that names none leaves 13, 0 and 8 in force.
 */
#include "odctrls/skin/SBContainerWndSkin.h"

#include "odctrls/skin/SkinKeys.h"

int CSBContainerWndSkin::ScrollSize = 13;
int CSBContainerWndSkin::ScrollImageID = 0;
int CSBContainerWndSkin::MinSliderSize = 8;

void CSBContainerWndSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"SBContainer", {
      NumberKey("ScrollSize", &ScrollSize),
      NumberKey("ScrollImageID", &ScrollImageID),
      NumberKey("MinSliderSize", &MinSliderSize),
  }});
}

void CSBContainerWndSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
