#include "odctrls/skin/ODListCtrlSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODListCtrlSkin::ColorBackground = SysColor(kSysColorWindow);
COLOR_REF CODListCtrlSkin::ColorBkSelected = SysColor(kSysColorHighlight);
COLOR_REF CODListCtrlSkin::ColorBkSelectedNoFocus = SysColor(kSysColorBtnFace);
COLOR_REF CODListCtrlSkin::ColorText = SysColor(kSysColorWindowText);
COLOR_REF CODListCtrlSkin::ColorTextSelected = SysColor(kSysColorHighlightText);
COLOR_REF CODListCtrlSkin::ColorTextSelectedNoFocus = SysColor(kSysColorWindowText);
COLOR_REF CODListCtrlSkin::ColorGrid = SysColor(kSysColorBtnFace);
COLOR_REF CODListCtrlSkin::Color3DFace = SysColor(kSysColorBtnFace);
COLOR_REF CODListCtrlSkin::Color3DLight = SysColor(kSysColor3DLight);
COLOR_REF CODListCtrlSkin::Color3DShadow = SysColor(kSysColorBtnShadow);
COLOR_REF CODListCtrlSkin::Color3DHilight = SysColor(kSysColorBtnHighlight);
COLOR_REF CODListCtrlSkin::Color3DDarkShadow = SysColor(kSysColor3DDkShadow);
int CODListCtrlSkin::BkImageID = 0;
int CODListCtrlSkin::TopLeftImageID = 0;
int CODListCtrlSkin::TopImageID = 0;
int CODListCtrlSkin::LeftImageID = 0;

void CODListCtrlSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODListCtrl", {
      ColorKey("ColorBackground", &ColorBackground),
      ColorKey("ColorBkSelected", &ColorBkSelected),
      ColorKey("ColorBkSelectedNoFocus", &ColorBkSelectedNoFocus),
      ColorKey("ColorText", &ColorText),
      ColorKey("ColorTextSelected", &ColorTextSelected),
      ColorKey("ColorTextSelectedNoFocus", &ColorTextSelectedNoFocus),
      ColorKey("ColorGrid", &ColorGrid),
      ColorKey("Color3DFace", &Color3DFace),
      ColorKey("Color3DLight", &Color3DLight),
      ColorKey("Color3DShadow", &Color3DShadow),
      ColorKey("Color3DHilight", &Color3DHilight),
      ColorKey("Color3DDarkShadow", &Color3DDarkShadow),
      NumberKey("BkImageID", &BkImageID),
      NumberKey("TopLeftImageID", &TopLeftImageID),
      NumberKey("TopImageID", &TopImageID),
      NumberKey("LeftImageID", &LeftImageID),
  }});
}

void CODListCtrlSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
