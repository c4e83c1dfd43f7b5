/*
 * Loads one wave file into DirectSound buffers and plays it on one of several voices. The
 * constructor creates the DirectSound object, SetName must store a path before Load, and Load
 * fills the main buffer and then duplicates it. Voice 0 is the main buffer and the higher numbers
 * are the duplicates. Play passes the object itself to PlayOnFreeVoice, while the voice methods
 * check, query and start single buffers.
 */
#include "platform/ui/QMWaveSound.h"

#include <cstring>
#include <vector>

#include "framework/afxwin.h"
#include "platform/draw/FileBytes.h"
#include "platform/ui/WaveFile.h"

namespace {

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  HWND h = main ? main->GetSafeHwnd() : NULL;
  return h && ::IsWindow(h) ? h : NULL;
}

// The largest wave file read whole.
const uint64_t MAX_WAVE_FILE = uint64_t(64) << 20;

}  // namespace

CQMWaveSound::CQMWaveSound()
    : m_pDirectSound(NULL), m_pMain(NULL), m_pDuplicates(), m_bReady(0), m_bCreateFailed(0), m_szFileName() {
  HWND main = MainWindow();
  m_bReady = main != NULL;
  if (FAILED(DirectSoundCreate(NULL, &m_pDirectSound, NULL)) || !m_pDirectSound) {
    m_pDirectSound = NULL;
    m_bCreateFailed = 1;
    m_bReady = 0;
    return;
  }
  // The DirectSound object is kept when this fails; only readiness is lost.
  if (!main || FAILED(m_pDirectSound->SetCooperativeLevel(main, DSSCL_NORMAL))) m_bReady = 0;
}

CQMWaveSound::~CQMWaveSound() {
  ReleaseBuffers();
  if (m_pDirectSound && !m_bCreateFailed) m_pDirectSound->Release();
  m_pDirectSound = NULL;
}

void CQMWaveSound::ReleaseBuffers() {
  // Counts down so that the duplicates go first and the main buffer last. Cleared pointers make a
  // second call harmless.
  for (int v = WAVE_VOICES - 1; v >= 0; --v) {
    LPDIRECTSOUNDBUFFER& b = Voice(v);
    if (b) b->Release();
    b = NULL;
  }
}

void CQMWaveSound::SetName(const char* name) { CopyBoundedName(m_szFileName, sizeof m_szFileName, name); }

int CQMWaveSound::IsReady() {
  // Readiness can only be lost here: once the main window is found missing, a later one does not
  // bring it back.
  m_bReady = m_bReady && MainWindow() != NULL;
  return m_bReady ? 1 : 0;
}

int CQMWaveSound::Load() {
  if (!m_pDirectSound || !m_szFileName[0]) return 0;
  // The old voices go before the file is read, so a failed load leaves the object silent rather
  // than with its earlier sound.
  ReleaseBuffers();
  std::vector<uint8_t> bytes;
  WAVE_FILE_VIEW wave;
  if (!ReadFileBytes(m_szFileName, 0, 0, &bytes, MAX_WAVE_FILE) || !ReadWaveBytes(bytes.data(), bytes.size(), &wave))
    return 0;
  WAVEFORMATEX format;
  static_assert(sizeof format == sizeof wave.format, "the wave format has the system's layout");
  std::memcpy(&format, &wave.format, sizeof format);
  DSBUFFERDESC desc = {};
  desc.dwSize = 20;  // the first form of the description
  desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = wave.nDataBytes;
  desc.lpwfxFormat = &format;
  if (FAILED(m_pDirectSound->CreateSoundBuffer(&desc, &m_pMain, NULL)) || !m_pMain) {
    m_pMain = NULL;
    return 0;
  }
  void* part1 = NULL;
  void* part2 = NULL;
  DWORD size1 = 0, size2 = 0;
  // The sum check keeps both copies below inside the wave's data.
  if (FAILED(m_pMain->Lock(0, wave.nDataBytes, &part1, &size1, &part2, &size2, 0)) ||
      uint64_t(size1) + size2 > wave.nDataBytes) {
    ReleaseBuffers();
    return 0;
  }
  // A lock may come back in two pieces, and the second continues where the first ended: 1000 bytes
  // split 600 and 400 copy from offsets 0 and 600.
  if (part1) std::memcpy(part1, wave.pData, size1);
  if (part2) std::memcpy(part2, wave.pData + size1, size2);
  m_pMain->Unlock(part1, size1, part2, size2);
  for (int i = 0; i < WAVE_DUPLICATES; ++i) {
    // Duplicates share the main buffer's sample memory, so the sound is not copied again for each
    // voice.
    if (FAILED(m_pDirectSound->DuplicateSoundBuffer(m_pMain, &m_pDuplicates[i])) || !m_pDuplicates[i]) {
      m_pDuplicates[i] = NULL;
      ReleaseBuffers();
      return 0;
    }
  }
  return 1;
}

void CQMWaveSound::Play(uint32_t flags) { PlayOnFreeVoice(*this, flags); }

// The range test has to come first, because Voice indexes the duplicates with voice - 1 unchecked.
bool CQMWaveSound::HasVoice(int voice) const { return voice >= 0 && voice < WAVE_VOICES && Voice(voice) != NULL; }

bool CQMWaveSound::IsVoicePlaying(int voice) const {
  if (!HasVoice(voice)) return false;
  DWORD status = 0;
  return SUCCEEDED(Voice(voice)->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
}

bool CQMWaveSound::StartVoice(int voice, uint32_t flags) {
  return HasVoice(voice) && SUCCEEDED(Voice(voice)->Play(0, 0, flags));
}
