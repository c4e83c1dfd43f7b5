// The platform's sound and voice-chat object, made by "CreateSoundObject" of
// its library "QMSound.dll" and called through its virtual slots, in this
// order. Shared by the program and the library, which are built by the same
// compiler. The object is ended by Release, never deleted through this
// interface, so it declares no virtual destructor (that would take two
// slots). No Windows header.
#pragma once

#include <cstdint>

struct tagMSG;

class ISoundObject {
 public:
  // Slots 0, 3, 4 and 5 belong to the library; the program leaves them alone.
  virtual void Reserved0() = 0;
  // Slot 1: ends the object; called once at exit.
  virtual void Release() = 0;
  // Slot 2: one of the SOUND_COMMAND_* commands; the result is not used.
  virtual int Command(uint32_t nCode, uint32_t nFirst, uint32_t nSecond) = 0;
  virtual void Reserved3() = 0;
  virtual void Reserved4() = 0;
  virtual void Reserved5() = 0;
  // Slot 6: every message of the main thread's loop; nonzero when the
  // object consumed it (nothing else then handles it).
  virtual int PreTranslateMessage(tagMSG* pMsg) = 0;
  // Slot 7: a platform message the server addressed to the object
  // (PM_SOUND_OBJECT), as the game socket received it; the result is not used.
  virtual int OnServerMessage(const void* pMessage) = 0;

 protected:
  ~ISoundObject() {}
};

enum {
  // first: a POINT* of the table's theme in screen coordinates.
  SOUND_COMMAND_PLACE = 1,
  // first: the main frame's chat sink (null without a frame).
  SOUND_COMMAND_CHAT_SINK = 3,
  // first: own seat in bits 0 to 7, the sound variant from bit 8; second:
  // the game socket.
  SOUND_COMMAND_SEAT = 4,
};

// The server message handed to the object.
const uint32_t PM_SOUND_OBJECT = 0x66100;
// The first platform version that has the object: 2.6.0.13.
const uint32_t SOUND_OBJECT_MIN_VERSION = 0x0206000D;

// The factory "CreateSoundObject"(product name, value, main window handle):
// the object, or null.
#if defined(_WIN32)
#define SOUND_OBJECT_CALL __cdecl
#else
#define SOUND_OBJECT_CALL
#endif
typedef ISoundObject*(SOUND_OBJECT_CALL* CreateSoundObjectFn)(const char* pszProduct, uint32_t nValue,
                                                              void* hMainWnd);
