/*
 * Loads the music library on the first Load and forwards calls through functions fetched by export
 * index. m_nInit keeps the first outcome, and a function that was not found counts as 0.
 */
#include "platform/ui/QMMusicPlayer.h"

#include "platform/ui/QMMPApi.h"

CQMMusicPlayer::CQMMusicPlayer()
    : m_library(QMMP_LIBRARY, QMMP_EXPORTS, QMMP_EXPORT_COUNT, 1), m_nInit(INIT_UNTRIED) {}

CQMMusicPlayer::~CQMMusicPlayer() { m_library.Free(); }

int CQMMusicPlayer::Load() {
  if (m_nInit != INIT_UNTRIED) return m_nInit;
  // Stored before loading, so a failed load leaves 0 behind for later calls.
  m_nInit = 0;
  if (!m_library.Load()) return 0;
  m_nInit = m_library.Get<QMMPInitFn>(QMMP_INIT)();
  return m_nInit;
}

int CQMMusicPlayer::IsValid() {
  if (m_nInit == INIT_UNTRIED || !m_nInit) return 0;  // never initialised
  QMMPIsValidFn fn = m_library.Get<QMMPIsValidFn>(QMMP_IS_VALID);
  return fn ? fn() : 0;
}

int CQMMusicPlayer::PlayFile(const char* name, int value) {
  QMMPPlayFileFn fn = m_library.Get<QMMPPlayFileFn>(QMMP_PLAY_FILE);
  return fn ? fn(name, value) : 0;
}

int CQMMusicPlayer::CloseAll() {
  QMMPCloseAllFn fn = m_library.Get<QMMPCloseAllFn>(QMMP_CLOSE_ALL);
  return fn ? fn() : 0;
}
