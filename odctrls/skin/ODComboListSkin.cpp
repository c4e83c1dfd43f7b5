/*
 * Fills its own copies of the colour and the two drop-button numbers from [ODComboBox], the same
 * section and keys as CODComboBoxSkin, so one skin entry serves both classes.
 */
#include "odctrls/skin/ODComboListSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODComboListSkin::ColorBk = SysColor(SYS_COLOR_WINDOW);
int CODComboListSkin::ImageDropBtnIn = 0;
int CODComboListSkin::ImageDropBtnOut = 0;

void CODComboListSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODComboBox", {
      ColorKey("ColorBk", &ColorBk),
      NumberKey("ImageDropBtnIn", &ImageDropBtnIn),
      NumberKey("ImageDropBtnOut", &ImageDropBtnOut),
  }});
}

void CODComboListSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
