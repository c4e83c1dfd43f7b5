// The edit control's window: creation, skin, messages, clipboard, context
// menu and painting over the portable edit model.
#include "odctrls/edit/ODEdit.h"

#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/SharedHandlers.h"
#include "odctrls/draw/ODMemDC.h"

// Widths in the control's font on a DC of the window.
class CODEdit::CMeasure : public IEditMeasure {
 public:
  explicit CMeasure(CODEdit* edit) : m_edit(edit) {}
  // Measures with the same font that DrawText selects, so the model's caret and hit testing agree
  // with the painted text. Empty runs and a failed GetDC count as width 0.
  int TextWidth(const char* text, int len) override {
    if (len <= 0) return 0;
    HWND hwnd = m_edit->m_hWnd;
    HDC dc = ::GetDC(hwnd);
    if (!dc) return 0;
    HGDIOBJ old = ::SelectObject(dc, m_edit->Font());
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, len, &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
    return size.cx;
  }

 private:
  CODEdit* m_edit;
};

// The system clipboard as CF_TEXT, owned by the control while it writes.
// Another program may hold it open for a moment: opening is tried a few
// times before the command gives up.
class CODEdit::CClipboard : public IEditClipboard {
 public:
  explicit CClipboard(CODEdit* edit) : m_edit(edit) {}
  // Blocks the calling thread for about 100 ms at worst: ten tries with a 10 ms sleep after each
  // failure. After a true result the caller must close the clipboard.
  bool Open() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      if (::OpenClipboard(m_edit->m_hWnd)) return true;
      ::Sleep(10);
    }
    return false;
  }
  bool PutText(const std::string& text) override {
    if (text.empty() || !Open()) return false;
    // The block is allocated and locked before the clipboard is emptied, so running out of memory
    // leaves the old contents in place. The extra byte holds the terminating zero that CF_TEXT
    // expects.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    char* p = block ? static_cast<char*>(::GlobalLock(block)) : NULL;
    if (!p) {
      if (block) ::GlobalFree(block);
      ::CloseClipboard();
      return false;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    ::EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the block, so it is freed here only on
    // failure.
    if (!::SetClipboardData(CF_TEXT, block)) ::GlobalFree(block);
    ::CloseClipboard();
    return true;
  }
  std::string GetText() override {
    std::string out;
    // The format is tested before opening, so a clipboard without text costs no waiting.
    if (!::IsClipboardFormatAvailable(CF_TEXT) || !Open()) return out;
    // This handle stays the clipboard's property: it is not freed, and the text is copied out
    // before the clipboard is closed.
    HANDLE block = ::GetClipboardData(CF_TEXT);
    const char* p = block ? static_cast<const char*>(::GlobalLock(block)) : NULL;
    if (p) {
      // Bounded by the block: a text without its zero ends there.
      const SIZE_T size = ::GlobalSize(block);
      out.assign(p, strnlen(p, size));
      ::GlobalUnlock(block);
    }
    ::CloseClipboard();
    return out;
  }

 private:
  CODEdit* m_edit;
};

IMPLEMENT_DYNAMIC(CODEdit, CWnd)

BEGIN_MESSAGE_MAP(CODEdit, CWnd)
  ON_MESSAGE(WM_CREATE, OnCreateMsg)
  ON_MESSAGE(WM_CHAR, OnCharMsg)
  ON_MESSAGE(WM_KEYDOWN, OnKeyDownMsg)
  ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMsg)
  ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMsg)
  ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMsg)
  ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMsg)
  ON_MESSAGE(WM_SETFOCUS, OnSetFocusMsg)
  ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMsg)
  ON_MESSAGE(WM_TIMER, OnTimerMsg)
  ON_MESSAGE(WM_SETCURSOR, OnSetCursorMsg)
  ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCodeMsg)
  ON_MESSAGE(WM_ENABLE, OnEnableMsg)
  ON_MESSAGE(WM_GETTEXT, OnGetTextMsg)
  ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLengthMsg)
  ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
  ON_MESSAGE(WM_CUT, OnCutMsg)
  ON_MESSAGE(WM_COPY, OnCopyMsg)
  ON_MESSAGE(WM_PASTE, OnPasteMsg)
  ON_MESSAGE(WM_CLEAR, OnClearMsg)
  ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuMsg)
  ON_MESSAGE(EM_SETSEL, OnSetSelMsg)
  ON_MESSAGE(EM_GETSEL, OnGetSelMsg)
  ON_MESSAGE(WM_SETFONT, OnSetFontMsg)
  ON_MESSAGE(WM_GETFONT, OnGetFontMsg)
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeaveMsg)
  ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgndMsg)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CODEdit::CODEdit() : m_pMeasure(new CMeasure(this)), m_pClipboard(new CClipboard(this)) {
  ODControlLogFont(&m_font);
  m_model.SetMeasure(m_pMeasure);
  m_model.SetClipboard(m_pClipboard);
  // The left margin grows with half the border: widths 0 and 1 give 2, width 3 gives 3. It is set
  // once here, and UpdateGeometry later passes it back unchanged.
  const int left = BorderWidth < 1 ? 2 : BorderWidth / 2 + 2;
  m_model.SetGeometry(0, 0, left);
  m_szPwdChar[0] = '*';
  m_szPwdChar[1] = 0;
  ApplySkin();
  // The window class has to exist before Create asks for "ODEDIT" by name.
  RegisterClass();
}

