// Command targets, windows, the handle map, the creation hook, message
// dispatch and reflection.
#include <exception>

#include "framework/afximpl.h"
#include "base/LogFile.h"

// Each thread has its own state, so the creation hook, the object waiting for its window and the
// current message of one thread do not mix with those of another. The pointer must not be handed
// to another thread.
AfxThreadState* AfxGetThreadState() {
  static thread_local AfxThreadState state;
  return &state;
}

void AfxLogException(const char* where, const char* what) {
  g_LogFile.Log("【%s】exception caught: %s", where, what ? what : "(unknown)");
}

// ---------------------------------------------------------------- CCmdTarget

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The AfxSig_end entry stops the loops over a table, and the NULL base getter stops the walk
  // from map to map. Both loops rely on these ends, as they have no other bound.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0, 0}};
  static const AFX_MSGMAP map = {NULL, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {
const AFX_MSGMAP* BaseMap(const AFX_MSGMAP* map) { return map->pfnGetBaseMap ? map->pfnGetBaseMap() : NULL; }

// Calls the handler of a matched entry according to its signature. Void handlers count as having
// handled the command, while BOOL handlers decide by their answer. The signatures in the second
// switch need the notification data, so without pExtra they are refused rather than called with a
// null header.
BOOL DispatchCmd(CCmdTarget* target, UINT nID, const AFX_MSGMAP_ENTRY* e, void* pExtra) {
  AFX_NOTIFY* notify = static_cast<AFX_NOTIFY*>(pExtra);
  switch (e->nSig) {
    case AfxSig_v_v:
      (target->*AfxLoadPmsg<AFX_PCMD_v_v>(e->pfn))();
      return TRUE;
    case AfxSig_b_v:
      return (target->*AfxLoadPmsg<AFX_PCMD_b_v>(e->pfn))();
    case AfxSig_v_u:
      (target->*AfxLoadPmsg<AFX_PCMD_v_u>(e->pfn))(nID);
      return TRUE;
    case AfxSig_b_u:
      return (target->*AfxLoadPmsg<AFX_PCMD_b_u>(e->pfn))(nID);
    default:
      break;
  }
  if (!notify) return FALSE;
  switch (e->nSig) {
    case AfxSig_v_NOTIFY:
      (target->*AfxLoadPmsg<AFX_PCMD_v_NOTIFY>(e->pfn))(notify->pNMHDR, notify->pResult);
      return TRUE;
    case AfxSig_b_NOTIFY:
      return (target->*AfxLoadPmsg<AFX_PCMD_b_NOTIFY>(e->pfn))(notify->pNMHDR, notify->pResult);
    case AfxSig_v_u_NOTIFY:
      (target->*AfxLoadPmsg<AFX_PCMD_v_u_NOTIFY>(e->pfn))(nID, notify->pNMHDR, notify->pResult);
      return TRUE;
    case AfxSig_b_u_NOTIFY:
      return (target->*AfxLoadPmsg<AFX_PCMD_b_u_NOTIFY>(e->pfn))(nID, notify->pNMHDR, notify->pResult);
    default:
      return FALSE;
  }
}
}  // namespace

// Looks for a handler from the most derived map down to the base. nCode packs the message in its
// high word and the notification code in its low word, with a zero high word meaning WM_COMMAND. A
// notify code of -2 arrives from OnNotify as 0x004EFFFE and splits into WM_NOTIFY (0x4E) and
// 0xFFFE; that is why the entry's code is also cut to its low word before comparing.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if ((UINT)nCode == CN_UPDATE_COMMAND_UI) return FALSE;  // no command-UI updates in this library
  UINT nMsg = HIWORD((UINT)nCode);
  UINT code = LOWORD((UINT)nCode);
  if (nMsg == 0) nMsg = WM_COMMAND;
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = BaseMap(map)) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
      if (e->nMessage == nMsg && LOWORD(e->nCode) == code && nID >= e->nID && nID <= e->nLastID) {
        // With pHandlerInfo the caller only asks who would handle the command: the target and
        // function are filled in and nothing is run.
        if (pHandlerInfo) {
          pHandlerInfo->pTarget = this;
          pHandlerInfo->pmf = e->pfn;
          return TRUE;
        }
        // The first match settles the search. A handler that answers FALSE ends it too, and the
        // base maps are not tried after it.
        return DispatchCmd(this, nID, e, pExtra);
      }
    }
  }
  return FALSE;
}

