// Dispatch calls with typed argument lists, and the exceptions they raise.
#include "framework/afxdisp.h"

#include <cstring>
#include <vector>

namespace {

// NULL input and a failed conversion both give an empty BSTR. Length -1 makes the count include
// the terminator: "abc" gives n = 4, so 3 characters are requested and SysAllocStringLen adds room
// for the fourth. The result is NULL when memory runs out, and the caller frees it.
BSTR NarrowToBstr(LPCSTR s) {
  if (!s) return SysAllocString(L"");
  int n = MultiByteToWideChar(CP_ACP, 0, s, -1, NULL, 0);
  if (n <= 0) return SysAllocString(L"");
  BSTR b = SysAllocStringLen(NULL, UINT(n - 1));
  if (b) MultiByteToWideChar(CP_ACP, 0, s, -1, b, n);
  return b;
}

// Converts by the stored BSTR length, not up to a terminator, so n counts no terminator and
// embedded nulls survive in the returned string. NULL and empty BSTRs both give an empty string.
std::string BstrToNarrow(BSTR b) {
  if (!b) return std::string();
  UINT len = SysStringLen(b);
  if (len == 0) return std::string();
  int n = WideCharToMultiByte(CP_ACP, 0, b, int(len), NULL, 0, NULL, NULL);
  if (n <= 0) return std::string();
  std::string out(size_t(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, b, int(len), &out[0], n, NULL, NULL);
  return out;
}

std::string SystemText(HRESULT hr) {
  char buf[512] = "";
  // IGNORE_INSERTS is needed because no insert arguments are passed. System messages usually end
  // in a line break, which the loop below strips; if nothing is left, n is 0 and the hexadecimal
  // code is shown instead.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, DWORD(hr), 0, buf,
                           sizeof buf, NULL);
  while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r' || buf[n - 1] == ' ')) buf[--n] = '\0';
  if (n == 0) wsprintfA(buf, "dispatch call failed (0x%08lX)", static_cast<unsigned long>(hr));
  return buf;
}

// Builds and throws the exception for a failed call. With an exception
// record, the control's own code and texts; else the HRESULT.
[[noreturn]] void ThrowDispatchFailure(HRESULT hr, EXCEPINFO* ei) {
  COleDispatchException* e;
  if (hr == DISP_E_EXCEPTION && ei) {
    // A server may postpone filling the record, so this callback must run before the texts and
    // codes are read.
    if (ei->pfnDeferredFillIn) ei->pfnDeferredFillIn(ei);
    std::string desc = BstrToNarrow(ei->bstrDescription);
    if (desc.empty()) desc = SystemText(ei->scode ? ei->scode : hr);
    e = new COleDispatchException(desc.c_str(), ei->dwHelpContext, ei->wCode);
    e->m_strSource = BstrToNarrow(ei->bstrSource).c_str();
    e->m_strHelpFile = BstrToNarrow(ei->bstrHelpFile).c_str();
    // The most specific code wins: scode, then wCode mapped to an HRESULT, then hr. A wCode of 5
    // with scode 0 becomes 0x80040205.
    e->m_scError = ei->scode ? ei->scode : (ei->wCode ? _com_error::WCodeToHRESULT(ei->wCode) : hr);
  } else {
    e = new COleDispatchException(SystemText(hr).c_str(), 0, 0);
    e->m_scError = hr;
  }
  // The caller of Invoke owns the record's strings, so they are freed once copied, even when hr
  // was not DISP_E_EXCEPTION. SysFreeString ignores NULL fields.
  if (ei) {
    SysFreeString(ei->bstrSource);
    SysFreeString(ei->bstrDescription);
    SysFreeString(ei->bstrHelpFile);
  }
  throw e;
}

// Copies a converted result into the caller's storage for vtRet.
void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
  // pvRet is untyped, so the caller must pass storage that fits vtRet: a BOOL for VT_BOOL, a
  // CString for VT_BSTR, an interface pointer for VT_DISPATCH.
  switch (vtRet) {
    case VT_I2: *static_cast<short*>(pvRet) = result.iVal; break;
    case VT_I4: *static_cast<long*>(pvRet) = result.lVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = result.dblVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_ERROR: *static_cast<SCODE*>(pvRet) = result.scode; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != 0; break;
    case VT_BSTR: *static_cast<CString*>(pvRet) = BstrToNarrow(result.bstrVal).c_str(); break;
    case VT_DISPATCH:  // ownership passes to the caller
      *static_cast<LPDISPATCH*>(pvRet) = result.pdispVal;
      // Marked empty so that the VariantClear in InvokeHelperV does not release the pointer just
      // handed over.
      result.vt = VT_EMPTY;
      break;
    case VT_UNKNOWN:
      *static_cast<LPUNKNOWN*>(pvRet) = result.punkVal;
      result.vt = VT_EMPTY;
      break;
    case VT_VARIANT:
      *static_cast<VARIANT*>(pvRet) = result;
      // The copy is shallow: a string or interface inside now belongs to the caller, who must
      // clear it. The old content of *pvRet is overwritten without being cleared.
      result.vt = VT_EMPTY;
      break;
    default: break;
  }
}

}  // namespace

