/*
 * Works out where rows and cells lie and which colours they get, and passes the results to a
 * painter. ListWalkPage goes down from the scroll position and calls the painter's WalkRow for
 * each row that reaches into the clip; the base version runs ListWalkRow, which calls Row, then
 * Cell for the visible positions, then RowDone. The other functions depend on their arguments
 * alone. The row rectangle ties the two walks together: ListWalkPage shifts it by the indent, and
 * ListWalkRow narrows the first column to match.
 */
#include "odctrls/listctrl/ListDraw.h"

#include <algorithm>

int ListRowHeight(int textHeight, int externalLeading, bool hgrid, int stripCellHeight) {
  int h = textHeight + externalLeading + 2 + (hgrid ? 1 : 0);
  // The strip can only raise the height: text 13 with a grid line gives 16, and a strip cell of 16
  // makes it 17.
  if (stripCellHeight > 0) h = std::max(h, stripCellHeight + 1);
  return h;
}

LIST_CELL_BOXES ListCellBoxes(const LIST_RECT& cell, int margin, bool hasImage, bool imageSpace, int imageWidth,
                              bool hasState, bool stateSpace, int stateWidth) {
  LIST_CELL_BOXES b{};
  b.imageRoom = b.stateRoom = true;
  int left = cell.left + margin;
  int right = cell.right - margin;
  // Boxes start with zero width, so a part that is never placed tests as Empty().
  b.image = b.state = LIST_RECT{left, cell.top, left, cell.bottom};
  if (hasImage || imageSpace) {
    // An image that does not fit clears imageRoom, which also suppresses the state image and the
    // text. Space that is merely reserved never clears it.
    if (right - left <= 0 || (hasImage && right - left < imageWidth)) {
      b.imageRoom = !hasImage;
    } else {
      b.image = LIST_RECT{left, cell.top, left + imageWidth, cell.bottom};
      // Each placed part pushes left on by its width and one margin. For a cell from 0 to 100 with
      // margin 2 and both widths 16, the image is 2 to 18, the state image 20 to 36 and the text
      // 38 to 98.
      if (imageWidth > 0) left += imageWidth + margin;
    }
  }
  b.state = LIST_RECT{left, cell.top, left, cell.bottom};
  if (b.imageRoom && (hasState || stateSpace)) {
    // Equality counts as no room here, so a state image needs one pixel more than its width, while
    // an image may fill the space exactly.
    if (right - left <= stateWidth) {
      b.stateRoom = !hasState;
    } else {
      b.state = LIST_RECT{left, cell.top, left + stateWidth, cell.bottom};
      if (stateWidth > 0) left += stateWidth + margin;
    }
  }
  if (b.imageRoom && b.stateRoom && right > left)
    b.text = LIST_RECT{left, cell.top, right, cell.bottom};
  else
    b.text = LIST_RECT{left, cell.top, left, cell.bottom};
  return b;
}

COLOR_REF ListCustomColor(const std::vector<COLOR_REF>& table, int index, COLOR_REF fallback) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return fallback;
  return table[static_cast<size_t>(index)];
}

LIST_ROW_LOOK ListRowLook(const LIST_COLORS& colors, const std::vector<COLOR_REF>& custom, uint32_t style,
                          bool disabled, bool hasFocus, bool editBand, bool odd, int bkColorIndex, bool selected,
                          bool bkImage) {
  LIST_ROW_LOOK look{};
  look.defaultBackground = disabled ? colors.face3d : colors.background;
  COLOR_REF bk = look.defaultBackground;
  // Later choices override earlier ones: the alternate colour (table entry 0), then the row's own
  // colour, then the selection. Each lookup falls back to the colour reached so far, so a bad
  // index changes nothing.
  if (odd && (style & ODLVS_ALTROWCOLOR)) bk = ListCustomColor(custom, 0, bk);
  if (bkColorIndex >= 0) bk = ListCustomColor(custom, bkColorIndex, bk);
  if (selected) {
    if (hasFocus)
      bk = colors.bkSelected;
    else if (style & ODLVS_SHOWSELALWAYS)
      bk = colors.bkSelectedNoFocus;
  }
  look.background = bk;
  // The test is on the resulting colour: over a background image, only a row that ended at the
  // default colour is left unfilled, and the edit band is always filled.
  look.fill = !(bkImage && bk == look.defaultBackground && !editBand);
  return look;
}

COLOR_REF ListCellTextColor(const LIST_COLORS& colors, const std::vector<COLOR_REF>& custom, uint32_t style,
                            bool hasFocus, bool selected, int textColorIndex, bool focusedCell) {
  if (focusedCell) return colors.text;
  // Only an index that is really in the table counts as the cell's own colour, so
  // ODLVS_KEEPTEXTCOLOR does not shield a cell with a bad index from the selection colour.
  bool own = textColorIndex >= 0 && static_cast<size_t>(textColorIndex) < custom.size();
  COLOR_REF c = ListCustomColor(custom, textColorIndex, colors.text);
  if (selected && !(own && (style & ODLVS_KEEPTEXTCOLOR))) {
    if (hasFocus)
      c = colors.textSelected;
    else if (style & ODLVS_SHOWSELALWAYS)
      c = colors.textSelectedNoFocus;
  }
  return c;
}

LIST_CHECK_LOOK ListCheckLook(int value) {
  if (value < 0 || value >= 8) value = 0;
  // Values 4 to 7 are the radio forms of 0 to 3, with bit 0 for checked and bit 1 for crossed: 5
  // is a checked radio button. Anything outside 0 to 7 was turned into the plain empty box.
  return LIST_CHECK_LOOK{value >= 4, (value & 1) != 0, (value & 2) != 0};
}

