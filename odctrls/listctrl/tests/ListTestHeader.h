// An in-memory header for the list model's native tests and benchmark: it
// stands for the window header control, which the host cannot create. It
// keeps items, their order and the sort mark as the header control does.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "odctrls/listctrl/ListModel.h"

class CListTestHeader : public IListHeader {
 public:
  struct ITEM {
    int column;
    int width;
    std::string name;
    int min = 0, max = 0;
  };
  std::vector<ITEM> items;
  std::vector<int> order;
  int sortItem = -1;
  bool sortAscending = true;
  bool refuseWidth = false;

  int GetItemCount() override { return static_cast<int>(items.size()); }
  bool GetOrderArray(std::vector<int>* out) override {
    *out = order;
    return true;
  }
  int GetItemColumn(int item) override { return Valid(item) ? items[static_cast<size_t>(item)].column : -1; }
  void SetItemColumn(int item, int column) override {
    if (Valid(item)) items[static_cast<size_t>(item)].column = column;
  }
  bool GetItemWidth(int item, int* width) override {
    if (!Valid(item) || refuseWidth) return false;
    *width = items[static_cast<size_t>(item)].width;
    return true;
  }
  bool SetItemWidth(int item, int width) override {
    if (!Valid(item)) return false;
    items[static_cast<size_t>(item)].width = width;
    return true;
  }
  int InsertItem(int item, int column, const char* name, int width, uint32_t) override {
    item = std::max(0, std::min(item, GetItemCount()));
    for (int& o : order)
      if (o >= item) ++o;
    order.insert(order.begin() + std::min(item, static_cast<int>(order.size())), item);
    items.insert(items.begin() + item, ITEM{column, width, name ? name : ""});
    if (sortItem >= item) ++sortItem;
    return item;
  }
  bool DeleteItem(int item) override {
    if (!Valid(item)) return false;
    items.erase(items.begin() + item);
    order.erase(std::find(order.begin(), order.end(), item));
    for (int& o : order)
      if (o > item) --o;
    return true;
  }
  void SetItemMinMax(int item, int min, int max) override {
    if (!Valid(item)) return;
    items[static_cast<size_t>(item)].min = min;
    items[static_cast<size_t>(item)].max = max;
  }
  int GetSortItem(bool* ascending) override {
    *ascending = sortAscending;
    return sortItem;
  }
  void SetSortItem(int item, bool ascending) override {
    sortItem = item;
    sortAscending = ascending;
  }

  // Moves the item at position from to position to (a column drag).
  void Move(int from, int to) {
    int item = order[static_cast<size_t>(from)];
    order.erase(order.begin() + from);
    order.insert(order.begin() + to, item);
  }

 private:
  bool Valid(int item) const { return item >= 0 && item < static_cast<int>(items.size()); }
};
