/*
 * Edits one line of code page 936 text held as bytes, with the caret and selection as byte indexes
 * and the scroll offset in pixels. Keys, typed bytes, clipboard commands and mouse positions
 * change these fields directly, and ScrollLeft or ScrollRight bring the caret back into view. A
 * selection is its lower index m_selStart plus a signed m_selLen, negative when the caret lies
 * before m_anchor. Widths rest on the measurer and on SetGeometry, so both must be current before
 * a call that scrolls or hit-tests. Text changes are only counted here, and the owner collects
 * them with TakeNotifications.
 */
#include "odctrls/edit/EditModel.h"

#include <cctype>
#include <cstdlib>

#include "base/GbkText.h"

static const int EDIT_CARET_WIDTH = 1;

// Walks from the start of the text because a second byte cannot be told from a first byte on its
// own. A position inside a character gives that character's end: with a two-byte character at 0,
// both 0 and 1 return 2.
int CEditModel::NextBoundary(int pos) const {
  const int len = Length();
  if (pos >= len) return len;
  if (pos < 0) return 0;
  int at = 0;
  while (at <= pos) {
    const int step = static_cast<int>(GbkCharSize(m_text.data() + at, static_cast<size_t>(len - at)));
    if (at + step > pos) return at + step;
    at += step;
  }
  return at;
}

// Gives the start of the last character that begins before pos. With one letter followed by a
// two-byte character, 3 and 2 both return 1, so a step back takes the pair as a whole.
int CEditModel::PrevBoundary(int pos) const {
  if (pos <= 0) return 0;
  const int len = Length();
  if (pos > len) pos = len;
  int at = 0, last = 0;
  while (at < pos) {
    last = at;
    at += static_cast<int>(GbkCharSize(m_text.data() + at, static_cast<size_t>(len - at)));
  }
  return last;
}

bool CEditModel::IsTrailByte(int index) const {
  if (index <= 0 || index >= Length()) return false;
  return PrevBoundary(index) != index && NextBoundary(PrevBoundary(index)) > index;
}

void CEditModel::SetText(const char* text) {
  if (!text) return;
  ClearSel();
  m_text = text;
  size_t end = m_text.size();
  while (end && m_text[end - 1] == '\r') --end;
  while (end && m_text[end - 1] == '\n') --end;
  m_text.resize(end);
  size_t begin = 0;
  while (begin < m_text.size() && m_text[begin] == '\r') ++begin;
  while (begin < m_text.size() && m_text[begin] == '\n') ++begin;
  m_text.erase(0, begin);
  m_caret = Length();
  // The old offset may not suit the new text, so it is worked out again; a caret that fits in the
  // client width resets it to 0.
  const int x = CaretX();
  if (x - m_offset > m_clientWidth) m_offset = x - m_clientWidth;
  if (x - m_offset < m_leftMargin) m_offset = x - m_leftMargin;
  if (x < m_clientWidth) m_offset = 0;
}

void CEditModel::SetSel(int start, int end) {
  const int len = Length();
  if (start < 0) {
    m_selStart = -1;
    m_selLen = 0;
    return;
  }
  if (start >= len) return;
  m_selStart = start;
  // The end is inclusive: in "hello", SetSel(1, 3) selects 3 bytes and leaves the caret at 4.
  if (end >= start) {
    m_selLen = end - start + 1;
    if (m_selLen > len - start) m_selLen = len - start;
  } else if (end == -1) {
    m_selLen = len - start;
  }
  if (m_selLen < -start) m_selLen = -start;
  if (m_selLen > len - start) m_selLen = len - start;
  if (!HasSel()) return;
  m_anchor = start;
  const int old = m_caret;
  m_caret = start + std::abs(m_selLen);
  if (m_caret > len) m_caret = len;
  if (m_caret >= old)
    ScrollRight();
  else
    ScrollLeft();
}

std::string CEditModel::SelText() const {
  if (!HasSel()) return std::string();
  int n = std::abs(m_selLen);
  if (m_selStart >= Length()) return std::string();
  if (m_selStart + n > Length()) n = Length() - m_selStart;
  return m_text.substr(static_cast<size_t>(m_selStart), static_cast<size_t>(n));
}

