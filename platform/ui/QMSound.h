// The process-wide sound manager: wave files played in process through
// DirectSound (up to nine overlapping copies of one file), wave resources of
// the resource module through PlaySound, and music files handed to the
// platform's music-player library. Failures are silent: a request that
// cannot sound does nothing. Called on the main thread, or under the sound
// queue's lock.
#pragma once

#include <windows.h>

#include "platform/ui/QMMusicPlayer.h"
#include "platform/ui/WavePlayRules.h"

class CQMSound {
 public:
  CQMSound();
  virtual ~CQMSound();
  CQMSound(const CQMSound&) = delete;
  CQMSound& operator=(const CQMSound&) = delete;

  // Lets go of sounds that have finished, then plays the file (flags to
  // the buffer's Play: 1 repeats).
  void PlayWave(LPCSTR lpszFileName, DWORD dwFlags);
  // Stops what PlaySound plays and, when enabled, plays the wave resource
  // nID of the resource module (0 names none).
  void PlayResourceWave(UINT nID);
  // Loads the music library when it is not valid yet; plays the file when it
  // is. "QMMPPlayFile"'s result, or 0 (no library, or a name of more than 259
  // characters).
  int PlayMusic(LPCSTR lpszFileName, int nValue);
  // Stops all music when the library is valid.
  void StopMusic();

  size_t WaveCount() const { return m_waves.Count(); }
  CQMMusicPlayer& MusicPlayer() { return m_music; }

  UINT32 m_bEnabled;

 private:
  CWaveSoundList m_waves;
  CQMMusicPlayer m_music;
};

extern CQMSound g_QMSound;
