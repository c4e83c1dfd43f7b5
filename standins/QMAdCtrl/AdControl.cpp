// The platform's advert control: shows advert pages in a browser of its
// own (method 9), opens pop-up adverts that close themselves after their
// time (methods 10 to 12), and proves itself to the game with the shared
// handshake (methods 7 and 8) before the game hands it its owner window
// and value (methods 5 and 3).
//
// The game calls it from any thread (its result window shows pages from a
// worker thread): the state sits under a lock, and what touches windows is
// posted to the control's window and done on the thread that owns it.
// Only http, https and local file pages and about:blank are shown.
#include <exdisp.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "framework/afxdisp.h"
#include "platform/ui/PlatformControls.h"
#include "standins/OleControl/OleControl.h"
#include "standins/QMAdCtrl/AdCtrlState.h"

namespace {

const char WND_CLASS[] = "QMAdCtrlWnd";
const char POPUP_CLASS[] = "QMAdCtrlPopup";
const UINT WM_AD_PAGE = WM_APP + 1;    // the page to show has changed
const UINT WM_AD_POPUPS = WM_APP + 2;  // pop-ups are waiting
const UINT BROWSER_ID = 1;
const UINT_PTR CLOSE_TIMER = 1;
const int POPUP_WIDTH = 320;
const int POPUP_HEIGHT = 240;
const size_t MAX_POPUPS = 4;
const size_t MAX_ADDRESS = 2048;

bool StartsNoCase(const std::string& s, const char* prefix) {
  const size_t n = lstrlenA(prefix);
  return s.size() >= n && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, s.c_str(), int(n), prefix, int(n)) == 2;
}

// Web pages of URL-legal characters, local pages, or the blank page.
bool Showable(const std::string& address) {
  if (address.empty() || address.size() > MAX_ADDRESS) return false;
  if (address == "about:blank") return true;
  if (StartsNoCase(address, "file://")) {
    for (unsigned char c : address)
      if (c < 0x20) return false;
    return true;
  }
  if (!StartsNoCase(address, "http://") && !StartsNoCase(address, "https://")) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
        c == '{' || c == '|' || c == '}')
      return false;
  return true;
}

// A browser hosted in a window of this library.
class CBrowser {
public:
  ~CBrowser() { Close(); }
  bool Open(HWND parent) {
    RECT rc;
    GetClientRect(parent, &rc);
    HRESULT hr = S_OK;
    m_site = COleControlSite::CreateControl(CLSID_WebBrowser, WS_VISIBLE, rc, parent, BROWSER_ID, NULL, &hr);
    if (!m_site) return false;
    if (FAILED(m_site->GetControlUnknown()->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&m_web))))
      m_web = NULL;
    return true;
  }
  void Close() {
    if (m_web) m_web->Release();
    m_web = NULL;
    if (m_site) {
      m_site->DestroyControl();
      m_site->Release();
    }
    m_site = NULL;
  }
  void Fit(HWND parent) {
    RECT rc;
    GetClientRect(parent, &rc);
    if (m_site) m_site->MoveControl(rc);
  }
  void Navigate(const std::string& address) {
    if (!m_web) return;
    BSTR url = olectl::WideOf(address);
    VARIANT empty;
    VariantInit(&empty);
    m_web->Navigate(url, &empty, &empty, &empty, &empty);
    SysFreeString(url);
  }
  bool IsOpen() const { return m_site != NULL; }

private:
  COleControlSite* m_site = NULL;
  IWebBrowser2* m_web = NULL;
};

// A pop-up advert: a small top-level window with its own browser, closed
// by its timer or by the user.
struct PopupRequest {
  int method;
  long number;
  std::string address;
  HWND anchor;  // window the place is relative to, or NULL for the screen
  int x, y;     // place (relative to the anchor's client area)
  bool corner;  // at the work area's bottom-right corner instead, margin x
  long ms;
};

class CAdCtrl;