// Raises no notification itself. Without a selection it still drops the anchor and brings the
// caret into view.
void CEditModel::DeleteSelection() {
  if (HasSel() && m_selStart < Length()) {
    int n = std::abs(m_selLen);
    if (m_selStart + n > Length()) n = Length() - m_selStart;
    m_text.erase(static_cast<size_t>(m_selStart), static_cast<size_t>(n));
    m_caret = m_selStart;
  }
  if (m_caret > Length()) m_caret = Length();
  ClearSel();
  ScrollLeft();
}

void CEditModel::Copy() {
  if (IsPassword() || !m_clipboard) return;
  const std::string sel = SelText();
  if (!sel.empty()) m_clipboard->PutText(sel);
}

void CEditModel::Cut() {
  if (IsPassword() || IsReadOnly()) return;
  const std::string sel = SelText();
  if (sel.empty()) return;
  if (m_clipboard) m_clipboard->PutText(sel);
  DeleteSelection();
  Notify();
}

// The caret is the insertion point, so callers delete the selection first. It must lie between 0
// and Length(), or std::string::insert throws.
void CEditModel::Insert(const std::string& bytes) {
  m_text.insert(static_cast<size_t>(m_caret), bytes);
  m_caret += static_cast<int>(bytes.size());
  ScrollRight();
}

void CEditModel::Paste() {
  if (!m_clipboard || IsPassword() || IsReadOnly()) return;
  std::string text = m_clipboard->GetText();
  const size_t zero = text.find('\0');
  if (zero != std::string::npos) text.resize(zero);
  if (text.empty()) return;
  // Kept to see whether the paste changed anything: "ab" pasted over a selected "ab" owes no
  // notification.
  const std::string before = m_text;
  DeleteSelection();
  Insert(text);
  if (m_text != before) Notify();
}

void CEditModel::Clear() {
  if (IsReadOnly()) return;
  DeleteSelection();
}

bool CEditModel::Char(unsigned char ch) {
  if (ch == 13 || IsReadOnly()) return false;
  if ((m_style & EDIT_NUMBER) && !((ch >= '0' && ch <= '9') || ch == '-')) return false;
  // Control codes such as backspace also arrive as characters and are refused here; KeyDown
  // handles that key. Bytes from 129 up pass untested because a two-byte character comes in as two
  // calls.
  if (ch < 129 && !std::isprint(ch)) return false;
  DeleteSelection();
  m_caretOn = true;
  Insert(std::string(1, static_cast<char>(ch)));
  Notify();
  return true;
}

void CEditModel::ShiftMove(int to, bool shift) {
  if (shift) {
    if (m_anchor < 0) m_anchor = m_caret;
    // The length grows by the signed step, so m_caret must still hold the old place here. From
    // caret 3, Shift+Left to 2 gives anchor 3, length -1 and start 2; Shift+Right then brings the
    // length back to 0.
    m_selLen += to - m_caret;
  } else {
    m_anchor = -1;
    m_selLen = 0;
  }
  m_selStart = m_anchor < 0 ? -1 : m_anchor + (m_selLen < 0 ? m_selLen : 0);
  m_caret = to;
  m_caretOn = true;
}

