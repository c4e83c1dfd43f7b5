/*
 * Keeps the item records and, under the variable-height style, a parallel array of running tops.
 * Insert and SetHeight end in Retop from the index they touched, and hit testing and the
 * visible-item search then read those tops by bisection, which works as long as heights are not
 * negative. With fixed heights the tops come from a multiplication instead. Selection is one state
 * bit per record, which Key and Click rewrite, while the hot index and the anchor sit beside the
 * records.
 */
#include "odctrls/listbox/ListBoxModel.h"

#include <algorithm>

int CListBoxModel::Insert(int index, const LISTBOX_ITEM& item, int height) {
  ITEM rec;
  rec.height = Variable() ? height : item.height;
  // Text counts only with both the mask bit and a non-null pointer, so the string assignment below
  // never sees null.
  rec.hasText = (item.mask & LISTBOX_MASK_TEXT) && item.text;
  if (rec.hasText) rec.text = item.text;
  rec.data = item.data;
  rec.state = 0;
  rec.mask = item.mask;
  rec.image = item.image;
  rec.placement = item.placement;
  int at = index <= 0 ? 0 : (index >= Count() ? Count() : index);
  m_items.insert(m_items.begin() + at, rec);
  if (Variable()) {
    // The 0 is a placeholder that keeps m_tops in step with m_items; Retop fills it and moves the
    // later tops.
    m_tops.insert(m_tops.begin() + at, 0);
    Retop(at);
  }
  // The hot index stays on the same record: hot 2 becomes 3 after an insertion at 1 or 2, and -1
  // stays.
  if (m_hot >= at) ++m_hot;
  return at;
}

int CListBoxModel::Add(const char* text, unsigned data, int height) {
  LISTBOX_ITEM item = {0, text, data, 0, LISTBOX_MASK_TEXT, -1, 0};
  return Insert(Count(), item, height);
}

void CListBoxModel::Reset() {
  m_items.clear();
  m_tops.clear();
  m_hot = -1;
  m_anchorItem = -1;
}

// Trusts the top before from and rebuilds the rest. Heights 10, 20, 5 give tops 0, 10, 30; a new
// height for item 1 moves only item 2.
void CListBoxModel::Retop(int from) {
  if (!Variable()) return;
  m_tops.resize(m_items.size());
  int top = from > 0 ? m_tops[from - 1] + m_items[from - 1].height : 0;
  for (size_t i = static_cast<size_t>(from); i < m_items.size(); ++i) {
    m_tops[i] = top;
    top += m_items[i].height;
  }
}

// The text pointer leads into the record's own string, so it must not be kept across a change to
// the list.
bool CListBoxModel::Get(int i, LISTBOX_ITEM* out) const {
  if (!Valid(i) || !out) return false;
  const ITEM& r = m_items[i];
  *out = {r.height, r.hasText ? r.text.c_str() : nullptr, r.data, r.state, r.mask, r.image, r.placement};
  return true;
}

std::string CListBoxModel::Text(int i) const { return Valid(i) ? m_items[i].text : std::string(); }

void CListBoxModel::SetHeight(int i, int h) {
  if (!Valid(i)) return;
  m_items[i].height = h;
  Retop(i);
}

void CListBoxModel::Select(int i, bool on) {
  if (!Valid(i)) return;
  if (on)
    m_items[i].state |= LISTBOX_STATE_SELECTED;
  else
    m_items[i].state &= ~LISTBOX_STATE_SELECTED;
}

void CListBoxModel::ClearSelection() {
  for (ITEM& r : m_items) r.state &= ~LISTBOX_STATE_SELECTED;
}

int CListBoxModel::CurSel() const {
  for (int i = 0; i < Count(); ++i)
    if (m_items[i].state & LISTBOX_STATE_SELECTED) return i;
  return -1;
}

int CListBoxModel::ItemHeight(int i) const {
  if (Variable()) return Valid(i) ? m_items[i].height : 0;
  return m_itemHeight;
}

int CListBoxModel::ItemTop(int i) const {
  if (Variable()) {
    if (i <= 0) return 0;
    if (i >= Count()) return TotalHeight();
    return m_tops[i];
  }
  return i * m_itemHeight;
}

int CListBoxModel::TotalHeight() const {
  if (!Variable()) return Count() * m_itemHeight;
  return m_items.empty() ? 0 : m_tops.back() + m_items.back().height;
}

// The last item whose top is at or above y, by binary search.
static int LastTopAtOrAbove(const CListBoxModel& m, int y) {
  int lo = 0, hi = m.Count() - 1, found = -1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    // Equal tops move right: for tops 0, 10, 10, 30 and y 10 the answer is 2.
    if (m.ItemTop(mid) <= y) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

int CListBoxModel::HitTest(int x, int y, int width) const {
  if (x < 0 || x >= width || y < 0) return -1;
  int i = LastTopAtOrAbove(*this, y);
  // Zero-height items share their top with the next one: step back to the
  // one that holds the row.
  while (i >= 0 && y >= ItemTop(i) + ItemHeight(i)) {
    // Past the bottom of an item that has height there is only empty space.
    if (ItemHeight(i) > 0) return -1;
    --i;
  }
  return i;
}

int CListBoxModel::FirstVisible(int top, int bottom) const {
  if (bottom <= top || Count() == 0) return -1;
  // The first item whose bottom lies below top.
  int lo = 0, hi = Count() - 1, found = -1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    // Heights 10, 20, 5 with top 10 give item 1, as item 0 ends exactly at 10.
    if (ItemTop(mid) + ItemHeight(mid) > top) {
      found = mid;
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
  }
  if (found < 0 || ItemTop(found) >= bottom) return -1;
  return found;
}

int CListBoxModel::Key(bool up, bool down, bool* changed) {
  const int old = CurSel();
  ClearSelection();
  // Without a selection old is -1, so Down lands on 0 and Up wraps to the last item.
  int now = old - (up ? 1 : 0) + (down ? 1 : 0);
  if (Count() > 0) {
    if (now < 0) now = Count() - 1;
    if (now >= Count()) now = 0;
    m_hot = now;
    Select(now, true);
  }
  if (changed) *changed = now != old;
  return now;
}

void CListBoxModel::Click(int i, bool ctrl, bool shift) {
  if (!Valid(i)) return;
  if (m_style & LISTBOX_MULTIPLESEL) {
    Select(i, !Selected(i));
  } else if (m_style & LISTBOX_EXTENDEDSEL) {
    if (ctrl) {
      Select(i, !Selected(i));
      m_anchorItem = i;
      return;
    }
    ClearSelection();
    if (!shift) {
      Select(i, true);
      m_anchorItem = i;
    } else {
      // Shift leaves the anchor alone, so the next range starts from the same item: anchor 5 and a
      // click on 2 select 2 to 5.
      if (m_anchorItem < 0) m_anchorItem = 0;
      const int a = std::min(m_anchorItem, i), b = std::max(m_anchorItem, i);
      for (int k = a; k <= b; ++k) Select(k, true);
    }
  } else {
    ClearSelection();
    Select(i, true);
  }
}
