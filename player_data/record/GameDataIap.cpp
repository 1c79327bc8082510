// The player record's purchase side: the summed price of coin-shower purchases and the ledger of
// handled store transactions.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

void GameData::AddOocIapPurchaseAmount(float amount) {
    // A broken price must not poison the lifetime total the offers read.
    if (!std::isfinite(amount) || amount < 0.f) {
        platform::Debug::LogError("[GameData] AddOocIapPurchaseAmount: refused amount " +
                                  std::to_string(amount));
        return;
    }
    totalOocIapPurchaseAmount += amount;
    Save(true);
}

namespace {

// A ledger entry is "<transaction id> <product id>"; entries saved before the product was kept
// are the bare transaction id, and stay valid. Product ids never hold a space.
constexpr char kProductSeparator = ' ';

// The product of the entry when it is the entry of this transaction: "" for a bare id, nullopt
// when the entry is another transaction's.
std::optional<std::string_view> EntryProduct(std::string_view entry, std::string_view transactionId) {
    if (entry == transactionId) return std::string_view();
    if (entry.size() <= transactionId.size() + 1 || !entry.starts_with(transactionId) ||
        entry[transactionId.size()] != kProductSeparator)
        return std::nullopt;
    const std::string_view product = entry.substr(transactionId.size() + 1);
    if (product.find(kProductSeparator) != std::string_view::npos) return std::nullopt;
    return product;
}

}  // namespace

bool GameData::IsIapTransactionProcessed(const std::string& transactionId) const {
    return IapTransactionProduct(transactionId).has_value();
}

std::optional<std::string> GameData::IapTransactionProduct(const std::string& transactionId) const {
    if (transactionId.empty()) return std::nullopt;
    for (const std::string& entry : processedIapTransactions)
        if (const auto product = EntryProduct(entry, transactionId)) return std::string(*product);
    return std::nullopt;
}

void GameData::RecordIapTransaction(const std::string& transactionId, const std::string& productId) {
    if (transactionId.empty() || IsIapTransactionProcessed(transactionId)) return;
    if (productId.find(kProductSeparator) != std::string::npos) {
        platform::Debug::LogError("[GameData] RecordIapTransaction: the product id \"" + productId + "\" of " +
                                  transactionId + " holds a space; the transaction is kept without it");
        processedIapTransactions.push_back(transactionId);
    } else {
        processedIapTransactions.push_back(productId.empty() ? transactionId
                                                             : transactionId + kProductSeparator + productId);
    }
    if (processedIapTransactions.size() > MaxProcessedIapTransactions)
        processedIapTransactions.erase(
            processedIapTransactions.begin(),
            processedIapTransactions.begin() +
                static_cast<std::ptrdiff_t>(processedIapTransactions.size() - MaxProcessedIapTransactions));
    Save(true);
}