class CPopup : public olectl::CWindowTarget {
public:
  CPopup(CAdCtrl* owner) : m_owner(owner) {}
  bool Open(HWND ownerWnd, const PopupRequest& r, RECT* placed);
  void Close() {
    if (m_hWnd) DestroyWindow(m_hWnd);
  }
  HWND m_hWnd = NULL;

protected:
  LRESULT WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  CAdCtrl* m_owner;
  CBrowser m_browser;
};

class CAdCtrl : public olectl::CControl, public olectl::CWindowTarget {
public:
  CAdCtrl() : CControl(CLSID_QMAdCtrl) { InitializeCriticalSection(&m_lock); }
  ~CAdCtrl() override {
    ClosePopups();
    DeleteCriticalSection(&m_lock);
  }
  void PopupGone(CPopup* p);

protected:
  HWND CreateControlWindow(HWND parent, const RECT& pos) override;
  HRESULT Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) override;
  void OnWindowClosing() override;
  LRESULT WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
  void Post(UINT msg) {
    if (m_postWnd) PostMessageA(m_postWnd, msg, 0, 0);
  }
  void ShowPendingPage();
  void OpenPendingPopups();
  void ClosePopups();
  HRESULT Request(int method, DISPPARAMS* dp, UINT* argErr);

  // Under the lock (any thread):
  CRITICAL_SECTION m_lock;
  HWND m_postWnd = NULL;
  long m_owner = 0;
  long m_value = 0;
  uint32_t m_date = 0;
  std::string m_page;  // the page asked for
  bool m_pageAsked = false;
  std::string m_shown;  // the page the browser was last sent to
  std::deque<PopupRequest> m_waiting;
  std::string m_lastPopup;
  long m_popupCount = 0;
  long m_refused = 0;
  // The window's thread only:
  CBrowser m_browser;
  std::vector<CPopup*> m_popups;
};

class CLock {
public:
  explicit CLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(cs); }
  ~CLock() { LeaveCriticalSection(m_cs); }
  CLock(const CLock&) = delete;
  CLock& operator=(const CLock&) = delete;

private:
  CRITICAL_SECTION* m_cs;
};

bool CPopup::Open(HWND ownerWnd, const PopupRequest& r, RECT* placed) {
  if (!olectl::RegisterTargetClass(POPUP_CLASS, 0, GetSysColorBrush(COLOR_WINDOW))) return false;
  RECT frame = {0, 0, POPUP_WIDTH, POPUP_HEIGHT};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  POINT at = {r.x, r.y};
  if (r.corner) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    at.x = work.right - w - r.x;
    at.y = work.bottom - h - r.x;
  } else if (r.anchor && IsWindow(r.anchor)) {
    ClientToScreen(r.anchor, &at);
  }
  RECT rect = {at.x, at.y, at.x + w, at.y + h};
  m_hWnd = olectl::CreateTargetWindow(exStyle, POPUP_CLASS, "广告", style, rect, ownerWnd, this);
  if (!m_hWnd) return false;
  m_browser.Open(m_hWnd);
  m_browser.Navigate(r.address);
  if (r.ms > 0) SetTimer(m_hWnd, CLOSE_TIMER, UINT(r.ms), NULL);
  ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  *placed = rect;
  return true;
}

LRESULT CPopup::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      if (wParam == CLOSE_TIMER) DestroyWindow(hWnd);
      return 0;
    case WM_SIZE:
      m_browser.Fit(hWnd);
      return 0;
    case WM_DESTROY:
      KillTimer(hWnd, CLOSE_TIMER);
      m_browser.Close();
      return 0;
    case WM_NCDESTROY: {
      m_hWnd = NULL;
      LRESULT r = DefWindowProcA(hWnd, msg, wParam, lParam);
      m_owner->PopupGone(this);  // deletes this
      return r;
    }
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

