#include "events/cards/CardPurchaseSuccessHooks.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"
#include "player_data/record/CardPackType.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"
#include "ui_kit/kit/UiTemplate.h"

void InstallCardPurchaseSuccessHooks() {
    using Screens = PurchaseSuccessScreenHooks;
    Screens::cards = [] { return CardConfig::Config(); };
    Screens::hasCardPackWaitOpen = [](CardConfigSO* cards) {
        CardPackType waiting = CardPackType::None;
        return cards->HasCardPackWaitOpen(waiting);
    };
    Screens::checkClaimReward = [](CardConfigSO* cards) { cards->CheckClaimReward(); };
    Screens::onClaimComplete = [](CardConfigSO* cards, std::function<void()> action) {
        // Runs once: a chain that ends out of season (or after a legacy player's silent opening)
        // leaves its continuations registered, and the showing's end must not run again at the
        // next chain's end.
        auto once = std::make_shared<std::function<void()>>(std::move(action));
        cards->ActionCompleteClaim.Add(platform::Delegate<>([once] {
            if (auto run = std::exchange(*once, nullptr)) run();
        }));
    };
    Screens::cardPackSprite = [](CardConfigSO* cards, Reward::Type type, std::string& sprite) {
        return cards->TryGetActiveCardPackIcon(type, sprite) ||
               cards->cardCollectionAlbum.TryGetSpriteReward(type, sprite);
    };
    Screens::decorateCardPackItem = [](platform::GameObject& visual) {
        auto* more = UiTemplate::Child(visual, "MoreCardPack")->AddComponent<MoreCardPackPurchaseSuccessIcon>();
        // The item's picture box keeps its size: the More artwork is drawn into it.
        more->setNativeSize = false;
    };
}

void UninstallCardPurchaseSuccessHooks() {
    using Screens = PurchaseSuccessScreenHooks;
    Screens::cards = nullptr;
    Screens::hasCardPackWaitOpen = nullptr;
    Screens::checkClaimReward = nullptr;
    Screens::onClaimComplete = nullptr;
    Screens::cardPackSprite = nullptr;
    Screens::decorateCardPackItem = nullptr;
}
