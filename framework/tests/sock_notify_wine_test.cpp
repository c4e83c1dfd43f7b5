// Socket notifications against a loopback peer. Several tests pin down how the
// system's Windows Sockets posts read and close notices, because the
// connection class reads one message per read notice and relies on that.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/afxsock.h"

namespace {

// Runs the calling thread's message loop until done() holds or ms elapse.
bool Pump(DWORD ms, const std::function<bool()>& done = [] { return false; }) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (done()) return true;
    if (GetTickCount() - start >= ms) return false;
    Sleep(1);
  }
}

// A blocking loopback listener and the peer side of one connection.
class Loopback {
public:
  Loopback() {
    AfxSocketInit();
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin = {};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&sin), sizeof sin);
    listen(listener_, 4);
    int len = sizeof sin;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&sin), &len);
    port_ = ntohs(sin.sin_port);
  }
  ~Loopback() {
    if (peer_ != INVALID_SOCKET) closesocket(peer_);
    closesocket(listener_);
  }
  UINT port() const { return port_; }

  // A connected client handle (blocking); the accepted side becomes the peer.
  SOCKET ConnectClient() {
    SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin = {};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(static_cast<u_short>(port_));
    if (connect(c, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == SOCKET_ERROR) {
      closesocket(c);
      return INVALID_SOCKET;
    }
    Accept();
    return c;
  }
  void Accept() { peer_ = accept(listener_, NULL, NULL); }

  void PeerSend(const std::string& s) { ASSERT_EQ(send(peer_, s.data(), int(s.size()), 0), int(s.size())); }
  void PeerClose() {
    closesocket(peer_);
    peer_ = INVALID_SOCKET;
  }
  SOCKET peer() const { return peer_; }

private:
  SOCKET listener_ = INVALID_SOCKET;
  SOCKET peer_ = INVALID_SOCKET;
  UINT port_ = 0;
};

// Records every notification as one letter: R read, W write, C close,
// K connect; the error codes alongside.
class RecordingSocket : public CSocket {
public:
  std::string events;
  std::vector<int> errors;
  std::string data;
  std::function<void(RecordingSocket&)> onReceive;
  std::function<void(RecordingSocket&)> onClose;
  DWORD threadOfLastEvent = 0;

  // Reads up to n bytes into data; returns what Receive returned.
  int ReadUpTo(int n) {
    std::string buf(n, '\0');
    int got = Receive(&buf[0], n);
    if (got > 0) data.append(buf, 0, got);
    return got;
  }
  int Count(char c) const { return int(std::count(events.begin(), events.end(), c)); }

  void OnReceive(int e) override { Note('R', e); if (onReceive) onReceive(*this); }
  void OnSend(int e) override { Note('W', e); }
  void OnConnect(int e) override { Note('K', e); }
  void OnClose(int e) override { Note('C', e); if (onClose) onClose(*this); }

private:
  void Note(char c, int e) {
    events += c;
    errors.push_back(e);
    threadOfLastEvent = GetCurrentThreadId();
  }
};

std::string Reads(const std::string& events) {
  std::string out;
  for (char c : events)
    if (c == 'R' || c == 'C') out += c;
  return out;
}

TEST(SockNotify, SeveralMessagesInOneSegmentGiveOneReadNoticePerReceive) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  s.onReceive = [](RecordingSocket& me) { me.ReadUpTo(4); };
  lb.PeerSend("AAAABBBBCCCC");
  Pump(3000, [&] { return s.data.size() == 12; });
  Pump(300);
  EXPECT_EQ(s.data, "AAAABBBBCCCC");
  // Each receive that leaves data waiting brings exactly one more notice, and
  // the receive that empties the queue brings none.
  EXPECT_EQ(Reads(s.events), "RRR");
}

TEST(SockNotify, NoFurtherReadNoticeUntilReceiveAndReselectReposts) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  lb.PeerSend("AAAABBBB");
  Pump(3000, [&] { return s.Count('R') == 1; });
  Pump(300);
  EXPECT_EQ(s.Count('R'), 1) << "a notice without a receive must not repeat";

  // Switching notices off and on again posts a read while data waits.
  ASSERT_TRUE(s.AsyncSelect(0));
  Pump(200);
  EXPECT_EQ(s.Count('R'), 1);
  ASSERT_TRUE(s.AsyncSelect());
  EXPECT_TRUE(Pump(3000, [&] { return s.Count('R') == 2; }));

  // A receive that leaves data waiting posts one more.
  EXPECT_EQ(s.ReadUpTo(4), 4);
  EXPECT_TRUE(Pump(3000, [&] { return s.Count('R') == 3; }));
  Pump(200);
  EXPECT_EQ(s.Count('R'), 3);
  EXPECT_EQ(s.ReadUpTo(100), 4);
  Pump(300);
  EXPECT_EQ(s.Count('R'), 3) << "a receive that empties the queue posts no read";
}

