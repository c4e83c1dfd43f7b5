// Checks of the filled fan slots that scoring does not switch on. They are
// registered into the table here, one function per file, so the table can
// grow without touching the scoring.
#include "mahjong/MahJongJudge.h"

void RegisterOtherFanChecks(FAN_TABLE_ENTRY* table) { (void)table; }
