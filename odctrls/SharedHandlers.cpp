#include "odctrls/SharedHandlers.h"

// The shared handlers add no data to CWnd, so they run on any window object.
static_assert(sizeof(CSharedHandlers) == sizeof(CWnd), "the shared handlers hold nothing of their own");

void CSharedHandlers::ODOnPaintNone() {
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
}

BOOL CSharedHandlers::ODOnEraseBkgndNone(CDC*) { return TRUE; }

LRESULT CSharedHandlers::OnReturnTrue(WPARAM, LPARAM) { return TRUE; }

LRESULT CSharedHandlers::ODOnDefault(WPARAM, LPARAM) { return Default(); }

LRESULT CSharedHandlers::ODOnDefault1(WPARAM, LPARAM) { return Default(); }

void ODNoOp() {}
