/*
 * Holds the combo box's start-up colour and drop-button image numbers, and binds each to its key
 * so that LoadSkin can overwrite them in place.
 */
#include "odctrls/skin/ODComboBoxSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODComboBoxSkin::ColorBk = SysColor(SYS_COLOR_WINDOW);
int CODComboBoxSkin::ImageDropBtnIn = 0;
int CODComboBoxSkin::ImageDropBtnOut = 0;

void CODComboBoxSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODComboBox", {
      ColorKey("ColorBk", &ColorBk),
      NumberKey("ImageDropBtnIn", &ImageDropBtnIn),
      NumberKey("ImageDropBtnOut", &ImageDropBtnOut),
  }});
}

void CODComboBoxSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
