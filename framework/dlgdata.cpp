// Dialog data exchange: UpdateData and the DDX_ functions.
#include <climits>
#include <cstdio>

#include "framework/afxdlg.h"
#include "framework/dlgimpl.h"
#include "base/LogFile.h"

// Copies values between a dialog's controls and its variables, in the direction m_bSaveAndValidate
// gives: TRUE reads the controls, FALSE fills them. UpdateData builds one CDataExchange and hands
// it to DoDataExchange, whose DDX_ calls look up their controls through PrepareCtrl or
// PrepareEditCtrl. The last control found stays recorded there, so a DDV_ check has to follow
// directly the DDX_ call it belongs to. A failure leaves through Fail as an exception: later steps
// are skipped, while variables already read keep their new values.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  if (!hWndCtrl) {
    g_LogFile.Log("【CDataExchange】control %d is missing from the dialog", nIDC);
    // Forgets the control of the previous step, so that Fail does not put the focus on one that
    // has nothing to do with this error. Fail throws, so callers never get a NULL handle back.
    m_hWndLastControl = NULL;
    Fail();
  }
  m_hWndLastControl = hWndCtrl;
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  // Set after PrepareCtrl, which resets the flag to FALSE.
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

void CDataExchange::Fail() {
  if (m_bSaveAndValidate && m_hWndLastControl) {
    ::SetFocus(m_hWndLastControl);
    // Selects the whole text, so that typing replaces the rejected entry.
    if (m_bEditLastControl) ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, bSaveAndValidate);
  // The previous window is kept and put back below, so an exchange that runs inside another one
  // gives the outer one its lockout again.
  HWND hWndOldLockout = AfxSetLockoutNotifyWindow(m_hWnd);
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (CUserException* e) {
    e->Delete();  // the failing control already has the focus
  } catch (CException* e) {
    char text[256] = {0};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    g_LogFile.Log("【CWnd::UpdateData】exchange failed: %s", text);
  }
  AfxSetLockoutNotifyWindow(hWndOldLockout);
  return bOK;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // This return also leaves the last-control fields of pDX as they were.
  if (rControl.m_hWnd) return;  // attached by an earlier exchange
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(hWndCtrl)) {
    g_LogFile.Log("【DDX_Control】control %d could not be attached", nIDC);
    pDX->Fail();
  }
}

namespace {
void ReadText(HWND hWnd, CString& out) { CWnd::FromHandle(hWnd)->GetWindowText(out); }

// Sets the text only when it changes, so that the control does not flicker
// or send change notifications for nothing.
void WriteText(HWND hWnd, LPCSTR text) {
  CString old;
  ReadText(hWnd, old);
  if (old != text) ::SetWindowTextA(hWnd, text);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks, an optional sign, at least one digit, blanks; nothing else. The
// value must lie in [lo, hi].
bool ParseInteger(LPCSTR s, long long lo, long long hi, long long* out) {
  while (IsBlank(*s)) ++s;
  bool negative = false;
  // Compares the sign first, then steps past it.
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  // A digit must follow the sign directly: "", "+" and "- 3" all fail here.
  if (*s < '0' || *s > '9') return false;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    v = v * 10 + (*s - '0');
    // Stopping here also keeps the next v * 10 + 9 far below the 64-bit limit, however many digits
    // follow.
    if (v > (1LL << 40)) return false;  // far beyond every range asked for
  }
  while (IsBlank(*s)) ++s;
  if (*s) return false;
  if (negative) v = -v;
  // Tested after the sign is applied, so for an int "-2147483648" passes while "2147483648" fails.
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Shared body of the integer DDX_Text overloads. Each passes the limits of its own type as lo and
// hi, so the cast to T loses nothing. On bad text Fail throws before the assignment, and value
// keeps its old content.
template <class T>
void ExchangeInteger(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi, bool isSigned) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    CString text;
    ReadText(hWndCtrl, text);
    long long v = 0;
    if (!ParseInteger(text, lo, hi, &v)) {
      g_LogFile.Log("【DDX_Text】control %d does not hold a number in range", nIDC);
      pDX->Fail();
    }
    value = (T)v;
  } else {
    // The longest 64-bit number takes 20 characters, sign included, plus the terminator.
    char buf[32];
    if (isSigned) std::snprintf(buf, sizeof(buf), "%lld", (long long)value);
    else std::snprintf(buf, sizeof(buf), "%llu", (unsigned long long)value);
    WriteText(hWndCtrl, buf);
  }
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) ReadText(hWndCtrl, value);
  else WriteText(hWndCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  ExchangeInteger(pDX, nIDC, value, INT_MIN, INT_MAX, true);
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  ExchangeInteger(pDX, nIDC, value, LONG_MIN, LONG_MAX, true);
}
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) {
  ExchangeInteger(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, true);
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { ExchangeInteger(pDX, nIDC, value, 0, UINT_MAX, false); }
// unsigned long has 32 bits on Windows, so ULONG_MAX still fits the signed long long bound.
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { ExchangeInteger(pDX, nIDC, value, 0, ULONG_MAX, false); }
// Exchanged as a decimal number, not as a character: 65 appears as "65".
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { ExchangeInteger(pDX, nIDC, value, 0, 255, false); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
  } else {
    // value is a reference, so the caller's variable is corrected too: 5 becomes 0 there as well.
    if (value < 0 || value > 2) value = 0;  // only the three button states exist
    ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
  }
}

// value is the index among the group's radio buttons, or -1 for none. Saving starts from -1 and
// takes the index of a checked button; filling with -1 matches no index and so clears them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group runs from the first button to the next control that starts
  // a group; only radio buttons count.
  int index = 0;
  // The test comes after the step to the next control because the first button normally carries
  // WS_GROUP itself.
  do {
    if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) != BST_UNCHECKED) value = index;
      } else {
        ::SendMessageA(hWndCtrl, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      ++index;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl && !(::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// With no selection LB_GETCURSEL gives LB_ERR, which is -1; writing -1 back clears the selection.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = (int)::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0);
  else ::SendMessageA(hWndCtrl, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = (int)::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0);
  else ::SendMessageA(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

// Saving checks the length of value; filling sets a typing limit on the edit that the preceding
// DDX_Text recorded.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() > nChars) {
      g_LogFile.Log("【DDV_MaxChars】text longer than %d characters", nChars);
      pDX->Fail();
    }
  } else if (pDX->m_hWndLastControl && pDX->m_bEditLastControl) {
    ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
  }
}
