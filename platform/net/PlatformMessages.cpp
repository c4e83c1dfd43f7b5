/*
 * Carries out the server's platform messages and builds some of the client's own. PlatformDispatch
 * picks a handler by message id; the handler reads its fields first and only then acts through
 * IPlatformHost, so a malformed body is dropped before it has any effect. The handlers keep no
 * state between messages: flags, close reasons and the connection belong to the host. Where a
 * handler ends the connection, the order of its host calls decides what the game finds when it is
 * told.
 */
#include "platform/net/PlatformMessages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/GbkText.h"
#include "base/LogFile.h"
#include "platform/ui/HyperText.h"
#include "res/resource.h"

// MB_ values of the boxes this layer raises (winuser.h).
namespace {
const unsigned BOX_ICON_HAND = 0x10;
const unsigned BOX_ICON_INFORMATION = 0x40;
const char* const SHORT_BODY = "短于其字段";
const char* const NO_TEXT_END = "文本没有结尾";

// Notifications off for the life of a handler.
class CNotifyOff {
 public:
  // The destructor switches notifications on without restoring an earlier state, so do not nest
  // these: the inner one's end would switch them on for the outer scope too.
  explicit CNotifyOff(IPlatformHost& host) : m_host(host) { m_host.SetNotify(false); }
  ~CNotifyOff() { m_host.SetNotify(true); }

