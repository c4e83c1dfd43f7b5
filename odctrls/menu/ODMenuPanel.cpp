/*
 * Layers a panel's parts over one rectangle and owns the extra images, which is why copying is
 * disabled.
 */
#include "odctrls/menu/ODMenuPanel.h"

CODMenuPanel::CODMenuPanel() : m_crStart(0xFF0000), m_crEnd(0xFF0000), m_nThickness(20) {
  m_extras.reserve(10);
  m_gradient.SetColors2(m_crStart, m_crEnd);
}

CODMenuPanel::~CODMenuPanel() {
  for (EXTRA_IMAGE& e : m_extras) {
    delete e.image;
    delete e.rect;
  }
  m_extras.clear();
}

int CODMenuPanel::SetThickness(int thickness) {
  const int old = m_nThickness;
  m_nThickness = thickness;
  return old;
}

void CODMenuPanel::AddImage(CODAnimImage* image, const RECT& rect) {
  // The rectangle is copied to the heap, so the caller's may go out of scope.
  if (image) m_extras.push_back(EXTRA_IMAGE{image, new RECT(rect)});
}

void CODMenuPanel::Draw(CDC* dc, const RECT* rect) {
  if (!dc || !rect) return;
  m_gradient.Draw(dc, *rect, 0, -1, 0);
  if (!m_image.IsLocked()) m_image.Draw(dc, rect, 0);
  for (const EXTRA_IMAGE& e : m_extras) {
    if (e.image->IsLocked()) continue;
    // Shifting a copy keeps the stored rectangle relative to the panel; otherwise the offset would
    // add up at each repaint.
    RECT r = *e.rect;
    ::OffsetRect(&r, rect->left, rect->top);
    e.image->Draw(dc, &r, 0);
  }
  m_text.Draw(dc, rect);
}
