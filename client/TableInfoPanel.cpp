/*
 * Chooses the strings and numbers for the table panel and cuts texts to the room they have.
 * Heights come from the caller's callback, and cuts go through the GBK helpers so that no two-byte
 * character is split.
 */
#include "client/TableInfoPanel.h"

#include <cstring>

#include "base/GbkText.h"
#include "client/GameProtocol.h"
#include "res/resource.h"

void GetInfoPanelLines(const TABLE_INFO& info, INFO_PANEL_LINE lines[INFO_PANEL_TEXT_LINES]) {
  lines[0] = {IDS_INFO_NUMBERS, 2, {int32_t(info.nInfo[0]), int32_t(info.nInfo[1])}};
  lines[1] = {(info.nFlags & TABLE_FLAG_JUDGE_MODE) ? uint32_t(IDS_INFO_SPECIAL_RULES) : uint32_t(IDS_INFO_STANDARD_RULES),
              0, {0, 0}};
  lines[2] = {IDS_FAN_POINTS, 1, {int32_t(info.nMinFan), 0}};
  lines[3] = {(info.nFlags & TABLE_FLAG_MIN_FAN) ? uint32_t(IDS_INFO_STANDARD_RULES) : uint32_t(IDS_INFO_FREE_WIN), 0,
              {0, 0}};
}

ThemeRect GetTitleBox(const ThemePoint& first, int lineWidth, int lineHeight, int textWidth) {
  const int extra = textWidth > lineWidth ? 10 : 0;
  return ThemeRect{first.x, first.y - extra, first.x + lineWidth, first.y + lineHeight + extra};
}

std::string FitTitle(const char* title, int maxHeight, const std::function<int(const std::string&)>& height) {
  const std::string whole = title ? title : "";
  if (height(whole) <= maxHeight) return whole;
  const char* start = whole.c_str();
  // Drops one character at a time from the end and measures again. The last candidate is the
  // ellipsis alone; if even that is too high, the result is empty.
  for (const char* end = start + whole.size(); end > start;) {
    end = GbkPrev(start, end);
    const std::string cut = std::string(start, end) + "…";
    if (height(cut) <= maxHeight) return cut;
  }
  return std::string();
}

uint32_t GetCaptionStringId(bool lookOn) { return lookOn ? IDS_CAPTION_LOOKON : IDS_CAPTION; }

void CopyFieldText(const char* text, size_t field, char* out, size_t outSize) {
  if (!out || !outSize) return;
  // strnlen keeps the read inside a field without NUL, and outSize - 1 leaves room for the
  // terminator.
  const size_t n = text ? GbkFit(text, strnlen(text, field), outSize - 1) : 0;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}
