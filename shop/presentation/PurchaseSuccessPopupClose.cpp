// Closing the purchase-success popup: the items pop out, the popup hides, and what closing
// triggers by coins, scene and card packs: the coin flight to the coin bar, the hand-over of the
// waiting card packs to the card model, the key-collection flight and the home-flow steps resumed.
//
// The finish callback never outlives the close of its showing: it is run, handed to the card
// model (which runs it when its claim chain ends) or discarded on every path, because the popup is
// cached and reused, and a callback kept from one showing would run at an unrelated later one.
// Likewise the double-key display paused by a showing is resumed on every path.
#include <utility>

#include "ui_kit/frames/PresentationHolds.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/engine/Scene.h"
#include "shop/HomeShop.h"
#include "shop/ShopPopup.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessCloseHooks.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/presentation/PurchaseSuccessScreenHooks.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

void RunContinuations(const Registry<std::string, PurchaseSuccessCloseHooks::Continuation>& continuations) {
    continuations.ForEach([](const std::string&, const PurchaseSuccessCloseHooks::Continuation& resume) {
        if (resume) resume();
    });
}

using Screens = PurchaseSuccessScreenHooks;

}  // namespace

// ---- the close sequence ----

void PurchaseSuccessPopup::TryClose() {
    ShowTap(false);
    waitingForTap_ = false;
    if (closeRoutine_.IsRunning() || !gameObject().activeInHierarchy()) return;
    // Asked before the items have all popped in (the mask is hidden until then, so not by a tap):
    // the pop-in stops where it is.
    if (playRoutine_.IsRunning()) StopCoroutine(playRoutine_);
    closeRoutine_ = StartCoroutine(CloseSequence());
}

platform::Routine PurchaseSuccessPopup::CloseSequence() {
    std::vector<platform::Ref<platform::Behaviour>> order;
    if (_useOrderedRows) {
        order = _orderedShownItems;
    } else {
        for (platform::Behaviour* item : LegacyShowOrder()) order.emplace_back(item);
    }
    for (const auto& item : order) {
        if (item) PlayItemHideAnim(item.Get());
        co_await platform::WaitForSeconds{itemOutStagger};
    }
    co_await platform::WaitForSeconds{lastItemWaitDuration};
    // The chain-offer, Black Friday and Christmas-wishlist follow-up steps would be paused here
    // while the rewards land; those steps come with their offers, and no flow can stand at them.
    platform::Ref<PurchaseSuccessPopup> self(this);
    Hide([self] {
        if (self) self->OnClose();
    });
}

// ---- OnClose ----

void PurchaseSuccessPopup::OnClose() {
    for (const auto& item : _customShownItems)
        if (item) item->RestorePopFxParent();
    for (const auto& item : _shownItems)
        if (item) item->RestorePopFxParent();
    for (const auto& item : _customShownItemsBottomRow)
        if (item) item->RestorePopFxParent();
    RestoreOrderedRowsLayout();
    _useOrderedRows = false;
    _useSingleRow = false;

    const std::string scene = platform::SceneManager::GetActiveScene().name;
    const bool inHome = scene == "Home";
    const bool inGameplay = scene == "Gameplay";
    const bool cardPacks = isRewardHasCardPack && IsAlbumSeason();
    CardConfigSO* cards = Cards();
    const bool nothingToClaim = !cards || !Screens::hasCardPackWaitOpen || !Screens::hasCardPackWaitOpen(cards);
    coinsFlownByLastClose_ = 0;
    lastCoinBar_.Reset();

    if (_coin != 0 && !inHome && !inGameplay) {
        // No coin bar to fly to: the showing ends here.
        _actionOnFinishSplash = nullptr;
        ResetDelayedRewardFlags();
    } else if (cardPacks) {
        PresentationHolds::IsPauseUpdateCoinBar = false;
        if (_coin != 0 && inGameplay) {
            // The claim chain starts whether the claim was deferred or not; the finish callback
            // goes with it rather than waiting in the cached popup for a later showing.
            HandFinishCallbackToCards();
            if (cards && Screens::checkClaimReward) Screens::checkClaimReward(cards);
        } else if (nothingToClaim || _deferCardPackClaim) {
            RunFinishCallback();
        } else {
            HandFinishCallbackToCards();
            if (inGameplay) {
                if (cards && Screens::checkClaimReward) Screens::checkClaimReward(cards);
            } else if (Screens::focusHomeTab) {
                Screens::focusHomeTab();
            }
        }
        // The card-pack paths fly no coins, so nothing later resumes the double-key display.
        ResetDelayedRewardFlags();
    } else if (_coin != 0) {
        if (inHome) {
            FlyCoins(Screens::homeCoinBar ? Screens::homeCoinBar() : nullptr, /*inHome=*/true);
        } else {
            // Bought from the shop over the level: the coins land in that shop page's own bar.
            ResourcesBar* target = nullptr;
            if (FrameManager* frames = FrameManager::Instance())
                if (ShopPopup* shop = frames->CheckShowingFrame<ShopPopup>())
                    if (HomeShop* page = shop->CurrentShop()) target = page->LocalCoinBar();
            if (!target && Screens::levelCoinBar) target = Screens::levelCoinBar();
            FlyCoins(target, /*inHome=*/false);
        }
    } else {
        ResetDelayedRewardFlags();
        if (inHome) {
            std::function<void()> finish = std::exchange(_actionOnFinishSplash, nullptr);
            if (!CheckAddKeyCollection(tokenKeyCollectionReward, finish)) {
                if (finish) finish();
                // The chain-offer follow-up step comes with the chain offer.
                RunContinuations(PurchaseSuccessCloseHooks::AfterTap());
            }
        } else {
            // Outside the home screen this path has nothing to finish; the purchase manager hands
            // such callers' action over as the hide callback, which has already run.
            _actionOnFinishSplash = nullptr;
        }
    }

    PresentationHolds::ShouldStartPlayLevelSequence = true;
    _customShownItems.clear();
    _shownItems.clear();
    _customShownItemsBottomRow.clear();
    for (const auto& item : customItemList)
        if (item) item->gameObject().SetActive(false);
    if (firstCustomItem) firstCustomItem->gameObject().SetActive(false);
    isRewardHasCardPack = false;
    _deferCardPackClaim = false;
    // A chest set for this showing never carries over to the next one.
    _isChestReward = false;
    chestPicture_.clear();
    chestScale_ = 1.f;
}