// Passes 1 to the application, where EndWaitCursor passes -1 and RestoreWaitCursor 0, so a begin
// needs its matching end. Without an application object all three do nothing.
void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}
void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
void CCmdTarget::RestoreWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(0);
}

// ---------------------------------------------------------------------- CWnd

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_DRAWITEM()
  ON_WM_MEASUREITEM()
  ON_WM_CTLCOLOR()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_PARENTNOTIFY()
  ON_WM_NCDESTROY()
  ON_MESSAGE(WM_COMPAREITEM, OnReflectableItemMsg)
  ON_MESSAGE(WM_DELETEITEM, OnReflectableItemMsg)
  ON_MESSAGE(WM_CHARTOITEM, OnReflectableItemMsg)
  ON_MESSAGE(WM_VKEYTOITEM, OnReflectableItemMsg)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

CWnd::CWnd() : CWnd((HWND)NULL) {}
// Stores the handle without entering it in the handle map. The wndTop family depends on this:
// their values are placement constants, and the destructor leaves them alone because the map does
// not list them as permanent.
CWnd::CWnd(HWND hWndInsertAfter)
    : m_hWnd(hWndInsertAfter),
      m_pCtrlSite(NULL),
      m_hWndOwner(NULL),
      m_pfnSuper(NULL),
      m_bContinueModal(FALSE),
      m_nModalResult(-1) {}

CWnd::~CWnd() {
  if (m_pCtrlSite) AfxDestroyControl(this);
  if (m_hWnd && AfxWndMap::Get().LookupPermanent(m_hWnd) == this) {
    // The window goes with its object. Its last messages reach only the
    // base part, which is all that is left of the object now.
    HWND hWnd = m_hWnd;
    // A window can be destroyed only by the thread that created it. The call sends WM_NCDESTROY,
    // which normally leads through AfxWndCleanup to Detach and clears m_hWnd; this is why m_hWnd
    // is tested again below.
    if (::IsWindow(hWnd) && ::GetWindowThreadProcessId(hWnd, NULL) == ::GetCurrentThreadId()) ::DestroyWindow(hWnd);
    // Still set when the window belongs to another thread or was not destroyed. The old procedure
    // goes back only if AfxWndProc is still in place, so a later subclassing is not cut off, and
    // the map entry goes so that no message can find the dead object.
    if (m_hWnd) {
      if (m_pfnSuper && ::IsWindow(m_hWnd) &&
          (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == AfxWndProc)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
      Detach();
    }
  }
}

CWnd* CWnd::FromHandle(HWND hWnd) { return AfxWndMap::Get().FromHandle(hWnd); }
CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? AfxWndMap::Get().LookupPermanent(hWnd) : NULL; }
void CWnd::DeleteTempMap() { AfxWndMap::Get().DeleteTemp(); }

BOOL CWnd::Attach(HWND hWndNew) {
  // Keeps the pairing one to one: an object that already has a window is refused, and so is a
  // window that already has another permanent object.
  if (!hWndNew || m_hWnd) return FALSE;
  CWnd* other = FromHandlePermanent(hWndNew);
  if (other && other != this) return FALSE;
  m_hWnd = hWndNew;
  AfxWndMap::Get().SetPermanent(hWndNew, this);
  return TRUE;
}

HWND CWnd::Detach() {
  // Only breaks the link between object and window. The window lives on and its procedure stays as
  // it is; UnsubclassWindow is the call that also puts the procedure back.
  HWND hWnd = m_hWnd;
  if (hWnd) AfxWndMap::Get().RemoveHandle(hWnd, this);
  m_hWnd = NULL;
  return hWnd;
}

// ------------------------------------------------------------ creation hook

namespace {
// The system may create input-method windows on the same thread while the awaited window is being
// made. Without this test the hook could attach the object to one of them.
bool IsImeWindow(HWND hWnd) {
  char name[32] = {0};
  ::GetClassNameA(hWnd, name, sizeof(name));
  return lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "MSCTFIME UI") == 0;
}

// Points hWnd's procedure at AfxWndProc, keeping the old one for default
// processing.
void SubclassToAfx(CWnd* pWnd, HWND hWnd) {
  WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  // AfxWndProc must not be saved as the old procedure: default processing would then call back
  // into AfxWndProc without end.
  if (old && old != AfxWndProc) pWnd->m_pfnSuper = old;
}

