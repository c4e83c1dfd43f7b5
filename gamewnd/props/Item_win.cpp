// The props object's system side on Windows: COM activation of the prop
// service and the animation player, the boxes, the cursor, the tile
// picker and the light ball's frames.
#include <windows.h>
#include <ole2.h>

#include <string>

#include "base/LogFile.h"
#include "client/GameTheme.h"
#include "client/IClientFrame.h"
#include "framework/afxwin.h"
#include "gamewnd/fanhelper/TilePickDlg.h"
#include "gamewnd/props/Item.h"
#include "platform/ui/QMMessageBox.h"
#ifdef VEKO_PROP_CONFIRM_WND
#include "gamewnd/props/ItemDlgYesno.h"
#endif

namespace {

// Carries out the prop object's system calls through the frame, which it points to but does not
// own.
class CItemWinPlatform : public IItemPlatform {
 public:
  explicit CItemWinPlatform(IClientFrame* frame) : m_pFrame(frame) {}

  // S_FALSE, COM already initialised on this thread, counts as success and still needs its
  // StopCom. After a false answer StopCom must not be called, or it would undo another caller's
  // initialisation.
  bool StartCom() override { return SUCCEEDED(::CoInitialize(NULL)); }
  void StopCom() override { ::CoUninitialize(); }

  HRESULT CreateService(IUnknown** out) override {
    *out = NULL;
    HRESULT hr = ::CoCreateInstance(CLSID_PropService, NULL, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(out));
    if (FAILED(hr)) return hr;
    // A failed OleRun is only logged: the object exists, and the caller receives it with S_OK and
    // a reference to release.
    hr = ::OleRun(*out);
    if (FAILED(hr)) g_LogFile.Log("【CItem::InitService】OleRun failed (0x%08X)", static_cast<unsigned>(hr));
    return S_OK;
  }

  HRESULT CreateAnimPlayer(IAnimPlayer** out) override {
    *out = NULL;
    return ::CoCreateInstance(CLSID_AnimPlayer, NULL, CLSCTX_INPROC_SERVER, IID_IAnimPlayer,
                              reinterpret_cast<void**>(out));
  }

  void ShowBox(const char* text) override { ::MessageBoxA(FrameWindow(), text, "", MB_OK); }

  void ShowAlert(const char* text, int seconds) override { QMAlertText(text, MB_ICONEXCLAMATION, seconds); }

  void SetCursor(HCURSOR cursor) override { ::SetCursor(cursor); }

  HWND FrameWindow() override {
    CWnd* wnd = m_pFrame->GetFrameWnd();
    return wnd ? wnd->GetSafeHwnd() : NULL;
  }

  void ToScreen(int* x, int* y) override {
    POINT pt = {*x, *y};
    ::ClientToScreen(FrameWindow(), &pt);
    *x = pt.x;
    *y = pt.y;
  }

  std::string CurrentDirectory() override {
    char dir[MAX_PATH] = {};
    const DWORD n = ::GetCurrentDirectoryA(sizeof dir, dir);
    // On success n excludes the terminator; for a buffer too small it is the size needed,
    // terminator included. A path of 260 characters gives 261 and so an empty answer.
    return n > 0 && n < sizeof dir ? std::string(dir, n) : std::string();
  }

  std::string Narrow(const OLECHAR* text) override {
    if (!text) return std::string();
    // The length comes from the prefix in front of a BSTR, so the text must be a real BSTR and not
    // a plain wide string.
    const int wide = static_cast<int>(::SysStringLen(const_cast<BSTR>(text)));
    if (wide <= 0) return std::string();
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, wide, NULL, 0, NULL, NULL);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, wide, &out[0], n, NULL, NULL);
    return out;
  }

  BSTR AllocText(const char* text) override {
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, NULL, 0);
    if (n <= 0) return ::SysAllocString(L"");
    // With length -1 the count includes the terminator, while SysAllocStringLen adds room for its
    // own. For "abc" n is 4: three characters are allocated and four written, the last onto the
    // terminator. The caller releases the result with FreeText.
    BSTR out = ::SysAllocStringLen(NULL, static_cast<UINT>(n - 1));
    if (out) ::MultiByteToWideChar(CP_ACP, 0, text, -1, out, n);
    return out;
  }

  void FreeText(BSTR text) override { ::SysFreeString(text); }

  // The top bit of GetVersion is set on the Windows 95 family and clear on NT.
  bool IsWin9x() override { return (::GetVersion() & 0x80000000u) != 0; }

  uint32_t PickTileKind(int left, int top, int right, int bottom) override {
    const RECT place = {left, top, right, bottom};
    CTilePickDlg dlg(m_pFrame, place, m_pFrame->GetFrameWnd());
    // Blocks until the picker closes; 0 stands for no choice.
    if (dlg.DoModal() != IDOK) return 0;
    return static_cast<uint32_t>(dlg.m_picked.nCode);
  }

  void ConfirmTile(uint32_t code, bool added, bool okEnabled) override {
#ifdef VEKO_PROP_CONFIRM_WND
    CItemDlgYesno* wnd = m_pFrame->GetPropConfirmWnd();
    if (!wnd || !wnd->GetSafeHwnd()) return;
    if (added)
      wnd->AddTile(code);
    else
      wnd->RemoveTile(code);
    // Comes last on purpose: AddTile and RemoveTile set OK from the window's own model, and the
    // caller's okEnabled overrides that.
    wnd->EnableOK(okEnabled ? TRUE : FALSE);
#else
    (void)code, (void)added, (void)okEnabled;
#endif
  }

  int LightBallFrames() override {
    CGameTheme* theme = m_pFrame->GetTheme();
    CQMGifImage* ball = theme ? theme->Animation(TI_LIGHTBALL) : NULL;
    // 0 frames when the theme or its animation is absent.
    return ball ? static_cast<int>(ball->GetFrameCount(0)) : 0;
  }

  void DrawLightBall(HDC dc, int frame, int x, int y) override {
    CGameTheme* theme = m_pFrame->GetTheme();
    if (theme)
      theme->DrawImageFrame(dc, theme->Animation(TI_LIGHTBALL), theme->AnimationAlpha(TI_LIGHTBALL), frame, x, y);
  }

 private:
  IClientFrame* m_pFrame;
};

}  // namespace

// The flag is set in the body, after the delegated constructor has finished, and marks the
// platform made here as belonging to this object.
CItem::CItem(IClientFrame* frame) : CItem(frame, new CItemWinPlatform(frame)) { m_bOwnPlatform = true; }
