// The resource module as the program meets it: every string the code names
// loads, with exactly the format arguments its callers pass; no string is
// left without its caller's entry; the dialog templates hold their controls;
// the version block is the one the start-up check wants.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "res/resource.h"
#include "res/version.h"

namespace {

// Checks the built resource module against tables kept in code. The formats.inc rows become
// STRINGS, which two tests walk in opposite directions: one loads each listed id and compares its
// conversions with the row, the other enumerates the module's string blocks and looks each id up
// in the list. The fixture loads the module once for its tests as plain data. The dialog test maps
// it a second time as an image, and the version test reads the version block by file name.
struct StringFormat {
  unsigned id;
  const char* args;  // one letter per conversion: s text, d integer
};

// Each formats.inc holds VEKO_RES_STRING(id, args) rows that expand here to initialisers, so a new
// row is tested without touching this file.
const StringFormat STRINGS[] = {
#define VEKO_RES_STRING(id, args) {id, args},
#include "res/platform/formats.inc"
#include "res/app/formats.inc"
#include "res/gamewnd/formats.inc"
#include "res/fans/formats.inc"
#undef VEKO_RES_STRING
};

// The conversions of a printf format, one letter each ("%%" is none):
// s for %s, d for %d, %i, %u, %x, %X and %c; '?' for anything else.
std::string Conversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    ++i;
    // The second percent sign is consumed here; otherwise "100%%" would be read as an unfinished
    // conversion.
    if (i < text.size() && text[i] == '%') continue;
    while (i < text.size() && std::strchr("-+ #0123456789.lh", text[i])) ++i;
    // The text ended inside a conversion, as in "tail %"; the '?' makes the comparison fail, since
    // rows use only s and d.
    if (i >= text.size()) {
      out += '?';
      break;
    }
    char c = text[i];
    // Width, precision and the l and h modifiers are already skipped, so "%5d" and "%ld" both give
    // d. A '*' width is not skipped and gives '?'.
    out += c == 's' ? 's' : std::strchr("diuxXc", c) ? 'd' : '?';
  }
  return out;
}

class ResModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded as a data file, the module's DllMain does not run, yet its strings and resource names
    // can be read.
    s_module = ::LoadLibraryExA(VEKO_RES_MODULE, NULL, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite() {
    if (s_module) ::FreeLibrary(s_module);
    s_module = NULL;
  }
  // A failed assertion here skips the test body. Without it LoadStringA would get a null module
  // and search the test program's own resources.
  void SetUp() override { ASSERT_NE(nullptr, s_module) << VEKO_RES_MODULE; }

  // A missing id gives an empty string, so callers cannot tell it from an entry with no text. Text
  // beyond 4095 bytes is cut.
  static std::string Load(unsigned id) {
    char buffer[4096];
    int n = ::LoadStringA(s_module, id, buffer, sizeof(buffer));
    return std::string(buffer, n > 0 ? n : 0);
  }

  static HMODULE s_module;
};
HMODULE ResModule::s_module = NULL;

// A plain TEST without the fixture, so the parser is checked even when the module cannot be
// loaded.
TEST(ResConversions, ReadsPrintfConversions) {
  const struct {
    const char* text;
    const char* args;
  } cases[] = {{"plain", ""}, {"%d番", "d"}, {"100%%", ""}, {"%s(%s) %5d", "ssd"}, {"%-3s%02d", "sd"},
               {"%ld", "d"}, {"%f", "?"}, {"tail %", "?"}};
  for (const auto& c : cases) EXPECT_EQ(c.args, Conversions(c.text)) << c.text;
}

TEST_F(ResModule, EveryNamedStringLoadsWithItsFormatArguments) {
  std::set<unsigned> seen;
  for (const StringFormat& s : STRINGS) {
    EXPECT_TRUE(seen.insert(s.id).second) << "listed twice: " << s.id;
    std::string text = Load(s.id);
    // Needed beside the next check: for a row with no arguments, a missing string would still
    // match "".
    EXPECT_FALSE(text.empty()) << "string " << s.id << " missing";
    EXPECT_EQ(s.args, Conversions(text)) << "string " << s.id << ": " << text;
  }
}

BOOL CALLBACK CollectBlock(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  // String tables are stored under integer block numbers; the number travels in the pointer value
  // itself, so it must not be dereferenced.
  if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<unsigned>*>(param)->push_back((unsigned)(UINT_PTR)name);
  return TRUE;
}

