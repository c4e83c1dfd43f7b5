// The multiple-score choice: the server's offer decoded and clamped, the
// five buttons' labels and states, the countdown, the default choice and
// the one GM_MULTIPLE that answers an offer. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum { MULTIPLE_BUTTONS = 5 };

// The offer word: bits 0-7 the highest index, 8-15 the index in force,
// 16-31 the base (signed). Indexes are clamped to the five buttons.
struct MULTIPLE_OFFER {
  int nHighest, nCurrent;
  int nBase;
};
MULTIPLE_OFFER DecodeMultipleOffer(uint32_t offer);

// The offer's message body (offer at 4, seconds at 8); false when short.
bool ReadMultipleBody(const uint8_t* body, size_t size, uint32_t* offer, int32_t* seconds);

// One button after an offer.
struct MULTIPLE_BUTTON {
  std::string label;  // "x%d" of base << index
  bool bShown, bEnabled;
};

class CMultipleScoreModel {
 public:
  // An offer shown: the choice follows it (below h stays, above becomes
  // h, none yet becomes h), seconds clamped to 0-99, the offer pending.
  // kept: word 13 of the own player's record (below 10 shows buttons
  // h + 1 .. c too, disabled).
  void Offer(uint32_t offer, int32_t seconds, int32_t kept);
  // One second: true when the countdown ran out (at or below 0).
  bool Tick();
  // The choice taken: answers whether GM_MULTIPLE goes out (armed and
  // pending), then nothing is pending and the window is not armed.
  bool Choose(int index);
  // The default: answers whether GM_MULTIPLE goes out (only while an
  // offer is pending; armed or not).
  bool TakeDefault();
  // The GM_MULTIPLE of a choice (the protocol's builder): own seat, index, 0.
  static std::vector<uint8_t> Message(int ownSeat, int index);

  const MULTIPLE_BUTTON& Button(int i) const { return m_aButton[i]; }
  const MULTIPLE_OFFER& CurrentOffer() const { return m_offer; }
  int Choice() const { return m_nChoice; }
  int Seconds() const { return m_nSeconds; }
  bool Pending() const { return m_bPending; }
  int m_bArmed = 0;  // set by the frame: the next choice is sent

 private:
  MULTIPLE_OFFER m_offer = {0, 0, 0};
  MULTIPLE_BUTTON m_aButton[MULTIPLE_BUTTONS];
  int m_nChoice = -1;
  int m_nSeconds = 0;
  bool m_bPending = false;
};
