// Wrappers of the standard controls: buttons, statics, edits, list boxes,
// combo boxes, scroll bars and list views. Create makes the system control
// as a child (attached and subclassed from its first message); DDX_Control
// or SubclassDlgItem attach one made by a dialog template. Owner-drawn
// controls draw through their object: the parent hands WM_DRAWITEM (and the
// measure, compare and delete messages) to the control's DrawItem & co.
#pragma once

#include "framework/afxwin.h"

// Turns typed member calls into window messages sent straight to m_hWnd, and hands the answers
// back cast but unchecked, so codes such as LB_ERR reach the caller. The control classes add no
// data of their own: text, items and selection live in the system window, which must exist before
// a call means anything. In the other direction, the classes with drawing hooks override
// OnChildNotify, through which the parent's messages come back to the object. CImageList stands
// apart, holding a handle that is no window and that it must destroy itself.
class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  CStatic() {}
  // Statics left on the default ID cannot be told apart by a lookup on the parent, so pass a
  // distinct ID for one that must be found or must notify.
  virtual BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

  // Returns the icon shown before, or NULL. The message does not destroy the replaced icon, so
  // whoever created it still has to.
  HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageA(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
  HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, STM_GETICON, 0, 0); }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return (HBITMAP)::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
  }
  HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0); }
  // Changes the picture the static shows, not the mouse pointer. Inside this class the name hides
  // the Win32 function, which has to be written ::SetCursor.
  HCURSOR SetCursor(HCURSOR hCursor) {
    return (HCURSOR)::SendMessageA(m_hWnd, STM_SETIMAGE, IMAGE_CURSOR, (LPARAM)hCursor);
  }

  // SS_OWNERDRAW statics draw here.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)
 public:
  CButton() {}
  virtual BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // The answer is a mask of the check state with BST_PUSHED and BST_FOCUS, so test bits rather
  // than compare: a checked button with the focus gives 1 | 8 = 9, not BST_CHECKED.
  UINT GetState() const { return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0); }
  // Changes the pressed look alone; the check state stays and no click is reported to the parent.
  void SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, bHighlight, 0); }
  int GetCheck() const { return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0); }
  // Sends no BN_CLICKED, and checking one radio button this way does not clear the others in its
  // group; the caller has to do both jobs itself.
  void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0); }
  // The low byte holds more than the button type: an auto check box with BS_ICON gives 0x43, not
  // 3. Mask with BS_TYPEMASK before comparing types.
  UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xff; }
  void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) {
    ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, (LPARAM)bRedraw);
  }
  HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
  HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
  // The bitmap shows when the button has the BS_BITMAP style. The previous handle comes back, and
  // its creator still has to delete it.
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return (HBITMAP)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
  }
  HBITMAP GetBitmap() const { return (HBITMAP)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0); }

  // BS_OWNERDRAW buttons draw here; the base draws nothing.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
  DECLARE_DYNAMIC(CEdit)
 public:
  CEdit() {}
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
  BOOL Undo() { return (BOOL)::SendMessageA(m_hWnd, EM_UNDO, 0, 0); }
  void EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
  // An empty edit counts as one line, and in a wrapping multiline edit each wrapped row counts
  // too.
  int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
  BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
  // Pass FALSE after loading or saving the text, so that GetModify then reports later edits.
  void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
  void GetRect(LPRECT lpRect) const { ::SendMessageA(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect); }
  // Packs the start into the low word and the end into the high word: characters 2 to 5 give
  // 0x00050002. Positions above 65535 do not fit, so long texts need the two-argument form.
  DWORD GetSel() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETSEL, 0, 0); }
  // Gets full 32-bit positions through the two pointers. nEndChar is the position after the last
  // selected character, so both are equal when there is just a caret.
  void GetSel(int& nStartChar, int& nEndChar) const {
    // Starting from zero keeps the results defined when the message fills in nothing.
    DWORD start = 0, end = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    nStartChar = (int)start;
    nEndChar = (int)end;
  }
  void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) {
    // The casts to short bring back the sign lost in packing: MAKELONG(0, -1) is 0xFFFF0000, whose
    // high word would otherwise read as 65535 instead of the -1 that means the end of the text.
    // Positions above 32767 therefore need the other overload.
    SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
  }
  // From 0 to -1 selects the whole text; a start of -1 removes the selection.
  void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE) {
    ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)nStartChar, nEndChar);
    // EM_SETSEL does not scroll by itself, so a second message brings the caret into view.
    if (!bNoScroll) ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
  }
  // Without a selection the text goes in at the caret, so appending means moving the caret to the
  // end with SetSel first. With bCanUndo FALSE the user cannot undo the change.
  void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) {
    ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
  }
  // Zero stands for the control's largest limit, not for no characters. The limit holds for what
  // the user enters; text set by the program may be longer.
  void LimitText(int nChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, (WPARAM)nChars, 0); }
  void SetLimitText(UINT nMax) { ::SendMessageA(m_hWnd, EM_SETLIMITTEXT, nMax, 0); }
  UINT GetLimitText() const { return (UINT)::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
  // -1 asks for the line holding the caret, or the start of the selection if there is one.
  int LineFromChar(int nIndex = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)nIndex, 0); }
  // Gives the position of the line's first character, or -1 when there is no such line; a line
  // number of -1 means the caret's line.
  int LineIndex(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)nLine, 0); }
  int LineLength(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINELENGTH, (WPARAM)nLine, 0); }
  // The message wants the characters in wParam and the lines in lParam, the reverse of the
  // parameter order here. Single-line edits do not scroll this way.
  void LineScroll(int nLines, int nChars = 0) { ::SendMessageA(m_hWnd, EM_LINESCROLL, (WPARAM)nChars, nLines); }
  // Line nIndex into lpszBuffer of nMaxLength bytes (no terminator is added,
  // as the edit control does); the answer is the count of bytes copied.
  int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
  int GetFirstVisibleLine() const { return (int)::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
  // Stops the user's typing but not the program, which can still change the text.
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
  // The cast to BYTE stops sign extension: where char is signed, 0xB7 is -73 and would otherwise
  // be sent as a huge value. Zero shows the text as typed.
  void SetPasswordChar(char ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, (WPARAM)(BYTE)ch, 0); }
  char GetPasswordChar() const { return (char)::SendMessageA(m_hWnd, EM_GETPASSWORDCHAR, 0, 0); }
  void SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessageA(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
  }
  // Deletes the selected text, not the whole content, and leaves the clipboard alone; Cut is the
  // one that also copies.
  void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
};

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)
 public:
  CListBox() {}
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0); }
  int GetHorizontalExtent() const { return (int)::SendMessageA(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0); }
  void SetHorizontalExtent(int cxExtent) { ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, (WPARAM)cxExtent, 0); }
  int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)::SendMessageA(m_hWnd, LB_SETTOPINDEX, (WPARAM)nIndex, 0); }
  // LB_ERR is also a possible stored value, so a -1 here does not prove that the index was bad.
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, LB_GETITEMDATA, (WPARAM)nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)::SendMessageA(m_hWnd, LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
  }
  // A bad index gives LB_ERR cast to a pointer, which is not NULL; check the index before using
  // the result.
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  int GetItemRect(int nIndex, LPRECT lpRect) const {
    return (int)::SendMessageA(m_hWnd, LB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
  }
  int GetSel(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETSEL, (WPARAM)nIndex, 0); }
  // For multiple-selection lists, where an index of -1 means every item. The flag travels in
  // wParam and the index in lParam, unlike the other item messages.
  int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)::SendMessageA(m_hWnd, LB_SETSEL, bSelect, nIndex); }
  int GetSelCount() const { return (int)::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0); }
  // No buffer size reaches the control, so lpszBuffer must hold GetTextLen(nIndex) + 1 bytes. The
  // CString overload spares the caller this sum.
  int GetText(int nIndex, LPSTR lpszBuffer) const {
    return (int)::SendMessageA(m_hWnd, LB_GETTEXT, (WPARAM)nIndex, (LPARAM)lpszBuffer);
  }
  // The item's whole text; empty (and LB_ERR) for an index out of range.
  int GetText(int nIndex, CString& rString) const;
  int GetTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, (WPARAM)nIndex, 0); }
  int GetCurSel() const { return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0); }
  // For single-selection lists. -1 clears the selection and returns LB_ERR even though it worked.
  // The parent gets no LBN_SELCHANGE, so the caller must update whatever depends on the selection.
  int SetCurSel(int nSelect) { return (int)::SendMessageA(m_hWnd, LB_SETCURSEL, (WPARAM)nSelect, 0); }
  int GetCaretIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0); }
  // With bScroll TRUE a partly visible item is enough; FALSE scrolls until the item is fully
  // visible.
  int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) {
    return (int)::SendMessageA(m_hWnd, LB_SETCARETINDEX, (WPARAM)nIndex, bScroll);
  }
  int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, (WPARAM)nIndex, 0); }
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELONG(cyItemHeight, 0));
  }
  UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    // The point is in client coordinates. The answer packs the nearest item into the low word and
    // an outside flag into the high word: 0x00010004 means nearest to item 4 but outside the
    // client area.
    DWORD r = (DWORD)::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELONG(pt.x, pt.y));
    bOutside = (BOOL)HIWORD(r);
    return LOWORD(r);
  }

  // In a sorted list the new item may land anywhere, so use the returned index for SetItemData. An
  // owner-drawn list without LBS_HASSTRINGS keeps the pointer itself as item data, so what it
  // points to must outlive the item.
  int AddString(LPCSTR lpszItem) { return (int)::SendMessageA(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszItem); }
  // The items behind move down by one, so a loop that deletes several should run from the last
  // index to the first.
  int DeleteString(UINT nIndex) { return (int)::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0); }
  // -1 appends. The place is taken as given even in a sorted list, which can leave it out of
  // order.
  int InsertString(int nIndex, LPCSTR lpszItem) {
    return (int)::SendMessageA(m_hWnd, LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszItem);
  }
  void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
  // Matches the start of an item without regard to case, begins after nStartAfter and wraps round;
  // -1 searches from the top.
  int FindString(int nStartAfter, LPCSTR lpszItem) const {
    return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
  }
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
  }
  // Searches as FindString does and also selects the item it finds.
  int SelectString(int nStartAfter, LPCSTR lpszItem) {
    return (int)::SendMessageA(m_hWnd, LB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
  }

  // Owner-drawn list boxes.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  // Negative, zero or positive places the first item before, level with or after the second. This
  // base calls all items equal, so a sorted owner-drawn list without LBS_HASSTRINGS needs an
  // override to get any order.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
  // The place to free memory that an item's data points to, as the list box does not own it.
  virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
  // -1 leaves the key to the list box's default action, -2 says it was handled completely, and an
  // index applies the default action to that item. The list box asks when it has
  // LBS_WANTKEYBOARDINPUT.
  virtual int VKeyToItem(UINT, UINT) { return -1; }
  virtual int CharToItem(UINT, UINT) { return -1; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)
 public:
  CComboBox() {}
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetCount() const { return (int)::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0); }
  int GetCurSel() const { return (int)::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0); }
  // As with the list box, -1 clears the selection and no CBN_SELCHANGE is sent.
  int SetCurSel(int nSelect) { return (int)::SendMessageA(m_hWnd, CB_SETCURSEL, (WPARAM)nSelect, 0); }
  DWORD GetEditSel() const { return (DWORD)::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0); }
  BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessageA(m_hWnd, CB_LIMITTEXT, (WPARAM)nMaxChars, 0); }
  // Both positions share lParam, unlike EM_SETSEL, so each has 16 bits. An end of -1 selects to
  // the end of the text.
  BOOL SetEditSel(int nStartChar, int nEndChar) {
    return (BOOL)::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELONG(nStartChar, nEndChar));
  }
  DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, CB_GETITEMDATA, (WPARAM)nIndex, 0); }
  int SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)::SendMessageA(m_hWnd, CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
  }
  void* GetItemDataPtr(int nIndex) const { return (void*)GetItemData(nIndex); }
  int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, (DWORD_PTR)pData); }
  // As in CListBox, the buffer must hold GetLBTextLen(nIndex) + 1 bytes.
  int GetLBText(int nIndex, LPSTR lpszText) const {
    return (int)::SendMessageA(m_hWnd, CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)lpszText);
  }
  // The item's whole text; empty (and CB_ERR) for an index out of range.
  int GetLBText(int nIndex, CString& rString) const;
  int GetLBTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)nIndex, 0); }
  // An index of -1 sets the height of the selection field rather than of the list's items.
  int SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELONG(cyItemHeight, 0));
  }
  int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETITEMHEIGHT, (WPARAM)nIndex, 0); }
  int SetExtendedUI(BOOL bExtended = TRUE) { return (int)::SendMessageA(m_hWnd, CB_SETEXTENDEDUI, bExtended, 0); }
  // The rectangle of the dropped-down list comes in screen coordinates; convert it before using it
  // in a client area.
  void GetDroppedControlRect(LPRECT lprect) const {
    ::SendMessageA(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect);
  }
  BOOL GetDroppedState() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
  int GetDroppedWidth() const { return (int)::SendMessageA(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0); }
  // Sets a minimum: the list is at least as wide as the combo box itself, whatever is asked for.
  int SetDroppedWidth(UINT nWidth) { return (int)::SendMessageA(m_hWnd, CB_SETDROPPEDWIDTH, nWidth, 0); }
  int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, CB_GETTOPINDEX, 0, 0); }
  int SetTopIndex(int nIndex) { return (int)::SendMessageA(m_hWnd, CB_SETTOPINDEX, (WPARAM)nIndex, 0); }
  void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }

  int AddString(LPCSTR lpszString) { return (int)::SendMessageA(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString); }
  int DeleteString(UINT nIndex) { return (int)::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0); }
  int InsertString(int nIndex, LPCSTR lpszString) {
    return (int)::SendMessageA(m_hWnd, CB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszString);
  }
  void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
  int FindString(int nStartAfter, LPCSTR lpszString) const {
    return (int)::SendMessageA(m_hWnd, CB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
  }
  int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
    return (int)::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
  }
  int SelectString(int nStartAfter, LPCSTR lpszString) {
    return (int)::SendMessageA(m_hWnd, CB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
  }
  // The clipboard calls work on the edit field, so a CBS_DROPDOWNLIST combo box, which has none,
  // ignores them.
  void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
  void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
  void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
  void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }

  // Owner-drawn combo boxes.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  // The selection field is measured as well as the items; for it the structure's itemID is -1, so
  // do not use that as an index.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
  virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
 public:
  CScrollBar() {}
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // SB_CTL says that m_hWnd is itself the bar, not a window with bars on its border. The leading
  // :: is needed because the member of the same name would hide the Win32 function.
  int GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
  int SetScrollPos(int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
  void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
  void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
    ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
  }
  void ShowScrollBar(BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
  BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
  BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
    // The override-like name hides the base's version, which takes the bar as its first argument,
    // so the call must name CWnd.
    return CWnd::SetScrollInfo(SB_CTL, lpScrollInfo, bRedraw);
  }
  BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) {
    return CWnd::GetScrollInfo(SB_CTL, lpScrollInfo, nMask);
  }
  int GetScrollLimit() { return CWnd::GetScrollLimit(SB_CTL); }
};

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)
 public:
  CListCtrl() {}
  // Registers the common list-view class when needed.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
  UINT GetSelectedCount() const { return (UINT)::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
  // The search starts after nItem, so pass -1 first and then each answer to walk the matches, for
  // example with LVNI_SELECTED, until -1 comes back.
  int GetNextItem(int nItem, int nFlags) const {
    return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, (WPARAM)nItem, MAKELPARAM(nFlags, 0));
  }
  DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
  DWORD SetExtendedStyle(DWORD dwNewStyle) {
    // A zero wParam puts no mask on the change, so dwNewStyle replaces all extended styles. To add
    // one, combine it with GetExtendedStyle() first.
    return (DWORD)::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle);
  }
  // The caller sets mask, iItem and iSubItem beforehand; asking for text also needs pszText and
  // cchTextMax to describe a buffer.
  BOOL GetItem(LVITEMA* pItem) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)pItem); }
  BOOL SetItem(const LVITEMA* pItem) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETITEMA, 0, (LPARAM)pItem); }
  // A sorting list may place the item elsewhere than iItem, so use the returned index when filling
  // its other columns. iSubItem must be 0 here.
  int InsertItem(const LVITEMA* pItem) { return (int)::SendMessageA(m_hWnd, LVM_INSERTITEMA, 0, (LPARAM)pItem); }
  int InsertItem(int nItem, LPCSTR lpszItem);
  int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem) { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETEITEM, (WPARAM)nItem, 0); }
  BOOL DeleteAllItems() { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETEALLITEMS, 0, 0); }
  int InsertColumn(int nCol, const LVCOLUMNA* pColumn) {
    return (int)::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, (WPARAM)nCol, (LPARAM)pColumn);
  }
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                   int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return (BOOL)::SendMessageA(m_hWnd, LVM_DELETECOLUMN, (WPARAM)nCol, 0); }
  int GetColumnWidth(int nCol) const { return (int)::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, (WPARAM)nCol, 0); }
  BOOL SetColumnWidth(int nCol, int cx) {
    return (BOOL)::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM(cx, 0));
  }
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  // The cell's whole text (empty for a missing cell).
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  // Bits outside nMask come back as zero, so a state not asked for looks unset.
  UINT GetItemState(int nItem, UINT nMask) const {
    return (UINT)::SendMessageA(m_hWnd, LVM_GETITEMSTATE, (WPARAM)nItem, (LPARAM)nMask);
  }
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
    return (BOOL)::SendMessageA(m_hWnd, LVM_ENSUREVISIBLE, (WPARAM)nItem, MAKELPARAM(bPartialOK, 0));
  }
  int FindItem(LVFINDINFOA* pFindInfo, int nStart = -1) const {
    return (int)::SendMessageA(m_hWnd, LVM_FINDITEMA, (WPARAM)nStart, (LPARAM)pFindInfo);
  }
  // The caller fills in pt in client coordinates; the flags and the item are written back, and -1
  // means no item was hit.
  int HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return (int)::SendMessageA(m_hWnd, LVM_HITTEST, 0, (LPARAM)pHitTestInfo);
  }
  int HitTest(CPoint pt, UINT* pFlags = NULL) const;
  BOOL SetBkColor(COLORREF cr) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETBKCOLOR, 0, cr); }
  BOOL SetTextColor(COLORREF cr) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETTEXTCOLOR, 0, cr); }
  // The colour behind the text is separate from SetBkColor's, so change both, or use CLR_NONE
  // here, to avoid boxes of another colour around the text.
  BOOL SetTextBkColor(COLORREF cr) { return (BOOL)::SendMessageA(m_hWnd, LVM_SETTEXTBKCOLOR, 0, cr); }
  // A list view without LVS_SHAREIMAGELISTS destroys its image lists along with itself. Use that
  // style when a CImageList still owns the handle, or the list is destroyed twice.
  HIMAGELIST SetImageList(HIMAGELIST hImageList, int nImageListType) {
    return (HIMAGELIST)::SendMessageA(m_hWnd, LVM_SETIMAGELIST, (WPARAM)nImageListType, (LPARAM)hImageList);
  }
  HWND GetHeaderCtrl() const { return (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0); }

  // LVS_OWNERDRAWFIXED list views draw here.
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)
 public:
  CHeaderCtrl() {}
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const { return (int)::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0); }
  int InsertItem(int nPos, HDITEMA* phdi) { return (int)::SendMessageA(m_hWnd, HDM_INSERTITEMA, (WPARAM)nPos, (LPARAM)phdi); }
  BOOL DeleteItem(int nPos) { return (BOOL)::SendMessageA(m_hWnd, HDM_DELETEITEM, (WPARAM)nPos, 0); }
  BOOL GetItem(int nPos, HDITEMA* pHeaderItem) const {
    return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMA, (WPARAM)nPos, (LPARAM)pHeaderItem);
  }
  BOOL SetItem(int nPos, HDITEMA* pHeaderItem) {
    return (BOOL)::SendMessageA(m_hWnd, HDM_SETITEMA, (WPARAM)nPos, (LPARAM)pHeaderItem);
  }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
  }
  // The caller supplies the parent's rectangle and a WINDOWPOS. The header writes its own
  // placement into the latter and takes its height off the former, leaving the space for the rows.
  BOOL Layout(HDLAYOUT* pHeaderLayout) { return (BOOL)::SendMessageA(m_hWnd, HDM_LAYOUT, 0, (LPARAM)pHeaderLayout); }
  // The display order of the columns into piArray (iCount entries).
  BOOL GetOrderArray(LPINT piArray, int iCount = -1) const;
  // Array positions run from left to right and the values are column indexes: {2, 0, 1} puts
  // column 2 leftmost, after which OrderToIndex(0) gives 2.
  BOOL SetOrderArray(int iCount, LPINT piArray) {
    return (BOOL)::SendMessageA(m_hWnd, HDM_SETORDERARRAY, (WPARAM)iCount, (LPARAM)piArray);
  }
  int OrderToIndex(int nOrder) const { return (int)::SendMessageA(m_hWnd, HDM_ORDERTOINDEX, (WPARAM)nOrder, 0); }
};

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)
 public:
  CTabCtrl() {}
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const { return (int)::SendMessageA(m_hWnd, TCM_GETITEMCOUNT, 0, 0); }
  BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const {
    return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMA, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
  }
  BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem) {
    return (BOOL)::SendMessageA(m_hWnd, TCM_SETITEMA, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
  }
  int InsertItem(int nItem, TCITEMA* pTabCtrlItem) {
    return (int)::SendMessageA(m_hWnd, TCM_INSERTITEMA, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
  }
  int InsertItem(int nItem, LPCSTR lpszItem);
  BOOL DeleteItem(int nItem) { return (BOOL)::SendMessageA(m_hWnd, TCM_DELETEITEM, (WPARAM)nItem, 0); }
  BOOL DeleteAllItems() { return (BOOL)::SendMessageA(m_hWnd, TCM_DELETEALLITEMS, 0, 0); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const {
    return (BOOL)::SendMessageA(m_hWnd, TCM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
  }
  int GetCurSel() const { return (int)::SendMessageA(m_hWnd, TCM_GETCURSEL, 0, 0); }
  // Sends no TCN_SELCHANGE, so the caller must switch the page shown as well. Returns the tab
  // selected before, or -1.
  int SetCurSel(int nItem) { return (int)::SendMessageA(m_hWnd, TCM_SETCURSEL, (WPARAM)nItem, 0); }
  // TRUE turns a wanted display area into the tab control's window rectangle; FALSE turns the
  // window rectangle into the area left for pages. lpRect is changed in place.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { ::SendMessageA(m_hWnd, TCM_ADJUSTRECT, bLarger, (LPARAM)lpRect); }
  int HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return (int)::SendMessageA(m_hWnd, TCM_HITTEST, 0, (LPARAM)pHitTestInfo);
  }
};

// An image list (the common controls' strip of equal-sized images with an
// optional mask). The object owns the list it creates or attaches and
// destroys it with itself.
class CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)
 public:
  CImageList() : m_hImageList(NULL) {}
  ~CImageList() override { DeleteImageList(); }

  // NULL means no list. Storing a handle here directly drops the old one without destroying it.
  HIMAGELIST m_hImageList;
  operator HIMAGELIST() const { return this ? m_hImageList : NULL; }
  HIMAGELIST GetSafeHandle() const { return this ? m_hImageList : NULL; }

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  // A list cut from the bitmap resource nBitmapID (from the resource
  // module), images cx wide, crMask the transparent colour.
  BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();
  BOOL DeleteImageList();

  int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
  // The bitmaps reported in pImageInfo belong to the list and must not be deleted.
  BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const {
    return ::ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo);
  }
  BOOL GetIconSize(int* cx, int* cy) const { return ::ImageList_GetIconSize(m_hImageList, cx, cy); }
  // CLR_NONE makes masked images draw transparently; the previous colour is returned.
  COLORREF SetBkColor(COLORREF cr) { return ::ImageList_SetBkColor(m_hImageList, cr); }
  COLORREF GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
  // A wide bitmap is cut into several images: 64 pixels across in a list of 16-pixel images adds
  // four. Returns the first new index, or -1. The pixels are copied, so the caller keeps both
  // bitmaps.
  int Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    return ::ImageList_Add(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), (HBITMAP)pbmMask->GetSafeHandle());
  }
  // Builds the mask from the pixels coloured crMask, which needs a list created with ILC_MASK. The
  // bitmap must not be selected into a DC during the call.
  int Add(CBitmap* pbmImage, COLORREF crMask) {
    return ::ImageList_AddMasked(m_hImageList, (HBITMAP)pbmImage->GetSafeHandle(), crMask);
  }
  // Index -1 makes the replace call append instead. The icon is copied, so the caller still
  // destroys its own.
  int Add(HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
  BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return ::ImageList_Replace(m_hImageList, nImage, (HBITMAP)pbmImage->GetSafeHandle(),
                               (HBITMAP)pbmMask->GetSafeHandle());
  }
  int Replace(int nImage, HICON hIcon) { return ::ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
  // Later images move down by one, so indexes kept elsewhere go stale; -1 removes every image.
  BOOL Remove(int nImage) { return ::ImageList_Remove(m_hImageList, nImage); }
  // The caller destroys the icon.
  HICON ExtractIcon(int nImage) { return ::ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return ::ImageList_Draw(m_hImageList, nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle);
  }
};
