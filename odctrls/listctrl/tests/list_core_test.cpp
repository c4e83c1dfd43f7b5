// The list model: cells and rows, the tree, owner data, selection, keys,
// scrolling, hit testing, sorting, searching, columns and the drawing
// choices.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "odctrls/listctrl/ListDraw.h"
#include "odctrls/listctrl/ListModel.h"
#include "odctrls/listctrl/tests/ListTestHeader.h"

namespace {

// The parent: records every notification and answers what a test asks.
class Sink : public IListSink {
 public:
  // The notification is stored by value, so a test can still check its fields after the sending
  // call has returned.
  struct NOTE {
    int code;
    LIST_NOTIFY n;
  };
  std::vector<NOTE> notes;
  // Left empty, it counts as the answer 0, which lets the list go on. The tests answer 1 to refuse
  // a change or to take over a key or a column click.
  std::function<intptr_t(int, const LIST_NOTIFY&)> answer;
  std::function<bool(ODLVITEM*)> dispInfo;
  int dispCalls = 0;

  intptr_t Notify(int code, LIST_NOTIFY* n) override {
    notes.push_back(NOTE{code, *n});
    return answer ? answer(code, *n) : 0;
  }
  bool GetDispInfo(ODLVITEM* item) override {
    ++dispCalls;
    return dispInfo ? dispInfo(item) : false;
  }
  int Count(int code) const {
    int n = 0;
    for (const NOTE& note : notes) n += note.code == code;
    return n;
  }
};

// A list with a header, a parent, three columns 100 wide and a rows area of
// 100 x 200 pixels with 20-pixel rows.
class ListFixture : public ::testing::Test {
 protected:
  CListModel list;
  CListTestHeader header;
  Sink sink;

  // The header is attached before the columns go in, because the tests read the header items that
  // InsertColumn makes there.
  void Make(uint32_t style, int columns = 3) {
    list.SetListStyle(style);
    list.SetHeader(&header);
    list.SetSink(&sink);
    list.SetRowHeight(20);
    // The area spans x 0 to 300 and y 20 to 120: three columns of 100 fill its width and five rows
    // of 20 fill its height exactly. The scrolling tests depend on that exact fit.
    list.SetRowsArea(LIST_RECT{0, 20, 300, 120});
    for (int c = 0; c < columns; ++c) list.InsertColumn(c, ("c" + std::to_string(c)).c_str(), 100, 0);
  }
  // Appends at the end. The item parameter is the row index plus 100, so the third row of an empty
  // list gets 102 and a notification can be matched to its row.
  void Rows(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) list.InsertItem(list.GetItemCount(), t.c_str(), list.GetItemCount() + 100);
  }
  // Inserts from index 0, so on an empty list row i has the text "row" plus i and the parameter i
  // + 100.
  void Numbered(int n) {
    for (int i = 0; i < n; ++i) list.InsertItem(i, ("row" + std::to_string(i)).c_str(), i + 100);
  }
  // Gives display positions, not row indices. After a sort or a collapse the two differ, and
  // SelectedRows is the call that reports rows.
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int d = 0; d < list.GetDisplayCount(); ++d)
      if (list.GetRowState(d) & ODLVIS_SELECTED) out.push_back(d);
    return out;
  }
  // Goes through DisplayToRow, so the texts come in sorted order and children of collapsed nodes
  // are left out.
  std::vector<std::string> Shown(int column = 0) {
    std::vector<std::string> out;
    for (int d = 0; d < list.GetDisplayCount(); ++d) out.push_back(list.GetItemText(list.DisplayToRow(d), column));
    return out;
  }
  // The point in the middle of display row d's cell at position p.
  int X(int p) { return list.GetPositionLeft(p) + 50; }
  // Holds for the rows area set by Make and for rows without extra height. With nothing scrolled,
  // row 3 gives 20 + 60 + 10 = 90.
  int Y(int d) { return 20 + (d - list.VPos()) * 20 + 10; }
};

TEST(CellString, RecordsReadBackByTheirHeaders) {
  std::string cells;
  CellStringMakeEmpty(&cells, 3);
  // A record is five numbers in parentheses, then the text, then a closing bar. An empty one has
  // -1 throughout and no text.
  EXPECT_EQ(cells, "(-1,-1,-1,-1,-1)|(-1,-1,-1,-1,-1)|(-1,-1,-1,-1,-1)|");
  CELL_FIELDS f;
  char buf[16];
  // The size works both ways: the buffer's capacity goes in, and -1 comes back for a record
  // without text. The loop below therefore sets it again before each read.
  int size = sizeof buf;
  EXPECT_EQ(CellStringRead(cells, 1, &f, buf, &size), 0) << "an all -1 record without text is empty";
  EXPECT_EQ(size, -1);

  // Texts with the separator, a double-byte character whose trail byte is
  // 0x7C ("\x81\x7C"), and one without text but an image.
  struct {
    int k;
    CELL_FIELDS f;
    const char* text;
  } cases[] = {{0, {1, 2, 3, 4}, "a|b"}, {1, {-1, -1, -1, -1}, "\x81\x7C|\xD6\xD0"}, {2, {7, -1, -1, -1}, nullptr}};
  // The bar inside the first text must not count as the end of a record, so the count below stays
  // at 3.
  for (auto& c : cases) ASSERT_EQ(CellStringReplace(&cells, c.k, c.f, c.text), 1);
  EXPECT_EQ(CellStringCount(cells), 3);
  for (auto& c : cases) {
    size = sizeof buf;
    EXPECT_EQ(CellStringRead(cells, c.k, &f, buf, &size), 1);
    EXPECT_EQ(f.image, c.f.image);
    EXPECT_EQ(f.overlay, c.f.overlay);
    EXPECT_EQ(f.stateImage, c.f.stateImage);
    EXPECT_EQ(f.textColor, c.f.textColor);
    if (c.text) {
      EXPECT_STREQ(buf, c.text);
    } else {
      EXPECT_EQ(size, -1);
    }
  }
  // A buffer cut never splits a double-byte character.
  size = 4;
  // The stored text has five bytes: a double-byte character, a bar and another double-byte
  // character. A capacity of 4 leaves three bytes beside the terminator, which is the first
  // character and the bar; a capacity of 3 leaves the first character alone.
  CellStringRead(cells, 1, &f, buf, &size);
  EXPECT_STREQ(buf, "\x81\x7C|");
  size = 3;
  CellStringRead(cells, 1, &f, buf, &size);
  EXPECT_STREQ(buf, "\x81\x7C");
  // The later records move down by one, so what was record 1 is now read at index 0.
  EXPECT_TRUE(CellStringDelete(&cells, 0));
  size = sizeof buf;
  CellStringRead(cells, 0, &f, buf, &size);
  EXPECT_STREQ(buf, "\x81\x7C|\xD6\xD0");
  EXPECT_EQ(CellStringRead(cells, 5, &f, buf, &size), 0) << "a missing record reads as empty";
}

