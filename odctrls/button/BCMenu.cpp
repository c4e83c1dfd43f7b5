/*
 * Keeps a private deep copy of a caller's menu and answers questions about it. The handles of each
 * copied tree go into one list shared by all instances, which is how IsMenu recognises a bare
 * handle. CopyFrom adds the tree to that list and DestroyMenu takes it out again before the
 * handles die. The shortcut search and the measuring read captions straight from the system menu.
 */
#include "odctrls/button/BCMenu.h"

#include <algorithm>
#include <cctype>

namespace {

void Collect(HMENU menu, std::vector<HMENU>* out) {
  out->push_back(menu);
  const int n = ::GetMenuItemCount(menu);
  for (int i = 0; i < n; ++i)
    if (HMENU sub = ::GetSubMenu(menu, i)) Collect(sub, out);
}

// Sub-menus are copied depth first. An item that cannot be read is skipped, and captions are cut
// to 255 characters.
HMENU CopyMenuTree(HMENU from, bool popup) {
  HMENU to = popup ? ::CreatePopupMenu() : ::CreateMenu();
  if (!to) return NULL;
  const int n = ::GetMenuItemCount(from);
  for (int i = 0; i < n; ++i) {
    char text[256] = {0};
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = sizeof text - 1;
    if (!::GetMenuItemInfoA(from, static_cast<UINT>(i), TRUE, &info)) continue;
    // Destroying a menu destroys its sub-menus too, so sharing the caller's sub-menu would destroy
    // it along with this copy.
    if (info.hSubMenu) info.hSubMenu = CopyMenuTree(info.hSubMenu, true);
    info.dwTypeData = text;
    ::InsertMenuItemA(to, static_cast<UINT>(i), TRUE, &info);
  }
  return to;
}

}  // namespace

std::vector<HMENU>& BCMenu::Menus() {
  static std::vector<HMENU> menus;
  return menus;
}

BCMenu::BCMenu() {}

// A base destructor cannot reach this class's DestroyMenu, so the handles are taken off the list
// here.
BCMenu::~BCMenu() { DestroyMenu(); }

BOOL BCMenu::CopyFrom(HMENU menu) {
  // The old menu goes first, so a failed copy leaves no menu held.
  DestroyMenu();
  if (!menu || !::IsMenu(menu)) return FALSE;
  HMENU copy = CopyMenuTree(menu, false);
  if (!copy) return FALSE;
  Attach(copy);
  Collect(copy, &Menus());
  return TRUE;
}

BOOL BCMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  std::vector<HMENU> mine;
  Collect(m_hMenu, &mine);
  std::vector<HMENU>& all = Menus();
  // The system may reuse handle values, so a stale entry could make a foreign menu look like ours.
  for (HMENU m : mine) all.erase(std::remove(all.begin(), all.end(), m), all.end());
  return CMenu::DestroyMenu();
}

BOOL BCMenu::IsMenu(HMENU menu) {
  const std::vector<HMENU>& all = Menus();
  return menu && std::find(all.begin(), all.end(), menu) != all.end();
}

LRESULT BCMenu::FindKeyboardShortcut(UINT ch, UINT, CMenu* menu) {
  if (!menu || !menu->m_hMenu) return 0;
  const int want = std::tolower(static_cast<unsigned char>(ch));
  const int n = ::GetMenuItemCount(menu->m_hMenu);
  for (int i = 0; i < n; ++i) {
    char text[256] = {0};
    if (::GetMenuStringA(menu->m_hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION) <= 0) continue;
    for (const char* p = text; *p; ++p) {
      if (*p != '&') continue;
      // A doubled '&' is a literal ampersand, so both are stepped over and the search goes on.
      if (p[1] == '&') {
        ++p;
        continue;
      }
      // The low word is the position: 'X' against "E&xit" as the third item gives 2.
      if (p[1] && std::tolower(static_cast<unsigned char>(p[1])) == want) return MAKELRESULT(i, MNC_EXECUTE);
      break;
    }
  }
  return 0;
}

void BCMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
  if (!lpMIS || lpMIS->CtlType != ODT_MENU) return;
  NONCLIENTMETRICSA metrics = {};
  metrics.cbSize = sizeof metrics;
  ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  char text[256] = {0};
  const int len = m_hMenu ? ::GetMenuStringA(m_hMenu, lpMIS->itemID, text, sizeof text, MF_BYCOMMAND) : 0;
  if (len <= 0) {  // a separator
    lpMIS->itemWidth = 0;
    lpMIS->itemHeight = ::GetSystemMetrics(SM_CYMENU) / 2;
    return;
  }
  HDC screen = ::GetDC(NULL);
  HFONT font = ::CreateFontIndirectA(&metrics.lfMenuFont);
  HGDIOBJ old = ::SelectObject(screen, font);
  RECT r = {0, 0, 0, 0};
  ::DrawTextA(screen, text, len, &r, DT_SINGLELINE | DT_CALCRECT | DT_EXPANDTABS);
  ::SelectObject(screen, old);
  ::DeleteObject(font);
  ::ReleaseDC(NULL, screen);
  lpMIS->itemWidth = static_cast<UINT>(r.right - r.left + 2 * ::GetSystemMetrics(SM_CXMENUCHECK));
  lpMIS->itemHeight = static_cast<UINT>(std::max<LONG>(r.bottom - r.top + 4, ::GetSystemMetrics(SM_CYMENU)));
}

CMenu* BCMenu::GetFirstSubMenu() const { return m_hMenu ? GetSubMenu(0) : nullptr; }
