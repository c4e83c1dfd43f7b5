// What the prop windows ask of the props object (CItem): sending or
// abandoning the use in progress, and ending or finishing a prop's use at
// the prop service. The frame hands the windows the props object that
// answers these.
#pragma once

#include <cstdint>

class IPropUse {
 public:
  // The confirmation window's OK: the use message is sent.
  virtual void CommitUse() = 0;
  // The use is abandoned.
  virtual void CancelUse() = 0;
  // The service learns the prop was not used (nothing for prop 0).
  virtual void EndPropUse(uint32_t prop) = 0;
  // flag nonzero: not used; 0: used.
  virtual void FinishPropUse(uint32_t prop, int flag) = 0;
  virtual uint32_t GetCurrentProp() = 0;

 protected:
  ~IPropUse() {}
};
