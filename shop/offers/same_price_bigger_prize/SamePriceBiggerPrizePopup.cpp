/*
 * Builds and runs the popup with three packs sold in a fixed order. The bought count in the Black
 * Friday payload is the shared state: it decides each pack's lock state and which show events are
 * sent, and a completed purchase raises and saves it. The template wires the buttons before the
 * popup is used, showing sets the analytics placement before the events go out, and the popup
 * leaves either through a purchase, which pauses the home flow, or through the close button, which
 * resumes it.
 */
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizePopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/ui/Text.h"
#include "shop/BlackFridayService.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/same_price_bigger_prize/SamePriceBiggerPrizeStepSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/LockButtonContainer.h"

namespace {

// The position in this array is the pack index used throughout: it selects the product, the button
// in btnStreakDeals and the state from PackState, so the order here is the order of purchase.
constexpr IapLogicId kPacks[SamePriceBiggerPrizePopup::PackCount] = {IapLogicId::BFStreakDeal1, IapLogicId::BFStreakDeal2,
                                                                     IapLogicId::BFStreakDeal3};

// A missing payload counts as nothing bought. The payload is looked up on each call, so the answer
// follows a purchase made in the meantime.
int32_t BoughtCount() {
    const auto payload = BlackFridayService::FindPayload();
    return payload ? payload->samePriceBiggerPrizeBoughtCount : 0;
}

}  // namespace

// With a count of 1, pack 0 is completed, pack 1 unlocked and pack 2 locked. With 0 only the first
// is open, and with 3 all are completed.
LockButtonState SamePriceBiggerPrizePopup::PackState(int32_t boughtCount, int32_t pack) {
    if (boughtCount > pack) return LockButtonState::Completed;
    return boughtCount == pack ? LockButtonState::Unlocked : LockButtonState::Locked;
}

void SamePriceBiggerPrizePopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<SamePriceBiggerPrizePopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1300});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 580}, {800, 100}, "Same Price, Bigger Prize");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 600}, {90, 90}, "X");
        for (int32_t i = 0; i < PackCount; ++i) {
            const std::string index = std::to_string(i + 1);
            // The names count from 1 while the index counts from 0. The holders stand 330 apart,
            // at heights 300, -30 and -360.
            platform::GameObject* holder =
                UiTemplate::Child(*panel, "BtnStreakDeal" + index, {0, 300.f - 330.f * static_cast<float>(i)}, {420, 140});
            auto* container = holder->AddComponent<LockButtonContainer>();
            KitButton* unlocked = UiTemplate::KitButtonChild(*holder, "BtnUnlocked", {0, 0}, {400, 130}, "");
            container->unlockedButton = unlocked;
            container->lockedButton = UiTemplate::KitButtonChild(*holder, "BtnLocked", {0, 0}, {400, 130}, "");
            container->tick = UiTemplate::Child(*holder, "Tick", {0, 0}, {90, 90});
            platform::GameObject& buy = unlocked->gameObject();
            auto* product = buy.AddComponent<platform::ProductButton>();
            IAPRewardCatalogService::Entry entry;
            // The product id comes from the catalogue by logic id. Without a catalogue or a
            // matching entry the button keeps its default product id.
            if (IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
                catalogue && catalogue->TryGetByLogicId(kPacks[i], entry))
                product->productId = entry.productId;
            buy.AddComponent<ButtonIAPSupport>()->_txtPrice = buy.GetComponentInChildren<platform::Text>(true);
            buy.AddComponent<MetricoveButtonIAP>();
            // The three buttons share one handler that does not look at the product. It can simply
            // add one, because only the pack at the current count is unlocked.
            product->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &SamePriceBiggerPrizePopup::PurchaseSuccess));
            popup->btnStreakDeals[i] = container;
        }
    });
}

void SamePriceBiggerPrizePopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &SamePriceBiggerPrizePopup::OnClose);
    for (int32_t i = 0; i < PackCount; ++i) {
        LockButtonContainer* container = btnStreakDeals[i].Get();
        KitButton* buy = container ? container->unlockedButton.Get() : nullptr;
        // The analytics component sits on the unlocked button, the one that buys, so it is reached
        // through the container. A pack without one is logged and its reference stays empty, which
        // SetIAPPlacement skips.
        if (buy) metricoveButtonIAPs[i] = buy->gameObject().GetComponent<MetricoveButtonIAP>();
        if (!metricoveButtonIAPs[i]) platform::Debug::LogError("metricoveButtonIAPs not found in SamePriceBiggerPrizePopup");
    }
}