COleDispatchException::COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
    : m_wCode(wCode), m_strDescription(lpszDescription ? lpszDescription : ""), m_dwHelpContext(nHelpID),
      m_scError(0) {}

BOOL COleDispatchException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
  if (!lpszError || nMaxError == 0) return FALSE;
  // Copies at most nMaxError - 1 characters and always terminates.
  lstrcpynA(lpszError, m_strDescription, int(nMaxError));
  return TRUE;
}

BOOL COleException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  if (!lpszError || nMaxError == 0) return FALSE;
  lstrcpynA(lpszError, SystemText(m_sc).c_str(), int(nMaxError));
  return TRUE;
}

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID) {
  throw new COleDispatchException(lpszDescription, nHelpID, wCode);
}

void AfxThrowOleException(SCODE sc) { throw new COleException(sc); }

namespace {
bool g_containerEnabled = false;
}

BOOL AfxOleInit() {
  // COM is initialised per thread, hence a flag per thread. It is set only on success, so a failed
  // call is tried again next time.
  static thread_local bool s_done = false;
  if (s_done) return TRUE;
  HRESULT hr = OleInitialize(NULL);
  // S_FALSE: already initialised on this thread, which is as good.
  if (FAILED(hr)) return FALSE;
  s_done = true;
  return TRUE;
}

void AfxEnableControlContainer() { g_containerEnabled = true; }
BOOL AfxControlContainerEnabled() { return g_containerEnabled; }

// The copy takes its own reference and therefore always releases it, even when the source only
// borrows its pointer.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE) {
  if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other) {
  if (this != &other) {
    // AddRef comes before the release: if both drivers hold the same object, releasing first could
    // destroy it.
    if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
    ReleaseDispatch();
    m_lpDispatch = other.m_lpDispatch;
    m_bAutoRelease = TRUE;
  }
  return *this;
}

// Takes over the caller's reference without AddRef. With bAutoRelease FALSE the pointer is only
// borrowed and must outlive its use here.
void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease) {
  ReleaseDispatch();
  m_lpDispatch = lpDispatch;
  m_bAutoRelease = bAutoRelease;
}

// The reference, if this driver owned one, passes to the caller; the destructor then has nothing
// to release.
LPDISPATCH COleDispatchDriver::DetachDispatch() {
  LPDISPATCH p = m_lpDispatch;
  m_lpDispatch = NULL;
  return p;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  m_lpDispatch = NULL;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError) {
  ReleaseDispatch();
  LPDISPATCH p = NULL;
  HRESULT hr = CoCreateInstance(clsid, NULL, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&p));
  if (FAILED(hr)) {
    if (pError) pError->m_sc = hr;
    return FALSE;
  }
  AttachDispatch(p, TRUE);
  return TRUE;
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...) {
  va_list args;
  va_start(args, pbParamInfo);
  InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
  va_end(args);
}

