// The platform's prop service, as the table client drives it: the prop bar
// (a box per prop with its id and state, painted into the frame's DC at
// the bar's place), the texts of the props' effects, an effect shown as a
// flashing rectangle, and the outgoing events. Every call is logged, one
// line each, to the file VEKO_PROPSVC_LOG names, else to "PropService.log"
// in the current folder.
//
// Tests drive it through the game messages the frame hands on
// (PROP_TEST_FIRE_EVENT fires any event, PROP_TEST_FAIL_METHOD makes a
// method answer a failure). Chosen failures hold for the whole library, so
// that a service created later fails too.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/GbkText.h"
#include "gamewnd/props/PropTypes.h"
#include "standins/OleControl/OleControl.h"
#include "standins/OleControl/StandinTrace.h"

namespace {

// The call log: the file the environment names, else one of the current
// folder.
const char* LogFile() { return olectl::LogFileNamed("VEKO_PROPSVC_LOG", "PropService.log"); }
// The largest message the service reads (its messages are small).
const uint32_t MAX_MESSAGE = 64 * 1024;

// Box of one prop in the bar.
const int BOX_WIDTH = 64, BOX_GAP = 4;

// The answers chosen for methods (slot -> HRESULT); slot 0 is every one.
std::map<unsigned, HRESULT> g_failures;

// Looks for a choice under the method's own slot first and under slot 0 only when there is none,
// so a method's own entry wins over the one for all. Callers leave on every non-zero answer, not
// only on failures. With slot 6 set to E_FAIL, SetPropState logs its call, then "SetPropState
// fails 0x80004005", and returns before it changes any state.
HRESULT Chosen(unsigned slot, const char* name) {
  auto it = g_failures.find(slot);
  if (it == g_failures.end()) it = g_failures.find(0);
  if (it == g_failures.end() || it->second == S_OK) return S_OK;
  olectl::LogCall(LogFile(), "%s fails 0x%08lX", name, static_cast<unsigned long>(it->second));
  return it->second;
}

// A prop's name for its effect text; empty for a prop the service does not
// sell.
std::string PropName(long prop) {
  // The two props with names of their own are tested before the ranges, so the general text cannot
  // replace them. Both ranges exclude their upper end. As the tests have it, 11004 gives
  // "道具11004", while 12345 lies in neither range and leaves the text empty.
  char text[64] = "";
  if (prop == 11000)
    std::snprintf(text, sizeof text, "番种助手");
  else if (prop == PROP_REDRAW)
    std::snprintf(text, sizeof text, "再摸一次");
  else if ((prop >= long(PROP_FIRST) && prop < long(PROP_FIRST + PROP_COUNT)) ||
           (prop >= long(PROP_SHOWN_FIRST) && prop < long(PROP_SHOWN_END)))
    std::snprintf(text, sizeof text, "道具%ld", prop);
  return text;
}

// Copies text into buffer of size bytes, NUL-terminated, never ending
// inside a double-byte character.
void PutText(char* buffer, long size, const std::string& text) {
  // Needs size of at least 1: one byte is kept for the NUL, and size 0 would wrap around as a
  // size_t. With size 3 there is room for two bytes, so "道具11001" is cut to "道"; with size 1 only
  // the NUL is written.
  const size_t n = GbkFit(text.data(), text.size(), size_t(size) - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
}

class CPropService;

// The outgoing side of the service: it keeps the connected sinks and calls them. It is a member of
// the service and has no count of its own; a client that holds this pointer therefore holds the
// whole service. It does not answer for the service's interfaces, which are reached through
// GetConnectionPointContainer.
class CEventsPoint final : public IConnectionPoint {
public:
  explicit CEventsPoint(CPropService* owner) : m_pOwner(owner) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = DIID_PROP_EVENTS;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** pp) override;
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
  STDMETHODIMP Unadvise(DWORD cookie) override;
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  // Calls every connected sink; the first failure, or S_OK.
  HRESULT Fire(DISPID id, DISPPARAMS* dp);
  void ReleaseAll();

private:
  // Not counted: the owner contains this object and so outlives it, and a counted pointer back
  // would keep the service from ever reaching zero.
  CPropService* m_pOwner;
  // Cookie and sink in the order of connecting, which is also the order of the calls. Each pointer
  // carries one reference, given back by Unadvise or ReleaseAll.
  std::vector<std::pair<DWORD, IDispatch*>> m_sinks;
  // Counts from 1, so that the 0 Advise writes before it has a sink stands for no connection.
  DWORD m_nNextCookie = 1;
};

// One object behind three interfaces, with a single count for all of them and for the connection
// point. The methods follow one pattern: log the call, ask Chosen whether to answer something
// else, and only then change state and ask for a repaint. Slots 1 to 16 follow the order of the
// IPropService methods below; the view's two methods use named slots.
class CPropService final : public olectl::CVtableOnly<IPropService>, public IPropView, public IConnectionPointContainer {
public:
  CPropService() : m_events(this) {
    olectl::ModuleAddRef();
    olectl::LogCall(LogFile(), "created");
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = NULL;
    // IUnknown is answered with the IPropService base every time, because COM compares IUnknown
    // pointers to tell whether two interfaces belong to the same object.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IPropService)
      *ppv = static_cast<IPropService*>(this);
    else if (riid == IID_IPropView)
      *ppv = static_cast<IPropView*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *ppv = static_cast<IConnectionPointContainer*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0) delete this;
    // Returns the local copy, since m_cRef is gone once the object has deleted itself.
    return n;
  }


