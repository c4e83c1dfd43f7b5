/*
 * Puts one seat's tiles on screen and moves them as the game goes on. A move runs under the sprite
 * and player locks: the base class changes the model first, and if it accepts, the tiles are sent
 * to slots computed from the theme while network reading is paused. Many moves also queue a timed
 * arrange record, whose end event returns through OnAnimEvent and makes ArrangeHand close up the
 * hand. The layout methods place tiles directly instead, and ApplySnapshot rebuilds the whole seat
 * that way. Screen seats are 0 left, 1 top, 2 right and 3 bottom, and each group of image sets has
 * one per seat in that order.
 */
#include "client/ClientPlayer.h"

#include <algorithm>

#include "base/LogFile.h"
#include "client/GameMsgView.h"
#include "client/IClientFrame.h"
#include "client/SpriteList.h"
#include "client/ThemeData.h"
#include "mahjong/MahJongObj.h"

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// True for 2, 5, 8, 11 or 14 tiles, a hand that holds one to discard. A meld takes three tiles
// away, so the remainder stays the same however many melds there are.
bool IsDrawnCount(int count) { return count >= 2 && count % 3 == 2; }

// An unchecked cast: every tile given to this class must be a CMahJongClientTile. Null stays null,
// and callers test for it afterwards.
CMahJongClientTile* AsClient(CMahJongTile* tile) { return static_cast<CMahJongClientTile*>(tile); }

// Stands in when there is no theme or the set is out of range. Its zero sizes put the slots on one
// point. It is returned by reference, so it has to be a lasting object.
const ThemeTileMetrics kNoMetrics = {0, 0, 0};

// The lift table of the wall pushed toward the centre (steps 1-8, 80 px).
const int kWallLift[8] = {15, 15, 10, 10, 10, 10, 5, 5};

// Holds the sprite list's lock, then the player's (the order every thread
// keeps).
class CSeatLock {
 public:
  // The member takes the sprite list's lock before this body takes the player's. Holds are nested,
  // as when LayoutRiver calls ArrangeHand, so both locks must be recursive.
  CSeatLock(IClientFrame* frame, CMahJongPlayer* player) : m_sprites(frame), m_pPlayer(player) {
    m_pPlayer->Lock();
  }
  // The player's lock is released first, then the member releases the sprite list's: the reverse
  // of taking them.
  ~CSeatLock() { m_pPlayer->Unlock(); }
  CSeatLock(const CSeatLock&) = delete;
  CSeatLock& operator=(const CSeatLock&) = delete;

 private:
  CSpriteLock m_sprites;
  CMahJongPlayer* m_pPlayer;
};

}  // namespace

// The game and the frame are borrowed, and either may be null: the methods check before use. The
// screen seat is 0 until SetViewSeat sets it.
CMahJongClientPlayer::CMahJongClientPlayer(CMahJongObj* game, IClientFrame* frame, int seat, int playerCount)
    : CMahJongPlayer(seat, playerCount),
      m_nScreenSeat(0),
      m_nAvatarAlpha(0),
      m_nRiverColumns(9),
      m_nRiverRows(3),
      m_nBankerCountdown(0),
      m_bHighlighted(0),
      m_nRememberedAlpha(0),
      m_bMarked(0),
      m_pGame(game),
      m_pFrame(frame),
      m_nPlayers(playerCount) {}

CMahJongClientPlayer::~CMahJongClientPlayer() {}

// Null without a frame, so each caller needs its own answer for having no theme.
const CThemeData* CMahJongClientPlayer::Theme() const { return m_pFrame ? m_pFrame->GetThemeData() : nullptr; }

const ThemeTileMetrics& CMahJongClientPlayer::Metrics(int set) const {
  const CThemeData* theme = Theme();
  if (!theme || set < 0 || set >= TILE_SET_COUNT) return kNoMetrics;
  return theme->m_aTileMetrics[set];
}

// A negative hand size counts as 0, and GetHandSlot then refuses every slot.
int CMahJongClientPlayer::GetHandSlotCount() const {
  int n = m_pGame ? m_pGame->GetHandSize() : 0;
  return n > 0 ? n : 0;
}

// ------------------------------------------------------------ model moves

int CMahJongClientPlayer::Reset() {
  int result = CMahJongPlayer::Reset();
  m_nAvatarAlpha = AVATAR_DIM;
  // Game type 1 has a river of 6 columns by 5 rows, 30 tiles to a layer; the others have 9 by 3,
  // 27 tiles. GetRiverSlot starts a second layer after that.
  if (m_pGame && m_pGame->m_nGameType == 1) {
    m_nRiverColumns = 6;
    m_nRiverRows = 5;
  } else {
    m_nRiverColumns = 9;
    m_nRiverRows = 3;
  }
  m_bMarked = 0;
  return result;
}

int CMahJongClientPlayer::IsState1() { return m_nStateValue == 1 ? 1 : 0; }

// Queues a record that serves as a timer: when it ends, OnAnimEvent arranges the hand. With start
// false only the id is returned, for a tile's move to chain to. An interval of 31 and one frame
// run for 31 ms. Returns 0 when nothing was queued.
uint32_t CMahJongClientPlayer::AddArrangeRecord(uint32_t interval, uint32_t frames, bool start) {
  if (!m_pFrame) return 0;
  ANIM_RECORD request = {};
  request.nLayer = ARRANGE_LAYER;
  request.nInterval = interval ? interval : 1;
  request.nFrameCount = frames;
  request.nMode = ANIM_MODE_ONCE;
  request.nKind = ANIM_KIND_SEAT_ARRANGE;
  request.dwEventMask = ANIM_EVENT_END;
  request.pSink = this;
  uint32_t id = static_cast<uint32_t>(m_pFrame->AddAnimation(&request));
  if (id && start) m_pFrame->StartAnimation(static_cast<int>(id));
  return id;
}

int CMahJongClientPlayer::Discard(CMahJongTile* pTile, int discardFlag) {
  CSeatLock hold(m_pFrame, this);
  // Has to be read before the base call, which may change m_pDrawnTile.
  const bool wasDrawn = pTile && pTile == m_pDrawnTile;
  if (!CMahJongPlayer::Discard(pTile, 0)) return 0;
  CMahJongClientTile* tile = AsClient(pTile);
  uint32_t next = 0;
  // Arranging is needed only when the tile came from inside a known hand and left a gap there. It
  // waits until the discard has landed.
  if (discardFlag == 0 && m_bHandKnown && !wasDrawn) next = AddArrangeRecord(31, 1, false);
  tile->m_bHidden = discardFlag ? 1 : 0;
  tile->m_nSelection = 0;
  int x = 0, y = 0;
  // The base call has already put the tile in the river, so its slot is the last one.
  GetRiverSlot(m_nRiverCount - 1, &x, &y);
  uint32_t ms = tile->MoveDiscard(x, y, TILE_SET_RIVER + Seat(), next);
  if (!ms && next && m_pFrame) m_pFrame->StartAnimation(static_cast<int>(next));  // nothing to chain to
  // Network reading pauses for the length of the flight, so the next move does not overtake it.
  if (m_pFrame) m_pFrame->PauseNetwork(static_cast<int>(ms));
  return 1;
}

