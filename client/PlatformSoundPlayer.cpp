/*
 * Passes the sound queue's music and wave calls on to g_QMSound, through one shared player built
 * on first use.
 */
#include "client/PlatformSoundPlayer.h"

#include "platform/ui/QMSound.h"

void CPlatformSoundPlayer::PlayMusic(const char* path, uint32_t flags) {
  g_QMSound.PlayMusic(path, static_cast<int>(flags));
}

void CPlatformSoundPlayer::PlayWave(const char* path, uint32_t flags) { g_QMSound.PlayWave(path, flags); }

IGameSoundPlayer* PlatformSoundPlayer() {
  static CPlatformSoundPlayer player;
  return &player;
}
