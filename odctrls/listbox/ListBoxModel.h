// The list box's items and rules, free of any window: records, insertion,
// item geometry (fixed or per-item heights), hit testing and the first
// visible item by binary search over the item tops, the keys' wrap-around,
// and single, multiple and extended selection.
#pragma once

#include <string>
#include <vector>

enum : unsigned {
  LISTBOX_MULTIPLESEL = 0x8,
  LISTBOX_OWNERDRAWFIXED = 0x10,
  LISTBOX_OWNERDRAWVARIABLE = 0x20,
  LISTBOX_EXTENDEDSEL = 0x800,
};

enum : unsigned {
  LISTBOX_STATE_SELECTED = 2,
  LISTBOX_MASK_TEXT = 1,
  LISTBOX_MASK_IMAGE = 2,
};

// One item as callers give and read it; the text stays the list's own.
struct LISTBOX_ITEM {
  int height;
  const char* text;
  unsigned data;
  unsigned state;
  unsigned mask;
  int image;
  int placement;
};

class CListBoxModel {
 public:
  void SetStyle(unsigned style) { m_style = style; }
  unsigned Style() const { return m_style; }
  bool Variable() const { return (m_style & LISTBOX_OWNERDRAWVARIABLE) != 0; }
  void SetItemHeight(int h) {
    m_itemHeight = h;
    Retop(0);
  }
  int FixedItemHeight() const { return m_itemHeight; }

  // Index 0 or less: the front; count or more: the end. height is taken
  // with the variable style only. Returns the new item's index.
  int Insert(int index, const LISTBOX_ITEM& item, int height);
  int Add(const char* text, unsigned data, int height = 0);
  void Reset();
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }

  // false for an index outside the items.
  bool Get(int i, LISTBOX_ITEM* out) const;
  std::string Text(int i) const;
  unsigned Data(int i) const { return Valid(i) ? m_items[i].data : 0; }
  void SetData(int i, unsigned d) {
    if (Valid(i)) m_items[i].data = d;
  }
  void SetHeight(int i, int h);

  bool Selected(int i) const { return Valid(i) && (m_items[i].state & LISTBOX_STATE_SELECTED); }
  void Select(int i, bool on);
  void ClearSelection();
  int CurSel() const;

  // Geometry in list coordinates (before scrolling); bottom exclusive.
  int ItemHeight(int i) const;
  int ItemTop(int i) const;
  int TotalHeight() const;
  // The item whose rows hold y (list coordinates); -1 when none. x must
  // lie in [0, width).
  int HitTest(int x, int y, int width) const;
  // The lowest item overlapping the rows [top, bottom); -1 when none.
  int FirstVisible(int top, int bottom) const;

  // Up, Down (with wrap) and other keys: selects and makes the new index
  // hot; answers the new index. changed: it differs from the old one.
  int Key(bool up, bool down, bool* changed);
  // A click on an item with the modifier states (extended selection).
  void Click(int i, bool ctrl, bool shift);

  int m_hot = -1;
  int m_anchorItem = -1;

 private:
  struct ITEM {
    int height;
    bool hasText;
    std::string text;
    unsigned data;
    unsigned state;
    unsigned mask;
    int image;
    int placement;
  };
  void Retop(int from);

  unsigned m_style = 0;
  int m_itemHeight = 12;
  std::vector<ITEM> m_items;
  std::vector<int> m_tops;  // variable heights: each item's top
};
