/*
 * Holds the button's rules as plain functions over numbers and rectangles. The window class
 * gathers its state, asks here, and applies the answer. While painting, the kind and item state
 * give the pressed look, which then decides the image slot, colours and placement. SpinDeltaPos is
 * the one that carries state between calls, in the caller's SPIN_STATE.
 */
#include "odctrls/button/ButtonCore.h"

int ButtonKindOfStyle(uint32_t style) {
  if (style & 0x2) return BUTTON_CHECK;
  if ((style & 0xF) == 9) return BUTTON_RADIO;
  return BUTTON_PUSH;
}

COLOR_REF DarkenColor(COLOR_REF colour, double factor) {
  // Written as a negated range test so that a NaN factor also leaves the colour alone.
  if (!(factor > 0.0 && factor <= 1.0)) return colour;
  // With factor 0.25 a channel of 200 becomes 150.
  auto one = [factor](int c) { return static_cast<int>(c - c * factor); };
  return MakeColor(one(colour & 0xFF), one((colour >> 8) & 0xFF), one((colour >> 16) & 0xFF));
}

bool ButtonDrawsPressed(int kind, uint32_t itemState, int checkState, int menuShown) {
  switch (kind) {
    case BUTTON_CHECK: return (itemState & BUTTON_ODS_SELECTED) || checkState;
    case BUTTON_RADIO: return (itemState & BUTTON_ODS_CHECKED) || checkState;
    default: return (itemState & BUTTON_ODS_SELECTED) || menuShown;
  }
}

int ButtonImageSlot(int kind, bool pressed, bool hovered, bool slot1Present) {
  const bool in = kind == BUTTON_PUSH ? (pressed || hovered) : pressed;
  if (in) return 0;
  return slot1Present ? 1 : 0;
}

int ButtonBackgroundSlot(bool hovered, bool pressed, bool focused) {
  if (hovered || pressed) return 0;
  return focused ? 4 : 2;
}

void ButtonTextSlots(bool hovered, bool focused, int* text, int* background) {
  if (hovered) {
    *text = 1;
    *background = 0;
  } else if (focused) {
    *text = 5;
    *background = 4;
  } else {
    *text = 3;
    *background = 2;
  }
}

void PlaceButtonImage(const BUTTON_PLACE& p, const PIXEL_RECT& r, PIXEL_RECT* c, int w, int h, PIXEL_RECT* image) {
  const int rw = r.right - r.left, rh = r.bottom - r.top;
  int x = r.left, y = r.top;
  const int centreX = r.left + (rw - w) / 2, centreY = r.top + (rh - h) / 2;
  switch (p.align) {
    case 0:
      if (p.hasCaption) {
        x = r.left + p.origin.x;
        // Item left 0, origin 3 and a 16 wide image put the image at 3 and start the caption at
        // 19.
        c->left += w + p.origin.x;
      } else {
        x = centreX;
      }
      y = centreY;
      break;
    case 1:
      x = centreX;
      if (p.hasCaption) {
        y = r.top + p.origin.y;
        c->top += h;
      } else {
        y = centreY;
      }
      break;
    case 2:
      if (p.hasCaption) {
        // The right edge needs the old left, so it is changed first. A caption of 0 to 100 with
        // origin 3 and a 16 wide image becomes 3 to 81, and in a client 100 wide the image starts
        // at 81.
        c->right -= c->left + p.origin.x + w;
        c->left = p.origin.x;
        x = p.clientWidth - p.origin.x - w;
        y = centreY;
      } else {
        x = centreX;
      }
      break;
    default:
      break;
  }
  if (p.pressed && p.push) {
    x += p.pressedOffset.x;
    y += p.pressedOffset.y;
  }
  *image = PIXEL_RECT{x, y, x + w, y + h};
}

PIXEL_RECT PlaceButtonText(const PIXEL_RECT& a, int w, int h, bool centre, PIXEL_POINT offset) {
  const int top = a.top + (a.bottom - a.top - h) / 2 + offset.y;
  int left = a.left + offset.x;
  if (centre) left = a.left + (a.right - a.left - w) / 2 + offset.x;
  return PIXEL_RECT{left, top, left + w, top + h};
}

int ButtonHoverOnMove(const HOVER_INPUT& in) {
  // A drag that began elsewhere must not light the button up as it passes over.
  if (in.leftDown && !in.hovered) return HOVER_KEEP;
  if (!in.flat) return HOVER_KEEP;
  if (in.overSelf && (in.alwaysTrack || in.threadActive)) return in.hovered ? HOVER_KEEP : HOVER_ENTER;
  return in.hovered ? HOVER_LEAVE : HOVER_KEEP;
}

int ButtonCheckFromMessage(uintptr_t wParam) { return wParam == 1 || wParam == 2 ? 1 : 0; }

int ButtonCheckState(int kind, int current, int value) {
  switch (kind) {
    case BUTTON_CHECK: return value != 0;
    case BUTTON_RADIO: return value;
    default: return current;
  }
}

uint32_t ButtonDlgCode(uint32_t base, int kind, bool defaultButton) {
  // Both push codes are cleared first, so the base code cannot leave a stale one beside the new
  // one.
  base &= ~static_cast<uint32_t>(BUTTON_DLGC_DEFPUSH | BUTTON_DLGC_UNDEFPUSH);
  if (kind == BUTTON_RADIO) return base | BUTTON_DLGC_RADIO;
  if (kind == BUTTON_CHECK) return base;
  return base | (defaultButton ? BUTTON_DLGC_DEFPUSH : BUTTON_DLGC_UNDEFPUSH);
}

int SpinDeltaPos(SPIN_STATE* s, int notifiedPos, int delta) {
  if (!s->active) return 0;
  // Summed in 64 bits, so a large delta cannot overflow before it is clamped.
  long long target = static_cast<long long>(notifiedPos) + delta;
  if (target > s->maximum) target = s->maximum;
  if (target < s->minimum) target = s->minimum;
  const int next = static_cast<int>(target);
  // At position 100 of 100, a delta of 1 clamps back to 100 and is refused with the state
  // unchanged.
  if (next == s->pos) return 1;
  if (delta != 0) s->moving = 1;
  // The maximum is tested first, so a range of a single value ends here as 3 and not as the
  // minimum.
  if (next == s->maximum) {
    s->endState = s->minimum == s->maximum ? 3 : 1;
    s->moving = 0;
  } else if (next == s->minimum) {
    s->endState = 2;
    s->moving = 0;
  } else {
    s->endState = 0;
  }
  s->pos = next;
  return 0;
}
