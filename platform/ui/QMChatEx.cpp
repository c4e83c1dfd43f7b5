/*
 * Wraps the chat control's dispatch interface and fills its user list. QMInitChatList sets the
 * control's properties, describes the columns and then adds the own row; QMUpdateChatRow later
 * changes a row by user id. Descriptions and rows are byte blocks whose addresses travel as 32-bit
 * integers, so each block must stay alive through its call. The module version loaded in the
 * constructor is released in the destructor.
 */
#include "platform/ui/QMChatEx.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/ui/ChatListRows.h"
#include "platform/ui/PlatformControls.h"
#include "res/resource.h"

IMPLEMENT_DYNCREATE(CQMChatEx, CWnd)

CQMChatEx::CQMChatEx() { m_version.LoadFromPortal(CHATEX_FILE_NAME, NULL); }

CQMChatEx::~CQMChatEx() { m_version.Free(); }

const CLSID& CQMChatEx::GetClsid() { return CLSID_QMChatEx; }

BOOL CQMChatEx::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CQMChatEx::SetProperty18(LPCTSTR text) { SetProperty(CHATEX_PROPERTY18, VT_BSTR, text); }

void CQMChatEx::SetProperty19(short value) { SetProperty(CHATEX_PROPERTY19, VT_I2, value); }

BOOL CQMChatEx::Method35() {
  // InvokeHelper stores a VT_BOOL result as a full BOOL, so the local must not be the 16-bit
  // VARIANT_BOOL.
  BOOL result = FALSE;
  InvokeHelper(CHATEX_METHOD35, DISPATCH_METHOD, VT_BOOL, &result, NULL);
  return result;
}

void CQMChatEx::Method41() { InvokeHelper(CHATEX_METHOD41, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }

long CQMChatEx::GetListWindow() {
  long result = 0;
  InvokeHelper(CHATEX_GET_LIST_WINDOW, DISPATCH_METHOD, VT_I4, &result, NULL);
  return result;
}

BOOL CQMChatEx::Method47(long row, long rowSize, LPCTSTR text, LPCTSTR text2, LPCTSTR text3, long value, long last) {
  // One code for each argument, in order; the strings are passed as plain text pointers and
  // InvokeHelper makes the BSTRs.
  static const BYTE params[] = VTS_I4 VTS_I4 VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_I4;
  BOOL result = FALSE;
  InvokeHelper(CHATEX_METHOD47, DISPATCH_METHOD, VT_BOOL, &result, params, row, rowSize, text, text2, text3, value,
               last);
  return result;
}

BOOL CQMChatEx::Method49(long description, long rowSize) {
  static const BYTE params[] = VTS_I4 VTS_I4;
  BOOL result = FALSE;
  InvokeHelper(CHATEX_METHOD49, DISPATCH_METHOD, VT_BOOL, &result, params, description, rowSize);
  return result;
}

BOOL CQMChatEx::Method50(short value) {
  static const BYTE params[] = VTS_I2;
  BOOL result = FALSE;
  InvokeHelper(CHATEX_METHOD50, DISPATCH_METHOD, VT_BOOL, &result, params, value);
  return result;
}

void CQMChatEx::Method53() { InvokeHelper(CHATEX_METHOD53, DISPATCH_METHOD, VT_EMPTY, NULL, NULL); }

BOOL CQMChatEx::CanClose() {
  BOOL result = FALSE;
  InvokeHelper(CHATEX_CAN_CLOSE, DISPATCH_METHOD, VT_BOOL, &result, NULL);
  return result;
}

void CQMChatEx::Method57(BOOL flag) {
  static const BYTE params[] = VTS_BOOL;
  InvokeHelper(CHATEX_METHOD57, DISPATCH_METHOD, VT_EMPTY, NULL, params, flag);
}

long CQMChatEx::UpdateRow(LPCTSTR user, long value) {
  static const BYTE params[] = VTS_BSTR VTS_I4;
  long result = 0;
  InvokeHelper(CHATEX_UPDATE_ROW, DISPATCH_METHOD, VT_I4, &result, params, user, value);
  return result;
}

long CQMChatEx::SetUserValue(LPCTSTR user, long value) {
  static const BYTE params[] = VTS_BSTR VTS_I4;
  long result = 0;
  InvokeHelper(CHATEX_SET_USER_VALUE, DISPATCH_METHOD, VT_I4, &result, params, user, value);
  return result;
}

void CQMChatEx::Method70(BOOL flag) {
  static const BYTE params[] = VTS_BOOL;
  InvokeHelper(CHATEX_METHOD70, DISPATCH_METHOD, VT_EMPTY, NULL, params, flag);
}

void QMInitChatList(CQMChatEx* pChat, const CHAT_LIST_OWNER& owner, UINT id3, UINT id4, LPCSTR text5) {
  if (!pChat) return;
  pChat->Method57(TRUE);
  pChat->SetProperty18(owner.pszChatText ? owner.pszChatText : "");
  // The cast keeps the 16 bits, so 0xFFFF arrives as -1.
  pChat->SetProperty19(short(owner.wChatValue));
  pChat->Method35();

  // The row size, the column description and the row are all built from this one shape, so they
  // agree on which columns exist.
  const CHAT_LIST_SHAPE shape = {id3 != 0, id4 != 0, text5 != NULL};
  CString titles[5];
  const UINT ids[5] = {IDS_CHAT_COL_USER, IDS_CHAT_COL_NAME, id3, id4, IDS_CHAT_COL_STATE};
  const char* titleTexts[5] = {};
  for (int i = 0; i < 5; ++i) {
    // An id of 0 leaves the title an empty string, not a null pointer.
    if (ids[i]) titles[i].LoadString(ids[i]);
    // The pointer is taken after LoadString because loading can replace the string's buffer. The
    // titles array must outlive the description call.
    titleTexts[i] = titles[i];
  }
  const long rowSize = long(ChatRowSize(shape));
  const std::vector<uint8_t> description = ChatColumnDescription(shape, titleTexts);
  // The columns are described before the row is added, with the same row size in both calls.
  pChat->Method49(long(reinterpret_cast<LONG_PTR>(description.data())), rowSize);

  char column4[16];
  // The value is formatted as signed, so 0xFFFFFFFF becomes "-1". The longest result,
  // "-2147483648", needs 12 bytes with its NUL.
  std::snprintf(column4, sizeof column4, "%d", int(owner.dwColumn4));
  const char* cells[5] = {owner.pszUserId, owner.pszUserText, owner.pszColumn3, column4, text5};
  const std::vector<uint8_t> row = ChatRow(shape, cells);
  pChat->Method47(long(reinterpret_cast<LONG_PTR>(row.data())), rowSize, owner.pszRowText, NULL, NULL,
                  long(owner.wLogonValue), 0);
}

long QMUpdateChatRow(CQMChatEx* pChat, const char (&user)[20], DWORD value) {
  if (!pChat || !::IsWindow(pChat->GetSafeHwnd())) return -1;
  // The array reference keeps sizeof at 20, so the copy has 21 bytes. A field filled to its last
  // byte still ends in a NUL at index 20, and a shorter id ends at its own NUL.
  char id[sizeof user + 1];
  std::memcpy(id, user, sizeof user);
  id[sizeof user] = '\0';
  // Values above 0x7FFFFFFF reach the control as negative numbers.
  return pChat->UpdateRow(id, long(value));
}
