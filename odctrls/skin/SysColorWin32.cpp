/*
 * Answers colour requests from the live Windows settings, after a compile-time check of four enum
 * values against Windows.
 */
#include <windows.h>

#include "odctrls/skin/SysColor.h"

static_assert(SYS_COLOR_WINDOW == COLOR_WINDOW && SYS_COLOR_INFO_BK == COLOR_INFOBK &&
                  SYS_COLOR_BTN_FACE == COLOR_BTNFACE && SYS_COLOR_3D_DK_SHADOW == COLOR_3DDKSHADOW,
              "the system's colour indexes");

COLOR_REF SysColor(int index) { return GetSysColor(index); }
