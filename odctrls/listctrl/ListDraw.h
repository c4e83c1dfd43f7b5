// The list's drawing choices without Windows: row height, the boxes of a
// cell (image, state image, text), row and text colours, the state image
// looks, the palette's size, and the walk over one page of rows and cells
// that painting and measuring share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "odctrls/listctrl/ListModel.h"
#include "platform/draw/SurfacePixels.h"

// Row height for a font: tmHeight + tmExternalLeading + 2, one more with
// horizontal grid lines, at least an image strip's cell height + 1.
int ListRowHeight(int textHeight, int externalLeading, bool hgrid, int stripCellHeight);

// A cell's parts from its left and right edges: the image box (when the cell
// has an image or its column keeps room for one), the state image box, and
// the text box up to right - margin. Boxes that are not there are empty.
struct LIST_CELL_BOXES {
  LIST_RECT image;
  LIST_RECT state;
  LIST_RECT text;
  bool imageRoom;  // false: a cell with an image had no room (nothing more is drawn)
  bool stateRoom;
};
LIST_CELL_BOXES ListCellBoxes(const LIST_RECT& cell, int margin, bool hasImage, bool imageSpace, int imageWidth,
                              bool hasState, bool stateSpace, int stateWidth);

// The twelve colours of a list.
struct LIST_COLORS {
  COLOR_REF background, bkSelected, bkSelectedNoFocus, text, textSelected, textSelectedNoFocus, grid, face3d,
      light3d, shadow3d, hilight3d, darkShadow3d;
};

// A custom colour by index; an index outside the table gives the fallback.
COLOR_REF ListCustomColor(const std::vector<COLOR_REF>& table, int index, COLOR_REF fallback);

struct LIST_ROW_LOOK {
  COLOR_REF background;
  bool fill;               // false: a background image shows through
  COLOR_REF defaultBackground;
};
LIST_ROW_LOOK ListRowLook(const LIST_COLORS& colors, const std::vector<COLOR_REF>& custom, uint32_t style,
                          bool disabled, bool hasFocus, bool editBand, bool odd, int bkColorIndex, bool selected,
                          bool bkImage);

// The text colour of a cell (the focused cell is drawn in ColorText).
COLOR_REF ListCellTextColor(const LIST_COLORS& colors, const std::vector<COLOR_REF>& custom, uint32_t style,
                            bool hasFocus, bool selected, int textColorIndex, bool focusedCell);

// The drawn check box or radio button of a state image value.
struct LIST_CHECK_LOOK {
  bool radio;
  bool checked;
  bool crossed;
};
LIST_CHECK_LOOK ListCheckLook(int value);

// The palette: none, a halftone one (more than 256 colours) or a logical
// one of *count entries.
enum LIST_PALETTE { LIST_PALETTE_NONE, LIST_PALETTE_HALFTONE, LIST_PALETTE_LOGICAL };
LIST_PALETTE ListPaletteKind(int customColors, int imageColors, int* count);

// One page's walk: for each visible row its rectangle and look, then each
// visible cell with its boxes and text. The painter does the drawing (GDI in
// the window, counting in the benchmark).
struct LIST_PAGE_CELL {
  int display;
  int row;
  int position;
  int column;
  LIST_RECT cell;       // the whole cell (after the indent in position 0)
  LIST_RECT inner;      // narrowed by the margin, one row height high
  LIST_RECT button;     // the tree button's square, empty when none
  bool expanded;
  CELL_FIELDS fields;
  const char* text;     // null: no text
  size_t textLen;
  uint32_t align;
  COLOR_REF textColor;
  bool focused;         // this cell has the focus
};
struct LIST_PAGE_STYLE;
class IListPagePainter {
 public:
  virtual ~IListPagePainter() {}
  // One row: by default its walk over its cells with this painter.
  virtual void WalkRow(CListModel* model, const LIST_PAGE_STYLE& style, const LIST_RECT& rect, const LIST_RECT& clip,
                       int display, bool odd);
  virtual void Row(int display, int row, const LIST_RECT& rect, const LIST_ROW& record, const LIST_ROW_LOOK& look) = 0;
  virtual void Cell(const LIST_PAGE_CELL& cell, const LIST_ROW& record) = 0;
  virtual void RowDone(int display, int row, const LIST_RECT& rect, const LIST_ROW& record) = 0;
};
struct LIST_PAGE_STYLE {
  LIST_COLORS colors;
  const std::vector<COLOR_REF>* custom;
  bool bkImage;
};
// Walks the rows from the vertical position while their tops are above
// clip.bottom; answers the drawn bottom.
int ListWalkPage(CListModel* model, const LIST_PAGE_STYLE& style, const LIST_RECT& clip, IListPagePainter* painter);
// Walks one row (display index; -1 the edit band) in rect.
void ListWalkRow(CListModel* model, const LIST_PAGE_STYLE& style, const LIST_RECT& rect, const LIST_RECT& clip,
                 int display, bool odd, IListPagePainter* painter);
