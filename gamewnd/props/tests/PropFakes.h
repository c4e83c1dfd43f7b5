// Plain C++ stand-ins for what the props object talks to in its tests: a
// prop service of the agreed vtable (with its view and its event point), the
// system side (COM start, boxes, cursor, picker, light-ball frames) and a
// table frame with a theme layout. Each records the calls it gets as text.
#pragma once

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/MsgHeader.h"
#include "base/QMMessage.h"
#include "client/GameProtocol.h"
#include "client/ThemeData.h"
#include "gamewnd/props/Item.h"
#include "tests/support/StubClientFrame.h"

// One object plays the service, its view, its connection point container and its connection point,
// so a test can follow the whole connection in one place. Calls from the client end up as text in
// calls, in the order they came, and Fire sends events the other way through the sink that Advise
// stored. The test owns the object: the reference count is kept for checking and deletes nothing.
class CFakePropService : public IPropService,
                         public IPropView,
                         public IConnectionPointContainer,
                         public IConnectionPoint {
 public:
  std::vector<std::string> calls;
  // Looked up by Log with the name it is given, so it affects the methods that answer through Log.
  // QueryInterface and Advise have their own switches below.
  std::map<std::string, HRESULT> fail;  // method name -> its answer
  bool hasView = true, hasContainer = true, adviseFails = false;
  // S_OK here means the usual E_NOINTERFACE; set another code to make the view query fail in that
  // way.
  HRESULT viewAnswer = S_OK;            // QueryInterface for the view when it has none
  long refs = 0;                        // references the client holds
  // Holds one reference, taken in Advise and given back in Unadvise or when another sink replaces
  // it.
  IDispatch* sink = nullptr;
  std::string propText = "effect";

  // Fires an event with its arguments given first to last (the sink gets
  // them reversed, as the system passes them).
  HRESULT Fire(DISPID id, std::vector<VARIANT> args) {
    // Nothing is connected before Advise or after Unadvise, so a test that fires then gets an
    // error and no crash.
    if (!sink) return E_UNEXPECTED;
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS dp = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    // The 1 is DISPATCH_METHOD. Result, exception and argument error pointers are null, so the
    // sink has to cope with having nowhere to write them.
    return sink->Invoke(id, IID_NULL, 0, 1, &dp, nullptr, nullptr, nullptr);
  }
  std::string Last() const { return calls.empty() ? std::string() : calls.back(); }
  // Compares the whole line, arguments included: "EndUse 11005 1" matches, "EndUse" alone does
  // not.
  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    // IUnknown is reached through several bases, so one path is fixed: asking for IUnknown gives
    // the same pointer each time, as COM's identity rule wants.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, IID_IPropService))
      *ppv = static_cast<IPropService*>(this);
    else if (IsEqualGUID(riid, IID_IPropView)) {
      // Leaves *ppv null and the count unchanged, as a failed query must.
      if (!hasView) return viewAnswer == S_OK ? E_NOINTERFACE : viewAnswer;
      *ppv = static_cast<IPropView*>(this);
    } else if (IsEqualGUID(riid, IID_IConnectionPointContainer) && hasContainer)
      *ppv = static_cast<IConnectionPointContainer*>(this);
    // Reached with null for an unknown id and also for the container when hasContainer is off.
    if (!*ppv) return E_NOINTERFACE;
    ++refs;
    return S_OK;
  }
  // This one override serves every base, so references taken through any of the interfaces add up
  // in refs.
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  // IPropService
  HRESULT STDMETHODCALLTYPE Create(HWND, LONG a, LONG b, LONG c, LONG d, HWND) override {
    // The two window handles are left out of the record, because their values differ from run to
    // run.
    return Log("Create", a, b, c, d);
  }
  HRESULT STDMETHODCALLTYPE Move(LONG x, LONG y, LONG w, LONG h) override { return Log("Move", x, y, w, h); }
  HRESULT STDMETHODCALLTYPE OnGameMessage(const void* m) override {
    // Records the message's id, not its bytes.
    return Log("OnGameMessage", static_cast<LONG>(MsgId(static_cast<const uint8_t*>(m))));
  }
  HRESULT STDMETHODCALLTYPE Initialize(LONG game, BSTR product, LONG version) override {
    std::string p;
    for (const OLECHAR* c = product; c && *c; ++c) p += static_cast<char>(*c);
    // The product becomes part of the name, so kArgs has no entry for it and Log falls back to two
    // arguments, game and version. A failure planned in fail needs the same joined name,
    // "Initialize " and the product.
    return Log("Initialize " + p, game, version);
  }
  HRESULT STDMETHODCALLTYPE RefreshLayout() override { return Log("RefreshLayout"); }
  HRESULT STDMETHODCALLTYPE SetPropState(LONG prop, LONG state) override { return Log("SetPropState", prop, state); }
  HRESULT STDMETHODCALLTYPE CommitLayout() override { return Log("CommitLayout"); }
  HRESULT STDMETHODCALLTYPE Reserved8() override { return Log("Reserved8"); }
  HRESULT STDMETHODCALLTYPE PlayEffect(LONG prop, HWND, LONG x, LONG y, LONG v1, LONG v2, LONG* out) override {
    // Set even when fail makes the call answer an error.
    if (out) *out = 1;
    return Log("PlayEffect", prop, x, y, v1, v2);
  }
  HRESULT STDMETHODCALLTYPE SetPosition(LONG a, LONG x, LONG y, LONG b) override {
    return Log("SetPosition", a, x, y, b);
  }
  HRESULT STDMETHODCALLTYPE Reserved11() override { return Log("Reserved11"); }
  HRESULT STDMETHODCALLTYPE EndUse(LONG prop, LONG used) override { return Log("EndUse", prop, used); }
  HRESULT STDMETHODCALLTYPE SetOption(LONG o) override { return Log("SetOption", o); }
  HRESULT STDMETHODCALLTYPE GetPropText(LONG kind, LONG prop, char* buffer, LONG size) override {
    // At most size bytes are written, the closing zero included, so a small buffer receives a cut
    // text.
    std::snprintf(buffer, static_cast<size_t>(size), "%s", propText.c_str());
    return Log("GetPropText", kind, prop, size);
  }
  HRESULT STDMETHODCALLTYPE Reserved15() override { return Log("Reserved15"); }
  HRESULT STDMETHODCALLTYPE SetViewMode(LONG mode) override { return Log("SetViewMode", mode); }
  // IPropView
  HRESULT STDMETHODCALLTYPE Draw(HDC) override { return Log("Draw"); }
  HRESULT STDMETHODCALLTYPE AddValue(LONG v) override { return Log("AddValue", v); }
  // IConnectionPointContainer
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override {
    *point = nullptr;
    // The props events are the one interface with a connection point here.
    if (!IsEqualGUID(riid, DIID_PROP_EVENTS)) return E_NOINTERFACE;
    *point = static_cast<IConnectionPoint*>(this);
    ++refs;
    return S_OK;
  }
  // IConnectionPoint
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* unknown, DWORD* cookie) override {
    // A refused Advise leaves no line in calls and keeps an earlier sink.
    if (adviseFails) return E_FAIL;
    IDispatch* d = nullptr;
    // The reference this query adds is the one sink keeps, so no AddRef follows.
    if (FAILED(unknown->QueryInterface(DIID_PROP_EVENTS, reinterpret_cast<void**>(&d)))) return E_NOINTERFACE;
    // One connection is held at a time, which is why a fixed cookie is enough.
    if (sink) sink->Release();
    sink = d;
    *cookie = 42;
    calls.push_back("Advise");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
    // A wrong cookie or a second Unadvise is turned down and not recorded, so "Unadvise" in calls
    // means a real disconnect.
    if (cookie != 42 || !sink) return CONNECT_E_NOCONNECTION;
    IDispatch* d = sink;
    // Cleared before the release, since that may destroy the sink; a Fire during it then finds
    // nothing connected.
    sink = nullptr;
    calls.push_back("Unadvise");
    d->Release();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

 private:
  // Writes the name and its arguments as one line, so Log("EndUse", 11005, 1) records "EndUse
  // 11005 1". The call is recorded first and its answer looked up afterwards, so failed calls show
  // in calls too.
  HRESULT Log(const std::string& name, LONG a = 0, LONG b = 0, LONG c = 0, LONG d = 0, LONG e = 0, int n = -1) {
    const LONG args[] = {a, b, c, d, e};
    std::string line = name;
    // Only as many arguments as the method has are written.
    static const std::map<std::string, int> kArgs = {
        {"Create", 4},      {"Move", 4},    {"OnGameMessage", 1}, {"RefreshLayout", 0}, {"SetPropState", 2},
        {"CommitLayout", 0}, {"PlayEffect", 5}, {"SetPosition", 4}, {"EndUse", 2},        {"SetOption", 1},
        {"GetPropText", 3}, {"SetViewMode", 1}, {"Draw", 0},       {"AddValue", 1},      {"Reserved8", 0},
        {"Reserved11", 0},  {"Reserved15", 0}};
    auto it = kArgs.find(name);
    // The table decides the count whatever n was passed; a name it lacks gets two arguments. A new
    // method with another number of arguments needs an entry.
    n = it != kArgs.end() ? it->second : 2;
    for (int i = 0; i < n; ++i) line += " " + std::to_string(args[i]);
    calls.push_back(line);
    auto f = fail.find(name);
    return f != fail.end() ? f->second : S_OK;
  }
};

