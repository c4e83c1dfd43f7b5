// The platform messages' handlers over a host that records what they do:
// the server box's flag matrix, the error table, the auto-play texts, the
// score list, questions, and every handler's hostile bodies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "platform/net/PlatformMessages.h"
#include "res/resource.h"

namespace {

// Records every action as one line; answers boxes from a queue.
class CRecordingHost : public IPlatformHost {
 public:
  // Tests compare the whole log, so the order of a handler's calls and the absence of any further
  // call are checked along with the texts.
  std::vector<std::string> log;
  std::vector<int> answers;  // box answers in order; 1 when empty
  std::string reply;         // the reply text a question gets
  bool messagesOn = true;
  bool visible = true;
  bool converter = true;
  bool haveAddress = true;
  std::string ownId = "alice";
  USER_STATUS kept = {};
  std::vector<uint8_t> sent;  // the last message sent

  int Answer() {
    if (answers.empty()) return 1;
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  int ShowText(const char* text, unsigned f, int s) override {
    log.push_back("box " + std::string(text) + " f" + std::to_string(f) + " s" + std::to_string(s));
    return Answer();
  }
  int ShowTextId(unsigned id, unsigned f, int s) override {
    log.push_back("boxid " + std::to_string(id) + " f" + std::to_string(f) + " s" + std::to_string(s));
    return Answer();
  }
  int Ask(const char* text, unsigned f, int s, bool wantReply, std::string* r) override {
    log.push_back("ask " + std::string(text) + " f" + std::to_string(f) + " s" + std::to_string(s) +
                  (wantReply ? " reply" : ""));
    if (wantReply) *r = reply;
    return Answer();
  }
  bool MessagesOn() override { return messagesOn; }
  bool MainWindowVisible() override { return visible; }
  // Resource strings are their id and conversions, so a test sees both.
  std::string LoadText(unsigned id) override {
    // Ids whose text takes arguments return a format with matching conversions, so
    // IDS_USER_DROPPED with "bob" is logged as 29929(bob). A handler that formats a further id
    // needs its conversions added here, or the arguments vanish from the log.
    switch (id) {
      case IDS_ERR_SERVER_TEXT:
      case IDS_ERR_NOTICE:
      case IDS_ERR_USER_KICKED:
      case IDS_LOGOFF_REASON:
      case IDS_USER_DROPPED:
      case IDS_USER_RETURNED:
        return std::to_string(id) + "(%s)";
      case IDS_AUTOPLAY_LIMIT:
        return std::to_string(id) + "(%d)";
      case IDS_AUTOPLAY_ON:
      case IDS_AUTOPLAY_TIMEOUT:
      case IDS_AUTOPLAY_OFF:
        return std::to_string(id) + "(%d,%d)";
      case IDS_SCORE_LIST:
        return "scores:";
      default:
        return std::to_string(id);
    }
  }
  std::string LangText(unsigned key) override { return "lang" + std::to_string(key); }
  unsigned LocalCodePage() override { return 936; }
  bool ToLocalCodePage(std::string* text, unsigned cp) override {
    if (!converter) return false;
    *text = "cp" + std::to_string(cp) + ":" + *text;
    return true;
  }
  void AddNotice(const char* text) override { log.push_back("notice " + std::string(text)); }
  void SetNotify(bool on) override { log.push_back(on ? "notify on" : "notify off"); }
  bool Send(const CMsgWriter& msg) override {
    // Each send replaces the one before. The bytes kept are the whole message with its header,
    // while the logged size counts the body alone.
    sent = msg.Buffer();
    log.push_back("send 0x" + Hex(MsgId(msg.Data())) + " " + std::to_string(msg.BodySize()));
    return true;
  }
  bool IsOpen() override { return true; }
  void Close() override { log.push_back("close"); }
  void CloseLost() override { log.push_back("lost"); }
  bool LocalAddress(uint8_t a[4], uint8_t p[2]) override {
    if (!haveAddress) return false;
    const uint8_t addr[4] = {127, 0, 0, 1}, port[2] = {0x23, 0x28};
    std::memcpy(a, addr, 4);
    std::memcpy(p, port, 2);
    return true;
  }
  void InstallTransforms(const CQMMessage&) override { log.push_back("transforms"); }
  const char* OwnUserId() override { return ownId.c_str(); }
  void SetCloseReason(uint32_t r) override { log.push_back("reason " + std::to_string(r)); }
  void SetCloseAllowed(uint32_t a) override { log.push_back("close-allowed " + std::to_string(a)); }
  void SetServerClosed() override { log.push_back("server-closed"); }
  void SetLeftGame() override { log.push_back("left-game"); }
  void SetAutoPlayRight(uint32_t r) override { log.push_back("auto-play right " + std::to_string(r)); }
  void KeepUserStatus(const USER_STATUS& s) override {
    kept = s;
    log.push_back("status kept");
  }
  void OpenLink(const std::string& url) override { log.push_back("open " + url); }
  void CloseMainWindow() override { log.push_back("close window"); }
  void UpdateChatRow(const SCORE_ROW& row) override {
    log.push_back("row " + std::string(row.szUser) + " " + std::to_string(row.dwValue));
  }
  void OnForceClose(uint32_t a) override { log.push_back("force-close " + std::to_string(a)); }
  void OnUserDropped(const CQMMessage&) override { log.push_back("hook dropped"); }
  void OnUserReturned(const CQMMessage&) override { log.push_back("hook returned"); }
  void OnAutoPlay(const CQMMessage&) override { log.push_back("hook auto-play"); }
  void OnUserLeft(const CQMMessage&) override { log.push_back("hook left"); }
  void OnServerClose() override { log.push_back("hook server-close"); }
  void OnRegisterProcess(const CQMMessage&) override { log.push_back("hook register"); }
  void OnTip(const CQMMessage&) override { log.push_back("hook tip"); }

  static std::string Hex(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
  }
};

// A message of id with body bytes (and status for a reply id).
CQMMessage Msg(uint32_t id, const std::string& body, uint32_t status = 0) {
  CMsgWriter w(id, status);
  w.Bytes(body.data(), body.size());
  return w.Detach();
}

std::string U32(uint32_t v) {
  char b[4];
  StoreLE32(reinterpret_cast<uint8_t*>(b), v);
  return std::string(b, 4);
}
// Cuts or zero-fills the text to exactly width bytes. A text of width bytes or more therefore has
// no NUL, which the score list uses with twenty letters in a 20-byte name.
std::string Field(const std::string& text, size_t width) {
  std::string f = text.substr(0, width);
  f.resize(width, '\0');
  return f;
}
// Puts a real NUL into the body: Z("bob") is four bytes. Passing a text without Z is how the tests
// make an unterminated one.
std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

using Log = std::vector<std::string>;

// Returns everything the host has logged so far, so each case needs a new host. expectConsumed is
// the dispatcher's result: 1 when the platform has used the message up, 0 when the game is to see
// it as well.
Log Dispatch(const CQMMessage& msg, CRecordingHost& host, int expectConsumed = 1) {
  EXPECT_EQ(expectConsumed, PlatformDispatch(msg, host)) << "id 0x" << CRecordingHost::Hex(msg.Id());
  return host.log;
}

// Seven words, 28 bytes, come before the text area, and the seventh is the area's length. The code
// page word follows the area and is left out when codePage is -1.
std::string ServerBox(uint32_t source, uint32_t flags, uint32_t expected, uint32_t link, uint32_t close,
                      uint32_t quit, const std::string& area, int codePage = -1) {
  std::string b = U32(source) + U32(flags) + U32(expected) + U32(link) + U32(close) + U32(quit) +
                  U32(uint32_t(area.size())) + area;
  if (codePage >= 0) b += U32(uint32_t(codePage));
  return b;
}

TEST(ServerBox, FlagMatrix) {
  // The area holds its strings one after another: the inline box text, then the link. With
  // PM_NO_BOX as the source the first string is already the link.
  const std::string area = Z("hello") + Z("www.example.com/x");
  struct Case {
    const char* what;
    std::string body;
    std::vector<int> answers;
    Log want;
  } cases[] = {
      {"no box, link opens", ServerBox(PM_NO_BOX, 0, 1, 0, 0, 0, Z("https://q.cn/a")), {},
       {"open https://q.cn/a"}},
      {"inline text, expected answer, link", ServerBox(0, 4, 6, 0, 0, 0, area), {6},
       {"box hello f4 s0", "open http://www.example.com/x"}},
      {"answer differs: no link, close and quit still honoured", ServerBox(0, 4, 6, 0, 1, 1, area), {7},
       {"box hello f4 s0", "close", "lost", "close-allowed 1", "server-closed", "force-close 0"}},
      {"language text, no link", ServerBox(3, 0, 1, PM_NO_BOX, 0, 0, ""), {},
       {"box lang3 f0 s0"}},
      {"inline text in code page 950", ServerBox(0, 0, 1, PM_NO_BOX, 0, 0, Z("big5"), 950), {},
       {"box cp950:big5 f0 s0"}},
      {"code page word 936 absent: no conversion", ServerBox(0, 0, 1, PM_NO_BOX, 0, 0, Z("plain")), {},
       {"box plain f0 s0"}},
      {"a file path is never opened", ServerBox(PM_NO_BOX, 0, 0, 0, 0, 0, Z("C:\\windows\\notepad.exe")), {},
       {}},
      {"nor a program's protocol", ServerBox(PM_NO_BOX, 0, 0, 0, 0, 0, Z("file:///etc/passwd")), {}, {}},
      {"quit only", ServerBox(PM_NO_BOX, 0, 0, PM_NO_BOX, 0, 1, ""), {},
       {"close-allowed 1", "server-closed", "force-close 0"}},
  };
  for (Case& c : cases) {
    CRecordingHost host;
    host.answers = c.answers;
    EXPECT_EQ(c.want, Dispatch(Msg(PM_SERVER_BOX, c.body), host)) << c.what;
  }
}

TEST(ErrorNotice, StatusTable) {
  // Statuses 1, 2, 4 and 8 give the close reasons 1 to 4; the others tried give 0 and one common
  // text. The status is compared as a whole number, so 3 is not read as 1 and 2 together. Status 4
  // gives 29918 when the text is exactly the own id and 29935 with the name otherwise.
  struct Case {
    uint32_t status;
    std::string text;
    std::string box;
    int reason;
  } cases[] = {
      {1, "full", "29920(full)", 1},
      {2, "", "29917", 2},
      {4, "alice", "29918", 3},
      {4, "ALICE", "29935(ALICE)", 3},  // exact, not case-insensitive
      {4, "bob", "29935(bob)", 3},
      {8, "maintenance", "29921(maintenance)", 4},
      {3, "", "29922", 0},
      {0, "x", "29922", 0},
  };
  for (const Case& c : cases) {
    CRecordingHost host;
    // The connection is closed before the box is shown, so nothing more arrives while the user
    // reads, and "lost" follows once the box is answered. The result 0 lets the game see the error
    // too.
    const Log want = {"reason " + std::to_string(c.reason), "close", "box " + c.box + " f16 s0", "lost"};
    EXPECT_EQ(want, Dispatch(Msg(PM_ERROR, Z(c.text), c.status), host, 0)) << c.status << " " << c.text;
  }
  CRecordingHost quiet;
  quiet.messagesOn = false;
  // With messages off only the box falls away. Status 2 uses no text, so an empty body is accepted
  // here.
  EXPECT_EQ((Log{"reason 2", "close", "lost"}), Dispatch(Msg(PM_ERROR, "", 2), quiet, 0));
}

TEST(LogoffReply, ClosesThenTellsWhyAndTheGameSeesIt) {
  CRecordingHost host;
  // Here the close comes first and the reason, 5, after it, the reverse of the error notice.
  EXPECT_EQ((Log{"close", "reason 5", "box 29919(bye) f16 s0", "lost"}),
            Dispatch(Msg(PM_LOGOFF_REPLY, Z("bye"), 0), host, 0));
}

TEST(AutoPlayReply, Texts) {
  auto body = [](uint16_t state, uint8_t lo, uint8_t hi, const std::string& user) {
    // A 24-byte body: the state in the first two bytes, two counts of one byte each, then the user
    // id in 20.
    std::string b(4, '\0');
    StoreLE16(reinterpret_cast<uint8_t*>(&b[0]), state);
    b[2] = char(lo);
    b[3] = char(hi);
    return b + Field(user, 20);
  };
  // State 0 is off, 2 is on by time-out, and both 1 and 5 count as on. The limit text shows the
  // high count alone, 3, the own texts both, (2,3). A refusal's box is shown while notifying is
  // off; the box for the own change waits until it is on again and needs a visible window. Another
  // user's notice goes out even with the window hidden, as the last case shows.
  struct Case {
    const char* what;
    uint32_t status;
    std::string body;
    bool visible;
    Log want;
  } cases[] = {
      {"refused while on", 0, body(1, 2, 3, "alice"), true,
       {"notify off", "boxid 29940 f0 s5", "hook auto-play", "notify on"}},
      {"refused, no times left", 0, body(0, 0, 3, "alice"), true,
       {"notify off", "boxid 29941 f0 s5", "hook auto-play", "notify on"}},
      {"refused, a limit", 2, body(0, 1, 3, "alice"), true,
       {"notify off", "box 29942(3) f0 s5", "hook auto-play", "notify on"}},
      {"own on", 1, body(1, 2, 3, "Alice"), true,
       {"notify off", "hook auto-play", "notify on", "box 29943(2,3) f64 s0"}},
      {"own on by time-out", 1, body(2, 2, 3, "alice"), true,
       {"notify off", "hook auto-play", "notify on", "box 29946(2,3) f64 s0"}},
      {"own off", 1, body(0, 2, 3, "alice"), true,
       {"notify off", "hook auto-play", "notify on", "box 29947(2,3) f64 s5"}},
      {"own, window hidden", 1, body(1, 2, 3, "alice"), false, {"notify off", "hook auto-play", "notify on"}},
      {"another off", 1, body(0, 0, 0, "bob"), true,
       {"notify off", "hook auto-play", "notify on", "notice [bob] 解除了托管状态"}},
      {"another by time-out", 1, body(2, 0, 0, "bob"), true,
       {"notify off", "hook auto-play", "notify on", "notice [bob] 因为超时进入了托管状态，现在由服务器暂时代他玩..."}},
      {"another on", 1, body(5, 0, 0, "bob"), false,
       {"notify off", "hook auto-play", "notify on", "notice [bob] 进入了托管状态，现在由服务器暂时代他玩..."}},
  };
  for (Case& c : cases) {
    CRecordingHost host;
    host.visible = c.visible;
    EXPECT_EQ(c.want, Dispatch(Msg(PM_AUTO_PLAY_REPLY, c.body, c.status), host)) << c.what;
  }
}

TEST(ExitGameReply, OwnAndOthers) {
  // The own id matches in any case, so "ALICE" leaves the game: the connection is closed before
  // the window and no box is shown. A refusal shows a 5-second box and closes nothing. Another
  // user's exit gives a notice and the hook.
  struct Case {
    std::string user;
    uint32_t status;
    Log want;
  } cases[] = {
      {"bob", 1, {"notify off", "notice [bob] 托管退出了游戏", "hook left", "notify on"}},
      {"ALICE", 1, {"notify off", "left-game", "close", "close window", "notify on"}},
      {"alice", 0, {"notify off", "boxid 29944 f0 s5", "notify on"}},
  };
  for (Case& c : cases) {
    CRecordingHost host;
    EXPECT_EQ(c.want, Dispatch(Msg(PM_EXIT_GAME_REPLY, Field(c.user, 20), c.status), host)) << c.user;
  }
  // The locally made reply of a failed wait is the own refusal.
  CRecordingHost host;
  // Built without a server but with the layout of a real reply, so a failed wait runs through the
  // same handler and ends in the same box as a refusal with status 0.
  CQMMessage local = MakeLocalExitReply("alice").Detach();
  EXPECT_EQ(PM_EXIT_GAME_REPLY, local.Id());
  EXPECT_EQ(20u, local.BodySize());
  EXPECT_EQ((Log{"notify off", "boxid 29944 f0 s5", "notify on"}), Dispatch(local, host));
}

TEST(ScoreList, RowsOfTwentyEightBytes) {
  // A name of 20 bytes and two words. A negative score travels as its two's complement, -12 as
  // 0xFFFFFFF4, and must be read back as signed.
  auto row = [](const std::string& user, uint32_t value, int32_t score) {
    return Field(user, 20) + U32(value) + U32(uint32_t(score));
  };
  // 57 bytes: two rows and one byte left over.
  const std::string body = row("alice", 5, -12) + row(std::string(20, 'b'), 6, 30) + "x";
  CRecordingHost host;
  EXPECT_EQ((Log{"notify off", "row alice 5", "row " + std::string(19, 'b') + " 6",
                 "box scores:[alice] : -12\n[" + std::string(19, 'b') + "] : 30\n f64 s30", "notify on"}),
            Dispatch(Msg(PM_SCORE_LIST, body, 1), host));
  CRecordingHost quiet;
  EXPECT_EQ((Log{"notify off", "row alice 5", "notify on"}), Dispatch(Msg(PM_SCORE_LIST, row("alice", 5, 1), 0), quiet));
}

TEST(Query, AnswersWithAndWithoutReplyText) {
  // The words are an id that the answer repeats, 77, the box's flags, 4, and its seconds, 9. A
  // fourth word says whether the user is to type a reply.
  const std::string head = U32(77) + U32(4) + U32(9);
  {
    CRecordingHost host;
    host.answers = {7};
    EXPECT_EQ((Log{"ask sure? f4 s9", "send 0x80000230 8"}), Dispatch(Msg(PM_QUERY, head + U32(0) + Z("sure?")), host));
    // The body of a reply starts at byte 12, behind the 8-byte header and the status word.
    EXPECT_EQ(U32(77) + U32(7), std::string(host.sent.begin() + 12, host.sent.end()));
    EXPECT_EQ(0u, LoadLE32(&host.sent[8])) << "status 0";
  }
  {
    CRecordingHost host;
    host.reply = "my answer";
    EXPECT_EQ((Log{"ask name? f4 s9 reply", "send 0x80000230 18"}), Dispatch(Msg(PM_QUERY, head + U32(1) + Z("name?")), host));
    // The typed text follows the two words with its NUL: 4 + 4 + 10 = 18 bytes. The button is 1
    // because no answer was queued.
    EXPECT_EQ(U32(77) + U32(1) + Z("my answer"), std::string(host.sent.begin() + 12, host.sent.end()));
  }
  {
    CRecordingHost host;
    EXPECT_EQ(Log{}, Dispatch(Msg(PM_QUERY, head + U32(1)), host)) << "16 bytes: no box, no reply";
  }
}

TEST(LocalAddress, AsTheSocketHoldsIt) {
  CRecordingHost host;
  EXPECT_EQ((Log{"send 0x80000231 8"}), Dispatch(Msg(PM_QUERY_LOCAL_ADDRESS, ""), host));
  // Address and port go out with the high byte first, 0x2328 being port 9000, and two zeros fill
  // the body to 8 bytes. The length is passed because the literal holds zeros of its own.
  EXPECT_EQ(std::string("\x7F\0\0\x01\x23\x28\0\0", 8), std::string(host.sent.begin() + 12, host.sent.end()));
  CRecordingHost none;
  none.haveAddress = false;
  EXPECT_EQ(Log{}, Dispatch(Msg(PM_QUERY_LOCAL_ADDRESS, ""), none));
}

TEST(SimpleMessages, FlagsNoticesAndHooks) {
  // A server notice starts with three words: text id, flags and seconds; id 0 means the text
  // follows inline. Another user's status is consumed but changes nothing. The tip's 648 bytes are
  // the least it accepts, as a body of 647 is dropped.
  struct Case {
    const char* what;
    uint32_t id;
    std::string body;
    uint32_t status;
    Log want;
  } cases[] = {
      {"quit allowed", PM_QUIT_ALLOWED, U32(0), 0, {"close-allowed 0"}},
      {"auto-play right", PM_AUTO_PLAY_RIGHT, "", 3, {"auto-play right 3"}},
      {"dropped", PM_USER_DROPPED, Z("bob"), 0, {"notice [bob] 断线了...", "hook dropped"}},
      {"returned", PM_USER_RETURNED, Z("bob"), 0, {"notice [bob] 断线后回来了", "hook returned"}},
      {"server notice inline", PM_SERVER_NOTICE, U32(0) + U32(64) + U32(3) + Z("hi"), 0,
       {"notify off", "box hi f64 s3", "notify on"}},
      {"server notice by id", PM_SERVER_NOTICE, U32(29934) + U32(0) + U32(0), 0,
       {"notify off", "boxid 29934 f0 s0", "notify on"}},
      {"register", PM_REGISTER_PROCESS, "", 0, {"hook register"}},
      {"session close", PM_SESSION_CLOSE, "", 0, {"hook server-close"}},
      {"tip", PM_TIP, std::string(648, '\0'), 0, {"hook tip"}},
      {"transform", 0x160, std::string(16, '\0'), 0, {"transforms"}},
      {"status of another user", PM_USER_STATUS, Field("bob", 20) + std::string(24, '\1'), 0, {}},
      {"own status, any case", PM_USER_STATUS, Field("Alice", 20) + std::string(24, '\1'), 0, {"status kept"}},
  };
  for (Case& c : cases) {
    CRecordingHost host;
    EXPECT_EQ(c.want, Dispatch(Msg(c.id, c.body, c.status), host)) << c.what;
  }
  CRecordingHost host;
  EXPECT_EQ(0, PlatformDispatch(Msg(0xB001, ""), host)) << "game messages go on";
  EXPECT_EQ(0, PlatformDispatch(Msg(0x23A, ""), host)) << "platform ids the game handles go on";
}

TEST(HostileBodies, LoggedAndDroppedTheSessionGoesOn) {
  const std::string head = U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0);
  // The huge length, 0xFFFFFFF0, added to the 28 bytes before the area wraps to 12 in 32 bits and
  // would look small enough, so a length has to be compared with the bytes that remain. An empty
  // body with error status 4 is dropped because that status needs the user's name.
  struct Case {
    const char* what;
    uint32_t id;
    std::string body;
    uint32_t status;
  } cases[] = {
      {"server box cut short", PM_SERVER_BOX, head, 0},
      {"server box area past the body", PM_SERVER_BOX, head + U32(100) + Z("x"), 0},
      {"server box area huge", PM_SERVER_BOX, head + U32(0xFFFFFFF0u) + Z("x"), 0},
      {"server box text without NUL", PM_SERVER_BOX, head + U32(3) + "abc", 0},
      {"server box link without NUL", PM_SERVER_BOX, U32(PM_NO_BOX) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0) +
                                                         U32(3) + "www", 0},
      {"dropped without NUL", PM_USER_DROPPED, "bob", 0},
      {"dropped empty", PM_USER_DROPPED, "", 0},
      {"returned without NUL", PM_USER_RETURNED, "bob", 0},
      {"quit allowed short", PM_QUIT_ALLOWED, "ab", 0},
      {"query short", PM_QUERY, U32(1) + U32(2), 0},
      {"query text without NUL", PM_QUERY, U32(1) + U32(2) + U32(3) + U32(0) + "why", 0},
      {"notice short", PM_SERVER_NOTICE, U32(0) + U32(0), 0},
      {"notice text without NUL", PM_SERVER_NOTICE, U32(0) + U32(0) + U32(0) + "hello", 0},
      {"user status short", PM_USER_STATUS, Field("alice", 20) + U32(1), 0},
      {"tip short", PM_TIP, std::string(647, 'a'), 0},
      {"exit reply short", PM_EXIT_GAME_REPLY, "alice", 1},
      {"auto-play reply short", PM_AUTO_PLAY_REPLY, U32(1) + "alice", 1},
      {"logoff reply without NUL", PM_LOGOFF_REPLY, "bye", 0},
      {"error text without NUL", PM_ERROR, "full", 1},
      {"error status 4 empty", PM_ERROR, "", 4},
  };
  for (Case& c : cases) {
    CRecordingHost host;
    // The expected result is 1 for each case, also for PM_ERROR and PM_LOGOFF_REPLY, whose
    // well-formed messages return 0: a malformed one is used up and not passed on to the game. The
    // empty log means no box, no notice, no hook and no close.
    EXPECT_EQ(Log{}, Dispatch(Msg(c.id, c.body, c.status), host)) << c.what;
  }
}

