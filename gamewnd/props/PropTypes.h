// The contract between the props object and the platform's prop service:
// the class and interface ids, the interfaces in their vtable order, the
// event interface's dispatch ids and argument types, the private message
// ids through which tests drive the service, and the prop numbers and wire
// records the props object and the prop windows share.
//
// Included by the props object, the prop windows and the prop-service and
// animation-player components. In the Windows build the COM types come from
// the system headers; in the host build a minimal stand-in defines the same
// names with the same shapes, so the props object and its tests build and
// run there against plain C++ implementations of these interfaces.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/GameProtocol.h"  // PROP_MSG_BODY, PROP_USE_STEP, the GM_PROP_* / PM_PROP_* ids

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>
#else
#include <cstring>

typedef int32_t HRESULT;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint16_t WORD;
typedef int16_t SHORT;
typedef uint8_t BYTE;
typedef int64_t LONGLONG;
typedef wchar_t OLECHAR;
typedef OLECHAR* BSTR;
typedef OLECHAR* LPOLESTR;
typedef int32_t DISPID;
typedef uint32_t LCID;
typedef uint16_t VARTYPE;
struct HWND__;
typedef struct HWND__* HWND;
struct HDC__;
typedef struct HDC__* HDC;
struct HICON__;
typedef struct HICON__* HCURSOR;

#define STDMETHODCALLTYPE

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFIID;
typedef const GUID& REFCLSID;
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
inline bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOTIMPL ((HRESULT)0x80004001u)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define E_FAIL ((HRESULT)0x80004005u)
#define E_UNEXPECTED ((HRESULT)0x8000FFFFu)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003u)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005u)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000Eu)
#define CONNECT_E_NOCONNECTION ((HRESULT)0x80040200u)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

enum VARENUM {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_UI1 = 17,
  VT_I8 = 20,
  VT_BYREF = 0x4000,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    double dblVal;
    BSTR bstrVal;
    BYTE* pbVal;
    void* byref;
  };
};
typedef VARIANT VARIANTARG;

struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO;
struct ITypeInfo;
struct IEnumConnections;
struct IEnumConnectionPoints;

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  ~IUnknown() {}
};

struct IDispatch : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid,
                                                  DISPID* ids) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                           VARIANT* result, EXCEPINFO* excep, UINT* argErr) = 0;

 protected:
  ~IDispatch() {}
};

struct IConnectionPointContainer;

struct IConnectionPoint : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) = 0;

 protected:
  ~IConnectionPoint() {}
};

struct IConnectionPointContainer : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() {}
};

// The system's own interface ids.
static const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
static const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
static const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#endif

// ---- the components' class ids and interface ids
static const CLSID CLSID_PropService = {0xd352b518, 0x4793, 0x454e, {0xa2, 0xf4, 0x43, 0x98, 0xc9, 0x40, 0xba, 0x04}};
static const CLSID CLSID_AnimPlayer = {0x09a460b6, 0x1454, 0x498b, {0xbb, 0x15, 0xf6, 0x56, 0xec, 0x69, 0xb0, 0xa0}};
static const IID IID_IPropService = {0x3373ba0c, 0x66e1, 0x48dd, {0x8a, 0xc8, 0xc4, 0xaf, 0x72, 0xfb, 0xe6, 0xf9}};
static const IID IID_IPropView = {0x926aeda1, 0x8868, 0x4a8b, {0x8b, 0x5b, 0xd8, 0x3f, 0x4f, 0xf2, 0x42, 0x2b}};
static const IID IID_IAnimPlayer = {0x58f34663, 0xc9ad, 0x4b6c, {0x95, 0x8b, 0x29, 0xae, 0xc3, 0xe4, 0xe4, 0x9c}};
static const IID DIID_PROP_EVENTS = {0xc9fc703f, 0xce23, 0x4866, {0xab, 0x96, 0xe7, 0xcc, 0x4f, 0xcd, 0x14, 0xd4}};

