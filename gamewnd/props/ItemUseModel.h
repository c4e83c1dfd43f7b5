// One prop use in progress: the steps the server asked for in its use
// reply (a seat, tiles of the own hand, a tile kind), the selections the
// user made step by step, and the use message that carries them back.
// Portable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/MsgBody.h"
#include "gamewnd/props/PropTypes.h"

class CQMMessage;

class CItemUseModel {
 public:
  CItemUseModel();
  virtual ~CItemUseModel() {}

  // Takes a GM_PROP_USE_REPLY: value, 64-bit value, mode word, the step
  // records and, for mode 0, one prompt a step (cut to 259 characters).
  // A reply that is not whole, or whose step count lies outside 0 to 4,
  // changes nothing and answers false (logged once).
  bool Parse(const CQMMessage& msg);
  // Zeroes the five step records.
  void ClearSteps();
  // Every selection of the steps -1; no current step, no selection, mode 0.
  void ClearSelections();
  void Start();
  void Stop();
  void Reset();

  // Of the current step while it is 0 to 4, else 0.
  int GetStepKind() const;
  int GetStepCount() const;
  int GetSelectionCount() const { return m_nSelectionCount; }
  // Appends to the current step while it holds fewer than five.
  bool AddSelection(int32_t value);
  bool HasSelection(int32_t value) const;
  // Removes the value; later selections move down.
  bool RemoveSelection(int32_t value);
  // Moves on when the current step has its selections (not for a single
  // step while auto-send is off: the confirmation window sends then).
  bool NextStep();
  bool IsLastStepDone() const;
  bool IsActive() const;
  // The current step's prompt ("" when none).
  const char* GetPrompt() const;
  // GM_PROP_USE: head (seat, names) with the value, the 64-bit value and
  // the current step's index, then the steps, the current one counting
  // the selections made.
  CMsgWriter BuildMessage(const PROP_MSG_BODY& head) const;

  void SetAutoSend(int on) { m_bAutoSend = on ? 1 : 0; }
  int GetAutoSend() const { return m_bAutoSend; }
  int GetStepTotal() const { return m_nStepCount; }
  uint64_t GetValue64() const { return m_nValue64; }
  uint32_t GetValue() const { return m_nValue; }
  uint32_t GetMode() const { return m_nMode; }
  int GetCurrentStep() const { return m_nCurrentStep; }
  // The step-count records, 28 bytes each; answers how many were copied.
  size_t CopySteps(PROP_USE_STEP* out, size_t capacity) const;
  const PROP_USE_STEP& Step(int i) const { return m_aSteps[i]; }

 private:
  bool CurrentInRange() const { return m_nCurrentStep >= 0 && m_nCurrentStep < PROP_MAX_STEPS + 1; }

  uint32_t m_nValue;
  uint64_t m_nValue64;
  int32_t m_nStepCount;
  PROP_USE_STEP m_aSteps[PROP_MAX_STEPS + 1];
  int32_t m_nCurrentStep;
  int32_t m_nSelectionCount;
  uint32_t m_nMode;
  char m_aszPrompt[PROP_MAX_STEPS + 1][PROP_PROMPT_SIZE];
  int32_t m_bAutoSend;
};
