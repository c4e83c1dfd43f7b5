// The moving text's rows and items and where a draw puts them: lines split
// into rows, item colours by state, links underlined, the item under the
// mouse, and the sideways and vertical wrap-round with its repeat copy. Text
// sizes come from a measurer, so all of it runs on the host. No Windows
// header here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/SurfacePixels.h"

const COLOR_REF TXTMOV_NO_COLOR = 0xFFFFFFFFu;

enum : uint32_t {
  TXTMOV_PLAIN = 1,
  TXTMOV_LINK = 2,
  TXTMOV_HOVERED = 0x10,
  TXTMOV_VISITED = 0x20,
};

struct TXTMOV_ITEM {
  std::string text;
  std::string link;   // not empty: the item is a link
  std::string extra;  // kept with the item
  COLOR_REF normal = TXTMOV_NO_COLOR;
  COLOR_REF hover = TXTMOV_NO_COLOR;
  COLOR_REF visited = TXTMOV_NO_COLOR;
  const void* font = nullptr;  // the owner's font record, not owned; null: the block's
  int lead = 0;                // pixels before the text
  uint32_t state = 0;
};

struct TXTMOV_ROW {
  std::vector<TXTMOV_ITEM> items;
  int spacing = 0;     // pixels above the row
  float speed = 0;     // pixels per step, positive to the right
  int gap = 0;         // pixels between the row's end and its repeat
  int alignment = 0;   // 0 left, 1 centred, 2 right
};

class ITextMeasure {
 public:
  virtual ~ITextMeasure() {}
  // Width and height of the text in the font (null: the block's), underlined
  // or not.
  virtual void Measure(const std::string& text, const void* font, bool underline, int* width, int* height) = 0;
};

// One item as a draw puts it.
struct TXTMOV_PLACE {
  PIXEL_RECT rect;
  int row, item;
  const void* font;
  bool underline;
  COLOR_REF colour;  // TXTMOV_NO_COLOR: the DC's colour
};

class CTxtMovModel {
 public:
  enum { COLOR_NORMAL, COLOR_FOCUS, COLOR_LINKER, COLOR_LINKER_FOCUS, COLOR_VISITED, COLOR_COUNT };

  CTxtMovModel();

  // One row per line (split at "\n"; an empty line other than the last
  // becomes " "), each with one plain item. The last row's index.
  int SetText(const std::string& text);
  void Clear();
  int AddRow(int spacing, int alignment, float speed, int gap);
  void AddItem(int row, const std::string& text, const std::string& link, const std::string& extra, int lead,
               COLOR_REF normal, COLOR_REF hover, COLOR_REF visited, const void* font);
  void SetItem(int row, int index, const TXTMOV_ITEM& from);
  bool GetItem(int row, int index, TXTMOV_ITEM* to) const;

  void SetMousePos(bool tracking, int x, int y);
  // which 2 the extra text, 1 the link, else the text; false without a
  // hovered item.
  bool GetHoverText(std::string* out, int which) const;
  void MarkVisited();
  // Adds each row's and the block's speed to their offsets.
  void StepOffsets();

  void Measure(ITextMeasure& measure);
  // The draw over r: with a measurer, every item placed (and the hovered
  // item found); without one, only the rectangles where rows are now.
  void Plan(const PIXEL_RECT& r, ITextMeasure* measure, std::vector<TXTMOV_PLACE>* places,
            std::vector<PIXEL_RECT>* invalidations);

  // The item's colour in its state (TXTMOV_NO_COLOR: leave the DC's).
  COLOR_REF ItemColor(const TXTMOV_ITEM& item) const;

  COLOR_REF m_colors[COLOR_COUNT];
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
  PIXEL_RECT m_rcLast = {0, 0, 0, 0};
  std::vector<TXTMOV_ROW> m_rows;
  std::vector<int> m_rowWidths;
  std::vector<int> m_rowHeights;
  std::vector<float> m_rowOffsets;
  int m_nBlockHeight = 0;

 private:
  void PlanBlock(const PIXEL_RECT& r, int x, int y, ITextMeasure* m, std::vector<TXTMOV_PLACE>* places,
                 std::vector<PIXEL_RECT>* inv);
  void PlanRow(const PIXEL_RECT& r, int row, int x, int y, ITextMeasure* m, std::vector<TXTMOV_PLACE>* places,
               std::vector<PIXEL_RECT>* inv);
  void PlanCopy(const PIXEL_RECT& r, int row, int x, int y, ITextMeasure* m, std::vector<TXTMOV_PLACE>* places,
                std::vector<PIXEL_RECT>* inv);
};