// The windows go first, because messages sent while they are destroyed can still reach handlers
// that use the font and the model. The measurer and clipboard, to which the model holds plain
// pointers, are deleted after that.
CODEdit::~CODEdit() {
  if (m_menu.m_hWnd) m_menu.DestroyWindow();
  if (m_hWnd) DestroyWindow();
  if (m_hFont) ::DeleteObject(m_hFont);
  delete m_pMeasure;
  delete m_pClipboard;
}

void CODEdit::RegisterClass() {
  WNDCLASSA wc;
  HINSTANCE inst = ::GetModuleHandleA(NULL);
  // Further controls in the same module find the class already registered and leave here.
  if (::GetClassInfoA(inst, "ODEDIT", &wc)) return;
  std::memset(&wc, 0, sizeof wc);
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;  // double clicks select all
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = inst;
  wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "ODEDIT";
  if (!::RegisterClassA(&wc)) AfxThrowResourceException();
}

// Creates the font on first use and keeps it until SetFont drops it, so the handle should be
// fetched again after a font change instead of being stored.
HFONT CODEdit::Font() {
  if (!m_hFont) m_hFont = ::CreateFontIndirectA(&m_font);
  return m_hFont;
}

void CODEdit::SetFont(const LOGFONT* font, BOOL redraw) {
  if (!font) return;
  m_font = *font;
  if (m_hFont) ::DeleteObject(m_hFont);
  m_hFont = NULL;
  if (redraw && m_hWnd) Invalidate(FALSE);
}

// Copies the skin values into this control, loads the images they call for and passes the results
// to the model. It runs at construction, at creation and on a theme change, so it must also work
// without a window, and it overwrites colours and labels set on the control in between.
void CODEdit::ApplySkin() {
  m_crDisableText = DisableTextColor;
  m_crText = TextColor;
  m_crBkgnd = BkgndColor;
  m_crDisableBkgnd = DisableBkgndColor;
  m_crSelText = SelTextColor;
  m_crSelBkgnd = SelBkgndColor;
  m_crBorder = BorderColor;
  m_nBorderWidth = BorderWidth;
  m_bUsePwdImg = UsePwdImg;
  m_nBkMode = BkMode;
  m_szPwdChar[0] = PwdChar[0] ? PwdChar[0] : '*';
  m_strBkImg = BkImg;
  m_strPwdImg = PwdImg;
  m_strMenuCut = MenuCut;
  m_strMenuCopy = MenuCopy;
  m_strMenuPaste = MenuPaste;
  m_strMenuClear = MenuClear;
  m_strMenuSelAll = MenuSelAll;
  SetBorderColor(m_crBorder, 0);
  const int widths[4] = {m_nBorderWidth, m_nBorderWidth, m_nBorderWidth, m_nBorderWidth};
  SetWidths(NULL, widths);
  // The password image is loaded only for a password edit, so m_dwStyle has to be up to date
  // before this point.
  if ((m_dwStyle & ES_PASSWORD) && m_bUsePwdImg)
    ODLoadSkinImage(m_strPwdImg, &m_pwdImage);
  else
    m_pwdImage.Reset();
  if (m_nBkMode == 1) {
    ODLoadSkinImage(m_strBkImg, &m_bkImage);
    m_bkImage.SetMode(1);
  } else {
    m_bkImage.Reset();
  }
  // Comes after the image loading because the model's cell width is derived from the image's size.
  SyncPassword();
  // Background mode 2 shows the parent's own picture behind the text, so the parent is asked to
  // repaint the part under the text area, given in its coordinates.
  if (m_nBkMode == 2 && m_hWnd && ::GetParent(m_hWnd)) {
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    ::MapWindowPoints(NULL, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&r), 2);
    r.left += m_nWidths[0];
    r.top += m_nWidths[1];
    r.right -= m_nWidths[2];
    r.bottom -= m_nWidths[3];
    ::InvalidateRect(::GetParent(m_hWnd), &r, TRUE);
  }
}

