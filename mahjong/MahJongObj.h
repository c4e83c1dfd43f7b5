// Table model. (Grown by the model's own work; this holds what the tile
// object reads today.)
#pragma once

#include <cstdint>

class CMahJongObj {
 public:
  CMahJongObj() : m_nHunTile(0) {}
  virtual ~CMahJongObj() {}

  // The table's wild tile code; 0 or 0xFFFF when there is none.
  uint32_t m_nHunTile;
};