  // IPropService
  STDMETHODIMP Create(HWND frame, LONG a, LONG b, LONG c, LONG d, HWND owner) override {
    olectl::LogCall(LogFile(), "Create %p %ld %ld %ld %ld %p", static_cast<void*>(frame), long(a), long(b), long(c),
                    long(d), static_cast<void*>(owner));
    if (HRESULT hr = Chosen(1, "Create")) return hr;
    // The frame is taken only when no other answer was chosen. The remaining arguments are just
    // logged. The repaint has no effect until Move has given the bar a size.
    m_hFrame = frame;
    Repaint();
    return S_OK;
  }
  STDMETHODIMP Move(LONG x, LONG y, LONG width, LONG height) override {
    olectl::LogCall(LogFile(), "Move %ld %ld %ld %ld", long(x), long(y), long(width), long(height));
    if (HRESULT hr = Chosen(2, "Move")) return hr;
    // Invalidates the old place before the rectangle changes and the new one after it; without the
    // first call the bar's former area would keep its old picture. Width and height become edges:
    // Move(10, 20, 300, 40) stores {10, 20, 310, 60}.
    Repaint();
    SetRect(&m_rcBar, x, y, x + width, y + height);
    Repaint();
    return S_OK;
  }
  STDMETHODIMP OnGameMessage(const void* message) override;
  STDMETHODIMP Initialize(LONG gameId, BSTR product, LONG version) override {
    // A NULL BSTR is a valid empty string, so it is logged as empty text. The length comes from
    // the BSTR itself and not from a search for a NUL.
    const std::string name = product ? olectl::Narrow(product, SysStringLen(product)) : std::string();
    olectl::LogCall(LogFile(), "Initialize %ld %s 0x%08lX", long(gameId), name.c_str(), static_cast<unsigned long>(version));
    return Chosen(4, "Initialize");
  }
  STDMETHODIMP RefreshLayout() override {
    olectl::LogCall(LogFile(), "RefreshLayout");
    if (HRESULT hr = Chosen(5, "RefreshLayout")) return hr;
    Repaint();
    return S_OK;
  }
  STDMETHODIMP SetPropState(LONG prop, LONG state) override {
    olectl::LogCall(LogFile(), "SetPropState %ld %ld", long(prop), long(state));
    if (HRESULT hr = Chosen(6, "SetPropState")) return hr;
    // Adds the prop or overwrites its last state. No method removes an entry, so a prop once named
    // here keeps its box for the service's life.
    m_states[prop] = state;
    Repaint();
    return S_OK;
  }
  STDMETHODIMP CommitLayout() override {
    olectl::LogCall(LogFile(), "CommitLayout");
    return Chosen(7, "CommitLayout");
  }
  STDMETHODIMP Reserved8() override {
    olectl::LogCall(LogFile(), "Reserved8");
    return Chosen(8, "Reserved8");
  }
  STDMETHODIMP PlayEffect(LONG prop, HWND frame, LONG x, LONG y, LONG value1, LONG value2, LONG* out) override {
    olectl::LogCall(LogFile(), "PlayEffect %ld %p %ld %ld %ld %ld", long(prop), static_cast<void*>(frame), long(x),
                    long(y), long(value1), long(value2));
    if (HRESULT hr = Chosen(9, "PlayEffect")) return hr;
    std::string text = PropName(prop);
    if (text.empty()) text = "?";
    // Screen coordinates, as FlashRect takes them: a box of 120 by 40 with its top left corner at
    // x, y. The two values are only logged.
    const RECT r = {x, y, x + 120, y + 40};
    olectl::FlashRect(frame, r, text.c_str(), RGB(255, 200, 0));
    // Written only on this path; when a failure was chosen the caller's variable stays as it was.
    if (out) *out = 1;
    return S_OK;
  }
  STDMETHODIMP SetPosition(LONG a, LONG x, LONG y, LONG b) override {
    olectl::LogCall(LogFile(), "SetPosition %ld %ld %ld %ld", long(a), long(x), long(y), long(b));
    if (HRESULT hr = Chosen(10, "SetPosition")) return hr;
    // Same order as in Move: old area, change, new area. The position replaces the previous one
    // and is added to the rectangle of Move in BarRect, so repeated calls do not add up.
    Repaint();
    m_ptBar.x = x;
    m_ptBar.y = y;
    Repaint();
    return S_OK;
  }
  STDMETHODIMP Reserved11() override {
    olectl::LogCall(LogFile(), "Reserved11");
    return Chosen(11, "Reserved11");
  }
  STDMETHODIMP EndUse(LONG prop, LONG used) override {
    olectl::LogCall(LogFile(), "EndUse %ld %ld", long(prop), long(used));
    return Chosen(12, "EndUse");
  }
  STDMETHODIMP SetOption(LONG option) override {
    olectl::LogCall(LogFile(), "SetOption %ld", long(option));
    return Chosen(13, "SetOption");
  }
  STDMETHODIMP GetPropText(LONG kind, LONG prop, char* buffer, LONG size) override {
    olectl::LogCall(LogFile(), "GetPropText %ld %ld %ld", long(kind), long(prop), long(size));
    if (HRESULT hr = Chosen(14, "GetPropText")) return hr;
    // Tested before the buffer, so a call with size 0 and a NULL buffer succeeds and writes
    // nothing. It also keeps PutText's need of at least one byte.
    if (size <= 0) return S_OK;
    if (!buffer) return E_POINTER;
    PutText(buffer, size, PropName(prop));
    return S_OK;
  }
  STDMETHODIMP Reserved15() override {
    olectl::LogCall(LogFile(), "Reserved15");
    return Chosen(15, "Reserved15");
  }
  STDMETHODIMP SetViewMode(LONG mode) override {
    olectl::LogCall(LogFile(), "SetViewMode %ld", long(mode));
    if (HRESULT hr = Chosen(16, "SetViewMode")) return hr;
    m_nViewMode = mode;
    Repaint();
    return S_OK;
  }

