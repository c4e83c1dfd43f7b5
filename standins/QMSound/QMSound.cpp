// The platform's sound object library: "CreateSoundObject" makes an object
// of the shared slot layout that keeps the commands and server messages it
// is given and writes each to "QMSound.log" beside the library. It never
// consumes a message of the program's loop, calls nothing back, and lets no
// exception out of its calls.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "standins/StandinLog.h"
#include "base/MsgHeader.h"
#include "platform/ui/ISoundObject.h"

namespace {

HMODULE g_hModule = nullptr;
char g_logPath[MAX_PATH];

void Log(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  standin::AppendLogLine(g_logPath, format, ap);
  va_end(ap);
}

void SetLogPath() { standin::SetLogPathBeside(g_hModule, "QMSound.log", g_logPath); }

// What the object keeps of each call.
struct KEPT_COMMAND {
  uint32_t nCode, nFirst, nSecond;
};

class CSoundObject final : public ISoundObject {
 public:
  CSoundObject(const char* product, uint32_t value, void* mainWnd) : m_nMessages(0), m_nCommands(0), m_nServer(0) {
    Log("created for \"%s\" value 0x%08X window 0x%08lX", product ? product : "", value,
        static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(mainWnd)));
  }

  void Reserved0() override {}
  void Release() override {
    Log("released after %lu commands, %lu server messages, %lu messages offered",
        static_cast<unsigned long>(m_nCommands), static_cast<unsigned long>(m_nServer),
        static_cast<unsigned long>(m_nMessages));
    delete this;
  }
  int Command(uint32_t code, uint32_t first, uint32_t second) override {
    try {
      if (m_nCommands < sizeof m_commands / sizeof m_commands[0]) m_commands[m_nCommands] = {code, first, second};
      ++m_nCommands;
      switch (code) {
        case SOUND_COMMAND_PLACE: {
          const POINT* p = reinterpret_cast<const POINT*>(static_cast<uintptr_t>(first));
          if (p)
            Log("command 1: place (%ld, %ld)", static_cast<long>(p->x), static_cast<long>(p->y));
          else
            Log("command 1: no place");
          break;
        }
        case SOUND_COMMAND_CHAT_SINK:
          Log("command 3: chat sink 0x%08X", first);
          break;
        case SOUND_COMMAND_SEAT:
          Log("command 4: seat %u variant %u socket 0x%08X", first & 0xFF, first >> 8, second);
          break;
        default:
          Log("command %u: 0x%08X 0x%08X", code, first, second);
      }
    } catch (...) {
    }
    return 1;
  }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  int PreTranslateMessage(tagMSG* msg) override {
    if (msg) ++m_nMessages;
    return 0;
  }
  int OnServerMessage(const void* message) override {
    try {
      ++m_nServer;
      if (!message) {
        Log("server message: none");
        return 0;
      }
      // The block holds at least its header.
      const uint8_t* block = static_cast<const uint8_t*>(message);
      Log("server message 0x%08X of %u body bytes", MsgId(block), MsgLength(block));
    } catch (...) {
    }
    return 1;
  }

 private:
  ~CSoundObject() {}

  KEPT_COMMAND m_commands[64];
  uint32_t m_nMessages;
  uint32_t m_nCommands;
  uint32_t m_nServer;
};

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_hModule = instance;
    SetLogPath();
  }
  return TRUE;
}

__declspec(dllexport) ISoundObject* SOUND_OBJECT_CALL CreateSoundObject(const char* product, uint32_t value,
                                                                        void* mainWnd) {
  try {
    return new CSoundObject(product, value, mainWnd);
  } catch (...) {
    return nullptr;
  }
}
}
