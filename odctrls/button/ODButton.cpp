/*
 * Turns a standard button into an owner-drawn, skinned push button, check box or radio button.
 * PreSubclassWindow reads the original style before replacing it with owner-draw, since the kind
 * can no longer be read from the style afterwards. Message handlers then change the hover, check
 * and menu state and invalidate, and DrawItem derives the pressed, focus and disabled flags and
 * paints with the rules in ButtonCore. Colours and images start from the shared skin; what a
 * caller sets itself is marked and survives a theme change.
 */
#include "odctrls/button/ODButton.h"

#include <mmsystem.h>
#include <shellapi.h>

#include <cstring>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODMemDC.h"
#include "platform/draw/BitmapHelpers.h"

namespace {

const char kProp[] = "ODButton";

PIXEL_RECT Pixel(const RECT& r) { return PIXEL_RECT{r.left, r.top, r.right, r.bottom}; }
RECT Win(const PIXEL_RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The window's region in a new handle, or NULL when it has none.
HRGN WindowRegion(HWND hwnd) {
  // GetWindowRgn copies into a region that must already exist, so an empty one is made first. The
  // caller deletes the handle it gets back.
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  if (::GetWindowRgn(hwnd, rgn) == ERROR) {
    ::DeleteObject(rgn);
    return NULL;
  }
  return rgn;
}

void Line(HDC dc, COLORREF colour, const POINT* points, int count) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::Polyline(dc, points, count);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

bool SizeOf(HBITMAP bitmap, DWORD* w, DWORD* h) {
  BITMAP bm;
  // A null handle, or one that is not a bitmap, fails here and leaves both sizes unwritten.
  if (!bitmap || ::GetObjectA(bitmap, sizeof bm, &bm) != sizeof bm) return false;
  *w = static_cast<DWORD>(bm.bmWidth);
  *h = static_cast<DWORD>(bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
  return true;
}

}  // namespace

// Both values are markers, not bitmaps. SetImages compares its out argument with them, builds the
// second image from the first, and keeps them away from DeleteObject.
const HBITMAP CODButton::DARKER_COPY = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(-2));
const HBITMAP CODButton::DARKER_COPY2 = reinterpret_cast<HBITMAP>(static_cast<INT_PTR>(-3));

IMPLEMENT_DYNAMIC(CODButton, CButton)

BEGIN_MESSAGE_MAP(CODButton, CButton)
  ON_WM_CREATE()
  ON_WM_SETCURSOR()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
  ON_WM_SYSCOLORCHANGE()
  ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
  ON_WM_ACTIVATE()
  ON_WM_ENABLE()
  ON_WM_CANCELMODE()
  ON_WM_GETDLGCODE()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_MENUCHAR()
  ON_WM_MEASUREITEM()
  ON_MESSAGE(BM_SETSTYLE, OnSetStyle)
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_MESSAGE(BM_SETCHECK, OnSetCheck)
  ON_MESSAGE(BM_GETCHECK, OnGetCheck)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CODButton::CODButton()
    : m_bFlat(1),
      m_bHover(0),
      m_bTransparent(0),
      m_bPressed(0),
      m_bFocused(0),
      m_bDisabled(0),
      m_bDefault(0),
      m_bCheckBox(0),
      m_bRadio(0),
      m_byAlign(0),
      m_bDrawBorder(1),
      m_bFlatFocus(0),
      m_hMenuOwner(NULL),
      m_bMenuShown(0),
      m_ptImageOrg{3, 3},
      m_ptPressedOffset{1, 1},
      m_ptTextOffset{0, 0},
      m_bSkinImages(1),
      m_hCursor(NULL),
      m_bCenterText(1),
      m_hParentBackground(NULL),
      m_bAlwaysTrack(1),
      m_nCheck(0),
      m_nType(0x1F),
      m_hCallbackWnd(NULL),
      m_nCallbackMsg(0),
      m_lCallbackParam(0),
      m_bOwnInput(0) {
  for (int i = 0; i < COLOR_COUNT; ++i) {
    m_crColors[i] = Colors[i];
    m_bColorSet[i] = 0;
  }
  m_szLink[0] = 0;
  std::memset(&m_font, 0, sizeof m_font);
}

CODButton::~CODButton() {
  FreeImages(TRUE);
  if (m_hCursor) ::DestroyCursor(m_hCursor);
  m_menu.DestroyMenu();
  if (m_hParentBackground) ::DeleteObject(m_hParentBackground);
  // The object is still a CODButton here, so destroying the window now lets this class's
  // OnNcDestroy run and remove the property. From a base destructor that handler would no longer
  // be reached.
  if (m_hWnd) DestroyWindow();
}

// ------------------------------------------------------------------ adoption

void CODButton::PreSubclassWindow() {
  // The style must be read before ModifyStyle below, which overwrites its low five bits with
  // BS_OWNERDRAW.
  const DWORD style = GetStyle();
  m_nType = style & 0x1F;
  const int kind = ButtonKindOfStyle(style);
  m_bCheckBox = kind == BUTTON_CHECK;
  m_bRadio = kind == BUTTON_RADIO;
  ApplyKindSkin();
  // The default mark moves into m_bDefault, because the owner-draw type replaces the one that
  // carried it. OnGetDlgCode reports it from there.
  if (m_nType == BS_DEFPUSHBUTTON) {
    m_bDefault = 1;
    m_nType = BS_PUSHBUTTON;
  }
  ModifyStyle(0x1F, BS_OWNERDRAW, SWP_FRAMECHANGED);

  HWND parent = ::GetParent(m_hWnd);
  char cls[16] = {0};
  HFONT dialogFont = NULL;
  // "#32770" is the system's dialog class, so a button in a dialog takes the dialog's font. Other
  // parents, and dialogs that give no usable font, get the library's font below.
  if (parent && ::GetClassNameA(parent, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0)
    dialogFont = reinterpret_cast<HFONT>(::SendMessageA(parent, WM_GETFONT, 0, 0));
  if (!dialogFont || ::GetObjectA(dialogFont, sizeof m_font, &m_font) != sizeof m_font)
    ODControlLogFont(&m_font, -14);
  SetCtrlProps(m_hWnd, kProp, CTRL_PROP_BUTTON);
  CButton::PreSubclassWindow();
}

// Gives each kind its skin look. The loaded bitmaps are handed to SetImages with deletion on, so
// nothing is left to free here. Check boxes and radio buttons show the parent's background with an
// uncentred caption and no border, while push buttons draw the caption over the image.
void CODButton::ApplyKindSkin() {
  if (m_bCheckBox || m_bRadio) {
    if (m_bCheckBox)
      SetImages(TRUE, ODLoadThemeImage(ImageBtnChecked, "QMImage"), TransBtnChecked,
                ODLoadThemeImage(ImageBtnUnchecked, "QMImage"), TransBtnUnchecked);
    else
      SetImages(TRUE, ODLoadThemeImage(ImageBtnRadioed, "QMImage"), TransBtnRadioed,
                ODLoadThemeImage(ImageBtnUnradioed, "QMImage"), TransBtnUnradioed);
    m_bCenterText = 0;
    m_ptTextOffset = POINT{2, 0};
    m_bDrawBorder = 0;
    m_ptPressedOffset = POINT{0, 0};
    // Called for its side effects: it switches transparent drawing on and drops the cached
    // background. The repaint follows below.
    RefreshBackground(FALSE);
    const int first = m_bCheckBox ? COLOR_CHECK_FG_IN : COLOR_RADIO_FG_IN;
    // The kind's three colours must lie one after another in Colors in this same order, because
    // they are read as first + i. A slot the caller has set is left alone.
    const int slots[3] = {COLOR_FG_IN, COLOR_FG_OUT, COLOR_FG_FOCUS};
    for (int i = 0; i < 3; ++i)
      if (!m_bColorSet[slots[i]]) m_crColors[slots[i]] = Colors[first + i];
    Repaint(TRUE);
  } else {
    SetImages(TRUE, ODLoadThemeImage(ImageBtnIn, "QMImage"), TransBtnIn, ODLoadThemeImage(ImageBtnOut, "QMImage"),
              TransBtnOut);
    SetImageAlign(3, TRUE);
    if (SetSizeToContent > 0) FitToImage(DefaultMakeIrregular);
    SetDrawBorder(0, TRUE);
  }
  // Must come last, because SetImages clears the flag when it is given an image. Left cleared, the
  // next theme change would treat the skin's own images as the caller's and keep the old ones.
  m_bSkinImages = 1;
}

void CODButton::ApplySkin() {
  for (int i = 0; i < COLOR_COUNT; ++i)
    if (!m_bColorSet[i]) m_crColors[i] = Colors[i];
  Repaint(TRUE);
  // Images set by a caller stay through a theme change, and with them the rest of the kind's look.
  if (!m_bSkinImages) return;
  ApplyKindSkin();
}

LRESULT CODButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The test against 0 matters because WM_NULL is message 0 and would match an id that was not
  // registered.
  if (message == g_uChangeThemeMsg && g_uChangeThemeMsg != 0) {
    LoadSkin();
    ApplySkin();
    Repaint(TRUE);
  }
  return CButton::DefWindowProc(message, wParam, lParam);
}

void CODButton::OnNcDestroy() {
  // The base handler detaches the window from the object, so m_hWnd has to be used before it runs.
  RemoveCtrlProps(m_hWnd, kProp);
  CButton::OnNcDestroy();
}

// ------------------------------------------------------------------ setters

int CODButton::FreeImages(BOOL release) {
  // Without release the icon slots are forgotten but their icons not destroyed, and the bitmap
  // slots are left as they are.
  for (int i = 0; i < 2; ++i) {
    if (release) {
      if (m_icons[i].icon) ::DestroyIcon(m_icons[i].icon);
      m_images[i].surface.Free();
      m_images[i].width = m_images[i].height = 0;
      m_images[i].key = static_cast<COLORREF>(-1);
    }
    m_icons[i] = ICON_SLOT();
  }
  return 0;
}

bool CODButton::StoreImage(int slot, HBITMAP bitmap, COLORREF key) {
  IMAGE_SLOT& s = m_images[slot];
  // The sizes are written before the pixels are taken, so a failure can leave them set. SetImages
  // then clears both slots.
  if (!SizeOf(bitmap, &s.width, &s.height) || !s.surface.FromBitmap(bitmap)) return false;
  s.key = key;
  // A key of -1 means the image has no transparent colour.
  if (key != static_cast<COLORREF>(-1)) s.surface.SetColorKey(key);
  return true;
}

// Replaces both images as one step. Returns 0 when all went well, or 1 with both slots empty when
// either image could not be stored.
int CODButton::SetImages(BOOL deleteSources, HBITMAP in, COLORREF inKey, HBITMAP out, COLORREF outKey) {
  FreeImages(TRUE);
  int result = 0;
  const bool darker = out == DARKER_COPY || out == DARKER_COPY2;
  HBITMAP darkCopy = NULL;
  if (in) {
    // From here the images count as the caller's. ApplyKindSkin sets the flag again after loading
    // the skin's own.
    m_bSkinImages = 0;
    if (!StoreImage(SLOT_IN, in, inKey)) {
      result = 1;
    } else if (darker) {
      // The copy uses the first image's key, because its transparent pixels are carried over
      // unchanged.
      darkCopy = MakeDarkerBitmap(in, static_cast<int>(m_images[SLOT_IN].width),
                                  static_cast<int>(m_images[SLOT_IN].height), inKey);
      if (!StoreImage(SLOT_OUT, darkCopy, inKey)) result = 1;
    } else if (out && !StoreImage(SLOT_OUT, out, outKey)) {
      result = 1;
    }
    if (result) FreeImages(TRUE);
  }
  // This runs after a failure too, so a caller that asks for deletion must not use the bitmaps
  // again whatever the result.
  if (deleteSources) {
    if (in) ::DeleteObject(in);
    if (out && !darker) ::DeleteObject(out);
  }
  if (darkCopy) ::DeleteObject(darkCopy);
  if (m_hWnd) Invalidate(TRUE);
  return result;
}

HBITMAP CODButton::MakeDarkerBitmap(HBITMAP bitmap, int width, int height, COLORREF key) {
  if (!bitmap || width <= 0 || height <= 0) return NULL;
  HDC screen = ::GetDC(NULL);
  HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
  // Made from the screen and not from the new memory DC, which still holds a one-pixel monochrome
  // bitmap and would give a monochrome copy.
  HBITMAP dark = ::CreateCompatibleBitmap(screen, width, height);
  ::ReleaseDC(NULL, screen);
  HGDIOBJ oldFrom = ::SelectObject(from, bitmap), oldTo = ::SelectObject(to, dark);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Key pixels are copied exactly, since a darkened key would no longer match and would be
      // drawn. With the share of 0.25, RGB(200, 100, 40) becomes RGB(150, 75, 30).
      const COLORREF c = ::GetPixel(from, x, y);
      ::SetPixel(to, x, y, c == key ? c : ::DarkenColor(c, 0.25));
    }
  ::SelectObject(from, oldFrom);
  ::SelectObject(to, oldTo);
  ::DeleteDC(from);
  ::DeleteDC(to);
  return dark;
}

