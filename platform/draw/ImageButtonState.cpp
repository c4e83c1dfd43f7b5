/*
 * Turns mouse events into hover, press and capture flags, returns the window actions as bits for
 * the caller to carry out, and maps the flags to a strip cell and a text colour.
 */
#include "platform/draw/ImageButtonState.h"

int CImageButtonState::Cell(bool enabled) const {
  if (!enabled) return 3;
  if (!m_bHover) return 0;
  return m_bPressed ? 2 : 1;
}

ButtonTextColour CImageButtonState::TextColour(bool enabled, bool focused) const {
  if (!enabled) return BUTTON_TEXT_DISABLED;
  if (focused) return BUTTON_TEXT_FOCUSED;
  if (!m_bHover) return BUTTON_TEXT_NORMAL;
  return m_bPressed ? BUTTON_TEXT_PRESSED : BUTTON_TEXT_HOVER;
}

uint32_t CImageButtonState::MouseMove(bool inside) {
  uint32_t actions = 0;
  if (inside) {
    if (!m_bCaptured) {
      m_bCaptured = true;
      actions |= BUTTON_CAPTURE;
    }
    if (!m_bHover) {
      m_bHover = true;
      actions |= BUTTON_REDRAW;
    }
    return actions;
  }
  // A pressed button keeps the capture when the pointer leaves, so ButtonUp still arrives and
  // gives it up there.
  if (m_bCaptured && !m_bPressed) {
    m_bCaptured = false;
    actions |= BUTTON_RELEASE_CAPTURE;
  }
  // Without hover a pressed button shows as normal.
  if (m_bHover) {
    m_bHover = false;
    actions |= BUTTON_REDRAW;
  }
  return actions;
}

uint32_t CImageButtonState::ButtonDown() {
  m_bPressed = true;
  return BUTTON_REDRAW;
}

uint32_t CImageButtonState::ButtonUp(bool inside) {
  m_bPressed = false;
  uint32_t actions = BUTTON_REDRAW;
  if (!inside && m_bCaptured) {
    m_bCaptured = false;
    actions |= BUTTON_RELEASE_CAPTURE;
  }
  return actions;
}