int CMahJongClientPlayer::TakeFlower(CMahJongTile* pTile) {
  CSeatLock hold(m_pFrame, this);
  if (!CMahJongPlayer::TakeFlower(pTile)) return 0;
  CMahJongClientTile* tile = AsClient(pTile);
  uint32_t next = 0, sortMs = 0;
  if (m_bHandKnown) {
    next = AddArrangeRecord(31, 1, false);
    const CThemeData* theme = Theme();
    // The time of the sort that follows the flight: an interval of 30 ms and 5 frames make 150 ms.
    // It is added to the pause below so that both motions are covered.
    if (theme) sortMs = theme->m_aTiming[THEME_TIMING_SORT].interval * theme->m_aTiming[THEME_TIMING_SORT].count;
  }
  const CThemeData* theme = Theme();
  int x = theme ? theme->MainWnd.rcDoorWind[Seat()].left : 0;
  int y = theme ? theme->MainWnd.rcDoorWind[Seat()].top : 0;
  tile->m_nSelection = 0;
  uint32_t ms = tile->MoveFlower(x, y, next);
  // With no flight there is no end to chain to, so the arrange record is started here.
  if (!ms && next && m_pFrame) m_pFrame->StartAnimation(static_cast<int>(next));
  if (m_pFrame) m_pFrame->PauseNetwork(static_cast<int>(ms + sortMs));
  return 1;
}

int CMahJongClientPlayer::AddDrawnTile(CMahJongTile* pTile, int drawKind) {
  CSeatLock hold(m_pFrame, this);
  if (!CMahJongPlayer::AddDrawnTile(pTile, drawKind)) return 0;
  CMahJongClientTile* tile = AsClient(pTile);
  const int s = Seat();
  const int n = m_nHandCount;
  // The drawn-tile slot, right of the hand (the hand stands from slot 1
  // leftwards, whatever its melds took).
  int slot = 0;
  // If the base class left no drawn tile, the new one belongs inside the hand and the others must
  // make room. Otherwise it keeps slot 0.
  if (!m_pDrawnTile && m_bHandKnown) {
    // Sorted in: every other tile slides to its slot from slot 1, a little
    // after the new tile has left the wall.
    SortRange(n);
    const CThemeData* theme = Theme();
    int delay = 0;
    if (theme) {
      const ThemeTiming& draw = theme->m_aTiming[THEME_TIMING_DRAWTILE];
      const ThemeTiming& move = theme->m_aTiming[THEME_TIMING_MOVE];
      // The delay is in frames of the sliding move. With a draw interval of 40 ms, at least 9 draw
      // frames and a move interval of 20 ms it is 5 * 40 / 20 = 10. Shorter draw animations give
      // no delay.
      delay = static_cast<int>((draw.count >= 9 ? 5u : 0u) * draw.interval / (move.interval ? move.interval : 1));
    }
    // The last tile of the array takes slot 1 and the first takes slot n. The new tile's target is
    // only noted, since it comes from the wall by MoveDraw.
    for (int i = n - 1; i >= 0; --i) {
      int target = 1 + (n - 1 - i);
      if (m_apHand[i] == pTile) {
        slot = target;
        continue;
      }
      int x = 0, y = 0;
      GetHandSlot(target, &x, &y);
      AsClient(m_apHand[i])->MovePlain(x, y, delay);
    }
  }
  int x = 0, y = 0;
  GetHandSlot(slot, &x, &y);
  tile->m_nSelection = 0;
  // Reading waits for the tile to land: suspended before the move can end.
  if (m_pFrame) m_pFrame->SetNetworkPause(0);
  // The last argument tells whether the tile goes to the drawn slot (0) or into the sorted hand
  // (1).
  uint32_t ms = tile->MoveDraw(x, y, TILE_SET_STAND + s, slot == 0 ? 0 : 1);
  if (!ms && m_pFrame) m_pFrame->SetNetworkPause(1);  // nothing will land: resume at once
  return 1;
}

int CMahJongClientPlayer::Chow(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat) {
  CSeatLock hold(m_pFrame, this);
  int m = CMahJongPlayer::Chow(pClaimed, ppTiles, fromSeat);
  // A negative index is the base class's refusal: nothing has moved, and it is passed on
  // unchanged.
  if (m < 0) return m;
  uint32_t longest = 0;
  for (int j = 0; j < 3; ++j) {
    int x = 0, y = 0;
    GetMeldSlot(j, m, &x, &y);
    CMahJongClientTile* tile = AsClient(m_apMeld[m][j]);
    if (!tile) continue;
    tile->m_nSelection = 0;
    // The tiles fly at the same time, so the pause lasts as long as the longest flight.
    longest = std::max(longest, tile->MoveMeld(x, y, TILE_SET_FACE_UP + Seat()));
    // The mark holds the screen seat of the player who discarded the tile.
    if (tile == pClaimed) MarkTile(tile, m_pFrame ? m_pFrame->GetScreenSeat(fromSeat) : -1);
  }
  const CThemeData* theme = Theme();
  // Started at once, not chained. A show interval of 50 ms gives 2 frames of 150 ms, so the hand
  // closes after 300 ms; without a theme it takes 62 ms.
  AddArrangeRecord(theme ? 3 * theme->m_aTiming[THEME_TIMING_SHOWTILE].interval : 31, 2, true);
  if (m_pFrame) m_pFrame->PauseNetwork(static_cast<int>(longest));
  return m;
}

int CMahJongClientPlayer::Pung(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int fromSeat) {
  CSeatLock hold(m_pFrame, this);
  int m = CMahJongPlayer::Pung(pClaimed, ppTiles, fromSeat);
  if (m < 0) return m;
  uint32_t longest = 0;
  for (int j = 0; j < 3; ++j) {
    int x = 0, y = 0;
    GetMeldSlot(j, m, &x, &y);
    CMahJongClientTile* tile = AsClient(m_apMeld[m][j]);
    if (!tile) continue;
    tile->m_nSelection = 0;
    longest = std::max(longest, tile->MoveMeld(x, y, TILE_SET_FACE_UP + Seat()));
  }
  // In a pung the middle tile carries the mark, whichever tile was claimed. Kong relies on this
  // when the pung grows.
  MarkTile(AsClient(m_apMeld[m][1]), m_pFrame ? m_pFrame->GetScreenSeat(fromSeat) : -1);
  const CThemeData* theme = Theme();
  AddArrangeRecord(theme ? 3 * theme->m_aTiming[THEME_TIMING_SHOWTILE].interval : 31, 2, true);
  if (m_pFrame) m_pFrame->PauseNetwork(static_cast<int>(longest));
  return m;
}