// A peer that sends its last messages and closes at once: the order of read
// and close notices while we read one message per read notice.
TEST(SockNotify, PeerClosingAfterItsLastMessage) {
  struct Case {
    const char* name;
    bool attachAfterClose;  // everything already queued when the handle is attached
  };
  for (const Case& c : {Case{"live", false}, Case{"queued before attach", true}}) {
    SCOPED_TRACE(c.name);
    Loopback lb;
    RecordingSocket s;
    SOCKET h = lb.ConnectClient();
    if (!c.attachAfterClose) {
      ASSERT_TRUE(s.Attach(h));
    }
    s.onReceive = [](RecordingSocket& me) { me.ReadUpTo(4); };
    std::string closeSeenWithUnread;
    s.onClose = [&](RecordingSocket& me) {
      DWORD waiting = 0;
      me.IOCtl(FIONREAD, &waiting);
      closeSeenWithUnread = std::to_string(waiting);
    };
    lb.PeerSend("AAAABBBBCCCC");
    lb.PeerClose();
    if (c.attachAfterClose) {
      Sleep(100);
      ASSERT_TRUE(s.Attach(h));
    }
    Pump(3000, [&] { return s.Count('C') > 0 && s.data.size() == 12; });
    Pump(300);
    std::printf("[%s] notices %s, bytes unread at the close notice %s\n", c.name, Reads(s.events).c_str(),
                closeSeenWithUnread.c_str());
    EXPECT_EQ(s.data, "AAAABBBBCCCC");
    EXPECT_EQ(s.Count('C'), 1);
    EXPECT_EQ(s.errors.back(), 0) << "an orderly close carries no error";
    // The close notice comes only after the last byte has been read.
    EXPECT_EQ(Reads(s.events), "RRRC");
    EXPECT_EQ(closeSeenWithUnread, "0");
    // After the close, Receive reports the end of the stream.
    char b;
    EXPECT_EQ(s.Receive(&b, 1), 0);
  }
}

// A peer that resets the connection (linger 0) after sending: the close
// notice comes at once, with data still unread. Here it carries error 0, not
// WSAECONNRESET as the documentation has it, and what was unread can still be
// received after it.
TEST(SockNotify, PeerResettingAfterItsLastMessage) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  s.onReceive = [](RecordingSocket& me) { me.ReadUpTo(4); };
  DWORD unreadAtClose = 0;
  int readAfterClose = -2;
  s.onClose = [&](RecordingSocket& me) {
    me.IOCtl(FIONREAD, &unreadAtClose);
    readAfterClose = me.ReadUpTo(100);
  };
  lb.PeerSend("AAAABBBBCCCC");
  linger hard = {1, 0};
  setsockopt(lb.peer(), SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&hard), sizeof hard);
  lb.PeerClose();
  Pump(3000, [&] { return s.Count('C') > 0; });
  Pump(300);
  std::printf("[reset] notices %s, close error %d, unread at the close notice %lu, read after it %d\n",
              Reads(s.events).c_str(), s.errors.empty() ? -1 : s.errors.back(), unreadAtClose, readAfterClose);
  ASSERT_EQ(s.Count('C'), 1);
  EXPECT_EQ(Reads(s.events), "RC");
  EXPECT_GT(unreadAtClose, 0u) << "the close notice does not wait for the reader";
  int err = s.errors[s.events.find('C')];
  EXPECT_TRUE(err == 0 || err == WSAECONNRESET) << err;
}

