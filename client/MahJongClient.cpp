/*
 * Gives the rules in CMahJongClientCore something to show: the factories make drawable players and
 * tiles, and the overrides pass the core's steps on to the seat concerned. Seat() is the way from
 * a seat number to its player, and it answers null outside the table, so an operation on such a
 * seat does nothing. One more tile is made at set-up and owned here. It stands for the last played
 * tile, apart from the wall's tiles, and ShowLastTile sets its code, its hiding and the screen
 * seat it belongs to. After a theme change LayoutTiles derives the places again from the model.
 */
#include "client/MahJongClient.h"

#include <new>

#include "base/LogFile.h"
#include "client/IClientFrame.h"
#include "client/ThemeData.h"

namespace {

// The last played tile lies in the own seat's face-up set.
const int LAST_TILE_SET = 3;

}  // namespace

CMahJongClient::CMahJongClient(IClientFrame* frame)
    : CMahJongClientCore(frame), m_pLastTile(nullptr), m_nLastTileScreenSeat(CLIENT_NO_SEAT) {}

CMahJongClient::~CMahJongClient() {
  // The deal thread uses the seats and tiles: it stops before they go.
  JoinDeal(CLIENT_DEAL_JOIN_MS);
  delete m_pLastTile;
  m_pLastTile = nullptr;
}

int CMahJongClient::OnInitInstance(const MAHJONG_INIT_PARAM* pParam) {
  if (!CMahJongClientCore::OnInitInstance(pParam)) return 0;
  // A repeated set-up keeps the tile it already has. The nothrow form gives null instead of an
  // exception, which is what the check below tests.
  if (!m_pLastTile) m_pLastTile = new (std::nothrow) CMahJongClientTile(this, m_pFrame);
  if (!m_pLastTile) {
    g_LogFile.Log("【CMahJongClient::OnInitInstance】malloc failed");
    return 0;
  }
  m_pLastTile->SetImageSet(LAST_TILE_SET);
  return 1;
}

CMahJongTile* CMahJongClient::CreateTile(int /*index*/) {
  CMahJongTile* tile = new (std::nothrow) CMahJongClientTile(this, m_pFrame);
  if (!tile) g_LogFile.Log("【CMahJongClient::CreateTile】malloc failed!");
  return tile;
}

CMahJongPlayer* CMahJongClient::NewPlayer(int seat, int playerCount) {
  return new (std::nothrow) CMahJongClientPlayer(this, m_pFrame, seat, playerCount);
}

// The downcast holds because players are made by NewPlayer. An empty slot stays null through it,
// so callers test the result even for a seat number in range.
CMahJongClientPlayer* CMahJongClient::Seat(int seat) const {
  if (seat < 0 || seat >= m_nPlayerCount || seat >= MAHJONG_MAX_PLAYERS) return nullptr;
  return static_cast<CMahJongClientPlayer*>(m_apPlayer[seat]);
}

// The mask keeps the answer within 0 to 3. An unknown seat also gives 0, which the caller can't
// tell from the real screen seat 0.
int CMahJongClient::ScreenSeatOf(int seat) const {
  const CMahJongClientPlayer* p = Seat(seat);
  return p ? static_cast<int>(p->m_nScreenSeat & 3) : 0;
}

void CMahJongClient::SeatSetHighlight(int seat, int dim, int mode) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->SetHighlight(dim, mode);
}

void CMahJongClient::SeatSetReady(int seat, const READY_REPLY_MSG& reply) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->SetStatus(PLAYER_FLAG_READY, 0, &reply);
}

void CMahJongClient::SeatSetCountdown(int seat, int value) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->m_nBankerCountdown = static_cast<uint32_t>(value);
}

void CMahJongClient::SeatSetViewSeat(int seat, int ownPosition) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->SetViewSeat(ownPosition);
}

void CMahJongClient::SeatAddDealt(int seat, CMahJongTile** tiles, int n) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->AddDealtTiles(tiles, n);
}

void CMahJongClient::SeatSetResultHand(int seat, const HAND_RESULT_MSG& result) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->SetHand(result);
}

void CMahJongClient::SeatApplySnapshot(int seat, const SNAPSHOT_MSG& snapshot, int ownSeat) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->ApplySnapshot(snapshot, ownSeat);
}

// The two arguments are opposites: faceUp 1 becomes LayoutHand(0, 1), faceUp 0 becomes
// LayoutHand(1, 0).
void CMahJongClient::SeatLayHand(int seat, int faceUp) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->LayoutHand(faceUp ? 0 : 1, faceUp);
}

void CMahJongClient::SeatMoveToEnd(int seat, uint32_t code) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->MoveTileToEnd(code);
}

