// The table window's config button: the config dialog runs modally over a
// copy of the settings; OK keeps and saves the choices and tells the table
// a new sound scheme, Cancel changes nothing. The dialog is answered from
// inside its own loop; what the frame sends is read from its sender.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/tests/FrameWineSupport.h"
#include "app/tests/TableFixture.h"
#include "base/ByteOrder.h"
#include "client/GameProtocol.h"
#include "gamewnd/dialogs/tests/DialogDriver.h"
#include "odctrls/combo/ODComboBox.h"
#include "res/resource.h"

using namespace frametest;
using namespace tabletest;

namespace {

class ConfigButton : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    table.SetUp();
    frame->ClearSent();
  }
  // The config button's dialog, answered by answer(dialog) once it shows.
  void RunConfig(const std::function<void(HWND)>& answer) {
    gdtest::RunSteps(
        [&] {
          ::SendMessageA(frame->m_hWnd, WM_COMMAND, FRAME_BUTTON_FIRST_ID + BTN_CONFIG, 0);
          return 0;
        },
        {[&] {
          HWND dlg = DialogWith(IDC_CONFIG_LISTEN_OWN);
          if (!dlg) return false;
          answer(dlg);
          return true;
        }});
  }
};

TEST_F(ConfigButton, TheConfigButtonEditsTheSettingsAndTellsTheTableANewScheme) {
  const SETTINGS_RECORD before = frame->m_settings;
  uint32_t chosen = before.Language;
  // Cancel: nothing changes, nothing is sent.
  RunConfig([&](HWND dlg) {
    ::CheckDlgButton(dlg, IDC_CONFIG_ITEM_TIP, before.ShowItemTip ? BST_UNCHECKED : BST_CHECKED);
    Post(dlg, IDCANCEL);
  });
  EXPECT_TRUE(frame->sent.empty());
  EXPECT_EQ(0, std::memcmp(&before, &frame->m_settings, sizeof before));
  // OK with another scheme and the prop tips turned over.
  RunConfig([&](HWND dlg) {
    CODComboBox* list = static_cast<CODComboBox*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_CONFIG_SCHEME)));
    EXPECT_TRUE(list);
    if (list) {
      EXPECT_GE(list->GetCount(), 2) << "the shipped sound schemes";
      for (int i = 0; i < list->GetCount(); ++i)
        if (list->GetItemData(i) != before.Language) {
          list->SetCurSel(i);
          chosen = uint32_t(list->GetItemData(i));
          break;
        }
    }
    ::CheckDlgButton(dlg, IDC_CONFIG_ITEM_TIP, before.ShowItemTip ? BST_UNCHECKED : BST_CHECKED);
    Post(dlg, IDOK);
  });
  ASSERT_NE(before.Language, chosen);
  const std::vector<uint8_t> option = OnlySent(GM_PLAYER_OPTION);
  ASSERT_EQ(12u, option.size());
  EXPECT_EQ(0u, LoadLE32(option.data()));  // the own seat
  EXPECT_EQ(uint32_t(PLAYER_OPTION_SOUND_SCHEME), LoadLE32(option.data() + 4));
  EXPECT_EQ(chosen, LoadLE32(option.data() + 8));
  EXPECT_EQ(chosen, frame->m_settings.Language);
  EXPECT_EQ(before.ShowItemTip ? 0u : 1u, frame->m_settings.ShowItemTip);
  // Saved: the record read back from the profile is the edited one.
  SETTINGS_RECORD saved;
  theApp.LoadSettings(&saved);
  EXPECT_EQ(chosen, saved.Language);
  EXPECT_EQ(frame->m_settings.ShowItemTip, saved.ShowItemTip);
  // (put back for the tests that follow)
  frame->m_settings = before;
  theApp.SaveSettings(&before);
}

}  // namespace
