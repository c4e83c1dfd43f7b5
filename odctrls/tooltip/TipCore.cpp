/*
 * Decides which tip to show, when and where, and leaves the window to overridden virtual methods.
 * RelayMouseMove compares the tool under the cursor with m_nShown; ShowTool makes a tool pending
 * and reaches OnShowTimer after a delay or at once; that checks the cursor and calls ShowTipAt,
 * and the first paint turns pending into shown. m_current is a working copy of one tool, completed
 * from the common settings. The planning functions are plain arithmetic and share one code for
 * directions: bit 0 set runs right of the point, bit 1 set lies below it.
 */
#include "odctrls/tooltip/TipCore.h"

#include <algorithm>

#include "odctrls/skin/ODToolTipSkin.h"

const COLOR_REF TIP_FIXED_COLORS[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                        0x008080, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF,
                                        0xFF00FF, 0x00FFFF, 0xC0C0C0, 0xFFFFFF};

ODTOOLINFO EmptyToolInfo() {
  ODTOOLINFO t;
  t.hWnd = nullptr;
  t.nID = 0;
  t.rect = PIXEL_RECT{0, 0, 0, 0};
  t.hIcon = nullptr;
  t.hBitmap = nullptr;
  t.nMask = 0;
  t.nStyles = 0;
  t.nDirection = 0;
  t.nEffect = 0;
  t.nBehaviour = 0;
  t.nGranularity = 0;
  t.crBegin = t.crMid = t.crEnd = 0;
  return t;
}

namespace {

bool Fits(int32_t low, int32_t high, int32_t limit) { return low >= 0 && high <= limit; }

// The horizontal span for direction d; false when it leaves the screen.
bool FitX(int d, int32_t w, int32_t cx, int32_t margin, int32_t screen, int32_t* left) {
  int32_t l, r;
  if (d == 0 || d == 2) {
    // Directions 0 and 2 run left, with the right edge a margin past the point: cx 790 and margin
    // 16 give 806, cut to a screen of 800, so w 100 starts at 700.
    r = std::min(cx + margin, screen);
    l = r - w;
  } else {
    l = cx >= margin ? cx - margin : 0;
    r = l + w;
  }
  // On failure *left keeps its old value; PlaceTip counts on that for its starting 0.
  if (!Fits(l, r, screen)) return false;
  *left = l;
  return true;
}

bool FitY(int d, int32_t h, int32_t cy, int32_t screen, int32_t* top) {
  int32_t t, b;
  if (d == 0 || d == 1) {
    b = std::min(cy, screen);
    t = b - h;
  } else {
    t = std::max(cy, 0);
    b = t + h;
  }
  if (!Fits(t, b, screen)) return false;
  *top = t;
  return true;
}

}  // namespace

TIP_PLACEMENT PlaceTip(int32_t w, int32_t h, PIXEL_POINT c, int direction, const int32_t sizes[TIP_SIZES],
                       bool shadow, int32_t screenWidth, int32_t screenHeight) {
  int d = direction & 3;
  int32_t left = 0, top = 0;
  const int32_t margin = sizes[TIP_SIZE_STEM_MARGIN];
  // With cx 790, margin 16, w 100 and a screen 800 wide, direction 3 spans 774 to 874 and fails,
  // so d becomes 2 and the span 700 to 800. If neither side fits, left stays 0 and the flipped
  // direction stands.
  if (!FitX(d, w, c.x, margin, screenWidth, &left)) {
    d ^= 1;  // 0<->1, 2<->3
    FitX(d, w, c.x, margin, screenWidth, &left);
  }
  if (!FitY(d, h, c.y, screenHeight, &top)) {
    d ^= 2;  // 0<->2, 1<->3
    FitY(d, h, c.y, screenHeight, &top);
  }
  // w includes the shadow, so for tips that run left the shift puts the body's right edge, not the
  // shadow's, where FitX placed the window's.
  if (shadow && (d == 0 || d == 2)) {
    left += sizes[TIP_SIZE_SHADOW_X];
    top += sizes[TIP_SIZE_SHADOW_Y];
  }
  return TIP_PLACEMENT{PIXEL_RECT{left, top, left + w, top + h}, d};
}

