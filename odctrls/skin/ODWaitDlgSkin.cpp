#include "odctrls/skin/ODWaitDlgSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

int CODWaitDlgSkin::ImageID = 0;
int CODWaitDlgSkin::TextID = 0;
int CODWaitDlgSkin::DialogID = 0;
int CODWaitDlgSkin::BtnID = 2;
int CODWaitDlgSkin::ProgressID = 0;
char CODWaitDlgSkin::Image[128] = "";
int CODWaitDlgSkin::Mode = 0;

void CODWaitDlgSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODWaitDlg", {
      ODNumberKey("ImageID", &ImageID),
      ODNumberKey("TextID", &TextID),
      ODNumberKey("DialogID", &DialogID),
      ODNumberKey("BtnID", &BtnID),
      ODNumberKey("ProgressID", &ProgressID),
      ODStringKey("Image", Image),
      ODNumberKey("Mode", &Mode),
  }});
}

void CODWaitDlgSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
