// The client game object's rules: the table model as the client keeps it,
// the appliers of the server's table-level messages, what the own player may
// do when the server offers a decision, the win claim and the ready-hand
// check, the wall animations' steps and the deal. Portable: it reaches the
// frame through IClientFrame and the seats and tiles through the few seat
// operations below, which CMahJongClient (client/MahJongClient.h) carries
// out on its drawable seats and tiles.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "client/AnimRecord.h"
#include "client/GameMsgView.h"
#include "client/GameProtocol.h"
#include "mahjong/MahJongObj.h"

class IClientFrame;
class CMsgWriter;

// Frame-window messages the game object uses besides the tiles' two.
enum : uint32_t {
  // Sent by the deal thread: lParam the whole GM_DEAL_REPLY, which the main
  // thread sends through the game object (SendMsg); answers the send's result.
  FRAME_MSG_DEAL_REPLY = 0x0400 + 1002,
  // Posted by the wall's last animation: play the next queued dice throw.
  FRAME_MSG_PLAY_QUEUED_DICE = 0x0400 + 1003,
};

enum {
  CLIENT_MAX_MELD_CHOICES = 5,
  CLIENT_DEAL_CODES = 20,
  CLIENT_OWN_KINDS = 34,
  CLIENT_NO_SEAT = 255,
  CLIENT_DEAL_PAUSE_MS = 125,
  CLIENT_SHOW_HAND_FRAME_MS = 200,
  // How long the frame's destruction waits for a running deal.
  CLIENT_DEAL_JOIN_MS = 3000,
};

// Decision results: 0 a win is possible, 1 only below the table's minimum,
// 2 none.
enum { CHECK_POSSIBLE = 0, CHECK_BELOW_MINIMUM = 1, CHECK_NONE = 2 };

// Claim moves of CanClaim.
enum { CLAIM_CHOW = 1, CLAIM_PUNG = 2, CLAIM_KONG = 4, CLAIM_WIN = 16 };

class CMahJongClientCore : public CMahJongObj, public IAnimationSink {
 public:
  explicit CMahJongClientCore(IClientFrame* frame);
  // Stops and joins a running deal (the frame joins it earlier, serving its
  // sent messages; this is the last resort).
  ~CMahJongClientCore() override;

  // ---- life cycle
  void Reset() override;
  int OnInitInstance(const MAHJONG_INIT_PARAM* pParam) override;
  int OnExitInstance() override;
  // The seat made by NewPlayer; its hand is known for the own chair only.
  CMahJongPlayer* CreatePlayer(int seat, int playerCount) final;
  void ResetOperation();

  // ---- appliers of the server's messages (views read by the handlers)
  void SetTableInfo(const TABLE_INFO& info);
  void OnPlayerReady(const READY_REPLY_MSG& reply);
  void OnSeating(const SEATING_MSG& seating);
  void OnRoundWind(const ROUND_WIND_MSG& wind);
  void OnWatchedHand(const WATCHED_HAND_MSG& hand);
  // The hand result: every seat's revealed hand and the scores (the model
  // reads those from the message).
  void OnHandResult(const CQMMessage& msg, const HAND_RESULT_MSG& result);
  void OnBuildWall(const BUILD_WALL_MSG& wall);
  // Starts the deal thread; false (logged, reading not paused) when a deal
  // is still running or the thread does not start.
  bool OnDeal(const DEAL_MSG& deal);
  void OnWildTile(const WILD_TILE_MSG& wild);
  // The decision the server offers; 1 when it was settled (or needs
  // nothing) without the user, 0 when it waits for the user.
  int OnOperation(const OPERATION_MSG& op);
  void OnTableSnapshot(const SNAPSHOT_MSG& snapshot);
  void OnWin(const WIN_REPLY_MSG& reply);

  // ---- queries and services
  int GetWinCheck(const FAN_RESULT** result) const;
  int GetCallCheck(const std::vector<READY_HINT>** hints) const;
  int CanClaim(int move, int seat) const;
  void FillHandRecord(HAND_INFO* hand);
  // Judges the claim and builds GM_WIN into *msg; answers the win check.
  int BuildWinMessage(HAND_INFO* hand, CMsgWriter* msg);
  int CheckCall();
  void ComputeFans(const FAN_RESULT* result, FAN_DETAIL_LIST* list);
  int RemainingOfKind(uint32_t code) const;
  void CountSeenTile(const CMahJongTile* tile);
  void CountOwnKinds();
  // Remembers the last played tile's seat and shows it there.
  void SetLastTile(int seat, uint32_t code, int hidden);
  void ClearWallSlots(int seat);
  int GetPrevalentWind() const { return m_nWind; }
  int SendMsg(const void* msg);
  int IsSameSuitRun(const TILE_INFO* tiles, int n) const;

  // Every player's screen seat from the own turn-order position.
  void UpdateScreenSeats();
  // Shows the last played tile's face again (the end of a hand).
  void RevealLastTile();
  // The last played tile goes from the table (a claim took it, the hand ended).
  void DropLastTile();

