// The class-wide skin values of the dialog family (CODDialog and its caption
// bar), read from the section [ODDialog] at every skin load. The dialog class
// derives from this one and takes the values into its frame, caption bar,
// images, gradients and positions.
#pragma once

#include <vector>

#include "odctrls/skin/ODSkinKeys.h"

class CODDialogSkin {
 public:
  enum { kSpecSize = 128 };
  // Client and frame.
  static char ClientBkImg[kSpecSize];
  static ODColorRef BorderColor;
  static ODColorRef ClientStartColor;
  static ODColorRef ClientEndColor;
  static int ClientBkMode;
  // Edge and border images in the frame's image order: left, right, top,
  // bottom, left-top, right-top, left-bottom, right-bottom.
  static const char* const kEdgeKeys[8];
  static const char* const kBorderKeys[8];
  static char EdgeImg[8][kSpecSize];
  static char BorderImg[8][kSpecSize];
  // Caption.
  static ODColorRef TxtMovNormalColor;
  static ODColorRef TitleStartColor;
  static ODColorRef TitleEndColor;
  static int TitleBkMode;
  static int TitleAlign;
  static char TitleMove[kSpecSize];
  // Title images: start, centre, end, system menu, minimise, maximise,
  // close, restore.
  static const char* const kTitleImageKeys[8];
  static char TitleImg[8][kSpecSize];
  static ODPoint TitleSyeMenuPos;
  static ODPoint TitleMinBtnPos;
  static ODPoint TitleMaxBtnPos;
  static ODPoint TitleExitBtnPos;
  static ODPoint TitleTextPos;

  // The caption keys (after the moving text's [ODTxtMov]), then the frame and
  // client keys; each value's current one is its default.
  static void LoadSkin();
  static void LoadCaptionSkin();
  // The keys each reads, by section in reading order.
  static void GetKeys(std::vector<ODSkinSection>* out);
  static void GetCaptionKeys(std::vector<ODSkinSection>* out);
};