void CODEdit::SyncPassword() {
  int cell = 0;
  if (!m_pwdImage.IsLocked() && m_bUsePwdImg) {
    SIZE s;
    m_pwdImage.GetSize(&s);
    // One pixel for the caret, the spacing on both sides and the image: spacing 1 and an image 8
    // wide give 11. DrawPasswordImages uses the same sum, and the two must stay equal or clicks
    // and caret drift away from the images.
    cell = 1 + 2 * m_nImageSpacing + s.cx;
  }
  // The model's style constants have the same values as these three system styles, so the bits
  // pass through unchanged.
  m_model.SetStyle(m_dwStyle & (ES_PASSWORD | ES_READONLY | ES_NUMBER));
  m_model.SetPassword(m_szPwdChar[0], (m_dwStyle & ES_PASSWORD) ? cell : 0);
}

BOOL CODEdit::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                     CCreateContext* context) {
  ApplySkin();
  m_dwStyle = style | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP;
  SyncPassword();
  // WM_CREATE arrives inside this call, so OnCreateMsg has already run ApplySkin again, now with
  // the final style, when it returns.
  if (!CWnd::Create(className, windowName, m_dwStyle, rect, parent, id, context)) return FALSE;
  AfterCreate();
  return TRUE;
}

BOOL CODEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return Create("ODEDIT", NULL, style, rect, parent, id, NULL);
}

// Does the part of the setup that needs a finished window: the font search climbs the parent chain
// and the geometry reads the client size.
void CODEdit::AfterCreate() {
  PickFont();
  m_bkImage.SetMode(1);
  m_bkImage.SetHost(this, ODEDIT_TIMER_BKIMG, 1);
  m_pwdImage.SetHost(this, ODEDIT_TIMER_PWDIMG, 1);
  // The frame is painted inside the client area by DrawFrame, so the system's border style is
  // taken off.
  ModifyStyle(WS_BORDER, 0);
  SetCtrlProps(m_hWnd, "ODEdit", 0x1001);
  UpdateGeometry();
}

LRESULT CODEdit::OnCreateMsg(WPARAM, LPARAM lParam) {
  const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  // Set before ApplySkin, which looks at ES_PASSWORD to decide whether the password image is
  // needed.
  m_dwStyle = cs->style | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
  ApplySkin();
  if (Default() == -1) return -1;
  m_bkImage.SetMode(1);
  m_bkImage.SetHost(this, ODEDIT_TIMER_BKIMG, 1);
  m_pwdImage.SetHost(this, ODEDIT_TIMER_PWDIMG, 1);
  SetCtrlProps(m_hWnd, "ODEdit", 0x1001);
  return 0;
}

