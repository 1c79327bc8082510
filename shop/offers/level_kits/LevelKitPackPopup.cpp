/*
 * Drives the full-screen popup of a running kit, for all four skins. Awake picks the pack from the
 * player record and shows its view and buy button; OnShow then reports it to analytics and starts
 * the countdown. The popup ends by the close button, the countdown or a purchase, and the first
 * two also resume the home flow that was held for it. At the bottom sit the four skins' template
 * registrations and the lookups that turn a skin into its end time or its popup.
 */
#include "shop/offers/level_kits/LevelKitPackPopup.h"

#include <cstdio>
#include <utility>

#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPItemView.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/level_kits/HardLevelKitOffer.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"
#include "shop/offers/level_kits/SuperHardLevelKitOffer.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// Position is pack index minus one, and both tables must keep PackCount rows in the same order,
// because RowFor checks the index against PackCount alone.
constexpr LevelKitPackPopup::PackRow kSuperHardRows[] = {
    {IapLogicId::SuperHardLevelKit1, ResourceEarnPlacement::superhard_lv_kit1, "superhard_lv_kit1"},
    {IapLogicId::SuperHardLevelKit2, ResourceEarnPlacement::superhard_lv_kit2, "superhard_lv_kit2"},
    {IapLogicId::SuperHardLevelKit3, ResourceEarnPlacement::superhard_lv_kit3, "superhard_lv_kit3"},
    {IapLogicId::SuperHardLevelKit4, ResourceEarnPlacement::superhard_lv_kit4, "superhard_lv_kit4"},
};
constexpr LevelKitPackPopup::PackRow kHardRows[] = {
    {IapLogicId::HardLevelKit1, ResourceEarnPlacement::hard_lv_kit1, "hard_lv_kit1"},
    {IapLogicId::HardLevelKit2, ResourceEarnPlacement::hard_lv_kit2, "hard_lv_kit2"},
    {IapLogicId::HardLevelKit3, ResourceEarnPlacement::hard_lv_kit3, "hard_lv_kit3"},
    {IapLogicId::HardLevelKit4, ResourceEarnPlacement::hard_lv_kit4, "hard_lv_kit4"},
};

// Releases the hold that the kit's home-flow step left behind. Without a flow manager there is
// nothing to release, and the popup simply closes.
void ResumeHeldFlow() {
    if (HomeFlowManager::HasInstance())
        if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<HardLevelKitSO>("");
}

// The span's hours part (not its total hours), minutes and seconds, two digits each.
std::string ClockText(platform::TimeSpan span) {
    // Five minutes left reads "00:05:00". Eight characters and the terminator fit well within the
    // buffer, and snprintf would cut longer text short instead of overrunning.
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", span.Hours(), span.Minutes(), span.Seconds());
    return text;
}

}  // namespace

// RowFor(true, 3) gives the third super-hard row; 0 or 5 gives null, which callers take as "no
// pack".
const LevelKitPackPopup::PackRow* LevelKitPackPopup::RowFor(bool superHard, int32_t packIndex) {
    if (packIndex < 1 || packIndex > PackCount) return nullptr;
    return &(superHard ? kSuperHardRows : kHardRows)[packIndex - 1];
}