int CMahJongClientPlayer::Kong(CMahJongTile* pClaimed, CMahJongTile** ppTiles, int nTiles, int fromSeat) {
  CSeatLock hold(m_pFrame, this);
  int m = CMahJongPlayer::Kong(pClaimed, ppTiles, nTiles, fromSeat);
  if (m < 0) return m;
  const int s = Seat();
  const int type = m_anMeldType[m];
  uint32_t last = 0;
  // One tile means that a fourth joins a meld already on the table: the other three stay put and
  // only place 3 is filled.
  if (nTiles == 1) {
    int x = 0, y = 0;
    GetMeldSlot(3, m, &x, &y);
    CMahJongClientTile* tile = AsClient(m_apMeld[m][3]);
    if (tile) {
      tile->m_nSelection = 0;
      last = tile->MoveMeld(x, y, TILE_SET_FACE_UP + s);
    }
  } else {
    for (int i = 0; i < nTiles && i < 4; ++i) {
      CMahJongClientTile* tile = AsClient(m_apMeld[m][i]);
      if (!tile) continue;
      bool faceUp = tile == pClaimed || type == MELD_KONG;
      if (!faceUp) {
        // A concealed kong lies face down, except wild tiles, the special
        // honour melds and the fourth tile its owner sees.
        faceUp = tile->IsHunTile() || type == MELD_WIND_KONG || type == MELD_DRAGON_SET ||
                 (i == 3 && s == 3 && m_bHandKnown);
      }
      int x = 0, y = 0;
      GetMeldSlot(i, m, &x, &y);
      tile->m_nSelection = 0;
      last = tile->MoveMeld(x, y, (faceUp ? TILE_SET_FACE_UP : TILE_SET_FACE_DOWN) + s);
    }
  }
  if (type == MELD_KONG) {
    CMahJongClientTile* middle = AsClient(m_apMeld[m][1]);
    CMahJongClientTile* fourth = AsClient(m_apMeld[m][3]);
    if (fourth) {
      // A pung that grows into a kong hands its mark to the fourth tile, which covers the middle
      // one. Clearing the middle leaves one mark on the meld.
      if (nTiles == 1 && middle) {
        fourth->m_nMark = middle->m_nMark;
        middle->m_nMark = -1;
      } else {
        fourth->m_nMark = m_pFrame ? m_pFrame->GetScreenSeat(fromSeat) : -1;
      }
    }
  }
  const CThemeData* theme = Theme();
  AddArrangeRecord(theme ? 3 * theme->m_aTiming[THEME_TIMING_SHOWTILE].interval : 31, 2, true);
  if (m_pFrame) m_pFrame->PauseNetwork(static_cast<int>(last));
  return m;
}

// Anything outside 0 to 3 becomes -1, no mark, so callers may pass on the -1 they use when there
// is no frame.
void CMahJongClientPlayer::MarkTile(CMahJongClientTile* tile, int mark) {
  if (tile) tile->m_nMark = (mark >= 0 && mark <= 3) ? mark : -1;
}

// Suggests the most isolated tile of a known hand that holds a drawn one; otherwise returns null.
// The score is the sum of the distances to both neighbours in sorted order.
CMahJongClientTile* CMahJongClientPlayer::SuggestDiscard() {
  Guard g(m_lock);
  if (!m_bHandKnown || !m_pDrawnTile || !IsDrawnCount(m_nHandCount)) return nullptr;
  CMahJongTile* sorted[PLAYER_MAX_HAND];
  const int n = m_nHandCount;
  // Sorts a copy, so the hand keeps its order on screen.
  std::copy(m_apHand, m_apHand + n, sorted);
  std::stable_sort(sorted, sorted + n, CompareHandTiles);
  CMahJongTile* best = nullptr;
  int bestScore = 0;
  for (int i = 0; i < n; ++i) {
    // A wild tile is not suggested, but it still counts as a neighbour of others.
    if (sorted[i]->IsHunTile()) continue;
    // An end tile gets 500 for the side without a neighbour. Distances 1 and 4 score 5, while the
    // first tile at distance 1 from the next scores 501, so the ends are favoured.
    int score = (i == 0 ? 500 : TileDistance(sorted[i], sorted[i - 1])) +
                (i == n - 1 ? 500 : TileDistance(sorted[i], sorted[i + 1]));
    // On equal scores the later tile wins. A tile at distance 0 from both neighbours is passed
    // over.
    if (score >= 1 && score >= bestScore) {
      bestScore = score;
      best = sorted[i];
    }
  }
  // Every tile wild: the drawn one.
  return AsClient(best ? best : m_pDrawnTile);
}

// ------------------------------------------------------------ seat and status

int CMahJongClientPlayer::ScreenSeatOf(int position, int ownPosition, int playerCount) {
  // The viewer sits at the bottom. Of two players the other is at the top; of three the next is on
  // the right and the last on the left. Of four, seen from position 0, positions 1, 2 and 3 land
  // on seats 2, 1 and 0. The double remainder keeps the result in 0 to 3 even for a negative
  // difference.
  if (position == ownPosition) return 3;
  if (playerCount == 2) return 1;
  if (playerCount == 3) return position == (ownPosition + 1) % 3 ? 2 : 0;
  return ((ownPosition - position + 3) % 4 + 4) % 4;
}

// The seat is relative to the viewer, so it must be set again when the viewing position changes,
// before any layout.
void CMahJongClientPlayer::SetViewSeat(int ownPosition) {
  m_nScreenSeat = static_cast<uint32_t>(ScreenSeatOf(m_nOrder, ownPosition, m_nPlayers));
}

void CMahJongClientPlayer::SetStatus(uint32_t flag, int value, const READY_REPLY_MSG* reply) {
  // Flags are only added here. If both the left and autoplay flags are given, the autoplay value
  // is what remains in m_nStateValue. A ready flag without a reply leaves the reply's fields as
  // they were.
  m_dwFlags |= flag;
  if (flag & PLAYER_FLAG_LEFT) m_nStateValue = 4;
  if (flag & PLAYER_FLAG_AUTOPLAY) m_nStateValue = value;
  if ((flag & PLAYER_FLAG_READY) && reply) {
    m_nVoice = reply->nVoice;
    m_bWatchable = static_cast<int>(reply->nWatchable);
    m_nKept = reply->nKept;
  }
}

void CMahJongClientPlayer::SetHighlight(int dim, int mode) {
  if (mode == 1) {
    if (dim == 0) {
      // Saved only on the first highlight: a second one would otherwise save the lit value, and
      // the avatar would stay lit afterwards.
      if (!m_bHighlighted) m_nRememberedAlpha = m_nAvatarAlpha;
      m_nAvatarAlpha = AVATAR_LIT;
      m_bHighlighted = 1;
    } else if (m_bHighlighted) {
      m_nAvatarAlpha = m_nRememberedAlpha;
      m_bHighlighted = 0;
    }
    return;
  }
  uint32_t base = dim == 0 ? AVATAR_BASE : AVATAR_DIM;
  // While highlighted, the new base level goes to the remembered value and shows when the
  // highlight ends.
  if (m_bHighlighted)
    m_nRememberedAlpha = base;
  else
    m_nAvatarAlpha = base;
}

// ------------------------------------------------------------ geometry

