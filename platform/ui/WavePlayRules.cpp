/*
 * Plays wave files through a list that owns its loaded sounds, and picks a silent voice for a
 * request. PlayWave purges idle sounds first, then either replays a loaded one or makes, names,
 * loads and keeps a new one before playing it.
 */
#include "platform/ui/WavePlayRules.h"

#include <cstring>
#include <new>

#include "base/GbkText.h"

int PlayOnFreeVoice(IWaveVoices& voices, uint32_t flags) {
  if (!voices.HasVoice(0)) return -1;
  for (int v = 0; v < WAVE_VOICES; ++v) {
    if (!voices.HasVoice(v) || voices.IsVoicePlaying(v)) continue;
    return voices.StartVoice(v, flags) ? v : -1;
  }
  return -1;
}

bool VoicesIdle(const IWaveVoices& voices) {
  if (!voices.HasVoice(0)) return false;
  for (int v = 0; v < WAVE_VOICES; ++v)
    if (voices.HasVoice(v) && voices.IsVoicePlaying(v)) return false;
  return true;
}

bool CopyBoundedName(char* dst, size_t room, const char* name) {
  if (!room) return false;
  const size_t len = name ? std::strlen(name) : 0;
  // One byte is held back for the terminator: "abcdef" with room 4 copies "abc" and returns false.
  // A null name copies as empty and returns true.
  const size_t fit = GbkFit(name ? name : "", len, room - 1);
  if (fit) std::memcpy(dst, name, fit);
  dst[fit] = 0;
  return fit == len;
}

void CWaveSoundList::RemoveAt(size_t i) {
  delete m_sounds[i];
  m_sounds.erase(m_sounds.begin() + static_cast<std::ptrdiff_t>(i));
}

bool CWaveSoundList::Append(IWaveSound* sound) {
  // Growing before push_back means a failed allocation is caught here, leaving the list unchanged
  // and the sound still owned by the caller.
  if (m_sounds.size() == m_sounds.capacity()) {
    try {
      m_sounds.reserve(m_sounds.capacity() + 10);
    } catch (const std::bad_alloc&) {
      return false;
    }
  }
  m_sounds.push_back(sound);
  return true;
}

void CWaveSoundList::Purge() {
  // Walking backwards keeps the index valid, since RemoveAt shifts only entries already visited.
  for (size_t i = m_sounds.size(); i-- > 0;)
    if (m_sounds[i]->IsIdle()) RemoveAt(i);
}

void CWaveSoundList::Clear() {
  for (IWaveSound* s : m_sounds) delete s;
  m_sounds.clear();
}

void CWaveSoundList::PlayWave(const char* name, uint32_t flags, bool enabled) {
  Purge();
  // A name longer than a sound keeps would load another file: refused.
  if (!enabled || !name || std::strlen(name) >= WAVE_NAME_BYTES) return;
  for (size_t i = 0; i < m_sounds.size(); ++i) {
    if (GbkCompareNoCase(m_sounds[i]->GetName(), name) != 0) continue;
    // A sound that is not ready is dropped and this request stays silent; the next one loads the
    // name afresh.
    if (m_sounds[i]->IsReady())
      m_sounds[i]->Play(flags);
    else
      RemoveAt(i);
    return;
  }
  IWaveSound* sound = m_make ? m_make() : nullptr;
  if (!sound) return;
  if (!sound->IsReady()) {
    delete sound;
    return;
  }
  sound->SetName(name);
  if (!sound->Load()) {
    delete sound;
    return;
  }
  // A sound the list cannot keep is let go unplayed: its buffers would end
  // with it.
  if (!Append(sound)) {
    delete sound;
    return;
  }
  sound->Play(flags);
}
