// The skinned dialogs under Wine: the dialog base (region, painting and
// activation, maximize and restore, hit tests, caption buttons, the
// copy-data codes), the skinned button, the skinned message box with its
// fallback, the skinned wait dialog and the About box. The dialogs read a
// layout file of the test's own over a picture folder that holds the
// generated dialog pictures and a few plain ones made here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/LogFile.h"
#include "framework/afxwin.h"
#include "platform/services/ResourceIdentity.h"
#include "platform/services/ThemePaths.h"
#include "platform/ui/CoolButton.h"
#include "platform/ui/QMAboutDlg.h"
#include "platform/ui/QMMessageBox.h"
#include "platform/ui/QMSkinDialog.h"
#include "platform/ui/QMSkinWaitDlg.h"
#include "platform/ui/WaitDialog.h"
#include "platform/ui/tests/UiWineHarness.h"
#include "platform/ui/tests/ui_test_res.h"
#include "res/resource.h"

namespace {

const char* const kLayout =
    "[QMDLG]\r\n"
    "backgrdbmp=dlg_back.bmp\r\n"
    "backgrdbmpNA=dlg_back_na.bmp\r\n"
    "BorderWidth=4\r\n"
    "CaptionHeight=24\r\n"
    "titleclose=dlg_close.bmp\r\n"
    "titlemax=dlg_max.bmp\r\n"
    "titlerestore=restore,  dlg_restore.bmp\r\n"
    "SysBtnRight=5\r\n"
    "SysBtnTop=3\r\n"
    "ctrltextcolor=51,40,26\r\n"
    "Resize=1\r\n"  // the common section alone: no effect
    "IDOK=dlg_ok.bmp\r\n"
    "IDCANCEL=dlg_cancel.bmp\r\n"
    "IDYES=dlg_yes.bmp\r\n"
    "IDNO=dlg_no.bmp\r\n"
    "IDRETRY=dlg_retry.bmp\r\n"
    "IDIGNORE=dlg_ignore.bmp\r\n"
    "IDABORT=dlg_abort.bmp\r\n"
    "[QMDLG_Test]\r\n"
    "[QMDLG_Flat]\r\n"
    "AnomalyFrame=0\r\n"
    "[QMDLG_Own]\r\n"
    "backgrdbmp=DLG_BACK.BMP\r\n"
    "[QMDLG_Max]\r\n"
    "usetitlemax=1\r\n"
    "Resize=1\r\n"
    "[QMDLG_NoClose]\r\n"
    "titleclose=missing.bmp\r\n"
    "[QMDLG_Buttons]\r\n"
    "IDOK=btn240.bmp\r\n"
    "IDC_SHAPED=round,  shaped.bmp\r\n"
    "[QMDLG_MsgBox]\r\n"
    "ICONHAND=missing.ico\r\n"
    "[QMDLG_Wait]\r\n"
    "[QMDLG_WaitIcon]\r\n"
    "Icon=wait.ico\r\n";

// The plain pictures: a 4-cell strip 240 x 30 of solid cells, a 5-cell
// strip whose fifth cell is a disc on black (the shape), and the default
// button picture.
const COLORREF kCells[5] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(128, 128, 128),
                            RGB(255, 255, 255)};

std::string g_dir;  // the test's folder, with a trailing backslash

bool WriteText(const std::string& path, const char* text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return out.good();
}

void UseLayout(const std::string& file) {
  std::snprintf(g_szThemeFile, sizeof(g_szThemeFile), "%s", file.c_str());
}

class SkinEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char temp[MAX_PATH] = {0};
    ::GetTempPathA(sizeof(temp), temp);
    g_dir = std::string(temp) + "veko_ui_skin_test\\";
    const std::string theme = g_dir + "Theme\\";
    ::CreateDirectoryA(g_dir.c_str(), NULL);
    ::CreateDirectoryA(theme.c_str(), NULL);
    // The generated dialog pictures.
    const std::string generated = std::string(VEKO_DIALOGS_DIR) + "\\Theme\\";
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((generated + "*.bmp").c_str(), &fd);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << generated;
    do {
      ::CopyFileA((generated + fd.cFileName).c_str(), (theme + fd.cFileName).c_str(), FALSE);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
    ASSERT_TRUE(::CopyFileA((std::string(VEKO_DIALOGS_DIR) + "\\VEKO_About.ico").c_str(), (theme + "wait.ico").c_str(),
                            FALSE));
    ASSERT_TRUE(WriteBmp(theme + "btn240.bmp", 240, 30, [](int x, int) { return kCells[x / 60]; }));
    ASSERT_TRUE(WriteBmp(theme + "dlgbutton.bmp", 80, 12, [](int x, int) { return kCells[x / 20]; }));
    ASSERT_TRUE(WriteBmp(theme + "shaped.bmp", 200, 40, [](int x, int y) {
      if (x < 160) return kCells[x / 40];
      const int dx = x - 180, dy = y - 20;
      return dx * dx + dy * dy <= 18 * 18 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }));
    ASSERT_TRUE(WriteText(g_dir + "test.thm", kLayout));
    std::snprintf(g_szThemeDir, sizeof(g_szThemeDir), "%s", theme.c_str());
    UseLayout(g_dir + "test.thm");
    g_dwSkinUI = 1;
    SetProgramVersionTexts();
  }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new SkinEnvironment);

