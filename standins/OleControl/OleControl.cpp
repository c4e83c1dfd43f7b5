/*
 * Serves COM classes from a table and gives windowed controls their shared behaviour. A factory is
 * found by class id, its object is made through the table's create function, and the container
 * then drives a control through a client site, a verb that activates it in place, dispatch calls
 * and a close. Activation borrows the container's in-place site and builds the window;
 * deactivation undoes both. Controls, factories, server locks and outside callers share one live
 * count, which decides whether the library may unload. The argument and result helpers translate
 * between VARIANTs and plain C++ values.
 */
#include "standins/OleControl/OleControl.h"

#include <cstdio>

namespace olectl {

// Registration reads the server path from this handle and the window classes belong to it, so it
// must be set before either is used; a NULL handle would name the host program instead.
HMODULE g_hModule = NULL;

namespace {

// Live objects and server locks: the library may unload at 0.
LONG g_nLive = 0;

const char TARGET_PROP[] = "VekoOleControlTarget";

// Finds the target through a window property, which is stored at WM_NCCREATE from the pointer
// given to CreateTargetWindow. Messages that arrive before that, such as WM_GETMINMAXINFO, find no
// target and get default handling.
LRESULT CALLBACK TargetWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    const CREATESTRUCTA* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetPropA(hWnd, TARGET_PROP, cs->lpCreateParams);
  }
  CWindowTarget* target = static_cast<CWindowTarget*>(GetPropA(hWnd, TARGET_PROP));
  // The target was fetched above, so it still receives this last message after the property is
  // gone.
  if (msg == WM_NCDESTROY) RemovePropA(hWnd, TARGET_PROP);
  if (!target) return DefWindowProcA(hWnd, msg, wParam, lParam);
  return target->WindowProc(hWnd, msg, wParam, lParam);
}

// Gives the braced registry form: 32 hex digits, 4 dashes and 2 braces make 38 characters, which
// fit the buffer with their terminator.
std::string ClsidText(REFCLSID clsid) {
  char text[64];
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(clsid.Data1), clsid.Data2, clsid.Data3, clsid.Data4[0], clsid.Data4[1],
                clsid.Data4[2], clsid.Data4[3], clsid.Data4[4], clsid.Data4[5], clsid.Data4[6], clsid.Data4[7]);
  return text;
}

// Creates the key if it is absent. A null name writes the key's default value, and a null value
// creates the key alone, as the "Control" key needs.
bool SetKeyValue(const std::string& key, const char* name, const char* value) {
  HKEY h;
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &h, NULL) != ERROR_SUCCESS)
    return false;
  LONG r = ERROR_SUCCESS;
  // The stored size of a REG_SZ includes the terminator, hence the + 1.
  if (value)
    r = RegSetValueExA(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(lstrlenA(value) + 1));
  RegCloseKey(h);
  return r == ERROR_SUCCESS;
}

// CControl inherits IUnknown through four interfaces, so a direct conversion would be ambiguous.
// The IOleObject path is the one QueryInterface also answers for IID_IUnknown, which keeps the
// object's identity the same.
IUnknown* MakeObject(const CONTROL_CLASS* cls) {
  CControl* c = cls->create();
  return c ? static_cast<IOleObject*>(c) : NULL;
}
IUnknown* MakeObject(const OBJECT_CLASS* cls) { return cls->create(); }

// Makes objects of one table entry. It keeps a pointer into the table, so the table must outlive
// it, and it counts as live itself, so a client that holds only a factory still keeps the library
// loaded.
template <class CLASS>
class CFactory final : public IClassFactory {
public:
  explicit CFactory(const CLASS* cls) : m_cls(cls) { InterlockedIncrement(&g_nLive); }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *ppv = static_cast<IClassFactory*>(this);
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
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = NULL;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = MakeObject(m_cls);
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(riid, ppv);
    // Drops the creation reference. After a successful query the caller holds the only one left;
    // after a failed query this destroys the object.
    object->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock)
      ModuleAddRef();
    else
      ModuleRelease();
    return S_OK;
  }

