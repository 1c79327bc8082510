// The ads-configuration key: decryption of the remote payload and its refresh from the remote values.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "ads/AdsConfigManager.h"
#include "ads/RemoteConfigCrypto.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/json/Json.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::Bytes;

// The bytes run from 0xA0 to 0xBF and are all different, so a mask rotated by the wrong amount
// differs at every position and cannot pass by chance.
Bytes TestKey() {
    Bytes key(32);
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0xA0 + i);
    return key;
}

// Only the first byte varies, because its low five bits pick the mask rotation. The other eleven
// stay at 0x11, and the size of 12 is part of the payload layout.
Bytes Nonce(uint8_t first) {
    Bytes nonce(12, 0x11);
    nonce[0] = first;
    return nonce;
}

// The sender's side, written from the payload layout: AES-GCM, each byte masked with the key
// rotated left by nonce[0] & 31, the nonce in front, base64url.
Bytes SealBytes(const std::string& plain, const Bytes& key, const Bytes& nonce) {
    // The result is the ciphertext with the authentication tag at its end, so it is 16 bytes
    // longer than the text.
    Bytes sealed = platform::AesGcmEncrypt(key, nonce, platform::AsBytes(plain));
    // The low five bits give a rotation of 0 to 31: 0x25 is 37, which leaves 5, and 0xFF leaves
    // 31.
    const size_t shift = nonce[0] & 31;
    // The mask runs over the tag as well as the ciphertext and repeats every 32 bytes. With a
    // shift of 5, byte 30 takes key[(5 + 30) % 32], which is key[3].
    for (size_t i = 0; i < sealed.size(); ++i) sealed[i] ^= key[(shift + (i & 31)) % 32];
    // The nonce travels unmasked, since the receiver must read its first byte before it can work
    // out the rotation.
    Bytes payload(nonce);
    payload.insert(payload.end(), sealed.begin(), sealed.end());
    return payload;
}

// Padding is off by default, so the receiver normally has to restore the missing "=" itself.
std::string Seal(const std::string& plain, const Bytes& key, const Bytes& nonce, bool padding = false) {
    return platform::Base64UrlEncode(SealBytes(plain, key, nonce), padding);
}

// The accented letter takes two bytes in UTF-8, so a round trip also shows that text outside ASCII
// comes back byte for byte.
constexpr const char* kPlain = R"({"bid_key":"k-é-1"})";

// Each row feeds one payload to the decryptor and expects either the exact text or an empty
// string. Failure is reported by that empty string, not by an exception, and an exception from any
// row would fail the test.
TEST(RemoteConfigCryptoTest, PayloadVectors) {
    const Bytes key = TestKey();
    // The last byte of a payload belongs to the tag, so this damages the authentication alone and
    // leaves the ciphertext as it was.
    Bytes flippedTag = SealBytes(kPlain, key, Nonce(0x25));
    flippedTag.back() ^= 0x01;
    // Index 12 is the first byte after the nonce, hence the first ciphertext byte. The mask is an
    // XOR, so the flipped bit is still flipped once the receiver has unmasked it.
    Bytes flippedCipher = SealBytes(kPlain, key, Nonce(0x03));
    flippedCipher[12] ^= 0x80;
    // Masked with the key unrotated: only a receiver that ignores nonce[0] would accept it.
    Bytes unrotated = platform::AesGcmEncrypt(key, Nonce(0x25), platform::AsBytes(kPlain));
    // The receiver will unmask with a rotation of 5. Byte 0 was masked with key[0] = 0xA0 and is
    // unmasked with key[5] = 0xA5, so it ends up wrong by 0x05 and the tag no longer matches.
    for (size_t i = 0; i < unrotated.size(); ++i) unrotated[i] ^= key[i & 31];
    Bytes unrotatedPayload = Nonce(0x25);
    unrotatedPayload.insert(unrotatedPayload.end(), unrotated.begin(), unrotated.end());

    // This is the shortest complete payload: 12 bytes of nonce, no text and 16 bytes of tag. Its
    // true plaintext is empty, so the result looks the same as a refusal; a 27-byte payload cannot
    // hold both nonce and tag.
    const std::string genuine28 = Seal("", key, Nonce(0x07));
    const struct {
        const char* name;
        std::string payload;
        std::string expected;
    } cases[] = {
        {"round trip", Seal(kPlain, key, Nonce(0x00)), kPlain},
        {"nonce 0x25: rotated by 5", Seal(kPlain, key, Nonce(0x25)), kPlain},
        {"nonce 0xFF: rotated by 31", Seal(kPlain, key, Nonce(0xFF)), kPlain},
        {"masked without the rotation", platform::Base64UrlEncode(unrotatedPayload), ""},
        {"flipped tag bit", platform::Base64UrlEncode(flippedTag), ""},
        {"flipped ciphertext bit", platform::Base64UrlEncode(flippedCipher), ""},
        {"27 bytes", platform::Base64UrlEncode(Bytes(27, 0x42)), ""},
        {"28 bytes, genuine, empty text", genuine28, ""},
        {"28 bytes of noise", platform::Base64UrlEncode(Bytes(28, 0x42)), ""},
        {"not base64", "@@@@not*base64", ""},
        {"empty", "", ""},
        {"with '=' padding", Seal(kPlain, key, Nonce(0x09), true), kPlain},
        {"standard alphabet", platform::Base64Encode(SealBytes(kPlain, key, Nonce(0x09))), kPlain},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoteConfigCrypto::DecryptPayloadToJson(c.payload, key), c.expected) << c.name;

    // A wrong key of the right size, and keys of the wrong size, give nothing and throw nothing.
    Bytes otherKey = key;
    // One changed bit, 0xBF to 0xBE, keeps the length at 32, so the key passes a size check and is
    // caught only when the tag is verified.
    otherKey[31] ^= 1;
    EXPECT_EQ(RemoteConfigCrypto::DecryptPayloadToJson(Seal(kPlain, key, Nonce(1)), otherKey), "");
    EXPECT_EQ(RemoteConfigCrypto::DecryptPayloadToJson(Seal(kPlain, key, Nonce(1)), Bytes(31, 1)), "");
    EXPECT_EQ(RemoteConfigCrypto::DecryptPayloadToJson(Seal(kPlain, key, Nonce(1)), Bytes()), "");
}

