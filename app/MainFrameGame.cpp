// The table window's services to the game object and the game messages:
// its buttons, chat lines, questions, timers, redraws and the program's end.
#include <cstdio>
#include <cstring>

#include "app/MahJongApp.h"
#include "app/MainFrame.h"
#include "app/SoundObjectCalls.h"
#include "base/LogFile.h"
#include "base/QMMessage.h"
#include "client/GameMsgHandlers.h"
#include "client/MahJongClient.h"
#include "framework/afxdisp.h"
#include "gamewnd/HelpWnd.h"
#include "gamewnd/ThemeSoundWnd.h"
#include "gamewnd/dialogs/DlgCallSetup.h"
#include "platform/ui/PlatformControls.h"
#include "platform/ui/QMMessageBox.h"
#include "res/resource.h"

namespace {
// The two arrays are read in pairs: entry 0 starts at picture 0 and has 2 pictures, and the next
// three start at 2, 3 and 4 with 1 each, so together they cover pictures 0 to 4 without a gap.
const int FIVE_FIRST[4] = {0, 2, 3, 4}, FIVE_COUNT[4] = {2, 1, 1, 1};
// Two sets of four single pictures, 0 to 3 and 4 to 7; a two-way button changes its look by
// swapping its first pictures while the counts stay the same.
const int ON_FIRST[4] = {0, 1, 2, 3}, OFF_FIRST[4] = {4, 5, 6, 7}, ONE_COUNT[4] = {1, 1, 1, 1};
bool ValidButton(int index) { return index >= 0 && index < FRAME_BUTTONS; }
}  // namespace

// Enabling and showing go together here. ButtonFollowsShow can refuse the index, depending on
// whether the user is watching, and a refused call leaves both states as they were.
void CMainFrame::ShowButton(int index, int show) {
  if (!ValidButton(index) || !m_aButton[index].m_hWnd) return;
  if (!ButtonFollowsShow(index, IsLookOn())) return;
  m_aButton[index].EnableWindow(show ? TRUE : FALSE);
  m_aButton[index].ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMainFrame::EnableButton(int index, int enable) {
  if (ValidButton(index) && m_aButton[index].m_hWnd) m_aButton[index].EnableWindow(enable ? TRUE : FALSE);
}

bool CMainFrame::IsButtonEnabled(int index) {
  return ValidButton(index) && m_aButton[index].m_hWnd && m_aButton[index].IsWindowEnabled();
}

// Puts the button back on its own theme rectangle, since MoveButtonTo of the input host can place
// a button on another one's, and gives it the five-picture layout again. MoveWindow takes a width
// and height, hence the subtractions.
void CMainFrame::ResetKongButton() {
  CSkinButton& b = m_aButton[BTN_KONG];
  if (!b.m_hWnd) return;
  const RECT* r = AsRect(GetTheme()->MainWnd.rcMainButton[BTN_KONG]);
  b.MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, TRUE);
  b.SetStateOffsets(FIVE_FIRST, FIVE_COUNT);
}

void CMainFrame::SetWatchableButton(int on) {
  m_settings.Watchable = on ? 1 : 0;
  m_aButton[BTN_WATCHABLE].SetStateOffsets(on ? ON_FIRST : OFF_FIRST, ONE_COUNT);
  m_aButton[BTN_WATCHABLE].Invalidate();
}

// The picture sets are the other way round from the watchable button: on takes pictures 4 to 7,
// off takes 0 to 3. The call also enables the button, whatever its state was before.
void CMainFrame::SetAutoPlayButton(int on) {
  CSkinButton& b = m_aButton[BTN_AUTOPLAY];
  b.EnableWindow(TRUE);
  b.SetStateOffsets(on ? OFF_FIRST : ON_FIRST, ONE_COUNT);
  b.Invalidate();
}

// The comparison is with the main window itself, so it also flashes while another window of this
// program, such as a dialog, is in front.
void CMainFrame::FlashMainWindow() {
  CWnd* main = AfxGetMainWnd();
  if (main && main->m_hWnd && ::GetForegroundWindow() != main->m_hWnd) ::FlashWindow(main->m_hWnd, TRUE);
}

void CMainFrame::ShowCallSetup(int show) {
  if (m_pCallSetup && m_pCallSetup->m_hWnd) m_pCallSetup->ShowAt(show);
}