// A skinned dialog of the test's page that records its commands and
// cancels (the close button's WM_CLOSE ends in OnCancel).
class CTestSkinDlg : public CQMSkinDialog {
 public:
  explicit CTestSkinDlg(const char* skin, UINT nIDTemplate = IDD_UI_TEST_SKIN)
      : CQMSkinDialog(nIDTemplate, NULL), m_nTemplate(nIDTemplate) {
    if (skin) SetSkinName(skin);
  }
  ~CTestSkinDlg() override {
    if (m_hWnd) DestroyWindow();
  }
  BOOL CreatePage() { return Create(m_nTemplate, NULL); }
  BOOL OnInitDialog() override { return TRUE; }
  void OnOK() override {}
  void OnCancel() override {
    ++m_nCancels;
    if (m_bModal) EndDialog(IDCANCEL);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    m_commands.push_back(std::make_pair((UINT)wParam, lParam));
    return CQMSkinDialog::OnCommand(wParam, lParam);
  }
  const SkinHitRects& Rects() const { return m_rects; }
  int CellWidth() const { return m_nCellWidth; }

  UINT m_nTemplate;
  int m_nCancels = 0;
  std::vector<std::pair<UINT, LPARAM>> m_commands;
};

// Places a created dialog at (x, y) with size w x h, shown or hidden.
void Place(CWnd* pWnd, int x, int y, int w, int h, bool show) {
  // Shown ones stay above other programs' windows while the screen is read.
  pWnd->SetWindowPos(show ? &CWnd::wndTopMost : NULL, x, y, w, h,
                     SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_NOZORDER));
  if (show) {
    pWnd->SetForegroundWindow();
    pWnd->SetActiveWindow();
    pWnd->UpdateWindow();
  }
  Pump();
}

COLORREF ScreenPixel(int x, int y) {
  HDC dc = ::GetDC(NULL);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::ReleaseDC(NULL, dc);
  return c;
}

std::string Hex(COLORREF c) {
  char s[16];
  std::snprintf(s, sizeof(s), "%06lX", (unsigned long)c);
  return s;
}

