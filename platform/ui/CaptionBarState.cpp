/*
 * Keeps the buttons in a fixed array and turns mouse points into new looks, repaint requests and
 * posted commands. Add puts a button at the origin, so Layout must run after the last Add and
 * before points are tested. A press on a button sets a flag that lets OnMouseMove choose the
 * pressed look over the hover look until OnButtonUp clears it.
 */
#include "platform/ui/CaptionBarState.h"

#include "platform/ui/SkinFrame.h"

int CCaptionBarState::Add(unsigned command, int pictureWidth, int pictureHeight, int hitCode) {
  if (m_count >= MAX_BUTTONS) return -1;
  Button& b = m_buttons[m_count];
  b.command = command;
  // The picture is a strip of four cells side by side, so one button is a quarter of its width; a
  // remainder is dropped, 70 / 4 = 17.
  b.rect = CRect(0, 0, pictureWidth / 4, pictureHeight);
  b.visible = true;
  b.state = NORMAL;
  b.hitCode = hitCode;
  b.useSecond = false;
  b.hasSecond = false;
  return m_count++;
}

void CCaptionBarState::Show(bool show, int index) {
  if (m_count < 1 || index < 0 || index >= m_count) return;
  m_buttons[index].visible = show;
}

bool CCaptionBarState::SetHasSecond(int index) {
  if (index < 0 || index >= m_count) return false;
  m_buttons[index].hasSecond = true;
  return true;
}

bool CCaptionBarState::SetUseSecond(bool use, int index) {
  if (index < 0 || index >= m_count || !m_buttons[index].hasSecond) return false;
  m_buttons[index].useSecond = use;
  return true;
}

CRect CCaptionBarState::Bounds() const {
  if (m_count < 1) return CRect(0, 0, 0, 0);
  const CRect& first = m_buttons[0].rect;
  const CRect& last = m_buttons[m_count - 1].rect;
  return CRect(first.left, first.top, last.right, last.bottom);
}

void CCaptionBarState::Layout(int x, int y) {
  for (int i = 0; i < m_count; ++i) {
    CRect& r = m_buttons[i].rect;
    const int w = r.Width(), h = r.Height();
    r = CRect(x, y, x + w, y + h);
    // Hidden buttons keep their place in the row. With widths of 20 and a spacing of 1, a row from
    // x = 5 covers 5 to 25, then 26 to 46.
    x += w + m_spacing;
  }
}

int CCaptionBarState::FirstVisibleAt(CPoint point) const {
  for (int i = 0; i < m_count; ++i)
    if (m_buttons[i].visible && m_buttons[i].rect.PtInRect(point)) return i;
  return -1;
}

int CCaptionBarState::HitTest(CPoint point) const {
  const int i = FirstVisibleAt(point);
  return i < 0 ? SKIN_HIT_ERROR : m_buttons[i].hitCode;
}

void CCaptionBarState::Invalidate(const Button& b) {
  if (m_owner) m_owner->InvalidateButton(b.rect);
}

bool CCaptionBarState::OnMouseMove(CPoint point) {
  if (m_count < 1) return false;
  bool over = false;
  for (int i = 0; i < m_count; ++i) {
    Button& b = m_buttons[i];
    if (b.visible && b.rect.PtInRect(point)) {
      const int state = m_pressed ? PRESSED : HOVER;
      // Moves inside a button that already has the right look cause no repaint.
      if (b.state != state) {
        b.state = state;
        Invalidate(b);
      }
      // The loop runs on, because a later button may still carry the look from before the mouse
      // left it.
      over = true;
    } else if (b.state != NORMAL) {
      b.state = NORMAL;
      Invalidate(b);
    }
  }
  return over;
}

bool CCaptionBarState::OnButtonDown(CPoint point) {
  if (m_count < 1) return false;
  m_pressed = true;
  const int i = FirstVisibleAt(point);
  if (i < 0) {
    // A press beside the buttons must not make the next one the mouse crosses look pressed.
    m_pressed = false;
    return false;
  }
  m_buttons[i].state = PRESSED;
  Invalidate(m_buttons[i]);
  return true;
}

bool CCaptionBarState::OnButtonUp(CPoint point) {
  if (m_count < 1) return false;
  // Cleared before the lookup, so letting go outside the buttons ends the press as well.
  m_pressed = false;
  const int i = FirstVisibleAt(point);
  if (i < 0) return false;
  m_buttons[i].state = NORMAL;
  Invalidate(m_buttons[i]);
  if (m_owner) m_owner->PostButtonCommand(m_buttons[i].command);
  return true;
}