// Looks for a font in three places: the nearest enclosing dialog, the direct parent, then the
// system's icon title font. If none answers, the font from the constructor stays. Only the
// description is copied, so the found handle remains its owner's.
void CODEdit::PickFont() {
  HFONT font = NULL;
  for (HWND w = ::GetParent(m_hWnd); w; w = ::GetParent(w)) {
    char cls[16] = "";
    ::GetClassNameA(w, cls, sizeof cls);
    if (std::strcmp(cls, "#32770") == 0) {
      font = reinterpret_cast<HFONT>(::SendMessageA(w, WM_GETFONT, 0, 0));
      break;
    }
    // The climb ends at the first window that is not a child, since GetParent would go on to the
    // owner of a popup. The class test above comes first so that a popup dialog is still
    // recognised.
    if (!(::GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  if (!font && ::GetParent(m_hWnd)) font = reinterpret_cast<HFONT>(::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
  LOGFONT lf;
  if (font && ::GetObjectA(font, sizeof lf, &lf)) {
    SetFont(&lf, TRUE);
    return;
  }
  if (::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) SetFont(&lf, TRUE);
}

// The client rectangle less the four widths, in the order left, top, right, bottom. Painting, hit
// testing and the cursor shape share this rectangle.
void CODEdit::GetTextArea(RECT* out) {
  ::GetClientRect(m_hWnd, out);
  out->left += m_nWidths[0];
  out->top += m_nWidths[1];
  out->right -= m_nWidths[2];
  out->bottom -= m_nWidths[3];
}

// The message map has no WM_SIZE entry, so the model learns of a new size only here. Call it
// before a model operation that scrolls, or the caret is kept in view against an old width.
void CODEdit::UpdateGeometry() {
  if (!m_hWnd) return;
  RECT client, area;
  ::GetClientRect(m_hWnd, &client);
  GetTextArea(&area);
  m_model.SetGeometry(area.right - area.left, client.right - client.left, m_model.LeftMargin());
}

// Puts this control in the place of an existing dialog item, with its rectangle and id. The new
// window is placed right behind the old one in the Z order, which is also the dialog's tab order,
// and the old one is destroyed last; if creation fails it stays as it was.
BOOL CODEdit::CreateFromDlgItem(DWORD style, UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  HWND old = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
  if (!old) return FALSE;
  RECT r;
  ::GetWindowRect(old, &r);
  ::MapWindowPoints(NULL, parent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  if (!Create("ODEDIT", NULL, style, r, parent, id, NULL)) return FALSE;
  ::SetWindowPos(m_hWnd, old, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  ::DestroyWindow(old);
  return TRUE;
}

BOOL CODEdit::ReplaceWindow(HWND hwnd) {
  if (!::IsWindow(hwnd)) return FALSE;
  return CreateFromDlgItem(static_cast<DWORD>(::GetWindowLongA(hwnd, GWL_STYLE)),
                           static_cast<UINT>(::GetDlgCtrlID(hwnd)), CWnd::FromHandle(::GetParent(hwnd)));
}

// Posted, not sent, so the parent handles the change after the current message is finished and
// cannot re-enter the model halfway through it.
void CODEdit::NotifyChange() {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : NULL;
  if (parent)
    ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), EN_CHANGE),
                   reinterpret_cast<LPARAM>(m_hWnd));
}

// Posts the notifications the model owes and repaints.
void CODEdit::Changed(bool redraw) {
  for (int n = m_model.TakeNotifications(); n > 0; --n) NotifyChange();
  if (redraw && m_hWnd) Invalidate(FALSE);
}

// Does nothing before the window exists. The caret's scroll position depends on the client width,
// hence the geometry first; notifications still owed are thrown away, so setting text from code
// stays silent.
void CODEdit::SetText(LPCSTR text) {
  if (!text || !m_hWnd) return;
  UpdateGeometry();
  m_model.SetText(text);
  m_model.TakeNotifications();
  Invalidate(FALSE);
}

// Takes the model's inclusive end and ignores the third argument.
BOOL CODEdit::SetSel(int start, int end, int) {
  UpdateGeometry();
  m_model.SetSel(start, end);
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

int CODEdit::GetSelText(CString& out) const {
  const std::string s = m_model.SelText();
  out = s.c_str();
  return static_cast<int>(s.size());
}

void CODEdit::DeleteSelection() {
  m_model.DeleteSelection();
  if (m_hWnd) Invalidate(FALSE);
}

void CODEdit::Copy() { m_model.Copy(); }

void CODEdit::Cut() {
  m_model.Cut();
  Changed(true);
}

void CODEdit::Paste() {
  UpdateGeometry();
  m_model.Paste();
  Changed(true);
}

int CODEdit::CharFromPos(POINT* pt) {
  RECT area;
  GetTextArea(&area);
  // The model counts x from the text area's left edge, so the border width is taken off the client
  // coordinate.
  return m_model.CharFromPos(pt->x - area.left);
}

LRESULT CODEdit::OnCharMsg(WPARAM wParam, LPARAM) {
  UpdateGeometry();
  // One byte per message: a two-byte character arrives as two WM_CHAR messages and is complete
  // after the second.
  if (m_model.Char(static_cast<unsigned char>(wParam))) Changed(true);
  return Default();
}

LRESULT CODEdit::OnKeyDownMsg(WPARAM wParam, LPARAM) {
  // The modifier states as the key was pressed (the message's own state,
  // not the keyboard's by the time the message is read).
  const bool shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  UpdateGeometry();
  // Remembered so that a key without visible effect, such as Ctrl+C, causes no repaint.
  const std::string before = m_model.Text();
  const int caret = m_model.Caret(), start = m_model.SelStart(), len = m_model.SelLength();
  m_model.KeyDown(static_cast<int>(wParam), shift, ctrl);
  const bool moved = m_model.Text() != before || m_model.Caret() != caret || m_model.SelStart() != start ||
                     m_model.SelLength() != len;
  Changed(moved);
  return Default();
}

LRESULT CODEdit::OnLButtonDownMsg(WPARAM, LPARAM lParam) {
  // The casts to short keep the sign: with the mouse captured, 5 pixels left of the window arrives
  // as 65531 and must become -5.
  POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  RECT area;
  GetTextArea(&area);
  UpdateGeometry();
  ::SetFocus(m_hWnd);
  ::SetCapture(m_hWnd);
  if (m_model.MouseDown(pt.x - area.left)) Invalidate(FALSE);
  return 0;
}

LRESULT CODEdit::OnMouseMoveMsg(WPARAM, LPARAM lParam) {
  if (!m_model.Dragging()) return Default();
  POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  RECT area;
  GetTextArea(&area);
  // Positions beyond the text area are passed on as they are, because the model scrolls when x is
  // negative or past the area's width.
  if (m_model.MouseMove(pt.x - area.left)) Invalidate(FALSE);
  return 0;
}

LRESULT CODEdit::OnLButtonUpMsg(WPARAM, LPARAM) {
  m_model.MouseUp();
  // The capture is released only when this window holds it, so another window's capture is left
  // alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  return 0;
}

// With CS_DBLCLKS the second press comes as this message instead of WM_LBUTTONDOWN, so no new drag
// starts and the selection stays.
LRESULT CODEdit::OnLButtonDblClkMsg(WPARAM, LPARAM) {
  UpdateGeometry();
  SelectAll();
  return 0;
}

LRESULT CODEdit::OnSetFocusMsg(WPARAM, LPARAM) {
  m_bFocused = 1;
  m_model.SetCaretOn(true);
  Invalidate(FALSE);
  // The caret is painted by the control, so its blinking comes from this timer: OnTimerMsg flips
  // the flag every 500 ms and repaints. OnKillFocusMsg stops it.
  SetTimer(ODEDIT_TIMER_CARET, 500, NULL);
  return Default();
}

LRESULT CODEdit::OnKillFocusMsg(WPARAM, LPARAM) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bFocused = 0;
  KillTimer(ODEDIT_TIMER_CARET);
  Invalidate(FALSE);
  return Default();
}

LRESULT CODEdit::OnTimerMsg(WPARAM wParam, LPARAM) {
  switch (wParam) {
    case ODEDIT_TIMER_CARET:
      m_model.SetCaretOn(!m_model.CaretOn());
      Invalidate(FALSE);
      break;
    case ODEDIT_TIMER_PWDIMG:
      m_pwdImage.Tick();
      Invalidate(FALSE);
      break;
    case ODEDIT_TIMER_BKIMG:
      m_bkImage.Tick();
      Invalidate(FALSE);
      break;
    default:
      return Default();
  }
  return 0;
}

LRESULT CODEdit::OnSetCursorMsg(WPARAM, LPARAM) {
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(m_hWnd, &pt);
  RECT area;
  GetTextArea(&area);
  // The I-beam shows over the text area only; over the border the default handling uses the
  // class's arrow.
  if (::PtInRect(&area, pt)) {
    ::SetCursor(::LoadCursor(NULL, IDC_IBEAM));
    return TRUE;
  }
  return Default();
}

// Without these codes a dialog would use the arrow keys to move between controls. Tab and Enter
// are not asked for and stay with the dialog.
LRESULT CODEdit::OnGetDlgCodeMsg(WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT CODEdit::OnEnableMsg(WPARAM, LPARAM) {
  // Enabling and disabling both drop the selection.
  m_model.SetSel(-1, -1);
  if (m_hWnd) Invalidate(FALSE);
  return Default();
}

LRESULT CODEdit::OnGetTextMsg(WPARAM wParam, LPARAM lParam) {
  if ((m_dwStyle & ES_PASSWORD) || !lParam || wParam == 0) return 0;
  lstrcpynA(reinterpret_cast<char*>(lParam), m_model.Text().c_str(), static_cast<int>(wParam));
  // Returns the bytes copied without the terminating zero, as WM_GETTEXT callers expect: 10 bytes
  // of text and a buffer of 5 give 4.
  const int len = m_model.Length(), room = static_cast<int>(wParam) - 1;
  return len < room ? len : room;
}

LRESULT CODEdit::OnGetTextLengthMsg(WPARAM, LPARAM) {
  if (m_dwStyle & ES_PASSWORD) return 0;
  return m_model.Length();
}

LRESULT CODEdit::OnSetTextMsg(WPARAM, LPARAM lParam) {
  if (m_dwStyle & ES_PASSWORD) return FALSE;
  const char* text = reinterpret_cast<const char*>(lParam);
  // A null pointer means empty text in this message, while SetText ignores null, so it is replaced
  // first.
  SetText(text ? text : "");
  return TRUE;
}

LRESULT CODEdit::OnCutMsg(WPARAM, LPARAM) {
  Cut();
  return 0;
}
LRESULT CODEdit::OnCopyMsg(WPARAM, LPARAM) {
  Copy();
  return 0;
}
LRESULT CODEdit::OnPasteMsg(WPARAM, LPARAM) {
  Paste();
  return 0;
}
LRESULT CODEdit::OnClearMsg(WPARAM, LPARAM) {
  m_model.Clear();
  Invalidate(FALSE);
  return 0;
}

// EM_SETSEL and EM_GETSEL as a plain edit's callers send them (wParam
// start, lParam end exclusive; -1 the end).
LRESULT CODEdit::OnSetSelMsg(WPARAM wParam, LPARAM lParam) {
  const int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
  if (start < 0) {
    SetSel(-1, -1);
  } else if (end < 0 || end > m_model.Length()) {
    SetSel(start, -1);
  } else if (end > start) {
    // Turns the exclusive end into the inclusive one SetSel takes: 1 and 4 become 1 and 3, three
    // bytes. An end equal to or before the start clears the selection instead.
    SetSel(start, end - 1);
  } else {
    SetSel(-1, -1);
  }
  return 0;
}

LRESULT CODEdit::OnGetSelMsg(WPARAM wParam, LPARAM lParam) {
  // Without a selection both ends report the caret. With one, the start is already the lower
  // index, so the length's sign is dropped to get the exclusive end.
  int start = m_model.Caret(), end = m_model.Caret();
  if (m_model.HasSel()) {
    start = m_model.SelStart();
    end = start + (m_model.SelLength() < 0 ? -m_model.SelLength() : m_model.SelLength());
  }
  if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
  if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
  // The packed result holds only 16 bits for each end; the two pointers receive the full values.
  return MAKELRESULT(start, end);
}

// WM_SETFONT and WM_GETFONT as a plain edit's callers send them.
LRESULT CODEdit::OnSetFontMsg(WPARAM wParam, LPARAM lParam) {
  LOGFONT lf;
  // Copies the font's description and builds its own handle from it, so the caller may delete the
  // font it passed.
  if (wParam && ::GetObjectA(reinterpret_cast<HFONT>(wParam), sizeof lf, &lf)) SetFont(&lf, LOWORD(lParam));
  return 0;
}

LRESULT CODEdit::OnGetFontMsg(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(Font()); }

LRESULT CODEdit::OnContextMenuMsg(WPARAM, LPARAM lParam) {
  int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  if (x == -1 && y == -1) {  // from the keyboard: under the control's corner
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    x = r.left;
    y = r.bottom;
  }
  // The menu is built anew each time, so its labels follow the current skin.
  if (m_menu.m_hWnd) m_menu.DestroyWindow();
  if (!m_menu.Create(this, 1, FALSE)) return 0;
  const CString none;
  m_menu.AppendItem(m_strMenuCut, ODEDIT_CMD_CUT, none, TRUE, 0);
  m_menu.AppendItem(m_strMenuCopy, ODEDIT_CMD_COPY, none, TRUE, 0);
  m_menu.AppendItem(m_strMenuPaste, ODEDIT_CMD_PASTE, none, TRUE, 0);
  m_menu.AppendItem(m_strMenuClear, ODEDIT_CMD_CLEAR, none, TRUE, 0);
  m_menu.AppendItem(none, 0, none, TRUE, 0);
  m_menu.AppendItem(m_strMenuSelAll, ODEDIT_CMD_SELALL, none, TRUE, 0);
  m_menu.TrackPopup(0, x, y, this);
  return 0;
}

// Carries out the commands whose ids OnContextMenuMsg puts into the menu. It takes the focus back
// afterwards so that typing can go on, and answers TRUE for unknown ids too.
BOOL CODEdit::OnCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case ODEDIT_CMD_CUT:
      Cut();
      break;
    case ODEDIT_CMD_COPY:
      Copy();
      break;
    case ODEDIT_CMD_PASTE:
      Paste();
      break;
    case ODEDIT_CMD_CLEAR:
      m_model.Clear();
      Invalidate(FALSE);
      break;
    case ODEDIT_CMD_SELALL:
      SelectAll();
      break;
    default:
      break;
  }
  if (m_hWnd) ::SetFocus(m_hWnd);
  return TRUE;
}

LRESULT CODEdit::OnMouseLeaveMsg(WPARAM, LPARAM) { return 0; }
// Claims the background as erased, because OnPaint draws it itself and a separate erase would
// flicker.
LRESULT CODEdit::OnEraseBkgndMsg(WPARAM, LPARAM) { return TRUE; }

BOOL CODEdit::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }

LRESULT CODEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The second test matters while the message number is 0: WM_NULL is also 0 and would otherwise
  // reload the skin.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg) {
    ApplySkin();
    if (m_hWnd) Invalidate(FALSE);
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CODEdit::OnPaint() {
  CPaintDC paint(this);
  RECT client, area;
  GetClientRect(&client);
  GetTextArea(&area);
  UpdateGeometry();
  // The drawing goes through this DC in a fixed order: background, content, then the frame on top,
  // where it covers what reaches into the border.
  CODMemDCEx dc(&paint, &client, FALSE);
  DrawBkgnd(&dc, &area);
  DrawContent(&dc, &area);
  DrawFrame(&dc, &client);
}

void CODEdit::DrawFrame(CDC* dc, const RECT* client) { CODSkinFrame::Draw(dc, client, 0); }

void CODEdit::DrawBkgnd(CDC* dc, const RECT* area) {
  const BOOL enabled = ::IsWindowEnabled(m_hWnd);
  HWND parent = ::GetParent(m_hWnd);
  if (m_nBkMode == 2 && parent) {
    // The parent's picture is read at the text area's place in parent coordinates, so it continues
    // under the control without a shift.
    POINT from = {area->left, area->top};
    ::MapWindowPoints(m_hWnd, parent, &from, 1);
    CClientDC parentDC(CWnd::FromHandle(parent));
    m_snapshot.Draw(dc, &parentDC, area, &from);
    return;
  }
  // When the image cannot be used, drawing falls through to the plain fill, as does mode 2 without
  // a parent.
  if (m_nBkMode == 1 && !m_bkImage.IsLocked()) {
    m_bkImage.Draw(dc, area, enabled ? 0 : 1);
    return;
  }
  HBRUSH brush = ::CreateSolidBrush(enabled ? m_crBkgnd : m_crDisableBkgnd);
  ::FillRect(dc->m_hDC, area, brush);
  ::DeleteObject(brush);
}

void CODEdit::DrawContent(CDC* dc, const RECT* area) {
  // The same conditions give the model its cell width in SyncPassword. Change them together, or
  // the model measures characters while images are drawn.
  if ((m_dwStyle & ES_PASSWORD) && m_bUsePwdImg && !m_pwdImage.IsLocked())
    DrawPasswordImages(dc, area);
  else
    DrawText(dc, area);
}

// The inverting one-pixel caret line.
static void DrawCaretLine(HDC dc, int x, int y, int h) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  // Inverting keeps the line visible on light and dark backgrounds alike, and the pen's colour has
  // no influence.
  const int oldRop = ::SetROP2(dc, R2_NOT);
  ::MoveToEx(dc, x, y, NULL);
  ::LineTo(dc, x, y + h);
  ::SetROP2(dc, oldRop);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void CODEdit::DrawText(CDC* cdc, const RECT* area) {
  HDC dc = cdc->m_hDC;
  const BOOL enabled = ::IsWindowEnabled(m_hWnd);
  ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = ::SetTextColor(dc, enabled ? m_crText : m_crDisableText);
  HGDIOBJ oldFont = ::SelectObject(dc, Font());
  TEXTMETRICA tm;
  ::GetTextMetricsA(dc, &tm);
  const int h = tm.tmHeight;
  // Scrolling only moves the starting point: left 1, margin 2 and offset 30 start the text at -27,
  // and the clip region cuts off what lies outside the area.
  const int x0 = area->left + m_model.LeftMargin() - m_model.Offset();
  const int y = area->top + (area->bottom - area->top - h) / 2;
  const std::string shown = m_model.Shown();
  const int len = static_cast<int>(shown.size());
  HRGN clip = ::CreateRectRgnIndirect(area);
  ::SelectClipRgn(dc, clip);
  if (!m_model.HasSel()) {
    ::TextOutA(dc, x0, y, shown.c_str(), len);
  } else {
    // Draws three runs side by side, each placed by the measured width before it. In "abcdef" with
    // start 2 and length 2 or -2 these are "ab", "cd" in the selection colours, and "ef".
    int s = m_model.SelStart(), n = m_model.SelLength() < 0 ? -m_model.SelLength() : m_model.SelLength();
    if (s > len) s = len;
    if (s + n > len) n = len - s;
    SIZE w1 = {0, 0}, w2 = {0, 0};
    ::TextOutA(dc, x0, y, shown.c_str(), s);
    ::GetTextExtentPoint32A(dc, shown.c_str(), s, &w1);
    ::SetBkColor(dc, m_crSelBkgnd);
    ::SetTextColor(dc, m_crSelText);
    ::SetBkMode(dc, OPAQUE);
    ::TextOutA(dc, x0 + w1.cx, y, shown.c_str() + s, n);
    ::GetTextExtentPoint32A(dc, shown.c_str() + s, n, &w2);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, enabled ? m_crText : m_crDisableText);
    ::TextOutA(dc, x0 + w1.cx + w2.cx, y, shown.c_str() + s + n, len - s - n);
  }
  if (m_bFocused && m_model.CaretOn()) DrawCaretLine(dc, area->left + m_model.CaretDrawX(), y, h);
  ::SelectClipRgn(dc, NULL);
  ::DeleteObject(clip);
  ::SelectObject(dc, oldFont);
  ::SetTextColor(dc, oldColor);
}

