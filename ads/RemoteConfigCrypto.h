#pragma once
// Decrypts the ads-configuration key the remote values deliver enciphered: base64url decoding, an
// XOR mask with the AES key rotated left by the first nonce byte (its low 5 bits), then AES-256-GCM
// with the 12-byte nonce in front of the payload, a 128-bit tag and no associated data.
//
// DecryptPayloadToJson reports every failure as the empty text, so a missing or broken
// configuration leaves the key empty instead of stopping the start. The other operations throw.
// No message thrown or logged here quotes a key byte or a decrypted byte; the tag is verified in
// constant time by the cipher library (and nothing unauthenticated is released).
//
// The fallback key is a setting with no built-in value: until one is set, LoadFallbackKeyUtf8
// refuses (fails closed) rather than hand out a key compiled into the game.
#include <string>
#include <string_view>

#include "platform/crypto/Crypto.h"

class RemoteConfigCrypto {
  public:
    static constexpr size_t KeySize = 32;
    static constexpr size_t NonceSize = 12;
    static constexpr size_t TagSize = 16;
    // The shortest payload that can be genuine: a nonce and a tag.
    static constexpr size_t MinPayloadSize = NonceSize + TagSize;

    // The decrypted text; the empty text on any failure (empty payload, bad key, bad base64, a
    // payload under MinPayloadSize bytes, a tag that does not verify).
    static std::string DecryptPayloadToJson(std::string_view encryptedPayloadBase64Url, platform::ByteView key);

    // The 32 key bytes. Throws ArgumentException "Key is null or empty (Parameter 'keyBase64Url')"
    // for an empty text, "requires a 32-byte key (Parameter 'key')" for another length, and the
    // decoder's FormatException for a text that is not base64.
    static platform::Bytes LoadKeyFromBase64Url(std::string_view keyBase64Url);

    // The UTF-8 bytes of the fallback key setting: 32 lowercase hexadecimal characters. Throws
    // InvalidOperationException while no valid setting is in place.
    static platform::Bytes LoadFallbackKeyUtf8();
    // The setting (deployment configuration, never source). "" removes it.
    static void SetFallbackKeySetting(std::string hexKey);

    // Throws ArgumentException "requires a 32-byte key (Parameter 'key')" unless key has 32 bytes.
    static void ValidateKey(platform::ByteView key);

    // "-" → "+", "_" → "/", "=" padding up to a multiple of 4, then standard base64 (white space
    // skipped). Empty input: no bytes. Throws FormatException on a malformed text.
    static platform::Bytes Base64UrlDecode(std::string_view input);

    // Byte i of the result is cipherXor[i] XOR rotated[i & 31], rotated being the key rotated left
    // by nonce[0] & 31. Throws ArgumentException for a key that is not 32 bytes or an empty nonce.
    static platform::Bytes UndoObfuscation(platform::ByteView cipherXor, platform::ByteView key,
                                           platform::ByteView nonce);

    // A copy whose byte i is key[(shift + i) mod length]; an empty key gives an empty copy.
    static platform::Bytes RotateKeyLeft(platform::ByteView key, int shift);

    // AES-256-GCM decryption of ciphertext + tag; the plaintext's bytes as a UTF-8 text. Throws
    // CryptographicException when the tag does not verify, ArgumentException on bad sizes.
    static std::string DecryptAesGcm(platform::ByteView cipherWithTag, platform::ByteView key,
                                     platform::ByteView nonce);
};
