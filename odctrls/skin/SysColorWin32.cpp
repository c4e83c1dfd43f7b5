#include <windows.h>

#include "odctrls/skin/SysColor.h"

static_assert(kSysColorWindow == COLOR_WINDOW && kSysColorInfoBk == COLOR_INFOBK &&
                  kSysColorBtnFace == COLOR_BTNFACE && kSysColor3DDkShadow == COLOR_3DDKSHADOW,
              "the system's colour indexes");

COLOR_REF SysColor(int index) { return GetSysColor(index); }
