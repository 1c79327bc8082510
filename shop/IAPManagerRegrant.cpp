// A purchase granted on this device that a restored cloud copy lacked: the catalogue's grant of
// the product is made again on the restored record, with the transaction, in one commit.
#include <exception>
#include <map>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "player_data/record/GameData.h"
#include "shop/IAPManager.h"
#include "shop/IAPRewardCatalogService.h"

namespace {

// A type the product does not grant is absent from the map and counts as 0: with only Coins = 500
// in it, Coins gives 500 and CAGold gives 0.
int32_t AmountOf(const std::map<Reward::Type, int32_t>& amounts, Reward::Type type) {
    const auto it = amounts.find(type);
    return it == amounts.end() ? 0 : it->second;
}

}  // namespace

// The transaction is not looked up here before the grant, so the caller must already know that the
// record lacks it.
bool IAPManager::GrantAgainFromCatalogue(const std::string& productId, const std::string& transactionId) {
    GameData* record = GameData::Instance();
    IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
    PurchaseContext context;
    // The order matters: the lookup runs only once both pointers are known to be set, and it fills
    // context.entry, which the grant below reads.
    if (!record || !catalogue || !catalogue->TryGetByProductId(productId, context.entry)) {
        platform::Debug::LogError(std::string(LogTag) + "Cannot grant " + productId + " (transaction " +
                                  transactionId + ") again: " +
                                  (!record ? "no player record" : !catalogue ? "no catalogue" : "unknown product"));
        return false;
    }
    const std::map<Reward::Type, int32_t> amounts = catalogue->GetAllRewardAmounts(context.entry);
    using T = Reward::Type;
    // GrantCatalogueRewards reads its amounts from the context, so they are copied over first;
    // heartBonus is not set and stays 0.
    context.coin = AmountOf(amounts, T::Coins);
    context.infiHeart = AmountOf(amounts, T::HeartTime);
    context.hole = AmountOf(amounts, T::AddSlot);
    context.clean = AmountOf(amounts, T::Clean);
    context.basket = AmountOf(amounts, T::MagicBox);
    context.caSilver = AmountOf(amounts, T::CASilver);
    context.caAmethyst = AmountOf(amounts, T::CAAmethyst);
    context.caRainbow = AmountOf(amounts, T::CARainbow);
    context.caBronze = AmountOf(amounts, T::CABronze);
    context.caEmerald = AmountOf(amounts, T::CAEmerald);
    context.caRuby = AmountOf(amounts, T::CARuby);
    context.caGold = AmountOf(amounts, T::CAGold);
    context.noAdMinutes = AmountOf(amounts, T::NoAdTime);
    context.rvTicket = AmountOf(amounts, T::RvTicket);
    try {
        // The rewards and the transaction's entry share this mutation so that neither is committed
        // without the other.
        record->CommitRewardMutation([&] {
            // This acts on the record alone; the manager's own RemoveAds, which also hides the
            // banner, is not called.
            if (context.entry.removeAds) record->RemoveAds();
            GrantCatalogueRewards(context);
            record->RecordIapTransaction(transactionId, productId);
        });
    } catch (...) {
        // An exception of any type from the grant or the commit ends here, so the caller sees
        // false instead of a throw.
        platform::Debug::LogError(std::string(LogTag) + "Granting " + productId + " (transaction " + transactionId +
                                  ") again failed: " + platform::ExceptionMessage(std::current_exception()));
        return false;
    }
    return true;
}
