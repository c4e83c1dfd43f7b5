/*
 * Answers colour requests from a fixed table, so the starting values do not depend on the
 * machine's settings.
 */
#include "odctrls/skin/SysColor.h"

COLOR_REF SysColor(int index) {
  // The classic scheme, by COLOR_ index.
  static const COLOR_REF CLASSIC[] = {
      0xC8C8C8, 0x000000, 0x800000, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
      0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x800000, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
      0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, 0xE1FFFF,
  };
  // The table has 25 entries: index 24 gives 0xE1FFFF, index 25 gives 0.
  if (index < 0 || index >= static_cast<int>(sizeof(CLASSIC) / sizeof(CLASSIC[0]))) return 0;
  return CLASSIC[index];
}
