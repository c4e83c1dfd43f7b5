// What the avatar control reports of itself (read-only properties beyond
// the platform's members), for the programs that check it.
#pragma once

enum AvatarStateDispid {
  AVSTATE_TITLE = 200,  // BSTR: the title it was given
  AVSTATE_VALUE = 201,  // I4: the value of member 14
  AVSTATE_ICON = 202,   // BSTR: "x y width height" of the state icon, "" without one
  AVSTATE_FLAGS = 203,  // I4: member 12's value << 8 | member 20's value (low bytes)
};
