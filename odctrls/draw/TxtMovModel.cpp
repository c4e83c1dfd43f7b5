/*
 * Keeps rows of text items and works out where they appear as they scroll. Plan goes from the
 * block to its rows to their items, and plans block and row twice each, so that a repeat follows
 * the part scrolling out. A plan with a measurer refreshes the sizes and finds the hovered item;
 * one without reuses the sizes of the last measured plan. The width, height and offset vectors run
 * parallel to m_rows and must change with it. There is no locking here, so callers on several
 * threads must provide it.
 */
#include "odctrls/draw/TxtMovModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// An offset whose whole part lies beyond the span starts again at 0.
void Wrap(float* offset, int span) {
  // With span 200 an offset of 200.9 stays and 201 becomes 0; negative offsets wrap alike. By then
  // the repeat stands about where the first copy began, so the jump hardly shows.
  if (std::abs(static_cast<long long>(std::trunc(*offset))) > span) *offset = 0;
}

// Gives a shift to add to a position, not a position: from 10 to 110 with size 40 it is 30 centred
// and 60 at the far end. Content larger than the space gives a negative shift.
int Aligned(int alignment, int start, int end, int size) {
  if (alignment == 1) return (end - size - start) / 2;
  if (alignment == 2) return end - size - start;
  return 0;
}

}  // namespace

CTxtMovModel::CTxtMovModel() : m_colors{0x000000, 0x000000, 0xFF0000, 0x0000FF, 0x800080} {}

int CTxtMovModel::SetText(const std::string& text) {
  Clear();
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  int last = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // "a\n\nb" gives the rows "a", " " and "b", while "a\n" ends in an empty row. Empty text still
    // gives one row.
    if (line.empty() && i + 1 < lines.size()) line = " ";
    last = AddRow(m_nDefaultSpacing, m_nDefaultAlignment, 0, 0);
    AddItem(last, line, std::string(), std::string(), 0, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, TXTMOV_NO_COLOR, nullptr);
  }
  return last;
}

// The vertical offset and speed are kept, so new text carries on from the block's current scroll
// position, while new rows start at sideways offset 0.
void CTxtMovModel::Clear() {
  m_rows.clear();
  m_rowWidths.clear();
  m_rowHeights.clear();
  m_rowOffsets.clear();
  m_nBlockHeight = 0;
  m_nHoverRow = m_nHoverItem = -1;
}

int CTxtMovModel::AddRow(int spacing, int alignment, float speed, int gap) {
  TXTMOV_ROW row;
  row.spacing = spacing;
  row.alignment = alignment;
  row.speed = speed;
  row.gap = gap;
  m_rows.push_back(row);
  // Sizes stay 0 until the next measured plan.
  m_rowWidths.push_back(0);
  m_rowHeights.push_back(0);
  m_rowOffsets.push_back(0);
  return static_cast<int>(m_rows.size()) - 1;
}

void CTxtMovModel::AddItem(int row, const std::string& text, const std::string& link, const std::string& extra,
                             int lead, COLOR_REF normal, COLOR_REF hover, COLOR_REF visited, const void* font) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  TXTMOV_ITEM item;
  item.text = text;
  item.link = link;
  item.extra = extra;
  item.lead = lead;
  item.normal = normal;
  item.hover = hover;
  item.visited = visited;
  item.font = font;
  item.state = link.empty() ? TXTMOV_PLAIN : TXTMOV_LINK;
  m_rows[row].items.push_back(item);
}

void CTxtMovModel::SetItem(int row, int index, const TXTMOV_ITEM& from) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
  std::vector<TXTMOV_ITEM>& items = m_rows[row].items;
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  TXTMOV_ITEM& it = items[index];
  it.text = from.text;
  it.link = from.link;
  it.extra = from.extra;
  it.lead = from.lead;
  it.normal = from.normal;
  it.hover = from.hover;
  it.visited = from.visited;
  it.font = from.font;
  // The state is built anew from the link, so a visited item becomes an unvisited link again.
  it.state = it.link.empty() ? TXTMOV_PLAIN : TXTMOV_LINK;
}