// Ties the waiting object to its window at HCBT_CREATEWND, before WM_NCCREATE and WM_CREATE are
// sent, so that the object's handlers see those messages too.
LRESULT CALLBACK AfxCbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
  AfxThreadState* st = AfxGetThreadState();
  if (code == HCBT_CREATEWND && st->pWndInit && !IsImeWindow((HWND)wParam)) {
    CWnd* pWnd = st->pWndInit;
    // Cleared before anything else runs, so that a further window created from PreSubclassWindow
    // is not taken for this object's. The cleared pointer also tells AfxUnhookWindowCreate that a
    // window has come.
    st->pWndInit = NULL;
    HWND hWnd = (HWND)wParam;
    if (pWnd->Attach(hWnd)) {
      // The hook runs inside the system's window creation: nothing may
      // leave it as an exception.
      try {
        pWnd->PreSubclassWindow();
      } catch (CException* e) {
        e->Delete();
        AfxLogException("AfxCbtFilterHook", "PreSubclassWindow");
      } catch (...) {
        AfxLogException("AfxCbtFilterHook", "PreSubclassWindow");
      }
      SubclassToAfx(pWnd, hWnd);
    }
  }
  return ::CallNextHookEx(st->hHookCreate, code, wParam, lParam);
}
}  // namespace

// Announces the object whose window is created next on this thread; AfxUnhookWindowCreate must
// follow the creation. A nested creation, as from a WM_CREATE handler, reuses the installed hook.
// By then the outer object has been taken from pWndInit, so overwriting it loses nothing.
void AfxHookWindowCreate(CWnd* pWnd) {
  AfxThreadState* st = AfxGetThreadState();
  if (!st->hHookCreate)
    st->hHookCreate = ::SetWindowsHookExA(WH_CBT, AfxCbtFilterHook, NULL, ::GetCurrentThreadId());
  st->pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
  AfxThreadState* st = AfxGetThreadState();
  if (st->hHookCreate) {
    ::UnhookWindowsHookEx(st->hHookCreate);
    st->hHookCreate = NULL;
  }
  // An object still waiting means that the hook saw no window for it. It is dropped here, or the
  // next window created under the hook would be attached to it.
  if (st->pWndInit) {
    st->pWndInit = NULL;
    return FALSE;
  }
  return TRUE;
}

// --------------------------------------------------------- window procedure

void AfxWndCleanup(CWnd* pWnd, HWND hWnd) {
  // Ends the tie between object and window once the window is gone. When it was the thread's main
  // window, the message loop is also asked to quit, and the thread's pointers are cleared so that
  // they do not outlive the object.
  if (CWinThread* thread = AfxGetThread()) {
    if (thread->m_pMainWnd == pWnd && ::GetWindowThreadProcessId(hWnd, NULL) == ::GetCurrentThreadId()) {
      thread->m_pMainWnd = NULL;
      AfxPostQuitMessage(0);
    }
    if (thread->m_pActiveWnd == pWnd) thread->m_pActiveWnd = NULL;
  }
  if (pWnd->m_pfnSuper) {
    // If someone subclassed the window after us, their procedure stays; ours is replaced only
    // while it is the current one.
    if ((WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == AfxWndProc)
      ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)pWnd->m_pfnSuper);
    pWnd->m_pfnSuper = NULL;
  }
  pWnd->Detach();
  // Must stay last: an override may delete the object here, as views do, so pWnd cannot be touched
  // afterwards.
  pWnd->PostNcDestroy();
}

LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  AfxThreadState* st = AfxGetThreadState();
  // Handlers send messages of their own, which come through here again and overwrite lastSentMsg.
  // Saving and restoring it lets Default in the outer handler still pass on the outer message.
  MSG saved = st->lastSentMsg;
  st->lastSentMsg.hwnd = hWnd;
  st->lastSentMsg.message = nMsg;
  st->lastSentMsg.wParam = wParam;
  st->lastSentMsg.lParam = lParam;
  LRESULT lResult = 0;
  const char* failure = NULL;
  char text[256] = {0};
  try {
    lResult = pWnd->WindowProc(nMsg, wParam, lParam);
  } catch (CException* e) {
    // The text is copied out before the exception object goes, since it is logged only after the
    // catch block.
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    failure = text;
  } catch (const std::exception& e) {
    lstrcpynA(text, e.what(), sizeof(text));
    failure = text;
  } catch (...) {
    failure = "unknown exception";
  }
  if (failure) {
    g_LogFile.Log("【AfxWndProc】exception in the handler of message 0x%04X of window %p: %s", nMsg,
                  (void*)hWnd, failure);
    // The answer after an exception. For WM_CREATE it is -1 and for WM_NCCREATE FALSE, the values
    // with which the system abandons the creation; other messages get 0.
    lResult = (nMsg == WM_CREATE || nMsg == WM_NCCREATE) ? (nMsg == WM_CREATE ? -1 : FALSE) : 0;
  }
  // A window whose handler did not finish the clean-up (or threw) is
  // detached here all the same.
  if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) AfxWndCleanup(pWnd, hWnd);
  // The handler may have deleted the object by now, so only the thread's state is used from here
  // on, not pWnd.
  st->lastSentMsg = saved;
  return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // Only permanent objects receive messages. A window that has been detached but still has this
  // procedure gets the system's default handling.
  if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
  return AfxCallWndProc(pWnd, hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------- create, destroy

namespace {
// Returns the name whether or not the registration worked; when the class is missing, the later
// window creation fails.
LPCSTR EnsureClass(LPCSTR name, UINT style, HBRUSH brush, HICON icon) {
  AfxRegisterNamedWndClass(name, style, brush, icon);
  return name;
}
}  // namespace

BOOL AfxRegisterNamedWndClass(LPCSTR lpszClassName, UINT nClassStyle, HBRUSH hbrBackground, HICON hIcon) {
  WNDCLASSA wc;
  HINSTANCE hInst = AfxGetInstanceHandle();
  // A class already known under this name is kept as it is, and the style, brush and icon given
  // here are then ignored.
  if (::GetClassInfoA(hInst, lpszClassName, &wc)) return TRUE;
  ZeroMemory(&wc, sizeof(wc));
  wc.style = nClassStyle;
  // The class has no knowledge of the objects. Each window gets AfxWndProc from the creation hook,
  // and this procedure then serves as its default processing.
  wc.lpfnWndProc = ::DefWindowProcA;
  wc.hInstance = hInst;
  wc.hCursor = ::LoadCursorA(NULL, IDC_ARROW);
  wc.hbrBackground = hbrBackground;
  wc.hIcon = hIcon;
  wc.lpszClassName = lpszClassName;
  return ::RegisterClassA(&wc) != 0;
}

LPCSTR AfxDefaultWndClass() { return EnsureClass(AFX_WND_CLASS, CS_DBLCLKS, NULL, NULL); }

LPCSTR AfxDefaultFrameClass() {
  HICON icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(128));
  if (!icon) icon = ::LoadIconA(NULL, IDI_APPLICATION);
  // A class brush may be a system colour index plus one, so that index 0 is not mistaken for no
  // brush: COLOR_WINDOW is 5 and goes in as 6.
  return EnsureClass(AFX_FRAME_CLASS, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, (HBRUSH)(COLOR_WINDOW + 1), icon);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxDefaultWndClass();
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  if (m_hWnd) return FALSE;  // one window per object
  CREATESTRUCTA cs;
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = lpParam;
  // An override may change cs or refuse the window. On refusal PostNcDestroy still runs, so an
  // object that deletes itself there is not leaked; the caller must not use such an object after
  // FALSE.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  AfxUnhookWindowCreate();
  // On failure the object may already be gone (a window that failed in
  // WM_CREATE was cleaned up and PostNcDestroy ran): do not touch it.
  if (!hWnd) return FALSE;
  // Reached when the hook did not attach the window. Subclassing it now brings later messages to
  // the object, but WM_NCCREATE and WM_CREATE were sent before CreateWindowExA returned and are
  // missed.
  if (m_hWnd != hWnd) {
    g_LogFile.Log("【CWnd::CreateEx】window %p was not attached at creation; subclassing it now", (void*)hWnd);
    if (!m_hWnd) SubclassWindow(hWnd);
  }
  return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  // Turns edges into position and size: left 10, top 20, right 110, bottom 100 gives a window of
  // 100 by 80 at (10, 20). For a child window the menu parameter carries the control id.
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
  // WS_CHILD is added whatever the caller passes, and the context travels as the creation
  // parameter, where WM_CREATE handlers can read it from the CREATESTRUCT.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, (LPVOID)pContext);
}

