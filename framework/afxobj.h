// CObject with runtime classes: each class that declares itself dynamic
// carries a CRuntimeClass record with its name, size and base, so that code
// can test an object's kind (IsKindOf), compare class names on a live
// object, and create objects by class (CreateObject). Also the exception
// classes that the library throws by pointer, with the TRY/CATCH macros.
#pragma once

#include <cstddef>

#include "framework/afxport.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  CRuntimeClass* m_pBaseClass;
  CRuntimeClass* m_pNextClass;  // list of every registered class

  // A new object of this class, or NULL when the class is not creatable.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  // The registered class of that name, or NULL.
  static CRuntimeClass* FromName(LPCSTR lpszClassName);
};

// Adds a class to the list that FromName searches (one static per class).
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject {
 public:
  virtual ~CObject() {}
  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;
  virtual void AssertValid() const {}

  static CRuntimeClass classCObject;

 protected:
  CObject() {}

 private:
  CObject(const CObject&) = delete;
  void operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)            \
 public:                                       \
  static CRuntimeClass class##class_name;      \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                            \
  CRuntimeClass class_name::class##class_name = {#class_name, (int)sizeof(class_name), 0xFFFF,       \
                                                 pfnNew, RUNTIME_CLASS(base_class_name), NULL};     \
  static AFX_CLASSINIT _init_##class_name(&class_name::class##class_name);                         \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)           \
  CObject* class_name::CreateObject() { return new class_name; } \
  AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// Exceptions are thrown as pointers to heap objects and freed with Delete()
// by whoever handles them (CATCH does it at the end of its block).
class CException : public CObject {
  DECLARE_DYNAMIC(CException)
 public:
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  // A short description of the failure, bounded by nMaxError.
  virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL);
  void Delete();

 protected:
  BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
  DECLARE_DYNAMIC(CMemoryException)
 public:
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;
};

class CResourceException : public CException {
  DECLARE_DYNAMIC(CResourceException)
 public:
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;
};

class CNotSupportedException : public CException {
  DECLARE_DYNAMIC(CNotSupportedException)
 public:
  BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = NULL) override;
};

class CUserException : public CException {
  DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowUserException();

// Frees a caught exception when the CATCH block ends, unless it is thrown on.
class AfxExceptionLink {
 public:
  explicit AfxExceptionLink(CException* e) : m_e(e) {}
  ~AfxExceptionLink() {
    if (m_e) m_e->Delete();
  }
  void Release() { m_e = NULL; }

 private:
  CException* m_e;
};

#define TRY try {
#define CATCH(class_name, e) \
  }                          \
  catch (class_name * e) {   \
    AfxExceptionLink _afxExceptionLink(e);
#define AND_CATCH(class_name, e) CATCH(class_name, e)
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) CATCH(CException, e)
#define END_CATCH }
#define END_CATCH_ALL }
#define THROW(e) throw e
#define THROW_LAST()                \
  do {                              \
    _afxExceptionLink.Release();    \
    throw;                          \
  } while (0)
