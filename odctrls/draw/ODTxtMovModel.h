// The moving text's rows and items and where a draw puts them: lines split
// into rows, item colours by state, links underlined, the item under the
// mouse, and the sideways and vertical wrap-round with its repeat copy. Text
// sizes come from a measurer, so all of it runs on the host. No Windows
// header here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/ODSurfaceCore.h"

const ODColorRef kODNoColor = 0xFFFFFFFFu;

enum : uint32_t {
  kODTxtPlain = 1,
  kODTxtLink = 2,
  kODTxtHovered = 0x10,
  kODTxtVisited = 0x20,
};

struct ODTxtMovItem {
  std::string text;
  std::string link;   // not empty: the item is a link
  std::string extra;  // kept with the item
  ODColorRef normal = kODNoColor;
  ODColorRef hover = kODNoColor;
  ODColorRef visited = kODNoColor;
  const void* font = nullptr;  // the owner's font record, not owned; null: the block's
  int lead = 0;                // pixels before the text
  uint32_t state = 0;
};

struct ODTxtMovRow {
  std::vector<ODTxtMovItem> items;
  int spacing = 0;     // pixels above the row
  float speed = 0;     // pixels per step, positive to the right
  int gap = 0;         // pixels between the row's end and its repeat
  int alignment = 0;   // 0 left, 1 centred, 2 right
};

class IODTextMeasure {
 public:
  virtual ~IODTextMeasure() {}
  // Width and height of the text in the font (null: the block's), underlined
  // or not.
  virtual void Measure(const std::string& text, const void* font, bool underline, int* width, int* height) = 0;
};

// One item as a draw puts it.
struct ODTxtMovPlace {
  ODRect rect;
  int row, item;
  const void* font;
  bool underline;
  ODColorRef colour;  // kODNoColor: the DC's colour
};

class CODTxtMovModel {
 public:
  enum { kNormal, kFocus, kLinker, kLinkerFocus, kVisited, kColorCount };

  CODTxtMovModel();

  // One row per line (split at "\n"; an empty line other than the last
  // becomes " "), each with one plain item. The last row's index.
  int SetText(const std::string& text);
  void Clear();
  int AddRow(int spacing, int alignment, float speed, int gap);
  void AddItem(int row, const std::string& text, const std::string& link, const std::string& extra, int lead,
               ODColorRef normal, ODColorRef hover, ODColorRef visited, const void* font);
  void SetItem(int row, int index, const ODTxtMovItem& from);
  bool GetItem(int row, int index, ODTxtMovItem* to) const;

  void SetMousePos(bool tracking, int x, int y);
  // which 2 the extra text, 1 the link, else the text; false without a
  // hovered item.
  bool GetHoverText(std::string* out, int which) const;
  void MarkVisited();
  // Adds each row's and the block's speed to their offsets.
  void StepOffsets();

  void Measure(IODTextMeasure& measure);
  // The draw over r: with a measurer, every item placed (and the hovered
  // item found); without one, only the rectangles where rows are now.
  void Plan(const ODRect& r, IODTextMeasure* measure, std::vector<ODTxtMovPlace>* places,
            std::vector<ODRect>* invalidations);

  // The item's colour in its state (kODNoColor: leave the DC's).
  ODColorRef ItemColor(const ODTxtMovItem& item) const;

  ODColorRef m_colors[kColorCount];
  int m_nDefaultSpacing = 0;
  int m_nDefaultAlignment = 0;
  int m_nVertAlign = 0;
  int m_nVertGap = 0;
  float m_fVertSpeed = 0;
  float m_fVertOffset = 0;
  int m_nHoverRow = -1;
  int m_nHoverItem = -1;
  bool m_bTracking = false;
  int m_nMouseX = 0, m_nMouseY = 0;
  ODRect m_rcLast = {0, 0, 0, 0};
  std::vector<ODTxtMovRow> m_rows;
  std::vector<int> m_rowWidths;
  std::vector<int> m_rowHeights;
  std::vector<float> m_rowOffsets;
  int m_nBlockHeight = 0;

 private:
  void PlanBlock(const ODRect& r, int x, int y, IODTextMeasure* m, std::vector<ODTxtMovPlace>* places,
                 std::vector<ODRect>* inv);
  void PlanRow(const ODRect& r, int row, int x, int y, IODTextMeasure* m, std::vector<ODTxtMovPlace>* places,
               std::vector<ODRect>* inv);
  void PlanCopy(const ODRect& r, int row, int x, int y, IODTextMeasure* m, std::vector<ODTxtMovPlace>* places,
                std::vector<ODRect>* inv);
};
