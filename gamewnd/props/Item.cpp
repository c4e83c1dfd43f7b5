// The props object's logic: the service's start and events, the use
// steps, the results and effects, the light ball. Portable.
#include "gamewnd/props/Item.h"

#include <cmath>
#include <cstring>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "base/MsgHeader.h"
#include "base/QMMessage.h"
#include "client/ClientPlayer.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgView.h"
#include "client/IClientFrame.h"
#include "client/MahJongClient.h"
#include "client/ThemeData.h"
#include "platform/services/ResourceIdentity.h"
#include "res/gamewnd/ids.h"

namespace {

const int GAME_ID_MODE = 2;
const int SERVICE_TEXT_SECONDS = 5;
const int REFUSAL_SECONDS = 10;
const int LIGHT_BALL_LAYER = 10;
const char PRODUCT_NAME[] = "VEKO";
const char FLASH_FILE[] = "\\ItemImage\\blink.swf";

bool IsSeat(int seat) { return seat >= 0 && seat < 4; }

// Argument i of an event, counted from the first (rgvarg is reversed).
const VARIANT* EventArg(const DISPPARAMS* params, UINT i) {
  // Callers get null for a missing argument and must test it. With six arguments, argument 0 is
  // rgvarg[5] and argument 5 is rgvarg[0].
  if (!params || !params->rgvarg || i >= params->cArgs) return nullptr;
  return &params->rgvarg[params->cArgs - 1 - i];
}

// Reads an integer argument of the three by-value types accepted here. On any other type it
// returns false and leaves *out untouched, so the event handler can refuse the whole event.
bool ArgLong(const DISPPARAMS* params, UINT i, long* out) {
  const VARIANT* v = EventArg(params, i);
  if (!v) return false;
  switch (v->vt) {
    case VT_I4: *out = v->lVal; return true;
    case VT_I2: *out = v->iVal; return true;
    case VT_UI1: *out = v->bVal; return true;
    default: return false;
  }
}

// A double is taken as it is; an integer argument is widened, so a sender may pass a whole number
// where a fraction is allowed.
bool ArgDouble(const DISPPARAMS* params, UINT i, double* out) {
  const VARIANT* v = EventArg(params, i);
  if (v && v->vt == VT_R8) {
    *out = v->dblVal;
    return true;
  }
  long l;
  if (!ArgLong(params, i, &l)) return false;
  *out = l;
  return true;
}

// A 20-byte text of the launch block that may lack its NUL.
std::string Field20(const char* text) {
  // A null text gives an empty string. The scan stops at the field width, so a name that fills all
  // its bytes is read without running into the next field.
  if (!text) return std::string();
  size_t n = 0;
  while (n < GAME_USER_ID_WIDTH && text[n]) ++n;
  return std::string(text, n);
}

}  // namespace

// Static, so the bar position outlives a single props object and a new one starts where the last
// bar stood.
int CItem::s_nBarX = 0;
int CItem::s_nBarY = 0;

// ------------------------------------------------------------ arithmetic

uint32_t PropVersionWord(uint32_t fileVersionMS, uint32_t fileVersionLS) {
  // Only the low 16 bits of the inner value survive the second shift. With 0x00050003 and
  // 0x00000002 the inner value is 0x05000302 and the result 0x03020000.
  return ((fileVersionMS << 8) | fileVersionLS) << 16;
}

// Gives the ball's position for a frame counted from 1; frame 0 is drawn like frame 1. The ball
// starts at the centre of the first rectangle and moves by the distance between the two left-top
// corners. From {0,0,100,100} to {500,0,600,100}, frame 3 of 10 gives x = 500 * 2 / 10 + 50 = 150.
// The products are made in 64 bits so that they cannot overflow, and a count of zero is refused
// before the division.
bool LightBallPoint(const int32_t from[4], const int32_t to[4], uint32_t frame, uint32_t count, int* x, int* y) {
  if (count == 0) return false;
  const int64_t f = frame > 0 ? int64_t(frame) - 1 : 0;
  *x = static_cast<int>((int64_t(to[0]) - from[0]) * f / int64_t(count) + (int64_t(from[0]) + from[2]) / 2);
  *y = static_cast<int>((int64_t(to[1]) - from[1]) * f / int64_t(count) + (int64_t(from[1]) + from[3]) / 2);
  return true;
}

// With flashes switched off, props from PROP_SHOWN_FIRST up to but not including PROP_SHOWN_END
// still show their effect.
bool PropEffectShown(bool showFlash, uint32_t prop) {
  return showFlash || (prop >= PROP_SHOWN_FIRST && prop < PROP_SHOWN_END);
}

uint64_t PropValueOf(double value) {
  // Outside the 64-bit range (and NaN) the conversion would be undefined.
  if (!(value > -9.2e18 && value < 9.2e18)) return 0;
  // Going through the signed type keeps negative values defined: 1.9 becomes 1, and -1.0 becomes
  // 64 set bits.
  return static_cast<uint64_t>(static_cast<int64_t>(value));
}

// ------------------------------------------------------------ the object