private:
  ~CFactory() { InterlockedDecrement(&g_nLive); }
  const CLASS* m_cls;
  LONG m_cRef = 1;
};

// Searches the table in order, so the first entry with a matching class id wins. The new factory
// starts with one reference, which is released after the query: on success the caller's remains,
// on failure the factory deletes itself.
template <class CLASS>
HRESULT GetFactory(const CLASS* classes, size_t count, REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = NULL;
  for (size_t i = 0; i < count; ++i) {
    if (*classes[i].clsid != clsid) continue;
    CFactory<CLASS>* f = new CFactory<CLASS>(&classes[i]);
    HRESULT hr = f->QueryInterface(riid, ppv);
    f->Release();
    return hr;
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Each class under CLSID with its in-process server (this library,
// apartment-threaded); a control also gets the "Control" key.
template <class CLASS>
HRESULT Register(const CLASS* classes, size_t count, bool controls) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(g_hModule, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off, and a cut path must not be registered as the
  // server.
  if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
  for (size_t i = 0; i < count; ++i) {
    const std::string key = "CLSID\\" + ClsidText(*classes[i].clsid);
    if (!SetKeyValue(key, NULL, classes[i].description) || !SetKeyValue(key + "\\InprocServer32", NULL, path) ||
        !SetKeyValue(key + "\\InprocServer32", "ThreadingModel", "Apartment") ||
        (controls && !SetKeyValue(key + "\\Control", NULL, NULL)))
      return SELFREG_E_CLASS;
  }
  return S_OK;
}

// Goes on after a failure so that the other classes are still removed, and reports the failure at
// the end. A key that is already absent counts as removed, so a second run succeeds.
template <class CLASS>
HRESULT Unregister(const CLASS* classes, size_t count) {
  HRESULT hr = S_OK;
  for (size_t i = 0; i < count; ++i) {
    const std::string key = "CLSID\\" + ClsidText(*classes[i].clsid);
    // RegDeleteKey refuses a key that has subkeys, so these go first. Their results are not
    // checked: a plain object has no "Control" key, and a subkey that stays makes the deletion of
    // the parent fail below.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (key + "\\InprocServer32").c_str());
    RegDeleteKeyA(HKEY_CLASSES_ROOT, (key + "\\Control").c_str());
    LONG r = RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
    if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) hr = SELFREG_E_CLASS;
  }
  return hr;
}

}  // namespace

// Initialises out before any check, so a caller may clear it after a failure too. With three
// arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0]; argErr receives that array index,
// not i.
HRESULT Arg(DISPPARAMS* dp, UINT i, VARTYPE vt, VARIANT* out, UINT* argErr) {
  VariantInit(out);
  if (!dp || i >= dp->cArgs) return DISP_E_BADPARAMCOUNT;
  const UINT at = dp->cArgs - 1 - i;  // the arguments arrive last first
  HRESULT hr = VariantChangeType(out, &dp->rgvarg[at], 0, vt);
  if (FAILED(hr)) {
    if (argErr) *argErr = at;
    return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

// Gives 0 on failure. No VariantClear is needed, since an integer VARIANT owns no memory; the same
// holds for the 16-bit and Boolean readers.
HRESULT ArgI4(DISPPARAMS* dp, UINT i, long* out, UINT* argErr) {
  VARIANT v;
  HRESULT hr = Arg(dp, i, VT_I4, &v, argErr);
  *out = SUCCEEDED(hr) ? v.lVal : 0;
  return hr;
}

HRESULT ArgI2(DISPPARAMS* dp, UINT i, short* out, UINT* argErr) {
  VARIANT v;
  HRESULT hr = Arg(dp, i, VT_I2, &v, argErr);
  *out = SUCCEEDED(hr) ? v.iVal : 0;
  return hr;
}

HRESULT ArgBool(DISPPARAMS* dp, UINT i, bool* out, UINT* argErr) {
  VARIANT v;
  HRESULT hr = Arg(dp, i, VT_BOOL, &v, argErr);
  *out = SUCCEEDED(hr) && v.boolVal != VARIANT_FALSE;
  return hr;
}

// The conversion makes a BSTR of its own, so it is cleared here after the copy. A null BSTR is
// valid and reads as an empty text.
HRESULT ArgText(DISPPARAMS* dp, UINT i, std::string* out, UINT* argErr) {
  VARIANT v;
  HRESULT hr = Arg(dp, i, VT_BSTR, &v, argErr);
  out->clear();
  if (SUCCEEDED(hr) && v.bstrVal) *out = Narrow(v.bstrVal, SysStringLen(v.bstrVal));
  VariantClear(&v);
  return hr;
}

// Unlike Arg this converts nothing: the type must match exactly, for example VT_BYREF | VT_I4,
// because the callee writes through the pointer into the caller's own variable.
HRESULT ArgRef(DISPPARAMS* dp, UINT i, VARTYPE vt, void** out, UINT* argErr) {
  *out = NULL;
  if (!dp || i >= dp->cArgs) return DISP_E_BADPARAMCOUNT;
  const UINT at = dp->cArgs - 1 - i;
  const VARIANTARG& v = dp->rgvarg[at];
  if (v.vt != (VT_BYREF | vt)) {
    if (argErr) *argErr = at;
    return DISP_E_TYPEMISMATCH;
  }
  *out = v.byref;
  return S_OK;
}

HRESULT ArgCount(DISPPARAMS* dp, UINT n) {
  const UINT have = dp ? dp->cArgs : 0;
  return have == n ? S_OK : DISP_E_BADPARAMCOUNT;
}

// The result writers do nothing when the caller wants no result. They initialise without clearing,
// so a value already held there would not be freed.
void ResultI4(VARIANT* result, long value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_I4;
  result->lVal = value;
}

void ResultBool(VARIANT* result, bool value) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BOOL;
  result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void ResultText(VARIANT* result, const std::string& text) {
  if (!result) return;
  VariantInit(result);
  result->vt = VT_BSTR;
  result->bstrVal = WideOf(text);
}

BSTR WideOf(const std::string& text) {
  // MultiByteToWideChar fails on a length of 0, so the empty text is handled apart and gives an
  // empty BSTR rather than a null one.
  if (text.empty()) return SysAllocString(L"");
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), NULL, 0);
  // The first call only measured. The allocation adds the terminator itself, so n counts the
  // characters alone.
  BSTR b = SysAllocStringLen(NULL, UINT(n > 0 ? n : 0));
  if (b && n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), b, n);
  return b;
}