// Each string of the module belongs to a caller listed in a formats.inc.
TEST_F(ResModule, NoStringWithoutItsEntry) {
  std::set<unsigned> listed;
  for (const StringFormat& s : STRINGS) listed.insert(s.id);
  std::vector<unsigned> blocks;
  ::EnumResourceNamesA(s_module, (LPCSTR)RT_STRING, CollectBlock, (LONG_PTR)&blocks);
  // With no blocks the loop below would check nothing and pass.
  ASSERT_FALSE(blocks.empty());
  for (unsigned block : blocks) {
    // Block n holds the 16 ids from (n - 1) * 16. Block 813 covers 12992 to 13007, and so includes
    // IDS_FAN_BASE, 13000.
    for (unsigned id = (block - 1) * 16; id < block * 16; ++id) {
      if (!Load(id).empty()) {
        EXPECT_TRUE(listed.count(id)) << "string " << id << " has no formats.inc entry";
      }
    }
  }
}

// Compares bytes, so the encoding the compiler gives these literals must match the ANSI code page
// LoadStringA converts to.
TEST_F(ResModule, TextsReachTheProgramInItsCodePage) {
  // The sources are UTF-8; the program reads GBK (code page 936).
  EXPECT_EQ("大四喜", Load(IDS_FAN_BASE + 0));
  EXPECT_EQ("一家闭门", Load(IDS_FAN_BASE + 113));
  EXPECT_EQ("杠上炮", Load(IDS_FAN_BASE + 100));
  EXPECT_EQ("%d番", Load(IDS_FAN_POINTS));
  EXPECT_EQ("936", Load(IDS_LOCAL_CODE_PAGE));
  EXPECT_EQ("是", Load(IDS_BTN_YES));
  EXPECT_EQ("本局积分：\n", Load(IDS_SCORE_LIST));
  EXPECT_EQ("<A href=\"%s\">访问 VEKO 麻将主页</a>", Load(IDS_HELP_LINK));
}

TEST_F(ResModule, EveryFilledFanSlotHasAName) {
  for (int slot = 0; slot < 128; ++slot) {
    // The gaps must stay out: slot 103 is IDS_FAN_POINTS, whose "%d番" would fail the percent check
    // below.
    bool filled = slot <= 100 || (slot >= 111 && slot <= 113);
    if (!filled) continue;
    std::string name = Load(IDS_FAN_BASE + slot);
    EXPECT_FALSE(name.empty()) << "slot " << slot;
    EXPECT_EQ(std::string::npos, name.find('%')) << "slot " << slot;
  }
}

