// The skinned button's decisions that need no window: what kind a button
// style makes, which image slot and colours a state draws with, where image
// and caption go, the darker copy's colour, the hover rule of a mouse move,
// the check values and the dialog code. No Windows header.
#pragma once

#include <cstdint>

#include "odctrls/SkinValue.h"
#include "platform/draw/SurfacePixels.h"

enum { BUTTON_PUSH = 0, BUTTON_CHECK = 1, BUTTON_RADIO = 2 };

// Style bit 0x2 makes a check box, a low nibble of 9 (auto radio button) a
// radio button, anything else a push button.
int ButtonKindOfStyle(uint32_t style);

// Each of red, green and blue less its share f (0 < f <= 1), truncated
// toward zero; other factors give the colour unchanged.
COLOR_REF DarkenColor(COLOR_REF colour, double factor);

// Item state bits as the owner-draw message gives them.
enum { BUTTON_ODS_SELECTED = 0x1, BUTTON_ODS_DISABLED = 0x4, BUTTON_ODS_CHECKED = 0x8, BUTTON_ODS_FOCUS = 0x10 };

// Drawn pressed: a check box while selected or checked, a radio button
// while checked (by item state or check state), a push button while
// selected or while its drop-down menu is shown.
bool ButtonDrawsPressed(int kind, uint32_t itemState, int checkState, int menuShown);

// The image slot drawn: check boxes and radio buttons take slot 0 while
// pressed, push buttons while pressed or hovered; otherwise slot 1 when it
// is present, else slot 0.
int ButtonImageSlot(int kind, bool pressed, bool hovered, bool slot1Present);

// Colour slots of the background (hovered or pressed 0, focused 4, else 2).
int ButtonBackgroundSlot(bool hovered, bool pressed, bool focused);
// Caption colour and background colour slots (hovered 1/0, focused 5/4,
// else 3/2); a disabled caption is grey.
enum { BUTTON_DISABLED_TEXT = 0x808080 };
void ButtonTextSlots(bool hovered, bool focused, int* text, int* background);

struct BUTTON_PLACE {
  int align;             // 0 left of the caption, 1 above, 2 right, 3 over the button
  bool hasCaption;
  bool pressed;
  bool push;             // only push buttons move while pressed
  PIXEL_POINT origin;    // the image's distance from the edge
  PIXEL_POINT pressedOffset;
  int clientWidth;
};

// The image's rectangle for an image of w x h in the item rectangle; the
// caption rectangle is narrowed where the image takes room.
void PlaceButtonImage(const BUTTON_PLACE& place, const PIXEL_RECT& item, PIXEL_RECT* caption, int w, int h,
                      PIXEL_RECT* image);

// Where the measured caption (w x h) is drawn in its area: centred
// vertically (rounded toward zero) and, with centre, horizontally; then
// moved by the text offset.
PIXEL_RECT PlaceButtonText(const PIXEL_RECT& area, int w, int h, bool centre, PIXEL_POINT offset);

// What a mouse move does to the hover state.
enum { HOVER_KEEP = 0, HOVER_ENTER = 1, HOVER_LEAVE = 2 };
struct HOVER_INPUT {
  bool leftDown;        // the left mouse button is held
  bool hovered;
  bool flat;
  bool overSelf;        // the button is the window under the pointer
  bool alwaysTrack;
  bool threadActive;    // the thread has an active window
};
int ButtonHoverOnMove(const HOVER_INPUT& in);

// BM_SETCHECK: 1 and 2 (indeterminate) check, anything else unchecks.
int ButtonCheckFromMessage(uintptr_t wParam);
// The stored check state: a check box 0 or 1, a radio button the value, a
// push button keeps its state.
int ButtonCheckState(int kind, int current, int value);

// WM_GETDLGCODE: the default code plus, for a push button, the default or
// plain push-button code, and for a radio button the radio code. Check boxes
// and radio buttons claim no push-button code, so that Enter presses the
// dialog's default button and the arrow keys walk a radio group, as in a
// standard dialog.
enum { BUTTON_DLGC_DEFPUSH = 0x10, BUTTON_DLGC_UNDEFPUSH = 0x20, BUTTON_DLGC_RADIO = 0x40 };
uint32_t ButtonDlgCode(uint32_t base, int kind, bool defaultButton);

// The spin button's check of an up-down change (UDN_DELTAPOS).
struct SPIN_STATE {
  int active = 1;     // 0: changes are not checked
  int moving = 0;     // a change moved the position; cleared at an end
  int pos = 0;
  int minimum = 0, maximum = 100;
  int endState = 0;   // 0 between the ends, 1 at the maximum, 2 at the minimum, 3 both
};
// The notification's answer: 0 lets the change go ahead, 1 refuses it.
int SpinDeltaPos(SPIN_STATE* s, int notifiedPos, int delta);
