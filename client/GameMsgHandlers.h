// The game-message switch of the table's frame: every message the platform
// layer leaves arrives here on the main thread, one at a time, and goes to
// its handler, which reads it through its protocol view, updates the game
// object and through it the model, and asks the frame (IClientFrame) for
// buttons, clocks, sounds, animations, windows and reading pauses. A
// message that needs the game object before the table's set-up, or that
// its view refuses, is logged and dropped. app/'s CMainFrame derives from
// this class. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/QMMessage.h"
#include "client/GameMsgView.h"
#include "client/MahJongClientCore.h"

class IClientFrame;
class IMessageSender;

enum {
  DICE_QUEUE_SLOTS = 2,
  DICE_SLOT_BYTES = 64,
  DEFAULT_EXCHANGE_RATE = 1000,
  WEB_ADDRESSES = 3,
  CHAT_NOTICE_COLOUR = 0xFF0000,
  CHAT_NOTICE_SIZE = 10,
  FRAME_TIMER_RESUME = 1,
  FRAME_TIMER_SECOND = 2,
  FRAME_TIMER_SNAPSHOT = 3,
  FRAME_TIMER_DICE = 5,
};

// Skin buttons the handlers touch.
enum {
  BUTTON_READY = 0,
  BUTTON_PASS = 1,
  BUTTON_WIN = 2,
  BUTTON_CLOSE = 6,
  BUTTON_WATCHABLE = 8,
  BUTTON_KONG = 10,
  BUTTON_EXTRA_TIME = 12,
  BUTTON_VOICE = 13,
  BUTTON_AUTOPLAY = 14,
  BUTTON_WEB_PAGE3 = 18,
};

class CGameMsgHandlers {
 public:
  typedef void (CGameMsgHandlers::*Handler)(const CQMMessage& msg);
  struct HANDLER_ENTRY {
    uint32_t nId;
    const char* pszName;
    Handler pfn;
  };

  CGameMsgHandlers(IClientFrame* frame, IMessageSender* sender);
  // Joins a running deal (serving what it sends) and deletes the game object.
  virtual ~CGameMsgHandlers();
  CGameMsgHandlers(const CGameMsgHandlers&) = delete;
  CGameMsgHandlers& operator=(const CGameMsgHandlers&) = delete;

  // The game socket's default handler: the silent count back to 0, then the
  // id's handler; an id without one goes to the props object.
  void OnGameMessage(const CQMMessage& msg);
  // The handler table (ids and names), for tests and logs.
  static const HANDLER_ENTRY* HandlerTable(size_t* count);
  static const HANDLER_ENTRY* FindHandler(uint32_t id);

  // The socket's close handler.
  void OnConnectionLost();
  // Timer 5 and the wall's last animation: the next queued dice throw.
  void PlayQueuedDice();
  // Deletes the game object (after its deal thread has stopped).
  void DestroyGame();

  CMahJongClientCore* GetGameObject() const { return m_pGame; }
  bool IsDiceQueueOn() const { return m_bDiceQueueOn; }
  int GetQueuedDiceCount() const { return m_nDiceQueued; }
  int GetSilentCount() const { return m_nSilentCount; }
  void CountSilentSecond() { ++m_nSilentCount; }
  const std::string& GetWebAddress(int i) const { return m_astrWebAddress[i]; }
  int GetExchangeRate() const { return m_nExchangeRate; }

