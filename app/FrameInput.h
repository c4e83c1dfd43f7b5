// The table's input and the user's decisions: the mouse-route table that
// the game state switches between hand selection and meld choice, the
// lifted own tile, the offered meld-choice panels, the closing step of
// every decision, the automatic answers, the buttons' requests and the
// hint panel of the hovered tile. Portable: the table window reaches it
// through IClientFrame and the few window matters of IFrameInputHost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "client/MeldChoice.h"

class IClientFrame;
class CMahJongClient;
class CMahJongClientPlayer;
class CMahJongClientTile;
class CMahJongPlayer;
class CMahJongTile;
struct MELD_INFO;
struct SETTINGS_RECORD;

// Mouse events by bit, the route table's slot order.
enum : uint32_t {
  MOUSE_MOVE = 1,
  MOUSE_LBUTTON_DOWN = 2,
  MOUSE_LBUTTON_UP = 4,
  MOUSE_LBUTTON_DBLCLK = 8,
  MOUSE_RBUTTON_DOWN = 16,
  MOUSE_RBUTTON_UP = 32,
  MOUSE_RBUTTON_DBLCLK = 64,
  MOUSE_ALL = 0xFF,
  MOUSE_SLOTS = 7,
  // The slots the game state fills.
  MOUSE_HAND_EVENTS = MOUSE_MOVE | MOUSE_LBUTTON_DOWN,
};

enum {
  NO_CHOICE = 255,
  FRAME_CHOICES = 5,
  // Skin buttons the decisions use (command 169 + index).
  INPUT_BTN_READY = 0,
  INPUT_BTN_PASS = 1,
  INPUT_BTN_WIN = 2,
  INPUT_BTN_KONG = 10,
  INPUT_BTN_EXTRA_TIME = 12,
  INPUT_BTN_AUTOPLAY = 14,
  // Strings of the resource module.
  IDS_NO_AUTOPLAY_RIGHT = 13210,
  // The chat sink's events.
  CHAT_EVENT_TEXT = 1,
  CHAT_EVENT_SEND = 2,
  // Operation flags the input reads.
  INPUT_OP_OWN_TURN = 0x20,
  INPUT_OP_SPECIAL = 0x80,
};

// Seven handler slots, one per event bit; an event goes to the slot of its
// lowest set bit.
template <class T>
class CMouseRoutes {
 public:
  typedef void (T::*Handler)(uint32_t event, uint32_t flags, int x, int y);
  CMouseRoutes() { Set(nullptr, MOUSE_ALL); }
  // Stores the handler in every slot whose bit is set (bits 0 to 6); none
  // with 0xFF empties the table.
  void Set(Handler handler, uint32_t mask) {
    for (uint32_t i = 0; i < MOUSE_SLOTS; ++i)
      if (mask & (1u << i)) m_aSlot[i] = handler;
  }
  Handler Get(int slot) const { return slot >= 0 && slot < int(MOUSE_SLOTS) ? m_aSlot[slot] : nullptr; }
  // The slot of the lowest set bit among the seven; -1 for none.
  static int SlotOf(uint32_t event) {
    for (uint32_t i = 0; i < MOUSE_SLOTS; ++i)
      if (event & (1u << i)) return int(i);
    return -1;
  }
  // Calls the slot's handler with the event value; false when it is empty.
  bool Dispatch(T* owner, uint32_t event, uint32_t flags, int x, int y) const {
    const Handler h = Get(SlotOf(event));
    if (!h || !owner) return false;
    (owner->*h)(event, flags, x, y);
    return true;
  }

 private:
  Handler m_aSlot[MOUSE_SLOTS];
};

// What the input needs of the table window beyond IClientFrame.
class IFrameInputHost {
 public:
  // The foreground window belongs to this process.
  virtual bool IsMainWindowForeground() = 0;
  // The skin button's window exists, is visible and enabled.
  virtual bool IsButtonShown(int index) = 0;
  virtual void HideButtonWindow(int index) = 0;
  // Moves the button to the theme's main-button rectangle of number place.
  virtual void MoveButtonTo(int index, int place) = 0;
  // The prop windows of the table exist (yes/no and draw choice), a prop
  // use is choosing its target, and either window is visible.
  virtual bool PropWindowsReady() = 0;
  virtual bool PropChoosingTarget() = 0;
  virtual bool PropWindowVisible() = 0;
  // Cancels the draw choice and declines the yes/no question, each when it
  // is visible.
  virtual void CancelPropWindows() = 0;
  // Bit 0 of the game socket's auto-play right.
  virtual bool HasAutoPlayRight() = 0;
  // A chat text in the balloon of a screen seat.
  virtual void ShowSeatBalloon(int screenSeat, const char* text) = 0;

 protected:
  ~IFrameInputHost() {}
};

// The hint panel of the hovered own tile: what discarding it would wait for.
struct TILE_HINT {
  static constexpr int MAX_WAITS = 34;
  int nWaits;  // 0: no panel
  uint32_t anCode[MAX_WAITS];
  int anLeft[MAX_WAITS];  // tiles of that kind not yet seen
  int anFan[MAX_WAITS];   // fan total of that win
  int nTileX, nTileY;     // the hovered tile's place
};

