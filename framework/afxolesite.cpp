// The control site: creates a control, activates it in place inside its
// parent window, answers the control's questions about its container and
// passes the control's events on.
#include "framework/afxdisp.h"

#include <exception>

#include "base/LogFile.h"

namespace {

// Falls back to 96 when there is no screen DC or the reported value is not positive, so the
// conversions below never divide by zero.
int ScreenDpi(int index) {
  HDC dc = GetDC(NULL);
  int dpi = dc ? GetDeviceCaps(dc, index) : 96;
  if (dc) ReleaseDC(NULL, dc);
  return dpi > 0 ? dpi : 96;
}

// Pixels to HIMETRIC (0.01 mm) and back.
LONG PixelToHimetric(LONG px, int dpi) { return MulDiv(px, 2540, dpi); }
// An inch is 2540 HIMETRIC units, and MulDiv rounds to the nearest: at 96 dpi, 100 pixels become
// 2646 units, and 2646 units become 100 pixels again.
LONG HimetricToPixel(LONG hm, int dpi) { return MulDiv(hm, dpi, 2540); }

// The default outgoing dispatch interface of a control, or IID_NULL.
IID DefaultEventInterface(IUnknown* control) {
  // Asks IProvideClassInfo2 first, since it names the interface directly. Failing that, the
  // control's class type information is searched. IID_NULL at the end means that no event
  // interface was found, and ConnectEvents then connects nothing.
  IID iid = IID_NULL;
  IProvideClassInfo2* pci2 = NULL;
  if (SUCCEEDED(control->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&pci2)))) {
    HRESULT hr = pci2->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &iid);
    pci2->Release();
    if (SUCCEEDED(hr) && iid != IID_NULL) return iid;
    iid = IID_NULL;
  }
  IProvideClassInfo* pci = NULL;
  if (FAILED(control->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&pci)))) return iid;
  ITypeInfo* cls = NULL;
  if (SUCCEEDED(pci->GetClassInfo(&cls)) && cls) {
    TYPEATTR* attr = NULL;
    if (SUCCEEDED(cls->GetTypeAttr(&attr))) {
      for (UINT i = 0; i < attr->cImplTypes && iid == IID_NULL; ++i) {
        INT flags = 0;
        HREFTYPE ref;
        ITypeInfo* ti = NULL;
        // Both flags are required: a source interface is one the control calls, and the default
        // one carries its main events. A default interface without the source flag is the one that
        // callers use on the control.
        if (FAILED(cls->GetImplTypeFlags(i, &flags)) ||
            (flags & (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE)) != (IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE))
          continue;
        if (SUCCEEDED(cls->GetRefTypeOfImplType(i, &ref)) && SUCCEEDED(cls->GetRefTypeInfo(ref, &ti))) {
          TYPEATTR* ea = NULL;
          if (SUCCEEDED(ti->GetTypeAttr(&ea))) {
            // The GUID is copied out before its TYPEATTR is released. A value other than IID_NULL
            // also ends the loop.
            iid = ea->guid;
            ti->ReleaseTypeAttr(ea);
          }
          ti->Release();
        }
      }
      cls->ReleaseTypeAttr(attr);
    }
    cls->Release();
  }
  pci->Release();
  return iid;
}

}  // namespace

// Receives the control's events for one site. It answers for IDispatch and
// the control's event interface; the site cuts the link when it goes.
class COleControlSite::EventSink : public IDispatch {
public:
  // The count starts at 1 for the site. m_pSite is a plain pointer without a reference, because
  // the control may hold the sink longer than the site exists; the site must set it to NULL before
  // it goes.
  EventSink(COleControlSite* site, REFIID iid) : m_pSite(site), m_cRef(1), m_iid(iid) {}
  COleControlSite* m_pSite;

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // A connection point usually asks the sink for the event interface itself, so m_iid must be
    // answered too. The IDispatch pointer serves for it, since events arrive through Invoke.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_iid) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID dispid, REFIID, LCID, WORD, DISPPARAMS* dp, VARIANT*, EXCEPINFO*, UINT*) override {
    if (!m_pSite || !dp) return S_OK;  // the site has gone: nobody listens
    return m_pSite->OnEvent(dispid, dp);
  }

