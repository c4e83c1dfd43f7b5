// Hostile advert messages: any body, any texts for "%1" and "%2", shared
// folders of any length. Checks that every field of the record ends within
// its 256 bytes, that the only files asked about lie directly in the
// record's advert folder and fit a path, and that a short body gives no
// record.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/GbkText.h"
#include "platform/services/AdRecord.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckField(const char* field) { Check(std::memchr(field, '\0', AD_TEXT_SIZE) != nullptr); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // The first bytes choose the folder's length, the texts' lengths and which
  // files exist; the rest is the body.
  const size_t folderLength = data[0];
  const size_t textLength = data[1] % 64;
  const bool present = data[2] & 1;
  data += 3;
  size -= 3;
  const std::string folder = "C:\\" + std::string(folderLength, 'f');
  std::string text1, text2;
  for (size_t i = 0; i < textLength && i < size; ++i) {
    text1 += char(data[i] ? data[i] : '%');
    text2 += char(data[size - 1 - i] ? data[size - 1 - i] : '2');
  }
  std::vector<uint8_t> body(data, data + size);  // exactly size bytes: a read past them is caught
  uint32_t number = 0;
  if (size >= 8) std::memcpy(&number, data + 4, 4);
  const std::string advertFolder = folder + "\\Advert\\" + std::to_string(number) + "\\";
  const AD_SOURCES sources = {folder.c_str(), [&](const char* path) {
                                const size_t n = std::strlen(path);
                                Check(n < 260);
                                Check(std::strncmp(path, advertFolder.c_str(), advertFolder.size()) == 0);
                                const char* name = path + advertFolder.size();
                                Check(*name && !GbkFindChar(name, '\\') && !std::strchr(name, '/') &&
                                      !std::strchr(name, ':') && std::strcmp(name, ".") && std::strcmp(name, ".."));
                                return present;
                              }};
  for (int fallback = 0; fallback < 2; ++fallback) {
    AD_RECORD* r = ParseAdRecordBody(body.data(), body.size(), text1.c_str(), text2.c_str(),
                                     fallback ? "http://fallback.test/%1" : nullptr, sources);
    if (size < AD_BODY_FIXED) Check(r == nullptr);
    if (!r) continue;
    CheckField(r->szAddress1);
    CheckField(r->szAddress2);
    CheckField(r->szAddress3);
    CheckField(r->szText);
    delete r;
  }
  return 0;
}
