// The props object: the client's side of the platform's prop service. It
// starts the service when the server enables props, listens to its events,
// turns a prop use into the step dialogue with the game server (the seats,
// own tiles or tile kinds the user picks), sends the use messages, shows
// refusals, records prop effects per seat and flies the light ball from
// the user's seat to the target's.
//
// Every call into the service or its view is checked: the first failure is
// logged and switches props off (the event sink unadvised, view and
// service released); the props object then returns quietly and the game
// goes on. What only the system can do (COM activation, boxes, the cursor,
// the tile picker, drawing) goes through IItemPlatform, so that the logic
// runs natively against plain implementations of the service's interfaces.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "client/AnimRecord.h"
#include "gamewnd/props/ItemUseModel.h"
#include "gamewnd/props/PropTypes.h"
#include "gamewnd/props/PropUse.h"

class IClientFrame;
class CQMMessage;
class CItem;

// The system's side of the props object.
class IItemPlatform {
 public:
  virtual ~IItemPlatform() {}
  // CoInitialize / CoUninitialize.
  virtual bool StartCom() = 0;
  virtual void StopCom() = 0;
  // The prop service object, created for IUnknown (all contexts) and run.
  virtual HRESULT CreateService(IUnknown** out) = 0;
  // The animation player, in process; null when it cannot be made.
  virtual HRESULT CreateAnimPlayer(IAnimPlayer** out) = 0;
  // A message box with an empty title.
  virtual void ShowBox(const char* text) = 0;
  // A warning box that closes by itself after seconds.
  virtual void ShowAlert(const char* text, int seconds) = 0;
  virtual void SetCursor(HCURSOR cursor) = 0;
  // The frame window, and its client coordinates to the screen's.
  virtual HWND FrameWindow() = 0;
  virtual void ToScreen(int* x, int* y) = 0;
  virtual std::string CurrentDirectory() = 0;
  // Texts between the service's wide strings and the program's code page.
  virtual std::string Narrow(const OLECHAR* text) = 0;
  virtual BSTR AllocText(const char* text) = 0;
  virtual void FreeText(BSTR text) = 0;
  // The system is of the 95 family (the player's mode 5, else 1).
  virtual bool IsWin9x() = 0;
  // The modal tile picker over a screen rectangle: the picked code, 0 when
  // cancelled.
  virtual uint32_t PickTileKind(int left, int top, int right, int bottom) = 0;
  // The confirmation window: a tile picked (added) or put back, and its OK
  // enabled while the step holds a selection.
  virtual void ConfirmTile(uint32_t code, bool added, bool okEnabled) = 0;
  // The light ball: its picture's frame count, and one frame drawn (render
  // thread, sprite list's lock held).
  virtual int LightBallFrames() = 0;
  virtual void DrawLightBall(HDC dc, int frame, int x, int y) = 0;
};

// The service's event sink: a hand-made PROP_EVENTS dispatch interface.
class CItemEventSink : public IDispatch {
 public:
  explicit CItemEventSink(CItem* owner);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) override;
  // Connects to the service's PROP_EVENTS point; 0 on success, else 2
  // (no container) or 3 (advising failed).
  int Advise(IUnknown* service);
  // Disconnects; false when the point refused.
  bool Unadvise();
  // The owner is gone: later events do nothing.
  void Detach() { m_pOwner = nullptr; }
  bool IsAdvised() const { return m_pPoint != nullptr; }

 private:
  virtual ~CItemEventSink();
  std::atomic<long> m_nRef;
  CItem* m_pOwner;
  IConnectionPoint* m_pPoint;
  DWORD m_dwCookie;
};

class CItem : public IAnimationSink, public IPropUse {
 public:
  CItem(IClientFrame* frame, IItemPlatform* platform);
  // On Windows: the system's platform of the props object.
  explicit CItem(IClientFrame* frame);
  ~CItem() override;
  CItem(const CItem&) = delete;
  CItem& operator=(const CItem&) = delete;

  // ---- the service
  // Starts (or starts again) the prop service; true when it runs.
  bool InitService();
  void ApplyLayout();
  // The interface with a reference added (the caller releases it), or null.
  void GetService(IPropService** out);
  void GetView(IPropView** out);
  bool HasService() const { return m_pService != nullptr; }
  // A result of a call into the service or its view: true on success; a
  // failure is logged and switches props off.
  bool Check(HRESULT hr, const char* where);
  // Switches props off (logged with where): sink unadvised, view and
  // service released. Also the frame's answer to a failure it caught.
  void SwitchOff(const char* where);
  // The prop bar's creation after InitService and ApplyLayout: create,
  // move to rect, option 5, the view mode. False when the service failed.
  bool CreateBar(int left, int top, int right, int bottom, bool lookOn);
  // The bar's painting and the frame's prop messages: GM_PROP_STATE,
  // GM_PROP_USE_REPLY, GM_PROP_RESULT, GM_PROP_LIST, GM_PROP_EFFECTS go to
  // their operations, any other id to the service. False when the service
  // failed.
  bool DrawBar(HDC dc);
  bool HandMessage(const CQMMessage& msg);

  // ---- the service's events
  HRESULT OnEventFiringObjectInvoke(DISPID id, DISPPARAMS* params);

