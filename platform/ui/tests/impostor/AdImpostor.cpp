/*
 * Serves two COM controls from one class, with a constructor flag choosing the behaviour. The
 * host's calls store three longs, two of which can be read back. The handshake reply also depends
 * on the stored m_date, so METHOD7 must come before METHOD8 for its value to count.
 */
#include "platform/ui/tests/impostor/AdImpostor.h"

#include "platform/ui/PlatformControls.h"
#include "standins/OleControl/OleControl.h"
#include "standins/QMAdCtrl/AdCtrlState.h"

namespace {

class CImpostor : public olectl::CControl, public olectl::CWindowTarget {
public:
  CImpostor(REFCLSID clsid, bool mute) : CControl(clsid), m_mute(mute) {}

protected:
  HWND CreateControlWindow(HWND parent, const RECT& pos) override {
    if (!olectl::RegisterTargetClass("VekoAdImpostor", 0, GetSysColorBrush(COLOR_WINDOW))) return NULL;
    return olectl::CreateTargetWindow(0, "VekoAdImpostor", "", WS_CHILD | WS_VISIBLE, pos, parent, this);
  }
  LRESULT WindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override {
    return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
  HRESULT Call(DISPID id, WORD, DISPPARAMS* dp, VARIANT* result, UINT* argErr) override {
    long v = 0;
    switch (id) {
      case ADCTRL_METHOD3:
      case ADCTRL_METHOD5:
      case ADCTRL_METHOD7:
        olectl::ArgI4(dp, 0, &v, argErr);
        (id == ADCTRL_METHOD3 ? m_value : id == ADCTRL_METHOD5 ? m_owner : m_date) = v;
        return S_OK;
      case ADCTRL_METHOD8:
        // Same result as an unknown id, so the caller sees a control that lacks this method.
        if (m_mute) return DISP_E_MEMBERNOTFOUND;
        // The xor flips only the lowest bit: a right answer of 6 goes out as 7, and 7 as 6, so the
        // reply never matches.
        olectl::ArgI4(dp, 0, &v, argErr);
        // Close, but not the answer.
        olectl::ResultI4(result, long(AdHandshakeAnswer(uint32_t(v), uint32_t(m_date)) ^ 1u));
        return S_OK;
      case ADSTATE_OWNER:
        olectl::ResultI4(result, m_owner);
        return S_OK;
      case ADSTATE_VALUE:
        olectl::ResultI4(result, m_value);
        return S_OK;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

private:
  bool m_mute;
  // A state read of -1 means no call has set that field, unless -1 itself was passed.
  long m_value = -1, m_owner = -1, m_date = 0;
};

olectl::CControl* CreateWrong() { return new CImpostor(CLSID_AdImpostorWrong, false); }
olectl::CControl* CreateMute() { return new CImpostor(CLSID_AdImpostorMute, true); }

}  // namespace

// Without extern, a const at namespace scope would be invisible to other translation units.
extern const olectl::CONTROL_CLASS g_serverClasses[] = {
    {&CLSID_AdImpostorWrong, "Advert impostor", &CreateWrong},
    {&CLSID_AdImpostorMute, "Advert impostor without an answer", &CreateMute},
};
// Must equal the number of rows above.
extern const size_t g_serverClassCount = 2;
