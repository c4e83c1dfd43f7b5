// The sound bindings under Wine with the real stand-ins: wave files through
// DirectSound (silent and kept nowhere without an audio device), music
// through "QMMPDll.dll" bound from the test's folder, and the platform's
// sound object from "QMSound.dll" found through the registry's shared path.
// The registry's current-user root is redirected to a key of this test, so
// the shared prefix's values stay as they are.
#include <gtest/gtest.h>

#include <windows.h>
#include <dsound.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/MsgBody.h"
#include "framework/afxwin.h"
#include "platform/draw/QMPath.h"
#include "platform/ui/QMSound.h"
#include "platform/ui/QMSoundLoader.h"

namespace {

// The framework needs one application object; the fixtures below publish their main window through
// its m_pMainWnd, which the sound code reads.
class CSoundTestApp : public CWinApp {
 public:
  CSoundTestApp() : CWinApp("VekoSoundTest") {}
};
CSoundTestApp theApp;

std::string CurrentDir() {
  char dir[MAX_PATH] = "";
  ::GetCurrentDirectoryA(MAX_PATH, dir);
  return dir;
}

std::string ModuleDir() {
  char dir[MAX_PATH] = "";
  QMGetModuleDir(dir);
  return dir;
}

// A file that cannot be opened reads as an empty string, which is how the tests show that a
// library wrote no log at all.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes one character after each match's start, so overlapping matches count too:
// "aa" occurs twice in "aaa". A short pattern also counts the longer lines that contain it.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Binary mode keeps 0x0A bytes in the header or samples from being expanded. The stream closes on
// return, so the file is complete before anything plays it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Only the format tag varies: 1 is PCM, 2 is ADPCM. The other header fields still describe 8-bit
// mono PCM, so a refusal of tag 2 comes from the tag alone. The samples are 0x80, the midpoint of
// unsigned 8-bit audio, hence silence.
std::string Wave(uint16_t tag) {
  std::string data(2205, '\x80');  // 0.1 s of 8-bit mono at 22050 Hz
  // Both lambdas write the low byte first, as RIFF requires: 2241 (0x8C1) becomes C1 08 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The RIFF size covers all that follows its own field: 36 header bytes plus 2205 samples give
  // 2241. The second 22050 is the byte rate, equal to the sample rate because one frame is one
  // byte.
  return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(tag) + u16(1) + u32(22050) +
         u32(22050) + u16(1) + u16(8) + "data" + u32(uint32_t(data.size())) + data;
}

HKEY g_hTestRoot = NULL;

class SoundEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_HIDE);
    // This process's current-user root becomes a key of its own.
    char name[64];
    // The process id in the name keeps test programs running at the same time out of each other's
    // keys.
    std::snprintf(name, sizeof name, "Software\\VekoTests\\SoundRoot%lu", ::GetCurrentProcessId());
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &g_hTestRoot, NULL),
              ERROR_SUCCESS);
    ASSERT_EQ(::RegOverridePredefKey(HKEY_CURRENT_USER, g_hTestRoot), ERROR_SUCCESS);
    m_name = name;
  }
  // The redirection must end first: the key's name is relative to the real current-user root and
  // would otherwise be looked up inside the test's own key.
  void TearDown() override {
    ::RegOverridePredefKey(HKEY_CURRENT_USER, NULL);
    ::RegCloseKey(g_hTestRoot);
    ::SHDeleteKeyA(HKEY_CURRENT_USER, m_name.c_str());
  }

 private:
  std::string m_name;
};
// The initializer registers the environment before the tests run; googletest then owns and deletes
// the object.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);

// Writes through the redirected root, so it may only run after the environment's SetUp. A null
// path removes the value but leaves the key. A failed assertion here returns from this helper
// only; the calling test goes on.
void SetSharePath(const char* path) {
  HKEY key;
  ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Quillmarsh\\Game\\Share", 0, NULL, 0, KEY_ALL_ACCESS,
                              NULL, &key, NULL),
            ERROR_SUCCESS);
  if (path)
    ::RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), DWORD(std::strlen(path) + 1));
  else
    ::RegDeleteValueA(key, "Path");
  ::RegCloseKey(key);
}

// A main window for the sound manager.
class SoundWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100),
                                NULL, 0));
    theApp.m_pMainWnd = &m_main;
  }
  // The application lets go of the window before it is destroyed, so m_pMainWnd never points at a
  // dead one.
  void TearDown() override {
    theApp.m_pMainWnd = NULL;
    m_main.DestroyWindow();
  }
  CWnd m_main;
};

