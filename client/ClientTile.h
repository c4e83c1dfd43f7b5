// One tile as a sprite of the table: the model tile with a screen position,
// an image set, a running path animation and the flags that change its look
// (dimmed, marked with the seat it came from, face hidden, selection half).
// Seats move tiles; each move is a path animation in the canvas's sprite
// list, stepped on the render thread through the tile's IAnimationSink.
// The motion is portable; painting is the Windows build's
// (ClientTile_win.cpp).
#pragma once

#include <cstdint>

#include "client/AnimRecord.h"
#include "mahjong/MahJongTile.h"

class IClientFrame;
class CMahJongObj;

// Image sets: screen seat + one of these bases (the wild-tile indicator 19).
enum {
  TILE_SET_STAND = 0,     // standing in a hand
  TILE_SET_FACE_UP = 4,   // lying face up: melds, revealed hands, flowers
  TILE_SET_FACE_DOWN = 8,
  TILE_SET_WALL = 12,
  TILE_SET_RIVER = 16,    // 16-18 (the own seat's river uses 19's base too)
  TILE_SET_INDICATOR = 19,
  TILE_SET_COUNT = 20,
};

// Frame-window messages the tiles post (never send: they run on the render
// thread with the sprite list's lock held).
enum : uint32_t {
  FRAME_MSG_NETWORK_PAUSE = 0x0400 + 1000,  // wParam 0 suspends reading, 1 resumes
  FRAME_MSG_PLAY_SOUND = 0x0400 + 1001,     // wParam sound group, lParam id
};

// Redraw requests of the table canvas's layers.
enum : uint32_t {
  LAYERS_TILES = 0x40000000u,  // tiles and seats
  // The whole table from its picture up. (Requests combine as signed
  // values: the flags word 0xE0000000 would lose to no request at all.)
  LAYERS_ALL = 0x80000000u,
};

// A face cell of the face sheet (column, row); column -1 when none.
struct TILE_FACE_CELL {
  int nColumn;
  int nRow;
};

class CMahJongClientTile : public CMahJongTile, public IAnimationSink {
 public:
  // Drawing order of moving tiles in the sprite list.
  static constexpr int32_t ANIM_LAYER = 100;
  static constexpr int32_t LIFT_HEIGHT = 12;  // a lifted own tile stands this much higher
  static constexpr int32_t LIFT_SPEED = 4;    // pixels a frame

  explicit CMahJongClientTile(CMahJongObj* owner, IClientFrame* frame = nullptr);
  // Takes a running animation out of the sprite list first.
  ~CMahJongClientTile() override;
  CMahJongClientTile(const CMahJongClientTile&) = delete;
  CMahJongClientTile& operator=(const CMahJongClientTile&) = delete;
  void SetFrame(IClientFrame* frame) { m_pFrame = frame; }
  IClientFrame* GetFrame() const { return m_pFrame; }

  // Model reset, then enabled, no mark, shown face, no selection, position,
  // size, set, path and animation cleared (a running one is removed).
  void Reset() override;

  // Stores the set (0-19) and takes w and h from the theme's metrics.
  void SetImageSet(int set);
  int GetImageSet() const { return m_nImageSet; }
  void SetPos(int x, int y) {
    m_nX = x;
    m_nY = y;
  }
  void GetPos(int* x, int* y) const {
    if (x) *x = m_nX;
    if (y) *y = m_nY;
  }
  // Adds (dx, dy); answers the new y.
  int Offset(int dx, int dy) {
    m_nX += dx;
    m_nY += dy;
    return m_nY;
  }
  // Puts the tile at rest at (x, y) in `set`, stopping a running move.
  void Place(int x, int y, int set);

  // Removes a running animation from the sprite list and answers its kind
  // (0 when none ran); no final placement. A draw move stopped before its
  // end resumes reading at once (its end would have).
  uint32_t StopAnimation();
  // The path animation from (fx, fy, fset) to (tx, ty, tset): *frames in,
  // the frames the list granted out; answers the animation id (0 when the
  // list refused it: the tile is then put at its target at once).
  uint32_t StartAnimation(uint32_t interval, uint32_t* frames, uint32_t kind, uint32_t param, int fx,
                          int fy, int fset, int tx, int ty, int tset);

  // The moves, each answering its length in ms (granted frames x interval;
  // 0 when the tile is already there or nothing started).
  // Own standing tile (set 3) at rest or lifting: up 12 px above the hand
  // row, or back down onto it.
  uint32_t SetLifted(int up);
  uint32_t MoveSort(int x, int y);
  uint32_t MovePlain(int x, int y, int delayFrames);
  // Lies face up first (set + 4); `next` names a record started at the end.
  uint32_t MoveFlower(int x, int y, uint32_t next);
  uint32_t MoveDiscard(int x, int y, int set, uint32_t next);
  // slotFlag 0: flies as the seat's wall tile (to the drawn-tile slot).
  uint32_t MoveDraw(int x, int y, int set, int slotFlag);
  uint32_t MoveMeld(int x, int y, int set);
  // The wild-tile indicator flies to the theme's ptDecideHunTile (set 19).
  uint32_t AnimateOut();

  // One frame of the running path: position and set for the record's
  // current frame (render thread, sprite list's lock held).
  void StepPath(const ANIM_RECORD& record);
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override;
  int DrawAnim(HDC dc, ANIM_RECORD* record) override;
  // Draws the tile at its position (Windows build; nothing natively).
  void Paint(HDC dc);

  // The face's cell in the face sheet: (8, 4), the hidden face, for a tile
  // without a code or with its face hidden; column -1 when there is none.
  TILE_FACE_CELL GetFaceCell() const;
  static TILE_FACE_CELL GetFaceCell(int suit, int rank);
  // Does the point hit the tile (a wild tile never; a moving one only while
  // it lifts; a lifted one anywhere in its column).
  int HitTest(int x, int y) const;

  bool IsAnimating() const { return m_nAnimId != 0; }
  uint32_t GetAnimId() const { return m_nAnimId; }
  uint32_t GetAnimKind() const { return m_nAnimKind; }

  int32_t m_nX, m_nY;
  int32_t m_nW, m_nH;
  int32_t m_nImageSet;
  int32_t m_nFromX, m_nFromY, m_nFromSet;
  int32_t m_nToX, m_nToY, m_nToSet;
  uint32_t m_nAnimId;
  uint32_t m_nAnimKind;
  uint32_t m_bEnabled;   // 1 normal, 0 dimmed
  int32_t m_nMark;       // -1 none, else the screen seat a claimed tile came from
  uint32_t m_bHidden;    // shows the hidden face whatever the code
  uint32_t m_nSelection; // 0 none, 1 or 2: a half of the selection overlay

 private:
  uint32_t Move(uint32_t kind, uint32_t param, int x, int y, int set, int extraFrames,
                bool skipWhenThere);
  void EndPath();
  void PostResume();
  const struct ThemeTiming* Timing(int index) const;

  IClientFrame* m_pFrame;
  uint32_t m_nLastKind;  // the kind of the last path started (the lift rule)
  int32_t m_nMeldStep;   // the meld move's step out of the hand row
  int32_t m_nFromH;      // the height the tile had when its path started
};

// The frame's rule for an animation request before it enters the sprite
// list: a short discard or draw flight (both distances under 150 px) takes
// half the frames, rounded up; with animation switched off every request
// takes one frame.
void ApplyFrameAnimationRule(ANIM_RECORD* request, bool enableAnimate);
