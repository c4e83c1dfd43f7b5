/*
 * Starts list controls in system colours with the image numbers at 0, and registers each static's
 * address under its key in [ODListCtrl]. LoadSkin passes that list on, and the values are replaced
 * in place. Nothing here keeps a copy of the start-up values, so once a skin has changed one, a
 * later skin without that key does not bring it back.
 */
#include "odctrls/skin/ODListCtrlSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

COLOR_REF CODListCtrlSkin::ColorBackground = SysColor(SYS_COLOR_WINDOW);
COLOR_REF CODListCtrlSkin::ColorBkSelected = SysColor(SYS_COLOR_HIGHLIGHT);
// Without focus, a selected row starts as window text on button face instead of highlight text on
// highlight, so the two states can be told apart.
COLOR_REF CODListCtrlSkin::ColorBkSelectedNoFocus = SysColor(SYS_COLOR_BTN_FACE);
COLOR_REF CODListCtrlSkin::ColorText = SysColor(SYS_COLOR_WINDOW_TEXT);
COLOR_REF CODListCtrlSkin::ColorTextSelected = SysColor(SYS_COLOR_HIGHLIGHT_TEXT);
COLOR_REF CODListCtrlSkin::ColorTextSelectedNoFocus = SysColor(SYS_COLOR_WINDOW_TEXT);
// Starts equal to Color3DFace and ColorBkSelectedNoFocus, yet each has its own key, so a skin that
// changes one leaves the other two alone.
COLOR_REF CODListCtrlSkin::ColorGrid = SysColor(SYS_COLOR_BTN_FACE);
COLOR_REF CODListCtrlSkin::Color3DFace = SysColor(SYS_COLOR_BTN_FACE);
COLOR_REF CODListCtrlSkin::Color3DLight = SysColor(SYS_COLOR_3D_LIGHT);
COLOR_REF CODListCtrlSkin::Color3DShadow = SysColor(SYS_COLOR_BTN_SHADOW);
COLOR_REF CODListCtrlSkin::Color3DHilight = SysColor(SYS_COLOR_BTN_HIGHLIGHT);
COLOR_REF CODListCtrlSkin::Color3DDarkShadow = SysColor(SYS_COLOR_3D_DK_SHADOW);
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