std::string LogText() {
  std::ifstream in(g_LogFile.GetFileName(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

CRect WindowRectOf(HWND hWnd) {
  CRect r;
  ::GetWindowRect(hWnd, &r);
  return r;
}

// A child's rectangle in its dialog's client coordinates.
CRect ChildRect(HWND box, int id) {
  CRect r;
  ::GetWindowRect(::GetDlgItem(box, id), &r);
  ::MapWindowPoints(NULL, box, (LPPOINT)&r, 2);
  return r;
}

LRESULT HitAt(HWND hWnd, int x, int y) {
  const CRect w = WindowRectOf(hWnd);
  return ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(w.left + x, w.top + y));
}

// ---- The dialog base ----

TEST(SkinDialog, RegionIsCutFromTheBackgroundsCorners) {
  const Pixels back = LoadThemePicture("dlg_back.bmp");
  ASSERT_EQ(90, back.w);
  const COLORREF key = back.At(0, 0);
  const size_t before = QMGetFrameRegionCache().Count();
  CTestSkinDlg dlg("Test");
  ASSERT_TRUE(dlg.CreatePage());
  EXPECT_EQ(QM_SKIN_DIALOG_MARKER, ::GetWindowLongPtrA(dlg.m_hWnd, GWLP_USERDATA));
  const int W = 300, H = 200, c = 30;
  Place(&dlg, 50, 50, W, H, false);
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(dlg.m_hWnd, rgn));
  auto solid = [&](int x, int y) { return back.At(x, y) != key; };
  int wrong = 0;
  for (int y = -1; y <= H; ++y)
    for (int x = -1; x <= W + 1; ++x) {
      bool in = false;
      if (x >= 0 && y >= 0 && x < c && y < c) in = solid(x, y);
      const int rx = x - (W - c + 1), by = y - (H - c);
      if (rx >= 0 && rx < c && y >= 0 && y < c) in = in || solid(rx + 2 * c, y);
      if (x >= 0 && x < c && by >= 0 && by < c) in = in || solid(x, by + 2 * c);
      if (rx >= 0 && rx < c && by >= 0 && by < c) in = in || solid(rx + 2 * c, by + 2 * c);
      in = in || (x >= 8 && x < W - 16 && y >= 0 && y < H) || (x >= 0 && x < W && y >= 8 && y < H - 16);
      if (in != (::PtInRegion(rgn, x, y) != FALSE) && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ") should be " << (in ? "in" : "out");
    }
  EXPECT_EQ(0, wrong);
  // The right-hand corners sit one pixel right of the left ones' mirror.
  EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
  EXPECT_TRUE(::PtInRegion(rgn, W, 20));
  EXPECT_LE(QMGetFrameRegionCache().Count(), before + 1);
  EXPECT_NE(nullptr, QMGetFrameRegionCache().Find("dlg_back.bmp"));
  ::DeleteObject(rgn);

  // A second dialog naming the same picture in other letters takes the
  // cached region.
  const size_t cached = QMGetFrameRegionCache().Count();
  CTestSkinDlg own("Own");
  ASSERT_TRUE(own.CreatePage());
  EXPECT_EQ(cached, QMGetFrameRegionCache().Count());
  EXPECT_NE(nullptr, QMGetFrameRegionCache().Find("Dlg_Back.bmp"));

  // Without the shape the region is the window's rectangle.
  CTestSkinDlg flat("Flat");
  ASSERT_TRUE(flat.CreatePage());
  Place(&flat, 50, 50, W, H, false);
  rgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(SIMPLEREGION, ::GetWindowRgn(flat.m_hWnd, rgn));
  CRect box;
  ::GetRgnBox(rgn, &box);
  EXPECT_EQ(CRect(0, 0, W, H), box);
  ::DeleteObject(rgn);
}

TEST(SkinDialog, CreationFailsWithoutTheClosePicture) {
  CTestSkinDlg dlg("NoClose");
  EXPECT_FALSE(dlg.CreatePage());
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_NE(std::string::npos, LogText().find("QMDLG_NoClose: the close button picture (key titleclose)"));
}

TEST(SkinDialog, PaintsTheActiveAndTheInactiveBackground) {
  const Pixels active = LoadThemePicture("dlg_back.bmp"), inactive = LoadThemePicture("dlg_back_na.bmp"),
               close = LoadThemePicture("dlg_close.bmp");
  CTestSkinDlg dlg("Test");
  ASSERT_TRUE(dlg.CreatePage());
  dlg.SetWindowText("");
  const int X = 60, Y = 60, W = 300, H = 180;
  Place(&dlg, X, Y, W, H, true);
  // Caption at x = 40 (the tiled top edge), border and bottom edge.
  struct Probe {
    int x, y, sx, sy;
  } probes[] = {{40, 12, 40, 12}, {1, 100, 1, 40}, {150, H - 2, 30 + 150 % 30, 88}};
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(active.At(p.sx, p.sy), ScreenPixel(X + p.x, Y + p.y)))
        << p.x << "," << p.y << " " << Hex(ScreenPixel(X + p.x, Y + p.y)) << " vs " << Hex(active.At(p.sx, p.sy));
  // The close button, in its normal cell, right-aligned 5 pixels in.
  const int bx = W - 5 - 18, by = 3;
  EXPECT_TRUE(Near(close.At(2, 9), ScreenPixel(X + bx + 2, Y + by + 9)));
  // The cut corner shows what is under the dialog, never the key colour.
  EXPECT_FALSE(Near(active.At(0, 0), ScreenPixel(X, Y)));

  // Another window takes the activation: the inactive picture.
  CTestSkinDlg other("Flat");
  ASSERT_TRUE(other.CreatePage());
  Place(&other, X + 400, Y, 200, 120, true);
  dlg.UpdateWindow();
  Pump();
  for (const Probe& p : probes)
    EXPECT_TRUE(Near(inactive.At(p.sx, p.sy), ScreenPixel(X + p.x, Y + p.y)))
        << p.x << "," << p.y << " " << Hex(ScreenPixel(X + p.x, Y + p.y)) << " vs " << Hex(inactive.At(p.sx, p.sy));
  EXPECT_FALSE(Near(active.At(40, 12), inactive.At(40, 12)));

  // A dialog whose own section names the background keeps it inactive.
  CTestSkinDlg own("Own");
  ASSERT_TRUE(own.CreatePage());
  own.SetWindowText("");
  Place(&own, X, Y + 250, W, H, true);
  other.SetForegroundWindow();
  other.SetActiveWindow();
  own.UpdateWindow();
  Pump();
  EXPECT_TRUE(Near(active.At(40, 12), ScreenPixel(X + 40, Y + 250 + 12)));
}

TEST(SkinDialog, MaximizesToTheWorkAreaAndRestores) {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const int screenH = ::GetSystemMetrics(SM_CYSCREEN);
  const int maxH = std::min<int>(work.bottom - work.top, screenH - 1);
  const CRect placed(100, 100, 400, 300);
  CTestSkinDlg dlg("Max");
  ASSERT_TRUE(dlg.CreatePage());
  ASSERT_EQ(2, dlg.m_wndCaptionBar.GetCount());
  Place(&dlg, placed.left, placed.top, placed.Width(), placed.Height(), true);

  dlg.SendMessage(WM_COMMAND, QM_CMD_MAXIMIZE, 0);
  EXPECT_TRUE(dlg.IsZoomed());
  EXPECT_EQ(CRect(work.left, work.top, work.right, work.top + maxH), WindowRectOf(dlg.m_hWnd));
  EXPECT_TRUE(dlg.m_wndCaptionBar.State().At(0).useSecond);
  // The buttons follow the right edge.
  EXPECT_EQ(work.right - work.left - 5, dlg.m_wndCaptionBar.State().At(1).rect.right);
  // While maximized the borders do not size it, and a press on the caption
  // only activates it.
  const CRect zoomed = WindowRectOf(dlg.m_hWnd);
  EXPECT_EQ(HTCLIENT, HitAt(dlg.m_hWnd, 1, 100));
  EXPECT_EQ(HTCAPTION, HitAt(dlg.m_hWnd, 1, 1));
  dlg.SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(zoomed.left + 50, zoomed.top + 5));
  EXPECT_EQ(dlg.m_hWnd, ::GetActiveWindow());
  EXPECT_EQ(zoomed, WindowRectOf(dlg.m_hWnd));

  dlg.SendMessage(WM_COMMAND, QM_CMD_MAXIMIZE, 0);
  EXPECT_FALSE(dlg.IsZoomed());
  EXPECT_EQ(placed, WindowRectOf(dlg.m_hWnd));
  EXPECT_FALSE(dlg.m_wndCaptionBar.State().At(0).useSecond);

  // A caption double-click does the same.
  dlg.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(placed.left + 50, placed.top + 5));
  EXPECT_TRUE(dlg.IsZoomed());
  dlg.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(zoomed.left + 50, zoomed.top + 5));
  EXPECT_FALSE(dlg.IsZoomed());

  // Without "usetitlemax": no maximize button, and neither maximizes.
  CTestSkinDlg plain("Test");
  ASSERT_TRUE(plain.CreatePage());
  EXPECT_EQ(1, plain.m_wndCaptionBar.GetCount());
  Place(&plain, 100, 100, 300, 200, true);
  plain.SendMessage(WM_COMMAND, QM_CMD_MAXIMIZE, 0);
  plain.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(150, 105));
  EXPECT_FALSE(plain.IsZoomed());
}