// ---- the prop service: a dual interface, its methods in vtable order
// after IDispatch's seven. Every method answers an HRESULT; the client
// treats any failure as the service having failed.
struct IPropService : public IDispatch {
  // 1. The prop bar's window in the frame: (frame, 0, 0, 0, 0, frame).
  virtual HRESULT STDMETHODCALLTYPE Create(HWND frame, LONG a, LONG b, LONG c, LONG d, HWND owner) = 0;
  // 2. The bar's place, in the frame's client coordinates.
  virtual HRESULT STDMETHODCALLTYPE Move(LONG x, LONG y, LONG width, LONG height) = 0;
  // 3. A whole game message (header first) that no handler of the frame took.
  virtual HRESULT STDMETHODCALLTYPE OnGameMessage(const void* message) = 0;
  // 4. Game id, product name, version word ((V1 << 8) | V2) << 16.
  virtual HRESULT STDMETHODCALLTYPE Initialize(LONG gameId, BSTR product, LONG version) = 0;
  // 5.
  virtual HRESULT STDMETHODCALLTYPE RefreshLayout() = 0;
  // 6.
  virtual HRESULT STDMETHODCALLTYPE SetPropState(LONG prop, LONG state) = 0;
  // 7.
  virtual HRESULT STDMETHODCALLTYPE CommitLayout() = 0;
  // 8. Not called.
  virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
  // 9. The use effect of a prop at a screen point; *out may be filled.
  virtual HRESULT STDMETHODCALLTYPE PlayEffect(LONG prop, HWND frame, LONG x, LONG y, LONG value1, LONG value2,
                                               LONG* out) = 0;
  // 10. (0, x, y, 0): the bar's kept position.
  virtual HRESULT STDMETHODCALLTYPE SetPosition(LONG a, LONG x, LONG y, LONG b) = 0;
  // 11. Not called.
  virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;
  // 12. used 1: the prop was used; 0: the use ended without it.
  virtual HRESULT STDMETHODCALLTYPE EndUse(LONG prop, LONG used) = 0;
  // 13. (5) after the bar is placed.
  virtual HRESULT STDMETHODCALLTYPE SetOption(LONG option) = 0;
  // 14. (5, prop, buffer, 128): an ANSI text, always NUL-terminated within
  // size; empty when the prop has no effect to show.
  virtual HRESULT STDMETHODCALLTYPE GetPropText(LONG kind, LONG prop, char* buffer, LONG size) = 0;
  // 15. Not called.
  virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;
  // 16. PROP_VIEW_PLAYING or PROP_VIEW_LOOK_ON.
  virtual HRESULT STDMETHODCALLTYPE SetViewMode(LONG mode) = 0;

 protected:
  ~IPropService() {}
};

// The service's view, on IUnknown (a service may not have one).
struct IPropView : public IUnknown {
  // Paints the prop bar into the frame's paint DC.
  virtual HRESULT STDMETHODCALLTYPE Draw(HDC dc) = 0;
  // One value of GM_PROP_LIST.
  virtual HRESULT STDMETHODCALLTYPE AddValue(LONG value) = 0;

 protected:
  ~IPropView() {}
};

// The animation player, a dual interface; slots after IDispatch's seven.
struct IAnimPlayer : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE Reserved1() = 0;
  // 2. (1) before release.
  virtual HRESULT STDMETHODCALLTYPE Close(LONG how) = 0;
  // 3. (1, 0) after creation.
  virtual HRESULT STDMETHODCALLTYPE Initialize(LONG a, LONG b) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
  virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
  // 6. Plays a file over a screen rectangle: (path, x, y, width, height,
  // parent, 5 on the 95 family else 1, 0, 0).
  virtual HRESULT STDMETHODCALLTYPE PlayFile(BSTR path, LONG x, LONG y, LONG width, LONG height, HWND parent,
                                             LONG mode, LONG a, LONG b) = 0;

 protected:
  ~IAnimPlayer() {}
};

