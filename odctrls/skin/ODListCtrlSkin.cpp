#include "odctrls/skin/ODListCtrlSkin.h"

#include "odctrls/skin/ODSkinKeys.h"
#include "odctrls/skin/ODSysColor.h"

ODColorRef CODListCtrlSkin::ColorBackground = ODSysColor(kODColorWindow);
ODColorRef CODListCtrlSkin::ColorBkSelected = ODSysColor(kODColorHighlight);
ODColorRef CODListCtrlSkin::ColorBkSelectedNoFocus = ODSysColor(kODColorBtnFace);
ODColorRef CODListCtrlSkin::ColorText = ODSysColor(kODColorWindowText);
ODColorRef CODListCtrlSkin::ColorTextSelected = ODSysColor(kODColorHighlightText);
ODColorRef CODListCtrlSkin::ColorTextSelectedNoFocus = ODSysColor(kODColorWindowText);
ODColorRef CODListCtrlSkin::ColorGrid = ODSysColor(kODColorBtnFace);
ODColorRef CODListCtrlSkin::Color3DFace = ODSysColor(kODColorBtnFace);
ODColorRef CODListCtrlSkin::Color3DLight = ODSysColor(kODColor3DLight);
ODColorRef CODListCtrlSkin::Color3DShadow = ODSysColor(kODColorBtnShadow);
ODColorRef CODListCtrlSkin::Color3DHilight = ODSysColor(kODColorBtnHighlight);
ODColorRef CODListCtrlSkin::Color3DDarkShadow = ODSysColor(kODColor3DDkShadow);
int CODListCtrlSkin::BkImageID = 0;
int CODListCtrlSkin::TopLeftImageID = 0;
int CODListCtrlSkin::TopImageID = 0;
int CODListCtrlSkin::LeftImageID = 0;

void CODListCtrlSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODListCtrl", {
      ODColorKey("ColorBackground", &ColorBackground),
      ODColorKey("ColorBkSelected", &ColorBkSelected),
      ODColorKey("ColorBkSelectedNoFocus", &ColorBkSelectedNoFocus),
      ODColorKey("ColorText", &ColorText),
      ODColorKey("ColorTextSelected", &ColorTextSelected),
      ODColorKey("ColorTextSelectedNoFocus", &ColorTextSelectedNoFocus),
      ODColorKey("ColorGrid", &ColorGrid),
      ODColorKey("Color3DFace", &Color3DFace),
      ODColorKey("Color3DLight", &Color3DLight),
      ODColorKey("Color3DShadow", &Color3DShadow),
      ODColorKey("Color3DHilight", &Color3DHilight),
      ODColorKey("Color3DDarkShadow", &Color3DDarkShadow),
      ODNumberKey("BkImageID", &BkImageID),
      ODNumberKey("TopLeftImageID", &TopLeftImageID),
      ODNumberKey("TopImageID", &TopImageID),
      ODNumberKey("LeftImageID", &LeftImageID),
  }});
}

void CODListCtrlSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
