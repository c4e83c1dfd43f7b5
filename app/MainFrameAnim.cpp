// The table window's own animations: adding the game's animations under the
// user's setting, the turn and waiting clocks, claim labels, call, kong,
// win, seat and voice-phrase effects, the dice throws, and the game sounds.
//
// OnAnimEvent and DrawAnim run on the render thread with the sprite list's
// lock held: they change only the clocks' flags, ask for redraws and post
// the rest to the main thread (the hand-start's layout and hand handler, the
// clock's warning and time-out).
#include <cstdio>
#include <cstring>

#include "app/FrameAnim.h"
#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "base/MsgHeader.h"
#include "base/QMMessage.h"
#include "client/ClientPlayer.h"
#include "client/ClientTile.h"
#include "client/GameMsgView.h"
#include "client/GameTheme.h"
#include "client/MahJongClient.h"
#include "client/RenderLevels.h"
#include "gamewnd/ThemeSoundWnd.h"
#include "platform/services/QMUtil.h"

namespace {
const COLORREF KEY = RGB(255, 0, 255);
// A COLORREF holds its bytes as blue, green, red from the top, so 0x7C6523 is red 0x23, green
// 0x65, blue 0x7C, a dark blue, and 0xFFF4B0 is a pale one.
const COLORREF PHRASE_SHADOW = 0x7C6523, PHRASE_TEXT = 0xFFF4B0;

// Compares processes rather than windows, so a dialog or pop-up of this program in front counts as
// well. With no foreground window the answer is false.
bool ForegroundIsThisProcess() {
  HWND fg = ::GetForegroundWindow();
  DWORD pid = 0;
  if (fg) ::GetWindowThreadProcessId(fg, &pid);
  return fg && pid == ::GetCurrentProcessId();
}

// A theme bitmap at (x, y) in its own size, magenta keyed.
void DrawKeyedBitmap(CGameTheme* theme, HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP bm;
  // A null or unreadable bitmap draws nothing, so callers can pass a theme picture without testing
  // it.
  if (!bitmap || !::GetObjectA(bitmap, sizeof bm, &bm)) return;
  theme->TransparentBlt(dc, x, y, bm.bmWidth, bm.bmHeight, bitmap, 0, 0, KEY);
}

void DrawCell(CGameTheme* theme, HDC dc, HBITMAP strip, const FRAME_CELL& c) {
  if (strip) theme->TransparentBlt(dc, c.x, c.y, c.w, c.h, strip, c.srcX, c.srcY, KEY);
}

void DrawOrb(CGameTheme* theme, HDC dc) {
  const ThemeRect& orb = theme->Timer.rcOrb;
  DrawCell(theme, dc, theme->Bitmap(TI_TIMER0), {0, 0, orb.left, orb.top, orb.Width(), orb.Height()});
}

void DrawArrow(CGameTheme* theme, HDC dc, uint32_t seat) {
  // The parameter is unsigned, so a negative seat arrives as a huge number and is turned away here
  // too, before it can index rcArrow.
  if (seat > 3) return;
  DrawCell(theme, dc, theme->Bitmap(TI_TIMER1), StripCell(int(seat), theme->Timer.rcArrow[seat]));
}

// Frame n of state picture `picture` (a GIF with its alpha picture).
void DrawStatePicture(CGameTheme* theme, HDC dc, int picture, uint32_t frame, const ThemePoint& at) {
  // The picture number is an offset from TI_STATE0. One outside the state pictures would reach
  // some other theme image, so it draws nothing.
  if (picture < 0 || picture > TI_STATE12 - TI_STATE0) return;
  const ThemeImageId id = ThemeImageId(TI_STATE0 + picture);
  CQMGifImage* gif = theme->Animation(id);
  if (gif) theme->DrawImageFrame(dc, gif, theme->AnimationAlpha(id), EffectFrame(frame), at.x, at.y);
}

CQMGifImage* AwardPicture(CGameTheme* theme, uint32_t n) {
  // n is unsigned: one test covers numbers past the last award picture and negative ones cast by a
  // caller. Callers must expect a null result.
  return n <= uint32_t(TI_AWARD2 - TI_AWARD0) ? theme->Animation(ThemeImageId(TI_AWARD0 + n)) : nullptr;
}
}  // namespace