// Turns the C argument list into variants as pbParamInfo directs, calls Invoke, copies BOOL
// references back and converts the result to vtRet. Failures leave as a thrown
// COleDispatchException pointer, so each exit must first free what it holds.
void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList) {
  if (!m_lpDispatch) ThrowDispatchFailure(E_POINTER, NULL);
  // One type byte per argument, ended by zero; NULL means no arguments.
  const size_t count = pbParamInfo ? strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
  // rgvarg holds the arguments last first.
  std::vector<VARIANTARG> vars(count);
  // BOOL has four bytes and VARIANT_BOOL two, so BOOL references go through these temporaries. The
  // variants point into this vector, which must not be resized before Invoke returns.
  std::vector<VARIANT_BOOL> boolTemps(count, VARIANT_FALSE);
  std::vector<BOOL*> boolRefs(count, nullptr);
  // Marks the strings made here; interfaces and variants passed in stay with the caller and are
  // not released.
  std::vector<bool> owned(count, false);
  HRESULT bad = S_OK;
  for (size_t i = 0; i < count; ++i) {
    // With three arguments, the first (i = 0) goes to vars[2] and the last to vars[0].
    VARIANTARG& v = vars[count - 1 - i];
    VariantInit(&v);
    const BYTE t = pbParamInfo[i];
    // Bit 0x40 in a type byte stands for VT_BYREF, which does not fit in a byte: 0x40 | VT_I4 is
    // 0x43 and becomes 0x4003.
    v.vt = (t & 0x40) ? VARTYPE(VT_BYREF | (t & ~0x40)) : VARTYPE(t);
    switch (t) {
      // Variadic calls promote short and BYTE to int and float to double, so va_arg must read the
      // promoted type.
      case VT_I2: v.iVal = short(va_arg(argList, int)); break;
      case VT_I4: v.lVal = va_arg(argList, long); break;
      case VT_R4: v.fltVal = float(va_arg(argList, double)); break;
      case VT_R8: v.dblVal = va_arg(argList, double); break;
      case VT_UI1: v.bVal = BYTE(va_arg(argList, int)); break;
      case VT_ERROR: v.scode = va_arg(argList, SCODE); break;
      case VT_BOOL: v.boolVal = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE; break;
      case VT_BSTR:
        v.bstrVal = NarrowToBstr(va_arg(argList, LPCSTR));
        owned[i] = true;
        break;
      case VT_DISPATCH: v.pdispVal = va_arg(argList, LPDISPATCH); break;
      case VT_UNKNOWN: v.punkVal = va_arg(argList, LPUNKNOWN); break;
      case VT_VARIANT: {
        const VARIANT* p = va_arg(argList, const VARIANT*);
        if (p) v = *p;  // passed as it is; the caller keeps ownership
        else v.vt = VT_EMPTY;
        break;
      }
      case 0x40 | VT_I2: v.piVal = va_arg(argList, short*); break;
      case 0x40 | VT_I4: v.plVal = va_arg(argList, long*); break;
      case 0x40 | VT_R8: v.pdblVal = va_arg(argList, double*); break;
      case 0x40 | VT_BSTR: v.pbstrVal = va_arg(argList, BSTR*); break;
      case 0x40 | VT_VARIANT:
        v.pvarVal = va_arg(argList, VARIANT*);
        if (!v.pvarVal) {  // a null reference leaves an optional argument out
          v.vt = VT_ERROR;
          v.scode = DISP_E_PARAMNOTFOUND;
        }
        break;
      case 0x40 | VT_BOOL: {
        BOOL* p = va_arg(argList, BOOL*);
        boolRefs[i] = p;
        if (p) boolTemps[i] = *p ? VARIANT_TRUE : VARIANT_FALSE;
        v.pboolVal = p ? &boolTemps[i] : NULL;
        break;
      }
      default:
        v.vt = VT_EMPTY;
        bad = DISP_E_BADVARTYPE;
    }
  }
  auto freeArgs = [&] {
    for (size_t i = 0; i < count; ++i)
      if (owned[i]) SysFreeString(vars[count - 1 - i].bstrVal);
  };
  if (FAILED(bad)) {
    freeArgs();
    ThrowDispatchFailure(bad, NULL);
  }

  DISPPARAMS dp = {count ? vars.data() : NULL, NULL, UINT(count), 0};
  DISPID putId = DISPID_PROPERTYPUT;
  // A property put must name its new value with DISPID_PROPERTYPUT. The one named argument is
  // rgvarg[0], the last one passed.
  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    dp.cNamedArgs = 1;
    dp.rgdispidNamedArgs = &putId;
  }
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO ei;
  ZeroMemory(&ei, sizeof ei);
  UINT argErr = 0;
  HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &dp, &result, &ei, &argErr);
  // Runs before the failure check, so references are written back even when the call failed. An
  // untouched value returns normalised: 5 comes back as 1.
  for (size_t i = 0; i < count; ++i)
    if (boolRefs[i]) *boolRefs[i] = boolTemps[i] != VARIANT_FALSE;
  freeArgs();
  if (FAILED(hr)) {
    VariantClear(&result);
    ThrowDispatchFailure(hr, &ei);
  }
  if (vtRet != VT_EMPTY && pvRet) {
    // VT_VARIANT takes the result as it came; other types are converted in place only when they
    // differ.
    if (vtRet != VT_VARIANT && result.vt != vtRet) {
      HRESULT chr = VariantChangeType(&result, &result, 0, vtRet);
      if (FAILED(chr)) {
        VariantClear(&result);
        ThrowDispatchFailure(chr, NULL);
      }
    }
    StoreResult(result, vtRet, pvRet);
  }
  // Frees a result nobody asked for or whose content was copied; one handed over is already
  // VT_EMPTY.
  VariantClear(&result);
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...) {
  va_list args;
  va_start(args, vtProp);
  SetPropertyV(dwDispID, vtProp, args);
  va_end(args);
}

void COleDispatchDriver::SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList) {
  const BYTE info[2] = {BYTE(vtProp), 0};
  // Objects are assigned by reference, plain values by value.
  const WORD flags = (vtProp == VT_DISPATCH || vtProp == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
  InvokeHelperV(dwDispID, flags, VT_EMPTY, NULL, info, argList);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL);
}

namespace afx_detail {

EventArg::~EventArg() {
  // Copies the BOOL back into the event's by-reference argument, so this object must be destroyed
  // only after the handler has run. Any nonzero value becomes VARIANT_TRUE.
  if (writeBackBool && src && src->pboolVal) *src->pboolVal = boolTemp ? VARIANT_TRUE : VARIANT_FALSE;
  VariantClear(&conv);
}

bool EventArg::Convert(VARTYPE vt) {
  // conv may hold an earlier conversion; the event's own argument stays unchanged.
  VariantClear(&conv);
  return SUCCEEDED(VariantChangeType(&conv, src, 0, vt));
}

bool EventArgOf<LPCSTR>::Get(EventArg& a, LPCSTR& out) {
  if (!a.Convert(VT_BSTR)) return false;
  // The pointer handed out refers to a.text and is valid only while a lives and is not converted
  // again.
  a.text = BstrToNarrow(a.conv.bstrVal);
  out = a.text.c_str();
  return true;
}

}  // namespace afx_detail