private:
  virtual ~EventSink() {}
  LONG m_cRef;
  IID m_iid;
};

// Only stores the values; Activate does the work. The reference count of 1 belongs to the creator.
COleControlSite::COleControlSite(HWND hWndParent, UINT nID, const RECT& rect)
    : m_cRef(1), m_hWndParent(hWndParent), m_hWnd(NULL), m_nID(nID), m_rect(rect), m_pObject(NULL),
      m_pInPlaceObject(NULL), m_bInPlaceActive(false), m_pSink(NULL), m_pEventPoint(NULL), m_dwEventCookie(0) {}

// DestroyControl clears each pointer it releases, so running it again after an explicit call does
// nothing.
COleControlSite::~COleControlSite() { DestroyControl(); }

// Returns a site holding one reference for the caller, or NULL with the reason in *phr. A parent
// that is NULL or not a window gives E_INVALIDARG before anything is created.
COleControlSite* COleControlSite::CreateControl(REFCLSID clsid, DWORD dwStyle, const RECT& rect, HWND hWndParent,
                                                UINT nID, BSTR bstrLicKey, HRESULT* phr) {
  HRESULT hr = E_INVALIDARG;
  COleControlSite* site = NULL;
  if (hWndParent && IsWindow(hWndParent)) {
    site = new COleControlSite(hWndParent, nID, rect);
    hr = site->Activate(clsid, dwStyle, bstrLicKey);
    if (FAILED(hr)) {
      // Activate returns early without cleaning up, so this undoes whatever it had reached. It
      // must come before Release: the control can hold references to the site, and
      // SetClientSite(NULL) makes it drop them while ours still keeps the site alive.
      site->DestroyControl();
      site->Release();
      site = NULL;
    }
  }
  if (phr) *phr = hr;
  return site;
}

// Creates the control, gives it this site, initialises it, sets its size, activates it in place
// and connects its events, in that order. After a failure some members may already be set, and the
// caller must run DestroyControl.
HRESULT COleControlSite::Activate(REFCLSID clsid, DWORD dwStyle, BSTR bstrLicKey) {
  HRESULT hr;
  // A licence key can only be passed through IClassFactory2, so the class object is fetched
  // explicitly; without a key, plain creation is enough.
  if (bstrLicKey) {
    IClassFactory2* cf = NULL;
    hr = CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, NULL, IID_IClassFactory2,
                          reinterpret_cast<void**>(&cf));
    if (SUCCEEDED(hr)) {
      hr = cf->CreateInstanceLic(NULL, NULL, IID_IOleObject, bstrLicKey, reinterpret_cast<void**>(&m_pObject));
      cf->Release();
    }
  } else {
    hr = CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                          reinterpret_cast<void**>(&m_pObject));
  }
  if (FAILED(hr)) return hr;

  DWORD misc = 0;
  m_pObject->GetMiscStatus(DVASPECT_CONTENT, &misc);
  // Controls with this flag want their site before they load state, for example to read ambient
  // properties in InitNew. The others get it after InitNew, so SetClientSite runs once either way.
  if (misc & OLEMISC_SETCLIENTSITEFIRST) m_pObject->SetClientSite(this);
  IPersistStreamInit* psi = NULL;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&psi)))) {
    hr = psi->InitNew();
    psi->Release();
    // A control that does not implement InitNew is still accepted; any other failure stops the
    // activation.
    if (FAILED(hr) && hr != E_NOTIMPL) return hr;
  }
  if (!(misc & OLEMISC_SETCLIENTSITEFIRST)) m_pObject->SetClientSite(this);
  m_pObject->SetHostNames(L"VEKO", NULL);
  OleSetContainedObject(m_pObject, TRUE);

  // SetExtent takes HIMETRIC sizes: 192 pixels at 96 dpi become 5080.
  SIZEL extent = {PixelToHimetric(m_rect.right - m_rect.left, ScreenDpi(LOGPIXELSX)),
                  PixelToHimetric(m_rect.bottom - m_rect.top, ScreenDpi(LOGPIXELSY))};
  m_pObject->SetExtent(DVASPECT_CONTENT, &extent);

  LPDISPATCH disp = NULL;
  // IDispatch is optional here. Without it the driver stays empty, and calls through it throw
  // E_POINTER.
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&disp))))
    m_dispDriver.AttachDispatch(disp, TRUE);

  // During this call the control calls back into the site, typically CanInPlaceActivate,
  // OnInPlaceActivate and GetWindowContext. m_rect and m_hWndParent must therefore be valid
  // already.
  hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, NULL, this, 0, m_hWndParent, &m_rect);
  if (FAILED(hr)) return hr;
  // OnInPlaceActivate normally has fetched this interface; a second query would overwrite the
  // pointer and lose a reference.
  if (!m_pInPlaceObject &&
      FAILED(m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlaceObject))))
    return E_NOINTERFACE;
  // Only windowed controls are hosted: the CWnd wraps the control's window.
  if (FAILED(m_pInPlaceObject->GetWindow(&m_hWnd)) || !m_hWnd) {
    m_hWnd = NULL;
    return E_FAIL;
  }
  // Gives the control's window the child ID, so that the parent can find it by ID like any other
  // child window.
  SetWindowLongPtrA(m_hWnd, GWLP_ID, LONG_PTR(m_nID));
  if (dwStyle & WS_DISABLED) EnableWindow(m_hWnd, FALSE);
  // Of dwStyle only WS_DISABLED and WS_VISIBLE are used. SW_SHOWNA shows the window without taking
  // the activation.
  ShowWindow(m_hWnd, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  // Connected last, so events fired during creation do not reach the parent. The result is not
  // checked: a control without events is still usable.
  ConnectEvents();
  return S_OK;
}

