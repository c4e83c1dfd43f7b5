// Resources of any type read from the resource module: the bytes of a
// custom resource, bounded by its recorded size.
#pragma once

#include "framework/afxport.h"

// The resource (lpszName, lpszType) of the resource module, or of the
// program when the resource module lacks it. TRUE with its read-only bytes
// (valid while the module stays loaded) and their count; FALSE (NULL, 0)
// when there is none.
BOOL AfxLoadResourceData(LPCSTR lpszName, LPCSTR lpszType, const BYTE** ppData, DWORD* pnSize);
// The same from one module, in the language given (LANG_NEUTRAL finds the
// neutral resource, as the system's own lookup does).
BOOL AfxLoadResourceData(HINSTANCE hInst, LPCSTR lpszName, LPCSTR lpszType, WORD wLanguage, const BYTE** ppData,
                         DWORD* pnSize);
