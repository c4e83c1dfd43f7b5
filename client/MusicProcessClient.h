// The client of the platform's music-player program "QMMusic.exe": each
// game sound is handed to the program's top-level window "QMMusic" as one
// WM_COPYDATA command (SoundScheme.h packs it), starting the program when
// its window is not there. Main thread only.
#pragma once

#include <windows.h>

#include <cstdint>

class CMusicProcessClient {
 public:
  CMusicProcessClient();

  // Plays a file: command flags bit 0 for a nonzero flags word, bit 4 for a
  // third value of 0. Sender null: the kept sender (the main window).
  void Play(const char* name, uint32_t flagsWord, uint32_t thirdValue, HWND sender);
  // Builds and sends one command; nothing is sent when the program's window
  // cannot be found or started. 1 when the command was taken.
  int SendCommand(HWND sender, const char* name, uint32_t commandFlags);
  // The kept window while it is still one, else the window titled
  // "QMMusic", else the program started and looked for once more.
  BOOL FindPlayerWindow();
  // Starts "<player folder>\QMMusic.exe" in that folder, by its full path as
  // the application name; 1 when it became idle within 200 ms.
  BOOL LaunchPlayer();
  // The program's folder: without a sound object the current folder; with
  // one, the platform's "path" followed by "\QMSound". 0 when unknown.
  BOOL GetPlayerDir(char* buffer);

  // Whether the platform's sound object exists (it moves the program).
  void SetSoundObject(bool present) { m_bSoundObject = present; }
  HWND GetPlayerWindow() const { return m_hPlayer; }

 private:
  HWND m_hSender;
  HWND m_hPlayer;
  bool m_bSoundObject;
};
