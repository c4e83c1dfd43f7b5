// Driving the table's modal dialogs from inside their own loops: a thread
// timer takes the steps of a script one at a time while the dialog runs.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace gdtest {

// A step answers true when it is done; the next one runs on a later tick.
using Step = std::function<bool()>;
// Runs run() (which runs a modal dialog) with the steps taken inside its
// loop. Steps left after 10 s fail the test and every box is cancelled.
// Answers run()'s result.
INT_PTR RunSteps(const std::function<INT_PTR()>& run, std::vector<Step> steps);
// The visible message box of this thread (the window holding the box's
// text control), or NULL.
HWND FindMsgBox();
// The text of a window, and of a dialog's control.
std::string Text(HWND wnd);
std::string ItemText(HWND dlg, int id);
// A button's click as the dialog manager reports it.
void Click(HWND dlg, int id);
// Types a text into an edit as the user's replacing it would (EN_CHANGE).
void SetItemText(HWND dlg, int id, const char* text);
// The skinned dialogs' pictures (generated) and layout file (shipped).
void UseShippedSkins();
// A resource string formatted with one number, as the dialogs do.
std::string Formatted(UINT id, int value);

}  // namespace gdtest
