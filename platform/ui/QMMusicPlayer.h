// The binding of the platform's music-player library "QMMPDll.dll", bound
// from the program's folder. The library is loaded once: a missing library
// or a failed "QMMPInit" is remembered and never tried again.
#pragma once

#include <windows.h>

#include "platform/draw/LibraryBinding.h"

class CQMMusicPlayer {
 public:
  CQMMusicPlayer();
  virtual ~CQMMusicPlayer();
  CQMMusicPlayer(const CQMMusicPlayer&) = delete;
  CQMMusicPlayer& operator=(const CQMMusicPlayer&) = delete;

  // 0 when the library or "QMMPInit" is missing, else what "QMMPInit" gave
  // (the first time; later calls answer the same without calling it again).
  int Load();
  // "QMMPIsValid" after a successful initialisation, else 0.
  int IsValid();
  int PlayFile(const char* name, int value);
  int CloseAll();
  // Whether Load has run (the library was asked for).
  bool WasLoaded() const { return m_nInit != INIT_UNTRIED; }

 private:
  enum { INIT_UNTRIED = -1 };
  CLibraryBinding m_library;
  int m_nInit;
};
