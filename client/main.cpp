// Program entry. For now the client only records its start in the log.
#include <windows.h>

#include "mahjong/LogFile.h"
#include "res/version.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  g_LogFile.Log("【WinMain】%s %s started", VEKO_PRODUCT_NAME, VEKO_VERSION_TEXT);
  return 0;
}
