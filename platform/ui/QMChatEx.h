// The host of the platform's chat control: the table's user list and chat
// lines. Its members call the control's dispatch interface; a failing call
// throws the class library's dispatch exception (COleDispatchException*).
#pragma once

#include "framework/afxdisp.h"
#include "platform/services/QMModuleVersion.h"

class CQMChatEx : public CWnd {
  DECLARE_DYNCREATE(CQMChatEx)

public:
  // Reads the version of "QMChatEx.dll" in the platform's shared folder.
  CQMChatEx();
  ~CQMChatEx() override;

  static const CLSID& GetClsid();
  using CWnd::Create;
  // Creates the control (no persistence data); the class library's result.
  virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  void SetProperty18(LPCTSTR text);
  void SetProperty19(short value);
  BOOL Method35();
  void Method41();
  // The handle of the control's user list, a list view.
  long GetListWindow();
  BOOL Method47(long row, long rowSize, LPCTSTR text, LPCTSTR text2, LPCTSTR text3, long value, long last);
  BOOL Method49(long description, long rowSize);
  BOOL Method50(short value);
  void Method53();
  // Nonzero when the control lets the main window close now.
  BOOL CanClose();
  void Method57(BOOL flag);
  long UpdateRow(LPCTSTR user, long value);
  long SetUserValue(LPCTSTR user, long value);
  void Method70(BOOL flag);

  CQMModuleVersion m_version;
};

// The own row of the chat control's user list: the launch block's texts for
// the control and the logon reply's value.
struct CHAT_LIST_OWNER {
  LPCSTR pszChatText;   // string property 18
  WORD wChatValue;      // short property 19
  LPCSTR pszUserId;     // first column
  LPCSTR pszUserText;   // second column
  LPCSTR pszColumn3;    // third column, when present
  DWORD dwColumn4;      // fourth column as "%d", when present
  LPCSTR pszRowText;    // the text handed with the row
  WORD wLogonValue;     // the logon reply's value, handed with the row
};

// Sets up the chat control's user list and the own row: string ids id3
// and id4 title the optional third and fourth columns (0 leaves a column
// out), text5 is the own row's fifth column (null leaves it out; its title
// is string 29927). Throws as the members do.
void QMInitChatList(CQMChatEx* pChat, const CHAT_LIST_OWNER& owner, UINT id3, UINT id4, LPCSTR text5);

// The chat control's row of one score-list entry: the user id from its
// 20-byte field (cut at the field's end when it has no NUL) and the
// entry's value. Nothing (-1) when there is no control window.
long QMUpdateChatRow(CQMChatEx* pChat, const char (&user)[20], DWORD value);
