// The sound manager's rules for wave files, apart from the sound device:
// which of a sound's nine buffers plays a request, when a loaded sound is
// let go, and how the list of loaded sounds is searched, grown and purged.
// No Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A wave sound's buffers: voice 0 the main buffer with the whole sound,
// voices 1 to 8 its duplicates, so the sound can overlap itself nine times.
enum { WAVE_DUPLICATES = 8, WAVE_VOICES = 1 + WAVE_DUPLICATES, WAVE_NAME_BYTES = 1024 };

class IWaveVoices {
 public:
  virtual ~IWaveVoices() {}
  virtual bool HasVoice(int voice) const = 0;
  virtual bool IsVoicePlaying(int voice) const = 0;
  virtual bool StartVoice(int voice, uint32_t flags) = 0;
};

// Plays on the main buffer when it is silent, else on the first silent
// duplicate; the voice used, or -1 when all nine play (the request is
// dropped) or there is no main buffer.
int PlayOnFreeVoice(IWaveVoices& voices, uint32_t flags);
// A sound that may be let go: its main buffer exists and none of its
// buffers plays.
bool VoicesIdle(const IWaveVoices& voices);

// One loaded wave file as the manager's list sees it.
class IWaveSound {
 public:
  virtual ~IWaveSound() {}
  virtual const char* GetName() const = 0;
  // Copies the name (shorter than WAVE_NAME_BYTES).
  virtual void SetName(const char* name) = 0;
  virtual int IsReady() = 0;
  virtual int Load() = 0;
  virtual void Play(uint32_t flags) = 0;
  virtual bool IsIdle() const = 0;
};

// Copies name into a buffer of room bytes, cut on a character boundary;
// false when it had to be cut.
bool CopyBoundedName(char* dst, size_t room, const char* name);

// The wave list: owned sounds in the order of their first play, grown by
// ten entries at a time.
class CWaveSoundList {
 public:
  using Factory = std::function<IWaveSound*()>;
  explicit CWaveSoundList(Factory make) : m_make(std::move(make)) {}
  ~CWaveSoundList() { Clear(); }
  CWaveSoundList(const CWaveSoundList&) = delete;
  CWaveSoundList& operator=(const CWaveSoundList&) = delete;

  // Purges idle sounds, then (when enabled) plays name: a loaded sound of
  // that name (letter case ignored) plays when ready and is let go when
  // not; otherwise a new sound is made, named, loaded, kept and played. A
  // name of WAVE_NAME_BYTES or more is refused.
  void PlayWave(const char* name, uint32_t flags, bool enabled);
  // Lets go every idle sound, from the last to the first.
  void Purge();
  void Clear();
  size_t Count() const { return m_sounds.size(); }
  size_t Capacity() const { return m_sounds.capacity(); }
  IWaveSound* At(size_t i) const { return m_sounds[i]; }

 private:
  void RemoveAt(size_t i);
  bool Append(IWaveSound* sound);

  Factory m_make;
  std::vector<IWaveSound*> m_sounds;
};