TIP_SIZE_WH TipContentSize(TIP_SIZE_WH text, TIP_SIZE_WH icon, bool hasIcon, const int32_t sizes[TIP_SIZES],
                           uint32_t styles) {
  TIP_SIZE_WH s = text;
  if (hasIcon) {
    // Text 80 by 14, an icon 32 by 32, margins of 4 and a stem of 16, without shadow, end as 80 +
    // 32 + 4 + 8 = 124 wide and 32 + 16 + 8 = 56 high. The stem's height counts even when no stem
    // is drawn; PlanTipContent takes the same amounts off again.
    s.cx = text.cx + icon.cx + (text.cx != 0 ? sizes[TIP_SIZE_MARGIN_X] : 0);
    s.cy = std::max(icon.cy, text.cy);
  }
  s.cx += 2 * sizes[TIP_SIZE_MARGIN_X];
  s.cy += sizes[TIP_SIZE_STEM_HEIGHT] + 2 * sizes[TIP_SIZE_MARGIN_Y];
  if (styles & TIP_STYLE_SHADOW) {
    s.cx += sizes[TIP_SIZE_SHADOW_X];
    s.cy += sizes[TIP_SIZE_SHADOW_Y];
  }
  return s;
}

TIP_SHAPE PlanTipShape(int32_t w, int32_t h, PIXEL_POINT cClient, int direction, const int32_t sizes[TIP_SIZES],
                       uint32_t styles) {
  TIP_SHAPE s;
  int32_t bw = w, bh = h;
  if (styles & TIP_STYLE_SHADOW) {
    bw -= sizes[TIP_SIZE_SHADOW_X];
    bh -= sizes[TIP_SIZE_SHADOW_Y];
  }
  s.body = PIXEL_RECT{0, 0, bw, bh};
  const int d = direction & 3;
  int32_t baseY;
  // The stem's strip comes off the side facing the point: with a height of 56 and a stem of 16,
  // direction 1 gives a body from 0 to 40 and direction 3 one from 16 to 56. baseY is the edge the
  // stem grows from.
  if (d == 0 || d == 1) {
    s.body.bottom -= sizes[TIP_SIZE_STEM_HEIGHT];
    baseY = s.body.bottom;
  } else {
    s.body.top += sizes[TIP_SIZE_STEM_HEIGHT];
    baseY = s.body.top;
  }
  s.stem = (styles & TIP_STYLE_ANCHOR) != 0;
  const int32_t margin = sizes[TIP_SIZE_STEM_MARGIN], width = sizes[TIP_SIZE_STEM_WIDTH];
  s.triangle[0] = cClient;
  if (d == 0 || d == 2) {
    s.triangle[1] = PIXEL_POINT{s.body.right - margin, baseY};
    s.triangle[2] = PIXEL_POINT{s.body.right - margin - width, baseY};
  } else {
    s.triangle[1] = PIXEL_POINT{s.body.left + margin, baseY};
    s.triangle[2] = PIXEL_POINT{s.body.left + margin + width, baseY};
  }
  return s;
}

