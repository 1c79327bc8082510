/*
 * Builds the banner's object tree through a template callback and keeps its countdown in step with
 * the deal's window. The callback creates the clock, the countdown and the card, then attaches the
 * banner to the card's product buttons. From there Awake fills the card, while OnEnable, a
 * regained focus and Init all funnel into CheckCountDown, which also hands itself on as a callback
 * so the check can run again. Completed purchases are only counted and logged here.
 */
#include "shop/special_deal/SpecialDeal.h"

#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/special_deal/SpecialDealIAPItemView.h"
#include "shop/special_deal/SpecialDealService.h"
#include "shop/special_deal/SpecialDealTimeRemain.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/CountDownTextUI.h"

namespace {

// Where the countdown sits beside the clock while the window runs, and alone at the last chance.
constexpr platform::Vector3 kRunningPosition{30, 0, 0};
constexpr platform::Vector3 kLastChancePosition{0, 0, 0};

}  // namespace

void SpecialDeal::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* banner = root.AddComponent<SpecialDeal>();
            if (auto* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({900, 760});
            // The clock and the countdown share a strip above the card; the check moves the
            // countdown inside it.
            platform::GameObject* timer = UiTemplate::Child(root, "Timer", {0, 320}, {400, 70});
            platform::GameObject* clock = UiTemplate::Child(*timer, "ObjClock", {-150, 0}, {60, 60});
            clock->AddComponent<platform::Image>()->SetRaycastTarget(false);
            banner->objClock = clock;
            platform::Text* text = UiTemplate::TextChild(*timer, "Countdown", {30, 0}, {280, 70}, "");
            auto* countdown = text->gameObject().AddComponent<CountDownTextUI>();
            countdown->text = text;
            banner->countdown = countdown;
            SpecialDealIAPItemView* card = SpecialDealIAPItemView::AddTo(root);
            banner->iapItemView = card;
            // AddTo returns with the card's buttons already built, so their completion events can
            // be hooked at once. Tiers that are hidden are hooked too, because SetUp picks the
            // visible one only later.
            if (card && card->iapBtnContainer) {
                platform::Transform* buttons = card->iapBtnContainer.Get();
                for (int i = 0; i < buttons->childCount(); ++i)
                    if (auto* product =
                            buttons->GetChild(i)->gameObject().GetComponent<platform::ProductButton>())
                        product->onPurchaseComplete.Add(platform::Delegate<const platform::StoreProduct&>(
                            banner, &SpecialDeal::OnPurchaseComplete));
            }
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

std::string SpecialDeal::GetPackName(int32_t index) {
    return SpecialDealService::GetPackName(index);
}

void SpecialDeal::Awake() {
    if (SpecialDealIAPItemView* card = iapItemView.Get()) card->SetUp();
}

void SpecialDeal::OnEnable() {
    CheckCountDown();
}

void SpecialDeal::OnApplicationFocus(bool focused) {
    if (focused) CheckCountDown();
}

void SpecialDeal::Init() {
    CheckCountDown();
    // Price ids count from 1 and pack names from 0, so price id 3 reports the name at index 2.
    Metricove::PushEventIAPShow(IAPShowType::pack, GetPackName(SpecialDealService::CurrentPriceId() - 1));
}

// Safe to repeat, since each run works out the position afresh. A true result puts the label at x
// = 30, and a false one, as at the last chance, at x = 0. Without a label there is nothing to
// check or move.
void SpecialDeal::CheckCountDown() {
    CountDownTextUI* label = countdown.Get();
    if (!label) return;
    // The banner's last chance always bubbles.
    const bool running =
        SpecialDealTimeRemain::CheckWindow(label, objClock.Get(), true, [this] { CheckCountDown(); });
    label->transform().SetLocalPosition(running ? kRunningPosition : kLastChancePosition);
}

// Only the latest transaction id is kept, which is enough when the buttons report one purchase in
// a row: three reports of the same id raise completions_ by one. A report with an empty id is
// never taken for a repeat, so each of those counts.
void SpecialDeal::OnPurchaseComplete(const platform::StoreProduct& product) {
    // The tiers' buttons sell one product, so each of them reports the same transaction.
    if (!product.transactionId.empty() && product.transactionId == lastTransaction_) return;
    lastTransaction_ = product.transactionId;
    ++completions_;
    platform::Debug::Log("[SpecialDeal] purchase " + product.Id() +
                         " complete; the purchase manager's special-deal route granted it");
}
