// The process-wide game sound queue. Every game sound goes through Play on
// the main thread: the request is resolved against the sound schemes
// (SoundScheme.h) and the file handed to the music-player program. Sounds
// asked for on other threads are posted to the main window, never played
// there (the music client keeps window handles and may wait for the program).
//
// With the profile value Settings\PlayMusicMode nonzero, Start also runs a
// worker that would play queued requests in process through a sound player;
// nothing in the program queues one, so it waits until Stop, which sets its
// stop event and joins it within a bounded wait (it is never terminated).
#pragma once

#include <windows.h>

#include <deque>

#include "client/MusicProcessClient.h"
#include "client/SoundScheme.h"

// What the worker plays through: the platform's sound manager.
class IGameSoundPlayer {
 public:
  virtual ~IGameSoundPlayer() {}
  virtual void PlayMusic(const char* path, uint32_t flags) = 0;
  virtual void PlayWave(const char* path, uint32_t flags) = 0;
};

class CGameSoundQueue {
 public:
  CGameSoundQueue();
  ~CGameSoundQueue();

  // The lock, and with PlayMusicMode the events and the worker; 1 when all
  // that was wanted exists. Called once, on the main thread.
  int Start();
  // Resolves the request and sends the file to the music program. Always 1.
  int Play(const SOUND_REQUEST* request);
  // Stops and joins the worker (bounded), frees the events and the lock; 1.
  int Stop();

  int FindSoundFile(uint32_t pack, uint32_t group, uint32_t id, int32_t variant, char* list);
  int PickSoundFile(const SOUND_REQUEST* request, char* path);
  static int SplitList(char* list, char** entries, int max) { return SplitSoundList(list, entries, max); }

  // Takes the first queued request and plays it through the sound player
  // (names ending in "mp3" as music with the request's flags, others as waves).
  void PlayQueued();
  // The worker's loop; 0 when it stopped.
  DWORD Run();

  // Whether the platform's sound object exists (where the music program lives).
  void SetSoundObjectPresent(bool present) { m_client.SetSoundObject(present); }
  void SetSoundPlayer(IGameSoundPlayer* player) { m_pPlayer = player; }
  bool HasWorker() const { return m_hThread != nullptr; }
  CMusicProcessClient& MusicClient() { return m_client; }

 protected:
  // The list the worker takes from (the program itself adds nothing).
  void Enqueue(const SOUND_REQUEST& request);

 private:
  static DWORD WINAPI WorkerProc(void* self);

  std::deque<SOUND_REQUEST> m_queue;
  CRITICAL_SECTION m_lock;
  bool m_bLock;
  bool m_bWorkerLeft;  // a worker that did not stop keeps its lock and events
  HANDLE m_hRequestEvent;
  HANDLE m_hStopEvent;
  HANDLE m_hThread;
  CMusicProcessClient m_client;
  DWORD m_nMainThread;
  IGameSoundPlayer* m_pPlayer;
};

extern CGameSoundQueue g_GameSoundQueue;
