/*
 * Implements a byte string that owns one malloc block and walks its text from the front, because a
 * GBK trail byte cannot be recognised from the middle. Copying assignments and += go through
 * Assign and Append, which get room from Reserve and then set length and terminator with
 * SetLength. An allocation length of 0 means that the data pointer is the shared g_empty, which
 * must be neither freed nor written. Text replacement, Insert and FormatV build a second string
 * and move it over this one, so arguments that point into the old text stay readable until the
 * end.
 */
#include "framework/afxstr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/GbkText.h"

namespace {
char g_empty[1] = {0};

// Length of the character that starts at p (1 or 2; a lead byte before the
// terminator counts as one).
int CharLen(const char* p) { return static_cast<int>(GbkCharSize(p)); }

// True when the character at p (of length n) is in the set, which may hold
// double-byte characters too.
bool InSet(const char* p, int n, const char* set) {
  // Stepping through the set by whole characters keeps the trail byte of a double-byte member from
  // matching a single byte in the text.
  for (const char* q = set; *q;) {
    int m = CharLen(q);
    if (m == n && std::memcmp(p, q, n) == 0) return true;
    q += m;
  }
  return false;
}
}  // namespace

CString::CString() : m_pchData(g_empty), m_nDataLength(0), m_nAllocLength(0) {}
// Delegating to the default constructor comes first because Assign and Reserve read the old
// pointer and lengths.
CString::CString(const CString& s) : CString() { Assign(s.m_pchData, s.m_nDataLength); }
// Takes the block over without copying; the source goes back to the shared empty string, so its
// destructor frees nothing.
CString::CString(CString&& s) noexcept
    : m_pchData(s.m_pchData), m_nDataLength(s.m_nDataLength), m_nAllocLength(s.m_nAllocLength) {
  s.m_pchData = g_empty;
  s.m_nDataLength = s.m_nAllocLength = 0;
}
CString::CString(LPCSTR lpsz) : CString() { *this = lpsz; }
CString::CString(LPCSTR lpch, int nLength) : CString() {
  if (lpch && nLength > 0) Assign(lpch, nLength);
}
CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}
CString::CString(char ch, int nRepeat) : CString() {
  if (nRepeat > 0) {
    Reserve(nRepeat, false);
    std::memset(m_pchData, ch, nRepeat);
    SetLength(nRepeat);
  }
}
CString::~CString() {
  if (m_nAllocLength) std::free(m_pchData);
}

// Makes room for n bytes plus a terminator, which m_nAllocLength does not count. Growth is by at
// least half: with 100 allocated, a request for 101 gives 150 and a block of 151 bytes. With keep
// false the old text is dropped, but only when a new block is really made.
void CString::Reserve(int n, bool keep) {
  if (n <= m_nAllocLength) return;
  int grow = std::max(n, m_nAllocLength + m_nAllocLength / 2);
  char* p = static_cast<char*>(std::malloc(static_cast<size_t>(grow) + 1));
  if (!p) throw std::bad_alloc();
  if (keep) std::memcpy(p, m_pchData, static_cast<size_t>(m_nDataLength) + 1);
  else p[0] = 0;
  if (m_nAllocLength) std::free(m_pchData);
  m_pchData = p;
  m_nAllocLength = grow;
  if (!keep) m_nDataLength = 0;
}

// Sets length and terminator together; the caller must have reserved n bytes before.
void CString::SetLength(int n) {
  if (m_nAllocLength == 0) return;  // the shared empty string stays as it is
  m_nDataLength = n;
  m_pchData[n] = 0;
}

void CString::Assign(const char* p, int n) {
  if (n <= 0) {
    SetLength(0);
    return;
  }
  // The source overlaps the target here, which memcpy does not allow. No room is needed, since a
  // part of the text fits where the whole was: assigning "abcdef" from its own offset 2 moves
  // "cdef" to the front and sets length 4.
  if (p >= m_pchData && p < m_pchData + m_nDataLength + 1) {  // a part of itself
    std::memmove(m_pchData, p, n);
    SetLength(n);
    return;
  }
  Reserve(n, false);
  std::memcpy(m_pchData, p, n);
  SetLength(n);
}

void CString::Append(const char* p, int n) {
  if (n <= 0) return;
  // Reserve may free the block that p points into, so the part is copied out first. The inner call
  // sees a foreign pointer and goes straight on, which makes s += s work.
  if (p >= m_pchData && p < m_pchData + m_nDataLength + 1) {
    CString copy(p, n);
    Append(copy.m_pchData, n);
    return;
  }
  Reserve(m_nDataLength + n, true);
  std::memcpy(m_pchData + m_nDataLength, p, n);
  SetLength(m_nDataLength + n);
}