// The skinned templates of the resource module have no system caption (a
// window made with one would not maximize to the work area).
TEST(SkinDialog, SkinnedTemplatesHaveNoCaption) {
  for (int id : {IDD_QM_SKIN_MSGBOX, IDD_QM_SKIN_WAIT, IDD_QM_ABOUT}) {
    HRSRC res = ::FindResourceA(g_hRes, MAKEINTRESOURCEA(id), (LPCSTR)RT_DIALOG);
    ASSERT_NE(nullptr, res) << id;
    const WORD* t = static_cast<const WORD*>(::LockResource(::LoadResource(g_hRes, res)));
    ASSERT_EQ(0xFFFF, t[1]) << id;  // an extended template: its style at byte 12
    DWORD style = 0;
    std::memcpy(&style, reinterpret_cast<const char*>(t) + 12, sizeof(style));
    EXPECT_EQ(0u, style & (WS_CAPTION | WS_THICKFRAME)) << id;
  }
}

TEST(SkinDialog, NotSkinnedItIsAPlainDialogThatMaximizesToTheWorkArea) {
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  CTestSkinDlg dlg(NULL, IDD_UI_TEST_FRAMED);
  ASSERT_TRUE(dlg.CreatePage());
  EXPECT_EQ(0, ::GetWindowLongPtrA(dlg.m_hWnd, GWLP_USERDATA));
  Place(&dlg, 100, 100, 300, 200, false);
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_LT(client.Height(), 200);  // the system's frame and caption
  EXPECT_EQ(HTCAPTION, HitAt(dlg.m_hWnd, 150, ::GetSystemMetrics(SM_CYFRAME) + 4));
  MINMAXINFO mmi = {};
  dlg.SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
  EXPECT_EQ(work.left, mmi.ptMaxPosition.x);
  EXPECT_EQ(work.right - work.left, mmi.ptMaxSize.x);
  EXPECT_EQ(0, mmi.ptMinTrackSize.x);
  dlg.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(150, 105));
  EXPECT_FALSE(dlg.IsZoomed());
}

TEST(SkinDialog, HitTests) {
  const int W = 300, H = 200;
  struct Case {
    const char* skin;
    int x, y;
    LRESULT hit;
  } cases[] = {
      {"Max", 1, 1, HTTOPLEFT},       {"Max", 2, 15, HTTOPLEFT},      {"Max", 15, 2, HTTOPLEFT},
      {"Max", 1, H - 1, HTBOTTOMLEFT}, {"Max", W - 1, 1, HTTOPRIGHT},   {"Max", W - 1, H - 1, HTBOTTOMRIGHT},
      {"Max", 1, 100, HTLEFT},        {"Max", W - 2, 100, HTRIGHT},     {"Max", 150, 3, HTTOP},
      {"Max", 150, 4, HTCAPTION},     {"Max", 150, H - 1, HTBOTTOM},    {"Max", 6, 6, HTSYSMENU},
      {"Max", 150, 100, HTCLIENT},    {"Max", W - 5 - 9, 12, HTCLOSE},  {"Max", W - 5 - 19 - 9, 12, HTMAXBUTTON},
      // "Resize" only in the common section: no sizing borders.
      {"Test", 1, 1, HTCAPTION},      {"Test", 1, 100, HTCLIENT},       {"Test", 150, H - 1, HTCLIENT},
      {"Test", W - 5 - 9, 12, HTCLOSE}, {"Test", W - 5 - 19 - 9, 12, HTCAPTION},
  };
  CTestSkinDlg max("Max"), test("Test");
  ASSERT_TRUE(max.CreatePage());
  ASSERT_TRUE(test.CreatePage());
  Place(&max, 100, 100, W, H, false);
  Place(&test, 100, 100, W, H, false);
  for (const Case& c : cases) {
    HWND hWnd = std::strcmp(c.skin, "Max") == 0 ? max.m_hWnd : test.m_hWnd;
    EXPECT_EQ(c.hit, HitAt(hWnd, c.x, c.y)) << c.skin << " (" << c.x << ", " << c.y << ")";
  }
}