TIP_CONTENT_PLAN PlanTipContent(const PIXEL_RECT& rect, int direction, const int32_t sizes[TIP_SIZES], uint32_t styles,
                                TIP_SIZE_WH icon, bool hasIcon, TIP_SIZE_WH text) {
  PIXEL_RECT r = rect;
  if (styles & TIP_STYLE_SHADOW) {
    r.right -= sizes[TIP_SIZE_SHADOW_X];
    r.bottom -= sizes[TIP_SIZE_SHADOW_Y];
  }
  r.left += sizes[TIP_SIZE_MARGIN_X];
  r.right -= sizes[TIP_SIZE_MARGIN_X];
  r.top += sizes[TIP_SIZE_MARGIN_Y];
  r.bottom -= sizes[TIP_SIZE_MARGIN_Y];
  // Compares the value unmasked, so direction must already be 0 to 3, as PlaceTip returns it.
  if (direction == 2 || direction == 3)
    r.top += sizes[TIP_SIZE_STEM_HEIGHT];
  else
    r.bottom -= sizes[TIP_SIZE_STEM_HEIGHT];
  TIP_CONTENT_PLAN p;
  p.icon = PIXEL_POINT{r.left, r.top};
  if (hasIcon) {
    if (styles & TIP_STYLE_ICON_VCENTER)
      p.icon.y = r.top + (r.bottom - r.top - icon.cy) / 2;
    else if (styles & TIP_STYLE_ICON_BOTTOM)
      p.icon.y = r.bottom - icon.cy;
    // Without an icon the text keeps the margin the content size gave it.
    r.left += icon.cx + sizes[TIP_SIZE_MARGIN_X];
  }
  // In an area 40 high, a text 14 high starts 26 down at the bottom or 13 down when centred;
  // bottom wins if both styles are set.
  if (styles & TIP_STYLE_TEXT_BOTTOM)
    p.textTop = r.bottom - text.cy;
  else if (styles & TIP_STYLE_TEXT_VCENTER)
    p.textTop = r.top + (r.bottom - r.top - text.cy) / 2;
  else
    p.textTop = r.top;
  p.text = r;
  return p;
}

CTipCore::CTipCore()
    : m_nPlacedDirection(3),
      m_nPending(-1),
      m_nShown(-1),
      m_nStyles(TIP_STYLES_DEFAULT),
      m_nDirection(3),
      m_nEffect(0),
      m_nGranularity(2),
      m_nBehaviour(0),
      m_nAutoPop(5000),
      m_nInitial(500),
      m_ptLast{-1, -1},
      m_current(EmptyToolInfo()),
      m_bActive(1) {
  SetDefaultColors(false);
  SetDefaultSizes(true);
}

CTipCore::~CTipCore() {}

// Frees the images the new record no longer holds. A handle found in both is kept, so a record
// read with GetTool, changed and put back with SetTool does not lose its icon.
void CTipCore::ReleaseReplaced(const ODTOOLINFO& old, const ODTOOLINFO& with) {
  TIP_HANDLE icon = old.hIcon != with.hIcon ? old.hIcon : nullptr;
  TIP_HANDLE bitmap = old.hBitmap != with.hBitmap ? old.hBitmap : nullptr;
  if (icon || bitmap) ReleaseToolImages(icon, bitmap);
}

// A window already in the list has its record overwritten in place, so the index stays the same
// and replaced images are released.
void CTipCore::AddToolRecord(const ODTOOLINFO& info) {
  const int at = FindToolByWindow(info.hWnd);
  if (at < 0) {
    m_tools.push_back(info);
    return;
  }
  ReleaseReplaced(m_tools[static_cast<size_t>(at)], info);
  m_tools[static_cast<size_t>(at)] = info;
}

// Changes the stored record; a tip on screen is drawn from m_current and keeps its old text until
// it is shown again.
void CTipCore::UpdateTipText(const char* text, uint32_t id) {
  const int at = FindToolById(id);
  if (at >= 0) m_tools[static_cast<size_t>(at)].text = text ? text : "";
}

bool CTipCore::GetTool(int index, ODTOOLINFO* out) const {
  if (!IsValidTool(index) || !out) return false;
  *out = m_tools[static_cast<size_t>(index)];
  return true;
}

void CTipCore::SetTool(int index, const ODTOOLINFO& info) {
  if (!IsValidTool(index)) return;
  ReleaseReplaced(m_tools[static_cast<size_t>(index)], info);
  m_tools[static_cast<size_t>(index)] = info;
}

