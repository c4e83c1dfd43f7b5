// The named collection classes: arrays of DWORD, UINT, WORD, BYTE, pointers
// and strings, pointer and string lists, and the common maps.
#pragma once

#include "framework/afxtempl.h"

// Gives plain names to the template collections for common element types. The first template
// argument is the stored type and the second the type passed in, so the string classes hold
// CString but take LPCSTR. The arrays and maps add nothing, while the lists add a constructor for
// the block size.
class CDWordArray : public CArray<DWORD, DWORD> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CWordArray : public CArray<WORD, WORD> {};
class CByteArray : public CArray<BYTE, BYTE> {};
class CPtrArray : public CArray<void*, void*> {};
class CObArray : public CArray<CObject*, CObject*> {};
class CStringArray : public CArray<CString, LPCSTR> {};

class CPtrList : public CList<void*, void*> {
 public:
  // A base's constructors are not inherited, hence this one; explicit keeps an integer from
  // turning silently into a list.
  explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};
class CObList : public CList<CObject*, CObject*> {
 public:
  explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};
class CStringList : public CList<CString, LPCSTR> {
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, LPCSTR>(nBlockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {};
class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {};
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {};
class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {};
class CMapStringToOb : public CMap<CString, LPCSTR, CObject*, CObject*> {};