// Works by length, not by terminator, so embedded null characters are converted too. Empty input
// and a failed conversion both give an empty string.
std::string Narrow(const wchar_t* text, size_t length) {
  if (!text || length == 0) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, text, int(length), NULL, 0, NULL, NULL);
  if (n <= 0) return std::string();
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, int(length), &out[0], n, NULL, NULL);
  return out;
}

bool RegisterTargetClass(const char* name, UINT style, HBRUSH background) {
  WNDCLASSA wc = {};
  if (GetClassInfoA(g_hModule, name, &wc)) return true;
  wc.style = style;
  wc.lpfnWndProc = TargetWndProc;
  wc.hInstance = g_hModule;
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

// Takes a rectangle of edges and passes sizes: left 10 and right 110 give a width of 100. The
// target travels as the creation parameter that TargetWndProc stores, so it must stay alive until
// the window is destroyed.
HWND CreateTargetWindow(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                        HWND parent, CWindowTarget* target) {
  return CreateWindowExA(exStyle, className, title, style, rect.left, rect.top, rect.right - rect.left,
                         rect.bottom - rect.top, parent, NULL, g_hModule, target);
}

// Starts with one reference, which belongs to whoever called the create function.
CControl::CControl(REFCLSID clsid)
    : m_hWnd(NULL), m_clsid(clsid), m_cRef(1), m_pSite(NULL), m_pInPlaceSite(NULL), m_extent() {
  InterlockedIncrement(&g_nLive);
}

CControl::~CControl() {
  Deactivate();
  if (m_pSite) m_pSite->Release();
  InterlockedDecrement(&g_nLive);
}

STDMETHODIMP CControl::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IOleObject)
    *ppv = static_cast<IOleObject*>(this);
  else if (riid == IID_IOleInPlaceObject || riid == IID_IOleWindow)
    *ppv = static_cast<IOleInPlaceObject*>(this);
  else if (riid == IID_IDispatch)
    *ppv = static_cast<IDispatch*>(this);
  else if (riid == IID_IPersistStreamInit || riid == IID_IPersist)
    *ppv = static_cast<IPersistStreamInit*>(this);
  else {
    *ppv = NULL;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) CControl::AddRef() { return InterlockedIncrement(&m_cRef); }

