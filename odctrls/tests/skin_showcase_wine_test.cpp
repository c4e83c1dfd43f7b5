// The real skin's pictures put together as the live controls show them (check
// boxes, radio buttons, push buttons, the combo box face with its drop
// button, the drop list with its scroll bar at the skin's size and at the
// combo box's 20 pixels, the menu frame with its items), on a window of the
// test's own. Pixels are checked at both depths; with VEKO_SHOT_DIR set the
// window is also saved there as a screenshot, to be looked at.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "odctrls/ODCtrl.h"
#include "odctrls/draw/ODAnimImage.h"
#include "odctrls/draw/ODSkinFrame.h"
#include "odctrls/draw/tests/TestDevice.h"
#include "odctrls/res/ODCtrlResIds.h"
#include "odctrls/skin/ODButtonSkin.h"
#include "odctrls/skin/ODComboBoxSkin.h"
#include "odctrls/skin/ODEditSkin.h"
#include "odctrls/skin/ODListBoxSkin.h"
#include "odctrls/skin/ODMenuSkin.h"
#include "odctrls/skin/ODNcMgrWndSkin.h"
#include "odctrls/skin/SBContainerWndSkin.h"

namespace {

std::string BinaryDir() {
  const char* d = std::getenv("VEKO_BINARY_DIR");
  return d ? d : ".";
}

HFONT SongFont(int height) {
  LOGFONTA lf = {};
  lf.lfHeight = height;
  lf.lfWeight = 400;
  lf.lfCharSet = 134;
  lf.lfOutPrecision = 3;
  lf.lfClipPrecision = 2;
  lf.lfQuality = 1;
  lf.lfPitchAndFamily = 2;
  lstrcpyA(lf.lfFaceName, "宋体");
  return CreateFontIndirectA(&lf);
}

void Text(HDC dc, const RECT& r, const char* text, COLORREF colour, UINT format) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT copy = r;
  DrawTextA(dc, text, -1, &copy, format | DT_SINGLELINE);
}

void Frame(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// The skin image of an id drawn keyed (or plain) at (x, y).
void Picture(CDC* dc, int id, const char* type, COLORREF key, int x, int y) {
  HBITMAP bmp = ODLoadThemeImage(id, type);
  if (!bmp) return;
  CBitmap b;
  b.Attach(bmp);
  CODAnimImage image;
  image.LoadFromBitmap(&b, key == CLR_INVALID ? -1 : static_cast<int>(key), 1, 1, 1, 0, FALSE);
  SIZE s;
  image.GetSize(&s);
  const RECT r = {x, y, x + s.cx, y + s.cy};
  image.Draw(dc, &r, 0);
}

// A vertical scroll bar of the given thickness from the skin strip, as the
// scroll bar cuts and stretches its cells: arrows, track, a thumb of three
// slices. state: 0 normal, 1 hot, 2 pressed (for the down arrow and the
// thumb).
void ScrollBar(HDC dc, HDC strip, int size, int x, int y, int height, int state) {
  const int c = CSBContainerWndSkin::ScrollSize, d = c;
  SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, x, y, size, size, strip, 0, 0, c, d, SRCCOPY);                      // up
  StretchBlt(dc, x, y + height - size, size, size, strip, c, state * d, c, d, SRCCOPY);  // down
  StretchBlt(dc, x, y + size, size, height - 2 * size, strip, 3 * c, 0, c, 1, SRCCOPY);  // track
  const int top = y + size + 12, len = std::min(3 * size, height - 2 * size - 24), half = d / 2;
  const int sy = state * d;
  StretchBlt(dc, x, top, size, half, strip, 2 * c, sy, c, half, SRCCOPY);
  StretchBlt(dc, x, top + half, size, len - 2 * half, strip, 2 * c, sy + half, c, 1, SRCCOPY);
  StretchBlt(dc, x, top + len - half, size, half, strip, 2 * c, sy + d - half, c, half, SRCCOPY);
}

const COLORREF FACE = RGB(232, 236, 240);

