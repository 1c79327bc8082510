/*
 * Builds the starter pack's window in code and runs its showing, purchase and closing. The
 * template is registered once; the first showing that finds a payload fills the cells and picks
 * the small pack's button. Each showing restarts the confetti and queues the three show events. A
 * close may end the session and resumes the home flow before hiding, while a purchase only hides,
 * since the service carries the flow's resume. Both ways end in Hide, which refreshes the home
 * button.
 */
#include "shop/offers/starter_pack/StarterPackIapPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/starter_pack/StarterPackIapConfig.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/starter_pack/StarterPackIapStepSO.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/StarterPackConfettiSfx.h"

namespace {

// Makes a store button with its price label. The label starts empty and is handed to
// ButtonIAPSupport, while the product id sits on the ProductButton, whose completion is bound to
// the popup.
platform::Button* BuyButton(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                            const char* productId, StarterPackIapPopup* popup) {
    platform::Button* buy = UiTemplate::ButtonChild(parent, name, position, {260, 110});
    platform::Text* price = UiTemplate::TextChild(buy->gameObject(), "Price", {0, 0}, {260, 110}, "");
    // The label covers the whole button, so it must not take the taps meant for it.
    price->SetRaycastTarget(false);
    auto* product = buy->gameObject().AddComponent<platform::ProductButton>();
    product->productId = productId;
    buy->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
    product->onPurchaseComplete.Add(
        platform::Delegate<const platform::StoreProduct&>(popup, &StarterPackIapPopup::PurchaseSuccess));
    return buy;
}

// Builds an empty cell and wires its icon, amount label and button into the AnimatedResourceItem;
// InitPackReward later fills it with a reward.
AnimatedResourceItem* Cell(platform::GameObject& parent, const std::string& name,
                           platform::Vector2 position) {
    platform::GameObject* cell = UiTemplate::Child(parent, name, position, {140, 140});
    auto* item = cell->AddComponent<AnimatedResourceItem>();
    platform::GameObject* icon = UiTemplate::Child(*cell, "Icon", {0, 10}, {100, 100});
    item->iconRectTransform = icon->GetComponent<platform::RectTransform>();
    item->imageResource = icon;
    platform::Text* amount = UiTemplate::TextChild(*cell, "TxtAmount", {0, -55}, {140, 40}, "");
    item->amountText = amount;
    item->amountTextRectTransform = amount->gameObject().GetComponent<platform::RectTransform>();
    item->button = cell->AddComponent<platform::Button>();
    return item;
}

// One pack's row: its cells in a line.
void PackRow(platform::GameObject& panel, const std::string& name, float y,
             std::vector<platform::Ref<AnimatedResourceItem>>& cells) {
    platform::GameObject* row = UiTemplate::Child(panel, name, {0, y}, {900, 160});
    // Cells are 140 wide and 150 apart, centred on the row: six of them sit from -375 to 375 and
    // span 890 of the row's 900.
    for (int i = 0; i < StarterPackIapPopup::CellsPerPack; ++i)
        cells.emplace_back(
            Cell(*row, "Cell" + std::to_string(i), {-375.f + 150.f * static_cast<float>(i), 0}));
}

// Confetti over the title: two bursts, the second smaller; the popup plays it at each showing.
platform::ParticleSystem* Confetti(platform::GameObject& parent) {
    platform::GameObject* object = UiTemplate::Child(parent, "Confetti", {0, 400}, {960, 200});
    auto* system = object->AddComponent<platform::ParticleSystem>();
    platform::ParticleMainModule& main = system->main();
    main.duration = 1.5f;
    main.loop = false;
    main.playOnAwake = false;
    main.startLifetime = platform::MinMaxCurve(1.2f, 1.8f);
    main.startSpeed = platform::MinMaxCurve(300.f, 600.f);
    main.startSize = platform::MinMaxCurve(12.f, 24.f);
    // Above the 100 particles that the two bursts below give together (60 and 40), so the cap does
    // not cut the second one.
    main.maxParticles = 200;
    platform::ParticleEmissionModule& emission = system->emission();
    // No steady stream: the particles come from the bursts alone.
    emission.rateOverTime = 0.f;
    emission.bursts = {{0.f, 60, 1, 0.01f}, {0.45f, 40, 1, 0.01f}};
    system->shape().shapeType = platform::ParticleSystemShapeType::Rectangle;
    object->AddComponent<StarterPackConfettiSfx>()->particles = system;
    return system;
}

// Null when no home screen is found, which Hide allows for.
HomeFrame* Home() {
    return platform::FindObjectOfType<HomeFrame>();
}

}  // namespace

void StarterPackIapPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](platform::GameObject& root) {
        auto* popup = root.AddComponent<StarterPackIapPopup>();
        platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
        UiTemplate::TextChild(*panel, "TxtTitle", {0, 620}, {700, 100}, "Starter Pack");
        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {420, 640}, {90, 90}, "X");
        platform::GameObject* first = UiTemplate::Child(*panel, "FirstPack", {0, 360}, {960, 360});
        PackRow(*first, "Rewards", 60, popup->firstPack);
        // The index is the price point: button i sells SmallProductIds[i], and UpdateRewardsOnce
        // compares i with firstPackId. All three lie on the same spot, so just one of them is
        // meant to be active.
        for (int i = 0; i < 3; ++i)
            popup->firstIapBtn.emplace_back(BuyButton(*first, "BtnBuySmall" + std::to_string(i + 1),
                                                      {0, -100}, SmallProductIds[i], popup));
        platform::GameObject* second = UiTemplate::Child(*panel, "SecondPack", {0, 0}, {960, 360});
        PackRow(*second, "Rewards", 60, popup->secondPack);
        popup->secondIapBtn = BuyButton(*second, "BtnBuyMedium", {0, -100}, MediumProductId, popup);
        platform::GameObject* third = UiTemplate::Child(*panel, "ThirdPack", {0, -360}, {960, 360});
        PackRow(*third, "Rewards", 60, popup->thirdPack);
        popup->thirdIapBtn = BuyButton(*third, "BtnBuyBig", {0, -100}, BigProductId, popup);
        popup->confetti = Confetti(*panel);
    });
}

// The buy buttons are bound when the template is built; only the close button is hooked here, and
// OnDestroy unhooks it.
void StarterPackIapPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &StarterPackIapPopup::OnClose);
}

void StarterPackIapPopup::OnDestroy() {
    hookClose_.Unbind();
    // The events outlive a hide on purpose but end with the popup itself.
    showEvents_.Kill();
}

void StarterPackIapPopup::UpdateRewardsOnce() {
    if (_isUpdatedReward) return;
    const auto payload = StarterPackIapService::FindPayload();
    if (!payload) return;
    // Set only after a payload is found, so a showing without one leaves the filling to a later
    // showing.
    _isUpdatedReward = true;
    if (const StarterPackIapConfig* config = StarterPackIapConfig::Instance()) {
        InitPackReward(config->firstPack, firstPack);
        InitPackReward(config->secondPack, secondPack);
        InitPackReward(config->thirdPack, thirdPack);
    }
    // Only the small pack's button at the session's price point; a price point without a button
    // shows none of them.
    for (size_t i = 0; i < firstIapBtn.size(); ++i)
        if (platform::Button* button = firstIapBtn[i].Get())
            button->gameObject().SetActive(static_cast<int32_t>(i) == payload->firstPackId);
}

void StarterPackIapPopup::InitPackReward(const std::vector<RewardPreview>& previews,
                                         const std::vector<platform::Ref<AnimatedResourceItem>>& cells) {
    // With 8 previews the first 6 are shown; with 4, the last two cells stay as the template has
    // them.
    const size_t count = std::min(previews.size(), cells.size());
    for (size_t i = 0; i < count; ++i) {
        AnimatedResourceItem* cell = cells[i].Get();
        if (!cell) continue;
        const RewardPreview& preview = previews[i];
        cell->Set(preview, EventId, false, false, 1.f);
        // Only a chest's cell can be tapped.
        cell->SetEnableButton(preview.IsChest());
        cell->SetActiveImageResource(preview);
        // Comes after Set, so the size and places chosen here are the last ones applied.
        AdjustRewardTransform(*cell, preview);
    }
}

// A factor on UnitSize: coins give an icon size of 0.68 by 0.68, and a type not named here gives
// 0.51.
float StarterPackIapPopup::GetSize(Reward::Type type) {
    switch (type) {
        case Reward::Type::Coins:
            return 0.68f;
        case Reward::Type::HeartTime:
            return 0.66f;
        default:
            return 0.51f;
    }
}

