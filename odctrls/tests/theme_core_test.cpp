// The theme manager's load and unload states in both forms, over files in
// memory and a module loader that only counts.
#include <gtest/gtest.h>

#include <string>

#include "odctrls/ThemeLookups.h"
#include "odctrls/ThemeCore.h"
#include "odctrls/store/tests/MemFileSystem.h"
#include "odctrls/store/tests/PackBuilder.h"
#include "odctrls/tests/FakeThemeHost.h"

namespace {

const char* const SKIN_PATH = "C:\\P\\odctrls\\VEKO_skn.ini";
const char* const MODULE_PATH = "C:\\P\\odctrls\\ODCtrlRes.dll";

// The manager is declared last because it is built from the other two and frees its module through
// the host when destroyed. GoogleTest makes a new fixture for each test, so files and counts start
// afresh.
struct ThemeCoreTest : ::testing::Test {
  MemFileSystem fs;
  FakeThemeHost host;
  CThemeCore theme{&host, fs};
};

}  // namespace

TEST_F(ThemeCoreTest, PlainSkinWithItsModule) {
  fs.Put(SKIN_PATH, "[Resource]\r\n[ODEdit]\r\nTextColor=#1#2#3\r\nPos=(5,6)\r\nName=abc\r\n");
  host.modules.insert(MODULE_PATH);
  // The second argument picks the form: 1 for a plain skin file with a resource module, 0 for a
  // package.
  ASSERT_EQ(theme.Load(SKIN_PATH, 1), 1);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(theme.GetModulePath(), MODULE_PATH);
  EXPECT_EQ(host.live, 1);
  // The library's lookups use the newest manager; names ignore case.
  EXPECT_EQ(ODGetThemeColor("odedit", "textcolor", 9), 0x030201u);
  EXPECT_EQ(ODGetThemeColor("ODEdit", "Missing", 9), 9u);
  PIXEL_POINT p = {1, 1};
  EXPECT_EQ(ODGetThemePoint("ODEdit", "Pos", &p), 1);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  EXPECT_EQ(ODGetThemePoint("ODEdit", "Nope", &p), 0);
  EXPECT_EQ(p.x, 5);
  // Room for two characters and the NUL: "abc" is cut to "ab", and the result is the copied length
  // 2, not the full 3.
  char buf[3] = "zz";
  EXPECT_EQ(ODGetThemeString("ODEdit", "Name", nullptr, buf, sizeof buf), 2);
  EXPECT_STREQ(buf, "ab");
  char untouched[4] = "xyz";
  // With no key and a null default nothing is written, so a caller's start value survives. The
  // class-wide skin values rely on this kind of result when a skin lacks a key.
  EXPECT_EQ(ODGetThemeString("ODEdit", "Nope", nullptr, untouched, sizeof untouched), 0);
  EXPECT_STREQ(untouched, "xyz");

  theme.Unload();
  EXPECT_EQ(host.live, 0);
  // After Unload the lookups still answer, with the caller's default.
  EXPECT_EQ(ODGetThemeColor("ODEdit", "TextColor", 9), 9u);
}

// A missing skin file is reported but is no failure: the module is looked for under its default
// name in the folder the skin path gives, and Load returns 1.
TEST_F(ThemeCoreTest, MissingSkinFileIsToldAndTheModuleStillLookedFor) {
  host.modules.insert(MODULE_PATH);
  ASSERT_EQ(theme.Load(SKIN_PATH, 1), 1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], CThemeCore::MSG_NO_SKIN_FILE);
  EXPECT_EQ(host.loads, std::vector<std::string>{MODULE_PATH});
  EXPECT_EQ(ODGetThemeColor("ODEdit", "TextColor", 9), 9u);
}

TEST_F(ThemeCoreTest, MissingModuleFails) {
  fs.Put(SKIN_PATH, "[Resource]\r\nResFile=Other.dll\r\n");
  EXPECT_EQ(theme.Load(SKIN_PATH, 1), 0);
  // Comparing the whole list also shows that a named module which cannot be loaded is not replaced
  // by the default ODCtrlRes.dll.
  EXPECT_EQ(host.loads, std::vector<std::string>{"C:\\P\\odctrls\\Other.dll"});
  EXPECT_EQ(host.messages, std::vector<std::string>{CThemeCore::MSG_NO_RESOURCE_FILE});
  EXPECT_EQ(theme.GetModule(), nullptr);
  EXPECT_EQ(theme.Load(nullptr, 1), 0);
  EXPECT_EQ(theme.Load("", 1), 0);
}

// The bare skin name has no folder to offer, so its module is sought in the program folder that
// the fake host reports, C:\Program.
TEST_F(ThemeCoreTest, ModuleNamesAndFolders) {
  const struct {
    const char* skinPath;
    const char* resFile;  // null: no key
    const char* expected;
  } cases[] = {
      {SKIN_PATH, nullptr, MODULE_PATH},
      {SKIN_PATH, "D:\\elsewhere\\r.dll", "D:\\elsewhere\\r.dll"},
      {"VEKO_skn.ini", nullptr, "C:\\Program\\ODCtrlRes.dll"},
  };
  for (const auto& c : cases) {
    // Each case has its own host, since the list of loads would otherwise carry over and the
    // comparison with a single path would fail.
    FakeThemeHost h;
    MemFileSystem files;
    std::string text = "[Resource]\r\n";
    if (c.resFile) text += std::string("ResFile=") + c.resFile + "\r\n";
    files.Put(c.skinPath, text);
    h.modules.insert(c.expected);
    CThemeCore t(&h, files);
    EXPECT_EQ(t.Load(c.skinPath, 1), 1) << c.skinPath;
    EXPECT_EQ(h.loads, std::vector<std::string>{c.expected});
  }
}

