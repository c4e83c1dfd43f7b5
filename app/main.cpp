// The application object. For now the client only records its start in the
// log and ends.
#include "framework/afxwin.h"
#include "base/LogFile.h"
#include "res/version.h"

class CVekoApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    g_LogFile.Log("【WinMain】%s %s started", VEKO_PRODUCT_NAME, VEKO_VERSION_TEXT);
    return FALSE;
  }
};

CVekoApp theApp;
