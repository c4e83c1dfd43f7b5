// What the advert control reports of itself (read-only properties beyond
// the platform's methods), for the programs that check it.
#pragma once

enum AdCtrlStateDispid {
  ADSTATE_OWNER = 200,       // I4: the owner window handed over (method 5)
  ADSTATE_VALUE = 201,       // I4: the value handed over (method 3)
  ADSTATE_PAGE = 202,        // BSTR: the page its own browser was last sent to
  ADSTATE_POPUPS = 203,      // I4: pop-ups open now
  ADSTATE_LAST_POPUP = 204,  // BSTR: "method number x y width height ms address" of the last pop-up opened
  ADSTATE_REFUSED = 205,     // I4: addresses refused so far
};