  // IPropView
  STDMETHODIMP Draw(HDC dc) override;
  STDMETHODIMP AddValue(LONG value) override {
    olectl::LogCall(LogFile(), "AddValue %ld", long(value));
    if (HRESULT hr = Chosen(PROP_TEST_VIEW_ADD_VALUE, "AddValue")) return hr;
    // Values are kept in order of arrival, duplicates included. Draw shows a box only for those
    // without an entry in m_states, so a later SetPropState for the same prop takes over its box.
    m_values.push_back(value);
    Repaint();
    return S_OK;
  }

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** pp) override {
    if (!pp) return E_POINTER;
    *pp = NULL;
    if (riid != DIID_PROP_EVENTS) return CONNECT_E_NOCONNECTION;
    *pp = &m_events;
    // This raises the service's own count, so the caller's Release of the connection point is what
    // lets the service go.
    m_events.AddRef();
    return S_OK;
  }

private:
  // Private, so that only Release can end the object. The sinks go first, while the object is
  // still whole; the module's count, raised in the constructor, is lowered last.
  ~CPropService() {
    m_events.ReleaseAll();
    olectl::LogCall(LogFile(), "released");
    olectl::ModuleRelease();
  }
  // The bar's rectangle in the frame's client area.
  RECT BarRect() const {
    // The rectangle from Move shifted by the point from SetPosition: {10, 20, 310, 60} and (6, 0)
    // give {16, 20, 316, 60}. Repaint and Draw both use it, so the area invalidated is the area
    // painted.
    RECT r = m_rcBar;
    OffsetRect(&r, m_ptBar.x, m_ptBar.y);
    return r;
  }
  void Repaint() const {
    // The frame belongs to the client and may be destroyed before the service, hence the check of
    // the handle on every call.
    if (!m_hFrame || !IsWindow(m_hFrame)) return;
    const RECT r = BarRect();
    // Only marks the area; the painting happens when Draw is called. No erasing is asked for,
    // because Draw fills the whole bar itself.
    if (!IsRectEmpty(&r)) InvalidateRect(m_hFrame, &r, FALSE);
  }
  HRESULT FireScripted(const uint8_t* body, uint32_t size);

  // Starts at one: the reference that CreatePropService hands to its caller.
  LONG m_cRef = 1;
  CEventsPoint m_events;
  HWND m_hFrame = NULL;
  RECT m_rcBar = {0, 0, 0, 0};
  POINT m_ptBar = {0, 0};
  long m_nViewMode = 0;
  // Sorted by prop id, which is also the order of the boxes in the bar.
  std::map<long, long> m_states;
  std::vector<long> m_values;
};

