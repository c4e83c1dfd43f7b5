/*
 * Gives edit controls their start-up colours, border, password mark and menu captions, and ties
 * each to a key of [ODEdit] through which LoadSkin can replace it.
 */
#include "odctrls/skin/ODEditSkin.h"

#include "odctrls/skin/SkinKeys.h"
#include "odctrls/skin/SysColor.h"

// Disabled and normal text start from the same system colour, so at first the two states differ in
// their background colours alone.
COLOR_REF CODEditSkin::DisableTextColor = SysColor(SYS_COLOR_WINDOW_TEXT);
COLOR_REF CODEditSkin::TextColor = SysColor(SYS_COLOR_WINDOW_TEXT);
COLOR_REF CODEditSkin::BkgndColor = SysColor(SYS_COLOR_WINDOW);
COLOR_REF CODEditSkin::DisableBkgndColor = SysColor(SYS_COLOR_GRAY_TEXT);
COLOR_REF CODEditSkin::SelTextColor = SysColor(SYS_COLOR_WINDOW);
COLOR_REF CODEditSkin::SelBkgndColor = SysColor(SYS_COLOR_HIGHLIGHT);
COLOR_REF CODEditSkin::BorderColor = SysColor(SYS_COLOR_WINDOW_TEXT);
int CODEditSkin::BorderWidth = 1;
int CODEditSkin::UsePwdImg = 0;
int CODEditSkin::BkMode = 0;
// Room for one byte and the terminator, so a multi-byte character cannot serve as the mark.
char CODEditSkin::PwdChar[2] = "*";
char CODEditSkin::BkImg[128] = "";
char CODEditSkin::PwdImg[128] = "";
// The captions start in Chinese as cut, copy, paste, delete and select all; MenuClear is the one
// that reads delete. In UTF-8 each takes 6 bytes plus the terminator, out of 128.
char CODEditSkin::MenuCut[128] = "剪切";
char CODEditSkin::MenuCopy[128] = "复制";
char CODEditSkin::MenuPaste[128] = "粘贴";
char CODEditSkin::MenuClear[128] = "删除";
char CODEditSkin::MenuSelAll[128] = "全选";

void CODEditSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODEdit", {
      ColorKey("DisableTextColor", &DisableTextColor),
      ColorKey("TextColor", &TextColor),
      ColorKey("BkgndColor", &BkgndColor),
      ColorKey("DisableBkgndColor", &DisableBkgndColor),
      ColorKey("SelTextColor", &SelTextColor),
      ColorKey("SelBkgndColor", &SelBkgndColor),
      ColorKey("BorderColor", &BorderColor),
      NumberKey("BorderWidth", &BorderWidth),
      NumberKey("UsePwdImg", &UsePwdImg),
      NumberKey("BkMode", &BkMode),
      StringKey("PwdChar", PwdChar),
      StringKey("BkImg", BkImg),
      StringKey("PwdImg", PwdImg),
      StringKey("MenuCut", MenuCut),
      StringKey("MenuCopy", MenuCopy),
      StringKey("MenuPaste", MenuPaste),
      StringKey("MenuClear", MenuClear),
      StringKey("MenuSelAll", MenuSelAll),
  }});
}

void CODEditSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
