/*
 * Forwards the program's calls to the platform's sound object and lets callers go on without one:
 * on a null object, calls with a result return 0 and the others do nothing.
 */
#include "app/SoundObjectCalls.h"

#include "platform/ui/ISoundObject.h"
#include "platform/ui/QMSoundLoader.h"

namespace {
// The holder of the platform's sound library: lives as long as the process.
CQMSoundLoader& Loader() {
  // Built on the first call, not at program start.
  static CQMSoundLoader loader;
  return loader;
}
}  // namespace

ISoundObject* SoundObjectCreate(const char* product, uint32_t value, HWND mainWnd, bool* loaded) {
  // The load state is read after this attempt, and loaded must not be null.
  ISoundObject* sound = Loader().CreateSound(product, value, mainWnd);
  *loaded = Loader().IsLoaded() != 0;
  return sound;
}

void SoundObjectRelease(ISoundObject* sound) {
  if (!sound) return;
  try {
    sound->Release();
  } catch (...) {
  }
}

int SoundObjectPreTranslate(ISoundObject* sound, MSG* msg) { return sound ? sound->PreTranslateMessage(msg) : 0; }

int SoundObjectCommand(ISoundObject* sound, uint32_t code, uint32_t first, uint32_t second) {
  return sound ? sound->Command(code, first, second) : 0;
}

void SoundObjectServerMessage(ISoundObject* sound, const void* msg) {
  if (sound && msg) sound->OnServerMessage(msg);
}