// Icon offset within the cell by reward type; a type without a case of its own takes the default.
platform::Vector2 StarterPackIapPopup::GetPos(Reward::Type type) {
    switch (type) {
        case Reward::Type::Coins:
        case Reward::Type::HeartTime:
            return {0.4f, -6.7f};
        case Reward::Type::AddSlot:
            return {0.2f, -25.2f};
        case Reward::Type::Clean:
            return {1.1f, -10.3f};
        default:
            return {0.2f, -30.6f};
    }
}

void StarterPackIapPopup::AdjustRewardTransform(AnimatedResourceItem& cell, const RewardPreview& preview) {
    if (preview.IsChest()) return;
    const Reward* primary = preview.Primary();
    // A preview without a primary reward has no type to size by, so its cell is left alone.
    if (!primary) return;
    cell.SetIconSize(UnitSize * GetSize(primary->type));
    cell.SetIconPos(GetPos(primary->type));
    cell.SetTextPos(TextPos);
}

void StarterPackIapPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Done before the base showing, so the cells hold their rewards when the frame appears.
    UpdateRewardsOnce();
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The instance is reused, so the close button must be armed again at each showing.
    _isClicked = false;
    if (platform::ParticleSystem* burst = confetti.Get()) {
        // Clears what is left of an earlier showing first, so that Play starts again from the
        // first burst.
        burst->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        burst->Play();
    }
    // A sequence rather than a routine: the events go on when the popup closes right away.
    showEvents_.Kill();
    // The earlier showing's events are already cancelled at this point. Without a payload there is
    // no price point to name, so nothing is reported.
    const auto payload = StarterPackIapService::FindPayload();
    if (!payload) return;
    // Names are worked out now, so the later callbacks do not depend on the payload. For price
    // point 1 they are "starterpacksmall2", "starterpackmedium" and "starterpackbig".
    const std::string names[] = {
        StarterPackIapService::GetPackName(payload->firstPackId, StarterPackType::FirstPack),
        StarterPackIapService::GetPackName(payload->firstPackId, StarterPackType::SecondPack),
        StarterPackIapService::GetPackName(payload->firstPackId, StarterPackType::ThirdPack)};
    showEvents_ = platform::Tweens::Sequence();
    for (int i = 0; i < 3; ++i) {
        // No gap before the first event, so the three go out at 0, 0.1 and 0.2 seconds.
        if (i > 0) showEvents_.AppendInterval(ShowEventGapSeconds);
        // Each callback owns a copy of its name, because the array is gone once OnShow returns.
        showEvents_.AppendCallback(
            [name = names[i]] { Metricove::PushEventIAPShow(IAPShowType::multiple_pack, name); });
    }
}

void StarterPackIapPopup::PurchaseSuccess(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup's buttons do not take purchases of other screens.
    if (!gameObject().activeSelf()) return;
    // Does not resume the home flow: the service passes that step along with the purchase it
    // presents.
    Hide();
}

void StarterPackIapPopup::OnClose() {
    // Ignores further taps while the window is hiding, so the flow is resumed once per showing.
    if (_isClicked) return;
    _isClicked = true;
    if (_outOfCoinShow) {
        if (const auto payload = StarterPackIapService::FindPayload();
            payload && TimedOffer::IsRealtimeEndSession(*payload)) {
            // Must come before the end check, which closes an overdue session only when no last
            // chance is left. Before the deadline the last chance is kept.
            payload->hasLastChance = false;
            StarterPackIapService::SavePayload(payload);
        }
        // False because the last chance was dealt with just above. This runs before Hide, so the
        // home button's refresh there already sees a closed session.
        StarterPackIapService::CheckEndSession(false);
    }
    if (HomeFlowManager* flow = HomeFlowManager::Instance())
        flow->ResumeFlow<StarterPackIapStepSO>("starter_pack_popup_closed");
    Hide();
}

// The mark is dropped here because the instance is cached; otherwise a later showing from the home
// screen would be closed as an out-of-coin one. OnClose reads the mark before it calls this.
void StarterPackIapPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    _outOfCoinShow = false;
    if (HomeFrame* home = Home()) CheckShowButtonStarterPackIap(*home);
}
