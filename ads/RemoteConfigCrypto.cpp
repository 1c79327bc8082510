#include "ads/RemoteConfigCrypto.h"

#include <exception>
#include <utility>

#include "platform/crypto/Base64.h"
#include "platform/engine/Exceptions.h"

namespace {

constexpr const char* kNeeds32ByteKey = "requires a 32-byte key (Parameter 'key')";

// The fallback key setting; empty until the deployment sets one.
std::string& FallbackKeySetting() {
    static std::string setting;
    return setting;
}

bool IsLowerHex(std::string_view text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

std::string RemoteConfigCrypto::DecryptPayloadToJson(std::string_view encryptedPayloadBase64Url,
                                                     platform::ByteView key) {
    if (encryptedPayloadBase64Url.empty()) return std::string();
    try {
        ValidateKey(key);
        const platform::Bytes payload = Base64UrlDecode(encryptedPayloadBase64Url);
        if (payload.size() < MinPayloadSize) return std::string();
        const platform::ByteView all(payload);
        const platform::ByteView nonce = all.first(NonceSize);
        const platform::ByteView cipherXor = all.subspan(NonceSize);
        return DecryptAesGcm(UndoObfuscation(cipherXor, key, nonce), key, nonce);
    } catch (const std::exception&) {
        // A bad key, a malformed text and a forged payload all end as "no key": the caller keeps
        // running with the key empty.
        return std::string();
    }
}

platform::Bytes RemoteConfigCrypto::LoadKeyFromBase64Url(std::string_view keyBase64Url) {
    if (keyBase64Url.empty()) throw platform::ArgumentException("Key is null or empty (Parameter 'keyBase64Url')");
    platform::Bytes key = Base64UrlDecode(keyBase64Url);
    if (key.size() != KeySize) throw platform::ArgumentException(kNeeds32ByteKey);
    return key;
}

platform::Bytes RemoteConfigCrypto::LoadFallbackKeyUtf8() {
    const std::string& setting = FallbackKeySetting();
    if (setting.size() != KeySize || !IsLowerHex(setting))
        throw platform::InvalidOperationException("RemoteConfigCrypto: no fallback key is set");
    return platform::Utf8Bytes(setting);
}

void RemoteConfigCrypto::SetFallbackKeySetting(std::string hexKey) {
    FallbackKeySetting() = std::move(hexKey);
}

void RemoteConfigCrypto::ValidateKey(platform::ByteView key) {
    if (key.size() != KeySize) throw platform::ArgumentException(kNeeds32ByteKey);
}

platform::Bytes RemoteConfigCrypto::Base64UrlDecode(std::string_view input) {
    if (input.empty()) return {};
    // The platform decoder takes both alphabets and supplies the missing "=" itself.
    return platform::Base64UrlDecode(input);
}

platform::Bytes RemoteConfigCrypto::UndoObfuscation(platform::ByteView cipherXor, platform::ByteView key,
                                                    platform::ByteView nonce) {
    ValidateKey(key);
    if (nonce.empty()) throw platform::ArgumentException("a nonce is required (Parameter 'nonce')");
    const platform::Bytes rotated = RotateKeyLeft(key, nonce[0] & 31);
    platform::Bytes out(cipherXor.size());
    for (size_t i = 0; i < cipherXor.size(); ++i) out[i] = cipherXor[i] ^ rotated[i & 31];
    return out;
}

platform::Bytes RemoteConfigCrypto::RotateKeyLeft(platform::ByteView key, int shift) {
    const size_t n = key.size();
    if (n == 0) return {};
    // A negative shift rotates right; the modulo keeps every index inside the key.
    const long long m = static_cast<long long>(n);
    const size_t start = static_cast<size_t>(((static_cast<long long>(shift) % m) + m) % m);
    platform::Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = key[(start + i) % n];
    return out;
}

std::string RemoteConfigCrypto::DecryptAesGcm(platform::ByteView cipherWithTag, platform::ByteView key,
                                              platform::ByteView nonce) {
    // The platform's AES-GCM verifies the tag in constant time and releases nothing on a mismatch.
    return platform::BytesToString(platform::AesGcmDecrypt(key, nonce, cipherWithTag));
}
