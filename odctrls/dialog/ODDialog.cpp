/*
 * Draws and runs a dialog whose caption, frame and client background come from skin values.
 * ApplySkin loads the images, measures caption height and frame widths, then forces a frame
 * change, so OnNcCalcSize reserves the space that PaintNonClient fills. Mouse messages are turned
 * into window coordinates, hit-tested by CODCaptionBar with the layout used for drawing, and
 * passed to the button states, which decide on repaints and actions. Until m_bSkinned is set, size
 * calculation and painting of the frame stay with the system.
 */
#include "odctrls/dialog/ODDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODMemDC.h"
#include "odctrls/tooltip/TipDevice.h"

namespace {

// Indexed by the IMG_ values, in parallel with m_images; ApplySkin hands these ids out and OnTimer
// looks them up again.
const UINT kTitleTimers[CODCaptionBar::IMG_COUNT] = {60001, 60002, 60003, 60006, 60007, 60008, 60009, 60010};

// A null or empty spec and "0,0" all mean that no image is named.
bool Named(const char* spec) { return spec && spec[0] && std::strcmp(spec, "0,0") != 0; }

// A locked image counts as no image and gives 0 x 0, which makes LayOutCaption hide the element.
SIZE SizeOf(const CODAnimImage& image) {
  SIZE s = {0, 0};
  if (!image.IsLocked()) image.GetSize(&s);
  return s;
}

// WS_CAPTION is two bits, one of them WS_BORDER, so a plain non-zero test would take a border-only
// window for a captioned one.
bool Captioned(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// Also serves reloads: the old image is stopped and reset first, so a spec that names nothing
// leaves the image empty instead of keeping the previous skin's. The animation starts only when
// the host has a window to receive its timer.
void LoadImage(CODAnimImage& image, const char* spec, CWnd* host, UINT timer, int mode) {
  image.EnsureStopped(FALSE);
  image.Reset();
  if (Named(spec)) ODLoadSkinImage(spec, &image);
  image.SetHost(host, timer, 1);
  image.SetMode(mode);
  if (host && host->m_hWnd && !image.IsLocked()) image.EnsureStarted();
}

}  // namespace

// Gives NULL for an id of 0 or less, a missing module or a missing resource. The pointer refers to
// the module's own resource memory, so the caller must not free it.
LPCDLGTEMPLATE ODFindDialogTemplate(int id) {
  if (id <= 0) return NULL;
  HINSTANCE module = TipResourceModule();
  if (!module) return NULL;
  HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
  HGLOBAL loaded = found ? ::LoadResource(module, found) : NULL;
  return loaded ? static_cast<LPCDLGTEMPLATE>(::LockResource(loaded)) : NULL;
}

// ------------------------------------------------------------------ caption bar

CODCaptionBar::CODCaptionBar() : m_bImages(0), m_dwStyle(0), m_bInactive(0), m_bMaximized(0), m_bMinimized(0) {
  // 65535 as y centres the element, so each part is centred at offset 0 until a skin sets its
  // position.
  for (POINT& p : m_pos) p = POINT{0, 65535};
}

// Rows 0 to 2 are normal, hover and pressed. Row 3 is the inactive look and replaces normal only,
// so a button in an inactive window still shows hover.
int CODCaptionBar::Row(int slot) const {
  const int state = m_buttons.GetState(slot);
  return m_bInactive && state == 0 ? 3 : state;
}

CAPTION_LAYOUT CODCaptionBar::Layout(const RECT* c) {
  CAPTION_INPUT in;
  in.style = m_dwStyle;
  for (int i = 0; i < CAPTION_PARTS; ++i) in.pos[i] = PIXEL_POINT{m_pos[i].x, m_pos[i].y};
  // Listed in the order of CAPTION_SYSMENU to CAPTION_CLOSE, which LayOutCaption uses as indices.
  // The restore image is not measured; it is drawn into the rectangle of the button it replaces.
  const int images[4] = {IMG_SYSMENU, IMG_MIN, IMG_MAX, IMG_CLOSE};
  for (int i = 0; i < 4; ++i) {
    const SIZE s = SizeOf(m_images[images[i]]);
    in.w[i] = s.cx;
    in.h[i] = s.cy;
  }
  return LayOutCaption(PIXEL_RECT{c->left, c->top, c->right, c->bottom}, in);
}

// Paints the background first, then the buttons, then the text in the room they leave. Title
// images have row 0 for active and row 1 for inactive.
void CODCaptionBar::Draw(CDC* dc, const RECT* c) {
  if (!dc || !c) return;
  const int titleRow = m_bInactive ? 1 : 0;
  if (m_bImages && Holds(IMG_CENTER)) {
    const SIZE start = SizeOf(m_images[IMG_START]), centre = SizeOf(m_images[IMG_CENTER]),
               end = SizeOf(m_images[IMG_END]);
    const RECT s = {c->left, c->top, c->left + start.cx, c->top + start.cy};
    const RECT e = {c->right - end.cx, c->top, c->right, c->top + end.cy};
    const RECT m = {s.right, c->top, e.left, c->top + centre.cy};
    m_images[IMG_CENTER].SetMode(CODAnimImage::MODE_TILED);
    // The centre fills what the two ends leave. With ends of 30 and 40 in a caption 300 wide it
    // covers 30 to 260; when the ends meet or overlap it is skipped.
    if (m.right > m.left) m_images[IMG_CENTER].Draw(dc, &m, titleRow);
    if (Holds(IMG_START)) m_images[IMG_START].Draw(dc, &s, titleRow);
    if (Holds(IMG_END)) m_images[IMG_END].Draw(dc, &e, titleRow);
  } else {
    m_gradient.Draw(dc, *c, 0, -1, 0);
  }
  const CAPTION_LAYOUT l = Layout(c);
  auto rect = [&](int part) { return RECT{l.rect[part].left, l.rect[part].top, l.rect[part].right, l.rect[part].bottom}; };
  if (l.shown[CAPTION_SYSMENU]) {
    const RECT r = rect(CAPTION_SYSMENU);
    m_images[IMG_SYSMENU].Draw(dc, &r, titleRow);
  }
  if (l.shown[CAPTION_CLOSE]) {
    const RECT r = rect(CAPTION_CLOSE);
    m_images[IMG_CLOSE].Draw(dc, &r, Row(CAPTION_BTN_CLOSE));
  }
  // One restore image serves both maximise and minimise; without rows in it, the button keeps its
  // usual image.
  const bool restore = Holds(IMG_RESTORE) && m_images[IMG_RESTORE].GetRowCount() > 0;
  if (l.shown[CAPTION_MAX]) {
    const RECT r = rect(CAPTION_MAX);
    m_images[m_bMaximized && restore ? IMG_RESTORE : IMG_MAX].Draw(dc, &r, Row(CAPTION_BTN_MAX));
  }
  if (l.shown[CAPTION_MIN]) {
    const RECT r = rect(CAPTION_MIN);
    m_images[m_bMinimized && restore ? IMG_RESTORE : IMG_MIN].Draw(dc, &r, Row(CAPTION_BTN_MIN));
  }
  RECT text = {l.textLeft, c->top, l.textRight, c->bottom};
  // On a narrow window the buttons can take up all the room, which leaves textRight at or before
  // textLeft.
  if (text.right > text.left && text.bottom > text.top) {
    CODMemDCEx mem(dc, &text, TRUE);
    mem.SetBkMode(TRANSPARENT);
    m_text.Draw(&mem, &text);
  }
}

int CODCaptionBar::HitTest(const RECT* c, POINT p) {
  if (!c) return CAPTION_HIT_NONE;
  return HitTestCaption(Layout(c), p.x, p.y);
}

// Joins the regions of the start, centre and end images, using the same rectangles and row as
// Draw. UpdateRegion subtracts the result from the window's shape. The caller owns the returned
// region and must delete it; NULL means nothing to cut.
HRGN CODCaptionBar::GetRegion(const RECT* c) {
  if (!c || !m_bImages || !Holds(IMG_CENTER)) return NULL;
  const int row = m_bInactive ? 1 : 0;
  const SIZE start = SizeOf(m_images[IMG_START]), centre = SizeOf(m_images[IMG_CENTER]),
             end = SizeOf(m_images[IMG_END]);
  const RECT parts[3] = {{c->left, c->top, c->left + start.cx, c->top + start.cy},
                         {c->left + start.cx, c->top, c->right - end.cx, c->top + centre.cy},
                         {c->right - end.cx, c->top, c->right, c->top + end.cy}};
  const int images[3] = {IMG_START, IMG_CENTER, IMG_END};
  HRGN result = NULL;
  for (int i = 0; i < 3; ++i) {
    if (!Holds(images[i]) || parts[i].right <= parts[i].left) continue;
    HRGN part = m_images[images[i]].GetRegion(&parts[i], row);
    if (!part) continue;
    if (!result) {
      // The first region becomes the result itself; later ones are merged into it and deleted at
      // once.
      result = part;
    } else {
      ::CombineRgn(result, result, part, RGN_OR);
      ::DeleteObject(part);
    }
  }
  return result;
}

// ------------------------------------------------------------------ dialog

IMPLEMENT_DYNAMIC(CODDialog, CDialog)

BEGIN_MESSAGE_MAP(CODDialog, CDialog)
  ON_WM_PAINT()
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_TIMER()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCMOUSEMOVE()
  ON_WM_NCLBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_WM_NCACTIVATE()
  ON_WM_MOUSEMOVE()
  ON_WM_SIZE()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_NCMOUSELEAVE, OnNcMouseLeave)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CODDialog::CODDialog() { Init(); }