HWND CAdCtrl::CreateControlWindow(HWND parent, const RECT& pos) {
  if (!olectl::RegisterTargetClass(WND_CLASS, 0, GetSysColorBrush(COLOR_WINDOW))) return NULL;
  HWND hWnd = olectl::CreateTargetWindow(0, WND_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, pos, parent, this);
  if (!hWnd) return NULL;
  m_browser.Open(hWnd);
  {
    CLock lock(&m_lock);
    m_postWnd = hWnd;
  }
  PostMessageA(hWnd, WM_AD_PAGE, 0, 0);
  PostMessageA(hWnd, WM_AD_POPUPS, 0, 0);
  return hWnd;
}

void CAdCtrl::OnWindowClosing() {
  {
    CLock lock(&m_lock);
    m_postWnd = NULL;
  }
  ClosePopups();
  m_browser.Close();
}

void CAdCtrl::ClosePopups() {
  while (!m_popups.empty()) {
    CPopup* p = m_popups.back();
    if (p->m_hWnd) {
      p->Close();  // its window's end takes it out of the list
    } else {
      m_popups.pop_back();
      delete p;
    }
  }
}

void CAdCtrl::PopupGone(CPopup* p) {
  for (size_t i = 0; i < m_popups.size(); ++i)
    if (m_popups[i] == p) m_popups.erase(m_popups.begin() + long(i));
  delete p;
  CLock lock(&m_lock);
  m_popupCount = long(m_popups.size());
}

void CAdCtrl::ShowPendingPage() {
  std::string page;
  {
    CLock lock(&m_lock);
    if (!m_pageAsked) return;
    m_pageAsked = false;
    page = m_page;
    m_shown = page;
  }
  m_browser.Navigate(page);
}

void CAdCtrl::OpenPendingPopups() {
  for (;;) {
    PopupRequest r;
    {
      CLock lock(&m_lock);
      if (m_waiting.empty()) return;
      r = m_waiting.front();
      m_waiting.pop_front();
    }
    if (m_popups.size() >= MAX_POPUPS) m_popups.front()->Close();
    CPopup* p = new CPopup(this);
    RECT placed = {};
    if (!p->Open(m_hWnd, r, &placed)) {
      if (p->m_hWnd) DestroyWindow(p->m_hWnd);
      else delete p;
      continue;
    }
    m_popups.push_back(p);
    char text[64];
    std::snprintf(text, sizeof text, "%d %ld %ld %ld %ld %ld %ld ", r.method, r.number, placed.left, placed.top,
                  placed.right - placed.left, placed.bottom - placed.top, r.ms);
    CLock lock(&m_lock);
    m_lastPopup = text + r.address;
    m_popupCount = long(m_popups.size());
  }
}

LRESULT CAdCtrl::WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_AD_PAGE:
      ShowPendingPage();
      return 0;
    case WM_AD_POPUPS:
      OpenPendingPopups();
      return 0;
    case WM_SIZE:
      m_browser.Fit(hWnd);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

// Methods 10 to 12: a pop-up advert, opened on the window's thread.
HRESULT CAdCtrl::Request(int method, DISPPARAMS* dp, UINT* argErr) {
  const UINT counts[] = {5, 8, 7};
  HRESULT hr = olectl::ArgCount(dp, counts[method - ADCTRL_METHOD10]);
  if (hr != S_OK) return hr;
  PopupRequest r = {};
  r.method = method;
  long v[8] = {};
  for (UINT i = 0; i < dp->cArgs; ++i) {
    hr = i == 1 ? olectl::ArgText(dp, i, &r.address, argErr) : olectl::ArgI4(dp, i, &v[i], argErr);
    if (hr != S_OK) return hr;
  }
  r.number = v[0];
  if (method == ADCTRL_METHOD10) {  // (number, address, 0, margin, ms): the screen's corner
    r.corner = true;
    r.x = int(v[3]);
    r.ms = v[4];
  } else if (method == ADCTRL_METHOD11) {  // (number, address, 4, window, x, y, ms, flag)
    r.anchor = reinterpret_cast<HWND>(LONG_PTR(v[3]));
    r.corner = !r.anchor && v[4] == 0 && v[5] == 0;
    r.x = r.corner ? 20 : int(v[4]);
    r.y = int(v[5]);
    r.ms = v[6];
  } else {  // (number, address, x, y, margin, ms, flag): a place on the screen
    r.x = int(v[2]);
    r.y = int(v[3]);
    r.ms = v[5];
  }
  if (r.ms < 0) r.ms = 0;
  CLock lock(&m_lock);
  if (!Showable(r.address)) {
    ++m_refused;
    return S_OK;
  }
  if (m_waiting.size() < MAX_POPUPS) m_waiting.push_back(r);
  Post(WM_AD_POPUPS);
  return S_OK;
}

