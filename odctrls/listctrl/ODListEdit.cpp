/*
 * Edits one list cell in place, with an optional "..." button beside the text. Creation narrows
 * the edit to make room and then creates the button as a sibling. Tab, Enter and Escape store the
 * end key and move the focus to the parent, and losing the focus is what ends the edit:
 * OnFocusLost leads to Finish, which reports the text once through ListSendEndEdit. Focus going to
 * the button does not end it but asks the list's parent for a text.
 */
#include "odctrls/listctrl/ODListEdit.h"

#include <cstring>

#include "odctrls/listctrl/ODListCtrl.h"

IMPLEMENT_DYNAMIC(CODListEdit, LIST_EDIT_BASE)

CODListEdit::CODListEdit(int row, int column, int button) : m_nRow(row), m_nColumn(column), m_bButton(button) {}

// The button is a child of the edit's parent, so it does not disappear with the edit and has to be
// destroyed here or in WM_DESTROY.
CODListEdit::~CODListEdit() {
  if (m_button.m_hWnd) m_button.DestroyWindow();
}

BOOL CODListEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return LIST_EDIT_BASE::Create(style, rect, parent, id);
}

BOOL CODListEdit::PreCreateWindow(CREATESTRUCT& cs) {
  // Room for a square "..." button right of the text.
  if (m_bButton && cs.cx > cs.cy + 10)
    cs.cx -= cs.cy;
  else
    m_bButton = FALSE;
  return LIST_EDIT_BASE::PreCreateWindow(cs);
}

LRESULT CODListEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (LIST_EDIT_BASE::WindowProc(message, wParam, lParam) == -1) return -1;
      return OnCreated(lParam);
    case WM_DESTROY:
      if (m_button.m_hWnd) m_button.DestroyWindow();
      break;
    case WM_KILLFOCUS: {
      // The base class handles the loss of focus first, because OnFocusLost may set the focus
      // again or end the edit.
      const LRESULT r = LIST_EDIT_BASE::WindowProc(message, wParam, lParam);
      OnFocusLost(reinterpret_cast<HWND>(wParam));
      return r;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      // Also when no message loop translated the key first.
      if (EndKeyDown(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_CHAR:
      if (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;  // no beep
      break;
    default:
      break;
  }
  return LIST_EDIT_BASE::WindowProc(message, wParam, lParam);
}

LRESULT CODListEdit::OnCreated(LPARAM lParam) {
  if (m_bButton) {
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    CWnd* parent = GetParent();
    // PreCreateWindow has already taken the button's width off cx: a 200 by 20 cell gives a 180
    // wide edit, and the button fills the last 20 pixels. Returning -1 makes the window creation
    // fail.
    RECT r = {cs->x + cs->cx, cs->y, cs->x + cs->cx + cs->cy, cs->y + cs->cy};
    if (!parent || !m_button.Create("...", WS_CHILD | WS_VISIBLE, r, parent, 0)) return -1;
    HFONT font = (HFONT)::SendMessageA(parent->m_hWnd, WM_GETFONT, 0, 0);
    ::SendMessageA(m_button.m_hWnd, WM_SETFONT, (WPARAM)font, TRUE);
  }
  return 0;
}

void CODListEdit::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// Opens the edit according to the key that started it: Enter or 1 puts the caret at the end,
// Backspace also deletes the last character, navigation keys select everything, and any other key
// replaces the text with its character.
void CODListEdit::StartEdit(int key) {
  int length = ::GetWindowTextLengthA(m_hWnd);
  switch (key) {
    case 1:
    case VK_RETURN:
      ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)length, -1);
      ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
      break;
    case VK_BACK:
      // The skinned edit takes Backspace as a key, not as a character.
      ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)length, -1);
      ::SendMessageA(m_hWnd, WM_KEYDOWN, VK_BACK, 0);
      break;
    case VK_TAB:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
      ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
      break;
    default:
      ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
      ::SendMessageA(m_hWnd, WM_CHAR, (WPARAM)key, 0);
      break;
  }
}

BOOL CODListEdit::EndKeyDown(UINT key) {
  if (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE) return FALSE;
  // The key is stored before the focus moves, because SetFocus sends WM_KILLFOCUS at once and
  // Finish reads the key during that call.
  m_nEndKey = static_cast<int>(key);
  CWnd* parent = GetParent();
  if (parent) ::SetFocus(parent->m_hWnd);
  return TRUE;
}

BOOL CODListEdit::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && EndKeyDown(static_cast<UINT>(msg->wParam))) return TRUE;
  if (msg->message == WM_SYSCHAR) return TRUE;
  return LIST_EDIT_BASE::PreTranslateMessage(msg);
}

void CODListEdit::OnFocusLost(HWND to) {
  if (m_bEnded) return;
  if (m_bButton && to && to == m_button.m_hWnd) {
    // "..." pressed: the parent may supply a text; the edit goes on.
    HWND ownerWnd = ::GetWindow(m_hWnd, GW_OWNER);
    CWnd* owner = CWnd::FromHandle(ownerWnd ? ownerWnd : ::GetParent(m_hWnd));
    if (owner && owner->IsKindOf(RUNTIME_CLASS(CODListCtrl))) {
      CODListCtrl* list = static_cast<CODListCtrl*>(owner);
      char buffer[256] = {};
      ::GetWindowTextA(m_hWnd, buffer, sizeof buffer);
      ODLVEDITINFO ei = {};
      ei.hdr.hwndFrom = list->m_hWnd;
      ei.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(list->m_hWnd));
      ei.hdr.code = static_cast<UINT>(ODLVN_EDITBUTTON);
      ei.row = m_nRow;
      ei.column = m_nColumn;
      ei.button = m_bButton;
      ei.window = m_hWnd;
      ei.text = buffer;
      if (list->NotifyParentRecord(&ei.hdr) == 1) {
        buffer[sizeof buffer - 1] = 0;  // the parent may have filled it all
        ::SetWindowTextA(m_hWnd, buffer);
      }
    }
    ::SetFocus(m_hWnd);
    return;
  }
  Finish();
}

void CODListEdit::Finish() {
  if (m_bEnded) return;
  // Set before the notification goes out: the receiver may move the focus, and that second call
  // must not report the edit again.
  m_bEnded = TRUE;
  ListSendEndEdit(m_hWnd, m_nRow, m_nColumn, m_bButton, m_nEndKey);
}

// Sends up to 255 characters of text to the editor's owner, or to its parent if it has none. The
// text lives on this stack, so the receiver must copy it.
void ListSendEndEdit(HWND editor, int row, int column, int button, int key) {
  char buffer[256] = {};
  ::GetWindowTextA(editor, buffer, sizeof buffer);
  ODLVEDITINFO ei = {};
  ei.hdr.hwndFrom = editor;
  ei.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(editor));
  ei.hdr.code = static_cast<UINT>(ODLVN_ENDEDIT);
  ei.row = row;
  ei.column = column;
  ei.button = button;
  ei.window = editor;
  ei.key = key;
  ei.text = buffer;
  HWND owner = ::GetWindow(editor, GW_OWNER);
  HWND target = owner ? owner : ::GetParent(editor);
  if (target) ::SendMessageA(target, WM_NOTIFY, ei.hdr.idFrom, (LPARAM)&ei);
  // The receiver may already have destroyed the editor, hence the test. WM_CLOSE is posted and not
  // sent, so the editor outlives the message handler that is still running.
  if (::IsWindow(editor)) ::PostMessageA(editor, WM_CLOSE, 0, 0);
}