// ---- adding the game's animations

int CMainFrame::AddAnimation(const ANIM_RECORD* record) {
  if (!record) return 0;
  // The rule for the user's setting changes the record, so it works on a copy and the caller's
  // record stays as it was.
  ANIM_RECORD r = *record;
  ApplyFrameAnimationRule(&r, m_settings.EnableAnimate != 0);
  return int(m_canvas.Add(&r));
}

void CMainFrame::StartAnimation(int id) { m_canvas.Restart(uint32_t(id)); }

// ---- clocks

void CMainFrame::StartTurnClock(int screenSeat, int seconds) { m_clocks.StartTurnClock(screenSeat, seconds); }
void CMainFrame::StopTurnClock() { m_clocks.StopTurnClock(); }
void CMainFrame::ShowWaitClock(int screenSeat) { m_clocks.ShowWaitClock(screenSeat); }
void CMainFrame::StopWaitClock() { m_clocks.StopWaitClock(); }
void CMainFrame::ExtendTurnClock(int screenSeat, int seconds) { m_clocks.ExtendTurnClock(screenSeat, seconds); }

LRESULT CMainFrame::OnClockWarning(WPARAM, LPARAM lParam) {
  m_clocks.OnClockWarning(uint32_t(lParam));
  return 0;
}

LRESULT CMainFrame::OnTurnClockOut(WPARAM wParam, LPARAM lParam) {
  m_clocks.OnTurnClockOut(int(wParam), uint32_t(lParam));
  return 0;
}

// ---- effects

void CMainFrame::ShowClaimEffect(int seat, int label, int ms) {
  // The claim of the player at this window gets no label, while a looker-on sees the labels of all
  // four seats. The chair is reduced to a seat by the remainder: chair 6 is seat 2.
  if (seat == GetLaunchChair() % 4 && !IsLookOn()) return;
  CGameTheme* theme = GetTheme();
  // The mask keeps the index within the four theme rectangles whatever GetScreenSeat returns; -1
  // would become 3.
  const int ss = GetScreenSeat(seat) & 3;
  // A zero or negative time becomes 1 ms, since the record takes it unsigned and -1 would turn
  // into a very long one.
  const ANIM_RECORD r = ClaimLabelRecord(theme->MainWnd.rcShowCartoon[ss], label, uint32_t(ms > 0 ? ms : 1), &m_animSink);
  const int id = int(m_canvas.Add(&r));
  // An id of 0 means the list did not take the record, so there is nothing to start.
  if (id) m_canvas.Restart(uint32_t(id));
}

uint32_t CMainFrame::GetWinPictureDelay(int picture) {
  if (picture < 0 || picture > TI_STATE12 - TI_STATE0) return 0;
  return GifFirstDelayValue(GetTheme()->Animation(ThemeImageId(TI_STATE0 + picture)));
}

// ---- dice

