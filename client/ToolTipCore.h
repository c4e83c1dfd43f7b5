// The tooltip manager's portable parts: the tool list (add, replace,
// remove with the windows below), finding the tool under a point over a
// window-tree interface, and the balloon's geometry (size, side, region,
// content rectangle). CToolTipObj (ToolTipObj.h) is the Windows manager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A window as the tool list sees it (an HWND's value).
typedef uintptr_t TOOL_WND;

enum {
  TOOL_ID_WINDOW = -1,  // the whole window
  TOOL_ID_MAX = 65535,
  TOOL_RECT_FIXED = 1,
  TOOL_RECT_NOTIFY = 2,  // the notify window refreshes the rectangle first
  TOOL_TEXT_NONE = 0,
  TOOL_TEXT = 1,
  TOOL_TEXT_NOTIFY = 2,  // the notify window hears before it shows
  TOOL_PICTURE_NONE = 0,
  TOOL_PICTURE = 1,
  TOOL_PICTURE_NOTIFY = 2,
  // placement of picture and text
  TOOL_PLACE_ALONE = 0,
  TOOL_PLACE_PICTURE_RIGHT = 1,
  TOOL_PLACE_PICTURE_BELOW = 2,
  TOOL_PLACE_PICTURE_LEFT = 3,
  TOOL_PLACE_PICTURE_ABOVE = 4,
};

// Messages to a notify window, with the entry's address as lParam.
enum : uint32_t {
  TOOL_MSG_UPDATE_RECT = 0x0400 + 33,  // 1057: before a kind-2 rectangle is tested
  TOOL_MSG_BEFORE_SHOW = 0x0400 + 34,  // 1058: before a notifying tool shows
};

struct TOOL_RECT {
  int32_t left, top, right, bottom;
};

struct TOOL_ENTRY {
  TOOL_WND hWnd;
  TOOL_WND hNotify;
  int32_t nId;
  uint32_t nRectKind;
  TOOL_RECT rect;         // the window's client coordinates
  uint32_t nPlacement;
  uint32_t nTextKind;
  std::string strText;
  uint32_t nPictureKind;
  uintptr_t hPicture;     // an HBITMAP
};

// What FindTool needs of the window system.
class IToolWindowTree {
 public:
  virtual ~IToolWindowTree() {}
  // The window under a screen point (0 none).
  virtual TOOL_WND WindowFromPoint(int x, int y) = 0;
  // The visible child of wnd at a point of wnd's client area, wnd itself
  // when none (skipping invisible children).
  virtual TOOL_WND ChildFromPoint(TOOL_WND wnd, int x, int y) = 0;
  virtual void ScreenToClient(TOOL_WND wnd, int* x, int* y) = 0;
  // The parent (0 at the top).
  virtual TOOL_WND GetParent(TOOL_WND wnd) = 0;
  // Sends msg with the entry's address.
  virtual void Notify(TOOL_WND wnd, uint32_t msg, TOOL_ENTRY* entry) = 0;
};

class CToolList {
 public:
  // Adds, or replaces the entry of the same window and id (every field).
  void SetTool(const TOOL_ENTRY& entry);
  // A whole-window tool with a text (kind 2 with a notify window).
  void AddTool(TOOL_WND wnd, const char* text, TOOL_WND notify);
  // A rectangle tool with a text, or with a picture and no text; false (and
  // nothing added) for an id outside 0 ... 65535.
  bool AddToolRect(TOOL_WND wnd, int id, const TOOL_RECT& rect, const char* text, TOOL_WND notify);
  bool UpdateTool(TOOL_WND wnd, int id, const TOOL_RECT& rect, uintptr_t picture, TOOL_WND notify);
  // id -1: every tool of wnd and of the windows below it (their chain of
  // parents reaches wnd before `stop` or the top); else that one tool.
  void RemoveWindowTools(TOOL_WND wnd, int id, IToolWindowTree& tree, TOOL_WND stop);
  // The tool under a screen point: the deepest visible window's rectangle
  // tool, else its whole-window tool; null when none. *clientX/Y the point
  // in that window.
  TOOL_ENTRY* FindTool(int x, int y, IToolWindowTree& tree);
  TOOL_ENTRY* Find(TOOL_WND wnd, int id);
  size_t GetCount() const { return m_tools.size(); }
  const TOOL_ENTRY& GetAt(size_t i) const { return m_tools[i]; }
  void Clear() { m_tools.clear(); }

 private:
  std::vector<TOOL_ENTRY> m_tools;
};

// The balloon of one tool at one cursor position.
struct BALLOON_LAYOUT {
  int32_t w, h;            // the balloon body (content + 12 left and right, 10 above and below)
  bool left, above;        // it extends to the left of / above the cursor
  int32_t bodyTop;         // y of the rounded rectangle in the window: 0 above, 10 below
  int32_t pointer[3][2];   // the pointer's corners; the first is its tip
  int32_t winX, winY, winW, winH;  // the window, the pointer's tip on the cursor
  TOOL_RECT content;       // in the window's client area
};

struct BALLOON_CONTENT {
  int32_t w, h;
};

// Step 2's content size: by placement, of the text's extent and/or the
// picture's size.
BALLOON_CONTENT BalloonContentSize(uint32_t placement, bool hasText, int textW, int textH, bool hasPicture,
                                   int picW, int picH);
BALLOON_LAYOUT BalloonLayout(BALLOON_CONTENT content, int cursorX, int cursorY);
// Where picture and text go inside the content rectangle.
void BalloonItemPositions(const BALLOON_LAYOUT& layout, uint32_t placement, int picW, int picH, int* picX,
                          int* picY, int* textX, int* textY);
