// Threads, the application object, the message loop and the Afx functions.
#include <exception>
#include <set>
#include <string>

#include "framework/afximpl.h"
#include "base/GbkText.h"
#include "base/LogFile.h"

namespace {
// Takes a program from start-up to its exit code. The CWinApp constructor records the object in
// g_pApp and in the thread state, so it has to run before AfxWinMain. AfxWinMain then goes through
// AfxWinInit, InitApplication, InitInstance and Run, whose loop alternates idle work with
// PumpMessage until WM_QUIT arrives. Free functions such as AfxGetMainWnd and AfxMessageBox reach
// the object again through those two pointers.
CWinApp* g_pApp = NULL;
}  // namespace

// ----------------------------------------------------------------- CWinThread

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL),
      m_pActiveWnd(NULL),
      m_hThread(NULL),
      m_nThreadID(0),
      m_bAutoDelete(TRUE),
      m_msgCur(),
      m_ptCursorLast(),
      m_nMsgLast(0) {}

CWinThread::~CWinThread() {}

// An active window, when set, stands in for the main window, so AfxGetMainWnd and the owner chosen
// by DoMessageBox follow it.
CWnd* CWinThread::GetMainWnd() {
  if (m_pActiveWnd) return m_pActiveWnd;
  return m_pMainWnd;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL CWinThread::PumpMessage() {
  BOOL got = ::GetMessageA(&m_msgCur, NULL, 0, 0);
  if (got == 0) return FALSE;  // WM_QUIT
  if (got == -1) {
    g_LogFile.Log("【CWinThread::PumpMessage】GetMessage failed, error %lu", (unsigned long)::GetLastError());
    // ExitInstance takes the exit code from wParam, so a failed GetMessage ends the loop with code
    // -1 instead of a stale value.
    m_msgCur.wParam = (WPARAM)-1;
    return FALSE;
  }
  // WM_KICKIDLE is taken from the queue but not dispatched. TRUE from PreTranslateMessage means
  // the message is already consumed; dispatching it as well would handle it twice.
  if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
    ::TranslateMessage(&m_msgCur);
    ::DispatchMessageA(&m_msgCur);
  }
  return TRUE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->hwnd == NULL) return FALSE;  // thread messages go to DispatchMessage as they are
  CWnd* pMainWnd = AfxGetMainWnd();
  if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg)) return TRUE;
  // A window outside the main window's tree (a modeless popup without an
  // owner) still gets the main window's translation, accelerators included.
  if (pMainWnd && pMainWnd->m_hWnd) {
    HWND top = pMsg->hwnd;
    // GetParent gives a child's parent but a popup's owner, so a popup owned by the main window
    // climbs to that window and skips the extra call below.
    for (HWND up; (up = ::GetParent(top)) != NULL;) top = up;
    if (top != pMainWnd->m_hWnd) return pMainWnd->PreTranslateMessage(pMsg);
  }
  return FALSE;
}

BOOL CWinThread::OnIdle(LONG) {
  // Temporary map entries go at idle time, so a pointer to one must not be kept across a return to
  // the message loop.
  AfxDeleteTempMaps();
  return FALSE;
}

// Decides whether a message just pumped starts a new idle round. A first WM_MOUSEMOVE at (10,20)
// gives TRUE and is remembered; the same message at (10,20) again gives FALSE, while
// WM_NCMOUSEMOVE at that point gives TRUE because the message differs.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
  // Repeated mouse moves at the same point and the caret blink do not
  // restart idle work.
  if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
    if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
      return FALSE;
    m_ptCursorLast = pMsg->pt;
    m_nMsgLast = pMsg->message;
    return TRUE;
  }
  return pMsg->message != WM_PAINT && pMsg->message != 0x0118;  // WM_SYSTIMER
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG) { return FALSE; }

int CWinThread::Run() {
  BOOL bIdle = TRUE;
  LONG lIdleCount = 0;
  for (;;) {
    // Idle work runs only while the queue is empty, and PM_NOREMOVE leaves a waiting message for
    // PumpMessage. OnIdle sees 0, 1, 2 and so on until it returns FALSE; after that the thread
    // sleeps inside GetMessage.
    while (bIdle && !::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE)) {
      if (!OnIdle(lIdleCount++)) bIdle = FALSE;
    }
    do {
      if (!PumpMessage()) return ExitInstance();
      if (IsIdleMessage(&m_msgCur)) {
        bIdle = TRUE;
        lIdleCount = 0;
      }
    } while (::PeekMessageA(&m_msgCur, NULL, 0, 0, PM_NOREMOVE));
  }
}

