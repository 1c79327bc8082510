/*
 * Builds the bonus popup, shows the current package in it and follows up purchases.
 * RegisterTemplate creates the artwork and buttons for each slot; RefreshUI, run on each show,
 * picks among them by the index of the package named in the saved payload. A purchase hides the
 * popup and leaves a callback that later pushes it again or records a showing owed to the home
 * flow. ShowIapBonusBeforeOutOfCoin puts the popup ahead of another flow and ties that flow's
 * callback to the hide. IapBonusPlacement is static and must be set before a push, because
 * RefreshUI copies it to the buttons.
 */
#include "shop/offers/christmas/ChristmasIapBonusPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/christmas/ChristmasIapBonusConfig.h"
#include "shop/offers/christmas/ChristmasIapBonusStepSO.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using S = ChristmasIapService;
using Ui = UiTemplate;

// One slot per package index the configuration uses; the three bonus products when it has none.
std::vector<IapLogicId> SlotProducts() {
    // There are at least three slots, whatever the configuration holds. A single package with
    // index 4 grows the list to five: slot 4 gets its product and slot 3 is filled with IAPBonus1.
    // When two packages share an index, the later one sets the product.
    std::vector<IapLogicId> slots{IapLogicId::IAPBonus1, IapLogicId::IAPBonus2, IapLogicId::IAPBonus3};
    if (const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance()) {
        for (const auto& package : config->packages) {
            // A negative index would turn into a huge size_t and ask for an enormous list.
            if (package.Index() < 0) continue;
            const auto index = static_cast<size_t>(package.Index());
            if (index >= slots.size()) slots.resize(index + 1, IapLogicId::IAPBonus1);
            slots[index] = package.iapLogicId;
        }
    }
    return slots;
}

std::string ProductIdOf(IapLogicId logicId) {
    IAPRewardCatalogService::Entry entry;
    IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
    // Without a catalogue, or without an entry for the logic id, the product id is empty and the
    // button is still built.
    return catalogue && catalogue->TryGetByLogicId(logicId, entry) ? entry.productId : std::string();
}

}  // namespace

void ChristmasIapBonusPopup::RegisterTemplate() {
    Ui::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<ChristmasIapBonusPopup>();
        platform::GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1300});
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 580}, {90, 90}, "X");
        const std::vector<IapLogicId> slots = SlotProducts();
        for (size_t i = 0; i < slots.size(); ++i) {
            // Names count from 1 while the lists count from 0: package index 0 uses Pack1 and
            // BtnBuy1 and reports "christmas_iap_bonus_1".
            const std::string n = std::to_string(i + 1);
            popup->packsObject.emplace_back(Ui::Child(*panel, "Pack" + n, {0, 100}, {800, 700}));
            KitButton* buy = Ui::KitButtonChild(*panel, "BtnBuy" + n, {0, -480}, {420, 140}, "");
            platform::GameObject& object = buy->gameObject();
            object.AddComponent<platform::ProductButton>()->productId = ProductIdOf(slots[i]);
            object.AddComponent<ButtonIAPSupport>()->_txtPrice = object.GetComponentInChildren<platform::Text>(true);
            auto* metricove = object.AddComponent<MetricoveButtonIAP>();
            metricove->SetTrackingData(IAPShowType::pack, PackNamePrefix + n);
            popup->btnMetricoveIap.emplace_back(metricove);
            KitButton* disabled = Ui::KitButtonChild(*panel, "BtnDisable" + n, {0, -480}, {420, 140}, "");
            // The inactive button lies exactly over the buy button, so it starts hidden; the two
            // are swapped, not shown together.
            disabled->gameObject().SetActive(false);
            popup->btnDisables.emplace_back(disabled);
        }
    });
}

void ChristmasIapBonusPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &ChristmasIapBonusPopup::OnClose);
    for (auto& button : btnDisables)
        if (button) button->OnClicked.Add(this, &ChristmasIapBonusPopup::ShowEndTooltip);
    // Subscribed from Awake to OnDestroy rather than from show to hide, so a purchase made while
    // the popup is hidden is followed too.
    GameConst::OnPurchasedIapBonus.Add(this, &ChristmasIapBonusPopup::PurchaseIapBonus);
}

void ChristmasIapBonusPopup::OnDestroy() {
    hookClose_.Unbind();
    for (auto& button : btnDisables)
        if (button) button->OnClicked.Remove(this, &ChristmasIapBonusPopup::ShowEndTooltip);
    // The event is static and outlives the popup, so the handler has to be removed before the
    // object is gone.
    GameConst::OnPurchasedIapBonus.Remove(this, &ChristmasIapBonusPopup::PurchaseIapBonus);
}

void ChristmasIapBonusPopup::OnDisable() {
    // The resting state, in which the popup is shown the next time.
    for (auto& button : btnDisables)
        if (button) button->gameObject().SetActive(false);
    for (auto& button : btnMetricoveIap)
        if (button) button->gameObject().SetActive(true);
}

void ChristmasIapBonusPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    RefreshUI();
}

void ChristmasIapBonusPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // When no HomeFrame is found the check is skipped and the popup still hides.
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) CheckChristmasEndSession(*home);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