BOOL CWnd::DestroyWindow() {
  // A hosted control is taken down through its site, not by destroying the bare window.
  if (m_pCtrlSite) return AfxDestroyControl(this);
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::OnNcDestroy() {
  // The handle is read first and default processing runs while m_hWnd and m_pfnSuper are still
  // set, as the clean-up clears both. The clean-up may delete the object, so nothing may follow
  // it. If an override does not call this, AfxCallWndProc does the clean-up instead.
  HWND hWnd = m_hWnd;
  Default();
  AfxWndCleanup(this, hWnd);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Takes over an existing window. Attach comes before the procedure is swapped, so that
  // AfxWndProc finds the object from its first message on.
  if (!hWnd || !::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  if (!old) {  // not ours to subclass (another process)
    Detach();
    return FALSE;
  }
  if (old != AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWnd = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
  return hWnd ? SubclassWindow(hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // Comes before Detach, which clears the handle needed here. The window survives and its handle
  // goes back to the caller.
  if (m_hWnd && m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
  m_pfnSuper = NULL;
  return Detach();
}

// ------------------------------------------------------------------ dispatch

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  // FALSE from OnWndMsg means that nobody handled the message, and only then does default
  // processing supply the result.
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed control keeps its built-in behaviour this way: what the object does not handle
  // goes to the procedure it had before.
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the current message as it arrived, not as the handler sees it: changes a handler makes
// to its arguments have no effect here. It is meaningful only while a message is being handled.
LRESULT CWnd::Default() {
  const MSG& msg = AfxGetThreadState()->lastSentMsg;
  return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return &AfxGetThreadState()->lastSentMsg; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Offers the message to the objects from the target window up through its parents, until one takes
// it. hWndStop is itself still asked, because the stop is tested after the offer; windows without
// a permanent object are passed over.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
  for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
    if (CWnd* pWnd = FromHandlePermanent(hWnd)) {
      if (pWnd->PreTranslateMessage(pMsg)) return TRUE;
    }
    if (hWnd == hWndStop) break;
  }
  return FALSE;
}

namespace {
const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message) {
  for (; map; map = BaseMap(map)) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
      // Registered messages get their number at run time, from 0xC000 up, so the entry points to a
      // variable holding it. Other entries match by number only when they have no code and no id;
      // WM_COMMAND and WM_NOTIFY are left out because OnCmdMsg routes them by id and code.
      if (e->pnRegisteredMessage) {
        if (message >= 0xC000 && *e->pnRegisteredMessage == message) return e;
      } else if (e->nMessage == message && e->nCode == 0 && e->nID == 0 && message != WM_COMMAND &&
                 message != WM_NOTIFY) {
        return e;
      }
    }
  }
  return NULL;
}

// The child's object handles what it sent, when it has one.
BOOL ReflectTo(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* child = CWnd::FromHandlePermanent(hWndChild);
  return child ? child->OnChildNotify(message, wParam, lParam, pResult) : FALSE;
}

CPoint PointOf(LPARAM lParam) { return CPoint((DWORD)lParam); }

// The hit-test code in the low word of WM_SETCURSOR and WM_MOUSEACTIVATE,
// sign-extended so that HTERROR and HTTRANSPARENT compare equal to their
// constants.
UINT HitTestOf(LPARAM lParam) { return (UINT)(int)(short)LOWORD(lParam); }
}  // namespace

#define AFX_CALL(T) (this->*AfxLoadPmsg<AFX_PMSG_##T>(e->pfn))

// Finds the handler in the message map and unpacks wParam and lParam into the arguments its
// signature asks for. FALSE sends the message on to default processing, in which case *pResult is
// left unset by this method.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* hdr = (NMHDR*)lParam;
    if (!hdr || !hdr->hwndFrom || !OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult) *pResult = lResult;
    return TRUE;
  }
  // The reflected forms of these two are looked up by OnCmdMsg from ReflectChildNotify, not in the
  // table search below.
  if (message == WM_REFLECT_BASE + WM_COMMAND || message == WM_REFLECT_BASE + WM_NOTIFY) return FALSE;

  UINT lookup = message;
  UINT nCtlColor = 0;
  // The seven colour messages share one map entry, and their distance from the first gives the
  // control type: WM_CTLCOLORSTATIC, 0x138, less 0x132 gives 6.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    lookup = WM_CTLCOLOR;
    nCtlColor = message - WM_CTLCOLORMSGBOX;
  }
  const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), lookup);
  if (!e) return FALSE;

  switch (e->nSig) {
    case AfxSig_l_w_l: lResult = AFX_CALL(l_w_l)(wParam, lParam); break;
    case AfxSig_v_v: AFX_CALL(v_v)(); break;
    case AfxSig_b_v: lResult = AFX_CALL(b_v)(); break;
    case AfxSig_u_v: lResult = AFX_CALL(u_v)(); break;
    case AfxSig_v_u: AFX_CALL(v_u)((UINT)wParam); break;
    case AfxSig_v_b: AFX_CALL(v_b)((BOOL)wParam); break;
    case AfxSig_b_b: lResult = AFX_CALL(b_b)((BOOL)wParam); break;
    case AfxSig_i_CREATE: lResult = AFX_CALL(i_CREATE)((LPCREATESTRUCT)lParam); break;
    case AfxSig_b_CREATE: lResult = AFX_CALL(b_CREATE)((LPCREATESTRUCT)lParam); break;
    case AfxSig_b_D: lResult = AFX_CALL(b_D)(CDC::FromHandle((HDC)wParam)); break;
    case AfxSig_v_u_ii: AFX_CALL(v_u_ii)((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    // Signed, as positions can be negative: the word 0xFFF6 is -10. The sizes in the v_u_ii case
    // above stay unsigned.
    case AfxSig_v_ii: AFX_CALL(v_ii)((short)LOWORD(lParam), (short)HIWORD(lParam)); break;
    case AfxSig_v_u_p: AFX_CALL(v_u_p)((UINT)wParam, PointOf(lParam)); break;
    case AfxSig_u_p: lResult = AFX_CALL(u_p)(PointOf(lParam)); break;
    case AfxSig_v_b_NCCALC: AFX_CALL(v_b_NCCALC)((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam); break;
    case AfxSig_v_POS: AFX_CALL(v_POS)((WINDOWPOS*)lParam); break;
    case AfxSig_h_D_W_u:
      lResult = (LRESULT)AFX_CALL(h_D_W_u)(CDC::FromHandle((HDC)wParam), CWnd::FromHandle((HWND)lParam), nCtlColor);
      break;
    case AfxSig_h_D_u: {
      // This lParam is the structure built by ReflectChildNotify, not the control's handle as in
      // the original message.
      AFX_CTLCOLOR* ctl = (AFX_CTLCOLOR*)lParam;
      HBRUSH hbr = ctl ? AFX_CALL(h_D_u)(CDC::FromHandle(ctl->hDC), ctl->nCtlType) : NULL;
      if (!hbr) return FALSE;  // the parent chooses the colours
      lResult = (LRESULT)hbr;
      break;
    }
    case AfxSig_v_u_W_b:
      AFX_CALL(v_u_W_b)(LOWORD(wParam), CWnd::FromHandle((HWND)lParam), (BOOL)HIWORD(wParam));
      break;
    case AfxSig_v_b_dw: AFX_CALL(v_b_dw)((BOOL)wParam, (HTASK)(UINT_PTR)lParam); break;
    case AfxSig_v_MINMAX: AFX_CALL(v_MINMAX)((MINMAXINFO*)lParam); break;
    case AfxSig_b_W_COPY:
      lResult = AFX_CALL(b_W_COPY)(CWnd::FromHandle((HWND)wParam), (COPYDATASTRUCT*)lParam);
      break;
    case AfxSig_v_W:
      // WM_CAPTURECHANGED names the window in lParam, the focus messages in wParam.
      AFX_CALL(v_W)(CWnd::FromHandle((HWND)(message == WM_CAPTURECHANGED ? (WPARAM)lParam : wParam)));
      break;
    // The owner-draw handlers return nothing, so the TRUE that reports the message as processed is
    // set here.
    case AfxSig_v_i_DRAW: AFX_CALL(v_i_DRAW)((int)wParam, (LPDRAWITEMSTRUCT)lParam); lResult = TRUE; break;
    case AfxSig_v_i_MEASURE: AFX_CALL(v_i_MEASURE)((int)wParam, (LPMEASUREITEMSTRUCT)lParam); lResult = TRUE; break;
    case AfxSig_v_DRAW: AFX_CALL(v_DRAW)((LPDRAWITEMSTRUCT)lParam); lResult = TRUE; break;
    case AfxSig_v_MEASURE: AFX_CALL(v_MEASURE)((LPMEASUREITEMSTRUCT)lParam); lResult = TRUE; break;
    case AfxSig_i_W_u_u:
      lResult = AFX_CALL(i_W_u_u)(CWnd::FromHandle((HWND)wParam), HitTestOf(lParam), HIWORD(lParam));
      break;
    case AfxSig_v_u_l: AFX_CALL(v_u_l)((UINT)wParam, lParam); break;
    case AfxSig_b_W_u_u:
      lResult = AFX_CALL(b_W_u_u)(CWnd::FromHandle((HWND)wParam), HitTestOf(lParam), HIWORD(lParam));
      break;
    case AfxSig_v_u_u_u: AFX_CALL(v_u_u_u)((UINT)wParam, LOWORD(lParam), HIWORD(lParam)); break;
    case AfxSig_v_W_p: AFX_CALL(v_W_p)(CWnd::FromHandle((HWND)wParam), PointOf(lParam)); break;
    case AfxSig_v_u_u_SB:
      // The position is widened with its sign: 0xFFFB becomes 0xFFFFFFFB, which a handler can cast
      // to int to get -5.
      AFX_CALL(v_u_u_SB)(LOWORD(wParam), (UINT)(short)HIWORD(wParam),
                         reinterpret_cast<CScrollBar*>(CWnd::FromHandle((HWND)lParam)));
      break;
    case AfxSig_v_u_u: AFX_CALL(v_u_u)(LOWORD(wParam), (UINT)(short)HIWORD(wParam)); break;
    case AfxSig_b_u_s_p:
      lResult = AFX_CALL(b_u_s_p)(LOWORD(wParam), (short)HIWORD(wParam), PointOf(lParam));
      break;
    case AfxSig_l_u_u_M:
      lResult = AFX_CALL(l_u_u_M)(LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle((HMENU)lParam));
      break;
    case AfxSig_v_b_u: AFX_CALL(v_b_u)((BOOL)wParam, (UINT)lParam); break;
    case AfxSig_v_u_sz: AFX_CALL(v_u_sz)((UINT)wParam, (LPCSTR)lParam); break;
    default:
      return FALSE;
  }
  if (pResult) *pResult = lResult;
  return TRUE;
}

#undef AFX_CALL

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  // The high word is 1 for an accelerator and 0 for a menu. Setting one code for both lets the
  // same command entry serve them. With a control, its own object is asked first, and the parent's
  // map is searched only if that object declines.
  if (!hWndCtrl) {
    nCode = CN_COMMAND;  // menu, accelerator or a command posted without a control
  } else if (ReflectTo(hWndCtrl, WM_COMMAND, wParam, lParam, NULL)) {
    return TRUE;
  }
  return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* hdr = (NMHDR*)lParam;
  if (!hdr) return FALSE;
  LRESULT local = 0;
  // Handlers write their answer through this pointer, so it must lead somewhere even when the
  // caller wants no result.
  if (!pResult) pResult = &local;
  if (ReflectTo(hdr->hwndFrom, WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, hdr};
  return OnCmdMsg((UINT)hdr->idFrom, MAKELONG(hdr->code, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs in the child's object for a message its parent received. Adding WM_REFLECT_BASE keeps such
// messages apart from those the child gets from its own children. Handlers are looked up by the
// base class functions named explicitly, so overrides of OnWndMsg and OnCmdMsg are not involved.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND:
      // The id is 0 whatever the control's real id, since the child answers for itself; reflecting
      // entries must therefore cover id 0.
      if (CCmdTarget::OnCmdMsg(0, MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) {
        if (pResult) *pResult = 1;
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY: {
      NMHDR* hdr = (NMHDR*)lParam;
      if (!hdr) return FALSE;
      LRESULT local = 0;
      AFX_NOTIFY notify = {pResult ? pResult : &local, hdr};
      return CCmdTarget::OnCmdMsg(0, MAKELONG(hdr->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        // Packs the DC and the type behind one lParam. The structure lives on the stack, which
        // suffices because the handler runs before this call returns.
        AFX_CTLCOLOR ctl = {(HWND)lParam, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
        return CWnd::OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
      }
      return FALSE;
  }
}

// For a parent's handler that wants the child to try the message being handled: the arguments come
// from lastSentMsg, so it works only during that handling.
BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  CWnd* child = FromHandlePermanent(hWndChild);
  return child ? child->SendChildNotifyLastMsg(pResult) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult) {
  const MSG& msg = AfxGetThreadState()->lastSentMsg;
  return OnChildNotify(msg.message, msg.wParam, msg.lParam, pResult);
}

// Default handlers of the messages children send to their parent: the
// child's object first, then default processing.

HBRUSH CWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  LRESULT lResult = 0;
  // A window can receive a colour message about itself, as a dialog does; the comparison with
  // m_hWnd keeps that from being reflected to its own object. The original message number is
  // rebuilt from the type: 6 gives 0x132 + 6 = 0x138.
  if (pWnd && pWnd->m_hWnd && pWnd->m_hWnd != m_hWnd &&
      ReflectTo(pWnd->m_hWnd, WM_CTLCOLORMSGBOX + nCtlColor, (WPARAM)pDC->GetSafeHdc(), (LPARAM)pWnd->m_hWnd,
                &lResult))
    return (HBRUSH)lResult;
  return (HBRUSH)Default();
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct) {
  if (lpDrawItemStruct) {
    // For a menu item hwndItem holds the menu's handle, not a window's, so it is looked up in the
    // menu map.
    if (lpDrawItemStruct->CtlType == ODT_MENU) {
      if (CMenu* menu = AfxMenuMap::Get().LookupPermanent((HMENU)lpDrawItemStruct->hwndItem)) {
        menu->DrawItem(lpDrawItemStruct);
        return;
      }
    } else if (ReflectTo(lpDrawItemStruct->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpDrawItemStruct, NULL)) {
      return;
    }
  }
  Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
    // This structure carries no window handle, so the child is found by its control id. Menu items
    // have no such child and go to default processing.
    HWND hWndChild = ::GetDlgItem(m_hWnd, (int)lpMeasureItemStruct->CtlID);
    if (hWndChild && ReflectTo(hWndChild, WM_MEASUREITEM, (WPARAM)nIDCtl, (LPARAM)lpMeasureItemStruct, NULL)) return;
  }
  Default();
}

namespace {
// A scroll message from a scroll-bar control goes to the control's object.
BOOL ReflectScroll(UINT message, UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // Undoes the cast in OnWndMsg, where the pointer was made from a CWnd. A window's own scroll
  // bars come with no control handle, so there is nothing to reflect to and Default handles them.
  CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
  return bar && bar->m_hWnd &&
         ReflectTo(bar->m_hWnd, message, MAKEWPARAM(nSBCode, nPos), (LPARAM)bar->m_hWnd, NULL);
}
}  // namespace

void CWnd::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (!ReflectScroll(WM_HSCROLL, nSBCode, nPos, pScrollBar)) Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (!ReflectScroll(WM_VSCROLL, nSBCode, nPos, pScrollBar)) Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
  // Only these two events carry the child's handle in lParam; for mouse clicks it holds
  // coordinates, which must not be taken for a handle.
  if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY) &&
      ReflectTo((HWND)lParam, WM_PARENTNOTIFY, message, lParam, NULL))
    return;
  Default();
}

LRESULT CWnd::OnReflectableItemMsg(WPARAM wParam, LPARAM lParam) {
  // One handler serves four messages and its signature does not carry the number, so it is read
  // from the thread's current message.
  const UINT message = AfxGetThreadState()->lastSentMsg.message;
  HWND hWndChild = NULL;
  switch (message) {
    case WM_COMPAREITEM: hWndChild = lParam ? ((COMPAREITEMSTRUCT*)lParam)->hwndItem : NULL; break;
    case WM_DELETEITEM: hWndChild = lParam ? ((DELETEITEMSTRUCT*)lParam)->hwndItem : NULL; break;
    // WM_CHARTOITEM and WM_VKEYTOITEM pass the list box's handle directly in lParam.
    default: hWndChild = (HWND)lParam; break;
  }
  LRESULT lResult = 0;
  if (hWndChild && ReflectTo(hWndChild, message, wParam, lParam, &lResult)) return lResult;
  return Default();
}