// -------------------------------------------------------------------- CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(NULL),
      m_hInstance(NULL),
      m_hPrevInstance(NULL),
      m_lpCmdLine(NULL),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszExeName(NULL),
      m_pszHelpFilePath(NULL),
      m_pszProfileName(NULL),
      m_pszRegistryKey(NULL),
      m_nWaitCursorCount(0),
      m_hcurWaitCursorRestore(NULL) {
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    // The pointer refers to the string's own buffer, so it is taken again after each assignment to
    // the string.
    m_pszAppName = m_strAppName;
  }
  g_pApp = this;
  AfxGetThreadState()->pThread = this;
  m_nThreadID = ::GetCurrentThreadId();
}

CWinApp::~CWinApp() {
  // Cleared only if still pointing here, so that destroying one object does not unregister
  // another.
  if (g_pApp == this) g_pApp = NULL;
  if (AfxGetThreadState()->pThread == this) AfxGetThreadState()->pThread = NULL;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return (int)m_msgCur.wParam; }

int CWinApp::Run() {
  if (!m_pMainWnd) {
    // Without a main window nothing would ever end the loop.
    g_LogFile.Log("【CWinApp::Run】no main window; the application ends");
    return ExitInstance();
  }
  return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) { return CWinThread::OnIdle(lCount); }

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const {
  return ::LoadCursorA(AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_GROUP_CURSOR), lpszResourceName);
}

HICON CWinApp::LoadIcon(LPCSTR lpszResourceName) const {
  return ::LoadIconA(AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_GROUP_ICON), lpszResourceName);
}

void CWinApp::DoWaitCursor(int nCode) {
  if (nCode > 0) {
    HCURSOR prev = ::SetCursor(::LoadCursorA(NULL, IDC_WAIT));
    // Only the outermost call saves the cursor. With two nested calls the count goes 0, 1, 2 and
    // the second does not overwrite the saved cursor with the hourglass; the two closing calls go
    // 1, 0 and only the last restores it.
    if (m_nWaitCursorCount++ == 0) m_hcurWaitCursorRestore = prev;
  } else if (nCode < 0) {
    if (m_nWaitCursorCount > 0 && --m_nWaitCursorCount == 0) {
      ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore : ::LoadCursorA(NULL, IDC_ARROW));
      m_hcurWaitCursorRestore = NULL;
    }
  } else if (m_nWaitCursorCount > 0) {
    ::SetCursor(::LoadCursorA(NULL, IDC_WAIT));
  }
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
  CWnd* pMain = AfxGetMainWnd();
  HWND owner = pMain->GetSafeHwnd();
  // A disabled owner usually has a modal dialog open above it; the box then belongs to that popup,
  // not to the blocked window.
  if (owner && !::IsWindowEnabled(owner)) owner = ::GetLastActivePopup(owner);
  return ::MessageBoxA(owner, lpszPrompt ? lpszPrompt : "", m_pszAppName ? m_pszAppName : "", nType);
}

// -------------------------------------------------------------- Afx functions

CWinApp* AfxGetApp() { return g_pApp; }

CWinThread* AfxGetThread() {
  CWinThread* thread = AfxGetThreadState()->pThread;
  // A thread without an object of its own falls back to the application object.
  return thread ? thread : g_pApp;
}

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : NULL;
}

