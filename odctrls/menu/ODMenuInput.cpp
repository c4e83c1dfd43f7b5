// The open menu: hover, clicks, keys, the tooltip, sub-menus, the command to
// the owner, closing and the teardown.
#include "odctrls/menu/ODMenu.h"

#include "odctrls/ODCtrl.h"

namespace {

// Drives the open menu from messages to a choice. Mouse moves and keys set m_nCurColumn and
// m_nCurItem and light the matching item, timers open and close sub-menus after a delay, and a
// click or key can end in Choose, which posts the command and destroys the root menu. OnDestroy
// then frees the items and takes the sub-menus down with it. Destroying a root menu may delete the
// object, so code that calls Choose or destroys the root returns afterwards without touching a
// member.
bool Inside(const PIXEL_RECT& r, CPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

MenuShape CODMenu::Shape() const {
  MenuShape shape(m_columns.size());
  for (size_t c = 0; c < m_columns.size(); ++c)
    for (size_t e = 0; e < m_columns[c].size(); ++e) {
      const CODMenuItem* item = m_columns[c][e];
      shape[c].push_back(MENU_ENTRY{item != NULL, item && item->IsEnabled(), m_subMenus[c][e] != NULL,
                                    item && item->GetCommandFlag()});
    }
  return shape;
}

CODMenu* CODMenu::RootMenu() {
  CODMenu* m = this;
  while (m->m_pParentMenu) m = m->m_pParentMenu;
  return m;
}

// Searches downwards only, so to ask about the whole tree it must be called on the root. A null
// handle, as when the focus goes to another program, is not a menu window.
BOOL CODMenu::IsMenuWindow(HWND hWnd) {
  if (!hWnd) return FALSE;
  if (hWnd == m_hWnd || hWnd == m_tooltip.GetSafeHwnd()) return TRUE;
  for (auto& subs : m_subMenus)
    for (CODMenu* sub : subs)
      if (sub && sub->IsMenuWindow(hWnd)) return TRUE;
  return FALSE;
}

BOOL CODMenu::IsMenuWindow(CWnd* pWnd) { return IsMenuWindow(pWnd ? pWnd->m_hWnd : NULL); }

void CODMenu::SetResting(CODMenuItem* item) {
  item->SetState(item->GetRestingState());
  if (CODAnimImage* icon = item->GetImage(MENU_IMAGE_ICON)) icon->EnsureStopped(TRUE);
}

void CODMenu::SetHovered(CODMenuItem* item) {
  item->SetState(MENU_STATE_HOVER);
  if (CODAnimImage* icon = item->GetImage(MENU_IMAGE_ICON)) icon->EnsureStarted();
}

void CODMenu::InvalidateEntry(int column, int entry) {
  PIXEL_RECT r = MenuHoverRect(m_metrics, Geometry(), ColumnKinds(column), column, entry, false);
  const RECT grown = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
  InvalidateRect(&grown, TRUE);
}

BOOL CODMenu::PreTranslateMessage(MSG* pMsg) {
  if (m_tooltip.GetSafeHwnd()) {
    m_tooltip.UpdateTipText(m_strCurrentTip, this, 0);
    m_tooltip.RelayEvent(pMsg);
  }
  return CWnd::PreTranslateMessage(pMsg);
}

LRESULT CODMenu::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATEAPP && wParam == 0) {
    // The application goes to the background: the menu closes.
    const LRESULT result = CWnd::DefWindowProc(message, wParam, lParam);
    // The result is held in a local because a root menu with auto-delete is gone after this call.
    DestroyWindow();
    return result;
  }
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0 && m_hWnd) {
    ApplySkin();
    Invalidate(TRUE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CODMenu::PostNcDestroy() {
  // Only here is the window really gone: deleting the object in WM_DESTROY
  // would leave the class library with a deleted window object.
  if (m_bDeleteWhenGone) delete this;
}

void CODMenu::OnMouseMove(UINT /*nFlags*/, CPoint point) {
  // Windows can send WM_MOUSEMOVE without any movement, and such a message would undo a selection
  // made by keyboard.
  if (point.x == m_ptLastMouse.x && point.y == m_ptLastMouse.y) return;
  m_ptLastMouse = point;
  if (!m_bMoved) {
    // Ask for the leave notice, so that the hover clears when the pointer
    // leaves the menu.
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
  }
  m_bMoved = 1;
  m_nCurItem = m_nCurColumn = -1;
  const MENU_GEOMETRY g = Geometry();
  RECT window = {0, 0, 0, 0};
  GetWindowRect(&window);
  for (int c = 0; c < GetColumnCount(); ++c) {
    const std::vector<bool> kinds = ColumnKinds(c);
    for (int e = 0; e < static_cast<int>(kinds.size()); ++e) {
      CODMenuItem* item = GetItem(c, e);
      if (!item || !item->IsEnabled()) continue;
      const PIXEL_RECT hover = MenuHoverRect(m_metrics, g, kinds, c, e, true);
      CODMenu* sub = GetSubMenu(c, e);
      if (Inside(hover, point)) {
        m_nCurColumn = c;
        m_nCurItem = e;
        m_strCurrentTip = item->Tip();
        // Going on here keeps the open timer from being restarted by each move within the same
        // item; otherwise a moving pointer would hold the sub-menu back.
        if (item->GetState() == MENU_STATE_HOVER) continue;
        SetHovered(item);
        InvalidateEntry(c, e);
        if (sub && m_hWnd) {
          if (m_nPendingCloseColumn == c && m_nPendingCloseItem == e) {
            KillTimer(MENU_TIMER_CLOSE_SUB);
            m_nPendingCloseItem = m_nPendingCloseColumn = -1;
          }
          // Kept in screen coordinates for the timer. With the window at 100, the item at 3 and
          // columns of 150, the sub-menu goes to x 253.
          m_ptSubMenu = POINT{window.left + hover.left + m_metrics.columnWidth, window.top + hover.top};
          SetTimer(MENU_TIMER_OPEN_SUB, static_cast<UINT>(m_nSubMenuDelay));
        }
      } else if (item->GetState() == MENU_STATE_HOVER) {
        SetResting(item);
        InvalidateEntry(c, e);
        if (sub && sub->GetSafeHwnd() && sub->IsWindowVisible()) {
          m_nPendingCloseColumn = c;
          m_nPendingCloseItem = e;
          SetTimer(MENU_TIMER_CLOSE_SUB, static_cast<UINT>(m_nSubMenuDelay));
        }
      }
    }
  }
  if (m_strCurrentTip.IsEmpty()) m_strCurrentTip = m_strDefaultTip;
  // Over no enabled item, a sub-menu still waiting to open is dropped.
  if (m_nCurItem < 0) KillTimer(MENU_TIMER_OPEN_SUB);
  Default();
}

LRESULT CODMenu::OnMouseLeave(WPARAM, LPARAM) {
  m_bMoved = 0;
  for (int c = 0; c < GetColumnCount(); ++c)
    for (int e = 0; e < GetEntryCount(c); ++e) {
      CODMenuItem* item = GetItem(c, e);
      if (!item) continue;
      // The item that loses its hover is drawn again without it.
      if (item->GetState() != item->GetRestingState()) InvalidateEntry(c, e);
      SetResting(item);
    }
  m_nCurItem = m_nCurColumn = -1;
  m_ptLastMouse = POINT{-1, -1};
  return 0;
}

void CODMenu::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  // Default comes first, because the click can destroy the menu and delete this object.
  Default();
  ClickAt(point.x, point.y);
}

void CODMenu::ClickAt(int x, int y) {
  const MENU_GEOMETRY g = Geometry();
  const MenuShape shape = Shape();
  for (int c = 0; c < GetColumnCount(); ++c) {
    const std::vector<bool> kinds = ColumnKinds(c);
    for (int e = 0; e < static_cast<int>(kinds.size()); ++e) {
      const MENU_ENTRY& entry = shape[static_cast<size_t>(c)][static_cast<size_t>(e)];
      if (!entry.item || !entry.enabled) continue;
      if (!Inside(MenuItemRect(m_metrics, g, kinds, c, e), CPoint(x, y))) continue;
      if (MenuEntryChoosable(entry, true)) Choose(c, e);  // the window may be gone now
      return;
    }
  }
}

void CODMenu::Choose(int column, int entry) {
  CODMenuItem* item = GetItem(column, entry);
  if (!item) return;
  // The id and the root are read while the item and the parent links still exist; the teardown
  // frees the items and clears the links.
  const UINT id = item->GetId();
  CODMenu* root = RootMenu();
  // Posted, not sent, so an owner on this thread handles the command after the menu has been torn
  // down.
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) m_pOwner->PostMessage(WM_COMMAND, id, 0);
  root->DestroyWindow();
}

