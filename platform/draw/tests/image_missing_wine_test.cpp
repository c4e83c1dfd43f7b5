// The image libraries when they are not beside the program: every use fails
// at once, and a library that failed once is not tried again even when it
// turns up later. A library without its exports counts as missing and is let
// go. This program runs from a folder of its own with no library in it;
// VEKO_JPG_DLL names the JPEG stand-in to copy in.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/draw/QMGifHandle.h"
#include "platform/draw/QMGifImage.h"
#include "platform/draw/QMImageDecode.h"
#include "platform/draw/QMImageLibrary.h"
#include "platform/draw/QMPath.h"

namespace {

std::string Beside(const char* name) {
  char dir[MAX_PATH];
  EXPECT_TRUE(QMGetModuleDir(dir));
  return std::string(dir) + "\\" + name;
}

TEST(ImageLibrariesMissing, FailOnceAndAreNotTriedAgain) {
  const char* jpg = std::getenv("VEKO_JPG_DLL");
  ASSERT_NE(nullptr, jpg);
  const std::string jpgHere = Beside("QMJPG.dll"), pngHere = Beside("QMPNG.dll");
  DeleteFileA(jpgHere.c_str());
  DeleteFileA(pngHere.c_str());

  const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  int w = 0, h = 0;
  EXPECT_EQ(0, QMLoadJpgDll());
  EXPECT_EQ(nullptr, DecodeImageBytes(jpeg, sizeof jpeg));
  EXPECT_EQ(0, QMWriteDibToJpeg(nullptr, "x.jpg", 80));
  CQMGifHandle gif;
  EXPECT_EQ(3, gif.LoadFromMem("GIF89a\1\0\1\0\0\0\0;", 14, 1));
  EXPECT_EQ(0, gif.GetGlobalColorIndexTotal(nullptr));
  CQMGifImage image;
  EXPECT_EQ(0, image.LoadFromMem("GIF89a\1\0\1\0\0\0\0;", 14, 1));
  EXPECT_EQ(0u, image.GetFrameCount(0));

  // The JPEG library turns up: it is not loaded now. The same file named as
  // the PNG library lacks the PNG exports: refused and let go.
  ASSERT_TRUE(CopyFileA(jpg, jpgHere.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(jpg, pngHere.c_str(), FALSE));
  EXPECT_EQ(0, QMLoadJpgDll());
  EXPECT_EQ(0, QMLoadJpgFromMem(jpeg, sizeof jpeg, &bitmap, &palette, &w, &h));
  EXPECT_EQ(nullptr, GetModuleHandleA("QMJPG.dll"));
  EXPECT_EQ(0, QMLoadPngDll());
  EXPECT_EQ(0, QMLoadPNGFromMem(jpeg, sizeof jpeg, &bitmap, &palette, &w, &h));
  EXPECT_EQ(nullptr, GetModuleHandleA("QMJPG.dll"));
  EXPECT_EQ(nullptr, GetModuleHandleA("QMPNG.dll"));
  EXPECT_TRUE(DeleteFileA(jpgHere.c_str()));
  EXPECT_TRUE(DeleteFileA(pngHere.c_str()));
}

}  // namespace