TEST(Requests, Layouts) {
  CMsgWriter exit = MakeExitGame("alice");
  // A request's header is 8 bytes, without the status word of a reply, so its body starts at 8.
  EXPECT_EQ(8u + 20u, exit.Size());
  EXPECT_EQ(Field("alice", 20), std::string(exit.Data() + 8, exit.Data() + 28));
  // Selectors 1 to 3 set the words at 8, 12 and 16, and 4 sets the one at 24, beyond a word at 20
  // that stays 0. Selectors 0 and 5 set none. Each comparison works both ways, so a 1 in the wrong
  // word fails too.
  for (uint32_t selector = 0; selector <= 5; ++selector) {
    CMsgWriter ad = MakeAdvertEvent(selector, 0x1234);
    ASSERT_EQ(8u + 28u, ad.Size());
    EXPECT_EQ(PM_ADVERT_EVENT, MsgId(ad.Data()));
    const uint8_t* b = ad.Data() + 8;
    EXPECT_EQ(0x1234u, LoadLE32(b));
    EXPECT_EQ(0u, LoadLE32(b + 4));
    EXPECT_EQ(selector == 1, LoadLE32(b + 8) == 1);
    EXPECT_EQ(selector == 2, LoadLE32(b + 12) == 1);
    EXPECT_EQ(selector == 3, LoadLE32(b + 16) == 1);
    EXPECT_EQ(0u, LoadLE32(b + 20));
    EXPECT_EQ(selector == 4, LoadLE32(b + 24) == 1) << selector;
  }
}

TEST(HookDefaults, UserBoxAndServerClose) {
  CRecordingHost host;
  // Called directly, because dispatching a dropped user gives only the notice and the hook; the
  // box is a separate step.
  PlatformUserBox(Msg(PM_USER_DROPPED, Z("bob")), IDS_USER_DROPPED, host);
  EXPECT_EQ((Log{"notify off", "box 29929(bob) f0 s5", "notify on"}), host.log);
  CRecordingHost close;
  // Both flags are set before the box, so closing is already allowed while it waits. With messages
  // off the box is skipped, but the window is still asked to close.
  PlatformServerClose(close);
  EXPECT_EQ((Log{"close-allowed 1", "server-closed", "boxid 29934 f64 s0", "close window"}), close.log);
  CRecordingHost quiet;
  quiet.messagesOn = false;
  PlatformServerClose(quiet);
  EXPECT_EQ((Log{"close-allowed 1", "server-closed", "close window"}), quiet.log);
}

}  // namespace
