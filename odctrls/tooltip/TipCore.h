// The tooltip without its window: the tool records and their list, the
// colour table with its explicit flags, the sizes and the tooltip-wide
// settings, the message relay's decisions (hit test, visibility, cursor and
// timers are the window's, through the hooks), and the arithmetic of a
// showing: content size, placement with its flips, body and stem. No
// Windows header here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "odctrls/SkinValue.h"
#include "platform/draw/SurfacePixels.h"

// A window, icon or bitmap handle, kept as it is given.
typedef void* TIP_HANDLE;

// Styles.
enum : uint32_t {
  TIP_STYLE_ANCHOR = 0x001,
  TIP_STYLE_SHADOW = 0x002,
  TIP_STYLE_ROUNDED = 0x004,
  TIP_STYLE_TEXT_VCENTER = 0x008,
  TIP_STYLE_TEXT_BOTTOM = 0x010,
  TIP_STYLE_ICON_VCENTER = 0x020,
  TIP_STYLE_ICON_BOTTOM = 0x040,
  TIP_STYLE_ANY_THREAD = 0x100,        // tooltip-wide: shown without an active window
  TIP_STYLE_DISABLED_CHILDREN = 0x200,  // tooltip-wide: disabled children are hit too
  TIP_STYLES_DEFAULT = 0x27,
};
// Behaviour.
enum : uint32_t {
  TIP_BEHAVE_AGAIN = 1,         // shown again after moves within the shown tool
  TIP_BEHAVE_KEEP = 4,          // kept while the mouse stays in the tool or on the tip
  TIP_BEHAVE_KEEP_OVER = 8,     // the autopop leaves it while the cursor is over it
  TIP_BEHAVE_NO_AUTOPOP = 16,
};
// Which fields of a tool override the tooltip-wide settings.
enum : uint32_t {
  TIP_MASK_STYLES = 1,
  TIP_MASK_EFFECT = 2,
  TIP_MASK_COLORS = 4,
  TIP_MASK_DIRECTION = 8,
  TIP_MASK_BEHAVIOUR = 16,
};
// The sizes, by index.
enum TipSize {
  TIP_SIZE_CORNER_X, TIP_SIZE_CORNER_Y,
  TIP_SIZE_MARGIN_X, TIP_SIZE_MARGIN_Y,
  TIP_SIZE_SHADOW_X, TIP_SIZE_SHADOW_Y,
  TIP_SIZE_STEM_WIDTH, TIP_SIZE_STEM_HEIGHT, TIP_SIZE_STEM_MARGIN,
  TIP_SIZE_BORDER_X, TIP_SIZE_BORDER_Y,
  TIP_SIZES
};
// The colour table: 16 fixed colours, then the skin's.
enum TipColor {
  TIP_COLOR_FG = 16,
  TIP_COLOR_BK_BEGIN = 17,
  TIP_COLOR_BK_MID = 18,
  TIP_COLOR_BK_END = 19,
  TIP_COLOR_LINK = 20,
  TIP_COLOR_VISITED = 21,
  TIP_COLOR_HOVER = 22,
  TIP_COLOR_SHADOW = 23,
  TIP_COLOR_BORDER = 24,
  TIP_COLORS = 25,
  TIP_SKIN_COLORS = 9,
};
// Window timers.
enum : uint32_t { TIP_TIMER_SHOW = 256, TIP_TIMER_HIDE = 257 };
// SetDelayTime kinds.
enum : uint32_t { TIP_DELAY_AUTOPOP = 2, TIP_DELAY_INITIAL = 3 };

// One tool.
struct ODTOOLINFO {
  TIP_HANDLE hWnd;      // the tool's window
  uint32_t nID;
  PIXEL_RECT rect;      // in the window's client coordinates; empty: all of it
  TIP_HANDLE hIcon;     // shown left of the text
  TIP_HANDLE hBitmap;   // background
  std::string text;     // in the mark-up language
  uint32_t nMask;
  uint32_t nStyles;
  uint32_t nDirection;  // 0..3
  uint32_t nEffect;
  uint32_t nBehaviour;
  uint32_t nGranularity;
  COLOR_REF crBegin, crMid, crEnd;
};
ODTOOLINFO EmptyToolInfo();

// A w x h tip placed for point c: the window rectangle's top-left corner is
// rect's, and the direction actually used.
struct TIP_PLACEMENT {
  PIXEL_RECT rect;
  int direction;
};
// screen: the screen's size. A tip that fits in neither direction keeps 0.
TIP_PLACEMENT PlaceTip(int32_t w, int32_t h, PIXEL_POINT c, int direction, const int32_t sizes[TIP_SIZES],
                       bool shadow, int32_t screenWidth, int32_t screenHeight);

// The content size of a tip: text and icon sizes, margins, stem, shadow.
struct TIP_SIZE_WH {
  int32_t cx, cy;
};
TIP_SIZE_WH TipContentSize(TIP_SIZE_WH text, TIP_SIZE_WH icon, bool hasIcon, const int32_t sizes[TIP_SIZES],
                           uint32_t styles);

// The body and stem of a placed tip in its client coordinates (the window
// region is made from them).
struct TIP_SHAPE {
  PIXEL_RECT body;          // before the one pixel a region adds
  bool stem;
  PIXEL_POINT triangle[3];  // apex, then the two base points
};
TIP_SHAPE PlanTipShape(int32_t w, int32_t h, PIXEL_POINT cClient, int direction, const int32_t sizes[TIP_SIZES],
                       uint32_t styles);

