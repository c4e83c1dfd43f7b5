/*
 * Computes caption geometry and button states from plain numbers, with no window involved.
 * LayOutCaption turns style bits, offsets and image sizes into rectangles, and HitTestCaption
 * tests a point against those same rectangles. The hit code then passes through CaptionSlotOfHit
 * into CCaptionButtons, where Down records a press, Move shows it and Up turns it into an action.
 * The remaining functions are independent lookups for the wait and message dialogs.
 */
#include "odctrls/dialog/CaptionCore.h"

#include <cstdio>

int CaptionTop(const PIXEL_RECT& c, int y, int h) {
  // Must be tested first, since 65535 would also pass y >= 0. In a caption from 0 to 26 an element
  // 16 high gets top 5; y = -20 would give 6.
  if (y == 65535) return c.top + (c.bottom - c.top - h) / 2;
  if (y >= 0) return c.top + y;
  return c.bottom + y;
}

CAPTION_LAYOUT LayOutCaption(const PIXEL_RECT& c, const CAPTION_INPUT& in) {
  CAPTION_LAYOUT out;
  const bool sys = (in.style & CAPTION_WS_SYSMENU) != 0;
  const bool styleOn[4] = {sys, (in.style & CAPTION_WS_MINIMIZEBOX) != 0, (in.style & CAPTION_WS_MAXIMIZEBOX) != 0,
                           sys};
  for (int i = 0; i < 4; ++i) {
    // A size of 0 stands for a missing image, so a style bit alone does not show an element.
    out.shown[i] = styleOn[i] && in.w[i] > 0 && in.h[i] > 0;
    out.rect[i] = PIXEL_RECT{0, 0, 0, 0};
  }
  auto place = [&](int i, int left) {
    const int top = CaptionTop(c, in.pos[i].y, in.h[i]);
    out.rect[i] = PIXEL_RECT{left, top, left + in.w[i], top + in.h[i]};
  };
  if (out.shown[CAPTION_SYSMENU]) place(CAPTION_SYSMENU, c.left + in.pos[CAPTION_SYSMENU].x);
  int edge = c.right;  // the left edge of the nearest element to the right
  const int order[3] = {CAPTION_CLOSE, CAPTION_MAX, CAPTION_MIN};
  // With c.right = 200, close at x 4 and width 20 spans 176 to 196. If maximise is hidden it
  // leaves edge at 176, so minimise at x 2 and width 20 spans 154 to 174, and the text ends at
  // 154.
  for (int i : order) {
    if (!out.shown[i]) continue;
    const int right = edge - in.pos[i].x;
    place(i, right - in.w[i]);
    edge = right - in.w[i];
  }
  out.textLeft = (out.shown[CAPTION_SYSMENU] ? out.rect[CAPTION_SYSMENU].right : c.left) + in.pos[CAPTION_TEXT].x;
  out.textRight = edge;
  return out;
}

// Right and bottom are exclusive, so elements that touch never share a pixel. Where offsets make
// them overlap, the first test wins.
int HitTestCaption(const CAPTION_LAYOUT& l, int x, int y) {
  auto in = [&](int i) {
    const PIXEL_RECT& r = l.rect[i];
    return l.shown[i] && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
  };
  if (in(CAPTION_SYSMENU)) return CAPTION_HIT_SYSMENU;
  if (in(CAPTION_CLOSE)) return CAPTION_HIT_CLOSE;
  if (in(CAPTION_MAX)) return CAPTION_HIT_MAX;
  if (in(CAPTION_MIN)) return CAPTION_HIT_MIN;
  return CAPTION_HIT_NONE;
}

int CaptionSlotOfHit(int hit) {
  switch (hit) {
    case CAPTION_HIT_CLOSE: return CAPTION_BTN_CLOSE;
    case CAPTION_HIT_MAX: return CAPTION_BTN_MAX;
    case CAPTION_HIT_MIN: return CAPTION_BTN_MIN;
    default: return -1;
  }
}

int CCaptionButtons::SetState(int index, int value) {
  if (index < 0 || index > 2) return 0;
  const int old = state[index];
  state[index] = value;
  return old;
}

int CCaptionButtons::GetState(int index) const { return index < 0 || index > 2 ? 0 : state[index]; }

bool CCaptionButtons::Down(int hit) {
  const int slot = CaptionSlotOfHit(hit);
  // Stored even when it is -1, so a press elsewhere forgets an earlier one.
  pressed = slot;
  if (slot < 0) return false;
  const bool changed = state[slot] != CAPTION_STATE_PRESSED;
  state[slot] = CAPTION_STATE_PRESSED;
  return changed;
}