int CODButton::SetImageAlign(BYTE align, BOOL repaint) {
  // The setters report a bad argument by a number of their own and change nothing: 4 here, 6 for
  // the pressed shift, 3 for a colour index.
  if (align > 3) return 4;
  m_byAlign = align;
  Repaint(repaint);
  return 0;
}

int CODButton::SetPressedShift(int style, BOOL repaint) {
  if (style == 0)
    m_ptPressedOffset = POINT{1, 1};
  else if (style == 1)
    m_ptPressedOffset = POINT{0, 2};
  else
    return 6;
  Repaint(repaint);
  return 0;
}

int CODButton::SetPressedOffset(int x, int y) {
  m_ptPressedOffset = POINT{x, y};
  return x;
}

void CODButton::SetImageOrigin(int x, int y) { m_ptImageOrg = POINT{x, y}; }

void CODButton::SetTextOffset(int x, int y) { m_ptTextOffset = POINT{x, y}; }

int CODButton::SetCenterText(int centre, BOOL repaint) {
  const int previous = m_bCenterText;
  m_bCenterText = centre;
  Repaint(repaint);
  return previous;
}

int CODButton::SetDrawBorder(int draw, BOOL repaint) {
  m_bDrawBorder = draw;
  Repaint(repaint);
  return 0;
}

