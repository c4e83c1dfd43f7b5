#include "odctrls/skin/ODDialogSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"
#include "odctrls/skin/ODTxtMovSkin.h"

const char* const CODDialogSkin::kEdgeKeys[8] = {
    "EdgeLeftImg",    "EdgeRightImg",    "EdgeTopImg",        "EdgeBottomImg",
    "EdgeLeftTopImg", "EdgeRightTopImg", "EdgeLeftBottomImg", "EdgeRightBottomImg",
};
const char* const CODDialogSkin::kBorderKeys[8] = {
    "BorderLeftImg",    "BorderRightImg",    "BorderTopImg",        "BorderBottomImg",
    "BorderLeftTopImg", "BorderRightTopImg", "BorderLeftBottomImg", "BorderRightBottomImg",
};
const char* const CODDialogSkin::kTitleImageKeys[8] = {
    "TitleStartImg",  "TitleCenterImg", "TitleEndImg",     "TitleSyeMenuImg",
    "TitleMinBtnImg", "TitleMaxBtnImg", "TitleExitBtnImg", "TitleZoomBtnImg",
};

char CODDialogSkin::ClientBkImg[kSpecSize] = "";
ODColorRef CODDialogSkin::BorderColor = 0x00FF0000;
ODColorRef CODDialogSkin::ClientStartColor = ODSysColor(kODColorBtnFace);
ODColorRef CODDialogSkin::ClientEndColor = ODSysColor(kODColorBtnFace);
int CODDialogSkin::ClientBkMode = 0;
char CODDialogSkin::EdgeImg[8][kSpecSize] = {};
char CODDialogSkin::BorderImg[8][kSpecSize] = {};
ODColorRef CODDialogSkin::TxtMovNormalColor = 0x00FFFFFF;
ODColorRef CODDialogSkin::TitleStartColor = 0x00FF0000;
ODColorRef CODDialogSkin::TitleEndColor = 0x00FF0000;
int CODDialogSkin::TitleBkMode = 0;
int CODDialogSkin::TitleAlign = 0;
char CODDialogSkin::TitleMove[kSpecSize] = "0.0";
char CODDialogSkin::TitleImg[8][kSpecSize] = {};
ODPoint CODDialogSkin::TitleSyeMenuPos = {14, 65535};
ODPoint CODDialogSkin::TitleMinBtnPos = {2, 65535};
ODPoint CODDialogSkin::TitleMaxBtnPos = {2, 65535};
ODPoint CODDialogSkin::TitleExitBtnPos = {4, 65535};
ODPoint CODDialogSkin::TitleTextPos = {6, 65535};

void CODDialogSkin::GetCaptionKeys(std::vector<ODSkinSection>* out) {
  CODTxtMovSkin::GetKeys(out);
  ODSkinSection s{"ODDialog", {}};
  std::vector<ODSkinKey>& keys = s.keys;
  keys.push_back(ODColorKey("TxtMovNormalColor", &TxtMovNormalColor));
  keys.push_back(ODColorKey("TitleStartColor", &TitleStartColor));
  keys.push_back(ODColorKey("TitleEndColor", &TitleEndColor));
  keys.push_back(ODNumberKey("TitleBkMode", &TitleBkMode));
  keys.push_back(ODNumberKey("TitleAlign", &TitleAlign));
  keys.push_back(ODStringKey("TitleMove", TitleMove));
  for (int i = 0; i < 8; ++i) keys.push_back(ODStringKey(kTitleImageKeys[i], TitleImg[i]));
  keys.push_back(ODPointKey("TitleSyeMenuPos", &TitleSyeMenuPos));
  keys.push_back(ODPointKey("TitleMinBtnPos", &TitleMinBtnPos));
  keys.push_back(ODPointKey("TitleMaxBtnPos", &TitleMaxBtnPos));
  keys.push_back(ODPointKey("TitleExitBtnPos", &TitleExitBtnPos));
  keys.push_back(ODPointKey("TitleTextPos", &TitleTextPos));
  out->push_back(s);
}

void CODDialogSkin::GetKeys(std::vector<ODSkinSection>* out) {
  GetCaptionKeys(out);
  ODSkinSection s{"ODDialog", {}};
  std::vector<ODSkinKey>& keys = s.keys;
  keys.push_back(ODStringKey("ClientBkImg", ClientBkImg));
  keys.push_back(ODColorKey("BorderColor", &BorderColor));
  keys.push_back(ODColorKey("ClientStartColor", &ClientStartColor));
  keys.push_back(ODColorKey("ClientEndColor", &ClientEndColor));
  keys.push_back(ODNumberKey("ClientBkMode", &ClientBkMode));
  for (int i = 0; i < 8; ++i) keys.push_back(ODStringKey(kEdgeKeys[i], EdgeImg[i]));
  for (int i = 0; i < 8; ++i) keys.push_back(ODStringKey(kBorderKeys[i], BorderImg[i]));
  out->push_back(s);
}

void CODDialogSkin::LoadCaptionSkin() { ODLoadSkinSections(&GetCaptionKeys); }

void CODDialogSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
