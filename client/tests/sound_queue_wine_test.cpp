// The sound queue with the real music-player stand-in "QMMusic.exe": the
// first sound starts the program from the folder the platform says, its log
// shows each command, later sounds reuse its window, and without it nothing
// is sent. The worker of PlayMusicMode starts, plays what is queued through
// its player and is joined at Stop.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/LogFile.h"
#include "client/GameSoundQueue.h"
#include "framework/afxwin.h"
#include "platform/draw/QMPath.h"

namespace {

class CSoundTestApp : public CWinApp {
 public:
  CSoundTestApp() : CWinApp("VekoSoundQueueTest") {}
};
CSoundTestApp theApp;

class SoundEnvironment : public ::testing::Environment {
 public:
  // Runs once before the first test, after static construction, because theApp has to exist before
  // the framework is initialised with the module handle.
  void SetUp() override {
    AfxWinInit(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_HIDE);
    // Keeps the PlayMusicMode values that the tests write under a registry key of their own.
    theApp.SetRegistryKey("VekoTests");
  }
};
// Registration happens during static initialisation, so it precedes the test run. GoogleTest takes
// ownership of the environment and deletes it, so nothing here may free it.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);

// Wine maps drive Z: to the Unix root, so "/home/a" becomes "Z:\home\a".
std::string WinPath(const char* unixPath) {
  std::string p = std::string("Z:") + unixPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  return p;
}

std::string BuiltPlayer() {
  const char* dir = std::getenv("VEKO_BINARY_DIR");
  return WinPath(dir ? dir : ".") + "\\standins\\QMMusic\\QMMusic.exe";
}

// A file that doesn't exist yields an empty string, so callers can read a log before the player
// has created it and count zero matches.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The search resumes one character after the previous match, so overlapping matches count too:
// "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Binary mode keeps the wave bytes and the explicit "\r\n" of the ini texts unchanged. The stream
// closes on return, so the file is complete before anyone reads it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A short silent PCM wave file.
std::string SilentWave() {
  // Unsigned 8-bit samples rest at 0x80, not at 0, so this value is silence.
  std::string data(2205, '\x80');  // 0.1 s of 8-bit mono at 22050 Hz
  // RIFF numbers are little-endian: 22050 is 0x5622 and is written as 22 56 00 00.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36, plus 2205 samples gives 2241.
  return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
         u32(22050) + u16(1) + u16(8) + "data" + u32(uint32_t(data.size())) + data;
}

// Ends a running stand-in and waits for its process.
void ClosePlayer() {
  // Looks again after each close, since several players may be open; the loop ends as soon as no
  // window has the title, or after 50 rounds.
  for (int i = 0; i < 50; ++i) {
    HWND wnd = FindWindowA(nullptr, "QMMusic");
    if (!wnd) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    // The handle is opened before the close message is posted; afterwards the process could be
    // gone and its id no longer usable.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    PostMessageA(wnd, WM_CLOSE, 0, 0);
    if (process) {
      // Waits for the process and not just the window, because a running program keeps its exe
      // file locked and the next test may have to replace or delete it.
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    } else {
      // Without a handle there is nothing to wait on, so a short pause gives the window time to
      // disappear before the next look.
      Sleep(100);
    }
  }
}

// Plays the request and waits for the player's window. A player that takes
// longer than the client's 200 ms to start (a cold start on a busy machine)
// misses that first command; the next one finds its window.
HWND PlayAndAwaitPlayer(CGameSoundQueue& queue, const SOUND_REQUEST& request) {
  // The result is not checked, as this first command may be missed. The loop below then polls for
  // up to 10 s (200 times 50 ms) and gives null if no window appears.
  queue.Play(&request);
  for (int i = 0; i < 200; ++i) {
    if (HWND wnd = FindWindowA(nullptr, "QMMusic")) return wnd;
    Sleep(50);
  }
  return nullptr;
}

// A program folder with a scheme and its sound: the ini relative to the
// current folder, the file under the program's own folder.
class SoundQueueWineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A player left from an earlier run would be found by its title and reused, and the test would
    // never see one started.
    ClosePlayer();
    char dir[MAX_PATH];
    ASSERT_TRUE(QMGetModuleDir(dir));
    m_programDir = dir;
    // CreateDirectoryA makes one level at a time, so the parent comes first. Failure is ignored
    // because the folders usually exist already.
    CreateDirectoryA((m_programDir + "\\sound").c_str(), nullptr);
    CreateDirectoryA((m_programDir + "\\sound\\sound00").c_str(), nullptr);
    // The process id makes the name unique to this run, so a log that is kept between runs can be
    // searched for this run's entries alone.
    m_name = "queue" + std::to_string(GetCurrentProcessId()) + ".wav";
    WriteFile(m_programDir + "\\sound\\sound00\\" + m_name, SilentWave());
    char cwd[MAX_PATH];
    // Remembered before Folder changes the current folder, which belongs to the whole process;
    // TearDown goes back to it so that the next test starts from the same place.
    GetCurrentDirectoryA(MAX_PATH, cwd);
    m_home = cwd;
  }
  void TearDown() override {
    ClosePlayer();
    SetCurrentDirectoryA(m_home.c_str());
  }

  // A fresh current folder with the scheme file, optionally the stand-in.
  std::string Folder(const char* name, bool withPlayer) {
    const std::string f = m_home + "\\" + name;
    CreateDirectoryA(f.c_str(), nullptr);
    CreateDirectoryA((f + "\\sound").c_str(), nullptr);
    // Section and key must match the requests of the tests: group 5, id 17 without a variant reads
    // "Sound" in [05-017], and group 4, id 64 with variant 2 reads "Sound2" in [04-064].
    WriteFile(f + "\\sound\\sound00.ini", "[05-017]\r\nSound = " + m_name + "\r\n[04-064]\r\nSound2=" + m_name +
                                              "\r\n");
    // The folder outlives a run, so an old log would spoil the counts of commands and starts.
    DeleteFileA((f + "\\QMMusic.log").c_str());
    if (withPlayer) {
      EXPECT_TRUE(CopyFileA(BuiltPlayer().c_str(), (f + "\\QMMusic.exe").c_str(), FALSE));
    } else {
      // Removes a player that an earlier run may have left here; otherwise it could be started
      // where the test expects none.
      DeleteFileA((f + "\\QMMusic.exe").c_str());
    }
    // The scheme file and the player are both looked up relative to the current folder, so this
    // has to happen before the first Play.
    EXPECT_TRUE(SetCurrentDirectoryA(f.c_str()));
    return f;
  }

  // The full name the player should receive: it lies under the program's folder, although the ini
  // was read from the current one.
  std::string Path() const { return m_programDir + "\\sound\\sound00\\" + m_name; }

  std::string m_programDir, m_name, m_home;
};

