#pragma once
// Digests, the keyed hash, AES-256-GCM and secure random bytes.
//
// Binary values are byte vectors (Bytes) and are passed as ByteView; where a
// function takes a text, it works on the text's UTF-8 bytes as they stand.
// Wrong arguments (key or nonce sizes) throw ArgumentException; a refused
// decryption throws CryptographicException. Nothing here logs: the callers decide
// whether a failure is worth a line (a forged payload is often dropped silently).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Exceptions.h"

namespace platform {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

// A text's UTF-8 bytes, and bytes read back as a text (no check or repair).
Bytes Utf8Bytes(std::string_view text);
std::string BytesToString(ByteView bytes);
ByteView AsBytes(std::string_view text);

// Two hexadecimal digits per byte.
std::string HexString(ByteView bytes, bool upperCase = false);

Bytes Sha256(ByteView data);
Bytes Sha256(std::string_view text);
// 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view text);

// HMAC-SHA256 (RFC 2104); any key length. 32 bytes.
Bytes HmacSha256(ByteView key, ByteView message);
Bytes HmacSha256(std::string_view key, std::string_view message);

Bytes Md5(ByteView data);
// 32 upper-case hexadecimal digits.
std::string Md5HexUpper(std::string_view text);

inline constexpr size_t AesGcmKeySize = 32;
inline constexpr size_t AesGcmNonceSize = 12;
inline constexpr size_t AesGcmTagSize = 16;

// AES-256-GCM with a 12-byte nonce and a 128-bit tag. Encrypt answers the
// ciphertext followed by the tag; Decrypt takes that form, verifies the tag over
// the ciphertext and the associated data, and answers the plaintext, or throws
// CryptographicException when the tag does not verify (nothing is released then).
Bytes AesGcmEncrypt(ByteView key, ByteView nonce, ByteView plaintext, ByteView associatedData = {});
Bytes AesGcmDecrypt(ByteView key, ByteView nonce, ByteView cipherWithTag, ByteView associatedData = {});

// Bytes from the system's cryptographic generator. Throws CryptographicException
// if the generator cannot deliver (it never falls back to a weaker source).
Bytes SecureRandomBytes(size_t count);
void FillSecureRandom(std::span<uint8_t> out);

// Readies the cryptographic library now rather than on its first use: its configuration, its
// providers, the AES-256-GCM cipher and what Ed25519 keys in PEM form and their signatures take
// (one throwaway key is made, written, read and used), work a process does once. A process that forks children
// (the host's simulated sessions) calls it first, so each child finds that work done instead of
// doing it again. Answers nothing and changes no result; a failure here is met again, and
// reported, by the first real use.
void PrepareCrypto();

}  // namespace platform