void CODEdit::DrawPasswordImages(CDC* cdc, const RECT* area) {
  HDC dc = cdc->m_hDC;
  SIZE s;
  m_pwdImage.GetSize(&s);
  const int m = m_nImageSpacing, c = 1, cell = c + 2 * m + s.cx;
  const int x0 = area->left + m_model.LeftMargin() - m_model.Offset();
  const int top = area->top + (area->bottom - area->top - s.cy) / 2 - 2 * m, bottom = top + s.cy + 4 * m;
  auto drawCell = [&](int i) {
    // With spacing 1 and an image 8 wide the cell is 11, and the first image fills x0 + 2 to x0 +
    // 10. The vertical terms cancel out in the same way and leave the image's own height.
    RECT r = {x0 + i * cell + c + m, top + 2 * m, x0 + (i + 1) * cell - m, bottom - 2 * m};
    m_pwdImage.Draw(cdc, &r, 0);
  };
  for (int i = 0; i < m_model.Length(); ++i) drawCell(i);
  if (m_model.HasSel()) {
    const int st = m_model.SelStart(), n = m_model.SelLength() < 0 ? -m_model.SelLength() : m_model.SelLength();
    RECT r = {x0 + st * cell, top, x0 + (st + n) * cell, bottom};
    HBRUSH brush = ::CreateSolidBrush(m_crSelBkgnd);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
    // The selection's fill has covered these images, so they are drawn again on top of it.
    for (int i = st; i < st + n && i < m_model.Length(); ++i) drawCell(i);
  }
  if (m_bFocused && m_model.CaretOn()) {
    // The font is needed only for the caret's height, which thus matches the one in a text edit.
    HGDIOBJ oldFont = ::SelectObject(dc, Font());
    TEXTMETRICA tm;
    ::GetTextMetricsA(dc, &tm);
    ::SelectObject(dc, oldFont);
    DrawCaretLine(dc, x0 + m_model.Caret() * cell, area->top + (area->bottom - area->top - tm.tmHeight) / 2,
                  tm.tmHeight);
  }
}
