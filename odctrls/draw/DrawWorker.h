// A worker thread that stops on an event and is joined with a bounded wait
// that keeps serving messages sent to the joining thread. A worker that does
// not end in time is logged and left; nothing is terminated.
#pragma once

#include <windows.h>

class CDrawWorker {
 public:
  typedef DWORD(WINAPI* Proc)(void* arg);

  CDrawWorker();
  ~CDrawWorker();
  CDrawWorker(const CDrawWorker&) = delete;
  CDrawWorker& operator=(const CDrawWorker&) = delete;

  // Starts proc(arg) on a new thread; false when one is already there or the
  // thread cannot be made.
  bool Start(Proc proc, void* arg);
  // Asks the worker to stop and waits for it, at most timeoutMs; true when
  // it has ended (or none was there).
  bool Stop(DWORD timeoutMs = JOIN_TIMEOUT);
  // For the worker: waits ms milliseconds or until it is asked to stop;
  // true when asked.
  bool WaitStop(DWORD ms);
  // The same, also ending when `other` is signalled (false then).
  bool WaitStopOr(HANDLE other, DWORD ms);
  bool IsStarted() const { return m_thread != NULL; }
  // True on the worker's own thread.
  bool IsCurrent() const { return m_thread != NULL && GetCurrentThreadId() == m_threadId; }

  static const DWORD JOIN_TIMEOUT = 5000;

 private:
  HANDLE m_thread;
  HANDLE m_stop;
  DWORD m_threadId;
};