int CString::NextChar(int i) const { return i + CharLen(m_pchData + i); }

// Gives the block back, whereas assigning an empty text keeps it for reuse.
void CString::Empty() {
  if (m_nAllocLength) std::free(m_pchData);
  m_pchData = g_empty;
  m_nDataLength = m_nAllocLength = 0;
}

// Indexes outside the text are ignored, so the terminator and the shared empty string cannot be
// overwritten.
void CString::SetAt(int nIndex, char ch) {
  if (nIndex >= 0 && nIndex < m_nDataLength) m_pchData[nIndex] = ch;
}

const CString& CString::operator=(const CString& s) {
  if (this != &s) Assign(s.m_pchData, s.m_nDataLength);
  return *this;
}
const CString& CString::operator=(CString&& s) noexcept {
  if (this != &s) {
    if (m_nAllocLength) std::free(m_pchData);
    m_pchData = s.m_pchData;
    m_nDataLength = s.m_nDataLength;
    m_nAllocLength = s.m_nAllocLength;
    s.m_pchData = g_empty;
    s.m_nDataLength = s.m_nAllocLength = 0;
  }
  return *this;
}
const CString& CString::operator=(LPCSTR lpsz) {
  if (lpsz == nullptr) {
    SetLength(0);
  } else if (reinterpret_cast<uintptr_t>(lpsz) < 0x10000) {
    // The value is a number and not an address, so it must not reach strlen. Without _WIN32 the
    // string simply stays empty.
    SetLength(0);
#ifdef _WIN32
    LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(lpsz)));