 private:
  IPlatformHost& m_host;
};

// A null own id compares as an empty text, so it matches only an empty name.
bool SameUserNoCase(const std::string& a, const char* b) { return GbkCompareNoCase(a.c_str(), b ? b : "") == 0; }

// A message whose whole body is one text with its NUL.
bool ReadBodyText(const CQMMessage& msg, const char* place, std::string* text) {
  CMsgReader r(msg);
  if (r.CStr(text)) return true;
  QMLogBadBody(place, msg, NO_TEXT_END);
  return false;
}

// -- the handlers ---------------------------------------------------------------

void OnUserNotice(const CQMMessage& msg, IPlatformHost& host, const char* place, const char* noticeFormat,
                  bool dropped) {
  std::string name;
  if (!ReadBodyText(msg, place, &name)) return;
  host.AddNotice(FormatText(noticeFormat, name.c_str()).c_str());
  if (dropped)
    host.OnUserDropped(msg);
  else
    host.OnUserReturned(msg);
}

void OnQuitAllowed(const CQMMessage& msg, IPlatformHost& host) {
  CMsgReader r(msg);
  uint32_t allowed;
  if (!r.U32(&allowed)) return QMLogBadBody("PM_QUIT_ALLOWED", msg, SHORT_BODY);
  host.SetCloseAllowed(allowed);
}

void OnQuery(const CQMMessage& msg, IPlatformHost& host) {
  // Only exactly 16 bytes leave silently here; a body of 12 goes on, fails at the fourth U32 and
  // is logged.
  if (msg.BodySize() == PM_QUERY_HEAD) return;  // a question without its text: no box, no reply
  CMsgReader r(msg);
  uint32_t cookie, flags, seconds, wantReply;
  r.U32(&cookie);
  r.U32(&flags);
  r.U32(&seconds);
  // Testing the last read is enough: the fields are equally wide, so a body that ends before an
  // earlier one has no room for this one either. The values may be used only after this test.
  if (!r.U32(&wantReply)) return QMLogBadBody("PM_QUERY", msg, SHORT_BODY);
  std::string text;
  if (!r.CStr(&text)) return QMLogBadBody("PM_QUERY", msg, NO_TEXT_END);
  std::string reply;
  const int answer = host.Ask(text.c_str(), flags, static_cast<int>(seconds), wantReply != 0, &reply);
  CMsgWriter out(PM_QUERY_REPLY, 0);
  // The cookie goes back unchanged, ahead of the answer. The reply text is left out when empty,
  // which makes the body 8 bytes.
  out.U32(cookie).U32(static_cast<uint32_t>(answer));
  if (!reply.empty()) out.CStr(reply.c_str());
  if (!out.Ok()) {
    g_LogFile.Log("【PM_QUERY】回复文本%u字节，超过发送上限，不回复", unsigned(reply.size()));
    return;
  }
  host.Send(out);
}

// The reply body is 8 bytes: address, port and two zero bytes. Address and port are copied as the
// host gives them, in network order, without a swap; when the host has no address nothing is sent.
void OnQueryLocalAddress(IPlatformHost& host) {
  uint8_t address[4], port[2];
  if (!host.LocalAddress(address, port)) return;
  CMsgWriter out(PM_LOCAL_ADDRESS_REPLY, 0);
  out.Bytes(address, 4).Bytes(port, 2).Zero(2);
  host.Send(out);
}

void OnServerNotice(const CQMMessage& msg, IPlatformHost& host) {
  CMsgReader r(msg);
  uint32_t id, flags, seconds;
  r.U32(&id);
  r.U32(&flags);
  if (!r.U32(&seconds)) return QMLogBadBody("PM_SERVER_NOTICE", msg, SHORT_BODY);
  std::string text;
  // Only id 0 brings its own text; any other id names a resource string, and bytes after the three
  // fields are ignored.
  if (id == 0 && !r.CStr(&text)) return QMLogBadBody("PM_SERVER_NOTICE", msg, NO_TEXT_END);
  CNotifyOff off(host);
  if (id == 0)
    host.ShowText(text.c_str(), flags, static_cast<int>(seconds));
  else
    host.ShowTextId(id, flags, static_cast<int>(seconds));
}

void OnUserStatus(const CQMMessage& msg, IPlatformHost& host) {
  // This one check covers both the name read and the 44-byte copy below. A longer body is accepted
  // and its tail ignored.
  if (msg.BodySize() < sizeof(USER_STATUS)) return QMLogBadBody("PM_USER_STATUS", msg, SHORT_BODY);
  CMsgReader r(msg);
  std::string user;
  r.Text(sizeof(((USER_STATUS*)0)->szUser), &user);
  if (!SameUserNoCase(user, host.OwnUserId())) return;
  USER_STATUS status;
  std::memcpy(&status, msg.Body(), sizeof status);
  host.KeepUserStatus(status);
}

void OnServerBox(const CQMMessage& msg, IPlatformHost& host) {
  CMsgReader r(msg);
  uint32_t source, flags, expected, link, close, quit, areaSize;
  r.U32(&source);
  r.U32(&flags);
  r.U32(&expected);
  r.U32(&link);
  r.U32(&close);
  r.U32(&quit);
  if (!r.U32(&areaSize)) return QMLogBadBody("PM_SERVER_BOX", msg, SHORT_BODY);
  const uint8_t* area = r.View(areaSize);
  if (!area) return QMLogBadBody("PM_SERVER_BOX", msg, "的字符串区超出消息");
  uint32_t codePage = PM_DEFAULT_CODE_PAGE;
  if (r.Remaining() >= 4) r.U32(&codePage);
  // The area: [inline text NUL] link NUL; each text used must end inside it.
  CMsgReader a(area, areaSize);
  std::string text, address;
  // The area holds an inline text only for source 0; for any other source it starts with the link.
  // Both texts are checked before the first box, so a bad link also stops the box, the close and
  // the quit of this message.
  if (source == 0 && !a.CStr(&text)) return QMLogBadBody("PM_SERVER_BOX", msg, NO_TEXT_END);
  if (link != PM_NO_BOX && !a.CStr(&address)) return QMLogBadBody("PM_SERVER_BOX", msg, "的链接没有结尾");

  bool ok = true;
  if (source != PM_NO_BOX) {
    if (source != 0)
      text = host.LangText(source);
    else if (codePage != host.LocalCodePage())
      host.ToLocalCodePage(&text, codePage);
    // An answer other than the expected one holds back the link only; close and quit below still
    // run. Without a box ok stays true and the link opens unasked.
    if (static_cast<uint32_t>(host.ShowText(text.c_str(), flags, 0)) != expected) ok = false;
  }
  if (link != PM_NO_BOX && ok) {
    std::string url;
    if (HyperSafeAddress(address, &url))
      host.OpenLink(url);
    else
      g_LogFile.Log("【PM_SERVER_BOX】not a web address, not opened: %.80s", address.c_str());
  }
  if (close) {
    // The game learns that the connection is gone.
    host.Close();
    host.CloseLost();
  }
  if (quit) {
    host.SetCloseAllowed(1);
    host.SetServerClosed();
    host.OnForceClose(0);
  }
}

void OnExitGameReply(const CQMMessage& msg, IPlatformHost& host) {
  CMsgReader r(msg);
  std::string user;
  if (!r.Text(PM_EXIT_GAME_BODY, &user)) return QMLogBadBody("PM_EXIT_GAME_REPLY", msg, SHORT_BODY);
  CNotifyOff off(host);
  if (!SameUserNoCase(user, host.OwnUserId())) {
    host.AddNotice(FormatText("[%s] 托管退出了游戏", user.c_str()).c_str());
    host.OnUserLeft(msg);
  } else if (msg.Status() == 1) {
    host.SetLeftGame();
    host.Close();
    host.CloseMainWindow();
  } else {
    host.ShowTextId(IDS_EXIT_REFUSED, 0, 5);
  }
}

void OnAutoPlayReply(const CQMMessage& msg, IPlatformHost& host) {
  CMsgReader r(msg);
  uint16_t state;
  uint8_t timeLow, timeHigh;
  std::string user;
  r.U16(&state);
  r.U8(&timeLow);
  r.U8(&timeHigh);
  if (!r.Text(20, &user)) return QMLogBadBody("PM_AUTO_PLAY_REPLY", msg, SHORT_BODY);
  // Switched by hand because the two paths differ: a refusal keeps notifications off through its
  // box and the hook, while a success turns them on after the hook and before its box.
  host.SetNotify(false);
  if (msg.Status() != 1) {
    if (state == 1)
      host.ShowTextId(IDS_AUTOPLAY_REFUSED, 0, 5);
    else if (timeLow == 0)
      host.ShowTextId(IDS_AUTOPLAY_NO_TIMES, 0, 5);
    else
      host.ShowText(FormatText(host.LoadText(IDS_AUTOPLAY_LIMIT).c_str(), int(timeHigh)).c_str(), 0, 5);
    host.OnAutoPlay(msg);
    host.SetNotify(true);
    return;
  }
  host.OnAutoPlay(msg);
  host.SetNotify(true);
  if (SameUserNoCase(user, host.OwnUserId())) {
    if (!host.MainWindowVisible()) return;
    // For the own user a state other than 0, 1 or 2 shows nothing, whereas for another user such a
    // state gets the same notice as state 1.
    const unsigned id = state == 1 ? IDS_AUTOPLAY_ON : state == 2 ? IDS_AUTOPLAY_TIMEOUT : state == 0 ? IDS_AUTOPLAY_OFF : 0;
    if (!id) return;
    host.ShowText(FormatText(host.LoadText(id).c_str(), int(timeLow), int(timeHigh)).c_str(), BOX_ICON_INFORMATION,
                  state == 0 ? 5 : 0);
    return;
  }
  const char* format = state == 0   ? "[%s] 解除了托管状态"
                       : state == 2 ? "[%s] 因为超时进入了托管状态，现在由服务器暂时代他玩..."
                                    : "[%s] 进入了托管状态，现在由服务器暂时代他玩...";
  host.AddNotice(FormatText(format, user.c_str()).c_str());
}

void OnScoreList(const CQMMessage& msg, IPlatformHost& host) {
  CNotifyOff off(host);
  CMsgReader r(msg);
  // The division drops a partial row: 60 bytes give 2 rows of 28, and the last 4 are ignored. The
  // reads in the loop therefore stay inside the body.
  const size_t rows = msg.BodySize() / sizeof(SCORE_ROW);
  std::vector<SCORE_ROW> list(rows);
  for (size_t i = 0; i < rows; ++i) {
    r.Bytes(list[i].szUser, sizeof list[i].szUser);
    // The name may fill its field: it ends there.
    list[i].szUser[sizeof list[i].szUser - 1] = 0;
    uint32_t value;
    int32_t score;
    r.U32(&value);
    r.I32(&score);
    list[i].dwValue = value;
    list[i].nScore = score;
    host.UpdateChatRow(list[i]);
  }
  // The chat rows are already updated by now; status and window visibility decide only about the
  // box.
  if (msg.Status() != 1 || !host.MainWindowVisible()) return;
  std::string text = host.LoadText(IDS_SCORE_LIST);
  for (const SCORE_ROW& row : list) text += FormatText("[%s] : %d\n", row.szUser, int(row.nScore));
  host.ShowText(text.c_str(), BOX_ICON_INFORMATION, 30);
}

// Both close before their box; the game sees them afterwards. False when
// the message was dropped.
bool OnLogoffReply(const CQMMessage& msg, IPlatformHost& host) {
  std::string reason;
  if (!ReadBodyText(msg, "PM_LOGOFF_REPLY", &reason)) return false;
  host.Close();
  host.SetCloseReason(CLOSE_REASON_LOGOFF);
  // Switching messages off skips only the box; the close, the reason and CloseLost happen either
  // way.
  if (host.MessagesOn())
    host.ShowText(FormatText(host.LoadText(IDS_LOGOFF_REASON).c_str(), reason.c_str()).c_str(), BOX_ICON_HAND, 0);
  host.CloseLost();
  return true;
}

bool OnError(const CQMMessage& msg, IPlatformHost& host) {
  const uint32_t status = msg.Status();
  std::string text;
  // Only these statuses carry a text. It is read before anything is closed, so a bad one leaves
  // the connection as it was.
  const bool needsText = status == 1 || status == 4 || status == 8;
  if (needsText && !ReadBodyText(msg, "PM_ERROR", &text)) return false;
  uint32_t reason = CLOSE_REASON_NONE;
  std::string box;
  switch (status) {
    case 1:
      reason = CLOSE_REASON_SERVER_TEXT;
      box = FormatText(host.LoadText(IDS_ERR_SERVER_TEXT).c_str(), text.c_str());
      break;
    case 2:
      reason = CLOSE_REASON_KICKED;
      box = host.LoadText(IDS_ERR_KICKED);
      break;
    case 4:
      reason = CLOSE_REASON_ELSEWHERE;
      // The name tells the two cases apart: the own id gives the logged-elsewhere string, any
      // other name is filled into the kicked string.
      box = text == (host.OwnUserId() ? host.OwnUserId() : "")
                ? host.LoadText(IDS_ERR_LOGGED_ELSEWHERE)
                : FormatText(host.LoadText(IDS_ERR_USER_KICKED).c_str(), text.c_str());
      break;
    case 8:
      reason = CLOSE_REASON_NOTICE;
      box = FormatText(host.LoadText(IDS_ERR_NOTICE).c_str(), text.c_str());
      break;
    default:
      box = host.LoadText(IDS_ERR_UNKNOWN);
      break;
  }
  // The reason must be in place before CloseLost tells the game. An unknown status closes as well,
  // with CLOSE_REASON_NONE.
  host.SetCloseReason(reason);
  host.Close();
  if (host.MessagesOn()) host.ShowText(box.c_str(), BOX_ICON_HAND, 0);
  host.CloseLost();
  return true;
}

}  // namespace