bool CCaptionButtons::Move(int hit) {
  const int slot = CaptionSlotOfHit(hit);
  bool changed = false;
  for (int i = 0; i < 3; ++i) {
    int want = CAPTION_STATE_NORMAL;
    // Under the pointer, a slot already shown pressed stays so even after pressed was reset to -1;
    // it turns to hover only after the pointer has left it once.
    if (i == slot) want = i == pressed ? CAPTION_STATE_PRESSED : (state[i] == CAPTION_STATE_PRESSED ? state[i] : CAPTION_STATE_HOVER);
    if (state[i] != want) {
      state[i] = want;
      changed = true;
    }
  }
  return changed;
}

bool CCaptionButtons::ClientMove() {
  bool changed = false;
  for (int& s : state) {
    if (s) changed = true;
    s = CAPTION_STATE_NORMAL;
  }
  // Leaving the caption drops the press, so a later release over the same button gives ACT_NONE.
  pressed = -1;
  return changed;
}

int CCaptionButtons::Up(int hit, bool* changed) {
  const int slot = CaptionSlotOfHit(hit);
  // Taken before pressed is cleared below; the press and the release must be on the same slot.
  const bool acts = slot >= 0 && slot == pressed;
  *changed = false;
  if (slot >= 0 && state[slot] != CAPTION_STATE_NORMAL) {
    // Goes to normal, not hover; the next Move over the button brings hover back.
    state[slot] = CAPTION_STATE_NORMAL;
    *changed = true;
  }
  pressed = -1;
  if (!acts) return ACT_NONE;
  return slot == CAPTION_BTN_CLOSE ? ACT_CLOSE : slot == CAPTION_BTN_MAX ? ACT_MAX : ACT_MIN;
}

// Only prepares the step and does not add it to the position. From 0 to 100, mode 0 turns 100 into
// 0, while mode 2 keeps 100 and sets the step to -1; between the ends nothing changes.
void WaitDialogTick(int mode, int lower, int upper, int* pos, int* step) {
  if (mode == 0) {
    if (*pos >= upper) *pos = lower;
  } else if (mode == 1) {
    if (*pos <= lower) *pos = upper;
  } else {
    if (*pos >= upper) *step = -1;
    else if (*pos <= lower) *step = 1;
  }
}

std::string CountdownTitle(int count, const std::string& title) {
  char number[16];
  // The longest int, -2147483648, takes 11 characters; with the space and the terminator that is
  // 13, so 16 is enough.
  std::snprintf(number, sizeof number, "%d ", count);
  return number + title;
}

namespace {
enum { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_ABORT = 3, ANSWER_RETRY = 4, ANSWER_IGNORE = 5, ANSWER_YES = 6, ANSWER_NO = 7 };
}  // namespace

// Only the low four bits choose the set, so icon and other flags may stay in type. Entries of out
// past the returned count are left untouched.
int MessageButtons(uint32_t type, MESSAGE_BUTTON out[3]) {
  switch (type & 0xF) {
    case 1:  // MB_OKCANCEL
      out[0] = {0, ANSWER_OK, MESSAGE_CAPTION_OWN};
      out[1] = {1, ANSWER_CANCEL, MESSAGE_CAPTION_OWN};
      return 2;
    case 2:  // MB_ABORTRETRYIGNORE
      out[0] = {0, ANSWER_ABORT, MESSAGE_CAPTION_ABORT};
      out[1] = {2, ANSWER_RETRY, MESSAGE_CAPTION_RETRY};
      out[2] = {3, ANSWER_IGNORE, MESSAGE_CAPTION_IGNORE};
      return 3;
    case 3:  // MB_YESNOCANCEL
      out[0] = {2, ANSWER_YES, MESSAGE_CAPTION_OWN};
      out[1] = {3, ANSWER_NO, MESSAGE_CAPTION_OWN};
      out[2] = {1, ANSWER_CANCEL, MESSAGE_CAPTION_OWN};
      return 3;
    case 4:  // MB_YESNO
      out[0] = {2, ANSWER_YES, MESSAGE_CAPTION_OWN};
      out[1] = {3, ANSWER_NO, MESSAGE_CAPTION_OWN};
      return 2;
    case 5:  // MB_RETRYCANCEL
      out[0] = {0, ANSWER_RETRY, MESSAGE_CAPTION_RETRY};
      out[1] = {1, ANSWER_CANCEL, MESSAGE_CAPTION_OWN};
      return 2;
    default:  // MB_OK and anything unknown
      out[0] = {0, ANSWER_OK, MESSAGE_CAPTION_OWN};
      return 1;
  }
}

int MessageCloseResult(uint32_t type) {
  switch (type & 0xF) {
    case 1:
    case 3:
    case 5: return ANSWER_CANCEL;
    case 2:
    case 4: return 0;
    default: return ANSWER_OK;
  }
}

int MessageIcon(uint32_t type) {
  switch (type & 0xF0) {
    case 0x30: return 0;
    case 0x40: return 1;
    case 0x20: return 2;
    case 0x10: return 3;
    default: return -1;
  }
}