#endif
  } else {
    Assign(lpsz, static_cast<int>(std::strlen(lpsz)));
  }
  return *this;
}
const CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }
const CString& CString::operator=(char ch) {
  Assign(&ch, 1);
  return *this;
}
const CString& CString::operator+=(const CString& s) {
  Append(s.m_pchData, s.m_nDataLength);
  return *this;
}
const CString& CString::operator+=(LPCSTR lpsz) {
  if (lpsz) Append(lpsz, static_cast<int>(std::strlen(lpsz)));
  return *this;
}
const CString& CString::operator+=(char ch) {
  Append(&ch, 1);
  return *this;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, LPCSTR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(LPCSTR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, char ch) {
  CString r(a);
  r += ch;
  return r;
}
CString operator+(char ch, const CString& b) {
  CString r(ch);
  r += b;
  return r;
}

// NULL compares as an empty text. The comparison ends at the first NUL, so bytes behind an
// embedded one do not count.
int CString::Compare(LPCSTR lpsz) const { return std::strcmp(m_pchData, lpsz ? lpsz : ""); }

int CString::CompareNoCase(LPCSTR lpsz) const { return GbkCompareNoCase(m_pchData, lpsz ? lpsz : ""); }

int CString::Collate(LPCSTR lpsz) const { return Compare(lpsz); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, m_nDataLength); }
// Positions are bytes, so a cut can fall inside a double-byte character. The count is limited by
// subtraction, which cannot overflow: with length 5, Mid(3, 10) takes min(10, 2) = 2 bytes.
CString CString::Mid(int nFirst, int nCount) const {
  nFirst = std::max(nFirst, 0);
  nCount = std::max(nCount, 0);
  if (nFirst >= m_nDataLength) return CString();
  nCount = std::min(nCount, m_nDataLength - nFirst);
  return CString(m_pchData + nFirst, nCount);
}
CString CString::Left(int nCount) const { return Mid(0, nCount); }
CString CString::Right(int nCount) const {
  nCount = std::min(std::max(nCount, 0), m_nDataLength);
  return CString(m_pchData + m_nDataLength - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR set) const {
  int i = 0;
  while (i < m_nDataLength && InSet(m_pchData + i, CharLen(m_pchData + i), set ? set : "")) i = NextChar(i);
  return Left(i);
}
CString CString::SpanExcluding(LPCSTR set) const {
  int i = 0;
  while (i < m_nDataLength && !InSet(m_pchData + i, CharLen(m_pchData + i), set ? set : "")) i = NextChar(i);
  return Left(i);
}

void CString::MakeUpper() { GbkToUpper(m_pchData, static_cast<size_t>(m_nDataLength)); }
void CString::MakeLower() { GbkToLower(m_pchData, static_cast<size_t>(m_nDataLength)); }
// Reverses the order of the characters; a double-byte character keeps its
// two bytes in order.
void CString::MakeReverse() {
  // Fills r from the back. For A, a two-byte character and B (4 bytes), A goes to offset 3, the
  // pair to 1 and B to 0.
  CString r;
  r.Reserve(m_nDataLength, false);
  int out = m_nDataLength;
  for (int i = 0; i < m_nDataLength;) {
    int n = CharLen(m_pchData + i);
    out -= n;
    std::memcpy(r.m_pchData + out, m_pchData + i, n);
    i += n;
  }
  r.SetLength(m_nDataLength);
  *this = std::move(r);
}

int CString::Replace(char chOld, char chNew) {
  int count = 0;
  for (int i = 0; i < m_nDataLength; i = NextChar(i)) {
    if (CharLen(m_pchData + i) == 1 && m_pchData[i] == chOld) {
      m_pchData[i] = chNew;
      ++count;
    }
  }
  return count;
}
// Compares only at character starts and copies into r, so inserted text is not searched again:
// replacing "a" by "aa" in "aa" gives "aaaa" and answers 2. A NULL lpszNew deletes the matches.
int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
  int oldLen = lpszOld ? static_cast<int>(std::strlen(lpszOld)) : 0;
  if (oldLen == 0) return 0;
  CString r;
  int count = 0;
  int i = 0;
  while (i < m_nDataLength) {
    if (std::strncmp(m_pchData + i, lpszOld, oldLen) == 0) {
      r += lpszNew;
      i += oldLen;
      ++count;
    } else {
      int n = CharLen(m_pchData + i);
      r.Append(m_pchData + i, n);
      i += n;
    }
  }
  if (count) *this = std::move(r);
  return count;
}
// Closes the gaps in place; out never runs ahead of i, so unread bytes are not overwritten.
int CString::Remove(char chRemove) {
  int out = 0, count = 0;
  for (int i = 0; i < m_nDataLength;) {
    int n = CharLen(m_pchData + i);
    if (n == 1 && m_pchData[i] == chRemove) {
      ++count;
    } else {
      std::memmove(m_pchData + out, m_pchData + i, n);
      out += n;
    }
    i += n;
  }
  if (count) SetLength(out);
  return count;
}
// A NUL character inserts nothing, because the text passed on ends at its first NUL.
int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch)); }
int CString::Insert(int nIndex, LPCSTR pstr) {
  // An index outside the text is moved to the nearest end. The answer is the new length, also when
  // pstr is NULL and nothing is added.
  nIndex = std::min(std::max(nIndex, 0), m_nDataLength);
  CString r(m_pchData, nIndex);
  r += pstr;
  r.Append(m_pchData + nIndex, m_nDataLength - nIndex);
  *this = std::move(r);
  return m_nDataLength;
}
int CString::Delete(int nIndex, int nCount) {
  nIndex = std::max(nIndex, 0);
  if (nCount > 0 && nIndex < m_nDataLength) {
    // With length 6, Delete(4, 10) is cut to 2 bytes and leaves length 4. SetLength writes the
    // terminator, so the move leaves it out.
    nCount = std::min(nCount, m_nDataLength - nIndex);
    std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, m_nDataLength - nIndex - nCount);
    SetLength(m_nDataLength - nCount);
  }
  return m_nDataLength;
}

void CString::TrimRight() { TrimRight(" \t\n\v\f\r"); }
void CString::TrimRight(char chTarget) {
  char set[2] = {chTarget, 0};
  TrimRight(set);
}
// Walks forward although it trims the end; keep is the end of the last character not in the set.
// "ab" with two blanks behind it gives keep 2, and a text made of targets alone gives 0.
void CString::TrimRight(LPCSTR targets) {
  int keep = 0;
  for (int i = 0; i < m_nDataLength;) {
    int n = CharLen(m_pchData + i);
    if (!InSet(m_pchData + i, n, targets ? targets : "")) keep = i + n;
    i += n;
  }
  if (keep != m_nDataLength) SetLength(keep);
}
void CString::TrimLeft() { TrimLeft(" \t\n\v\f\r"); }
void CString::TrimLeft(char chTarget) {
  char set[2] = {chTarget, 0};
  TrimLeft(set);
}
void CString::TrimLeft(LPCSTR targets) {
  int i = 0;
  while (i < m_nDataLength && InSet(m_pchData + i, CharLen(m_pchData + i), targets ? targets : "")) i = NextChar(i);
  if (i) Delete(0, i);
}

