// A minimal in-process windowed control for the hosting tests: in-place
// activation in a child window, a dispatch interface without type library,
// one outgoing event through a connection point, and self-registration.
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <cwctype>
#include <string>

#include "framework/tests/testctl/testctl.h"

namespace {

// Set in DllMain on process attach; window creation and self-registration both need the handle of
// this module, not that of the host program.
HMODULE g_module = NULL;
// Counts the live TestCtl objects and nothing else; DllCanUnloadNow lets the module go only when
// it is 0.
LONG g_objects = 0;
const char WND_CLASS[] = "VekoTestCtlWnd";

// Fills the client area with one solid colour and leaves every other message to the default
// procedure. BeginPaint also validates the update region; without it the system would keep sending
// WM_PAINT.
LRESULT CALLBACK CtlWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    HBRUSH b = CreateSolidBrush(RGB(40, 120, 60));
    FillRect(dc, &rc, b);
    // The brush belongs to this call, so leaving it would leak one GDI object for each paint.
    DeleteObject(b);
    EndPaint(hWnd, &ps);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class TestCtl;

// The control's only connection point, embedded in the control as a member. It has no count of its
// own: AddRef and Release go to the owner, so a client that holds just this point keeps the whole
// control alive.
class EventPoint : public IConnectionPoint {
public:
  explicit EventPoint(TestCtl* owner) : owner_(owner) {}
  // Each filled slot owns one reference to its sink. A cookie is the slot index plus one, so 0 is
  // never a valid cookie, and a freed slot hands the same cookie to the next sink.
  IDispatch* sinks[4] = {};

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
      *ppv = static_cast<IConnectionPoint*>(this);
      AddRef();
      return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  STDMETHODIMP GetConnectionInterface(IID* piid) override {
    *piid = DIID_VekoTestCtlEvents;
    return S_OK;
  }
  STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** pp) override;
  // The sink must answer for the event interface itself; plain IDispatch is not asked for. The
  // reference that QueryInterface returns is kept by the slot until Unadvise or the control's
  // destructor releases it.
  STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
    IDispatch* d = NULL;
    if (FAILED(sink->QueryInterface(DIID_VekoTestCtlEvents, reinterpret_cast<void**>(&d)))) return CONNECT_E_CANNOTCONNECT;
    for (DWORD i = 0; i < 4; ++i) {
      if (!sinks[i]) {
        sinks[i] = d;
        *cookie = i + 1;
        return S_OK;
      }
    }
    // All four slots are taken, so the reference just obtained has to be given back.
    d->Release();
    return CONNECT_E_ADVISELIMIT;
  }
  STDMETHODIMP Unadvise(DWORD cookie) override {
    // The range test comes first because it guards the array index. A second Unadvise with the
    // same cookie finds the slot empty and gets the same error.
    if (cookie < 1 || cookie > 4 || !sinks[cookie - 1]) return CONNECT_E_NOCONNECTION;
    sinks[cookie - 1]->Release();
    sinks[cookie - 1] = NULL;
    return S_OK;
  }
  STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

private:
  // Not counted: the owner contains this object and so outlives it, and a reference to it here
  // would keep the control from ever being deleted.
  TestCtl* owner_;
};

