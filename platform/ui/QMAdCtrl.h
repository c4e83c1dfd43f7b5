// The host of the platform's advert control, which shows the result
// window's page and the server's pop-up adverts, and the two calls that
// turn an advert message into a display record and show it.
#pragma once

#include "base/QMMessage.h"
#include "framework/afxdisp.h"
#include "platform/services/AdRecord.h"

class CQMAdCtrl : public CWnd, public IAdvertControl {
  DECLARE_DYNCREATE(CQMAdCtrl)

public:
  // Records whether "QMAdCtrl.ocx" in the platform's shared folder is at
  // least 2.2.0.0.
  CQMAdCtrl();

  static const CLSID& GetClsid();
  using CWnd::Create;
  virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Proves that the control is the platform's own (the handshake), then
  // hands it the owner's window (0 without one) and the value: 1. A
  // control that fails the handshake gets nothing: 0.
  int Init(CWnd* pOwner, long value);

  // The control's methods; a failing call throws the dispatch exception.
  // ShowAd may be called from any thread.
  void Method3(long value);
  void Method5(long window);
  void Method7(long value);
  long Method8(long question);
  void ShowAd(long number, LPCTSTR address, LPCTSTR address2, LPCTSTR text, long a, long b);
  void Method10(long number, const char* address, long a, long b, long ms) override;
  void Method11(long number, const char* address, long a, long window, long x, long y, long ms,
                long flag) override;
  void Method12(long number, const char* address, long x, long y, long a, long ms, long flag) override;

  DWORD m_bPageVersion;  // the control's library is at least 2.2.0.0
  DWORD m_dwReserved;
};

// The display record of an advert message (PM_ADVERT), with text1 and
// text2 in place of "%1" and "%2" of its addresses and local pages that
// are missing replaced by the fallback page (null: the kind's default
// page); null for a null message or one too short for its fields. The
// caller deletes the record.
AD_RECORD* ParseAdRecord(const CQMMessage* message, LPCSTR text1, LPCSTR text2, LPCSTR fallback);

// Shows the advert of a message through the control by its display type.
void ShowAdvert(const CQMMessage* message, LPCSTR text1, LPCSTR text2, CQMAdCtrl* control);
