/*
 * Works out a message box's buttons, icon, default answer and geometry from its flags and measured
 * sizes. The flag functions pick table entries; MsgBoxSplitLines and MsgBoxTextSize give the text
 * size that goes into the layout input. Both public layouts share LayOut, which places icon and
 * text first, then the reply field, and last the buttons and countdown, since each depends on the
 * rectangles before it.
 */
#include "platform/ui/MsgBoxLayout.h"

#include "base/GbkText.h"
#include "res/resource.h"

namespace {
// System values, spelled here so that the core needs no Windows header.
enum { ID_OK = 1, ID_CANCEL = 2, ID_ABORT = 3, ID_RETRY = 4, ID_IGNORE = 5, ID_YES = 6, ID_NO = 7 };
enum { ICON_ID_HAND = 32513, ICON_ID_QUESTION = 32514, ICON_ID_EXCLAMATION = 32515, ICON_ID_ASTERISK = 32516 };

// Indexed by the low four bits of the flags, so the order must follow the MB_OK to MB_RETRYCANCEL
// values, 0 to 5. Slots past the count are 0 or null.
const MsgBoxButtonSet BUTTON_SETS[6] = {
    {1, {IDS_BTN_OK, 0, 0}, {ID_OK, 0, 0}, {"IDOK", nullptr, nullptr}},
    {2, {IDS_BTN_OK, IDS_BTN_CANCEL, 0}, {ID_OK, ID_CANCEL, 0}, {"IDOK", "IDCANCEL", nullptr}},
    {3, {IDS_BTN_ABORT, IDS_BTN_RETRY, IDS_BTN_IGNORE}, {ID_ABORT, ID_RETRY, ID_IGNORE}, {"IDABORT", "IDRETRY", "IDIGNORE"}},
    {3, {IDS_BTN_YES, IDS_BTN_NO, IDS_BTN_CANCEL}, {ID_YES, ID_NO, ID_CANCEL}, {"IDYES", "IDNO", "IDCANCEL"}},
    {2, {IDS_BTN_YES, IDS_BTN_NO, 0}, {ID_YES, ID_NO, 0}, {"IDYES", "IDNO", nullptr}},
    {2, {IDS_BTN_RETRY, IDS_BTN_CANCEL, 0}, {ID_RETRY, ID_CANCEL, 0}, {"IDRETRY", "IDCANCEL", nullptr}},
};

// Two buttons 70 wide in a width of 300 give a total of 214 and a first x of 75, so they span 75
// to 145 and 155 to 225. A countdown 20 wide is centred in what is left, at x 252.
void PlaceButtonsAndCountdown(const MsgBoxLayoutInput& in, int width, int top, MsgBoxLayoutResult* out) {
  const int total = (in.button.cx + 10) * in.buttonCount + 54;
  int x = (width - total) / 2 + 32;
  for (int i = 0; i < 3; ++i) {
    if (i < in.buttonCount) {
      out->buttons[i] = CRect(x, top, x + in.button.cx, top + in.button.cy);
      x += in.button.cx + 10;
    } else {
      out->buttons[i] = CRect();
    }
  }
  const int lastRight = in.buttonCount > 0 ? out->buttons[in.buttonCount - 1].right : 0;
  const int cx = lastRight + (width - lastRight - in.countdown.cx) / 2;
  const int cy = top + (in.button.cy - in.countdown.cy) / 2;
  out->countdown = CRect(cx, cy, cx + in.countdown.cx, cy + in.countdown.cy);
}

// Must stay equal to the total in PlaceButtonsAndCountdown: LayOut widens the box to it, which
// keeps the first button at least 32 pixels from the left.
int ButtonTotal(const MsgBoxLayoutInput& in) { return (in.button.cx + 10) * in.buttonCount + 54; }
}  // namespace

const MsgBoxButtonSet& MsgBoxButtons(unsigned flags) {
  const unsigned type = flags & 0x0F;
  // Types above 5 fall back to the single OK button.
  return BUTTON_SETS[type <= 5 ? type : 0];
}

MsgBoxIcon MsgBoxIconOf(unsigned flags) {
  switch (flags & 0xF0) {
    case 0x10: return {ICON_ID_HAND, "ICONHAND"};
    case 0x20: return {ICON_ID_QUESTION, "ICONQUESTION"};
    case 0x30: return {ICON_ID_EXCLAMATION, "ICONEXCLAMATION"};
    case 0x40: return {ICON_ID_ASTERISK, "ICONASTERISK"};
    // Flags with no icon bits, or unknown ones, also get the exclamation icon, but under a
    // different key.
    default: return {ICON_ID_EXCLAMATION, "IDI_EXCLAMATION"};
  }
}