int CODButton::SetColor(int index, COLORREF colour, BOOL repaint) {
  if (index < 0 || index >= COLOR_COUNT) return 3;
  m_crColors[index] = colour;
  // Marks the colour as the caller's, so ApplySkin and ApplyKindSkin pass it over.
  m_bColorSet[index] = 1;
  Repaint(repaint);
  return 0;
}

// A flag of 0 lets later skins replace these colours; a nonzero flag pins the present values as if
// the caller had set each one.
int CODButton::ResetColors(BOOL repaint, int flag) {
  for (int i = 0; i < COLOR_COUNT; ++i) {
    m_crColors[i] = Colors[i];
    m_bColorSet[i] = flag;
  }
  Repaint(repaint);
  return 0;
}

int CODButton::SetCheckState(int value, BOOL repaint) {
  m_nCheck = ButtonCheckState(GetKind(), m_nCheck, value);
  Repaint(repaint);
  return 0;
}

int CODButton::SetLink(const char* link) {
  m_szLink[0] = 0;
  // lstrcpynA cuts a long link to the buffer and still ends it with a zero. A null link leaves the
  // stored one empty, which turns link opening off.
  if (link) lstrcpynA(m_szLink, link, sizeof m_szLink);
  return 0;
}

void CODButton::FitToImage(int makeIrregular) {
  if (!m_hWnd) return;
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE;
  // An icon takes precedence over a bitmap when the button has both.
  if (HasIcon(SLOT_IN)) {
    m_ptImageOrg = POINT{0, 0};
    SetWindowPos(NULL, 0, 0, static_cast<int>(m_icons[SLOT_IN].width), static_cast<int>(m_icons[SLOT_IN].height),
                 flags);
  } else if (HasImage(SLOT_IN)) {
    ::SetWindowRgn(m_hWnd, NULL, FALSE);
    // With the origin at zero the image starts at the corner of a window that now has exactly its
    // size.
    m_ptImageOrg = POINT{0, 0};
    SetWindowPos(NULL, 0, 0, static_cast<int>(m_images[SLOT_IN].width), static_cast<int>(m_images[SLOT_IN].height),
                 flags);
    if (makeIrregular) {
      HBITMAP bitmap = m_images[SLOT_IN].surface.ToBitmap();
      HRGN rgn = bitmap ? BitmapToRegionAt(bitmap, 0, 0) : NULL;
      if (bitmap) ::DeleteObject(bitmap);
      if (rgn) ::SetWindowRgn(m_hWnd, rgn, TRUE);  // the window owns it
    }
  }
}

