/*
 * Resolves sound requests to files and hands them to one of two players. Play works on the calling
 * thread and sends the picked file to the music client at once. The second path is Enqueue, which
 * adds to m_queue under m_lock and signals an event; Run wakes on it and drains the queue through
 * PlayQueued into m_pPlayer. Start has to come first, since it creates the lock and, in the worker
 * mode, the events and the thread. Stop undoes this in reverse order, the lock last.
 */
#include "client/GameSoundQueue.h"

#include "client/PlatformSoundPlayer.h"

#include <cstring>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "framework/afxwin.h"
#include "platform/draw/QMPath.h"
#include "platform/services/QMUtil.h"

CGameSoundQueue g_GameSoundQueue;

namespace {

// The scheme files, the file system and the clock's random pick.
class CSystemSoundFiles : public ISoundFiles {
 public:
  int ReadValue(const char* ini, const char* section, const char* key, char* out, int size) override {
    return static_cast<int>(GetPrivateProfileStringA(section, key, "", out, static_cast<DWORD>(size), ini));
  }
  bool Exists(const char* path) override { return FileExists(path); }
  int Rand(int count) override {
    CQMRandom random;  // seeded from the clock
    return random.Rand(count);
  }
  bool ProgramDir(char* out, size_t size) override {
    char dir[MAX_PATH];
    // A directory of 10 characters needs a size of at least 11, because strcpy also writes the
    // terminator.
    if (!QMGetModuleDir(dir) || std::strlen(dir) >= size) return false;
    std::strcpy(out, dir);
    return true;
  }
};

CSystemSoundFiles g_files;

// How long Stop waits for the worker, serving messages sent to this thread.
const DWORD STOP_WAIT_MS = 1000;

// Waits for the handle for at most ms in total. The unsigned tick difference survives the
// counter's wrap: a start of 0xFFFFFF00 and a present tick of 0x100 give 0x200, so 512 ms spent.
bool WaitServingSent(HANDLE handle, DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    const DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, ms - spent, QS_SENDMESSAGE);
    if (r == WAIT_OBJECT_0) return true;
    if (r != WAIT_OBJECT_0 + 1) return false;
    MSG msg;  // serves sent messages; posted ones stay queued
    // PeekMessage delivers pending sent messages while it runs. Without it a worker blocked in
    // SendMessage to this thread could never finish, and the wait would run out.
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

// The length test keeps path + n - 3 from pointing before the string. No dot is required, so
// "amp3" matches too.
bool EndsWithMp3(const char* path) {
  const size_t n = std::strlen(path);
  return n >= 3 && GbkCompareNoCase(path + n - 3, "mp3") == 0;
}

}  // namespace

CGameSoundQueue::CGameSoundQueue()
    : m_bLock(false), m_bWorkerLeft(false), m_hRequestEvent(nullptr), m_hStopEvent(nullptr), m_hThread(nullptr), m_nMainThread(0),
      m_pPlayer(PlatformSoundPlayer()) {}

CGameSoundQueue::~CGameSoundQueue() {
  Stop();
  m_queue.clear();
}

int CGameSoundQueue::Start() {
  if (!m_bLock) {
    InitializeCriticalSection(&m_lock);
    m_bLock = true;
  }
  // While this is still 0, Play accepts a call from whichever thread makes it.
  m_nMainThread = GetCurrentThreadId();
  CWinApp* app = AfxGetApp();
  const int mode = app ? static_cast<int>(app->GetProfileInt("Settings", "PlayMusicMode", 0)) : 0;
  if (mode == 0) return 1;
  if (m_hThread) return 1;
  // Both events reset themselves when a wait takes them. Several SetEvent calls may therefore wake
  // the worker once, which is why Run empties the whole queue.
  m_hRequestEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  m_hStopEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (m_hRequestEvent && m_hStopEvent) m_hThread = CreateThread(nullptr, 0, WorkerProc, this, 0, nullptr);
  if (m_hRequestEvent && m_hStopEvent && m_hThread) return 1;
  g_LogFile.Log("【CGameSoundQueue::Start】声音线程未能启动(%lu)", GetLastError());
  return 0;
}

