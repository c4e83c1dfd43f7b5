/*
 * Drives modal dialogs from tests. RunSteps installs a thread timer and then runs the dialog,
 * whose own message loop dispatches Tick; each tick tries the current step and moves on when it
 * returns true. If the steps take too long, Tick records a failure and from then on cancels
 * visible dialogs so that the run can end. The step list and counters are globals of this unit,
 * because a timer callback receives no context pointer.
 */
#include "gamewnd/dialogs/tests/DialogDriver.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "framework/afxwin.h"
#include "odctrls/ODCtrl.h"
#include "platform/services/ThemePaths.h"
#include "res/resource.h"

namespace gdtest {
namespace {

std::vector<Step> g_steps;
size_t g_next = 0;
int g_ticks = 0;
bool g_gaveUp = false;
// 10000 / 15 is 666 ticks, roughly ten seconds for the whole run rather than for one step.
enum { TICK_MS = 15, GIVE_UP_TICKS = 10000 / TICK_MS };

BOOL CALLBACK CancelDialog(HWND wnd, LPARAM) {
  char cls[32] = {0};
  ::GetClassNameA(wnd, cls, sizeof cls);
  // #32770 is the window class of standard Windows dialogs. A message box is dismissed by its
  // first button, another dialog by IDCANCEL.
  if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(wnd)) {
    if (::GetDlgItem(wnd, IDC_MSGBOX_BUTTON1)) Click(wnd, IDC_MSGBOX_BUTTON1);
    else Click(wnd, IDCANCEL);
  }
  return TRUE;
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  // Repeated on each later tick, since closing one dialog may bring up another or uncover its
  // owner.
  if (g_gaveUp) {
    ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, 0);
    return;
  }
  // Counted before the nesting test, so a step stuck in a nested loop still runs into the limit.
  if (++g_ticks > GIVE_UP_TICKS) {
    ADD_FAILURE() << "step " << g_next << " of " << g_steps.size() << " did not finish";
    g_gaveUp = true;
    return;
  }
  static bool inside = false;  // a step that runs a nested loop
  // A step that opens a nested modal loop gets ticked again from inside it; without this test it
  // would run twice. Later steps wait until it returns, so it must not depend on one of them to
  // close that loop.
  if (inside || g_next >= g_steps.size()) return;
  inside = true;
  if (g_steps[g_next]()) ++g_next;
  inside = false;
}

BOOL CALLBACK FindBoxText(HWND wnd, LPARAM out) {
  if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, IDC_MSGBOX_TEXT)) {
    *reinterpret_cast<HWND*>(out) = wnd;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

// The callable must pump messages, or no tick arrives and the final check reports the steps as
// left over. The previous list and position are put back afterwards, but the tick count is not.
INT_PTR RunSteps(const std::function<INT_PTR()>& run, std::vector<Step> steps) {
  const std::vector<Step> saved = g_steps;
  const size_t savedNext = g_next;
  g_steps = std::move(steps);
  g_next = 0;
  g_ticks = 0;
  g_gaveUp = false;
  // With no window the requested id is ignored, so the returned one is what KillTimer needs.
  const UINT_PTR timer = ::SetTimer(NULL, 0, TICK_MS, Tick);
  const INT_PTR result = run();
  ::KillTimer(NULL, timer);
  EXPECT_EQ(g_steps.size(), g_next) << "steps left when the dialog ended";
  g_steps = saved;
  g_next = savedNext;
  g_gaveUp = false;
  return result;
}

// Returns the first visible window of this thread that has the message text control, or NULL, so a
// step can poll for it.
HWND FindMsgBox() {
  HWND found = NULL;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindBoxText, (LPARAM)&found);
  return found;
}

std::string Text(HWND wnd) {
  char buf[512] = {0};
  ::GetWindowTextA(wnd, buf, sizeof buf);
  return buf;
}

std::string ItemText(HWND dlg, int id) { return Text(::GetDlgItem(dlg, id)); }

// Sent synchronously: a click that opens a modal box does not return until that box closes.
void Click(HWND dlg, int id) {
  ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, id));
}

void SetItemText(HWND dlg, int id, const char* text) { ::SetDlgItemTextA(dlg, id, text); }

void UseShippedSkins() {
  std::snprintf(g_szThemeDir, sizeof g_szThemeDir, "%s\\Theme\\", VEKO_DIALOGS_DIR);
  std::snprintf(g_szThemeFile, sizeof g_szThemeFile, "%s", VEKO_LAYOUT_FILE);
  g_dwSkinUI = 1;
  // The skinned control library, started as the application starts it: the
  // skin and its resource module side by side in a folder of the run.
  static bool started = false;
  // The theme paths are set on each call, but the control library is started once per process.
  if (started) return;
  started = true;
  ::CreateDirectoryA(".\\odskin", NULL);
  ::CopyFileA(VEKO_ODSKIN_FILE, ".\\odskin\\VEKO_skn.ini", FALSE);
  ::CopyFileA(VEKO_ODCTRL_RES, ".\\odskin\\ODCtrlRes.dll", FALSE);
  char full[MAX_PATH];
  ::GetFullPathNameA(".\\odskin\\VEKO_skn.ini", MAX_PATH, full, NULL);
  EXPECT_EQ(1, ODCtrlInit(full, 1));
}

// Builds the expected text from the same resource string the dialogs load, so tests need not
// repeat its wording.
std::string Formatted(UINT id, int value) {
  CString f, text;
  f.LoadString(id);
  text.Format(f, value);
  return (LPCSTR)text;
}

}  // namespace gdtest