  // ---- the frame's calls
  void ResetPropStates();
  void OnPropState(const CQMMessage& msg);
  void OnUseSteps(const CQMMessage& msg);
  void SetAutoSend(int on) { m_model.SetAutoSend(on); }
  void OnPropResult(const CQMMessage& msg);
  void AddTargetEffect(int screenSeat, uint32_t prop);
  int GetTargetEffectCount(int screenSeat) const;
  int GetTargetEffect(int screenSeat, int index) const;
  void ResetTargetEffects();
  bool IsSelectingTarget() const;
  bool ApplyCursor();
  void UseProp(uint32_t prop);
  void SetPropState(uint32_t prop, int state);
  void EndPropUse(uint32_t prop) override;
  void FinishPropUse(uint32_t prop, int flag) override;
  void OnTableClick(uint32_t flags, int x, int y);
  void OnTableRClick(uint32_t flags, int x, int y);
  // The confirmation window's OK and cancel.
  void CommitUse() override;
  void CancelUse() override;
  uint32_t GetCurrentProp() override { return m_nCurrentProp; }
  void SetCurrentProp(uint32_t prop) { m_nCurrentProp = prop; }
  const CItemUseModel& GetUseModel() const { return m_model; }
  HCURSOR GetPropCursor() const { return m_hCursor; }

  // ---- IAnimationSink: the light ball (kind 74)
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override;
  int DrawAnim(HDC dc, ANIM_RECORD* record) override;

  // The prop bar's position, kept for the whole process.
  static void GetBarPosition(int* x, int* y);
  static void SetBarPosition(int x, int y);

 private:
  void QueryView();
  void InitializeService();
  // Sink unadvised, view and service released; a box when the sink could
  // not be unadvised and tellUnadviseFailure.
  void ReleaseService(bool tellUnadviseFailure);
  void OnPropActionEvent(uint32_t prop, double value, int mode, uint8_t flag, HCURSOR cursor);
  void SendPropAction(uint64_t value, uint8_t flag);
  void SendRawMessage(const uint8_t* msg);
  void PlayFlash(const std::string& path, int left, int top, int width, int height);
  void ShowServiceMessage(const std::string& text);
  void OnMovePanelEvent(int dx, int dy);
  void MovePanel();
  bool LoadUseSteps(const CQMMessage& msg);
  void ShowPrompt();
  void HideTip();
  bool SelectSeat(int x, int y);
  bool SelectHandTile(int x, int y);
  bool PickTileKind();
  bool AdvanceStep();
  void SendUseRequest();
  void ShowUseFailure(uint32_t reasons);
  void PlayUseEffect(int userSeat, int targetSeat, uint32_t prop, int noEffect, int effectCount, int32_t value1,
                     int32_t value2);
  void AddFlyAnimation(int fromSeat, int toSeat);
  void SetPropCursor(HCURSOR cursor) { m_hCursor = cursor; }
  void HandListValues(const CQMMessage& msg);
  void RebuildEffects(const CQMMessage& msg);
  // The own seat's 20-byte texts as the props messages carry them.
  PROP_MSG_BODY OwnHead(uint8_t seat, uint8_t seatOrFlag) const;

  IClientFrame* m_pFrame;
  IItemPlatform* m_pPlatform;
  bool m_bOwnPlatform;
  IPropService* m_pService;
  IPropView* m_pView;
  CItemEventSink* m_pSink;
  uint32_t m_nCurrentProp;
  IAnimPlayer* m_pPlayer;
  HCURSOR m_hCursor;
  CItemUseModel m_model;
  uint32_t m_aSeatEffect[4][PROP_MAX_EFFECTS];
  int32_t m_anEffectCount[4];
  bool m_bComStarted;

  static int s_nBarX, s_nBarY;
};

// ---- the portable arithmetic of the props object

// ((ms << 8) | ls) << 16 in 32 bits: the version word the service is given.
uint32_t PropVersionWord(uint32_t fileVersionMS, uint32_t fileVersionLS);
// The refusal text: the header and one line per reason bit (2, 4, 8, 32,
// 64, 1 in that order); empty for no reason or for 16 alone. text(id)
// gives a resource string.
template <class TextOf>
std::string PropRefusalText(uint32_t reasons, TextOf text) {
  if (reasons == 0 || reasons == 16) return std::string();
  static const struct {
    uint32_t bit;
    int id;
  } kLines[] = {{2, 13257}, {4, 13258}, {8, 13259}, {32, 13260}, {64, 13261}, {1, 13256}};
  std::string out = text(13262);
  for (const auto& l : kLines)
    if (reasons & l.bit) out += text(l.id);
  return out;
}
// Where the light ball stands at frame `frame` (1-based) of `count` on the
// way between two avatar rectangles; false when there is nothing to draw.
bool LightBallPoint(const int32_t from[4], const int32_t to[4], uint32_t frame, uint32_t count, int* x, int* y);
// The effect is played: ShowFlash on, or a prop from 60000 up to 69999.
bool PropEffectShown(bool showFlash, uint32_t prop);
// A service's double converted to the 64-bit value the messages carry
// (0 for a value no 64-bit integer holds).
uint64_t PropValueOf(double value);