// The cached copy is reused by every paint until it is dropped, so call this after the button
// moves or the parent's background changes. The next paint captures it again.
LRESULT CODButton::RefreshBackground(BOOL repaint) {
  m_bTransparent = 1;
  if (m_hParentBackground) ::DeleteObject(m_hParentBackground);
  m_hParentBackground = NULL;
  if (repaint && m_hWnd) return ::InvalidateRect(m_hWnd, NULL, TRUE);
  return repaint;
}

// The button works on its own copy, so the caller keeps its menu and still has to destroy it. The
// owner is the window that gets the chosen command; a null menu removes the present one.
BOOL CODButton::SetMenu(HMENU menu, HWND owner) {
  m_hMenuOwner = owner;
  if (!menu) return m_menu.DestroyMenu();
  return m_menu.CopyFrom(menu);
}

void CODButton::SetMenuCallback(HWND wnd, UINT message, LPARAM param) {
  m_hCallbackWnd = wnd;
  m_nCallbackMsg = message;
  m_lCallbackParam = param;
}

void CODButton::SetSound(int slot, const char* name, HMODULE module, DWORD flags) {
  // Slot 0 is played when the pointer enters and slot 1 on a click. An empty name keeps a slot
  // silent.
  if (slot < 0 || slot > 1) return;
  m_sounds[slot].name[0] = 0;
  if (name) lstrcpynA(m_sounds[slot].name, name, sizeof m_sounds[slot].name);
  m_sounds[slot].module = module;
  m_sounds[slot].flags = flags;
}

void CODButton::SetBtnCursor(HCURSOR cursor) {
  // The button owns the cursor it is given and destroys it when replaced. Setting the same one
  // again must not destroy it.
  if (m_hCursor && m_hCursor != cursor) ::DestroyCursor(m_hCursor);
  m_hCursor = cursor;
}

void CODButton::PlayButtonSound(int slot) {
  ::PlaySoundA(m_sounds[slot].name, m_sounds[slot].module, m_sounds[slot].flags);
}

LRESULT CODButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // An owner-drawn button would take a quick second click as a double click
  // and not click again; this one clicks again, as a standard button does.
  if (message == WM_LBUTTONDBLCLK) message = WM_LBUTTONDOWN;
  // The click notification arrives while one of these two messages is still being handled, so
  // OnClicked can tell the button's own click by the flag.
  const bool own = message == WM_LBUTTONUP || (message == WM_KEYUP && wParam == VK_SPACE);
  if (!own) return CButton::WindowProc(message, wParam, lParam);
  // The old value is put back instead of 0, because a menu opened by the click runs its own
  // message loop and can bring messages in here again.
  const int was = m_bOwnInput;
  m_bOwnInput = 1;
  const LRESULT result = CButton::WindowProc(message, wParam, lParam);
  m_bOwnInput = was;
  return result;
}

BOOL CODButton::OpenLink(const char* link) {
  SHELLEXECUTEINFOA info = {};
  info.cbSize = sizeof info;
  // Keeps the system from showing an error box when the link cannot be opened; the result tells
  // the caller.
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = m_hWnd;
  info.lpVerb = "open";
  info.lpFile = link;
  info.nShow = SW_SHOWMAXIMIZED;
  return ::ShellExecuteExA(&info);
}

// ------------------------------------------------------------------ painting

void CODButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
  CDC* target = CDC::FromHandle(lpDIS->hDC);
  HRGN region = WindowRegion(m_hWnd);
  // RestoreDC at the end undoes the clip region selected next. The inner block makes sure the
  // memory DC is gone before that happens, while the clip still holds.
  const int saved = ::SaveDC(lpDIS->hDC);
  if (region) ::SelectClipRgn(lpDIS->hDC, region);
  {
    CODMemDC dc(target);
    // A copy, because DrawBackground may shrink it by a pixel for its black frame, and the border
    // then has to go inside that frame.
    RECT item = lpDIS->rcItem;
    const UINT state = lpDIS->itemState;
    // The three flags are set before any drawing, because the background, border and text colours
    // read them from the members.
    m_bPressed = ButtonDrawsPressed(GetKind(), state, m_nCheck, m_bMenuShown) ? 1 : 0;
    m_bFocused = (state & ODS_FOCUS) ? 1 : 0;
    m_bDisabled = (state & ODS_DISABLED) ? 1 : 0;
    dc.SetBkMode(TRANSPARENT);
    if (m_bTransparent)
      DrawParentBackground(&dc);
    else
      DrawBackground(&dc, &item);
    DrawBorder(&dc, &item);

    CString caption;
    GetWindowText(caption);
    // Starts as the whole item and is passed along: the image narrows it, DrawText replaces it
    // with the rectangle of the placed text, and the focus rectangle goes around that.
    RECT captionRect = lpDIS->rcItem;
    const BOOL hasCaption = !caption.IsEmpty();
    if (HasIcon(SLOT_IN)) DrawIcon(&dc, hasCaption, &lpDIS->rcItem, &captionRect, m_bPressed, m_bDisabled);
    if (HasImage(SLOT_IN)) {
      dc.SetBkColor(RGB(255, 255, 255));
      DrawBitmap(&dc, hasCaption, &lpDIS->rcItem, &captionRect, m_bPressed, m_bDisabled);
    }
    if (hasCaption) {
      CFont font;
      font.CreateFontIndirect(&m_font);
      CFont* old = dc.SelectObject(&font);
      DrawText(&dc, caption, &lpDIS->rcItem, &captionRect, m_bPressed, m_bDisabled);
      dc.SelectObject(old);
    }
    if ((!m_bFlat || m_bFlatFocus) && m_bFocused) {
      RECT focus = captionRect;
      ::InflateRect(&focus, 1, 1);
      dc.DrawFocusRect(&focus);
    }
  }
  ::RestoreDC(lpDIS->hDC, saved);
  if (region) ::DeleteObject(region);
}

void CODButton::DrawBackground(CDC* pDC, RECT* rect) {
  if (!m_bFlat && (m_bFocused || m_bDefault)) {
    CBrush black(RGB(0, 0, 0));
    pDC->FrameRect(rect, &black);
    ::InflateRect(rect, -1, -1);
  }
  const COLORREF colour = m_crColors[ButtonBackgroundSlot(m_bHover != 0, m_bPressed != 0, m_bFocused != 0)];
  // A colour of -1 means no fill.
  if (colour == static_cast<COLORREF>(-1)) return;
  // A shaped window is filled through its region, and a plain one through the rectangle.
  HRGN region = WindowRegion(m_hWnd);
  if (region) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRgn(pDC->m_hDC, region, brush);
    ::DeleteObject(brush);
    ::DeleteObject(region);
  } else {
    pDC->FillSolidRect(rect, colour);
  }
}

void CODButton::DrawBorder(CDC* pDC, RECT* r) {
  // The cases are tried in order and the first match draws: the window's own border style, then
  // the pressed look, then the raised edges, then the flat hover edge.
  if (GetStyle() & WS_BORDER) {
    const COLORREF colour = m_crColors[COLOR_SOLID_BORDER];
    if (colour == static_cast<COLORREF>(-1)) return;
    HBRUSH brush = ::CreateSolidBrush(colour);
    HRGN region = WindowRegion(m_hWnd);
    if (region) {
      ::FrameRgn(pDC->m_hDC, region, brush, 1, 1);
      ::DeleteObject(region);
    } else {
      ::FrameRect(pDC->m_hDC, r, brush);
    }
    ::DeleteObject(brush);
    return;
  }
  if (m_bPressed) {
    if (m_bFlat) {
      // The two colours are swapped compared with the hover edge below, which makes the same frame
      // look sunken.
      if (m_bDrawBorder) pDC->Draw3dRect(r, m_crColors[COLOR_3D_BOTTOM_RIGHT], m_crColors[COLOR_3D_TOP_LEFT]);
    } else {
      CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
      pDC->FrameRect(r, &shadow);
    }
    return;
  }
  if (!m_bFlat) {
    HDC dc = pDC->m_hDC;
    // Two light lines run along the left and top, then two dark ones along the bottom and right.
    // The right and bottom of a rectangle lie outside it, so the last pixels inside are at right -
    // 1 and bottom - 1.
    const POINT a[3] = {{r->left, r->bottom - 1}, {r->left, r->top}, {r->right, r->top}};
    Line(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT), a, 3);
    const POINT b[3] = {{r->left + 1, r->bottom - 1}, {r->left + 1, r->top + 1}, {r->right, r->top + 1}};
    Line(dc, ::GetSysColor(COLOR_3DLIGHT), b, 3);
    const POINT c[3] = {{r->left, r->bottom - 1}, {r->right - 1, r->bottom - 1}, {r->right - 1, r->top - 1}};
    Line(dc, ::GetSysColor(COLOR_3DDKSHADOW), c, 3);
    const POINT d[3] = {{r->left + 1, r->bottom - 2}, {r->right - 2, r->bottom - 2}, {r->right - 2, r->top}};
    Line(dc, ::GetSysColor(COLOR_BTNSHADOW), d, 3);
  } else if (m_bHover && m_bDrawBorder) {
    pDC->Draw3dRect(r, m_crColors[COLOR_3D_TOP_LEFT], m_crColors[COLOR_3D_BOTTOM_RIGHT]);
  }
}

