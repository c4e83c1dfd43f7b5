// Message maps: a class lists the messages, commands and notifications it
// handles in a static table (BEGIN_MESSAGE_MAP ... END_MESSAGE_MAP); each
// entry names a member function of a fixed signature, and the dispatcher
// unpacks the message parameters into those typed arguments. Tables chain to
// the base class's table, and the most derived entry wins.
//
// The handler of every entry is checked against its signature when the
// table is compiled: a handler with the wrong parameter types does not build.
#pragma once

#include <cstring>

#include "framework/afxport.h"

class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CPoint;

typedef void (CCmdTarget::*AFX_PMSG)();

enum AfxSig : UINT {
  AfxSig_end = 0,
  AfxSig_l_w_l,        // LRESULT (WPARAM, LPARAM)
  AfxSig_v_v,          // void ()
  AfxSig_b_v,          // BOOL ()
  AfxSig_u_v,          // UINT ()
  AfxSig_v_u,          // void (UINT)
  AfxSig_b_u,          // BOOL (UINT)
  AfxSig_v_b,          // void (BOOL)
  AfxSig_b_b,          // BOOL (BOOL)
  AfxSig_i_CREATE,     // int (LPCREATESTRUCT)
  AfxSig_b_CREATE,     // BOOL (LPCREATESTRUCT)
  AfxSig_b_D,          // BOOL (CDC*)
  AfxSig_v_u_ii,       // void (UINT, int, int)
  AfxSig_v_ii,         // void (int, int)
  AfxSig_v_u_p,        // void (UINT, CPoint)
  AfxSig_u_p,          // UINT (CPoint)
  AfxSig_v_b_NCCALC,   // void (BOOL, NCCALCSIZE_PARAMS*)
  AfxSig_v_POS,        // void (WINDOWPOS*)
  AfxSig_h_D_W_u,      // HBRUSH (CDC*, CWnd*, UINT)
  AfxSig_h_D_u,        // HBRUSH (CDC*, UINT)              reflected colour
  AfxSig_v_u_W_b,      // void (UINT, CWnd*, BOOL)
  AfxSig_v_b_dw,       // void (BOOL, HTASK)
  AfxSig_v_MINMAX,     // void (MINMAXINFO*)
  AfxSig_b_W_COPY,     // BOOL (CWnd*, COPYDATASTRUCT*)
  AfxSig_v_W,          // void (CWnd*)
  AfxSig_v_i_DRAW,     // void (int, LPDRAWITEMSTRUCT)
  AfxSig_v_i_MEASURE,  // void (int, LPMEASUREITEMSTRUCT)
  AfxSig_v_DRAW,       // void (LPDRAWITEMSTRUCT)          reflected
  AfxSig_v_MEASURE,    // void (LPMEASUREITEMSTRUCT)       reflected
  AfxSig_i_W_u_u,      // int (CWnd*, UINT, UINT)
  AfxSig_v_u_l,        // void (UINT, LPARAM)
  AfxSig_b_W_u_u,      // BOOL (CWnd*, UINT, UINT)
  AfxSig_v_u_u_u,      // void (UINT, UINT, UINT)
  AfxSig_v_W_p,        // void (CWnd*, CPoint)
  AfxSig_v_u_u_SB,     // void (UINT, UINT, CScrollBar*)
  AfxSig_v_u_u,        // void (UINT, UINT)                reflected scroll
  AfxSig_b_u_s_p,      // BOOL (UINT, short, CPoint)
  AfxSig_l_u_u_M,      // LRESULT (UINT, UINT, CMenu*)
  AfxSig_v_b_u,        // void (BOOL, UINT)
  AfxSig_v_u_sz,       // void (UINT, LPCSTR)
  AfxSig_v_NOTIFY,     // void (NMHDR*, LRESULT*)
  AfxSig_b_NOTIFY,     // BOOL (NMHDR*, LRESULT*)
  AfxSig_v_u_NOTIFY,   // void (UINT, NMHDR*, LRESULT*)
  AfxSig_b_u_NOTIFY,   // BOOL (UINT, NMHDR*, LRESULT*)
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;        // window message, WM_COMMAND / WM_NOTIFY, or a reflected message
  UINT nCode;           // notification code of commands and notifications
  UINT nID;             // first control or command id
  UINT nLastID;         // last id of a range
  UINT nSig;            // AfxSig of the handler
  AFX_PMSG pfn;
  const UINT* pnRegisteredMessage;  // for ON_REGISTERED_MESSAGE: the variable holding the id
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Messages reflected back to the control that sent them to its parent.
#define WM_REFLECT_BASE 0xBC00
// The old single colour message; the seven WM_CTLCOLOR* messages map onto it.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif
// Posted to a loop to make it run its idle work.
#define WM_KICKIDLE 0x036A
#ifndef WM_RECALCPARENT
#define WM_RECALCPARENT 0x0368
#endif

// Command codes passed to OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

#define afx_msg

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;    \
                                                       \
 protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }   \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                   \
    typedef theClass ThisClass;                                                       \
    typedef baseClass TheBaseClass;                                                   \
    (void)sizeof(ThisClass);                                                          \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                             \
  {0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0, 0}                                            \
  }                                                                                   \
  ;                                                                                   \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                 \
  }