// Links a new sink to the control's default event interface. On success m_pEventPoint, m_pSink and
// m_dwEventCookie are all set for DestroyControl; when Advise fails, both pointers are reset to
// NULL and the cookie has no meaning.
void COleControlSite::ConnectEvents() {
  IID iid = DefaultEventInterface(m_pObject);
  if (iid == IID_NULL) return;
  IConnectionPointContainer* cpc = NULL;
  if (FAILED(m_pObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)))) return;
  if (SUCCEEDED(cpc->FindConnectionPoint(iid, &m_pEventPoint)) && m_pEventPoint) {
    m_pSink = new EventSink(this, iid);
    if (FAILED(m_pEventPoint->Advise(static_cast<IDispatch*>(m_pSink), &m_dwEventCookie))) {
      m_pEventPoint->Release();
      m_pEventPoint = NULL;
      // The link is cut before the release, in case something else still holds a reference to the
      // sink.
      m_pSink->m_pSite = NULL;
      m_pSink->Release();
      m_pSink = NULL;
    }
  }
  cpc->Release();
}

void COleControlSite::DestroyControl() {
  // Cut first: events that the control fires while it is disconnected and closed then end in the
  // sink and no longer reach the parent.
  if (m_pSink) m_pSink->m_pSite = NULL;
  if (m_pEventPoint) {
    // Must come before the connection point is released, and needs the cookie from Advise. The
    // connection drops its reference to the sink here; the site's own follows below.
    m_pEventPoint->Unadvise(m_dwEventCookie);
    m_pEventPoint->Release();
    m_pEventPoint = NULL;
  }
  if (m_pSink) {
    m_pSink->Release();
    m_pSink = NULL;
  }
  m_dispDriver.ReleaseDispatch();
  if (m_pInPlaceObject) {
    // The control normally answers with OnInPlaceDeactivate, which clears the flag. A control that
    // is not active is not deactivated again.
    if (m_bInPlaceActive) m_pInPlaceObject->InPlaceDeactivate();
    m_pInPlaceObject->Release();
    m_pInPlaceObject = NULL;
  }
  if (m_pObject) {
    IOleObject* obj = m_pObject;
    // Cleared before Close, because closing can call back into the site, and such calls must find
    // no object to work with.
    m_pObject = NULL;
    obj->Close(OLECLOSE_NOSAVE);
    // Makes the control drop its reference to this site; without it the two could keep each other
    // alive.
    obj->SetClientSite(NULL);
    obj->Release();
  }
  m_hWnd = NULL;
}