int CGameSoundQueue::Play(const SOUND_REQUEST* request) {
  if (!request) return 1;
  if (m_nMainThread && GetCurrentThreadId() != m_nMainThread) {
    // Another thread posts its sound to the main window instead.
    g_LogFile.Log("【CGameSoundQueue::Play】非主线程的声音(%u, %u)，不播放", request->nGroup, request->nId);
    return 1;
  }
  try {
    char path[SOUND_PATH_SIZE];
    if (PickSoundFile(request, path)) m_client.Play(path, request->nFlags, 1, nullptr);
  } catch (...) {
    g_LogFile.Log("【CGameSoundQueue::Play】异常");
  }
  return 1;
}

int CGameSoundQueue::Stop() {
  if (m_hThread) {
    SetEvent(m_hStopEvent);
    if (!WaitServingSent(m_hThread, STOP_WAIT_MS)) {
      // Left running rather than killed: its handles stay with it.
      g_LogFile.Log("【CGameSoundQueue::Stop】声音线程%lu毫秒内未结束，不再等待", STOP_WAIT_MS);
      CloseHandle(m_hThread);
      m_hThread = nullptr;
      // Run holds its own copies of the two event handles, so clearing the members does not
      // disturb a worker that is still running.
      m_hRequestEvent = m_hStopEvent = nullptr;
      m_bWorkerLeft = true;
      return 1;
    }
    CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  if (m_hRequestEvent) CloseHandle(m_hRequestEvent);
  if (m_hStopEvent) CloseHandle(m_hStopEvent);
  m_hRequestEvent = m_hStopEvent = nullptr;
  if (m_bLock && !m_bWorkerLeft) {
    DeleteCriticalSection(&m_lock);
    m_bLock = false;
  }
  return 1;
}

int CGameSoundQueue::FindSoundFile(uint32_t pack, uint32_t group, uint32_t id, int32_t variant, char* list) {
  return ::FindSoundFile(g_files, pack, group, id, variant, list);
}

int CGameSoundQueue::PickSoundFile(const SOUND_REQUEST* request, char* path) {
  return ::PickSoundFile(g_files, request, path);
}

void CGameSoundQueue::Enqueue(const SOUND_REQUEST& request) {
  if (!m_bLock || !m_hRequestEvent) return;
  EnterCriticalSection(&m_lock);
  m_queue.push_back(request);
  LeaveCriticalSection(&m_lock);
  SetEvent(m_hRequestEvent);
}

void CGameSoundQueue::PlayQueued() {
  if (m_queue.empty()) return;
  // Copied, because pop_front destroys the element. Popping before the file is resolved means a
  // request that fails is dropped, not retried. The caller must hold m_lock, as Run does.
  const SOUND_REQUEST request = m_queue.front();
  m_queue.pop_front();
  char path[SOUND_PATH_SIZE];
  if (!PickSoundFile(&request, path)) return;
  if (!m_pPlayer) {
    g_LogFile.Log("【CGameSoundQueue::PlayQueued】没有播放器：%s", path);
    return;
  }
  if (EndsWithMp3(path))
    m_pPlayer->PlayMusic(path, request.nFlags);
  else
    m_pPlayer->PlayWave(path, 0);
}

DWORD CGameSoundQueue::Run() {
  const HANDLE events[2] = {m_hRequestEvent, m_hStopEvent};
  for (;;) {
    const DWORD r = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    // With both events set, the wait reports the lowest index: the requests are drained first and
    // the next pass sees the stop.
    if (r != WAIT_OBJECT_0) return 0;  // the stop event, or the events are gone
    EnterCriticalSection(&m_lock);
    // Catching inside the locked stretch makes sure the lock is released. Requests left behind by
    // an exception wait for the next request event.
    try {
      while (!m_queue.empty()) PlayQueued();
    } catch (...) {
      g_LogFile.Log("【CGameSoundQueue::Run】异常");
    }
    LeaveCriticalSection(&m_lock);
  }
}

DWORD WINAPI CGameSoundQueue::WorkerProc(void* self) {
  try {
    return static_cast<CGameSoundQueue*>(self)->Run();
  } catch (...) {
    g_LogFile.Log("【CGameSoundQueue::WorkerProc】异常");
    return 0;
  }
}