// Stands in for the animation player: Initialize, PlayFile and Close are recorded as text and
// succeed. References are counted without deleting anything, so the test keeps ownership and can
// check that the count returns to 0.
class CFakeAnimPlayer : public IAnimPlayer {
 public:
  std::vector<std::string> calls;
  long refs = 0;
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Reserved1() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Close(LONG how) override { return Log("Close " + std::to_string(how)); }
  HRESULT STDMETHODCALLTYPE Initialize(LONG a, LONG b) override {
    return Log("Initialize " + std::to_string(a) + " " + std::to_string(b));
  }
  HRESULT STDMETHODCALLTYPE Reserved4() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Reserved5() override { return S_OK; }
  // The window and the last two numbers are not recorded; a line reads path, x, y, width, height,
  // mode.
  HRESULT STDMETHODCALLTYPE PlayFile(BSTR path, LONG x, LONG y, LONG w, LONG h, HWND, LONG mode, LONG, LONG) override {
    std::string p;
    // Keeps the low byte of each character, which is enough for plain ASCII paths; a null path
    // gives an empty text.
    for (const OLECHAR* c = path; c && *c; ++c) p += static_cast<char>(*c);
    return Log("PlayFile " + p + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
               std::to_string(h) + " " + std::to_string(mode));
  }

