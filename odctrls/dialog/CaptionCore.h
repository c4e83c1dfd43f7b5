// The skinned dialog's caption rules without a window: where each caption
// element lies (one rule for drawing and hit testing), which element a point
// hits, the caption buttons' states over press, move and release, the wait
// dialog's bar modes and the message dialog's count-down text. No Windows
// header.
#pragma once

#include <cstdint>
#include <string>

#include "odctrls/SkinValue.h"
#include "platform/draw/SurfacePixels.h"

// The parts of the caption, in the order of the class values' positions.
enum { CAPTION_SYSMENU, CAPTION_MIN, CAPTION_MAX, CAPTION_CLOSE, CAPTION_TEXT, CAPTION_PARTS };

// Hit-test answers.
enum { CAPTION_HIT_NONE = -1, CAPTION_HIT_SYSMENU = 0, CAPTION_HIT_CLOSE = 1, CAPTION_HIT_MAX = 2, CAPTION_HIT_MIN = 3 };

// Button state slots and states.
enum { CAPTION_BTN_CLOSE = 0, CAPTION_BTN_MAX = 1, CAPTION_BTN_MIN = 2 };
enum { CAPTION_STATE_NORMAL = 0, CAPTION_STATE_HOVER = 1, CAPTION_STATE_PRESSED = 2 };

// Window style bits the caption tests.
enum : uint32_t {
  CAPTION_WS_CAPTION = 0x00C00000,
  CAPTION_WS_BORDER = 0x00800000,
  CAPTION_WS_SYSMENU = 0x00080000,
  CAPTION_WS_MINIMIZEBOX = 0x00020000,
  CAPTION_WS_MAXIMIZEBOX = 0x00010000,
};

// 65535 centres an element of height h in the caption; y >= 0 puts its top y
// below the caption's top; y < 0 that far above its bottom.
int CaptionTop(const PIXEL_RECT& caption, int y, int h);

struct CAPTION_INPUT {
  uint32_t style = 0;
  PIXEL_POINT pos[CAPTION_PARTS] = {};
  // Sizes of the images that hold frames (0 x 0: none): system menu,
  // minimise, maximise, close (normal images: the restore image takes the
  // place of the one it replaces).
  int w[4] = {0, 0, 0, 0}, h[4] = {0, 0, 0, 0};
};

struct CAPTION_LAYOUT {
  PIXEL_RECT rect[4];  // system menu, minimise, maximise, close; empty when not shown
  bool shown[4];
  int textLeft, textRight;
};

// The one rule: the system-menu icon from the left; close from the right;
// maximise left of close, minimise left of maximise, each step from the
// nearest element shown to its right (the caption's right edge when none
// is); the text from the icon's right (or the caption's left) to the
// leftmost button shown (or the caption's right).
CAPTION_LAYOUT LayOutCaption(const PIXEL_RECT& caption, const CAPTION_INPUT& in);

// System menu, close, maximise, minimise, in that order.
int HitTestCaption(const CAPTION_LAYOUT& layout, int x, int y);

// The caption buttons' states. A release acts only on the button the press
// was on; moving off a pressed button shows it normal, back on it pressed.
class CCaptionButtons {
 public:
  enum { ACT_NONE = 0, ACT_CLOSE = 1, ACT_MAX = 2, ACT_MIN = 3 };

  int state[3] = {0, 0, 0};
  int pressed = -1;  // the button slot the press was on

  int SetState(int index, int value);  // the previous state; 0 outside 0..2
  int GetState(int index) const;
  // Each answers whether a state changed.
  bool Down(int hit);
  bool Move(int hit);
  bool ClientMove();
  // The action of a release over `hit` (and whether a state changed).
  int Up(int hit, bool* changed);
};

// The slot of a hit (-1 for the system menu and nothing).
int CaptionSlotOfHit(int hit);

// The wait dialog's tick before the bar steps: mode 0 starts over at the
// lower end once at or above the upper, mode 1 the reverse, any other mode
// turns round at both ends (step -1 at the top, 1 at the bottom). The new
// position (or the old one) and the step.
void WaitDialogTick(int mode, int lower, int upper, int* pos, int* step);

// "%d " and the stored title.
std::string CountdownTitle(int count, const std::string& title);

// The message dialog's buttons for a box type (MB_OK ...): which of the
// four template buttons show (slot 0 to 3: OK, Cancel, Yes, No), left to
// right, the answer each gives and its caption (MESSAGE_CAPTION_OWN: the
// template's own).
enum { MESSAGE_CAPTION_OWN = 0, MESSAGE_CAPTION_ABORT = 1, MESSAGE_CAPTION_RETRY = 2, MESSAGE_CAPTION_IGNORE = 3 };
struct MESSAGE_BUTTON {
  int slot;
  int result;
  int caption;
};
// The count of buttons written to out (at most 3).
int MessageButtons(uint32_t type, MESSAGE_BUTTON out[3]);
// The answer of closing the box (Escape, the close button): Cancel where the
// box has one, OK for a box with only OK, else 0 (it does not close).
int MessageCloseResult(uint32_t type);
// The icon of a box type: 0 warning, 1 information, 2 question, 3 stop, -1
// none.
int MessageIcon(uint32_t type);