// rect is in client pixels of the parent. The control first learns its new size in HIMETRIC, then
// its position: through SetObjectRects while active in place, otherwise by moving its window
// directly.
void COleControlSite::MoveControl(const RECT& rect) {
  m_rect = rect;
  if (m_pObject) {
    SIZEL extent = {PixelToHimetric(rect.right - rect.left, ScreenDpi(LOGPIXELSX)),
                    PixelToHimetric(rect.bottom - rect.top, ScreenDpi(LOGPIXELSY))};
    m_pObject->SetExtent(DVASPECT_CONTENT, &extent);
  }
  if (m_pInPlaceObject && m_bInPlaceActive) {
    RECT clip;
    // The clip rectangle is the parent's whole client area, so the control is cut only at the
    // parent's edges.
    GetClientRect(m_hWndParent, &clip);
    m_pInPlaceObject->SetObjectRects(&m_rect, &clip);
  } else if (m_hWnd) {
    MoveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  }
}

STDMETHODIMP COleControlSite::QueryInterface(REFIID riid, void** ppv) {
  // The site has several COM bases, each with its own IUnknown part and vtable, so each interface
  // needs its own cast. IUnknown must always give the same pointer, because COM compares it to
  // tell whether two interfaces belong to one object.
  if (riid == IID_IUnknown || riid == IID_IOleClientSite)
    *ppv = static_cast<IOleClientSite*>(this);
  else if (riid == IID_IOleInPlaceSite || riid == IID_IOleWindow)
    *ppv = static_cast<IOleInPlaceSite*>(this);
  else if (riid == IID_IOleInPlaceFrame || riid == IID_IOleInPlaceUIWindow)
    *ppv = static_cast<IOleInPlaceFrame*>(this);
  else if (riid == IID_IOleControlSite)
    *ppv = static_cast<IOleControlSite*>(this);
  else if (riid == IID_IDispatch)
    *ppv = static_cast<IDispatch*>(this);
  else {
    *ppv = NULL;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) COleControlSite::AddRef() { return InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) COleControlSite::Release() {
  LONG n = InterlockedDecrement(&m_cRef);
  if (n == 0) delete this;
  return n;
}

// IOleClientSite
STDMETHODIMP COleControlSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** pp) {
  if (pp) *pp = NULL;
  return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::GetContainer(IOleContainer** pp) {
  // The output is cleared as COM expects on failure; the site offers no container object through
  // which controls could find their siblings.
  if (pp) *pp = NULL;
  return E_NOINTERFACE;
}
STDMETHODIMP COleControlSite::ShowObject() { return S_OK; }
STDMETHODIMP COleControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// IOleWindow
STDMETHODIMP COleControlSite::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = m_hWndParent;
  return S_OK;
}
STDMETHODIMP COleControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// IOleInPlaceSite
STDMETHODIMP COleControlSite::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::OnInPlaceActivate() {
  m_bInPlaceActive = true;
  // Fetched only once: a control that is activated again keeps the pointer it has, and no
  // reference is lost. DestroyControl releases it.
  if (!m_pInPlaceObject && m_pObject)
    m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlaceObject));
  return S_OK;
}
STDMETHODIMP COleControlSite::OnUIActivate() { return S_OK; }
STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) {
  if (!ppFrame || !ppDoc || !lprcPosRect || !lprcClipRect) return E_POINTER;
  *ppFrame = static_cast<IOleInPlaceFrame*>(this);
  // The frame is returned as a counted reference, which the control releases. *ppDoc is NULL
  // because there is no document window apart from the frame.
  AddRef();
  *ppDoc = NULL;
  *lprcPosRect = m_rect;
  GetClientRect(m_hWndParent, lprcClipRect);
  if (lpFrameInfo) {
    lpFrameInfo->fMDIApp = FALSE;
    // The frame window is the top-level window above the parent, not the parent itself. No
    // accelerator table is supplied.
    lpFrameInfo->hwndFrame = GetAncestor(m_hWndParent, GA_ROOT);
    lpFrameInfo->haccel = NULL;
    lpFrameInfo->cAccelEntries = 0;
  }
  return S_OK;
}
STDMETHODIMP COleControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::OnInPlaceDeactivate() {
  // From now on MoveControl moves the window itself, and DestroyControl skips the deactivation.
  m_bInPlaceActive = false;
  return S_OK;
}
STDMETHODIMP COleControlSite::DiscardUndoState() { return S_OK; }
STDMETHODIMP COleControlSite::DeactivateAndUndo() { return S_OK; }
STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT lprcPosRect) {
  if (!lprcPosRect) return E_POINTER;
  // The rectangle the control asks for is accepted unchanged. SetObjectRects must follow, since
  // the control waits for it before it moves.
  m_rect = *lprcPosRect;
  if (m_pInPlaceObject) {
    RECT clip;
    GetClientRect(m_hWndParent, &clip);
    m_pInPlaceObject->SetObjectRects(&m_rect, &clip);
  }
  return S_OK;
}

