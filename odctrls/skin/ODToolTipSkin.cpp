/*
 * Holds the tooltip's starting colours, partly system colours and partly fixed ones, and maps them
 * to their keys for loading.
 */
#include "odctrls/skin/ODToolTipSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODToolTipSkin::ColorFg = SysColor(SYS_COLOR_INFO_TEXT);
// The three background stops start equal, giving a plain fill in the system's tooltip colour.
COLOR_REF CODToolTipSkin::ColorBkBegin = SysColor(SYS_COLOR_INFO_BK);
COLOR_REF CODToolTipSkin::ColorBkMid = SysColor(SYS_COLOR_INFO_BK);
COLOR_REF CODToolTipSkin::ColorBkEnd = SysColor(SYS_COLOR_INFO_BK);
// Blue is the high byte: 0x00EE0000 is a strong blue, 0x008B1A55 a purple (red 0x55, green 0x1A,
// blue 0x8B) and 0x000000FF pure red.
COLOR_REF CODToolTipSkin::ColorLink = 0x00EE0000;
COLOR_REF CODToolTipSkin::ColorVisited = 0x008B1A55;
COLOR_REF CODToolTipSkin::ColorHover = 0x000000FF;
COLOR_REF CODToolTipSkin::ColorShadow = SysColor(SYS_COLOR_BTN_SHADOW);
COLOR_REF CODToolTipSkin::ColorBorder = SysColor(SYS_COLOR_INFO_TEXT);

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