// Handler types, one per signature (window handlers on CWnd, command handlers
// on CCmdTarget).
typedef LRESULT (CWnd::*AFX_PMSG_l_w_l)(WPARAM, LPARAM);
typedef void (CWnd::*AFX_PMSG_v_v)();
typedef BOOL (CWnd::*AFX_PMSG_b_v)();
typedef UINT (CWnd::*AFX_PMSG_u_v)();
typedef void (CWnd::*AFX_PMSG_v_u)(UINT);
typedef void (CWnd::*AFX_PMSG_v_b)(BOOL);
typedef BOOL (CWnd::*AFX_PMSG_b_b)(BOOL);
typedef int (CWnd::*AFX_PMSG_i_CREATE)(LPCREATESTRUCT);
typedef BOOL (CWnd::*AFX_PMSG_b_CREATE)(LPCREATESTRUCT);
typedef BOOL (CWnd::*AFX_PMSG_b_D)(CDC*);
typedef void (CWnd::*AFX_PMSG_v_u_ii)(UINT, int, int);
typedef void (CWnd::*AFX_PMSG_v_ii)(int, int);
typedef void (CWnd::*AFX_PMSG_v_u_p)(UINT, CPoint);
typedef UINT (CWnd::*AFX_PMSG_u_p)(CPoint);
typedef void (CWnd::*AFX_PMSG_v_b_NCCALC)(BOOL, NCCALCSIZE_PARAMS*);
typedef void (CWnd::*AFX_PMSG_v_POS)(WINDOWPOS*);
typedef HBRUSH (CWnd::*AFX_PMSG_h_D_W_u)(CDC*, CWnd*, UINT);
typedef HBRUSH (CWnd::*AFX_PMSG_h_D_u)(CDC*, UINT);
typedef void (CWnd::*AFX_PMSG_v_u_W_b)(UINT, CWnd*, BOOL);
typedef void (CWnd::*AFX_PMSG_v_b_dw)(BOOL, HTASK);
typedef void (CWnd::*AFX_PMSG_v_MINMAX)(MINMAXINFO*);
typedef BOOL (CWnd::*AFX_PMSG_b_W_COPY)(CWnd*, COPYDATASTRUCT*);
typedef void (CWnd::*AFX_PMSG_v_W)(CWnd*);
typedef void (CWnd::*AFX_PMSG_v_i_DRAW)(int, LPDRAWITEMSTRUCT);
typedef void (CWnd::*AFX_PMSG_v_i_MEASURE)(int, LPMEASUREITEMSTRUCT);
typedef void (CWnd::*AFX_PMSG_v_DRAW)(LPDRAWITEMSTRUCT);
typedef void (CWnd::*AFX_PMSG_v_MEASURE)(LPMEASUREITEMSTRUCT);
typedef int (CWnd::*AFX_PMSG_i_W_u_u)(CWnd*, UINT, UINT);
typedef void (CWnd::*AFX_PMSG_v_u_l)(UINT, LPARAM);
typedef BOOL (CWnd::*AFX_PMSG_b_W_u_u)(CWnd*, UINT, UINT);
typedef void (CWnd::*AFX_PMSG_v_u_u_u)(UINT, UINT, UINT);
typedef void (CWnd::*AFX_PMSG_v_W_p)(CWnd*, CPoint);
typedef void (CWnd::*AFX_PMSG_v_u_u_SB)(UINT, UINT, CScrollBar*);
typedef void (CWnd::*AFX_PMSG_v_u_u)(UINT, UINT);
typedef BOOL (CWnd::*AFX_PMSG_b_u_s_p)(UINT, short, CPoint);
typedef LRESULT (CWnd::*AFX_PMSG_l_u_u_M)(UINT, UINT, CMenu*);
typedef void (CWnd::*AFX_PMSG_v_b_u)(BOOL, UINT);
typedef void (CWnd::*AFX_PMSG_v_u_sz)(UINT, LPCSTR);

