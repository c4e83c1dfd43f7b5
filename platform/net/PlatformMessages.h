// The platform's own messages (ids 0x160 to 0x663, their replies and the
// error notice): what the client sends in this layer, and the dispatcher of
// what the server sends. Each handler reads its body with the bounded
// reader, drops a body too short for its fields (or a text without its NUL,
// or a string area past the body) with one log line, and then acts through
// IPlatformHost: boxes, notices, flags, sending, closing, the shell, the
// main window. Portable: the connection implements the host on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/MsgBody.h"
#include "base/QMMessage.h"
#include "platform/ui/TipMessage.h"

// Messages the client sends.
const uint32_t PM_KEEP_ALIVE = 0x201;
const uint32_t PM_LOGOFF = 0x202;
const uint32_t PM_CLIENT_READY = 0x208;
const uint32_t PM_EXIT_GAME = 0x21A;
const uint32_t PM_ADVERT_EVENT = 0x174;
const uint32_t PM_QUERY_REPLY = 0x80000230;
const uint32_t PM_LOCAL_ADDRESS_REPLY = 0x80000231;
// Messages the dispatcher handles.
const uint32_t PM_REGISTER_PROCESS = 0x1A1;
const uint32_t PM_SERVER_BOX = 0x225;
const uint32_t PM_USER_DROPPED = 0x229;
const uint32_t PM_USER_RETURNED = 0x22A;
const uint32_t PM_QUIT_ALLOWED = 0x22D;
const uint32_t PM_QUERY = 0x230;
const uint32_t PM_QUERY_LOCAL_ADDRESS = 0x231;
const uint32_t PM_SERVER_NOTICE = 0x234;
const uint32_t PM_USER_STATUS = 0x244;
const uint32_t PM_LOGOFF_REPLY = 0x80000202;
const uint32_t PM_SESSION_CLOSE = 0x80000219;
const uint32_t PM_EXIT_GAME_REPLY = 0x8000021A;
const uint32_t PM_AUTO_PLAY_REPLY = 0x8000021B;
const uint32_t PM_AUTO_PLAY_RIGHT = 0x8000021C;
const uint32_t PM_SCORE_LIST = 0x80000233;
const uint32_t PM_ERROR = 0xFFFFFFFF;

// The close reasons the game reads when the connection ends.
enum {
  CLOSE_REASON_NONE = 0,
  CLOSE_REASON_SERVER_TEXT = 1,  // PM_ERROR status 1
  CLOSE_REASON_KICKED = 2,       // status 2
  CLOSE_REASON_ELSEWHERE = 3,    // status 4
  CLOSE_REASON_NOTICE = 4,       // status 8
  CLOSE_REASON_LOGOFF = 5,       // PM_LOGOFF_REPLY
  CLOSE_REASON_FORCED = 6,       // OnForceClose
};

#pragma pack(push, 1)
// The body of PM_USER_STATUS, kept for the own user.
struct USER_STATUS {
  char szUser[20];
  uint32_t values[6];
};
// One row of PM_SCORE_LIST.
struct SCORE_ROW {
  char szUser[20];
  uint32_t dwValue;  // handed with the row to the chat control
  int32_t nScore;
};
#pragma pack(pop)
static_assert(sizeof(USER_STATUS) == 44, "USER_STATUS is 44 bytes");
static_assert(sizeof(SCORE_ROW) == 28, "SCORE_ROW is 28 bytes");

// The body sizes of the fixed layouts.
const size_t PM_QUERY_HEAD = 16;
const size_t PM_SERVER_BOX_HEAD = 28;
const size_t PM_SERVER_NOTICE_HEAD = 12;
const size_t PM_AUTO_PLAY_REPLY_BODY = 24;
const size_t PM_EXIT_GAME_BODY = 20;
const uint32_t PM_NO_BOX = 0xFFFFFFFFu;   // PM_SERVER_BOX text source and link flag: none
const unsigned PM_DEFAULT_CODE_PAGE = 936;

// What the handlers act through.
class IPlatformHost {
 public:
  virtual ~IPlatformHost() {}