  // ---- the handlers (one per id)
  void OnReqBaseInfo(const CQMMessage& msg);
  void OnTableInfo(const CQMMessage& msg);
  void OnReadyReply(const CQMMessage& msg);
  void OnFanData(const CQMMessage& msg);
  void OnSeating(const CQMMessage& msg);
  void OnRoundWind(const CQMMessage& msg);
  void OnWatchedHand(const CQMMessage& msg);
  void OnHandResult(const CQMMessage& msg);
  void OnQuitMode(const CQMMessage& msg);
  void OnMultiple(const CQMMessage& msg);
  void OnMultipleReply(const CQMMessage& msg);
  void OnAward(const CQMMessage& msg);
  void OnBuildWall(const CQMMessage& msg);
  void OnDice(const CQMMessage& msg);
  void OnDeal(const CQMMessage& msg);
  void OnWildTile(const CQMMessage& msg);
  void OnOperation(const CQMMessage& msg);
  void OnOperationReply(const CQMMessage& msg);
  void OnShowFlower(const CQMMessage& msg);
  void OnDiscard(const CQMMessage& msg);
  void OnDrawTile(const CQMMessage& msg);
  void OnCall(const CQMMessage& msg);
  void OnChow(const CQMMessage& msg);
  void OnPung(const CQMMessage& msg);
  void OnKong(const CQMMessage& msg);
  void OnWinReply(const CQMMessage& msg);
  void OnTableSnapshot(const CQMMessage& msg);
  void OnVoicePhrase(const CQMMessage& msg);
  void OnTableNotice(const CQMMessage& msg);
  void OnPlayerOption(const CQMMessage& msg);
  void OnSeatEffect(const CQMMessage& msg);
  void OnExtraTimeReply(const CQMMessage& msg);
  void OnPropsEnable(const CQMMessage& msg);
  void OnPropState(const CQMMessage& msg);
  void OnHandCodes(const CQMMessage& msg);
  void OnPropFindInfo(const CQMMessage& msg);
  void OnCallState(const CQMMessage& msg);
  void OnFanHelper(const CQMMessage& msg);
  void OnPropEffects(const CQMMessage& msg);
  void OnPropList(const CQMMessage& msg);
  void OnPropUseReply(const CQMMessage& msg);
  void OnPropResult(const CQMMessage& msg);
  void OnAdvert(const CQMMessage& msg);
  void OnQueryOptions(const CQMMessage& msg);
  void OnExchangeOffer(const CQMMessage& msg);
  void OnExchangeReply(const CQMMessage& msg);
  void OnNotice(const CQMMessage& msg);
  void OnPlayerMoney(const CQMMessage& msg);
  void OnChargeOffer(const CQMMessage& msg);
  void OnChargeReply(const CQMMessage& msg);
  void OnSoundObjectMsg(const CQMMessage& msg);
  void OnPlayerDroppedMsg(const CQMMessage& msg);
  void OnPlayerBackMsg(const CQMMessage& msg);
  void OnPlayerLeftMsg(const CQMMessage& msg);
  void OnAutoPlayMsg(const CQMMessage& msg);
  void OnEmpty(const CQMMessage& msg);
  void OnLogoffReply(const CQMMessage& msg);

  // The string of a failed exchange or charge by its status (the reply
  // tables), 0 for a done one.
  static int ExchangeFailureString(uint32_t status);
  static int ChargeFailureString(uint32_t status);
  // The win effect's picture, second picture, sound and whether it is
  // self-drawn, from a win reply.
  struct WIN_EFFECT {
    int nPicture;
    int nSecondPicture;  // 0 none
    int nSound;
  };
  static WIN_EFFECT ChooseWinEffect(const WIN_REPLY_MSG& reply, int gameType, bool ownDealt, bool robbedKong);

  // The main thread's pause of GM_CALL before its discard (tests record it).
  void (*m_pfnSleep)(int ms);

 protected:
  // Makes the table's game object (CMahJongClient in the program).
  virtual CMahJongClientCore* NewGame() = 0;

  IClientFrame* m_pFrame;
  IMessageSender* m_pSender;
  CMahJongClientCore* m_pGame;

 private:
  bool NeedGame(const CQMMessage& msg, const char* where) const;
  int Players() const;
  int OwnSeat() const;
  bool LookOn() const;
  CMahJongPlayer* Player(int seat) const;
  CMahJongPlayer* PlayerByName(const char* userId) const;
  int PlaySeatSound(int seat, int group, int id);
  void QueueEffect(int layer, uint32_t interval, uint32_t frames, uint32_t kind, uint32_t param, uint32_t events,
                   int x = 0, int y = 0);
  void ThrowDiceMsg(const uint8_t* msg);
  void ApplyDiscard(const DISCARD_MSG& d, const CQMMessage& msg);
  void CountUnknownClaim(int seat, CMahJongTile* claimed, CMahJongTile* const* tiles, int n);
  void SendWhole(const CMsgWriter& msg);
  void PropsFailed(const char* where);

  int m_nSilentCount;
  uint8_t m_aDiceQueue[DICE_QUEUE_SLOTS][DICE_SLOT_BYTES];
  size_t m_anDiceSize[DICE_QUEUE_SLOTS];
  int m_nDiceQueued;
  bool m_bDiceQueueOn;
  int m_nExchangeRate;
  std::string m_astrWebAddress[WEB_ADDRESSES];
  CMahJongTile* m_pMarkedDiscard;  // a ready-hand discard, face down
  int m_nWinAnimId;
  bool m_bPropsOn;
};
