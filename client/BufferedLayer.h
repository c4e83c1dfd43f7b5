// A render layer with a double buffer and three drawing levels, the two
// lower ones cached in bitmaps: a tick in which only sprites moved restores
// the scene cache and draws the sprites over it. The window's thread paints
// the front buffer; the render thread draws into the back one and swaps.
#pragma once

#include <windows.h>

#include "client/AnimRecord.h"
#include "client/RenderLayer.h"
#include "client/RenderLevels.h"

class CBufferedLayer : public CRenderLayer, private ILayerOps {
 public:
  CBufferedLayer();
  ~CBufferedLayer() override;

  // The window and flags, then the buffer, cache and scratch DCs made from
  // the window's DC; 0 when one of them cannot be made.
  int Init(const RENDER_LAYER_PARAM* param) override;
  // Stops the thread, then frees the bitmaps and DCs.
  void Uninit() override;
  // The bitmaps only grow: they are made again (w x h, at least their old
  // size) only when the view outgrows them.
  void Resize(int w, int h) override;
  // Swaps the buffers: the frame just drawn becomes the front.
  void Present() override { SwapBuffers(); }
  void DrawLayers(uint32_t level, const RECT* clip) override;

  virtual void DrawBackground(HDC, const RECT*, const RECT*) {}
  virtual void DrawScene(HDC, const RECT*, const RECT*) {}
  virtual void DrawSprite(HDC, const RECT*, ANIM_RECORD*) {}

  void SwapBuffers();
  // Copies the front buffer to dc at (x, y), stretched unless w x h is the
  // view size (0 for either: the view size); under the buffer lock.
  void Paint(HDC dc, int x, int y, int w, int h);
  // A colour-keyed copy of w x h of bitmap from (sx, sy) through the scratch
  // DC: the system's transparent blit, or the software one on Windows 95/98.
  BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key);
  // The software transparent blit (masks made with plain blits); the source
  // bitmap is left untouched.
  BOOL MaskBlt(HDC dest, int x, int y, int w, int h, HBITMAP bitmap, int sx, int sy, COLORREF key);

  HDC GetBackDC();
  int GetBitmapWidth() const { return m_nBitmapWidth; }
  int GetBitmapHeight() const { return m_nBitmapHeight; }
  void LockBuffer() { EnterCriticalSection(&m_BufferLock); }
  void UnlockBuffer() { LeaveCriticalSection(&m_BufferLock); }

 protected:
  enum { BUFFER0, BUFFER1, BACKGROUND_CACHE, SCENE_CACHE, SURFACES };
  HDC m_ahDC[SURFACES];  // buffers 0 and 1, the caches (by flags)
  HDC m_hScratchDC;
  HBITMAP m_ahBitmap[SURFACES], m_ahOldBitmap[SURFACES];
  int m_bWin9x;
  int m_nBack;  // the back buffer's index
  int m_nBitmapWidth, m_nBitmapHeight;
  CRITICAL_SECTION m_BufferLock;

 private:
  void CopySurface(LayerSurface from, LayerSurface to) override;
  void DrawLevel(uint32_t level) override;
  HDC SurfaceDC(LayerSurface surface);
  void FreeBitmaps();
  void FreeDCs();

  RECT m_rcArea;  // the frame being drawn
};
