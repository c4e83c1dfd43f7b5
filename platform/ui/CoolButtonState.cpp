#include "platform/ui/CoolButtonState.h"

#include "platform/ui/SkinLayout.h"

CoolButtonPicture CoolButtonParseValue(const std::string& value) {
  CoolButtonPicture picture;
  picture.file = SkinPictureFile(value, &picture.shaped);
  if (value.empty()) picture.file = kSkinDefaultButton;
  return picture;
}

int CoolButtonDrawState(bool disabled, bool over, bool leftDown, bool latched) {
  if (disabled) return kCoolDisabled;
  if (latched) return kCoolHover;
  if (over) return leftDown ? kCoolPressed : kCoolHover;
  return kCoolNormal;
}

CoolButtonUpdate CoolButtonOnPointer(bool disabled, int lastDrawn, bool over, bool hasCapture, bool leftDown) {
  CoolButtonUpdate u;
  if (disabled) {
    u.invalidate = lastDrawn != kCoolDisabled;
    return u;
  }
  if (over) {
    u.takeCapture = !hasCapture;
    if (leftDown && lastDrawn != kCoolPressed) u.playPressSound = u.invalidate = true;
    if (!leftDown && lastDrawn != kCoolHover) u.playHoverSound = u.invalidate = true;
  } else {
    u.releaseCapture = hasCapture;
    u.invalidate = lastDrawn != kCoolNormal;
  }
  return u;
}

int CoolButtonBlink(bool enabled, int lastDrawn, bool over, int* phase) {
  if (!enabled || !over || (lastDrawn != kCoolNormal && lastDrawn != kCoolHover)) return -1;
  const int cell = *phase;
  *phase = cell ? 0 : 1;
  return cell;
}
