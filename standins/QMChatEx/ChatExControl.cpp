// The platform's chat control: the table's user list (a list view whose
// columns and rows the game describes) above the chat lines (a rich edit
// that shows each line in the size, colour and weight its mark-up asks
// for).
//
// The game hands the column description and the own row as addresses of
// its buffers (I4): description = u32 row size, u32 column count n, n u32
// widths, then the n titles in fields of those widths; a row = its cells in
// fields of the same widths, read up to the row size the caller gives.
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "platform/ui/PlatformControls.h"
#include "standins/OleControl/OleControl.h"

namespace {

const char PANEL_CLASS[] = "QMChatExPanel";
const UINT LIST_ID = 1;
const UINT LINES_ID = 2;
// Bounds on what a description may ask for.
const uint32_t MAX_COLUMNS = 16;
const uint32_t MAX_FIELD = 256;
// Sixteen fields of 256 bytes make 4096, so the widest row that the column bounds allow is also
// the largest size accepted here.
const uint32_t MAX_ROW = 4096;
const size_t MAX_ROWS = 512;

// One chat line's look, from its mark-up "<s=size,c=#RR#GG#BB,b>".
struct LineLook {
  // A line without mark-up keeps these defaults, as does each tag the mark-up leaves out.
  int points = 9;
  COLORREF colour = RGB(0, 0, 0);
  bool bold = false;
};

// Reads the mark-up at the start of text; answers where the line's text
// begins (0 when there is no mark-up).
size_t ParseMarkup(const std::string& text, LineLook* look) {
  // The size tag must come first: text that opens otherwise, or lacks the closing bracket, is
  // shown as it stands. With s=12,c=#FF#00#80,b between the brackets the look becomes 12 points,
  // that colour and bold, and the answer is 20 (18 characters and two brackets).
  if (text.compare(0, 3, "<s=") != 0) return 0;
  const size_t end = text.find('>');
  if (end == std::string::npos) return 0;
  const std::string tags = text.substr(1, end - 1);
  size_t at = 0;
  while (at <= tags.size()) {
    size_t comma = tags.find(',', at);
    // The last tag has no comma and ends with the text; at then becomes size + 1, which ends the
    // loop.
    if (comma == std::string::npos) comma = tags.size();
    const std::string tag = tags.substr(at, comma - at);
    if (tag.compare(0, 2, "s=") == 0) {
      const int pt = std::atoi(tag.c_str() + 2);
      // atoi gives 0 for text that is no number, so such a size becomes 6 points; 50 becomes 36.
      look->points = pt < 6 ? 6 : (pt > 36 ? 36 : pt);
    } else if (tag.compare(0, 2, "c=") == 0) {
      unsigned r = 0, g = 0, b = 0;
      // The colour changes only when all three pairs were read, so a damaged value leaves it as it
      // was.
      if (std::sscanf(tag.c_str() + 2, "#%2x#%2x#%2x", &r, &g, &b) == 3) look->colour = RGB(r, g, b);
    } else if (tag == "b") {
      look->bold = true;
    }
    at = comma + 1;
  }
  return end + 1;
}

// The text of a field: up to its first NUL, never past its width.
std::string FieldText(const uint8_t* field, size_t width) {
  size_t n = 0;
  while (n < width && field[n]) ++n;
  // The bytes are copied, so titles and cells do not depend on the caller's buffer after the call.
  return std::string(reinterpret_cast<const char*>(field), n);
}

// Keeps columns and rows in its own vectors and uses the list view only to show them, so both can
// be filled before the window exists. The chat lines have no such copy: they live in the rich edit
// alone, and text added without a window is dropped. Item i of the list stands for m_rows[i]; this
// holds because rows are only appended or replaced in place and the list is created without a sort
// style.
class CChatEx : public olectl::CControl, public olectl::CWindowTarget {
public:
  CChatEx() : CControl(CLSID_QMChatEx) {}
  ~CChatEx() override {
    // WM_NCDESTROY clears m_font after deleting it, so the font is not deleted twice.
    if (m_font) DeleteObject(m_font);
  }

protected:
  HWND CreateControlWindow(HWND parent, const RECT& pos) override;
  HRESULT Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) override;
  LRESULT WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  struct Column {
    // Bytes the field takes in the title block and in a row; the width on screen comes from
    // FitColumns.
    uint32_t width;
    std::string title;
  };
  struct Row {
    // Never empty: cells[0] is the key that rows are found by, and it is read without a check.
    std::vector<std::string> cells;
    std::string note;
    // Goes to the list as the item's lParam; no column shows it.
    long value = 0;
  };