// Where text and icon go inside rectangle r as painting shrinks it; r is the
// window's client rectangle less the one pixel at the right and bottom.
struct TIP_CONTENT_PLAN {
  PIXEL_RECT text;          // the mark-up's rectangle
  PIXEL_POINT icon;         // the icon's top-left corner
  int32_t textTop;          // where the text starts
};
TIP_CONTENT_PLAN PlanTipContent(const PIXEL_RECT& r, int direction, const int32_t sizes[TIP_SIZES], uint32_t styles,
                                TIP_SIZE_WH icon, bool hasIcon, TIP_SIZE_WH text);

class CTipCore {
 public:
  CTipCore();
  virtual ~CTipCore();
  CTipCore(const CTipCore&) = delete;
  CTipCore& operator=(const CTipCore&) = delete;

  // The tool list. Adding a tool for a window that has one replaces its
  // record; the icon and bitmap the old record held are released when the
  // new one does not hold them too.
  void AddToolRecord(const ODTOOLINFO& info);
  void UpdateTipText(const char* text, uint32_t id);
  bool GetTool(int index, ODTOOLINFO* out) const;
  // Only for an existing tool; releases what the replaced record held alone.
  void SetTool(int index, const ODTOOLINFO& info);
  bool IsValidTool(int index) const { return index >= 0 && index < static_cast<int>(m_tools.size()); }
  int FindToolByWindow(TIP_HANDLE window) const;
  int FindToolById(uint32_t id) const;
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  // Releases every icon and bitmap once.
  void RemoveAllTools();

  // Settings; a tool index of -1 (or any index naming no tool) sets the
  // tooltip-wide value.
  void SetDelayTime(uint32_t which, int milliseconds);
  int GetDelayTime(uint32_t which) const;
  void SetSize(int index, int value);
  int GetSize(int index) const;
  void SetDefaultSizes(bool balloon);
  void SetColor(int index, COLOR_REF colour);
  COLOR_REF GetColor(int index) const;
  bool IsColorExplicit(int index) const;
  void SetDefaultColors(bool markExplicit);
  // The skin's nine colours go to the entries 16 to 24 that were not set
  // explicitly.
  void ApplySkinColors(const COLOR_REF skin[TIP_SKIN_COLORS]);
  void ModifyStyles(uint32_t add, uint32_t remove, int tool);
  void SetStyles(uint32_t styles, int tool) { ModifyStyles(styles, 0xFFFFFFFFu, tool); }
  void SetDefaultStyles(int tool) { SetStyles(TIP_STYLES_DEFAULT, tool); }
  uint32_t GetStyles(int tool) const;
  void SetEffect(uint32_t effect, uint32_t granularity, int tool);
  void SetDirection(int direction, int tool);
  int GetDirection(int tool) const;
  void SetBehaviour(uint32_t behaviour, int tool);
  uint32_t GetBehaviour(int tool) const;
  void Activate(bool active) { m_bActive = active ? 1 : 0; }
  int IsActive() const { return m_bActive; }

  // The relay: a mouse move at a screen point, and the clicks and keys
  // that hide the tip.
  void RelayMouseMove(PIXEL_POINT screen);
  void RelayHide() { HideTip(); }
  void ShowTool(int index, bool delayed);
  // Timer 256 (show) and 257 (autopop).
  void OnShowTimer();
  void OnHideTimer();
  // The current tip's fields without a mask bit from the tooltip-wide ones.
  void FillCurrentTip();
  // A paint: the pending tool becomes the shown one. True when there is a
  // tip to draw: the one just shown, or, when the window must be drawn again
  // during a showing, the one shown before.
  bool TakeTipForPaint();

  int GetPendingTool() const { return m_nPending; }
  int GetShownTool() const { return m_nShown; }
  int GetPlacedDirection() const { return m_nPlacedDirection; }
  const ODTOOLINFO& GetCurrentTip() const { return m_current; }
  PIXEL_POINT GetLastMousePoint() const { return m_ptLast; }

 protected:
  // The window's side of the relay and the showings.
  virtual bool HasActiveWindow() = 0;
  // The tool under a screen point (Algorithms 2), -1 for none.
  virtual int HitTest(PIXEL_POINT screen) = 0;
  virtual bool IsTipVisible() = 0;
  virtual bool IsCursorOverTip() = 0;
  virtual PIXEL_POINT GetCursorPoint() = 0;
  // Kills both timers and hides the window.
  virtual void HideTip() = 0;
  virtual void StartTimer(uint32_t id, uint32_t milliseconds) = 0;
  // Shows the current tip at a screen point (nothing while inactive).
  virtual void ShowTipAt(PIXEL_POINT c) = 0;
  virtual void ReleaseToolImages(TIP_HANDLE icon, TIP_HANDLE bitmap) = 0;

  void ReleaseReplaced(const ODTOOLINFO& old, const ODTOOLINFO& with);

  std::vector<ODTOOLINFO> m_tools;
  int m_nPlacedDirection;
  int m_nPending;
  int m_nShown;
  COLOR_REF m_crColors[TIP_COLORS];
  bool m_bExplicit[TIP_COLORS];
  int32_t m_nSizes[TIP_SIZES];
  uint32_t m_nStyles;
  int m_nDirection;
  uint32_t m_nEffect;
  uint32_t m_nGranularity;
  uint32_t m_nBehaviour;
  int m_nAutoPop;
  int m_nInitial;
  PIXEL_POINT m_ptLast;
  ODTOOLINFO m_current;
  int m_bActive;
};

// Entries 0 to 15 of the colour table.
extern const COLOR_REF TIP_FIXED_COLORS[16];