TEST_F(SoundWineTest, WavesWithoutADeviceAreSilentAndKeepNoObject) {
  const std::string pcm = CurrentDir() + "\\pcm.wav";
  const std::string adpcm = CurrentDir() + "\\adpcm.wav";
  WriteFile(pcm, Wave(1));
  WriteFile(adpcm, Wave(2));
  CQMSound sound;
  // A file that is not PCM never leaves an object, device or not.
  sound.PlayWave(adpcm.c_str(), 0);
  EXPECT_EQ(sound.WaveCount(), 0u);
  sound.PlayWave((CurrentDir() + "\\missing.wav").c_str(), 0);
  EXPECT_EQ(sound.WaveCount(), 0u);
  // Whether DirectSound has a device here decides whether the PCM file is
  // kept while it plays; without one the request does nothing.
  LPDIRECTSOUND ds = NULL;
  // The probe object is released before the sound object opens the device itself.
  const bool device = SUCCEEDED(DirectSoundCreate(NULL, &ds, NULL)) && ds;
  if (ds) ds->Release();
  for (int i = 0; i < 3; ++i) sound.PlayWave(pcm.c_str(), 0);
  // Three requests for the same file leave one kept object, not three.
  EXPECT_EQ(sound.WaveCount(), device ? 1u : 0u) << "device: " << device;
  // Without the main window nothing is kept either.
  theApp.m_pMainWnd = NULL;
  sound.PlayWave(pcm.c_str(), 0);
  // With a device the count was 1 before this request, so losing the main window also drops the
  // wave already kept.
  EXPECT_EQ(sound.WaveCount(), 0u);
  // A resource wave that does not exist is silent; 0 names none.
  sound.PlayResourceWave(0);
  sound.PlayResourceWave(29999);
}

TEST_F(SoundWineTest, MusicGoesToTheLibraryLoadedOnce) {
  const std::string log = ModuleDir() + "\\QMMPDll.log";
  // The counts below are exact, so lines from an earlier run must not remain.
  std::remove(log.c_str());
  const std::string music = CurrentDir() + "\\music.wav";
  WriteFile(music, Wave(1));
  {
    CQMSound sound;
    sound.StopMusic();
    EXPECT_FALSE(sound.MusicPlayer().WasLoaded()) << "StopMusic before any music does nothing";
    EXPECT_EQ(ReadText(log), "");

    sound.PlayMusic(music.c_str(), 1);
    sound.PlayMusic(music.c_str(), 0);
    sound.PlayMusic(music.c_str(), 0);
    // 260 characters equal MAX_PATH and leave no room for the terminator.
    EXPECT_EQ(sound.PlayMusic(std::string(260, 'm').c_str(), 0), 0) << "a name of 260 characters is refused";
    sound.StopMusic();
  }
  // The sound object is already destroyed here, so the counts include whatever its destructor
  // sends.
  const std::string text = ReadText(log);
  EXPECT_EQ(Count(text, "QMMPInit"), 1u) << text;
  EXPECT_EQ(Count(text, "QMMPPlayFile \"" + music + "\" 1"), 1u) << text;
  EXPECT_EQ(Count(text, "QMMPPlayFile \"" + music + "\" 0"), 2u) << text;
  // One looped-flag 1 call and two with 0 make three; the refused name would have been a fourth.
  EXPECT_EQ(Count(text, "QMMPPlayFile"), 3u) << text;
  EXPECT_EQ(Count(text, "QMMPCloseAll"), 1u) << text;
}

class CSoundObjectTest : public SoundWineTest {
 protected:
  void SetUp() override {
    SoundWineTest::SetUp();
    m_platform = CurrentDir() + "\\platform";
    m_log = m_platform + "\\QMSound\\QMSound.log";
    std::remove(m_log.c_str());
    SetSharePath(m_platform.c_str());
  }
  // The loader is freed while the window whose handle was given to the sound object still exists.
  void TearDown() override {
    m_loader.Free();
    SoundWineTest::TearDown();
  }
  std::string m_platform, m_log;
  CQMSoundLoader m_loader;
};