CODDialog::CODDialog(UINT idTemplate, CWnd* parent) : CDialog(idTemplate, parent) { Init(); }

CODDialog::CODDialog(LPCSTR templateName, CWnd* parent) : CDialog(templateName, parent) { Init(); }

// Shared by the constructors. m_bSkinned must start false because size and paint messages arrive
// while the window is created, before any caption height or frame width is known.
void CODDialog::Init() {
  m_bClientImage = 0;
  m_nCaptionHeight = 0;
  m_dwStyle = 0;
  m_nWidth = m_nHeight = 0;
  m_hClientBrush = NULL;
  m_bTrackingNc = false;
  m_bSkinned = false;
}

CODDialog::~CODDialog() {
  if (m_hClientBrush) ::DeleteObject(m_hClientBrush);
}

// In window coordinates, with 0,0 at the window's top left corner, as WindowPoint gives them.
// Without a window the width is 0.
RECT CODDialog::CaptionRect() const {
  RECT w = {0, 0, 0, 0};
  if (m_hWnd) GetWindowRect(&w);
  return RECT{0, 0, w.right - w.left, m_nCaptionHeight};
}

// Returns -1 when the template is missing or cannot be set up, the value DoModal itself uses for
// failure.
INT_PTR CODDialog::DoModalOnTemplate(int id) {
  LPCDLGTEMPLATE tmpl = ODFindDialogTemplate(id);
  if (!tmpl || !InitModalIndirect(tmpl, m_pParentWnd)) return -1;
  return CDialog::DoModal();
}

