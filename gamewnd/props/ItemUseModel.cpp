/*
 * Holds one prop use from the server's reply to the message sent back. Parse loads the steps,
 * Start opens step 0, AddSelection and RemoveSelection fill it, and NextStep closes it and opens
 * the next. BuildMessage can be called at any step, as it works on a copy. The current step and
 * the selection count are both -1 while no use runs.
 */
#include "gamewnd/props/ItemUseModel.h"

#include <cstring>

#include "base/LogFile.h"
#include "base/QMMessage.h"
#include "client/GameMsgBuild.h"
#include "client/GameMsgView.h"

CItemUseModel::CItemUseModel()
    : m_nValue(0),
      m_nValue64(0),
      m_nStepCount(0),
      m_aSteps(),
      m_nCurrentStep(-1),
      m_nSelectionCount(-1),
      m_nMode(0),
      m_aszPrompt(),
      m_bAutoSend(1) {}

bool CItemUseModel::Parse(const CQMMessage& msg) {
  // The step count as sent: a reply of more steps than a use has, or of a
  // negative count, is not a use the client can follow.
  uint32_t stated = 0;
  // The count is read raw, before decoding, and as unsigned: -1 arrives as 0xFFFFFFFF and fails
  // the same test as 5.
  CMsgReader raw(msg);
  if (msg.Id() == GM_PROP_USE_REPLY && raw.U32At(64, &stated) && (stated > uint32_t(PROP_MAX_STEPS))) {
    QMLogBadBody("CItemUseModel::Parse", msg, "step count outside 0 to 4");
    return false;
  }
  PROP_USE_REPLY_MSG reply;
  if (!ReadGameMsg(msg, GAME_MAX_PLAYERS, &reply)) return false;
  m_nValue = reply.nProp;
  // The high half is widened before the shift, as shifting 32 bits by 32 is undefined. High 1 and
  // low 2 give 0x100000002.
  m_nValue64 = uint64_t(reply.nParamHigh) << 32 | reply.nParamLow;
  m_nMode = static_cast<uint32_t>(reply.nStepKind);
  m_nStepCount = static_cast<int32_t>(reply.nSteps);
  // Only the records sent are overwritten; those behind them keep their old content until
  // ClearSteps. IsLastStepDone relies on the record after the last step having kind 0.
  std::memcpy(m_aSteps, reply.steps, reply.nSteps * sizeof reply.steps[0]);
  std::memset(m_aszPrompt, 0, sizeof m_aszPrompt);
  if (m_nMode == PROP_MODE_STEPS)
    for (size_t i = 0; i < reply.nSteps; ++i)
      std::memcpy(m_aszPrompt[i], reply.aszPrompt[i], sizeof m_aszPrompt[i]);
  return true;
}

void CItemUseModel::ClearSteps() { std::memset(m_aSteps, 0, sizeof m_aSteps); }

void CItemUseModel::ClearSelections() {
  for (int i = 0; i < m_nStepCount && i <= PROP_MAX_STEPS; ++i)
    for (int32_t& s : m_aSteps[i].anSelection) s = -1;
  m_nCurrentStep = -1;
  m_nSelectionCount = -1;
  // Start comes through here too, so the mode from Parse has to be read before Start.
  m_nMode = 0;
}

void CItemUseModel::Start() {
  ClearSelections();
  m_nCurrentStep = 0;
  m_nSelectionCount = 0;
}

void CItemUseModel::Stop() { ClearSelections(); }

void CItemUseModel::Reset() {
  // Must run before the step count is zeroed, since that count bounds its loop.
  ClearSelections();
  m_nValue = 0;
  m_nValue64 = 0;
  m_nStepCount = 0;
  m_nMode = 0;
  std::memset(m_aszPrompt, 0, sizeof m_aszPrompt);
  m_bAutoSend = 1;
}

int CItemUseModel::GetStepKind() const {
  return CurrentInRange() ? static_cast<int32_t>(m_aSteps[m_nCurrentStep].nKind) : 0;
}

