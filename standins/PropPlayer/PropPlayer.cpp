// The platform's animation player, as the props object uses it: it plays a
// file over a screen rectangle, which here flashes with the file's name.
// Every call is logged, one line each, to the file VEKO_PROPPLAYER_LOG
// names, else to "PropPlayer.log" in the current folder.
#include <windows.h>

#include <string>

#include "gamewnd/props/PropTypes.h"
#include "standins/OleControl/OleControl.h"
#include "standins/OleControl/StandinTrace.h"

namespace {

// The call log: the file the environment names, else one of the current
// folder.
const char* LogFile() { return olectl::LogFileNamed("VEKO_PROPPLAYER_LOG", "PropPlayer.log"); }

class CAnimPlayer final : public olectl::CVtableOnly<IAnimPlayer> {
public:
  CAnimPlayer() {
    olectl::ModuleAddRef();
    olectl::LogCall(LogFile(), "created");
  }

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = NULL;
    if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IAnimPlayer) return E_NOINTERFACE;
    *ppv = static_cast<IAnimPlayer*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_cRef); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = InterlockedDecrement(&m_cRef);
    if (n == 0) delete this;
    return n;
  }

  STDMETHODIMP Reserved1() override {
    olectl::LogCall(LogFile(), "Reserved1");
    return S_OK;
  }
  STDMETHODIMP Close(LONG how) override {
    olectl::LogCall(LogFile(), "Close %ld", long(how));
    return S_OK;
  }
  STDMETHODIMP Initialize(LONG a, LONG b) override {
    olectl::LogCall(LogFile(), "Initialize %ld %ld", long(a), long(b));
    return S_OK;
  }
  STDMETHODIMP Reserved4() override {
    olectl::LogCall(LogFile(), "Reserved4");
    return S_OK;
  }
  STDMETHODIMP Reserved5() override {
    olectl::LogCall(LogFile(), "Reserved5");
    return S_OK;
  }
  STDMETHODIMP PlayFile(BSTR path, LONG x, LONG y, LONG width, LONG height, HWND parent, LONG mode, LONG a,
                        LONG b) override {
    const std::string file = path ? olectl::Narrow(path, SysStringLen(path)) : std::string();
    olectl::LogCall(LogFile(), "PlayFile %s %ld %ld %ld %ld %p %ld %ld %ld", file.c_str(), long(x), long(y),
                    long(width), long(height), static_cast<void*>(parent), long(mode), long(a), long(b));
    const size_t slash = file.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const RECT r = {x, y, x + width, y + height};
    olectl::FlashRect(parent, r, name.c_str(), RGB(120, 200, 255));
    return S_OK;
  }

private:
  ~CAnimPlayer() {
    olectl::LogCall(LogFile(), "released");
    olectl::ModuleRelease();
  }
  LONG m_cRef = 1;
};

IUnknown* CreatePlayer() { return static_cast<IAnimPlayer*>(new CAnimPlayer); }

}  // namespace

extern const olectl::OBJECT_CLASS g_objectClasses[] = {
    {&CLSID_AnimPlayer, "Animation Player", &CreatePlayer},
};
extern const size_t g_objectClassCount = 1;
