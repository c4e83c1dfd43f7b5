/*
 * Holds the integer arithmetic behind the exchange and charge dialogs. SetRate also resets the
 * minimum, so SetMinimum has to follow it; CheckAmount then judges an amount against the minimum,
 * the maximum and the unit in that order.
 */
#include "gamewnd/dialogs/ExchangeRules.h"

#include "client/GameMsgView.h"

void CExchangeRules::SetRate(int rate) {
  m_nRate = rate;
  m_nMinimum = rate / 100;
}

void CExchangeRules::SetMinimum(int value) { m_nMinimum = value > 0 ? value : m_nRate / 100; }

// Widened before multiplying so amount * 100 cannot overflow. At rate 1000, 57 costs 5.
int64_t CExchangeRules::Cost(int amount) const { return m_nRate < 1 ? 0 : (int64_t)amount * 100 / m_nRate; }

// With rate 1000, minimum 10 and balance 20, 9 is too low, 201 exceeds 200, and 57 is rounded to
// 50.
CExchangeRules::Check CExchangeRules::CheckAmount(int amount, int balance) const {
  if (amount <= 0 || amount < m_nMinimum)
    return {EXCHANGE_BELOW_MINIMUM, amount, m_nMinimum > 0 ? m_nMinimum : 1};
  const int64_t maximum = Maximum(balance);
  if (amount > maximum) return {EXCHANGE_ABOVE_MAXIMUM, amount, maximum};
  const int unit = Unit();
  if (unit != 0 && amount % unit != 0) {
    const int rounded = amount - amount % unit;
    return {EXCHANGE_ROUNDED, rounded, rounded};
  }
  return {EXCHANGE_ACCEPTED, amount, amount};
}

CHARGE_TEXTS ChargeTexts(const CHARGE_OFFER_MSG& offer, uint32_t tableChargeNumber) {
  CHARGE_TEXTS t;
  t.bModeFlag = offer.nSelector != 0;
  t.nTable = (int)tableChargeNumber;
  // Both counts become int before subtracting, so more used than granted gives a negative number:
  // 1 - 3 is -2.
  t.nTimesLeft = (int)(t.bModeFlag ? offer.anCount[0] : offer.anCount[1]) - (int)offer.anCount[2];
  t.nAmount = (int)(t.bModeFlag ? offer.anAmount[0] : offer.anAmount[1]);
  t.nRuleTimes = offer.anCount[0];
  t.nRuleAmount = (int)offer.anAmount[0];
  return t;
}
