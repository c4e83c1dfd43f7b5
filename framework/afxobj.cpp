/*
 * Links run-time class records into a searchable list and gives the pointer-thrown exceptions
 * their texts. Static AFX_CLASSINIT objects push each record onto the list, and FromName walks it
 * under the same lock. Kind tests follow the base pointers instead and take no lock. A handler
 * reads an exception's text first and calls Delete last.
 */
#include "framework/afxobj.h"

#include <cstring>
#include <mutex>

namespace {
CRuntimeClass* g_pFirstClass = NULL;
// A function-local static is built on first use, so registrations run by static constructors in
// other source files find the lock ready.
std::mutex& ClassListLock() {
  static std::mutex lock;
  return lock;
}

// strncpy does not terminate a cut text, so the last byte is set by hand: size 4 turns "out of
// memory" into "out".
BOOL CopyMessage(LPSTR out, UINT size, const char* text) {
  if (!out || size == 0) return FALSE;
  std::strncpy(out, text, size - 1);
  out[size - 1] = 0;
  return TRUE;
}
}  // namespace

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL, NULL};

CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : NULL; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* p = this; p; p = p->m_pBaseClass) {
    // Classes compiled into another module have their own records: the
    // name identifies them there.
    if (p == pBaseClass || (pBaseClass && std::strcmp(p->m_lpszClassName, pBaseClass->m_lpszClassName) == 0))
      return TRUE;
  }
  // A null pBaseClass matches nothing and ends here.
  return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName) {
  if (!lpszClassName) return NULL;
  std::lock_guard<std::mutex> guard(ClassListLock());
  for (CRuntimeClass* p = g_pFirstClass; p; p = p->m_pNextClass) {
    if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
  }
  // CObject has no AFX_CLASSINIT, so the list never holds it.
  return std::strcmp(lpszClassName, "CObject") == 0 ? &CObject::classCObject : NULL;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
  std::lock_guard<std::mutex> guard(ClassListLock());
  pNewClass->m_pNextClass = g_pFirstClass;
  g_pFirstClass = pNewClass;
}

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  // Empties the caller's buffer; FALSE then says there is no text. CUserException inherits this.
  CopyMessage(lpszError, nMaxError, "");
  return FALSE;
}
BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage(lpszError, nMaxError, "out of memory");
}
BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage(lpszError, nMaxError, "a resource could not be loaded or created");
}
BOOL CNotSupportedException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) {
  if (pnHelpContext) *pnHelpContext = 0;
  return CopyMessage(lpszError, nMaxError, "operation not supported");
}

void CException::Delete() {
  // With m_bAutoDelete FALSE the object stays with its owner.
  if (m_bAutoDelete) delete this;
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowUserException() { throw new CUserException; }
