/*
 * Maps the message dialog's ID numbers and its icon and button-set strings to keys of [ODMsgDlg].
 * The string keys are spelt like the Windows MessageBox flags while the fields have plainer names,
 * so the table in GetKeys is what joins the two.
 */
#include "odctrls/skin/ODMsgDlgSkin.h"

#include "odctrls/skin/SkinKeys.h"

int CODMsgDlgSkin::ImageID = 0;
int CODMsgDlgSkin::TextID = 0;
int CODMsgDlgSkin::DialogID = 0;
// The four button numbers start out distinct, but each has its own key, so a change to one can
// make two equal: Btn1ID set to 2 would match Btn2ID.
int CODMsgDlgSkin::Btn1ID = 1;
int CODMsgDlgSkin::Btn2ID = 2;
int CODMsgDlgSkin::Btn3ID = 6;
int CODMsgDlgSkin::Btn4ID = 7;
char CODMsgDlgSkin::IconWarning[128] = "";
char CODMsgDlgSkin::IconInformation[128] = "";
char CODMsgDlgSkin::IconQuestion[128] = "";
char CODMsgDlgSkin::IconStop[128] = "";
// Filled from the key MB_ABORTRETRYIGNORE; in quotes the flag's name is plain text, not the
// Windows constant.
char CODMsgDlgSkin::ButtonsAbortRetryIgnore[128] = "";
char CODMsgDlgSkin::ButtonsOkCancel[128] = "";
char CODMsgDlgSkin::ButtonsRetryCancel[128] = "";
char CODMsgDlgSkin::ButtonsYesNo[128] = "";
char CODMsgDlgSkin::ButtonsYesNoCancel[128] = "";
char CODMsgDlgSkin::ButtonsOk[128] = "";

void CODMsgDlgSkin::GetKeys(std::vector<SKIN_SECTION>* out) {
  out->push_back(SKIN_SECTION{"ODMsgDlg", {
      NumberKey("ImageID", &ImageID),
      NumberKey("TextID", &TextID),
      NumberKey("DialogID", &DialogID),
      NumberKey("Btn1ID", &Btn1ID),
      NumberKey("Btn2ID", &Btn2ID),
      NumberKey("Btn3ID", &Btn3ID),
      NumberKey("Btn4ID", &Btn4ID),
      StringKey("MB_ICONWARNING", IconWarning),
      StringKey("MB_ICONINFORMATION", IconInformation),
      StringKey("MB_ICONQUESTION", IconQuestion),
      StringKey("MB_ICONSTOP", IconStop),
      StringKey("MB_ABORTRETRYIGNORE", ButtonsAbortRetryIgnore),
      StringKey("MB_OKCANCEL", ButtonsOkCancel),
      StringKey("MB_RETRYCANCEL", ButtonsRetryCancel),
      StringKey("MB_YESNO", ButtonsYesNo),
      StringKey("MB_YESNOCANCEL", ButtonsYesNoCancel),
      StringKey("MB_OK", ButtonsOk),
  }});
}

void CODMsgDlgSkin::LoadSkin() { LoadSkinSections(&GetKeys); }
