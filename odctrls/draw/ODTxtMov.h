// A block of text lines drawn into a rectangle, each line a row of items of
// which any can be a link (coloured by state, underlined, hit-tested against
// the mouse). Rows can scroll sideways and the block vertically, stepped
// every 25 ms on a host window's timer, or on a worker of its own when it
// has no live host. The worker and the owner share one lock over the rows.
#pragma once

#include <mutex>

#include "framework/afxwin.h"
#include "odctrls/draw/TxtMovModel.h"
#include "odctrls/draw/DrawWorker.h"
#include "platform/draw/ODSurface.h"
#include "odctrls/skin/ODTxtMovSkin.h"


class CODTxtMov : public CODTxtMovSkin {
 public:
  CODTxtMov();
  virtual ~CODTxtMov();
  CODTxtMov(const CODTxtMov&) = delete;
  CODTxtMov& operator=(const CODTxtMov&) = delete;

  // Each colour without its own flag takes the class value.
  virtual void ApplyTheme();
  // Host mode: one step. Thread mode (on the worker): steps until stopped.
  virtual int ThreadLoop();
  virtual BOOL Start(BOOL on);
  // With a DC draws the block; without one only invalidates where the rows
  // are.
  virtual void Draw(CDC* dc, const RECT* rect);
  virtual void Invalidate(const RECT* rect, BOOL erase);
  virtual void Update();

  int SetText(const CString& text);
  void Clear();
  int AddRow(int spacing, int alignment, float speed, int gap);
  void AddItem(int row, const CString& text, const CString& link, const CString& extra, int lead, COLORREF normal,
               COLORREF hover, COLORREF visited, LOGFONT* font);
  void SetItem(int row, int index, const TXTMOV_ITEM* from);
  void GetItem(int row, int index, TXTMOV_ITEM* to);

  void SetHost(CWnd* host, UINT timerId, int redrawMode);
  void SetMousePos(BOOL tracking, const POINT* point);
  BOOL GetHoverText(CString* out, int which);
  void MarkVisited();
  int IsRunning() const { return m_bRunning; }
  void SetRunning(BOOL on);
  void Step();
  static DWORD WINAPI ThreadProc(void* text);

  // The block's font and colours.
  LOGFONT m_font;
  int m_bOwnColor[CTxtMovModel::COLOR_COUNT];
  int m_nPeriod;

  // The rows under the lock, for the owner's own reading.
  template <typename F>
  void WithModel(F f) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    f(m_model);
  }

 protected:
  bool HostIsLive() const;

  std::recursive_mutex m_lock;
  CTxtMovModel m_model;
  CWnd* m_pHost;
  int m_bUseHost;
  int m_nRedrawMode;
  UINT m_nTimerId;
  int m_bRunning;
  CDrawWorker m_worker;
};
