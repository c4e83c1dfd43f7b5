// The message-box front ends every caller uses: each runs a box on the
// stack and answers the button pressed (or the default answer when its
// count-down ran out). The skinned box is used once the skinned dialogs'
// paths are set up; a box that cannot be shown logs once and the next
// form is tried (skinned, plain, then the system's own box), so a question
// is always put and always answered with one of its buttons.
#pragma once

#include "framework/afxwin.h"

// nFlags: the system's MB_ button set, icon and default-button values;
// nSeconds > 0 ends the box with its default answer after that long.
int QMMessageBoxText(LPCSTR lpszText, UINT nFlags, int nSeconds);
int QMMessageBoxID(UINT nIDText, UINT nFlags, int nSeconds);
// The same after closing the main window's open menus.
int QMAlertID(UINT nIDText, UINT nFlags, int nSeconds);
int QMAlertText(LPCSTR lpszText, UINT nFlags, int nSeconds);
// A server question with a reply field when ppszReply is given (bit 31 of
// nFlags puts the reply in the second field). *ppszReply is then field 1's
// text followed by field 2's in memory from malloc (the caller frees it),
// or NULL when both are empty. Answers the button's answer.
int QMMessageBoxCheck(LPCSTR lpszText, UINT nFlags, int nSeconds, char** ppszReply);

// Posts WM_CANCELMODE to each child window of the main window, which
// closes any menu it has open.
void CloseMainMenus();