TEST(SockNotify, HandleMadeOnAnotherThreadNotifiesTheAttachingThread) {
  Loopback lb;
  SOCKET made = INVALID_SOCKET;
  std::thread worker([&] {
    made = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sin = {};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(static_cast<u_short>(lb.port()));
    connect(made, reinterpret_cast<sockaddr*>(&sin), sizeof sin);
  });
  lb.Accept();
  worker.join();
  ASSERT_NE(made, INVALID_SOCKET);
  lb.PeerSend("HELO");  // already waiting when the handle is attached

  RecordingSocket s;
  s.onReceive = [](RecordingSocket& me) { me.ReadUpTo(64); };
  ASSERT_TRUE(s.Attach(made, FD_READ | FD_CLOSE));
  EXPECT_EQ(CAsyncSocket::FromHandle(made), &s);
  EXPECT_TRUE(Pump(3000, [&] { return s.data == "HELO"; }));
  EXPECT_EQ(s.threadOfLastEvent, GetCurrentThreadId());
  EXPECT_EQ(s.Count('W'), 0) << "only the selected events are posted";

  sockaddr_in name = {};
  int len = sizeof name;
  ASSERT_TRUE(s.GetSockName(reinterpret_cast<SOCKADDR*>(&name), &len));
  EXPECT_EQ(name.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
  CString address;
  UINT port = 0;
  ASSERT_TRUE(s.GetSockName(address, port));
  EXPECT_STREQ(address, "127.0.0.1");
  EXPECT_EQ(port, ntohs(name.sin_port));
  ASSERT_TRUE(s.GetPeerName(address, port));
  EXPECT_EQ(port, lb.port());
  linger lg = {1, 5};
  EXPECT_TRUE(s.SetSockOpt(SO_LINGER, &lg, sizeof lg));
  linger back = {};
  int blen = sizeof back;
  ASSERT_TRUE(s.GetSockOpt(SO_LINGER, &back, &blen));
  EXPECT_EQ(back.l_onoff != 0, true);
  EXPECT_EQ(back.l_linger, 5);
}

// Notices already queued for an attachment that is gone reach nobody: not the
// detached object, and not a new object that got the same handle value.
TEST(SockNotify, QueuedNoticesOfAClosedOrDetachedHandleAreDropped) {
  for (bool detach : {true, false}) {
    SCOPED_TRACE(detach ? "detach in the callback" : "close in the callback");
    Loopback lb;
    RecordingSocket s, reuse;
    SOCKET h = lb.ConnectClient();
    lb.PeerSend("AAAABBBB");
    lb.PeerClose();
    Sleep(100);
    SOCKET detached = INVALID_SOCKET;
    SOCKET fresh = INVALID_SOCKET;
    s.onReceive = [&](RecordingSocket& me) {
      // Reading everything makes the system queue the close notice now.
      me.ReadUpTo(100);
      Sleep(50);
      if (detach) {
        detached = me.Detach();
      } else {
        me.Close();
        // A new handle, quite possibly with the old value, attached at once.
        fresh = socket(AF_INET, SOCK_STREAM, 0);
        reuse.Attach(fresh);
      }
    };
    ASSERT_TRUE(s.Attach(h));
    Pump(3000, [&] { return !s.events.empty(); });
    // The close notice queued for the old attachment must reach nobody.
    Pump(500);
    EXPECT_EQ(Reads(s.events), "R");
    EXPECT_EQ(s.data, "AAAABBBB");
    EXPECT_EQ(s.m_hSocket, INVALID_SOCKET);
    EXPECT_EQ(Reads(reuse.events), "");
    if (detach) {
      ASSERT_EQ(detached, h);
      EXPECT_EQ(CAsyncSocket::FromHandle(h), nullptr);
      char buf[16];
      EXPECT_EQ(recv(detached, buf, sizeof buf, 0), 0) << "the detached handle still works";
      closesocket(detached);
    } else {
      std::printf("handle value %s after close in the callback\n", fresh == h ? "reused" : "not reused");
    }
  }
}

// A notice the object posts itself comes from the message loop like the
// system's, with its error; one still queued when the handle is closed
// reaches nobody.
TEST(SockNotify, PostedNoticeComesLikeTheSystemsAndNotAfterAClose) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  Pump(200);
  s.events.clear();
  s.errors.clear();
  ASSERT_TRUE(s.PostNotice(FD_CLOSE, WSAECONNRESET));
  EXPECT_EQ(s.events, "") << "told before the message loop ran";
  EXPECT_TRUE(Pump(3000, [&] { return s.Count('C') == 1; }));
  EXPECT_EQ(s.errors, std::vector<int>{WSAECONNRESET});

  ASSERT_TRUE(s.PostNotice(FD_CLOSE));
  s.Close();
  Pump(300);
  EXPECT_EQ(s.Count('C'), 1);
  EXPECT_FALSE(s.PostNotice(FD_CLOSE)) << "nothing attached";
}