void Paint(CDC* dc, const RECT& client) {
  HDC h = dc->m_hDC;
  dc->FillSolidRect(&client, FACE);
  HFONT font = SongFont(-12);
  HGDIOBJ oldFont = SelectObject(h, font);
  const COLORREF text = CODButtonSkin::Colors[CODButtonSkin::COLOR_FG_OUT];

  // Check boxes and radio buttons: image, then the caption 2 pixels on.
  const struct {
    int id;
    COLORREF key;
    const char* caption;
  } checks[] = {{CODButtonSkin::ImageBtnChecked, CODButtonSkin::TransBtnChecked, "自动托管"},
                {CODButtonSkin::ImageBtnUnchecked, CODButtonSkin::TransBtnUnchecked, "显示道具提示"},
                {CODButtonSkin::ImageBtnRadioed, CODButtonSkin::TransBtnRadioed, "普通话"},
                {CODButtonSkin::ImageBtnUnradioed, CODButtonSkin::TransBtnUnradioed, "粤语"}};
  for (int i = 0; i < 4; ++i) {
    const int x = 16 + i * 120, y = 16;
    Picture(dc, checks[i].id, "QMImage", checks[i].key == 0xFFFFFFFFu ? CLR_INVALID : checks[i].key, x, y + 1);
    const RECT r = {x + SKIN_CHECK_SIZE + 4, y, x + 118, y + 15};
    Text(h, r, checks[i].caption, text, DT_LEFT | DT_VCENTER);
  }

  // Push buttons at rest and under the pointer.
  const char* captions[2] = {"确定", "取消"};
  for (int i = 0; i < 2; ++i) {
    const int x = 16 + i * 90, y = 48;
    Picture(dc, i ? CODButtonSkin::ImageBtnIn : CODButtonSkin::ImageBtnOut, "QMImage", CODButtonSkin::TransBtnIn, x,
            y);
    const RECT r = {x, y, x + SKIN_PUSH_WIDTH, y + SKIN_PUSH_HEIGHT};
    Text(h, r, captions[i], CODButtonSkin::Colors[i ? CODButtonSkin::COLOR_FG_IN : CODButtonSkin::COLOR_FG_OUT],
         DT_CENTER | DT_VCENTER);
  }

  // Combo box faces: the edit part, the one-pixel border, the drop button.
  for (int i = 0; i < 2; ++i) {
    const int x = 210 + i * 150, y = 49, w = 140;
    const RECT outer = {x, y, x + w, y + 22};
    dc->FillSolidRect(&outer, CODComboBoxSkin::ColorBk);
    Frame(h, outer, CODNcMgrWndSkin::ColorBorder);
    const RECT edit = {x + 5, y + 1, x + w - 1 - SKIN_DROP_SIZE, y + 21};
    Text(h, edit, i ? "粤语" : "普通话", CODEditSkin::TextColor, DT_LEFT | DT_VCENTER);
    Picture(dc, i ? CODComboBoxSkin::ImageDropBtnIn : CODComboBoxSkin::ImageDropBtnOut, "GIF", CLR_INVALID,
            x + w - 1 - SKIN_DROP_SIZE, y + 1);
  }

  // The drop list under the second combo box: items, the hot one, a scroll
  // bar at the combo box's 20 pixels; beside it one at the skin's size.
  HBITMAP strip = ODLoadThemeImage(CSBContainerWndSkin::ScrollImageID, "QMImage");
  HDC stripDC = CreateCompatibleDC(h);
  HGDIOBJ oldStrip = SelectObject(stripDC, strip);
  {
    const int x = 360, y = 71, w = 140, hgt = 118;
    const RECT list = {x, y, x + w, y + hgt};
    dc->FillSolidRect(&list, CODListBoxSkin::ColorNormalBk);
    Frame(h, list, CODNcMgrWndSkin::ColorBorder);
    const char* items[6] = {"普通话", "粤语", "四川话", "上海话", "东北话", "闽南话"};
    for (int i = 0; i < 6; ++i) {
      const RECT r = {x + 1, y + 1 + i * 18, x + w - 1 - SKIN_DROP_SIZE, y + 1 + (i + 1) * 18};
      if (i == 1) dc->FillSolidRect(&r, CODListBoxSkin::ColorSelBk);
      RECT t = r;
      t.left += 4;
      Text(h, t, items[i], i == 1 ? CODListBoxSkin::ColorSelText : CODListBoxSkin::ColorNormalText,
           DT_LEFT | DT_VCENTER);
    }
    ScrollBar(h, stripDC, SKIN_DROP_SIZE, x + w - 1 - SKIN_DROP_SIZE, y + 1, hgt - 2, 1);
  }
  ScrollBar(h, stripDC, 16, 300, 90, 100, 0);  // narrower containers shrink the cells
  ScrollBar(h, stripDC, CSBContainerWndSkin::ScrollSize, 322, 90, 100, 0);

  // The context menu: the skinned frame around the items, the second one
  // hovered, a separator before the last.
  {
    CODSkinFrame frame;
    frame.SetBorderColor(GetSysColor(COLOR_BTNSHADOW), 0);
    const char* descs[8] = {CODMenuSkin::EdgeLeftImg,      CODMenuSkin::EdgeRightImg,      CODMenuSkin::EdgeTopImg,
                            CODMenuSkin::EdgeBottomImg,    CODMenuSkin::EdgeLeftTopImg,    CODMenuSkin::EdgeRightTopImg,
                            CODMenuSkin::EdgeLeftBottomImg, CODMenuSkin::EdgeRightBottomImg};
    for (int i = 0; i < 8; ++i) {
      ODLoadSkinImage(descs[i], &frame.GetImage(i));
      frame.GetImage(i).SetMode(i < 4 ? CODAnimImage::MODE_TILED : CODAnimImage::MODE_OWN_SIZE);
    }
    const int x = 16, y = 90, w = 120, hgt = 6 + 5 * 22 + 7;
    const RECT outer = {x, y, x + w, y + hgt};
    const RECT inner = {x + 2, y + 2, x + w - 2, y + hgt - 2};
    dc->FillSolidRect(&inner, CODMenuSkin::ItemBkNormalColor);
    frame.Draw(dc, &outer, 0);
    const char* items[6] = {"剪切", "复制", "粘贴", "删除", nullptr, "全选"};
    int iy = y + 4;
    for (int i = 0; i < 6; ++i) {
      if (!items[i]) {
        dc->FillSolidRect(x + 26, iy + 2, w - 30, 1, CODMenuSkin::SepShadowColor);
        dc->FillSolidRect(x + 26, iy + 3, w - 30, 1, CODMenuSkin::SepHiLightColor);
        iy += 7;
        continue;
      }
      const RECT r = {x + 4, iy, x + w - 4, iy + 20};
      if (i == 1) {
        dc->FillSolidRect(&r, CODMenuSkin::ItemBkMoveColor);
        Frame(h, r, CODMenuSkin::ItemEdgeMoveColor);
      }
      RECT t = r;
      t.left += 24;
      Text(h, t, items[i], i == 2 ? CODMenuSkin::ItemTextDisableColor : CODMenuSkin::ItemTextNormalColor,
           DT_LEFT | DT_VCENTER);
      iy += 22;
    }
  }
  SelectObject(stripDC, oldStrip);
  DeleteDC(stripDC);
  DeleteObject(strip);
  SelectObject(h, oldFont);
  DeleteObject(font);
}

