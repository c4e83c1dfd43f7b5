/*
 * Plain rectangle arithmetic for the combo box, in whatever coordinates the caller passes in.
 */
#include "odctrls/combo/ComboLayout.h"

COMBO_RECT ComboDropRect(const COMBO_RECT& ctrl, int dropWidth, int dropHeight, int screenWidth,
                         int screenHeight) {
  int top = ctrl.bottom;
  // With the control at 580 to 600, a list 200 high and a screen of 600, 800 passes the edge and
  // top becomes 380.
  if (top + dropHeight > screenHeight) top = ctrl.top - dropHeight;
  int left = ctrl.left;
  if (left + dropWidth > screenWidth) left = ctrl.right - dropWidth;
  return {left, top, left + dropWidth, top + dropHeight};
}

COMBO_FACE ComboFaceLayout(const COMBO_RECT& client, int buttonWidth) {
  COMBO_FACE f;
  f.button = {client.right - buttonWidth, client.top, client.right, client.bottom};
  f.edit = {client.left, client.top, f.button.left, client.bottom};
  return f;
}
