/*
 * Draws a progress bar from three sources: the position model, the class-wide skin values and this
 * bar's own overrides. ApplySkin turns the skin values into border widths, a gradient and loaded
 * images; it runs when the window is attached, on a theme message and when the orientation flips.
 * Position and range changes, by method or by standard message, go through the same model calls
 * and may then request a repaint. OnPaint draws background, bar or blocks with the text, and
 * border through a memory DC. Timers advance the images until the window is destroyed.
 */
#include "odctrls/static/ODProgress.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODMemDC.h"
#include "odctrls/static/BorderFill.h"

namespace {

const char kProp[] = "ODProgress";
// Indexed by image part, so the order must follow the IMAGE_ enum; OnTimer finds the image by the
// same index.
const UINT kTimers[4] = {1, 3, 4, 5};  // background, bar, growing edge, blocks

// NULL, an empty string and "0,0" all mean that the part has no image.
bool Named(const char* spec) { return spec && spec[0] && std::string(spec) != "0,0"; }

// Paints the edge colour over the whole block, then the face one pixel further in. A block two
// pixels wide leaves an empty inner rectangle, which FillSolid skips, so it shows the edge colour
// alone.
void FrameBlock(CDC* dc, const RECT& r, COLORREF edge, COLORREF face) {
  FillSolid(dc, r, edge);
  RECT in = r;
  ::InflateRect(&in, -1, -1);
  FillSolid(dc, in, face);
}

}  // namespace

const char* const CODProgress::CLASS_NAME = "ODProgress";

IMPLEMENT_DYNAMIC(CODProgress, CWnd)

BEGIN_MESSAGE_MAP(CODProgress, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

BOOL CODProgress::RegisterClass() {
  // The redraw styles repaint the whole bar on resizing, which it needs because its length and
  // centred text depend on the client size.
  return AfxRegisterNamedWndClass(CLASS_NAME, CS_HREDRAW | CS_VREDRAW, NULL);
}

CODProgress::CODProgress()
    : m_hClip(NULL), m_rcBorder{1, 1, 1, 1}, m_bImagesVertical(false), m_bHover(0), m_nOwnMode(-1) {
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    m_bOwnSpec[i] = false;
    m_szOwnSpec[i][0] = 0;
  }
  RegisterClass();
}

// No images are reloaded, since LoadImages prepares all four parts whatever the mode is.
void CODProgress::SetBarMode(int mode) {
  m_nOwnMode = mode;
  if (m_hWnd) Invalidate(FALSE);
}

void CODProgress::SetImageSpec(int part, const char* spec) {
  if (part < 0 || part >= IMAGE_COUNT) return;
  m_bOwnSpec[part] = spec != NULL;
  // lstrcpynA always terminates the copy, so a spec longer than 127 characters is cut.
  lstrcpynA(m_szOwnSpec[part], spec ? spec : "", sizeof m_szOwnSpec[part]);
  LoadImages();
  if (m_hWnd) Invalidate(FALSE);
}

CODProgress::~CODProgress() {
  // The window must go while this object is still a CODProgress: OnNcDestroy then still runs and
  // can stop the images before they are destructed.
  if (m_hWnd) DestroyWindow();
  if (m_hClip) ::DeleteObject(m_hClip);
}

BOOL CODProgress::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::CreateEx(0, CLASS_NAME, "", style | WS_CHILD, rect, parent, id);
}

// Runs for created and attached windows alike. The skin is applied here because the orientation
// can only be read once a handle exists, and the images get their host and timer id first because
// ApplySkin may start them.
void CODProgress::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  m_model.m_dwStyle = GetStyle() & (PROGRESS_SEGMENT | PROGRESS_WRAPPED);
  for (int i = 0; i < IMAGE_COUNT; ++i) m_images[i].SetHost(this, kTimers[i], 1);
  ApplySkin();
  SetCtrlProps(m_hWnd, kProp, CTRL_PROP_VALUE);
}

