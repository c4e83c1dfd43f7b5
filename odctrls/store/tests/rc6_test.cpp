/*
 * Pins the cipher's output, since files already saved can only be read while it stays the same.
 * Single blocks are compared with fixed hex vectors in both directions, and buffers with a result
 * assembled from EncryptBlock and the tail byte. The remaining tests cover which key lengths are
 * accepted, what a refused key leaves behind, and how an object without a key takes the fallback
 * key from CStoreKeys on first use.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "odctrls/store/QMRC6.h"
#include "odctrls/store/StoreKeys.h"
#include "odctrls/store/tests/MemFileSystem.h"
#include "odctrls/store/tests/TestBytes.h"

namespace {

// SetKey counts in bits, hence the factor of 8. Both plain and the result are one block of 16
// bytes.
Bytes EncryptOne(const Bytes& key, const Bytes& plain) {
  CQMRC6 rc6;
  EXPECT_EQ(1, rc6.SetKey(key.data(), static_cast<int>(key.size() * 8)));
  Bytes out(16);
  rc6.EncryptBlock(plain.data(), out.data());
  return out;
}

// Keys and blocks are hex, two digits a byte: 32 zeros stand for 16 zero bytes. Decryption starts
// from the listed cipher text, not from the output just produced, so matching errors in the two
// directions cannot hide each other.
TEST(RC6, PublishedVectorsAndShippedKey) {
  struct Case {
    std::string key, plain, cipher;
  } cases[] = {
      {std::string(32, '0'), std::string(32, '0'), "8fc3a53656b1f778c129df4e9848a41e"},
      {"0123456789abcdef0112233445566778", "02132435465768798a9bacbdcedfe0f1", "524e192f4715c6231f51f6367ea43f18"},
      {std::string(48, '0'), std::string(32, '0'), "6cd61bcb190b30384e8a3f168690ae82"},
      {"0123456789abcdef0112233445566778899aabbccddeeff0", "02132435465768798a9bacbdcedfe0f1",
       "688329d019e505041e52e92af95291d4"},
      {std::string(64, '0'), std::string(32, '0'), "8f5fbd0510d15fa893fa3fda6e857ec2"},
      {"0123456789abcdef0112233445566778899aabbccddeeff01032547698badcfe", "02132435465768798a9bacbdcedfe0f1",
       "c8241816f0d7e48920ad16a1674e5d48"},
      // The store's shipped default key, and the first block of a saved skin.
      {ToHex(FromText("PZOWKRUD")), std::string(32, '0'), "e6f48f6904eafd72170ca48af249c3a0"},
      {ToHex(FromText("PZOWKRUD")), ToHex(FromText("\r\n[ODEdit]\r\nText")), "2bc72fe53ae15cbc60c2d1b53e301186"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Bytes key = FromHex(c.key);
    EXPECT_EQ(c.cipher, ToHex(EncryptOne(key, FromHex(c.plain))));
    CQMRC6 rc6;
    rc6.SetKey(key.data(), static_cast<int>(key.size() * 8));
    Bytes back(16);
    rc6.DecryptBlock(FromHex(c.cipher).data(), back.data());
    EXPECT_EQ(c.plain, ToHex(back));
  }
}

// The bytes after the last whole block are combined with the tail byte; the
// value is part of every enciphered file and must never change.
TEST(RC6, BufferBlocksAndPinnedTailByte) {
  // Compared with a literal, so changing the constant fails here even if encryption and decryption
  // still agree with each other.
  ASSERT_EQ(0x5A, CQMRC6::TAIL_BYTE);
  const Bytes key = FromText("PZOWKRUD");
  // The lengths cover no data, a tail alone, one exact block, and two blocks with a tail of one
  // byte.
  for (int length : {0, 15, 16, 33}) {
    SCOPED_TRACE(length);
    Bytes buffer(static_cast<size_t>(length));
    // The largest value is 32 * 7 + 1 = 225, so nothing wraps and all the bytes differ; blocks
    // that were swapped or repeated would show.
    for (int i = 0; i < length; ++i) buffer[static_cast<size_t>(i)] = static_cast<unsigned char>(i * 7 + 1);
    Bytes expected = buffer;
    CQMRC6 rc6;
    rc6.SetKey(key.data(), 64);
    // Whole blocks are enciphered in place, so this also relies on EncryptBlock accepting the same
    // address for source and destination. At length 33 it handles offsets 0 and 16, and the tail
    // loop starts at 33 - 1 = 32.
    for (int at = 0; at + 16 <= length; at += 16) rc6.EncryptBlock(&expected[static_cast<size_t>(at)], &expected[static_cast<size_t>(at)]);
    for (int at = length - length % 16; at < length; ++at) expected[static_cast<size_t>(at)] ^= 0x5A;

    Bytes work = buffer;
    EXPECT_EQ(length, rc6.EncryptBuffer(work.data(), length));
    EXPECT_EQ(expected, work);
    EXPECT_EQ(length, rc6.DecryptBuffer(work.data(), length));
    EXPECT_EQ(buffer, work);
  }
  // 15 zero bytes are only combined with the tail byte.
  Bytes zeros(15, 0);
  CQMRC6 rc6;
  rc6.SetKey(key.data(), 64);
  rc6.EncryptBuffer(zeros.data(), 15);
  EXPECT_EQ(Bytes(15, 0x5A), zeros);
}

// Equal blocks give equal output because no block depends on its neighbours or its position. The
// inequality check rules out the trivial case of a buffer left unchanged.
TEST(RC6, ElectronicCodebookAndKeyWords) {
  CQMRC6 rc6;
  rc6.SetKey("PZOWKRUD", 64);
  Bytes buffer(32, 0x41);
  rc6.EncryptBuffer(buffer.data(), 32);
  EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 16), Bytes(buffer.begin() + 16, buffer.end()));
  EXPECT_NE(Bytes(16, 0x41), Bytes(buffer.begin(), buffer.begin() + 16));

  // Only whole words of a key enter: 9 bytes key as their first 8.
  CQMRC6 nine;
  nine.SetKey("PZOWKRUDX", 72);
  EXPECT_EQ(0, std::memcmp(rc6.RoundKeys(), nine.RoundKeys(), sizeof(uint32_t) * CQMRC6::ROUND_KEYS));
}

TEST(RC6, KeysOutsideFourToFortyEightBytesAreRefused) {
  // 64 bytes, so the 512-bit case would stay inside the array even if it were wrongly accepted.
  const unsigned char key[64] = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    int bits;
    int keyed;
  } cases[] = {{0, 0}, {8, 0}, {24, 0}, {31, 0}, {32, 1}, {384, 1}, {385, 0}, {392, 0}, {512, 0}, {-32, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    CQMRC6 rc6;
    EXPECT_EQ(c.keyed, rc6.SetKey(key, c.bits));
    EXPECT_EQ(c.keyed, rc6.IsKeyed());
  }
  CQMRC6 rc6;
  EXPECT_EQ(0, rc6.SetKey(nullptr, 64));
  // A refused key leaves an earlier one in place.
  rc6.SetKey("PZOWKRUD", 64);
  uint32_t before[CQMRC6::ROUND_KEYS];
  std::memcpy(before, rc6.RoundKeys(), sizeof before);
  EXPECT_EQ(0, rc6.SetKey("ab", 16));
  EXPECT_EQ(0, std::memcmp(before, rc6.RoundKeys(), sizeof before));
}

TEST(RC6, UnkeyedObjectUsesTheFallbackKeySetting) {
  CStoreKeys keys;
  Bytes plain = FromText("sixteen byte blk");
  Bytes byFallback = plain;
  // Nothing calls SetKey on this object. The first EncryptBuffer has to set up the schedule from
  // the fallback key, which IsKeyed then confirms.
  CQMRC6 unkeyed(keys.FallbackKey());
  unkeyed.EncryptBuffer(byFallback.data(), 16);
  EXPECT_TRUE(unkeyed.IsKeyed());
  // Only the first 20 bytes of the shipped fallback enter the schedule.
  EXPECT_EQ(ToHex(EncryptOne(FromText(std::string(CStoreKeys::SHIPPED_FALLBACK_KEY, 20)), plain)), ToHex(byFallback));

  MemFileSystem fs;
  fs.Put("keys.ini", "[ODStore]\r\nFallbackKey=another fallback key\r\n");
  ASSERT_EQ(1, keys.LoadFromFile(fs, "keys.ini"));
  Bytes byOther = plain;
  // A new object is needed for the changed setting, as the first one is keyed by now. The
  // replacement is exactly 20 bytes long, so all of it enters the schedule.
  CQMRC6 other(keys.FallbackKey());
  other.EncryptBuffer(byOther.data(), 16);
  EXPECT_EQ(ToHex(EncryptOne(FromText("another fallback key"), plain)), ToHex(byOther));
}

}  // namespace
