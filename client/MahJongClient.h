// The table's client game object: the game object's rules
// (CMahJongClientCore) over the drawable seats and tiles. It makes the
// model's players CMahJongClientPlayer and its tiles CMahJongClientTile,
// keeps the last played tile, and paints the wall, that tile and the round
// panel (the Windows build's MahJongClient_win.cpp; natively nothing).
#pragma once

#include <cstdint>

#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/MahJongClientCore.h"

class CMahJongClient : public CMahJongClientCore {
 public:
  explicit CMahJongClient(IClientFrame* frame);
  ~CMahJongClient() override;

  int OnInitInstance(const MAHJONG_INIT_PARAM* pParam) override;
  CMahJongTile* CreateTile(int index) override;

  CMahJongClientPlayer* Seat(int seat) const;
  CMahJongClientTile* GetLastTileSprite() const { return m_pLastTile; }
  int GetLastTileScreenSeat() const { return m_nLastTileScreenSeat; }

  // ---- painting (render thread; sprite list's lock held)
  void Paint(HDC dc);
  void PaintWall(HDC dc);
  void PaintLastTile(HDC dc);
  void PaintPlayersInfo(HDC dc);
  int DrawAnim(HDC dc, ANIM_RECORD* record) override;
  // After a theme change: every tile back at its place in its set.
  void LayoutTiles();

  // ---- the seats' operations
  void CloseHandGap(int seat) override;
  void SetTileHidden(CMahJongTile* tile, int hidden) override;
  void DimRiver(int seat) override;
  void ArrangeHand(int seat, int animate, int all) override;
  void MarkHandTile(int seat, uint32_t code, int mark) override;
  int ScreenSeatOf(int seat) const override;

 protected:
  CMahJongPlayer* NewPlayer(int seat, int playerCount) override;
  void SeatSetHighlight(int seat, int dim, int mode) override;
  void SeatSetReady(int seat, const READY_REPLY_MSG& reply) override;
  void SeatSetCountdown(int seat, int value) override;
  void SeatSetViewSeat(int seat, int ownPosition) override;
  void SeatAddDealt(int seat, CMahJongTile** tiles, int n) override;
  void SeatSetResultHand(int seat, const HAND_RESULT_MSG& result) override;
  void SeatApplySnapshot(int seat, const SNAPSHOT_MSG& snapshot, int ownSeat) override;
  void SeatLayHand(int seat, int faceUp) override;
  void SeatMoveToEnd(int seat, uint32_t code) override;
  void SeatCountKinds(int seat, int* counts, int size) override;
  void SeatLayoutWall(int seat, int frame, int frames) override;
  void SeatShiftWall(int seat, int step) override;
  void LayWallTiles() override;
  uint32_t ShowIndicator(CMahJongTile* tile, int animate) override;
  void ShowLastTile(int screenSeat, uint32_t code, int hidden) override;

 private:
  CMahJongClientTile* m_pLastTile;
  int m_nLastTileScreenSeat;  // 255: none
};
