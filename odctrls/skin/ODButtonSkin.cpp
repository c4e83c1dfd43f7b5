#include "odctrls/skin/ODButtonSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

const char* const CODButtonSkin::kColorKeys[kColorCount] = {
    "ColorBkIn",       "ColorFgIn",          "ColorBkOut",      "ColorFgOut",        "ColorBkFocus",
    "ColorFgFocus",    "ColorSolidBorder",   "Color3DTopLeft",  "Color3DBottomRight", "ColorCheckFgIn",
    "ColorCheckFgOut", "ColorCheckFgFocus",  "ColorRadioFgIn",  "ColorRadioFgOut",   "ColorRadioFgFocus",
};

ODColorRef CODButtonSkin::Colors[kColorCount] = {
    ODSysColor(kODColorBtnFace),   ODSysColor(kODColorBtnText), ODSysColor(kODColorBtnFace),
    ODSysColor(kODColorBtnText),   ODSysColor(kODColorBtnFace), ODSysColor(kODColorBtnText),
    ODSysColor(kODColorBtnText),   ODSysColor(kODColorBtnHighlight), ODSysColor(kODColorBtnShadow),
    ODSysColor(kODColorBtnText),   ODSysColor(kODColorBtnText), ODSysColor(kODColorBtnText),
    ODSysColor(kODColorBtnText),   ODSysColor(kODColorBtnText), ODSysColor(kODColorBtnText),
};

int CODButtonSkin::ImageBtnChecked = 0;
int CODButtonSkin::ImageBtnUnchecked = 0;
ODColorRef CODButtonSkin::TransBtnChecked = 0xFFFFFFFFu;
ODColorRef CODButtonSkin::TransBtnUnchecked = 0;
int CODButtonSkin::ImageBtnRadioed = 0;
int CODButtonSkin::ImageBtnUnradioed = 0;
ODColorRef CODButtonSkin::TransBtnRadioed = 0;
ODColorRef CODButtonSkin::TransBtnUnradioed = 0;
int CODButtonSkin::ImageBtnIn = 0;
int CODButtonSkin::ImageBtnOut = 0;
ODColorRef CODButtonSkin::TransBtnIn = 0;
ODColorRef CODButtonSkin::TransBtnOut = 0;
int CODButtonSkin::SetSizeToContent = 1;
int CODButtonSkin::DefaultMakeIrregular = 0;

void CODButtonSkin::LoadSkin() {
  ODSkinKey keys[kColorCount + 14];
  int n = 0;
  for (int i = 0; i < kColorCount; ++i) keys[n++] = ODColorKey(kColorKeys[i], &Colors[i]);
  keys[n++] = ODNumberKey("ImageBtnChecked", &ImageBtnChecked);
  keys[n++] = ODNumberKey("ImageBtnUnchecked", &ImageBtnUnchecked);
  keys[n++] = ODColorKey("TransBtnChecked", &TransBtnChecked);
  keys[n++] = ODColorKey("TransBtnUnchecked", &TransBtnUnchecked);
  keys[n++] = ODNumberKey("ImageBtnRadioed", &ImageBtnRadioed);
  keys[n++] = ODNumberKey("ImageBtnUnradioed", &ImageBtnUnradioed);
  keys[n++] = ODColorKey("TransBtnRadioed", &TransBtnRadioed);
  keys[n++] = ODColorKey("TransBtnUnradioed", &TransBtnUnradioed);
  keys[n++] = ODNumberKey("ImageBtnIn", &ImageBtnIn);
  keys[n++] = ODNumberKey("ImageBtnOut", &ImageBtnOut);
  keys[n++] = ODColorKey("TransBtnIn", &TransBtnIn);
  keys[n++] = ODColorKey("TransBtnOut", &TransBtnOut);
  keys[n++] = ODNumberKey("SetSizeToContent", &SetSizeToContent);
  keys[n++] = ODNumberKey("DefaultMakeIrregular", &DefaultMakeIrregular);
  ODReadSkinKeys("ODButton", keys, static_cast<size_t>(n));
}
