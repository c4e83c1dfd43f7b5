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

void CODButtonSkin::GetKeys(std::vector<ODSkinSection>* out) {
  ODSkinSection s{"ODButton", {}};
  std::vector<ODSkinKey>& keys = s.keys;
  for (int i = 0; i < kColorCount; ++i) keys.push_back(ODColorKey(kColorKeys[i], &Colors[i]));
  keys.push_back(ODNumberKey("ImageBtnChecked", &ImageBtnChecked));
  keys.push_back(ODNumberKey("ImageBtnUnchecked", &ImageBtnUnchecked));
  keys.push_back(ODColorKey("TransBtnChecked", &TransBtnChecked));
  keys.push_back(ODColorKey("TransBtnUnchecked", &TransBtnUnchecked));
  keys.push_back(ODNumberKey("ImageBtnRadioed", &ImageBtnRadioed));
  keys.push_back(ODNumberKey("ImageBtnUnradioed", &ImageBtnUnradioed));
  keys.push_back(ODColorKey("TransBtnRadioed", &TransBtnRadioed));
  keys.push_back(ODColorKey("TransBtnUnradioed", &TransBtnUnradioed));
  keys.push_back(ODNumberKey("ImageBtnIn", &ImageBtnIn));
  keys.push_back(ODNumberKey("ImageBtnOut", &ImageBtnOut));
  keys.push_back(ODColorKey("TransBtnIn", &TransBtnIn));
  keys.push_back(ODColorKey("TransBtnOut", &TransBtnOut));
  keys.push_back(ODNumberKey("SetSizeToContent", &SetSizeToContent));
  keys.push_back(ODNumberKey("DefaultMakeIrregular", &DefaultMakeIrregular));
  out->push_back(s);
}

void CODButtonSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