void SamePriceBiggerPrizePopup::OnDestroy() {
    hookClose_.Unbind();
}

void SamePriceBiggerPrizePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // A popup shown again must accept a close tap again, since OnClose leaves this flag set.
    _isClicked = false;
    // Comes before the show events start, so they are pushed with this showing's placement already
    // in the analytics data.
    SetIAPPlacement();
    StartCoroutine(SendShowEvents());
    Init(false, nullptr);
}

void SamePriceBiggerPrizePopup::SetIAPPlacement() {
    // The placement was chosen by whoever opened the popup. It goes both to the buy buttons and to
    // the shared analytics data.
    for (const auto& ref : metricoveButtonIAPs)
        if (MetricoveButtonIAP* button = ref.Get()) button->placementType = BlackFridayService::CurrentIAPPlacementType;
    Metricove::Data().IAPPlacement = BlackFridayService::CurrentIAPPlacementType;
    Metricove::Data().IAPShowType = IAPShowType::multiple_pack;
}

// Every pack still to buy is reported: a fresh offer all three, one bought the last two.
platform::Routine SamePriceBiggerPrizePopup::SendShowEvents() {
    // The count is read again after each wait. A fresh offer sends its events at about 0, 0.1 and
    // 0.2 seconds; with one pack bought, the second goes out at once and the third after 0.1
    // seconds.
    if (BoughtCount() == 0) {
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "streakdeal1");
        co_await platform::WaitForSeconds{ShowEventGapSeconds};
    }
    if (BoughtCount() <= 1) {
        Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "streakdeal2");
        co_await platform::WaitForSeconds{ShowEventGapSeconds};
    }
    Metricove::PushEventIAPShow(IAPShowType::multiple_pack, "streakdeal3");
}

void SamePriceBiggerPrizePopup::ApplyLockedState(bool animated) {
    // Without a payload the buttons stay as they are, rather than being reset to the state of a
    // fresh offer.
    if (!BlackFridayService::FindPayload()) return;
    const int32_t bought = BoughtCount();
    for (int32_t i = 0; i < PackCount; ++i) {
        LockButtonContainer* button = btnStreakDeals[i].Get();
        if (!button) continue;
        if (animated)
            button->UpdateLockedState(PackState(bought, i));
        else
            button->SetLockedState(PackState(bought, i));
    }
}

void SamePriceBiggerPrizePopup::PurchaseSuccess(const platform::StoreProduct&) {
    const auto payload = BlackFridayService::FindPayload();
    if (!payload) return;
    // The count is raised and saved before the home button is refreshed and the finished test is
    // made, so both see the new purchase.
    ++payload->samePriceBiggerPrizeBoughtCount;
    BlackFridayService::SavePayload();
    // The home button is refreshed only while the home screen is active.
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>(); home && home->gameObject().activeInHierarchy())
        home->CheckShowButtonBlackFriday();
    // The last pack ends the out-of-coin chain at once.
    if (payload->IsSamePriceBiggerPrizeFinished()) RunOnce(_onClose);
    // The flow is paused from the hide's callback, not resumed as in OnClose, because the purchase
    // still has rewards to present and the popup to reopen.
    Hide([] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<SamePriceBiggerPrizeStepSO>("");
    });
}

void SamePriceBiggerPrizePopup::CallbackEndSamePriceBiggerPrizeSession() {
    const auto payload = BlackFridayService::FindPayload();
    if (!payload || !payload->isInitialized) return;
    // Taking the larger value keeps the stored time from moving back: with 1000 stored and a clock
    // reading 900, it stays 1000.
    payload->lastLoginUnixTime =
        std::max(payload->lastLoginUnixTime, platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds());
}

void SamePriceBiggerPrizePopup::OnClose() {
    // A second tap while the popup is hiding is ignored, so the flow is not resumed twice for one
    // showing.
    if (_isClicked) return;
    _isClicked = true;
    RunOnce(_onClose);
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<SamePriceBiggerPrizeStepSO>("");
    Hide();
}