// Writes a cell through SetItem with state bits that belong to the control mixed in, then reads it
// back. The second half covers bad indices, the text length limit and separators inside texts.
TEST_F(ListFixture, ItemsMergeAndKeepTheControlsBits) {
  Make(0);
  Rows({"one", "two"});
  ODLVITEM it{};
  it.row = 0;
  it.column = 1;
  it.mask = ODLVIF_IMAGE | ODLVIF_STATE | ODLVIF_BKCOLOR | ODLVIF_INDENT;
  it.image = 4;
  it.state = ODLVIS_BOLD | ODLVIS_SELECTED | ODLVIS_FOCUSED | ODLVIS_EXPANDED | ODLVIS_COLLAPSED;
  it.bkColor = 2;
  it.indent = 1;
  ASSERT_EQ(list.SetItem(&it), 1);
  EXPECT_EQ(list.GetItemState(0), ODLVIS_BOLD) << "SetItem never sets the control's bits";
  // SetItemState, unlike SetItem, may set the control's own bits. The following SetItem with state
  // 0 then has to clear the bold bit and leave the selection as it is.
  list.SetItemState(0, ODLVIS_SELECTED, ODLVIS_SELECTED);
  it.mask = ODLVIF_STATE;
  it.state = 0;
  list.SetItem(&it);
  EXPECT_EQ(list.GetItemState(0), ODLVIS_SELECTED) << "nor clears them";

  char buf[64];
  ODLVITEM get{};
  get.row = 0;
  get.column = 1;
  // Text alone is asked for, yet the mask comes back naming the fields the cell and its row really
  // have. A caller that reuses the struct has to set the mask again.
  get.mask = ODLVIF_TEXT;
  get.text = buf;
  get.textSize = sizeof buf;
  ASSERT_EQ(list.GetItem(&get), 1);
  EXPECT_EQ(get.mask, ODLVIF_IMAGE | ODLVIF_BKCOLOR | ODLVIF_INDENT | ODLVIF_STATE | ODLVIF_PARAM)
      << "a cell written without text reads back without ODLVIF_TEXT";
  EXPECT_EQ(get.image, 4);
  EXPECT_EQ(list.GetItemText(0, 0), "one") << "the other cells stay";

  // Bad arguments.
  get.row = 2;
  EXPECT_EQ(list.GetItem(&get), 0);
  get.row = -2;
  EXPECT_EQ(list.GetItem(&get), 0);
  get.row = 0;
  get.column = 3;
  EXPECT_EQ(list.GetItem(&get), 0);
  EXPECT_EQ(list.SetItem(nullptr), 0);

  // 255 bytes at most, cut on a whole character; the buffer cut likewise.
  std::string longText(254, 'x');
  // The text is now 258 bytes long. Byte 255 would be the first half of a double-byte character,
  // so the cut falls back to 254.
  longText += "\xD6\xD0\xCE\xC4";
  list.SetItemText(1, 2, longText.c_str());
  EXPECT_EQ(list.GetItemText(1, 2), std::string(254, 'x'));
  list.SetItemText(1, 2, "ab\xD6\xD0");
  // Four bytes leave room for three beside the terminator. The third would be half a character, so
  // "ab" is copied and the length is 2.
  EXPECT_EQ(list.GetItemText(1, 2, buf, 4), 2);
  // A '|' inside a text and a 0x7C trail byte leave the other cells alone.
  list.SetItemText(1, 0, "a|b\x81\x7C");
  list.SetItemText(1, 1, "mid");
  EXPECT_EQ(list.GetItemText(1, 0), "a|b\x81\x7C");
  EXPECT_EQ(list.GetItemText(1, 1), "mid");
  EXPECT_EQ(list.GetItemText(1, 2), "ab\xD6\xD0");
  std::string line;
  list.GetRowText(&line, 1, '|');
  EXPECT_EQ(line, "a b\x81\x7C|mid|ab\xD6\xD0\n") << "separators become blanks, double-byte characters stay";
}

// Display order is the reverse of row order here, so a mix-up of the two index kinds would show
// after the deletion.
TEST_F(ListFixture, DeletingRowThreeOfTenRenumbersEverything) {
  Make(0);
  Numbered(10);
  list.SortItems(0, false);  // display 9..0
  for (int r : {2, 3, 5, 9}) list.SetItemState(r, ODLVIS_SELECTED, ODLVIS_SELECTED);
  ASSERT_EQ(list.DeleteRow(3), 1);
  EXPECT_EQ(sink.Count(ODLVN_DELETEITEM), 1);
  // The notification names the row by its index before the deletion, with that row's parameter 100
  // + 3.
  EXPECT_EQ(sink.notes.back().n.row, 3);
  EXPECT_EQ(sink.notes.back().n.lParam, 103);
  EXPECT_EQ(list.GetDisplayCount(), 9);
  std::vector<int> display;
  for (int d = 0; d < 9; ++d) display.push_back(list.DisplayToRow(d));
  EXPECT_EQ(display, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // Rows 2, 3, 5 and 9 were selected. Row 3 is gone, row 2 keeps its index, and 5 and 9 move down
  // to 4 and 8.
  EXPECT_EQ(list.SelectedRows(), (std::vector<int>{2, 4, 8}));
  // The new row 3 is the old row 4. In the display order 8, 7, 6, 5, 4, 3 it stands at position 5.
  EXPECT_EQ(list.RowToDisplay(3), 5);
  EXPECT_EQ(list.GetItemText(3, 0), "row4");
}

TEST_F(ListFixture, TreeDeletionRenumbersNodes) {
  Make(ODLVS_TREE);
  std::vector<ODLVNODE*> nodes;
  ODLVNODE* parent = nullptr;
  for (int i = 0; i < 10; ++i) {
    // Nodes 0, 3, 6 and 9 are top nodes, and the two nodes after each of the first three are its
    // children. Parents come right before their children, so node i starts out as row i.
    nodes.push_back(list.InsertTreeItem(i % 3 == 0 ? nullptr : parent, nullptr, ("n" + std::to_string(i)).c_str()));
    if (i % 3 == 0) parent = nodes.back();
  }
  list.Expand(nodes[0], 1);
  list.Expand(nodes[6], 1);
  list.Expand(nodes[3], 1);
  list.DeleteItem(3);  // n3 with its children n4 and n5
  EXPECT_EQ(list.GetItemCount(), 7);
  // Just the surviving nodes are visited, since the pointers to n3, n4 and n5 are no longer valid.
  // Each node's stored row must lead back to the same node.
  for (ODLVNODE* n : {nodes[0], nodes[1], nodes[2], nodes[6], nodes[7], nodes[8], nodes[9]})
    EXPECT_EQ(list.GetRowNode(n->row), n);
  // Three rows before it went away, so n6 moves from row 6 to row 3.
  EXPECT_EQ(nodes[6]->row, 3);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"n0", "n1", "n2", "n6", "n7", "n8", "n9"}));
}

