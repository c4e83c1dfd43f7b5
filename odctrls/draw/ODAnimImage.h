// The frame-strip image: a set of equal frames cut from one bitmap (a strip
// or a grid) or decoded one by one from an animated image file; drawn at its
// own size, tiled or stretched; the region of its transparent part; and its
// frames played on a host window's timer, or on a worker of its own when it
// has no live host. CODAnimFrame keeps a snapshot of a device context.
#pragma once

#include <atomic>
#include <vector>

#include "framework/afxwin.h"
#include "odctrls/draw/StripLayout.h"
#include "odctrls/draw/DrawWorker.h"
#include "platform/draw/ODSurface.h"

class CODAnimImage {
 public:
  // Drawing modes.
  enum { MODE_OWN_SIZE = 0, MODE_TILED = 1, MODE_STRETCHED = 2 };
  // Source kinds.
  enum { SOURCE_NONE = 0, SOURCE_BITMAP = 1, SOURCE_DECODED = 2 };

  // One decoded frame, as the decoder hands it out.
  struct DecodedFrame {
    HBITMAP bitmap;
    HBITMAP second;  // released with the frame
    int x, y;        // inside the image
    int width, height;
    int transparent;       // nonzero: the background colour is left out
    int transparentIndex;  // -1 none
    int delay;             // ms; 0 or less: the default delay
    int extra;
  };

  CODAnimImage();
  virtual ~CODAnimImage();
  CODAnimImage(const CODAnimImage&) = delete;
  CODAnimImage& operator=(const CODAnimImage&) = delete;

  // Keeps a converted copy of the bitmap. Refused (0, nothing changed) for no
  // bitmap, rows or frames per row below 1, a negative delay, no strip cell
  // with layout 0, or while running.
  BOOL LoadFromBitmap(CBitmap* bitmap, int keyRule, int cells, int rows, int framesPerRow, int delay,
                      BOOL layout);
  // Decodes an animated image file frame by frame.
  BOOL LoadFromFile(const char* path);
  // Stops playing and frees everything loaded.
  void Reset();

  void SetHost(CWnd* host, UINT timerId, int redrawMode);
  int SetMode(int mode);
  int GetMode() const { return m_nMode; }
  SIZE* GetSize(SIZE* out) const;
  // Nonzero while the image holds nothing.
  int IsLocked() const { return m_bEmpty; }
  int EnsureStarted();
  int EnsureStopped(BOOL rewind);
  // The part of the rectangle in which the frame drawn there is transparent,
  // or none; the caller owns the region.
  HRGN GetRegion(const RECT* rect, int row);

  virtual int Tick();
  virtual BOOL Start();
  virtual BOOL Stop();
  virtual void Draw(CDC* dc, const RECT* rect, int row);
  virtual void Invalidate(const RECT* rect);

  int GetCurrentFrame() const { return m_nCurrent; }
  int GetFramesPerRow() const { return m_nFramesPerRow; }
  int GetRowCount() const { return m_nRows; }
  int GetDefaultDelay() const { return m_nDefaultDelay; }
  int IsRunning() const { return m_bRunning; }
  int GetSourceKind() const { return m_nSource; }
  int HasColorKey() const { return m_bColorKey; }
  size_t GetTiledCacheSize() const { return m_cache.size(); }

 protected:
  void GetFrameRect(int row, RECT* out) const;
  CODSurface* GetTiledSurface(int row, int width, int height);
  void DrawDecodedFrame(HDC dc, const POINT* at, int index);
  void FillFrameBackground(HDC dc, const POINT* at, int index);
  // One step: asks for the redraw, then advances; the delay until the next.
  int Step();
  static DWORD WINAPI ThreadProc(void* image);
  bool HostIsLive() const;
  STRIP_LAYOUT Layout() const;
  void DrawFrameAt(HDC dc, int row, int x, int y);

  struct CacheEntry {
    CODSurface* surface;
    int key;
  };

  int m_nDefaultDelay;
  int m_nMode;
  UINT m_nTimerId;
  CWnd* m_pHost;
  int m_bUseHost;
  int m_nRedrawMode;
  int m_nFramesPerRow;
  int m_nRows;
  CODSurface* m_pStrip;
  CDrawWorker m_worker;
  std::atomic<int> m_nCurrent;
  int m_bRunning;
  int m_nFrameWidth;
  int m_nFrameHeight;
  RECT m_rcLast;
  std::vector<DecodedFrame> m_frames;
  COLORREF m_crBackground;
  int m_nSource;
  int m_bEmpty;
  int m_bColorKey;
  int m_nLayout;
  std::vector<CacheEntry> m_cache;
  std::vector<BYTE> m_regionData;
};

// A snapshot of a rectangle of a device context, taken once and drawn again
// until it is cleared.
class CODAnimFrame : public CODSurface {
 public:
  CODAnimFrame();
  ~CODAnimFrame() override;

  void Clear();
  // Draws the snapshot at the rectangle's top-left corner, taking it from the
  // source at `from` first when none is held. 0 without either DC.
  BOOL Draw(CDC* dest, CDC* source, const RECT* rect, const POINT* from);
  void Capture(CDC* source, const RECT* rect, const POINT* from);
  int IsCaptured() const { return m_bCaptured; }

 private:
  int m_bCaptured;
};