// Cleans up before the base call, which detaches the handle that the property removal needs.
void CODProgress::OnNcDestroy() {
  for (CODAnimImage& image : m_images) image.EnsureStopped(FALSE);
  RemoveCtrlProps(m_hWnd, kProp);
  CWnd::OnNcDestroy();
}

bool CODProgress::Vertical() const { return m_hWnd && (GetStyle() & PBS_VERTICAL); }

// A bar's own spec wins over the skin's and is used in both orientations. Painting later uses an
// image only where IsLocked is false, and otherwise falls back to colours.
void CODProgress::LoadImages() {
  const bool v = Vertical();
  const char* specs[IMAGE_COUNT] = {v ? VertBkImg : BkImg, v ? VertBarImg : BarImg, v ? VertGrowImg : GrowImg,
                                    v ? VertBlockImg : BlockImg};
  for (int i = 0; i < IMAGE_COUNT; ++i) {
    m_images[i].Reset();
    const char* spec = m_bOwnSpec[i] ? m_szOwnSpec[i] : specs[i];
    if (Named(spec)) ODLoadSkinImage(spec, &m_images[i]);
    // The growing edge keeps its own size because DrawContent builds its rectangle from GetSize;
    // the other parts fill the rectangle they are given.
    m_images[i].SetMode(i == IMAGE_GROW ? CODAnimImage::MODE_OWN_SIZE : CODAnimImage::MODE_STRETCHED);
    if (m_hWnd && !m_images[i].IsLocked()) m_images[i].EnsureStarted();
  }
  m_bImagesVertical = v;
}

