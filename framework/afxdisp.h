// Automation and control hosting: calling dispatch interfaces with typed
// argument lists, the exceptions a failed call raises, the event sink maps
// through which a hosted control's events reach its parent window, and the
// control site that hosts a control in place inside a window.
#pragma once

#include <ocidl.h>
#include <oleauto.h>
#include <olectl.h>
#include <windows.h>

#include <comdef.h>

#include <cstdarg>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/afxwin.h"

// Argument type lists for InvokeHelper and ON_EVENT, one byte per argument,
// first argument first. VTS_BSTR takes a narrow text (LPCSTR) in the program's
// code page; a reference type takes a pointer to the C++ type named.
#define VTS_NONE ""
#define VTS_I2 "\x02"        // short
#define VTS_I4 "\x03"        // long
#define VTS_R4 "\x04"        // float
#define VTS_R8 "\x05"        // double
#define VTS_BSTR "\x08"      // LPCSTR
#define VTS_DISPATCH "\x09"  // LPDISPATCH
#define VTS_SCODE "\x0A"     // SCODE
#define VTS_BOOL "\x0B"      // BOOL
#define VTS_VARIANT "\x0C"   // const VARIANT*
#define VTS_UNKNOWN "\x0D"   // LPUNKNOWN
#define VTS_UI1 "\x11"       // BYTE
#define VTS_PI2 "\x42"       // short*
#define VTS_PI4 "\x43"       // long*
#define VTS_PR8 "\x45"       // double*
#define VTS_PBSTR "\x48"     // BSTR*
#define VTS_PBOOL "\x4B"     // BOOL*
#define VTS_PVARIANT "\x4C"  // VARIANT* (NULL: an optional argument left out)

// A failed dispatch call. m_scError holds the HRESULT of the call, or the
// control's own code when it raised an exception record.
class COleDispatchException : public CException {
public:
  COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode);
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;

  WORD m_wCode;
  CString m_strDescription;
  DWORD m_dwHelpContext;
  CString m_strHelpFile;
  CString m_strSource;
  SCODE m_scError;
};

// A failing OLE call outside dispatch (creation, interfaces).
class COleException : public CException {
public:
  explicit COleException(SCODE sc) : m_sc(sc) {}
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;
  SCODE m_sc;
};

// Both are thrown as heap pointers; the catcher calls Delete().
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);
[[noreturn]] void AfxThrowOleException(SCODE sc);

// The COM error exception: a failing HRESULT raises _com_error (by value).
inline void AfxCheckComResult(HRESULT hr) {
  if (FAILED(hr)) _com_issue_error(hr);
}

// Initialises OLE on the calling thread (once per thread); FALSE on failure.
BOOL AfxOleInit();
// Allows CWnd::CreateControl in this process.
void AfxEnableControlContainer();
BOOL AfxControlContainerEnabled();

// Calls through one IDispatch, converting arguments and results.
class COleDispatchDriver {
public:
  COleDispatchDriver() : m_lpDispatch(NULL), m_bAutoRelease(TRUE) {}
  explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE)
      : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease) {}
  COleDispatchDriver(const COleDispatchDriver& other);
  COleDispatchDriver& operator=(const COleDispatchDriver& other);
  ~COleDispatchDriver() { ReleaseDispatch(); }

  void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
  LPDISPATCH DetachDispatch();
  void ReleaseDispatch();
  BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);

  // wFlags: DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT.
  // vtRet names what pvRet points at: VT_EMPTY (nothing), VT_I2 short,
  // VT_I4 long, VT_BOOL BOOL, VT_BSTR CString, VT_R8 double, VT_DISPATCH
  // LPDISPATCH, VT_UNKNOWN LPUNKNOWN, VT_VARIANT VARIANT (caller clears).
  // Throws COleDispatchException* when the call fails.
  void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                     va_list argList);
  void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
  void SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

  LPDISPATCH m_lpDispatch;
  BOOL m_bAutoRelease;
};