// One object behind several COM interfaces, all sharing the single count in refs_. The container
// sets a site, activates the control through DoVerb, drives it through Invoke and receives its
// event through point_.
class TestCtl final : public IOleObject, public IOleInPlaceObject, public IDispatch, public IConnectionPointContainer,
                public IProvideClassInfo2, public IPersistStreamInit {
public:
  TestCtl() : point_(this) { InterlockedIncrement(&g_objects); }
  // Deactivate runs first because it still calls the in-place site. The sinks can be released here
  // since point_, being a member, is destroyed only after this body.
  ~TestCtl() {
    Deactivate();
    for (IDispatch*& s : point_.sinks)
      if (s) s->Release();
    if (site_) site_->Release();
    SysFreeString(caption_);
    InterlockedDecrement(&g_objects);
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // IUnknown must yield the same pointer on each query, because COM compares that pointer to
    // tell objects apart. The casts are needed since each base has its own address within the
    // object.
    if (riid == IID_IUnknown || riid == IID_IOleObject)
      *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
      *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IDispatch)
      *ppv = static_cast<IDispatch*>(this);
    else if (riid == IID_IConnectionPointContainer)
      *ppv = static_cast<IConnectionPointContainer*>(this);
    else if (riid == IID_IProvideClassInfo || riid == IID_IProvideClassInfo2)
      *ppv = static_cast<IProvideClassInfo2*>(this);
    else if (riid == IID_IPersistStreamInit || riid == IID_IPersist)
      *ppv = static_cast<IPersistStreamInit*>(this);
    else {
      *ppv = NULL;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    // The new count is kept in a local because refs_ no longer exists after the delete.
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
  }

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    // The new site is counted before the old one is released, so setting the same site again
    // cannot drop its last reference. A null site simply clears the field.
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** pp) override {
    *pp = site_;
    if (site_) site_->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override {
    Deactivate();
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  // Works with the site stored by SetClientSite and ignores the site, window and rectangle passed
  // in. An unknown verb gets OLEOBJ_S_INVALIDVERB, which is a success code, so FAILED does not
  // catch it.
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override {
    switch (verb) {
      case OLEIVERB_INPLACEACTIVATE:
      case OLEIVERB_UIACTIVATE:
      case OLEIVERB_SHOW:
      case OLEIVERB_PRIMARY:
        return Activate();
      case OLEIVERB_HIDE:
        if (wnd_) ShowWindow(wnd_, SW_HIDE);
        return S_OK;
      default:
        return OLEOBJ_S_INVALIDVERB;
    }
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* p) override {
    *p = CLSID_VekoTestCtl;
    return S_OK;
  }
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  // Only remembers the size for GetExtent; the window is moved and sized through SetObjectRects.
  STDMETHODIMP SetExtent(DWORD, SIZEL* s) override {
    extent_ = *s;
    return S_OK;
  }
  STDMETHODIMP GetExtent(DWORD, SIZEL* s) override {
    *s = extent_;
    return S_OK;
  }
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  // SETCLIENTSITEFIRST matters here, because Activate fails with E_UNEXPECTED while no site is
  // set.
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* p) override {
    *p = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_RECOMPOSEONRESIZE;
    return S_OK;
  }
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND* p) override {
    *p = wnd_;
    return wnd_ ? S_OK : E_FAIL;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override {
    Deactivate();
    return S_OK;
  }
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  // The rectangle holds edges while MoveWindow wants a size: left 10 and right 110 give a width of
  // 100. The clip rectangle is not used.
  STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT) override {
    if (wnd_) MoveWindow(wnd_, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
    return S_OK;
  }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Names are never resolved and there is no type information, so callers have to know the
  // dispatch ids in advance.
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result, EXCEPINFO* ei,
                      UINT* argErr) override;

  // IConnectionPointContainer
  STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  // The reference is taken on the control, which is where the point's own Release will drop it.
  STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** pp) override {
    if (riid != DIID_VekoTestCtlEvents) {
      *pp = NULL;
      return CONNECT_E_NOCONNECTION;
    }
    *pp = &point_;
    AddRef();
    return S_OK;
  }

  // IProvideClassInfo2
  STDMETHODIMP GetClassInfo(ITypeInfo** pp) override {
    *pp = NULL;
    return E_NOTIMPL;
  }
  // With no type information from GetClassInfo, this is how a host learns which event interface to
  // connect. Other kinds of GUID are refused.
  STDMETHODIMP GetGUID(DWORD kind, GUID* p) override {
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *p = DIID_VekoTestCtlEvents;
    return S_OK;
  }

  // IPersistStreamInit
  STDMETHODIMP GetClassID(CLSID* p) override { return GetUserClassID(p); }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  // Load and Save succeed without touching the stream, in line with the maximum size of 0; the
  // property values are not persisted.
  STDMETHODIMP Load(LPSTREAM) override { return S_OK; }
  STDMETHODIMP Save(LPSTREAM, BOOL) override { return S_OK; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* p) override {
    p->QuadPart = 0;
    return S_OK;
  }
  STDMETHODIMP InitNew() override { return S_OK; }