  // ---- seat and tile operations the handlers ask for (the drawable
  // seats carry them out)
  virtual void CloseHandGap(int seat) = 0;
  virtual void SetTileHidden(CMahJongTile* tile, int hidden) = 0;
  // Every river tile of the seat but the last one dimmed.
  virtual void DimRiver(int seat) = 0;
  virtual void ArrangeHand(int seat, int animate, int all) = 0;
  virtual void MarkHandTile(int seat, uint32_t code, int mark) = 0;
  // The seat's screen seat (0 before the seating).
  virtual int ScreenSeatOf(int seat) const = 0;

  // The own seat (launch chair modulo 4) and its player.
  int GetOwnSeat() const;
  CMahJongPlayer* GetOwnPlayer() const;
  IClientFrame* GetFrame() const { return m_pFrame; }

  // ---- the deal
  // The deal's steps (the deal thread's body); sleep is the pause per seat.
  void DealAnimation();
  bool IsDealing() const { return m_bDealRunning.load(); }
  // Cancels a running deal and waits up to ms for it, serving the messages
  // it sends; true when no deal runs any more.
  bool JoinDeal(int ms);

  // ---- wall animations (render thread)
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override;
  void ShuffleStep(const ANIM_RECORD& record);
  void PushWallStep(const ANIM_RECORD& record);

  // ---- state (the Parts' members)
  TABLE_INFO m_tableInfo;
  int m_nRevision;
  int32_t m_anReadyValue[4];  // ready reply words 5-8
  uint32_t m_nOpSerial;
  uint32_t m_nOpFlags;
  TILE_CODE m_anDealCode[CLIENT_DEAL_CODES];
  int m_nDealCodeCount;
  int m_nDealCodeNext;
  int m_nLastTileSeat;  // screen seat of the last played tile, 255 none
  uint32_t m_nLastTileCode;
  int m_nWinCheck;
  FAN_RESULT m_winResult;
  int m_nCallCheck;
  std::vector<READY_HINT> m_hints;
  int m_nMeldChoices;
  MELD_INFO m_aMeldChoice[CLIENT_MAX_MELD_CHOICES];
  int m_anOwnKind[CLIENT_OWN_KINDS];
  int m_bTableStarted;
  uint32_t m_nPushWallId;
  uint32_t m_nShuffleId;

  // The pause between deal steps; tests make it record instead of sleep.
  void (*m_pfnDealSleep)(int ms);

 protected:
  // ---- seat and tile operations of the drawable objects
  virtual CMahJongPlayer* NewPlayer(int seat, int playerCount) = 0;
  virtual void SeatSetHighlight(int seat, int dim, int mode) = 0;
  virtual void SeatSetReady(int seat, const READY_REPLY_MSG& reply) = 0;
  virtual void SeatSetCountdown(int seat, int value) = 0;
  virtual void SeatSetViewSeat(int seat, int ownPosition) = 0;
  virtual void SeatAddDealt(int seat, CMahJongTile** tiles, int n) = 0;
  virtual void SeatSetResultHand(int seat, const HAND_RESULT_MSG& result) = 0;
  virtual void SeatApplySnapshot(int seat, const SNAPSHOT_MSG& snapshot, int ownSeat) = 0;
  // The hand laid again: standing, or lying face up.
  virtual void SeatLayHand(int seat, int faceUp) = 0;
  virtual void SeatMoveToEnd(int seat, uint32_t code) = 0;
  virtual void SeatCountKinds(int seat, int* counts, int size) = 0;
  virtual void SeatLayoutWall(int seat, int frame, int frames) = 0;
  virtual void SeatShiftWall(int seat, int step) = 0;
  // Every wall tile at its stack position.
  virtual void LayWallTiles() = 0;
  // The wild-tile indicator face up: flying out (its ms) or placed at once.
  virtual uint32_t ShowIndicator(CMahJongTile* tile, int animate) = 0;
  // The last played tile shown at a screen seat (255: hidden).
  virtual void ShowLastTile(int screenSeat, uint32_t code, int hidden) = 0;
  IClientFrame* m_pFrame;

 private:
  bool IsLookOn() const;
  CMahJongPlayer* SeatPlayer(int seat) const;
  void DealTilesTo(int seat, int count, int bankerExtra);
  void DealStepDone();
  bool DealCancelled() const { return m_bDealCancel.load(); }
  void CloseUpRecord(HAND_INFO* hand) const;
  void ShowMeldChoices(const HAND_INFO& hand, int mask, int ownTurn, int* ended);
  void QueueWallAnimations(int longest);
  void SetIndicator(CMahJongTile* tile, TILE_CODE code, TILE_CODE wild, int animate);

  std::thread m_dealThread;
  std::atomic<bool> m_bDealRunning;
  std::atomic<bool> m_bDealCancel;
};