// Returns after the window procedure has handled the message. A result of 0 can mean either a
// missing window or the handler's own answer.
intptr_t CMainFrame::SendFrameMessage(uint32_t msg, uint32_t wParam, intptr_t lParam) {
  return m_hWnd && ::IsWindow(m_hWnd) ? ::SendMessageA(m_hWnd, msg, WPARAM(wParam), LPARAM(lParam)) : 0;
}

void CMainFrame::RequestRedraw(uint32_t layers) { m_canvas.Invalidate(layers); }

// Holds the caller for ms milliseconds but still answers messages sent from other threads, which
// would otherwise block until the wait ends. Their handlers run inside this call, so state may
// have changed when it returns. Zero or a negative ms returns at once.
void CMainFrame::WaitServingSent(int ms) {
  const DWORD end = ::GetTickCount() + DWORD(ms > 0 ? ms : 0);
  for (;;) {
    // The signed difference survives the tick counter's wrap: a start at 0xFFFFFFF0 with ms 100
    // gives end 0x54, and at tick 0x10 there are 0x44, or 68, milliseconds left.
    const int left = int(end - ::GetTickCount());
    if (left <= 0) return;
    ::MsgWaitForMultipleObjects(0, NULL, FALSE, DWORD(left), QS_SENDMESSAGE);
    // The peek is made for its side effect: pending sent messages are delivered during the call.
    // Posted messages stay in the queue for the main loop, and the result is not needed.
    MSG msg;
    ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

// This posts the quit request and returns; the program goes on until its message loop takes
// WM_QUIT out of the queue.
void CMainFrame::QuitProgram(int exitCode) { ::PostQuitMessage(exitCode); }

// The one-second timer is left to StartKeepAlive, so ms has no effect for that id. For the others,
// setting an id that is already running replaces its interval.
void CMainFrame::SetFrameTimer(int id, int ms) {
  if (id == FRAME_TIMER_SECOND) {
    // The table's set-up starts the keep-alive afresh.
    StartKeepAlive();
    return;
  }
  if (id == FRAME_TIMER_SNAPSHOT) m_snapshotRedraws.Start();
  if (m_hWnd) SetTimer(UINT_PTR(id), UINT(ms > 0 ? ms : 1), NULL);
}

void CMainFrame::KillFrameTimer(int id) {
  // The flag is cleared even when the window is already gone, so the keep-alive does not stay
  // marked as running.
  if (id == FRAME_TIMER_SECOND) m_bKeepAlive = false;
  if (m_hWnd) KillTimer(UINT_PTR(id));
}

void CMainFrame::RestoreIfMinimized() {
  if (m_hWnd && IsIconic()) ShowWindow(SW_RESTORE);
}

void CMainFrame::RemoveAnimation(int id) { m_canvas.Remove(uint32_t(id)); }

void CMainFrame::SetQuitMode(int first, int second) { theApp.SetQuitMode(uint32_t(first), uint32_t(second)); }

bool CMainFrame::GetScoreBoardFlag() { return theApp.m_bScoreBoard != 0; }
void CMainFrame::SetScoreBoardFlag() { theApp.m_bScoreBoard = 1; }

void CMainFrame::AddChatText(const char* text, uint32_t colour, int size) {
  if (!m_chat.m_hWnd || !text) return;
  // colour as a COLORREF: red in the low byte
  const std::string line = FormatChatLine(text, colour, size);
  // With VTS_BSTR, InvokeHelper takes an ordinary string pointer and makes the BSTR itself, so
  // line has to live until the call returns.
  static const BYTE params[] = VTS_BSTR;
  try {
    m_chat.InvokeHelper(CHATEX_ADD_TEXT, DISPATCH_METHOD, VT_EMPTY, NULL, params, line.c_str());
  } catch (...) {
    // The exception ends here: the line is lost, but the game code that wrote it goes on.
    g_LogFile.Log("【CMainFrame::AddChatText】the chat control refused a line");
  }
}

// A missing string resource gives an empty string, not an error.
std::string CMainFrame::LoadText(int stringId) {
  CString text;
  if (!text.LoadString(UINT(stringId))) return std::string();
  return std::string(static_cast<const char*>(text));
}

void CMainFrame::ShowWarning(const char* text, int seconds) {
  if (text) QMMessageBoxText(text, MB_ICONEXCLAMATION, seconds);
}

// Anything but OK counts as no, closing the box included.
bool CMainFrame::AskQuestion(int stringId) {
  return QMMessageBoxID(UINT(stringId), MB_OKCANCEL | MB_ICONEXCLAMATION, 0) == IDOK;
}

uint32_t CMainFrame::GetPackedVersion() { return theApp.m_nPlatformVersion; }

void CMainFrame::HandToSoundObject(const CQMMessage& msg) {
  if (theApp.m_pSound) SoundObjectServerMessage(theApp.m_pSound, msg.Block());
}

void CMainFrame::HideVoicePanel() {
  if (m_pThemeSoundWnd && m_pThemeSoundWnd->m_hWnd) m_pThemeSoundWnd->Hide();
}

void CMainFrame::SetHelpTitle(const char* text) {
  if (m_pHelpWnd && m_pHelpWnd->m_hWnd && text) m_pHelpWnd->SetTitle(text);
}

// ---- the game object

// The switch of the table's frame: its game object is the drawable client.
class CFrameGameHandlers : public CGameMsgHandlers {
 public:
  explicit CFrameGameHandlers(CMainFrame* frame) : CGameMsgHandlers(frame, frame), m_pMain(frame) {}
  // GetGame casts the game object down to CMahJongClient without a check, so this must go on
  // returning that class or one derived from it.
  CMahJongClientCore* NewGame() override { return new CMahJongClient(m_pMain); }

 private:
  CMainFrame* m_pMain;
};

CFrameGameHandlers* CMainFrame::NewGameHandlers() { return new CFrameGameHandlers(this); }

// With the pointer cleared, the accessors below fall back to their null, zero or false answers,
// and a second call does nothing.
void CMainFrame::DeleteGameHandlers() {
  delete m_pGameHandlers;
  m_pGameHandlers = NULL;
}

// Before the handlers exist a message is dropped without a log line.
void CMainFrame::DispatchGameMessage(const CQMMessage& msg) {
  if (!m_pGameHandlers) return;
  // Messages the table has no handler for go to the props object (when
  // props are on) and are otherwise dropped: one log line each.
  if (!CGameMsgHandlers::FindHandler(msg.Id()))
    g_LogFile.Log("【CMainFrame】游戏消息(0x%08X，%u字节)没有牌桌的处理", msg.Id(), unsigned(msg.BodySize()));
  m_pGameHandlers->OnGameMessage(msg);
}

void CMainFrame::PlayQueuedDice() {
  if (m_pGameHandlers) m_pGameHandlers->PlayQueuedDice();
}

CMahJongClient* CMainFrame::GetGame() {
  return m_pGameHandlers ? static_cast<CMahJongClient*>(m_pGameHandlers->GetGameObject()) : nullptr;
}

// The pointer leads into the game object itself, so it must not be kept beyond that object's life.
const TABLE_INFO* CMainFrame::GetTableInfo() {
  CMahJongClient* game = GetGame();
  return game ? &game->m_tableInfo : nullptr;
}

bool CMainFrame::IsTableStarted() {
  CMahJongClient* game = GetGame();
  return game && game->m_bTableStarted;
}

void CMainFrame::PaintPlayersInfo(HDC dc) {
  if (CMahJongClient* game = GetGame()) game->PaintPlayersInfo(dc);
}

void CMainFrame::PaintGameScene(HDC dc) {
  if (CMahJongClient* game = GetGame()) game->Paint(dc);
}

CMahJongPlayer* CMainFrame::GetPlayer(int seat) {
  CMahJongClient* game = GetGame();
  return game ? game->GetPlayer(seat) : nullptr;
}

CMahJongJudge* CMainFrame::GetJudge() {
  CMahJongClient* game = GetGame();
  return game ? game->m_pJudge : nullptr;
}

uint32_t CMainFrame::GetHunTile() {
  CMahJongClient* game = GetGame();
  return game ? game->m_nHunTile : 0;
}

int CMainFrame::GetPrevalentWind() {
  CMahJongClient* game = GetGame();
  return game ? game->GetPrevalentWind() : 0;
}

// Without a game the answer is 0, which is also an ordinary screen seat, so callers that care must
// check for the game first.
int CMainFrame::GetScreenSeat(int seat) {
  CMahJongClient* game = GetGame();
  return game ? game->ScreenSeatOf(seat) : 0;
}

bool CMainFrame::IsDiceQueueOn() { return m_pGameHandlers && m_pGameHandlers->IsDiceQueueOn(); }
int CMainFrame::GetQueuedDiceCount() { return m_pGameHandlers ? m_pGameHandlers->GetQueuedDiceCount() : 0; }
