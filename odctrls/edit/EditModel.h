// The single-line edit control's text model, free of any window: code page
// 936 bytes, caret, selection (start, anchor and signed length), the keys,
// typing, clipboard commands, the change test, hit testing and horizontal
// scrolling. Widths come from a measurer, the clipboard from an interface,
// so the window class only forwards its messages.
#pragma once

#include <string>

// Pixel widths of byte runs in the control's font.
class IEditMeasure {
 public:
  virtual ~IEditMeasure() {}
  virtual int TextWidth(const char* text, int len) = 0;
};

class IEditClipboard {
 public:
  virtual ~IEditClipboard() {}
  // Puts a non-empty text as CF_TEXT; false when the clipboard refused.
  virtual bool PutText(const std::string& text) = 0;
  // The clipboard's text up to its first zero byte; empty when none.
  virtual std::string GetText() = 0;
};

enum : unsigned {
  EDIT_PASSWORD = 0x20,
  EDIT_READONLY = 0x800,
  EDIT_NUMBER = 0x2000,
};

// Virtual keys the model knows (the system's values).
enum : int {
  EDIT_VK_BACK = 0x08,
  EDIT_VK_END = 0x23,
  EDIT_VK_HOME = 0x24,
  EDIT_VK_LEFT = 0x25,
  EDIT_VK_UP = 0x26,
  EDIT_VK_RIGHT = 0x27,
  EDIT_VK_DOWN = 0x28,
  EDIT_VK_INSERT = 0x2D,
  EDIT_VK_DELETE = 0x2E,
};

class CEditModel {
 public:
  CEditModel() {}

  void SetMeasure(IEditMeasure* m) { m_measure = m; }
  void SetClipboard(IEditClipboard* c) { m_clipboard = c; }
  void SetStyle(unsigned style) { m_style = style; }
  unsigned Style() const { return m_style; }
  bool IsPassword() const { return (m_style & EDIT_PASSWORD) != 0; }
  bool IsReadOnly() const { return (m_style & EDIT_READONLY) != 0; }
  // The password character (its first byte) and, when the password images
  // hold frames, their cell width (0: characters are shown).
  void SetPassword(char ch, int imageCell) {
    m_pwdChar = ch ? ch : '*';
    m_pwdCell = imageCell;
  }
  char PasswordChar() const { return m_pwdChar; }
  int PasswordCell() const { return m_pwdCell; }
  // Text area width, client width and left margin in pixels.
  void SetGeometry(int areaWidth, int clientWidth, int leftMargin) {
    m_areaWidth = areaWidth;
    m_clientWidth = clientWidth;
    m_leftMargin = leftMargin;
  }
  int LeftMargin() const { return m_leftMargin; }
  void SetNotify(bool on) { m_notify = on; }

  const std::string& Text() const { return m_text; }
  int Length() const { return static_cast<int>(m_text.size()); }
  int Caret() const { return m_caret; }
  int SelStart() const { return m_selStart; }
  int Anchor() const { return m_anchor; }
  int SelLength() const { return m_selLen; }
  bool HasSel() const { return m_selStart >= 0 && m_selLen != 0; }
  int Offset() const { return m_offset; }
  bool CaretOn() const { return m_caretOn; }
  void SetCaretOn(bool on) { m_caretOn = on; }
  bool Dragging() const { return m_dragging; }

  // EN_CHANGE notifications owed since the last call; the window posts them.
  int TakeNotifications() {
    int n = m_pending;
    m_pending = 0;
    return n;
  }

  // Replaces the text (trims CR and LF runs at both ends), caret at the end,
  // no selection; no notification.
  void SetText(const char* text);
  // Inclusive end; -1 for the end of the text; start -1 clears. A start at
  // or beyond the text does nothing.
  void SetSel(int start, int end);
  void SelectAll() { SetSel(0, -1); }
  std::string SelText() const;
  void DeleteSelection();
  void Copy();
  void Cut();
  void Paste();
  // WM_CLEAR and the menu's delete: nothing in a read-only edit.
  void Clear();

  // WM_CHAR: true when the byte was taken.
  bool Char(unsigned char ch);
  // WM_KEYDOWN with the modifier states.
  void KeyDown(int key, bool shift, bool ctrl);

  // The byte index under x (relative to the text area's left edge).
  int CharFromPos(int x);
  // Mouse selection: press, drag and release (x as for CharFromPos).
  // MouseDown and MouseMove answer whether the look changed.
  bool MouseDown(int x);
  bool MouseMove(int x);
  void MouseUp() { m_dragging = false; }

  // The shown string: the text, or its password characters.
  std::string Shown() const;
  // Width of the first n bytes as shown.
  int ShownWidth(int n);
  // Caret x in the text's own coordinates (before the offset): the width
  // before the caret, the left margin, the caret width and 1.
  int CaretX();
  // The caret's left edge in the text area (what drawing uses).
  int CaretDrawX() { return m_leftMargin - m_offset + ShownWidth(m_caret); }
  void ScrollRight();
  void ScrollLeft();

  // Character steps within [0, length] (a lone lead byte counts alone).
  int NextBoundary(int pos) const;
  int PrevBoundary(int pos) const;
  // Whether index is the second byte of a two-byte character.
  bool IsTrailByte(int index) const;

 private:
  void ClearSel() {
    m_selStart = -1;
    m_anchor = -1;
    m_selLen = 0;
  }
  void Insert(const std::string& bytes);
  void Notify() {
    if (m_notify) ++m_pending;
  }
  void ShiftMove(int to, bool shift);

  IEditMeasure* m_measure = nullptr;
  IEditClipboard* m_clipboard = nullptr;
  unsigned m_style = 0;
  std::string m_text;
  int m_caret = 0;
  int m_selStart = -1;
  int m_anchor = -1;
  int m_selLen = 0;
  int m_offset = 0;
  int m_leftMargin = 2;
  int m_areaWidth = 0;
  int m_clientWidth = 0;
  char m_pwdChar = '*';
  int m_pwdCell = 0;
  bool m_caretOn = true;
  bool m_notify = true;
  bool m_dragging = false;
  int m_dragOrigin = 0;
  int m_pending = 0;
};