// Each load after the first must free the module of the one before: three loads give 0, 1 and 2
// frees with one module live throughout, and Unload makes the third.
TEST_F(ThemeCoreTest, EveryLoadFreesTheModuleOnce) {
  fs.Put(SKIN_PATH, "[ODEdit]\r\nTextColor=1\r\n");
  host.modules.insert(MODULE_PATH);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_EQ(theme.Load(SKIN_PATH, 1), 1);
    EXPECT_EQ(host.live, 1);
    EXPECT_EQ(host.frees, i - 1);
  }
  theme.Unload();
  // A second Unload has nothing left to free, so the count must stay at 3.
  theme.Unload();
  EXPECT_EQ(host.frees, 3);
  EXPECT_EQ(host.live, 0);
}

TEST_F(ThemeCoreTest, DestructionFreesTheModule) {
  FakeThemeHost h;
  h.modules.insert(MODULE_PATH);
  fs.Put(SKIN_PATH, "[A]\r\nx=1\r\n");
  {
    // The inner block ends this manager's life while its host still exists to be asked for the
    // count.
    CThemeCore t(&h, fs);
    ASSERT_EQ(t.Load(SKIN_PATH, 1), 1);
  }
  EXPECT_EQ(h.live, 0);
  // The manager made before is current again.
  EXPECT_EQ(CThemeCore::Current(), &theme);
}

TEST_F(ThemeCoreTest, PackageForm) {
  // In a package the Resource section maps a type name joined with an id to an entry: type QMImage
  // and id 120 look up QMImage120, which names pics\check.bmp.
  const std::string ini = "[Resource]\r\nQMImage120=pics\\check.bmp\r\nCursor3=hand.cur\r\n[ODButton]\r\nColorBkIn=#9#8#7\r\n";
  fs.Put("C:\\skin.pak", Package(0x101, {PackEntry("QMTheme.ini", FromText(ini)),
                                         PackEntry("pics\\check.bmp", FromText("BMbytes")),
                                         PackEntry("hand.cur", FromText("cursor"))}));
  ASSERT_EQ(theme.Load("C:\\skin.pak", 0), 1);
  // A package carries its pictures itself, so no resource module may be asked for.
  EXPECT_TRUE(host.loads.empty());
  EXPECT_EQ(ODGetThemeColor("ODButton", "ColorBkIn", 0), 0x070809u);
  char name[260];
  ASSERT_TRUE(theme.GetPackageEntryName("QMImage", 120, name, sizeof name));
  EXPECT_STREQ(name, "pics\\check.bmp");
  std::vector<unsigned char> data;
  // Entry names ignore case, as section and key names do.
  ASSERT_TRUE(theme.ReadPackageEntry("PICS\\CHECK.BMP", &data));
  EXPECT_EQ(ToText(data), "BMbytes");
  ASSERT_TRUE(theme.GetPackageEntryName("Cursor", 3, name, sizeof name));
  EXPECT_FALSE(theme.GetPackageEntryName("Cursor", 4, name, sizeof name));
  EXPECT_FALSE(theme.ReadPackageEntry("absent", &data));
  EXPECT_FALSE(theme.ReadPackageEntry("", &data));

  // Back to the plain form: nothing of the package is read any more.
  fs.Put(SKIN_PATH, "[A]\r\n");
  host.modules.insert(MODULE_PATH);
  ASSERT_EQ(theme.Load(SKIN_PATH, 1), 1);
  // The entry was in the package loaded before, so a failure here shows that the reload let go of
  // the package.
  EXPECT_FALSE(theme.ReadPackageEntry("hand.cur", &data));
}

TEST_F(ThemeCoreTest, PackageFailures) {
  EXPECT_EQ(theme.Load("C:\\none.pak", 0), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0], "无法找到资源包C:\\none.pak，初始化自绘控件类库失败");
  // Trying to open a package that is absent must not leave an empty file behind.
  EXPECT_FALSE(fs.Has("C:\\none.pak"));

  fs.Put("C:\\noini.pak", Package(0x101, {PackEntry("other.ini", FromText("[A]\r\n"))}));
  // The package itself opens, but it has no QMTheme.ini, the entry that holds the skin text; this
  // case has a message of its own.
  EXPECT_EQ(theme.Load("C:\\noini.pak", 0), 0);
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1], CThemeCore::MSG_NO_PACKAGE_SKIN);

  // An entry whose text the store refuses (a NUL byte) fails the load.
  fs.Put("C:\\bad.pak", Package(0x101, {PackEntry("QMTheme.ini", Bytes{'[', 'A', ']', 0, 'x'})}));
  EXPECT_EQ(theme.Load("C:\\bad.pak", 0), 0);
  // The count is still 2: this load fails without telling the user anything.
  EXPECT_EQ(host.messages.size(), 2u);
}