STDMETHODIMP_(ULONG) CControl::Release() {
  LONG n = InterlockedDecrement(&m_cRef);
  if (n == 0) delete this;
  return n;
}

STDMETHODIMP CControl::SetClientSite(IOleClientSite* site) {
  // The new site is referenced before the old one is released, so setting the same site again
  // cannot destroy it in between.
  if (site) site->AddRef();
  if (m_pSite) m_pSite->Release();
  m_pSite = site;
  return S_OK;
}

STDMETHODIMP CControl::GetClientSite(IOleClientSite** pp) {
  if (!pp) return E_POINTER;
  *pp = m_pSite;
  if (m_pSite) m_pSite->AddRef();
  return S_OK;
}

STDMETHODIMP CControl::Close(DWORD) {
  Deactivate();
  return S_OK;
}

// The activating verbs all lead to Activate and use the site set by SetClientSite, not the one
// passed here. Hiding keeps the window and the in-place session alive.
STDMETHODIMP CControl::DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) {
  switch (verb) {
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
    case OLEIVERB_SHOW:
    case OLEIVERB_PRIMARY:
      return Activate();
    case OLEIVERB_HIDE:
      if (m_hWnd) ShowWindow(m_hWnd, SW_HIDE);
      return S_OK;
    default:
      return OLEOBJ_S_INVALIDVERB;
  }
}

STDMETHODIMP CControl::GetUserClassID(CLSID* p) {
  if (!p) return E_POINTER;
  *p = m_clsid;
  return S_OK;
}

STDMETHODIMP CControl::SetExtent(DWORD, SIZEL* s) {
  if (!s) return E_POINTER;
  m_extent = *s;
  return S_OK;
}

STDMETHODIMP CControl::GetExtent(DWORD, SIZEL* s) {
  if (!s) return E_POINTER;
  *s = m_extent;
  return S_OK;
}

STDMETHODIMP CControl::GetMiscStatus(DWORD, DWORD* p) {
  // SETCLIENTSITEFIRST asks the container to give the site before anything else; Activate fails
  // without one.
  if (!p) return E_POINTER;
  *p = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT | OLEMISC_RECOMPOSEONRESIZE;
  return S_OK;
}

STDMETHODIMP CControl::GetWindow(HWND* p) {
  if (!p) return E_POINTER;
  *p = m_hWnd;
  return m_hWnd ? S_OK : E_FAIL;
}

STDMETHODIMP CControl::InPlaceDeactivate() {
  Deactivate();
  return S_OK;
}

STDMETHODIMP CControl::SetObjectRects(LPCRECT pos, LPCRECT) {
  if (!pos) return E_POINTER;
  if (m_hWnd) MoveWindow(m_hWnd, pos->left, pos->top, pos->right - pos->left, pos->bottom - pos->top, TRUE);
  return S_OK;
}

STDMETHODIMP CControl::GetTypeInfoCount(UINT* n) {
  if (!n) return E_POINTER;
  *n = 0;
  return S_OK;
}

