#include "odctrls/skin/ODToolTipSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODToolTipSkin::ColorFg = ODSysColor(kODColorInfoText);
ODColorRef CODToolTipSkin::ColorBkBegin = ODSysColor(kODColorInfoBk);
ODColorRef CODToolTipSkin::ColorBkMid = ODSysColor(kODColorInfoBk);
ODColorRef CODToolTipSkin::ColorBkEnd = ODSysColor(kODColorInfoBk);
ODColorRef CODToolTipSkin::ColorLink = 0x00EE0000;
ODColorRef CODToolTipSkin::ColorVisited = 0x008B1A55;
ODColorRef CODToolTipSkin::ColorHover = 0x000000FF;
ODColorRef CODToolTipSkin::ColorShadow = ODSysColor(kODColorBtnShadow);
ODColorRef CODToolTipSkin::ColorBorder = ODSysColor(kODColorInfoText);

void CODToolTipSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODToolTip", {
      ODColorKey("ColorFg", &ColorFg),
      ODColorKey("ColorBkBegin", &ColorBkBegin),
      ODColorKey("ColorBkMid", &ColorBkMid),
      ODColorKey("ColorBkEnd", &ColorBkEnd),
      ODColorKey("ColorLink", &ColorLink),
      ODColorKey("ColorVisited", &ColorVisited),
      ODColorKey("ColorHover", &ColorHover),
      ODColorKey("ColorShadow", &ColorShadow),
      ODColorKey("ColorBorder", &ColorBorder),
  }});
}

void CODToolTipSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
