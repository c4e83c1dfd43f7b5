// The stand-in "QMCompress.dll" bound by name from the program's folder, and a
// package entry compressed and expanded through it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "odctrls/store/QMCompress.h"
#include "odctrls/store/QMPackFile.h"
#include "odctrls/store/tests/PackBuilder.h"

namespace {

// Works in two stages: the exported functions are first called directly, then the same stream is
// read back through the package code and its own binding.
TEST(StoreWine, CompressedEntryThroughTheLibrary) {
  HMODULE module = LoadLibraryA("QMCompress.dll");
  ASSERT_NE(nullptr, module);
  ZipCompressFn compress =
      reinterpret_cast<ZipCompressFn>(reinterpret_cast<void*>(GetProcAddress(module, "QM_ZIPCompress")));
  ZipUncompressFn uncompress =
      reinterpret_cast<ZipUncompressFn>(reinterpret_cast<void*>(GetProcAddress(module, "QM_ZIPUncompress")));
  ASSERT_NE(nullptr, compress);
  ASSERT_NE(nullptr, uncompress);

  const Bytes raw = FromText(std::string(2000, 'q') + "[ODEdit]\r\nText=未命名\r\n");
  // The 64 spare bytes leave room for the stream's overhead; the buffer is cut to the returned
  // length afterwards.
  Bytes stream(raw.size() + 64);
  int n = compress(stream.data(), static_cast<int>(stream.size()), raw.data(), static_cast<int>(raw.size()));
  ASSERT_GT(n, 0);
  stream.resize(static_cast<size_t>(n));
  Bytes back(raw.size());
  EXPECT_EQ(static_cast<int>(raw.size()),
            uncompress(back.data(), static_cast<int>(back.size()), stream.data(), static_cast<int>(stream.size())));
  EXPECT_EQ(raw, back);
  // A destination that is too small has to give 0, not a partial count.
  EXPECT_EQ(0, uncompress(back.data(), 10, stream.data(), static_cast<int>(stream.size())));  // does not fit
  FreeLibrary(module);

  Bytes block;
  // A stored block is the expanded size, little-endian, followed by the bare stream.
  PutLE32(&block, static_cast<uint32_t>(raw.size()));
  block.insert(block.end(), stream.begin(), stream.end());
  PackEntry entry("QMTheme.ini", block);
  entry.compressed = true;
  const char* path = "wine_pack.qms";
  WriteDiskFile(path, Package(0x101, {entry}));

  // Drops any earlier binding, so that the load below has to find the library by name.
  ResetCompressBinding();
  ASSERT_EQ(1, QMLoadCompressDll());
  CQMPackFile pack;
  ASSERT_EQ(1, pack.Open(path, 0));
  Bytes data;
  ASSERT_EQ(1, pack.ReadEntry("qmtheme.ini", &data));
  EXPECT_EQ(raw, data);
  // Reset comes before the deletion, since Windows may refuse to delete a file that is still open.
  pack.Reset();
  DeleteFileA(path);
}

}  // namespace