CItem::CItem(IClientFrame* frame, IItemPlatform* platform)
    : m_pFrame(frame),
      m_pPlatform(platform),
      m_bOwnPlatform(false),
      m_pService(nullptr),
      m_pView(nullptr),
      m_pSink(nullptr),
      m_nCurrentProp(0),
      m_pPlayer(nullptr),
      m_hCursor(nullptr),
      m_bComStarted(false) {
  ResetTargetEffects();
}

CItem::~CItem() {
  // The order matters: the COM objects, service and player alike, must be released before StopCom,
  // and the platform is used by both steps, so it is deleted last.
  ReleaseService(true);
  if (m_pPlayer) {
    m_pPlayer->Close(1);
    m_pPlayer->Release();
    m_pPlayer = nullptr;
  }
  if (m_bComStarted) m_pPlatform->StopCom();
  if (m_bOwnPlatform) delete m_pPlatform;
}

void CItem::GetBarPosition(int* x, int* y) {
  *x = s_nBarX;
  *y = s_nBarY;
}

void CItem::SetBarPosition(int x, int y) {
  s_nBarX = x;
  s_nBarY = y;
}

// Every service call whose result matters goes through here. A failure switches props off, after
// which m_pService and m_pView are null; code that goes on after a failed Check must test them
// again before the next call.
bool CItem::Check(HRESULT hr, const char* where) {
  if (SUCCEEDED(hr)) return true;
  g_LogFile.Log("【CItem::%s】the prop service failed (0x%08X): props are off", where, static_cast<unsigned>(hr));
  SwitchOff(where);
  return false;
}

void CItem::SwitchOff(const char* where) {
  // With nothing held there is nothing to undo, so a second failure in a row neither logs again
  // nor resets the model.
  if (!m_pService && !m_pView && !m_pSink) return;
  g_LogFile.Log("【CItem::SwitchOff】props off after %s", where ? where : "");
  // The animation player and the COM start are kept, since InitService reuses both when it is
  // called again.
  ReleaseService(false);
  m_model.Reset();
  m_nCurrentProp = 0;
  m_hCursor = nullptr;
}

void CItem::ReleaseService(bool tellUnadviseFailure) {
  // The sink goes first: it is detached from this object before it is unadvised, so an event fired
  // during the disconnect has no owner to reach. The failure box is meant for the destructor
  // alone; the other callers pass false.
  if (m_pSink) {
    m_pSink->Detach();
    if (!m_pSink->Unadvise() && tellUnadviseFailure) m_pPlatform->ShowBox("连接点释放失败");
    m_pSink->Release();
    m_pSink = nullptr;
  }
  if (m_pView) m_pView->Release();
  if (m_pService) m_pService->Release();
  m_pView = nullptr;
  m_pService = nullptr;
}

// ------------------------------------------------------------ starting the service

bool CItem::InitService() {
  // COM is started once per object, however often the service is restarted, so that the
  // destructor's single StopCom balances it.
  if (!m_bComStarted) {
    if (!m_pPlatform->StartCom()) {
      g_LogFile.Log("【CItem::InitService】COM did not start");
      return false;
    }
    m_bComStarted = true;
  }
  // Drops what an earlier start left behind, so calling this again replaces the service and does
  // not leak it.
  ReleaseService(false);
  IUnknown* unknown = nullptr;
  HRESULT hr = m_pPlatform->CreateService(&unknown);
  if (FAILED(hr) || !unknown) {
    g_LogFile.Log("【CItem::InitService】no prop service (0x%08X)", static_cast<unsigned>(hr));
    return false;
  }
  IPropService* service = nullptr;
  hr = unknown->QueryInterface(IID_IPropService, reinterpret_cast<void**>(&service));
  // The first reference is given back whether or not the query succeeded; from here on only the
  // IPropService reference counts.
  unknown->Release();
  if (FAILED(hr) || !service) {
    g_LogFile.Log("【CItem::InitService】the object is no prop service (0x%08X)", static_cast<unsigned>(hr));
    return false;
  }
  m_pService = service;
  m_pSink = new CItemEventSink(this);
  // A failed connection is shown to the player but does not stop the start: the service then runs
  // without sending events here.
  const int advised = m_pSink->Advise(m_pService);
  if (advised == 2) m_pPlatform->ShowBox("连接失败2");
  if (advised == 3) m_pPlatform->ShowBox("连接失败3");
  QueryView();
  // QueryView and InitializeService report no result. When one of them fails, Check has already
  // released the service, and the null pointer is the sign.
  if (!m_pService) return false;
  InitializeService();
  if (!m_pService) return false;
  // The player survives a restart of the service, so it is created only if there is none. Failing
  // to get one costs the flash pictures, not the props.
  if (!m_pPlayer) {
    IAnimPlayer* player = nullptr;
    if (SUCCEEDED(m_pPlatform->CreateAnimPlayer(&player)) && player) {
      m_pPlayer = player;
      if (FAILED(m_pPlayer->Initialize(1, 0))) g_LogFile.Log("【CItem::InitService】the animation player failed");
    }
  }
  return true;
}

void CItem::QueryView() {
  IPropView* view = nullptr;
  const HRESULT hr = m_pService->QueryInterface(IID_IPropView, reinterpret_cast<void**>(&view));
  // A service without this interface is accepted: m_pView stays null, DrawBar reports success and
  // HandListValues adds nothing. Any other failure switches props off.
  if (hr == E_NOINTERFACE) return;
  if (Check(hr, "QueryView")) m_pView = view;
}

