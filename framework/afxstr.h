// CString: a growable byte string in the ANSI code page (936 here). Members
// that search, trim or change case step over double-byte characters whole,
// so a trail byte is never taken for an ASCII letter or separator.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "framework/afxport.h"

#if defined(__MINGW_PRINTF_FORMAT)
#define AFX_PRINTF_FORMAT(f, a) __attribute__((format(__MINGW_PRINTF_FORMAT, f, a)))
#elif defined(__GNUC__)
#define AFX_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define AFX_PRINTF_FORMAT(f, a)
#endif

#ifdef _WIN32
typedef wchar_t* AFX_BSTR;
#endif

class CString {
 public:
  CString();
  CString(const CString& stringSrc);
  CString(CString&& stringSrc) noexcept;
  // A pointer below 0x10000 is a string resource id (loaded from the
  // resource module in the Windows build), as the class library allows.
  CString(LPCSTR lpsz);
  CString(LPCSTR lpch, int nLength);
  CString(const unsigned char* psz);
  CString(char ch, int nRepeat = 1);
  ~CString();

  int GetLength() const { return m_nDataLength; }
  BOOL IsEmpty() const { return m_nDataLength == 0; }
  void Empty();
  char GetAt(int nIndex) const { return m_pchData[nIndex]; }
  char operator[](int nIndex) const { return m_pchData[nIndex]; }
  void SetAt(int nIndex, char ch);
  operator LPCSTR() const { return m_pchData; }

  const CString& operator=(const CString& stringSrc);
  const CString& operator=(CString&& stringSrc) noexcept;
  const CString& operator=(LPCSTR lpsz);
  const CString& operator=(const unsigned char* psz);
  const CString& operator=(char ch);
  const CString& operator+=(const CString& string);
  const CString& operator+=(LPCSTR lpsz);
  const CString& operator+=(char ch);

  friend CString operator+(const CString& string1, const CString& string2);
  friend CString operator+(const CString& string, LPCSTR lpsz);
  friend CString operator+(LPCSTR lpsz, const CString& string);
  friend CString operator+(const CString& string, char ch);
  friend CString operator+(char ch, const CString& string);

  // Byte order comparison (as strcmp); CompareNoCase folds ASCII letters of
  // single-byte characters only.
  int Compare(LPCSTR lpsz) const;
  int CompareNoCase(LPCSTR lpsz) const;
  int Collate(LPCSTR lpsz) const;

  // Extraction; counts and positions are clamped to the string.
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCSTR lpszCharSet) const;
  CString SpanExcluding(LPCSTR lpszCharSet) const;

  void MakeUpper();
  void MakeLower();
  void MakeReverse();

  int Replace(char chOld, char chNew);
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
  int Remove(char chRemove);
  int Insert(int nIndex, char ch);
  int Insert(int nIndex, LPCSTR pstr);
  int Delete(int nIndex, int nCount = 1);

  void TrimRight();
  void TrimRight(char chTarget);
  void TrimRight(LPCSTR lpszTargets);
  void TrimLeft();
  void TrimLeft(char chTarget);
  void TrimLeft(LPCSTR lpszTargets);

  // Searches answer a byte index, or -1. Matches start on a character.
  int Find(char ch) const;
  int Find(char ch, int nStart) const;
  int Find(LPCSTR lpszSub) const;
  int Find(LPCSTR lpszSub, int nStart) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;

  void Format(LPCSTR lpszFormat, ...) AFX_PRINTF_FORMAT(2, 3);
  void FormatV(LPCSTR lpszFormat, va_list argList);

  // Writable access: GetBuffer gives room for at least nMinBufLength bytes
  // plus the terminator; ReleaseBuffer(-1) takes the length up to the first
  // NUL (never beyond the buffer), ReleaseBuffer(n) keeps n bytes.
  LPSTR GetBuffer(int nMinBufLength);
  void ReleaseBuffer(int nNewLength = -1);
  LPSTR GetBufferSetLength(int nNewLength);
  void FreeExtra();
  LPSTR LockBuffer() { return GetBuffer(0); }
  void UnlockBuffer() {}

#ifdef _WIN32
  // The string resource nID from the resource module; FALSE (and an empty
  // string) when there is none.
  BOOL LoadString(UINT nID);
  // A new system string (BSTR) holding this text in UTF-16; the caller frees it.
  AFX_BSTR AllocSysString() const;
  AFX_BSTR SetSysString(AFX_BSTR* pbstr) const;
#endif

 private:
  void Assign(const char* p, int n);
  void Append(const char* p, int n);
  void Reserve(int n, bool keep);
  void SetLength(int n);
  // Byte offsets at which characters start are found by walking from the start.
  int NextChar(int i) const;

  char* m_pchData;
  int m_nDataLength;
  int m_nAllocLength;
};

bool operator==(const CString& s1, const CString& s2);
bool operator==(const CString& s1, LPCSTR s2);
bool operator==(LPCSTR s1, const CString& s2);
bool operator!=(const CString& s1, const CString& s2);
bool operator!=(const CString& s1, LPCSTR s2);
bool operator!=(LPCSTR s1, const CString& s2);
bool operator<(const CString& s1, const CString& s2);
bool operator<(const CString& s1, LPCSTR s2);
bool operator<(LPCSTR s1, const CString& s2);
bool operator>(const CString& s1, const CString& s2);
bool operator>(const CString& s1, LPCSTR s2);
bool operator>(LPCSTR s1, const CString& s2);
bool operator<=(const CString& s1, const CString& s2);
bool operator<=(const CString& s1, LPCSTR s2);
bool operator<=(LPCSTR s1, const CString& s2);
bool operator>=(const CString& s1, const CString& s2);
bool operator>=(const CString& s1, LPCSTR s2);
bool operator>=(LPCSTR s1, const CString& s2);
