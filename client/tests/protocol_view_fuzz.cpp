// Hostile messages for every view of the server's messages: the input is a
// whole message block (the peer's golden messages are the seeds); an id
// without a view is replaced by one that has one. Every view must stay
// inside the block (ASan) whatever the header claims, for every table size.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "protocol_test_util.h"

namespace {

// Every dropped message writes a log line: hundreds of thousands a run. The
// log is opened on its first line by its relative name, so a folder of its
// own where that name leads to the null device keeps the lines off the disk.
bool QuietLog() {
  mkdir("protocol_view_fuzz.run", 0755);
  if (chdir("protocol_view_fuzz.run") != 0) return false;
  unlink("Mahjong.log");
  return symlink("/dev/null", "Mahjong.log") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = QuietLog();
  (void)quiet;
  static const std::vector<uint32_t> ids = ViewedIds();
  uint8_t* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(block, data, size);
  if (size >= 4) {
    uint32_t id = LoadLE32(block);
    bool viewed = false;
    for (uint32_t v : ids) viewed = viewed || v == id;
    if (!viewed) StoreLE32(block, ids[id % ids.size()]);
  }
  const CQMMessage msg = CQMMessage::Copy(block, size);
  const uint32_t id = size >= 4 ? LoadLE32(block) : 0;
  for (int players = 0; players <= 5; ++players) ReadAnyView(id, msg, players);
  std::free(block);
  return 0;
}
