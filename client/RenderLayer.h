// A surface drawn off screen by a render thread of its own: every period the
// thread advances the sprite list, and when anything moved or somebody asked
// for a redraw it draws a frame, presents it and invalidates the target
// window, whose own thread then paints it. The thread never sends to the
// window's thread and never waits for it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "client/RenderLoop.h"
#include "odctrls/draw/DrawWorker.h"

class IClientFrame;

// The creation block: nine 32-bit words.
struct RENDER_LAYER_PARAM {
  HWND hWnd;          // the target window
  uint32_t dwFlags;   // LAYER_BACKGROUND / LAYER_SCENE caches, LAYER_SPRITES drawn
  int32_t nWidth, nHeight;
  int32_t nOriginX, nOriginY;
  int32_t nViewWidth, nViewHeight;
  IClientFrame* pOwner;  // read by the table canvas
};
static_assert(sizeof(RENDER_LAYER_PARAM) == 36, "RENDER_LAYER_PARAM is nine 32-bit words");

class CRenderLayer : public CRenderLoop {
 public:
  CRenderLayer();
  ~CRenderLayer() override;

  // Stores the window and the flags' top four bits.
  virtual int Init(const RENDER_LAYER_PARAM* param);
  // Stops the thread and forgets the window, flags, list and period.
  virtual void Uninit();
  virtual void OnSize(int, int) {}
  virtual void OnOrigin(int, int) {}
  virtual void Resize(int, int) {}
  // The part of the window that a frame invalidates: the view.
  virtual void GetRect(RECT* rect);
  virtual void Present() {}
  virtual void DrawLayers(uint32_t level, const RECT* clip) = 0;

  // Init, then the block's size, origin and view size; 0 when Init failed.
  int Setup(const RENDER_LAYER_PARAM* param);
  void SetSize(int w, int h);
  void SetOrigin(int x, int y);
  // The main frame's client size on every WM_SIZE.
  void SetViewSize(int w, int h);
  // The view size, or (plain false) cut to the surface beyond the origin.
  int GetViewWidth(bool plain) const;
  int GetViewHeight(bool plain) const;
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  HWND GetWindow() const { return m_hWnd; }
  uint32_t GetFlags() const { return m_dwFlags; }

  // Runs the thread over `list` every `period` ms (below 1: 31); 1 when it
  // runs, 0 for a null list or a thread that did not start.
  int Start(CSpriteList* list, int period);
  int StartThread();
  // Sets the stop event and waits for the thread, serving messages sent to
  // this thread, about 2 s at most; 1 when it ended (or none ran). A thread
  // that does not end is logged and left: the layer then starts no other.
  int StopThread();
  bool IsThreadRunning() const { return m_Thread.IsStarted(); }
  void Lock();
  void Unlock();
  // Draws the levels from `level` up in the view (cut to clip) and presents
  // them, under the sprite list's lock.
  void Render(uint32_t level, const RECT* clip);

  static constexpr DWORD STOP_WAIT_MS = 2000;

 protected:
  bool WaitTick(int period) override;
  bool WaitRest() override;
  void WakeRest() override;
  uint32_t TickCount() override { return GetTickCount(); }
  void RenderFrame(uint32_t level) override { Render(level, NULL); }
  void ShowFrame() override;

  HWND m_hWnd;
  uint32_t m_dwFlags;
  int m_nWidth, m_nHeight;
  int m_nViewWidth, m_nViewHeight;
  int m_nOriginX, m_nOriginY;
  bool m_bThreadLeft;  // a thread that would not stop is still out there

 private:
  static DWORD WINAPI ThreadProc(void* layer);
  CDrawWorker m_Thread;
  HANDLE m_hWake;  // auto-reset: ends the thread's rest
};
