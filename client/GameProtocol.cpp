/*
 * Extracts a table record's title as text and packs version numbers.
 */
#include "client/GameProtocol.h"

#include "base/MsgBody.h"

void GetTableTitle(const TABLE_INFO* info, char* out, size_t outSize) {
  if (!out || !outSize) return;
  // Cleared first, so a null info yields an empty title.
  out[0] = 0;
  if (!info) return;
  CMsgReader title(reinterpret_cast<const uint8_t*>(info->szTitle), sizeof info->szTitle);
  title.Text(sizeof info->szTitle, out, outSize);
}

uint32_t PackFileVersion(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return (a & 0xFF) << 24 | (b & 0xFF) << 16 | (c & 0xFF) << 8 | (d & 0xFF);
}
