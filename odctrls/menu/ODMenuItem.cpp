/*
 * Paints one menu entry from the state, colours and cells kept in its base class plus the
 * pictures, strip, font and strings set here. Setters hand back the previous value so a caller can
 * restore or free it. Draw works from back to front: fill, background picture, edge, icon,
 * caption, mark. At each picture place an own picture wins over the shared strip, and with neither
 * the place stays empty. GDI objects made while drawing are selected out before they are deleted.
 */
#include "odctrls/menu/ODMenuItem.h"

#include <cstring>

CODMenuItem::CODMenuItem() : m_pImages{NULL, NULL, NULL}, m_pStrip(NULL) {
  std::memset(&m_font, 0, sizeof m_font);
  // A positive height asks GDI for a cell height of 12, internal leading included, not a character
  // height.
  m_font.lfHeight = 12;
  lstrcpyA(m_font.lfFaceName, "宋体");
}

CODMenuItem::~CODMenuItem() {}

CString* CODMenuItem::SetText(CString* old, const CString& text) {
  if (old) *old = m_strText;
  m_strText = text;
  return old;
}

CString* CODMenuItem::GetText(CString* out) const {
  if (out) *out = m_strText;
  return out;
}

CString* CODMenuItem::SetTip(CString* old, const CString& tip) {
  if (old) *old = m_strTip;
  m_strTip = tip;
  return old;
}

CString* CODMenuItem::GetTip(CString* out) const {
  if (out) *out = m_strTip;
  return out;
}

void CODMenuItem::SetFont(const LOGFONTA* font) {
  if (font) m_font = *font;
}

void CODMenuItem::GetFont(LOGFONTA* out) const {
  if (out) *out = m_font;
}

// The item never deletes a strip, so the returned one stays the caller's to manage.
CODImageStrip* CODMenuItem::SetStrip(CODImageStrip* strip) {
  CODImageStrip* old = m_pStrip;
  m_pStrip = strip;
  return old;
}

CODAnimImage* CODMenuItem::GetImage(int index) const {
  return index < 0 || index >= MENU_IMAGES ? NULL : m_pImages[index];
}

CODAnimImage* CODMenuItem::SetImage(int index, CODAnimImage* image) {
  // NULL means either a refused index or a slot that was empty, so the result alone does not tell
  // whether the image was stored.
  if (index < 0 || index >= MENU_IMAGES) return NULL;
  CODAnimImage* old = m_pImages[index];
  m_pImages[index] = image;
  return old;
}

namespace {

SIZE ImageSize(const CODAnimImage* image) {
  SIZE s = {0, 0};
  if (image) image->GetSize(&s);
  return s;
}

RECT ToRect(const PIXEL_RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

void CODMenuItem::Draw(CDC* dc, const RECT* r, int leftColumnWidth, int textIndent, int rightColumnWidth) {
  if (!dc || !dc->m_hDC || !r) return;
  // The state indexes the colour table unchecked here; SetState keeps it valid by refusing values
  // such as -1 and 5.
  const int s = m_nState;
  const PIXEL_RECT R = {r->left, r->top, r->right, r->bottom};
  const COLORREF background = m_crColors[MENU_PART_BACKGROUND][s], edge = m_crColors[MENU_PART_EDGE][s];
  if (background != MENU_NO_COLOR) dc->FillSolidRect(r, background);

  if (m_pImages[MENU_IMAGE_BACKGROUND]) {
    m_pImages[MENU_IMAGE_BACKGROUND]->Draw(dc, r, s);
  } else if (m_pStrip) {
    m_pStrip->DrawCell(dc, m_nCells[MENU_IMAGE_BACKGROUND], r->left, r->top, 1);
  }

  if (edge != MENU_NO_COLOR) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, edge);
    HGDIOBJ old = ::SelectObject(dc->m_hDC, pen);
    ::MoveToEx(dc->m_hDC, r->left, r->top, NULL);
    ::LineTo(dc->m_hDC, r->right, r->top);
    ::LineTo(dc->m_hDC, r->right, r->bottom);
    ::LineTo(dc->m_hDC, r->left, r->bottom);
    ::LineTo(dc->m_hDC, r->left, r->top);
    ::SelectObject(dc->m_hDC, old);
    ::DeleteObject(pen);
  }