class Showcase : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      RECT client;
      ::GetClientRect(m_hWnd, &client);
      CDC cdc;
      cdc.Attach(dc);
      Paint(&cdc, client);
      cdc.Detach();
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    if (message == WM_ERASEBKGND) return 1;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

TEST(SkinShowcase, TheLiveRoadsPictures) {
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, cwd);
  // A folder per screen depth: the two runs share the working folder.
  const std::string folder = std::string(cwd) + (odtest::ScreenBpp() > 16 ? "\\skin24" : "\\skin16");
  CreateDirectoryA(folder.c_str(), NULL);
  ASSERT_TRUE(CopyFileA((BinaryDir() + "/odskin/VEKO_skn.ini").c_str(), (folder + "\\VEKO_skn.ini").c_str(), FALSE));
  ASSERT_TRUE(CopyFileA((BinaryDir() + "/odctrls/res/ODCtrlRes.dll").c_str(), (folder + "\\ODCtrlRes.dll").c_str(),
                        FALSE));
  ASSERT_EQ(ODCtrlInit((folder + "\\VEKO_skn.ini").c_str(), 1), 1);

  Showcase wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "skin", WS_POPUP | WS_VISIBLE, CRect(40, 40, 560, 290), NULL,
                           0));
  odtest::Pump(400);
  odtest::SaveWindowShot(wnd.m_hWnd, odtest::ScreenBpp() > 16 ? "skin_24.bmp" : "skin_16.bmp");

  // What a user sees, pixel by pixel: the face, the checked box's accent, the
  // keyed corners of the radio button and the push button showing the face,
  // the combo box's border, the drop button's arrow, the selected item.
  HDC screen = GetDC(wnd.m_hWnd);
  auto at = [screen](int x, int y) { return GetPixel(screen, x, y); };
  EXPECT_TRUE(odtest::Same(at(2, 2), FACE));
  EXPECT_TRUE(odtest::Same(at(16 + 6, 17 + 2), RGB(40, 104, 176)));  // inside the checked box
  EXPECT_TRUE(odtest::Same(at(16 + 240, 17), FACE));                // a radio button's keyed corner
  EXPECT_TRUE(odtest::Same(at(16, 48), FACE));                      // a push button's keyed corner
  EXPECT_TRUE(odtest::Same(at(210, 60), CODNcMgrWndSkin::ColorBorder));
  EXPECT_TRUE(odtest::Same(at(210 + 139 - 10, 50 + 10), RGB(32, 36, 40)));  // the arrow's middle
  EXPECT_TRUE(odtest::Same(at(380, 71 + 1 + 18 + 2), CODListBoxSkin::ColorSelBk));
  ReleaseDC(wnd.m_hWnd, screen);
  wnd.DestroyWindow();
  EXPECT_EQ(ODCtrlExit(), 1);
}