bool CMahJongClientPlayer::GetHandSlot(int i, int* x, int* y) const {
  *x = *y = 0;
  const int count = GetHandSlotCount();
  const CThemeData* theme = Theme();
  // On refusal x and y are already 0, so a caller that ignores the result gets the point 0, 0.
  if (!theme || i < 0 || i >= count) return false;
  const int s = Seat();
  const ThemeTileMetrics& mt = Metrics(TILE_SET_STAND + s);
  const ThemePoint p0 = theme->MainWnd.ptHandFirstTile[s];
  // Slots count back from the drawn tile, while the theme gives the far end. At the bottom with 14
  // slots, width 40 and p0.x 100, slot 13 is at 100, slot 1 at 580 and slot 0 at 620 plus the gap.
  const int k = count - i - 1;
  const int gap = i == 0 ? DRAWN_GAP : 0;
  *x = p0.x;
  *y = p0.y;
  // Each row runs left to right as its own player sees it, hence the opposite signs for opposite
  // seats. Side hands advance by step instead of the tile width.
  switch (s) {
    case 3: *x = p0.x + k * mt.width + gap; break;
    case 1: *x = p0.x - k * mt.width - gap; break;
    case 0: *y = p0.y + k * mt.step + gap; break;
    default: *y = p0.y - k * mt.step - gap; break;
  }
  return true;
}

bool CMahJongClientPlayer::GetMeldSlot(int j, int m, int* x, int* y) const {
  *x = *y = 0;
  const CThemeData* theme = Theme();
  // -1 means the latest meld. With no melds it stays -1 and is refused below.
  if (m == -1) m = m_nMeldCount - 1;
  if (!theme || j < 0 || j > 3 || m < 0 || m >= PLAYER_MAX_MELDS) return false;
  const int s = Seat();
  const ThemeTileMetrics& mt = Metrics(TILE_SET_FACE_UP + s);
  const int w = mt.width, h = mt.height, step = mt.step;
  const ThemePoint p0 = theme->MainWnd.ptShowFirstTile[s];
  *x = p0.x;
  *y = p0.y;
  switch (s) {
    // Melds are three widths plus 5 px apart, and the fourth tile lies on the middle one, raised
    // by step. With w 30 and step 8, tile 2 of meld 1 is 95 + 60 = 155 px from the start; its
    // fourth tile is at 125 and 8 px higher.
    case 3:
      *x = p0.x + (3 * w + 5) * m + (j < 3 ? j * w : w);
      *y = p0.y - (j == 3 ? step : 0);
      break;
    // The mirror image: melds run leftwards, and (2 - j) puts tile 0 on the right.
    case 1:
      *x = p0.x - (3 * w + 5) * m + (j < 3 ? (2 - j) * w : w);
      *y = p0.y - (j == 3 ? step : 0);
      break;
    // Side tiles overlap by step, so three take 3h - 2 * step, plus 3 px between melds. With h 40
    // and step 10 melds are 103 px apart, tile 1 is 30 px down and the fourth is at 20, one step
    // above it.
    case 0:
      *y = p0.y + (3 * h + 3 - 2 * step) * m + (j < 3 ? (h - step) * j : h - 2 * step);
      break;
    default:
      *y = p0.y - (3 * h + 3 - 2 * step) * m + (j < 3 ? (h - step) * (2 - j) : h - 2 * step);
      break;
  }
  return true;
}

bool CMahJongClientPlayer::GetRiverSlot(int i, int* x, int* y) const {
  *x = *y = 0;
  const CThemeData* theme = Theme();
  const int C = static_cast<int>(m_nRiverColumns), R = static_cast<int>(m_nRiverRows);
  // The column and row checks also protect the divisions below.
  if (!theme || i < 0 || i >= PLAYER_MAX_RIVER || C <= 0 || R <= 0) return false;
  const int s = Seat();
  const ThemeTileMetrics& mt = Metrics(TILE_SET_RIVER + s);
  const int w = mt.width, h = mt.height, step = mt.step;
  const ThemeRect rc = theme->MainWnd.rcDiscardTile[s];
  const int c = i % C;
  int r = i / C;
  // A full block of rows starts a new layer on top. With 9 x 3, tile 30 has column 3 and row 3,
  // which becomes row 0 of layer 1, drawn one step higher.
  const int layer = r / R;
  r %= R;
  switch (s) {
    case 3:
      *x = rc.left + w * c;
      *y = rc.bottom - (h - step) * (r + 1);
      break;
    case 1:
      *x = rc.right - (c + 1) * w;
      *y = rc.top + (h - step) * r;
      break;
    // For the side seats the two axes change places: columns run vertically and rows horizontally.
    case 0:
      *x = rc.left + w * r;
      *y = rc.top + (h - step) * c;
      break;
    default:
      *x = rc.right - (r + 1) * w;
      *y = rc.bottom - (h - step) * (c + 1);
      break;
  }
  *y -= step * layer;
  return true;
}

// The length is in stacks of two tiles. A value that could not fit the wall gives 0, which turns
// the wall methods into no-ops.
int CMahJongClientPlayer::GetWallStackCount() const {
  int n = m_nWallLength;
  return n > 0 && n <= MAHJONG_MAX_TILES / 2 ? n : 0;
}

bool CMahJongClientPlayer::GetWallSlotPos(int j, int upper, int* x, int* y) const {
  *x = *y = 0;
  const CThemeData* theme = Theme();
  const int n = GetWallStackCount();
  if (!theme || j < 0 || j >= n) return false;
  const int s = Seat();
  const ThemeRect rc = theme->MainWnd.rcTileWall[s];
  const bool side = s == 0 || s == 2;
  const ThemeTileMetrics& mt = Metrics(side ? TILE_SET_WALL : TILE_SET_WALL + 3);
  // Top and right count from the rectangle's corner, left and bottom from
  // the far end.
  const int k = (s == 1 || s == 2) ? j : n - j - 1;
  *x = rc.left;
  *y = rc.top;
  if (side)
    *y += k * (mt.height - mt.step);
  else
    *x += k * mt.width;
  // The upper tile of a stack is drawn one step higher than the lower.
  if (upper) *y -= mt.step;
  return true;
}

CMahJongClientTile* CMahJongClientPlayer::GetWallTile(int j, int upper) const {
  if (!m_pGame || j < 0 || j >= GetWallStackCount()) return nullptr;
  // Each stack takes two entries, the upper tile first: stack 5 is start + 10 above and start + 11
  // below. The result may still be null, for an empty entry.
  long long pos = static_cast<long long>(m_pGame->GetWallStart(this)) + 2LL * j + (upper ? 0 : 1);
  if (pos < 0 || pos >= MAHJONG_MAX_TILES) return nullptr;
  return AsClient(m_pGame->m_apWall[pos]);
}

void CMahJongClientPlayer::PlaceWallTile(int upper, int j, int dx, int dy) {
  CMahJongClientTile* tile = GetWallTile(j, upper);
  int x = 0, y = 0;
  if (!tile || !GetWallSlotPos(j, upper, &x, &y)) return;
  // A tile in flight is left alone, so that placing the wall does not disturb its move.
  if (tile->IsAnimating()) return;
  tile->SetImageSet(TILE_SET_WALL + Seat());
  tile->SetPos(x + dx, y + dy);
}