void ChristmasIapBonusPopup::OnClose() {
    // Only the close button resumes the home flow here; the hide after a purchase does not pass
    // through this method.
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<ChristmasIapBonusStepSO>("");
    Hide();
}

void ChristmasIapBonusPopup::ShowEndTooltip() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), EndTooltipSeconds);
}

void ChristmasIapBonusPopup::RefreshUI() {
    const auto payload = S::FindIapBonusPayload();
    const ChristmasIapBonusConfig* config = ChristmasIapBonusConfig::Instance();
    const ChristmasIapBonusConfig::Package* package =
        payload && config ? config->FindPackage(payload->currentPackageId) : nullptr;
    // From here on payload is known to be set, because a package is looked up only when it is.
    if (!package) return;
    platform::Debug::Log(
        platform::Format("christmas_iap: bonus: show package with id <color=green>{0}</color>", package->Id()));
    // The comparison is signed, so a package with index -1 hides all the artworks instead of
    // matching one.
    for (size_t i = 0; i < packsObject.size(); ++i)
        if (platform::GameObject* art = packsObject[i].Get())
            art->SetActive(static_cast<int64_t>(i) == package->Index());
    for (auto& button : btnMetricoveIap)
        if (button) button->placementTypeHolder = IapBonusPlacement;
    // The time left is measured from the saved lastLoginUnixTime, not from the clock: with the
    // window ending at 1000, a saved 999 keeps the buy buttons and a saved 1000 swaps them.
    if (payload->expiredOfferUnixTime - payload->lastLoginUnixTime < 1) DisableAllButton();
    Metricove::Data().IAPPlacement = IapBonusPlacement;
    const int32_t index = package->Index();
    // An index outside the button list reports no showing, since there is no button to take the
    // pack name from.
    if (index >= 0 && static_cast<size_t>(index) < btnMetricoveIap.size())
        if (MetricoveButtonIAP* button = btnMetricoveIap[static_cast<size_t>(index)].Get())
            Metricove::PushEventIAPShow(IAPShowType::pack, button->PackName());
}

void ChristmasIapBonusPopup::DisableAllButton() {
    for (auto& button : btnDisables)
        if (button) button->gameObject().SetActive(true);
    for (auto& button : btnMetricoveIap)
        if (button) button->gameObject().SetActive(false);
}

void ChristmasIapBonusPopup::PurchaseIapBonus(PurchasedIapBonusArgs& args) {
    // The callback captures neither the popup nor args and reads the payload afresh, since the
    // current package may have changed between the purchase and the moment it runs.
    args.OnFinishAll.Add(platform::Delegate<>([] {
        const auto payload = S::FindIapBonusPayload();
        if (!payload || !payload->IsPackageValidate() || payload->isClosedSession) return;
        if (!TempData::InsideGamePlay) {
            IapBonusPlacement = IAPPlacement::home_auto_popup;
            RegisterTemplate();
            if (FrameManager* frames = FrameManager::Instance()) frames->Push<ChristmasIapBonusPopup>();
            return;
        }
        // Inside a level the next package waits for the home flow of the next home visit.
        if (payload->countShowPopup < 1) {
            // Both fields are reset together, so the daily showing is open again and one extra
            // showing is owed. A count of 0 or -1 becomes 1; a count of 2 is left alone and
            // nothing is saved.
            payload->dailyOpenPopup = false;
            payload->countShowPopup = 1;
            S::SaveIapBonusPayload(payload);
        }
    }));
    Hide();
}

bool ChristmasIapBonusPopup::CanShowIapBonusOutOfCoin() {
    const auto payload = S::FindIapBonusPayload();
    // A payload that is not initialised has the default window end of 0, which would read as long
    // expired, so the window test is bypassed for it.
    const bool windowOpen =
        payload && payload->isInitialized ? TimedOffer::NowUnix() < payload->expiredOfferUnixTime : true;
    return windowOpen && S::CanOpenChristmasIapBonus(payload);
}

bool ChristmasIapBonusPopup::ShowIapBonusBeforeOutOfCoin(const std::function<void()>& onHide) {
    // Capturing onHide by reference is enough here, because runNow is called only before this
    // function returns.
    auto runNow = [&onHide] {
        if (onHide) onHide();
        return static_cast<bool>(onHide);
    };
    const auto payload = S::FindIapBonusPayload();
    if (!S::CanOpenChristmasIapBonus(payload)) return runNow();
    // With a saved login time of 500 and the window ending at 600, a clock at 480 counts as set
    // back and the caller's flow goes on at once; a clock at 520 passes both tests.
    if (!payload->IsValidLoginTime(TimedOffer::NowUnix()) || payload->IsExpiredOffer()) return runNow();
    IapBonusPlacement = IAPPlacement::out_of_coin_ingame;
    RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    ChristmasIapBonusPopup* popup = frames ? frames->Push<ChristmasIapBonusPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError("christmas_iap: bonus: the popup could not be opened; the level goes on");
        return runNow();
    }
    // The hide comes after this function has returned, so the callback is copied instead of
    // captured by reference.
    std::function<void()> continuation = onHide;
    popup->SetActionHide([continuation](FrameBase*) {
        if (continuation) continuation();
    });
    // Without an onHide the answer is false even though the popup is open, so the result does not
    // tell whether the popup was shown.
    return static_cast<bool>(onHide);
}