TEST(SkinDialog, CaptionButtonPressLeaveComeBackAndRelease) {
  CTestSkinDlg dlg("Test");
  ASSERT_TRUE(dlg.CreatePage());
  const CRect at(100, 100, 400, 300);
  Place(&dlg, at.left, at.top, at.Width(), at.Height(), true);
  const CRect b = dlg.m_wndCaptionBar.State().At(0).rect;
  EXPECT_EQ(CRect(300 - 5 - 18, 3, 300 - 5, 21), b);
  const LPARAM on = MAKELPARAM(at.left + b.CenterPoint().x, at.top + b.CenterPoint().y);
  const LPARAM off = MAKELPARAM(at.left + 100, at.top + 10);
  auto state = [&] { return dlg.m_wndCaptionBar.State().At(0).state; };
  dlg.SendMessage(WM_NCMOUSEMOVE, HTCLOSE, on);
  EXPECT_EQ(1, state());
  dlg.SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, on);
  EXPECT_EQ(2, state());
  dlg.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, off);
  EXPECT_EQ(0, state());
  dlg.SendMessage(WM_NCMOUSEMOVE, HTCLOSE, on);
  EXPECT_EQ(2, state());
  // A release elsewhere posts nothing; over the button it posts the close
  // command, which closes the dialog the Escape way.
  dlg.SendMessage(WM_NCLBUTTONUP, HTCAPTION, off);
  Pump();
  EXPECT_EQ(0, dlg.m_nCancels);
  dlg.SendMessage(WM_NCLBUTTONUP, HTCLOSE, on);
  Pump();
  EXPECT_EQ(0, state());
  ASSERT_FALSE(dlg.m_commands.empty());
  EXPECT_EQ((UINT)QM_CMD_CLOSE, dlg.m_commands.front().first);
  EXPECT_EQ(0, dlg.m_commands.front().second);
  EXPECT_EQ(1, dlg.m_nCancels);
}

LRESULT SendCopyData(HWND hWnd, ULONG_PTR code) {
  COPYDATASTRUCT cds = {code, 0, NULL};
  return ::SendMessageA(hWnd, WM_COPYDATA, 0, (LPARAM)&cds);
}

TEST(SkinDialog, CopyDataHidesAndShows) {
  CTestSkinDlg dlg("Test");
  ASSERT_TRUE(dlg.CreatePage());
  Place(&dlg, 100, 100, 300, 200, true);
  EXPECT_EQ(1, SendCopyData(dlg.m_hWnd, 0xEBEBEB00u));
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(1, SendCopyData(dlg.m_hWnd, 0xEBEBEB01u));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(1, SendCopyData(dlg.m_hWnd, 0xEBEBEB7Fu));  // accepted, ignored
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(0, SendCopyData(dlg.m_hWnd, 0x12345678u));
  // A modeless dialog hidden before the hide code stays hidden.
  dlg.ShowWindow(SW_HIDE);
  SendCopyData(dlg.m_hWnd, 0xEBEBEB00u);
  SendCopyData(dlg.m_hWnd, 0xEBEBEB01u);
  EXPECT_FALSE(dlg.IsWindowVisible());

  // A modal one is shown again whatever it was.
  bool shown = false;
  const int result = RunDriven(
      [] {
        CTestSkinDlg modal("Test");
        return (int)modal.DoModal();
      },
      [&](HWND box) {
        ::ShowWindow(box, SW_HIDE);
        SendCopyData(box, 0xEBEBEB00u);
        SendCopyData(box, 0xEBEBEB01u);
        shown = ::IsWindowVisible(box) != FALSE;
        ::SendMessageA(box, WM_COMMAND, QM_CMD_CLOSE, 0);
      });
  EXPECT_TRUE(shown);
  EXPECT_EQ(IDCANCEL, result);
}

// ---- The skinned button ----

class CoolButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dlg.CreatePage());
    Place(&m_dlg, 200, 200, 360, 240, true);
  }
  CPoint Centre(CWnd* pWnd) {
    CRect r;
    pWnd->GetWindowRect(&r);
    return r.CenterPoint();
  }
  size_t Commands(UINT id) {
    size_t n = 0;
    for (const auto& c : m_dlg.m_commands)
      if (c.first == id && c.second == 0) ++n;
    return n;
  }
  COLORREF Face(CWnd* pWnd) {
    pWnd->Invalidate();
    pWnd->UpdateWindow();
    Pump();  // the window's pixels reach the screen
    const CPoint p = Centre(pWnd);
    return ScreenPixel(p.x, p.y);
  }
  CTestSkinDlg m_dlg{"Buttons"};
};

