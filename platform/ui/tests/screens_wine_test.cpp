// Screenshots of the skinned dialogs as the program ships them (the layout
// file of assets/dialogs over the generated pictures), at the depth of the
// screen the test runs on: every button set with each icon, a box with a
// link, a count-down and a reply field, the wait dialog with a short and a
// long text, the About box, a dialog inactive and one maximized. Each
// dialog is captured while it is the active window. The sheets are written
// to build/win32/screens/bpp<depth>/ to be looked at; the checks here are
// the exact ones: the corners' key colour reaches the screen nowhere but
// in the one-pixel seam beside the right-hand curves (the window region
// sits one pixel right of the drawn corners there), and every button shows
// the picture of its own label.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "framework/afxwin.h"
#include "platform/services/ResourceIdentity.h"
#include "platform/services/ThemePaths.h"
#include "platform/ui/MsgBoxLayout.h"
#include "platform/ui/QMAboutDlg.h"
#include "platform/ui/QMMsgBox.h"
#include "platform/ui/QMSkinMsgBox.h"
#include "platform/ui/QMSkinWaitDlg.h"
#include "platform/ui/tests/UiWineHarness.h"
#include "res/resource.h"

namespace {

std::string g_layout;  // the shipped layout file and a maximizable section

class ScreensEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::snprintf(g_szThemeDir, sizeof(g_szThemeDir), "%s\\Theme\\", VEKO_DIALOGS_DIR);
    char temp[MAX_PATH] = {0};
    ::GetTempPathA(sizeof(temp), temp);
    g_layout = std::string(temp) + "veko_ui_screens.thm";
    ASSERT_TRUE(::CopyFileA(VEKO_LAYOUT_FILE, g_layout.c_str(), FALSE)) << VEKO_LAYOUT_FILE;
    ::WritePrivateProfileStringA("QMDLG_Gallery", "usetitlemax", "1", g_layout.c_str());
    ::WritePrivateProfileStringA(NULL, NULL, NULL, g_layout.c_str());
    std::snprintf(g_szThemeFile, sizeof(g_szThemeFile), "%s", g_layout.c_str());
    g_dwSkinUI = 1;
    SetProgramVersionTexts();
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new ScreensEnvironment);

int Depth() {
  HDC dc = ::GetDC(NULL);
  const int bpp = ::GetDeviceCaps(dc, BITSPIXEL);
  ::ReleaseDC(NULL, dc);
  return bpp;
}

// Where no dialog is: the sheets show the dialogs alone, each read from its
// own window (other tests' windows lie on the shared screen).
const COLORREF kDesktop = RGB(48, 48, 48);

// A screen-sized sheet with nothing on it.
Pixels Canvas() {
  Pixels p;
  p.w = ::GetSystemMetrics(SM_CXSCREEN);
  p.h = ::GetSystemMetrics(SM_CYSCREEN);
  p.px.assign((size_t)p.w * p.h, kDesktop);
  return p;
}

void Paste(Pixels* sheet, const Pixels& part, int x, int y) {
  for (int j = 0; j < part.h; ++j)
    for (int i = 0; i < part.w; ++i)
      if (x + i >= 0 && y + j >= 0 && x + i < sheet->w && y + j < sheet->h)
        sheet->px[(size_t)(y + j) * sheet->w + x + i] = part.At(i, j);
}

// Key-coloured pixels where none may be: anywhere but in a right-hand
// corner cell of a window, or more than one in a row of such a cell.
int StrayKeyPixels(const Pixels& sheet, const std::vector<CRect>& windows) {
  const Pixels back = LoadThemePicture("dlg_back.bmp");
  if (back.px.empty()) return -1;
  const COLORREF key = back.At(0, 0);
  const int cell = back.w / 3;
  int stray = 0;
  for (int y = 0; y < sheet.h; ++y) {
    std::vector<int> perCorner(windows.size() * 2, 0);
    for (int x = 0; x < sheet.w; ++x) {
      if (!Near(key, sheet.At(x, y))) continue;
      bool seam = false;
      for (size_t i = 0; i < windows.size() && !seam; ++i) {
        const CRect& r = windows[i];
        if (x < r.right - cell || x >= r.right) continue;
        if (y >= r.top && y < r.top + cell) seam = ++perCorner[2 * i] == 1;
        else if (y >= r.bottom - cell && y < r.bottom) seam = ++perCorner[2 * i + 1] == 1;
      }
      if (!seam) ++stray;
    }
  }
  return stray;
}

// How many pixels of the button's face differ from the normal cell of the
// picture its layout key names.
int LabelMismatches(HWND button, const char* key) {
  char file[260] = {0};
  ::GetPrivateProfileStringA("QMDLG_MsgBox", key, "", file, sizeof(file), g_szThemeFile);
  if (!file[0]) ::GetPrivateProfileStringA("QMDLG", key, "", file, sizeof(file), g_szThemeFile);
  const Pixels strip = LoadThemePicture(file);
  const Pixels face = GrabWindow(button, kDesktop);
  if (strip.w / 4 != face.w || strip.h != face.h) return face.w * face.h;
  int wrong = 0;
  for (int y = 0; y < face.h; ++y)
    for (int x = 0; x < face.w; ++x)
      if (!Near(strip.At(x, y), face.At(x, y))) ++wrong;
  return wrong;
}