int CTipCore::FindToolByWindow(TIP_HANDLE window) const {
  for (size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i].hWnd == window) return static_cast<int>(i);
  return -1;
}

int CTipCore::FindToolById(uint32_t id) const {
  for (size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i].nID == id) return static_cast<int>(i);
  return -1;
}

void CTipCore::RemoveAllTools() {
  // The list is emptied before the first release, so m_tools holds no freed handle meanwhile.
  std::vector<ODTOOLINFO> tools;
  tools.swap(m_tools);
  // Each handle once, even when several tools share it.
  std::vector<TIP_HANDLE> released;
  auto once = [&](TIP_HANDLE h) {
    if (!h || std::find(released.begin(), released.end(), h) != released.end()) return static_cast<TIP_HANDLE>(nullptr);
    released.push_back(h);
    return h;
  };
  for (const ODTOOLINFO& t : tools) {
    TIP_HANDLE icon = once(t.hIcon), bitmap = once(t.hBitmap);
    if (icon || bitmap) ReleaseToolImages(icon, bitmap);
  }
  m_nPending = m_nShown = -1;
}

void CTipCore::SetDelayTime(uint32_t which, int milliseconds) {
  if (which == TIP_DELAY_AUTOPOP)
    m_nAutoPop = milliseconds;
  else if (which == TIP_DELAY_INITIAL)
    m_nInitial = milliseconds;
}

int CTipCore::GetDelayTime(uint32_t which) const {
  return which == TIP_DELAY_AUTOPOP ? m_nAutoPop : which == TIP_DELAY_INITIAL ? m_nInitial : 0;
}

void CTipCore::SetSize(int index, int value) {
  if (index >= 0 && index < TIP_SIZES) m_nSizes[index] = value;
}

int CTipCore::GetSize(int index) const { return index >= 0 && index < TIP_SIZES ? m_nSizes[index] : 0; }

void CTipCore::SetDefaultSizes(bool balloon) {
  static const int32_t BALLOON[TIP_SIZES] = {16, 16, 12, 12, 4, 4, 12, 16, 16, 1, 1};
  static const int32_t RECTANGLE[TIP_SIZES] = {0, 0, 3, 1, 0, 0, 0, 0, 0, 1, 1};
  std::copy(balloon ? BALLOON : RECTANGLE, (balloon ? BALLOON : RECTANGLE) + TIP_SIZES, m_nSizes);
}

void CTipCore::SetColor(int index, COLOR_REF colour) {
  if (index < 0 || index >= TIP_COLORS) return;
  m_crColors[index] = colour;
  m_bExplicit[index] = true;
}

COLOR_REF CTipCore::GetColor(int index) const { return index >= 0 && index < TIP_COLORS ? m_crColors[index] : 0; }

bool CTipCore::IsColorExplicit(int index) const { return index >= 0 && index < TIP_COLORS && m_bExplicit[index]; }

// The 16 fixed colours are marked explicit in either case; markExplicit decides whether a later
// skin change may replace the others.
void CTipCore::SetDefaultColors(bool markExplicit) {
  for (int i = 0; i < 16; ++i) {
    m_crColors[i] = TIP_FIXED_COLORS[i];
    m_bExplicit[i] = true;
  }
  const COLOR_REF skin[TIP_SKIN_COLORS] = {
      CODToolTipSkin::ColorFg,   CODToolTipSkin::ColorBkBegin, CODToolTipSkin::ColorBkMid,
      CODToolTipSkin::ColorBkEnd, CODToolTipSkin::ColorLink,   CODToolTipSkin::ColorVisited,
      CODToolTipSkin::ColorHover, CODToolTipSkin::ColorShadow, CODToolTipSkin::ColorBorder};
  for (int i = 0; i < TIP_SKIN_COLORS; ++i) {
    m_crColors[TIP_COLOR_FG + i] = skin[i];
    m_bExplicit[TIP_COLOR_FG + i] = markExplicit;
  }
}

