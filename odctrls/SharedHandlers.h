// Handlers that many message maps of the library share, one body each, and
// the entries that put them into a message map:
//   ON_WM_PAINT_NONE()            WM_PAINT validated, nothing drawn
//   ON_WM_ERASEBKGND_NONE()       WM_ERASEBKGND answered TRUE, nothing erased
//   ON_MESSAGE_TRUE(message)           any message answered TRUE (WM_NCACTIVATE)
//   ON_MESSAGE_DEFAULT(message)        default processing only
//   ON_MESSAGE_DEFAULT1(message)       the same, for the focus messages
#pragma once

#include "framework/afxwin.h"

class CSharedHandlers : public CWnd {
 public:
  afx_msg void ODOnPaintNone();
  afx_msg BOOL ODOnEraseBkgndNone(CDC* dc);
  afx_msg LRESULT OnReturnTrue(WPARAM, LPARAM);
  afx_msg LRESULT ODOnDefault(WPARAM, LPARAM);
  afx_msg LRESULT ODOnDefault1(WPARAM, LPARAM);
};

// Empty virtual operations and hooks.
void ODNoOp();

#define SHARED_HANDLER_ENTRY(msg, sig, fn)                                                        \
  {(UINT)(msg), 0, 0, 0, AfxSig_##sig,                                                            \
   AfxStorePmsg<AFX_PMSG_##sig>(static_cast<AFX_PMSG_##sig>(&CSharedHandlers::fn)), 0},
#define ON_WM_PAINT_NONE() SHARED_HANDLER_ENTRY(WM_PAINT, v_v, ODOnPaintNone)
#define ON_WM_ERASEBKGND_NONE() SHARED_HANDLER_ENTRY(WM_ERASEBKGND, b_D, ODOnEraseBkgndNone)
#define ON_MESSAGE_TRUE(message) SHARED_HANDLER_ENTRY(message, l_w_l, OnReturnTrue)
#define ON_MESSAGE_DEFAULT(message) SHARED_HANDLER_ENTRY(message, l_w_l, ODOnDefault)
#define ON_MESSAGE_DEFAULT1(message) SHARED_HANDLER_ENTRY(message, l_w_l, ODOnDefault1)