// The state is not copied; to->state keeps what the caller had there.
bool CTxtMovModel::GetItem(int row, int index, TXTMOV_ITEM* to) const {
  if (!to || row < 0 || row >= static_cast<int>(m_rows.size())) return false;
  const std::vector<TXTMOV_ITEM>& items = m_rows[row].items;
  if (index < 0 || index >= static_cast<int>(items.size())) return false;
  const TXTMOV_ITEM& it = items[index];
  to->text = it.text;
  to->link = it.link;
  to->extra = it.extra;
  to->lead = it.lead;
  to->normal = it.normal;
  to->hover = it.hover;
  to->visited = it.visited;
  to->font = it.font;
  return true;
}

void CTxtMovModel::SetMousePos(bool tracking, int x, int y) {
  // The hover is unknown until the next measured plan tests the new point.
  m_nHoverRow = m_nHoverItem = -1;
  m_nMouseX = x;
  m_nMouseY = y;
  m_bTracking = tracking;
}

bool CTxtMovModel::GetHoverText(std::string* out, int which) const {
  if (!m_bTracking || m_nHoverRow < 0 || m_nHoverRow >= static_cast<int>(m_rows.size())) return false;
  const std::vector<TXTMOV_ITEM>& items = m_rows[m_nHoverRow].items;
  if (m_nHoverItem < 0 || m_nHoverItem >= static_cast<int>(items.size())) return false;
  const TXTMOV_ITEM& it = items[m_nHoverItem];
  *out = which == 2 ? it.extra : which == 1 ? it.link : it.text;
  return true;
}

void CTxtMovModel::MarkVisited() {
  if (!m_bTracking || m_nHoverRow < 0 || m_nHoverRow >= static_cast<int>(m_rows.size())) return;
  std::vector<TXTMOV_ITEM>& items = m_rows[m_nHoverRow].items;
  if (m_nHoverItem < 0 || m_nHoverItem >= static_cast<int>(items.size())) return;
  // Replaces the link bit, so a second call changes nothing. The item still lacks the plain bit
  // and thus stays underlined and keeps link colours as its base.
  if (items[m_nHoverItem].state & TXTMOV_LINK) items[m_nHoverItem].state = TXTMOV_VISITED;
}

void CTxtMovModel::StepOffsets() {
  // Fractions add up: speed 0.25 moves a row one pixel every 4 steps. Offsets are wrapped in
  // planning, where the span is known.
  for (size_t i = 0; i < m_rows.size() && i < m_rowOffsets.size(); ++i) m_rowOffsets[i] += m_rows[i].speed;
  m_fVertOffset += m_fVertSpeed;
}

void CTxtMovModel::Measure(ITextMeasure& measure) {
  m_nBlockHeight = 0;
  for (size_t r = 0; r < m_rows.size(); ++r) {
    int width = 0, height = 0;
    for (const TXTMOV_ITEM& it : m_rows[r].items) {
      int w = 0, h = 0;
      // Measured with the same underline flag as it is drawn with, so that both use the same font.
      measure.Measure(it.text, it.font, !(it.state & TXTMOV_PLAIN), &w, &h);
      width += it.lead + w;
      height = std::max(height, h);
    }
    m_rowWidths[r] = width;
    m_rowHeights[r] = height;
    // Spacing counts for the first row too: two rows 14 high with spacing 4 make 36.
    m_nBlockHeight += height + m_rows[r].spacing;
  }
}

COLOR_REF CTxtMovModel::ItemColor(const TXTMOV_ITEM& it) const {
  const bool plain = (it.state & TXTMOV_PLAIN) != 0;
  COLOR_REF colour;
  if (it.state & TXTMOV_HOVERED)
    colour = it.hover != TXTMOV_NO_COLOR ? it.hover : m_colors[plain ? COLOR_FOCUS : COLOR_LINKER_FOCUS];
  else
    colour = it.normal != TXTMOV_NO_COLOR ? it.normal : m_colors[plain ? COLOR_NORMAL : COLOR_LINKER];
  // Visited is applied last and so wins over hover, unless neither the item nor the model has a
  // visited colour.
  if (it.state & TXTMOV_VISITED) {
    const COLOR_REF v = it.visited != TXTMOV_NO_COLOR ? it.visited : m_colors[COLOR_VISITED];
    if (v != TXTMOV_NO_COLOR) colour = v;
  }
  return colour;
}

