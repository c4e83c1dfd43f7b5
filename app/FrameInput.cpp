/*
 * Turns mouse, button, chat and time-out events into messages for the own seat. The installed
 * mouse handler serves either the hand alone or the offered melds as well, and what the user picks
 * ends in SubmitAction, which closes the whole panel, puts the hand handler back, resets the
 * operation and sends. Decision messages are built before that call because they read the
 * operation's serial and flags. Ready, extra-time and auto-play requests go out through SendOwn
 * and leave the operation open. Changes to the choice objects and the stored hint are made under
 * CSpriteLock.
 */
#include "app/FrameInput.h"

#include <cstdio>
#include <cstring>

#include "app/FrameRules.h"
#include "base/MsgBody.h"
#include "base/QMMessage.h"
#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/GameMsgBuild.h"
#include "client/IClientFrame.h"
#include "client/MahJongClient.h"
#include "client/ThemeData.h"
#include "mahjong/MahJongJudge.h"

// The colour keeps red in its low byte: size 12 with colour 0x336699 gives "s=12,c=#99#66#33". The
// head needs 31 characters at most, so it fits its buffer; a null text gives the head alone.
std::string FormatChatLine(const char* text, uint32_t colour, int size) {
  char head[64];
  std::snprintf(head, sizeof head, "\r\n<s=%d,c=#%02X#%02X#%02X,b>", size, unsigned(colour & 0xFF),
                unsigned((colour >> 8) & 0xFF), unsigned((colour >> 16) & 0xFF));
  return std::string(head) + (text ? text : "");
}

// The data is a 4-byte seat, 4 bytes of flags and then the text, copied with memcpy because the
// pointer need not be aligned. The text ends at its first zero or at the end of the data, and a
// size of exactly 8 gives an empty text.
bool ReadChatText(const void* data, size_t size, CHAT_TEXT_RECORD* record) {
  if (!data || size < 8 || !record) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  std::memcpy(&record->nSeat, p, 4);
  std::memcpy(&record->nFlags, p + 4, 4);
  const char* text = reinterpret_cast<const char*>(p + 8);
  const void* end = std::memchr(text, 0, size - 8);
  record->text.assign(text, end ? static_cast<const char*>(end) - text : size - 8);
  return true;
}

CFrameInput::CFrameInput(IClientFrame* frame, IFrameInputHost* host)
    : m_pFrame(frame), m_pHost(host), m_pHoverTile(nullptr), m_nChoices(0), m_nHoverChoice(NO_CHOICE),
      m_pChoiceGame(nullptr) {
  for (int& m : m_abSeatMark) m = 0;
  for (CMeldChoice*& c : m_apChoice) c = nullptr;
  std::memset(&m_hint, 0, sizeof m_hint);
}

// Releasing takes the sprite lock through m_pFrame, so the frame must outlive this object.
CFrameInput::~CFrameInput() { ReleaseChoices(); }

CMahJongClient* CFrameInput::Game() const { return m_pFrame ? m_pFrame->GetGame() : nullptr; }

CMahJongClientPlayer* CFrameInput::OwnSeat() const {
  CMahJongClient* game = Game();
  return game ? game->Seat(game->GetOwnSeat()) : nullptr;
}

// True also means that there is a game, which OnChoiceMouse relies on when it uses Game() without
// a check.
bool CFrameInput::InputAllowed() const {
  return m_pHost && m_pHost->IsMainWindowForeground() && !m_pFrame->IsLookOn() && Game();
}

// The choices are built on first use and again when the game changes, since each one is
// constructed with its game. A rebuild goes through ReleaseChoices and so also clears the choice
// count and both hovers. The lock nests here, as ReleaseChoices takes it too.
CMeldChoice* CFrameInput::Choice(int i) {
  if (i < 0 || i >= FRAME_CHOICES) return nullptr;
  CMahJongClient* game = Game();
  if (!game) return nullptr;
  if (m_pChoiceGame != game) {
    CSpriteLock lock(m_pFrame);
    ReleaseChoices();
    for (CMeldChoice*& c : m_apChoice) c = new CMeldChoice(game, m_pFrame);
    m_pChoiceGame = game;
  }
  return m_apChoice[i];
}