void CItem::InitializeService() {
  const uint32_t version = PropVersionWord(g_dwFileVersionMS, g_dwFileVersionLS);
  BSTR product = m_pPlatform->AllocText(PRODUCT_NAME);
  const HRESULT hr =
      m_pService->Initialize(m_pFrame->GetGameId(GAME_ID_MODE), product, static_cast<LONG>(version));
  // The text is freed before the result is looked at, so both outcomes release it.
  m_pPlatform->FreeText(product);
  Check(hr, "InitializeService");
}

void CItem::ApplyLayout() {
  // Position, commit and refresh run in this order, and each return guards the next call: after a
  // failed Check the service pointer is null.
  if (!m_pService) return;
  if (!Check(m_pService->SetPosition(0, s_nBarX, s_nBarY, 0), "ApplyLayout")) return;
  if (!Check(m_pService->CommitLayout(), "ApplyLayout")) return;
  Check(m_pService->RefreshLayout(), "ApplyLayout");
}

bool CItem::CreateBar(int left, int top, int right, int bottom, bool lookOn) {
  // Having no service counts as success, because the table must work without props. The && chain
  // below stops at the first failure, when m_pService is already null. Move takes a width and a
  // height, hence the differences.
  if (!m_pService) return true;
  HWND frame = m_pPlatform->FrameWindow();
  return Check(m_pService->Create(frame, 0, 0, 0, 0, frame), "Create") &&
         Check(m_pService->Move(left, top, right - left, bottom - top), "Move") &&
         Check(m_pService->SetOption(PROP_SERVICE_OPTION), "SetOption") &&
         Check(m_pService->SetViewMode(lookOn ? PROP_VIEW_LOOK_ON : PROP_VIEW_PLAYING), "SetViewMode");
}

void CItem::GetService(IPropService** out) {
  *out = m_pService;
  // The caller receives a reference of its own and must release it; it gets null while props are
  // off. GetView follows the same rule.
  if (m_pService) m_pService->AddRef();
}

void CItem::GetView(IPropView** out) {
  *out = m_pView;
  if (m_pView) m_pView->AddRef();
}

bool CItem::DrawBar(HDC dc) {
  if (!m_pView) return true;
  return Check(m_pView->Draw(dc), "Draw");
}

// Returns false only if handling this message switched props off. Without a service the message is
// skipped and true is returned. Ids not listed here are passed on to the service as the raw block.
bool CItem::HandMessage(const CQMMessage& msg) {
  if (!m_pService) return true;
  switch (msg.Id()) {
    case GM_PROP_STATE: OnPropState(msg); break;
    case GM_PROP_USE_REPLY: OnUseSteps(msg); break;
    case GM_PROP_RESULT: OnPropResult(msg); break;
    case GM_PROP_LIST: HandListValues(msg); break;
    case GM_PROP_EFFECTS: RebuildEffects(msg); break;
    default: Check(m_pService->OnGameMessage(msg.Block()), "OnGameMessage"); break;
  }
  return m_pService != nullptr;
}

void CItem::HandListValues(const CQMMessage& msg) {
  PROP_LIST_MSG list;
  // A failed AddValue makes Check release the view, so the loop has to leave at once.
  if (!ReadGameMsg(msg, GAME_MAX_PLAYERS, &list) || !m_pView) return;
  for (size_t i = 0; i < list.nCount; ++i)
    if (!Check(m_pView->AddValue(static_cast<LONG>(list.anValue[i])), "AddValue")) return;
}

void CItem::RebuildEffects(const CQMMessage& msg) {
  PROP_EFFECTS_MSG effects;
  if (!ReadGameMsg(msg, GAME_MAX_PLAYERS, &effects)) return;
  // The message carries the full state, so the old lists are emptied before the new ones are
  // filled. They are indexed by screen seat, while the message counts table seats.
  ResetTargetEffects();
  for (int seat = 0; seat < 4; ++seat) {
    const int screen = m_pFrame->GetScreenSeat(seat);
    for (size_t i = 0; i < effects.anCount[seat]; ++i) AddTargetEffect(screen, effects.anProp[seat][i]);
  }
}

// ------------------------------------------------------------ events