void CODButton::PlaceImage(BOOL hasCaption, RECT* item, RECT* caption, BOOL pressed, DWORD width, DWORD height,
                           RECT* image) {
  // Bridges the window's rectangles to PlaceButtonImage and writes the narrowed caption back, so
  // the text is later laid out beside the image.
  BUTTON_PLACE place;
  place.align = m_byAlign;
  place.hasCaption = hasCaption != FALSE;
  place.pressed = pressed != FALSE;
  place.push = GetKind() == BUTTON_PUSH;
  place.origin = PIXEL_POINT{m_ptImageOrg.x, m_ptImageOrg.y};
  place.pressedOffset = PIXEL_POINT{m_ptPressedOffset.x, m_ptPressedOffset.y};
  RECT client = {0, 0, 0, 0};
  if (m_hWnd) GetClientRect(&client);
  // Needed for an image on the right, which is placed from the client's right edge.
  place.clientWidth = client.right - client.left;
  PIXEL_RECT c = Pixel(*caption), i;
  PlaceButtonImage(place, Pixel(*item), &c, static_cast<int>(width), static_cast<int>(height), &i);
  *caption = Win(c);
  *image = Win(i);
}

void CODButton::DrawIcon(CDC* pDC, BOOL hasCaption, RECT* item, RECT* caption, BOOL pressed, BOOL disabled) {
  // Without a second icon the first one serves every state.
  const int slot = ButtonImageSlot(GetKind(), pressed != FALSE, m_bHover != 0, HasIcon(SLOT_OUT));
  const ICON_SLOT& icon = m_icons[slot];
  RECT image;
  PlaceImage(hasCaption, item, caption, pressed, icon.width, icon.height, &image);
  ::DrawStateA(pDC->m_hDC, NULL, NULL, reinterpret_cast<LPARAM>(icon.icon), 0, image.left, image.top,
               static_cast<int>(icon.width), static_cast<int>(icon.height),
               DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CODButton::DrawBitmap(CDC* pDC, BOOL hasCaption, RECT* item, RECT* caption, BOOL pressed, BOOL) {
  const int slot = ButtonImageSlot(GetKind(), pressed != FALSE, m_bHover != 0, HasImage(SLOT_OUT));
  // This slot's own size is used for placing, so the two images may differ in size.
  IMAGE_SLOT& image = m_images[slot];
  RECT at;
  PlaceImage(hasCaption, item, caption, pressed, image.width, image.height, &at);
  if (image.key == static_cast<COLORREF>(-1)) {
    image.surface.Draw(pDC->m_hDC, NULL, at.left, at.top);
  } else {
    image.surface.SetColorKey(image.key);
    image.surface.DrawKeyed(pDC->m_hDC, NULL, at.left, at.top);
  }
}

void CODButton::DrawText(CDC* pDC, LPCSTR text, RECT*, RECT* caption, BOOL pressed, BOOL disabled) {
  // PlaceButtonImage has already moved the image by the same offset, so image and caption of a
  // pressed push button shift together.
  if (pressed && GetKind() == BUTTON_PUSH) ::OffsetRect(caption, m_ptPressedOffset.x, m_ptPressedOffset.y);
  RECT measured = *caption;
  // DT_CALCRECT draws nothing; it only sizes the rectangle for the wrapped text. A 40 by 16 result
  // in an 80 by 24 caption area at 0, 0, centred with no text offset, is placed at 20, 4.
  pDC->DrawText(text, -1, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  const PIXEL_RECT placed = PlaceButtonText(Pixel(*caption), measured.right - measured.left,
                                            measured.bottom - measured.top, m_bCenterText != 0,
                                            PIXEL_POINT{m_ptTextOffset.x, m_ptTextOffset.y});
  *caption = Win(placed);
  if (disabled) {
    pDC->SetTextColor(BUTTON_DISABLED_TEXT);
  } else {
    int fg, bg;
    ButtonTextSlots(m_bHover != 0, m_bFocused != 0, &fg, &bg);
    pDC->SetTextColor(m_crColors[fg]);
    pDC->SetBkColor(m_crColors[bg]);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->DrawText(text, -1, caption, DT_WORDBREAK | DT_CENTER);
}

// The parent's background under the button, cached: the parent draws it
// into a memory bitmap placed where the button lies (its own pixels are
// not defined before it has painted, and hold the button itself after);
// a parent that draws no background is copied from its window. The copy is
// kept at the screen's depth, so the parent's colours stay exact.
void CODButton::DrawParentBackground(CDC* pDC) {
  RECT client;
  GetClientRect(&client);
  if (!m_hParentBackground) {
    CWnd* parent = GetParent();
    // Nothing is cached in this case, so a later paint tries again.
    if (!parent || client.right <= 0 || client.bottom <= 0) return;
    RECT inParent;
    GetWindowRect(&inParent);
    parent->ScreenToClient(&inParent);
    HDC from = ::GetDC(parent->m_hWnd);
    HDC mem = ::CreateCompatibleDC(from);
    HBITMAP copy = ::CreateCompatibleBitmap(from, client.right, client.bottom);
    // The origin shift after this makes the parent's own coordinates land right. For a button at
    // 40, 10 in its parent, the origin becomes -40, -10 and the parent's pixel 40, 10 falls on 0,
    // 0 of the copy.
    HGDIOBJ old = ::SelectObject(mem, copy);
    ::SetViewportOrgEx(mem, -inParent.left, -inParent.top, NULL);
    const BOOL drawn = static_cast<BOOL>(::SendMessageA(parent->m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), 0));
    ::SetViewportOrgEx(mem, 0, 0, NULL);
    // The origin is back at zero by now, because this copy names its target from 0, 0 and its
    // source in the parent's coordinates.
    if (!drawn) ::BitBlt(mem, 0, 0, client.right, client.bottom, from, inParent.left, inParent.top, SRCCOPY);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(parent->m_hWnd, from);
    // The bitmap now belongs to the button, until RefreshBackground or the destructor deletes it.
    m_hParentBackground = copy;
  }
  HDC mem = ::CreateCompatibleDC(pDC->m_hDC);
  HGDIOBJ old = ::SelectObject(mem, m_hParentBackground);
  ::BitBlt(pDC->m_hDC, 0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
}

// ------------------------------------------------------------------ behaviour

int CODButton::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }

BOOL CODButton::OnSetCursor(CWnd*, UINT, UINT) {
  if (m_hCursor) {
    ::SetCursor(m_hCursor);
    return TRUE;
  }
  return static_cast<BOOL>(Default());
}

void CODButton::EndHover() {
  // Invalidates only when a hover really ends, so the handlers that call this need not check first
  // and cause no needless repaint.
  if (m_bFlat && m_bHover) {
    m_bHover = 0;
    Invalidate(TRUE);
  }
}

void CODButton::OnKillFocus(CWnd*) {
  Default();
  EndHover();
}

void CODButton::OnMouseMove(UINT flags, CPoint point) {
  Default();
  POINT screen = point;
  ClientToScreen(&screen);
  HOVER_INPUT in;
  in.leftDown = (flags & MK_LBUTTON) != 0;
  in.hovered = m_bHover != 0;
  in.flat = m_bFlat != 0;
  // While the button holds the mouse capture, moves arrive from outside it as well, so the window
  // under the pointer is asked for.
  in.overSelf = ::WindowFromPoint(screen) == m_hWnd;
  in.alwaysTrack = m_bAlwaysTrack != 0;
  in.threadActive = ::GetActiveWindow() != NULL;
  switch (ButtonHoverOnMove(in)) {
    case HOVER_ENTER: {
      m_bHover = 1;
      Invalidate(TRUE);
      if (m_sounds[0].name[0]) PlayButtonSound(0);
      // A leave request serves once, so it is made again on each entry. It brings WM_MOUSELEAVE,
      // which ends the hover when the pointer goes without another move arriving here.
      TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWnd, 0};
      ::TrackMouseEvent(&track);
      break;
    }
    case HOVER_LEAVE:
      EndHover();
      break;
    default:
      break;
  }
}

void CODButton::OnSysColorChange() {
  Default();
  // Flag 0 drops the marks too, so colours set by a caller return to the skin's.
  ResetColors(TRUE, 0);
}

BOOL CODButton::OnClicked() {
  // A click of the button's own takes the focus; the dialog's Enter, which
  // reaches the default button as the same notification, leaves it.
  if (m_bOwnInput) SetFocus();
  if (m_sounds[1].name[0]) PlayButtonSound(1);
  if (m_bRadio) {
    SetCheckState(1, TRUE);
    HWND parent = ::GetParent(m_hWnd);
    HWND next = parent ? ::GetNextDlgGroupItem(parent, m_hWnd, FALSE) : NULL;
    // The group walk is circular and normally stops on coming back to this button. The count
    // bounds it in case the walk never returns here.
    for (int guard = 0; next && next != m_hWnd && guard < 1000; ++guard) {
      // Finds only objects already attached to a window and creates none, so controls without one
      // are skipped. IsKindOf then has to hold before the cast below.
      CWnd* wnd = CWnd::FromHandlePermanent(next);
      if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CODButton))) {
        CODButton* other = static_cast<CODButton*>(wnd);
        if (other->m_bRadio && other->GetCheckState()) other->SetCheckState(0, TRUE);
      }
      next = ::GetNextDlgGroupItem(parent, next, FALSE);
    }
    Invalidate(TRUE);
  }
  if (m_bCheckBox) {
    SetCheckState(!m_nCheck, FALSE);
    Invalidate(TRUE);
    // FALSE lets the parent receive the click as well. A check box stops here, before any menu or
    // link.
    return FALSE;
  }
  if (m_menu.m_hMenu) {
    RECT r;
    GetWindowRect(&r);
    // Keeps the button drawn pressed while the menu is open. UpdateWindow paints it at once,
    // before the menu's own message loop takes over.
    m_bMenuShown = 1;
    Invalidate(TRUE);
    UpdateWindow();
    CMenu* sub = m_menu.GetFirstSubMenu();
    if (sub) {
      // Sent and not posted, so the receiver has finished, and can have changed the menu, before
      // it opens.
      if (m_hCallbackWnd)
        ::SendMessageA(m_hCallbackWnd, m_nCallbackMsg, reinterpret_cast<WPARAM>(sub->m_hMenu), m_lCallbackParam);
      // TPM_RETURNCMD hands back the chosen item's id instead of sending it, and 0 when nothing
      // was chosen.
      const UINT command = static_cast<UINT>(
          ::TrackPopupMenu(sub->m_hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_RETURNCMD, r.left,
                           r.bottom, 0, m_hWnd, NULL));
      m_bMenuShown = 0;
      Invalidate(TRUE);
      // Posted, so the owner acts on the command after this click has been dealt with.
      if (command && m_hMenuOwner) ::PostMessageA(m_hMenuOwner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    } else {
      m_bMenuShown = 0;
      Invalidate(TRUE);
    }
  } else if (m_szLink[0]) {
    // The link is opened only when the button holds no menu.
    OpenLink(m_szLink);
  }
  return FALSE;
}