// Places the part of the wall that is visible after a of b steps, growing from the middle to both
// ends, and returns its number of stacks. An empty wall or a b of 0 gives the empty range 0 to -1.
int CMahJongClientPlayer::LayoutWall(int a, int b, int* first, int* last) {
  const int n = GetWallStackCount();
  if (first) *first = 0;
  if (last) *last = -1;
  if (n <= 0 || b <= 0) return 0;
  if (a < 0) a = 0;
  if (a > b) a = b;
  const int half = (n - 1) / 2;
  // With 18 stacks half is 8: at a = 0 the range is 8 to 9, at half way 4 to 13, and at the end 0
  // to 17. An odd count can go one past the end, which the clamp below removes.
  int lo = (n - 1) / 2 - static_cast<int>(static_cast<long long>(half) * a / b);
  int hi = (n + 1) / 2 + static_cast<int>(static_cast<long long>(half) * a / b);
  lo = std::max(0, std::min(lo, n - 1));
  hi = std::max(0, std::min(hi, n - 1));
  int dx = 0, dy = 0;
  // The offset points away from the table's centre for each seat; ShiftWall moves the tiles the
  // other way.
  switch (Seat()) {
    case 0: dx = -WALL_LIFT; break;
    case 1: dy = -WALL_LIFT; break;
    case 2: dx = WALL_LIFT; break;
    default: dy = WALL_LIFT; break;
  }
  for (int j = lo; j <= hi; ++j) {
    PlaceWallTile(1, j, dx, dy);
    PlaceWallTile(0, j, dx, dy);
  }
  if (first) *first = lo;
  if (last) *last = hi;
  return hi - lo + 1;
}

// Steps outside 1 to 8 give 0, and ShiftWall then does nothing.
int CMahJongClientPlayer::WallLiftStep(int step) { return step >= 1 && step <= 8 ? kWallLift[step - 1] : 0; }

// The shifts are relative and add up, so each step should be applied once. The eight together move
// the wall 80 px.
void CMahJongClientPlayer::ShiftWall(int step) {
  const int d = WallLiftStep(step);
  if (!d) return;
  int dx = 0, dy = 0;
  switch (Seat()) {
    case 0: dx = d; break;
    case 1: dy = d; break;
    case 2: dx = -d; break;
    default: dy = -d; break;
  }
  const int n = GetWallStackCount();
  for (int j = 0; j < n; ++j) {
    for (int upper = 0; upper < 2; ++upper) {
      CMahJongClientTile* tile = GetWallTile(j, upper);
      if (tile && !tile->IsAnimating()) tile->Offset(dx, dy);
    }
  }
}

// ------------------------------------------------------------ layouts

void CMahJongClientPlayer::SortRange(int n) {
  // The codes of an unknown hand give no order, so it keeps the one it has. The stable sort stops
  // equal tiles from changing places on screen.
  if (!m_bHandKnown || n <= 1) return;
  std::stable_sort(m_apHand, m_apHand + n, CompareHandTiles);
}

// Sorts the hand and gives each tile its slot, returning the longest move in ms, or 0 when tiles
// are placed at once. With all at 0 the last tile is left out of the sort and stays last.
uint32_t CMahJongClientPlayer::ArrangeHand(int animate, int all) {
  CSeatLock hold(m_pFrame, this);
  const int n = m_nHandCount;
  SortRange(all ? n : n - 1);
  // Of a hand that holds one to discard, the last tile becomes the drawn one, even when the whole
  // hand was just sorted.
  m_pDrawnTile = IsDrawnCount(n) ? m_apHand[n - 1] : nullptr;
  // Without a drawn tile the row starts at slot 1 and slot 0 stays empty.
  const int first = IsDrawnCount(n) ? 0 : 1;
  const int s = Seat();
  uint32_t longest = 0;
  for (int i = n - 1; i >= 0; --i) {
    CMahJongClientTile* tile = AsClient(m_apHand[i]);
    int x = 0, y = 0;
    GetHandSlot(first + (n - 1 - i), &x, &y);
    if (!animate) {
      tile->Place(x, y, TILE_SET_STAND + s);
      continue;
    }
    uint32_t ms = (first != 1 && i == n - 1) ? tile->MoveSort(x, y) : tile->MovePlain(x, y, 0);
    longest = std::max(longest, ms);
  }
  return longest;
}

// Changes only the image set and the coordinate across the row. Positions along the row are kept,
// so ArrangeHand has to set them first.
void CMahJongClientPlayer::LayoutHand(int standing, int faceUp) {
  CSeatLock hold(m_pFrame, this);
  const CThemeData* theme = Theme();
  if (!theme) return;
  const int s = Seat();
  const int set = standing ? TILE_SET_STAND + s : (faceUp ? TILE_SET_FACE_UP : TILE_SET_FACE_DOWN) + s;
  const ThemePoint row = standing ? theme->MainWnd.ptHandFirstTile[s] : theme->MainWnd.ptShowFirstTile[s];
  for (int i = 0; i < m_nHandCount; ++i) {
    CMahJongClientTile* tile = AsClient(m_apHand[i]);
    int x = tile->m_nX, y = tile->m_nY;
    if (s == 1 || s == 3)
      y = row.y;
    else
      x = row.x;
    tile->Place(x, y, set);
  }
}

// Corrects resting tiles that are off their slot or show the wrong set, and returns the number of
// corrections, up to two a tile. 0 means that nothing changed. A hand with a drawn tile is left as
// it is.
int CMahJongClientPlayer::CloseHandGap() {
  CSeatLock hold(m_pFrame, this);
  const int n = m_nHandCount;
  if (IsDrawnCount(n)) return 0;
  const int s = Seat();
  int changes = 0;
  for (int i = n - 1; i >= 0; --i) {
    CMahJongClientTile* tile = AsClient(m_apHand[i]);
    int x = 0, y = 0;
    GetHandSlot(1 + (n - 1 - i), &x, &y);
    if (tile->IsAnimating()) continue;
    if (tile->m_nX != x || tile->m_nY != y) {
      tile->SetPos(x, y);
      ++changes;
    }
    if (tile->m_nImageSet != TILE_SET_STAND + s) {
      tile->SetImageSet(TILE_SET_STAND + s);
      ++changes;
    }
  }
  return changes;
}

void CMahJongClientPlayer::LayoutRiver() {
  CSeatLock hold(m_pFrame, this);
  const int s = Seat();
  for (int i = 0; i < m_nRiverCount; ++i) {
    int x = 0, y = 0;
    GetRiverSlot(i, &x, &y);
    AsClient(m_apRiver[i])->Place(x, y, TILE_SET_RIVER + s);
  }
  // The hand and the melds are laid out here too, without animation; the last hand tile keeps its
  // place.
  ArrangeHand(0, 0);
  for (int m = 0; m < m_nMeldCount; ++m) {
    for (int j = 0; j < 4; ++j) {
      CMahJongClientTile* tile = AsClient(m_apMeld[m][j]);
      if (!tile) continue;
      int x = 0, y = 0;
      GetMeldSlot(j, m, &x, &y);
      // Same kind of set, this seat's size.
      int set = (tile->m_nImageSet / 4) * 4 + s;
      // A tile whose image is still from the river or a later group has no meld set to keep, so it
      // is shown face up.
      if (set >= TILE_SET_RIVER) set = TILE_SET_FACE_UP + s;
      tile->Place(x, y, set);
    }
  }
}