std::string SheetPath(const char* name) {
  char path[MAX_PATH];
  std::snprintf(path, sizeof(path), "%s\\bpp%d", VEKO_SCREENS_DIR, Depth());
  ::CreateDirectoryA(VEKO_SCREENS_DIR, NULL);
  ::CreateDirectoryA(path, NULL);
  return std::string(path) + "\\" + name + ".bmp";
}

void WriteSheet(const char* name, const Pixels& sheet) {
  const std::string path = SheetPath(name);
  EXPECT_TRUE(WriteBmp(path, sheet.w, sheet.h, [&](int x, int y) { return sheet.At(x, y); })) << path;
}

CRect ScreenRect() { return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)); }

// Pastes the window, as its own pixels show it, where it lies on the screen.
void PasteWindow(Pixels* sheet, HWND hWnd) {
  CRect r;
  ::GetWindowRect(hWnd, &r);
  Paste(sheet, GrabWindow(hWnd, kDesktop), r.left, r.top);
}

// Shows a created dialog at (x, y), above every other window.
void ShowAt(CWnd* pWnd, int x, int y) {
  pWnd->SetWindowPos(&CWnd::wndTopMost, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// Lets the windows' pixels reach the screen.
void Settle() {
  Pump();
  ::Sleep(100);
  Pump();
}

// Makes the window active and copies it, as it then looks, into the sheet;
// its rectangle joins windows. Another test's window may take the
// foreground meanwhile: then the window is made active again and read again
// (a few times: the checks do not depend on the active look).
void CaptureActive(Pixels* sheet, CWnd* pWnd, std::vector<CRect>* windows) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    pWnd->SetForegroundWindow();
    pWnd->SetActiveWindow();
    pWnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    const bool before = ::GetForegroundWindow() == pWnd->m_hWnd;
    PasteWindow(sheet, pWnd->m_hWnd);
    Pump();
    if (before && ::GetForegroundWindow() == pWnd->m_hWnd) break;
  }
  CRect r;
  pWnd->GetWindowRect(&r);
  windows->push_back(r);
}

// A skinned box made modeless for the picture (its count-down stopped).
std::unique_ptr<CQMSkinMsgBox> MakeBox(BOOL reply, const char* text, UINT flags, int seconds) {
  std::unique_ptr<CQMSkinMsgBox> box(new CQMSkinMsgBox(reply, text, flags, seconds));
  box->m_box.m_bSecondField = (flags & MSG_BOX_SECOND_FIELD) != 0;
  if (!box->Create(CQMSkinMsgBox::IDD, NULL)) return nullptr;
  box->KillTimer(1);
  return box;
}

const UINT kIcons[5] = {MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK, 0};

void ButtonSetSheet(const char* name, UINT firstSet) {
  std::vector<std::unique_ptr<CQMSkinMsgBox>> boxes;
  std::vector<UINT> sets;
  int x = 8;
  for (UINT set = firstSet; set < firstSet + 3; ++set) {
    int y = 8, widest = 0;
    for (UINT icon : kIcons) {
      auto box = MakeBox(FALSE, "确定要离开牌桌吗？\n本局将由电脑代打。", set | icon, 0);
      ASSERT_NE(nullptr, box);
      CRect r;
      box->GetWindowRect(&r);
      ShowAt(box.get(), x, y);
      y += r.Height() + 8;
      widest = std::max(widest, r.Width());
      boxes.push_back(std::move(box));
      sets.push_back(set);
    }
    x += widest + 12;
  }
  Settle();
  Pixels sheet = Canvas();
  std::vector<CRect> windows;
  for (size_t i = 0; i < boxes.size(); ++i) {
    CaptureActive(&sheet, boxes[i].get(), &windows);
    const MsgBoxButtonSet& set = MsgBoxButtons(sets[i]);
    for (int k = 0; k < set.count; ++k)
      EXPECT_EQ(0, LabelMismatches(::GetDlgItem(boxes[i]->m_hWnd, 29714 + k), set.keys[k]))
          << name << " set " << sets[i] << " button " << k;
  }
  EXPECT_EQ(0, StrayKeyPixels(sheet, windows)) << name;
  WriteSheet(name, sheet);
}

TEST(Screens, EveryButtonSetWithEachIcon) {
  ButtonSetSheet("boxes-1", MB_OK);
  ButtonSetSheet("boxes-2", MB_YESNOCANCEL);
}

