/*
 * Answers colour requests from the live Windows settings, after a compile-time check of four enum
 * values against Windows.
 */
#include <windows.h>

#include "odctrls/skin/ODSysColor.h"

static_assert(kODColorWindow == COLOR_WINDOW && kODColorInfoBk == COLOR_INFOBK &&
                  kODColorBtnFace == COLOR_BTNFACE && kODColor3DDkShadow == COLOR_3DDKSHADOW,
              "the system's colour indexes");

ODColorRef ODSysColor(int index) { return GetSysColor(index); }