// Selects two children, collapses their parent and checks where focus and selection go. Row texts
// and the lookups of related nodes are checked on the same small tree.
TEST_F(ListFixture, CollapsingTheFocusedRowsParent) {
  Make(ODLVS_TREE);
  ODLVNODE* top = list.InsertTreeItem(nullptr, nullptr, "top");
  ODLVNODE* a = list.InsertTreeItem(top, nullptr, "a");
  ODLVNODE* b = list.InsertTreeItem(top, nullptr, "b");
  list.InsertTreeItem(nullptr, nullptr, "next");
  list.Expand(top, 1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"top", "a", "b", "next"}));
  list.SelectRange(list.RowToDisplay(a->row), list.RowToDisplay(b->row), true, false, false, false);
  // The range covers display rows 1 and 2, and the focus goes to the first of them.
  EXPECT_EQ(list.GetFocusCell(nullptr), 1);
  list.Expand(top, 0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"top", "next"}));
  EXPECT_EQ(list.GetFocusCell(nullptr), 0) << "the focus goes to the collapsed parent";
  EXPECT_TRUE(list.GetItemState(top->row) & ODLVIS_FOCUSED);
  EXPECT_TRUE(list.GetItemState(top->row) & ODLVIS_COLLAPSED);
  // Rows hidden by a collapse lose their selection, so no selected row stays out of sight. The
  // parent receives the focus but not the selection, which is why SelectedRows is empty below.
  EXPECT_FALSE(list.GetItemState(a->row) & ODLVIS_SELECTED);
  EXPECT_FALSE(list.GetItemState(b->row) & ODLVIS_SELECTED);
  EXPECT_TRUE(list.SelectedRows().empty());
  std::string line;
  list.GetRowText(&line, top->row, ',');
  // A plus sign marks the collapsed node, and the two commas separate its three cells, of which
  // the last two are empty.
  EXPECT_EQ(line, "+top,,\n");
  list.Expand(top, 2);
  list.GetRowText(&line, a->row, ',');
  // The child is indented by three blanks, so the tree can still be recognised in the plain text.
  EXPECT_EQ(line, "   a,,\n");
  EXPECT_EQ(list.Expand(top, 3), 0);
  EXPECT_EQ(list.GetNextItem(a, ODLVGN_PARENT), top);
  EXPECT_EQ(list.GetNextItem(b, ODLVGN_PREVIOUS), a);
  // The first child has no previous sibling; the answer is null and not the parent.
  EXPECT_EQ(list.GetNextItem(a, ODLVGN_PREVIOUS), nullptr);
  EXPECT_EQ(list.GetNextItem(b, ODLVGN_TOP), top);
  EXPECT_EQ(list.GetNextItem(top, ODLVGN_PARENT), nullptr);
}

TEST_F(ListFixture, SortedInsertionGoesBeforeEqualsAndSortingReversesThem) {
  Make(ODLVS_TREE);
  // A marker value passed where the node to insert after would go. It is not the address of a node
  // and must not be dereferenced.
  ODLVNODE* sortPos = reinterpret_cast<ODLVNODE*>(static_cast<uintptr_t>(LIST_TVI_SORT));
  ODLVNODE* b1 = list.InsertTreeItem(nullptr, sortPos, "b");
  list.InsertTreeItem(nullptr, sortPos, "a");
  list.InsertTreeItem(nullptr, sortPos, "c");
  ODLVNODE* b2 = list.InsertTreeItem(nullptr, sortPos, "b");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a", "b", "b", "c"}));
  // After b, a, c and a second b, the order is a, b2, b1, c.
  EXPECT_EQ(list.DisplayToRow(1), b2->row) << "the new equal node goes first";
  EXPECT_EQ(list.DisplayToRow(2), b1->row);
  // The list is already in order, so just the equal pair can change places: a, b1, b2, c. The row
  // order among equal texts is therefore not kept by sorting again.
  list.SortItems(0, true);
  EXPECT_EQ(list.DisplayToRow(1), b1->row) << "a sort reverses equal children";
  list.SortItems(0, false);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"c", "b", "b", "a"}));
}

TEST_F(ListFixture, OwnerDataRowsShareCacheEntries) {
  Make(ODLVS_OWNERDATA);
  std::map<int, int> fetched;
  // Stands in for the parent and counts the requests for each row, which shows when the cache was
  // used and when it was not.
  sink.dispInfo = [&](ODLVITEM* item) {
    ++fetched[item->row];
    // Text is written just for a request that names a cell; one with a negative column gets the
    // state alone.
    if (item->column >= 0) {
      // A parent that fills the whole buffer.
      std::memset(item->text, 'x', static_cast<size_t>(item->textSize));
    }
    item->mask = ODLVIF_TEXT | ODLVIF_STATE;
    item->state = ODLVIS_BOLD;
    return true;
  };
  list.SetItemCount(200);
  // The parent wrote no terminating zero, so the list itself has to end the text: 255 characters
  // and the terminator.
  EXPECT_EQ(list.GetItemText(5, 0).size(), 255u) << "the reply ends within its buffer";
  list.GetItemText(5, 0);
  EXPECT_EQ(fetched[5], 1) << "the cached row is read again without asking";
  list.GetItemText(5, 1);
  EXPECT_EQ(fetched[5], 2) << "an empty cell of a cached row is asked for";
  // Rows 5 and 133 lie 128 apart and share one cache entry, so reading one drops the other.
  list.GetItemText(133, 0);
  list.GetItemText(5, 0);
  EXPECT_EQ(fetched[133], 1);
  // One request came for column 0, one for the empty column 1, and one after row 133 had replaced
  // the entry.
  EXPECT_EQ(fetched[5], 3) << "row 133 took row 5's entry";
  EXPECT_EQ(list.GetItemState(7), ODLVIS_BOLD);
  ODLVITEM it{};
  it.mask = ODLVIF_TEXT;
  it.row = 1;
  it.column = 0;
  EXPECT_EQ(list.SetItem(&it), 0) << "SetItem fails in owner-data mode";
  EXPECT_EQ(list.SortItems(0, true), 0);
  ODLVFINDINFO find{ODLVFI_STRING, "x", 0, 0, 0};
  EXPECT_EQ(list.FindItem(&find, 0, -1), 0);
}

