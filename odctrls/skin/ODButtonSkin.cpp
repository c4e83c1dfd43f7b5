/*
 * Holds the button's class-wide skin values with their built-in defaults and ties each one to its
 * key in the skin section. GetKeys builds a table of key names paired with the addresses of these
 * statics, and LoadSkin hands that function to the shared section loader. The values are shared
 * state, so a load affects the whole class rather than one button.
 */
#include "odctrls/skin/ODButtonSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

// Parallel to the colour enum and to Colors: index 7, COLOR_3D_TOP_LEFT, is "Color3DTopLeft" and
// starts as the button highlight. A slot added without a name here would still compile and leave a
// null key.
const char* const CODButtonSkin::COLOR_KEYS[COLOR_COUNT] = {
    "ColorBkIn",       "ColorFgIn",          "ColorBkOut",      "ColorFgOut",        "ColorBkFocus",
    "ColorFgFocus",    "ColorSolidBorder",   "Color3DTopLeft",  "Color3DBottomRight", "ColorCheckFgIn",
    "ColorCheckFgOut", "ColorCheckFgFocus",  "ColorRadioFgIn",  "ColorRadioFgOut",   "ColorRadioFgFocus",
};

COLOR_REF CODButtonSkin::Colors[COLOR_COUNT] = {
    SysColor(SYS_COLOR_BTN_FACE),   SysColor(SYS_COLOR_BTN_TEXT), SysColor(SYS_COLOR_BTN_FACE),
    SysColor(SYS_COLOR_BTN_TEXT),   SysColor(SYS_COLOR_BTN_FACE), SysColor(SYS_COLOR_BTN_TEXT),
    SysColor(SYS_COLOR_BTN_TEXT),   SysColor(SYS_COLOR_BTN_HIGHLIGHT), SysColor(SYS_COLOR_BTN_SHADOW),
    SysColor(SYS_COLOR_BTN_TEXT),   SysColor(SYS_COLOR_BTN_TEXT), SysColor(SYS_COLOR_BTN_TEXT),
    SysColor(SYS_COLOR_BTN_TEXT),   SysColor(SYS_COLOR_BTN_TEXT), SysColor(SYS_COLOR_BTN_TEXT),
};

int CODButtonSkin::ImageBtnChecked = 0;
int CODButtonSkin::ImageBtnUnchecked = 0;
COLOR_REF CODButtonSkin::TransBtnChecked = 0xFFFFFFFFu;
COLOR_REF CODButtonSkin::TransBtnUnchecked = 0;
int CODButtonSkin::ImageBtnRadioed = 0;
int CODButtonSkin::ImageBtnUnradioed = 0;
COLOR_REF CODButtonSkin::TransBtnRadioed = 0;
COLOR_REF CODButtonSkin::TransBtnUnradioed = 0;
int CODButtonSkin::ImageBtnIn = 0;
int CODButtonSkin::ImageBtnOut = 0;
COLOR_REF CODButtonSkin::TransBtnIn = 0;
COLOR_REF CODButtonSkin::TransBtnOut = 0;
int CODButtonSkin::SetSizeToContent = 1;
int CODButtonSkin::DefaultMakeIrregular = 0;

void CODButtonSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  SKIN_SECTION s{"ODButton", {}};
  std::vector<SKIN_KEY>& keys = s.keys;
  // One index picks both name and value, so a shift in either array would load colours into the
  // wrong slots.
  for (int i = 0; i < COLOR_COUNT; ++i) keys.push_back(ColorKey(COLOR_KEYS[i], &Colors[i]));
  keys.push_back(NumberKey("ImageBtnChecked", &ImageBtnChecked));
  keys.push_back(NumberKey("ImageBtnUnchecked", &ImageBtnUnchecked));
  keys.push_back(ColorKey("TransBtnChecked", &TransBtnChecked));
  keys.push_back(ColorKey("TransBtnUnchecked", &TransBtnUnchecked));
  keys.push_back(NumberKey("ImageBtnRadioed", &ImageBtnRadioed));
  keys.push_back(NumberKey("ImageBtnUnradioed", &ImageBtnUnradioed));
  keys.push_back(ColorKey("TransBtnRadioed", &TransBtnRadioed));
  keys.push_back(ColorKey("TransBtnUnradioed", &TransBtnUnradioed));
  keys.push_back(NumberKey("ImageBtnIn", &ImageBtnIn));
  keys.push_back(NumberKey("ImageBtnOut", &ImageBtnOut));
  keys.push_back(ColorKey("TransBtnIn", &TransBtnIn));
  keys.push_back(ColorKey("TransBtnOut", &TransBtnOut));
  keys.push_back(NumberKey("SetSizeToContent", &SetSizeToContent));
  keys.push_back(NumberKey("DefaultMakeIrregular", &DefaultMakeIrregular));
  // The section is copied into the list, so this must come after the last key is added. Entries
  // already in the list stay.
  out->push_back(s);
}

void CODButtonSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
