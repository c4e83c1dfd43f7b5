/*
 * Holds the wait dialog's starting values and the table through which a skin load overwrites them.
 */
#include "odctrls/skin/ODWaitDlgSkin.h"

#include "odctrls/skin/SkinKeys.h"

int CODWaitDlgSkin::ImageID = 0;
int CODWaitDlgSkin::TextID = 0;
int CODWaitDlgSkin::DialogID = 0;
int CODWaitDlgSkin::BtnID = 2;
int CODWaitDlgSkin::ProgressID = 0;
char CODWaitDlgSkin::Image[128] = "";
int CODWaitDlgSkin::Mode = 0;

// StringKey takes Image as an array reference and so records its 128 bytes as the limit for the
// read; a plain pointer would not compile there.
void CODWaitDlgSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODWaitDlg", {
      NumberKey("ImageID", &ImageID),
      NumberKey("TextID", &TextID),
      NumberKey("DialogID", &DialogID),
      NumberKey("BtnID", &BtnID),
      NumberKey("ProgressID", &ProgressID),
      StringKey("Image", Image),
      NumberKey("Mode", &Mode),
  }});
}

void CODWaitDlgSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