BOOL CODDialog::CreateOnTemplate(int id, CWnd* parent) {
  LPCDLGTEMPLATE tmpl = ODFindDialogTemplate(id);
  return tmpl ? CreateIndirect(tmpl, parent) : FALSE;
}

// Non-client mouse messages carry screen coordinates, while the caption layout starts at the
// window's corner.
POINT CODDialog::WindowPoint(CPoint screen) const {
  RECT w;
  GetWindowRect(&w);
  return POINT{screen.x - w.left, screen.y - w.top};
}

BOOL CODDialog::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  // Must be read before ApplySkin, which chooses the frame set and passes the style to the
  // caption. Later code tests this copy, not the live style.
  m_dwStyle = GetStyle();
  // The template's client size is kept under the skinned frame.
  RECT before;
  GetClientRect(&before);
  CString title;
  GetWindowText(title);
  m_caption.m_text.SetText(title);
  ApplySkin();
  RECT after, window;
  GetClientRect(&after);
  GetWindowRect(&window);
  // The window grows by what the skinned frame took from the client. If the client was 300 x 200
  // and is now 290 x 190, the window gains 10 each way.
  const int dw = (before.right - after.right), dh = (before.bottom - after.bottom);
  if (dw || dh)
    SetWindowPos(NULL, 0, 0, window.right - window.left + dw, window.bottom - window.top + dh,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateRegion();
  return result;
}