int CString::Find(char ch) const { return Find(ch, 0); }
// The walk starts at 0 even for a later nStart, because nStart may lie inside a double-byte
// character; the match then has to begin at the next character start or later.
int CString::Find(char ch, int nStart) const {
  for (int i = 0; i < m_nDataLength; i = NextChar(i)) {
    if (i >= nStart && CharLen(m_pchData + i) == 1 && m_pchData[i] == ch) return i;
  }
  return -1;
}
int CString::Find(LPCSTR sub) const { return Find(sub, 0); }
int CString::Find(LPCSTR sub, int nStart) const {
  if (!sub || nStart > m_nDataLength) return -1;
  int n = static_cast<int>(std::strlen(sub));
  // An empty sub matches at the first character start from nStart on, the end included: searching
  // "abc" for "" from 3 answers 3.
  for (int i = 0; i + n <= m_nDataLength; i = NextChar(i)) {
    if (i >= nStart && std::memcmp(m_pchData + i, sub, n) == 0) return i;
    if (i == m_nDataLength) break;
  }
  return -1;
}
int CString::ReverseFind(char ch) const {
  int found = -1;
  for (int i = 0; i < m_nDataLength; i = NextChar(i)) {
    if (CharLen(m_pchData + i) == 1 && m_pchData[i] == ch) found = i;
  }
  return found;
}
int CString::FindOneOf(LPCSTR set) const {
  for (int i = 0; i < m_nDataLength; i = NextChar(i)) {
    if (InSet(m_pchData + i, CharLen(m_pchData + i), set ? set : "")) return i;
  }
  return -1;
}

void CString::Format(LPCSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  FormatV(lpszFormat, args);
  va_end(args);
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
  if (!lpszFormat) {
    SetLength(0);
    return;
  }
  // The measuring pass uses up its argument list, so it works on a copy and argList stays fresh
  // for the real pass.
  va_list probe;
  va_copy(probe, argList);
  int n = std::vsnprintf(nullptr, 0, lpszFormat, probe);
  va_end(probe);
  if (n <= 0) {
    SetLength(0);
    return;
  }
  // Formatting into r lets an argument point to this string's own text, as in s.Format("%s!",
  // (LPCSTR)s).
  CString r;
  r.Reserve(n, false);
  std::vsnprintf(r.m_pchData, static_cast<size_t>(n) + 1, lpszFormat, argList);
  r.SetLength(n);
  *this = std::move(r);
}

LPSTR CString::GetBuffer(int nMinBufLength) {
  // Asking for at least 1 byte forces a block of its own, so the caller is not handed the shared
  // empty string. The length stays as it was until ReleaseBuffer.
  Reserve(std::max(nMinBufLength, std::max(m_nDataLength, 1)), true);
  return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
  if (m_nAllocLength == 0) return;
  if (nNewLength < 0) {
    // The search covers the terminator's byte too. If no NUL is found, the whole allocation counts
    // as text and SetLength puts the terminator into that last byte.
    const void* end = std::memchr(m_pchData, 0, static_cast<size_t>(m_nAllocLength) + 1);
    nNewLength = end ? static_cast<int>(static_cast<const char*>(end) - m_pchData) : m_nAllocLength;
  }
  SetLength(std::min(nNewLength, m_nAllocLength));
}

// Bytes gained beyond the old length have no defined content until the caller writes them.
LPSTR CString::GetBufferSetLength(int nNewLength) {
  nNewLength = std::max(nNewLength, 0);
  GetBuffer(nNewLength);
  SetLength(nNewLength);
  return m_pchData;
}

void CString::FreeExtra() {
  if (m_nAllocLength > m_nDataLength) {
    // A fresh string starts with no allocation, so Reserve takes exactly the length asked for; an
    // empty text ends up on g_empty with its block freed.
    CString r(m_pchData, m_nDataLength);
    *this = std::move(r);
  }
}

// With the plain text on the left the operands are swapped and the sign turned: for "a" <
// CString("b"), b.Compare("a") is positive, its negative is below 0, and the answer is true.
#define AFX_CMP(op)                                                                                    \
  bool operator op(const CString& a, const CString& b) { return a.Compare(b) op 0; }                   \
  bool operator op(const CString& a, LPCSTR b) { return a.Compare(b) op 0; }                           \
  bool operator op(LPCSTR a, const CString& b) { return -b.Compare(a) op 0; }
AFX_CMP(==)
AFX_CMP(!=)
AFX_CMP(<)
AFX_CMP(>)
AFX_CMP(<=)
AFX_CMP(>=)
#undef AFX_CMP