HRESULT CAdCtrl::Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) {
  HRESULT hr = S_OK;
  long v = 0;
  switch (id) {
    case ADCTRL_METHOD3:
    case ADCTRL_METHOD5:
    case ADCTRL_METHOD7: {
      if ((hr = olectl::ArgCount(dp, 1)) != S_OK || (hr = olectl::ArgI4(dp, 0, &v, argErr)) != S_OK) return hr;
      CLock lock(&m_lock);
      if (id == ADCTRL_METHOD3) m_value = v;
      else if (id == ADCTRL_METHOD5) m_owner = v;
      else m_date = uint32_t(v);
      return S_OK;
    }
    case ADCTRL_METHOD8: {
      if ((hr = olectl::ArgCount(dp, 1)) != S_OK || (hr = olectl::ArgI4(dp, 0, &v, argErr)) != S_OK) return hr;
      CLock lock(&m_lock);
      olectl::ResultI4(result, long(AdHandshakeAnswer(uint32_t(v), m_date)));
      return S_OK;
    }
    case ADCTRL_SHOW_AD: {
      std::string address, second, text;
      long w = 0, h = 0;
      if ((hr = olectl::ArgCount(dp, 6)) != S_OK || (hr = olectl::ArgI4(dp, 0, &v, argErr)) != S_OK ||
          (hr = olectl::ArgText(dp, 1, &address, argErr)) != S_OK ||
          (hr = olectl::ArgText(dp, 2, &second, argErr)) != S_OK ||
          (hr = olectl::ArgText(dp, 3, &text, argErr)) != S_OK || (hr = olectl::ArgI4(dp, 4, &w, argErr)) != S_OK ||
          (hr = olectl::ArgI4(dp, 5, &h, argErr)) != S_OK)
        return hr;
      CLock lock(&m_lock);
      if (!Showable(address)) {
        ++m_refused;
        return S_OK;
      }
      m_page = address;
      m_pageAsked = true;
      Post(WM_AD_PAGE);
      return S_OK;
    }
    case ADCTRL_METHOD10:
    case ADCTRL_METHOD11:
    case ADCTRL_METHOD12:
      return Request(int(id), dp, argErr);
    case ADSTATE_OWNER:
    case ADSTATE_VALUE:
    case ADSTATE_POPUPS:
    case ADSTATE_REFUSED: {
      if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
      CLock lock(&m_lock);
      olectl::ResultI4(result, id == ADSTATE_OWNER    ? m_owner
                               : id == ADSTATE_VALUE  ? m_value
                               : id == ADSTATE_POPUPS ? m_popupCount
                                                      : m_refused);
      return S_OK;
    }
    case ADSTATE_PAGE:
    case ADSTATE_LAST_POPUP: {
      if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
      std::string s;
      {
        CLock lock(&m_lock);
        s = id == ADSTATE_PAGE ? m_shown : m_lastPopup;
      }
      olectl::ResultText(result, s);
      return S_OK;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

olectl::CControl* CreateAdCtrl() { return new CAdCtrl; }

}  // namespace

extern const olectl::CONTROL_CLASS g_serverClasses[] = {
    {&CLSID_QMAdCtrl, "QMAdCtrl Control", &CreateAdCtrl},
};
extern const size_t g_serverClassCount = 1;
