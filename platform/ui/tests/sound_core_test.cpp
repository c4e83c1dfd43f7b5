// The sound manager's rules apart from the device: the wave file reader,
// the nine voices of one sound, the wave list's purge, reload and case
// rules, the sound object's release and the library path's bound.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/SoundObject.h"
#include "platform/ui/WaveFile.h"
#include "platform/ui/WavePlayRules.h"

namespace {

// Bytes go out lowest first, as RIFF stores numbers: 22050 is 0x5622 and becomes 22 56 00 00. The
// braced list fixes the length at four, so zero bytes stay in the string.
std::string U32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string U16(uint16_t v) { return std::string{char(v), char(v >> 8)}; }
// The size field holds the body's own length, without the pad byte that follows an odd body. "abc"
// is written with size 3 but takes 12 bytes: 4 for the id, 4 for the size, 3 for the body and 1 of
// padding.
std::string Chunk(const char* id, const std::string& body) {
  std::string c = std::string(id, 4) + U32(uint32_t(body.size())) + body;
  if (body.size() & 1) c += '\0';
  return c;
}
// The fields agree with each other: 2 channels of 16 bits make a 4-byte block, and 22050 blocks a
// second make 88200 bytes. They add up to 16 bytes, or 18 with the extra size field.
std::string Format(uint16_t tag, bool withSize) {
  std::string f = U16(tag) + U16(2) + U32(22050) + U32(88200) + U16(4) + U16(16);
  if (withSize) f += U16(0);
  return f;
}
std::string Riff(const std::string& chunks) { return "RIFF" + U32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

TEST(WaveFile, AcceptsPcmWithTheFormatFirstAndFindsTheData) {
  const std::string samples = "abcdefgh";
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"16-byte format", Riff(Chunk("fmt ", Format(1, false)) + Chunk("data", samples)), true},
      {"18-byte format", Riff(Chunk("fmt ", Format(1, true)) + Chunk("data", samples)), true},
      {"a padded odd chunk before the data",
       Riff(Chunk("fmt ", Format(1, false)) + Chunk("LIST", "abc") + Chunk("data", samples)), true},
      {"IEEE float format", Riff(Chunk("fmt ", Format(3, false)) + Chunk("data", samples)), false},
      {"MP3 format", Riff(Chunk("fmt ", Format(0x55, true)) + Chunk("data", samples)), false},
      {"format not first", Riff(Chunk("LIST", "abcd") + Chunk("fmt ", Format(1, false)) + Chunk("data", samples)),
       false},
      {"no data chunk", Riff(Chunk("fmt ", Format(1, false)) + Chunk("LIST", "abcd")), false},
      {"empty data chunk", Riff(Chunk("fmt ", Format(1, false)) + Chunk("data", "")), false},
      {"short format", Riff(Chunk("fmt ", U16(1) + U16(2))), false},
      {"not a wave", "RIFF" + U32(12) + "AVI " + Chunk("fmt ", Format(1, false)), false},
      {"too short", "RIFF", false},
  };
  for (const Case& c : cases) {
    WAVE_FILE_VIEW v;
    const bool ok = ReadWaveBytes(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), &v);
    EXPECT_EQ(c.ok, ok) << c.what;
    // The view is inspected only when the reader accepted a case that should pass. A refused case
    // may leave it unfilled, and a wrongly accepted one has already failed above.
    if (!ok || !c.ok) continue;
    EXPECT_EQ(v.format.wFormatTag, 1) << c.what;
    EXPECT_EQ(v.format.nChannels, 2) << c.what;
    EXPECT_EQ(v.format.nSamplesPerSec, 22050u) << c.what;
    EXPECT_EQ(v.format.wBitsPerSample, 16) << c.what;
    EXPECT_EQ(v.format.cbSize, 0) << c.what << ": a 16-byte format has no extra size";
    // The samples have no terminator, so the string is built from pointer and length, which checks
    // both at once.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.pData), v.nDataBytes), samples) << c.what;
  }
}