HRESULT CItem::OnEventFiringObjectInvoke(DISPID id, DISPPARAMS* params) {
  switch (id) {
    case PROP_EVENT_ACTION: {
      long prop = 0, mode = 0, flag = 0, unused = 0, cursor = 0;
      double value = 0;
      // The fifth argument is read only to insist that it is there; its value is not used.
      if (!ArgLong(params, 0, &prop) || !ArgDouble(params, 1, &value) || !ArgLong(params, 2, &mode) ||
          !ArgLong(params, 3, &flag) || !ArgLong(params, 4, &unused) || !ArgLong(params, 5, &cursor)) {
        g_LogFile.Log("【CItem::OnEventFiringObjectInvoke】a prop action without its six arguments");
        return DISP_E_BADPARAMCOUNT;
      }
      // The cursor handle arrives as a 32-bit number. The cast through intptr_t sign-extends it,
      // which is how a Windows handle is widened in a 64-bit process.
      OnPropActionEvent(static_cast<uint32_t>(prop), value, static_cast<int>(mode), static_cast<uint8_t>(flag),
                        reinterpret_cast<HCURSOR>(static_cast<intptr_t>(cursor)));
      return S_OK;
    }
    case PROP_EVENT_SEND: {
      const VARIANT* v = EventArg(params, 0);
      if (!v || v->vt != PROP_SEND_ARG_TYPE) {
        g_LogFile.Log("【CItem::OnEventFiringObjectInvoke】a message to send without its pointer");
        return DISP_E_TYPEMISMATCH;
      }
      SendRawMessage(v->pbVal);
      return S_OK;
    }
    case PROP_EVENT_FLASH: {
      const CThemeData* theme = m_pFrame->GetThemeData();
      if (!theme) return S_OK;
      const ThemeRect& bar = theme->MainWnd.rcMagicBar;
      int left = bar.left, top = bar.top;
      m_pPlatform->ToScreen(&left, &top);
      // FLASH_FILE begins with a backslash, so it is appended to the directory directly. Only the
      // corner is converted to screen coordinates; width and height stay the same.
      PlayFlash(m_pPlatform->CurrentDirectory() + FLASH_FILE, left, top, bar.Width(), bar.Height());
      ResetPropStates();
      return S_OK;
    }
    case PROP_EVENT_TEXT: {
      // The text is the second argument; the first is not looked at.
      const VARIANT* v = EventArg(params, 1);
      if (!v || v->vt != VT_BSTR) {
        g_LogFile.Log("【CItem::OnEventFiringObjectInvoke】a text event without its text");
        return DISP_E_TYPEMISMATCH;
      }
      ShowServiceMessage(m_pPlatform->Narrow(v->bstrVal));
      return S_OK;
    }
    case PROP_EVENT_MOVE: {
      long dx = 0, dy = 0;
      if (!ArgLong(params, 0, &dx) || !ArgLong(params, 1, &dy)) {
        g_LogFile.Log("【CItem::OnEventFiringObjectInvoke】a move without its two arguments");
        return DISP_E_BADPARAMCOUNT;
      }
      OnMovePanelEvent(static_cast<int>(dx), static_cast<int>(dy));
      return S_OK;
    }
    case PROP_EVENT_NONE:
      return S_OK;
    default:
      g_LogFile.Log("Error Message in CItem::OnEventFiringObjectInvoke");
      return DISP_E_MEMBERNOTFOUND;
  }
}

void CItem::OnPropActionEvent(uint32_t prop, double value, int mode, uint8_t flag, HCURSOR cursor) {
  if (!m_pService) return;
  if (mode == 3) SetPropCursor(cursor);
  // The prop has to be stored before sending, because SendPropAction takes it from m_nCurrentProp.
  // It also stays there so that a cancelled use can be ended for the right prop.
  m_nCurrentProp = prop;
  SendPropAction(PropValueOf(value), flag);
}

PROP_MSG_BODY CItem::OwnHead(uint8_t seat, uint8_t seatOrFlag) const {
  const std::string user = Field20(m_pFrame->GetLaunchUserName());
  const std::string text = Field20(m_pFrame->GetLaunchText());
  return MakePropHead(0, 0, seat, seatOrFlag, user.c_str(), text.c_str(), 0);
}

void CItem::SendPropAction(uint64_t value, uint8_t flag) {
  PROP_MSG_BODY head = OwnHead(static_cast<uint8_t>(m_pFrame->GetLaunchChair() % 4), flag);
  head.nProp = m_nCurrentProp;
  // The 64-bit value travels as two halves: 0x100000005 becomes low 5 and high 1.
  head.nValueLow = static_cast<uint32_t>(value);
  head.nValueHigh = static_cast<uint32_t>(value >> 32);
  const CMsgWriter w = BuildPropAction(head);
  if (w.Ok()) m_pFrame->SendSocketMsg(w.Data());
}

void CItem::SendRawMessage(const uint8_t* msg) {
  // The pointer comes from another component unchecked: only a message
  // that exists and fits the send limit goes out.
  if (!msg) {
    g_LogFile.Log("【CItem::SendRawMessage】the prop service gave no message");
    return;
  }
  const uint64_t total = MsgTotal(msg);
  // A message of exactly MSG_MAX_SEND bytes still goes out.
  if (total > MSG_MAX_SEND) {
    g_LogFile.Log("【CItem::SendRawMessage】a message of %llu bytes from the prop service is not sent",
                  static_cast<unsigned long long>(total));
    return;
  }
  m_pFrame->SendSocketMsg(msg);
}

void CItem::PlayFlash(const std::string& path, int left, int top, int width, int height) {
  if (!m_pPlayer || path.empty()) return;
  BSTR text = m_pPlatform->AllocText(path.c_str());
  const HRESULT hr =
      m_pPlayer->PlayFile(text, left, top, width, height, m_pPlatform->FrameWindow(), m_pPlatform->IsWin9x() ? 5 : 1, 0, 0);
  m_pPlatform->FreeText(text);
  // Only logged, not passed to Check: the player is separate from the service, and props go on
  // working without the picture.
  if (FAILED(hr)) g_LogFile.Log("【CItem::PlayFlash】the animation player failed (0x%08X)", static_cast<unsigned>(hr));
}