// ---- the service's outgoing events (dispinterface DIID_PROP_EVENTS).
// DISPPARAMS::rgvarg holds the arguments in reverse order: argument i
// (counted from the first) is rgvarg[cArgs - 1 - i].
enum {
  // (VT_I4 prop, VT_R8 value, VT_I4 mode, VT_UI1 flag, VT_I4 unused,
  // VT_I4 cursor handle): a use starts; mode 3 makes the handle the cursor.
  PROP_EVENT_ACTION = 1,
  // (VT_BYREF | VT_UI1 pointer to a whole message, header first; may be
  // null): sent as it is through the game socket.
  PROP_EVENT_SEND = 2,
  // (): play the flash over the prop bar, then reset the prop states.
  PROP_EVENT_FLASH = 3,
  // (VT_I4 unused, VT_BSTR text): shown in a box that closes by itself.
  PROP_EVENT_TEXT = 4,
  // (VT_I4 dx, VT_I4 dy): move the prop bar.
  PROP_EVENT_MOVE = 5,
  PROP_EVENT_NONE = 6,
};
const unsigned PROP_EVENT_ACTION_ARGS = 6;
const VARTYPE PROP_SEND_ARG_TYPE = VT_BYREF | VT_UI1;

// IPropService::SetViewMode.
enum { PROP_VIEW_PLAYING = 2, PROP_VIEW_LOOK_ON = 3 };
// IPropService::SetOption and the kind of IPropService::GetPropText.
enum { PROP_SERVICE_OPTION = 5, PROP_TEXT_KIND = 5, PROP_TEXT_SIZE = 128 };

// ---- private messages of the prop-service stand-in. They travel like any
// game message the frame does not know (to IPropService::OnGameMessage);
// the stand-in acts on them, the real service never sees them.
enum : uint32_t {
  // +0 u32 dispatch id, then the event's arguments:
  //   1: +4 u32 prop, +8 f64 value, +16 u32 mode, +20 u32 flag (low byte),
  //      +24 u32 unused, +28 u32 cursor (0 none, else a cursor of the
  //      stand-in's own);
  //   2: +4 the whole message to pass (none: a null pointer);
  //   4: +4 u32 unused, +8 NUL-terminated ANSI text;
  //   5: +4 i32 dx, +8 i32 dy;
  //   any other id: no arguments.
  PROP_TEST_FIRE_EVENT = 0xB0F0,
  // +0 u32 method: IPropService slot 1 to 16, PROP_TEST_VIEW_DRAW or
  // PROP_TEST_VIEW_ADD_VALUE for the view, 0 every method; +4 u32 the
  // HRESULT it answers from then on (0: it works again).
  PROP_TEST_FAIL_METHOD = 0xB0F1,
};
enum { PROP_TEST_VIEW_DRAW = 101, PROP_TEST_VIEW_ADD_VALUE = 102 };

// ---- prop numbers
enum : uint32_t {
  PROP_FIRST = 11000,          // the nine props 11000 .. 11008 the client resets
  PROP_COUNT = 9,
  PROP_FAN_HELPER_ID = 11000,
  PROP_EFFECT_A = 11004,       // effects recorded on the target's seat
  PROP_REDRAW = 11005,         // the repeated draw of the draw window
  PROP_EFFECT_B = 11006,
  PROP_SHOWN_FIRST = 60000,    // effects played even with ShowFlash off:
  PROP_SHOWN_END = 69999,      // 60000 up to, not including, 69999
};

// ---- the use-reply modes (GM_PROP_USE_REPLY +12)
enum { PROP_MODE_STEPS = 0, PROP_MODE_CONFIRM = 1, PROP_MODE_DRAWS = 3 };

// ---- limits of one use
enum {
  PROP_MAX_STEPS = GAME_PROP_STEPS,                // 4
  PROP_MAX_SELECTIONS = GAME_PROP_SELECTIONS,      // 5 per step
  PROP_MAX_EFFECTS = GAME_PROP_EFFECTS_PER_SEAT,   // 6 per seat
  PROP_PROMPT_SIZE = GAME_PROP_PROMPT_MAX + 1,     // 260
  PROP_MSG_HEAD = sizeof(PROP_MSG_BODY),           // 64
  PROP_STEP_SIZE = sizeof(PROP_USE_STEP),          // 28
};