void CODButton::OnActivate(UINT state, CWnd*, BOOL) {
  Default();
  if (state == WA_INACTIVE) EndHover();
}

void CODButton::OnEnable(BOOL enable) {
  Default();
  if (enable) return;
  // The system drops the focus of a window it disables before telling it;
  // the focus moves on from this button, not from another control.
  const HWND focus = ::GetFocus();
  if (focus == m_hWnd || focus == NULL) {
    HWND parent = ::GetParent(m_hWnd);
    // Comes back to this button when there is no other tab stop, and the focus then goes to the
    // parent.
    HWND next = parent ? ::GetNextDlgTabItem(parent, m_hWnd, FALSE) : NULL;
    if (next && next != m_hWnd)
      ::SetFocus(next);
    else if (parent)
      ::SetFocus(parent);
  }
  EndHover();
}

void CODButton::OnCancelMode() {
  Default();
  EndHover();
}

UINT CODButton::OnGetDlgCode() {
  return ButtonDlgCode(static_cast<uint32_t>(Default()), GetKind(), m_bDefault != 0);
}

// The hollow stock brush paints nothing, which leaves the background to DrawItem, and it needs no
// deleting.
HBRUSH CODButton::CtlColor(CDC*, UINT) { return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH)); }

LRESULT CODButton::OnMenuChar(UINT ch, UINT flags, CMenu* pMenu) {
  // The drop-down is opened with this window as its owner, so its key presses arrive here. Menus
  // that are not in the kit's list get the default handling.
  if (pMenu && BCMenu::IsMenu(pMenu->m_hMenu)) return BCMenu::FindKeyboardShortcut(ch, flags, pMenu);
  return Default();
}