void CMahJongClientPlayer::MoveTileToEnd(uint32_t code) {
  CSeatLock hold(m_pFrame, this);
  const int n = m_nHandCount;
  int at = -1;
  // Searches from the end, so of several equal tiles the last one is moved.
  for (int i = n - 1; i >= 0; --i) {
    if (m_apHand[i]->IsSameCode(code)) {
      at = i;
      break;
    }
  }
  if (at < 0) return;
  CMahJongTile* moved = m_apHand[at];
  // Shifting instead of swapping keeps the others in sorted order. The moved tile ends at index n
  // - 1, which is slot 0 below.
  for (int i = at; i + 1 < n; ++i) m_apHand[i] = m_apHand[i + 1];
  m_apHand[n - 1] = moved;
  m_pDrawnTile = moved;
  for (int i = 0; i < n; ++i) {
    CMahJongClientTile* tile = AsClient(m_apHand[i]);
    int x = 0, y = 0;
    GetHandSlot(n - 1 - i, &x, &y);
    // Stopped before it is placed, so that a running move cannot carry the tile away again.
    tile->StopAnimation();
    tile->SetPos(x, y);
  }
}

void CMahJongClientPlayer::AddDealtTiles(CMahJongTile** tiles, int n) {
  if (!tiles) return;
  CSeatLock hold(m_pFrame, this);
  const int s = Seat();
  const int slots = GetHandSlotCount();
  for (int i = 0; i < n; ++i) {
    if (!tiles[i]) continue;
    const int before = m_nHandCount;
    // Stops at the first tile the hand refuses; those already added stay.
    if (!AddHandTile(tiles[i])) return;
    int x = 0, y = 0;
    // Dealt tiles fill the row from its far end: with 14 slots the first goes to slot 13 and the
    // thirteenth to slot 1, leaving the drawn slot empty.
    GetHandSlot(slots - before - 1, &x, &y);
    AsClient(tiles[i])->Place(x, y, TILE_SET_STAND + s);
  }
}

void CMahJongClientPlayer::SetHand(const HAND_RESULT_MSG& result) {
  CSeatLock hold(m_pFrame, this);
  if (m_nSeat < 0 || m_nSeat >= GAME_MAX_PLAYERS) return;
  const bool winner = result.bWon && result.nWinner == m_nSeat;
  size_t n = std::min<size_t>(result.anTileCount[m_nSeat], GAME_HAND_CAPACITY);
  // Has to come before ArrangeHand, because SortRange skips an unknown hand.
  m_bHandKnown = 1;
  if (n > 0) {
    const TILE_CODE* codes = result.anTiles[m_nSeat];
    // The last argument is the winning tile for the winner, and the last tile of the list for
    // anyone else.
    CMahJongPlayer::SetHand(codes, static_cast<int>(n), winner ? result.nWinTile : codes[n - 1]);
  }
  ArrangeHand(0, 1);
  // The full sort above may have put the winning tile anywhere, so it is brought back to the drawn
  // slot before the hand is turned face up.
  if (winner) MoveTileToEnd(result.nWinTile);
  LayoutHand(0, 1);
}

void CMahJongClientPlayer::CountSeen(const CMahJongTile* tile) {
  // Code 0 is a tile nobody has seen, so it does not add to the count of its kind.
  if (!m_pGame || !tile || !tile->m_nCode) return;
  TILE_KIND_ENTRY* entry = m_pGame->GetTileKindEntry(tile->m_nSuit, tile->m_nRank);
  if (entry) ++entry->nShown;
}