TEST(Screens, LinkCountdownReplyWaitAboutAndInactive) {
  std::vector<std::unique_ptr<CWnd>> keep;
  Pixels sheet;
  auto link = MakeBox(FALSE, "新版本已经发布，详情请访问 <A href=\"http://www.veko.example/news\">官方网站</a>。\n"
                             "也可以直接打开 www.veko.example/help 查看帮助。", MB_OK | MB_ICONASTERISK, 0);
  auto countdown = MakeBox(FALSE, "对方请求和局，是否同意？\n十秒后自动选择“否”。", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                           10);
  auto reply = MakeBox(TRUE, "请输入图中的验证码：", MB_OKCANCEL | MB_ICONEXCLAMATION, 0);
  ASSERT_TRUE(link && countdown && reply);
  reply->SetDlgItemText(IDC_MSGBOX_REPLY1, "A7K2");
  ShowAt(link.get(), 8, 8);
  ShowAt(countdown.get(), 8, 160);
  ShowAt(reply.get(), 8, 310);

  CQMSkinWaitDlg shortWait(NULL, FALSE, NULL, NULL);
  ASSERT_TRUE(shortWait.ShowById(IDS_NET_CONNECTING, FALSE, FALSE));
  CQMSkinWaitDlg longWait(NULL, FALSE, NULL, NULL);
  ASSERT_TRUE(longWait.Show("正在连接游戏服务器（电信一区 · 麻将大厅 3），网络较慢时可能需要一点时间，请稍候...", TRUE, TRUE));
  CQMSkinWaitDlg tiny(NULL, FALSE, NULL, NULL);
  ASSERT_TRUE(tiny.Show("请稍候", FALSE, FALSE));
  ShowAt(&shortWait, 600, 8);
  ShowAt(&longWait, 600, 90);
  ShowAt(&tiny, 600, 220);

  CQMAboutDlg about(IDI_VEKO_ABOUT);
  ASSERT_TRUE(about.Create(CQMAboutDlg::IDD, NULL));
  ShowAt(&about, 600, 300);

  // Two boxes side by side: the left one is captured inactive.
  auto inactive = MakeBox(FALSE, "（未激活的对话框）", MB_OK, 0);
  auto active = MakeBox(FALSE, "（激活的对话框）", MB_OK, 0);
  ASSERT_TRUE(inactive && active);
  ShowAt(inactive.get(), 600, 460);
  ShowAt(active.get(), 860, 460);

  // The plain box, for comparison.
  CQMMsgBox plain("普通对话框（没有外观文件时使用）", MB_YESNO | MB_ICONQUESTION, 0);
  ASSERT_TRUE(plain.Create(CQMMsgBox::IDD, NULL));
  plain.SetWindowPos(&CWnd::wndTopMost, 8, 460, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Settle();

  sheet = Canvas();
  std::vector<CRect> windows;
  CWnd* const actives[] = {link.get(), countdown.get(), reply.get(), &shortWait, &longWait, &tiny,
                           &about, &plain, active.get()};
  for (CWnd* pWnd : actives) CaptureActive(&sheet, pWnd, &windows);
  PasteWindow(&sheet, inactive->m_hWnd);
  CRect r;
  inactive->GetWindowRect(&r);
  windows.push_back(r);
  EXPECT_EQ(0, StrayKeyPixels(sheet, windows));
  EXPECT_EQ("10", Text(::GetDlgItem(countdown->m_hWnd, IDC_MSGBOX_COUNTDOWN)));
  EXPECT_EQ(0, LabelMismatches(::GetDlgItem(longWait.m_hWnd, IDC_WAIT_CANCEL), "IDCANCEL"));
  EXPECT_EQ(0, LabelMismatches(::GetDlgItem(about.m_hWnd, IDOK), "IDOK"));
  WriteSheet("misc", sheet);
}

// A skinned dialog with a maximize button and a line of text.
class CGalleryDlg : public CQMSkinDialog {
 public:
  CGalleryDlg() : CQMSkinDialog(IDD_QM_SKIN_WAIT, NULL) { SetSkinName("Gallery"); }
  BOOL OnInitDialog() override {
    CRect inner;
    GetInnerRect(&inner);
    GetDlgItem(IDC_WAIT_ICON)->SetWindowPos(NULL, inner.left + 8, inner.top + 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GetDlgItem(IDC_WAIT_TEXT)->SetWindowPos(NULL, inner.left + 48, inner.top + 16, 400, 20, SWP_NOZORDER);
    return TRUE;
  }
};

TEST(Screens, Maximized) {
  CGalleryDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_QM_SKIN_WAIT, NULL));
  dlg.SetWindowText("最大化的对话框");
  dlg.SetDlgItemText(IDC_WAIT_TEXT, "双击标题栏或按右上角的按钮还原。");
  ShowAt(&dlg, 200, 200);
  dlg.SendMessage(WM_COMMAND, ID_QM_CAPTION_MAXIMIZE, 0);
  ASSERT_TRUE(dlg.IsZoomed());
  const CRect screen = ScreenRect();
  CRect r;
  dlg.GetWindowRect(&r);
  EXPECT_EQ(CRect(0, 0, screen.right, screen.bottom - 1), r);  // the work area is the screen here
  Settle();
  Pixels sheet = Canvas();
  std::vector<CRect> windows;
  CaptureActive(&sheet, &dlg, &windows);
  EXPECT_EQ(0, StrayKeyPixels(sheet, windows));
  WriteSheet("maximized", sheet);
}

}  // namespace