TEST_F(SoundQueueWineTest, TheFirstSoundStartsThePlayerFromTheCurrentFolderAndLaterOnesReuseIt) {
  const std::string folder = Folder("withplayer", true);
  CGameSoundQueue queue;
  ASSERT_EQ(queue.Start(), 1);
  EXPECT_FALSE(queue.HasWorker());
  // This window is never shown; it only supplies a handle that can be recognised as the sender in
  // the player's log.
  HWND main = CreateWindowA("STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CWnd mainWnd;
  mainWnd.Attach(main);
  theApp.m_pMainWnd = &mainWnd;

  // The fields are group, id, variant, scheme and flags word. The second request asks for scheme
  // 3, which has no file in this folder.
  const SOUND_REQUEST start{5, 17, -1, 0, 0}, flower{4, 64, 2, 3, 1};
  HWND player = PlayAndAwaitPlayer(queue, start);
  ASSERT_TRUE(player) << "the first sound starts the player";
  // Either 0 or 1, depending on whether the player was up in time for the first command. The later
  // expectations build on this number instead of assuming one outcome.
  const size_t first = Count(ReadText(folder + "\\QMMusic.log"), "command from");
  EXPECT_LE(first, 1u);
  EXPECT_EQ(queue.Play(&flower), 1);  // scheme 3 falls back to scheme 0
  EXPECT_EQ(queue.MusicClient().GetPlayerWindow(), player);
  EXPECT_EQ(queue.Play(&start), 1);
  EXPECT_EQ(FindWindowA(nullptr, "QMMusic"), player);

  const std::string log = ReadText(folder + "\\QMMusic.log");
  EXPECT_EQ(Count(log, "started"), 1u) << log;
  char sender[16];
  std::snprintf(sender, sizeof sender, "0x%08lX", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(main)));
  // The command holds the 4-byte sender, the path and its terminating zero.
  const std::string size = "size " + std::to_string(4 + Path().size() + 1);
  // The upper half of the data word carries the flags and the lower half is 1 when a name follows,
  // so a flags word of 0 gives 0x00000001 and 1 gives 0x00010001.
  const std::string plain = std::string("command from ") + sender + " (wParam 0x00000000): flags 0x0000, data " +
                            "0x00000001, " + size + ", name \"" + Path() + "\"";
  const std::string flagged = std::string("command from ") + sender + " (wParam 0x00000000): flags 0x0001, data " +
                              "0x00010001, " + size + ", name \"" + Path() + "\"";
  // The plain request was played twice, and only the first may have been missed: one entry if it
  // was, two if not.
  EXPECT_EQ(Count(log, plain), first + 1) << log;
  EXPECT_EQ(Count(log, flagged), 1u) << log;

  // theApp outlives this local window object, so the pointer is cleared first. Detach then gives
  // up the handle, leaving DestroyWindow below as the only one to destroy it.
  theApp.m_pMainWnd = nullptr;
  mainWnd.Detach();
  DestroyWindow(main);
  queue.Stop();
}

