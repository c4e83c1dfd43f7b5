// The list control's header: the system header control, whose items each
// carry the index of the column they show (in lParam), with the sort mark,
// per-item width limits, the drop state of a column drag and right clicks
// reported to the list. The list reaches it through IListHeader.
#pragma once

#include <windows.h>

#include <vector>

#include "framework/afxctl_std.h"
#include "odctrls/listctrl/ListModel.h"

class CODListCtrl;

class CODListHeaderCtrl : public CHeaderCtrl, public IListHeader {
  DECLARE_DYNAMIC(CODListHeaderCtrl)

 public:
  CODListHeaderCtrl() {}

  // IListHeader.
  int GetItemCount() override { return m_hWnd ? CHeaderCtrl::GetItemCount() : 0; }
  bool GetOrderArray(std::vector<int>* order) override;
  int GetItemColumn(int item) override;
  void SetItemColumn(int item, int column) override;
  bool GetItemWidth(int item, int* width) override;
  bool SetItemWidth(int item, int width) override;
  int InsertItem(int item, int column, const char* name, int width, uint32_t align) override;
  bool DeleteItem(int item) override;
  void SetItemMinMax(int item, int min, int max) override;
  int GetSortItem(bool* ascending) override {
    *ascending = m_sortAscending;
    return m_sortItem;
  }
  void SetSortItem(int item, bool ascending) override;

  // The sort arrow may be switched off (the mark is still kept).
  void SetShowSortArrow(BOOL show, BOOL redraw);
  // Where the last column drag ended: -1 over no header item (off the
  // header), 0 over an item.
  int GetDragState() const { return m_dragState; }
  void BeginDrag() { m_dragState = 0; }
  void EndDrag(POINT screen);
  // The width limits of an item (a maximum of 0: none).
  void GetItemMinMax(int item, int* min, int* max) const;

 protected:
  afx_msg LRESULT OnRButtonDownMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ShowMark(int item, BOOL on);

  struct LIMITS {
    int min, max;
  };
  std::vector<LIMITS> m_limits;  // by item index
  int m_sortItem = -1;
  bool m_sortAscending = true;
  BOOL m_showArrow = TRUE;
  int m_dragState = 0;
};
