// The rules of the three prop windows, apart from their windows: the
// confirmation window's picked tiles, the draw window's uses and finish,
// the information window's counts, and the one-second count-down all
// three share. Portable.
#pragma once

#include <cstdint>

#include "base/MsgBody.h"

// The prop whose uses the draw window makes.
enum { PROP_DRAW_AGAIN = 11005 };

// A count-down of whole seconds; -1 is no count-down.
class CPropCountdown {
 public:
  void Start(int seconds) { m_nSeconds = seconds; }
  void Stop() { m_nSeconds = -1; }
  int Seconds() const { return m_nSeconds; }
  bool Running() const { return m_nSeconds >= 0; }
  // The count drawn at the window's time point: only from 1 up.
  bool Shows() const { return m_nSeconds >= 1; }
  // One tick: a second less; true when the time ran out (below 1), and
  // the count-down then stops. A stopped one never runs out.
  bool Tick();

 private:
  int m_nSeconds = -1;
};

// The confirmation window: up to three own hand tiles picked on the table.
// A slot holds the picked code + 1 (0 = empty), as the window's tile
// sprites hold it.
class CPropConfirmModel {
 public:
  static constexpr int MAX_TILES = 3;

  // Keeps the count (a larger one from the server counts as 3, a negative
  // one as 0) and starts the count-down unless seconds is -1.
  void Show(int seconds, int tileCount);
  // The first empty slot among the count takes code + 1; its index, or -1
  // when every slot of the count is taken (nothing changes).
  int Add(uint32_t code);
  // The slot holding the code is emptied; its index, or -1 when none holds
  // it.
  int Remove(uint32_t code);
  // Empties every slot; the codes they held (not + 1) go to codes, their
  // number is answered.
  int Clear(uint32_t codes[MAX_TILES]);

  int TileCount() const { return m_nTiles; }
  int Selected() const { return m_nSelected; }
  // The number drawn on the window: tiles still to pick.
  int Remaining() const { return m_nTiles - m_nSelected; }
  // OK may be pressed exactly while a tile is picked.
  bool OkEnabled() const { return m_nSelected > 0; }
  uint32_t Slot(int i) const { return i >= 0 && i < MAX_TILES ? m_anSlot[i] : 0; }

  CPropCountdown m_time;

 private:
  int m_nTiles = 0;
  int m_nSelected = 0;
  uint32_t m_anSlot[MAX_TILES] = {0, 0, 0};
};

// What the draw window does after a press: send one use, and/or finish
// prop 11005 with the flag, or end the current prop's use unused.
struct PROP_DRAW_ACTION {
  bool bSend = false;
  bool bHide = false;
  bool bFinish = false;  // CItem::FinishPropUse(11005, nFlag)
  bool bEnd = false;     // CItem::EndPropUse(current prop)
  int nFlag = 1;
};

// The draw window: the prop 11005 draws again up to the uses allowed, one
// use message per press.
class CPropDrawModel {
 public:
  void Show(int seconds, uint32_t value, uint32_t param1, uint32_t param2, int allowed);
  // "Draw again": one use more (nothing while no use is allowed); after
  // the last allowed one the window hides and the prop is finished.
  PROP_DRAW_ACTION Again();
  // "Done" (and what the window's cancel and its time running out do):
  // after at least one use the prop is finished, before any it is ended.
  PROP_DRAW_ACTION Done();
  // The flag the finish passes on: the latest result for 11005 (1 until
  // one came, and again after each finish).
  void SetFinishFlag(int flag) { m_nFinishFlag = flag; }

  // The GM_PROP_USE of one press: the value, param 1 at +8, param 2 at
  // +12, the seat at +16 and +17, the user name, the second text, step 0
  // and no step records.
  CMsgWriter UseMessage(int chair, const char* userName, const char* userText2) const;

  uint32_t Value() const { return m_nValue; }
  int Allowed() const { return m_nAllowed; }
  int Made() const { return m_nMade; }
  int FinishFlag() const { return m_nFinishFlag; }
  // The number drawn on the window: draws still to make.
  int Remaining() const { return m_nAllowed - m_nMade; }

  CPropCountdown m_time;

 private:
  void Reset();
  uint32_t m_nValue = 0, m_nParam1 = 0, m_nParam2 = 0;
  int m_nAllowed = 0, m_nMade = 0;
  int m_nFinishFlag = 1;
};

// One count the information window draws: the theme point ptCount<n> and
// the value.
struct PROP_FIND_LABEL {
  int nPoint;
  int32_t nValue;
};

// The information window: what a prop revealed, a tile and a count per
// seat, for a number of seconds.
class CPropFindModel {
 public:
  // GM_PROP_FIND_INFO: the tile (shown as code + 1), one count per
  // absolute seat and a fifth one.
  void SetInfo(uint32_t tile, const int32_t counts[4], int32_t fifth);
  // The counts as drawn: every other seat's at the point of its screen
  // position, the fifth at point 3 (the own position). A screen position
  // outside 0-3 draws nothing. Answers the number of labels (at most 5).
  int Labels(int ownSeat, const int screenSeat[4], PROP_FIND_LABEL out[5]) const;
  uint32_t TileSlot() const { return m_nTile; }

  CPropCountdown m_time;

 private:
  uint32_t m_nTile = 0;
  int32_t m_anCount[4] = {0, 0, 0, 0};
  int32_t m_nFifth = 0;
};
