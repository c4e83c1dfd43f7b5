/*
 * Decides what the button shows and how mouse events change it, without touching a window. Event
 * methods update the flags at once and return action bits, which the caller must carry out to keep
 * the real capture in step.
 */
#include "platform/draw/QMImageButtonState.h"

int QMImageButtonState::Cell(bool enabled) const {
  if (!enabled) return 3;
  // A press dragged off the button shows the normal cell, although pressed is still set.
  if (!hover) return 0;
  return pressed ? 2 : 1;
}

QMButtonTextColour QMImageButtonState::TextColour(bool enabled, bool focused) const {
  if (!enabled) return kQMTextDisabled;
  // Focus outranks hover and press, unlike in Cell, which ignores it.
  if (focused) return kQMTextFocused;
  if (!hover) return kQMTextNormal;
  return pressed ? kQMTextPressed : kQMTextHover;
}

uint32_t QMImageButtonState::MouseMove(bool inside) {
  uint32_t actions = 0;
  if (inside) {
    if (!captured) {
      captured = true;
      actions |= kQMButtonCapture;
    }
    if (!hover) {
      hover = true;
      actions |= kQMButtonRedraw;
    }
    return actions;
  }
  // A pressed button keeps the capture outside its area so that it still receives the release;
  // ButtonUp then gives the capture up.
  if (captured && !pressed) {
    captured = false;
    actions |= kQMButtonRelease;
  }
  if (hover) {
    hover = false;
    actions |= kQMButtonRedraw;
  }
  return actions;
}

uint32_t QMImageButtonState::ButtonDown() {
  pressed = true;
  return kQMButtonRedraw;
}

uint32_t QMImageButtonState::ButtonUp(bool inside) {
  pressed = false;
  uint32_t actions = kQMButtonRedraw;
  if (!inside && captured) {
    captured = false;
    actions |= kQMButtonRelease;
  }
  return actions;
}
