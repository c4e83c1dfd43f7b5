// The list's in-place cell editor: an edit window over the cell's text box,
// with an optional "..." button beside it. Tab, Enter and Escape end it (the
// key is reported); so does the focus going anywhere but the button. It
// deletes itself when its window is gone.
#pragma once

#include "odctrls/listctrl/ListEditBase.h"

// Reports the end of an edit from an editor window (the list's own or a
// parent's) to its owner, else its parent, and closes the editor.
void ListSendEndEdit(HWND editor, int row, int column, int button, int key);

class CODListEdit : public LIST_EDIT_BASE {
  DECLARE_DYNAMIC(CODListEdit)

 public:
  CODListEdit(int row, int column, int button);
  ~CODListEdit() override;

  using LIST_EDIT_BASE::Create;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The object deletes itself with its window from now on.
  void SetAutoDelete() { m_bAutoDelete = TRUE; }
  // Where the caret starts and what the starting key does (1: a click).
  void StartEdit(int key);
  void Finish();
  BOOL PreTranslateMessage(MSG* msg) override;
  int EndKey() const { return m_nEndKey; }
  BOOL HasButton() const { return m_bButton; }
  HWND ButtonWindow() const { return m_button.m_hWnd; }

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  // The editor's own messages, each after or instead of the base's
  // handling (the base's message map, not only its default procedure).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Tab, Enter and Escape: TRUE when taken.
  BOOL EndKeyDown(UINT key);
  LRESULT OnCreated(LPARAM lParam);
  void OnFocusLost(HWND to);

 private:
  BOOL m_bEnded = FALSE;
  int m_nRow;
  int m_nColumn;
  BOOL m_bButton;
  CButton m_button;
  int m_nEndKey = VK_RETURN;
  BOOL m_bAutoDelete = FALSE;
};
