#include "odctrls/skin/ODTxtMovSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

ODColorRef CODTxtMovSkin::TxtMovNormalColor = 0x000000;
ODColorRef CODTxtMovSkin::TxtMovFocusColor = 0x000000;
ODColorRef CODTxtMovSkin::TxtMovLinkerColor = 0xFF0000;
ODColorRef CODTxtMovSkin::TxtMovLinkerFocusColor = 0x0000FF;
ODColorRef CODTxtMovSkin::TxtMovVisitedColor = 0x800080;

void CODTxtMovSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODTxtMov", {
      ODColorKey("TxtMovNormalColor", &TxtMovNormalColor),
      ODColorKey("TxtMovFocusColor", &TxtMovFocusColor),
      ODColorKey("TxtMovLinkerColor", &TxtMovLinkerColor),
      ODColorKey("TxtMovLinkerFocusColor", &TxtMovLinkerFocusColor),
      ODColorKey("TxtMovVisitedColor", &TxtMovVisitedColor),
  }});
}

void CODTxtMovSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