// Formats twice: the first pass only measures, the second writes. The first uses up args, hence
// the copy for the second. For "[%s] : %d" with "ab" and 7 it measures 8 and takes a buffer of 9
// for the NUL. A formatting error gives an empty string.
std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, again);
    out.assign(buf.data(), static_cast<size_t>(n));
  }
  va_end(again);
  return out;
}

int PlatformDispatch(const CQMMessage& msg, IPlatformHost& host) {
  switch (msg.Id()) {
    case 0x160:  // PM_SET_TRANSFORM
      host.InstallTransforms(msg);
      return 1;
    case PM_REGISTER_PROCESS:
      host.OnRegisterProcess(msg);
      return 1;
    case PM_SERVER_BOX:
      OnServerBox(msg, host);
      return 1;
    case PM_USER_DROPPED:
      OnUserNotice(msg, host, "PM_USER_DROPPED", "[%s] 断线了...", true);
      return 1;
    case PM_USER_RETURNED:
      OnUserNotice(msg, host, "PM_USER_RETURNED", "[%s] 断线后回来了", false);
      return 1;
    case PM_QUIT_ALLOWED:
      OnQuitAllowed(msg, host);
      return 1;
    case PM_QUERY:
      OnQuery(msg, host);
      return 1;
    case PM_QUERY_LOCAL_ADDRESS:
      OnQueryLocalAddress(host);
      return 1;
    case PM_SERVER_NOTICE:
      OnServerNotice(msg, host);
      return 1;
    case PM_USER_STATUS:
      OnUserStatus(msg, host);
      return 1;
    case PM_TIP:
      if (msg.BodySize() < TIP_BODY_BYTES)
        QMLogBadBody("PM_TIP", msg, SHORT_BODY);
      else
        host.OnTip(msg);
      return 1;
    case PM_LOGOFF_REPLY:
      // A handled logoff answers 0 so that the game gets the message too; one dropped for its body
      // answers 1 and stops here. PM_ERROR works the same way.
      return OnLogoffReply(msg, host) ? 0 : 1;
    case PM_SESSION_CLOSE:
      host.OnServerClose();
      return 1;
    case PM_EXIT_GAME_REPLY:
      OnExitGameReply(msg, host);
      return 1;
    case PM_AUTO_PLAY_REPLY:
      OnAutoPlayReply(msg, host);
      return 1;
    case PM_AUTO_PLAY_RIGHT:
      host.SetAutoPlayRight(msg.Status());
      return 1;
    case PM_SCORE_LIST:
      OnScoreList(msg, host);
      return 1;
    case PM_ERROR:
      return OnError(msg, host) ? 0 : 1;
    default:
      return 0;
  }
}

