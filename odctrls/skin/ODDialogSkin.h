// The class-wide skin values of the dialog family (CODDialog and its caption
// bar), read from the section [ODDialog] at every skin load. The dialog class
// derives from this one and takes the values into its frame, caption bar,
// images, gradients and positions.
#pragma once

#include <vector>

#include "odctrls/skin/SkinKeys.h"

class CODDialogSkin {
 public:
  enum { DESC_SIZE = 128 };
  // Client and frame.
  static char ClientBkImg[DESC_SIZE];
  static COLOR_REF BorderColor;
  static COLOR_REF ClientStartColor;
  static COLOR_REF ClientEndColor;
  static int ClientBkMode;
  // Edge and border images in the frame's image order: left, right, top,
  // bottom, left-top, right-top, left-bottom, right-bottom.
  static const char* const EDGE_KEYS[8];
  static const char* const BORDER_KEYS[8];
  static char EdgeImg[8][DESC_SIZE];
  static char BorderImg[8][DESC_SIZE];
  // Caption.
  static COLOR_REF TxtMovNormalColor;
  static COLOR_REF TitleStartColor;
  static COLOR_REF TitleEndColor;
  static int TitleBkMode;
  static int TitleAlign;
  static char TitleMove[DESC_SIZE];
  // Title images: start, centre, end, system menu, minimise, maximise,
  // close, restore.
  static const char* const TITLE_IMAGE_KEYS[8];
  static char TitleImg[8][DESC_SIZE];
  static PIXEL_POINT TitleSyeMenuPos;
  static PIXEL_POINT TitleMinBtnPos;
  static PIXEL_POINT TitleMaxBtnPos;
  static PIXEL_POINT TitleExitBtnPos;
  static PIXEL_POINT TitleTextPos;

  // The caption keys (after the moving text's [ODTxtMov]), then the frame and
  // client keys; each value's current one is its default.
  static void LoadSkin();
  static void LoadCaptionSkin();
  // The keys each reads, by section in reading order.
  static void GetKeys(std::vector<SKIN_SECTION>* out);
  static void GetCaptionKeys(std::vector<SKIN_SECTION>* out);
};
