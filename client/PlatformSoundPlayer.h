// The sound queue's player over the platform's sound manager: music files
// go to its music-player library, wave files to DirectSound.
#pragma once

#include "client/GameSoundQueue.h"

class CPlatformSoundPlayer : public IGameSoundPlayer {
 public:
  void PlayMusic(const char* path, uint32_t flags) override;
  void PlayWave(const char* path, uint32_t flags) override;
};

// The player the queue starts with.
IGameSoundPlayer* PlatformSoundPlayer();
