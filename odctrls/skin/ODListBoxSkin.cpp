#include "odctrls/skin/ODListBoxSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODListBoxSkin::ColorNormalBk = SysColor(kSysColorWindow);
COLOR_REF CODListBoxSkin::ColorSelBk = SysColor(kSysColorHighlight);
COLOR_REF CODListBoxSkin::ColorNormalText = SysColor(kSysColorWindowText);
COLOR_REF CODListBoxSkin::ColorSelText = SysColor(kSysColorHighlightText);

void CODListBoxSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODListBox", {
      ColorKey("ColorNormalBk", &ColorNormalBk),
      ColorKey("ColorSelBk", &ColorSelBk),
      ColorKey("ColorNormalText", &ColorNormalText),
      ColorKey("ColorSelText", &ColorSelText),
  }});
}

void CODListBoxSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
