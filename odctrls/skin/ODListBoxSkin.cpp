/*
 * Starts list boxes in the system's colours and lets LoadSkin replace each one through its
 * [ODListBox] key.
 */
#include "odctrls/skin/ODListBoxSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

// A skin that sets ColorSelBk alone leaves ColorSelText as it was, so colours meant to contrast
// are best set together.
COLOR_REF CODListBoxSkin::ColorNormalBk = SysColor(SYS_COLOR_WINDOW);
COLOR_REF CODListBoxSkin::ColorSelBk = SysColor(SYS_COLOR_HIGHLIGHT);
COLOR_REF CODListBoxSkin::ColorNormalText = SysColor(SYS_COLOR_WINDOW_TEXT);
COLOR_REF CODListBoxSkin::ColorSelText = SysColor(SYS_COLOR_HIGHLIGHT_TEXT);

void CODListBoxSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODListBox", {
      ColorKey("ColorNormalBk", &ColorNormalBk),
      ColorKey("ColorSelBk", &ColorSelBk),
      ColorKey("ColorNormalText", &ColorNormalText),
      ColorKey("ColorSelText", &ColorSelText),
  }});
}

void CODListBoxSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