STDMETHODIMP CControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result, EXCEPINFO*,
                              UINT* argErr) {
  // Done before the call, so a failed or throwing call leaves an empty result.
  if (result) VariantInit(result);
  // A control's fault must not unwind into its container.
  try {
    return Call(id, flags, dp, result, argErr);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

STDMETHODIMP CControl::GetSizeMax(ULARGE_INTEGER* p) {
  if (!p) return E_POINTER;
  // Save writes nothing, so the size is 0.
  p->QuadPart = 0;
  return S_OK;
}

// Asks the site for permission, a parent window and a position, then makes the window. A second
// call while the window exists succeeds without doing anything.
HRESULT CControl::Activate() {
  if (m_hWnd) return S_OK;
  if (!m_pSite) return E_UNEXPECTED;
  IOleInPlaceSite* ips = NULL;
  if (FAILED(m_pSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ips)))) return E_NOINTERFACE;
  HRESULT hr = ips->CanInPlaceActivate();
  HWND parent = NULL;
  // The site refuses with S_FALSE, which is a success code, so each step is compared with S_OK;
  // the exit below turns such a refusal into E_FAIL.
  if (hr == S_OK) hr = ips->GetWindow(&parent);
  RECT pos = {}, clip = {};
  if (hr == S_OK) {
    IOleInPlaceFrame* frame = NULL;
    IOleInPlaceUIWindow* doc = NULL;
    OLEINPLACEFRAMEINFO info = {};
    info.cb = sizeof info;
    hr = ips->GetWindowContext(&frame, &doc, &pos, &clip, &info);
    // The frame and document windows are not used, but the site hands them over with a reference
    // each.
    if (frame) frame->Release();
    if (doc) doc->Release();
  }
  if (hr != S_OK) {
    ips->Release();
    return FAILED(hr) ? hr : E_FAIL;
  }
  ips->OnInPlaceActivate();
  m_hWnd = CreateControlWindow(parent, pos);
  if (!m_hWnd) {
    // Pairs with the OnInPlaceActivate above, so the container does not go on believing the
    // control is active.
    ips->OnInPlaceDeactivate();
    ips->Release();
    return E_FAIL;
  }
  // The reference from QueryInterface passes to the member and is released in Deactivate.
  m_pInPlaceSite = ips;
  return S_OK;
}

// May be called repeatedly: Close, InPlaceDeactivate and the destructor all come here, and parts
// already gone are skipped.
void CControl::Deactivate() {
  if (m_hWnd) {
    OnWindowClosing();
    HWND hWnd = m_hWnd;
    // Both members are cleared before the calls that may lead back here, so a nested call finds
    // nothing left to destroy or release. OnWindowClosing runs earlier, while m_hWnd is still
    // valid.
    m_hWnd = NULL;
    DestroyWindow(hWnd);
  }
  if (m_pInPlaceSite) {
    IOleInPlaceSite* ips = m_pInPlaceSite;
    m_pInPlaceSite = NULL;
    ips->OnInPlaceDeactivate();
    ips->Release();
  }
}

// CControl and the factory count themselves. A plain object from an OBJECT_CLASS table is not
// counted on creation here, so it has to call this pair itself to keep the library loaded.
void ModuleAddRef() { InterlockedIncrement(&g_nLive); }
void ModuleRelease() { InterlockedDecrement(&g_nLive); }

HRESULT GetClassObject(const CONTROL_CLASS* classes, size_t count, REFCLSID clsid, REFIID riid, void** ppv) {
  return GetFactory(classes, count, clsid, riid, ppv);
}

HRESULT GetClassObject(const OBJECT_CLASS* classes, size_t count, REFCLSID clsid, REFIID riid, void** ppv) {
  return GetFactory(classes, count, clsid, riid, ppv);
}

HRESULT CanUnloadNow() { return g_nLive == 0 ? S_OK : S_FALSE; }

HRESULT RegisterClasses(const CONTROL_CLASS* classes, size_t count) { return Register(classes, count, true); }
HRESULT RegisterClasses(const OBJECT_CLASS* classes, size_t count) { return Register(classes, count, false); }
HRESULT UnregisterClasses(const CONTROL_CLASS* classes, size_t count) { return Unregister(classes, count); }
HRESULT UnregisterClasses(const OBJECT_CLASS* classes, size_t count) { return Unregister(classes, count); }

}  // namespace olectl