TEST_F(SoundQueueWineTest, WithASoundObjectThePlayerComesFromThePlatformsSoundFolder) {
  // The platform's "path" names the laid-out platform folder.
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillmarsh\\Game\\Share", 0, KEY_READ, &key), ERROR_SUCCESS);
  char platform[MAX_PATH] = "";
  // One byte is held back because registry strings need not be stored with a terminating zero; the
  // zero-filled buffer then supplies it.
  DWORD size = sizeof platform - 1;
  RegQueryValueExA(key, "path", nullptr, nullptr, reinterpret_cast<BYTE*>(platform), &size);
  RegCloseKey(key);
  const std::string soundDir = std::string(platform) + "\\QMSound";
  ASSERT_NE(GetFileAttributesA((soundDir + "\\QMMusic.exe").c_str()), INVALID_FILE_ATTRIBUTES)
      << "lay out the runnable tree first (cmake --install build/win32)";
  // This log belongs to the platform folder and is not deleted, so entries that are already there
  // are counted and subtracted later.
  const size_t before = Count(ReadText(soundDir + "\\QMMusic.log"), m_name);

  Folder("soundobject", false);  // no player in the current folder
  CGameSoundQueue queue;
  queue.Start();
  // Has to be set before the first Play, since that call decides from which folder the player is
  // started.
  queue.SetSoundObjectPresent(true);
  const SOUND_REQUEST start{5, 17, -1, 0, 1};
  ASSERT_TRUE(PlayAndAwaitPlayer(queue, start));
  const size_t first = Count(ReadText(soundDir + "\\QMMusic.log"), m_name) - before;
  EXPECT_LE(first, 1u);
  queue.Play(&start);
  // With 2 old entries and a first command that was missed, this second command makes 3; had the
  // first arrived, it would be 4.
  EXPECT_EQ(Count(ReadText(soundDir + "\\QMMusic.log"), m_name), before + first + 1);
  queue.Stop();
}

TEST_F(SoundQueueWineTest, WithoutThePlayerNothingIsSentAndTheCallerGoesOn) {
  Folder("noplayer", false);
  CGameSoundQueue queue;
  queue.Start();
  const SOUND_REQUEST start{5, 17, -1, 0, 0};
  const DWORD t0 = GetTickCount();
  // Play returns 1 even though nothing can be sent, so its result doesn't tell whether a sound was
  // heard.
  EXPECT_EQ(queue.Play(&start), 1);
  EXPECT_EQ(queue.Play(&start), 1);
  // The unsigned subtraction stays right even if the tick counter wraps between the two readings.
  EXPECT_LT(GetTickCount() - t0, 2000u) << "a missing player is looked for, not waited for";
  EXPECT_FALSE(FindWindowA(nullptr, "QMMusic"));
  EXPECT_FALSE(queue.MusicClient().GetPlayerWindow());
  // A request without a scheme entry sends nothing either.
  const SOUND_REQUEST unknown{6, 99, -1, 0, 0};
  EXPECT_EQ(queue.Play(&unknown), 1);
  queue.Stop();
}

// The worker's player: what it was given.
class CRecordingPlayer : public IGameSoundPlayer {
 public:
  void PlayMusic(const char* path, uint32_t flags) override { Add("music", path, flags); }
  void PlayWave(const char* path, uint32_t flags) override { Add("wave", path, flags); }
  // Returns a copy made under the lock, so the caller can compare it while the worker goes on
  // adding.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_calls;
  }

 private:
  void Add(const char* kind, const char* path, uint32_t flags) {
    std::lock_guard<std::mutex> g(m_lock);
    // Only the file name is kept, which makes the expected calls independent of the program's
    // folder; a path without a backslash is kept whole.
    const char* name = std::strrchr(path, '\\');
    m_calls.push_back(std::string(kind) + " " + (name ? name + 1 : path) + " " + std::to_string(flags));
  }
  std::mutex m_lock;
  std::vector<std::string> m_calls;
};