// ---------------------------------------------------------------------------
// Event sink maps. A window class that hosts controls declares
//
//   DECLARE_EVENTSINK_MAP()
//
// and defines
//
//   BEGIN_EVENTSINK_MAP(CMyDlg, CDialog)
//     ON_EVENT(CMyDlg, IDC_BROWSER, 263, OnWindowClosing, VTS_BOOL VTS_PBOOL)
//   END_EVENTSINK_MAP()
//
// An event of the control with that child id and dispatch id calls the member
// with the event's arguments converted to the listed types. A handler may
// return void or BOOL (FALSE: not handled, look further down the maps).

struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtlID;
  DISPID dispid;
  const char* pbParamInfo;
  BOOL (*pfnCall)(CWnd* pTarget, DISPPARAMS* pDispParams, const BYTE* pbParamInfo);
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;
};

// Routes one event of the control nCtlID to pTarget's maps; TRUE when a
// handler took it.
BOOL AfxDispatchControlEvent(CWnd* pTarget, UINT nCtlID, DISPID dispid, DISPPARAMS* pDispParams);

namespace afx_detail {

template <class T, class = void>
struct BaseEventSinkMap {
  static const AFX_EVENTSINKMAP* Get() { return NULL; }
};
template <class T>
struct BaseEventSinkMap<T, std::void_t<decltype(&T::eventsinkMap)>> {
  static const AFX_EVENTSINKMAP* Get() { return &T::eventsinkMap; }
};

// One event argument: the variant as received and what it was converted to.
struct EventArg {
  VARIANTARG* src = NULL;
  BYTE vts = 0;
  VARIANT conv;
  std::string text;
  BOOL boolTemp = FALSE;
  bool writeBackBool = false;
  EventArg() { VariantInit(&conv); }
  ~EventArg();
  EventArg(const EventArg&) = delete;
  EventArg& operator=(const EventArg&) = delete;
  // Converts src to the simple type vt into conv; false on mismatch.
  bool Convert(VARTYPE vt);
};

template <class P, class = void>
struct EventArgOf;

#define AFX_EVENT_SCALAR(Type, Vt, Field)                                          \
  template <>                                                                      \
  struct EventArgOf<Type> {                                                        \
    static bool Get(EventArg& a, Type& out) {                                      \
      if (!a.Convert(Vt)) return false;                                            \
      out = static_cast<Type>(a.conv.Field);                                       \
      return true;                                                                 \
    }                                                                              \
  };
AFX_EVENT_SCALAR(short, VT_I2, iVal)
AFX_EVENT_SCALAR(long, VT_I4, lVal)
AFX_EVENT_SCALAR(float, VT_R4, fltVal)
AFX_EVENT_SCALAR(double, VT_R8, dblVal)
AFX_EVENT_SCALAR(unsigned char, VT_UI1, bVal)
AFX_EVENT_SCALAR(LPDISPATCH, VT_DISPATCH, pdispVal)
AFX_EVENT_SCALAR(LPUNKNOWN, VT_UNKNOWN, punkVal)
#undef AFX_EVENT_SCALAR

// int carries BOOL (VTS_BOOL) or a 32-bit integer.
template <>
struct EventArgOf<int> {
  static bool Get(EventArg& a, int& out) {
    if (a.vts == VT_BOOL) {
      if (!a.Convert(VT_BOOL)) return false;
      out = a.conv.boolVal != 0;
      return true;
    }
    if (!a.Convert(VT_I4)) return false;
    out = static_cast<int>(a.conv.lVal);
    return true;
  }
};
template <>
struct EventArgOf<LPCSTR> {
  static bool Get(EventArg& a, LPCSTR& out);
};
template <>
struct EventArgOf<BSTR> {
  static bool Get(EventArg& a, BSTR& out) {
    if (!a.Convert(VT_BSTR)) return false;
    out = a.conv.bstrVal;
    return true;
  }
};
template <>
struct EventArgOf<VARIANT*> {
  static bool Get(EventArg& a, VARIANT*& out) {
    out = (a.src->vt == (VT_BYREF | VT_VARIANT)) ? a.src->pvarVal : a.src;
    return true;
  }
};
template <>
struct EventArgOf<const VARIANT*> {
  static bool Get(EventArg& a, const VARIANT*& out) {
    VARIANT* v = NULL;
    EventArgOf<VARIANT*>::Get(a, v);
    out = v;
    return true;
  }
};
// A BOOL reference: the handler writes a BOOL, the caller gets VARIANT_BOOL.
template <>
struct EventArgOf<int*> {
  static bool Get(EventArg& a, int*& out) {
    if (a.src->vt == (VT_BYREF | VT_BOOL) && a.src->pboolVal) {
      a.boolTemp = *a.src->pboolVal != 0;
      a.writeBackBool = true;
      out = &a.boolTemp;
      return true;
    }
    if (a.src->vt == (VT_BYREF | VT_I4)) {
      out = reinterpret_cast<int*>(a.src->plVal);
      return true;
    }
    return false;
  }
};
template <>
struct EventArgOf<short*> {
  static bool Get(EventArg& a, short*& out) {
    if (a.src->vt != (VT_BYREF | VT_I2)) return false;
    out = a.src->piVal;
    return true;
  }
};
template <>
struct EventArgOf<long*> {
  static bool Get(EventArg& a, long*& out) {
    if (a.src->vt != (VT_BYREF | VT_I4)) return false;
    out = a.src->plVal;
    return true;
  }
};

template <class F>
struct PmfTraits;
template <class C, class R, class... A>
struct PmfTraits<R (C::*)(A...)> {
  using Class = C;
  using Ret = R;
  static constexpr size_t ARG_COUNT = sizeof...(A);
  template <size_t I>
  using Arg = std::tuple_element_t<I, std::tuple<std::decay_t<A>...>>;
};

template <auto Pmf, size_t... I>
BOOL CallEventHandler(CWnd* pTarget, DISPPARAMS* dp, const BYTE* vts, std::index_sequence<I...>) {
  using T = PmfTraits<decltype(Pmf)>;
  constexpr size_t n = T::ARG_COUNT;
  if (dp->cArgs != n) return FALSE;
  EventArg slots[n ? n : 1];
  std::tuple<typename T::template Arg<I>...> values;
  bool ok = true;
  ((slots[I].src = &dp->rgvarg[n - 1 - I],
    slots[I].vts = vts ? vts[I] : 0,
    ok = ok && EventArgOf<typename T::template Arg<I>>::Get(slots[I], std::get<I>(values))),
   ...);
  if (!ok) return FALSE;
  auto* self = static_cast<typename T::Class*>(pTarget);
  if constexpr (std::is_void_v<typename T::Ret>) {
    (self->*Pmf)(std::get<I>(values)...);
    return TRUE;
  } else {
    return (self->*Pmf)(std::get<I>(values)...) ? TRUE : FALSE;
  }
}

template <auto Pmf>
BOOL EventThunk(CWnd* pTarget, DISPPARAMS* dp, const BYTE* vts) {
  using T = PmfTraits<decltype(Pmf)>;
  return CallEventHandler<Pmf>(pTarget, dp, vts, std::make_index_sequence<T::ARG_COUNT>());
}

}  // namespace afx_detail

