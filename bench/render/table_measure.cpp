// Measures the real table window under Wine: the program's frame made as
// start-up makes it over the runnable tree (build/win32/dist), a hand
// played on it by the server's messages (table_messages.py writes them),
// then the render thread's CPU time while nothing moves, and the time of a
// full three-level frame (and of its background and scene levels drawn
// alone) and of a sprite-only tick of that table.
//
//   wine table_measure.exe MESSAGES.bin [idle seconds (30)] [frames (300)]
//
// in a prefix where the runnable tree's controls are registered
// (tools/wineenv.sh: veko_wine_start, then veko_wine_register).
#include "app/tests/FrameWineSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "base/MsgHeader.h"
#include "bench/render/FrameTimes.h"
#include "base/QMMessage.h"
#include "client/GameProtocol.h"
#include "client/MahJongClient.h"
#include "client/RenderLevels.h"
#include "client/TableCanvas.h"

using namespace frametest;

namespace {

// The messages of the file as they come on the wire: id, body size, the
// status word of a reply, the body.
std::vector<std::vector<uint8_t>> ReadMessages(const char* path) {
  std::vector<std::vector<uint8_t>> out;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return out;
  std::vector<uint8_t> all;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.insert(all.end(), buf, buf + n);
  std::fclose(f);
  auto word = [&](size_t at) {
    return uint32_t(all[at]) | uint32_t(all[at + 1]) << 8 | uint32_t(all[at + 2]) << 16 | uint32_t(all[at + 3]) << 24;
  };
  for (size_t at = 0; at + 8 <= all.size();) {
    const size_t head = (word(at) & MSG_REPLY_BIT) ? 12 : 8;
    const size_t size = head + word(at + 4);
    if (at + size > all.size()) break;
    out.emplace_back(all.begin() + long(at), all.begin() + long(at + size));
    at += size;
  }
  return out;
}

// The platform's boxes of this process (the table's notice that it plays
// the user's seat, the question whether it should stop) are answered by a
// thread of their own with their second button (no) or their only one, as
// a click.
const int BOX_BUTTON1 = 29714, BOX_BUTTON2 = 29715;
BOOL CALLBACK AnswerBox(HWND wnd, LPARAM) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(wnd, &pid);
  if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(wnd)) return TRUE;
  for (int id : {BOX_BUTTON2, BOX_BUTTON1}) {
    HWND button = ::GetDlgItem(wnd, id);
    if (!button) continue;
    ::PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
    break;
  }
  return TRUE;
}
volatile LONG g_answering = 1;
DWORD WINAPI AnswerBoxes(void*) {
  while (g_answering) {
    ::EnumWindows(AnswerBox, 0);
    ::Sleep(200);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, NULL, _IONBF, 0);
  if (argc < 2) {
    std::printf("usage: table_measure MESSAGES.bin [idle seconds] [frames]\n");
    return 2;
  }
  const std::vector<std::vector<uint8_t>> messages = ReadMessages(argv[1]);
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
  if (messages.empty()) {
    std::printf("no messages in %s\n", argv[1]);
    return 1;
  }
  FrameEnvironment env;
  env.SetUp();
  CMainFrame* frame = OpenFrame(1024, 768);
  if (!frame) return 1;

  frame->m_settings.EnableAnimate = 1;
  HANDLE answerer = ::CreateThread(NULL, 0, AnswerBoxes, NULL, 0, NULL);
  for (const std::vector<uint8_t>& m : messages) {
    frame->DispatchGameMessage(CQMMessage::Copy(m.data(), m.size()));
    // each move's animation to its end, as the connection's pauses would
    // have it; the wall, the dice and the deal take longer
    const uint32_t id = uint32_t(m[0]) | uint32_t(m[1]) << 8 | uint32_t(m[2]) << 16 | uint32_t(m[3]) << 24;
    PumpFor(id >= GM_BUILD_WALL && id <= GM_DEAL ? 4000 : 400);
  }
  CMahJongClient* game = frame->GetGame();
  if (!game) {
    std::printf("the table was not set up by the messages\n");
    return 1;
  }
  // the hand's animations to their end, then the clocks stopped: a table at rest
  PumpFor(3000);
  g_answering = 0;
  ::WaitForSingleObject(answerer, INFINITE);
  ::CloseHandle(answerer);
  frame->StopTurnClock();
  frame->StopWaitClock();
  PumpFor(500);
  CTableCanvas* canvas = frame->GetCanvas();
  {
    CSpriteListLock hold(canvas);
    std::printf("machine: %lu processors reported by the system; sprites on the table at rest: %d\n", [] {
      SYSTEM_INFO si;
      GetSystemInfo(&si);
      return static_cast<unsigned long>(si.dwNumberOfProcessors);
    }(), canvas->GetCount());
  }

  // The render thread: the one whose time grows with full redraws asked for.
  std::map<DWORD, uint64_t> before = ThreadTimes();
  for (int i = 0; i < 40; ++i) {
    frame->RequestRedraw(LAYER_BACKGROUND);
    PumpFor(40);
  }
  std::map<DWORD, uint64_t> after = ThreadTimes();
  DWORD render = 0;
  uint64_t most = 0;
  for (const auto& t : after) {
    if (t.first == ::GetCurrentThreadId()) continue;
    const auto b = before.find(t.first);
    const uint64_t spent = t.second - (b == before.end() ? 0 : b->second);
    if (spent > most) most = spent, render = t.first;
  }
  PumpFor(500);

  // 1. nothing moving
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  before = ThreadTimes();
  QueryPerformanceCounter(&t0);
  PumpFor(DWORD(idleSeconds) * 1000);
  QueryPerformanceCounter(&t1);
  after = ThreadTimes();
  const double wall = Ms(t0, t1, f);
  const double cpu = double(after[render] - before[render]) / 10000.0;
  double others = 0;
  for (const auto& t : after)
    if (t.first != render && t.first != ::GetCurrentThreadId()) others += double(t.second - before[t.first]) / 10000.0;
  std::printf("idle: render thread CPU %.1f ms over %.1f s = %.3f %% of one core (other threads but the main one %.1f ms)\n",
              cpu, wall / 1000, 100.0 * cpu / wall, others);

  // 2. frame times, drawn here with the thread stopped
  canvas->StopThread();
  std::vector<double> full, sprites;
  for (int i = 0; i < frames; ++i) {
    QueryPerformanceCounter(&t0);
    canvas->Render(LAYER_BACKGROUND, NULL);
    QueryPerformanceCounter(&t1);
    full.push_back(Ms(t0, t1, f));
  }
  // the own turn clock running, as in a hand
  frame->StartTurnClock(3, 15);
  for (int i = 0; i < frames; ++i) {
    QueryPerformanceCounter(&t0);
    canvas->Advance(31);
    canvas->Render(LAYER_SPRITES, NULL);
    QueryPerformanceCounter(&t1);
    sprites.push_back(Ms(t0, t1, f));
  }
  // where a full frame's time goes: its two cached levels drawn alone
  std::vector<double> background, scene;
  for (int i = 0; i < frames; ++i) {
    CSpriteListLock hold(canvas);
    HDC back = canvas->GetBackDC();
    RECT area = {0, 0, canvas->GetViewWidth(true), canvas->GetViewHeight(true)};
    QueryPerformanceCounter(&t0);
    canvas->DrawBackground(back, &area, &area);
    QueryPerformanceCounter(&t1);
    background.push_back(Ms(t0, t1, f));
    QueryPerformanceCounter(&t0);
    canvas->DrawScene(back, &area, &area);
    QueryPerformanceCounter(&t1);
    scene.push_back(Ms(t0, t1, f));
  }
  Report("full three-level frame", full);
  Report("  of which the background level", background);
  Report("  of which the scene level", scene);
  Report("sprite-only tick (advance and draw)", sprites);
  frame->StopTurnClock();
  canvas->StartThread();
  CloseFrame(frame);
  env.TearDown();
  return 0;
}
