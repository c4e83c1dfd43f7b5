// What the platform's controls share: an in-process windowed control that a
// container creates, activates in place in a window of its own, calls
// through a dispatch interface without a type library and closes; the
// argument readers of its dispatch calls; a window class whose messages go
// to an object; and the library's glue (class factory, registration,
// unloading).
#pragma once

#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <string>

namespace olectl {

// The module of the library that serves the controls (set by DllMain).
extern HMODULE g_hModule;

// Argument i of a dispatch call, counted from the first, converted to vt
// (out is cleared by the caller with VariantClear).
HRESULT Arg(DISPPARAMS* dp, UINT i, VARTYPE vt, VARIANT* out, UINT* argErr);
// Argument i as a 32-bit integer, a 16-bit one, a Boolean or a text in the
// program's code page.
HRESULT ArgI4(DISPPARAMS* dp, UINT i, long* out, UINT* argErr);
HRESULT ArgI2(DISPPARAMS* dp, UINT i, short* out, UINT* argErr);
HRESULT ArgBool(DISPPARAMS* dp, UINT i, bool* out, UINT* argErr);
HRESULT ArgText(DISPPARAMS* dp, UINT i, std::string* out, UINT* argErr);
// Argument i as a reference of type vt (VT_I2, VT_I4): its pointer, which
// may be null.
HRESULT ArgRef(DISPPARAMS* dp, UINT i, VARTYPE vt, void** out, UINT* argErr);
// Exactly n arguments, no named ones but the property put's.
HRESULT ArgCount(DISPPARAMS* dp, UINT n);

// Results.
void ResultI4(VARIANT* result, long value);
void ResultBool(VARIANT* result, bool value);
void ResultText(VARIANT* result, const std::string& text);

// Texts in the program's code page and as BSTRs (the caller frees).
std::string Narrow(const wchar_t* text, size_t length);
BSTR WideOf(const std::string& text);

// An object that receives a window's messages.
class CWindowTarget {
public:
  virtual ~CWindowTarget() {}
  virtual LRESULT WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};

// Registers a window class of this library whose windows hand their
// messages to the target given at creation (the window's user data).
bool RegisterTargetClass(const char* name, UINT style, HBRUSH background);
HWND CreateTargetWindow(DWORD exStyle, const char* className, const char* title, DWORD style, const RECT& rect,
                        HWND parent, CWindowTarget* target);

// A windowed control. The base answers the container's interfaces; a
// control makes its window and answers its dispatch calls.
class CControl : public IOleObject, public IOleInPlaceObject, public IDispatch, public IPersistStreamInit {
public:
  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** pp) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override;
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override;
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* p) override;
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExtent(DWORD, SIZEL* s) override;
  STDMETHODIMP GetExtent(DWORD, SIZEL* s) override;
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  STDMETHODIMP Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* p) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }
  // IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND* p) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override;
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  STDMETHODIMP SetObjectRects(LPCRECT pos, LPCRECT) override;
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }
  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* n) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* dp, VARIANT* result, EXCEPINFO* ei,
                      UINT* argErr) override;
  // IPersistStreamInit
  STDMETHODIMP GetClassID(CLSID* p) override { return GetUserClassID(p); }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  STDMETHODIMP Load(LPSTREAM) override { return S_OK; }
  STDMETHODIMP Save(LPSTREAM, BOOL) override { return S_OK; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* p) override;
  STDMETHODIMP InitNew() override { return S_OK; }

protected:
  explicit CControl(REFCLSID clsid);
  virtual ~CControl();

  // Makes the control's window, a child of parent at pos; NULL on failure.
  virtual HWND CreateControlWindow(HWND parent, const RECT& pos) = 0;
  // One dispatch call. A call may come from any thread; the base holds no
  // lock around it.
  virtual HRESULT Call(DISPID id, WORD flags, DISPPARAMS* dp, VARIANT* result, UINT* argErr) = 0;
  // The window is about to go (the control is deactivated or closed).
  virtual void OnWindowClosing() {}

  HWND m_hWnd;

private:
  HRESULT Activate();
  void Deactivate();

  CLSID m_clsid;
  LONG m_cRef;
  IOleClientSite* m_pSite;
  IOleInPlaceSite* m_pInPlaceSite;
  SIZEL m_extent;
};

// One class the library serves.
struct CONTROL_CLASS {
  const CLSID* clsid;
  const char* description;
  CControl* (*create)();
};

// One plain in-process object (no window, no container) the library
// serves; create answers it with one reference, or NULL.
struct OBJECT_CLASS {
  const CLSID* clsid;
  const char* description;
  IUnknown* (*create)();
};

// The library's exports, over its table of classes.
HRESULT GetClassObject(const CONTROL_CLASS* classes, size_t count, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT GetClassObject(const OBJECT_CLASS* classes, size_t count, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT CanUnloadNow();
HRESULT RegisterClasses(const CONTROL_CLASS* classes, size_t count);
HRESULT RegisterClasses(const OBJECT_CLASS* classes, size_t count);
HRESULT UnregisterClasses(const CONTROL_CLASS* classes, size_t count);
HRESULT UnregisterClasses(const OBJECT_CLASS* classes, size_t count);
// A live object of the library (or a server lock) keeps it loaded.
void ModuleAddRef();
void ModuleRelease();

// The IDispatch of a dual interface that its callers reach through the
// vtable only: no type information, no names, no dispatch calls.
template <class DUAL>
class CVtableOnly : public DUAL {
public:
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

}  // namespace olectl

// The library's DllMain and its four COM exports over its table of classes.
#define OLECTL_SERVER_EXPORTS(table, count)                                                            \
  extern "C" BOOL WINAPI DllMain(HINSTANCE inst, DWORD reason, LPVOID) {                              \
    if (reason == DLL_PROCESS_ATTACH) {                                                                \
      olectl::g_hModule = inst;                                                                        \
      DisableThreadLibraryCalls(inst);                                                                 \
    }                                                                                                  \
    return TRUE;                                                                                       \
  }                                                                                                    \
  extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {              \
    return olectl::GetClassObject(table, count, clsid, riid, ppv);                                     \
  }                                                                                                    \
  extern "C" HRESULT WINAPI DllCanUnloadNow() { return olectl::CanUnloadNow(); }                       \
  extern "C" HRESULT WINAPI DllRegisterServer() { return olectl::RegisterClasses(table, count); }      \
  extern "C" HRESULT WINAPI DllUnregisterServer() { return olectl::UnregisterClasses(table, count); }
