/*
 * Gives header controls their start-up colours and image numbers and lets LoadSkin overwrite them
 * from [ODHeaderCtrl].
 */
#include "odctrls/skin/ODHeaderCtrlSkin.h"

#include "odctrls/skin/SkinKeys.h"

// Literals rather than SysColor values, so these starting colours are the same whatever the
// system's colour settings.
COLOR_REF CODHeaderCtrlSkin::ColorText = 0xAFC8D4;
COLOR_REF CODHeaderCtrlSkin::ColorDividerLight = 0x598096;
COLOR_REF CODHeaderCtrlSkin::ColorDividerDark = 0x00020A;
int CODHeaderCtrlSkin::HeaderImageID = 0;
int CODHeaderCtrlSkin::LeftShadowImageID = 0;

void CODHeaderCtrlSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODHeaderCtrl", {
      ColorKey("ColorText", &ColorText),
      ColorKey("ColorDividerLight", &ColorDividerLight),
      ColorKey("ColorDividerDark", &ColorDividerDark),
      NumberKey("HeaderImageID", &HeaderImageID),
      NumberKey("LeftShadowImageID", &LeftShadowImageID),
  }});
}

void CODHeaderCtrlSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