  // Boxes. ShowText and ShowTextId close the main window's menus first;
  // nFlags are MB_ values, nSeconds a count-down (0: none). The answer is
  // the button's.
  virtual int ShowText(const char* text, unsigned nFlags, int nSeconds) = 0;
  virtual int ShowTextId(unsigned nId, unsigned nFlags, int nSeconds) = 0;
  // A server question; with wantReply the box has a reply field and *reply
  // receives its text (empty when none).
  virtual int Ask(const char* text, unsigned nFlags, int nSeconds, bool wantReply, std::string* reply) = 0;
  virtual bool MessagesOn() = 0;
  virtual bool MainWindowVisible() = 0;

  // Texts: a resource string, a key of the language file's "String"
  // section, and a text converted into the local code page (false: left as
  // it is, no code-page library).
  virtual std::string LoadText(unsigned nId) = 0;
  virtual std::string LangText(unsigned nKey) = 0;
  virtual unsigned LocalCodePage() = 0;
  virtual bool ToLocalCodePage(std::string* text, unsigned codePage) = 0;
  // The notice sink: the text is dropped without one.
  virtual void AddNotice(const char* text) = 0;

  // The connection.
  virtual void SetNotify(bool on) = 0;
  virtual bool Send(const CMsgWriter& msg) = 0;
  virtual bool IsOpen() = 0;
  virtual void Close() = 0;
  // Closes and tells the game the connection is gone, without a box.
  virtual void CloseLost() = 0;
  // The connection's own address as getsockname gives it (network order).
  virtual bool LocalAddress(uint8_t address[4], uint8_t port[2]) = 0;
  virtual void InstallTransforms(const CQMMessage& msg) = 0;

  // State the game and the frame read.
  virtual const char* OwnUserId() = 0;
  virtual void SetCloseReason(uint32_t reason) = 0;
  virtual void SetCloseAllowed(uint32_t allowed) = 0;
  virtual void SetServerClosed() = 0;
  virtual void SetLeftGame() = 0;
  virtual void SetAutoPlayRight(uint32_t right) = 0;
  virtual void KeepUserStatus(const USER_STATUS& status) = 0;

  // The shell and the main window.
  virtual void OpenLink(const std::string& url) = 0;
  virtual void CloseMainWindow() = 0;
  // The chat control's row of a score list (nothing without a control).
  virtual void UpdateChatRow(const SCORE_ROW& row) = 0;

  // The connection's hooks (the game overrides them).
  virtual void OnForceClose(uint32_t argument) = 0;
  virtual void OnUserDropped(const CQMMessage& msg) = 0;
  virtual void OnUserReturned(const CQMMessage& msg) = 0;
  virtual void OnAutoPlay(const CQMMessage& msg) = 0;
  virtual void OnUserLeft(const CQMMessage& msg) = 0;
  virtual void OnServerClose() = 0;
  virtual void OnRegisterProcess(const CQMMessage& msg) = 0;
  virtual void OnTip(const CQMMessage& msg) = 0;
};

// The dispatcher: 1 when the message was consumed (or dropped as bad), 0
// when the game takes it. PM_LOGOFF_REPLY and PM_ERROR are handled and
// still answer 0.
int PlatformDispatch(const CQMMessage& msg, IPlatformHost& host);

// What the connection's own hooks do (the game may replace them).
// PM_USER_DROPPED / PM_USER_RETURNED: the box of string nId with the name.
void PlatformUserBox(const CQMMessage& msg, unsigned nId, IPlatformHost& host);
// PM_SESSION_CLOSE.
void PlatformServerClose(IPlatformHost& host);

// The client's requests.
CMsgWriter MakeExitGame(const char* userId);
// The reply ExitGame handles when its wait fails: status 0, the own id.
CMsgWriter MakeLocalExitReply(const char* userId);
// PM_ADVERT_EVENT: selector 1 to 4 sets the matching flag.
CMsgWriter MakeAdvertEvent(uint32_t selector, uint32_t value);

// A resource string with %s/%d conversions filled in (the format is the
// program's own string, never outside text).
std::string FormatText(const char* format, ...);