void CTxtMovModel::Plan(const PIXEL_RECT& r, ITextMeasure* m, std::vector<TXTMOV_PLACE>* places,
                          std::vector<PIXEL_RECT>* inv) {
  if (m) {
    m_rcLast = r;
    Measure(*m);
  }
  // The span is at least the height of the area, so block and repeat do not crowd a tall area.
  const int span = std::max(r.bottom - r.top, m_nBlockHeight) + m_nVertGap;
  Wrap(&m_fVertOffset, span);
  const int offset = static_cast<int>(std::trunc(m_fVertOffset));
  const int y = r.top + offset;
  PlanBlock(r, r.left, y, m, places, inv);
  // The repeat goes on the side the block has moved away from. With block 100, area 80 and gap 10
  // the span is 110: at offset 30 the repeat starts at -80 and ends at 20, leaving the gap of 10
  // above the block.
  PlanBlock(r, r.left, m_fVertOffset > 0 ? y - span : y + span, m, places, inv);
}

void CTxtMovModel::PlanBlock(const PIXEL_RECT& r, int x, int y, ITextMeasure* m, std::vector<TXTMOV_PLACE>* places,
                               std::vector<PIXEL_RECT>* inv) {
  y += Aligned(m_nVertAlign, r.top, r.bottom, m_nBlockHeight);
  if (y + m_nBlockHeight < r.top || y > r.bottom) return;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    y += m_rows[row].spacing;
    // A row that merely touches an edge is skipped, but y still moves on past it for the rows
    // below.
    if (y + m_rowHeights[row] > r.top && y < r.bottom) PlanRow(r, static_cast<int>(row), x, y, m, places, inv);
    y += m_rowHeights[row];
  }
}

void CTxtMovModel::PlanRow(const PIXEL_RECT& r, int row, int x, int y, ITextMeasure* m,
                             std::vector<TXTMOV_PLACE>* places, std::vector<PIXEL_RECT>* inv) {
  const int span = std::max(r.right - r.left, m_rowWidths[row]) + m_rows[row].gap;
  // Changes the stored offset even in a plan that only collects rectangles.
  Wrap(&m_rowOffsets[row], span);
  const int cx = x + static_cast<int>(std::trunc(m_rowOffsets[row]));
  PlanCopy(r, row, cx, y, m, places, inv);
  PlanCopy(r, row, m_rowOffsets[row] > 0 ? cx - span : cx + span, y, m, places, inv);
}

void CTxtMovModel::PlanCopy(const PIXEL_RECT& r, int row, int x, int y, ITextMeasure* m,
                              std::vector<TXTMOV_PLACE>* places, std::vector<PIXEL_RECT>* inv) {
  const int width = m_rowWidths[row];
  x += Aligned(m_rows[row].alignment, r.left, r.right, width);
  if (x + width < r.left || x > r.right) return;
  if (!m) {
    if (inv) inv->push_back(PIXEL_RECT{x, y, x + width, y + m_rowHeights[row]});
    return;
  }
  std::vector<TXTMOV_ITEM>& items = m_rows[row].items;
  for (size_t i = 0; i < items.size(); ++i) {
    TXTMOV_ITEM& it = items[i];
    x += it.lead;
    // Later items lie further right, so the rest can be left out; their state bits stay as they
    // were.
    if (x >= r.right) break;
    const bool underline = !(it.state & TXTMOV_PLAIN);
    int w = 0, h = 0;
    // Measured again because Measure keeps only row totals, not item sizes.
    m->Measure(it.text, it.font, underline, &w, &h);
    const PIXEL_RECT rect{x, y, x + w, y + h};
    // Left and top count as inside, right and bottom do not, so a point on the border of two
    // adjoining items hits just one. The lead before an item is not part of it.
    if (m_bTracking && m_nMouseX >= rect.left && m_nMouseX < rect.right && m_nMouseY >= rect.top &&
        m_nMouseY < rect.bottom) {
      it.state |= TXTMOV_HOVERED;
      m_nHoverRow = row;
      m_nHoverItem = static_cast<int>(i);
    } else {
      // Both copies of a row share this bit, so the second copy can clear what the first one set.
      // The hover indexes keep the hit.
      it.state &= ~static_cast<uint32_t>(TXTMOV_HOVERED);
    }
    // The colour is taken now, while the hover bit still describes this copy.
    if (places) places->push_back(TXTMOV_PLACE{rect, row, static_cast<int>(i), it.font, underline, ItemColor(it)});
    x += w;
  }
}
