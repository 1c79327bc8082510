// The player record's purchase side: the summed price of coin-shower purchases and the ledger of
// handled store transactions.
#include <algorithm>
#include <cmath>
#include <string>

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

bool GameData::IsIapTransactionProcessed(const std::string& transactionId) const {
    if (transactionId.empty()) return false;
    return std::find(processedIapTransactions.begin(), processedIapTransactions.end(), transactionId) !=
           processedIapTransactions.end();
}

void GameData::RecordIapTransaction(const std::string& transactionId) {
    if (transactionId.empty() || IsIapTransactionProcessed(transactionId)) return;
    processedIapTransactions.push_back(transactionId);
    if (processedIapTransactions.size() > MaxProcessedIapTransactions)
        processedIapTransactions.erase(
            processedIapTransactions.begin(),
            processedIapTransactions.begin() +
                static_cast<std::ptrdiff_t>(processedIapTransactions.size() - MaxProcessedIapTransactions));
    Save(true);
}
