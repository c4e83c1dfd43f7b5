#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "odctrls/store/QMIniFile.h"
#include "odctrls/store/QMRC6.h"
#include "odctrls/store/StoreKeys.h"
#include "odctrls/store/tests/MemFileSystem.h"
#include "odctrls/store/tests/TestBytes.h"

namespace {

const char MARKER[] = "\x01\xBE\x02\xED";

Bytes Encipher(const std::string& text, const char* key = "PZOWKRUD") {
  Bytes out(MARKER, MARKER + 4);
  Bytes body = FromText(text);
  CQMRC6 rc6;
  rc6.SetKey(key, static_cast<int>(std::strlen(key) * 8));
  rc6.EncryptBuffer(body.data(), static_cast<int>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::string Decipher(const Bytes& file, const char* key = "PZOWKRUD") {
  if (file.size() < 4 || std::memcmp(file.data(), MARKER, 4) != 0) return "(no marker)";
  Bytes body(file.begin() + 4, file.end());
  CQMRC6 rc6;
  rc6.SetKey(key, static_cast<int>(std::strlen(key) * 8));
  rc6.DecryptBuffer(body.data(), static_cast<int>(body.size()));
  return ToText(body);
}

std::string Get(CQMIniFile& ini, const char* section, const char* key) {
  char buffer[256] = "(missing)";
  ini.GetString(section, key, nullptr, buffer, sizeof buffer);
  return buffer;
}

// Each text is parsed, looked up, and saved in the other form; the saved text
// shows what the store kept and in which order.
TEST(IniTest, ParseAndSaveRules) {
  struct Lookup {
    const char* section;
    const char* key;
    const char* value;
  };
  struct Case {
    const char* text;
    std::vector<Lookup> lookups;
    const char* saved;
  } cases[] = {
      {"[A]\nx = 1 ; note\n[a]\ny=2", {{"a", "X", "1"}, {"A", "y", "2"}}, "\r\n[A]\r\nx=1\r\ny=2\r\n"},
      {"k=\n=v\nk\nk=a=b\nj=;x", {{nullptr, "k", "a=b"}, {nullptr, "j", "(missing)"}}, "k=a=b\r\n"},
      {"\t[A]\nx=1", {{nullptr, "x", "1"}, {"A", "x", "(missing)"}}, "x=1\r\n"},
      {"top=1\r\n[S]\r\nin=2", {{nullptr, "TOP", "1"}, {"s", "in", "2"}, {"S", "top", "(missing)"}},
       "top=1\r\n\r\n[S]\r\nin=2\r\n"},
      {"", {{nullptr, "k", "(missing)"}}, ""},
      {"[S]\rk=v\r\n\r\nl=w", {{"S", "k", "v"}, {"S", "l", "w"}}, "\r\n[S]\r\nk=v\r\nl=w\r\n"},
      {"[S]\nk=1\nm=2\nK=3", {{"S", "k", "3"}}, "\r\n[S]\r\nk=3\r\nm=2\r\n"},
      {"[  Name  ] tail\nk=v\n[]\nl=w\n[open\nm=x", {{"name", "k", "v"}, {"Name", "l", "w"}, {"Name", "m", "x"}},
       "\r\n[Name]\r\nk=v\r\nl=w\r\nm=x\r\n"},
      {"   ; comment\n[S]\n;k=v\n  k = \"v\" \na b = c d ", {{"S", "k", "\"v\""}, {"S", "a b", "c d"}},
       "\r\n[S]\r\nk=\"v\"\r\na b=c d\r\n"},
      {"[S]\nk=1\n[T]\nt=2\n[s]\nl=3", {{"S", "l", "3"}, {"T", "l", "(missing)"}},
       "\r\n[S]\r\nk=1\r\nl=3\r\n\r\n[T]\r\nt=2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MemFileSystem fs;
    CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
    ASSERT_EQ(1, ini.LoadFromMemory(c.text, static_cast<int>(std::strlen(c.text)), CQMIniFile::FORM_ENCIPHERED, "PZOWKRUD"));
    for (const Lookup& l : c.lookups) EXPECT_EQ(l.value, Get(ini, l.section, l.key)) << l.key;
    ASSERT_EQ(1, ini.Save("out.ini"));
    EXPECT_EQ(c.saved, Decipher(fs.Get("out.ini")));
  }
}

TEST(IniTest, RefusesZeroBytesAndOverlongLines) {
  CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
  const char withZero[] = "[S]\nk=v\0w";
  EXPECT_EQ(0, ini.LoadFromMemory(withZero, sizeof withZero - 1, CQMIniFile::FORM_PLAIN, nullptr));
  EXPECT_EQ(0, ini.IsLoaded());
  EXPECT_EQ("(missing)", Get(ini, "S", "k"));
  EXPECT_TRUE(LogHolds("文本含有0字节"));

  std::string longest = "[S]\nfirst=1\nk=" + std::string(8188, 'v');
  ASSERT_EQ(1, ini.LoadFromMemory(longest.data(), static_cast<int>(longest.size()), CQMIniFile::FORM_PLAIN, nullptr));
  EXPECT_EQ(1, ini.IsLoaded());
  std::string tooLong = longest + "v\nlast=2";
  EXPECT_EQ(0, ini.LoadFromMemory(tooLong.data(), static_cast<int>(tooLong.size()), CQMIniFile::FORM_PLAIN, nullptr));
  EXPECT_EQ(0, ini.IsLoaded());
  // The lines before stay visible, and the lock is free again.
  EXPECT_EQ("1", Get(ini, "S", "first"));
  EXPECT_EQ("(missing)", Get(ini, "S", "last"));
}

TEST(IniTest, GetStringCutsAndDefaults) {
  CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
  const char text[] = "[S]\nk=abcdef";
  ASSERT_EQ(1, ini.LoadFromMemory(text, sizeof text - 1, CQMIniFile::FORM_PLAIN, nullptr));
  char buffer[16] = "untouched";
  EXPECT_EQ(3, ini.GetString("S", "k", nullptr, buffer, 4));
  EXPECT_STREQ("abc", buffer);
  EXPECT_EQ(2, ini.GetString("S", "none", "dflt", buffer, 3));
  EXPECT_STREQ("df", buffer);
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(0, ini.GetString("S", "none", nullptr, buffer, sizeof buffer));
  EXPECT_STREQ("untouched", buffer);
  EXPECT_EQ(0, ini.GetString("S", "k", nullptr, buffer, 0));
  EXPECT_EQ(0, ini.GetString("S", nullptr, "x", buffer, sizeof buffer));
  EXPECT_EQ(0, ini.GetString("S", "k", nullptr, nullptr, 8));
}

// A plain file loaded wanting the enciphered form is written enciphered at
// the next clear. An enciphered file is never written back as plain text: a
// wrong key cannot be told from the right one.
TEST(IniTest, WrittenBackOnlyInTheOtherForm) {
  const std::string text = "[ODEdit]\r\nText=1\r\n";
  const std::string image = "\r\n[ODEdit]\r\nText=1\r\n";
  struct Case {
    bool storedEnciphered;
    int wanted;
    bool written;
  } cases[] = {{false, CQMIniFile::FORM_PLAIN, false},
               {false, CQMIniFile::FORM_ENCIPHERED, true},
               {true, CQMIniFile::FORM_ENCIPHERED, false},
               {true, CQMIniFile::FORM_PLAIN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedEnciphered * 2 + c.wanted);
    MemFileSystem fs;
    Bytes original = c.storedEnciphered ? Encipher(text) : FromText(text);
    fs.Put("skin.ini", original);
    CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
    ASSERT_EQ(1, ini.LoadFromFile("skin.ini", c.wanted, nullptr, 0));
    EXPECT_EQ(c.written ? 1 : 0, ini.IsChanged());
    EXPECT_EQ("1", Get(ini, "odedit", "text"));
    ini.Clear();
    Bytes now = fs.Get("skin.ini");
    if (c.written)
      EXPECT_EQ(image, Decipher(now));
    else
      EXPECT_EQ(original, now);
    EXPECT_EQ(1u, fs.Count());
  }
  // A store loaded from memory has no file to write to.
  CQMIniFile memory(CStoreKeys::SHIPPED_DEFAULT_KEY);
  ASSERT_EQ(1, memory.LoadFromMemory(text.data(), static_cast<int>(text.size()), CQMIniFile::FORM_ENCIPHERED, nullptr));
  EXPECT_EQ(0, memory.Save(nullptr));
  EXPECT_EQ(1, memory.IsChanged());
}

// Through the system's files: plain, enciphered under the default key, read
// back plain while the file stays enciphered.
TEST(IniTest, EncipheredRoundTripOnDisk) {
  const char* path = "roundtrip_skin.ini";
  WriteDiskFile(path, FromText("[Resource]\r\nResFile=ODCtrlRes.dll\r\n[ODButton]\r\nColor=#1#2#3\r\n"));
  {
    CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
    ASSERT_EQ(1, ini.LoadFromFile(path, CQMIniFile::FORM_ENCIPHERED, nullptr, 0));
  }
  Bytes enciphered = ReadDiskFile(path);
  const std::string image = "\r\n[Resource]\r\nResFile=ODCtrlRes.dll\r\n\r\n[ODButton]\r\nColor=#1#2#3\r\n";
  EXPECT_EQ(image, Decipher(enciphered));
  CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
  ASSERT_EQ(1, ini.LoadFromFile(path, CQMIniFile::FORM_PLAIN, nullptr, 0));
  EXPECT_EQ("#1#2#3", Get(ini, "ODBUTTON", "color"));
  EXPECT_EQ(1, ini.Save(nullptr));
  EXPECT_EQ(enciphered, ReadDiskFile(path));
  std::remove(path);

  // An empty file loads as an empty store; create makes a missing one.
  EXPECT_EQ(0, ini.LoadFromFile("missing_skin.ini", CQMIniFile::FORM_PLAIN, nullptr, 0));
  EXPECT_FALSE(DiskFileExists("missing_skin.ini"));
  EXPECT_EQ(1, ini.LoadFromFile("missing_skin.ini", CQMIniFile::FORM_PLAIN, nullptr, 1));
  EXPECT_EQ(1, ini.IsLoaded());
  std::remove("missing_skin.ini");
}

// Loading reads; create only adds a missing file, so a skin the user may
// only read loads with either flag.
TEST(IniTest, ReadOnlySkinLoadsWithAndWithoutCreate) {
  MemFileSystem fs;
  fs.Put("skin.ini", "[S]\r\nk=v\r\n");
  fs.readOnly.insert("skin.ini");
  for (int create = 0; create < 2; ++create) {
    SCOPED_TRACE(create);
    CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
    ASSERT_EQ(1, ini.LoadFromFile("skin.ini", CQMIniFile::FORM_PLAIN, nullptr, create));
    EXPECT_EQ("v", Get(ini, "s", "K"));
  }
  CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
  EXPECT_EQ(1, ini.LoadFromFile("new.ini", CQMIniFile::FORM_PLAIN, nullptr, 1));
  EXPECT_EQ(Bytes(), fs.Get("new.ini"));
  EXPECT_TRUE(fs.Has("new.ini"));
}

// A wrong key that happens to give no 0 byte yields garbage that loads, now
// and then garbage made only of text and key lines; the enciphered original
// must never be replaced by it.
TEST(IniTest, GarbageFromAWrongKeyIsNeverWrittenBack) {
  for (const char* text : {"\r\n[ODEdit]\r\nText=1\r\n", "\r\n[ODEdit]\r\nTextColor=#0#0#0\r\nBk=1\r\n"}) {
    SCOPED_TRACE(text);
    MemFileSystem fs;
    Bytes original = Encipher(text, "RIGHTKEY");
    fs.Put("skin.ini", original);
    int loaded = 0;
    for (int i = 0; i < 3000; ++i) {
      std::string wrong = "WRONGK" + std::to_string(10 + i);
      CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
      if (!ini.LoadFromFile("skin.ini", CQMIniFile::FORM_PLAIN, wrong.c_str(), 0)) continue;
      ++loaded;
      ASSERT_EQ(0, ini.IsChanged()) << wrong;
      ini.Clear();
    }
    ASSERT_GT(loaded, 0);
    EXPECT_EQ(original, fs.Get("skin.ini"));
  }

  // The right key reads the text whatever its form, and the file stays
  // enciphered.
  for (const char* text : {"\r\n[S]\r\nk=v\r\nnot a key line\r\n", "; made by hand\r\n\r\n[S]\r\nk=v\r\n",
                           "[S]\r\nk=v\r\n"}) {
    SCOPED_TRACE(text);
    MemFileSystem fs;
    fs.Put("odd.ini", Encipher(text));
    CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
    ASSERT_EQ(1, ini.LoadFromFile("odd.ini", CQMIniFile::FORM_PLAIN, nullptr, 0));
    EXPECT_EQ("v", Get(ini, "S", "k"));
    EXPECT_EQ(0, ini.IsChanged());
  }
}

TEST(IniTest, FailedSaveIsReportedAndKeepsTheFile) {
  const Bytes original = FromText("[S]\r\nk=v\r\n");
  for (int fault = 0; fault < 2; ++fault) {
    SCOPED_TRACE(fault);
    MemFileSystem fs;
    fs.Put("skin.ini", original);
    CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
    ASSERT_EQ(1, ini.LoadFromFile("skin.ini", CQMIniFile::FORM_ENCIPHERED, nullptr, 0));
    (fault ? fs.failReplace : fs.failWrites) = true;
    EXPECT_EQ(0, ini.Save(nullptr));
    EXPECT_EQ(1, ini.IsChanged());
    EXPECT_EQ(original, fs.Get("skin.ini"));
    EXPECT_EQ(1u, fs.Count());  // no temporary file left behind
    fs.failWrites = fs.failReplace = false;
    EXPECT_EQ(1, ini.Save(nullptr));
    EXPECT_EQ(0, ini.IsChanged());
  }
  // A folder that does not exist.
  CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
  ASSERT_EQ(1, ini.LoadFromMemory(original.data(), static_cast<int>(original.size()), CQMIniFile::FORM_ENCIPHERED, nullptr));
  EXPECT_EQ(0, ini.Save("no_such_folder/skin.ini"));
  EXPECT_EQ(1, ini.IsChanged());
}

TEST(IniTest, KeysFromArgumentsAndSettings) {
  const std::string text = "[S]\r\nk=v\r\n";
  Bytes enciphered = Encipher(text);
  CQMIniFile ini(CStoreKeys::SHIPPED_DEFAULT_KEY);
  // Keys the cipher cannot take are refused before any use.
  for (const char* bad : {"", "abc", "0123456789012345678901234567890123456789012345678"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(0, ini.LoadFromMemory(enciphered.data(), static_cast<int>(enciphered.size()), CQMIniFile::FORM_PLAIN, bad));
    EXPECT_EQ(0, ini.LoadFromMemory(text.data(), static_cast<int>(text.size()), CQMIniFile::FORM_ENCIPHERED, bad));
  }
  // A plain text wanted plain never uses the key.
  EXPECT_EQ(1, ini.LoadFromMemory(text.data(), static_cast<int>(text.size()), CQMIniFile::FORM_PLAIN, ""));

  // The default key is a setting with the shipped value as its default,
  // handed to the store by whoever read the settings.
  MemFileSystem fs;
  CStoreKeys keys;
  fs.Put("bad.ini", "[ODStore]\r\nDefaultKey=abc\r\n");
  EXPECT_EQ(1, keys.LoadFromFile(fs, "bad.ini"));
  EXPECT_EQ("PZOWKRUD", keys.DefaultKey());
  CQMIniFile shipped(keys.DefaultKey());
  ASSERT_EQ(1, shipped.LoadFromMemory(enciphered.data(), static_cast<int>(enciphered.size()), CQMIniFile::FORM_PLAIN, nullptr));
  EXPECT_EQ("v", Get(shipped, "S", "k"));

  fs.Put("site.ini", "[odstore]\r\ndefaultkey=SiteKey1\r\n");
  ASSERT_EQ(1, keys.LoadFromFile(fs, "site.ini"));
  Bytes siteFile = Encipher(text, "SiteKey1");
  CQMIniFile site(keys.DefaultKey());
  ASSERT_EQ(1, site.LoadFromMemory(siteFile.data(), static_cast<int>(siteFile.size()), CQMIniFile::FORM_PLAIN, nullptr));
  EXPECT_EQ("v", Get(site, "S", "k"));
  // Files enciphered with the shipped key still read when it is named.
  ASSERT_EQ(1, site.LoadFromMemory(enciphered.data(), static_cast<int>(enciphered.size()), CQMIniFile::FORM_PLAIN,
                                   CStoreKeys::SHIPPED_DEFAULT_KEY));
  EXPECT_EQ("v", Get(site, "S", "k"));

  // A settings file must be plain text.
  fs.Put("enc.ini", Encipher("[ODStore]\r\nDefaultKey=Other123\r\n"));
  EXPECT_EQ(0, keys.LoadFromFile(fs, "enc.ini"));
  EXPECT_EQ("SiteKey1", keys.DefaultKey());
  EXPECT_EQ(0, keys.LoadFromFile(fs, "none.ini"));
}

// A deployment sets the keys in the settings file beside the program, which
// whoever opens a skin reads.
TEST(IniTest, SettingsFileBesideTheProgram) {
  const std::string settings = ProgramSettingsPath();
  ASSERT_FALSE(settings.empty());
  ASSERT_EQ(".ini", settings.substr(settings.size() - 4));
  WriteDiskFile(settings, FromText("[ODStore]\r\nDefaultKey=Deployed\r\nFallbackKey=deployed fallback\r\n"));
  CStoreKeys keys;
  EXPECT_EQ(1, keys.LoadProgramSettings(DefaultStoreFileSystem()));
  EXPECT_EQ("Deployed", keys.DefaultKey());
  EXPECT_EQ("deployed fallback", keys.FallbackKey());
  Bytes file = Encipher("[S]\r\nk=v\r\n", "Deployed");
  CQMIniFile ini(keys.DefaultKey());
  ASSERT_EQ(1, ini.LoadFromMemory(file.data(), static_cast<int>(file.size()), CQMIniFile::FORM_PLAIN, nullptr));
  EXPECT_EQ("v", Get(ini, "S", "k"));
  std::remove(settings.c_str());
  CStoreKeys none;
  EXPECT_EQ(0, none.LoadProgramSettings(DefaultStoreFileSystem()));
  EXPECT_EQ(CStoreKeys::SHIPPED_DEFAULT_KEY, none.DefaultKey());
}

}  // namespace
