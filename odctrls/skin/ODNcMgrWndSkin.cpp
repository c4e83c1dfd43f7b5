#include "odctrls/skin/ODNcMgrWndSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

ODColorRef CODNcMgrWndSkin::ColorBorder = 0x00FF0000;

void CODNcMgrWndSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODNcMgrWnd", {
      ODColorKey("ColorBorder", &ColorBorder),
  }});
}

void CODNcMgrWndSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