TEST_F(CoolButtonTest, BecomesOneCellAndPostsOneCommandPerRelease) {
  CRect before;
  ::GetWindowRect(::GetDlgItem(m_dlg.m_hWnd, IDC_UI_TEST_BUTTON), &before);
  CCoolButton button;
  ASSERT_TRUE(button.LoadSkin(&m_dlg, IDC_UI_TEST_BUTTON, m_dlg.GetSkinSection(), "IDOK", 0, 0, TRUE));
  EXPECT_FALSE(button.IsShaped());
  CRect after;
  button.GetWindowRect(&after);
  EXPECT_EQ(CRect(before.left, before.top, before.left + 60, before.top + 30), after);

  // Pointer away: the normal cell.
  ::SetCursorPos(10, 10);
  COLORREF face = Face(&button);
  EXPECT_TRUE(Near(kCells[0], face)) << Hex(face);
  EXPECT_EQ(0, button.GetLastDrawnState());
  // Over it: the capture, the hover cell; a release posts one command.
  const CPoint c = Centre(&button);
  ::SetCursorPos(c.x, c.y);
  const LPARAM local = MAKELPARAM(30, 15);
  button.SendMessage(WM_MOUSEMOVE, 0, local);
  EXPECT_EQ(button.m_hWnd, ::GetCapture());
  face = Face(&button);
  EXPECT_TRUE(Near(kCells[1], face)) << Hex(face);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, local);
  button.SendMessage(WM_LBUTTONUP, 0, local);
  Pump();
  EXPECT_EQ(1u, Commands(IDC_UI_TEST_BUTTON));
  // A release elsewhere posts nothing, and the capture goes.
  ::SetCursorPos(10, 10);
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-150, -150));
  Pump();
  EXPECT_EQ(1u, Commands(IDC_UI_TEST_BUTTON));
  EXPECT_NE(button.m_hWnd, ::GetCapture());

  // Disabled: the fourth cell, whatever the pointer does.
  ::SetCursorPos(c.x, c.y);
  button.EnableWindow(FALSE);
  face = Face(&button);
  EXPECT_TRUE(Near(kCells[3], face)) << Hex(face);
  EXPECT_EQ(3, button.GetLastDrawnState());
  // Enabled again, the next pointer move redraws it hovered.
  button.EnableWindow(TRUE);
  button.SendMessage(WM_MOUSEMOVE, 0, local);
  face = Face(&button);
  EXPECT_TRUE(Near(kCells[1], face)) << Hex(face);
  // A timer tick under the pointer blinks it: the hover cell, then the
  // normal one (the button starts no timer of its own).
  for (int cell : {1, 0, 1}) {
    button.SendMessage(WM_TIMER, 1, 0);
    Pump();
    const CPoint p = Centre(&button);
    face = ScreenPixel(p.x, p.y);
    EXPECT_TRUE(Near(kCells[cell], face)) << cell << " " << Hex(face);
  }
  ::SetCursorPos(10, 10);
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-150, -150));
  EXPECT_NE(button.m_hWnd, ::GetCapture());
}

TEST_F(CoolButtonTest, AShapedButtonCountsOnlyItsShape) {
  CCoolButton button;
  ASSERT_TRUE(button.LoadSkin(&m_dlg, IDC_UI_TEST_SHAPED, m_dlg.GetSkinSection(), "IDC_SHAPED", 0, 0, TRUE));
  EXPECT_TRUE(button.IsShaped());
  CRect r;
  button.GetWindowRect(&r);
  EXPECT_EQ(40, r.Width());
  EXPECT_EQ(40, r.Height());
  HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(button.m_hWnd, rgn));
  EXPECT_FALSE(::PtInRegion(rgn, 2, 2));
  EXPECT_TRUE(::PtInRegion(rgn, 20, 20));
  ::DeleteObject(rgn);
  // A release over a transparent corner posts nothing; in the disc it does.
  ::SetCursorPos(r.left + 2, r.top + 2);
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  Pump();
  EXPECT_EQ(0u, Commands(IDC_UI_TEST_SHAPED));
  ::SetCursorPos(r.left + 20, r.top + 20);
  button.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  Pump();
  EXPECT_EQ(1u, Commands(IDC_UI_TEST_SHAPED));
  ::SetCursorPos(10, 10);
  button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-300, -300));
}

TEST_F(CoolButtonTest, AKeyMissingEverywhereTakesTheDefaultPicture) {
  CCoolButton button;
  ASSERT_TRUE(button.LoadSkin(&m_dlg, IDC_UI_TEST_DEFAULT, m_dlg.GetSkinSection(), "IDNOSUCHKEY", 0, 0, TRUE));
  CRect r;
  button.GetWindowRect(&r);
  EXPECT_EQ(20, r.Width());  // dlgbutton.bmp: four cells of 20 x 12
  EXPECT_EQ(12, r.Height());
}

// ---- The skinned message box ----

bool IsSkinned(HWND hWnd) { return ::GetWindowLongPtrA(hWnd, GWLP_USERDATA) == QM_SKIN_DIALOG_MARKER; }

TEST(SkinMsgBox, CountdownEndsWithTheDefaultAnswer) {
  bool skinned = false, closeHidden = false;
  CSize b1;
  std::vector<std::string> shown;
  const int answer = RunDriven([] { return QMMessageBoxText("十秒后自动选择“否”", MB_YESNO | MB_DEFBUTTON2, 10); },
                               [&](HWND box) {
                                 skinned = IsSkinned(box);
                                 const CRect w = WindowRectOf(box);
                                 closeHidden = HitAt(box, w.Width() - 5 - 9, 12) == HTCAPTION;
                                 b1 = ChildRect(box, 29714).Size();
                                 HWND countdown = ::GetDlgItem(box, 29813);
                                 shown.push_back(Text(countdown));
                                 for (int i = 0; i < 10 && ::IsWindow(box); ++i) {
                                   ::SendMessageA(box, WM_TIMER, 1, 0);
                                   if (::IsWindow(countdown)) shown.push_back(Text(countdown));
                                 }
                               });
  EXPECT_EQ(IDNO, answer);
  EXPECT_TRUE(skinned);
  EXPECT_TRUE(closeHidden);
  EXPECT_EQ(CSize(72, 26), b1);  // one cell of the labelled strip
  ASSERT_GE(shown.size(), 2u);
  EXPECT_EQ("10", shown[0]);
  EXPECT_EQ("9", shown[1]);
}

