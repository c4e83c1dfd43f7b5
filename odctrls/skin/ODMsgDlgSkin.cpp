#include "odctrls/skin/ODMsgDlgSkin.h"

#include "odctrls/skin/ODSkinKeys.h"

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

void CODMsgDlgSkin::GetKeys(std::vector<ODSkinSection>* out) {
  out->push_back(ODSkinSection{"ODMsgDlg", {
      ODNumberKey("ImageID", &ImageID),
      ODNumberKey("TextID", &TextID),
      ODNumberKey("DialogID", &DialogID),
      ODNumberKey("Btn1ID", &Btn1ID),
      ODNumberKey("Btn2ID", &Btn2ID),
      ODNumberKey("Btn3ID", &Btn3ID),
      ODNumberKey("Btn4ID", &Btn4ID),
      ODStringKey("MB_ICONWARNING", MB_ICONWARNING),
      ODStringKey("MB_ICONINFORMATION", MB_ICONINFORMATION),
      ODStringKey("MB_ICONQUESTION", MB_ICONQUESTION),
      ODStringKey("MB_ICONSTOP", MB_ICONSTOP),
      ODStringKey("MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE),
      ODStringKey("MB_OKCANCEL", MB_OKCANCEL),
      ODStringKey("MB_RETRYCANCEL", MB_RETRYCANCEL),
      ODStringKey("MB_YESNO", MB_YESNO),
      ODStringKey("MB_YESNOCANCEL", MB_YESNOCANCEL),
      ODStringKey("MB_OK", MB_OK),
  }});
}

void CODMsgDlgSkin::LoadSkin() { ODLoadSkinSections(&GetKeys); }
