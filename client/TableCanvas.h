// The table window's off-screen picture: a buffered render layer that is also
// the table's sprite list. The background level is the table picture with
// the players' information, the table information panel and the caption;
// the scene level the seats, wall, last tile, meld choices and tile hint;
// the sprite level every started animation, painted by its owner.
#pragma once

#include <windows.h>

#include <atomic>

#include "client/BufferedLayer.h"
#include "client/SpriteList.h"

class IClientFrame;
class CGameTheme;

class CTableCanvas : public CBufferedLayer, public CSpriteList {
 public:
  // The main frame's creation block: flags 0xE0000000, 1024 x 768.
  static constexpr uint32_t FLAGS = LAYER_BACKGROUND | LAYER_SCENE | LAYER_SPRITES;
  static constexpr int WIDTH = 1024, HEIGHT = 768;
  static RENDER_LAYER_PARAM MakeParam(HWND wnd, IClientFrame* owner);

  CTableCanvas();
  ~CTableCanvas() override;

  // The buffered layer's Init, then the render thread over the canvas's own
  // list every 31 ms: 0 when either fails.
  int Init(const RENDER_LAYER_PARAM* param) override;
  void OnSize(int, int) override {}
  // Left of the chat panel: (0, 0, rcChatDlg.left, 768).
  void GetRect(RECT* rect) override;
  // The not-activated overlay while the application is inactive, then swap.
  void Present() override;
  void DrawBackground(HDC dc, const RECT* area, const RECT* clip) override;
  void DrawScene(HDC dc, const RECT* area, const RECT* clip) override;
  void DrawSprite(HDC dc, const RECT* area, ANIM_RECORD* record) override;

  // From WM_ACTIVATEAPP; the next frame shows it (a sprite-level request).
  void SetAppActive(bool active);
  bool IsAppActive() const { return m_bAppActive.load() != 0; }
  IClientFrame* GetOwner() const { return m_pOwner; }

  // Both bases have Lock and Unlock: they are the same lock.
  using CSpriteList::Lock;
  using CSpriteList::Unlock;

  static constexpr COLORREF KEY = RGB(255, 0, 255);
  static constexpr COLORREF INFO_TEXT_COLOUR = 0xD1D3A5;
  static constexpr COLORREF CAPTION_COLOUR = 0xC1AB80;

 private:
  CGameTheme* Theme() const;
  void DrawInfoPanel(HDC dc, CGameTheme* theme);
  void DrawCaption(HDC dc, CGameTheme* theme);

  IClientFrame* m_pOwner;
  std::atomic<int> m_bAppActive;
};