// ---- the connection point (lives inside the service)

STDMETHODIMP CEventsPoint::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = NULL;
  if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
  *ppv = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}
// Both counts go to the service, so the point and its owner live and end together. The definitions
// stand below CPropService because they need the complete type.
STDMETHODIMP_(ULONG) CEventsPoint::AddRef() { return static_cast<IPropService*>(m_pOwner)->AddRef(); }
STDMETHODIMP_(ULONG) CEventsPoint::Release() { return static_cast<IPropService*>(m_pOwner)->Release(); }

STDMETHODIMP CEventsPoint::GetConnectionPointContainer(IConnectionPointContainer** pp) {
  if (!pp) return E_POINTER;
  *pp = static_cast<IConnectionPointContainer*>(m_pOwner);
  (*pp)->AddRef();
  return S_OK;
}

STDMETHODIMP CEventsPoint::Advise(IUnknown* sink, DWORD* cookie) {
  if (!sink || !cookie) return E_POINTER;
  *cookie = 0;
  IDispatch* events = NULL;
  // Asks for the event interface first and accepts a plain IDispatch as well, since Fire uses
  // nothing but Invoke. The reference that QueryInterface gives is kept in m_sinks, so none is
  // added here.
  if (FAILED(sink->QueryInterface(DIID_PROP_EVENTS, reinterpret_cast<void**>(&events))) &&
      FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&events))))
    return CONNECT_E_CANNOTCONNECT;
  *cookie = m_nNextCookie++;
  m_sinks.push_back({*cookie, events});
  olectl::LogCall(LogFile(), "Advise %lu", static_cast<unsigned long>(*cookie));
  return S_OK;
}

STDMETHODIMP CEventsPoint::Unadvise(DWORD cookie) {
  olectl::LogCall(LogFile(), "Unadvise %lu", static_cast<unsigned long>(cookie));
  for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
    if (it->first != cookie) continue;
    // The pointer is saved and the entry erased before the Release, because the sink's code may
    // run then and come back to this list; the iterator is not used after the erase.
    IDispatch* sink = it->second;
    m_sinks.erase(it);
    sink->Release();
    return S_OK;
  }
  return CONNECT_E_NOCONNECTION;
}