TEST(SkinMsgBox, OnlyAButtonEndsIt) {
  bool stillOpen = false;
  const int answer = RunDriven([] { return QMMessageBoxText("只有按钮能关闭", MB_YESNOCANCEL | MB_ICONQUESTION, 0); },
                               [&](HWND box) {
                                 ::SendMessageA(box, WM_COMMAND, IDCANCEL, 0);
                                 ::SendMessageA(box, WM_CLOSE, 0, 0);
                                 ::SendMessageA(box, WM_COMMAND, QM_CMD_CLOSE, 0);
                                 ::SendMessageA(::GetDlgItem(box, 29714), WM_KEYDOWN, VK_ESCAPE, 0);
                                 Pump();
                                 stillOpen = ::IsWindowVisible(box) != FALSE;
                                 // What the skinned button posts on a click.
                                 ::PostMessageA(box, WM_COMMAND, 29715, 0);
                               });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(IDNO, answer);
}

TEST(SkinMsgBox, ReplyFieldsAndTheIconPlace) {
  char* reply = NULL;
  bool shown = false, otherHidden = false;
  int answer = RunDriven([&] { return QMMessageBoxCheck("请输入验证码", MB_OKCANCEL | 0x80000000u, 0, &reply); },
                         [&](HWND box) {
                           shown = ::IsWindowVisible(::GetDlgItem(box, 29853)) != FALSE;
                           otherHidden = !::IsWindowVisible(::GetDlgItem(box, 29852));
                           ::SetDlgItemTextA(box, 29852, "ab");
                           ::SetDlgItemTextA(box, 29853, "cd");
                           ::PostMessageA(box, WM_COMMAND, 29714, 0);
                         });
  EXPECT_EQ(IDOK, answer);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(otherHidden);
  ASSERT_NE(nullptr, reply);
  EXPECT_STREQ("abcd", reply);
  std::free(reply);

  // The hand icon's key names a file that is not there: no icon, the text
  // where the icon would be. The question icon's key is empty: the
  // system's icon, the text 8 pixels right of it.
  int left[2] = {0, 0};
  const UINT icons[2] = {MB_ICONHAND, MB_ICONQUESTION};
  for (int i = 0; i < 2; ++i) {
    answer = RunDriven([&] { return QMMessageBoxText("图标", MB_OK | icons[i], 0); },
                       [&](HWND box) {
                         left[i] = ChildRect(box, 29811).left;
                         ::PostMessageA(box, WM_COMMAND, 29714, 0);
                       });
    EXPECT_EQ(IDOK, answer);
  }
  EXPECT_EQ(4 + 8, left[0]);
  EXPECT_EQ(4 + 8 + 32 + 8, left[1]);
}

TEST(SkinMsgBox, WithoutTheLayoutFileThePlainBoxIsShown) {
  const size_t mark = LogText().size();  // the log of earlier runs stays
  UseLayout(g_dir + "no-such-layout.thm");
  bool skinned = true, framed = false;
  const int answer = RunDriven([] { return QMMessageBoxText("没有布局文件", MB_YESNO | MB_DEFBUTTON2, 0); },
                               [&](HWND box) {
                                 skinned = IsSkinned(box);
                                 framed = (::GetWindowLongA(box, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
                                 Press(box, 29714);
                               });
  const int again = RunDriven([] { return QMMessageBoxText("再一次", MB_OK, 0); },
                              [&](HWND box) { Press(box, 29714); });
  UseLayout(g_dir + "test.thm");
  EXPECT_EQ(IDYES, answer);
  EXPECT_EQ(IDOK, again);
  EXPECT_FALSE(skinned);
  EXPECT_TRUE(framed);
  const std::string log = LogText();
  const char* const line = "the skinned message box could not be shown; the plain box is used";
  const size_t first = log.find(line, mark);
  EXPECT_NE(std::string::npos, first);
  EXPECT_EQ(std::string::npos, log.find(line, first + 1));  // once per process
}

// ---- The skinned wait dialog ----

TEST(SkinWaitDlg, SizesForItsTextAndOnlyRecordsCancel) {
  CQMSkinWaitDlg wait(NULL, FALSE, NULL, NULL);
  EXPECT_STREQ("QMDLG_Wait", wait.GetSkinSection());
  ASSERT_TRUE(wait.Show("请稍候", FALSE, FALSE));
  HWND hWnd = wait.m_hWnd;
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  CRect window = WindowRectOf(hWnd), inner;
  wait.GetInnerRect(&inner);
  // Without title or button: the border all round, 200 wide inside.
  EXPECT_EQ(200 + 8, window.Width());
  EXPECT_EQ(48 + 8, window.Height());
  EXPECT_EQ(CRect(4, 4, 204, 52), inner);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hWnd, 29804)));
  const CRect text = ChildRect(hWnd, 29803);
  EXPECT_EQ(4 + 48, text.left);

  // A long text with the cancel button and the title: the same window,
  // as wide as the text + 56, the button centred 48 below the inner top.
  const char* const kLong = "正在连接游戏服务器，请稍候，网络较慢时这可能需要一点时间...";
  ASSERT_TRUE(wait.Show(kLong, TRUE, TRUE));
  EXPECT_EQ(hWnd, wait.m_hWnd);
  window = WindowRectOf(hWnd);
  wait.GetInnerRect(&inner);
  const CRect longText = ChildRect(hWnd, 29803);
  EXPECT_GT(window.Width(), 208);
  EXPECT_EQ(longText.Width() + 56 + 8, window.Width());
  EXPECT_EQ(24, inner.top);
  const CRect button = ChildRect(hWnd, 29804);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hWnd, 29804)));
  EXPECT_EQ(inner.top + 48, button.top);
  EXPECT_LE(std::abs((button.left - inner.left) - (inner.right - button.right)), 1);
  EXPECT_EQ(CSize(72, 26), button.Size());
  EXPECT_EQ(inner.top + 48 + 26 + 8, window.Height() - 4);  // button height + my + 56 + 2·mx
  // The close button is hidden.
  EXPECT_EQ(HTCAPTION, HitAt(hWnd, window.Width() - 5 - 9, 12));

  // Cancel, Escape and the close command only set the flag.
  struct {
    UINT id;
  } commands[] = {{29804}, {IDCANCEL}, {QM_CMD_CLOSE}};
  for (const auto& c : commands) {
    ASSERT_TRUE(wait.Show(kLong, TRUE, FALSE));
    EXPECT_FALSE(wait.IsCancelled());
    ::SendMessageA(hWnd, WM_COMMAND, c.id, 0);
    Pump();
    EXPECT_TRUE(wait.IsCancelled()) << c.id;
    EXPECT_TRUE(::IsWindowVisible(hWnd)) << c.id;
  }
  ::SendMessageA(hWnd, WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(::IsWindowVisible(hWnd));
}