void CMahJongClient::SeatCountKinds(int seat, int* counts, int size) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->CountKinds(counts, size);
}

void CMahJongClient::SeatLayoutWall(int seat, int frame, int frames) {
  int first = 0, last = 0;
  if (CMahJongClientPlayer* p = Seat(seat)) p->LayoutWall(frame, frames, &first, &last);
}

void CMahJongClient::SeatShiftWall(int seat, int step) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->ShiftWall(step);
}

// Places two tiles per stack, so a seat with 18 stacks takes 36 calls. PushWallStep's shifts end
// here, with the wall at its resting place.
void CMahJongClient::LayWallTiles() {
  for (int i = 0; i < m_nPlayerCount; ++i) {
    CMahJongClientPlayer* p = Seat(i);
    if (!p) continue;
    for (int j = 0; j < p->GetWallStackCount(); ++j) {
      p->PlaceWallTile(1, j, 0, 0);
      p->PlaceWallTile(0, j, 0, 0);
    }
  }
}

// The result is how long the tile's animation lasts in ms, and SetIndicator pauses message reading
// for that time. Without animation the tile goes straight to the theme's point and the result is
// 0.
uint32_t CMahJongClient::ShowIndicator(CMahJongTile* tile, int animate) {
  CMahJongClientTile* t = static_cast<CMahJongClientTile*>(tile);
  if (!t) return 0;
  if (animate) return t->AnimateOut();
  const CThemeData* theme = m_pFrame->GetThemeData();
  if (theme) t->Place(theme->MainWnd.ptDecideHunTile.x, theme->MainWnd.ptDecideHunTile.y, TILE_SET_INDICATOR);
  return 0;
}

void CMahJongClient::ShowLastTile(int screenSeat, uint32_t code, int hidden) {
  m_nLastTileScreenSeat = screenSeat;
  if (!m_pLastTile) return;
  // Its size comes from the theme, which may have come after the set-up.
  m_pLastTile->SetImageSet(LAST_TILE_SET);
  // Dropping the tile passes no seat and code 0. The sprite then keeps its old code, and the
  // stored screen seat alone tells that no tile is to be shown.
  if (screenSeat != CLIENT_NO_SEAT) m_pLastTile->SetCode(code);
  m_pLastTile->m_bHidden = hidden ? 1 : 0;
}

void CMahJongClient::CloseHandGap(int seat) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->CloseHandGap();
}

void CMahJongClient::SetTileHidden(CMahJongTile* tile, int hidden) {
  if (tile) static_cast<CMahJongClientTile*>(tile)->m_bHidden = hidden ? 1 : 0;
}

void CMahJongClient::DimRiver(int seat) {
  CMahJongClientPlayer* p = Seat(seat);
  if (!p) return;
  // The sprite list's lock comes before the player's, the same order as in DealTilesTo. Taking
  // them the other way round could deadlock with the deal thread.
  CSpriteLock lock(m_pFrame);
  p->Lock();
  // Stops one short of the end so that the newest discard stays bright: with 5 river tiles, 0 to 3
  // are dimmed.
  for (int i = 0; i + 1 < p->m_nRiverCount; ++i)
    if (CMahJongClientTile* t = p->GetRiverTile(i)) t->m_bEnabled = 0;
  p->Unlock();
}

void CMahJongClient::ArrangeHand(int seat, int animate, int all) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->ArrangeHand(animate, all);
}

void CMahJongClient::MarkHandTile(int seat, uint32_t code, int mark) {
  if (CMahJongClientPlayer* p = Seat(seat)) p->MarkTileByCode(code, mark);
}

void CMahJongClient::LayoutTiles() {
  LayWallTiles();
  for (int i = 0; i < m_nPlayerCount; ++i) {
    CMahJongClientPlayer* p = Seat(i);
    if (!p) continue;
    p->ArrangeHand(0, 1);
    p->LayoutRiver();
  }
  // Shown without animation, so a theme change neither replays the indicator's move nor pauses the
  // game.
  if (m_pHunIndicator) ShowIndicator(m_pHunIndicator, 0);
  if (m_pLastTile) m_pLastTile->SetImageSet(LAST_TILE_SET);
}

#ifndef VEKO_GAME_DRAWING
// Painting is the Windows build's (MahJongClient_win.cpp).
void CMahJongClient::Paint(HDC) {}
void CMahJongClient::PaintWall(HDC) {}
void CMahJongClient::PaintLastTile(HDC) {}
void CMahJongClient::PaintPlayersInfo(HDC) {}
int CMahJongClient::DrawAnim(HDC, ANIM_RECORD*) { return 0; }
#endif