TEST(WaveFile, ChunksThatRunPastTheBytesAreRefused) {
  // Layout used by the offsets below: 12 bytes of RIFF header, then 8 + 16 for the format chunk,
  // then 8 + 8 for the data chunk, 52 in all.
  std::string good = Riff(Chunk("fmt ", Format(1, false)) + Chunk("data", "abcdefgh"));
  // A data chunk that says it is longer than the file.
  std::string longData = good;
  // Twelve bytes from the end is offset 40, the data chunk's size field, just before its 8 bytes
  // of samples.
  longData.replace(longData.size() - 12, 4, U32(1000));
  // A format chunk that says it is longer than the file.
  std::string longFormat = good;
  // Offset 16 is the format chunk's size field, after the RIFF header and the chunk id. The body
  // starts at 20, and 20 + 0x7FFFFFF0 no longer fits a signed 32-bit number, so a signed end
  // position would overflow.
  longFormat.replace(16, 4, U32(0x7FFFFFF0));
  for (const std::string* bytes : {&longData, &longFormat}) {
    WAVE_FILE_VIEW v;
    EXPECT_FALSE(ReadWaveBytes(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), &v));
  }
  // Every cut of a good file is refused without reading past it.
  for (size_t n = 0; n < good.size(); ++n) {
    // Each cut gets its own buffer of exactly n bytes, so a read past the end leaves the
    // allocation instead of landing in the rest of the good file. At n = 0 the data pointer may be
    // null.
    std::vector<uint8_t> cut(good.begin(), good.begin() + n);
    WAVE_FILE_VIEW v;
    EXPECT_FALSE(ReadWaveBytes(cut.data(), cut.size(), &v)) << n;
  }
  // A RIFF size larger than the file is cut to the file.
  std::string bigRiff = good;
  bigRiff.replace(4, 4, U32(0xFFFFFFF0));
  WAVE_FILE_VIEW v;
  EXPECT_TRUE(ReadWaveBytes(reinterpret_cast<const uint8_t*>(bigRiff.data()), bigRiff.size(), &v));
}

// A sound of the list with nine voices that play until told to finish.
struct SoundWorld {
  // The counts live outside the sounds because the list deletes sounds while a test still needs
  // the totals.
  int made = 0, loads = 0, deleted = 0;
  bool ready = true, loadable = true;
};

// Stands in for the device only. Play and IsIdle hand over to the real rules, PlayOnFreeVoice and
// VoicesIdle, which work on this same object through the IWaveVoices methods.
class CFakeSound : public IWaveSound, public IWaveVoices {
 public:
  explicit CFakeSound(SoundWorld& w) : m_world(w) { ++w.made; }
  ~CFakeSound() override { ++m_world.deleted; }
  const char* GetName() const override { return m_name.c_str(); }
  void SetName(const char* name) override { m_name = name; }
  int IsReady() override { return m_world.ready; }
  int Load() override {
    // Counted before the outcome is known, so failed loads are included in the total.
    ++m_world.loads;
    m_loaded = m_world.loadable;
    return m_loaded;
  }
  void Play(uint32_t flags) override { PlayOnFreeVoice(*this, flags); }
  bool IsIdle() const override { return VoicesIdle(*this); }
  // The index is ignored: a loaded sound has all its voices, and an unloaded one has none.
  bool HasVoice(int) const override { return m_loaded; }
  bool IsVoicePlaying(int v) const override { return m_playing[v]; }
  bool StartVoice(int v, uint32_t flags) override {
    m_playing[v] = true;
    // One entry per started voice, and Finish does not clear it, so its size is the total number
    // of starts rather than the voices now playing.
    m_flags.push_back(flags);
    return true;
  }
  int Playing() const {
    int n = 0;
    for (bool p : m_playing) n += p;
    return n;
  }
  void Finish() {
    for (bool& p : m_playing) p = false;
  }
  std::vector<uint32_t> m_flags;

 private:
  SoundWorld& m_world;
  std::string m_name;
  bool m_loaded = false;
  bool m_playing[WAVE_VOICES] = {};
};

struct WaveListTest : ::testing::Test {
  // Must stay declared before the list. Members are destroyed in reverse order, so the counters
  // still exist for any sound deleted along with the list.
  SoundWorld world;
  CWaveSoundList list{[this]() -> IWaveSound* { return new CFakeSound(world); }};
  // The cast holds because the factory above makes nothing but CFakeSound. Look a sound up again
  // after each PlayWave, since a purge may delete it or shift its index.
  CFakeSound* Sound(size_t i) { return static_cast<CFakeSound*>(list.At(i)); }
};

