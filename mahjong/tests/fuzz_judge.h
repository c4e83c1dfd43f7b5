// What the judge's fuzz targets share: one judge with the run folder's fan
// lists, made once, and the properties every fan detail line keeps.
#pragma once

#include "mahjong/MahJongFanDetail.h"
#include "mahjong/MahJongJudge.h"
#include "tests/support/fuzz_input.h"

inline CMahJongJudge* FuzzJudge() {
  static CMahJongJudge* judge = [] {
    CMahJongJudge* j = new CMahJongJudge();
    j->InitFanTable();  // the lists of the run folder's fan-list file
    return j;
  }();
  return judge;
}

inline void CheckFanDetails(const FAN_DETAIL_LIST& details) {
  for (const FAN_DETAIL& d : details) {
    FUZZ_CHECK(d.nFan >= 0 && d.nFan < FAN_SLOT_COUNT);
    FUZZ_CHECK(d.nTileCount >= 0 && d.nTileCount <= FAN_DETAIL_MAX_TILES);
  }
}
