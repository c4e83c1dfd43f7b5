/*
 * Holds the button's rules as plain functions of their arguments, so that the window code only
 * gathers inputs and applies results. The one state changed here is the caller's blink phase.
 */
#include "platform/ui/CoolButtonState.h"

#include "platform/ui/SkinLayout.h"

CoolButtonPicture CoolButtonParseValue(const std::string& value) {
  CoolButtonPicture picture;
  picture.file = SkinPictureFile(value, &picture.shaped);
  // Only the file name is replaced; shaped keeps what SkinPictureFile reported for the empty
  // value.
  if (value.empty()) picture.file = SKIN_DEFAULT_BUTTON;
  return picture;
}

int CoolButtonDrawState(bool disabled, bool over, bool leftDown, bool latched) {
  if (disabled) return COOL_DISABLED;
  if (latched) return COOL_HOVER;
  if (over) return leftDown ? COOL_PRESSED : COOL_HOVER;
  return COOL_NORMAL;
}

CoolButtonUpdate CoolButtonOnPointer(bool disabled, int lastDrawn, bool over, bool hasCapture, bool leftDown) {
  CoolButtonUpdate u;
  if (disabled) {
    // A disabled button asks for one repaint at most, with no sound or capture change.
    u.invalidate = lastDrawn != COOL_DISABLED;
    return u;
  }
  if (over) {
    u.takeCapture = !hasCapture;
    // Comparing with the last painted cell keeps the sound from repeating while the pointer moves
    // about with the button held.
    if (leftDown && lastDrawn != COOL_PRESSED) u.playPressSound = u.invalidate = true;
    if (!leftDown && lastDrawn != COOL_HOVER) u.playHoverSound = u.invalidate = true;
  } else {
    u.releaseCapture = hasCapture;
    u.invalidate = lastDrawn != COOL_NORMAL;
  }
  return u;
}

int CoolButtonBlink(bool enabled, int lastDrawn, bool over, int* phase) {
  if (!enabled || !over || (lastDrawn != COOL_NORMAL && lastDrawn != COOL_HOVER)) return -1;
  // The phase doubles as the cell number: 1 is COOL_HOVER, 0 is COOL_NORMAL. When -1 is returned
  // the phase stays as it was.
  const int cell = *phase;
  *phase = cell ? 0 : 1;
  return cell;
}
