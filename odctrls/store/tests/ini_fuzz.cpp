// Feeds arbitrary bytes to the INI store, plain and behind the marker, and
// looks a few values up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "odctrls/store/QMIniFile.h"
#include "odctrls/store/StoreKeys.h"
#include "odctrls/store/tests/MemFileSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemFileSystem fs;
  CQMIniFile ini(fs, CStoreKeys::SHIPPED_DEFAULT_KEY);
  int length = static_cast<int>(size);
  std::vector<uint8_t> marked = {0x01, 0xBE, 0x02, 0xED};
  marked.insert(marked.end(), data, data + size);
  char buffer[64];
  // Pass 0 gives the input as it is, pass 1 the same bytes behind the marker; the pass number is
  // also the wanted form.
  for (int pass = 0; pass < 2; ++pass) {
    const uint8_t* bytes = pass ? marked.data() : data;
    int n = pass ? static_cast<int>(marked.size()) : length;
    if (ini.LoadFromMemory(bytes, n, pass, "PZOWKRUD")) {
      ini.GetString(nullptr, "k", "d", buffer, sizeof buffer);
      ini.GetString("ODEdit", "Text", nullptr, buffer, sizeof buffer);
      // Room for two characters and the terminator, which reaches the cutting of a longer value.
      ini.GetString("S", "key", nullptr, buffer, 3);
      ini.Save("out.ini");
    }
  }
  fs.Put("skin.ini", MemFileSystem::Bytes(data, data + size));
  // The same input once more by way of a file, under the key given to the constructor since none
  // is named.
  ini.LoadFromFile("skin.ini", 1, nullptr, 0);
  ini.Clear();
  return 0;
}