 private:
  HRESULT Log(const std::string& line) {
    calls.push_back(line);
    return S_OK;
  }
};

// The system side: client coordinates move by (1000, 500) to the screen.
class CFakeItemPlatform : public IItemPlatform {
 public:
  CFakePropService* service = nullptr;  // what CreateService gives (null: none)
  CFakeAnimPlayer* player = nullptr;
  std::vector<std::string> boxes, alerts;
  std::vector<std::wstring> texts;      // kept alive for the BSTRs handed out
  HCURSOR cursor = nullptr;
  uint32_t pick = 0;                    // the picker's answer
  std::string pickedAt;
  int ballFrames = 4;
  std::vector<std::string> drawn;
  std::vector<std::string> confirm;
  bool comStarted = false;

  // Assigns and answers true at once; comStarted afterwards tells whether StopCom followed.
  bool StartCom() override { return comStarted = true; }
  void StopCom() override { comStarted = false; }
  HRESULT CreateService(IUnknown** out) override {
    *out = nullptr;
    if (!service) return E_FAIL;
    // The query adds the reference that the caller receives and must release.
    service->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
    return S_OK;
  }
  HRESULT CreateAnimPlayer(IAnimPlayer** out) override {
    *out = player;
    if (!player) return E_FAIL;
    // The raw pointer is handed out above, so the caller's reference is added by hand.
    player->AddRef();
    return S_OK;
  }
  void ShowBox(const char* text) override { boxes.push_back(text); }
  // The seconds come first: an alert "abc" for 3 seconds is kept as "3 abc".
  void ShowAlert(const char* text, int seconds) override { alerts.push_back(std::to_string(seconds) + " " + text); }
  void SetCursor(HCURSOR c) override { cursor = c; }
  HWND FrameWindow() override { return nullptr; }
  void ToScreen(int* x, int* y) override {
    *x += 1000;
    *y += 500;
  }
  std::string CurrentDirectory() override { return "C:\\VEKO"; }
  std::string Narrow(const OLECHAR* text) override {
    std::string out;
    for (const OLECHAR* c = text; c && *c; ++c) out += static_cast<char>(*c);
    return out;
  }
  BSTR AllocText(const char* text) override {
    std::wstring w;
    // Going through unsigned char keeps bytes from 0x80 up positive: 0xB6 becomes 0x00B6 and is
    // not sign-extended.
    for (const char* c = text; *c; ++c) w += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    texts.push_back(w);
    return const_cast<BSTR>(texts.back().c_str());
  }
  void FreeText(BSTR) override {}
  bool IsWin9x() override { return false; }
  // Answers pick whatever the rectangle; pickedAt keeps the rectangle of the latest call for the
  // test to compare.
  uint32_t PickTileKind(int l, int t, int r, int b) override {
    pickedAt = std::to_string(l) + " " + std::to_string(t) + " " + std::to_string(r) + " " + std::to_string(b);
    return pick;
  }
  void ConfirmTile(uint32_t code, bool added, bool ok) override {
    // Code 17 added with OK enabled gives "17 + ok"; removed with it disabled, "17 -".
    confirm.push_back(std::to_string(code) + (added ? " +" : " -") + (ok ? " ok" : ""));
  }
  int LightBallFrames() override { return ballFrames; }
  void DrawLightBall(HDC, int frame, int x, int y) override {
    drawn.push_back(std::to_string(frame) + " " + std::to_string(x) + " " + std::to_string(y));
  }
};