// Makes Enqueue callable from the tests, which feed the worker directly instead of going through
// Play.
class CQueueWithList : public CGameSoundQueue {
 public:
  using CGameSoundQueue::Enqueue;
};

TEST_F(SoundQueueWineTest, TheWorkerOfPlayMusicModePlaysQueuedRequestsAndIsJoinedAtStop) {
  const std::string folder = Folder("worker", false);
  // The upper-case extension checks that music is told from waves regardless of case.
  const std::string music = "tune" + std::to_string(GetCurrentProcessId()) + ".MP3";
  WriteFile(m_programDir + "\\sound\\sound00\\" + music, "ID3");
  // Replaces the scheme that Folder wrote, adding an entry for the music file.
  WriteFile(folder + "\\sound\\sound00.ini",
            "[05-017]\r\nSound=" + m_name + "\r\n[06-037]\r\nSound=" + music + "\r\n");
  theApp.WriteProfileInt("Settings", "PlayMusicMode", 1);
  // Declared outside the block so that it outlives the queue, whose worker calls it through a
  // plain pointer.
  CRecordingPlayer player;
  {
    CQueueWithList queue;
    queue.SetSoundPlayer(&player);
    ASSERT_EQ(queue.Start(), 1);
    ASSERT_TRUE(queue.HasWorker());
    queue.Enqueue(SOUND_REQUEST{5, 17, -1, 0, 1});
    queue.Enqueue(SOUND_REQUEST{6, 37, -1, 0, 1});
    // Waits up to 2 s for both calls, so that Stop doesn't come before the requests are played. If
    // time runs out, the comparison below fails.
    for (int i = 0; i < 100 && player.Calls().size() < 2; ++i) Sleep(20);
    EXPECT_EQ(queue.Stop(), 1);
    EXPECT_FALSE(queue.HasWorker());
  }
  // The setting stays in the registry after the test, and the first test expects a queue without a
  // worker.
  theApp.WriteProfileInt("Settings", "PlayMusicMode", 0);
  // Both requests carry a flags word of 1, yet the wave arrives with 0 and only the music with 1.
  // The order is that of queueing.
  const std::vector<std::string> expected = {"wave " + m_name + " 0", "music " + music + " 1"};
  EXPECT_EQ(player.Calls(), expected);
  EXPECT_FALSE(FindWindowA(nullptr, "QMMusic")) << "the worker plays in process";
}

TEST_F(SoundQueueWineTest, ByDefaultTheWorkerPlaysThroughThePlatformsSoundManager) {
  Folder("platform-player", false);
  const std::string music = "theme" + std::to_string(GetCurrentProcessId()) + ".mp3";
  WriteFile(m_programDir + "\\sound\\sound00\\" + music, "ID3");
  WriteFile(m_home + "\\platform-player\\sound\\sound00.ini", "[06-037]\r\nSound=" + music + "\r\n");
  // The music library beside the program logs what it is asked to play.
  const std::string log = m_programDir + "\\QMMPDll.log";
  // An old log would end the wait below at once and add to the counts.
  DeleteFileA(log.c_str());
  theApp.WriteProfileInt("Settings", "PlayMusicMode", 1);
  {
    CQueueWithList queue;
    // No player was set on this queue, so the worker has to use its default one.
    ASSERT_EQ(queue.Start(), 1);
    queue.Enqueue(SOUND_REQUEST{6, 37, -1, 0, 1});
    for (int i = 0; i < 100 && ReadText(log).find("QMMPPlayFile") == std::string::npos; ++i) Sleep(20);
    EXPECT_EQ(queue.Stop(), 1);
  }
  theApp.WriteProfileInt("Settings", "PlayMusicMode", 0);
  const std::string text = ReadText(log);
  EXPECT_EQ(Count(text, "QMMPInit"), 1u) << text;
  // The leading backslash and the closing quote pin the match to the end of the quoted path,
  // followed by the flag 1.
  EXPECT_EQ(Count(text, "\\" + music + "\" 1"), 1u) << text;
}

}  // namespace

