/*
 * Holds the moving text's starting colours and their key table, which CODStaticSkin::GetKeys also
 * appends ahead of its own section.
 */
#include "odctrls/skin/ODTxtMovSkin.h"

#include "odctrls/skin/SkinKeys.h"

COLOR_REF CODTxtMovSkin::TxtMovNormalColor = 0x000000;
COLOR_REF CODTxtMovSkin::TxtMovFocusColor = 0x000000;
// With blue in the high byte, links start blue (0xFF0000), turn red with focus (0x0000FF) and are
// purple once visited.
COLOR_REF CODTxtMovSkin::TxtMovLinkerColor = 0xFF0000;
COLOR_REF CODTxtMovSkin::TxtMovLinkerFocusColor = 0x0000FF;
COLOR_REF CODTxtMovSkin::TxtMovVisitedColor = 0x800080;

void CODTxtMovSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODTxtMov", {
      ColorKey("TxtMovNormalColor", &TxtMovNormalColor),
      ColorKey("TxtMovFocusColor", &TxtMovFocusColor),
      ColorKey("TxtMovLinkerColor", &TxtMovLinkerColor),
      ColorKey("TxtMovLinkerFocusColor", &TxtMovLinkerFocusColor),
      ColorKey("TxtMovVisitedColor", &TxtMovVisitedColor),
  }});
}

void CODTxtMovSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