typedef void (CCmdTarget::*AFX_PCMD_v_v)();
typedef BOOL (CCmdTarget::*AFX_PCMD_b_v)();
typedef void (CCmdTarget::*AFX_PCMD_v_u)(UINT);
typedef BOOL (CCmdTarget::*AFX_PCMD_b_u)(UINT);
typedef void (CCmdTarget::*AFX_PCMD_v_NOTIFY)(NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*AFX_PCMD_b_NOTIFY)(NMHDR*, LRESULT*);
typedef void (CCmdTarget::*AFX_PCMD_v_u_NOTIFY)(UINT, NMHDR*, LRESULT*);
typedef BOOL (CCmdTarget::*AFX_PCMD_b_u_NOTIFY)(UINT, NMHDR*, LRESULT*);

// A handler is stored as its bits and read back as the very type it was
// stored from (member pointers of one ABI all have the same size).
template <class T>
inline AFX_PMSG AfxStorePmsg(T pfn) {
  static_assert(sizeof(T) == sizeof(AFX_PMSG), "member pointer size");
  AFX_PMSG stored;
  std::memcpy(&stored, &pfn, sizeof(stored));
  return stored;
}
template <class T>
inline T AfxLoadPmsg(AFX_PMSG stored) {
  static_assert(sizeof(T) == sizeof(AFX_PMSG), "member pointer size");
  T pfn;
  std::memcpy(&pfn, &stored, sizeof(pfn));
  return pfn;
}

// The handler of an entry, checked against the signature type T.
#define AFX_MSGFN(T, fn) AfxStorePmsg<T>(static_cast<T>(&ThisClass::fn))

#define AFX_WM_ENTRY(msg, sig, fn) {msg, 0, 0, 0, AfxSig_##sig, AFX_MSGFN(AFX_PMSG_##sig, fn), 0},