TEST(SockNotify, ObjectDeletedInsideItsOwnCallback) {
  Loopback lb;
  auto* s = new RecordingSocket;
  ASSERT_TRUE(s->Attach(lb.ConnectClient()));
  bool deleted = false;
  s->onReceive = [&](RecordingSocket& me) {
    deleted = true;
    delete &me;
  };
  lb.PeerSend("AAAABBBB");
  lb.PeerClose();
  EXPECT_TRUE(Pump(3000, [&] { return deleted; }));
  Pump(500);  // the close notice and further reads must not reach freed memory
}

TEST(SockNotify, ConnectReportsThroughOnConnect) {
  Loopback lb;
  // A port with no listener: take one and free it again.
  SOCKET probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&sin), sizeof sin);
  int len = sizeof sin;
  getsockname(probe, reinterpret_cast<sockaddr*>(&sin), &len);
  closesocket(probe);
  struct Case {
    UINT port;
    bool refused;
  };
  for (const Case& c : {Case{lb.port(), false}, Case{ntohs(sin.sin_port), true}}) {
    SCOPED_TRACE(c.port);
    RecordingSocket s;
    ASSERT_TRUE(s.Create());
    BOOL at_once = s.Connect("127.0.0.1", c.port);
    if (!at_once) {
      EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    EXPECT_TRUE(Pump(5000, [&] { return s.Count('K') == 1; }));
    ASSERT_FALSE(s.errors.empty());
    size_t k = s.events.find('K');
    ASSERT_NE(k, std::string::npos);
    EXPECT_EQ(s.errors[k], c.refused ? WSAECONNREFUSED : 0);
    if (!c.refused) lb.Accept();
  }
  RecordingSocket bad;
  EXPECT_FALSE(bad.Create(0, SOCK_STREAM, CAsyncSocket::allEvents, "not an address"));
  EXPECT_FALSE(bad.Attach(INVALID_SOCKET));
  EXPECT_EQ(bad.Send("x", 1), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST(SockInit, ReportsAVersion2Stack) {
  WSADATA wsa = {};
  ASSERT_TRUE(AfxSocketInit(&wsa));
  EXPECT_GE(wsa.wHighVersion, 0x0200) << "the linger close depends on it";
  WSADATA again = {};
  ASSERT_TRUE(AfxSocketInit(&again));
  EXPECT_EQ(again.wHighVersion, wsa.wHighVersion);
}

// An exception out of a notification handler must not unwind through the
// system's frames: it is logged and the process ends with a nonzero code.
TEST(SockNotifyDeathTest, ExceptionFromAHandlerEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Loopback lb;
        RecordingSocket s;
        s.Attach(lb.ConnectClient());
        s.onReceive = [](RecordingSocket&) { throw std::runtime_error("handler failed"); };
        lb.PeerSend("X");
        Pump(3000);
        std::exit(0);
      },
      ::testing::ExitedWithCode(10), "");
}

TEST(SockSend, WritesEverythingWhileThePeerReadsSlowly) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  std::string big(16 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 7 + (i >> 13));
  std::string got;
  std::thread reader([&] {
    std::vector<char> buf(65536);
    while (got.size() < big.size()) {
      int n = recv(lb.peer(), buf.data(), int(buf.size()), 0);
      if (n <= 0) break;
      got.append(buf.data(), n);
      if (got.size() < (1u << 20)) Sleep(1);
    }
  });
  EXPECT_EQ(s.Send(big.data(), int(big.size())), int(big.size()));
  reader.join();
  EXPECT_TRUE(got == big);
}

TEST(SockSend, GivesUpWhenThePeerNeverReads) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  s.SetSendTimeout(300);
  std::string big(64 << 20, 'x');
  EXPECT_EQ(s.Send(big.data(), int(big.size())), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
}

TEST(SockReceive, NeverBlocksEvenOnABlockingHandle) {
  Loopback lb;
  RecordingSocket s;
  ASSERT_TRUE(s.Attach(lb.ConnectClient()));
  ASSERT_TRUE(s.AsyncSelect(0));
  DWORD blocking = 0;
  ASSERT_TRUE(s.IOCtl(FIONBIO, &blocking));
  char buf[16];
  EXPECT_EQ(s.Receive(buf, sizeof buf), SOCKET_ERROR);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  lb.PeerSend("DATA");
  Sleep(100);
  EXPECT_EQ(s.Receive(buf, sizeof buf), 4);
  lb.PeerClose();
  Sleep(100);
  EXPECT_EQ(s.Receive(buf, sizeof buf), 0);
}

}  // namespace
