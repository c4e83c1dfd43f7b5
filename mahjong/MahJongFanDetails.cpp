// Detail builders of the fan slots: the display lines of a scored hand.
// Registered into the table here, one function per file.
#include "mahjong/MahJongJudge.h"

void RegisterFanDetailBuilders(FAN_TABLE_ENTRY* table) { (void)table; }