void CItem::ShowServiceMessage(const std::string& text) { m_pPlatform->ShowAlert(text.c_str(), SERVICE_TEXT_SECONDS); }

void CItem::OnMovePanelEvent(int dx, int dy) {
  // Each axis is judged alone, and a step that would go below zero is dropped, not clamped. At x
  // 10 a dx of -15 leaves x at 10, while dy may still apply. The test adds in 64 bits so that it
  // cannot wrap.
  if (int64_t(s_nBarX) + dx >= 0) s_nBarX += dx;
  if (int64_t(s_nBarY) + dy >= 0) s_nBarY += dy;
  MovePanel();
}

void CItem::MovePanel() {
  if (m_pService) Check(m_pService->SetPosition(0, s_nBarX, s_nBarY, 0), "MovePanel");
}

// ------------------------------------------------------------ prop states and uses

void CItem::ResetPropStates() {
  for (uint32_t i = 0; i < PROP_COUNT && m_pService; ++i)
    if (!Check(m_pService->SetPropState(static_cast<LONG>(PROP_FIRST + i), 0), "ResetPropStates")) return;
}

void CItem::OnPropState(const CQMMessage& msg) {
  PROP_STATE_MSG s;
  if (!ReadGameMsg(msg, GAME_MAX_PLAYERS, &s)) return;
  // The service is tested in every round because an event fired from inside the call can itself
  // end in SwitchOff.
  for (size_t i = 0; i < s.nCount && m_pService; ++i)
    if (!Check(m_pService->SetPropState(static_cast<LONG>(s.anProp[i]), s.nState), "OnPropState")) return;
}

void CItem::SetPropState(uint32_t prop, int state) {
  if (m_pService) Check(m_pService->SetPropState(static_cast<LONG>(prop), state), "SetPropState");
}

void CItem::UseProp(uint32_t prop) {
  // The second call runs only if the first succeeded, since a failed EndUse has released the
  // service.
  if (!m_pService || !Check(m_pService->EndUse(static_cast<LONG>(prop), 1), "UseProp")) return;
  Check(m_pService->SetPropState(static_cast<LONG>(prop), 1), "UseProp");
}

void CItem::EndPropUse(uint32_t prop) {
  // Prop 0 stands for no prop in use, so a cancel with nothing started never reaches the service.
  if (prop != 0 && m_pService) Check(m_pService->EndUse(static_cast<LONG>(prop), 0), "EndPropUse");
}

void CItem::FinishPropUse(uint32_t prop, int flag) {
  // The flag is turned round for the service: non-zero ends the use with 0, zero ends it with 1.
  if (m_pService) Check(m_pService->EndUse(static_cast<LONG>(prop), flag ? 0 : 1), "FinishPropUse");
}

bool CItem::ApplyCursor() {
  // False tells the caller that no prop cursor is set and that nothing was changed.
  if (!m_hCursor) return false;
  m_pPlatform->SetCursor(m_hCursor);
  return true;
}

// ------------------------------------------------------------ the use steps

bool CItem::LoadUseSteps(const CQMMessage& msg) {
  // Steps of an earlier use are cleared before parsing, so a message that cannot be read does not
  // leave the old steps in place.
  m_model.ClearSteps();
  return m_model.Parse(msg);
}

void CItem::OnUseSteps(const CQMMessage& msg) {
  // Starts a use from the server's list of steps. Seats and hand tiles are then chosen by clicks
  // through OnTableClick, but a first step asking for a tile kind opens the picker right here. A
  // watcher may not choose, so for him the use stops and the tip goes away.
  if (!m_pService || !LoadUseSteps(msg)) return;
  m_model.Start();
  ShowPrompt();
  if (m_model.GetStepKind() != PROP_STEP_TILE_KIND) return;
  if (m_pFrame->IsLookOn()) {
    m_model.Stop();
    HideTip();
    return;
  }
  if (PickTileKind()) AdvanceStep();
}

void CItem::ShowPrompt() {
  const char* prompt = m_model.GetPrompt();
  // A step without a prompt must remove the tip of the step before it.
  if (prompt[0])
    m_pFrame->ShowTip(prompt, 0, -1, 0);
  else
    HideTip();
}

void CItem::HideTip() { m_pFrame->ShowTip(nullptr, 0, 0, 0); }

bool CItem::IsSelectingTarget() const {
  if (!m_model.IsActive()) return false;
  const int kind = m_model.GetStepKind();
  return (kind >= 1 && kind <= 5) || kind == PROP_STEP_TILE_KIND;
}

void CItem::OnTableClick(uint32_t /*flags*/, int x, int y) {
  bool selected = false;
  // Only these two kinds are answered by a click on the table. IsSelectingTarget is true for more
  // kinds, so a click may well arrive here and change nothing.
  switch (m_model.GetStepKind()) {
    case PROP_STEP_SEAT: selected = SelectSeat(x, y); break;
    case PROP_STEP_HAND_TILES: selected = SelectHandTile(x, y); break;
    default: break;
  }
  if (selected) AdvanceStep();
}

void CItem::OnTableRClick(uint32_t /*flags*/, int /*x*/, int /*y*/) { CancelUse(); }

