// The button's drop-down menu: a menu of our own over CMenu with what the
// button uses of an owner-drawn menu kit: whether a menu handle is one of
// ours, the keyboard-shortcut search over its items' captions, the item
// measure for owner-drawn entries and the first sub-menu.
#pragma once

#include <vector>

#include "framework/afxwin.h"

class BCMenu : public CMenu {
 public:
  BCMenu();
  ~BCMenu() override;

  // Takes a copy of a menu (its items and sub-menus), replacing what was held.
  BOOL CopyFrom(HMENU menu);
  BOOL DestroyMenu();

  // Whether the handle is this kit's menu or one of its sub-menus.
  static BOOL IsMenu(HMENU menu);
  // WM_MENUCHAR's answer: MNC_EXECUTE with the position of the first item
  // whose caption's '&' letter matches ch (case-insensitive), else 0.
  static LRESULT FindKeyboardShortcut(UINT ch, UINT flags, CMenu* menu);
  // Owner-drawn entries: a caption's text size in the menu font plus room
  // for the check mark, or a separator's height.
  void MeasureItem(LPMEASUREITEMSTRUCT lpMIS);
  CMenu* GetFirstSubMenu() const;

 private:
  static std::vector<HMENU>& Menus();
};