// Rebuilds the seat from a snapshot. The tiles are taken from the wall and given the snapshot's
// codes, in the order hand, river, melds, flowers. Each count is cut to the message's capacity,
// and a part ends early when the wall or the base class has no room for more.
void CMahJongClientPlayer::ApplySnapshot(const SNAPSHOT_MSG& snap, int ownSeat) {
  const int seat = m_nSeat;
  if (!m_pGame || seat < 0 || seat >= GAME_MAX_PLAYERS || seat >= m_pGame->m_nPlayerCount) {
    g_LogFile.Log("seat: snapshot for seat %d outside the table", seat);
    return;
  }
  CSeatLock hold(m_pFrame, this);
  const int s = Seat();
  m_dwFlags = static_cast<uint32_t>(snap.anPlayerFlags[seat]);
  m_nReadyState = snap.anReadyState[seat];
  // With the ready flag set no tiles are taken; only a highlight left over is ended.
  if (!(m_dwFlags & PLAYER_FLAG_READY)) {
    const size_t handCount = std::min<size_t>(snap.anHandCount[seat], GAME_HAND_CAPACITY);
    for (size_t i = 0; i < handCount; ++i) {
      CMahJongTile* tile = m_pGame->TakeWallTile(1, 0);
      if (!tile) break;
      // Hand tiles start unknown. Only the viewer's own hand gets codes, further down.
      tile->SetCode(0);
      if (!AddHandTile(tile)) break;
    }
    const size_t riverCount = std::min<size_t>(snap.anRiverCount[seat], GAME_RIVER_CAPACITY);
    const bool dimming = m_nReadyState == 1 || m_nReadyState == 2;
    for (size_t i = 0; i < riverCount; ++i) {
      CMahJongTile* tile = m_pGame->TakeWallTile(1, 0);
      if (!tile) break;
      tile->SetCode(snap.anRiver[seat][i]);
      if (!AddRiver(tile)) break;
      CountSeen(tile);
      CMahJongClientTile* ct = AsClient(tile);
      int x = 0, y = 0;
      GetRiverSlot(static_cast<int>(i), &x, &y);
      ct->Place(x, y, TILE_SET_RIVER + s);
      // In ready states 1 and 2 the discards before the given index are shown disabled: an index
      // of 4 affects tiles 0 to 3.
      if (dimming && i < snap.anDimIndex[seat]) ct->m_bEnabled = 0;
    }
    const size_t meldCount = std::min<size_t>(snap.anMeldCount[seat], GAME_MELD_CAPACITY);
    for (size_t m = 0; m < meldCount; ++m) {
      const MELD_INFO& meld = snap.melds[seat][m];
      const int type = meld.nType;
      const bool four = type == MELD_KONG || type == MELD_CONCEALED_KONG || type == MELD_WIND_KONG;
      CMahJongTile* tiles[4] = {};
      int got = 0;
      for (int j = 0; j < 3; ++j) {
        tiles[j] = m_pGame->TakeWallTile(1, 0);
        if (!tiles[j]) break;
        tiles[j]->SetCode(static_cast<uint32_t>(meld.tiles[j].nCode));
        ++got;
      }
      if (got < 3) break;
      if (four) {
        tiles[3] = m_pGame->TakeWallTile(0, 0);
        if (tiles[3]) tiles[3]->SetCode(static_cast<uint32_t>(meld.tiles[3].nCode));
      }
      // If the wall had no fourth tile, the meld is stored with three.
      const int index = AddMeld(type, tiles, four && tiles[3] ? 4 : 3);
      if (index < 0) break;
      // Claims are stored for a limited number of melds; a later meld falls back to the first
      // entry.
      const SNAPSHOT_CLAIM& claim = snap.claims[seat][m < GAME_CLAIM_PAIRS ? m : 0];
      const int from = claim.nFromSeat >= 0 && claim.nFromSeat < m_pGame->m_nPlayerCount && m_pFrame
                           ? m_pFrame->GetScreenSeat(claim.nFromSeat)
                           : -1;
      for (int j = 0; j < 4; ++j) {
        CMahJongClientTile* ct = AsClient(tiles[j]);
        if (!ct) continue;
        if (j < 3 || ct->m_nCode) CountSeen(ct);
        int set = TILE_SET_FACE_UP + s;
        // Three tiles of a concealed kong lie face down. The fourth is face up if its code is
        // known.
        if (j < 3 && type == MELD_CONCEALED_KONG) set = TILE_SET_FACE_DOWN + s;
        if (j == 3 && !ct->m_nCode) set = TILE_SET_FACE_DOWN + s;
        int x = 0, y = 0;
        GetMeldSlot(j, index, &x, &y);
        ct->Place(x, y, set);
      }
      // The marks follow the live moves: the claimed tile of a chow, the middle of a pung, the
      // fourth of a kong.
      if (type == MELD_CHOW) {
        for (int j = 0; j < 3; ++j) {
          if (tiles[j]->IsSameCode(claim.nCode)) {
            MarkTile(AsClient(tiles[j]), from);
            break;
          }
        }
      } else if (type == MELD_PUNG) {
        MarkTile(AsClient(tiles[1]), from);
      } else if (type == MELD_KONG && tiles[3]) {
        MarkTile(AsClient(tiles[3]), from);
      }
    }
    const size_t flowerCount = std::min<size_t>(snap.anFlowerCount[seat], GAME_FLOWER_CAPACITY);
    for (size_t i = 0; i < flowerCount; ++i) {
      CMahJongTile* tile = m_pGame->TakeWallTile(1, 0);
      if (!tile) break;
      tile->SetCode(snap.anFlowers[seat][i]);
      if (!AddFlower(tile)) break;
      AsClient(tile)->SetImageSet(TILE_SET_FACE_UP + s);
    }
  } else if (m_bHighlighted) {
    SetHighlight(1, 1);
  }
  m_nTotalScore = snap.anScore[seat];
  m_nWins = snap.anKept[0][seat];
  m_nLosses = snap.anKept[1][seat];
  m_nDraws = snap.anKept[2][seat];
  // The countdown applies to the dealer only, so other seats get 0.
  m_nBankerCountdown = snap.nDealer == seat && snap.nBankerCountdown > 0
                           ? static_cast<uint32_t>(snap.nBankerCountdown)
                           : 0;
  if (seat == ownSeat) {
    // Limited also by the tiles really in the hand, since the wall may have run out above.
    const size_t n = std::min<size_t>(std::min<size_t>(snap.anHandCount[seat], GAME_HAND_CAPACITY),
                                      static_cast<size_t>(m_nHandCount));
    if (n > 0) CMahJongPlayer::SetHand(snap.anOwnHand, static_cast<int>(n), snap.anOwnHand[n - 1]);
    m_bWatchable = static_cast<int>(snap.nOwnWatchable);
    m_nTimeRequestsLeft = snap.nOwnRequestsLeft;
    CMahJongPlayer::SetReadyState(m_nReadyState, snap.nOwnWinRestriction, snap.nOwnKongPermission);
    const bool lookOn = m_pFrame && m_pFrame->IsLookOn();
    // A player always sees the own hand; someone looking on sees it only if it may be watched.
    m_bHandKnown = (m_bWatchable || !lookOn) ? 1 : 0;
    if (m_bHandKnown) {
      for (int i = 0; i < m_nHandCount; ++i) CountSeen(m_apHand[i]);
    } else {
      // The codes set above are wiped again, so a hand that is not to be seen stays unknown.
      for (int i = 0; i < m_nHandCount; ++i) m_apHand[i]->SetCode(0);
    }
  }
  // Comes last, because sorting depends on m_bHandKnown and on the codes.
  ArrangeHand(0, 0);
}

// ------------------------------------------------------------ events

int CMahJongClientPlayer::OnAnimEvent(uint32_t event, ANIM_RECORD* record) {
  if (!record || event != ANIM_EVENT_END) return 0;
  if (record->nKind == ANIM_KIND_SEAT_ARRANGE) {
    // The end of an arrange record, queued by a move, is what closes up the hand. ArrangeHand
    // takes the sprite list's lock again on the thread that already holds it.
    ArrangeHand(1, 1);
    if (m_pFrame) m_pFrame->InvalidateLayers(LAYERS_TILES);
    return 1;
  }
  return 0;
}

uint32_t CMahJongClientPlayer::StartPlayerEffect(uint32_t delay) {
  if (!m_pFrame || delay == 0) return 0;
  ANIM_RECORD request = {};
  request.nLayer = ARRANGE_LAYER;
  request.nInterval = 200;
  // Three frames of 200 ms for each unit of delay: a delay of 5 gives 15 frames, and 3000 ms is
  // returned. 0 means that nothing was started.
  request.nFrameCount = 3 * delay;
  request.nMode = ANIM_MODE_ONCE;
  request.nKind = ANIM_KIND_PLAYER_EFFECT;
  request.dwEventMask = ANIM_EVENT_END;
  request.pSink = this;
  uint32_t id = static_cast<uint32_t>(m_pFrame->AddAnimation(&request));
  if (!id) return 0;
  m_pFrame->StartAnimation(static_cast<int>(id));
  return request.nFrameCount * request.nInterval;
}

void CMahJongClientPlayer::PlayerEffectPos(int* x, int* y) const {
  *x = *y = 0;
  // The effect is placed at the middle tile of the latest meld. Without a meld the theme's
  // rectangle for the seat is used.
  if (m_nMeldCount > 0 && GetMeldSlot(1, m_nMeldCount - 1, x, y)) return;
  const CThemeData* theme = Theme();
  if (!theme) return;
  *x = theme->MainWnd.rcShowCartoon[Seat()].left;
  *y = theme->MainWnd.rcShowCartoon[Seat()].top;
}

// ------------------------------------------------------------ painting rules

int CMahJongClientPlayer::StateIconCell() const {
  // The order is the priority: a player who has left shows that icon even with autoplay on or in a
  // ready state.
  if (m_dwFlags & PLAYER_FLAG_LEFT) return SEAT_ICON_LEFT;
  if (m_dwFlags & PLAYER_FLAG_DROPPED) return SEAT_ICON_DROPPED;
  if (m_dwFlags & PLAYER_FLAG_AUTOPLAY) return SEAT_ICON_AUTOPLAY;
  if (m_nReadyState == 3) return SEAT_ICON_NO_WIN;
  if (m_nReadyState == 1 || m_nReadyState == 2) return SEAT_ICON_READY;
  return SEAT_ICON_NONE;
}

void CMahJongClientPlayer::SeatStepDirection(int screenSeat, int* dx, int* dy) {
  *dx = *dy = 0;
  // The direction of the seat's row on screen, with y growing downwards: left runs down, top
  // leftwards, right up, bottom to the right. The mask keeps any seat number in 0 to 3.
  switch (screenSeat & 3) {
    case 0: *dy = 1; break;
    case 1: *dx = -1; break;
    case 2: *dy = -1; break;
    default: *dx = 1; break;
  }
}

