// The program's module and the resource module (Windows build).
#pragma once

#include "framework/afxport.h"

HINSTANCE AfxGetInstanceHandle();
// The module resources are loaded from: the resource module once set, the
// program until then.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE hInstResource);
// The module that has the resource: the resource module when it has it,
// else the program.
HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// Set by AfxWinInit.
void AfxSetInstanceHandle(HINSTANCE hInstance);
