// Resolving sound requests against the schemes, and the music command.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/MsgHeader.h"
#include "client/SoundScheme.h"

namespace {

// Scheme files, existing files and the random pick, all in memory; every
// lookup is recorded as "file|section|key".
class CFakeSoundFiles : public ISoundFiles {
 public:
  std::map<std::string, std::string> values;  // "file|section|key" -> value
  std::set<std::string> existing;
  // Kept in call order, so a test can check the sequence of fallbacks and not just the result.
  std::vector<std::string> lookups;
  int pick = 0;
  // How many names the last random pick could choose from.
  int lastCount = 0;

  // The key is built exactly as ReadValue builds it, with the file name coming from
  // SoundSchemeFile, so that both sides meet on the same string.
  void Set(int pack, const char* section, const char* key, const char* value) {
    values[File(pack) + "|" + section + "|" + key] = value;
  }
  static std::string File(int pack) {
    char f[40];
    SoundSchemeFile(uint32_t(pack), f, sizeof f);
    return f;
  }

  int ReadValue(const char* ini, const char* section, const char* key, char* out, int size) override {
    const std::string k = std::string(ini) + "|" + section + "|" + key;
    lookups.push_back(k);
    auto it = values.find(k);
    const std::string v = it == values.end() ? "" : it->second;
    // Behaves like the Windows profile call: at most size - 1 characters are copied, a zero is
    // added and the length without it is returned. With size 5, "abcdef" gives "abcd" and 4. A
    // missing value reads as empty.
    const size_t n = v.size() < size_t(size - 1) ? v.size() : size_t(size - 1);
    v.copy(out, n);
    out[n] = 0;
    return int(n);
  }
  bool Exists(const char* path) override { return existing.count(path) != 0; }
  // The pick is returned as it is, without a range check, so a test must keep it below the number
  // of names.
  int Rand(int count) override {
    lastCount = count;
    return pick;
  }
  bool ProgramDir(char* out, size_t size) override {
    snprintf(out, size, "C:\\VEKO");
    return true;
  }
};

std::string Section(uint32_t group, uint32_t id) {
  char s[40];
  SoundSectionName(group, id, s, sizeof s);
  return s;
}

TEST(SoundScheme, SectionsAndKeysAreNamedByGroupIdAndVariant) {
  // Group 2 ids are written in hex with the last digit cleared. The other groups use decimal with
  // at least three digits, so 64 becomes 064 while 10001 keeps all five.
  EXPECT_EQ(Section(2, 0x153), "02-150");
  EXPECT_EQ(Section(2, 0x151), "02-150");  // every copy of a tile shares its section
  EXPECT_EQ(Section(2, 0x0A2), "02-0A0");
  EXPECT_EQ(Section(4, 64), "04-064");
  EXPECT_EQ(Section(5, 1), "05-001");
  EXPECT_EQ(Section(1, 10001), "01-10001");
  char key[24];
  // A variant of -1 means none and leaves the key without a number.
  SoundKeyName(-1, key, sizeof key);
  EXPECT_STREQ(key, "Sound");
  SoundKeyName(3, key, sizeof key);
  EXPECT_STREQ(key, "Sound3");
  EXPECT_EQ(CFakeSoundFiles::File(7), ".\\sound\\sound07.ini");
  EXPECT_EQ(CFakeSoundFiles::File(12), ".\\sound\\sound12.ini");
}

TEST(SoundScheme, LookupsFallBackToSchemeZeroThenToOtherVariants) {
  // Only the exact key is tried in the requested scheme; every further step goes to scheme 0.
  // Variant 1 also tries "Sound0" before the plain key, variant 2 does not, and a request for
  // scheme 0 isn't looked up there twice.
  const struct {
    uint32_t pack;
    int32_t variant;
    std::vector<std::pair<int, std::string>> tried;  // pack, key
  } cases[] = {
      {3, 1, {{3, "Sound1"}, {0, "Sound1"}, {0, "Sound0"}, {0, "Sound"}}},
      {3, 2, {{3, "Sound2"}, {0, "Sound2"}, {0, "Sound"}}},
      {3, -1, {{3, "Sound"}, {0, "Sound"}}},
      {0, 1, {{0, "Sound1"}, {0, "Sound0"}, {0, "Sound"}}},
      {0, 0, {{0, "Sound0"}, {0, "Sound"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pack " << c.pack << " variant " << c.variant);
    CFakeSoundFiles files;
    const SOUND_REQUEST r{4, 2, c.variant, c.pack, 0};
    char path[SOUND_PATH_SIZE];
    // No values are set, so each lookup comes back empty and the whole chain is walked to its end.
    EXPECT_EQ(PickSoundFile(files, &r, path), 0);
    std::vector<std::string> expected;
    for (const auto& t : c.tried) expected.push_back(CFakeSoundFiles::File(t.first) + "|04-002|" + t.second);
    EXPECT_EQ(files.lookups, expected);
  }
}

TEST(SoundScheme, ASectionOnlyInSchemeZeroPlaysFromSchemeZerosFolder) {
  CFakeSoundFiles files;
  files.Set(0, "05-017", "Sound", "start.wav");
  files.existing.insert("C:\\VEKO\\sound\\sound00\\start.wav");
  // Scheme 3 is requested, but the folder follows the scheme in which the entry was found, hence
  // sound00 in the path.
  const SOUND_REQUEST r{5, 17, -1, 3, 0};
  char path[SOUND_PATH_SIZE];
  EXPECT_EQ(PickSoundFile(files, &r, path), 1);
  EXPECT_STREQ(path, "C:\\VEKO\\sound\\sound00\\start.wav");
}

TEST(SoundScheme, SeveralNamesAreSplitAndOneIsPickedAtRandom) {
  CFakeSoundFiles files;
  // The blanks around the names must be trimmed, or the paths would not match the existing files.
  // Tile 0x153 with variant 1 reads "Sound1" in [02-150].
  files.Set(2, "02-150", "Sound1", "  a.wav ,b.wav,   c.wav  ");
  for (const char* n : {"a.wav", "b.wav", "c.wav"}) files.existing.insert(std::string("C:\\VEKO\\sound\\sound02\\") + n);
  const SOUND_REQUEST r{2, 0x153, 1, 2, 0};
  char path[SOUND_PATH_SIZE];
  for (int pick = 0; pick < 3; ++pick) {
    files.pick = pick;
    EXPECT_EQ(PickSoundFile(files, &r, path), 1);
    // The random choice is made among all three names; pick 1, for example, gives b.wav.
    EXPECT_EQ(files.lastCount, 3);
    EXPECT_EQ(std::string(path), std::string("C:\\VEKO\\sound\\sound02\\") + "abc"[pick] + ".wav");
  }
}

TEST(SoundScheme, AListedFileThatIsMissingPlaysNothingEvenBesideOneThatExists) {
  CFakeSoundFiles files;
  files.Set(0, "04-001", "Sound", "gone.wav, here.wav");
  files.existing.insert("C:\\VEKO\\sound\\sound00\\here.wav");
  files.pick = 0;
  const SOUND_REQUEST r{4, 1, -1, 0, 0};
  char path[SOUND_PATH_SIZE];
  // The name is picked first and checked for existence afterwards, with no second try: pick 0 hits
  // gone.wav and fails although here.wav exists.
  EXPECT_EQ(PickSoundFile(files, &r, path), 0);
  files.pick = 1;
  EXPECT_EQ(PickSoundFile(files, &r, path), 1);
}

TEST(SoundScheme, ANameTooLongForTheCommandIsRefused) {
  CFakeSoundFiles files;
  // "C:\VEKO\sound\sound00\" is 22 bytes: 233 more make 255, 234 make 256.
  const std::string fits(233, 'n'), over(234, 'n');
  files.Set(0, "06-037", "Sound", fits.c_str());
  files.Set(0, "06-038", "Sound", over.c_str());
  files.existing.insert("C:\\VEKO\\sound\\sound00\\" + fits);
  files.existing.insert("C:\\VEKO\\sound\\sound00\\" + over);
  char path[SOUND_PATH_SIZE];
  const SOUND_REQUEST ok{6, 37, -1, 0, 0}, refused{6, 38, -1, 0, 0};
  EXPECT_EQ(PickSoundFile(files, &ok, path), 1);
  EXPECT_EQ(strlen(path), 255u);
  EXPECT_EQ(PickSoundFile(files, &refused, path), 0);
  // A refused request leaves an empty path, not a cut one.
  EXPECT_STREQ(path, "");
  // A value longer than the list buffer is cut, never overrun.
  files.Set(0, "06-039", "Sound", std::string(5000, 'x').c_str());
  const SOUND_REQUEST huge{6, 39, -1, 0, 0};
  EXPECT_EQ(PickSoundFile(files, &huge, path), 0);
}

TEST(SoundScheme, SplitListTable) {
  // Empty entries at the start or between commas are kept, because they count in the random pick.
  // Nothing follows a trailing comma, and a blank list has no entries. Names beyond max are
  // dropped.
  const struct {
    const char* list;
    int max;
    std::vector<std::string> entries;
  } cases[] = {
      {"a.wav", 12, {"a.wav"}},
      {"  a.wav  ,  b.wav  ", 12, {"a.wav", "b.wav"}},
      {"a,,b", 12, {"a", "", "b"}},
      {"a, ,b", 12, {"a", "", "b"}},
      {"a,", 12, {"a"}},
      {"", 12, {}},
      {"    ", 12, {}},
      {",a", 12, {"", "a"}},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14", 12, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
      {"a,b,c", 2, {"a", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    // The list is split in place and the entries point into it, so it needs a writable copy that
    // lives until they have been read.
    std::string copy = c.list;
    // Must hold at least max pointers; the largest max in the table is 12.
    char* entries[16];
    const int n = SplitSoundList(&copy[0], entries, c.max);
    std::vector<std::string> got(entries, entries + n);
    EXPECT_EQ(got, c.entries);
  }
}

TEST(SoundScheme, TheMusicCommandCarriesFlagsSenderAndName) {
  // A flags word of 1 or 7 sets the same single bit, 0x1, and a third value of 0 adds 0x10. Both
  // land in the upper half of the data word, so {7, 0} gives 0x0011 there, while the lower 1
  // stands for the name.
  const struct {
    uint32_t flagsWord, third;
    uint32_t data;
  } cases[] = {{1, 1, 0x00010001}, {0, 1, 0x00000001}, {7, 0, 0x00110001}, {0, 0, 0x00100001}};
  for (const auto& c : cases) {
    MUSIC_COMMAND cmd;
    ASSERT_TRUE(PackMusicCommand(0x1234, "C:\\a.wav", MusicCommandFlags(c.flagsWord, c.third), &cmd));
    EXPECT_EQ(cmd.nData, c.data);
    // Sender, the 8 characters of the path and the terminating zero: 13 bytes.
    EXPECT_EQ(cmd.nSize, 4u + 8 + 1);
    EXPECT_EQ(LoadLE32(cmd.abBuffer), 0x1234u);
    EXPECT_STREQ(reinterpret_cast<const char*>(cmd.abBuffer + 4), "C:\\a.wav");
  }
  MUSIC_COMMAND cmd;
  // Without a name the lower half of the data word stays 0 and the command holds only the sender.
  ASSERT_TRUE(PackMusicCommand(7, nullptr, 0x10, &cmd));
  EXPECT_EQ(cmd.nData, 0x00100000u);
  EXPECT_EQ(cmd.nSize, 4u);
  // The longest name that fits is 255 characters, the same limit that PickSoundFile keeps for its
  // paths; its zero sits at offset 259, and one character more is refused.
  EXPECT_TRUE(PackMusicCommand(7, std::string(255, 'x').c_str(), 1, &cmd));
  EXPECT_EQ(cmd.nSize, 4u + 255 + 1);
  EXPECT_EQ(cmd.abBuffer[4 + 255], 0);
  EXPECT_FALSE(PackMusicCommand(7, std::string(256, 'x').c_str(), 1, &cmd));
}

}  // namespace
