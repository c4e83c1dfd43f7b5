// The skinned push button's decisions, apart from the window: which picture
// its layout value names and whether it is the shaped five-cell form, its
// cell width, the cell it draws, what a pointer move or press changes, and
// the blink timer's cell. Portable.
#pragma once

#include <string>

enum CoolButtonCell { COOL_NORMAL = 0, COOL_HOVER = 1, COOL_PRESSED = 2, COOL_DISABLED = 3, COOL_MASK = 4 };

// The picture named by a button key's value: the value itself, or after a
// comma the rest without its leading blanks (then shaped: a fifth cell is
// the shape mask). An empty value names "dlgbutton.bmp".
struct CoolButtonPicture {
  std::string file;
  bool shaped;
};
CoolButtonPicture CoolButtonParseValue(const std::string& value);

// One cell of the strip: a fifth of it when shaped, else a quarter.
inline int CoolButtonCellWidth(int pictureWidth, bool shaped) { return pictureWidth / (shaped ? 5 : 4); }

// The cell drawn: disabled wins, then a click being posted shows hover,
// then pressed (over with the left button down), hover (over), normal.
int CoolButtonDrawState(bool disabled, bool over, bool leftDown, bool latched);

// What a pointer move, press, double-click or capture change does.
struct CoolButtonUpdate {
  bool invalidate = false;
  bool takeCapture = false;
  bool releaseCapture = false;
  bool playPressSound = false;
  bool playHoverSound = false;
};
// lastDrawn: the state last painted (-1 never). hasCapture: the button
// holds the mouse capture.
CoolButtonUpdate CoolButtonOnPointer(bool disabled, int lastDrawn, bool over, bool hasCapture, bool leftDown);

// The blink timer: while enabled, over the button and last drawn normal or
// hover, the cell of *phase is drawn and the phase flips (1, 0, 1, ...).
// -1: nothing to draw.
int CoolButtonBlink(bool enabled, int lastDrawn, bool over, int* phase);