// IOleInPlaceUIWindow / IOleInPlaceFrame: no tool space, menus or status bar.
STDMETHODIMP COleControlSite::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlSite::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlSite::SetBorderSpace(LPCBORDERWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlSite::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP COleControlSite::RemoveMenus(HMENU) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlSite::EnableModeless(BOOL) { return S_OK; }
// S_FALSE says that the key was not used here, so the control goes on handling it.
STDMETHODIMP COleControlSite::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// IOleControlSite
STDMETHODIMP COleControlSite::OnControlInfoChanged() { return S_OK; }
STDMETHODIMP COleControlSite::LockInPlaceActive(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::GetExtendedControl(IDispatch** pp) {
  if (pp) *pp = NULL;
  return E_NOTIMPL;
}
// Converts in the direction the flags name, and HIMETRIC to container is tested first. The
// position and size flags are ignored, as both scale alike without an offset. At 96 dpi, x = 2540
// becomes 96.0; the other way, 10.7 pixels are cut to 10 before scaling.
STDMETHODIMP COleControlSite::TransformCoords(POINTL* pHimetric, POINTF* pContainer, DWORD dwFlags) {
  if (!pHimetric || !pContainer) return E_POINTER;
  const int dx = ScreenDpi(LOGPIXELSX), dy = ScreenDpi(LOGPIXELSY);
  if (dwFlags & XFORMCOORDS_HIMETRICTOCONTAINER) {
    pContainer->x = float(HimetricToPixel(pHimetric->x, dx));
    pContainer->y = float(HimetricToPixel(pHimetric->y, dy));
  } else if (dwFlags & XFORMCOORDS_CONTAINERTOHIMETRIC) {
    pHimetric->x = PixelToHimetric(LONG(pContainer->x), dx);
    pHimetric->y = PixelToHimetric(LONG(pContainer->y), dy);
  } else {
    return E_INVALIDARG;
  }
  return S_OK;
}
STDMETHODIMP COleControlSite::TranslateAccelerator(LPMSG, DWORD) { return S_FALSE; }
STDMETHODIMP COleControlSite::OnFocus(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::ShowPropertyFrame() { return E_NOTIMPL; }

// Ambient properties: a running program (user mode) without design aids.
STDMETHODIMP COleControlSite::GetTypeInfoCount(UINT* n) {
  if (n) *n = 0;
  return S_OK;
}
STDMETHODIMP COleControlSite::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
// Names are not resolved, so controls reach the ambient properties by their fixed DISPIDs only.
STDMETHODIMP COleControlSite::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }
STDMETHODIMP COleControlSite::Invoke(DISPID dispid, REFIID, LCID, WORD wFlags, DISPPARAMS*, VARIANT* pResult,
                                     EXCEPINFO*, UINT*) {
  // Ambient properties are read-only: a put or a method call is refused before pResult is touched.
  if (!(wFlags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (!pResult) return E_POINTER;
  VariantInit(pResult);
  switch (dispid) {
    case DISPID_AMBIENT_USERMODE:
    case DISPID_AMBIENT_AUTOCLIP:
      pResult->vt = VT_BOOL;
      pResult->boolVal = VARIANT_TRUE;
      return S_OK;
    // These get a definite no, where an unknown property would leave the choice to the control.
    case DISPID_AMBIENT_UIDEAD:
    case DISPID_AMBIENT_SHOWGRABHANDLES:
    case DISPID_AMBIENT_SHOWHATCHING:
    case DISPID_AMBIENT_DISPLAYASDEFAULT:
    case DISPID_AMBIENT_MESSAGEREFLECT:
    case DISPID_AMBIENT_SUPPORTSMNEMONICS:
      pResult->vt = VT_BOOL;
      pResult->boolVal = VARIANT_FALSE;
      return S_OK;
    case DISPID_AMBIENT_LOCALEID:
      pResult->vt = VT_I4;
      pResult->lVal = LONG(GetUserDefaultLCID());
      return S_OK;
    case DISPID_AMBIENT_BACKCOLOR:
      pResult->vt = VT_I4;
      // The current colour value is sent, not a system colour index, so a control must ask again
      // to see a changed colour scheme.
      pResult->lVal = LONG(GetSysColor(COLOR_BTNFACE));
      return S_OK;
    case DISPID_AMBIENT_FORECOLOR:
      pResult->vt = VT_I4;
      pResult->lVal = LONG(GetSysColor(COLOR_BTNTEXT));
      return S_OK;
    default:
      // Tells the control that this container has no such property, so that it can use its own
      // default.
      return DISP_E_MEMBERNOTFOUND;
  }
}

// Passes one event to the parent window's handler. The control gets S_OK whether a handler ran,
// none was found or one threw, so a failing handler shows only in the log.
HRESULT COleControlSite::OnEvent(DISPID dispid, DISPPARAMS* pDispParams) {
  // The handler may destroy the control; keep the site alive until it returns.
  AddRef();
  HWND parent = m_hWndParent;
  UINT id = m_nID;
  // Exceptions stop here: they must not unwind into the control.
  try {
    // Looks only for a CWnd that is permanently attached to the parent's handle; without one the
    // event is dropped.
    CWnd* target = CWnd::FromHandlePermanent(parent);
    if (target) AfxDispatchControlEvent(target, id, dispid, pDispParams);
  } catch (CException* e) {
    // Starts empty, so the log line stays valid if GetErrorMessage writes nothing. The text is
    // copied out before Delete frees the exception.
    char text[256] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    g_LogFile.Log("【COleControlSite】exception in the handler of event %ld of control %u: %s", long(dispid), id,
                  text);
  } catch (const std::exception& e) {
    g_LogFile.Log("【COleControlSite】exception in the handler of event %ld of control %u: %s", long(dispid), id,
                  e.what());
  } catch (...) {
    g_LogFile.Log("【COleControlSite】exception in the handler of event %ld of control %u", long(dispid), id);
  }
  // May delete the site if the handler dropped the last other reference, so no member may be used
  // after this.
  Release();
  return S_OK;
}

// Searches the target's own map first and then its base maps, so a derived class's entry is tried
// before an inherited one. pTarget must not be NULL. FALSE means that no entry took the event.
BOOL AfxDispatchControlEvent(CWnd* pTarget, UINT nCtlID, DISPID dispid, DISPPARAMS* pDispParams) {
  for (const AFX_EVENTSINKMAP* map = pTarget->GetEventSinkMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : NULL) {
    // A list ends at the first entry without a pfnCall.
    for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e && e->pfnCall; ++e) {
      // A matching entry ends the search only if its pfnCall returns true; otherwise later entries
      // and the base maps are still tried.
      if (e->nCtlID == nCtlID && e->dispid == dispid &&
          e->pfnCall(pTarget, pDispParams, reinterpret_cast<const BYTE*>(e->pbParamInfo)))
        return TRUE;
    }
  }
  return FALSE;
}