// Runs from OnInitDialog and again on each theme change, so it has to replace everything a former
// run set up. The sizes must be known before the frame change at the end, which asks for them
// through OnNcCalcSize.
void CODDialog::ApplySkin() {
  // The caption.
  const char* titleSpecs[CODCaptionBar::IMG_COUNT];
  for (int i = 0; i < CODCaptionBar::IMG_COUNT; ++i) titleSpecs[i] = TitleImg[i];
  for (int i = 0; i < CODCaptionBar::IMG_COUNT; ++i)
    LoadImage(m_caption.m_images[i], titleSpecs[i], this, kTitleTimers[i],
              i == CODCaptionBar::IMG_CENTER ? CODAnimImage::MODE_TILED : CODAnimImage::MODE_OWN_SIZE);
  // The centre image alone decides between an image caption and a gradient; start and end images
  // without it are not drawn.
  m_caption.m_bImages = !m_caption.m_images[CODCaptionBar::IMG_CENTER].IsLocked();
  // The order must match the CAPTION_ values, since the entries are copied by index.
  const PIXEL_POINT pos[CAPTION_PARTS] = {TitleSyeMenuPos, TitleMinBtnPos, TitleMaxBtnPos, TitleExitBtnPos,
                                         TitleTextPos};
  for (int i = 0; i < CAPTION_PARTS; ++i) m_caption.m_pos[i] = POINT{pos[i].x, pos[i].y};
  m_caption.m_gradient.m_nDirection = TitleBkMode == 1 ? CGradientBands::GRADIENT_TOP : CGradientBands::GRADIENT_LEFT;
  m_caption.m_gradient.SetColors2(TitleStartColor, TitleEndColor);
  m_caption.m_dwStyle = m_dwStyle;

  // The title text: the dialog's font in bold, the section's colour, its
  // alignment and speed.
  CODTxtMov& text = m_caption.m_text;
  HFONT font = m_hWnd ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) : NULL;
  if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  ::GetObjectA(font, sizeof text.m_font, &text.m_font);
  // Overrides the weight just read by GetObjectA, so the title is bold whatever font the dialog
  // uses.
  text.m_font.lfWeight = FW_BOLD;
  text.m_bOwnColor[CTxtMovModel::COLOR_NORMAL] = 1;
  text.ApplyTheme();
  const float speed = static_cast<float>(std::atof(TitleMove));
  const int align = TitleAlign, vertical = TitleTextPos.y == 65535 ? 1 : 0;
  text.WithModel([&](CTxtMovModel& m) {
    m.m_colors[CTxtMovModel::COLOR_NORMAL] = CODDialogSkin::TxtMovNormalColor;
    m.m_nDefaultAlignment = align;
    m.m_nVertAlign = vertical;
    // Alignment and speed are kept per row, so each row gets them; OnSetText does the same for a
    // new title.
    for (TXTMOV_ROW& row : m.m_rows) {
      row.alignment = align;
      row.speed = speed;
    }
  });
  text.SetHost(this, TIMER_TITLE_TEXT, 1);
  // A speed of 0 means a still title, which needs no timer.
  if (speed != 0 && m_hWnd) text.Start(TRUE);

  int height = 0;
  if (m_caption.m_bImages)
    for (int i = CODCaptionBar::IMG_START; i <= CODCaptionBar::IMG_END; ++i)
      height = std::max<int>(height, SizeOf(m_caption.m_images[i]).cy);
  // The tallest title image sets the height: 24, 26 and 24 give 26. Without images the system's
  // caption height is used. Layout, client size, hit testing and the region all rely on this
  // value.
  m_nCaptionHeight = height > 0 ? height : ::GetSystemMetrics(SM_CYCAPTION);

  // The frame: edges around a captioned dialog, borders around one with a
  // border only; either set stands in for the other when it names nothing.
  const bool captioned = Captioned(m_dwStyle);
  char (*specs)[SPEC_SIZE] = captioned ? EdgeImg : BorderImg;
  bool any = false;
  for (int i = 0; i < FRAME_PARTS; ++i) any = any || Named(specs[i]);
  if (!any) specs = captioned ? BorderImg : EdgeImg;
  for (int i = 0; i < FRAME_PARTS; ++i)
    LoadImage(m_frame.GetImage(i), specs[i], this, TIMER_FRAME + i,
              i <= FRAME_BOTTOM ? CODAnimImage::MODE_TILED : CODAnimImage::MODE_OWN_SIZE);
  auto width = [&](int part, bool across) {
    const SIZE s = SizeOf(m_frame.GetImage(part));
    const int w = across ? s.cx : s.cy;
    // A side without an image still takes one pixel, so the frame never has zero width on a side.
    return w > 0 ? w : 1;
  };
  // Left, top, right, bottom; OnNcCalcSize reads them back by the same indices.
  const int widths[4] = {width(FRAME_LEFT, true), width(FRAME_TOP, false), width(FRAME_RIGHT, true),
                         width(FRAME_BOTTOM, false)};
  m_frame.SetWidths(NULL, widths);
  m_frame.SetBorderColor(BorderColor, 0);

  // The client background.
  LoadImage(m_clientImage, ClientBkImg, this, TIMER_CLIENT, CODAnimImage::MODE_TILED);
  m_bClientImage = !m_clientImage.IsLocked();
  m_clientGradient.m_nDirection =
      ClientBkMode == 1 ? CGradientBands::GRADIENT_TOP : CGradientBands::GRADIENT_LEFT;
  m_clientGradient.SetColors2(ClientStartColor, ClientEndColor);
  // On a theme change the previous brush has to go before its handle is overwritten, or it would
  // leak.
  if (m_hClientBrush) ::DeleteObject(m_hClientBrush);
  m_hClientBrush = ::CreateSolidBrush(ClientStartColor);

  OnSkinApplied();
  // Must be set before the SetWindowPos below: SWP_FRAMECHANGED sends WM_NCCALCSIZE, and
  // OnNcCalcSize would otherwise keep the system's frame.
  m_bSkinned = true;
  if (m_hWnd) {
    SetWindowPos(NULL, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateRegion();
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
}

LRESULT CODDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The zero check matters because message 0 is WM_NULL, which would otherwise reload the skin
  // whenever the theme message has no id.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
    return 0;
  }
  // A double click on a caption button is two presses, not the caption's
  // maximise.
  if (message == WM_NCLBUTTONDBLCLK && Captioned(m_dwStyle)) {
    // The casts to short keep the sign. On a monitor left of the primary one x can be -10, which
    // arrives as 65526.
    POINT p = WindowPoint(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    const RECT c = CaptionRect();
    // Codes above CAPTION_HIT_SYSMENU are the three buttons. The changed message goes on through
    // the message map to OnNcLButtonDown.
    if (m_caption.HitTest(&c, p) > CAPTION_HIT_SYSMENU) message = WM_NCLBUTTONDOWN;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Draws nothing itself: BeginPaint sends WM_ERASEBKGND when an erase is due, which leads to
// OnEraseBkgnd, and the pair marks the client as valid.
void CODDialog::OnPaint() {
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
}

void CODDialog::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) {
  // On entry rgrc[0] is the proposed window rectangle and on return it is the client's, so it is
  // saved before Default overwrites it.
  const RECT proposed = params->rgrc[0];
  Default();
  if (!m_bSkinned) return;  // the system's frame until the skin is applied
  m_nWidth = proposed.right - proposed.left;
  m_nHeight = proposed.bottom - proposed.top;
  int widths[4];
  m_frame.SetWidths(widths, NULL);
  RECT r = proposed;
  if (Captioned(m_dwStyle)) {
    // The caption height stands in for the top width here. A window of 300 x 200 with a caption of
    // 26 and sides of 4 gets a client from 4,26 to 296,196.
    r = RECT{proposed.left + widths[0], proposed.top + m_nCaptionHeight, proposed.right - widths[2],
             proposed.bottom - widths[3]};
  } else if (m_dwStyle & WS_BORDER) {
    r = RECT{proposed.left + widths[0], proposed.top + widths[1], proposed.right - widths[2],
             proposed.bottom - widths[3]};
  }
  // A window smaller than its frame would give an inverted client; it becomes an empty one
  // instead.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  params->rgrc[0] = r;
  if (m_hWnd) ::RedrawWindow(m_hWnd, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void CODDialog::OnNcPaint() {
  if (m_bSkinned)
    PaintNonClient();
  else
    Default();
}

// Draws frame and caption through a memory DC onto the window DC, whose origin is the window's
// corner. A window with neither caption nor border has nothing to draw here.
void CODDialog::PaintNonClient() {
  if (!m_hWnd || !m_bSkinned) return;
  RECT wr;
  GetWindowRect(&wr);
  const RECT w = {0, 0, wr.right - wr.left, wr.bottom - wr.top};
  const RECT caption = {0, 0, w.right, m_nCaptionHeight};
  const bool captioned = Captioned(m_dwStyle);
  if (!captioned && !(m_dwStyle & WS_BORDER)) return;
  HDC hdc = ::GetWindowDC(m_hWnd);
  if (!hdc) return;
  CDC* dc = CDC::FromHandle(hdc);
  // A minimised window shows just its caption, so no client area is cut out and no frame is drawn.
  if (captioned && IsIconic()) {
    CODMemDCEx mem(dc, &w, FALSE);
    m_caption.Draw(&mem, &caption);
  } else {
    RECT client;
    GetClientRect(&client);
    // Moves the client rectangle to the screen and then back by the window's corner, into the
    // window DC's coordinates. Excluding it from the clip keeps the full-size copy from covering
    // the client and its children.
    ClientToScreen(&client);
    ::OffsetRect(&client, -wr.left, -wr.top);
    ::ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
    CODMemDCEx mem(dc, &w, FALSE);
    m_frame.Draw(&mem, &w, 0);
    // Drawn after the frame, so the caption wins where the two overlap.
    if (captioned) m_caption.Draw(&mem, &caption);
  }
  ::ReleaseDC(m_hWnd, hdc);
}

// Starts from the full rectangle and subtracts the regions that the caption and frame images give.
// It must run again whenever size or skin changes, since the region is fixed to the window's size.
void CODDialog::UpdateRegion() {
  if (!m_hWnd) return;
  RECT wr;
  GetWindowRect(&wr);
  const RECT w = {0, 0, wr.right - wr.left, wr.bottom - wr.top};
  const bool captioned = Captioned(m_dwStyle);
  if (!captioned && !(m_dwStyle & WS_BORDER)) return;
  HRGN region = ::CreateRectRgnIndirect(&w);
  if (captioned) {
    const RECT caption = {0, 0, w.right, m_nCaptionHeight};
    if (HRGN cut = m_caption.GetRegion(&caption)) {
      ::CombineRgn(region, region, cut, RGN_DIFF);
      ::DeleteObject(cut);
    }
  }
  if (HRGN frame = m_frame.GetRegion(&w)) {
    if (captioned) {
      // Limits the frame's cut to the area below the caption, so in the caption band only the
      // title images shape the window.
      HRGN below = ::CreateRectRgn(0, m_nCaptionHeight, w.right, w.bottom);
      ::CombineRgn(frame, frame, below, RGN_AND);
      ::DeleteObject(below);
    }
    ::CombineRgn(region, region, frame, RGN_DIFF);
    ::DeleteObject(frame);
  }
  ::SetWindowRgn(m_hWnd, region, TRUE);  // the window owns it
}

// Paints the whole client, image or gradient first and DrawClient's additions on top. TRUE tells
// the system that the background is done.
BOOL CODDialog::OnEraseBkgnd(CDC* pDC) {
  RECT c;
  GetClientRect(&c);
  CODMemDCEx mem(pDC, &c, FALSE);
  if (m_bClientImage && !m_clientImage.IsLocked())
    m_clientImage.Draw(&mem, &c, 0);
  else
    m_clientGradient.Draw(&mem, c, 0, -1, 0);
  DrawClient(&mem, c);
  return TRUE;
}

// Adds nothing to the background here.
void CODDialog::DrawClient(CDC*, const RECT&) {}

// Default is left out on purpose, because the system's handling would draw its own caption over
// the skin. TRUE lets the change of activation go ahead.
BOOL CODDialog::OnNcActivate(BOOL active) {
  m_caption.SetInactive(active ? 0 : 1);
  PaintNonClient();
  return TRUE;
}

// Passes each tick to the image or text that owns the id. Frame ids are TIMER_FRAME plus the
// part's index, as ApplySkin assigned them. Default follows for every id.
void CODDialog::OnTimer(UINT id) {
  for (int i = 0; i < CODCaptionBar::IMG_COUNT; ++i)
    if (id == kTitleTimers[i]) m_caption.m_images[i].Tick();
  if (id == TIMER_TITLE_TEXT) m_caption.m_text.ThreadLoop();
  if (id == TIMER_CLIENT) m_clientImage.Tick();
  if (id >= TIMER_FRAME && id < TIMER_FRAME + FRAME_PARTS) m_frame.GetImage(static_cast<int>(id - TIMER_FRAME)).Tick();
  Default();
}

// Buttons also answer HTCAPTION, so their presses and moves arrive as non-client messages, where
// the handlers below do the finer test.
UINT CODDialog::OnNcHitTest(CPoint point) {
  const bool captioned = Captioned(m_dwStyle);
  if (!captioned && !(m_dwStyle & WS_BORDER)) return static_cast<UINT>(Default());
  const POINT p = WindowPoint(point);
  RECT wr, client;
  GetWindowRect(&wr);
  GetClientRect(&client);
  ClientToScreen(&client);
  ::OffsetRect(&client, -wr.left, -wr.top);
  if (::PtInRect(&client, p)) return HTCLIENT;
  if (p.x < 0 || p.y < 0 || p.x >= wr.right - wr.left || p.y >= wr.bottom - wr.top) return HTNOWHERE;
  if (captioned && p.y < m_nCaptionHeight) return HTCAPTION;
  // HTBORDER gives no sizing cursor or drag, so the skinned frame cannot be used to resize the
  // window.
  return HTBORDER;
}

void CODDialog::OnNcLButtonDown(UINT, CPoint point) {
  if (!Captioned(m_dwStyle)) {
    Default();
    return;
  }
  const RECT c = CaptionRect();
  const int hit = m_caption.HitTest(&c, WindowPoint(point));
  if (hit > CAPTION_HIT_SYSMENU) {
    // Default is not called for a button, as the system would start to drag the window. The result
    // is ignored because the caption is repainted below anyway.
    m_caption.m_buttons.Down(hit);
  } else if (hit == CAPTION_HIT_NONE) {
    // Cleared before Default, which runs the system's move loop and returns only when the drag is
    // over.
    m_caption.m_buttons.pressed = -1;
    if (m_caption.IsMaximized()) return;  // a maximised dialog is not dragged
    Default();
  }
  PaintNonClient();
}

void CODDialog::OnNcMouseMove(UINT, CPoint point) {
  if (!Captioned(m_dwStyle)) {
    Default();
    return;
  }
  // The system ends the tracking once it has sent the leave message, so it is requested again on
  // the first move after OnNcMouseLeave clears the flag.
  if (!m_bTrackingNc) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
    m_bTrackingNc = ::TrackMouseEvent(&track) != FALSE;
  }
  // The mouse is not captured, so a release outside the caption goes unseen here. With the button
  // up, any remembered press is stale and must not act later.
  if (!(::GetKeyState(VK_LBUTTON) & 0x8000)) m_caption.m_buttons.pressed = -1;
  const RECT c = CaptionRect();
  const int hit = m_caption.HitTest(&c, WindowPoint(point));
  // Repaints only when a state changed, which avoids redrawing the caption on each mouse move.
  if (m_caption.m_buttons.Move(hit)) PaintNonClient();
  if (hit == CAPTION_HIT_NONE) Default();
}

// Covers the pointer leaving the window straight from the caption, when no client mouse move
// follows to reset the buttons.
LRESULT CODDialog::OnNcMouseLeave(WPARAM, LPARAM) {
  m_bTrackingNc = false;
  if (m_caption.m_buttons.ClientMove()) PaintNonClient();
  return 0;
}

void CODDialog::OnNcLButtonUp(UINT, CPoint point) {
  if (!Captioned(m_dwStyle)) {
    Default();
    return;
  }
  const RECT c = CaptionRect();
  const int hit = m_caption.HitTest(&c, WindowPoint(point));
  bool changed = false;
  switch (m_caption.m_buttons.Up(hit, &changed)) {
    case CCaptionButtons::ACT_CLOSE:
      // Posted, not sent, so the dialog still exists for the repaint at the end of this handler.
      PostMessage(WM_CLOSE);
      break;
    case CCaptionButtons::ACT_MAX:
      if (m_caption.IsMaximized()) {
        ShowWindow(SW_RESTORE);
        m_caption.SetMaximized(0);
      } else {
        ShowWindow(SW_SHOWMAXIMIZED);
        m_caption.SetMaximized(1);
      }
      break;
    case CCaptionButtons::ACT_MIN: {
      // Worked out before ShowWindow, since that can send WM_SIZE and let OnSize change the flag
      // in the meantime.
      const int now = m_caption.IsMinimized() ? 0 : 1;
      ShowWindow(now ? SW_MINIMIZE : SW_RESTORE);
      m_caption.SetMinimized(now);
      break;
    }
    default:
      // The system gets releases on the bare caption only; one over a button that was not pressed,
      // or over the menu icon, ends here.
      if (hit == CAPTION_HIT_NONE) Default();
      break;
  }
  PaintNonClient();
}

// Reaching the client means the pointer has left the caption, so hover and any pending press are
// dropped.
void CODDialog::OnMouseMove(UINT, CPoint) {
  if (m_caption.m_buttons.ClientMove()) PaintNonClient();
  Default();
}

// Keeps both flags right when the size state changes by other means than the caption buttons. The
// region is rebuilt because the old one would clip the window to its former size.
void CODDialog::OnSize(UINT type, int, int) {
  m_caption.SetMinimized(type == SIZE_MINIMIZED ? 1 : 0);
  m_caption.SetMaximized(type == SIZE_MAXIMIZED ? 1 : 0);
  PaintNonClient();
  UpdateRegion();
  Default();
}

LRESULT CODDialog::OnSetText(WPARAM, LPARAM lParam) {
  try {
    const char* text = reinterpret_cast<const char*>(lParam);
    CODTxtMov& title = m_caption.m_text;
    // The caption draws its own copy of the title; Default below stores the text in the window, so
    // GetWindowText still agrees. A null pointer gives an empty title.
    title.SetText(text ? text : "");
    const float speed = static_cast<float>(std::atof(TitleMove));
    const int align = TitleAlign;
    title.WithModel([&](CTxtMovModel& m) {
      for (TXTMOV_ROW& row : m.m_rows) {
        row.alignment = align;
        row.speed = speed;
      }
    });
    Default();
    PaintNonClient();  // the default handling draws the system's caption
    return TRUE;
  } catch (CException* e) {
    // MFC exceptions are caught by pointer and have to be deleted by the handler; FALSE reports
    // that the text was not set.
    e->Delete();
    return FALSE;
  }
}

HBRUSH CODDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT ctlColor) {
  // Skinned children answer for themselves; plain statics and buttons sit on
  // the client's colour.
  if (pWnd && CWnd::FromHandlePermanent(pWnd->m_hWnd)) return CDialog::OnCtlColor(pDC, pWnd, ctlColor);
  if ((ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_BTN || ctlColor == CTLCOLOR_DLG) && m_hClientBrush) {
    // Sets the colour behind the text to match the brush, or the text would sit in a box of
    // another colour. The dialog keeps ownership of the brush, which must outlive the painting.
    pDC->SetBkColor(ClientStartColor);
    return m_hClientBrush;
  }
  return CDialog::OnCtlColor(pDC, pWnd, ctlColor);
}