// The item comes before the column here, the reverse of GetSubMenu. OnKeyDown opens sub-menus this
// way; unlike the timer, it lights the first entry at once.
void CODMenu::OpenSubMenu(int nItem, int nColumn) {
  CODMenuItem* item = GetItem(nColumn, nItem);
  CODMenu* sub = GetSubMenu(nColumn, nItem);
  if (!item || !item->IsEnabled() || !sub || !m_hWnd) return;
  const MENU_GEOMETRY g = Geometry();
  // In column 0 the left frame width is taken off: a column left of 3, a frame of 3 and a width of
  // 150 give x 150.
  POINT at = {MenuColumnLeft(m_metrics, g.area, nColumn) - (nColumn == 0 ? m_nWidths[0] : 0) + m_metrics.columnWidth,
              MenuEntryTop(m_metrics, g.area, ColumnKinds(nColumn), nItem) - m_metrics.gap};
  ClientToScreen(&at);
  sub->TrackPopup(0, at.x, at.y, m_pOwner);
  // Must follow TrackPopup, which clears the current entry and the hover states.
  if (sub->GetEntryCount(0) > 0) {
    sub->m_nCurColumn = 0;
    sub->m_nCurItem = 0;
    if (CODMenuItem* first = sub->GetItem(0, 0)) first->SetState(MENU_STATE_HOVER);
    sub->Invalidate(TRUE);
  }
}