  bool SetColumns(const uint8_t* desc, uint32_t rowSize);
  bool AddOwnRow(const uint8_t* row, uint32_t size, const std::string& note, long value);
  int FindOrAddRow(const std::string& user);
  void AddText(const std::string& text);
  void TrimLines();
  void ShowColumns();
  void ShowRow(int index, bool insert);
  void FitColumns();
  void Layout(int width, int height);

  std::vector<Column> m_columns;
  uint32_t m_rowSize = 0;
  std::vector<Row> m_rows;
  // Both handles are NULL while there is no window, and the drawing methods return early on that.
  HWND m_list = NULL;
  HWND m_lines = NULL;
  // Owned here and only lent to the two child windows by WM_SETFONT, so it has to outlive them.
  HFONT m_font = NULL;
  std::string m_text18;
  short m_value19 = 0;
  bool m_flag57 = false;
  bool m_flag70 = false;
  int m_lineLimit = 200;
};

HWND CChatEx::CreateControlWindow(HWND parent, const RECT& pos) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);
  // Loading this library registers the RichEdit20A class, so it must come before the chat lines
  // are created. The static keeps a failed load too: later calls return NULL without another try.
  static HMODULE s_richEdit = LoadLibraryA("riched20.dll");
  if (!s_richEdit) return NULL;
  if (!olectl::RegisterTargetClass(PANEL_CLASS, CS_HREDRAW | CS_VREDRAW, GetSysColorBrush(COLOR_BTNFACE)))
    return NULL;
  HWND hWnd = olectl::CreateTargetWindow(0, PANEL_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, pos, parent, this);
  if (!hWnd) return NULL;
  m_font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  // Both children start without a size; Layout places them once they exist.
  m_list = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                           WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                           0, 0, 0, 0, hWnd, reinterpret_cast<HMENU>(LIST_ID), olectl::g_hModule, NULL);
  m_lines = CreateWindowExA(WS_EX_CLIENTEDGE, "RichEdit20A", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0, 0, 0,
                            0, hWnd, reinterpret_cast<HMENU>(LINES_ID), olectl::g_hModule, NULL);
  if (!m_list || !m_lines) {
    // Destroying the panel also destroys a child that was made, and WM_NCDESTROY clears the
    // handles and the font, so a later attempt starts afresh.
    DestroyWindow(hWnd);
    return NULL;
  }
  SendMessageA(m_list, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  SendMessageA(m_list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
  SendMessageA(m_lines, EM_SETBKGNDCOLOR, 0, RGB(252, 250, 242));
  SendMessageA(m_lines, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
  Layout(pos.right - pos.left, pos.bottom - pos.top);
  // Shows what was described before the window existed. Columns come first, because ShowColumns
  // empties the list and a row's further cells need columns to go into.
  ShowColumns();
  for (size_t i = 0; i < m_rows.size(); ++i) ShowRow(int(i), true);
  return hWnd;
}

void CChatEx::Layout(int width, int height) {
  if (!m_list) return;
  int listHeight = height * 2 / 5;
  if (listHeight < 60) listHeight = height < 60 ? height : 60;
  MoveWindow(m_list, 0, 0, width, listHeight, TRUE);
  const int gap = 2;
  MoveWindow(m_lines, 0, listHeight + gap, width, height - listHeight - gap > 0 ? height - listHeight - gap : 0, TRUE);
}

LRESULT CChatEx::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) {
    Layout(LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  if (msg == WM_NCDESTROY) {  // the list and the lines are gone with the panel
    m_list = NULL;
    m_lines = NULL;
    if (m_font) DeleteObject(m_font);
    m_font = NULL;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

bool CChatEx::SetColumns(const uint8_t* desc, uint32_t rowSize) {
  // The row size is taken from the argument; the description's own first u32 is not read.
  if (!desc || rowSize == 0 || rowSize > MAX_ROW) return false;
  const uint32_t count = LoadLE32(desc + 4);
  if (count == 0 || count > MAX_COLUMNS) return false;
  // Filled apart from m_columns, so that one bad width leaves the old columns in force.
  std::vector<Column> columns(count);
  // The titles follow the widths: with two columns they begin at byte 16, and if the first width
  // is 20 the second title is at byte 36.
  const uint8_t* title = desc + 8 + 4 * count;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t width = LoadLE32(desc + 8 + 4 * i);
    if (width == 0 || width > MAX_FIELD) return false;
    columns[i].width = width;
    columns[i].title = FieldText(title, width);
    title += width;
  }
  m_columns.swap(columns);
  m_rowSize = rowSize;
  // Existing rows get the new number of cells: missing ones come in empty and surplus ones are
  // cut. Cell 0 survives because count is at least 1.
  for (Row& r : m_rows) r.cells.resize(m_columns.size());
  ShowColumns();
  // ShowColumns deleted the items, so the rows are inserted again in order, which keeps item and
  // row numbers equal.
  for (size_t i = 0; i < m_rows.size(); ++i) ShowRow(int(i), true);
  return true;
}

bool CChatEx::AddOwnRow(const uint8_t* row, uint32_t size, const std::string& note, long value) {
  // The column widths are what cuts a row into cells, so SetColumns must have succeeded before.
  if (!row || m_columns.empty() || size == 0 || size > MAX_ROW) return false;
  Row r;
  r.cells.resize(m_columns.size());
  uint32_t at = 0;
  for (size_t i = 0; i < m_columns.size(); ++i) {
    const uint32_t width = m_columns[i].width;
    if (at >= size) break;
    // The last field may be cut by the row's end: with widths 20, 10, 10 and size 25 the second
    // cell gets at most 5 bytes and the third stays empty.
    r.cells[i] = FieldText(row + at, width < size - at ? width : size - at);
    at += width;
  }
  r.note = note;
  r.value = value;
  int index = -1;
  // A row with the same first cell is replaced whole, including a number that
  // CHATEX_SET_USER_VALUE wrote into it. This keeps first cells unique.
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].cells[0] == r.cells[0]) index = int(i);
  if (index >= 0) {
    m_rows[size_t(index)] = r;
    ShowRow(index, false);
  } else {
    if (m_rows.size() >= MAX_ROWS) return false;
    m_rows.push_back(r);
    ShowRow(int(m_rows.size() - 1), true);
  }
  return true;
}

// Answers the row's index, or -1 when a new row would have an empty name or exceed MAX_ROWS.
// Adding may move the rows in memory, so a Row reference must be taken after this call, not
// before.
int CChatEx::FindOrAddRow(const std::string& user) {
  for (size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].cells[0] == user) return int(i);
  if (user.empty() || m_rows.size() >= MAX_ROWS) return -1;
  Row r;
  // Before any description a row holds just the name; SetColumns adds the other cells.
  r.cells.resize(m_columns.empty() ? 1 : m_columns.size());
  r.cells[0] = user;
  m_rows.push_back(r);
  ShowRow(int(m_rows.size() - 1), true);
  return int(m_rows.size() - 1);
}