// Runs a chain of clicks with and without Ctrl and Shift and compares selection, anchor and focus
// after each.
TEST_F(ListFixture, ClicksSelectAsAListViewDoes) {
  Make(0);
  Numbered(8);
  auto click = [&](int d, uint32_t keys) { list.OnLButtonDown(X(0), Y(d), keys); };
  struct {
    int d;
    uint32_t keys;
    std::vector<int> selected;
    int anchor;
  } steps[] = {
      {1, 0, {1}, 1},
      {3, LIST_MK_CONTROL, {1, 3}, 3},                      // Ctrl toggles one and keeps the others
      {1, LIST_MK_CONTROL, {3}, 1},
      {4, LIST_MK_SHIFT, {1, 2, 3, 4}, 1},                  // Shift: anchor..row, the rest cleared
      {0, LIST_MK_CONTROL, {0, 1, 2, 3, 4}, 0},
      {2, LIST_MK_SHIFT, {0, 1, 2}, 0},
      {4, LIST_MK_CONTROL, {0, 1, 2, 4}, 4},
      {1, LIST_MK_CONTROL, {0, 2, 4}, 1},
      {3, LIST_MK_SHIFT | LIST_MK_CONTROL, {0, 1, 2, 3, 4}, 3},  // Ctrl+Shift adds
  };
  // The steps build on one another, so their order matters. Step three takes row 1 out with Ctrl
  // but still leaves the anchor there; Shift and row 4 in the next step then select 1 to 4.
  for (auto& s : steps) {
    click(s.d, s.keys);
    EXPECT_EQ(Selected(), s.selected) << "click on " << s.d << " keys " << s.keys;
    EXPECT_EQ(list.Anchor(), s.anchor);
    // The focus goes to the clicked row even when Ctrl has just deselected it.
    EXPECT_EQ(list.GetFocusCell(nullptr), s.d);
  }
  EXPECT_GT(sink.Count(ODLVN_CLICK), 0);
  EXPECT_EQ(sink.notes.back().code, ODLVN_CLICK);
  EXPECT_EQ(sink.notes.back().n.lParam, 103);
  // Below the last row: nothing hit clears the selection.
  list.ScrollToRow(7);
  // With the last row scrolled to the top, rows end at y 40, so y 90 is empty space.
  list.OnLButtonDown(X(0), 90, 0);
  EXPECT_TRUE(Selected().empty());
}

// Covers the single-selection style first, then a parent that refuses state changes, on a separate
// list with normal selection.
TEST_F(ListFixture, OneSelectionAndARefusingParent) {
  Make(ODLVS_ONESEL);
  Numbered(6);
  list.OnLButtonDown(X(0), Y(1), 0);
  // The anchor is row 1, but no range from 1 to 4 may arise with this style. Ctrl likewise moves
  // the selection and does not add to it.
  list.OnLButtonDown(X(0), Y(4), LIST_MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<int>{4})) << "Shift+click selects only the clicked row";
  list.OnLButtonDown(X(0), Y(2), LIST_MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));

  CListModel other;
  CListTestHeader otherHeader;
  Sink refusing;
  other.SetHeader(&otherHeader);
  other.SetSink(&refusing);
  other.SetRowHeight(20);
  other.SetRowsArea(LIST_RECT{0, 20, 300, 120});
  other.InsertColumn(0, "c", 100, 0);
  for (int i = 0; i < 5; ++i) other.InsertItem(i, "r");
  other.SelectRange(0, 1, true, false, false, false);  // no notifications
  // Answers 1 to the question before a change, which refuses it; other notifications get 0.
  refusing.answer = [](int code, const LIST_NOTIFY&) { return code == ODLVN_ITEMCHANGING ? 1 : 0; };
  // The y is 20 + 60 + 5 = 85, which lies in row 3.
  other.OnLButtonDown(50, 20 + 3 * 20 + 5, 0);
  EXPECT_TRUE(other.GetItemState(0) & ODLVIS_SELECTED) << "the refused rows outside the range stay selected";
  EXPECT_TRUE(other.GetItemState(1) & ODLVIS_SELECTED);
  EXPECT_FALSE(other.GetItemState(3) & ODLVIS_SELECTED);
  EXPECT_EQ(other.SelectedRows(), (std::vector<int>{0, 1}));
  EXPECT_EQ(refusing.Count(ODLVN_ITEMCHANGED), 0);
  // The click asks once for deselecting row 0, once for row 1 and once for selecting row 3. As
  // each is refused, no changed notification follows.
  EXPECT_EQ(refusing.Count(ODLVN_ITEMCHANGING), 3);
}

TEST_F(ListFixture, KeysMoveFocusAndSelection) {
  // The edit band acts as a row above row 0: with it, Down from no focus stops there first, and Up
  // from row 0 returns to it. No parent is set on these lists, so the keys must work without one.
  for (bool band : {false, true}) {
    CListModel l;
    CListTestHeader h;
    l.SetListStyle(band ? static_cast<uint32_t>(ODLVS_EDITBAND) : 0u);
    l.SetHeader(&h);
    l.SetRowHeight(20);
    l.SetRowsArea(LIST_RECT{0, 40, 300, 140});
    l.InsertColumn(0, "c", 100, 0);
    for (int i = 0; i < 20; ++i) l.InsertItem(i, "r");
    l.OnKeyDown(LIST_VK_DOWN, 0, false, false);
    EXPECT_EQ(l.GetFocusCell(nullptr), band ? static_cast<int>(LIST_EDITBAND) : 0) << "Down with no focus";
    if (band) l.OnKeyDown(LIST_VK_DOWN, 0, false, false);
    EXPECT_EQ(l.GetFocusCell(nullptr), 0);
    l.OnKeyDown(LIST_VK_UP, 0, false, false);
    EXPECT_EQ(l.GetFocusCell(nullptr), band ? static_cast<int>(LIST_EDITBAND) : 0) << "Up from row 0";
  }
  Make(0);
  Numbered(20);  // 4 whole rows fit in 100 pixels (the fifth fills exactly)
  list.OnKeyDown(LIST_VK_DOWN, 0, false, false);
  // The last two arguments are Ctrl and Shift, in that order. Row 0 is the anchor, and two steps
  // with Shift extend the range to row 2.
  list.OnKeyDown(LIST_VK_DOWN, 0, false, true);
  list.OnKeyDown(LIST_VK_DOWN, 0, false, true);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
  list.OnKeyDown(LIST_VK_DOWN, 0, true, false);  // Ctrl moves only the focus
  EXPECT_EQ(list.GetFocusCell(nullptr), 3);
  // The focus was moved to row 3 with Ctrl, without selecting it; Ctrl+Space adds that row to the
  // three already selected.
  list.OnKeyDown(LIST_VK_SPACE, 0, true, false);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2, 3}));
  list.OnKeyDown(LIST_VK_DOWN, 0, false, false);
  EXPECT_EQ(list.GetFocusCell(nullptr), 4);
  // Four whole rows fit, so showing row 4 whole needs rows 1 to 4 on the page.
  EXPECT_EQ(list.VPos(), 1) << "the focused row is scrolled into view, whole";
  // Rows 1 to 4 are on the page and the focus is on the last one. The page moves on by four to
  // start at 5, and the focus goes to its last whole row, 5 + 3 = 8.
  list.OnKeyDown(LIST_VK_NEXT, 0, false, false);  // already on the last whole row: a page first
  EXPECT_EQ(list.GetFocusCell(nullptr), 8);
  EXPECT_EQ(list.VPos(), 5);
  list.OnKeyDown(LIST_VK_UP, 0, false, false);
  // From row 7 the last whole row is still ahead, so the focus moves there and the page stays.
  list.OnKeyDown(LIST_VK_NEXT, 0, false, false);  // to the last whole row only
  EXPECT_EQ(list.GetFocusCell(nullptr), 8);
  EXPECT_EQ(list.VPos(), 5);
  EXPECT_TRUE(list.OnKeyDown(LIST_VK_END, 0, false, false));
  EXPECT_EQ(list.GetFocusCell(nullptr), 19);
  // The last page of 20 rows with four whole ones starts at 20 - 4 = 16.
  EXPECT_EQ(list.VPos(), 16);
  EXPECT_TRUE(list.OnKeyDown(LIST_VK_HOME, 0, false, true));
  // End left the anchor on row 19, so the range runs from 0 to 19.
  EXPECT_EQ(Selected().size(), 20u) << "Shift+Home selects up to the anchor";
  EXPECT_EQ(list.VPos(), 0);
  list.OnKeyDown(LIST_VK_PRIOR, 0, false, false);
  EXPECT_EQ(list.GetFocusCell(nullptr), 0);
  // A parent that takes the key: nothing happens.
  sink.answer = [](int code, const LIST_NOTIFY&) { return code == ODLVN_KEYDOWN ? 1 : 0; };
  // The call still returns true, since the parent has dealt with the key.
  EXPECT_TRUE(list.OnKeyDown(LIST_VK_DOWN, 0, false, false));
  EXPECT_EQ(list.GetFocusCell(nullptr), 0);
  EXPECT_EQ(sink.notes.back().n.keyOrColumn, LIST_VK_DOWN);
  sink.answer = nullptr;
  // A letter moves nothing; TypeToEdit then tells the caller that the key should start an edit.
  EXPECT_TRUE(list.OnKeyDown('A', 0, false, false));
  EXPECT_TRUE(list.TypeToEdit());
}