// If the flags name a button the set lacks, such as 0x100 with OK alone, defaultIndex is -1 while
// focus and answer fall back to the first button.
MsgBoxDefault MsgBoxDefaultOf(unsigned flags, const MsgBoxButtonSet& set) {
  int index = -1;
  switch (flags & 0xF00) {
    case 0x000: index = 0; break;
    case 0x100: index = set.count >= 2 ? 1 : -1; break;
    case 0x200: index = set.count >= 3 ? 2 : -1; break;
    default: break;
  }
  MsgBoxDefault d;
  d.defaultIndex = index;
  d.focusIndex = index < 0 ? 0 : index;
  d.defaultAnswer = set.answers[index < 0 ? 0 : index];
  return d;
}

std::vector<std::string> MsgBoxSplitLines(const std::string& text) {
  // Starting with one line keeps back() valid and makes empty text a single empty line.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (GbkCharSize(&text[i], text.size() - i) == 2) {  // a trail byte may be 0x5C
      lines.back().append(text, i, 2);
      ++i;
    } else if (c == '\r' || c == '\n') {
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
      lines.emplace_back();
    } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

CSize MsgBoxTextSize(const std::vector<std::string>& lines, IMsgBoxMeasure& measure) {
  CSize total(0, 0);
  for (const std::string& line : lines) {
    const CSize s = measure.Measure(line.empty() ? std::string(" ") : line);
    total.cy += s.cy + 2;
    if (s.cx > total.cx) total.cx = s.cx;
  }
  return total;
}

namespace {
// Both boxes: the icon at (8, 8) (capped at maxIcon), the text 8 pixels
// right of it, the buttons textGap below the text or 8 below a taller icon.
MsgBoxLayoutResult LayOut(const MsgBoxLayoutInput& in, int maxIcon, int textGap) {
  MsgBoxLayoutResult out;
  int iw = 0, ih = 0;
  if (in.hasIcon) {
    iw = in.icon.cx < maxIcon ? in.icon.cx : maxIcon;
    ih = in.icon.cy < maxIcon ? in.icon.cy : maxIcon;
  }
  const int W = in.text.cx, H = in.text.cy;
  out.icon = in.hasIcon ? CRect(8, 8, 8 + iw, 8 + ih) : CRect();
  const int left = in.hasIcon ? out.icon.right + 8 : 8;
  // The rectangle is H + 2 high, which is why the icon is compared with H + 2 below.
  out.text = CRect(left, 8, left + W, H + 10);
  int buttonsTop = out.text.bottom + textGap;
  // The smaller of icon and text is centred on the taller. An icon 32 high beside text with H 14
  // moves the text down 8 and puts the buttons at 48; with H 60 the icon moves down 15 instead.
  if (in.hasIcon && ih > H + 2) {
    out.text.OffsetRect(0, (ih - H - 2) / 2);
    buttonsTop = out.icon.bottom + 8;
  } else if (in.hasIcon) {
    out.icon.OffsetRect(0, (H + 2 - ih) / 2);
  }
  int width = out.text.right + 8;
  if (ButtonTotal(in) > width) width = ButtonTotal(in);
  // Reply mode inserts a field one button high, and the buttons and the box height must both grow
  // by this same amount.
  const int reply = in.replyMode ? in.button.cy + 8 : 0;
  out.replyField = in.replyMode ? CRect(out.text.left, out.text.bottom + 4, out.text.right,
                                        out.text.bottom + 4 + in.button.cy)
                                : CRect();
  PlaceButtonsAndCountdown(in, width, buttonsTop + reply, &out);
  out.size = CSize(width, buttonsTop + in.button.cy + 8 + reply);
  return out;
}
}  // namespace

// The cap of 1 << 20 pixels in practice leaves the icon at its own size.
MsgBoxLayoutResult MsgBoxPlainLayout(const MsgBoxLayoutInput& in) { return LayOut(in, 1 << 20, 16); }

MsgBoxLayoutResult MsgBoxSkinLayout(const MsgBoxLayoutInput& in) { return LayOut(in, 32, 8); }
