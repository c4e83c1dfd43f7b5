#include "odctrls/skin/ODListBoxSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODListBoxSkin::ColorNormalBk = ODSysColor(kODColorWindow);
ODColorRef CODListBoxSkin::ColorSelBk = ODSysColor(kODColorHighlight);
ODColorRef CODListBoxSkin::ColorNormalText = ODSysColor(kODColorWindowText);
ODColorRef CODListBoxSkin::ColorSelText = ODSysColor(kODColorHighlightText);

void CODListBoxSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODListBox", {
      ODColorKey("ColorNormalBk", &ColorNormalBk),
      ODColorKey("ColorSelBk", &ColorSelBk),
      ODColorKey("ColorNormalText", &ColorNormalText),
      ODColorKey("ColorSelText", &ColorSelText),
  }});
}

void CODListBoxSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