TEST_F(ListFixture, VisibleRangeScrollingAndTheWheel) {
  Make(0);
  Numbered(12);
  int first = 0, last = 0;
  // The first argument asks for whole rows only. The fifth row ends exactly at the bottom edge and
  // is counted just when partly shown rows are allowed too.
  EXPECT_EQ(list.GetVisibleRange(true, &first, &last, false), 4) << "a row that fills the rest exactly is not whole";
  EXPECT_EQ(last, 3);
  EXPECT_EQ(list.GetVisibleRange(false, &first, &last, false), 5);
  ODLVITEM it{};
  it.mask = ODLVIF_EXTRAHEIGHT;
  it.row = 1;
  // Column -1 addresses the row as a whole, which is where the extra height belongs.
  it.column = -1;
  it.extraHeight = 15;
  list.SetItem(&it);
  // With 15 extra pixels the first four rows take 20 + 35 + 20 + 20 = 95 of the 100 pixels, so
  // four are whole.
  EXPECT_EQ(list.GetVisibleRange(true, &first, &last, false), 4);
  it.extraHeight = 25;
  list.SetItem(&it);
  // With 25 extra pixels three rows take 85, and a fourth would end at 105.
  EXPECT_EQ(list.GetVisibleRange(true, &first, &last, false), 3);
  it.extraHeight = 0;
  list.SetItem(&it);

  struct {
    int from, code, track, to;
  } table[] = {
      {0, LIST_SB_LINEUP, 0, 0},      {3, LIST_SB_LINEUP, 0, 2},     {0, LIST_SB_LINEDOWN, 0, 1},
      {8, LIST_SB_LINEDOWN, 0, 8},    {0, LIST_SB_PAGEDOWN, 0, 4},   {6, LIST_SB_PAGEDOWN, 0, 8},
      {8, LIST_SB_PAGEUP, 0, 4},      {2, LIST_SB_PAGEUP, 0, 0},     {0, LIST_SB_THUMBTRACK, 11, 8},
      {0, LIST_SB_THUMBPOSITION, 5, 5}, {7, LIST_SB_TOP, 0, 0},      {0, LIST_SB_BOTTOM, 0, 8},
  };
  // Twelve rows and a page of four put the furthest position at 8. A line down at 8 stays there, a
  // page down from 6 stops there, and a thumb at 11 is brought back to it.
  for (auto& t : table) {
    list.ScrollToRow(t.from);
    ASSERT_EQ(list.VPos(), t.from);
    list.OnVScroll(t.code, t.track);
    EXPECT_EQ(list.VPos(), t.to) << "code " << t.code << " from " << t.from;
  }
  // ScrollToRow is bounded by the last row, 11, and not by the 8 that limits the scroll bar codes
  // above.
  EXPECT_EQ(list.ScrollToRow(50), 1);
  EXPECT_EQ(list.VPos(), 11) << "as a scroll bar's position: the last row at the top";

  // One wheel notch is 120. With three lines to a notch, 120 gives three line scrolls up and -240
  // gives six down.
  LIST_WHEEL w = ListWheelPosts(120, 3);
  EXPECT_EQ(w.code, LIST_SB_LINEUP);
  EXPECT_EQ(w.count, 3);
  w = ListWheelPosts(-240, 3);
  EXPECT_EQ(w.code, LIST_SB_LINEDOWN);
  EXPECT_EQ(w.count, 6);
  // A line count of -1 is the system setting for scrolling by pages, so two notches make two
  // pages.
  w = ListWheelPosts(-240, -1);
  EXPECT_EQ(w.code, LIST_SB_PAGEDOWN);
  EXPECT_EQ(w.count, 2);
  // A quarter notch of three lines is less than one line, so nothing is posted.
  EXPECT_EQ(ListWheelPosts(30, 3).count, 0);

  // Horizontal: 300 wide content in a 120-pixel page.
  list.SetRowsArea(LIST_RECT{0, 20, 120, 120});
  // A line is 15 pixels and a page is the width of 120: 15, then 135. The end is 300 - 120 = 180,
  // and a page back from there is 60.
  list.OnHScroll(LIST_SB_LINEDOWN, 0);
  EXPECT_EQ(list.HPos(), 15);
  list.OnHScroll(LIST_SB_PAGEDOWN, 0);
  EXPECT_EQ(list.HPos(), 135);
  list.OnHScroll(LIST_SB_BOTTOM, 0);
  EXPECT_EQ(list.HPos(), 180);
  list.OnHScroll(LIST_SB_PAGEUP, 0);
  EXPECT_EQ(list.HPos(), 60);
  list.EnsureColumnVisible(0);
  EXPECT_EQ(list.HPos(), 0);
}

