/*
 * Routes sound requests to three players: wave files to m_waves, wave resources to PlaySound, and
 * music to a library loaded on first use. m_bEnabled governs the two kinds of wave; music does not
 * consult it.
 */
#include "platform/ui/QMSound.h"

#include <mmsystem.h>

#include <cstring>
#include <new>

#include "framework/afxwin.h"
#include "platform/ui/QMMPApi.h"
#include "platform/ui/QMWaveSound.h"

CQMSound g_QMSound;

CQMSound::CQMSound() : m_bEnabled(1), m_waves([]() -> IWaveSound* { return new (std::nothrow) CQMWaveSound; }) {}

CQMSound::~CQMSound() { m_waves.Clear(); }

void CQMSound::PlayWave(LPCSTR lpszFileName, DWORD dwFlags) { m_waves.PlayWave(lpszFileName, dwFlags, m_bEnabled != 0); }

void CQMSound::PlayResourceWave(UINT nID) {
  ::PlaySoundA(NULL, NULL, SND_PURGE);
  // Checked after the purge, so a disabled manager or an nID of 0 still silences the previous
  // sound.
  if (!m_bEnabled || !nID) return;
  // A wave the module lacks stays silent rather than sounding the system's default.
  ::PlaySoundA(MAKEINTRESOURCEA(nID), AfxGetResourceHandle(), SND_RESOURCE | SND_ASYNC | SND_NODEFAULT);
}

int CQMSound::PlayMusic(LPCSTR lpszFileName, int nValue) {
  // A failed load is tried again on the next call.
  if (!m_music.IsValid()) m_music.Load();
  if (!m_music.IsValid() || !lpszFileName) return 0;
  char name[QMMP_NAME_BYTES];
  if (!CopyBoundedName(name, sizeof name, lpszFileName)) return 0;
  return m_music.PlayFile(name, nValue);
}

void CQMSound::StopMusic() {
  if (m_music.IsValid()) m_music.CloseAll();
}