void PlatformUserBox(const CQMMessage& msg, unsigned nId, IPlatformHost& host) {
  std::string name;
  CMsgReader r(msg);
  // The result is not tested: the dispatcher calls the dropped and returned hooks only after
  // ReadBodyText has read this same text.
  r.CStr(&name);
  CNotifyOff off(host);
  host.ShowText(FormatText(host.LoadText(nId).c_str(), name.c_str()).c_str(), 0, 5);
}

// Permission to close and the server-closed flag are set before the box and before the window is
// told to close, so both are in place by then. With messages off only the box is skipped.
void PlatformServerClose(IPlatformHost& host) {
  host.SetCloseAllowed(1);
  host.SetServerClosed();
  if (host.MessagesOn()) host.ShowTextId(IDS_SESSION_CLOSE, BOX_ICON_INFORMATION, 0);
  host.CloseMainWindow();
}

CMsgWriter MakeExitGame(const char* userId) {
  CMsgWriter out(PM_EXIT_GAME);
  out.Text(userId, PM_EXIT_GAME_BODY);
  return out;
}

// The id works out as 0x21A | 0x80000000 = 0x8000021A, which is PM_EXIT_GAME_REPLY. Given to the
// dispatcher, status 0 with the own id ends in the exit-refused box, and the connection stays
// open.
CMsgWriter MakeLocalExitReply(const char* userId) {
  CMsgWriter out(PM_EXIT_GAME | 0x80000000u, 0);
  out.Text(userId, PM_EXIT_GAME_BODY);
  return out;
}

// The body is seven 32-bit words, with the flags in the third, fourth, fifth and seventh. Selector
// 3 with value 9 gives 9, 0, 0, 0, 1, 0, 0; a selector outside 1 to 4 leaves the flags 0.
CMsgWriter MakeAdvertEvent(uint32_t selector, uint32_t value) {
  CMsgWriter out(PM_ADVERT_EVENT);
  out.U32(value).U32(0).U32(selector == 1).U32(selector == 2).U32(selector == 3).U32(0).U32(selector == 4);
  return out;
}
