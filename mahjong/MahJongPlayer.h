// Player model: one seat of the table model with its names, values, hand,
// melds, river, flowers, ready-hand declaration, scores and counters.
//
// Every list is changed under the player's own recursive lock, because the
// render thread paints the seat while the main thread (and, during the
// deal, the deal thread) changes it. Every append checks its capacity: a
// move that would overflow a list is refused with a log line.
#pragma once

#include <cstdint>
#include <mutex>

#include "base/QMMessage.h"
#include "mahjong/MahJongJudge.h"
#include "mahjong/MahJongTile.h"

#pragma pack(push, 1)
// One player's record in the table set-up message.
struct PLAYER_INFO {
  char szUserId[20];
  char szName[20];
  int32_t nVoice;     // voice variant of the player's sounds
  int32_t nMoney;
  int32_t nBalance2;  // second balance
  int32_t nKept;      // a value kept for the game windows
};
#pragma pack(pop)

static_assert(sizeof(PLAYER_INFO) == 56, "PLAYER_INFO is a 56-byte record");

enum {
  PLAYER_MAX_HAND = 17,
  PLAYER_MAX_MELDS = 6,
  PLAYER_MAX_RIVER = 48,
  PLAYER_MAX_FLOWERS = 8,
};

// Status flags the client seat sets.
enum {
  PLAYER_FLAG_READY = 2,
  PLAYER_FLAG_DROPPED = 4,
  PLAYER_FLAG_AUTOPLAY = 32,
  PLAYER_FLAG_LEFT = 64,
};

class CMahJongPlayer {
 public:
  CMahJongPlayer(int seat, int playerCount);
  virtual ~CMahJongPlayer();

  CMahJongPlayer(const CMahJongPlayer&) = delete;
  CMahJongPlayer& operator=(const CMahJongPlayer&) = delete;

  // Overridable moves; the client seat animates each and then calls these.
  virtual void SetReadyState(int state, int winRestriction, int kongPermission);
  // Empties the hand's state for a new hand; identity, scores and flags stay.
  virtual int Reset();
  virtual int IsState1();
  // The tile discarded for the player when nobody chooses.
  virtual CMahJongTile* PickDiscard();
  // Moves a hand tile to the flowers; 1, or 0 when refused.
  virtual int TakeFlower(CMahJongTile* pTile);
  // Adds a drawn tile (draw kind 4 is a kong's replacement); 1 or 0.
  virtual int AddDrawnTile(CMahJongTile* pTile, int drawKind);
  // Moves a hand tile to the river; 1 or 0. The flag is the client's.
  virtual int Discard(CMahJongTile* pTile, int discardFlag);
  // Claims: the meld's tiles include the claimed one. Answer the meld
  // index, or -1 when refused.
  virtual int Chow(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat);
  virtual int Pung(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat);
  // With a claimed tile an exposed kong (one tile: added to a pung);
  // without one a concealed kong or a special honour meld.
  virtual int Kong(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int nTiles, int fromSeat);
  // The first hand tile with old code i takes new code i; answers 0.
  virtual int RevealCodes(const uint32_t* pOldCodes, const uint32_t* pNewCodes, int n);

  int SetInfo(const PLAYER_INFO* pInfo);
  void ClearFlag(uint32_t flags);
  int HasFlags() const;
  int AddTimeRequests(int n);
  // Scores, money and result counts from a hand-result message; 0 when
  // the message is too short.
  int ApplyResult(const CQMMessage& msg);
  // While a ready hand is declared: may the player make this move (4 kong,
  // 16 win) on the given seat's tile.
  int CanActWhenReady(int move, int seat) const;
  int IsReadyDeclared() const { return m_nReadyState == 1 || m_nReadyState == 2; }

