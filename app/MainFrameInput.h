// The table window's side of the input: the window matters the input core
// asks about (foreground, button windows, prop windows, the game socket's
// auto-play right, the seat balloons), the frame's chat sink, and the
// message-map entries of the mouse messages and the decision buttons.
#pragma once

#include <cstdint>

#include "app/FrameInput.h"
#include "platform/ui/IChatSink.h"

class CMainFrame;

class CMainFrameInputHost : public IFrameInputHost, public IChatSink {
 public:
  explicit CMainFrameInputHost(CMainFrame* frame) : m_pFrame(frame) {}

  bool IsMainWindowForeground() override;
  bool IsButtonShown(int index) override;
  void HideButtonWindow(int index) override;
  void MoveButtonTo(int index, int place) override;
  bool PropWindowsReady() override;
  bool PropChoosingTarget() override;
  bool PropWindowVisible() override;
  void CancelPropWindows() override;
  bool HasAutoPlayRight() override;
  void ShowSeatBalloon(int screenSeat, const char* text) override;
  // The props object's step targets a seat.
  bool PropTargetsSeat();

  void OnChatEvent(uint32_t event, uint32_t size, const void* data, uint32_t reserved) override;

 private:
  CMainFrame* m_pFrame;
};

// The entries of CMainFrame's message map for the input and the requests.
#define MAINFRAME_INPUT_MESSAGES()                    \
  ON_WM_MOUSEMOVE()                                   \
  ON_WM_LBUTTONDOWN()                                 \
  ON_WM_LBUTTONUP()                                   \
  ON_WM_LBUTTONDBLCLK()                               \
  ON_WM_RBUTTONDOWN()                                 \
  ON_WM_RBUTTONUP()                                   \
  ON_WM_RBUTTONDBLCLK()                               \
  ON_COMMAND(169 /* ready */, OnReadyButton)          \
  ON_COMMAND(170 /* pass */, OnPassButton)            \
  ON_COMMAND(171 /* win */, OnWinButton)              \
  ON_COMMAND(179 /* kong */, OnKongButton)            \
  ON_COMMAND(181 /* extra time */, OnExtraTimeRequest) \
  ON_COMMAND(183 /* auto-play */, OnAutoPlayButton)
