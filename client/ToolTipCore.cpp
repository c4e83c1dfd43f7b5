/*
 * Keeps a flat list of tools keyed by window and id, picks the one under a screen point, and works
 * out the balloon drawn for it. The lookup reaches windows only through IToolWindowTree, and the
 * geometry functions are pure arithmetic. For a balloon, BalloonContentSize feeds BalloonLayout,
 * whose content rectangle BalloonItemPositions then divides between picture and text.
 */
#include "client/ToolTipCore.h"

#include <algorithm>

namespace {

const int BALLOON_PAD_X = 12, BALLOON_PAD_Y = 10, POINTER = 10;

// Right and bottom are exclusive: left 10, right 20 takes x from 10 to 19, and an all-zero
// rectangle holds no point.
bool Contains(const TOOL_RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// Keeps window and id unique in the list; a replaced entry keeps its place, which matters because
// FindTool takes the first matching rectangle.
void CToolList::SetTool(const TOOL_ENTRY& entry) {
  TOOL_ENTRY* old = Find(entry.hWnd, entry.nId);
  if (old)
    *old = entry;
  else
    m_tools.push_back(entry);
}

void CToolList::AddTool(TOOL_WND wnd, const char* text, TOOL_WND notify) {
  TOOL_ENTRY e = {};
  e.hWnd = wnd;
  e.hNotify = notify;
  e.nId = TOOL_ID_WINDOW;
  e.nTextKind = notify ? TOOL_TEXT_NOTIFY : TOOL_TEXT;
  e.strText = text ? text : "";
  SetTool(e);
}

bool CToolList::AddToolRect(TOOL_WND wnd, int id, const TOOL_RECT& rect, const char* text, TOOL_WND notify) {
  // Refusing -1 keeps a rectangle tool from overwriting the window's TOOL_ID_WINDOW entry.
  if (id < 0 || id > TOOL_ID_MAX) return false;
  TOOL_ENTRY e = {};
  e.hWnd = wnd;
  e.hNotify = notify;
  e.nId = id;
  e.nRectKind = TOOL_RECT_FIXED;
  e.rect = rect;
  e.nTextKind = notify ? TOOL_TEXT_NOTIFY : TOOL_TEXT;
  e.strText = text ? text : "";
  SetTool(e);
  return true;
}

bool CToolList::UpdateTool(TOOL_WND wnd, int id, const TOOL_RECT& rect, uintptr_t picture, TOOL_WND notify) {
  if (id < 0 || id > TOOL_ID_MAX) return false;
  TOOL_ENTRY e = {};
  e.hWnd = wnd;
  e.hNotify = notify;
  e.nId = id;
  e.nRectKind = TOOL_RECT_FIXED;
  e.rect = rect;
  // The text kind stays zero, so updating an existing text tool turns it into a picture-only one.
  e.nPictureKind = notify ? TOOL_PICTURE_NOTIFY : TOOL_PICTURE;
  e.hPicture = picture;
  SetTool(e);
  return true;
}

TOOL_ENTRY* CToolList::Find(TOOL_WND wnd, int id) {
  for (TOOL_ENTRY& e : m_tools)
    if (e.hWnd == wnd && e.nId == id) return &e;
  return nullptr;
}

void CToolList::RemoveWindowTools(TOOL_WND wnd, int id, IToolWindowTree& tree, TOOL_WND stop) {
  if (id != TOOL_ID_WINDOW) {
    m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                 [&](const TOOL_ENTRY& e) { return e.hWnd == wnd && e.nId == id; }),
                  m_tools.end());
    return;
  }
  auto below = [&](TOOL_WND w) {
    // A bounded walk: a window tree is never this deep, a loop never ends.
    for (int depth = 0; w && depth < 256; ++depth) {
      // Tested before stop, so wnd's own tools go even when wnd equals stop or has no parent.
      if (w == wnd) return true;
      if (w == stop) return false;
      w = tree.GetParent(w);
    }
    return false;
  };
  m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(), [&](const TOOL_ENTRY& e) { return below(e.hWnd); }),
                m_tools.end());
}