// Uses the statics as they stand and does not read the theme, so LoadSkin has to come first when
// the skin changes. A negative border width counts as 0.
void CODProgress::ApplySkin() {
  const int w = std::max(BorderWidth, 0);
  m_rcBorder = RECT{w, w, w, w};
  m_gradient.m_nDirection = Vertical() ? CGradientBands::GRADIENT_BOTTOM : CGradientBands::GRADIENT_LEFT;
  m_gradient.SetColors2(BarStartColor, BarEndColor);
  LoadImages();
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CODProgress::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The test against 0 keeps an unset message id from matching WM_NULL.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

// The standard progress messages, for callers that speak them.
LRESULT CODProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE: {
      // The old limits are packed as 16-bit halves, lower limit in the low word: 0 to 100 returns
      // 0x00640000.
      const LRESULT old = MAKELRESULT(m_model.m_nLower, m_model.m_nUpper);
      SetRange(LOWORD(lParam), HIWORD(lParam));
      return old;
    }
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELRESULT(m_model.m_nLower, m_model.m_nUpper);
      SetRange(static_cast<int>(wParam), static_cast<int>(lParam));
      return old;
    }
    case PBM_GETRANGE: {
      if (lParam) {
        PBRANGE* range = reinterpret_cast<PBRANGE*>(lParam);
        range->iLow = m_model.m_nLower;
        range->iHigh = m_model.m_nUpper;
      }
      // A nonzero wParam asks for the lower limit, zero for the upper; the structure is optional.
      return wParam ? m_model.m_nLower : m_model.m_nUpper;
    }
    case PBM_SETPOS: return SetPos(static_cast<int>(wParam));
    case PBM_DELTAPOS: return OffsetPos(static_cast<int>(wParam));
    case PBM_SETSTEP: return SetStep(static_cast<int>(wParam));
    case PBM_STEPIT: return StepIt();
    case PBM_GETPOS: return GetPos();
    case WM_STYLECHANGED:
      // Only a flip of PBS_VERTICAL needs other images and another gradient direction, so the
      // style is compared with the orientation last loaded.
      if (static_cast<int>(wParam) == GWL_STYLE && m_hWnd && Vertical() != m_bImagesVertical) ApplySkin();
      break;
    case WM_SETTEXT: {
      // The base call stores the text first, so that the repaint draws the new one.
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      Invalidate(FALSE);
      return r;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ------------------------------------------------------------------ operations

void CODProgress::Moved() {
  // The model is asked first, even when there is no window to repaint.
  if (m_model.Moved() && m_hWnd) Invalidate(FALSE);
}

void CODProgress::SetRange(int lower, int upper) {
  m_model.SetRange(lower, upper);
  if (m_hWnd) Invalidate(FALSE);
}

void CODProgress::GetRange(int& lower, int& upper) const {
  lower = m_model.m_nLower;
  upper = m_model.m_nUpper;
}

int CODProgress::SetPos(int pos) {
  const int previous = m_model.SetPos(pos);
  Moved();
  return previous;
}

int CODProgress::OffsetPos(int delta) {
  const int previous = m_model.OffsetPos(delta);
  Moved();
  return previous;
}

int CODProgress::SetStep(int step) { return m_model.SetStep(step); }

int CODProgress::StepIt() { return OffsetPos(m_model.m_nStep); }

BOOL CODProgress::ModifyBarStyle(DWORD remove, DWORD add) {
  // Removal comes before addition, so a bit named in both ends up set. Without a window the model
  // still changes, but PreSubclassWindow later takes the segment and wrap bits from the window's
  // style.
  m_model.m_dwStyle = (m_model.m_dwStyle & ~remove) | add;
  if (!m_hWnd) return FALSE;
  ModifyStyle(remove, add);
  return ::InvalidateRect(m_hWnd, NULL, FALSE);
}

void CODProgress::SetClipRegion(HRGN region) {
  if (m_hClip) ::DeleteObject(m_hClip);
  m_hClip = NULL;
  if (region) {
    // CombineRgn needs an existing destination region, hence the empty one. The caller keeps
    // ownership of its own region.
    m_hClip = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(m_hClip, region, NULL, RGN_COPY);
  }
  if (m_hWnd) Invalidate(FALSE);
}

// ------------------------------------------------------------------ painting

BOOL CODProgress::OnEraseBkgnd(CDC*) { return TRUE; }

void CODProgress::OnPaint() {
  CPaintDC paint(this);
  RECT client;
  GetClientRect(&client);
  if (!paint.RectVisible(&client)) return;
  if (m_hClip) {
    HRGN clip = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(clip, m_hClip, NULL, RGN_COPY);
    ::OffsetRgn(clip, client.left, client.top);
    ::ExtSelectClipRgn(paint.m_hDC, clip, RGN_AND);
    ::DeleteObject(clip);
  }
  // Declared after the paint DC, so it is destroyed first, while that DC is still valid.
  CODMemDCEx dc(&paint, &client, FALSE);
  RECT inner = {client.left + m_rcBorder.left, client.top + m_rcBorder.top, client.right - m_rcBorder.right,
                client.bottom - m_rcBorder.bottom};
  DrawBackground(&dc, inner);
  DrawContent(&dc, inner);
  // Drawn last, so it covers a growing edge that reaches past the inner rectangle when the bar is
  // shorter than the image.
  DrawBorder(&dc, client);
}

void CODProgress::DrawBackground(CDC* pDC, const RECT& inner) {
  if (!m_images[IMAGE_BK].IsLocked())
    m_images[IMAGE_BK].Draw(pDC, &inner, 0);
  else
    FillSolid(pDC, inner, BkgndColor);
}

void CODProgress::DrawContent(CDC* pDC, const RECT& inner) {
  const bool v = Vertical();
  const PIXEL_RECT in{inner.left, inner.top, inner.right, inner.bottom};
  const int length = v ? inner.bottom - inner.top : inner.right - inner.left;
  // In segment mode the bar starts at the moving segment's start instead of the lower limit.
  const int from = (m_model.m_dwStyle & PROGRESS_SEGMENT) ? m_model.m_nSegStart : m_model.m_nLower;
  int start, end;
  ProgressSpan(m_model.m_nLower, m_model.m_nUpper, from, m_model.m_nPos, length, &start, &end);
  const PIXEL_RECT bar = ProgressBarRect(in, v, start, end);
  const RECT barRect = {bar.left, bar.top, bar.right, bar.bottom};
  const bool hasBar = end > start;

  if (GetBarMode() == 1) {  // blocks
    std::vector<PROGRESS_BLOCK> blocks;
    ProgressBlocks(in, v, BlockCount, BlockSpace, start, end, BlockFill != 0, &blocks);
    const COLORREF edge = m_bHover ? BlockEdgeHIColor : BlockEdgeColor;
    const COLORREF face = m_bHover ? BlockFaceHIColor : BlockFaceColor;
    for (const PROGRESS_BLOCK& b : blocks) {
      if (!b.lit) continue;
      const RECT r = {b.rect.left, b.rect.top, b.rect.right, b.rect.bottom};
      if (!m_images[IMAGE_BLOCK].IsLocked())
        m_images[IMAGE_BLOCK].Draw(pDC, &r, m_bHover ? 1 : 0);
      else
        FrameBlock(pDC, r, edge, face);
    }
  } else if (hasBar) {
    if (!m_images[IMAGE_BAR].IsLocked())
      m_images[IMAGE_BAR].Draw(pDC, &barRect, 0);
    else
      m_gradient.Draw(pDC, barRect, 0, -1, 0);
    if (!m_images[IMAGE_GROW].IsLocked()) {
      SIZE s;
      m_images[IMAGE_GROW].GetSize(&s);
      // The image sits inside the bar's growing end: with the bar ending at 60 and an image 10
      // wide, it covers 50 to 60. Vertical bars grow upwards, so there it hangs down from the top.
      RECT tip = v ? RECT{inner.left, barRect.top, inner.right, barRect.top + s.cy}
                   : RECT{barRect.right - s.cx, inner.top, barRect.right, inner.bottom};
      m_images[IMAGE_GROW].Draw(pDC, &tip, 0);
    }
  }

  CString text;
  GetWindowText(text);
  if (text.IsEmpty()) return;
  // The font is borrowed from the parent or the system, so it is deselected at the end but not
  // deleted.
  HFONT font = reinterpret_cast<HFONT>(GetParent() ? GetParent()->SendMessage(WM_GETFONT) : 0);
  if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ old = ::SelectObject(pDC->m_hDC, font);
  pDC->SetBkMode(TRANSPARENT);
  RECT r = inner;
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // Over the background in the text colour, over the bar in its own.
  const int saved = pDC->SaveDC();
  // The text is drawn twice at the same place with complementary clips, so a letter crossing the
  // bar's end changes colour exactly there. Block mode and an empty bar need only this pass,
  // unclipped.
  if (hasBar && GetBarMode() != 1) ::ExcludeClipRect(pDC->m_hDC, barRect.left, barRect.top, barRect.right, barRect.bottom);
  pDC->SetTextColor(TextColor);
  pDC->DrawText(text, &r, format);
  pDC->RestoreDC(saved);
  if (hasBar && GetBarMode() != 1) {
    // The first clip has already been restored; intersecting with it still active would leave
    // nothing to draw.
    const int again = pDC->SaveDC();
    ::IntersectClipRect(pDC->m_hDC, barRect.left, barRect.top, barRect.right, barRect.bottom);
    pDC->SetTextColor(TextOnBarColor);
    r = inner;
    pDC->DrawText(text, &r, format);
    pDC->RestoreDC(again);
  }
  ::SelectObject(pDC->m_hDC, old);
}

void CODProgress::DrawBorder(CDC* pDC, const RECT& c) { FillBorder(pDC, c, m_rcBorder, BorderColor); }

// ------------------------------------------------------------------ input and timers

void CODProgress::OnTimer(UINT id) {
  for (int i = 0; i < IMAGE_COUNT; ++i)
    if (id == kTimers[i]) m_images[i].Tick();
  Default();
}

void CODProgress::OnMouseMove(UINT, CPoint) {
  // TrackMouseEvent reports one leave only, so it is armed on the first move; OnMouseLeave clears
  // the flag and the next entry arms it again.
  if (!m_bHover) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&track);
    m_bHover = 1;
    Invalidate(FALSE);
  }
  Default();
}

LRESULT CODProgress::OnMouseLeave(WPARAM, LPARAM) {
  m_bHover = 0;
  Invalidate(FALSE);
  return 0;
}
