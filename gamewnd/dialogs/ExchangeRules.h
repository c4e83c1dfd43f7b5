// The arithmetic of the charge and exchange dialogs, without windows.
//
// Exchange: the rate is what 100 units of the second balance buy; the unit
// (rate / 100) is the step an amount must be a multiple of, and the most
// that can be asked for is unit x the own balance (computed in 64 bits: a
// unit of 10 with a balance above 214,748,364 would overflow 32). Divisions
// round toward zero.
#pragma once

#include <cstdint>

struct CHARGE_OFFER_MSG;

class CExchangeRules {
 public:
  // Stores the rate; the minimum becomes rate / 100.
  void SetRate(int rate);
  // The minimum is value when above 0, else rate / 100.
  void SetMinimum(int value);

  int Rate() const { return m_nRate; }
  int Minimum() const { return m_nMinimum; }
  int Unit() const { return m_nRate / 100; }
  int64_t Maximum(int balance) const { return (int64_t)Unit() * balance; }
  // What an amount costs of the second balance: amount x 100 / rate (0 for
  // a rate below 1).
  int64_t Cost(int amount) const;
  // The amount the edit starts with: the minimum, or 1 when it is 0.
  int InitialAmount() const { return m_nMinimum > 0 ? m_nMinimum : 1; }

  enum Verdict {
    EXCHANGE_BELOW_MINIMUM,  // string 13193 with shown (the minimum, 1 for 0)
    EXCHANGE_ABOVE_MAXIMUM,  // string 13225 with shown (the maximum)
    EXCHANGE_ROUNDED,        // accepted as amount, string 13194 with it
    EXCHANGE_ACCEPTED,       // accepted as it stands
  };
  struct Check {
    Verdict verdict;
    int amount;     // what is sent when accepted
    int64_t shown;  // the number the refusal or the note shows
  };
  // The OK button's rule for an amount read from the edit.
  Check CheckAmount(int amount, int balance) const;

 private:
  int m_nRate = 0;
  int m_nMinimum = 0;
};

// The four numbers of the charge dialog's texts.
struct CHARGE_TEXTS {
  int nTable;      // 13197: the table's charge number (TABLE_INFO word 42)
  int nTimesLeft;  // 13198: (first count with the mode flag, else second) - used count
  int nAmount;     // 13199: first amount with the mode flag, else second
  int nRuleTimes;  // 13200: first count ...
  int nRuleAmount; // ... and first amount
  bool bModeFlag;
};
CHARGE_TEXTS ChargeTexts(const CHARGE_OFFER_MSG& offer, uint32_t tableChargeNumber);
