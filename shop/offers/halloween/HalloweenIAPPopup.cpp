/*
 * Builds the four-pack offer window, binds its buttons to catalogue products at each showing, and
 * closes it when a pack is bought, the close button is pressed or the offer's cycle ends.
 * RegisterTemplate creates the widgets once; OnShow then binds the packs, runs the base showing,
 * resets the click guard and starts the timed show reports. Purchases and the close button leave
 * through CloseOnce, while the end of the cycle goes through CallbackEndHalloweenSession, which
 * also needs a payload.
 */
#include "shop/offers/halloween/HalloweenIAPPopup.h"

#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "framework/events/IapLogicId.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/halloween/HalloweenIapService.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

void HalloweenIAPPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<HalloweenIAPPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 620}, {700, 100}, "Wicked Treats");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 640}, {90, 90}, "X");
        for (int i = 0; i < 4; ++i) {
            const std::string index = std::to_string(i + 1);
            // Rows step down by 260 from 360, so the four buttons sit at y 360, 100, -160 and
            // -420, with 60 units between buttons 200 high.
            platform::Button* buy =
                UiTemplate::ButtonChild(*panel, "BtnBuy" + index, {0, 360.f - 260.f * i}, {700, 200});
            platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {700, 200}, "");
            // The price label is as large as the button, so it is kept out of hit testing and the
            // button itself receives the press.
            price->SetRaycastTarget(false);
            // The treat packs' products are catalogue data: each showing binds them (BindPacks).
            auto* product = buy->gameObject().AddComponent<platform::ProductButton>();
            popup->btnBuy[static_cast<size_t>(i)] = product;
            buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
            product->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &HalloweenIAPPopup::PurchaseSuccess));
        }
    });
}

void HalloweenIAPPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &HalloweenIAPPopup::OnClose);
}

void HalloweenIAPPopup::OnDestroy() {
    hookClose_.Unbind();
    showEvents_.Kill();
}

void HalloweenIAPPopup::OnEnable() {
    platform::Bus::Subscribe<EventExpiredEvent>(this);
}

void HalloweenIAPPopup::OnDisable() {
    platform::Bus::Unsubscribe<EventExpiredEvent>(this);
}

void HalloweenIAPPopup::React(const EventExpiredEvent& message) {
    if (message.eventId != EventId || !gameObject().activeSelf()) return;
    CallbackEndHalloweenSession();
}

void HalloweenIAPPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Products are bound before the base showing starts, so no button appears with the pack of an
    // earlier showing.
    BindPacks();
    FrameBase::OnShow(std::move(onCompleted), instant);
    isClicked = false;
    // A sequence rather than a routine: the events go on when the popup closes right away.
    showEvents_.Kill();
    showEvents_ = platform::Tweens::Sequence();
    for (int i = 0; i < 4; ++i) {
        // The gap goes before each pack except the first, which places the reports at about 0,
        // 0.1, 0.2 and 0.3 seconds.
        if (i > 0) showEvents_.AppendInterval(ShowEventGapSeconds);
        const char* pack = PackNames[i];
        // The lambda copies a pointer into the constant name table and nothing of the popup, so a
        // report can still run after the popup has closed.
        showEvents_.AppendCallback([pack] { Metricove::PushEventIAPShow(IAPShowType::multiple_pack, pack); });
    }
    if (IsEventTimeOver()) CallbackEndHalloweenSession();
}

void HalloweenIAPPopup::BindPacks() {
    const IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
    for (size_t i = 0; i < btnBuy.size(); ++i) {
        platform::ProductButton* button = btnBuy[i].Get();
        if (!button) continue;
        // This relies on the four pack ids being consecutive in IapLogicId: i = 2 gives
        // WickedTreats1 + 2. Reordering or inserting values there would bind the wrong products.
        const auto logicId = static_cast<IapLogicId>(static_cast<int32_t>(IapLogicId::WickedTreats1) + static_cast<int32_t>(i));
        IAPRewardCatalogSO::Entry entry;
        const bool sold = catalogue && catalogue->TryGetByLogicId(logicId, entry) && !entry.productId.empty();
        // A pack the catalogue does not sell is not shown: its button would buy nothing.
        button->productId = sold ? entry.productId : std::string();
        button->gameObject().SetActive(sold);
    }
}

bool HalloweenIAPPopup::IsEventTimeOver() {
    EventCycleManager* manager = EventCycleManager::Instance();
    UserEventCycleSnapshot snapshot;
    // A missing manager or snapshot counts as time left, so absent cycle data does not close a
    // popup that was just opened.
    if (!manager || !manager->TryGetJoinedSnapshot(EventId, snapshot)) return false;
    return snapshot.remainingTime.Ticks() <= 0;
}

void HalloweenIAPPopup::CallbackEndHalloweenSession() {
    std::shared_ptr<HalloweenIapPayload> payload = HalloweenIapService::FindPayload();
    if (!payload) return;
    HalloweenIapService::RefreshTimeCheatState(payload.get());
    Hide();
}

void HalloweenIAPPopup::PurchaseSuccess(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take purchases of other screens.
    if (!gameObject().activeSelf()) return;
    CloseOnce();
}

void HalloweenIAPPopup::OnClose() {
    CloseOnce();
}

void HalloweenIAPPopup::CloseOnce() {
    // A purchase and a press on the close button can both arrive in one showing. The first sets
    // the flag and hides; later ones are dropped until OnShow clears it.
    if (isClicked) return;
    isClicked = true;
    Hide();
}
