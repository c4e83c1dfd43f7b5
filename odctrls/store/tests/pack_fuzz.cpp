// Opens arbitrary bytes as a package, read-only and writable, and reads every
// entry it lists, compressed ones through the host codec.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "odctrls/store/QMPackFile.h"
#include "odctrls/store/tests/MemFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int writable = 0; writable < 2; ++writable) {
    MemFileSystem fs;
    fs.Put("p.qms", MemFileSystem::Bytes(data, data + size));
    CQMPackFile pack(fs);
    if (!pack.Open("p.qms", writable)) continue;
    std::vector<unsigned char> block, block2;
    std::vector<CQMPackFile::EntryRecord> entries = pack.GetEntries();
    for (const CQMPackFile::EntryRecord& e : entries) pack.ReadEntry(e.name, &block, &block2);
    pack.ReadEntry("QMTheme.ini", &block);
  }
  return 0;
}