TEST(RemoteConfigCryptoTest, Base64UrlPaddingAndTheMask) {
    // Lengths leaving 2 and 3 characters past a multiple of 4 decode once "=" is supplied.
    const struct {
        // Three characters carry 18 bits, enough for two bytes with two bits spare: "-_8" is 62,
        // 63, 60, which gives 0xFB 0xFF. Six characters carry 36 bits and give four bytes.
        const char* text;
        Bytes bytes;
    } texts[] = {
        {"-_8", {0xFB, 0xFF}},
        {"-_-_-w", {0xFB, 0xFF, 0xBF, 0xFB}},
        {"-_-_-w==", {0xFB, 0xFF, 0xBF, 0xFB}},
        {"AAE", {0x00, 0x01}},
        {"", {}},
    };
    for (const auto& t : texts) EXPECT_EQ(RemoteConfigCrypto::Base64UrlDecode(t.text), t.bytes) << t.text;
    // One character holds six bits, less than a byte, so no amount of padding can complete it.
    // This decoder throws, unlike the payload decryption, which turns bad text into an empty
    // result.
    EXPECT_THROW(RemoteConfigCrypto::Base64UrlDecode("A"), platform::FormatException) << "no encoder makes 1 char";

    // Each byte equals its own index, so a rotated key shows directly which position every byte
    // came from.
    Bytes key(32);
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i);
    // Position 0 receives key[5], and position 31 wraps round to key[(31 + 5) % 32], which is
    // key[4].
    EXPECT_EQ(RemoteConfigCrypto::RotateKeyLeft(key, 5)[0], 5);
    EXPECT_EQ(RemoteConfigCrypto::RotateKeyLeft(key, 5)[31], 4);
    // The shift is reduced by the length of the key given, not by 32: 4 over three bytes is a
    // rotation by 1.
    EXPECT_EQ(RemoteConfigCrypto::RotateKeyLeft(Bytes{1, 2, 3}, 4), (Bytes{2, 3, 1}));
    // An empty key must be handled before the shift is reduced, because a modulo by its length
    // would divide by zero.
    EXPECT_TRUE(RemoteConfigCrypto::RotateKeyLeft(Bytes(), 3).empty());
    // Zeros unmasked with nonce 0x25 are the key rotated by 5, repeating every 32 bytes.
    const Bytes unmasked = RemoteConfigCrypto::UndoObfuscation(Bytes(40, 0), key, Nonce(0x25));
    ASSERT_EQ(unmasked.size(), 40u);
    // The 40 bytes go past one key length to test the wrap: index 27 gives (5 + 27) % 32 = 0, and
    // index 32 starts again at 5.
    for (size_t i = 0; i < unmasked.size(); ++i) EXPECT_EQ(unmasked[i], (5 + (i & 31)) % 32) << i;
}