TEST_F(CSoundObjectTest, OlderPlatformLoadsNothing) {
  ISoundObject* object = NULL;
  // The version is one below the 0x0206000D that loads the library in the next test. The call
  // still returns true, so only the pointer tells whether there is an object.
  EXPECT_TRUE(QMMakeSoundObject(m_loader, 0x0206000C, m_main.GetSafeHwnd(), &object));
  EXPECT_EQ(object, nullptr);
  EXPECT_FALSE(m_loader.IsLoaded());
  EXPECT_EQ(::GetModuleHandleA("QMSound.dll"), nullptr);
  EXPECT_EQ(ReadText(m_log), "") << "no object was made and no command sent";
}

TEST_F(CSoundObjectTest, EverySlotReachesTheLibraryFoundByTheRegistry) {
  char path[MAX_PATH];
  ASSERT_TRUE(QMGetSoundDllPath(path));
  EXPECT_EQ(std::string(path), m_platform + "\\QMSound\\QMSound.dll");

  ISoundObject* object = NULL;
  ASSERT_TRUE(QMMakeSoundObject(m_loader, 0x0206000D, m_main.GetSafeHwnd(), &object));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(m_loader.IsLoaded());
  // A second request keeps the object it has.
  ISoundObject* kept = object;
  QMMakeSoundObject(m_loader, 0x0206000D, m_main.GetSafeHwnd(), &object);
  EXPECT_EQ(object, kept);

  POINT place = {120, 340};
  object->Command(SOUND_COMMAND_PLACE, uint32_t(reinterpret_cast<uintptr_t>(&place)), 0);
  // The seat is in the low byte and the variant in the next: 2 | (1 << 8) is 0x102, logged as seat
  // 2 variant 1.
  object->Command(SOUND_COMMAND_SEAT, 2 | (1 << 8), 0x1234);
  object->Command(SOUND_COMMAND_CHAT_SINK, 0, 0);
  MSG msg = {};
  msg.message = WM_MOUSEMOVE;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(object->PreTranslateMessage(&msg), 0) << "the stand-in consumes nothing";
  CMsgWriter w(PM_SOUND_OBJECT);
  w.U32(7).U32(8);
  object->OnServerMessage(w.Data());
  // The first release must also clear the pointer's state, since a repeat on the same variable
  // returns 0 and the log shows a single release.
  EXPECT_EQ(ReleaseSoundObject(&object), 1);
  EXPECT_EQ(ReleaseSoundObject(&object), 0);

  const std::string text = ReadText(m_log);
  char created[96];
  std::snprintf(created, sizeof created, "created for \"VEKO\" value 0x01000000 window 0x%08lX",
                static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(m_main.GetSafeHwnd())));
  EXPECT_EQ(Count(text, created), 1u) << text;
  EXPECT_EQ(Count(text, "command 1: place (120, 340)"), 1u) << text;
  EXPECT_EQ(Count(text, "command 4: seat 2 variant 1 socket 0x00001234"), 1u) << text;
  EXPECT_EQ(Count(text, "command 3: chat sink 0x00000000"), 1u) << text;
  EXPECT_EQ(Count(text, "server message 0x00066100 of 8 body bytes"), 1u) << text;
  EXPECT_EQ(Count(text, "released after 3 commands, 1 server messages, 3 messages offered"), 1u) << text;
}

TEST_F(CSoundObjectTest, MissingOrOverlongPathLeavesNoObject) {
  // The last path has 3 + 240 = 243 characters; "\QMSound\QMSound.dll" adds 20, and 263 exceeds
  // MAX_PATH.
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"no value", ""},
      {"a folder without the library", CurrentDir() + "\\nowhere"},
      {"a path with no room for the library's name", "C:\\" + std::string(240, 'p')},
  };
  for (const Case& c : cases) {
    SetSharePath(c.path.empty() ? NULL : c.path.c_str());
    ISoundObject* object = NULL;
    EXPECT_TRUE(QMMakeSoundObject(m_loader, 0x0206000D, m_main.GetSafeHwnd(), &object)) << c.what;
    EXPECT_EQ(object, nullptr) << c.what;
    EXPECT_FALSE(m_loader.IsLoaded()) << c.what;
  }
  char path[MAX_PATH];
  // The overlong path from the last case is still registered. The buffer starts uninitialized, so
  // the function itself must write the empty string on failure.
  EXPECT_FALSE(QMGetSoundDllPath(path));
  EXPECT_STREQ(path, "");
}

}  // namespace
