#include "odctrls/skin/ODEditSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODEditSkin::DisableTextColor = ODSysColor(kODColorWindowText);
ODColorRef CODEditSkin::TextColor = ODSysColor(kODColorWindowText);
ODColorRef CODEditSkin::BkgndColor = ODSysColor(kODColorWindow);
ODColorRef CODEditSkin::DisableBkgndColor = ODSysColor(kODColorGrayText);
ODColorRef CODEditSkin::SelTextColor = ODSysColor(kODColorWindow);
ODColorRef CODEditSkin::SelBkgndColor = ODSysColor(kODColorHighlight);
ODColorRef CODEditSkin::BorderColor = ODSysColor(kODColorWindowText);
int CODEditSkin::BorderWidth = 1;
int CODEditSkin::UsePwdImg = 0;
int CODEditSkin::BkMode = 0;
char CODEditSkin::PwdChar[2] = "*";
char CODEditSkin::BkImg[128] = "";
char CODEditSkin::PwdImg[128] = "";
char CODEditSkin::MenuCut[128] = "剪切";
char CODEditSkin::MenuCopy[128] = "复制";
char CODEditSkin::MenuPaste[128] = "粘贴";
char CODEditSkin::MenuClear[128] = "删除";
char CODEditSkin::MenuSelAll[128] = "全选";

void CODEditSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODEdit", {
      ODColorKey("DisableTextColor", &DisableTextColor),
      ODColorKey("TextColor", &TextColor),
      ODColorKey("BkgndColor", &BkgndColor),
      ODColorKey("DisableBkgndColor", &DisableBkgndColor),
      ODColorKey("SelTextColor", &SelTextColor),
      ODColorKey("SelBkgndColor", &SelBkgndColor),
      ODColorKey("BorderColor", &BorderColor),
      ODNumberKey("BorderWidth", &BorderWidth),
      ODNumberKey("UsePwdImg", &UsePwdImg),
      ODNumberKey("BkMode", &BkMode),
      ODStringKey("PwdChar", PwdChar),
      ODStringKey("BkImg", BkImg),
      ODStringKey("PwdImg", PwdImg),
      ODStringKey("MenuCut", MenuCut),
      ODStringKey("MenuCopy", MenuCopy),
      ODStringKey("MenuPaste", MenuPaste),
      ODStringKey("MenuClear", MenuClear),
      ODStringKey("MenuSelAll", MenuSelAll),
  }});
}

void CODEditSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