uint32_t CMainFrame::ThrowDice(const void* msg) {
  if (!msg) return 0;
  const uint8_t* block = static_cast<const uint8_t*>(msg);
  // A queued throw keeps 64 bytes at most; the view checks the rest.
  const uint64_t total = MsgTotal(block);
  const uint64_t slot = DICE_SLOT_BYTES;
  // The smaller size is chosen in 64 bits before the cast, so a huge total cannot be cut to a
  // wrong size_t. A total of 40 copies 40 bytes, one of 300 copies only the slot's size.
  const CQMMessage m = CQMMessage::Copy(block, size_t(total < slot ? total : slot));
  DICE_MSG d;
  if (m.IsEmpty() || !ReadGameMsg(m, 4, &d)) return 0;
  // The count comes from the message and indexes m_aDice and anFace below, so more than four dice
  // reject the whole throw.
  if (d.nCount > 4) return 0;
  const int ss = GetScreenSeat(d.nSeat) & 3;
  CQMRandom random;
  // One set of speeds serves the whole throw; DiceVelocity then derives each die's velocity from
  // it by the die's index.
  const DICE_SPEEDS speeds = MakeDiceSpeeds(random);
  const ThemePoint start = DiceStartCorner(GetTheme()->MainWnd.rcDiscardTile[ss], ss);
  uint32_t ms = 0;
  for (int i = 0; i < d.nCount; ++i) {
    double vx, vy;
    DiceVelocity(speeds, i, &vx, &vy);
    m_aDice[i].SetFrame(this);
    ms = m_aDice[i].Throw(start.x, start.y, vx, vy, d.anFace[i], d.bThrowFlag ? 1 : 0);
  }
  // This is the time returned by the last die thrown, or 0 if the message held no dice.
  return ms;
}

// ---- sounds

int CMainFrame::PlayGameSound(int group, int id, int variant, int pack, uint32_t flags) {
  if (!m_settings.EnableSound || !ForegroundIsThisProcess()) return 0;
  if (theApp.m_GameSocket.m_hSocket == INVALID_SOCKET) return 0;
  // The queue is the main thread's: other threads post their sounds.
  if (m_hWnd && ::GetWindowThreadProcessId(m_hWnd, NULL) != ::GetCurrentThreadId()) {
    ::PostMessageA(m_hWnd, FRAME_MSG_PLAY_SOUND, WPARAM(group), LPARAM(id));
    // The posted message has room for the group and id only. Variant, pack and flags are dropped,
    // and the caller gets 0 because the sound has not been played yet.
    return 0;
  }
  uint32_t scheme = uint32_t(pack);
  // The mapping may replace the scheme through the pointer, so it has to come before the request
  // is filled in.
  MapSoundScheme(group, id, &scheme);
  SOUND_REQUEST request = {uint32_t(group), uint32_t(id), variant, scheme, flags};
  return theApp.m_SoundQueue.Play(&request);
}

LRESULT CMainFrame::OnPlaySoundMsg(WPARAM wParam, LPARAM lParam) {
  // On the window's own thread the thread test passes, so this call reaches the queue. The
  // setting, foreground and socket are tested again, as they may have changed since the post.
  return PlayGameSound(int(wParam), int(lParam), -1, 0, 0);
}

// ---- the hand-start effect's posts

LRESULT CMainFrame::OnHandStart(WPARAM wParam, LPARAM) {
  CMahJongClient* game = GetGame();
  if (!game) return 0;
  const int own = game->GetOwnSeat();
  CMahJongClientPlayer* player = static_cast<CMahJongClientPlayer*>(game->GetPlayer(own));
  if (!player) return 0;
  {
    // The render thread draws these tiles, so sorting and layout happen under the sprite lock as
    // one step. The block ends before the redraw is asked for.
    CSpriteLock lock(this);
    if (wParam) game->ArrangeHand(own, 0, 1);  // sorted and set at its slots
    player->LayoutHand(1, 0);
  }
  Invalidate(LAYER_SCENE);
  // wParam is 1 only for the post made at the effect's end. Posts for single frames carry 0: they
  // lay the hand out again but neither sort it nor install the handler.
  if (wParam) InstallHandHandler();
  return 0;
}

// ---- the frame's animation sink