  if (CODAnimImage* icon = m_pImages[MENU_IMAGE_ICON]) {
    const SIZE size = ImageSize(icon);
    const RECT place = ToRect(MenuIconRect(R, leftColumnWidth, size.cx, size.cy));
    icon->Draw(dc, &place, s);
    const COLORREF outline = m_crColors[MENU_PART_ICON_OUTLINE][s];
    if (outline != MENU_NO_COLOR) {
      HPEN pen = ::CreatePen(PS_SOLID, 1, outline);
      // Rectangle fills its inside with the current brush, so without the null brush it would
      // paint over the icon just drawn.
      HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen), oldBrush = ::SelectObject(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
      ::Rectangle(dc->m_hDC, place.left, place.top, place.right, place.bottom);
      ::SelectObject(dc->m_hDC, oldBrush);
      ::SelectObject(dc->m_hDC, oldPen);
      ::DeleteObject(pen);
    }
  } else if (m_pStrip) {
    // The strip's cell size stands in for the picture's size, so both kinds of icon are placed by
    // the same rule.
    const RECT place = ToRect(MenuIconRect(R, leftColumnWidth, m_pStrip->m_nCellWidth, m_pStrip->m_nCellHeight));
    m_pStrip->DrawCell(dc, m_nCells[MENU_IMAGE_ICON], place.left, place.top, 1);
  }

  if (!m_strText.IsEmpty()) {
    HFONT font = ::CreateFontIndirectA(&m_font);
    HGDIOBJ oldFont = font ? ::SelectObject(dc->m_hDC, font) : NULL;
    const int oldMode = ::SetBkMode(dc->m_hDC, TRANSPARENT);
    // A disabled item takes the disabled text colour whatever its state, while its fill, edge and
    // pictures still follow the state.
    const COLORREF text = m_crColors[MENU_PART_TEXT][m_bEnabled ? s : MENU_STATE_DISABLED];
    const COLORREF oldText = ::GetTextColor(dc->m_hDC);
    if (text != MENU_NO_COLOR) ::SetTextColor(dc->m_hDC, text);
    // Only the three widths come from the caller; the caption's other insets keep their starting
    // values. With a left column of 8, indent 8 and right column 16, an item at {2, 4, 102, 24}
    // gets its caption at {18, 5, 86, 23}.
    MENU_METRICS m = MenuMetricsAtStart(false);
    m.leftColumnWidth = leftColumnWidth;
    m.textIndent = textIndent;
    m.rightColumnWidth = rightColumnWidth;
    RECT place = ToRect(MenuCaptionRect(R, m));
    ::DrawTextA(dc->m_hDC, m_strText, m_strText.GetLength(), &place, DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(dc->m_hDC, oldText);
    ::SetBkMode(dc->m_hDC, oldMode);
    if (font) {
      ::SelectObject(dc->m_hDC, oldFont);
      ::DeleteObject(font);
    }
  }

  if (CODAnimImage* mark = m_pImages[MENU_IMAGE_MARK]) {
    const SIZE size = ImageSize(mark);
    const RECT place = ToRect(MenuMarkRect(R, rightColumnWidth, size.cx, size.cy));
    mark->Draw(dc, &place, s);
  } else if (m_pStrip) {
    const RECT place = ToRect(MenuMarkRect(R, rightColumnWidth, m_pStrip->m_nCellWidth, m_pStrip->m_nCellHeight));
    m_pStrip->DrawCell(dc, m_nCells[MENU_IMAGE_MARK], place.left, place.top, 1);
  }
}