TEST(SkinWaitDlg, TheIconOfItsOwnSectionReplacesTheTemplatesIcon) {
  CQMSkinWaitDlg plain(NULL, FALSE, NULL, NULL);
  ASSERT_TRUE(plain.Show("请稍候", FALSE, FALSE));
  EXPECT_EQ(nullptr, plain.m_hIcon);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(plain.m_hWnd, 29802)));
  CQMSkinWaitDlg own(NULL, FALSE, NULL, "WaitIcon");
  ASSERT_TRUE(own.Show("请稍候", FALSE, FALSE));
  EXPECT_NE(nullptr, own.m_hIcon);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(own.m_hWnd, 29802)));  // drawn by the dialog
  EXPECT_EQ(CRect(4 + 8, 4 + 8, 4 + 8 + 32, 4 + 8 + 32), ChildRect(own.m_hWnd, 29802));
}

TEST(SkinWaitDlg, TheFrontEndFallsBackToThePlainDialog) {
  {
    CWaitDialog wait;
    ASSERT_TRUE(wait.ShowById(IDS_NET_CONNECTING, FALSE, FALSE));
    ASSERT_NE(nullptr, wait.GetWindow());
    EXPECT_TRUE(IsSkinned(wait.GetWindow()->m_hWnd));
    EXPECT_EQ("正在连接游戏服务器，请稍候...", Text(::GetDlgItem(wait.GetWindow()->m_hWnd, 29803)));
  }
  UseLayout(g_dir + "no-such-layout.thm");
  CWaitDialog wait;
  const BOOL shown = wait.ShowById(IDS_NET_CONNECTING, TRUE, FALSE);
  UseLayout(g_dir + "test.thm");
  ASSERT_TRUE(shown);
  HWND hWnd = wait.GetWindow()->m_hWnd;
  EXPECT_FALSE(IsSkinned(hWnd));
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  Press(hWnd, 29804);
  EXPECT_TRUE(wait.IsCancelled());
  ASSERT_TRUE(wait.ShowById(IDS_NET_CONNECTED, FALSE, FALSE));
  EXPECT_EQ(hWnd, wait.GetWindow()->m_hWnd);
  EXPECT_FALSE(wait.IsCancelled());
  EXPECT_NE(std::string::npos, LogText().find("the skinned wait dialog could not be shown; the plain one is used"));
}

// ---- The About box ----

TEST(AboutDlg, SizeTitleTextsAndIcon) {
  CRect window, ok, icon;
  std::string title, text1, text2;
  bool iconHidden = false;
  const int answer = RunDriven(
      [] {
        CQMAboutDlg about(IDI_VEKO_ABOUT);
        return (int)about.DoModal();
      },
      [&](HWND box) {
        window = WindowRectOf(box);
        title = Text(box);
        text1 = Text(::GetDlgItem(box, 29891));
        text2 = Text(::GetDlgItem(box, 29892));
        ok = ChildRect(box, IDOK);
        iconHidden = !::IsWindowVisible(::GetDlgItem(box, 29893));
        ::PostMessageA(box, WM_COMMAND, IDOK, 0);
      });
  EXPECT_EQ(IDOK, answer);
  EXPECT_EQ(332 + 2 * 4, window.Width());
  EXPECT_EQ(85 + 24 + 4, window.Height());
  EXPECT_EQ("关于 VEKO", title);
  EXPECT_EQ("VEKO 麻将\nVEKO 1.00.0.255 Build0001", text1);
  EXPECT_EQ("Quillmarsh\nCopyright (C) 2026 Quillmarsh", text2);
  EXPECT_EQ(CSize(72, 26), ok.Size());
  // Inside the inner area, the button too.
  EXPECT_LE(ok.right, window.Width() - 4);
  EXPECT_LE(ok.bottom, window.Height() - 4);
  EXPECT_TRUE(iconHidden);  // drawn by the dialog at 32 x 32
}

}  // namespace