void CFrameInput::ReleaseChoices() {
  CSpriteLock lock(m_pFrame);
  for (CMeldChoice*& c : m_apChoice) {
    delete c;
    c = nullptr;
  }
  m_pChoiceGame = nullptr;
  m_nChoices = 0;
  m_nHoverChoice = NO_CHOICE;
  m_pHoverTile = nullptr;
  m_hint.nWaits = 0;
}

void CFrameInput::PaintChoices(HDC dc) {
  for (CMeldChoice* c : m_apChoice)
    if (c && c->m_bActive) c->Draw(dc);
}

// ------------------------------------------------------------ the handlers

bool CFrameInput::InAvatar(int screenSeat, int x, int y) const {
  const CThemeData* theme = m_pFrame->GetThemeData();
  if (!theme) return false;
  const ThemeRect& r = theme->MainWnd.rcAvatar[screenSeat & 3];
  // All four edges count as inside, so a point on the shared edge of two touching rectangles would
  // be in both.
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Handles one change per call and returns true for it. Moving straight from one avatar to another
// therefore takes two calls, one to mark the new seat and one to unmark the old, in the order of
// the table seats. The marks are indexed by screen seat, the players by table seat.
bool CFrameInput::TrackTargetSeat(int x, int y) {
  CMahJongClient* game = Game();
  if (!game) return false;
  for (int seat = 0; seat < 4 && seat < game->m_nPlayerCount; ++seat) {
    const int s = m_pFrame->GetScreenSeat(seat) & 3;
    const bool in = InAvatar(s, x, y);
    CMahJongClientPlayer* p = game->Seat(seat);
    if (in && !m_abSeatMark[s]) {
      m_abSeatMark[s] = 1;
      if (p) p->SetHighlight(0, 1);
    } else if (!in && m_abSeatMark[s]) {
      m_abSeatMark[s] = 0;
      if (p) p->SetHighlight(1, 1);
    } else {
      continue;
    }
    m_pFrame->InvalidateLayers(LAYERS_TILES);
    return true;
  }
  return false;
}

// Unlike TrackTargetSeat, this clears the seat under the point whether or not it was marked, and
// asks for no redraw itself.
void CFrameInput::ClearTargetSeatAt(int x, int y) {
  CMahJongClient* game = Game();
  if (!game) return;
  for (int seat = 0; seat < 4 && seat < game->m_nPlayerCount; ++seat) {
    const int s = m_pFrame->GetScreenSeat(seat) & 3;
    if (!InAvatar(s, x, y)) continue;
    m_abSeatMark[s] = 0;
    if (CMahJongClientPlayer* p = game->Seat(seat)) p->SetHighlight(1, 1);
    return;
  }
}

// The new tile is lifted before the old one is lowered, so passing the tile already hovered would
// leave it lowered. OnHandMouse compares the two first for that reason.
void CFrameInput::SetHover(CMahJongClientTile* tile) {
  if (tile) tile->SetLifted(1);
  if (m_pHoverTile) m_pHoverTile->SetLifted(0);
  m_pHoverTile = tile;
  UpdateHint();
}

// Only drops the pointer. Unlike SetHover(nullptr) it makes no call on the tile, so it also works
// when the tile no longer exists.
void CFrameInput::ClearHoveredTile() {
  CSpriteLock lock(m_pFrame);
  m_pHoverTile = nullptr;
  m_hint.nWaits = 0;
}

void CFrameInput::OnHandMouse(uint32_t event, uint32_t, int x, int y) {
  if (!InputAllowed()) return;
  CMahJongClientPlayer* own = OwnSeat();
  if (!own) return;
  switch (CMouseRoutes<CFrameInput>::SlotOf(event)) {
    case 0: {  // move
      CMahJongClientTile* tile = own->HitTestHand(x, y);
      if (tile != m_pHoverTile) SetHover(tile);
      break;
    }
    case 1:  // left button down
      // The tile under the pointer goes on unchecked: RequestDiscard itself ignores null and
      // clicks outside the own turn.
      if (m_pHost->PropWindowsReady() && !m_pHost->PropChoosingTarget() && !m_pHost->PropWindowVisible())
        RequestDiscard(own->HitTestHand(x, y));
      break;
  }
}

void CFrameInput::OnChoiceMouse(uint32_t event, uint32_t flags, int x, int y) {
  if (!InputAllowed()) return;
  // In the own turn the hand stays live beside the kong or win choices.
  if (Game()->m_nOpFlags & INPUT_OP_OWN_TURN) OnHandMouse(event, flags, x, y);
  switch (CMouseRoutes<CFrameInput>::SlotOf(event)) {
    case 1:
      // A click takes the choice found by the last move, not the one at x and y. If the hand part
      // above has just discarded, HideChoices has set the hover to NO_CHOICE, so one click cannot
      // send two decisions.
      if (m_nHoverChoice != NO_CHOICE) OnActionChoiceClick(m_nHoverChoice);
      break;
    case 0: {
      int hit = NO_CHOICE;
      {
        CSpriteLock lock(m_pFrame);
        // The loop does not stop at the first hit, so where choices overlap the highest index
        // wins.
        for (int i = 0; i < FRAME_CHOICES; ++i)
          if (m_apChoice[i] && m_apChoice[i]->HitTest(x, y)) hit = i;
      }
      if (hit == m_nHoverChoice) return;
      m_nHoverChoice = hit;
      CMahJongClientPlayer* own = OwnSeat();
      if (own) {
        // Hovering a choice passes its tile codes to the hand; leaving it passes none, the same
        // call SubmitAction makes when the decision is over.
        if (hit != NO_CHOICE) {
          uint32_t codes[4];
          const int n = m_apChoice[hit]->GetTiles(codes);
          own->EnableHandTiles(codes, n);
        } else {
          own->EnableHandTiles(nullptr, 0);
        }
      }
      m_pFrame->InvalidateLayers(LAYERS_TILES);
      break;
    }
  }
}

// ------------------------------------------------------------ decisions

void CFrameInput::RequestDiscard(CMahJongTile* tile) {
  CMahJongClient* game = Game();
  if (!tile || !game || !(game->m_nOpFlags & INPUT_OP_OWN_TURN)) return;
  CMsgWriter msg = BuildDiscard(uint32_t(game->GetOwnSeat()), game->m_nOpSerial, TILE_CODE(tile->m_nCode));
  if (CMahJongClientPlayer* own = OwnSeat()) own->ClearMarks();
  m_pFrame->ShowTip(nullptr, 0, 0, 0);
  SubmitAction(msg.Data());
}

// Fills the choice slots, then picks the buttons that go with them. Offers beyond FRAME_CHOICES
// are dropped, and unused slots are switched off so that nothing of an earlier offer stays
// visible.
void CFrameInput::ShowActionChoices(const MELD_INFO* choices, int n) {
  CMahJongClient* game = Game();
  if (!choices || n <= 0 || !game) return;
  if (n > FRAME_CHOICES) n = FRAME_CHOICES;
  const bool ownTurn = (game->m_nOpFlags & INPUT_OP_OWN_TURN) != 0;
  const CThemeData* theme = m_pFrame->GetThemeData();
  bool kong = false;
  // An earlier offer may have left the kong button in the win button's place, so it goes home
  // first and is moved again below if needed.
  m_pHost->MoveButtonTo(INPUT_BTN_KONG, INPUT_BTN_KONG);
  {
    CSpriteLock lock(m_pFrame);
    for (int i = 0; i < FRAME_CHOICES; ++i) {
      CMeldChoice* c = Choice(i);
      if (!c) continue;
      if (i >= n) {
        c->m_bActive = 0;
        continue;
      }
      const ThemePoint at = theme ? theme->MainWnd.ptShowGroup[ShowGroupIndex(n, i)] : ThemePoint{0, 0};
      c->Set(at.x, at.y, &choices[i]);
      c->m_bHover = 0;
      // A kong of the own turn waits for the kong button.
      const int type = choices[i].nType;
      // A MELD_KONG outside the own turn claims another seat's discard; it stays active and is
      // clicked directly, like a chow or pung.
      if (type == MELD_CONCEALED_KONG || (type == MELD_KONG && ownTurn)) {
        c->m_bActive = 0;
        kong = true;
      }
    }
    // Set after the loop, because the first Choice call for a new game resets both values.
    m_nChoices = n;
    m_nHoverChoice = NO_CHOICE;
  }
  SetMouseHandler(&CFrameInput::OnChoiceMouse, MOUSE_HAND_EVENTS);
  // Pass is held back in one case only: the operation is special and no kong waits. A special
  // operation with a waiting kong still shows it.
  if (!((game->m_nOpFlags & INPUT_OP_SPECIAL) && !kong)) m_pFrame->ShowButton(INPUT_BTN_PASS, 1);
  if (kong) {
    // Without a win the kong button takes the win button's place.
    if (m_pFrame->GetWinCheck(nullptr) != CHECK_POSSIBLE) m_pHost->MoveButtonTo(INPUT_BTN_KONG, INPUT_BTN_WIN);
    m_pFrame->ShowButton(INPUT_BTN_KONG, 1);
  }
  m_pFrame->InvalidateLayers(LAYERS_TILES);
}

void CFrameInput::OnActionChoiceClick(int index) {
  CMahJongClient* game = Game();
  // Slots beyond the current offer are refused. The Choice call also makes sure that the object
  // exists, so m_apChoice[index] can be used below.
  if (!game || index < 0 || index >= m_nChoices || !Choice(index)) return;
  m_pFrame->StopTurnClock();
  if (m_pHost->PropWindowsReady()) m_pHost->CancelPropWindows();
  const CMeldChoice* c = m_apChoice[index];
  // Room for a kong's four codes; the chow and pung branch reads the first three.
  uint32_t codes[4];
  c->GetTiles(codes);
  const uint32_t seat = uint32_t(game->GetOwnSeat());
  const uint32_t serial = game->m_nOpSerial;
  if (c->m_nType == MELD_CHOW || c->m_nType == MELD_PUNG) {
    const TILE_CODE three[3] = {TILE_CODE(codes[0]), TILE_CODE(codes[1]), TILE_CODE(codes[2])};
    // A chow or pung names the tile it claims, which is the last discard, or code 0 when there is
    // none.
    const TILE_CODE claimed = game->m_pLastDiscard ? TILE_CODE(game->m_pLastDiscard->m_nCode) : TILE_CODE(0);
    CMsgWriter msg = BuildClaim(c->m_nType == MELD_CHOW ? GM_CHOW : GM_PUNG, seat, serial, claimed, three);
    SubmitAction(msg.Data());
  } else {
    if (CMahJongClientPlayer* own = OwnSeat()) own->ClearMarks();
    const TILE_CODE four[4] = {TILE_CODE(codes[0]), TILE_CODE(codes[1]), TILE_CODE(codes[2]), TILE_CODE(codes[3])};
    // The own-turn flag is passed on because a MELD_KONG can come from the own turn or from a
    // claimed discard, and its type alone does not tell which.
    CMsgWriter msg = BuildKong(seat, serial, c->m_nType, (game->m_nOpFlags & INPUT_OP_OWN_TURN) != 0, four);
    SubmitAction(msg.Data());
  }
  m_pFrame->InvalidateLayers(LAYERS_TILES);
}

// The objects are only switched off and stay allocated for the next offer; ReleaseChoices is what
// deletes them.
void CFrameInput::HideChoices() {
  CSpriteLock lock(m_pFrame);
  for (CMeldChoice* c : m_apChoice)
    if (c) c->m_bActive = c->m_bHover = 0;
  m_nHoverChoice = NO_CHOICE;
  m_nChoices = 0;
}

// The common end of a decision. The message is complete when it arrives, so resetting the
// operation before sending does not change it. With a null msg the panel is closed in the same
// way, nothing is sent and the result is 0.
int CFrameInput::SubmitAction(const void* msg) {
  m_pFrame->StopTurnClock();
  HideChoices();
  // Lowers the lifted tile and, through UpdateHint, takes the hint panel away.
  SetHover(nullptr);
  m_pFrame->ShowCallSetup(0);
  for (int b : {INPUT_BTN_WIN, INPUT_BTN_PASS, INPUT_BTN_KONG}) m_pFrame->ShowButton(b, 0);
  m_pFrame->ResetKongButton();
  for (int b : {INPUT_BTN_PASS, INPUT_BTN_WIN, INPUT_BTN_KONG}) m_pHost->HideButtonWindow(b);
  if (CMahJongClientPlayer* own = OwnSeat()) own->EnableHandTiles(nullptr, 0);
  InstallHandHandler();
  if (CMahJongClient* game = Game()) game->ResetOperation();
  return msg ? m_pFrame->SendGameMsg(msg) : 0;
}

// Closes the offer without a decision. Nothing is sent, and unlike SubmitAction it leaves the
// hovered tile, the hint and the enabled hand tiles as they are.
void CFrameInput::ResetActionPanel() {
  m_pFrame->StopTurnClock();
  for (int b : {INPUT_BTN_PASS, INPUT_BTN_WIN, INPUT_BTN_KONG}) m_pFrame->ShowButton(b, 0);
  HideChoices();
  InstallHandHandler();
  if (CMahJongClient* game = Game()) game->ResetOperation();
}

void CFrameInput::OnKongButton() {
  CMahJongClient* game = Game();
  if (!game) return;
  m_pFrame->ShowButton(INPUT_BTN_KONG, 0);
  // Serial 0 stands for no open operation, as in OnPass: the button goes away and nothing else
  // happens.
  if (game->m_nOpSerial == 0) return;
  {
    CSpriteLock lock(m_pFrame);
    // Brings up the kongs that ShowActionChoices left switched off. Other offers are not touched,
    // and the kong itself is sent only when its choice is clicked.
    for (int i = 0; i < m_nChoices; ++i)
      if (m_apChoice[i] && (m_apChoice[i]->m_nType == MELD_KONG || m_apChoice[i]->m_nType == MELD_CONCEALED_KONG))
        m_apChoice[i]->Enable();
  }
  m_pFrame->InvalidateLayers(LAYERS_TILES);
}

void CFrameInput::OnPass() {
  CMahJongClient* game = Game();
  if (!game) return;
  // Three cases follow: without an operation only the button is hidden, in the own turn the kong
  // offer closes and nothing is sent, and otherwise a pass message answers the claim and ends the
  // operation.
  if (game->m_nOpSerial == 0) {
    m_pFrame->ShowButton(INPUT_BTN_PASS, 0);
    return;
  }
  if (game->m_nOpFlags & INPUT_OP_OWN_TURN) {
    // The own turn goes on: only the kong offer closes.
    m_pFrame->ShowButton(INPUT_BTN_PASS, 0);
    {
      CSpriteLock lock(m_pFrame);
      for (int i = 0; i < m_nChoices; ++i)
        if (m_apChoice[i] && (m_apChoice[i]->m_nType == MELD_KONG || m_apChoice[i]->m_nType == MELD_CONCEALED_KONG))
          m_apChoice[i]->m_bActive = 0;
    }
    // Undoes the move into the win button's place, so the next offer starts from the usual layout.
    m_pHost->MoveButtonTo(INPUT_BTN_KONG, INPUT_BTN_KONG);
    m_pFrame->ShowButton(INPUT_BTN_KONG, 0);
    m_pFrame->InvalidateLayers(LAYERS_TILES);
    return;
  }
  CMsgWriter pass = BuildPass(uint32_t(game->GetOwnSeat()), game->m_nOpSerial);
  SubmitAction(pass.Data());
  m_pFrame->InvalidateLayers(LAYERS_TILES);
}

void CFrameInput::OnWinButton() {
  CMahJongClient* game = Game();
  // Nothing happens until the prop windows are ready, since they have to be cancelled before the
  // win is sent.
  if (!game || !m_pHost->PropWindowsReady()) return;
  m_pHost->CancelPropWindows();
  if (CMahJongClientPlayer* own = OwnSeat()) own->ClearMarks();
  HAND_INFO hand;
  game->FillHandRecord(&hand);
  CMsgWriter msg(GM_WIN);
  game->BuildWinMessage(&hand, &msg);
  SubmitAction(msg.Data());
}

void CFrameInput::AutoConfirm() {
  CMahJongClient* game = Game();
  if (!game || game->m_nOpFlags == 0) return;
  // The order matters: a win comes before a discard, and a discard before a pass. On a table
  // without this flag an offered win is not taken, and the own turn ends in the suggested discard
  // instead.
  if ((game->m_tableInfo.nFlags & TABLE_FLAG_MIN_FAN) && m_pFrame->IsButtonEnabled(INPUT_BTN_WIN)) {
    OnWinButton();
  } else if (game->m_nOpFlags & INPUT_OP_OWN_TURN) {
    CMahJongClientPlayer* own = OwnSeat();
    if (own) RequestDiscard(own->SuggestDiscard());
  } else if (m_pFrame->IsButtonEnabled(INPUT_BTN_PASS)) {
    OnPass();
  }
}

void CFrameInput::DoTimeoutAction() {
  if (m_pFrame->IsLookOn() || !m_pHost->PropWindowsReady()) return;
  m_pHost->CancelPropWindows();
  CMahJongClient* game = Game();
  CMahJongPlayer* player = game ? game->GetOwnPlayer() : nullptr;
  // A seat that has dropped, left or is already on auto-play sends nothing at a time-out.
  if (!player || (player->m_dwFlags & (PLAYER_FLAG_DROPPED | PLAYER_FLAG_AUTOPLAY | PLAYER_FLAG_LEFT))) return;
  if (CMahJongClientPlayer* own = OwnSeat()) own->ClearMarks();
  // Outside the own turn a time-out is a pass; if no operation is open, OnPass just hides its
  // button.
  if (!(game->m_nOpFlags & INPUT_OP_OWN_TURN)) {
    OnPass();
    return;
  }
  // The server plays the turn on.
  CMsgWriter msg = BuildAutoPlay(2, player->m_szUserId);
  // The state 2 in this message differs from the 1 and 0 that OnAutoPlay sends. Going through
  // SubmitAction also closes the panel, so the user cannot act in this turn any more.
  SubmitAction(msg.Data());
}

// ------------------------------------------------------------ other requests

void CFrameInput::SendOwn(const void* msg) { m_pFrame->SendGameMsg(msg); }

void CFrameInput::OnReady() {
  CMahJongClient* game = Game();
  if (!game) return;
  const SETTINGS_RECORD* settings = m_pFrame->GetOptions();
  // Missing options count as not watchable.
  CMsgWriter msg = BuildReady(uint32_t(game->GetOwnSeat()), settings ? uint32_t(settings->Watchable) : 0u,
                              uint32_t(game->m_nFanVersion), uint32_t(game->m_nFanChecksum));
  SendOwn(msg.Data());
  m_pFrame->ResetAwardWnd();
}

void CFrameInput::OnExtraTimeRequest() {
  CMahJongClient* game = Game();
  if (!game) return;
  CMsgWriter msg = BuildExtraTimeRequest(uint32_t(game->GetOwnSeat()));
  SendOwn(msg.Data());
  // Disabled at once, so the request cannot be repeated until the button is enabled again
  // elsewhere.
  m_pFrame->EnableButton(INPUT_BTN_EXTRA_TIME, 0);
}

void CFrameInput::OnAutoPlay() {
  CMahJongClient* game = Game();
  CMahJongPlayer* player = game ? game->GetOwnPlayer() : nullptr;
  if (!player) return;
  if (!m_pHost->HasAutoPlayRight()) {
    m_pFrame->ShowWarning(m_pFrame->LoadText(IDS_NO_AUTOPLAY_RIGHT).c_str(), 10);
    return;
  }
  // Asks for the opposite of the present state: with the flag set it sends 0, otherwise 1.
  const uint16_t state = (player->m_dwFlags & PLAYER_FLAG_AUTOPLAY) ? 0 : 1;
  CMsgWriter msg = BuildAutoPlay(state, player->m_szUserId);
  SendOwn(msg.Data());
  if (state == 1) m_pHost->CancelPropWindows();
  // The player's flag is not changed here, so a second click would repeat the same request;
  // disabling the button prevents that.
  m_pFrame->EnableButton(INPUT_BTN_AUTOPLAY, 0);
}

void CFrameInput::OnChatEvent(uint32_t event, const void* data, size_t size) {
  if (event == CHAT_EVENT_TEXT) {
    CHAT_TEXT_RECORD r;
    CMahJongClient* game = Game();
    if (!ReadChatText(data, size, &r) || !(r.nFlags & 1) || !game) return;
    // The comparison is unsigned, so a seat of 0xFFFFFFFF, which would be -1 as an int, is refused
    // as well.
    if (r.nSeat >= uint32_t(game->m_nPlayerCount)) return;
    m_pHost->ShowSeatBalloon(m_pFrame->GetScreenSeat(int(r.nSeat)) & 3, r.text.c_str());
  } else if (event == CHAT_EVENT_SEND) {
    // Only a whole message: its header's length must lie within the data.
    if (!data || size < MSG_SHORT_HEADER) return;
    const uint8_t* msg = static_cast<const uint8_t*>(data);
    // The header's size depends on the message id, which is why the short header had to be present
    // before the id was read.
    const size_t head = MsgHeaderSize(MsgId(msg));
    // Once size is known to reach head, size - head cannot wrap. With 20 bytes and a header of 8,
    // a length of 12 passes and 13 is refused; bytes after the message are allowed.
    if (size < head || MsgLength(msg) > size - head) return;
    m_pFrame->SendGameMsg(data);
  }
}

// ------------------------------------------------------------ the hint panel

TILE_HINT CFrameInput::BuildTileHint(const CMahJongClientTile* tile) {
  // Starts as an empty hint, which is what a null tile, a tile with code 0 or a hand without a
  // possible call returns.
  TILE_HINT h;
  std::memset(&h, 0, sizeof h);
  CMahJongClient* game = Game();
  if (!tile || !game || tile->m_nCode == 0) return h;
  const std::vector<READY_HINT>* hints = nullptr;
  if (game->GetCallCheck(&hints) != CHECK_POSSIBLE || !hints) return h;
  for (const READY_HINT& r : *hints) {
    // Each entry lists the waits left after discarding one kind of tile; the first entry for the
    // hovered kind is used and the search ends.
    if (!IsSameKindCode(uint32_t(r.nDiscard), tile->m_nCode)) continue;
    int n = r.nWaitCount;
    // The hint's arrays hold MAX_WAITS entries, so further waits are cut off.
    if (n > TILE_HINT::MAX_WAITS) n = TILE_HINT::MAX_WAITS;
    for (int k = 0; k < n; ++k) {
      const uint32_t code = uint32_t(r.waits[k].nTile);
      h.anCode[h.nWaits] = code;
      h.anLeft[h.nWaits] = game->RemainingOfKind(code);
      h.anFan[h.nWaits] = r.waits[k].nFan;
      ++h.nWaits;
    }
    break;
  }
  // The position is also filled in when no entry matched, so nWaits, not the position, tells
  // whether there is something to show.
  h.nTileX = tile->m_nX;
  h.nTileY = tile->m_nY;
  return h;
}

void CFrameInput::UpdateHint() {
  // Worked out before the lock is taken, so the lock is held only while the stored hint is
  // replaced.
  const TILE_HINT h = BuildTileHint(m_pHoverTile);
  bool redraw;
  {
    CSpriteLock lock(m_pFrame);
    // The old hint counts too, so a panel that disappears is redrawn; moving between two tiles
    // without waits redraws nothing.
    redraw = h.nWaits != 0 || m_hint.nWaits != 0;
    m_hint = h;
  }
  if (redraw) m_pFrame->InvalidateLayers(LAYERS_TILES);
}

// Returns a copy made under the lock, so the caller can go on using it while UpdateHint stores the
// next one.
TILE_HINT CFrameInput::GetTileHint() {
  CSpriteLock lock(m_pFrame);
  return m_hint;
}