void CEditModel::KeyDown(int key, bool shift, bool ctrl) {
  const std::string before = m_text;
  const bool ro = IsReadOnly();
  const int len = Length();
  switch (key) {
    case EDIT_VK_BACK:
      if (ro) break;
      if (HasSel()) {
        DeleteSelection();
      } else if (m_caret > 0) {
        const int from = PrevBoundary(m_caret);
        m_text.erase(static_cast<size_t>(from), static_cast<size_t>(m_caret - from));
        m_caret = from;
        ClearSel();
      }
      m_caretOn = true;
      ScrollLeft();
      break;
    case EDIT_VK_DELETE:
      if (ro) break;
      if (shift) {
        Cut();
      } else if (HasSel()) {
        DeleteSelection();
      } else if (m_caret < len) {
        const int to = NextBoundary(m_caret);
        m_text.erase(static_cast<size_t>(m_caret), static_cast<size_t>(to - m_caret));
      }
      break;
    case EDIT_VK_HOME:
      if (shift) {
        if (m_anchor < 0) m_anchor = m_caret;
        m_selStart = 0;
        // Negative because the caret ends up before the anchor: anchor 3 gives start 0 and length
        // -3.
        m_selLen = -m_anchor;
      } else {
        ClearSel();
      }
      m_caret = 0;
      m_caretOn = true;
      ScrollLeft();
      break;
    case EDIT_VK_END:
      if (shift) {
        if (m_anchor < 0) m_anchor = m_caret;
        m_selStart = m_anchor;
        m_selLen = len - m_anchor;
      } else {
        ClearSel();
      }
      m_caret = len;
      m_caretOn = true;
      ScrollRight();
      break;
    case EDIT_VK_LEFT:
    case EDIT_VK_UP:
      if (m_caret > 0) {
        ShiftMove(PrevBoundary(m_caret), shift);
        ScrollLeft();
      } else if (!shift) {
        ClearSel();
      }
      break;
    case EDIT_VK_RIGHT:
    case EDIT_VK_DOWN:
      if (m_caret < len) {
        ShiftMove(NextBoundary(m_caret), shift);
        ScrollRight();
      } else if (!shift) {
        ClearSel();
      }
      break;
    case EDIT_VK_INSERT:
      if (ro) break;
      if (shift && !ctrl) Paste();
      if (ctrl && !shift) Copy();
      break;
    case 'A':
      if (ctrl) SelectAll();
      break;
    case 'C':
      if (ctrl) Copy();
      break;
    case 'V':
      if (ctrl && !ro) Paste();
      break;
    case 'X':
      if (ctrl && !ro) Cut();
      break;
    default:
      break;
  }
  if (m_text != before) Notify();
}

std::string CEditModel::Shown() const {
  // One password character for each byte, so caret and selection indexes fit the shown string too.
  if (IsPassword()) return std::string(m_text.size(), m_pwdChar);
  return m_text;
}

int CEditModel::ShownWidth(int n) {
  if (n <= 0) return 0;
  if (n > Length()) n = Length();
  if (IsPassword()) {
    if (m_pwdCell > 0) return n * m_pwdCell;
    return m_measure ? n * m_measure->TextWidth(&m_pwdChar, 1) : 0;
  }
  return m_measure ? m_measure->TextWidth(m_text.data(), n) : 0;
}

int CEditModel::CaretX() { return ShownWidth(m_caret) + m_leftMargin + EDIT_CARET_WIDTH + 1; }

void CEditModel::ScrollRight() {
  const int x = m_text.empty() ? 0 : CaretX();
  // With an area of 100 and the caret at 130, an offset of 0 becomes 30. The next line returns to
  // 0 once the caret fits unscrolled.
  if (x - m_offset > m_areaWidth) m_offset = x - m_areaWidth;
  if (x < m_areaWidth) m_offset = 0;
}

void CEditModel::ScrollLeft() {
  const int x = m_text.empty() ? 0 : CaretX();
  if (x - m_offset < m_leftMargin) m_offset = x - m_leftMargin;
  if (x < m_areaWidth) m_offset = 0;
}

int CEditModel::CharFromPos(int x) {
  const int len = Length();
  int at = 0;
  while (at < len) {
    const int next = NextBoundary(at);
    // A hit anywhere on a character gives the index before it: with letters 6 wide and no offset,
    // x 8 returns 1.
    if (ShownWidth(next) - m_offset > x) return at;
    at = next;
  }
  return len;
}

bool CEditModel::MouseDown(int x) {
  const bool hadSel = HasSel();
  const int old = m_caret;
  ClearSel();
  m_dragging = true;
  m_caret = CharFromPos(x);
  m_dragOrigin = m_caret;
  m_caretOn = true;
  return hadSel || m_caret != old;
}

bool CEditModel::MouseMove(int x) {
  if (!m_dragging || m_text.empty()) return false;
  const int oldStart = m_selStart, oldLen = m_selLen, oldCaret = m_caret;
  m_caret = CharFromPos(x);
  // Lets a later Shift+arrow extend the selection from where the drag began. A drag from 5 back to
  // 2 gives start 2 and length -3.
  m_anchor = m_dragOrigin;
  m_selStart = m_caret < m_dragOrigin ? m_caret : m_dragOrigin;
  m_selLen = m_caret - m_dragOrigin;
  if (x > m_areaWidth)
    ScrollRight();
  else if (x < 0)
    ScrollLeft();
  return m_selStart != oldStart || m_selLen != oldLen || m_caret != oldCaret;
}