// ---- flights ----

void PurchaseSuccessPopup::FlyCoins(ResourcesBar* bar, bool inHome) {
    coinsFlownByLastClose_ = CoinsFlown;
    lastCoinBar_ = bar;
    platform::Ref<ResourcesBar> target(bar);
    platform::Ref<PurchaseSuccessPopup> self(this);
    auto finish = std::make_shared<std::function<void()>>(std::exchange(_actionOnFinishSplash, nullptr));
    SplashItem::SplashCoin(
        CoinsFlown, SplashItem::SpawnPoint(), bar ? bar->ObjCoin() : nullptr, 0.f,
        [target] {
            if (target) target->ShowVFX();
        },
        [self] {
            if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::earn_coin);
            // The bar counts toward its new total from the first landing coin.
            PresentationHolds::IsPauseUpdateCoinBar = false;
            if (self)
                self->ResetDelayedRewardFlags();
            else
                PresentationHolds::IsPauseUpdateDoubleKeyUi = false;
        },
        [finish, inHome, keys = tokenKeyCollectionReward] {
            // In the home screen the key flight, when one starts, finishes the showing at its end.
            if (inHome && CheckAddKeyCollection(keys, *finish)) return;
            if (auto action = std::move(*finish)) action();
            if (inHome) ResumeAfterFlight();
        });
}

bool PurchaseSuccessPopup::CheckAddKeyCollection(int32_t tokens, std::function<void()>& finish) {
    if (tokens <= 0 || !Screens::giveTokenCollection) return false;
    auto held = std::make_shared<std::function<void()>>(std::move(finish));
    const bool started = Screens::giveTokenCollection([held] {
        if (auto action = std::move(*held)) action();
        ResumeAfterFlight();
    });
    // Not started: the callback stays the caller's to run.
    if (!started) finish = std::move(*held);
    return started;
}

void PurchaseSuccessPopup::ResumeAfterFlight() {
    RunContinuations(PurchaseSuccessCloseHooks::AfterFlight());
    // The chain-offer, Black Friday, Christmas-wishlist and same-price-bigger-prize follow-up
    // steps come with their offers; no flow can be paused at them yet.
}

// ---- callbacks and flags ----

void PurchaseSuccessPopup::RunFinishCallback() {
    if (auto action = std::exchange(_actionOnFinishSplash, nullptr)) action();
}

void PurchaseSuccessPopup::HandFinishCallbackToCards() {
    auto action = std::exchange(_actionOnFinishSplash, nullptr);
    if (!action) return;
    CardConfigSO* cards = Cards();
    if (!cards || !Screens::onClaimComplete) {
        // No card model to wait for: the showing is over now.
        action();
        return;
    }
    Screens::onClaimComplete(cards, std::move(action));
}

void PurchaseSuccessPopup::ResetDelayedRewardFlags() {
    if (!_hasDoubleKeyReward) return;
    _hasDoubleKeyReward = false;
    PresentationHolds::IsPauseUpdateDoubleKeyUi = false;
}
