#include "events/cards/CardPurchaseSuccessHooks.h"

#include <functional>
#include <string>
#include <utility>

#include "events/cards/CardConfig.h"
#include "player_data/record/CardPackType.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"

void InstallCardPurchaseSuccessHooks() {
    using Screens = PurchaseSuccessScreenHooks;
    Screens::cards = [] { return CardConfig::Config(); };
    Screens::hasCardPackWaitOpen = [](CardConfigSO* cards) {
        CardPackType waiting = CardPackType::None;
        return cards->HasCardPackWaitOpen(waiting);
    };
    Screens::checkClaimReward = [](CardConfigSO* cards) { cards->CheckClaimReward(); };
    Screens::onClaimComplete = [](CardConfigSO* cards, std::function<void()> action) {
        cards->ActionCompleteClaim.Add(platform::Delegate<>(std::move(action)));
    };
    Screens::cardPackSprite = [](CardConfigSO* cards, Reward::Type type, std::string& sprite) {
        return cards->TryGetActiveCardPackIcon(type, sprite) ||
               cards->cardCollectionAlbum.TryGetSpriteReward(type, sprite);
    };
}

void UninstallCardPurchaseSuccessHooks() {
    using Screens = PurchaseSuccessScreenHooks;
    Screens::cards = nullptr;
    Screens::hasCardPackWaitOpen = nullptr;
    Screens::checkClaimReward = nullptr;
    Screens::onClaimComplete = nullptr;
    Screens::cardPackSprite = nullptr;
}