private:
  friend class EventPoint;

  // Asks the site for permission, then for the parent window and the position, and announces the
  // activation before creating the child window. Each step runs only if the one before returned
  // S_OK, and an existing window makes the call a no-op.
  HRESULT Activate() {
    if (wnd_) return S_OK;
    if (!site_) return E_UNEXPECTED;
    IOleInPlaceSite* ips = NULL;
    if (FAILED(site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ips)))) return E_NOINTERFACE;
    // A site refuses with S_FALSE, which SUCCEEDED would accept; that is why the steps compare
    // with S_OK.
    HRESULT hr = ips->CanInPlaceActivate();
    HWND parent = NULL;
    if (hr == S_OK) hr = ips->GetWindow(&parent);
    RECT pos = {}, clip = {};
    if (hr == S_OK) {
      IOleInPlaceFrame* frame = NULL;
      IOleInPlaceUIWindow* doc = NULL;
      OLEINPLACEFRAMEINFO info = {};
      info.cb = sizeof info;
      hr = ips->GetWindowContext(&frame, &doc, &pos, &clip, &info);
      // The context call hands out counted pointers that are not needed here, and the document
      // window may well be null.
      if (frame) frame->Release();
      if (doc) doc->Release();
    }
    if (hr == S_OK) {
      ips->OnInPlaceActivate();
      wnd_ = CreateWindowExA(0, WND_CLASS, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, pos.left, pos.top,
                             pos.right - pos.left, pos.bottom - pos.top, parent, NULL, g_module, NULL);
      if (!wnd_) {
        ips->OnInPlaceDeactivate();
        hr = E_FAIL;
      }
      // The reference moves into ipsite_, and clearing the local keeps the release below from
      // dropping it.
      ipsite_ = ips;
      ips = NULL;
    }
    if (ips) ips->Release();
    return FAILED(hr) ? hr : S_OK;
  }

  // Reached from Close, InPlaceDeactivate and the destructor. Each field is cleared once handled,
  // so a later call finds nothing to do. The window is gone before the site is told.
  void Deactivate() {
    if (wnd_) {
      DestroyWindow(wnd_);
      wnd_ = NULL;
    }
    if (ipsite_) {
      ipsite_->OnInPlaceDeactivate();
      ipsite_->Release();
      ipsite_ = NULL;
    }
  }

  // Starts at 1 for the creator; CreateInstance drops that reference after its query.
  LONG refs_ = 1;
  IOleClientSite* site_ = NULL;
  IOleInPlaceSite* ipsite_ = NULL;
  HWND wnd_ = NULL;
  SIZEL extent_ = {};
  EventPoint point_;
  long value_ = 0;
  short short_ = 0;
  bool flag_ = false;
  // Owned by the control; NULL until first set, and read back as an empty string until then.
  BSTR caption_ = NULL;
};

// Defined down here because the bodies need the complete TestCtl.
STDMETHODIMP_(ULONG) EventPoint::AddRef() { return owner_->AddRef(); }
STDMETHODIMP_(ULONG) EventPoint::Release() { return owner_->Release(); }
STDMETHODIMP EventPoint::GetConnectionPointContainer(IConnectionPointContainer** pp) {
  *pp = owner_;
  owner_->AddRef();
  return S_OK;
}

// Argument i counted from the first, converted to vt. Arguments arrive last
// first in rgvarg.
HRESULT Arg(DISPPARAMS* dp, UINT i, VARTYPE vt, VARIANT* out, UINT* argErr) {
  // Done before the first return, so the caller can clear the variant whatever the outcome.
  VariantInit(out);
  if (i >= dp->cArgs) return DISP_E_BADPARAMCOUNT;
  // With two arguments, i = 0 reads rgvarg[1] and i = 1 reads rgvarg[0].
  UINT at = dp->cArgs - 1 - i;
  HRESULT hr = VariantChangeType(out, &dp->rgvarg[at], 0, vt);
  // The caller is given the index in rgvarg, not the position counted from the first argument.
  if (FAILED(hr) && argErr) *argErr = at;
  // Any failed conversion becomes a type mismatch, also an overflow: 70000 does not fit VT_I2.
  return FAILED(hr) ? DISP_E_TYPEMISMATCH : S_OK;
}