TEST_F(WaveListTest, TenQuickPlaysSoundNineAndCaseIsIgnored) {
  const char* names[] = {"sound\\Discard.wav", "SOUND\\DISCARD.WAV", "sound\\discard.wav"};
  // The three spellings take turns, and only the first request carries flag 1, so m_flags[0] can
  // be told from the later entries.
  for (int i = 0; i < 10; ++i) list.PlayWave(names[i % 3], i == 0 ? 1 : 0, true);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(world.made, 1);
  EXPECT_EQ(world.loads, 1);
  EXPECT_EQ(Sound(0)->Playing(), 9);
  EXPECT_EQ(Sound(0)->m_flags.size(), 9u) << "the tenth request is dropped";
  EXPECT_EQ(Sound(0)->m_flags[0], 1u) << "the flags reach the buffer";
  EXPECT_STREQ(Sound(0)->GetName(), names[0]);
}

TEST_F(WaveListTest, FinishedSoundsArePurgedAndReloaded) {
  list.PlayWave("a.wav", 0, true);
  list.PlayWave("b.wav", 0, true);
  list.PlayWave("c.wav", 0, true);
  ASSERT_EQ(list.Count(), 3u);
  Sound(0)->Finish();
  Sound(2)->Finish();
  // The next request purges both idle sounds, whatever it plays.
  list.PlayWave("b.wav", 0, true);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_STREQ(Sound(0)->GetName(), "b.wav");
  // One voice was still playing from the first request, and this one started a second beside it.
  EXPECT_EQ(Sound(0)->Playing(), 2);
  EXPECT_EQ(world.deleted, 2);
  // a.wav has gone: playing it again loads it from the file again.
  list.PlayWave("A.WAV", 0, true);
  // Three first loads plus the reload of a.wav. The second b.wav request added none, because its
  // sound was still in the list.
  EXPECT_EQ(world.loads, 4);
  EXPECT_EQ(list.Count(), 2u);
}

