#include "odctrls/skin/ODMsgDlgSkin.h"

#include "odctrls/skin/SkinKeys.h"

int CODMsgDlgSkin::ImageID = 0;
int CODMsgDlgSkin::TextID = 0;
int CODMsgDlgSkin::DialogID = 0;
int CODMsgDlgSkin::Btn1ID = 1;
int CODMsgDlgSkin::Btn2ID = 2;
int CODMsgDlgSkin::Btn3ID = 6;
int CODMsgDlgSkin::Btn4ID = 7;
char CODMsgDlgSkin::MB_ICONWARNING[128] = "";
char CODMsgDlgSkin::MB_ICONINFORMATION[128] = "";
char CODMsgDlgSkin::MB_ICONQUESTION[128] = "";
char CODMsgDlgSkin::MB_ICONSTOP[128] = "";
char CODMsgDlgSkin::MB_ABORTRETRYIGNORE[128] = "";
char CODMsgDlgSkin::MB_OKCANCEL[128] = "";
char CODMsgDlgSkin::MB_RETRYCANCEL[128] = "";
char CODMsgDlgSkin::MB_YESNO[128] = "";
char CODMsgDlgSkin::MB_YESNOCANCEL[128] = "";
char CODMsgDlgSkin::MB_OK[128] = "";

void CODMsgDlgSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODMsgDlg", {
      NumberKey("ImageID", &ImageID),
      NumberKey("TextID", &TextID),
      NumberKey("DialogID", &DialogID),
      NumberKey("Btn1ID", &Btn1ID),
      NumberKey("Btn2ID", &Btn2ID),
      NumberKey("Btn3ID", &Btn3ID),
      NumberKey("Btn4ID", &Btn4ID),
      StringKey("MB_ICONWARNING", MB_ICONWARNING),
      StringKey("MB_ICONINFORMATION", MB_ICONINFORMATION),
      StringKey("MB_ICONQUESTION", MB_ICONQUESTION),
      StringKey("MB_ICONSTOP", MB_ICONSTOP),
      StringKey("MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE),
      StringKey("MB_OKCANCEL", MB_OKCANCEL),
      StringKey("MB_RETRYCANCEL", MB_RETRYCANCEL),
      StringKey("MB_YESNO", MB_YESNO),
      StringKey("MB_YESNOCANCEL", MB_YESNOCANCEL),
      StringKey("MB_OK", MB_OK),
  }});
}

void CODMsgDlgSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
