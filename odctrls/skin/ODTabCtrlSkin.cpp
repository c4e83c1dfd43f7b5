#include "odctrls/skin/ODTabCtrlSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

ODColorRef CODTabCtrlSkin::ColorBorder = 0x143057;
ODColorRef CODTabCtrlSkin::ColorSelTab = 0xDCF3FF;
ODColorRef CODTabCtrlSkin::ColorBackTab = 0xB5D1E2;
ODColorRef CODTabCtrlSkin::ColorTabText = 0;
ODColorRef CODTabCtrlSkin::ColorBackTabText = 0;
int CODTabCtrlSkin::DefBkImage = 0;
int CODTabCtrlSkin::FlipLeftOutImage = 0;
int CODTabCtrlSkin::FlipLeftInImage = 0;
int CODTabCtrlSkin::FlipRightOutImage = 0;
int CODTabCtrlSkin::FlipRightInImage = 0;
int CODTabCtrlSkin::FlipTopOutImage = 0;
int CODTabCtrlSkin::FlipTopInImage = 0;
int CODTabCtrlSkin::FlipBottomOutImage = 0;
int CODTabCtrlSkin::FlipBottomInImage = 0;

void CODTabCtrlSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODTabCtrl", {
      ODColorKey("ColorBorder", &ColorBorder),
      ODColorKey("ColorSelTab", &ColorSelTab),
      ODColorKey("ColorBackTab", &ColorBackTab),
      ODColorKey("ColorTabText", &ColorTabText),
      ODColorKey("ColorBackTabText", &ColorBackTabText),
      ODNumberKey("DefBkImage", &DefBkImage),
      ODNumberKey("FlipLeftOutImage", &FlipLeftOutImage),
      ODNumberKey("FlipLeftInImage", &FlipLeftInImage),
      ODNumberKey("FlipRightOutImage", &FlipRightOutImage),
      ODNumberKey("FlipRightInImage", &FlipRightInImage),
      ODNumberKey("FlipTopOutImage", &FlipTopOutImage),
      ODNumberKey("FlipTopInImage", &FlipTopInImage),
      ODNumberKey("FlipBottomOutImage", &FlipBottomOutImage),
      ODNumberKey("FlipBottomInImage", &FlipBottomInImage),
  }});
}

void CODTabCtrlSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
