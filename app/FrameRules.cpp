/*
 * Turns plain values into decisions for the table window: its size, caption hits, exit and close
 * rules, timer ticks, a screenshot name and the retries of a send. Settings and messages pass
 * through the caller's interfaces, so no window, registry or socket is touched directly. The two
 * tick functions carry counts from one call to the next and expect one call per timer expiry.
 */
#include "app/FrameRules.h"

#include <cstdio>
#include <cstring>

#include "base/GbkText.h"
#include "client/GameProtocol.h"

namespace {
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

WINDOW_SIZE WindowSizeFor(int screenWidth, int workHeight) {
  // A work area 750 high gives 750, one of 1000 gives 768, and one of 700 still gives 740.
  if (screenWidth >= 1024) return {1024, Clamp(workHeight, 740, 768)};
  if (screenWidth >= 800) return {800, Clamp(workHeight, 572, 600)};
  return {800, 600};
}

FitAction DecideFit(WINDOW_SIZE stored, WINDOW_SIZE wanted) {
  if (stored.nWidth == wanted.nWidth && stored.nHeight == wanted.nHeight) return FIT_NONE;
  // From 1024x768 to 1024x740 only resizes; from 1024 to 800 wide changes the size class and
  // re-skins.
  return IsLargeTheme(stored.nWidth) != IsLargeTheme(wanted.nWidth) ? FIT_RESKIN : FIT_RESIZE;
}

CaptionHit HitTestCaption(int x, int y, int captionBottom) {
  if (y >= captionBottom) return CAPTION_NONE;
  return x < 20 ? CAPTION_SYSMENU : CAPTION_DRAG;
}

void LoadSettingsRecord(ISettingsStore* store, const char* programFolder, SETTINGS_RECORD* r) {
  // The zeroing also ends SnapshotPath, as the copy below adds no NUL.
  std::memset(r, 0, sizeof *r);
  r->Watchable = store->GetInt("Watchable", 0);
  r->EnableSound = store->GetInt("EnableSound", 1);
  r->EnableAnimate = store->GetInt("EnableAnimate", 1);
  const std::string def = std::string(programFolder ? programFolder : "") + "\\snapshot";
  const std::string path = store->GetString("SnapshotPath", def.c_str());
  const size_t n = GbkFit(path.c_str(), path.size(), sizeof r->SnapshotPath - 1);
  std::memcpy(r->SnapshotPath, path.data(), n);
  r->ThemeSound = store->GetInt("ThemeSound", 1);
  r->Language = store->GetInt("Language", 0);
  r->ListenMode = store->GetInt("ListenMode", 1);
  r->ShowItemTip = store->GetInt("ShowItemTip", 1);
  r->ShowFlash = store->GetInt("ShowFlash", 1);
}

void SaveSettingsRecord(ISettingsStore* store, const SETTINGS_RECORD* r) {
  store->WriteInt("EnableAnimate", r->EnableAnimate);
  store->WriteInt("EnableSound", r->EnableSound);
  store->WriteInt("Watchable", r->Watchable);
  // The field may come from a dialog: never read past it.
  char path[sizeof r->SnapshotPath + 1];
  std::memcpy(path, r->SnapshotPath, sizeof r->SnapshotPath);
  path[sizeof r->SnapshotPath] = 0;
  store->WriteString("SnapshotPath", path);
  store->WriteInt("ThemeSound", r->ThemeSound);
  store->WriteInt("Language", r->Language);
  store->WriteInt("ListenMode", r->ListenMode);
  store->WriteInt("ShowItemTip", r->ShowItemTip);
  store->WriteInt("ShowFlash", r->ShowFlash);
}

ExitDecision DecideExit(const EXIT_STATE& s) {
  if (!s.bConnected || s.bLookOn) return EXIT_NOW;
  // With A zero and B nonzero the auto-play right plays no part; every other pair needs it.
  if (s.nQuitA == 0 && s.nQuitB != 0) return s.bOwnPlayerGone ? EXIT_NOW : EXIT_ASK;
  if (!s.bAutoPlayRight) return EXIT_REFUSE;
  return EXIT_LEAVE_DIALOG;
}

CloseRule DecideClose(bool closeAllowed, bool serverClosed, bool connected, bool leftGame) {
  // Tested first, so a forbidden close is ignored even after the server has closed.
  if (!closeAllowed) return CLOSE_IGNORE;
  if (serverClosed) return CLOSE_LOGOFF;
  if (connected && !leftGame) return CLOSE_CONFIRM;
  return CLOSE_QUIETLY;
}

KEEP_ALIVE_TICK CKeepAliveClock::Tick(uint32_t idleSecond, bool paused) {
  KEEP_ALIVE_TICK t = {false, false, false};
  if (idleSecond < 1) idleSecond = DEFAULT_IDLE;
  if (++m_nKeepAlive >= idleSecond) {
    m_nKeepAlive = 0;
    t.bSendKeepAlive = true;
  }
  ++m_nSilent;
  ++m_nRearm;
  // A pause (a move the next message waits for) that outlives any move is
  // a fault somewhere below: reading resumes.
  m_nPaused = paused ? m_nPaused + 1 : 0;
  // The sixteenth paused tick in a row lifts the pause, and clearing the flag lets a re-arm due on
  // this same tick go out.
  if (m_nPaused > PAUSE_LIMIT) {
    m_nPaused = 0;
    t.bLiftPause = true;
    paused = false;
  }
  if (m_nSilent > SILENCE_LIMIT && m_nRearm > SILENCE_LIMIT) {
    // This count spaces the re-arms 31 ticks apart while the silence lasts; a paused tick uses up
    // its turn.
    m_nRearm = 0;
    t.bRearm = !paused;
  }
  return t;
}

bool CSnapshotRedraws::Tick(bool* stop) {
  // Past the fifth expiry *stop stays true and nothing is redrawn until Start clears the count.
  ++m_nCount;
  *stop = m_nCount >= 5;
  return m_nCount == 1 || m_nCount == 3 || m_nCount == 5;
}

std::string SnapshotFileName(const char* folder, const SNAPSHOT_TIME& t) {
  char name[64];
  std::snprintf(name, sizeof name, "%04d年%02d月%02d日%02d时%02d分%02d秒%03d.jpg", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.millisecond);
  return std::string(folder ? folder : "") + "\\" + name;
}

int SendWithRetries(ISendPort* port, const void* msg, uint32_t msgId) {
  if (int sent = port->Send(msg)) return sent;
  for (uint32_t k = 1; k <= 10; ++k) {
    if (!port->HandleValid()) return 0;
    port->Log(msgId);
    // The waits grow from 100 to 1000 ms, so ten failed retries hold the caller for 5.5 s.
    port->Sleep(100 * k);
    if (int sent = port->Send(msg)) return sent;
  }
  return 0;
}
