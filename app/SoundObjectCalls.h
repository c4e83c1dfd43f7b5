// Calls into the platform's sound object, kept apart from the game
// protocol's names (both headers name the sound object's message).
#pragma once

#include <windows.h>

#include <cstdint>

class ISoundObject;

// Creates the sound object through the process's holder of the platform's
// sound library; *loaded tells whether the library could be loaded.
ISoundObject* SoundObjectCreate(const char* product, uint32_t value, HWND mainWnd, bool* loaded);
// Its release, any exception swallowed.
void SoundObjectRelease(ISoundObject* sound);
int SoundObjectPreTranslate(ISoundObject* sound, MSG* msg);
// A server message for the sound object, as the game socket received it.
void SoundObjectServerMessage(ISoundObject* sound, const void* msg);
int SoundObjectCommand(ISoundObject* sound, uint32_t code, uint32_t first, uint32_t second);