// Each case leaves its outcome in hr and breaks, so that the variants a and b are cleared at the
// single exit; a return inside a case would leak their strings. Without the property-put flag, a
// property id is treated as a read.
HRESULT TestCtl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result, EXCEPINFO* ei,
                        UINT* argErr) {
  const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  HRESULT hr = S_OK;
  auto want = [&](UINT n) { return dp->cArgs == n ? S_OK : DISP_E_BADPARAMCOUNT; };
  // Runs the setter only if the caller wants a result, so no string is allocated without an owner.
  // The result is initialized, not cleared, so its old content is not freed.
  auto setResult = [&](VARTYPE vt, auto set) {
    if (result) {
      VariantInit(result);
      result->vt = vt;
      set(*result);
    }
  };
  switch (id) {
    case DISP_ADD:
      if ((hr = want(2)) == S_OK && (hr = Arg(dp, 0, VT_I2, &a, argErr)) == S_OK &&
          (hr = Arg(dp, 1, VT_I4, &b, argErr)) == S_OK)
        setResult(VT_I4, [&](VARIANT& r) { r.lVal = a.iVal + b.lVal; });
      break;
    case DISP_CONCAT:
      // The second argument selects upper case: "ab" gives "AB!" with true and "ab!" with false.
      if ((hr = want(2)) == S_OK && (hr = Arg(dp, 0, VT_BSTR, &a, argErr)) == S_OK &&
          (hr = Arg(dp, 1, VT_BOOL, &b, argErr)) == S_OK) {
        std::wstring s(a.bstrVal ? a.bstrVal : L"");
        if (b.boolVal)
          for (wchar_t& c : s) c = wchar_t(std::towupper(c));
        s += L"!";
        setResult(VT_BSTR, [&](VARIANT& r) { r.bstrVal = SysAllocStringLen(s.data(), UINT(s.size())); });
      }
      break;
    case DISP_VALUE:
      if (put) {
        if ((hr = want(1)) == S_OK && (hr = Arg(dp, 0, VT_I4, &a, argErr)) == S_OK) value_ = a.lVal;
      } else {
        setResult(VT_I4, [&](VARIANT& r) { r.lVal = value_; });
      }
      break;
    case DISP_SHORT:
      if (put) {
        if ((hr = want(1)) == S_OK && (hr = Arg(dp, 0, VT_I2, &a, argErr)) == S_OK) short_ = a.iVal;
      } else {
        setResult(VT_I2, [&](VARIANT& r) { r.iVal = short_; });
      }
      break;
    case DISP_FLAG:
      if (put) {
        if ((hr = want(1)) == S_OK && (hr = Arg(dp, 0, VT_BOOL, &a, argErr)) == S_OK) flag_ = a.boolVal != 0;
      } else {
        // VARIANT_TRUE is -1, not 1, so the bool cannot be assigned directly.
        setResult(VT_BOOL, [&](VARIANT& r) { r.boolVal = flag_ ? VARIANT_TRUE : VARIANT_FALSE; });
      }
      break;
    case DISP_CAPTION:
      if (put) {
        if ((hr = want(1)) == S_OK && (hr = Arg(dp, 0, VT_BSTR, &a, argErr)) == S_OK) {
          // The variant a holds its own converted copy of the text, so freeing the old caption
          // first cannot touch the new one.
          SysFreeString(caption_);
          caption_ = SysAllocString(a.bstrVal ? a.bstrVal : L"");
          if (wnd_) SetWindowTextW(wnd_, caption_);
        }
      } else {
        setResult(VT_BSTR, [&](VARIANT& r) { r.bstrVal = SysAllocString(caption_ ? caption_ : L""); });
      }
      break;
    case DISP_BUMP: {
      if ((hr = want(2)) != S_OK) break;
      // The first argument sits at index 1. Arg is not used here, since it would convert into a
      // copy and the changes would never reach the caller's variables; the types must match
      // exactly instead.
      VARIANT& p2 = dp->rgvarg[1];
      VARIANT& p4 = dp->rgvarg[0];
      if (p2.vt != (VT_BYREF | VT_I2) || p4.vt != (VT_BYREF | VT_I4)) {
        hr = DISP_E_TYPEMISMATCH;
        break;
      }
      // A null pointer is skipped and turns the result false, while the other value is still
      // changed. With 5 and 10 the caller gets 6, 20 and true.
      if (p2.piVal) *p2.piVal += 1;
      if (p4.plVal) *p4.plVal *= 2;
      bool both = p2.piVal && p4.plVal;
      setResult(VT_BOOL, [&](VARIANT& r) { r.boolVal = both ? VARIANT_TRUE : VARIANT_FALSE; });
      break;
    }
    case DISP_FIRE: {
      if ((hr = want(2)) != S_OK || (hr = Arg(dp, 0, VT_I4, &a, argErr)) != S_OK ||
          (hr = Arg(dp, 1, VT_BSTR, &b, argErr)) != S_OK)
        break;
      // One flag is shared by all sinks: each sees what the earlier ones left and may overwrite
      // it, so the result is the value after the last sink.
      VARIANT_BOOL cancel = VARIANT_FALSE;
      for (IDispatch* sink : point_.sinks) {
        if (!sink) continue;
        VARIANT ev[3];
        // Filled backwards, as rgvarg wants: the number is the sink's first parameter, the text
        // its second and the cancel flag its third.
        ev[2].vt = VT_I4;
        ev[2].lVal = a.lVal;
        ev[1].vt = VT_BSTR;
        // Lent to the sink: the string stays with b and is freed at the end of Invoke, so the ev
        // array must not be cleared.
        ev[1].bstrVal = b.bstrVal;
        ev[0].vt = VT_BYREF | VT_BOOL;
        ev[0].pboolVal = &cancel;
        DISPPARAMS edp = {ev, NULL, 3, 0};
        // The return value is ignored, so a failing sink does not keep the others from being told.
        sink->Invoke(EVENT_CHANGED, IID_NULL, 0, DISPATCH_METHOD, &edp, NULL, NULL, NULL);
      }
      setResult(VT_BOOL, [&](VARIANT& r) { r.boolVal = cancel ? VARIANT_TRUE : VARIANT_FALSE; });
      break;
    }
    case DISP_FAIL:
      // The caller may pass no EXCEPINFO and then gets only the error code. Otherwise the two
      // strings become the caller's to free.
      if (ei) {
        ZeroMemory(ei, sizeof *ei);
        ei->scode = FAIL_CODE;
        ei->bstrSource = SysAllocString(L"VekoTestCtl");
        ei->bstrDescription = SysAllocString(FAIL_TEXT);
      }
      hr = DISP_E_EXCEPTION;
      break;
    case DISP_WINDOW:
      // Window handles carry only 32 significant bits even in 64-bit processes, so VT_I4 is
      // enough; without a window the result is 0.
      setResult(VT_I4, [&](VARIANT& r) { r.lVal = LONG(reinterpret_cast<LONG_PTR>(wnd_)); });
      break;
    case DISP_SUM9: {
      if ((hr = want(9)) != S_OK) break;
      long sum = 0;
      // Doubling before each addition gives each position its own weight, 256 for the first down
      // to 1 for the last. The numbers 1 to 9 give 1013, and in reverse order 4097, so swapped
      // arguments show.
      for (UINT i = 0; i < 9 && hr == S_OK; ++i) {
        VARIANT v;
        if ((hr = Arg(dp, i, VT_I4, &v, argErr)) == S_OK) sum = sum * 2 + v.lVal;  // order matters
      }
      if (hr == S_OK) setResult(VT_I4, [&](VARIANT& r) { r.lVal = sum; });
      break;
    }
    default:
      hr = DISP_E_MEMBERNOTFOUND;
  }
  VariantClear(&a);
  VariantClear(&b);
  return hr;
}