void CChatEx::ShowColumns() {
  if (!m_list) return;
  SendMessageA(m_list, LVM_DELETEALLITEMS, 0, 0);
  // Deleting column 0 moves the next one into its place, so repeating until the message fails
  // removes them all.
  while (SendMessageA(m_list, LVM_DELETECOLUMN, 0, 0)) {
  }
  for (size_t i = 0; i < m_columns.size(); ++i) {
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    col.cx = 60;
    col.pszText = const_cast<char*>(m_columns[i].title.c_str());
    col.iSubItem = int(i);
    SendMessageA(m_list, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&col));
  }
  FitColumns();
}

void CChatEx::ShowRow(int index, bool insert) {
  // Without columns the row stays in m_rows only, and SetColumns inserts it later.
  if (!m_list || m_columns.empty()) return;
  Row& r = m_rows[size_t(index)];
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = index;
  item.pszText = const_cast<char*>(r.cells[0].c_str());
  item.lParam = r.value;
  // Inserting is only for a row the list does not have yet; a second insert would push later items
  // down and break their match with m_rows.
  SendMessageA(m_list, insert ? LVM_INSERTITEMA : LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  // The item message above carries column 0 only, so the other cells are set one by one as
  // sub-items.
  for (size_t c = 1; c < r.cells.size() && c < m_columns.size(); ++c) {
    LVITEMA sub = {};
    sub.iSubItem = int(c);
    sub.pszText = const_cast<char*>(r.cells[c].c_str());
    SendMessageA(m_list, LVM_SETITEMTEXTA, index, reinterpret_cast<LPARAM>(&sub));
  }
  FitColumns();
}

// Each column as wide as its title or its widest cell.
void CChatEx::FitColumns() {
  if (!m_list) return;
  HDC dc = GetDC(m_list);
  // A fresh DC has the system font selected, which would give widths other than those the list
  // draws.
  HGDIOBJ old = SelectObject(dc, m_font);
  auto width = [&](const std::string& s) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &size);
    return int(size.cx);
  };
  for (size_t i = 0; i < m_columns.size(); ++i) {
    int w = width(m_columns[i].title);
    for (const Row& r : m_rows)
      if (i < r.cells.size() && width(r.cells[i]) > w) w = width(r.cells[i]);
    // A title of 40 pixels over a widest cell of 72 gives a column of 88.
    SendMessageA(m_list, LVM_SETCOLUMNWIDTH, i, w + 16);
  }
  SelectObject(dc, old);
  ReleaseDC(m_list, dc);
}