void LevelKitPackPopup::Build(platform::GameObject& root, LevelKitPackPopup& popup, const char* title) {
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1200});
    UiTemplate::TextChild(*panel, "TxtTitle", {0, 520}, {700, 100}, title);
    popup.eventTimer = UiTemplate::TextChild(*panel, "EventTimer", {0, 420}, {360, 70}, "");
    popup.closeButton = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 540}, {90, 90}, "X");
    for (int32_t i = 0; i < PackCount; ++i) {
        const std::string index = std::to_string(i + 1);
        // The packs share one place: only the player's tier's pack ever shows.
        platform::GameObject* card = UiTemplate::Child(*panel, "Pack" + index, {0, 0}, {800, 600});
        auto* view = card->AddComponent<IAPItemView>();
        view->nameText = UiTemplate::TextChild(*card, "TxtName", {0, 220}, {700, 80}, "");
        view->coinText = UiTemplate::TextChild(*card, "TxtCoin", {-200, 60}, {300, 80}, "");
        view->boosterSlotText = UiTemplate::TextChild(*card, "TxtSlot", {200, 60}, {200, 80}, "");
        view->boosterMagicText = UiTemplate::TextChild(*card, "TxtMagic", {-200, -60}, {200, 80}, "");
        view->boosterCleanText = UiTemplate::TextChild(*card, "TxtClean", {200, -60}, {200, 80}, "");
        view->infiHeartText = UiTemplate::TextChild(*card, "TxtInfiHeart", {0, -140}, {300, 80}, "");
        card->SetActive(false);
        popup.iapItemViews[i] = view;
        platform::Button* buy = UiTemplate::ButtonChild(*panel, "BtnBuy" + index, {0, -420}, {360, 130});
        platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {360, 130}, "");
        // The price lies over the whole button and would otherwise catch the taps meant for it.
        price->SetRaycastTarget(false);
        auto* product = buy->gameObject().AddComponent<platform::ProductButton>();
        buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
        // The purchase hook is made here, while the template is built, so Awake binds just the
        // close button.
        product->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(&popup, &LevelKitPackPopup::PurchaseSuccess));
        buy->gameObject().SetActive(false);
        popup.iapButtons[i] = product;
    }
}

void LevelKitPackPopup::Awake() {
    hookClose_.Bind(closeButton.Get(), this, &LevelKitPackPopup::OnClickClose);
    SetUpPack();
}

void LevelKitPackPopup::OnDestroy() {
    hookClose_.Unbind();
}

void LevelKitPackPopup::SetUpPack() {
    // The templates leave the packs hidden, but clearing them again makes SetUpPack repeatable:
    // after a change of index, the old pack does not stay on top of the new one.
    for (int32_t i = 0; i < PackCount; ++i) {
        if (IAPItemView* view = iapItemViews[i].Get()) view->gameObject().SetActive(false);
        if (platform::ProductButton* button = iapButtons[i].Get()) button->gameObject().SetActive(false);
    }
    const GameData* data = GameData::Instance();
    const int32_t packIndex = data ? data->CurrentPackIndex() : 0;
    const PackRow* row = RowFor(IsSuperHard(), packIndex);
    // Any other index shows no pack: the popup still counts down and can be closed, and it reports
    // no pack as shown (the default first pack would be reported though nothing shows).
    if (!row) {
        // Keeping the invalid index matters: SendEventTracking looks it up again, finds no row and
        // sends nothing.
        _currentPackIndex = packIndex;
        return;
    }
    const int32_t slot = packIndex - 1;
    IAPRewardCatalogService::Entry entry;
    IAPRewardCatalogService* catalogue = IAPRewardCatalogService::Instance();
    if (catalogue && catalogue->TryGetByLogicId(row->logicId, entry)) {
        if (IAPItemView* view = iapItemViews[slot].Get()) view->Setup(entry);
        // The buy button sells the pack the view shows.
        if (platform::ProductButton* button = iapButtons[slot].Get()) button->productId = entry.productId;
    }
    // The index is stored even when the catalogue has no entry, since the pack's view and button
    // are shown below in that case too.
    _currentPackIndex = packIndex;
    if (IAPItemView* view = iapItemViews[slot].Get()) view->gameObject().SetActive(true);
    if (platform::ProductButton* button = iapButtons[slot].Get()) button->gameObject().SetActive(true);
}

void LevelKitPackPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Tracking relies on the index that SetUpPack stored in Awake. It is sent on each showing, so
    // a popup that is shown again is reported again.
    SendEventTracking();
    StartCoroutine(CountDown());
}

void LevelKitPackPopup::SendEventTracking() {
    const PackRow* row = RowFor(IsSuperHard(), _currentPackIndex);
    if (!row) return;
    // The placement is set before the show event is pushed, so it is already in the shared
    // analytics data when the event goes out.
    Metricove::Data().ResourceEarnPlacement = row->placement;
    Metricove::PushEventIAPShow(IAPShowType::pack, row->packName);
}