// There is one static instance, never deleted, so AddRef and Release return fixed values and
// QueryInterface takes no reference.
class Factory : public IClassFactory {
public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = this;
      return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    *ppv = NULL;
    if (outer) return CLASS_E_NOAGGREGATION;
    TestCtl* c = new TestCtl;
    HRESULT hr = c->QueryInterface(riid, ppv);
    // Drops the creator's reference. After a successful query the client's remains; after a failed
    // one the count reaches 0 and the control deletes itself.
    c->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory g_factory;

const char CLSID_KEY[] = "CLSID\\{D9E497C9-8450-4F5C-9D12-3DAD497FC7A0}";

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE inst, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = inst;
    // Only process attach is handled, so thread notifications would be wasted calls.
    DisableThreadLibraryCalls(inst);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CtlWndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = WND_CLASS;
    // The class must exist before Activate creates its first window, and loading the module
    // ensures that.
    RegisterClassA(&wc);
  }
  return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
  if (clsid != CLSID_VekoTestCtl) {
    *ppv = NULL;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return g_factory.QueryInterface(riid, ppv);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT WINAPI DllRegisterServer() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(g_module, path, MAX_PATH);
  // A return of MAX_PATH means that the path was cut off, and a truncated path must not be
  // registered.
  if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
  std::string key = std::string(CLSID_KEY) + "\\InprocServer32";
  HKEY h;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) != ERROR_SUCCESS)
    return SELFREG_E_CLASS;
  // The size of a REG_SZ value includes the terminator, hence n + 1 here and 10 for the nine
  // letters of "Apartment".
  RegSetValueExA(h, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), n + 1);
  RegSetValueExA(h, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Apartment"), 10);
  RegCloseKey(h);
  // The key needs no value, as its presence marks the class as a control; failing to create it
  // does not fail the registration.
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, (std::string(CLSID_KEY) + "\\Control").c_str(), 0, NULL, 0, KEY_WRITE, NULL,
                      &h, NULL) == ERROR_SUCCESS)
    RegCloseKey(h);
  return S_OK;
}

extern "C" HRESULT WINAPI DllUnregisterServer() {
  // RegDeleteKey refuses a key that still has subkeys, so the two children go first.
  RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(CLSID_KEY) + "\\InprocServer32").c_str());
  RegDeleteKeyA(HKEY_CLASSES_ROOT, (std::string(CLSID_KEY) + "\\Control").c_str());
  LONG r = RegDeleteKeyA(HKEY_CLASSES_ROOT, CLSID_KEY);
  // A key that is already missing counts as success, so unregistering twice works.
  return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