void CODButton::OnMeasureItem(int, LPMEASUREITEMSTRUCT lpMIS) {
  if (lpMIS && lpMIS->CtlType == ODT_MENU && m_menu.m_hMenu &&
      BCMenu::IsMenu(::GetSubMenu(m_menu.m_hMenu, 0))) {
    m_menu.MeasureItem(lpMIS);
    return;
  }
  Default();
}

// Dialogs send this message to move the default mark between buttons. The mark is recorded and the
// type swapped for owner-draw: a wParam of BS_DEFPUSHBUTTON (1) goes on as BS_OWNERDRAW (0xB).
// Passed on unchanged, it would end the owner drawing.
LRESULT CODButton::OnSetStyle(WPARAM wParam, LPARAM lParam) {
  const UINT type = static_cast<UINT>(wParam) & 0xF;
  if (type == BS_DEFPUSHBUTTON)
    m_bDefault = 1;
  else if (type == BS_PUSHBUTTON)
    m_bDefault = 0;
  return DefWindowProc(BM_SETSTYLE, (wParam & ~static_cast<WPARAM>(0x1F)) | BS_OWNERDRAW, lParam);
}

LRESULT CODButton::OnMouseLeave(WPARAM, LPARAM) {
  EndHover();
  return 0;
}

LRESULT CODButton::OnSetCheck(WPARAM wParam, LPARAM) {
  SetCheckState(ButtonCheckFromMessage(wParam), TRUE);
  return 0;
}

// Answered from the member, because an owner-drawn button keeps no check state in the system
// control.
LRESULT CODButton::OnGetCheck(WPARAM, LPARAM) { return GetCheckState(); }
