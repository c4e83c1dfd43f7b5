// The platform's avatar control: a player's 150 x 190 portrait (one of the
// library's placeholder pictures, chosen by the title) and, when the game
// sets one, a state icon. It paints itself in its window and draws any
// part of the picture into a device context the game hands it; where the
// part shown is tall enough, the title stands on a plate at its bottom.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ui/PlatformControls.h"
#include "standins/OleControl/OleControl.h"
#include "standins/QMAvatar/AvatarRes.h"
#include "standins/QMAvatar/AvatarState.h"

namespace {

const char WND_CLASS[] = "QMAvatarWnd";
const int W = AVATAR_PICTURE_WIDTH;
const int H = AVATAR_PICTURE_HEIGHT;
// The title buffer the game hands over holds at most this many bytes.
const long TITLE_SIZE = 116;
// The title's plate: inset from the part shown, shown only where it fits.
const int PLATE_MARGIN = 8;
const int PLATE_HEIGHT = 26;
const int TITLE_MIN_WIDTH = 100;
const int TITLE_MIN_HEIGHT = 130;
const COLORREF ICON_KEY = RGB(255, 0, 255);
const int MAX_ICON = 64;

// The game draws the picture from its render thread while the window
// paints it and the game's calls change it on the main thread: one at a
// time (a bitmap is selected into one device context at a time).
class CLock {
public:
  explicit CLock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
  ~CLock() { LeaveCriticalSection(&m_cs); }
  CLock(const CLock&) = delete;
  CLock& operator=(const CLock&) = delete;

private:
  CRITICAL_SECTION& m_cs;
};

class CAvatar : public olectl::CControl, public olectl::CWindowTarget {
public:
  CAvatar() : CControl(CLSID_QMAvatar) { InitializeCriticalSection(&m_lock); }
  ~CAvatar() override {
    if (m_picture) DeleteObject(m_picture);
    if (m_icon) DeleteObject(m_icon);
    DeleteCriticalSection(&m_lock);
  }

protected:
  HWND CreateControlWindow(HWND parent, const RECT& pos) override {
    if (!olectl::RegisterTargetClass(WND_CLASS, 0, NULL)) return NULL;
    return olectl::CreateTargetWindow(0, WND_CLASS, "", WS_CHILD | WS_VISIBLE, pos, parent, this);
  }
  HRESULT Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) override;
  LRESULT WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  bool Compose();
  void Draw(HDC dc, int x, int y, int px, int py, int w, int h, const RECT* visible);
  void DrawTitle(HDC dc, const RECT& shown);
  bool SetIcon(int x, int y, int w, int h, const long* ref);
  void Changed() {
    m_dirty = true;
    if (m_hWnd) InvalidateRect(m_hWnd, NULL, FALSE);
  }

  std::string m_title;
  long m_value = 0;
  long m_flag12 = 0;
  long m_flag20 = 0;
  HBITMAP m_picture = NULL;  // the composed picture, W x H
  bool m_dirty = true;
  HBITMAP m_icon = NULL;  // the state icon's copy
  RECT m_iconRect = {};   // its place in the picture
  CRITICAL_SECTION m_lock;
};

// The picture for a title: the same title always gets the same face.
int PortraitFor(const std::string& title) {
  uint32_t h = 2166136261u;
  for (unsigned char c : title) h = (h ^ c) * 16777619u;
  h ^= h >> 16;
  h *= 0x045D9F3Bu;
  h ^= h >> 16;
  return int(h % AVATAR_PORTRAIT_COUNT);
}

bool CAvatar::Compose() {
  if (m_picture && !m_dirty) return true;
  HDC screen = GetDC(NULL);
  if (!m_picture) m_picture = CreateCompatibleBitmap(screen, W, H);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(NULL, screen);
  if (!m_picture || !dc) {
    if (dc) DeleteDC(dc);
    return false;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, m_picture);
  HBITMAP face = static_cast<HBITMAP>(
      LoadImageA(olectl::g_hModule, MAKEINTRESOURCEA(IDB_PORTRAIT_FIRST + PortraitFor(m_title)), IMAGE_BITMAP, 0, 0,
                 LR_CREATEDIBSECTION));
  if (face) {
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, face);
    BitBlt(dc, 0, 0, W, H, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(face);
  } else {
    RECT all = {0, 0, W, H};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
  }
  if (m_icon) {
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, m_icon);
    const RECT& r = m_iconRect;
    TransparentBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, src, 0, 0, r.right - r.left,
                   r.bottom - r.top, ICON_KEY);
    SelectObject(src, old);
    DeleteDC(src);
  }
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  m_dirty = false;
  return true;
}

