// Handlers that many message maps of the library share, one body each, and
// the entries that put them into a message map:
//   ON_OD_PAINT_NONE()            WM_PAINT validated, nothing drawn
//   ON_OD_ERASEBKGND_NONE()       WM_ERASEBKGND answered TRUE, nothing erased
//   ON_OD_TRUE(message)           any message answered TRUE (WM_NCACTIVATE)
//   ON_OD_DEFAULT(message)        default processing only
//   ON_OD_DEFAULT1(message)       the same, for the focus messages
#pragma once

#include "framework/afxwin.h"

class CODSharedHandlers : public CWnd {
 public:
  afx_msg void ODOnPaintNone();
  afx_msg BOOL ODOnEraseBkgndNone(CDC* dc);
  afx_msg LRESULT ODOnTrue(WPARAM, LPARAM);
  afx_msg LRESULT ODOnDefault(WPARAM, LPARAM);
  afx_msg LRESULT ODOnDefault1(WPARAM, LPARAM);
};

// Empty virtual operations and hooks.
void ODNoOp();

#define OD_SHARED_ENTRY(msg, sig, fn) \
  {(UINT)(msg), 0, 0, 0, AfxSig_##sig, AfxStorePmsg<AFX_PMSG_##sig>(static_cast<AFX_PMSG_##sig>(&CODSharedHandlers::fn)), 0},
#define ON_OD_PAINT_NONE() OD_SHARED_ENTRY(WM_PAINT, v_v, ODOnPaintNone)
#define ON_OD_ERASEBKGND_NONE() OD_SHARED_ENTRY(WM_ERASEBKGND, b_D, ODOnEraseBkgndNone)
#define ON_OD_TRUE(message) OD_SHARED_ENTRY(message, l_w_l, ODOnTrue)
#define ON_OD_DEFAULT(message) OD_SHARED_ENTRY(message, l_w_l, ODOnDefault)
#define ON_OD_DEFAULT1(message) OD_SHARED_ENTRY(message, l_w_l, ODOnDefault1)
