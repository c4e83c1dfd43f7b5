#include "odctrls/ODCtrlHandlers.h"

// The shared handlers add no data to CWnd, so they run on any window object.
static_assert(sizeof(CODSharedHandlers) == sizeof(CWnd), "the shared handlers hold nothing of their own");

void CODSharedHandlers::ODOnPaintNone() {
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
}

BOOL CODSharedHandlers::ODOnEraseBkgndNone(CDC*) { return TRUE; }

LRESULT CODSharedHandlers::ODOnTrue(WPARAM, LPARAM) { return TRUE; }

LRESULT CODSharedHandlers::ODOnDefault(WPARAM, LPARAM) { return Default(); }

LRESULT CODSharedHandlers::ODOnDefault1(WPARAM, LPARAM) { return Default(); }

void ODNoOp() {}