namespace {

// The laid-out program folder's schemes, read as the program reads them.
class CDistSoundFiles : public ISoundFiles {
 public:
  explicit CDistSoundFiles(const std::string& program) : m_program(program) {}
  int ReadValue(const char* ini, const char* section, const char* key, char* out, int size) override {
    return int(GetPrivateProfileStringA(section, key, "", out, DWORD(size), ini));
  }
  bool Exists(const char* path) override { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
  // The modulo keeps the pick in range when an entry lists a single name: pick 1 of 1 becomes 0.
  int Rand(int count) override { return m_pick % count; }
  bool ProgramDir(char* out, size_t size) override {
    std::snprintf(out, size, "%s", m_program.c_str());
    return true;
  }
  int m_pick = 0;

 private:
  std::string m_program;
};

// Tries 69 requests with 3 schemes, 4 variants and 2 picks, 1656 lookups in all, and each must
// lead to a real wave file.
TEST(DefaultSoundSchemes, EveryRequestOfTheTableHasAWaveInSchemeZeroAndSchemeOneFallsBackToIt) {
  const char* dir = std::getenv("VEKO_BINARY_DIR");
  const std::string program = WinPath(dir ? dir : ".") + "\\dist\\program";
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  // The log is opened here first: it stays out of the runnable tree's.
  g_LogFile.Log("test: the sound files are read from %s", program.c_str());
  // Scheme files are named relative to the current folder, as in ".\sound\sound00.ini".
  ASSERT_TRUE(SetCurrentDirectoryA(program.c_str())) << "lay out the runnable tree first";
  CDistSoundFiles files(program);

  std::vector<std::pair<uint32_t, uint32_t>> requests;
  for (uint32_t phrase = 10001; phrase <= 10008; ++phrase) requests.push_back({1, phrase});
  // The id packs suit, rank and copy into hex digits: suit 1, rank 5, copy 1 is 0x151. The copy
  // digit doesn't affect the section, so one copy per tile is enough.
  for (uint32_t suit = 0; suit < 3; ++suit)
    for (uint32_t rank = 0; rank < 9; ++rank) requests.push_back({2, suit << 8 | rank << 4 | 1});
  for (uint32_t rank = 0; rank < 4; ++rank) requests.push_back({2, 0x300 | rank << 4 | 2});
  for (uint32_t rank = 0; rank < 3; ++rank) requests.push_back({2, 0x400 | rank << 4 | 3});
  for (uint32_t id : {1, 2, 4, 8, 64}) requests.push_back({4, id});
  for (uint32_t id : {1, 11, 12, 14, 15, 17, 19, 21, 22, 23, 24, 25}) requests.push_back({5, id});
  for (uint32_t id = 31; id <= 40; ++id) requests.push_back({6, id});

  for (const auto& r : requests)
    for (uint32_t pack : {0u, 1u, 7u})
      for (int32_t variant : {-1, 0, 1, 2})
        for (int pick = 0; pick < 2; ++pick) {
          SCOPED_TRACE(testing::Message() << "(" << r.first << ", " << r.second << ") pack " << pack << " variant "
                                          << variant << " pick " << pick);
          files.m_pick = pick;
          const SOUND_REQUEST request{r.first, r.second, variant, pack, 0};
          char path[SOUND_PATH_SIZE];
          ASSERT_EQ(PickSoundFile(files, &request, path), 1);
          std::ifstream wave(path, std::ios::binary);
          // Starts zeroed, so a file that is short or cannot be opened fails the comparison. Bytes
          // 4 to 7 hold the size and are skipped.
          char head[12] = {};
          wave.read(head, sizeof head);
          EXPECT_EQ(std::string(head, 4) + std::string(head + 8, 4), "RIFFWAVE") << path;
        }
  // The phrase panel's texts and the config dialog's scheme names.
  char text[256];
  GetPrivateProfileStringA("01-10003", "Text", "", text, sizeof text, ".\\sound\\sound00.ini");
  EXPECT_STREQ(text, "快点吧，我等得花儿都谢了");
  // The default of -1 tells a missing entry from a stored one; the next check relies on it to show
  // that phrase 10009 has no type.
  EXPECT_EQ(GetPrivateProfileIntA("01-10003", "Type", -1, ".\\sound\\sound00.ini"), 2);
  EXPECT_EQ(GetPrivateProfileIntA("01-10009", "Type", -1, ".\\sound\\sound00.ini"), -1);
  GetPrivateProfileStringA("config", "name", "", text, sizeof text, ".\\Sound\\Sound01.ini");
  EXPECT_STRNE(text, "");
  // The current folder is shared by the whole process, so it is put back for whatever runs next.
  SetCurrentDirectoryA(cwd);
}

}  // namespace
