// One wave file loaded into DirectSound for the sound manager: a main
// buffer with the whole sound and eight duplicates of it, so that the sound
// can overlap itself up to nine times. Each object has its own DirectSound
// object, set up for the program's main window.
#pragma once

#include <windows.h>
#include <dsound.h>

#include "platform/ui/WavePlayRules.h"

class CQMWaveSound : public IWaveSound, public IWaveVoices {
 public:
  CQMWaveSound();
  ~CQMWaveSound() override;
  CQMWaveSound(const CQMWaveSound&) = delete;
  CQMWaveSound& operator=(const CQMWaveSound&) = delete;

  // Reads the file named in the object into the buffers; 1 or 0 (nothing
  // half-made is kept).
  int Load() override;
  void Play(uint32_t flags) override;
  // 1 while the program has a main window and DirectSound was set up.
  int IsReady() override;
  bool IsIdle() const override { return VoicesIdle(*this); }
  const char* GetName() const override { return m_szFileName; }
  void SetName(const char* name) override;

  bool HasVoice(int voice) const override;
  bool IsVoicePlaying(int voice) const override;
  bool StartVoice(int voice, uint32_t flags) override;

 private:
  LPDIRECTSOUNDBUFFER& Voice(int voice) { return voice == 0 ? m_pMain : m_pDuplicates[voice - 1]; }
  LPDIRECTSOUNDBUFFER Voice(int voice) const { return voice == 0 ? m_pMain : m_pDuplicates[voice - 1]; }
  void ReleaseBuffers();

  LPDIRECTSOUND m_pDirectSound;
  LPDIRECTSOUNDBUFFER m_pMain;
  LPDIRECTSOUNDBUFFER m_pDuplicates[WAVE_DUPLICATES];
  UINT32 m_bReady;
  UINT32 m_bCreateFailed;
  char m_szFileName[WAVE_NAME_BYTES];
};