HRESULT CEventsPoint::Fire(DISPID id, DISPPARAMS* dp) {
  HRESULT first = S_OK;
  // A sink may unadvise from inside its call: call a copy, each held.
  std::vector<IDispatch*> sinks;
  // A sink disconnected by an earlier one during this event still gets the event, and the
  // reference added here keeps it alive until its turn is over.
  for (auto& s : m_sinks) {
    s.second->AddRef();
    sinks.push_back(s.second);
  }
  for (IDispatch* sink : sinks) {
    HRESULT hr = sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, dp, NULL, NULL, NULL);
    // Later sinks are called even after a failure; only the first failing result is kept.
    if (FAILED(hr) && first == S_OK) first = hr;
    sink->Release();
  }
  return first;
}

void CEventsPoint::ReleaseAll() {
  for (auto& s : m_sinks) s.second->Release();
  m_sinks.clear();
}

// ---- the bar

STDMETHODIMP CPropService::Draw(HDC dc) {
  olectl::LogCall(LogFile(), "Draw %p", static_cast<void*>(dc));
  // Asked before the DC is looked at, so a chosen failure shows even for a NULL DC. Without one, a
  // NULL DC or an empty bar is a success that paints nothing.
  if (HRESULT hr = Chosen(PROP_TEST_VIEW_DRAW, "Draw")) return hr;
  const RECT bar = BarRect();
  if (!dc || IsRectEmpty(&bar)) return S_OK;
  HBRUSH back = CreateSolidBrush(RGB(40, 28, 20));
  FillRect(dc, &bar, back);
  DeleteObject(back);
  HBRUSH edge = CreateSolidBrush(RGB(200, 160, 90));
  FrameRect(dc, &bar, edge);
  DeleteObject(edge);

  // The props the service was told of: those with a state, then the listed
  // values without one.
  std::vector<std::pair<long, long>> props(m_states.begin(), m_states.end());
  // The -1 marks a prop without a state: its box gets the colour of an available one and no second
  // line of text.
  for (long v : m_values)
    if (!m_states.count(v)) props.push_back({v, -1});
  // Clip region, text colours and background mode are all put back by the RestoreDC at the end.
  // The clip cuts the last box at the bar's right edge.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, bar.left, bar.top, bar.right, bar.bottom);
  // The charset matters: the ANSI text calls below read their bytes by the code page of the
  // selected font. If no font can be made, a stock font is used, which must not be deleted.
  HFONT font = CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  // Boxes start every 68 pixels. In a bar from 16 to 316 they begin at 20, 88, 156, 224 and 292;
  // the last is clipped at 316, and the next, at 360, ends the loop.
  int x = bar.left + BOX_GAP;
  for (const auto& p : props) {
    if (x >= bar.right) break;
    RECT box = {x, bar.top + 3, x + BOX_WIDTH, bar.bottom - 3};
    // Every state above 0 is coloured as used; only state 1 has a text of its own, higher ones
    // show their number.
    const bool used = p.second > 0;
    HBRUSH fill = CreateSolidBrush(used ? RGB(110, 70, 40) : RGB(40, 110, 60));
    FillRect(dc, &box, fill);
    DeleteObject(fill);
    HBRUSH line = CreateSolidBrush(RGB(240, 220, 160));
    FrameRect(dc, &box, line);
    DeleteObject(line);
    char id[16], state[32];
    std::snprintf(id, sizeof id, "%ld", p.first);
    if (p.second < 0)
      state[0] = 0;
    else if (p.second == 0)
      std::snprintf(state, sizeof state, "可用");
    else if (p.second == 1)
      std::snprintf(state, sizeof state, "已用");
    else
      std::snprintf(state, sizeof state, "状态%ld", p.second);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT top = box, bottom = box;
    // The id goes in the upper half and the state in the lower: a box from 23 to 57 is split at
    // 40.
    top.bottom = (box.top + box.bottom) / 2;
    bottom.top = top.bottom;
    DrawTextA(dc, id, -1, &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, used ? RGB(255, 190, 120) : RGB(190, 255, 190));
    DrawTextA(dc, state, -1, &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    x += BOX_WIDTH + BOX_GAP;
  }
  // The font has to leave the DC before it is deleted.
  SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
  RestoreDC(dc, saved);
  return S_OK;
}

// ---- the scripted messages

// Reads a u32 at off of a body of size bytes.
bool Word(const uint8_t* body, uint32_t size, uint32_t off, uint32_t* out) {
  // The first test keeps size - off from wrapping: with size 4 and off 8 the difference would be a
  // huge unsigned number. On false, out is left untouched.
  if (off > size || size - off < 4) return false;
  std::memcpy(out, body + off, 4);
  return true;
}

STDMETHODIMP CPropService::OnGameMessage(const void* message) {
  if (!message) {
    olectl::LogCall(LogFile(), "OnGameMessage null");
    return E_POINTER;
  }
  // The message starts with its id and the length of its body, four bytes each. The pointer comes
  // without a size, so the caller must supply at least these eight bytes and a body as long as
  // stated.
  uint32_t id = 0, length = 0;
  std::memcpy(&id, message, 4);
  std::memcpy(&length, static_cast<const uint8_t*>(message) + 4, 4);
  olectl::LogCall(LogFile(), "OnGameMessage 0x%X %lu", id, static_cast<unsigned long>(length));
  // Ids with the top bit set have four more bytes of header before the body.
  const uint32_t head = (id & 0x80000000u) ? 12 : 8;
  const uint8_t* body = static_cast<const uint8_t*>(message) + head;
  // The limit is applied to the two scripted messages alone, as no other body is read here. A
  // refusal is logged and still answers S_OK.
  if ((id == PROP_TEST_FIRE_EVENT || id == PROP_TEST_FAIL_METHOD) && length > MAX_MESSAGE) {
    olectl::LogCall(LogFile(), "message of %lu bytes refused", static_cast<unsigned long>(length));
    return S_OK;
  }
  // A script of failures is always taken, so that a test can lift them.
  if (id == PROP_TEST_FAIL_METHOD) {
    uint32_t slot = 0, hr = 0;
    if (!Word(body, length, 0, &slot) || !Word(body, length, 4, &hr)) {
      olectl::LogCall(LogFile(), "short failure script");
      return S_OK;
    }
    // Zero for slot 0 lifts every choice, zero for another slot lifts just that one. A method
    // whose own entry is lifted still fails while slot 0 holds a failure.
    if (slot == 0 && hr == 0)
      g_failures.clear();
    else if (hr == 0)
      g_failures.erase(slot);
    else
      g_failures[slot] = HRESULT(hr);
    olectl::LogCall(LogFile(), "method %lu answers 0x%08lX", static_cast<unsigned long>(slot),
                    static_cast<unsigned long>(hr));
    return S_OK;
  }
  // Comes after the failure script and before the event, so a chosen failure of this method also
  // stops events from being fired.
  if (HRESULT hr = Chosen(3, "OnGameMessage")) return hr;
  if (id != PROP_TEST_FIRE_EVENT) return S_OK;
  return FireScripted(body, length);
}

// Turns a script into a call of the sinks: the event id at offset 0, its arguments from offset 4.
// Each case checks that its arguments are complete before it adds any, so a short script fires
// nothing. The sinks' result goes to the log only; the answer is S_OK.
HRESULT CPropService::FireScripted(const uint8_t* body, uint32_t size) {
  uint32_t id = 0;
  if (!Word(body, size, 0, &id)) {
    olectl::LogCall(LogFile(), "short event script");
    return S_OK;
  }
  VARIANTARG args[PROP_EVENT_ACTION_ARGS];
  UINT n = 0;
  // Arguments are put in their order, then reversed for the call.
  auto i4 = [&](uint32_t v) {
    VariantInit(&args[n]);
    args[n].vt = VT_I4;
    args[n++].lVal = LONG(v);
  };
  // The arguments only point to these two, so they must live until Fire has returned.
  std::vector<uint8_t> sent;
  BSTR text = NULL;
  bool ok = true;
  switch (id) {
    case PROP_EVENT_ACTION: {
      uint32_t prop = 0, mode = 0, flag = 0, unused = 0, cursor = 0;
      double value = 0;
      // Prop at 4, a double at 8, then mode, flag, one unused word and cursor at 16, 20, 24 and
      // 28: 32 bytes in all. The double is copied, as the body need not be aligned for it.
      ok = Word(body, size, 4, &prop) && size >= 16 && Word(body, size, 16, &mode) && Word(body, size, 20, &flag) &&
           Word(body, size, 24, &unused) && Word(body, size, 28, &cursor);
      if (!ok) break;
      std::memcpy(&value, body + 8, 8);
      i4(prop);
      VariantInit(&args[n]);
      args[n].vt = VT_R8;
      args[n++].dblVal = value;
      i4(mode);
      VariantInit(&args[n]);
      args[n].vt = VT_UI1;
      // Only the low byte is passed on: 0x107 arrives as 7.
      args[n++].bVal = BYTE(flag);
      i4(unused);
      // The script's word only decides whether there is a cursor; the handle sent is a shared
      // system cursor, which nobody has to destroy. It travels as a 32-bit integer, enough for a
      // Windows handle.
      HCURSOR own = cursor ? LoadCursorA(NULL, IDC_CROSS) : NULL;
      i4(uint32_t(reinterpret_cast<uintptr_t>(own)));
      break;
    }
    case PROP_EVENT_SEND: {
      VariantInit(&args[n]);
      args[n].vt = PROP_SEND_ARG_TYPE;
      args[n].pbVal = NULL;
      // The bytes behind the id are copied, so the sink reads from a buffer of this call and not
      // from the caller's message. With no bytes the pointer stays NULL, but the argument is still
      // passed.
      if (size > 4) {
        sent.assign(body + 4, body + size);
        args[n].pbVal = sent.data();
      }
      ++n;
      break;
    }
    case PROP_EVENT_TEXT: {
      uint32_t unused = 0;
      ok = Word(body, size, 4, &unused);
      if (!ok) break;
      const char* start = reinterpret_cast<const char*>(body + 8);
      // Cannot wrap, since reading the word at 4 proved that there are at least eight bytes. The
      // text ends at its NUL or, when there is none, at the end of the body.
      const size_t room = size - 8;
      const size_t len = std::find(start, start + room, '\0') - start;
      i4(unused);
      text = olectl::WideOf(std::string(start, len));
      VariantInit(&args[n]);
      args[n].vt = VT_BSTR;
      args[n++].bstrVal = text;
      break;
    }
    case PROP_EVENT_MOVE: {
      uint32_t dx = 0, dy = 0;
      ok = Word(body, size, 4, &dx) && Word(body, size, 8, &dy);
      if (ok) {
        i4(dx);
        i4(dy);
      }
      break;
    }
    // Any other id is fired as well, without arguments, even one the client does not know.
    default:
      break;
  }
  if (!ok) {
    olectl::LogCall(LogFile(), "short arguments of event %lu", static_cast<unsigned long>(id));
    return S_OK;
  }
  // IDispatch expects the last argument first: a move by (-50, 10) is passed as {10, -50}.
  std::reverse(args, args + n);
  DISPPARAMS dp = {n ? args : NULL, NULL, n, 0};
  const HRESULT hr = m_events.Fire(DISPID(id), &dp);
  olectl::LogCall(LogFile(), "Fire %lu args %u 0x%08lX", static_cast<unsigned long>(id), n,
                  static_cast<unsigned long>(hr));
  // Arguments passed in stay the caller's property; a sink that wants to keep the text has to copy
  // it during the call.
  if (text) SysFreeString(text);
  return S_OK;
}

// The cast picks one of the several IUnknown bases, which would otherwise be ambiguous, and the
// same one that QueryInterface answers with.
IUnknown* CreatePropService() { return static_cast<IPropService*>(new CPropService); }

}  // namespace

// The extern is needed: a const at namespace scope is otherwise local to its source file and could
// not be linked from elsewhere.
extern const olectl::OBJECT_CLASS g_objectClasses[] = {
    {&CLSID_PropService, "Prop Service", &CreatePropService},
};
// Must match the number of entries above; a class added to the table needs this raised too.
extern const size_t g_objectClassCount = 1;