platform::Routine LevelKitPackPopup::CountDown() {
    // Without a player record the end is the minimum date-time, so the first pass already finds
    // the time over and the popup closes itself.
    const platform::DateTime end = HardLevelKitTypes::EndTime(Kind());
    for (;;) {
        const platform::TimeSpan remaining = end - platform::DateTime::Now();
        platform::Text* text = eventTimer.Get();
        if (remaining.Ticks() <= 0) {
            if (text) text->SetText(TimeOverText);
            Hide();
            // The home flow is still paused by the kit's step, and hiding alone does not release
            // it; without this call the home screen's later steps would not run.
            ResumeHeldFlow();
            co_return;
        }
        // The remaining time comes fresh from the clock on each pass, so an uneven wait changes
        // how often the text updates but not when the kit ends.
        if (text) text->SetText(ClockText(remaining));
        co_await platform::WaitForSeconds{1.f};
    }
}

void LevelKitPackPopup::PurchaseSuccess(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take purchases of other screens.
    if (!gameObject().activeSelf()) return;
    // The flow is deliberately not resumed here, unlike on close or time over: after a purchase
    // the kit's reward presentation does that, and resuming now would let the next step start on
    // top of it.
    Hide();
}

void LevelKitPackPopup::OnClickClose() {
    // Closing early does not end the kit. Its window runs on in the player record, and the popup
    // can be opened again.
    ResumeHeldFlow();
    Hide();
}

// Defines RegisterTemplate for one skin. Each popup class has its own TemplateName, while the
// layout is shared and just the component type and the title differ. RegisterOnce lets the
// function be called repeatedly, which matters as the list below may run beside other
// registrations.
#define LEVEL_KIT_POPUP_TEMPLATE(Popup, Title)                                 \
    void Popup::RegisterTemplate() {                                           \
        UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) { \
            Build(root, *root.AddComponent<Popup>(), Title);                   \
        });                                                                    \
    }
LEVEL_KIT_POPUP_TEMPLATE(DoorToDoorPackPopup, "Door To Door Pack")
LEVEL_KIT_POPUP_TEMPLATE(MagicSpellPackPopup, "Magic Spell Pack")
LEVEL_KIT_POPUP_TEMPLATE(ArcaneSupplyPackPopup, "Arcane Supply Pack")
LEVEL_KIT_POPUP_TEMPLATE(DroneShippingPackPopup, "Drone Shipping Pack")
#undef LEVEL_KIT_POPUP_TEMPLATE

void LevelKitPackPopups::RegisterTemplates() {
    // The two cards are registered here as well as in the shop manager's Awake, so they can be
    // built on other screens before the shop has been opened.
    HardLevelKitOffer::RegisterTemplate();
    SuperHardLevelKitOffer::RegisterTemplate();
    DoorToDoorPackPopup::RegisterTemplate();
    MagicSpellPackPopup::RegisterTemplate();
    ArcaneSupplyPackPopup::RegisterTemplate();
    DroneShippingPackPopup::RegisterTemplate();
}

platform::DateTime HardLevelKitTypes::EndTime(HardLevelKitType type) {
    GameData* data = GameData::Instance();
    // The minimum date-time is before any current time, so callers that subtract now from it get a
    // negative span and treat the kit as over.
    if (!data) return platform::DateTime::MinValue();
    return IsSuperHard(type) ? data->SuperHardLevelKitEndTime() : data->HardLevelKitEndTime();
}

bool HardLevelKitTypes::PushPopup(HardLevelKitType type) {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return false;
    // Push takes the popup's type at compile time, so each skin needs its own case; a new skin
    // must be added here, in the registrations above and in SkinFor.
    switch (type) {
        case HardLevelKitType::DoorToDoorPack: return frames->Push<DoorToDoorPackPopup>() != nullptr;
        case HardLevelKitType::MagicSpellPack: return frames->Push<MagicSpellPackPopup>() != nullptr;
        case HardLevelKitType::ArcaneSupplyPack: return frames->Push<ArcaneSupplyPackPopup>() != nullptr;
        case HardLevelKitType::DroneShippingPack: return frames->Push<DroneShippingPackPopup>() != nullptr;
    }
    // Reached only by a value outside the enum, such as a bad number cast to it; no popup opens
    // and the caller is told so.
    return false;
}
