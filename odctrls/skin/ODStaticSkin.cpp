/*
 * Holds the starting values of the static control's skin and ties each one to its key, so that a
 * load overwrites the statics in place.
 */
#include "odctrls/skin/ODStaticSkin.h"

#include "odctrls/skin/ODTxtMovSkin.h"
#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODStaticSkin::BorderColor = 0x00FFFFFF;
int CODStaticSkin::BorderWidth = 1;
// Both ends start as the same button-face colour, so the background has no visible gradient until
// a skin sets them apart.
COLOR_REF CODStaticSkin::BkStartColor = SysColor(SYS_COLOR_BTN_FACE);
COLOR_REF CODStaticSkin::BkEndColor = SysColor(SYS_COLOR_BTN_FACE);
int CODStaticSkin::TxtMovStopOnFocus = 1;
int CODStaticSkin::BkMode = 0;
char CODStaticSkin::BkImg[128] = "";
int CODStaticSkin::NormalCursor = 0;
int CODStaticSkin::FocusCursor = 0;

void CODStaticSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  // Appending the moving text's section first means that loading this class also refreshes
  // CODTxtMovSkin's statics.
  CODTxtMovSkin::GetKeys(out);
  out->push_back(SKIN_SECTION{"ODStatic", {
      ColorKey("BorderColor", &BorderColor),
      NumberKey("BorderWidth", &BorderWidth),
      ColorKey("BkStartColor", &BkStartColor),
      ColorKey("BkEndColor", &BkEndColor),
      NumberKey("TxtMovStopOnFocus", &TxtMovStopOnFocus),
      NumberKey("BkMode", &BkMode),
      StringKey("BkImg", BkImg),
      NumberKey("NormalCursor", &NormalCursor),
      NumberKey("FocusCursor", &FocusCursor),
  }});
}

void CODStaticSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
