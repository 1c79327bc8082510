/*
 * Tests digests, HMAC, AES-GCM and random bytes against known vectors and refusal rules. FromHex
 * turns the hex vectors into bytes, GcmVectors supplies the inputs that two of the AES tests loop
 * over, and WithTag joins ciphertext and tag into the single buffer that AesGcmEncrypt returns and
 * AesGcmDecrypt takes. Altered or too short sealed data is expected to raise
 * CryptographicException, a key or nonce of the wrong size ArgumentException.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Crypto.h"

namespace platform {
namespace {

// Takes two digits at a time, so "0aff" gives 0x0a, 0xff. The test on i + 1 keeps an empty text
// from underflowing and leaves out an unpaired last digit; std::stoi throws on a pair without a
// hex digit.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}

TEST(Digests, Sha256AndMd5OfKnownTexts) {
    struct Case {
        // Compared as exact strings, so the letter case is part of what is tested: lower for
        // SHA-256, upper for MD5.
        std::string text, sha256, md5;
    };
    // The third text is 56 bytes long: with the 0x80 marker and the 8-byte length it needs 65
    // bytes, one more than a 64-byte block, so the padding spills into a second block.
    const std::vector<Case> cases = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "900150983CD24FB0D6963F7D28E17F72"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
         "8215EF0796A20BCAAAE116D3876C664A"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592",
         "9E107D9D372BB6826BD81D3542A419D6"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sha256Hex(c.text), c.sha256) << c.text;
        EXPECT_EQ(Md5HexUpper(c.text), c.md5) << c.text;
    }
    // The digest of UTF-8 bytes, not of code points.
    EXPECT_EQ(Sha256Hex("\xC3\xA9"), HexString(Sha256(Bytes{0xC3, 0xA9})));
}

TEST(Digests, HmacSha256Rfc4231) {
    struct Case {
        Bytes key, data;
        std::string mac;  // case 5 is checked on its 128-bit truncation
    };
    // Longer than SHA-256's 64-byte block, so HMAC first replaces the key with its 32-byte digest;
    // shorter keys are filled up with zeros instead.
    const Bytes big(131, 0xaa);
    const std::vector<Case> cases = {
        {Bytes(20, 0x0b), Utf8Bytes("Hi There"),
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {Utf8Bytes("Jefe"), Utf8Bytes("what do ya want for nothing?"),
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {FromHex("0102030405060708090a0b0c0d0e0f10111213141516171819"), Bytes(50, 0xcd),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {Bytes(20, 0x0c), Utf8Bytes("Test With Truncation"), "a3b6167473100ee06e0c796c2955552b"},
        {big, Utf8Bytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {big,
         Utf8Bytes(
             "This is a test using a larger than block-size key and a larger than block-size data. The key "
             "needs to be hashed before being used by the HMAC algorithm."),
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto mac = HexString(HmacSha256(cases[i].key, cases[i].data));
        // Cuts the result to the length of the expected text: 32 hex digits for the truncated
        // case, all 64 for the others. The next check makes sure the function itself still
        // returned the full MAC.
        EXPECT_EQ(mac.substr(0, cases[i].mac.size()), cases[i].mac) << "case " << i + 1;
        EXPECT_EQ(mac.size(), 64u);
    }
    // The text overload must agree with the byte overload; cases[1] holds the same key and message
    // as bytes.
    EXPECT_EQ(HmacSha256(std::string_view("Jefe"), std::string_view("what do ya want for nothing?")),
              HmacSha256(cases[1].key, cases[1].data));
    EXPECT_EQ(HmacSha256(Bytes{}, Bytes{}).size(), 32u);  // an empty key is a valid key
}

// Test cases 13 to 16 of the GCM definition (AES-256, 96-bit IV), as NIST lists them.
struct GcmVector {
    const char* name;
    // The vectors fill these by position, so the order matters: the first empty braces in a row
    // are the aad. The tag stays apart from the ciphertext so that tests can find it at offset
    // cipher.size().
    Bytes key, nonce, aad, plain, cipher, tag;
};

std::vector<GcmVector> GcmVectors() {
    const Bytes key = FromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308");
    const Bytes nonce = FromHex("cafebabefacedbaddecaf888");
    const Bytes plain = FromHex(
        "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6b525"
        "b16aedf5aa0de657ba637b391aafd255");
    const Bytes cipher = FromHex(
        "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa8cb08e48590dbb3da7b08b1056828838"
        "c5f61e6393ba7a0abcc9f662898015ad");
    // The last vector drops 4 of the 64 bytes, leaving a partial final block of 12. GCM encrypts
    // by XOR with a key stream, so the shorter ciphertext is a prefix of the longer one, but the
    // tag is a different one.
    return {
        {"empty", Bytes(32, 0), Bytes(12, 0), {}, {}, {}, FromHex("530f8afbc74536b9a963b4f1c4cb738b")},
        {"one block",
         Bytes(32, 0),
         Bytes(12, 0),
         {},
         Bytes(16, 0),
         FromHex("cea7403d4d606b6e074ec5d3baf39d18"),
         FromHex("d0d1c8a799996bf0265b98b5d48ab919")},
        {"four blocks", key, nonce, {}, plain, cipher, FromHex("b094dac5d93471bdec1a502270e3cc6c")},
        {"with aad", key, nonce, FromHex("feedfacedeadbeeffeedfacedeadbeefabaddad2"),
         Bytes(plain.begin(), plain.end() - 4), Bytes(cipher.begin(), cipher.end() - 4),
         FromHex("76fc6ece0f4e1768cddf8853bb2d551b")},
    };
}

// Ciphertext first, tag last; for the "empty" vector the result is the tag alone.
Bytes WithTag(const GcmVector& v) {
    Bytes out = v.cipher;
    out.insert(out.end(), v.tag.begin(), v.tag.end());
    return out;
}

TEST(AesGcm, KnownVectorsBothWays) {
    for (const auto& v : GcmVectors()) {
        EXPECT_EQ(AesGcmDecrypt(v.key, v.nonce, WithTag(v), v.aad), v.plain) << v.name;
        // The caller passes the nonce, so encryption is deterministic and can be compared byte for
        // byte.
        EXPECT_EQ(AesGcmEncrypt(v.key, v.nonce, v.plain, v.aad), WithTag(v)) << v.name;
    }
}

TEST(AesGcm, AnyChangeIsRefused) {
    for (const auto& v : GcmVectors()) {
        const Bytes sealed = WithTag(v);
        // Every bit of the tag, and the first bit of every ciphertext byte.
        for (size_t bit = 0; bit < AesGcmTagSize * 8; ++bit) {
            Bytes forged = sealed;
            // Bits are numbered from the start of the tag: with a 16-byte ciphertext, bit 10 flips
            // mask 0x04 in byte 17.
            forged[v.cipher.size() + bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
            EXPECT_THROW(AesGcmDecrypt(v.key, v.nonce, forged, v.aad), CryptographicException)
                << v.name << bit;
        }
        for (size_t i = 0; i < v.cipher.size(); ++i) {
            // A fresh copy each time, so exactly one bit differs from the valid buffer.
            Bytes forged = sealed;
            forged[i] ^= 0x01;
            EXPECT_THROW(AesGcmDecrypt(v.key, v.nonce, forged, v.aad), CryptographicException) << v.name << i;
        }
        Bytes otherAad = v.aad;
        // GCM fills the aad with zeros to a whole block, so for these vectors the extra zero byte
        // changes only the authenticated length, and that alone must break the tag.
        otherAad.push_back(0);
        EXPECT_THROW(AesGcmDecrypt(v.key, v.nonce, sealed, otherAad), CryptographicException) << v.name;
        Bytes otherNonce = v.nonce;
        otherNonce[11] ^= 0x80;
        EXPECT_THROW(AesGcmDecrypt(v.key, otherNonce, sealed, v.aad), CryptographicException) << v.name;
    }
}

TEST(AesGcm, WrongSizesAreArgumentErrors) {
    const Bytes key(32, 1), nonce(12, 2), sealed = AesGcmEncrypt(key, nonce, Utf8Bytes("hello"));
    // Shows that the key, nonce and sealed text work together, so the refusals below come from the
    // one argument each call changes.
    EXPECT_EQ(BytesToString(AesGcmDecrypt(key, nonce, sealed)), "hello");
    EXPECT_THROW(AesGcmDecrypt(Bytes(31, 1), nonce, sealed), ArgumentException);
    EXPECT_THROW(AesGcmDecrypt(Bytes(16, 1), nonce, sealed),
                 ArgumentException);  // AES-128 keys are refused too
    EXPECT_THROW(AesGcmDecrypt(key, Bytes(16, 2), sealed), ArgumentException);
    // The nonce must be exactly 12 bytes, in both directions: 16 is refused above and 11 here.
    EXPECT_THROW(AesGcmEncrypt(key, Bytes(11, 2), sealed), ArgumentException);
    // Key and nonce are valid here, so the short buffer counts as failed authentication, not as a
    // wrong argument.
    EXPECT_THROW(AesGcmDecrypt(key, nonce, Bytes(15, 0)), CryptographicException);  // shorter than a tag
}

TEST(SecureRandom, DeliversTheAskedCountOfFreshBytes) {
    EXPECT_TRUE(SecureRandomBytes(0).empty());
    const Bytes a = SecureRandomBytes(32), b = SecureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);  // equal by chance with probability 2^-256
    // Rules out a buffer that was sized but never filled.
    EXPECT_NE(a, Bytes(32, 0));
}

}  // namespace
}  // namespace platform
