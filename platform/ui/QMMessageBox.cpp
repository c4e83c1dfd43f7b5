/*
 * Puts a question to the user and hands back the answer, trying up to three kinds of box. The
 * front ends lead to RunBox, which tries the skinned dialog, then the plain one, then SystemBox,
 * and moves on when DoModal gives -1. The alert and check forms first ask the main window's
 * children to drop their menus. The three logged flags last as long as the process and are shared
 * by all calls.
 */
#include "platform/ui/QMMessageBox.h"

#include <cstdlib>
#include <cstring>

#include "base/LogFile.h"
#include "platform/ui/MsgBoxLayout.h"
#include "platform/services/ThemePaths.h"
#include "platform/ui/QMMsgBox.h"
#include "platform/ui/QMSkinMsgBox.h"

namespace {
// One line per kind of failure for the life of the process, so a missing
// template does not fill the log with a line per box.
void LogOnce(bool* logged, const char* text) {
  if (*logged) return;
  *logged = true;
  g_LogFile.Log("%s", text);
}
bool g_loggedSkinned = false;
bool g_loggedPlain = false;
bool g_loggedSystem = false;

// The system's own box, the last resort: its button set is the one asked
// for (one OK button for an unknown type), so its answer is one of them.
int SystemBox(LPCSTR lpszText, UINT nFlags) {
  // The low four bits choose the button set, and sets above 5 fall back to one OK button. With
  // nFlags 0x24 the type is 4 (Yes/No) and the question icon 0x20 is kept in the style below.
  UINT type = nFlags & 0x0F;
  if (type > 5) type = MB_OK;
  const UINT style = type | (nFlags & (MB_ICONMASK | MB_DEFMASK)) | MB_SETFOREGROUND | MB_TASKMODAL;
  CWnd* pMain = AfxGetMainWnd();
  const CModalLoopScope loop(NULL);
  const int answer = ::MessageBoxA(pMain ? pMain->GetSafeHwnd() : NULL, lpszText ? lpszText : "",
                                   AfxGetAppName(), style);
  // MessageBoxA answers 0 when it could not show the box; the default button of the requested set
  // then stands in for a click.
  if (answer > 0) return answer;
  LogOnce(&g_loggedSystem, "【QMMessageBox】the system message box failed too; the default answer is taken");
  const MsgBoxButtonSet& set = MsgBoxButtons(nFlags);
  return MsgBoxDefaultOf(nFlags, set).defaultAnswer;
}

// The answer has no initial value, so each way out of RunBox must set it. The replies stay empty
// when the system's box was used.
struct BoxResult {
  int answer;
  CString reply1, reply2;
};

BoxResult RunBox(LPCSTR lpszText, UINT nFlags, int nSeconds, BOOL bReplyMode) {
  BoxResult r;
  if (g_dwSkinUI) {
    CQMSkinMsgBox box(bReplyMode, lpszText, nFlags, nSeconds);
    box.m_box.m_bSecondField = (nFlags & MSG_BOX_SECOND_FIELD) != 0;
    // -1 means the dialog was not created or gave up in OnInitDialog. The button pressed is in
    // m_nResult, and the results are copied out here because the box is destroyed on return.
    if (box.DoModal() != -1) {
      r.answer = box.m_box.m_nResult;
      r.reply1 = box.m_box.m_strReply1;
      r.reply2 = box.m_box.m_strReply2;
      return r;
    }
    LogOnce(&g_loggedSkinned, "【QMMessageBox】the skinned message box could not be shown; the plain box is used");
  }
  {
    CQMMsgBox box(bReplyMode, lpszText, nFlags, nSeconds);
    box.m_box.m_bSecondField = (nFlags & MSG_BOX_SECOND_FIELD) != 0;
    if (box.DoModal() != -1) {
      r.answer = box.m_box.m_nResult;
      r.reply1 = box.m_box.m_strReply1;
      r.reply2 = box.m_box.m_strReply2;
      return r;
    }
  }
  LogOnce(&g_loggedPlain, "【QMMessageBox】the message box could not be shown; the system's box is used");
  r.answer = SystemBox(lpszText, nFlags & ~MSG_BOX_SECOND_FIELD);
  return r;
}

// EnumChildWindows also visits children of children, and TRUE keeps it going. The message is
// posted, so the caller does not wait for a menu to close.
BOOL CALLBACK PostCancelMode(HWND hWnd, LPARAM) {
  ::PostMessageA(hWnd, WM_CANCELMODE, 0, 0);
  return TRUE;
}
}  // namespace

void CloseMainMenus() {
  CWnd* pMain = AfxGetMainWnd();
  if (pMain && pMain->GetSafeHwnd()) ::EnumChildWindows(pMain->GetSafeHwnd(), PostCancelMode, 0);
}

int QMMessageBoxText(LPCSTR lpszText, UINT nFlags, int nSeconds) {
  return RunBox(lpszText, nFlags, nSeconds, FALSE).answer;
}

int QMMessageBoxID(UINT nIDText, UINT nFlags, int nSeconds) {
  CString text;
  text.LoadString(nIDText);
  return QMMessageBoxText(text, nFlags, nSeconds);
}

int QMAlertID(UINT nIDText, UINT nFlags, int nSeconds) {
  CloseMainMenus();
  return QMMessageBoxID(nIDText, nFlags, nSeconds);
}

int QMAlertText(LPCSTR lpszText, UINT nFlags, int nSeconds) {
  CloseMainMenus();
  return QMMessageBoxText(lpszText, nFlags, nSeconds);
}

int QMMessageBoxCheck(LPCSTR lpszText, UINT nFlags, int nSeconds, char** ppszReply) {
  CloseMainMenus();
  // Cleared first, so the caller finds NULL after an empty reply or a failed allocation and can
  // pass it to free either way.
  if (ppszReply) *ppszReply = NULL;
  BoxResult r = RunBox(lpszText, nFlags, nSeconds, ppszReply != NULL);
  if (ppszReply) {
    const CString reply = MsgBoxReplyText((LPCSTR)r.reply1, (LPCSTR)r.reply2).c_str();
    if (!reply.IsEmpty()) {
      const int n = reply.GetLength();
      char* out = (char*)std::malloc((size_t)n + 1);
      if (out) {
        // The extra byte takes the terminating zero: a reply of 5 bytes is copied as 6.
        std::memcpy(out, (LPCSTR)reply, (size_t)n + 1);
        *ppszReply = out;
      }
    }
  }
  return r.answer;
}
