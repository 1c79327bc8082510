/*
 * Wraps OpenSSL for hashing, HMAC, AES-256-GCM and random bytes, and converts between text, bytes
 * and hex. Inputs are borrowed views and results are newly allocated buffers. Wrong key or nonce
 * sizes and oversized AES inputs raise ArgumentException, while failures inside OpenSSL raise
 * CryptographicException. A separate warm-up runs the slow first-use lookups early and reports
 * nothing if they fail.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace platform {
namespace {

// Ties the context to a unique_ptr so that it is freed on every way out, including the throws in
// the AES functions.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

Bytes Digest(const EVP_MD* type, ByteView data) {
    // The buffer is sized from the digest type before the call, because EVP_Digest writes through
    // a bare pointer and cannot check the room.
    Bytes out(static_cast<size_t>(EVP_MD_get_size(type)));
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, type, nullptr) != 1) {
        throw CryptographicException(std::string("digest ") + EVP_MD_get0_name(type) + " failed");
    }
    out.resize(length);
    return out;
}

// OpenSSL's update calls take an int length, so a larger size_t has to be refused before the cast
// could turn it into a wrong or negative count.
int CheckedLength(size_t size, const char* what) {
    if (size > static_cast<size_t>(INT_MAX)) {
        throw ArgumentException(std::string("AES-GCM: ") + what + " is too long");
    }
    return static_cast<int>(size);
}

// Must run before the key and nonce reach OpenSSL: the init calls receive only pointers and read a
// fixed number of bytes, so a shorter buffer would be read past its end.
void CheckKeyAndNonce(ByteView key, ByteView nonce) {
    if (key.size() != AesGcmKeySize) {
        throw ArgumentException("AES-256-GCM needs a 32-byte key, got " + std::to_string(key.size()) +
                                " bytes");
    }
    if (nonce.size() != AesGcmNonceSize) {
        throw ArgumentException("AES-GCM needs a 12-byte nonce, got " + std::to_string(nonce.size()) +
                                " bytes");
    }
}

// The cipher fetched from its provider once for the process: a cipher named by its legacy handle
// (EVP_aes_256_gcm) is looked up again in the provider tables at every initialisation. The
// fetched object is kept for the life of the process; the same implementation, so the same bytes.
const EVP_CIPHER* Aes256Gcm() {
    // A failed fetch is remembered too: the static then stays null and each call returns the
    // built-in handle instead.
    static EVP_CIPHER* const fetched = EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr);
    return fetched != nullptr ? fetched : EVP_aes_256_gcm();
}

CipherContext NewContext() {
    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) throw CryptographicException("AES-GCM: out of memory");
    return context;
}

}  // namespace

// Copies the bytes as they stand; nothing checks that they form valid UTF-8.
Bytes Utf8Bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string BytesToString(ByteView bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The view borrows the text's memory, so the text must outlive it.
ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string HexString(ByteView bytes, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        // High half first: the byte 0xAF becomes "af", or "AF" in upper case.
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0F]);
    }
    return out;
}

Bytes Sha256(ByteView data) {
    return Digest(EVP_sha256(), data);
}
Bytes Sha256(std::string_view text) {
    return Sha256(AsBytes(text));
}
std::string Sha256Hex(std::string_view text) {
    return HexString(Sha256(text));
}

Bytes HmacSha256(ByteView key, ByteView message) {
    // Starts at the largest size any digest can need and is cut to the length HMAC reports, 32
    // bytes for SHA-256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned int length = 0;
    // A null key pointer means "no key" to OpenSSL even with length 0; give it a valid one.
    static const uint8_t kEmpty = 0;
    const void* keyData = key.empty() ? &kEmpty : key.data();
    // The size test stands first so that the cast to int in the HMAC call never sees a key length
    // it cannot hold.
    if (key.size() > static_cast<size_t>(INT_MAX) ||
        !HMAC(EVP_sha256(), keyData, static_cast<int>(key.size()), message.data(), message.size(), out.data(),
              &length)) {
        throw CryptographicException("HMAC-SHA256 failed");
    }
    out.resize(length);
    return out;
}

Bytes HmacSha256(std::string_view key, std::string_view message) {
    return HmacSha256(AsBytes(key), AsBytes(message));
}

Bytes Md5(ByteView data) {
    return Digest(EVP_md5(), data);
}
std::string Md5HexUpper(std::string_view text) {
    return HexString(Md5(AsBytes(text)), true);
}

// Returns the ciphertext with the tag appended, the layout AesGcmDecrypt expects: 5 bytes of
// plaintext give 21 bytes. The nonce is not part of the result, so the caller has to keep it for
// decryption. GCM loses its protection if a nonce is used twice with the same key.
Bytes AesGcmEncrypt(ByteView key, ByteView nonce, ByteView plaintext, ByteView associatedData) {
    CheckKeyAndNonce(key, nonce);
    const int plainLength = CheckedLength(plaintext.size(), "plaintext");
    const int aadLength = CheckedLength(associatedData.size(), "associated data");
    auto context = NewContext();
    EVP_CIPHER_CTX* c = context.get();
    Bytes out(plaintext.size() + AesGcmTagSize);
    int length = 0;
    int total = 0;
    // The order matters: the cipher is set first, then the nonce length, which needs a cipher to
    // apply to, and the key and nonce last, once the length is known. Each later step runs only
    // while ok holds, so one check at the end covers them all.
    bool ok =
        EVP_EncryptInit_ex(c, Aes256Gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(AesGcmNonceSize), nullptr) == 1 &&
        EVP_EncryptInit_ex(c, nullptr, nullptr, key.data(), nonce.data()) == 1;
    // A null output pointer marks the input as associated data: it enters the tag but yields no
    // ciphertext, so total stays 0.
    if (ok && aadLength > 0)
        ok = EVP_EncryptUpdate(c, nullptr, &length, associatedData.data(), aadLength) == 1;
    if (ok && plainLength > 0) {
        ok = EVP_EncryptUpdate(c, out.data(), &length, plaintext.data(), plainLength) == 1;
        total = length;
    }
    if (ok) {
        // Finishes the tag computation, so it has to come before the tag is read.
        ok = EVP_EncryptFinal_ex(c, out.data() + total, &length) == 1;
        total += length;
    }
    if (ok) {
        ok = EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_GET_TAG, static_cast<int>(AesGcmTagSize),
                                 out.data() + total) == 1;
    }
    if (!ok) throw CryptographicException("AES-GCM encryption failed");
    out.resize(static_cast<size_t>(total) + AesGcmTagSize);
    return out;
}

// Reverses AesGcmEncrypt and needs the same key, nonce and associated data. Plaintext is returned
// only after the tag has been verified; otherwise the buffer is wiped and an exception is thrown.
Bytes AesGcmDecrypt(ByteView key, ByteView nonce, ByteView cipherWithTag, ByteView associatedData) {
    CheckKeyAndNonce(key, nonce);
    // Also keeps the subtraction below from wrapping around. Data of exactly the tag's size passes
    // and stands for an empty plaintext.
    if (cipherWithTag.size() < AesGcmTagSize) {
        throw CryptographicException("AES-GCM: the data is shorter than its 16-byte tag");
    }
    const ByteView cipher = cipherWithTag.first(cipherWithTag.size() - AesGcmTagSize);
    const ByteView tag = cipherWithTag.last(AesGcmTagSize);
    const int cipherLength = CheckedLength(cipher.size(), "ciphertext");
    const int aadLength = CheckedLength(associatedData.size(), "associated data");
    auto context = NewContext();
    EVP_CIPHER_CTX* c = context.get();
    // The room beyond the ciphertext keeps the buffer non-empty even when there is nothing to
    // decrypt; the final resize removes it.
    Bytes out(cipher.size() + AesGcmTagSize);
    int length = 0;
    int total = 0;
    bool ok =
        EVP_DecryptInit_ex(c, Aes256Gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(AesGcmNonceSize), nullptr) == 1 &&
        EVP_DecryptInit_ex(c, nullptr, nullptr, key.data(), nonce.data()) == 1;
    if (ok && aadLength > 0)
        ok = EVP_DecryptUpdate(c, nullptr, &length, associatedData.data(), aadLength) == 1;
    if (ok && cipherLength > 0) {
        // The bytes written here are not yet verified; only the final call below decides whether
        // they may be used.
        ok = EVP_DecryptUpdate(c, out.data(), &length, cipher.data(), cipherLength) == 1;
        total = length;
    }
    if (ok) {
        // OpenSSL only reads the expected tag; the cast is its interface, not a write.
        ok = EVP_CIPHER_CTX_ctrl(c, EVP_CTRL_GCM_SET_TAG, static_cast<int>(AesGcmTagSize),
                                 const_cast<uint8_t*>(tag.data())) == 1;
    }
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        throw CryptographicException("AES-GCM decryption failed");
    }
    // The tag comparison happens here, so the expected tag must already be set. A different key,
    // nonce or associated data and altered ciphertext all end in this same error.
    if (EVP_DecryptFinal_ex(c, out.data() + total, &length) != 1) {
        // Unauthenticated plaintext must not leave this function.
        OPENSSL_cleanse(out.data(), out.size());
        throw CryptographicException("AES-GCM: the authentication tag does not match");
    }
    out.resize(static_cast<size_t>(total + length));
    return out;
}

// RAND_bytes takes an int count, so large requests go in pieces of at most 1 MiB: 2.5 MiB takes
// three calls. An empty span makes no call. If a later piece fails, the earlier ones stay filled
// in.
void FillSecureRandom(std::span<uint8_t> out) {
    size_t done = 0;
    while (done < out.size()) {
        const int chunk = static_cast<int>(std::min<size_t>(out.size() - done, 1 << 20));
        if (RAND_bytes(out.data() + done, chunk) != 1) {
            throw CryptographicException("the secure random generator failed");
        }
        done += static_cast<size_t>(chunk);
    }
}

namespace {

// One round of what a store's receipts take: an Ed25519 key written and read back as PEM, and a
// signature made and checked. The library finds and keeps its PEM readers and writers and its
// signature methods on first use, a search that was most of a receipt's cost in a new process.
void PrepareReceiptKeys() {
    struct BioFree {
        void operator()(BIO* bio) const { BIO_free(bio); }
    };
    struct KeyFree {
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    struct PkeyContextFree {
        void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
    };
    struct MdContextFree {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    using Bio = std::unique_ptr<BIO, BioFree>;
    using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
    std::unique_ptr<EVP_PKEY_CTX, PkeyContextFree> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    // Keygen hands over a raw pointer, which the unique_ptr below takes over as soon as the call
    // has succeeded.
    EVP_PKEY* made = nullptr;
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1 || EVP_PKEY_keygen(context.get(), &made) != 1) return;
    const Key key(made);
    const Bio privateText(BIO_new(BIO_s_mem()));
    const Bio publicText(BIO_new(BIO_s_mem()));
    if (!privateText || !publicText ||
        PEM_write_bio_PrivateKey(privateText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
        PEM_write_bio_PUBKEY(publicText.get(), key.get()) != 1)
        return;
    // Reads back what was just written, since a memory BIO returns its own contents. This makes
    // the PEM readers load as well as the writers.
    const Key readPrivate(PEM_read_bio_PrivateKey(privateText.get(), nullptr, nullptr, nullptr));
    const Key readPublic(PEM_read_bio_PUBKEY(publicText.get(), nullptr, nullptr, nullptr));
    if (!readPrivate || !readPublic) return;
    const unsigned char message[] = {'r', 'e', 'c', 'e', 'i', 'p', 't'};
    unsigned char signature[64];
    // Goes in as the capacity of the buffer and comes out as the signature length; an Ed25519
    // signature is 64 bytes.
    size_t size = sizeof signature;
    std::unique_ptr<EVP_MD_CTX, MdContextFree> sign(EVP_MD_CTX_new()), verify(EVP_MD_CTX_new());
    // Ed25519 hashes internally, so the digest argument must be null and the message is signed in
    // one call rather than in updates.
    if (!sign || EVP_DigestSignInit(sign.get(), nullptr, nullptr, nullptr, readPrivate.get()) != 1 ||
        EVP_DigestSign(sign.get(), signature, &size, message, sizeof message) != 1)
        return;
    // The verdict is discarded because only the first use of the verifier matters here.
    if (verify && EVP_DigestVerifyInit(verify.get(), nullptr, nullptr, nullptr, readPublic.get()) == 1)
        (void)EVP_DigestVerify(verify.get(), signature, size, message, sizeof message);
}

}  // namespace

// Optional: the other functions work without it, and the first real use then pays for the lookups.
// The clearing at the end empties the calling thread's whole OpenSSL error queue, including
// entries left from before this call.
void PrepareCrypto() {
    (void)Aes256Gcm();
    PrepareReceiptKeys();
    // Whatever failed above is met again, and reported, by the first real use.
    ERR_clear_error();
}

Bytes SecureRandomBytes(size_t count) {
    Bytes out(count);
    FillSecureRandom(out);
    return out;
}

}  // namespace platform
