/*
 * Gives the control base one border colour, a fixed literal until LoadSkin finds ColorBorder in
 * [ODNcMgrWnd].
 */
#include "odctrls/skin/ODNcMgrWndSkin.h"

#include "odctrls/skin/SkinKeys.h"

COLOR_REF CODNcMgrWndSkin::ColorBorder = 0x00FF0000;

void CODNcMgrWndSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODNcMgrWnd", {
      ColorKey("ColorBorder", &ColorBorder),
  }});
}

void CODNcMgrWndSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