void CMahJongClientPlayer::FlowerStart(int* x, int* y, int* dx, int* dy) const {
  *x = *y = *dx = *dy = 0;
  const CThemeData* theme = Theme();
  if (!theme) return;
  const int s = Seat();
  const ThemeRect flower = theme->MainWnd.rcFlower[s];
  const ThemeRect multiple = theme->MainWnd.rcMultiple[s];
  int ux = 0, uy = 0;
  SeatStepDirection(s, &ux, &uy);
  *dx = ux * flower.Width();
  *dy = uy * flower.Height();
  int back = 0;
  const TABLE_INFO* table = m_pFrame ? m_pFrame->GetTableInfo() : nullptr;
  // Without the seat-drawing flag the start moves back by the whole multiplier box.
  if (!table || !(table->nFlags & TABLE_FLAG_SEAT_DRAWING)) {
    back = ux ? multiple.Width() : multiple.Height();
  } else {
    int width = 0, height = 0;
    if (m_pFrame) m_pFrame->GetWindowSize(&width, &height);
    const int px = width > 800 ? 12 : 16;
    // Fewer digits in the multiplier mean more steps back, and no banker countdown adds one. For a
    // multiplier of 25 without a countdown in a window wider than 800, that is 3 steps of 12 px,
    // or 36.
    int steps = m_nMultiplier < 10 ? 3 : (m_nMultiplier < 100 ? 2 : (m_nMultiplier < 1000 ? 1 : 0));
    if (!m_nBankerCountdown) ++steps;
    back = steps * px;
  }
  *x = flower.left - ux * back;
  *y = flower.top - uy * back;
}

// ------------------------------------------------------------ selection

CMahJongClientTile* CMahJongClientPlayer::HitTestHand(int x, int y) {
  const CThemeData* theme = Theme();
  if (!theme) return nullptr;
  const int s = Seat();
  const ThemeTileMetrics& mt = Metrics(TILE_SET_STAND + s);
  const ThemePoint p0 = theme->MainWnd.ptHandFirstTile[s];
  // A quick test against the whole row, with 16 px allowed above it, before the lock is taken and
  // the tiles are tried one by one.
  if (x < p0.x || x > p0.x + GetHandSlotCount() * mt.width + DRAWN_GAP || y < p0.y - 16 || y > p0.y + mt.height)
    return nullptr;
  Guard g(m_lock);
  for (int i = 0; i < m_nHandCount; ++i) {
    CMahJongClientTile* tile = AsClient(m_apHand[i]);
    // Only tiles in this seat's standing set can be hit, so a hand laid open does not respond.
    if (tile->m_nImageSet == TILE_SET_STAND + s && tile->HitTest(x, y)) return tile;
  }
  return nullptr;
}

int CMahJongClientPlayer::EnableHandTiles(const uint32_t* codes, int n) {
  Guard g(m_lock);
  // No list means no restriction: every tile is enabled.
  if (!codes || n <= 0) {
    for (int i = 0; i < m_nHandCount; ++i) AsClient(m_apHand[i])->m_bEnabled = 1;
    return 1;
  }
  for (int i = 0; i < m_nHandCount; ++i) {
    CMahJongClientTile* tile = AsClient(m_apHand[i]);
    tile->m_bEnabled = 0;
    for (int k = 0; k < n; ++k)
      if (tile->IsSameCode(codes[k])) tile->m_bEnabled = 1;
  }
  // Returns 0 if a listed code is not in the hand. The tiles that do match have been enabled by
  // then.
  for (int k = 0; k < n; ++k) {
    bool found = false;
    for (int i = 0; i < m_nHandCount && !found; ++i) found = m_apHand[i]->IsSameCode(codes[k]) != 0;
    if (!found) return 0;
  }
  return 1;
}

void CMahJongClientPlayer::MarkTileByCode(uint32_t code, int mark) {
  Guard g(m_lock);
  for (int i = 0; i < m_nHandCount; ++i) {
    if (m_apHand[i]->IsSameCode(code)) {
      // Only the first tile with this code is marked; its duplicates keep their state.
      AsClient(m_apHand[i])->m_nSelection = static_cast<uint32_t>(mark);
      // Lets ClearMarks return at once when nothing is marked. A mark of 0 does not reset it, as
      // other tiles may still be marked.
      if (mark) m_bMarked = 1;
      return;
    }
  }
}

void CMahJongClientPlayer::ClearMarks() {
  Guard g(m_lock);
  if (!m_bMarked) return;
  for (int i = 0; i < m_nHandCount; ++i) AsClient(m_apHand[i])->m_nSelection = 0;
  m_bMarked = 0;
}

// ------------------------------------------------------------ accessors

CMahJongClientTile* CMahJongClientPlayer::GetHandTile(int i) const {
  // This and the next accessors take no lock. A bad index gives null, or type 0 for a meld.
  return i >= 0 && i < m_nHandCount ? AsClient(m_apHand[i]) : nullptr;
}

CMahJongClientTile* CMahJongClientPlayer::GetMeldTile(int m, int j) const {
  return m >= 0 && m < m_nMeldCount && j >= 0 && j < 4 ? AsClient(m_apMeld[m][j]) : nullptr;
}

int CMahJongClientPlayer::GetMeldType(int m) const { return m >= 0 && m < m_nMeldCount ? m_anMeldType[m] : 0; }

CMahJongClientTile* CMahJongClientPlayer::GetFlower(int i) const {
  return i >= 0 && i < m_nFlowerCount ? AsClient(m_apFlower[i]) : nullptr;
}

CMahJongClientTile* CMahJongClientPlayer::GetRiverTile(int i) const {
  return i >= 0 && i < m_nRiverCount ? AsClient(m_apRiver[i]) : nullptr;
}

void CMahJongClientPlayer::CountKinds(int* counts, int size) const {
  if (!counts) return;
  for (int i = 0; i < m_nHandCount; ++i) {
    const CMahJongTile* tile = m_apHand[i];
    if (!tile->m_nCode) continue;
    // Suits 0 to 3 take nine places each and later suits start from 31 plus the rank: suit 1 rank
    // 4 is kind 13, suit 4 rank 5 is kind 36. The counts are added to, so the caller clears the
    // array first.
    int kind = tile->m_nSuit < 4 ? tile->m_nSuit * 9 + tile->m_nRank : tile->m_nRank + 31;
    if (kind >= 0 && kind < size) ++counts[kind];
  }
}

#ifndef VEKO_SEATS_DRAWING
// Empty bodies for a build without VEKO_SEATS_DRAWING, so that the class is complete: nothing is
// painted, and the effect reports 0.
void CMahJongClientPlayer::PaintTiles(HDC) {}
void CMahJongClientPlayer::PaintInfo(HDC) {}
int CMahJongClientPlayer::DrawAnim(HDC, ANIM_RECORD*) { return 0; }
uint32_t CMahJongClientPlayer::ShowPlayerEffect() { return 0; }
#endif