TEST_F(WaveListTest, UnreadyFailedAndDisabledRequestsKeepNothing) {
  list.PlayWave("a.wav", 0, true);
  // Without the main window a loaded sound is let go unplayed.
  world.ready = false;
  list.PlayWave("a.wav", 0, true);
  // a.wav was still playing here, so it is the unready state and not the idle purge that removes
  // it.
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(world.deleted, 1);
  // A new sound that is not ready is not loaded.
  list.PlayWave("b.wav", 0, true);
  EXPECT_EQ(world.loads, 1);
  EXPECT_EQ(list.Count(), 0u);
  // A file that does not load (not PCM, missing) leaves no sound.
  world.ready = true;
  world.loadable = false;
  list.PlayWave("c.wav", 0, true);
  EXPECT_EQ(world.loads, 2);
  EXPECT_EQ(list.Count(), 0u);
  // Three sounds were made so far, a, b and c, and each has been deleted, including the two that
  // never played.
  EXPECT_EQ(world.deleted, world.made);
  // Disabled: the idle sounds are purged and nothing plays.
  world.loadable = true;
  list.PlayWave("d.wav", 0, true);
  Sound(0)->Finish();
  list.PlayWave("d.wav", 0, false);
  EXPECT_EQ(list.Count(), 0u);
  EXPECT_EQ(world.loads, 3);
  // A name longer than a sound keeps would load another file.
  list.PlayWave(std::string(WAVE_NAME_BYTES, 'x').c_str(), 0, true);
  // Still four, from a to d: the overlong name is turned away before a sound is made. One
  // character fewer leaves room for the terminator and is accepted.
  EXPECT_EQ(world.made, 4);
  list.PlayWave(std::string(WAVE_NAME_BYTES - 1, 'x').c_str(), 0, true);
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(WaveListTest, TheListGrowsByTen) {
  for (int i = 0; i < 11; ++i) {
    list.PlayWave(("s" + std::to_string(i) + ".wav").c_str(), 0, true);
    // The first request already reserves ten places, and the eleventh sound raises that to twenty.
    // No sound is finished here, so no purge hides the growth.
    EXPECT_EQ(list.Capacity(), i < 10 ? 10u : 20u) << i;
  }
  EXPECT_EQ(list.Count(), 11u);
  for (size_t i = 0; i < list.Count(); ++i) EXPECT_EQ(Sound(i)->GetName(), "s" + std::to_string(i) + ".wav");
}

TEST(WaveVoices, NoMainBufferPlaysNothingAndIsNotIdle) {
  SoundWorld w;
  CFakeSound s(w);  // never loaded: no buffers
  EXPECT_EQ(PlayOnFreeVoice(s, 0), -1);
  EXPECT_FALSE(VoicesIdle(s)) << "a sound without a main buffer stays in the list";
}

TEST(WaveNames, CopiedOnACharacterBoundary) {
  char buf[6];
  EXPECT_TRUE(CopyBoundedName(buf, sizeof buf, "abcde"));
  EXPECT_STREQ(buf, "abcde");
  // Five characters would fit, but the fifth is the first half of a pair, so the copy stops at
  // four and returns false for the shortened name.
  EXPECT_FALSE(CopyBoundedName(buf, sizeof buf, "abcd\xC9\xF9"));  // a double-byte character would be split
  EXPECT_STREQ(buf, "abcd");
  EXPECT_TRUE(CopyBoundedName(buf, sizeof buf, nullptr));
  EXPECT_STREQ(buf, "");
}

class CFakeObject : public ISoundObject {
 public:
  int released = 0;
  bool throws = false;
  void Reserved0() override {}
  void Release() override {
    // Counted before the throw, so a failed release still shows as one call.
    ++released;
    if (throws) throw std::runtime_error("release failed");
  }
  int Command(uint32_t, uint32_t, uint32_t) override { return 0; }
  void Reserved3() override {}
  void Reserved4() override {}
  void Reserved5() override {}
  int PreTranslateMessage(tagMSG*) override { return 0; }
  int OnServerMessage(const void*) override { return 0; }
};

TEST(SoundObject, ReleasedOnceThroughAHolderThatIsClearedFirst) {
  CFakeObject object;
  ISoundObject* holder = &object;
  EXPECT_EQ(ReleaseSoundObject(&holder), 1);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(ReleaseSoundObject(&holder), 0) << "the second call finds the holder empty";
  EXPECT_EQ(object.released, 1);
  EXPECT_EQ(ReleaseSoundObject(nullptr), 0);

  CFakeObject thrower;
  thrower.throws = true;
  holder = &thrower;
  // The exception does not escape the call. The result is 0, the same as for an empty holder or a
  // null argument.
  EXPECT_EQ(ReleaseSoundObject(&holder), 0);
  EXPECT_EQ(holder, nullptr) << "cleared before Release ran";
  EXPECT_EQ(thrower.released, 1);
}

TEST(SoundObject, LibraryPathAndVersionGate) {
  char buf[260];
  EXPECT_TRUE(MakeSoundDllPath("C:\\Platform", buf, sizeof buf));
  EXPECT_STREQ(buf, "C:\\Platform\\QMSound\\QMSound.dll");
  // sizeof counts the tail's terminator, so this directory, the tail and the terminator fill the
  // 260 bytes exactly, leaving 259 characters. One more is refused, and the buffer is left empty
  // rather than holding a cut path.
  const std::string longest(260 - sizeof SOUND_DLL_TAIL, 'p');
  EXPECT_TRUE(MakeSoundDllPath(longest.c_str(), buf, sizeof buf));
  EXPECT_EQ(std::strlen(buf), 259u);
  EXPECT_FALSE(MakeSoundDllPath((longest + "p").c_str(), buf, sizeof buf));
  EXPECT_STREQ(buf, "");
  EXPECT_FALSE(MakeSoundDllPath("", buf, sizeof buf));
  EXPECT_FALSE(MakeSoundDllPath(std::string(5000, 'p').c_str(), buf, sizeof buf));

  EXPECT_FALSE(PlatformHasSoundObject(0x0206000C));  // 2.6.0.12
  EXPECT_TRUE(PlatformHasSoundObject(0x0206000D));   // 2.6.0.13
  EXPECT_TRUE(PlatformHasSoundObject(0x03000000));
  EXPECT_FALSE(PlatformHasSoundObject(0));
}

}  // namespace