int CItemUseModel::GetStepCount() const {
  return CurrentInRange() ? static_cast<int32_t>(m_aSteps[m_nCurrentStep].nCount) : 0;
}

bool CItemUseModel::AddSelection(int32_t value) {
  if (!CurrentInRange() || m_nSelectionCount < 0 || m_nSelectionCount >= PROP_MAX_SELECTIONS) return false;
  m_aSteps[m_nCurrentStep].anSelection[m_nSelectionCount++] = value;
  return true;
}

bool CItemUseModel::HasSelection(int32_t value) const {
  if (!CurrentInRange()) return false;
  const PROP_USE_STEP& s = m_aSteps[m_nCurrentStep];
  for (int i = 0; i < m_nSelectionCount && i < PROP_MAX_SELECTIONS; ++i)
    if (s.anSelection[i] == value) return true;
  return false;
}

bool CItemUseModel::RemoveSelection(int32_t value) {
  if (!CurrentInRange()) return false;
  PROP_USE_STEP& s = m_aSteps[m_nCurrentStep];
  const int n = m_nSelectionCount < PROP_MAX_SELECTIONS ? m_nSelectionCount : PROP_MAX_SELECTIONS;
  for (int i = 0; i < n; ++i) {
    if (s.anSelection[i] != value) continue;
    // Closes the gap so that the next AddSelection appends correctly: removing 9 from 7, 9, 12
    // leaves 7, 12, -1 and a count of 2.
    for (int k = i; k + 1 < n; ++k) s.anSelection[k] = s.anSelection[k + 1];
    s.anSelection[n - 1] = -1;
    --m_nSelectionCount;
    return true;
  }
  return false;
}

bool CItemUseModel::NextStep() {
  // Past the last step there is nothing to move on from.
  if (!CurrentInRange() || m_nCurrentStep >= m_nStepCount || m_nSelectionCount < GetStepCount()) return false;
  if (m_nStepCount == 1 && !m_bAutoSend) return false;
  // The count asked for is replaced by the count made, so BuildMessage needs to patch only the
  // step still open.
  m_aSteps[m_nCurrentStep].nCount = static_cast<uint32_t>(m_nSelectionCount);
  ++m_nCurrentStep;
  m_nSelectionCount = 0;
  return true;
}

// Also true with no current step, because GetStepKind then gives 0; IsActive tells the two cases
// apart.
bool CItemUseModel::IsLastStepDone() const { return m_nCurrentStep > PROP_MAX_STEPS || GetStepKind() < 1; }

bool CItemUseModel::IsActive() const { return CurrentInRange() && m_nSelectionCount >= 0; }

const char* CItemUseModel::GetPrompt() const {
  return CurrentInRange() && m_nCurrentStep < m_nStepCount ? m_aszPrompt[m_nCurrentStep] : "";
}

CMsgWriter CItemUseModel::BuildMessage(const PROP_MSG_BODY& head) const {
  PROP_MSG_BODY h = head;
  h.nProp = m_nValue;
  h.nZero = 0;
  h.nValueLow = static_cast<uint32_t>(m_nValue64);
  h.nValueHigh = static_cast<uint32_t>(m_nValue64 >> 32);
  h.nStep = static_cast<uint32_t>(m_nCurrentStep);
  PROP_USE_STEP steps[PROP_MAX_STEPS + 1];
  const size_t n = CopySteps(steps, PROP_MAX_STEPS);
  // After the last NextStep the index equals n, and no record is patched: with two steps, index 2
  // leaves both counts as NextStep stored them.
  if (m_nCurrentStep >= 0 && size_t(m_nCurrentStep) < n && m_nSelectionCount >= 0)
    steps[m_nCurrentStep].nCount = static_cast<uint32_t>(m_nSelectionCount);
  return BuildPropUse(h, steps, n);
}

size_t CItemUseModel::CopySteps(PROP_USE_STEP* out, size_t capacity) const {
  size_t n = m_nStepCount > 0 ? size_t(m_nStepCount) : 0;
  if (n > capacity) n = capacity;
  if (n) std::memcpy(out, m_aSteps, n * sizeof *out);
  return n;
}
