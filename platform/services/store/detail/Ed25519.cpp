/*
 * Wraps OpenSSL's EVP calls for Ed25519 so that callers handle only PEM texts, byte strings and an
 * opaque key object. Ed25519Key makes or loads a private key, exports it and signs with it, while
 * VerifyEd25519 needs only the public PEM and keeps the last good key of each thread. Every
 * OpenSSL object sits in a unique_ptr with its own deleter, and the failing paths empty OpenSSL's
 * error queue before control returns to the caller.
 */
#include "platform/services/store/detail/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>
#include <memory>
#include <string>

namespace platform::detail {

namespace {

struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using BioPtr = std::unique_ptr<BIO, BioFree>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// OpenSSL keeps failures in a thread-wide queue; a refused key or signature must not leave them
// behind for the next, unrelated caller (the TLS layer of the net code reads the same queue).
void ClearErrors() {
    ERR_clear_error();
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// The BIO reads the caller's memory in place without copying it, so the text must outlive the BIO.
BioPtr ReadBio(std::string_view text) {
    // OpenSSL takes the length as an int. A larger size could turn negative in the cast, and a
    // negative length makes OpenSSL search for a terminating zero that a string_view need not
    // have.
    if (text.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    return BioPtr(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// The data pointer belongs to the BIO, so the bytes are copied out before the caller's BioPtr
// frees it.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 && data ? std::string(data, static_cast<size_t>(size)) : std::string();
}

}  // namespace

// Defined here rather than in the header, which keeps OpenSSL types away from everything that
// includes it.
struct Ed25519Key::Handle {
    KeyPtr key;
};

Ed25519Key::Ed25519Key(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// The destructor and moves are defaulted at this point because unique_ptr needs the complete
// Handle to delete it; defaulted in the header they would not compile.
Ed25519Key::~Ed25519Key() = default;
Ed25519Key::Ed25519Key(Ed25519Key&&) noexcept = default;
Ed25519Key& Ed25519Key::operator=(Ed25519Key&&) noexcept = default;

std::optional<Ed25519Key> Ed25519Key::Generate(std::string* error) {
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr));
    EVP_PKEY* raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) {
        ClearErrors();
        SetError(error, "the crypto library could not make an Ed25519 key");
        return std::nullopt;
    }
    auto handle = std::make_unique<Handle>();
    // Keygen hands over a raw pointer that the caller owns; from here the handle frees it.
    handle->key.reset(raw);
    return Ed25519Key(std::move(handle));
}

std::optional<Ed25519Key> Ed25519Key::FromPrivatePem(std::string_view pem, std::string* error) {
    BioPtr bio = ReadBio(pem);
    KeyPtr key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ClearErrors();
    // The PEM reader accepts other key kinds too, such as RSA, so a successful read is not enough
    // and the key type is checked as well.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        SetError(error, "not an Ed25519 private key in PEM form");
        return std::nullopt;
    }
    auto handle = std::make_unique<Handle>();
    handle->key = std::move(key);
    return Ed25519Key(std::move(handle));
}

std::string Ed25519Key::PrivatePem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The null cipher and passphrase arguments mean the private key is written unencrypted.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), handle_->key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        ClearErrors();
        return {};
    }
    return BioText(bio.get());
}

std::string Ed25519Key::PublicPem() const {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), handle_->key.get()) != 1) {
        ClearErrors();
        return {};
    }
    return BioText(bio.get());
}

std::string Ed25519Key::Sign(std::string_view message) const {
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // The buffer must be full size before the call: size goes in as the room available and comes
    // back as the bytes written.
    std::string signature(64, '\0');
    size_t size = signature.size();
    // Ed25519 hashes internally: no digest is named.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, handle_->key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1) {
        ClearErrors();
        return {};
    }
    signature.resize(size);
    return signature;
}

namespace {

// The public key a PEM text names, read once per thread: receipts are checked against the same
// store key again and again, and reading the text is most of a check's cost. Only a key that
// read as an Ed25519 key is kept; any other text is read (and refused) each time.
EVP_PKEY* PublicKeyOf(std::string_view publicPem) {
    // Kept per thread, so no lock is needed and no thread can replace a key that another one is
    // using.
    thread_local std::string keptPem;
    thread_local KeyPtr kept;
    // The returned pointer stays owned by kept: callers must not free it, and it lasts until this
    // thread reads a different good key. A refused text leaves the kept key in place.
    if (kept && keptPem == publicPem) return kept.get();
    BioPtr bio = ReadBio(publicPem);
    KeyPtr key(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) return nullptr;
    keptPem.assign(publicPem);
    kept = std::move(key);
    return kept.get();
}

}  // namespace

bool VerifyEd25519(std::string_view publicPem, std::string_view message, std::string_view signature,
                   std::string* error) {
    // Cleared first so that a reason left from an earlier call cannot make a plain mismatch look
    // like a key problem.
    if (error) error->clear();
    EVP_PKEY* key = PublicKeyOf(publicPem);
    if (!key) {
        ClearErrors();
        SetError(error, "the store's public key is not an Ed25519 key in PEM form");
        return false;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // EVP_DigestVerify gives 1 for a match, 0 for a mismatch and may give a negative number on
    // other errors, so the result is compared with 1 and not merely tested for nonzero.
    const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key) == 1 &&
                    EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                                     signature.size(), reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size()) == 1;
    ClearErrors();
    return ok;
}

}  // namespace platform::detail
