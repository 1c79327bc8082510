#pragma once
// Checks a store receipt before anything is granted for it. A receipt is a JSON object
//
//   {"store":"EmbeddedStore","productId":"...","transactionId":"...",
//    "purchaseTime":"2026-12-27T22:00:00.0000000Z","signature":"<base64>"}
//
// whose signature is Ed25519 over the canonical payload: the compact JSON of the first four
// members in exactly that order (what CanonicalPayload gives). The public key is the store's
// (IStoreService::ReceiptPublicKey, PEM).
//
// A refused receipt answers nullopt with the reason in *error. The reason never quotes the
// receipt, so callers may log it as it stands; they should name the product and transaction,
// never the receipt text.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/store/StoreService.h"

namespace platform {

struct VerifiedReceipt {
    std::string store;
    std::string productId;
    std::string transactionId;
    std::string purchaseTime;  // "o" text, UTC
};

class ReceiptVerifier {
  public:
    // Receipts longer than this are refused unread.
    static constexpr size_t kMaxReceiptSize = 16 * 1024;

    // The signature of the receipt text checked against the key.
    static std::optional<VerifiedReceipt> Verify(std::string_view receiptText, std::string_view publicKeyPem,
                                                 std::string* error = nullptr);
    // The product's receipt checked as above, and its product id and transaction id are the
    // product's own (a valid receipt of another purchase is refused too).
    static std::optional<VerifiedReceipt> Verify(const StoreProduct& product, std::string_view publicKeyPem,
                                                 std::string* error = nullptr);

    // The bytes the signature covers.
    static std::string CanonicalPayload(const VerifiedReceipt& receipt);
};

}  // namespace platform