// The table: seat s sits at screen seat (s + 1) % 4, avatars 100 px apart.
class CPropsFrame : public CStubClientFrame {
 public:
  CThemeData theme;
  SETTINGS_RECORD settings = {};
  std::vector<std::vector<uint8_t>> sent;
  std::vector<std::string> tips, highlights;
  std::vector<ANIM_RECORD> anims;
  // Lies above 3 so that reducing a chair to a seat shows: 5 becomes seat 1.
  int chair = 5;
  bool lookOn = false;
  char user[20] = "alice";
  char text2[20] = {'\xB6', '\xFE', '\xBA', '\xC5', 0};  // "二号" in code page 936

  CPropsFrame() {
    // Each seat gets its own numbers, so a mix-up of seats shows in the recorded coordinates. Seat
    // 2 has its avatar at 200, 20 to 240, 80 and its flash point at 22, 32.
    for (int s = 0; s < 4; ++s) {
      theme.MainWnd.rcAvatar[s] = ThemeRect{100 * s, 10 * s, 100 * s + 40, 10 * s + 60};
      theme.Item.ptItemFlash[s] = ThemePoint{20 + s, 30 + s};
    }
    theme.MainWnd.rcMagicBar = ThemeRect{300, 20, 370, 52};
    theme.Item.rcItemSelStone = ThemeRect{50, 60, 250, 160};
    theme.Item.ptTipPos = ThemePoint{5, 6};
    theme.m_aTiming[THEME_TIMING_LIGHTBALL] = ThemeTiming{40, 12};
    settings.ShowFlash = 1;
  }
  const CThemeData* GetThemeData() override { return &theme; }
  // No seat maps to itself (0 gives 1, 3 gives 0), so code that forgets the conversion draws at a
  // visibly wrong place.
  int GetScreenSeat(int seat) override { return (seat + 1) % 4; }
  void ShowTip(const char* text, int, int ms, int) override {
    // A null text is recorded as "(hidden)", without the time.
    tips.push_back(text ? std::string(text) + " " + std::to_string(ms) : std::string("(hidden)"));
  }
  int SendSocketMsg(const void* msg) override {
    const uint8_t* m = static_cast<const uint8_t*>(msg);
    // The bytes are copied, as the sender's buffer may be gone when the test looks; the length
    // comes from the message itself through MsgTotal.
    sent.emplace_back(m, m + MsgTotal(m));
    return 1;
  }
  int GetLaunchChair() override { return chair; }
  const char* GetLaunchUserName() override { return user; }
  const char* GetLaunchText() override { return text2; }
  bool IsLookOn() override { return lookOn; }
  SETTINGS_RECORD* GetOptions() override { return &settings; }
  int AddAnimation(const ANIM_RECORD* r) override {
    anims.push_back(*r);
    // The first animation gets 2, the next 3, so an id can't be mistaken for an index into anims.
    return static_cast<int>(anims.size()) + 1;
  }
  void ClearSeatHighlight(int seat, int on) override {
    highlights.push_back(std::to_string(seat) + " " + std::to_string(on));
  }
  // Shows the id in place of a text: 12 gives "[12]", and tests need no resource module.
  std::string LoadText(int id) override { return "[" + std::to_string(id) + "]"; }
  // Two different ids, so a recorded call tells whether mode 1 was asked for.
  int GetGameId(int mode) override { return mode == 1 ? 20031 : 22032; }
};

// A message of the wire bytes (empty when the bytes hold no message).
inline CQMMessage MessageOf(const std::vector<uint8_t>& bytes) { return CQMMessage::Copy(bytes.data(), bytes.size()); }

// These helpers build the arguments for Fire. Each starts from a zeroed VARIANT and sets the type
// together with the matching union member, since the receiver picks the member by vt.
inline VARIANT VarLong(LONG v) {
  VARIANT r = {};
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}
inline VARIANT VarDouble(double v) {
  VARIANT r = {};
  r.vt = VT_R8;
  r.dblVal = v;
  return r;
}
inline VARIANT VarByte(BYTE v) {
  VARIANT r = {};
  r.vt = VT_UI1;
  r.bVal = v;
  return r;
}
// Stores the pointer without copying the text, so it must stay valid until Fire returns, and the
// VARIANT is not to be cleared as if it owned it.
inline VARIANT VarText(BSTR v) {
  VARIANT r = {};
  r.vt = VT_BSTR;
  r.bstrVal = v;
  return r;
}
// The type is the one the props code expects for a message to send. The buffer stays the caller's
// and carries no length here.
inline VARIANT VarBytes(BYTE* p) {
  VARIANT r = {};
  r.vt = PROP_SEND_ARG_TYPE;
  r.pbVal = p;
  return r;
}