// Returning FALSE leaves every message to the default dialog handling.
INT_PTR CALLBACK QuietDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_F(ResModule, DialogTemplatesHoldTheirControls) {
  const struct {
    unsigned dialog;
    std::vector<int> controls;
    bool skinned;  // push buttons owner-drawn
  } dialogs[] = {
      {IDD_QM_MSGBOX,
       {IDC_MSGBOX_TEXT, IDC_MSGBOX_ICON, IDC_MSGBOX_COUNTDOWN, IDC_MSGBOX_BUTTON1, IDC_MSGBOX_BUTTON2,
        IDC_MSGBOX_BUTTON3, IDC_MSGBOX_REPLY1, IDC_MSGBOX_REPLY2},
       false},
      {IDD_QM_SKIN_MSGBOX,
       {IDC_MSGBOX_TEXT, IDC_MSGBOX_ICON, IDC_MSGBOX_COUNTDOWN, IDC_MSGBOX_BUTTON1, IDC_MSGBOX_BUTTON2,
        IDC_MSGBOX_BUTTON3, IDC_MSGBOX_REPLY1, IDC_MSGBOX_REPLY2},
       true},
      {IDD_QM_WAIT, {IDC_WAIT_ICON, IDC_WAIT_TEXT, IDC_WAIT_CANCEL}, false},
      {IDD_QM_SKIN_WAIT, {IDC_WAIT_ICON, IDC_WAIT_TEXT, IDC_WAIT_CANCEL}, true},
      {IDD_QM_ABOUT, {IDC_ABOUT_TEXT1, IDC_ABOUT_TEXT2, IDC_ABOUT_ICON, IDOK}, true},
      {IDD_QM_TIP, {}, false},
      {IDD_GAME_EXIT, {IDC_EXIT_TRUST, IDCANCEL, IDC_EXIT_SECONDS}, true},
      {IDD_CALL_SETUP, {IDC_CALL_KONG, IDC_CALL_WIN_RESTRICTION}, true},
      {IDD_EXCHANGE,
       {IDC_EXCHANGE_AMOUNT, IDC_GAMEDLG_TEXT1, IDC_GAMEDLG_TEXT2, IDC_GAMEDLG_TEXT3, IDC_GAMEDLG_LINK, IDOK, IDCANCEL},
       true},
      {IDD_CHARGE, {IDC_GAMEDLG_TEXT1, IDC_GAMEDLG_TEXT2, IDC_GAMEDLG_TEXT3, IDC_GAMEDLG_TEXT4, IDC_GAMEDLG_LINK, IDOK},
       true},
      {IDD_GAME_CONFIG,
       {IDC_CONFIG_SCHEME, IDC_CONFIG_LISTEN_OWN, IDC_CONFIG_LISTEN_MINE, IDC_CONFIG_ITEM_TIP, IDC_CONFIG_FLASH, IDOK,
        IDCANCEL},
       true},
  };
  // Dialogs need a module that is mapped as an image.
  HMODULE image = ::LoadLibraryA(VEKO_RES_MODULE);
  ASSERT_NE(nullptr, image);
  for (const auto& d : dialogs) {
    HWND dlg = ::CreateDialogParamA(image, MAKEINTRESOURCEA(d.dialog), NULL, QuietDialog, 0);
    // Creation also fails when a control's window class is not registered, so templates may use
    // only classes known to this process.
    ASSERT_NE(nullptr, dlg) << "template " << d.dialog;
    // A template with WS_VISIBLE would be shown as soon as it is created.
    EXPECT_FALSE(::IsWindowVisible(dlg)) << "template " << d.dialog;
    for (int id : d.controls) {
      HWND control = ::GetDlgItem(dlg, id);
      EXPECT_NE(nullptr, control) << "template " << d.dialog << " control " << id;
      if (!control) continue;
      char cls[32] = {0};
      ::GetClassNameA(control, cls, sizeof(cls));
      LONG style = ::GetWindowLongA(control, GWL_STYLE);
      if (lstrcmpiA(cls, "Button") == 0) {
        // The button kind is a number in the low style bits, not a set of flags, hence the mask
        // and the comparisons by equality.
        LONG kind = style & BS_TYPEMASK;
        // check boxes and radio buttons draw themselves
        const bool push = kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
        if (!push) continue;
        if (d.skinned) {
          EXPECT_EQ(BS_OWNERDRAW, kind) << "template " << d.dialog << " control " << id;
        } else {
          EXPECT_TRUE(kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) << "template " << d.dialog;
        }
      }
    }
    ::DestroyWindow(dlg);
  }
  ::FreeLibrary(image);
}

// Looks up a version string under the block's first language and code page pair; 0x0804 with
// 0x04b0 would give the key part "080404b0". A missing name returns "", a missing pair a marker
// text. The name must fit the 128-byte key, which leaves it 102 characters.
std::string QueryText(const std::vector<char>& block, const char* name) {
  struct Translation {
    WORD language, codePage;
  }* tr = nullptr;
  UINT size = 0;
  if (!::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&tr, &size) || size < sizeof(*tr))
    return "<no translation>";
  char key[128];
  wsprintfA(key, "\\StringFileInfo\\%04x%04x\\%s", tr->language, tr->codePage, name);
  char* value = nullptr;
  if (!::VerQueryValueA(block.data(), key, (void**)&value, &size) || !value) return "";
  return value;
}

TEST_F(ResModule, VersionBlockIsTheModuleOfThisProgram) {
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeA(VEKO_RES_MODULE, &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(::GetFileVersionInfoA(VEKO_RES_MODULE, 0, size, block.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT n = 0;
  ASSERT_TRUE(::VerQueryValueA(block.data(), "\\", (void**)&fixed, &n));
  EXPECT_EQ((DWORD)VFT_DLL, fixed->dwFileType);
  // Each DWORD packs two 16-bit parts, the first in the high word: 1 and 2 would give 0x00010002.
  EXPECT_EQ((DWORD)((VEKO_VERSION_MAJOR << 16) | VEKO_VERSION_MINOR), fixed->dwFileVersionMS);
  EXPECT_EQ((DWORD)((VEKO_VERSION_BUILD << 16) | VEKO_VERSION_REVISION), fixed->dwFileVersionLS);
  EXPECT_EQ(VEKO_INTERNAL_NAME "Resource", QueryText(block, "InternalName"));
  EXPECT_EQ("VEKO 麻将", QueryText(block, "FileDescription"));
  EXPECT_EQ(VEKO_PRODUCT_NAME, QueryText(block, "ProductName"));
  EXPECT_EQ(VEKO_COMPANY_NAME, QueryText(block, "CompanyName"));
  EXPECT_EQ(VEKO_COPYRIGHT, QueryText(block, "LegalCopyright"));
}

}  // namespace
