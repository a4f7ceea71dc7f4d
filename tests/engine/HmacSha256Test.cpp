/*
 * Checks the engine's SHA-256 and HMAC-SHA-256 in two ways: against fixed known answers, and
 * against OpenSSL run on the same generated keys and messages. Both compare digests as hex text,
 * so a failure prints two readable strings.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

#include "engine/platform/HmacSha256.h"

using namespace engine;

namespace {

// Writes the high half of a byte before the low one and keeps leading zeros, so 0x0b gives "0b"
// and the text has two characters per byte.
std::string Hex(const HmacSha256::Digest& d) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : d) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Published vectors: FIPS 180-4 examples and RFC 4231 cases 1, 2 and 6 (a key longer than a block).
TEST(HmacSha256Test, MatchesThePublishedVectors) {
    EXPECT_EQ(Hex(HmacSha256::Hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Hex(HmacSha256::Hash("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(HmacSha256::Hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(HmacSha256::Sign(std::string(20, '\x0b'), "Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(Hex(HmacSha256::Sign("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(Hex(HmacSha256::Sign(std::string(131, '\xaa'),
                                   "Test Using Larger Than Block-Size Key - Hash Key First")),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

// Every padding case (lengths around the 55/56/64-byte edges of a block) and key sizes around
// the block, against OpenSSL's HMAC.
TEST(HmacSha256Test, AgreesWithOpenSslAcrossBlockEdges) {
    for (size_t keyLength : {0u, 1u, 32u, 63u, 64u, 65u, 200u}) {
        // SHA-256 padding adds one marker byte and an 8-byte length: 55 + 1 + 8 = 64 just fills a
        // block, while 56 bytes spill into another. 119 and 120 are the same edge one block later.
        for (size_t length : {0u, 1u, 54u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 300u}) {
            std::string key(keyLength, '\0'), message(length, '\0');
            // Factors 7 and 13 are odd, so byte values do not repeat within 256 positions and a
            // misplaced byte changes the digest.
            for (size_t i = 0; i < keyLength; ++i) key[i] = static_cast<char>(i * 7 + 3);
            for (size_t i = 0; i < length; ++i) message[i] = static_cast<char>(i * 13 + 1);
            HmacSha256::Digest expected{};
            unsigned int n = 0;
            HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                 reinterpret_cast<const unsigned char*>(message.data()), message.size(), expected.data(), &n);
            // Stops here if OpenSSL wrote another length, as the comparison below would then mean
            // nothing.
            ASSERT_EQ(n, expected.size());
            EXPECT_EQ(Hex(HmacSha256::Sign(key, message)), Hex(expected))
                << "key " << keyLength << " bytes, message " << length << " bytes";
        }
    }
}

}  // namespace