// Draws the picture's part at (px, py) of w x h at (x, y) of dc; what lies
// outside the picture takes the colour of its bottom row. visible (dc
// coordinates), when given, limits where the title may stand.
void CAvatar::Draw(HDC dc, int x, int y, int px, int py, int w, int h, const RECT* visible) {
  if (!dc || w <= 0 || h <= 0 || !Compose()) return;
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, m_picture);
  COLORREF ground = GetPixel(src, W / 2, H - 1);
  HBRUSH brush = CreateSolidBrush(ground);
  RECT all = {x, y, x + w, y + h};
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  int sx = px, sy = py, dx = x, dy = y, cw = w, ch = h;
  if (sx < 0) dx -= sx, cw += sx, sx = 0;
  if (sy < 0) dy -= sy, ch += sy, sy = 0;
  if (sx + cw > W) cw = W - sx;
  if (sy + ch > H) ch = H - sy;
  if (cw > 0 && ch > 0) BitBlt(dc, dx, dy, cw, ch, src, sx, sy, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  RECT shown = {dx, dy, dx + cw, dy + ch};
  if (visible) IntersectRect(&shown, &shown, visible);
  DrawTitle(dc, shown);
}

// The title on a dark, half-transparent plate at the bottom of the part
// shown, when the whole plate fits there.
void CAvatar::DrawTitle(HDC dc, const RECT& shown) {
  const int w = shown.right - shown.left - 2 * PLATE_MARGIN;
  if (m_title.empty() || shown.bottom - shown.top < TITLE_MIN_HEIGHT || w + 2 * PLATE_MARGIN < TITLE_MIN_WIDTH)
    return;
  const RECT plate = {shown.left + PLATE_MARGIN, shown.bottom - PLATE_MARGIN - PLATE_HEIGHT,
                      shown.right - PLATE_MARGIN, shown.bottom - PLATE_MARGIN};
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -PLATE_HEIGHT;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = NULL;
  HBITMAP shade = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
  if (shade && bits) {
    // premultiplied dark ground, its corners rounded
    const int r = 8, alpha = 150;
    DWORD* px = static_cast<DWORD*>(bits);
    for (int yy = 0; yy < PLATE_HEIGHT; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const int cx = xx < r ? r : (xx >= w - r ? w - r - 1 : xx);
        const int cy = yy < r ? r : (yy >= PLATE_HEIGHT - r ? PLATE_HEIGHT - r - 1 : yy);
        const int d2 = (xx - cx) * (xx - cx) + (yy - cy) * (yy - cy);
        const int a = d2 <= (r - 1) * (r - 1) ? alpha : (d2 <= r * r ? alpha / 2 : 0);
        const int c = 20 * a / 255;
        px[yy * w + xx] = DWORD(a) << 24 | DWORD(c) << 16 | DWORD(c) << 8 | DWORD(c);
      }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ o = SelectObject(mem, shade);
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, plate.left, plate.top, w, PLATE_HEIGHT, mem, 0, 0, w, PLATE_HEIGHT, blend);
    SelectObject(mem, o);
    DeleteDC(mem);
  }
  if (shade) DeleteObject(shade);
  HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "宋体");
  HGDIOBJ oldFont = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(255, 255, 255));
  RECT text = plate;
  InflateRect(&text, -4, 0);
  DrawTextA(dc, m_title.c_str(), int(m_title.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// Takes a copy of the icon bitmap the reference names (the game deletes its
// own after the call); a null reference clears the icon.
bool CAvatar::SetIcon(int x, int y, int w, int h, const long* ref) {
  if (m_icon) DeleteObject(m_icon);
  m_icon = NULL;
  Changed();
  if (!ref) return true;
  HBITMAP given = reinterpret_cast<HBITMAP>(LONG_PTR(*ref));
  BITMAP info;
  if (!given || GetObjectA(given, sizeof info, &info) != sizeof info) return false;
  if (w <= 0 || h <= 0 || w > MAX_ICON || h > MAX_ICON) return false;
  HDC screen = GetDC(NULL);
  HBITMAP copy = CreateCompatibleBitmap(screen, w, h);
  HDC to = CreateCompatibleDC(screen), from = CreateCompatibleDC(screen);
  ReleaseDC(NULL, screen);
  bool ok = copy && to && from;
  if (ok) {
    HGDIOBJ o1 = SelectObject(to, copy), o2 = SelectObject(from, given);
    RECT all = {0, 0, w, h};
    HBRUSH key = CreateSolidBrush(ICON_KEY);
    FillRect(to, &all, key);
    DeleteObject(key);
    BitBlt(to, 0, 0, w, h, from, 0, 0, SRCCOPY);
    SelectObject(to, o1);
    SelectObject(from, o2);
  }
  if (to) DeleteDC(to);
  if (from) DeleteDC(from);
  if (!ok) {
    if (copy) DeleteObject(copy);
    return false;
  }
  m_icon = copy;
  m_iconRect = {x, y, x + w, y + h};
  return true;
}

LRESULT CAvatar::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hWnd, &ps);
      RECT rc, visible = {};
      GetClientRect(hWnd, &rc);
      // The part of the picture its parent shows.
      HWND parent = GetParent(hWnd);
      if (parent) {
        GetClientRect(parent, &visible);
        MapWindowPoints(parent, hWnd, reinterpret_cast<POINT*>(&visible), 2);
      }
      {
        CLock lock(m_lock);
        Draw(dc, 0, 0, 0, 0, rc.right, rc.bottom, parent ? &visible : NULL);
      }
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_WINDOWPOSCHANGED:  // the part shown moves, and the title with it
      InvalidateRect(hWnd, NULL, FALSE);
      return DefWindowProcA(hWnd, msg, wParam, lParam);
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

HRESULT CAvatar::Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) {
  CLock lock(m_lock);
  HRESULT hr = S_OK;
  long v[9] = {};
  void* ref = NULL;
  switch (id) {
    case AVATAR_METHOD1:
      if ((hr = olectl::ArgCount(dp, 1)) != S_OK || (hr = olectl::ArgRef(dp, 0, VT_I2, &ref, argErr)) != S_OK) return hr;
      // Answers the picture's number when asked for it.
      if (ref) *static_cast<short*>(ref) = short(PortraitFor(m_title));
      olectl::ResultI4(result, 1);
      return S_OK;
    case AVATAR_SET_TITLE: {
      if ((hr = olectl::ArgCount(dp, 2)) != S_OK || (hr = olectl::ArgRef(dp, 0, VT_I4, &ref, argErr)) != S_OK ||
          (hr = olectl::ArgI4(dp, 1, &v[0], argErr)) != S_OK)
        return hr;
      const char* text = static_cast<const char*>(ref);
      const long size = v[0] < TITLE_SIZE ? v[0] : TITLE_SIZE;
      long n = 0;
      while (text && n < size && text[n]) ++n;
      m_title.assign(text ? text : "", size_t(n));
      Changed();
      olectl::ResultI4(result, 1);
      return S_OK;
    }
    case AVATAR_SET_STATE_ICON: {
      short s[4] = {};
      if ((hr = olectl::ArgCount(dp, 5)) != S_OK) return hr;
      for (UINT i = 0; i < 4; ++i)
        if ((hr = olectl::ArgI2(dp, i, &s[i], argErr)) != S_OK) return hr;
      if ((hr = olectl::ArgRef(dp, 4, VT_I4, &ref, argErr)) != S_OK) return hr;
      olectl::ResultI4(result, SetIcon(s[0], s[1], s[2], s[3], static_cast<const long*>(ref)) ? 1 : 0);
      return S_OK;
    }
    case AVATAR_METHOD12:
    case AVATAR_SET_VALUE:
    case AVATAR_METHOD20:
      if ((hr = olectl::ArgCount(dp, 1)) != S_OK || (hr = olectl::ArgI4(dp, 0, &v[0], argErr)) != S_OK) return hr;
      (id == AVATAR_METHOD12 ? m_flag12 : id == AVATAR_SET_VALUE ? m_value : m_flag20) = v[0];
      olectl::ResultI4(result, 1);
      return S_OK;
    case AVATAR_DRAW:
      if ((hr = olectl::ArgCount(dp, 9)) != S_OK) return hr;
      for (UINT i = 0; i < 9; ++i)
        if ((hr = olectl::ArgI4(dp, i, &v[i], argErr)) != S_OK) return hr;
      Draw(reinterpret_cast<HDC>(LONG_PTR(v[0])), v[1], v[2], v[3], v[4], v[5], v[6], NULL);
      olectl::ResultI4(result, 1);
      return S_OK;
    case AVSTATE_TITLE:
    case AVSTATE_VALUE:
    case AVSTATE_ICON:
    case AVSTATE_FLAGS: {
      if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
      char icon[48] = "";
      if (m_icon)
        std::snprintf(icon, sizeof icon, "%ld %ld %ld %ld", m_iconRect.left, m_iconRect.top,
                      m_iconRect.right - m_iconRect.left, m_iconRect.bottom - m_iconRect.top);
      if (id == AVSTATE_TITLE) olectl::ResultText(result, m_title);
      else if (id == AVSTATE_ICON) olectl::ResultText(result, icon);
      else if (id == AVSTATE_VALUE) olectl::ResultI4(result, m_value);
      else olectl::ResultI4(result, (m_flag12 & 0xFF) << 8 | (m_flag20 & 0xFF));
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

olectl::CControl* CreateAvatar() { return new CAvatar; }

}  // namespace

extern const olectl::CONTROL_CLASS g_serverClasses[] = {
    {&CLSID_QMAvatar, "QMAvatar Control", &CreateAvatar},
};
extern const size_t g_serverClassCount = 1;
