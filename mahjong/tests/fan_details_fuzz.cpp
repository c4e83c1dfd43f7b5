// Fan results as the server sends them (the hand-result message carries the
// record) through the fan details: whatever the suits, ranks and counts, the
// detail lines stay within their fields and nothing reads outside a table.
#include "mahjong/tests/fuzz_judge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CMahJongJudge* judge = FuzzJudge();
  CFuzzInput in(data, size);
  FAN_RESULT result;
  in.Fill(&result, sizeof result);
  FAN_DETAIL_LIST details;
  judge->GetFanDetails(&result, &details);
  CheckFanDetails(details);
  return 0;
}
