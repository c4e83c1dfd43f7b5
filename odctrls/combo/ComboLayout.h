// The combo box's geometry, free of any window: where its drop list opens
// (below the control, flipped above it at the screen's bottom and aligned
// to its right edge at the screen's right) and how the face is split into
// the edit part and the drop button.
#pragma once

struct COMBO_RECT {
  int left, top, right, bottom;
};

// ctrl: the control's screen rectangle.
COMBO_RECT ComboDropRect(const COMBO_RECT& ctrl, int dropWidth, int dropHeight, int screenWidth,
                         int screenHeight);

struct COMBO_FACE {
  COMBO_RECT edit;
  COMBO_RECT button;
};

// client: the control's client rectangle.
COMBO_FACE ComboFaceLayout(const COMBO_RECT& client, int buttonWidth);

// The combo style of a window style (its low two bits): 3 is a drop-list
// combo, whose face shows the current item and whose edit part is hidden.
inline bool ComboIsDropList(unsigned style) { return (style & 3) == 3; }