#define DECLARE_EVENTSINK_MAP()                                     \
 private:                                                           \
  static const AFX_EVENTSINKMAP_ENTRY _eventsinkEntries[];          \
  static const AFX_EVENTSINKMAP* _GetBaseEventSinkMap();            \
                                                                    \
 public:                                                            \
  static const AFX_EVENTSINKMAP eventsinkMap;                       \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override;

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                               \
  const AFX_EVENTSINKMAP* theClass::_GetBaseEventSinkMap() {                                   \
    return afx_detail::BaseEventSinkMap<baseClass>::Get();                                     \
  }                                                                                            \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return &theClass::eventsinkMap; } \
  const AFX_EVENTSINKMAP theClass::eventsinkMap = {&theClass::_GetBaseEventSinkMap,             \
                                                   &theClass::_eventsinkEntries[0]};            \
  const AFX_EVENTSINKMAP_ENTRY theClass::_eventsinkEntries[] = {
#define ON_EVENT(theClass, id, dispid, pfnHandler, vtsParams) \
  {UINT(id), DISPID(dispid), vtsParams, &afx_detail::EventThunk<&theClass::pfnHandler>},
#define END_EVENTSINK_MAP() \
  { 0, 0, NULL, NULL }      \
  }                         \
  ;

// ---------------------------------------------------------------------------
// The site of one hosted control: client site, in-place site and frame,
// control site and ambient properties in one COM object, owned by the CWnd
// that wraps the control's window.
class COleControlSite : public IOleClientSite,
                        public IOleInPlaceSite,
                        public IOleInPlaceFrame,
                        public IOleControlSite,
                        public IDispatch {
public:
  // Creates and in-place activates the control clsid as a child of hWndParent
  // with the given id, style (WS_VISIBLE, WS_DISABLED, WS_TABSTOP, ...) and
  // rectangle. NULL on failure, with the reason in *phr.
  static COleControlSite* CreateControl(REFCLSID clsid, DWORD dwStyle, const RECT& rect, HWND hWndParent, UINT nID,
                                        BSTR bstrLicKey, HRESULT* phr);

  // Deactivates and closes the control and drops every reference this site
  // holds; the site itself goes when the control lets go of it.
  void DestroyControl();

  HWND GetWindow() const { return m_hWnd; }
  UINT GetID() const { return m_nID; }
  IUnknown* GetControlUnknown() const { return m_pObject; }
  COleDispatchDriver m_dispDriver;

  // Moves the control (parent client coordinates) through the control itself.
  void MoveControl(const RECT& rect);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleClientSite
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override;
  STDMETHODIMP GetContainer(IOleContainer**) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL) override;
  STDMETHODIMP RequestNewObjectLayout() override;
  // IOleWindow (in-place site and frame)
  STDMETHODIMP GetWindow(HWND*) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override;
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame**, IOleInPlaceUIWindow**, LPRECT, LPRECT,
                                LPOLEINPLACEFRAMEINFO) override;
  STDMETHODIMP Scroll(SIZE) override;
  STDMETHODIMP OnUIDeactivate(BOOL) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override;
  STDMETHODIMP DeactivateAndUndo() override;
  STDMETHODIMP OnPosRectChange(LPCRECT) override;
  // IOleInPlaceUIWindow / IOleInPlaceFrame
  STDMETHODIMP GetBorder(LPRECT) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override;
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override;
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override;
  STDMETHODIMP RemoveMenus(HMENU) override;
  STDMETHODIMP SetStatusText(LPCOLESTR) override;
  STDMETHODIMP EnableModeless(BOOL) override;
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override;
  // IOleControlSite
  STDMETHODIMP OnControlInfoChanged() override;
  STDMETHODIMP LockInPlaceActive(BOOL) override;
  STDMETHODIMP GetExtendedControl(IDispatch**) override;
  STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override;
  STDMETHODIMP TranslateAccelerator(LPMSG, DWORD) override;
  STDMETHODIMP OnFocus(BOOL) override;
  STDMETHODIMP ShowPropertyFrame() override;
  // IDispatch: the ambient properties
  STDMETHODIMP GetTypeInfoCount(UINT*) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // Called by the event sink for each event the control fires.
  HRESULT OnEvent(DISPID dispid, DISPPARAMS* pDispParams);

private:
  class EventSink;

  COleControlSite(HWND hWndParent, UINT nID, const RECT& rect);
  virtual ~COleControlSite();
  HRESULT Activate(REFCLSID clsid, DWORD dwStyle, BSTR bstrLicKey);
  void ConnectEvents();

  LONG m_cRef;
  HWND m_hWndParent;
  HWND m_hWnd;
  UINT m_nID;
  RECT m_rect;
  IOleObject* m_pObject;
  IOleInPlaceObject* m_pInPlaceObject;
  bool m_bInPlaceActive;
  EventSink* m_pSink;
  IConnectionPoint* m_pEventPoint;
  DWORD m_dwEventCookie;
};
