// The application object. Start-up so far: the registry root, the
// framework's paths, and the resource module with the code-page library;
// then the client records its start in the log and ends.
#include "base/LogFile.h"
#include "framework/afxwin.h"
#include "platform/services/QMResource.h"
#include "res/version.h"

class CVekoApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    // The application key is Software\Quillmarsh\Game\<profile name>, the
    // profile name being the title string "VEKO".
    SetRegistryKey("Quillmarsh\\Game");
    QMInitThemePaths(VEKO_PRODUCT_NAME, FALSE, NULL);
    // A missing or foreign resource module ends start-up after its message.
    if (!QMLoadResourceDll(VEKO_PRODUCT_NAME)) return FALSE;
    g_LogFile.Log("【CVekoApp::InitInstance】%s %s started, code page %u, code-page library %s", VEKO_PRODUCT_NAME,
                  g_szVersion, (unsigned)g_dwLocalCodePage, g_pfnTranStrCodePage ? "bound" : "not bound");
    return FALSE;
  }
};

CVekoApp theApp;