int CMainFrame::OnAnimEvent(uint32_t event, ANIM_RECORD* record) {
  if (!record) return 0;
  switch (record->nKind) {
    case ANIM_KIND_TURN_CLOCK:
    case ANIM_KIND_WAIT_CLOCK:
      return m_clocks.OnAnimEvent(event, record);
    case ANIM_KIND_HAND_START:
      if (event == ANIM_EVENT_END || event == ANIM_EVENT_FRAME)
        PostFrameMessage(FRAME_MSG_HAND_START, event == ANIM_EVENT_END ? 1 : 0, 0);
      break;
    case ANIM_KIND_CALL_EFFECT:
    case ANIM_KIND_SPECIAL_MELD:
      if (event == ANIM_EVENT_END) RequestRedraw(LAYER_SCENE);
      break;
  }
  // Reached by every kind except the two clocks, which return above. A stopped effect leaves its
  // last picture on the scene until this redraw.
  if (event == ANIM_EVENT_STOP) RequestRedraw(LAYER_SCENE);
  return 1;
}

int CMainFrame::DrawAnim(HDC dc, ANIM_RECORD* record) {
  CGameTheme* theme = GetTheme();
  if (!dc || !record || !theme) return 0;
  switch (record->nKind) {
    case ANIM_KIND_TURN_CLOCK: {
      // A record left over from an earlier clock has another id and is not drawn, so two turn
      // clocks cannot show on top of each other.
      if (!m_clocks.IsTurnClockRunning() || record->nId != m_clocks.TurnClockId()) return 0;
      DrawOrb(theme, dc);
      FRAME_CELL digits[2];
      TurnClockDigits(record->nFrameCount, record->nFrame, theme->Timer.rcNumber, digits);
      DrawCell(theme, dc, theme->Bitmap(TI_TIMER2), digits[0]);
      DrawCell(theme, dc, theme->Bitmap(TI_TIMER2), digits[1]);
      DrawArrow(theme, dc, record->nParam);
      return 1;
    }
    case ANIM_KIND_WAIT_CLOCK: {
      if (!m_clocks.IsWaitClockShown() || record->nId != m_clocks.WaitClockId()) return 0;
      DrawOrb(theme, dc);
      // Frames past the end of the strip hold its last cell: with 8 wait frames, frame 7 and frame
      // 12 would both show cell 7.
      const uint32_t cell = record->nFrame < CLOCK_WAIT_FRAMES ? record->nFrame : CLOCK_WAIT_FRAMES - 1;
      DrawCell(theme, dc, theme->Bitmap(TI_TIMER3), StripCell(int(cell), theme->Timer.rcSandglass));
      DrawArrow(theme, dc, record->nParam);
      return 1;
    }
    case ANIM_KIND_CLAIM_LABEL:
      if (record->nParam <= uint32_t(TI_STATE12 - TI_STATE0))
        DrawKeyedBitmap(theme, dc, theme->Bitmap(ThemeImageId(TI_STATE0 + record->nParam)), record->nX, record->nY);
      return 1;
    case ANIM_KIND_CALL_EFFECT:
    case ANIM_KIND_SPECIAL_MELD: {
      const int ss = GetScreenSeat(int(record->nParam)) & 3;
      // The two kinds share one place and differ only in the picture: state picture 0 for a call,
      // 11 for a special meld.
      DrawStatePicture(theme, dc, record->nKind == ANIM_KIND_CALL_EFFECT ? 0 : 11, record->nFrame,
                       theme->MainWnd.ptCallCartoon[ss]);
      return 1;
    }
    case ANIM_KIND_WIN_EFFECT: {
      // The one parameter of the record packs the winner, the payer and the picture number.
      const WIN_EFFECT_PARAM p = UnpackWinEffect(record->nParam);
      const int winner = GetScreenSeat(p.winner) & 3, payer = GetScreenSeat(p.payer) & 3;
      DrawStatePicture(theme, dc, p.picture, record->nFrame, theme->MainWnd.ptWinCartoon[winner]);
      // When payer and winner are the same seat only the win picture is drawn. Otherwise the
      // payer's picture runs on the same frame number, which keeps the two in step.
      if (payer != winner)
        DrawStatePicture(theme, dc, PaoPicture(p.picture), record->nFrame, theme->MainWnd.ptPaoCartoon[payer]);
      return 1;
    }
    case ANIM_KIND_VOICE_TEXT: {
      // The text is fetched only when the phrase number changes; later frames of the same phrase
      // reuse the stored string.
      if (int(record->nParam) != m_nPhraseDrawn) {
        CString text;
        GetSoundPhraseText(text, int(record->nParam), 0);
        m_sPhraseText = static_cast<const char*>(text);
        m_nPhraseDrawn = int(record->nParam);
      }
      // Without a text the balloon is left out too.
      if (m_sPhraseText.empty()) return 1;
      DrawKeyedBitmap(theme, dc, theme->Bitmap(TI_THEMESOUNDTIP), record->nX, record->nY);
      const ThemeRect& t = theme->ThemeSoundWnd.rcTipWnd;
      // The theme gives the text box relative to the balloon, so the record's position is added: a
      // left of 10 in a balloon at 200 starts at 210.
      RECT box = {t.left + record->nX, t.top + record->nY, t.right + record->nX, t.bottom + record->nY};
      HGDIOBJ oldFont = ::SelectObject(dc, theme->m_hFont);
      const int oldMode = ::SetBkMode(dc, TRANSPARENT);
      // The dark text goes first and the light one over it, 2 pixels up and left, so the dark copy
      // shows as a shadow. Font, mode and colour are put back afterwards because the DC belongs to
      // the caller.
      const COLORREF oldColour = ::SetTextColor(dc, PHRASE_SHADOW);
      const UINT format = DT_WORDBREAK | DT_NOPREFIX;
      ::DrawTextA(dc, m_sPhraseText.c_str(), -1, &box, format);
      ::OffsetRect(&box, -2, -2);
      ::SetTextColor(dc, PHRASE_TEXT);
      ::DrawTextA(dc, m_sPhraseText.c_str(), -1, &box, format);
      ::SetTextColor(dc, oldColour);
      ::SetBkMode(dc, oldMode);
      ::SelectObject(dc, oldFont);
      return 1;
    }
    case ANIM_KIND_SEAT_EFFECT: {
      CQMGifImage* gif = AwardPicture(theme, record->nParam);
      const int frame = gif ? SeatEffectFrame(record->nFrame, gif->GetFrameCount(0)) : -1;
      if (frame < 0) return 1;  // a picture without frames shows nothing
      // A frame of 0 or more implies that the picture was found, so nParam is within the award
      // pictures here.
      const ThemeImageId id = ThemeImageId(TI_AWARD0 + record->nParam);
      theme->DrawImageFrame(dc, gif, theme->AnimationAlpha(id), frame, record->nX, record->nY);
      return 1;
    }
  }
  return 0;
}