LPCSTR AfxGetAppName() {
  CWinApp* app = AfxGetApp();
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
  if (CWinApp* app = AfxGetApp()) return app->DoMessageBox(lpszText, nType, nIDHelp);
  return ::MessageBoxA(NULL, lpszText ? lpszText : "", "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  CString text;
  text.LoadString(nIDPrompt);
  if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
  return AfxMessageBox(text, nType, nIDHelp);
}

// Returns a class name built from the arguments, so equal arguments share one registered class.
// The lock covers lookup, registration and insertion together; otherwise two threads could both
// try to register the same name.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex lock;
  // The set is never deleted and its nodes do not move on insertion, so the returned pointers stay
  // valid until the process ends.
  static std::set<std::string>* names = new std::set<std::string>;
  char name[96];
  // On a 64-bit build the longest name is 5 + 4*16 + 8 + 4 = 81 characters, which fits in the
  // buffer with its terminator.
  wsprintfA(name, "Veko:%p:%x:%p:%p:%p", (void*)AfxGetInstanceHandle(), nClassStyle, (void*)hCursor,
            (void*)hbrBackground, (void*)hIcon);
  std::lock_guard<std::mutex> guard(lock);
  auto it = names->find(name);
  if (it != names->end()) return it->c_str();
  WNDCLASSA wc;
  if (!::GetClassInfoA(AfxGetInstanceHandle(), name, &wc)) {
    ZeroMemory(&wc, sizeof(wc));
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    if (!::RegisterClassA(&wc)) {
      g_LogFile.Log("【AfxRegisterWndClass】RegisterClass failed, error %lu", (unsigned long)::GetLastError());
      AfxThrowResourceException();
    }
  }
  return names->insert(name).first->c_str();
}

void AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

void AfxDeleteTempMaps() {
  AfxWndMap::Get().DeleteTemp();
  AfxDCMap::Get().DeleteTemp();
  AfxGdiMap::Get().DeleteTemp();
  AfxMenuMap::Get().DeleteTemp();
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  AfxSetInstanceHandle(hInstance ? hInstance : ::GetModuleHandleA(NULL));
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  app->m_hInstance = AfxGetInstanceHandle();
  app->m_hPrevInstance = hPrevInstance;
  app->m_lpCmdLine = lpCmdLine;
  app->m_nCmdShow = nCmdShow;
  app->m_nThreadID = ::GetCurrentThreadId();
  AfxGetThreadState()->pThread = app;

  // The program's base name names the application and its profile unless
  // the application chose otherwise.
  char path[MAX_PATH + 1] = {0};
  DWORD n = ::GetModuleFileNameA(AfxGetInstanceHandle(), path, MAX_PATH);
  // A path that fills the buffer may come back unterminated, so the end is set here; the array has
  // one char more than the size passed.
  path[n < MAX_PATH ? n : MAX_PATH] = 0;
  const char* base = path;
  // GbkNext steps over whole characters, because the second byte of a GBK character can equal a
  // backslash and would split the name in the wrong place.
  for (const char* p = path; *p; p = GbkNext(p)) {
    if (*p == '\\' || *p == '/' || *p == ':') base = p + 1;
  }
  CString exe(base);
  int dot = exe.ReverseFind('.');
  // "C:\Tools\demo.exe" gives "demo.exe" and then "demo". A dot in first position is kept, since
  // cutting there would leave an empty name.
  if (dot > 0) exe = exe.Left(dot);
  app->m_strExeName = exe;
  app->m_pszExeName = app->m_strExeName;
  if (!app->m_pszAppName) {
    // The application title string when the program has one.
    CString title;
    app->m_strAppName = title.LoadString(AFX_IDS_APP_TITLE) ? title : exe;
    app->m_pszAppName = app->m_strAppName;
  }
  // This runs before InitInstance, so a later SetRegistryKey call there replaces the INI name with
  // the application name.
  if (!app->m_pszProfileName) {
    app->m_strProfileName = CString(app->m_pszExeName) + ".INI";
    app->m_pszProfileName = app->m_strProfileName;
  }
  return TRUE;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow)) {
    g_LogFile.Log("【AfxWinMain】no application object");
    return -1;
  }
  // Stays -1 if an exception ends the program; ExitInstance is not called on that path.
  int code = -1;
  try {
    if (!app->InitApplication() || !app->InitInstance()) {
      // A failed start may already have created the main window, so it is destroyed before
      // ExitInstance supplies the code.
      if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
      code = app->ExitInstance();
    } else {
      code = app->Run();
    }
  } catch (CException* e) {
    char text[256] = {0};
    e->GetErrorMessage(text, sizeof(text));
    e->Delete();
    AfxLogException("AfxWinMain", text);
  } catch (const std::exception& e) {
    AfxLogException("AfxWinMain", e.what());
  } catch (...) {
    AfxLogException("AfxWinMain", NULL);
  }
  AfxDeleteTempMaps();
  return code;
}
