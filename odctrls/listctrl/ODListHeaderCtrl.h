// The list control's header: the library's skinned header, whose items each
// carry the index of the column they show (in the item record's second
// word, and in lParam), with the sort mark, per-item width limits, the
// header's own column drag and right clicks reported to the list. The list
// reaches it through IListHeader.
#pragma once

#include <windows.h>

#include <vector>

#include "odctrls/header/ODHeaderCtrl.h"
#include "odctrls/listctrl/ListModel.h"

class CODListCtrl;

class CODListHeaderCtrl : public CODHeaderCtrl, public IListHeader {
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
  int GetSortItem(bool* ascending) override;
  void SetSortItem(int item, bool ascending) override;

 protected:
  afx_msg LRESULT OnRButtonDownMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};
