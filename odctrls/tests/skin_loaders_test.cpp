// The class-wide skin values: their start values, one key of every section
// read by the loader sequence, and a reload that keeps what the new skin lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "odctrls/ThemeCore.h"
#include "odctrls/skin/ODButtonSkin.h"
#include "odctrls/skin/ODComboBoxSkin.h"
#include "odctrls/skin/ODComboListSkin.h"
#include "odctrls/skin/ODDialogSkin.h"
#include "odctrls/skin/ODEditSkin.h"
#include "odctrls/skin/ODHeaderCtrlSkin.h"
#include "odctrls/skin/ODListBoxSkin.h"
#include "odctrls/skin/ODListCtrlSkin.h"
#include "odctrls/skin/ODMenuSkin.h"
#include "odctrls/skin/ODMsgDlgSkin.h"
#include "odctrls/skin/ODNcMgrWndSkin.h"
#include "odctrls/skin/ODProgressSkin.h"
#include "odctrls/skin/ODScrollBarCtrlSkin.h"
#include "odctrls/skin/SkinLoaders.h"
#include "odctrls/skin/ODStaticSkin.h"
#include "odctrls/skin/SysColor.h"
#include "odctrls/skin/ODTabCtrlSkin.h"
#include "odctrls/skin/ODToolTipSkin.h"
#include "odctrls/skin/ODTxtMovSkin.h"
#include "odctrls/skin/ODWaitDlgSkin.h"
#include "odctrls/skin/SBContainerWndSkin.h"
#include "odctrls/store/tests/MemFileSystem.h"
#include "odctrls/tests/FakeThemeHost.h"

namespace {

// The module path is put together from this folder, so the ODCtrlRes.dll that LoadSkinText
// registers has to lie in C:\P as well.
const char* const SKIN_PATH = "C:\\P\\VEKO_skn.ini";

// Loads the text as a plain skin, then lets the loader sequence copy its values into the
// class-wide statics. The file system, host and manager are static, so a second call is a reload
// in the same manager. A failed ASSERT returns from this helper alone: the loaders are then not
// run, but the calling test goes on.
void LoadSkinText(const std::string& text) {
  static MemFileSystem fs;
  static FakeThemeHost host;
  // Declared after the host and file system it is given, so that it is destroyed before them; its
  // destructor still frees the module through the host.
  static CThemeCore theme(&host, fs);
  // Has to come before Load, which fails when the host does not know the module. The skin text has
  // no ResFile key, so the default name ODCtrlRes.dll is looked for.
  host.modules.insert("C:\\P\\ODCtrlRes.dll");
  fs.Put(SKIN_PATH, text);
  ASSERT_EQ(theme.Load(SKIN_PATH, 1), 1);
  RunSkinLoaders();
}

}  // namespace

// Looks at statics that the next test overwrites, so within one process it must run first.
// GoogleTest keeps the order of definition unless told to shuffle.
TEST(SkinLoaders, StartValuesBeforeAnySkin) {
  EXPECT_EQ(CODEditSkin::TextColor, SysColor(SYS_COLOR_WINDOW_TEXT));
  EXPECT_EQ(CODEditSkin::SelBkgndColor, SysColor(SYS_COLOR_HIGHLIGHT));
  EXPECT_STREQ(CODEditSkin::PwdChar, "*");
  EXPECT_STREQ(CODEditSkin::MenuSelAll, "全选");
  // Colours keep red in the lowest byte, so this value is pure blue, not red.
  EXPECT_EQ(CODNcMgrWndSkin::ColorBorder, 0x00FF0000u);
  EXPECT_EQ(CODButtonSkin::Colors[CODButtonSkin::COLOR_3D_TOP_LEFT], SysColor(SYS_COLOR_BTN_HIGHLIGHT));
  // All bits set is no real colour but the mark for an image without a transparent colour; the
  // showcase test draws such an image unkeyed.
  EXPECT_EQ(CODButtonSkin::TransBtnChecked, 0xFFFFFFFFu);
  EXPECT_EQ(CODButtonSkin::SetSizeToContent, 1);
  EXPECT_EQ(CODScrollBarCtrlSkin::FixedSliderSize, -1);
  EXPECT_EQ(CSBContainerWndSkin::ScrollSize, 13);
  EXPECT_STREQ(CODDialogSkin::TitleMove, "0.0");
  EXPECT_EQ(CODDialogSkin::TitleSyeMenuPos.x, 14);
  EXPECT_EQ(CODDialogSkin::TitleSyeMenuPos.y, 65535);
  EXPECT_EQ(CODMsgDlgSkin::Btn3ID, 6);
  EXPECT_EQ(CODTxtMovSkin::TxtMovVisitedColor, 0x800080u);
  EXPECT_EQ(CODProgressSkin::BlockCount, 20);
  EXPECT_EQ(CODMenuSkin::ItemTextDisableColor, SysColor(SYS_COLOR_GRAY_TEXT));
}