void CODMenu::HideTree() {
  for (auto& subs : m_subMenus)
    for (CODMenu* sub : subs)
      if (sub && sub->GetSafeHwnd() && sub->IsWindowVisible()) sub->HideTree();
  if (m_hWnd && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CODMenu::CloseSubMenu() {
  if (m_bRoot || !m_pParentMenu) return;
  // The focus moves while this window is still shown; OnKillFocus finds the parent in the tree and
  // leaves the menu open.
  m_pParentMenu->SetFocus();
  ShowWindow(SW_HIDE);
}

void CODMenu::SkipSeparators(BOOL bBackwards) {
  if (m_nCurColumn < 0 || m_nCurColumn >= GetColumnCount()) return;
  m_nCurItem = SkipMenuSeparators(Shape()[static_cast<size_t>(m_nCurColumn)], m_nCurItem, bBackwards != FALSE);
}

void CODMenu::OnTimer(UINT nIDEvent) {
  if (nIDEvent == MENU_TIMER_OPEN_SUB) {
    // Timers from SetTimer repeat until killed, so this one is stopped on its first tick.
    KillTimer(MENU_TIMER_OPEN_SUB);
    for (auto& subs : m_subMenus)
      for (CODMenu* sub : subs)
        if (sub && sub->GetSafeHwnd() && sub->IsWindowVisible()) sub->HideTree();
    // If the pointer has left meanwhile, the current entry is -1 and no sub-menu is found.
    CODMenu* sub = GetSubMenu(m_nCurColumn, m_nCurItem);
    if (sub && IsWindowVisible()) sub->TrackPopup(0, m_ptSubMenu.x, m_ptSubMenu.y, m_pOwner);
    return;
  }
  if (nIDEvent == MENU_TIMER_CLOSE_SUB) {
    KillTimer(MENU_TIMER_CLOSE_SUB);
    if (CODMenu* sub = GetSubMenu(m_nPendingCloseColumn, m_nPendingCloseItem)) sub->HideTree();
    m_nPendingCloseItem = m_nPendingCloseColumn = -1;
    SetFocus();
    return;
  }
  for (int k = 0; k < 4; ++k) {
    CODAnimImage& image = m_panels[k].GetImage();
    if (nIDEvent == MENU_TIMER_PANEL_IMAGE + static_cast<UINT>(k)) {
      if (m_bPanels[k] && !image.IsLocked()) image.Tick();
      return;
    }
    if (nIDEvent == MENU_TIMER_PANEL_TEXT + static_cast<UINT>(k)) {
      if (m_bPanels[k] && !image.IsLocked()) m_panels[k].GetText().ThreadLoop();
      return;
    }
  }
  // The menu's own ids start at 60001, so low ids can serve as positions in this list.
  if (nIDEvent < m_timerObjects.size()) {
    m_timerObjects[nIDEvent]->Tick();
    return;
  }
  Default();
}

void CODMenu::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/) {
  Default();
  const int beforeColumn = m_nCurColumn, beforeItem = m_nCurItem;
  const bool ctrl = (::GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  const MENU_KEY_RESULT r = MenuKey(Shape(), m_nCurColumn, m_nCurItem, nChar, ctrl);
  switch (r.action) {
    case MENU_KEY_RESULT::CHOOSE:
      Choose(r.column, r.entry);  // the window is gone now
      return;
    case MENU_KEY_RESULT::CLOSE_SUB:
      CloseSubMenu();
      return;
    case MENU_KEY_RESULT::CLOSE_ROOT:
      RootMenu()->DestroyWindow();
      return;
    default: break;
  }
  m_nCurColumn = r.column;
  m_nCurItem = r.entry;
  if (r.action == MENU_KEY_RESULT::OPEN_SUB) OpenSubMenu(r.entry, r.column);
  if (!r.updateStates) return;
  CODMenuItem* before = GetItem(beforeColumn, beforeItem);
  // The old entry is put to rest before the new one is lit, so when both are the same it ends up
  // hovered.
  if (before && before->IsEnabled()) SetResting(before);
  CODMenuItem* now = GetItem(m_nCurColumn, m_nCurItem);
  if (now && now->IsEnabled()) SetHovered(now);
  Invalidate(TRUE);
}

void CODMenu::OnKillFocus(CWnd* pNewWnd) {
  Default();
  if (!m_hWnd || !IsWindowVisible()) return;
  CODMenu* root = RootMenu();
  // A root already closing is left alone, because OnDestroy itself moves the focus and would
  // otherwise start a second DestroyWindow.
  if (!root->IsMenuWindow(pNewWnd) && !root->m_bClosing) root->DestroyWindow();
}

void CODMenu::OnDestroy() {
  m_bClosing = 1;
  if (m_bDestroying) return;
  m_bDestroying = 1;
  KillTimer(MENU_TIMER_OPEN_SUB);
  KillTimer(MENU_TIMER_CLOSE_SUB);
  m_contentImage.EnsureStopped(FALSE);
  // The parent gets the focus back when the menu still holds it (a choice,
  // Escape); focus that already went elsewhere stays there.
  if (m_bRoot && m_pParentWnd && ::IsWindow(m_pParentWnd->GetSafeHwnd()) && IsMenuWindow(::GetFocus()))
    m_pParentWnd->SetFocus();
  for (int k = 0; k < 4; ++k) {
    if (!m_bPanels[k]) continue;
    if (!m_panels[k].GetImage().IsLocked()) m_panels[k].GetImage().EnsureStopped(FALSE);
    m_panels[k].GetText().SetRunning(FALSE);
  }
  for (CODMenuTimerObject* t : m_timerObjects) delete t;
  m_timerObjects.clear();
  for (auto& column : m_columns)
    for (CODMenuItem* item : column) delete item;
  m_columns.clear();
  std::vector<std::vector<CODMenu*>> subs;
  // The list is emptied before any sub-menu goes: a focus change during their teardown can call
  // IsMenuWindow, which would otherwise walk deleted objects.
  subs.swap(m_subMenus);
  for (auto& list : subs)
    for (CODMenu* sub : list) {
      if (!sub) continue;
      if (sub->GetSafeHwnd()) sub->DestroyWindow();
      // An attached sub-menu is not a root when its own OnDestroy runs, so it does not set
      // m_bDeleteWhenGone and is deleted here instead. One without the flag lives on after its
      // reset.
      if (sub->m_bAutoDelete) delete sub;
    }
  if (m_tooltip.GetSafeHwnd()) m_tooltip.DestroyWindow();
  // Its one tool was this window.
  m_tooltip.RemoveAllTools();
  Default();
  m_bDestroying = 0;
  // A root with auto-delete is freed later, in PostNcDestroy; other menus are reset for reuse. The
  // test must come before Reset, which turns m_bRoot on.
  if (m_bRoot && m_bAutoDelete)
    m_bDeleteWhenGone = 1;
  else
    Reset();
}
