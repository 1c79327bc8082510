/*
 * Turns receipt text from outside into a VerifiedReceipt, or into a refusal with a reason. The
 * text is limited in size, parsed, and reduced to four strings and a signature; the four strings
 * are then serialised afresh, and the signature is checked over that rebuilt text rather than the
 * received one. The overload for a StoreProduct runs this check first and compares ids afterwards,
 * so it only compares values the signature covers.
 */
#include "platform/services/store/ReceiptVerifier.h"

#include "platform/crypto/Base64.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"
#include "platform/services/store/detail/Ed25519.h"

namespace platform {

namespace {

// Counted in raw bytes after base64 decoding; 64 bytes take 88 characters in the receipt text.
constexpr size_t kSignatureSize = 64;

std::optional<VerifiedReceipt> Refuse(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return std::nullopt;
}

}  // namespace

// Signer and checker must build identical bytes, so member order and compact form belong to the
// receipt format: reordering or adding a member here makes receipts signed earlier stop matching.
std::string ReceiptVerifier::CanonicalPayload(const VerifiedReceipt& receipt) {
    OrderedJson payload = OrderedJson::object();
    payload["store"] = receipt.store;
    payload["productId"] = receipt.productId;
    payload["transactionId"] = receipt.transactionId;
    payload["purchaseTime"] = receipt.purchaseTime;
    return CompactText(payload);
}

std::optional<VerifiedReceipt> ReceiptVerifier::Verify(std::string_view receiptText, std::string_view publicKeyPem,
                                                       std::string* error) {
    if (receiptText.empty()) return Refuse(error, "no receipt");
    if (receiptText.size() > kMaxReceiptSize) return Refuse(error, "receipt too long");
    // The parser's own message quotes the text around the fault, so it is not passed on.
    const auto document = TryParseOrderedJson(receiptText);
    if (!document || !document->is_object()) return Refuse(error, "receipt is not a JSON object");

    VerifiedReceipt receipt;
    const std::pair<const char*, std::string*> fields[] = {{"store", &receipt.store},
                                                           {"productId", &receipt.productId},
                                                           {"transactionId", &receipt.transactionId},
                                                           {"purchaseTime", &receipt.purchaseTime}};
    for (const auto& [name, target] : fields) {
        auto value = TryGetString(*document, name);
        // An empty string is refused like a missing member. The reason carries the member's name
        // from the table above, never the value that was received.
        if (!value || value->empty()) return Refuse(error, std::string("receipt has no \"") + name + "\" text");
        *target = std::move(*value);
    }
    const auto signatureText = TryGetString(*document, "signature");
    if (!signatureText) return Refuse(error, "receipt has no \"signature\" text");
    std::string signature;
    try {
        signature = BytesToString(Base64Decode(*signatureText));
    } catch (const FormatException&) {
        return Refuse(error, "receipt signature is not base64");
    }
    if (signature.size() != kSignatureSize) return Refuse(error, "receipt signature has the wrong length");

    std::string keyError;
    // An empty keyError means the key was readable and the signature did not match; a filled one
    // reports a problem with the key text itself.
    if (!detail::VerifyEd25519(publicKeyPem, CanonicalPayload(receipt), signature, &keyError))
        return Refuse(error, keyError.empty() ? "receipt signature does not match" : keyError);
    return receipt;
}

std::optional<VerifiedReceipt> ReceiptVerifier::Verify(const StoreProduct& product, std::string_view publicKeyPem,
                                                       std::string* error) {
    if (!product.hasReceipt || product.receipt.empty()) return Refuse(error, "no receipt");
    auto receipt = Verify(product.receipt, publicKeyPem, error);
    if (!receipt) return std::nullopt;
    // A genuine receipt of another purchase must not unlock this one.
    if (receipt->productId != product.Id()) return Refuse(error, "receipt is for another product");
    if (receipt->transactionId != product.transactionId) return Refuse(error, "receipt is for another transaction");
    return receipt;
}

}  // namespace platform
