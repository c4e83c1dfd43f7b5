// One rolling die of the table: a sprite owner that puts itself into the
// canvas's sprite list, moves with a damped velocity inside the theme's dice
// area, bounces off its edges, shows random faces while it rolls and its
// final face once it rests. The motion is portable; drawing is the Windows
// build's (Dice_win.cpp).
#pragma once

#include <cstdint>

#include "client/AnimRecord.h"

class IClientFrame;
struct ThemeRect;

class CDice : public IAnimationSink {
 public:
  static constexpr int SIZE = 33;          // a cell of tile\Dice.bmp
  static constexpr int BOUNCE_SIZE = 39;   // the size the edges are checked with
  static constexpr int CELLS = 21;         // cells 0-5 are faces 1-6, all roll
  static constexpr uint32_t REST_FRAME = 40;  // after this frame the die rests
  static constexpr uint32_t LONG_ROLL = 60;   // frames a long roll rests more

  explicit CDice(IClientFrame* frame = nullptr);
  // Takes its entry out of the frame's sprite list: a die goes while the
  // list is still there (the frame's dice go before its canvas).
  ~CDice() override;
  CDice(const CDice&) = delete;
  CDice& operator=(const CDice&) = delete;
  void SetFrame(IClientFrame* frame) { m_pFrame = frame; }

  // Replaces the die's animation with a new roll from (x, y): the roll's
  // duration in ms (without a long roll's rest), 0 when it did not start.
  // A face outside 1-6 counts as the nearest of them.
  uint32_t Throw(int x, int y, double vx, double vy, int face, int longRoll);
  int OnAnimEvent(uint32_t event, ANIM_RECORD* record) override;
  // One frame of motion for the record's frame.
  void Move(ANIM_RECORD* record);
  int DrawAnim(HDC dc, ANIM_RECORD* record) override;
  // The strip cell to show for the record: the final face once the die
  // rests, else `roll` (a random 0 ... CELLS - 1).
  int CellFor(const ANIM_RECORD* record, int roll) const;

  uint32_t GetId() const { return m_nId; }
  int GetX() const { return m_nX; }
  int GetY() const { return m_nY; }
  double GetVX() const { return m_dVX; }
  double GetVY() const { return m_dVY; }
  int GetFace() const { return m_nFace; }

 private:
  const ThemeRect* Domain() const;

  uint32_t m_nId;
  int m_nX, m_nY;
  double m_dVX, m_dVY;
  int m_nFace;
  IClientFrame* m_pFrame;
};
