// Internal to the dialog layer.
#pragma once

#include "framework/afxport.h"

// The dialog whose control notifications are ignored while UpdateData fills
// or reads its controls (one per thread); Set answers the previous one.
HWND AfxGetLockoutNotifyWindow();
HWND AfxSetLockoutNotifyWindow(HWND hWnd);
