#include "odctrls/skin/ODNcMgrWndSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

ODColorRef CODNcMgrWndSkin::ColorBorder = 0x00FF0000;

void CODNcMgrWndSkin::LoadSkin() {
  const ODSkinKey keys[] = {
      ODColorKey("ColorBorder", &ColorBorder),
  };
  ODReadSkinKeys("ODNcMgrWnd", keys);
}