// Probes one point for each part of a cell and for each side outside the rows, on a tree with an
// edit band above it.
TEST_F(ListFixture, HitTestParts) {
  Make(ODLVS_TREE | ODLVS_EDITBAND);
  list.SetEditBandArea(LIST_RECT{0, 20, 300, 44}, 4);
  // The rows start where the band ends. Row 0 covers y 44 to 64 and row 1 covers 64 to 84, so the
  // y values 54 and 74 below are their middles.
  list.SetRowsArea(LIST_RECT{0, 44, 300, 144});
  list.SetImageSize(16, 16, true);
  list.SetStateImageSize(18, 18);
  ODLVNODE* top = list.InsertTreeItem(nullptr, nullptr, "top");
  list.InsertTreeItem(top, nullptr, "child");
  list.Expand(top, 1);
  ODLVITEM it{};
  it.mask = ODLVIF_IMAGE | ODLVIF_STATEIMAGE;
  it.row = top->row;
  it.column = 1;
  it.image = 0;
  it.stateImage = 1;
  list.SetItem(&it);
  // Column 1 starts at x 100. After the image and the state image its text runs from 152 to 194,
  // which is 6 short of the column's end at 200; x 197 therefore hits nothing.
  struct {
    int x, y;
    uint32_t flags;
    int row, column;
  } table[] = {
      {5, 54, ODLVHT_ONBUTTON, 0, 0},            // indent 1: the button left of x 20
      {30, 54, ODLVHT_ONTEXT, 0, 0},
      {30, 74, ODLVHT_ONTEXT, 1, 0},             // the child, indent 2: no button (no children)
      {25, 74, ODLVHT_ONTEXT, 1, 0},
      {110, 54, ODLVHT_ONIMAGE, 0, 1},           // 100 + 6 .. 122 + 6
      {130, 54, ODLVHT_ONSTATEIMAGE, 0, 1},      // 128 .. 146 + 6
      {160, 54, ODLVHT_ONTEXT, 0, 1},
      {197, 54, ODLVHT_NOWHERE, 0, 1},           // in the right margin
      {50, 30, ODLVHT_ONEDITBAND | ODLVHT_ONTEXT, -1, 0},
      {50, 42, ODLVHT_ABOVE, -2, -1},            // the band's bottom edge
      {50, 100, ODLVHT_NOWHERE, -2, -1},         // below the last row
      {350, 100, ODLVHT_TORIGHT, -2, -1},
      {50, 150, ODLVHT_BELOW, -2, -1},
  };
  for (auto& t : table) {
    ODLVHITTESTINFO ht{};
    ht.x = t.x;
    ht.y = t.y;
    // The result is a row, -1 for the edit band, or -2 when no row is hit.
    EXPECT_EQ(list.HitTest(&ht), t.row) << t.x << "," << t.y;
    EXPECT_EQ(ht.flags, t.flags) << t.x << "," << t.y;
    EXPECT_EQ(ht.column, t.column) << t.x << "," << t.y;
  }
  EXPECT_EQ(list.HitTest(nullptr), -1);
  // A click on the button toggles, and the parent can refuse it.
  list.OnLButtonDown(5, 54, 0);
  EXPECT_EQ(list.GetDisplayCount(), 1);
  // The click collapsed the node, so the expanded notification covers both directions. The count
  // is 1 because the direct call to Expand above sent none.
  EXPECT_EQ(sink.Count(ODLVN_ITEMEXPANDED), 1);
  sink.answer = [](int code, const LIST_NOTIFY&) { return code == ODLVN_ITEMEXPANDING ? 1 : 0; };
  list.OnLButtonDown(5, 54, 0);
  // The node stays collapsed, because the parent refused the change when asked beforehand.
  EXPECT_EQ(list.GetDisplayCount(), 1);
}

TEST_F(ListFixture, HeaderClicksSortBothWaysWithTheMark) {
  Make(0);
  Rows({"pear", "Apple", "fig", "\xD6\xD0", "apple", "fig2"});
  list.SetItemText(0, 1, "3");
  list.OnLButtonDown(X(0), Y(2), 0);  // focus on "fig"
  list.OnHeaderItemClick(0);
  // Letter case does not separate the two apples, and "fig" comes before the longer "fig2". The
  // double-byte text goes last.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Apple", "apple", "fig", "fig2", "pear", "\xD6\xD0"}));
  EXPECT_EQ(header.sortItem, 0);
  EXPECT_TRUE(header.sortAscending);
  EXPECT_EQ(list.GetFocusCell(nullptr), 2) << "the focus follows its row";
  list.OnHeaderItemClick(0);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"\xD6\xD0", "pear", "fig2", "fig", "apple", "Apple"}));
  EXPECT_FALSE(header.sortAscending);
  list.OnHeaderItemClick(1);
  EXPECT_EQ(header.sortItem, 1);
  EXPECT_TRUE(header.sortAscending) << "another column sorts ascending";
  // Only row 0 has text in column 1. The five empty cells take positions 0 to 4 and row 0 takes 5.
  EXPECT_EQ(list.DisplayToRow(5), 0) << "the one text sorts after the empty cells";
  // A parent that answers the column click: no sort.
  sink.answer = [](int code, const LIST_NOTIFY&) { return code == ODLVN_COLUMNCLICK ? 1 : 0; };
  list.OnHeaderItemClick(2);
  EXPECT_EQ(header.sortItem, 1);
  sink.answer = nullptr;
  // A compare callback replaces the built-in comparison.
  list.SetCompare([](int r1, int, int r2, int, LIST_PARAM) { return r2 - r1; }, 0);
  // The callback subtracts the first row from the second, so an ascending sort puts the highest
  // row first, although column 2 is empty throughout.
  list.SortItems(2, true);
  EXPECT_EQ(list.DisplayToRow(0), 5);
}

