/*
 * Hosts the advert control and wraps its dispatch methods in typed calls. Init must succeed before
 * the control is used for adverts: it runs the handshake and only then passes on the owner window
 * and the value. For an advert message, ShowAdvert has ParseAdRecord build a record from the body,
 * passes it with the main window's handle to ShowAdvertRecord, and frees it afterwards.
 */
#include "platform/ui/QMAdCtrl.h"

#include <memory>

#include "base/LogFile.h"
#include "platform/services/QMModuleVersion.h"
#include "platform/services/QMResource.h"
#include "platform/services/QMUtil.h"
#include "platform/ui/PlatformControls.h"

IMPLEMENT_DYNCREATE(CQMAdCtrl, CWnd)

CQMAdCtrl::CQMAdCtrl() : m_bPageVersion(0), m_dwReserved(0) {
  CQMModuleVersion version;
  // The version is compared only once it has been loaded; a library whose version cannot be read
  // counts as too old.
  m_bPageVersion = version.LoadFromPortal(ADCTRL_FILE_NAME, NULL) && version.IsNotOlderThan(ADCTRL_PAGE_VERSION);
}

const CLSID& CQMAdCtrl::GetClsid() { return CLSID_QMAdCtrl; }

BOOL CQMAdCtrl::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

int CQMAdCtrl::Init(CWnd* pOwner, long value) {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  const uint32_t date = AdHandshakeDate(now.wYear, now.wMonth, now.wDay);
  try {
    // The date goes over before the question because the answer depends on both. The same local
    // value is used for the expected answer, so a change of day in between does no harm.
    Method7(long(date));
    const uint32_t tick = ::GetTickCount();
    // Both sides are compared as unsigned 32-bit numbers, since an answer with its top bit set
    // comes back as a negative long.
    if (uint32_t(Method8(long(tick))) != AdHandshakeAnswer(tick, date)) {
      g_LogFile.Log("【CQMAdCtrl::Init】the advert control did not answer the handshake");
      return 0;
    }
  } catch (COleDispatchException* e) {
    g_LogFile.Log("【CQMAdCtrl::Init】the advert control refused the handshake (0x%08lX)",
                  static_cast<unsigned long>(e->m_scError));
    // A framework exception caught by pointer is freed through its own Delete.
    e->Delete();
    return 0;
  }
  // From here on a dispatch exception is no longer caught and reaches the caller.
  Method5(long(reinterpret_cast<LONG_PTR>(pOwner ? pOwner->GetSafeHwnd() : NULL)));
  Method3(value);
  return 1;
}

void CQMAdCtrl::Method3(long value) {
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ADCTRL_METHOD3, DISPATCH_METHOD, VT_EMPTY, NULL, params, value);
}

void CQMAdCtrl::Method5(long window) {
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ADCTRL_METHOD5, DISPATCH_METHOD, VT_EMPTY, NULL, params, window);
}

void CQMAdCtrl::Method7(long value) {
  static const BYTE params[] = VTS_I4;
  InvokeHelper(ADCTRL_METHOD7, DISPATCH_METHOD, VT_EMPTY, NULL, params, value);
}

long CQMAdCtrl::Method8(long question) {
  static const BYTE params[] = VTS_I4;
  long result = 0;
  InvokeHelper(ADCTRL_METHOD8, DISPATCH_METHOD, VT_I4, &result, params, question);
  return result;
}

void CQMAdCtrl::ShowAd(long number, LPCTSTR address, LPCTSTR address2, LPCTSTR text, long a, long b) {
  // InvokeHelper takes a variable argument list and reads it by this string, so the types must
  // match the arguments in number and order. The compiler does not check this.
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4;
  InvokeHelper(ADCTRL_SHOW_AD, DISPATCH_METHOD, VT_EMPTY, NULL, params, number, address, address2, text, a, b);
}

void CQMAdCtrl::Method10(long number, const char* address, long a, long b, long ms) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ADCTRL_METHOD10, DISPATCH_METHOD, VT_EMPTY, NULL, params, number, address, a, b, ms);
}

void CQMAdCtrl::Method11(long number, const char* address, long a, long window, long x, long y, long ms, long flag) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ADCTRL_METHOD11, DISPATCH_METHOD, VT_EMPTY, NULL, params, number, address, a, window, x, y, ms, flag);
}

void CQMAdCtrl::Method12(long number, const char* address, long x, long y, long a, long ms, long flag) {
  static const BYTE params[] = VTS_I4 VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4;
  InvokeHelper(ADCTRL_METHOD12, DISPATCH_METHOD, VT_EMPTY, NULL, params, number, address, x, y, a, ms, flag);
}

AD_RECORD* ParseAdRecord(const CQMMessage* message, LPCSTR text1, LPCSTR text2, LPCSTR fallback) {
  if (!message || message->IsEmpty()) return NULL;
  const CString shared = GetSharePath();
  // The shared path is kept in a named local so that it outlives the sources that refer to it
  // during the parse.
  const AD_SOURCES sources = {shared, [](const char* path) { return FileExists(path); }};
  return ParseAdRecordBody(message->Body(), message->BodySize(), text1, text2, fallback, sources);
}

void ShowAdvert(const CQMMessage* message, LPCSTR text1, LPCSTR text2, CQMAdCtrl* control) {
  if (!control) return;
  // The owning pointer frees the record on each way out, including a dispatch exception thrown
  // while the advert is being shown.
  std::unique_ptr<AD_RECORD> record(ParseAdRecord(message, text1, text2, NULL));
  if (!record) return;
  CWnd* main = AfxGetMainWnd();
  ShowAdvertRecord(*record, long(reinterpret_cast<LONG_PTR>(main ? main->GetSafeHwnd() : NULL)), *control);
}