TEST(SkinLoaders, EverySectionIsReadAndAReloadKeepsWhatTheNewSkinLacks) {
  // The check is a function, not a stored result, because it is asked twice: after the full load
  // and again after the reload.
  struct Case {
    const char* section;
    const char* line;
    std::function<bool()> took;
  };
  // Some rows pin more than a plain copy. PwdChar=#x keeps its first character. TitleZoomBtnImg
  // and BorderRightBottomImg must land at index 7 of their arrays. The ODComboBox key feeds both
  // the combo box and its list. Colours come in either form: #0#0#9 puts 9 in the blue byte,
  // 0x090000, while a bare 5 is taken as it stands.
  const Case cases[] = {
      {"ODEdit", "PwdChar=#x", [] { return std::strcmp(CODEditSkin::PwdChar, "#") == 0; }},
      {"ODEdit", "BorderWidth=3", [] { return CODEditSkin::BorderWidth == 3; }},
      {"ODProgress", "VertBlockImg=0,9", [] { return std::strcmp(CODProgressSkin::VertBlockImg, "0,9") == 0; }},
      {"ODStatic", "FocusCursor=12", [] { return CODStaticSkin::FocusCursor == 12; }},
      {"ODTxtMov", "TxtMovLinkerColor=#0#0#9", [] { return CODTxtMovSkin::TxtMovLinkerColor == 0x090000u; }},
      {"ODDialog", "TitleExitBtnPos=(3,4)",
       [] { return CODDialogSkin::TitleExitBtnPos.x == 3 && CODDialogSkin::TitleExitBtnPos.y == 4; }},
      {"ODDialog", "TitleZoomBtnImg=0,77", [] { return std::strcmp(CODDialogSkin::TitleImg[7], "0,77") == 0; }},
      {"ODDialog", "BorderRightBottomImg=0,78", [] { return std::strcmp(CODDialogSkin::BorderImg[7], "0,78") == 0; }},
      {"ODMsgDlg", "MB_YESNOCANCEL=0,5", [] { return std::strcmp(CODMsgDlgSkin::ButtonsYesNoCancel, "0,5") == 0; }},
      {"ODWaitDlg", "BtnID=44", [] { return CODWaitDlgSkin::BtnID == 44; }},
      {"ODMenu", "EdgeRightBottomImg=0,3,0", [] { return std::strcmp(CODMenuSkin::EdgeRightBottomImg, "0,3,0") == 0; }},
      {"ODNcMgrWnd", "ColorBorder=#255#0#0", [] { return CODNcMgrWndSkin::ColorBorder == 0x0000FFu; }},
      {"ODButton", "ColorRadioFgFocus=#1#1#1",
       [] { return CODButtonSkin::Colors[CODButtonSkin::COLOR_RADIO_FG_FOCUS] == 0x010101u; }},
      {"ODButton", "DefaultMakeIrregular=1", [] { return CODButtonSkin::DefaultMakeIrregular == 1; }},
      {"ODListBox", "ColorSelText=#2#2#2", [] { return CODListBoxSkin::ColorSelText == 0x020202u; }},
      {"ODToolTip", "ColorBorder=5", [] { return CODToolTipSkin::ColorBorder == 5u; }},
      {"ODListCtrl", "LeftImageID=31", [] { return CODListCtrlSkin::LeftImageID == 31; }},
      {"ODComboBox", "ImageDropBtnOut=62",
       [] { return CODComboBoxSkin::ImageDropBtnOut == 62 && CODComboListSkin::ImageDropBtnOut == 62; }},
      {"SBContainer", "ScrollImageID=70", [] { return CSBContainerWndSkin::ScrollImageID == 70; }},
      {"ODHeaderCtrl", "LeftShadowImageID=71", [] { return CODHeaderCtrlSkin::LeftShadowImageID == 71; }},
      {"ODTabCtrl", "FlipBottomInImage=72", [] { return CODTabCtrlSkin::FlipBottomInImage == 72; }},
      {"ScrollBarEx", "FixedSliderSize=9", [] { return CODScrollBarCtrlSkin::FixedSliderSize == 9; }},
  };
  std::string text;
  // The heading is written anew for each case, so ODEdit, ODDialog and ODButton occur more than
  // once in the text; keys under a repeated heading must still be found.
  for (const Case& c : cases) text += std::string("[") + c.section + "]\r\n" + c.line + "\r\n";
  LoadSkinText(text);
  for (const Case& c : cases) EXPECT_TRUE(c.took()) << c.section << " " << c.line;

  // ODEdit is present here but lacks PwdChar and BorderWidth, and the other sections are absent
  // altogether, so both kinds of gap are covered.
  LoadSkinText("[ODEdit]\r\nTextColor=#4#5#6\r\n");
  // 4 + (5 << 8) + (6 << 16) = 0x060504. This shows that the reload took effect; without it the
  // loop below would also pass if nothing had been read.
  EXPECT_EQ(CODEditSkin::TextColor, 0x060504u);
  for (const Case& c : cases) EXPECT_TRUE(c.took()) << "kept: " << c.section << " " << c.line;
}
