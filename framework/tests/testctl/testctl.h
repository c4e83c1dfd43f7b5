// The small windowed control that the hosting tests create: its identity and
// the dispatch ids of its members and of its one event.
#pragma once

#include <windows.h>

// {D9E497C9-8450-4F5C-9D12-3DAD497FC7A0}
static const CLSID CLSID_VekoTestCtl = {0xd9e497c9, 0x8450, 0x4f5c, {0x9d, 0x12, 0x3d, 0xad, 0x49, 0x7f, 0xc7, 0xa0}};
// {C1C98F32-9A18-4E09-BE2F-5767BE031004}: the dispatch interface of its events.
static const IID DIID_VekoTestCtlEvents = {0xc1c98f32, 0x9a18, 0x4e09, {0xbe, 0x2f, 0x57, 0x67, 0xbe, 0x03, 0x10, 0x04}};

enum VekoTestCtlDispid {
  DISP_ADD = 1,        // method (I2 a, I4 b) -> I4 a + b
  DISP_CONCAT = 2,     // method (BSTR s, BOOL upper) -> BSTR s + "!" (upper case when asked)
  DISP_VALUE = 3,      // property I4
  DISP_CAPTION = 4,    // property BSTR, also the window text
  DISP_BUMP = 5,       // method (PI2, PI4) -> BOOL: *p2 += 1, *p4 *= 2; FALSE when a reference is null
  DISP_FIRE = 6,       // method (I4 code, BSTR text) -> BOOL: fires EVENT_CHANGED, answers its cancel flag
  DISP_FAIL = 7,       // method () always fails with an exception record
  DISP_WINDOW = 8,     // method () -> I4 the control's window handle
  DISP_SHORT = 9,      // property I2
  DISP_FLAG = 10,      // property BOOL
  DISP_SUM9 = 11,      // method (nine I4) -> I4 their sum
};

// Event (I4 code, BSTR text, BOOL* cancel).
const long EVENT_CHANGED = 1;

// Exception record of DISP_FAIL.
const long FAIL_CODE = 0x80040201L;
const wchar_t FAIL_TEXT[] = L"refused on purpose";