// The last argument of FindItem is the row to start after: -1 begins with row 0. A failed search
// gives -2, because -1 as a result means the edit band.
TEST_F(ListFixture, FindItemRing) {
  Make(0);
  Rows({"alpha", "Beta", "beta", "gamma"});
  ODLVFINDINFO f{ODLVFI_STRING | ODLVFI_PARTIAL, "be", 0, 0, 0};
  EXPECT_EQ(list.FindItem(&f, 0, -1), 2) << "case-sensitive prefix";
  f.text = "Be";
  EXPECT_EQ(list.FindItem(&f, 0, -1), 1);
  f.flags = ODLVFI_STRING;
  EXPECT_EQ(list.FindItem(&f, 0, -1), -2) << "a whole match needs the whole text";
  f.text = "alpha";
  EXPECT_EQ(list.FindItem(&f, 0, 0), -2) << "the start is not examined";
  f.flags |= ODLVFI_WRAP;
  EXPECT_EQ(list.FindItem(&f, 0, 0), -2) << "back at the start";
  // From row 2 the search looks at row 3, wraps round and finds row 0. Backwards, as tested next,
  // it gets there by way of row 1.
  EXPECT_EQ(list.FindItem(&f, 0, 2), 0);
  f.flags |= ODLVFI_BACKWARD;
  EXPECT_EQ(list.FindItem(&f, 0, 2), 0);
  f.text = "nothing";
  EXPECT_EQ(list.FindItem(&f, 0, 1), -2) << "one round without a match";
  f.flags = ODLVFI_PARAM;
  f.lParam = 0;
  // The rows carry 100 to 103, so just the band's 0 can match; the -1 is a hit and not a failure.
  EXPECT_EQ(list.FindItem(&f, 0, -2), -1) << "from -2 the edit band comes first";
  f.lParam = 103;
  EXPECT_EQ(list.FindItem(&f, 0, -1), 3);
  EXPECT_EQ(list.FindItem(nullptr, 0, -1), -1);
  EXPECT_EQ(ListFindFlagsFromLvm(LIST_LVFI_PARAM | LIST_LVFI_STRING | LIST_LVFI_PARTIAL | LIST_LVFI_WRAP | 0x4),
            ODLVFI_PARAM | ODLVFI_STRING | ODLVFI_PARTIAL | ODLVFI_WRAP)
      << "the list view's near flag has no counterpart";
}

TEST_F(ListFixture, HidingColumnsKeepsTheSortMarkOnItsColumn) {
  Make(0, 4);
  Rows({"b", "a"});
  list.SortItems(2, true);
  EXPECT_EQ(header.sortItem, 2);
  EXPECT_EQ(list.HideColumn(0), 1);
  // The header now shows columns 1, 2 and 3 as items 0, 1 and 2, so the mark on column 2 has to
  // move from item 2 to item 1.
  EXPECT_EQ(header.sortItem, 1) << "a column left of the mark: the mark stays on its column";
  EXPECT_EQ(header.GetItemColumn(header.sortItem), 2);
  EXPECT_EQ(list.TotalWidth(), 300);
  EXPECT_EQ(list.GetColumnPosition(0), -1);
  EXPECT_EQ(list.GetColumnAt(0), 1);
  EXPECT_EQ(list.HideColumn(2), 1);
  EXPECT_EQ(header.sortItem, -1) << "hiding the sort column clears the mark";
  EXPECT_EQ(list.HideColumn(2), 0);
  EXPECT_EQ(list.SortItems(2, true), 0) << "a hidden column does not sort";
  EXPECT_EQ(list.GetItemText(0, 0), "b") << "the cells stay";

  // Dragging a header item off the header hides its column with the style.
  list.SetListStyle(ODLVS_DROPHIDESCOLUMN);
  // Columns 1 and 3 are the two left in the header, so the 3 is a column index and not an item.
  // The -1 is the drop position off the header.
  EXPECT_EQ(list.OnHeaderEndDrag(-1, 3, 0), 1);
  EXPECT_FALSE(list.IsColumnShown(3));
  // A drag within the header refreshes the order at the next paint.
  list.SetListStyle(0);
  list.InsertColumn(4, "c4", 50, 0);
  EXPECT_EQ(list.OnHeaderEndDrag(0, 1, 0), 0);
  EXPECT_TRUE(list.ColumnOrderDirty());
  // The header moves its item after the end-drag notification has returned. That is why the list
  // just marks its order as out of date there and reads it later.
  header.Move(0, 1);
  list.RefreshColumnOrder();
  EXPECT_EQ(list.GetColumnAt(0), 4);
  EXPECT_EQ(list.GetColumnAt(1), 1);
}

TEST_F(ListFixture, ColumnWidthsAndTheFirstColumnsExtraWidth) {
  Make(0, 2);
  header.items[0].min = 0;
  EXPECT_EQ(list.SetColumnWidth(0, -1), 1);
  EXPECT_EQ(list.GetColumn(0)->width, 200) << "a negative width is the default";
  EXPECT_EQ(list.TotalWidth(), 300);
  EXPECT_EQ(header.items[0].width, 200);
  // The test header now fails when asked for a width, so the change is given up and the column
  // keeps its 200.
  header.refuseWidth = true;
  EXPECT_EQ(list.SetColumnWidth(0, 50), 0);
  EXPECT_EQ(list.GetColumn(0)->width, 200);
  header.refuseWidth = false;
  list.SetColumnWidth(0, 10);
  list.SetFirstColumnExtra(5);
  list.StretchFirstColumn();
  // The extra 5 is added to the width of 10 and also becomes the minimum width.
  EXPECT_EQ(list.GetColumn(0)->width, 15);
  EXPECT_EQ(list.GetColumn(0)->minWidth, 5);
  EXPECT_EQ(header.items[0].min, 5);
  list.UnstretchFirstColumn();
  EXPECT_EQ(list.GetColumn(0)->minWidth, 0);
  // Taking the extra away would leave 15 - 5 = 10, which is raised to 20. With the other column's
  // 100 the total is 120.
  EXPECT_EQ(list.GetColumn(0)->width, 20) << "unstretched below a minimum of 1: at least 20";
  EXPECT_EQ(list.TotalWidth(), 120);

  // Divider double click: the widest cell; an empty list changes nothing.
  struct Measure : IListMeasure {
    // Fixed widths, 7 pixels a character and 3 more for bold, keep the result independent of
    // fonts.
    int TextWidth(const char*, size_t len, bool bold) override { return static_cast<int>(len) * 7 + (bold ? 3 : 0); }
  } measure;
  list.OnHeaderDividerDblClick(1, &measure);
  EXPECT_EQ(list.GetColumn(1)->width, 100);
  Rows({"abc", "abcdefgh"});
  list.SetItemState(1, ODLVIS_BOLD, ODLVIS_BOLD);
  list.SetItemText(1, 1, "abcdefgh");
  list.OnHeaderDividerDblClick(1, &measure);
  // Eight characters make 56, bold adds 3, and there is a margin of 6 on either side: 71.
  EXPECT_EQ(list.GetColumn(1)->width, 6 + 56 + 3 + 6);
  EXPECT_EQ(header.items[1].width, 71);
}

