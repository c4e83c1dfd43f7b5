// The platform's message boxes apart from their windows: the button sets
// and icon kinds chosen by the system's MB_ flags, the default button, the
// text's lines, the layout of the plain and the skinned box, and the reply
// text of a server question. Portable; flag, answer and icon values are the
// system's.
#pragma once

#include <string>
#include <vector>

#include "framework/afxgeom.h"

// Flag bit 31 asks for the second reply field; it is not a system flag.
enum : unsigned { MSG_BOX_SECOND_FIELD = 0x80000000u };

struct MsgBoxButtonSet {
  int count;
  unsigned captions[3];  // resource string ids
  int answers[3];        // IDOK ... IDNO
  const char* keys[3];   // the skinned box's layout keys
};
// By the low four bits; a value above 5 names no set and gets one OK button.
const MsgBoxButtonSet& MsgBoxButtons(unsigned flags);

// The icon of bits 4 to 7: a system icon id (IDI_HAND ... IDI_ASTERISK) and
// the skinned box's key in its own section. No icon flag, or an unknown
// one, is the exclamation icon with the key "IDI_EXCLAMATION".
struct MsgBoxIcon {
  int systemIcon;
  const char* skinKey;
};
MsgBoxIcon MsgBoxIconOf(unsigned flags);

// The default button of bits 8 to 11 among count buttons: defaultIndex
// 0 to 2, or -1 when none is made default (too few buttons, or a value
// other than MB_DEFBUTTON1 to 3); focusIndex is the button given the focus.
// The default answer is the default button's, or button 1's when none.
struct MsgBoxDefault {
  int defaultIndex;
  int focusIndex;
  int defaultAnswer;
};
MsgBoxDefault MsgBoxDefaultOf(unsigned flags, const MsgBoxButtonSet& set);

// The lines of a box text: broken at CR or LF (one directly following CR or
// LF belongs to the same break) and at the two characters backslash and n.
std::vector<std::string> MsgBoxSplitLines(const std::string& text);

// The measured text: H = the sum of (line height + 2), W = the widest line;
// an empty line is measured as one blank.
class IMsgBoxMeasure {
 public:
  virtual ~IMsgBoxMeasure() {}
  virtual CSize Measure(const std::string& line) = 0;
};
CSize MsgBoxTextSize(const std::vector<std::string>& lines, IMsgBoxMeasure& measure);

// What the layout needs: the text size, the icon (control) size, the
// buttons' size and count, the count-down control's size, the reply mode.
struct MsgBoxLayoutInput {
  CSize text;
  bool hasIcon;
  CSize icon;
  CSize button;
  int buttonCount;
  CSize countdown;
  bool replyMode;
  bool secondField;
};
// Positions in client coordinates. replyField is where the shown reply
// field goes (empty without reply mode); the size is the client's (plain)
// or the inner area's (skinned).
struct MsgBoxLayoutResult {
  CRect icon;
  CRect text;
  CRect buttons[3];
  CRect countdown;
  CRect replyField;
  CSize size;
};
// The plain box: margins of 8, the text beside the icon, the buttons
// centred under both, the client just large enough.
MsgBoxLayoutResult MsgBoxPlainLayout(const MsgBoxLayoutInput& in);
// The skinned box inside its inner rectangle (origin: the inner top-left):
// the icon at most 32 x 32, the text 8 pixels right of it, the buttons 8
// below the taller of text and icon; size is the inner area needed.
MsgBoxLayoutResult MsgBoxSkinLayout(const MsgBoxLayoutInput& in);

// The reply handed back for a server question: field 1's text followed by
// field 2's; empty when both are empty (the caller then hands back none).
inline std::string MsgBoxReplyText(const std::string& field1, const std::string& field2) {
  return field1 + field2;
}