void CTipCore::ApplySkinColors(const COLOR_REF skin[TIP_SKIN_COLORS]) {
  for (int i = 0; i < TIP_SKIN_COLORS; ++i)
    if (!m_bExplicit[TIP_COLOR_FG + i]) m_crColors[TIP_COLOR_FG + i] = skin[i];
}

void CTipCore::ModifyStyles(uint32_t add, uint32_t remove, int tool) {
  if (!IsValidTool(tool)) {
    m_nStyles = (m_nStyles & ~remove) | add;
    return;
  }
  ODTOOLINFO& t = m_tools[static_cast<size_t>(tool)];
  // The first change to a tool starts from the common styles and sets the mask bit; from then on
  // the tool no longer follows them. Adding wins over removing: 5 with 4 removed and 6 added gives
  // 7.
  const uint32_t from = (t.nMask & TIP_MASK_STYLES) ? t.nStyles : m_nStyles;
  t.nStyles = (from & ~remove) | add;
  t.nMask |= TIP_MASK_STYLES;
}

uint32_t CTipCore::GetStyles(int tool) const {
  if (IsValidTool(tool) && (m_tools[static_cast<size_t>(tool)].nMask & TIP_MASK_STYLES))
    return m_tools[static_cast<size_t>(tool)].nStyles;
  return m_nStyles;
}

// As in the other setters, an index that names no tool, such as -1, changes the common settings.
void CTipCore::SetEffect(uint32_t effect, uint32_t granularity, int tool) {
  if (!IsValidTool(tool)) {
    m_nEffect = effect;
    m_nGranularity = granularity;
    return;
  }
  ODTOOLINFO& t = m_tools[static_cast<size_t>(tool)];
  t.nEffect = effect;
  t.nGranularity = granularity;
  t.nMask |= TIP_MASK_EFFECT;
}

void CTipCore::SetDirection(int direction, int tool) {
  if (direction < 0 || direction > 3) return;
  if (!IsValidTool(tool)) {
    m_nDirection = direction;
    return;
  }
  ODTOOLINFO& t = m_tools[static_cast<size_t>(tool)];
  t.nDirection = static_cast<uint32_t>(direction);
  t.nMask |= TIP_MASK_DIRECTION;
}

int CTipCore::GetDirection(int tool) const {
  if (IsValidTool(tool) && (m_tools[static_cast<size_t>(tool)].nMask & TIP_MASK_DIRECTION))
    return static_cast<int>(m_tools[static_cast<size_t>(tool)].nDirection & 3);
  return m_nDirection;
}

void CTipCore::SetBehaviour(uint32_t behaviour, int tool) {
  if (!IsValidTool(tool)) {
    m_nBehaviour = behaviour;
    return;
  }
  ODTOOLINFO& t = m_tools[static_cast<size_t>(tool)];
  t.nBehaviour = behaviour;
  t.nMask |= TIP_MASK_BEHAVIOUR;
}

uint32_t CTipCore::GetBehaviour(int tool) const {
  if (IsValidTool(tool) && (m_tools[static_cast<size_t>(tool)].nMask & TIP_MASK_BEHAVIOUR))
    return m_tools[static_cast<size_t>(tool)].nBehaviour;
  return m_nBehaviour;
}

void CTipCore::RelayMouseMove(PIXEL_POINT p) {
  if (p.x == m_ptLast.x && p.y == m_ptLast.y) return;
  // Returns before m_ptLast is set, so the same point is looked at again once a window is active.
  if (!(m_nStyles & TIP_STYLE_ANY_THREAD) && !HasActiveWindow()) return;
  m_ptLast = p;
  const int tool = HitTest(p);
  if (tool < 0) {
    if ((m_current.nBehaviour & TIP_BEHAVE_KEEP) && IsCursorOverTip()) return;
    HideTip();
    m_nPending = m_nShown = -1;
    return;
  }
  if (tool != m_nShown) {
    // With a tip open the next one follows without delay. While a tool is pending m_nShown is -1,
    // so each further move over a tool comes through here and restarts the wait.
    ShowTool(tool, !IsTipVisible());
    return;
  }
  if (IsTipVisible() && (m_current.nBehaviour & TIP_BEHAVE_KEEP)) return;
  // Moving within the same tool hides the tip. With TIP_BEHAVE_AGAIN it returns after the delay;
  // without it m_nShown stays set, and the tip stays away until the cursor has been elsewhere.
  if (m_current.nBehaviour & TIP_BEHAVE_AGAIN)
    ShowTool(tool, true);
  else
    HideTip();
}