LIST_PALETTE ListPaletteKind(int customColors, int imageColors, int* count) {
  int n = std::max(0, customColors) + std::max(0, imageColors);
  // The count is reported even when it is too large for a logical palette; exactly 256 still gets
  // one.
  if (count) *count = n;
  if (n == 0) return LIST_PALETTE_NONE;
  if (n > 256) return LIST_PALETTE_HALFTONE;
  return LIST_PALETTE_LOGICAL;
}

void ListWalkRow(CListModel* model, const LIST_PAGE_STYLE& style, const LIST_RECT& rect, const LIST_RECT& clip,
                 int display, bool odd, IListPagePainter* painter) {
  // The edit band has no display index to translate, so its value is passed through as the row.
  int row = display == LIST_EDITBAND ? LIST_EDITBAND : model->DisplayToRow(display);
  LIST_ROW* rec = model->GetRowRecord(row, -1, 0);
  if (!rec) return;
  LIST_ROW record = *rec;  // owner-data reads below may replace the cached one
  uint32_t listStyle = model->ListStyle();
  bool selected = (record.state & ODLVIS_SELECTED) != 0;
  LIST_ROW_LOOK look = ListRowLook(style.colors, *style.custom, listStyle, model->IsDisabled(), model->HasFocus(),
                                   display == LIST_EDITBAND, odd, record.bkColor, selected, style.bkImage);
  painter->Row(display, row, rect, record, look);
  int focusPos = -1;
  int focus = model->GetFocusCell(&focusPos);
  int rowHeight = model->RowHeight();
  int margin = model->Margin();
  int indentPx = record.indent > 0 ? record.indent * rowHeight : 0;
  int x = rect.left;
  for (int p = 0; p < model->GetPositionCount() && x < clip.right; ++p) {
    int width = model->GetPositionWidth(p);
    int column = model->GetColumnAt(p);
    LIST_PAGE_CELL cell{};
    cell.display = display;
    cell.row = row;
    cell.position = p;
    cell.column = column;
    int left = x;
    if (p == 0) {
      left = rect.left;  // the row's rectangle is already indented
      // Taking the indent off the first column keeps the later ones aligned with unindented rows.
      // With row height 16, indent 2 and a first column of 100, the cell runs from 32 to 100.
      width -= indentPx;
    }
    int right = left + std::max(width, 0);
    // x must advance before the clip test, or skipped cells would pull the later ones to the left.
    x = right;
    if (right <= clip.left) continue;
    // Cells are one row height high; a row's extra height lies below them and is covered only by
    // rect.
    cell.cell = LIST_RECT{left, rect.top, right, rect.top + rowHeight};
    cell.inner = LIST_RECT{left + margin, rect.top, right - margin, rect.top + rowHeight};
    cell.button = LIST_RECT{0, 0, 0, 0};
    // The button sits in the last indent step, just left of the cell, so a row with indent 0 gets
    // none.
    if (p == 0 && record.indent > 0 && (record.state & (ODLVIS_COLLAPSED | ODLVIS_EXPANDED))) {
      cell.button = LIST_RECT{left - rowHeight, rect.top, left, rect.top + rowHeight};
      cell.expanded = (record.state & ODLVIS_EXPANDED) != 0;
    }
    size_t len = 0;
    cell.text = model->PeekItemText(row, column, &len, &cell.fields);
    cell.textLen = len;
    const LIST_COLUMN* col = model->GetColumn(column);
    cell.align = col ? (col->flags & ODLVCF_ALIGN) : 0;
    // Must be set before the text colour, which depends on it. Outside the edit band a cell shows
    // focus only with ODLVS_CELLFOCUS.
    cell.focused = display == focus && p == focusPos &&
                   (display == LIST_EDITBAND || (listStyle & ODLVS_CELLFOCUS));
    cell.textColor = ListCellTextColor(style.colors, *style.custom, listStyle, model->HasFocus(), selected,
                                       cell.fields.textColor, cell.focused);
    painter->Cell(cell, record);
  }
  painter->RowDone(display, row, rect, record);
}

void IListPagePainter::WalkRow(CListModel* model, const LIST_PAGE_STYLE& style, const LIST_RECT& rect,
                               const LIST_RECT& clip, int display, bool odd) {
  ListWalkRow(model, style, rect, clip, display, odd, this);
}

int ListWalkPage(CListModel* model, const LIST_PAGE_STYLE& style, const LIST_RECT& clip, IListPagePainter* painter) {
  const LIST_RECT& rows = model->RowsArea();
  int count = model->GetDisplayCount();
  int top = rows.top;
  int left = rows.left - model->HPos();
  for (int d = model->VPos(); d < count && top < clip.bottom && top < rows.bottom; ++d) {
    int row = model->DisplayToRow(d);
    LIST_ROW* rec = model->GetRowRecord(row, -1, 0);
    if (!rec) break;
    int extra = std::max(0, rec->extraHeight);
    int indent = rec->indent;
    LIST_RECT r{left, top, left + model->TotalWidth(), top + model->RowHeight() + extra};
    // Moved on before the clip test, so rows above the clip still take up their height, extra
    // height included.
    top = r.bottom;
    if (r.bottom <= clip.top) continue;
    if (indent > 0) {
      r.left += model->RowHeight() * indent;
      // Keeps the rectangle from turning inside out when the indent exceeds the total width.
      if (r.right < r.left) r.right = r.left;
    }
    // The parity comes from the display index, not the row number, so the stripes alternate in the
    // order shown.
    painter->WalkRow(model, style, r, clip, d, (d & 1) != 0);
  }
  // The last row may reach past the rows area, so the answer is capped there; with no rows it is
  // the area's top.
  return std::min(top, rows.bottom);
}