void CChatEx::AddText(const std::string& text) {
  if (!m_lines) return;
  size_t at = 0;
  bool first = true;
  // The test includes the size itself, so a text that ends in a break adds a final blank line and
  // an empty text adds one blank line.
  while (at <= text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    const bool leadingBreak = first && end == at && end < text.size();
    first = false;
    at = end + 2;
    if (leadingBreak) continue;  // the mark-up's line start
    LineLook look;
    // Mark-up holds for its own line only; the next line starts from the defaults again.
    line.erase(0, ParseMarkup(line, &look));
    const LRESULT length = SendMessageA(m_lines, WM_GETTEXTLENGTH, 0, 0);
    // An empty selection at the end: the format set on it applies to the text inserted next and
    // leaves earlier lines alone.
    SendMessageA(m_lines, EM_SETSEL, length, length);
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR | CFM_BOLD | CFM_SIZE | CFM_FACE | CFM_CHARSET;
    cf.crTextColor = look.colour;
    cf.dwEffects = look.bold ? CFE_BOLD : 0;
    // yHeight counts twentieths of a point, so 9 points give 180.
    cf.yHeight = look.points * 20;
    cf.bCharSet = GB2312_CHARSET;
    lstrcpynA(cf.szFaceName, "宋体", LF_FACESIZE);
    SendMessageA(m_lines, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    // The break goes before the line, so the first line gets none and the box does not end in a
    // spare empty line.
    const std::string insert = (length > 0 ? "\r\n" : "") + line;
    SendMessageA(m_lines, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(insert.c_str()));
  }
  TrimLines();
  SendMessageA(m_lines, WM_VSCROLL, SB_BOTTOM, 0);
}

void CChatEx::TrimLines() {
  // This counts lines as displayed, so a chat line that wraps counts more than once.
  const LRESULT lines = SendMessageA(m_lines, EM_GETLINECOUNT, 0, 0);
  if (lines <= m_lineLimit) return;
  const LRESULT cut = SendMessageA(m_lines, EM_LINEINDEX, lines - m_lineLimit, 0);
  if (cut <= 0) return;
  SendMessageA(m_lines, EM_SETSEL, 0, cut);
  SendMessageA(m_lines, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(""));
}

HRESULT CChatEx::Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) {
  const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  HRESULT hr = S_OK;
  long a = 0, b = 0;
  short s = 0;
  std::string text;
  switch (id) {
    case CHATEX_PROPERTY18:
      if (put) {
        if ((hr = olectl::ArgCount(dp, 1)) == S_OK) hr = olectl::ArgText(dp, 0, &m_text18, argErr);
      } else {
        olectl::ResultText(result, m_text18);
      }
      return hr;
    case CHATEX_PROPERTY19:
      if (put) {
        if ((hr = olectl::ArgCount(dp, 1)) == S_OK) hr = olectl::ArgI2(dp, 0, &m_value19, argErr);
      } else if (result) {
        result->vt = VT_I2;
        result->iVal = m_value19;
      }
      return hr;
    case CHATEX_METHOD35:
      if ((hr = olectl::ArgCount(dp, 0)) == S_OK) olectl::ResultBool(result, true);
      return hr;
    case CHATEX_METHOD41:
      return olectl::ArgCount(dp, 0);
    case CHATEX_GET_LIST_WINDOW:
      // The handle is passed as a number, 0 while there is no window.
      if ((hr = olectl::ArgCount(dp, 0)) == S_OK) olectl::ResultI4(result, long(reinterpret_cast<LONG_PTR>(m_list)));
      return hr;
    case CHATEX_METHOD47: {
      std::string t2, t3;
      long value = 0, last = 0;
      // All seven arguments must convert before the table is touched.
      if ((hr = olectl::ArgCount(dp, 7)) != S_OK || (hr = olectl::ArgI4(dp, 0, &a, argErr)) != S_OK ||
          (hr = olectl::ArgI4(dp, 1, &b, argErr)) != S_OK || (hr = olectl::ArgText(dp, 2, &text, argErr)) != S_OK ||
          (hr = olectl::ArgText(dp, 3, &t2, argErr)) != S_OK || (hr = olectl::ArgText(dp, 4, &t3, argErr)) != S_OK ||
          (hr = olectl::ArgI4(dp, 5, &value, argErr)) != S_OK || (hr = olectl::ArgI4(dp, 6, &last, argErr)) != S_OK)
        return hr;
      const bool added = AddOwnRow(reinterpret_cast<const uint8_t*>(LONG_PTR(a)), uint32_t(b), text, value);
      olectl::ResultBool(result, added);
      // With its own row in place the list asks its container for the
      // table's players (command -100), as the platform's control does.
      if (added && m_hWnd && GetParent(m_hWnd))
        PostMessageA(GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(WORD(CHATEX_ASK_FOR_LIST), 0), 0);
      return S_OK;
    }
    case CHATEX_METHOD49:
      if ((hr = olectl::ArgCount(dp, 2)) != S_OK || (hr = olectl::ArgI4(dp, 0, &a, argErr)) != S_OK ||
          (hr = olectl::ArgI4(dp, 1, &b, argErr)) != S_OK)
        return hr;
      olectl::ResultBool(result, SetColumns(reinterpret_cast<const uint8_t*>(LONG_PTR(a)), uint32_t(b)));
      return S_OK;
    // Values below 10 are raised to 10. Lines already shown are cut by the next AddText, not here.
    case CHATEX_METHOD50:
      if ((hr = olectl::ArgCount(dp, 1)) != S_OK || (hr = olectl::ArgI2(dp, 0, &s, argErr)) != S_OK) return hr;
      // The number of chat lines kept.
      m_lineLimit = s < 10 ? 10 : s;
      olectl::ResultBool(result, true);
      return S_OK;
    case CHATEX_METHOD53:
      // Clears the chat lines only; the user list keeps its rows.
      if ((hr = olectl::ArgCount(dp, 0)) == S_OK && m_lines) SetWindowTextA(m_lines, "");
      return hr;
    case CHATEX_CAN_CLOSE:
      if ((hr = olectl::ArgCount(dp, 0)) == S_OK) olectl::ResultBool(result, true);
      return hr;
    case CHATEX_METHOD57:
      if ((hr = olectl::ArgCount(dp, 1)) == S_OK) hr = olectl::ArgBool(dp, 0, &m_flag57, argErr);
      return hr;
    case CHATEX_UPDATE_ROW:
    case CHATEX_SET_USER_VALUE: {
      if ((hr = olectl::ArgCount(dp, 2)) != S_OK || (hr = olectl::ArgText(dp, 0, &text, argErr)) != S_OK ||
          (hr = olectl::ArgI4(dp, 1, &a, argErr)) != S_OK)
        return hr;
      // A name not yet in the table gets a row of its own, even when only its value is being set.
      const int index = FindOrAddRow(text);
      if (index >= 0) {
        Row& r = m_rows[size_t(index)];
        if (id == CHATEX_UPDATE_ROW) {
          // The row's value only: its texts stay as the list shows them.
          r.value = a;
          if (m_list) {
            LVITEMA item = {};
            item.mask = LVIF_PARAM;
            item.iItem = index;
            item.lParam = r.value;
            SendMessageA(m_list, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
          }
        } else {
          // The number goes into the fourth column and leaves r.value alone; with fewer columns it
          // is not kept.
          if (r.cells.size() > 3) {
            char number[16];
            std::snprintf(number, sizeof number, "%ld", a);
            r.cells[3] = number;
          }
          ShowRow(index, false);
        }
      }
      // An index of -1 tells the caller that no row was found or added; the call itself still
      // succeeds.
      olectl::ResultI4(result, index);
      return S_OK;
    }
    case CHATEX_METHOD70:
      if ((hr = olectl::ArgCount(dp, 1)) == S_OK) hr = olectl::ArgBool(dp, 0, &m_flag70, argErr);
      return hr;
    case CHATEX_ADD_TEXT:
      if ((hr = olectl::ArgCount(dp, 1)) != S_OK || (hr = olectl::ArgText(dp, 0, &text, argErr)) != S_OK) return hr;
      AddText(text);
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

olectl::CControl* CreateChatEx() { return new CChatEx; }

}  // namespace

// A const at namespace scope is local to its file by default; extern makes the table and its count
// visible to the linker. The count must match the number of entries.
extern const olectl::CONTROL_CLASS g_serverClasses[] = {
    {&CLSID_QMChatEx, "QMChatEx Control", &CreateChatEx},
};
extern const size_t g_serverClassCount = 1;