// ---- seat effects

uint32_t CMainFrame::ShowSeatEffect(int seat, int effect, int repeat) {
  CGameTheme* theme = GetTheme();
  // Returns 0 whenever nothing is shown: for a negative or unknown effect, a record without
  // frames, or one the list did not take.
  CQMGifImage* gif = effect >= 0 ? AwardPicture(theme, uint32_t(effect)) : nullptr;
  if (!gif) return 0;
  const int ss = GetScreenSeat(seat) & 3;
  const ANIM_RECORD r =
      SeatEffectRecord(theme->MainWnd.rcAvatar[ss], gif->m_nWidth, GifFirstDelayValue(gif), repeat, effect, &m_animSink);
  if (r.nFrameCount == 0) return 0;
  const uint32_t id = m_canvas.Add(&r);
  if (!id) return 0;
  m_canvas.Restart(id);
  // The running time is the number of frames times the fixed interval, so a repeated effect whose
  // record has more frames reports a longer time.
  return r.nFrameCount * SEAT_EFFECT_INTERVAL_MS;
}

uint32_t CMainFrame::ShowPlayerEffect(int seat) {
  CMahJongClientPlayer* player = static_cast<CMahJongClientPlayer*>(GetPlayer(seat));
  return player ? player->ShowPlayerEffect() : 0;
}

void CMainFrame::InstallHandHandler() { m_input.OnHandLaidOut(); }