bool CItem::SelectSeat(int x, int y) {
  if (!m_model.IsActive()) return false;
  const CThemeData* theme = m_pFrame->GetThemeData();
  for (int seat = 0; seat < 4 && theme; ++seat) {
    const int screen = m_pFrame->GetScreenSeat(seat);
    if (!IsSeat(screen)) continue;
    const ThemeRect& r = theme->MainWnd.rcAvatar[screen];
    // All four edges count as inside the avatar.
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
    m_pFrame->ClearSeatHighlight(seat, 1);
    // The area is found by screen seat, but the table seat is stored as the selection.
    return m_model.AddSelection(seat);
  }
  return false;
}

// A click toggles a tile: a chosen one is released and unmarked, another one is added while the
// step has room. True is returned only for an addition, so releasing a tile never advances the
// step. Once the step's count is reached, further tiles are ignored until one is released.
bool CItem::SelectHandTile(int x, int y) {
  if (m_pFrame->IsLookOn() || !m_model.IsActive()) return false;
  CMahJongClient* game = m_pFrame->GetGame();
  CMahJongClientPlayer* own = game ? game->Seat(game->GetOwnSeat()) : nullptr;
  CMahJongClientTile* tile = own ? own->HitTestHand(x, y) : nullptr;
  if (!tile) return false;
  const uint32_t code = tile->m_nCode;
  bool added = false;
  if (m_model.HasSelection(static_cast<int32_t>(code))) {
    m_model.RemoveSelection(static_cast<int32_t>(code));
    own->MarkTileByCode(code, 0);
    m_pPlatform->ConfirmTile(code, false, m_model.GetSelectionCount() > 0);
  } else if (m_model.GetSelectionCount() < m_model.GetStepCount()) {
    added = m_model.AddSelection(static_cast<int32_t>(code));
    if (added) {
      own->MarkTileByCode(code, 1);
      m_pPlatform->ConfirmTile(code, true, m_model.GetSelectionCount() > 0);
    }
  }
  m_pFrame->InvalidateLayers(LAYERS_TILES);
  return added;
}

bool CItem::PickTileKind() {
  const CThemeData* theme = m_pFrame->GetThemeData();
  ThemeRect r = theme ? theme->Item.rcItemSelStone : ThemeRect{0, 0, 0, 0};
  // Both corners are converted, because the picker is placed by a screen rectangle and not by a
  // corner and a size.
  m_pPlatform->ToScreen(&r.left, &r.top);
  m_pPlatform->ToScreen(&r.right, &r.bottom);
  const uint32_t code = m_pPlatform->PickTileKind(r.left, r.top, r.right, r.bottom);
  if (code != 0) return m_model.AddSelection(static_cast<int32_t>(code));
  // Code 0 means the picker gave no tile. The whole use is given up, the service is told through
  // EndPropUse, and false keeps the caller from advancing.
  m_model.Stop();
  HideTip();
  SetPropCursor(nullptr);
  EndPropUse(m_nCurrentProp);
  return false;
}

bool CItem::AdvanceStep() {
  // The model decides whether the step is complete; if it refuses, the prompt and the step stay as
  // they are and more clicks are awaited.
  if (!m_model.NextStep()) return false;
  if (m_model.IsLastStepDone()) {
    // Without auto-send the finished selection stays in the model until CommitUse sends it or
    // CancelUse drops it.
    if (m_model.GetAutoSend()) {
      SendUseRequest();
      HideTip();
      SetPropCursor(nullptr);
    }
    return true;
  }
  ShowPrompt();
  // A later step that asks for a tile kind opens the picker too: clicks
  // on the table cannot answer it.
  if (m_model.GetStepKind() == PROP_STEP_TILE_KIND && !m_pFrame->IsLookOn() && PickTileKind()) AdvanceStep();
  return true;
}

void CItem::SendUseRequest() {
  const uint8_t chair = static_cast<uint8_t>(m_pFrame->GetLaunchChair());
  // BuildMessage takes the selections from the model, so this must run before the model is reset.
  // The chair is passed twice and, unlike in SendPropAction, is not reduced modulo 4.
  const CMsgWriter w = m_model.BuildMessage(OwnHead(chair, chair));
  if (w.Ok()) m_pFrame->SendSocketMsg(w.Data());
}

void CItem::CommitUse() {
  // Sending comes first, as Reset discards the selections the message is built from.
  SendUseRequest();
  m_model.Reset();
  HideTip();
  SetPropCursor(nullptr);
  m_nCurrentProp = 0;
}

void CItem::CancelUse() {
  m_model.Reset();
  HideTip();
  SetPropCursor(nullptr);
  // m_nCurrentProp is cleared only after this call, which needs it to name the prop being ended.
  EndPropUse(m_nCurrentProp);
  m_nCurrentProp = 0;
}

// ------------------------------------------------------------ results and effects