TEST(RemoteConfigCryptoTest, KeyErrorsNameTheArgumentAndNeverTheKey) {
    // The lengths 31 and 33 sit on either side of the only accepted size, so a check for a minimum
    // or a maximum alone would fail one of the rows.
    const std::string key31 = platform::Base64UrlEncode(Bytes(31, 0x5A));
    const std::string key33 = platform::Base64UrlEncode(Bytes(33, 0x5A));
    const struct {
        std::string text;
        std::string message;  // empty: the decoder's FormatException
    } cases[] = {
        {"", "Key is null or empty (Parameter 'keyBase64Url')"},
        {key31, "requires a 32-byte key (Parameter 'key')"},
        {key33, "requires a 32-byte key (Parameter 'key')"},
        {"AAAA!AAA", ""},
    };
    // The two handlers sort the failures: undecodable text must end in the first, a missing or
    // wrongly sized key in the second with its exact message. A row that lands in the wrong
    // handler fails on its message.
    for (const auto& c : cases) {
        try {
            RemoteConfigCrypto::LoadKeyFromBase64Url(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const platform::FormatException& e) {
            EXPECT_TRUE(c.message.empty()) << e.what();
        } catch (const platform::ArgumentException& e) {
            EXPECT_EQ(e.what(), c.message);
            // Searching for an empty string succeeds at position 0, so the empty row would fail
            // this check without having leaked anything.
            if (!c.text.empty()) {
                EXPECT_EQ(std::string(e.what()).find(c.text), std::string::npos);
            }
        }
    }
    // The refusals above would also pass if every key were refused; this shows that a 32-byte key
    // is accepted and comes back unchanged.
    EXPECT_EQ(RemoteConfigCrypto::LoadKeyFromBase64Url(platform::Base64UrlEncode(TestKey())), TestKey());
    EXPECT_THROW(RemoteConfigCrypto::ValidateKey(Bytes()), platform::ArgumentException);
}

// The setting outlives the calls that use it, so the steps depend on their order: the first check
// needs it unset, and the last ones unset it again.
TEST(RemoteConfigCryptoTest, TheFallbackKeyFailsClosedUntilASettingGivesOne) {
    EXPECT_THROW(RemoteConfigCrypto::LoadFallbackKeyUtf8(), platform::InvalidOperationException)
        << "no key is built in";
    // The three values fail for different reasons: capital hex digits, 16 characters instead of
    // 32, and a final "g" that is no hex digit.
    for (const char* bad : {"0123456789abcdef0123456789ABCDEF", "0123456789abcdef", "0123456789abcdef0123456789abcdeg"}) {
        RemoteConfigCrypto::SetFallbackKeySetting(bad);
        EXPECT_THROW(RemoteConfigCrypto::LoadFallbackKeyUtf8(), platform::InvalidOperationException) << bad;
    }
    const std::string hex = "00112233445566778899aabbccddeeff";
    RemoteConfigCrypto::SetFallbackKeySetting(hex);
    // The 32 characters themselves become the 32 key bytes. Decoding them as hex would give only
    // 16.
    EXPECT_EQ(RemoteConfigCrypto::LoadFallbackKeyUtf8(), platform::Utf8Bytes(hex));
    RemoteConfigCrypto::SetFallbackKeySetting("");
    EXPECT_THROW(RemoteConfigCrypto::LoadFallbackKeyUtf8(), platform::InvalidOperationException);
}

// The manager on the remote values "abc_key" and "xyz_key" as the last fetch stored them.
class AdsConfigManagerTest : public ::testing::Test {
  protected:
    // Both variables are declared with an empty default, so until Remote() stores something the
    // manager finds neither a key nor a payload.
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), R"(
            {"VariableName": "abc_key", "Type": 2, "DefaultValue": ""},
            {"VariableName": "xyz_key", "Type": 2, "DefaultValue": ""})");
        manager = platform::GameObject::Create("AdsConfigManager")->AddComponent<AdsConfigManager>();
    }
    // The engine goes first, while the two temporary folders it was given still exist; they are
    // members and are removed only after this method. The services are shared between tests, so
    // they are reset as well.
    void TearDown() override {
        engine.reset();
        platform::Services::Reset();
    }
    // Writing to the device store under the variables' names takes the place of a fetch. The
    // manager sees the new values only when FillDataAdsConfig() runs again.
    void Remote(const std::string& abc, const std::string& xyz) {
        engine->Store()->SetString("abc_key", abc);
        engine->Store()->SetString("xyz_key", xyz);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    // A borrowed pointer: the component belongs to its game object, so it must not be deleted here
    // or used after the engine is gone.
    AdsConfigManager* manager = nullptr;
};

