// Rules judge. (Filled in by the judge's own work; the table model creates
// it and calls these members.)
#pragma once

#include <cstdint>

class CMahJongJudge {
 public:
  CMahJongJudge() {}
  virtual ~CMahJongJudge() {}

  // Builds the fan table and reads the fan-list file; 0 on failure.
  virtual int InitFanTable() { return 1; }
  virtual void SetMode(int mode, int value) { (void)mode; (void)value; }
  // The table's wild tile; 0 or 0xFFFF for none.
  virtual void SetHunTile(uint32_t code) { (void)code; }
};