TOOL_ENTRY* CToolList::FindTool(int x, int y, IToolWindowTree& tree) {
  TOOL_WND wnd = tree.WindowFromPoint(x, y);
  if (!wnd) return nullptr;
  // Descends until no further child lies at the point. Only the window reached is searched, so a
  // parent's tool doesn't show through a child without one.
  for (int depth = 0; depth < 256; ++depth) {
    int cx = x, cy = y;
    tree.ScreenToClient(wnd, &cx, &cy);
    TOOL_WND child = tree.ChildFromPoint(wnd, cx, cy);
    if (!child || child == wnd) break;
    wnd = child;
  }
  int cx = x, cy = y;
  tree.ScreenToClient(wnd, &cx, &cy);
  TOOL_ENTRY* whole = nullptr;
  for (size_t i = 0; i < m_tools.size(); ++i) {
    TOOL_ENTRY& e = m_tools[i];
    if (e.hWnd != wnd) continue;
    if (e.nId == TOOL_ID_WINDOW) {
      // Only remembered, since a rectangle later in the list still takes precedence.
      whole = &e;
      continue;
    }
    uint32_t kind = e.nRectKind & 0xF;
    // The receiver gets the stored entry itself, so a rectangle it writes is the one tested next.
    if (kind == TOOL_RECT_NOTIFY && e.hNotify) tree.Notify(e.hNotify, TOOL_MSG_UPDATE_RECT, &e);
    if ((kind == TOOL_RECT_FIXED || kind == TOOL_RECT_NOTIFY) && Contains(e.rect, cx, cy)) return &m_tools[i];
  }
  return whole;
}

// Side by side adds widths, stacked adds heights: text 80x16 and picture 32x32 give 112x32 or
// 80x48. Any other placement takes the picture's size if there is one.
BALLOON_CONTENT BalloonContentSize(uint32_t placement, bool hasText, int textW, int textH, bool hasPicture,
                                   int picW, int picH) {
  if (!hasText) textW = textH = 0;
  if (!hasPicture) picW = picH = 0;
  switch (placement) {
    case TOOL_PLACE_PICTURE_RIGHT:
    case TOOL_PLACE_PICTURE_LEFT:
      return BALLOON_CONTENT{textW + picW, std::max(textH, picH)};
    case TOOL_PLACE_PICTURE_BELOW:
    case TOOL_PLACE_PICTURE_ABOVE:
      return BALLOON_CONTENT{std::max(textW, picW), textH + picH};
    default:
      return hasPicture ? BALLOON_CONTENT{picW, picH} : BALLOON_CONTENT{textW, textH};
  }
}

// Content 100x20 with the cursor at (50, 200) gives a 124x40 body: 50 < 124 keeps it to the right,
// 200 >= 40 puts it above. The tip is at (12, 50), so the 124x50 window lands at (38, 150) with
// content from (12, 10) to (112, 30).
BALLOON_LAYOUT BalloonLayout(BALLOON_CONTENT content, int cursorX, int cursorY) {
  BALLOON_LAYOUT b = {};
  b.w = content.w + 2 * BALLOON_PAD_X;
  b.h = content.h + 2 * BALLOON_PAD_Y;
  b.left = !(cursorX < b.w);
  b.above = !(cursorY < b.h);
  b.bodyTop = b.above ? 0 : POINTER;
  const int tipX = b.left ? b.w - 12 : 12;
  const int baseX = b.left ? b.w - 24 : 24;
  if (b.above) {
    const int base = b.h;
    b.pointer[0][0] = tipX, b.pointer[0][1] = b.h + POINTER;
    b.pointer[1][0] = tipX, b.pointer[1][1] = base;
    b.pointer[2][0] = baseX, b.pointer[2][1] = base;
  } else {
    b.pointer[0][0] = tipX, b.pointer[0][1] = 0;
    b.pointer[1][0] = tipX, b.pointer[1][1] = POINTER;
    b.pointer[2][0] = baseX, b.pointer[2][1] = POINTER;
  }
  b.winW = b.w;
  b.winH = b.h + POINTER;
  b.winX = cursorX - b.pointer[0][0];
  b.winY = cursorY - b.pointer[0][1];
  b.content.left = BALLOON_PAD_X;
  b.content.right = b.winW - BALLOON_PAD_X;
  // The pointer strip lies on the cursor's side, so that side's margin is POINTER plus the
  // padding.
  b.content.top = b.above ? BALLOON_PAD_Y : 2 * BALLOON_PAD_Y;
  b.content.bottom = b.winH - (b.above ? 2 * BALLOON_PAD_Y : BALLOON_PAD_Y);
  return b;
}

void BalloonItemPositions(const BALLOON_LAYOUT& layout, uint32_t placement, int picW, int picH, int* picX,
                          int* picY, int* textX, int* textY) {
  const TOOL_RECT& c = layout.content;
  *picX = c.left;
  *picY = c.top;
  *textX = c.left;
  *textY = c.top;
  switch (placement) {
    case TOOL_PLACE_PICTURE_RIGHT: *picX = c.right - picW; break;
    case TOOL_PLACE_PICTURE_BELOW: *picY = c.bottom - picH; break;
    case TOOL_PLACE_PICTURE_LEFT: *textX = c.left + picW; break;
    case TOOL_PLACE_PICTURE_ABOVE: *textY = c.top + picH; break;
    default: break;
  }
}