// All steps run on one manager, in order. A genuine fill comes before nearly every bad one, so the
// empty key expected afterwards proves that the old key was dropped and not merely never set.
TEST_F(AdsConfigManagerTest, EachFillReplacesTheKeyAndOnlyABadAesKeyWarns) {
    const Bytes key = TestKey();
    const std::string abc = platform::Base64UrlEncode(key);
    const std::string xyz = Seal(kPlain, key, Nonce(0x25));
    Bytes forged = SealBytes(kPlain, key, Nonce(0x25));
    forged.back() ^= 0x01;
    // The warning's fixed beginning. The malformed row compares this part only and leaves the
    // decoder's own wording open.
    constexpr const char* kWarn = "[AdsConfig] Giải secretKey thất bại: ";

    const struct {
        const char* name;
        std::string abc;
        std::string xyz;
        std::string key;
        // A bad AES key is reported, while a payload that is short, forged or empty clears the key
        // silently.
        std::string warning;  // empty: none
    } steps[] = {
        {"genuine", abc, xyz, kPlain, ""},
        {"abc empty", "", xyz, "", std::string(kWarn) + "Key is null or empty (Parameter 'keyBase64Url')"},
        {"genuine again", abc, xyz, kPlain, ""},
        {"abc of 31 bytes", platform::Base64UrlEncode(Bytes(31, 7)), xyz, "",
         std::string(kWarn) + "requires a 32-byte key (Parameter 'key')"},
        {"genuine again", abc, xyz, kPlain, ""},
        {"abc malformed", "%%%%", xyz, "", kWarn},
        {"genuine again", abc, xyz, kPlain, ""},
        {"xyz of 27 bytes", abc, platform::Base64UrlEncode(Bytes(27, 1)), "", ""},
        {"genuine again", abc, xyz, kPlain, ""},
        {"xyz forged", abc, platform::Base64UrlEncode(forged), "", ""},
        {"xyz empty", abc, "", "", ""},
    };
    for (const auto& s : steps) {
        // A new capture for every step keeps a warning from an earlier row from satisfying or
        // spoiling a later one.
        platform::ScopedLogCapture logs;
        Remote(s.abc, s.xyz);
        manager->FillDataAdsConfig();
        EXPECT_EQ(manager->Key(), s.key) << s.name;
        EXPECT_EQ(manager->HasKey(), !s.key.empty()) << s.name;
        if (s.warning.empty()) {
            EXPECT_FALSE(logs->Contains(platform::LogType::Warning, "[AdsConfig]")) << s.name;
        } else {
            EXPECT_TRUE(logs->Contains(platform::LogType::Warning, s.warning)) << s.name;
        }
        // Neither the AES key, its text, nor the decrypted key reaches the log.
        for (const auto& entry : logs->Entries()) {
            // The genuine key text is searched for in entries of every type, and in every step,
            // including those that store another value.
            EXPECT_EQ(entry.message.find(abc), std::string::npos) << s.name;
            EXPECT_EQ(entry.message.find("bid_key"), std::string::npos) << s.name;
        }
    }
}

// The live remote answer the game ships delivers the ads key as a server would: enciphered, and
// whole, so a default install requests bids with a key and logs no failure.
TEST(AdsKeyOfTheLiveAnswer, DecodesToAKey) {
    std::ifstream in(std::string(TANGLORY_RESOURCE_DIR) + "/RemoteConfig/live.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto live = platform::TryParseJson(text.str());
    // The terms are tested left to right, so the pointer is checked before it is used. An
    // assertion is needed here because the lines below read both members.
    ASSERT_TRUE(live && live->contains("abc_key") && live->contains("xyz_key"));
    const platform::Bytes key = RemoteConfigCrypto::LoadKeyFromBase64Url((*live)["abc_key"].get<std::string>());
    // A failed decryption returns an empty string, so any text at all shows that the shipped key
    // and payload belong together.
    EXPECT_FALSE(RemoteConfigCrypto::DecryptPayloadToJson((*live)["xyz_key"].get<std::string>(), key).empty());
}

}  // namespace
