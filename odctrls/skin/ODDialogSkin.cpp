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

void CODDialogSkin::LoadCaptionSkin() {
  CODTxtMovSkin::LoadSkin();
  ODSkinKey keys[6 + 8 + 5];
  int n = 0;
  keys[n++] = ODColorKey("TxtMovNormalColor", &TxtMovNormalColor);
  keys[n++] = ODColorKey("TitleStartColor", &TitleStartColor);
  keys[n++] = ODColorKey("TitleEndColor", &TitleEndColor);
  keys[n++] = ODNumberKey("TitleBkMode", &TitleBkMode);
  keys[n++] = ODNumberKey("TitleAlign", &TitleAlign);
  keys[n++] = ODStringKey("TitleMove", TitleMove);
  for (int i = 0; i < 8; ++i) keys[n++] = ODStringKey(kTitleImageKeys[i], TitleImg[i]);
  keys[n++] = ODPointKey("TitleSyeMenuPos", &TitleSyeMenuPos);
  keys[n++] = ODPointKey("TitleMinBtnPos", &TitleMinBtnPos);
  keys[n++] = ODPointKey("TitleMaxBtnPos", &TitleMaxBtnPos);
  keys[n++] = ODPointKey("TitleExitBtnPos", &TitleExitBtnPos);
  keys[n++] = ODPointKey("TitleTextPos", &TitleTextPos);
  ODReadSkinKeys("ODDialog", keys, static_cast<size_t>(n));
}

void CODDialogSkin::LoadSkin() {
  LoadCaptionSkin();
  ODSkinKey keys[5 + 16];
  int n = 0;
  keys[n++] = ODStringKey("ClientBkImg", ClientBkImg);
  keys[n++] = ODColorKey("BorderColor", &BorderColor);
  keys[n++] = ODColorKey("ClientStartColor", &ClientStartColor);
  keys[n++] = ODColorKey("ClientEndColor", &ClientEndColor);
  keys[n++] = ODNumberKey("ClientBkMode", &ClientBkMode);
  for (int i = 0; i < 8; ++i) keys[n++] = ODStringKey(kEdgeKeys[i], EdgeImg[i]);
  for (int i = 0; i < 8; ++i) keys[n++] = ODStringKey(kBorderKeys[i], BorderImg[i]);
  ODReadSkinKeys("ODDialog", keys, static_cast<size_t>(n));
}