void CItem::OnPropResult(const CQMMessage& msg) {
  if (!m_pService) return;
  PROP_RESULT_MSG r;
  if (!ReadGameMsg(msg, GAME_MAX_PLAYERS, &r)) return;
  const bool own = GbkCompareNoCase(r.szUserId, Field20(m_pFrame->GetLaunchUserName()).c_str()) == 0;
  // Results 1 and 2 are refusals and concern the user alone: his use is ended and the reasons are
  // shown. Result 0 is a success seen by the whole table; other values are ignored.
  if (r.nResult == 1 || r.nResult == 2) {
    if (own) {
      EndPropUse(r.nProp);
      ShowUseFailure(r.nReasons);
    }
    return;
  }
  if (r.nResult != 0) return;
  if (own && r.nProp != PROP_REDRAW) UseProp(r.nProp);
  // Tested after the user's own use is settled, so a bad seat costs the effect but does not leave
  // the prop in use.
  if (!IsSeat(r.nIconSeat)) {
    QMLogBadBody("CItem::OnPropResult", msg, "the user's seat lies off the table");
    return;
  }
  const SETTINGS_RECORD* settings = m_pFrame->GetOptions();
  // UseProp may have switched props off, hence the second test of the service. Missing settings
  // count as flashes shown. The effect list below is updated even if nothing is played.
  if (m_pService && PropEffectShown(!settings || settings->ShowFlash, r.nProp))
    PlayUseEffect(r.nIconSeat, r.nEffectSeat, r.nProp, r.nSuppress, r.nEffectCount, r.anValue[0], r.anValue[1]);
  AddTargetEffect(m_pFrame->GetScreenSeat(r.nIconSeat), r.nProp);
}

void CItem::ShowUseFailure(uint32_t reasons) {
  const std::string text = PropRefusalText(reasons, [this](int id) { return m_pFrame->LoadText(id); });
  if (!text.empty()) m_pPlatform->ShowAlert(text.c_str(), REFUSAL_SECONDS);
}

void CItem::PlayUseEffect(int userSeat, int targetSeat, uint32_t prop, int noEffect, int effectCount, int32_t value1,
                          int32_t value2) {
  // The caller must have checked that m_pService is set; it is used below without a test.
  if (effectCount < 1 || noEffect == 1) return;
  if (!IsSeat(targetSeat)) {
    g_LogFile.Log("【CItem::PlayUseEffect】target seat %d lies off the table", targetSeat);
    return;
  }
  const int screen = m_pFrame->GetScreenSeat(targetSeat);
  const CThemeData* theme = m_pFrame->GetThemeData();
  if (!IsSeat(screen) || !theme) return;
  const ThemePoint& at = theme->Item.ptItemFlash[screen];
  // A negative theme point means that no effect is shown at this seat.
  if (at.x < 0 || at.y < 0) return;
  int x = at.x, y = at.y;
  m_pPlatform->ToScreen(&x, &y);
  char text[PROP_TEXT_SIZE] = {};
  if (!Check(m_pService->GetPropText(PROP_TEXT_KIND, static_cast<LONG>(prop), text, sizeof text), "GetPropText"))
    return;
  // The service fills the buffer, so the last byte is forced to zero before the text is read. An
  // empty text ends here, without ball or effect.
  text[sizeof text - 1] = '\0';
  if (!text[0]) return;
  if (userSeat != targetSeat) AddFlyAnimation(userSeat, targetSeat);
  LONG out = 0;
  Check(m_pService->PlayEffect(static_cast<LONG>(prop), m_pPlatform->FrameWindow(), x, y, value1, value2, &out),
        "PlayEffect");
}

void CItem::AddTargetEffect(int screenSeat, uint32_t prop) {
  // Only two props leave a lasting mark on a seat. Repeats are stored as separate entries, and
  // whatever exceeds PROP_MAX_EFFECTS is dropped.
  if (!IsSeat(screenSeat) || (prop != PROP_EFFECT_A && prop != PROP_EFFECT_B)) return;
  int32_t& n = m_anEffectCount[screenSeat];
  if (n >= PROP_MAX_EFFECTS) return;
  m_aSeatEffect[screenSeat][n++] = prop;
}

int CItem::GetTargetEffectCount(int screenSeat) const { return IsSeat(screenSeat) ? m_anEffectCount[screenSeat] : 0; }

int CItem::GetTargetEffect(int screenSeat, int index) const {
  // -1 answers a bad seat or index; it is also what the filler 0xFFFFFFFF of ResetTargetEffects
  // becomes as an int.
  if (!IsSeat(screenSeat) || index < 0 || index >= m_anEffectCount[screenSeat]) return -1;
  return static_cast<int>(m_aSeatEffect[screenSeat][index]);
}

void CItem::ResetTargetEffects() {
  for (auto& seat : m_aSeatEffect)
    for (uint32_t& e : seat) e = 0xFFFFFFFFu;
  for (int32_t& n : m_anEffectCount) n = 0;
}

// ------------------------------------------------------------ the light ball

void CItem::AddFlyAnimation(int fromSeat, int toSeat) {
  const int from = m_pFrame->GetScreenSeat(fromSeat), to = m_pFrame->GetScreenSeat(toSeat);
  if (!IsSeat(from) || !IsSeat(to)) return;
  const CThemeData* theme = m_pFrame->GetThemeData();
  if (!theme) return;
  const ThemeTiming& t = theme->m_aTiming[THEME_TIMING_LIGHTBALL];
  ANIM_RECORD rec = {};
  rec.nLayer = LIGHT_BALL_LAYER;
  rec.nInterval = t.interval;
  rec.nFrameCount = t.count;
  rec.nMode = ANIM_MODE_ONCE;
  rec.nKind = ANIM_KIND_PROP_FLIGHT;
  // Both screen seats share one number, which DrawAnim takes apart again: from 2 to 1 is 0x20001.
  rec.nParam = (uint32_t(from) << 16) + uint32_t(to);
  rec.dwEventMask = ANIM_EVENT_END;
  rec.pSink = this;
  // Id 0 means that the animation was not added, so there is nothing to start.
  const int id = m_pFrame->AddAnimation(&rec);
  if (id) m_pFrame->StartAnimation(id);
}

