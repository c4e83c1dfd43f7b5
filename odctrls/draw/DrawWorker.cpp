#include "odctrls/draw/DrawWorker.h"

#include "base/LogFile.h"

CDrawWorker::CDrawWorker() : m_thread(NULL), m_stop(NULL), m_threadId(0) {}

CDrawWorker::~CDrawWorker() {
  Stop();
  if (m_stop) CloseHandle(m_stop);
}

bool CDrawWorker::Start(Proc proc, void* arg) {
  if (m_thread) return false;
  if (!m_stop) m_stop = CreateEventA(NULL, TRUE, FALSE, NULL);
  if (!m_stop) return false;
  ResetEvent(m_stop);
  // Made suspended and let go once its handle and id are stored: the
  // worker's first step may ask IsCurrent() before CreateThread returns.
  m_thread = CreateThread(NULL, 0, proc, arg, CREATE_SUSPENDED, &m_threadId);
  if (!m_thread) return false;
  if (ResumeThread(m_thread) == static_cast<DWORD>(-1)) {
    TerminateThread(m_thread, 0);  // it has not run a single step
    CloseHandle(m_thread);
    m_thread = NULL;
    return false;
  }
  return true;
}

bool CDrawWorker::Stop(DWORD timeoutMs) {
  if (!m_thread) return true;
  SetEvent(m_stop);
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= timeoutMs) break;
    const DWORD r = MsgWaitForMultipleObjects(1, &m_thread, FALSE, timeoutMs - spent, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) {
      CloseHandle(m_thread);
      m_thread = NULL;
      return true;
    }
    if (r != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // serves sent messages
  }
  g_LogFile.Log("control library: a drawing worker did not stop within %lu ms and is left running",
                static_cast<unsigned long>(timeoutMs));
  // The event stays set and open for the worker that is left.
  CloseHandle(m_thread);
  m_thread = NULL;
  m_stop = NULL;
  return false;
}

bool CDrawWorker::WaitStop(DWORD ms) { return !m_stop || WaitForSingleObject(m_stop, ms) != WAIT_TIMEOUT; }

bool CDrawWorker::WaitStopOr(HANDLE other, DWORD ms) {
  if (!m_stop) return true;
  if (!other) return WaitStop(ms);
  const HANDLE both[2] = {m_stop, other};
  const DWORD r = WaitForMultipleObjects(2, both, FALSE, ms);
  return r != WAIT_OBJECT_0 + 1 && r != WAIT_TIMEOUT;
}