TEST(ListDraw, Choices) {
  EXPECT_EQ(ListRowHeight(12, 0, false, 0), 14);
  EXPECT_EQ(ListRowHeight(12, 0, true, 0), 15) << "horizontal grid lines add a pixel";
  // The 16 is larger than the 14 that the text needs, and the 1 is added to it.
  EXPECT_EQ(ListRowHeight(12, 1, false, 16), 17);

  struct {
    int value;
    LIST_CHECK_LOOK look;
  } checks[] = {{0, {false, false, false}}, {1, {false, true, false}}, {2, {false, false, true}},
                {3, {false, true, true}},   {4, {true, false, false}}, {5, {true, true, false}},
                {7, {true, true, true}},    {9, {false, false, false}}};
  // The values 0 to 7 work as bits: 1 is checked, 2 is crossed, 4 is radio. So 5 is a checked
  // radio button. A 9 lies outside the range and shows nothing, although its lowest bit is set.
  for (auto& c : checks) {
    LIST_CHECK_LOOK l = ListCheckLook(c.value);
    EXPECT_EQ(l.radio, c.look.radio) << c.value;
    EXPECT_EQ(l.checked, c.look.checked) << c.value;
    EXPECT_EQ(l.crossed, c.look.crossed) << c.value;
  }

  // The twelve colours have different values, so a result tells which one was chosen. The custom
  // table starts at 100, so index 1 gives 101.
  LIST_COLORS colors{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<COLOR_REF> none;
  std::vector<COLOR_REF> custom{100, 101};
  struct {
    uint32_t style;
    bool disabled, focus, band, odd;
    int bk;
    bool selected, image;
    const std::vector<COLOR_REF>* table;
    COLOR_REF want;
    bool fill;
  } rows[] = {
      {0, false, false, false, false, -1, false, false, &none, 1, true},
      {0, true, false, false, false, -1, false, false, &none, 8, true},                 // disabled: 3D face
      {0, true, true, false, false, -1, true, false, &none, 2, true},                   // still selected colours
      {0, false, false, false, false, -1, true, false, &none, 1, true},                 // no focus, no SHOWSELALWAYS
      {ODLVS_SHOWSELALWAYS, false, false, false, false, -1, true, false, &none, 3, true},
      {ODLVS_ALTROWCOLOR, false, false, false, true, -1, false, false, &custom, 100, true},
      {ODLVS_ALTROWCOLOR, false, false, false, true, -1, false, false, &none, 1, true},  // empty table: default
      {0, false, false, false, false, 7, false, false, &custom, 1, true},                 // index outside
      {0, false, false, false, false, 1, false, false, &custom, 101, true},
      {0, false, false, false, false, -1, false, true, &none, 1, false},                  // the image shows
      {0, false, false, true, false, -1, false, true, &none, 1, true},                    // the band is filled
  };
  for (auto& r : rows) {
    LIST_ROW_LOOK look =
        ListRowLook(colors, *r.table, r.style, r.disabled, r.focus, r.band, r.odd, r.bk, r.selected, r.image);
    EXPECT_EQ(look.background, r.want);
    EXPECT_EQ(look.fill, r.fill);
  }
  // A selected cell takes the selection colour 5 unless the style keeps text colours and the index
  // is in the custom table; index 9 is not. Without the focus the colour is 6.
  EXPECT_EQ(ListCellTextColor(colors, custom, 0, true, true, 1, false), 5u);
  EXPECT_EQ(ListCellTextColor(colors, custom, ODLVS_KEEPTEXTCOLOR, true, true, 1, false), 101u);
  EXPECT_EQ(ListCellTextColor(colors, custom, ODLVS_KEEPTEXTCOLOR, true, true, 9, false), 5u);
  EXPECT_EQ(ListCellTextColor(colors, custom, ODLVS_SHOWSELALWAYS, false, true, -1, false), 6u);
  EXPECT_EQ(ListCellTextColor(colors, custom, 0, true, true, -1, true), 4u) << "the focused cell";

  int n = -1;
  EXPECT_EQ(ListPaletteKind(0, 0, &n), LIST_PALETTE_NONE);
  EXPECT_EQ(ListPaletteKind(2, 254, &n), LIST_PALETTE_LOGICAL);
  EXPECT_EQ(n, 256);
  EXPECT_EQ(ListPaletteKind(3, 254, &n), LIST_PALETTE_HALFTONE);

  // A cell too narrow for its image shows neither text nor state image.
  LIST_CELL_BOXES b = ListCellBoxes(LIST_RECT{0, 0, 24, 20}, 6, true, false, 16, true, false, 8);
  EXPECT_FALSE(b.imageRoom);
  EXPECT_TRUE(b.text.Empty());
  b = ListCellBoxes(LIST_RECT{0, 0, 100, 20}, 6, false, true, 16, false, false, 8);
  // This cell has no image of its own, but its text still starts at 28, in line with the cells
  // that have one.
  EXPECT_EQ(b.text.left, 28) << "an image column keeps its room";
}

// Counts a page's cells for the walk's test.
class CountPainter : public IListPagePainter {
 public:
  int rows = 0, cells = 0;
  std::vector<std::string> texts;
  std::vector<int> lefts;
  void Row(int, int, const LIST_RECT&, const LIST_ROW&, const LIST_ROW_LOOK&) override { ++rows; }
  void Cell(const LIST_PAGE_CELL& c, const LIST_ROW&) override {
    ++cells;
    // The text is copied by its given length, and "-" stands for a cell that has none.
    texts.push_back(c.text ? std::string(c.text, c.textLen) : "-");
    lefts.push_back(c.cell.left);
  }
  void RowDone(int, int, const LIST_RECT&, const LIST_ROW&) override {}
};

TEST_F(ListFixture, PageWalkVisitsTheVisibleCells) {
  Make(ODLVS_TREE);
  ODLVNODE* top = list.InsertTreeItem(nullptr, nullptr, "top");
  list.InsertTreeItem(top, nullptr, "kid");
  for (int i = 0; i < 8; ++i) list.InsertTreeItem(nullptr, nullptr, "more");
  list.Expand(top, 1);
  list.SetItemText(1, 2, "far");
  std::vector<COLOR_REF> custom;
  LIST_PAGE_STYLE style{LIST_COLORS{}, &custom, false};
  CountPainter p;
  // Ten rows are shown in the tree, but five of 20 pixels reach the clip's bottom at 120. The
  // third column starts at 200, left of 250, so each row gives three cells.
  int bottom = ListWalkPage(&list, style, LIST_RECT{0, 20, 250, 120}, &p);
  EXPECT_EQ(bottom, 120);
  EXPECT_EQ(p.rows, 5) << "the partly shown fifth row is drawn";
  EXPECT_EQ(p.cells, 15) << "the third column starts left of the clip's right";
  // With three cells to a row, index 3 is the second row's first cell, and "far" in its third
  // column is index 5.
  EXPECT_EQ(p.texts[3], "kid");
  EXPECT_EQ(p.lefts[3], 40) << "indent 2 at 20 pixels";
  EXPECT_EQ(p.lefts[4], 100);
  EXPECT_EQ(p.texts[5], "far");
}

}  // namespace
