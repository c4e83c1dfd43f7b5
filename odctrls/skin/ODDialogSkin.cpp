/*
 * Keeps the start-up look of dialogs and maps it to skin keys in two layers. GetCaptionKeys lists
 * the moving text's keys and then the caption's; GetKeys calls it first and appends a second
 * [ODDialog] section for frame and client. LoadCaptionSkin therefore refreshes a subset of what
 * LoadSkin does, and both write the same statics. The key lists carry the addresses of these
 * statics, so a load changes them in place.
 */
#include "odctrls/skin/ODDialogSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"
#include "odctrls/skin/ODTxtMovSkin.h"

// Slot i names the key that fills EdgeImg[i], so the two must keep one order: EDGE_KEYS[4],
// EdgeLeftTopImg, fills EdgeImg[4]. Reordering one alone would put images on the wrong sides.
const char* const CODDialogSkin::EDGE_KEYS[8] = {
    "EdgeLeftImg",    "EdgeRightImg",    "EdgeTopImg",        "EdgeBottomImg",
    "EdgeLeftTopImg", "EdgeRightTopImg", "EdgeLeftBottomImg", "EdgeRightBottomImg",
};
const char* const CODDialogSkin::BORDER_KEYS[8] = {
    "BorderLeftImg",    "BorderRightImg",    "BorderTopImg",        "BorderBottomImg",
    "BorderLeftTopImg", "BorderRightTopImg", "BorderLeftBottomImg", "BorderRightBottomImg",
};
// Paired by index with TitleImg in the same way: index 3, TitleSyeMenuImg, goes to TitleImg[3].
// The spelling is part of the key a skin has to use.
const char* const CODDialogSkin::TITLE_IMAGE_KEYS[8] = {
    "TitleStartImg",  "TitleCenterImg", "TitleEndImg",     "TitleSyeMenuImg",
    "TitleMinBtnImg", "TitleMaxBtnImg", "TitleExitBtnImg", "TitleZoomBtnImg",
};

char CODDialogSkin::ClientBkImg[DESC_SIZE] = "";
COLOR_REF CODDialogSkin::BorderColor = 0x00FF0000;
COLOR_REF CODDialogSkin::ClientStartColor = SysColor(SYS_COLOR_BTN_FACE);
COLOR_REF CODDialogSkin::ClientEndColor = SysColor(SYS_COLOR_BTN_FACE);
int CODDialogSkin::ClientBkMode = 0;
char CODDialogSkin::EdgeImg[8][DESC_SIZE] = {};
char CODDialogSkin::BorderImg[8][DESC_SIZE] = {};
COLOR_REF CODDialogSkin::TxtMovNormalColor = 0x00FFFFFF;
COLOR_REF CODDialogSkin::TitleStartColor = 0x00FF0000;
COLOR_REF CODDialogSkin::TitleEndColor = 0x00FF0000;
int CODDialogSkin::TitleBkMode = 0;
int CODDialogSkin::TitleAlign = 0;
char CODDialogSkin::TitleMove[DESC_SIZE] = "0.0";
char CODDialogSkin::TitleImg[8][DESC_SIZE] = {};
PIXEL_POINT CODDialogSkin::TitleSyeMenuPos = {14, 65535};
PIXEL_POINT CODDialogSkin::TitleMinBtnPos = {2, 65535};
PIXEL_POINT CODDialogSkin::TitleMaxBtnPos = {2, 65535};
PIXEL_POINT CODDialogSkin::TitleExitBtnPos = {4, 65535};
PIXEL_POINT CODDialogSkin::TitleTextPos = {6, 65535};

void CODDialogSkin::GetCaptionKeys(std::vector<SKIN_SECTION>* out) {
  CODTxtMovSkin::GetKeys(out);
  SKIN_SECTION s{"ODDialog", {}};
  std::vector<SKIN_KEY>& keys = s.keys;
  keys.push_back(ColorKey("TxtMovNormalColor", &TxtMovNormalColor));
  keys.push_back(ColorKey("TitleStartColor", &TitleStartColor));
  keys.push_back(ColorKey("TitleEndColor", &TitleEndColor));
  keys.push_back(NumberKey("TitleBkMode", &TitleBkMode));
  keys.push_back(NumberKey("TitleAlign", &TitleAlign));
  keys.push_back(StringKey("TitleMove", TitleMove));
  // Each TitleImg[i] is a whole char[DESC_SIZE] row, so every key gets a 128-byte buffer of its
  // own.
  for (int i = 0; i < 8; ++i) keys.push_back(StringKey(TITLE_IMAGE_KEYS[i], TitleImg[i]));
  keys.push_back(PIXEL_POINTKey("TitleSyeMenuPos", &TitleSyeMenuPos));
  keys.push_back(PIXEL_POINTKey("TitleMinBtnPos", &TitleMinBtnPos));
  keys.push_back(PIXEL_POINTKey("TitleMaxBtnPos", &TitleMaxBtnPos));
  keys.push_back(PIXEL_POINTKey("TitleExitBtnPos", &TitleExitBtnPos));
  keys.push_back(PIXEL_POINTKey("TitleTextPos", &TitleTextPos));
  // Added last because push_back copies s: keys put in afterwards would not reach out.
  out->push_back(s);
}

void CODDialogSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  GetCaptionKeys(out);
  // A separate section object with the same name, so the caption keys stay loadable on their own.
  SKIN_SECTION s{"ODDialog", {}};
  std::vector<SKIN_KEY>& keys = s.keys;
  keys.push_back(StringKey("ClientBkImg", ClientBkImg));
  keys.push_back(ColorKey("BorderColor", &BorderColor));
  keys.push_back(ColorKey("ClientStartColor", &ClientStartColor));
  keys.push_back(ColorKey("ClientEndColor", &ClientEndColor));
  keys.push_back(NumberKey("ClientBkMode", &ClientBkMode));
  for (int i = 0; i < 8; ++i) keys.push_back(StringKey(EDGE_KEYS[i], EdgeImg[i]));
  for (int i = 0; i < 8; ++i) keys.push_back(StringKey(BORDER_KEYS[i], BorderImg[i]));
  out->push_back(s);
}

void CODDialogSkin::LoadCaptionSkin() { LoadSkinSections(&GetCaptionKeys); }

void CODDialogSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