  // Finders (no lock; callers that need a stable view hold Lock()).
  CMahJongTile* FindFlowerInHand() const;
  // Known hand: the first tile with the code. Unknown hand: the first tile,
  // or the last one when bLast is set.
  CMahJongTile* FindHandTile(uint32_t code, int bLast) const;
  // n distinct hand tiles found as FindHandTile finds one each; 1 when all
  // were found, else 0 and ppOut is left null.
  int FindHandTiles(const uint32_t* pCodes, int n, int bLast, CMahJongTile** ppOut) const;
  CMahJongTile* FindRiverTile(uint32_t code) const;
  CMahJongTile* FindMeldTile(uint32_t code) const;
  // Fourth tile of the first exposed kong whose fourth tile has the code.
  CMahJongTile* FindKongMeld(uint32_t code);
  // Takes that fourth tile off its kong, which becomes a pung again (a kong
  // robbed by a win: the tile moves to the winner's hand); null when none.
  CMahJongTile* TakeKongTile(uint32_t code);
  // Index of the first pung of the tile's suit and rank, or -1.
  int FindPungFor(const CMahJongTile* pTile) const;
  int FindPungOfKind(int suit, int rank) const;
  int HasHandTile(const CMahJongTile* pTile) const;
  CMahJongTile* GetRiverTail() const;

  void SetHand(const uint32_t* pCodes, int n, uint32_t drawnCode);
  void SortHand();
  // Fills the judge's input; the caller clears the record first.
  void ExportHand(HAND_INFO* pHand);

  // List primitives, each under the lock.
  int AddHandTile(CMahJongTile* pTile);
  void RemoveHandTile(CMahJongTile* pTile);
  CMahJongTile* PopRiver();
  int AddRiver(CMahJongTile* pTile);
  int AddFlower(CMahJongTile* pTile);
  // Answers the index of the meld made or changed, or -1 when refused.
  int AddMeld(int type, CMahJongTile** ppTiles, int n);

  void Lock() { m_lock.lock(); }
  void Unlock() { m_lock.unlock(); }

  char m_szUserId[20];
  char m_szName[20];
  int m_nVoice;
  int m_nSoundScheme;
  int m_nKept;
  int m_nSeat;
  int m_nOrder;       // turn-order position
  int m_nSeatWind;    // 0-3, -1 until the winds are handed out
  uint8_t m_abClaimMask[4];  // per-seat bits: chow, pung, kong, win

  CMahJongTile* m_apHand[PLAYER_MAX_HAND];
  int m_nHandCount;
  CMahJongTile* m_pDrawnTile;

  CMahJongTile* m_apMeld[PLAYER_MAX_MELDS][4];
  int m_anMeldType[PLAYER_MAX_MELDS];
  int m_nMeldCount;
  int m_nExposedMeldCount;

  CMahJongTile* m_apRiver[PLAYER_MAX_RIVER];
  int m_nRiverCount;

  CMahJongTile* m_apFlower[PLAYER_MAX_FLOWERS];
  int m_nFlowerCount;

  int m_nWallLength;  // stacks of this player's wall section
  int m_nTimeRequestsLeft;
  int m_nStateValue;
  uint32_t m_dwFlags;
  int m_bWatchable;
  int m_bHandKnown;

  int m_nReadyState;  // 0 none, 1 declared, 2 on the first turn, 3 may not win
  int m_nWinRestriction;
  int m_nKongPermission;

  int m_nTotalScore;
  int m_nMoney;
  int m_nBalance2;
  int m_nWins;
  int m_nLosses;
  int m_nDraws;
  int m_nMultiplier;

  // Claims since the last draw.
  int m_nChowCount;
  int m_nPungCount;
  int m_nKongCount;

 protected:
  std::recursive_mutex m_lock;

 public:
  int m_nDiscardCount;

 private:
  int IndexInHand(const CMahJongTile* pTile) const;
  int KongMeldIndex(uint32_t code) const;
  int MeldRoomLeft(const char* where);
  int MoveOutOfHand(CMahJongTile* pTile, int toFlowers, const char* where);
  // Appends to a bounded list under the lock; 0 (logged) when it is full.
  int AppendTile(CMahJongTile** list, int* count, int capacity, CMahJongTile* pTile, const char* what);
};
