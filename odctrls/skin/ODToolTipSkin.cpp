#include "odctrls/skin/ODToolTipSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODToolTipSkin::ColorFg = SysColor(kSysColorInfoText);
COLOR_REF CODToolTipSkin::ColorBkBegin = SysColor(kSysColorInfoBk);
COLOR_REF CODToolTipSkin::ColorBkMid = SysColor(kSysColorInfoBk);
COLOR_REF CODToolTipSkin::ColorBkEnd = SysColor(kSysColorInfoBk);
COLOR_REF CODToolTipSkin::ColorLink = 0x00EE0000;
COLOR_REF CODToolTipSkin::ColorVisited = 0x008B1A55;
COLOR_REF CODToolTipSkin::ColorHover = 0x000000FF;
COLOR_REF CODToolTipSkin::ColorShadow = SysColor(kSysColorBtnShadow);
COLOR_REF CODToolTipSkin::ColorBorder = SysColor(kSysColorInfoText);

void CODToolTipSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODToolTip", {
      ColorKey("ColorFg", &ColorFg),
      ColorKey("ColorBkBegin", &ColorBkBegin),
      ColorKey("ColorBkMid", &ColorBkMid),
      ColorKey("ColorBkEnd", &ColorBkEnd),
      ColorKey("ColorLink", &ColorLink),
      ColorKey("ColorVisited", &ColorVisited),
      ColorKey("ColorHover", &ColorHover),
      ColorKey("ColorShadow", &ColorShadow),
      ColorKey("ColorBorder", &ColorBorder),
  }});
}

void CODToolTipSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