int CItem::OnAnimEvent(uint32_t /*event*/, ANIM_RECORD* /*record*/) { return 0; }

int CItem::DrawAnim(HDC dc, ANIM_RECORD* record) {
  if (!record || record->nKind != ANIM_KIND_PROP_FLIGHT) return 0;
  // The seats are checked again after unpacking, since they index the avatar rectangles.
  const int from = static_cast<int>(record->nParam >> 16), to = static_cast<int>(record->nParam & 0xF);
  if (!IsSeat(from) || !IsSeat(to)) return 0;
  const int frames = m_pPlatform->LightBallFrames();
  if (frames <= 0) return 0;
  const CThemeData* theme = m_pFrame->GetThemeData();
  if (!theme) return 0;
  const ThemeRect* avatar = theme->MainWnd.rcAvatar;
  const int32_t a[4] = {avatar[from].left, avatar[from].top, avatar[from].right, avatar[from].bottom};
  const int32_t b[4] = {avatar[to].left, avatar[to].top, avatar[to].right, avatar[to].bottom};
  int x = 0, y = 0;
  if (!LightBallPoint(a, b, record->nFrame, record->nFrameCount, &x, &y)) return 0;
  const uint32_t f = record->nFrame > 0 ? record->nFrame - 1 : 0;
  // The pictures repeat if the flight has more frames than the ball: with 8 pictures, frame 10
  // shows picture 9 % 8 = 1. Frame 0 is treated as frame 1, as in LightBallPoint.
  m_pPlatform->DrawLightBall(dc, static_cast<int>(f % uint32_t(frames)), x, y);
  return 1;
}

// ------------------------------------------------------------ the event sink

CItemEventSink::CItemEventSink(CItem* owner) : m_nRef(1), m_pOwner(owner), m_pPoint(nullptr), m_dwCookie(0) {}

CItemEventSink::~CItemEventSink() {}

HRESULT STDMETHODCALLTYPE CItemEventSink::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // The event interface is a dispatch interface, so the IDispatch pointer serves for all three
  // ids.
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDispatch) || IsEqualGUID(riid, DIID_PROP_EVENTS)) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CItemEventSink::AddRef() { return static_cast<ULONG>(++m_nRef); }

ULONG STDMETHODCALLTYPE CItemEventSink::Release() {
  // The count is kept in a local, because no member may be read after delete this.
  const long n = --m_nRef;
  if (n == 0) {
    Unadvise();
    delete this;
  }
  return static_cast<ULONG>(n);
}

HRESULT STDMETHODCALLTYPE CItemEventSink::GetTypeInfoCount(UINT*) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CItemEventSink::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE CItemEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE CItemEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*,
                                                 EXCEPINFO*, UINT*) {
  // Without an owner the event is accepted and dropped, so a sink that the service still holds
  // does no harm after its CItem is gone.
  return m_pOwner ? m_pOwner->OnEventFiringObjectInvoke(id, params) : S_OK;
}

// Connects the sink to the service's event source. It returns 0 on success, 2 if the service
// offers no connection points and 3 if the event point is missing or refuses; InitService picks
// its message box by these codes.
int CItemEventSink::Advise(IUnknown* service) {
  IUnknown* self = nullptr;
  QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self));
  IConnectionPointContainer* container = nullptr;
  if (FAILED(service->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
      !container) {
    if (self) self->Release();
    return 2;
  }
  IConnectionPoint* point = nullptr;
  HRESULT hr = container->FindConnectionPoint(DIID_PROP_EVENTS, &point);
  container->Release();
  if (SUCCEEDED(hr) && point) {
    DWORD cookie = 0;
    hr = point->Advise(self, &cookie);
    if (SUCCEEDED(hr)) {
      // The reference to the point is kept for Unadvise, which needs it together with the cookie;
      // if advising fails it is released at once.
      m_pPoint = point;
      m_dwCookie = cookie;
    } else {
      point->Release();
    }
  } else {
    hr = FAILED(hr) ? hr : E_FAIL;
  }
  if (self) self->Release();
  return SUCCEEDED(hr) ? 0 : 3;
}

bool CItemEventSink::Unadvise() {
  if (!m_pPoint) return true;
  IConnectionPoint* point = m_pPoint;
  // Cleared before the call, so that a nested or repeated Unadvise finds nothing to do and returns
  // true.
  m_pPoint = nullptr;
  // The point holds a reference to the sink while advised; keep this
  // object alive through the call.
  ++m_nRef;
  const HRESULT hr = point->Unadvise(m_dwCookie);
  point->Release();
  // Lowered directly and not through Release, which would run delete a second time when this is
  // called from Release itself.
  --m_nRef;
  return SUCCEEDED(hr);
}
