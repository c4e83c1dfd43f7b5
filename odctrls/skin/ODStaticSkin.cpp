#include "odctrls/skin/ODStaticSkin.h"

#include "odctrls/skin/ODTxtMovSkin.h"
#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODStaticSkin::BorderColor = 0x00FFFFFF;
int CODStaticSkin::BorderWidth = 1;
ODColorRef CODStaticSkin::BkStartColor = ODSysColor(kODColorBtnFace);
ODColorRef CODStaticSkin::BkEndColor = ODSysColor(kODColorBtnFace);
int CODStaticSkin::TxtMovStopOnFocus = 1;
int CODStaticSkin::BkMode = 0;
char CODStaticSkin::BkImg[128] = "";
int CODStaticSkin::NormalCursor = 0;
int CODStaticSkin::FocusCursor = 0;

void CODStaticSkin::GetKeys(std::vector<ODSkinSection>* out) {
  CODTxtMovSkin::GetKeys(out);
  out->push_back(ODSkinSection{"ODStatic", {
      ODColorKey("BorderColor", &BorderColor),
      ODNumberKey("BorderWidth", &BorderWidth),
      ODColorKey("BkStartColor", &BkStartColor),
      ODColorKey("BkEndColor", &BkEndColor),
      ODNumberKey("TxtMovStopOnFocus", &TxtMovStopOnFocus),
      ODNumberKey("BkMode", &BkMode),
      ODStringKey("BkImg", BkImg),
      ODNumberKey("NormalCursor", &NormalCursor),
      ODNumberKey("FocusCursor", &FocusCursor),
  }});
}

void CODStaticSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