void CTipCore::ShowTool(int index, bool delayed) {
  m_nShown = -1;
  HideTip();
  m_current = IsValidTool(index) ? m_tools[static_cast<size_t>(index)] : EmptyToolInfo();
  m_nPending = index;
  if (delayed)
    StartTimer(TIP_TIMER_SHOW, static_cast<uint32_t>(std::max(m_nInitial, 0)));
  else
    OnShowTimer();
}

void CTipCore::OnShowTimer() {
  // Stops the repeating show timer, so that one wait gives one showing.
  HideTip();
  PIXEL_POINT c = GetCursorPoint();
  const int tool = HitTest(c);
  // The cursor must still be where the last relayed move left it, over the same tool; if it has
  // gone on, the next move starts again. The index check also covers an emptied list, where tool
  // and m_nPending are both -1.
  if (tool != m_nPending || !IsValidTool(tool) || c.x != m_ptLast.x || c.y != m_ptLast.y) return;
  // The tool as it is now: its owner may have changed the text while the
  // tip waited (the menu sets each item's tip as the pointer reaches it).
  m_current = m_tools[static_cast<size_t>(tool)];
  // The drop follows the direction asked for, before any flip.
  const int d = GetDirection(tool);
  if (d == 2 || d == 3) c.y += 20;
  ShowTipAt(c);
  // Read after ShowTipAt, which fills in the common behaviour and lets the notification change it.
  // An m_nAutoPop of 0 means that no hide timer is started.
  if (m_nAutoPop != 0 && !(m_current.nBehaviour & TIP_BEHAVE_NO_AUTOPOP))
    StartTimer(TIP_TIMER_HIDE, static_cast<uint32_t>(std::max(m_nAutoPop, 0)));
}

void CTipCore::OnHideTimer() {
  // The timer is left running here, so the check repeats after each interval until the cursor has
  // gone.
  if ((m_current.nBehaviour & TIP_BEHAVE_KEEP_OVER) && IsCursorOverTip()) return;
  HideTip();
}

// Completes the working copy and not the tool's record, so the tool goes on following the common
// settings.
void CTipCore::FillCurrentTip() {
  ODTOOLINFO& t = m_current;
  if (!(t.nMask & TIP_MASK_STYLES)) t.nStyles = m_nStyles;
  if (!(t.nMask & TIP_MASK_EFFECT)) {
    t.nEffect = m_nEffect;
    t.nGranularity = m_nGranularity;
  }
  if (!(t.nMask & TIP_MASK_COLORS)) {
    t.crBegin = m_crColors[TIP_COLOR_BK_BEGIN];
    t.crMid = m_crColors[TIP_COLOR_BK_MID];
    t.crEnd = m_crColors[TIP_COLOR_BK_END];
  }
  if (!(t.nMask & TIP_MASK_DIRECTION)) t.nDirection = static_cast<uint32_t>(m_nDirection);
  if (!(t.nMask & TIP_MASK_BEHAVIOUR)) t.nBehaviour = m_nBehaviour;
}

// The first paint moves the index from pending to shown; repaints find m_nShown set, and with
// neither set there is nothing to paint.
bool CTipCore::TakeTipForPaint() {
  if (m_nPending >= 0) {
    m_nShown = m_nPending;
    m_nPending = -1;
    return true;
  }
  return m_nShown >= 0;
}