// A watcher's hand buttons (0 to 10) stay as they are when shown or hidden.
inline bool ButtonFollowsShow(int index, bool lookOn) { return !(lookOn && index >= 0 && index <= INPUT_BTN_KONG); }

// A chat line's mark-up: size and the colour's red, green and blue bytes
// (colour 0x00BBGGRR), then the text.
std::string FormatChatLine(const char* text, uint32_t colour, int size);

// A chat-text record of the chat sink: {u32 speaker's seat, u32 flags,
// text from the ninth byte}; false when it is shorter than its head. The
// text ends at its NUL or at the record's end.
struct CHAT_TEXT_RECORD {
  uint32_t nSeat;
  uint32_t nFlags;  // bit 0: shown in the seat's balloon
  std::string text;
};
bool ReadChatText(const void* data, size_t size, CHAT_TEXT_RECORD* record);

class CFrameInput {
 public:
  typedef CMouseRoutes<CFrameInput>::Handler Handler;

  CFrameInput(IClientFrame* frame, IFrameInputHost* host);
  ~CFrameInput();
  CFrameInput(const CFrameInput&) = delete;
  CFrameInput& operator=(const CFrameInput&) = delete;

  // ---- the route table
  void SetMouseHandler(Handler handler, uint32_t mask) { m_routes.Set(handler, mask); }
  void InstallHandHandler() { SetMouseHandler(&CFrameInput::OnHandMouse, MOUSE_HAND_EVENTS); }
  // The own hand laid out once the hand-start effect ends: the user picks
  // tiles from here on, unless an offer that came meanwhile has its panels
  // up (they keep the pointer until it is answered).
  void OnHandLaidOut() {
    if (m_nChoices == 0) InstallHandHandler();
  }
  void ClearMouseHandlers() { SetMouseHandler(nullptr, MOUSE_ALL); }
  bool DispatchMouse(uint32_t event, uint32_t flags, int x, int y) { return m_routes.Dispatch(this, event, flags, x, y); }
  const CMouseRoutes<CFrameInput>& Routes() const { return m_routes; }

  // ---- the two handlers
  void OnHandMouse(uint32_t event, uint32_t flags, int x, int y);
  void OnChoiceMouse(uint32_t event, uint32_t flags, int x, int y);

  // ---- decisions
  void RequestDiscard(CMahJongTile* tile);
  void ShowActionChoices(const MELD_INFO* choices, int n);
  void OnActionChoiceClick(int index);
  int SubmitAction(const void* msg);
  void ResetActionPanel();
  void OnKongButton();
  void OnPass();
  void OnWinButton();
  void AutoConfirm();
  void DoTimeoutAction();

  // ---- the user's other requests
  void OnReady();
  void OnExtraTimeRequest();
  void OnAutoPlay();
  // A chat-sink event: 1 a chat text for a seat (data, size), 2 a whole
  // game message to send.
  void OnChatEvent(uint32_t event, const void* data, size_t size);

  // ---- state the window and the tests read
  // The lifted own tile forgotten (its hand was reset).
  void ClearHoveredTile();
  CMahJongClientTile* HoveredTile() const { return m_pHoverTile; }
  int ChoiceCount() const { return m_nChoices; }
  int HoveredChoice() const { return m_nHoverChoice; }
  // Panel i (made for the current game object on first use), or null.
  CMeldChoice* Choice(int i);
  // The panels whose tiles belong to the game object are dropped before it.
  void ReleaseChoices();
  // Draws the active panels (render thread, sprite list's lock held).
  void PaintChoices(HDC dc);
  // The hovered tile's hint, copied under the sprite list's lock.
  TILE_HINT GetTileHint();
  // The hint of discarding `tile` from the call check's waits.
  TILE_HINT BuildTileHint(const CMahJongClientTile* tile);

  // A prop choosing a seat: the pointer entering a seat's avatar lights it,
  // leaving it restores it; the first seat whose state changes is taken.
  // True when one changed (the table is then redrawn).
  bool TrackTargetSeat(int x, int y);
  // The right click that cancels the choice: the first lit seat under the
  // point is restored.
  void ClearTargetSeatAt(int x, int y);

  // The seat-highlight marks of a prop's target choice, per screen seat.
  int m_abSeatMark[4];

 private:
  CMahJongClient* Game() const;
  CMahJongClientPlayer* OwnSeat() const;
  bool InputAllowed() const;
  // The screen seat's avatar rectangle holds the point (edges included).
  bool InAvatar(int screenSeat, int x, int y) const;
  void SetHover(CMahJongClientTile* tile);
  void HideChoices();
  void UpdateHint();
  void SendOwn(const void* msg);

  IClientFrame* m_pFrame;
  IFrameInputHost* m_pHost;
  CMouseRoutes<CFrameInput> m_routes;
  CMahJongClientTile* m_pHoverTile;
  int m_nChoices;
  int m_nHoverChoice;
  CMeldChoice* m_apChoice[FRAME_CHOICES];
  const void* m_pChoiceGame;  // the game object the panels' tiles belong to
  TILE_HINT m_hint;
};