// Window messages, with the class library's handler names.
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, i_CREATE, OnCreate)
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, b_CREATE, OnNcCreate)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, v_v, OnDestroy)
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, v_v, OnNcDestroy)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, v_v, OnClose)
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, v_v, OnPaint)
#define ON_WM_NCPAINT() AFX_WM_ENTRY(WM_NCPAINT, v_v, OnNcPaint)
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, b_D, OnEraseBkgnd)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, v_u_ii, OnSize)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, v_ii, OnMove)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, v_u, OnTimer)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, v_u_p, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, v_u_p, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, v_u_p, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, v_u_p, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, v_u_p, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, v_u_p, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_ENTRY(WM_RBUTTONDBLCLK, v_u_p, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, v_u_p, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_ENTRY(WM_MBUTTONUP, v_u_p, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_WM_ENTRY(WM_MBUTTONDBLCLK, v_u_p, OnMButtonDblClk)
#define ON_WM_NCMOUSEMOVE() AFX_WM_ENTRY(WM_NCMOUSEMOVE, v_u_p, OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() AFX_WM_ENTRY(WM_NCLBUTTONDOWN, v_u_p, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_WM_ENTRY(WM_NCLBUTTONUP, v_u_p, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_WM_ENTRY(WM_NCLBUTTONDBLCLK, v_u_p, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() AFX_WM_ENTRY(WM_NCRBUTTONDOWN, v_u_p, OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() AFX_WM_ENTRY(WM_NCRBUTTONUP, v_u_p, OnNcRButtonUp)
#define ON_WM_NCRBUTTONDBLCLK() AFX_WM_ENTRY(WM_NCRBUTTONDBLCLK, v_u_p, OnNcRButtonDblClk)
#define ON_WM_NCMBUTTONDOWN() AFX_WM_ENTRY(WM_NCMBUTTONDOWN, v_u_p, OnNcMButtonDown)
#define ON_WM_NCMBUTTONDBLCLK() AFX_WM_ENTRY(WM_NCMBUTTONDBLCLK, v_u_p, OnNcMButtonDblClk)
#define ON_WM_NCHITTEST() AFX_WM_ENTRY(WM_NCHITTEST, u_p, OnNcHitTest)
#define ON_WM_NCCALCSIZE() AFX_WM_ENTRY(WM_NCCALCSIZE, v_b_NCCALC, OnNcCalcSize)
#define ON_WM_NCACTIVATE() AFX_WM_ENTRY(WM_NCACTIVATE, b_b, OnNcActivate)
#define ON_WM_WINDOWPOSCHANGED() AFX_WM_ENTRY(WM_WINDOWPOSCHANGED, v_POS, OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() AFX_WM_ENTRY(WM_WINDOWPOSCHANGING, v_POS, OnWindowPosChanging)
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(WM_CTLCOLOR, h_D_W_u, OnCtlColor)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, v_u_W_b, OnActivate)
#define ON_WM_ACTIVATEAPP() AFX_WM_ENTRY(WM_ACTIVATEAPP, v_b_dw, OnActivateApp)
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY(WM_GETMINMAXINFO, v_MINMAX, OnGetMinMaxInfo)
#define ON_WM_COPYDATA() AFX_WM_ENTRY(WM_COPYDATA, b_W_COPY, OnCopyData)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, v_W, OnCaptureChanged)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, v_W, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, v_W, OnKillFocus)
#define ON_WM_DRAWITEM() AFX_WM_ENTRY(WM_DRAWITEM, v_i_DRAW, OnDrawItem)
#define ON_WM_MEASUREITEM() AFX_WM_ENTRY(WM_MEASUREITEM, v_i_MEASURE, OnMeasureItem)
#define ON_WM_MOUSEACTIVATE() AFX_WM_ENTRY(WM_MOUSEACTIVATE, i_W_u_u, OnMouseActivate)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, v_u_l, OnSysCommand)
#define ON_WM_PARENTNOTIFY() AFX_WM_ENTRY(WM_PARENTNOTIFY, v_u_l, OnParentNotify)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, b_W_u_u, OnSetCursor)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, v_u_u_u, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, v_u_u_u, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, v_u_u_u, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WM_ENTRY(WM_SYSKEYDOWN, v_u_u_u, OnSysKeyDown)
#define ON_WM_SYSCHAR() AFX_WM_ENTRY(WM_SYSCHAR, v_u_u_u, OnSysChar)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, u_v, OnGetDlgCode)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, v_b, OnEnable)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, v_W_p, OnContextMenu)
#define ON_WM_HSCROLL() AFX_WM_ENTRY(WM_HSCROLL, v_u_u_SB, OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_ENTRY(WM_VSCROLL, v_u_u_SB, OnVScroll)
#define ON_WM_MOUSEWHEEL() AFX_WM_ENTRY(WM_MOUSEWHEEL, b_u_s_p, OnMouseWheel)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, v_v, OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, v_v, OnSysColorChange)
#define ON_WM_MENUCHAR() AFX_WM_ENTRY(WM_MENUCHAR, l_u_u_M, OnMenuChar)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, v_b_u, OnShowWindow)
#define ON_WM_SETTINGCHANGE() AFX_WM_ENTRY(WM_SETTINGCHANGE, v_u_sz, OnSettingChange)
#define ON_WM_QUERYNEWPALETTE() AFX_WM_ENTRY(WM_QUERYNEWPALETTE, b_v, OnQueryNewPalette)
#define ON_WM_PALETTECHANGED() AFX_WM_ENTRY(WM_PALETTECHANGED, v_W, OnPaletteChanged)

// Reflected forms: the control handles what it sent to its parent.
#define ON_WM_CTLCOLOR_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, h_D_u, CtlColor)
#define ON_WM_DRAWITEM_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, v_DRAW, DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, v_MEASURE, MeasureItem)
#define ON_WM_HSCROLL_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, v_u_u, HScroll)
#define ON_WM_VSCROLL_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, v_u_u, VScroll)
#define ON_WM_PARENTNOTIFY_REFLECT() AFX_WM_ENTRY(WM_REFLECT_BASE + WM_PARENTNOTIFY, v_u_l, ParentNotify)

// Any message, registered messages, commands and notifications.
#define ON_MESSAGE(message, memberFxn) \
  {(UINT)(message), 0, 0, 0, AfxSig_l_w_l, AFX_MSGFN(AFX_PMSG_l_w_l, memberFxn), 0},
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, AfxSig_l_w_l, AFX_MSGFN(AFX_PMSG_l_w_l, memberFxn), &(nMessageVariable)},
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_v_v, AFX_MSGFN(AFX_PCMD_v_v, memberFxn), 0},
#define ON_COMMAND_EX(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AfxSig_b_u, AFX_MSGFN(AFX_PCMD_b_u, memberFxn), 0},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AfxSig_v_u, AFX_MSGFN(AFX_PCMD_v_u, memberFxn), 0},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_v_v, AFX_MSGFN(AFX_PCMD_v_v, memberFxn), 0},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                   \
  {WM_COMMAND, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_v_u,                    \
   AFX_MSGFN(AFX_PCMD_v_u, memberFxn), 0},
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                 \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_v_NOTIFY,                    \
   AFX_MSGFN(AFX_PCMD_v_NOTIFY, memberFxn), 0},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)                                              \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(id), AfxSig_b_u_NOTIFY,                  \
   AFX_MSGFN(AFX_PCMD_b_u_NOTIFY, memberFxn), 0},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                   \
  {WM_NOTIFY, (UINT)(wNotifyCode), (UINT)(id), (UINT)(idLast), AfxSig_v_u_NOTIFY,              \
   AFX_MSGFN(AFX_PCMD_v_u_NOTIFY, memberFxn), 0},
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn)                                            \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0, AfxSig_v_v,                        \
   AFX_MSGFN(AFX_PCMD_v_v, memberFxn), 0},
// The _EX forms answer FALSE to let the parent handle the notification too.
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn)                                         \
  {WM_REFLECT_BASE + WM_COMMAND, (UINT)(wNotifyCode), 0, 0, AfxSig_b_v,                        \
   AFX_MSGFN(AFX_PCMD_b_v, memberFxn), 0},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)                                             \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, AfxSig_v_NOTIFY,                    \
   AFX_MSGFN(AFX_PCMD_v_NOTIFY, memberFxn), 0},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)                                          \
  {WM_REFLECT_BASE + WM_NOTIFY, (UINT)(wNotifyCode), 0, 0, AfxSig_b_NOTIFY,                    \
   AFX_MSGFN(AFX_PCMD_b_NOTIFY, memberFxn), 0},

// Control notifications by name.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
