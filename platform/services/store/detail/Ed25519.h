#pragma once
// Ed25519 keys, signatures and PEM texts for the store's receipts (OpenSSL EVP). Not for game
// code: the game only ever checks receipts, through ReceiptVerifier.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

class Ed25519Key {
  public:
    ~Ed25519Key();
    Ed25519Key(Ed25519Key&&) noexcept;
    Ed25519Key& operator=(Ed25519Key&&) noexcept;

    // A fresh key pair; nullopt (with *error) when the crypto library fails.
    static std::optional<Ed25519Key> Generate(std::string* error);
    // The private key from its PEM text; nullopt when the text is no Ed25519 private key.
    static std::optional<Ed25519Key> FromPrivatePem(std::string_view pem, std::string* error);

    std::string PrivatePem() const;
    std::string PublicPem() const;
    // The 64-byte signature of the message; empty when signing failed.
    std::string Sign(std::string_view message) const;

  private:
    struct Handle;
    explicit Ed25519Key(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

// Whether the signature is the key's over the message. Problems with the key text answer false
// with *error set; a signature that does not match answers false with *error empty.
bool VerifyEd25519(std::string_view publicPem, std::string_view message, std::string_view signature,
                   std::string* error);

}  // namespace platform::detail
