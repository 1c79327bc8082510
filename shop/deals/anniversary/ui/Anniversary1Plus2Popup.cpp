/*
 * Shows a deal of one paid pack and two free gifts, and builds the popup's template in code. A
 * show runs RefreshUI, which has the manager refresh its strategy and then redraws the reward
 * cells, the buy button and the gift buttons from that strategy and the payload. On a claim the
 * manager hands over the rewards, the popup hides, the reward presentation runs, and its end
 * reopens the popup for a waiting gift or resumes the home flow. Claims and closing share
 * _isClicked, so one of them is taken per showing; a static flag carries the home input block from
 * one showing to the next.
 */
#include "shop/deals/anniversary/ui/Anniversary1Plus2Popup.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <utility>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "framework/events/CommonHook.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/BigRewardType.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/deals/anniversary/Anniversary1Plus2Configs.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/anniversary/Anniversary1Plus2Payload.h"
#include "shop/deals/anniversary/Anniversary1Plus2Service.h"
#include "shop/deals/anniversary/Anniversary1Plus2StepSO.h"
#include "shop/deals/anniversary/ui/Anniversary1Plus2Timer.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Transform;

// Depth-first below root (root itself excluded), names compared exactly.
Transform* FindDeep(const Transform& root, const std::string& name) {
    // A child is tested before its own descendants, and its whole subtree before the next sibling.
    // With a name used twice, a match deep under the first child therefore wins over a direct
    // child further down the list.
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (!child) continue;
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// Matches the letters "icon" anywhere, in upper or lower case, so "Icon_Coin" passes and so would
// "Silicon". The lambda takes an unsigned char because tolower is undefined for negative values,
// which plain char can yield for non-ASCII bytes.
bool NameHasIcon(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("icon") != std::string::npos;
}

// The first descendant named like an icon that carries an image.
platform::Image* FindNamedIcon(const Transform& root) {
    for (int i = 0; i < root.childCount(); ++i) {
        Transform* child = root.GetChild(i);
        if (!child) continue;
        if (NameHasIcon(child->gameObject().name()))
            if (auto* image = child->gameObject().GetComponent<platform::Image>()) return image;
        // Also reached when the child has the right name but no image, so a container named like
        // an icon is searched for the picture inside it.
        if (platform::Image* found = FindNamedIcon(*child)) return found;
    }
    return nullptr;
}

// Prefers an image by name and falls back to the first image below the item. The item's own image
// is passed over: RefreshDisplay scales the icon's transform, and scaling the item itself would
// resize the amount text too.
platform::Image* FindCellIcon(GameObject& item) {
    if (platform::Image* named = FindNamedIcon(item.transform())) return named;
    for (platform::Image* image : item.GetComponentsInChildren<platform::Image>(true))
        if (image && &image->gameObject() != &item) return image;
    return nullptr;
}

// An empty reference is skipped, so callers can pass controls that a template does not have
// without testing them first.
void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The same for a component: its whole object is switched, not the component alone. A
// Ref<GameObject> still takes the plain function above, which overload resolution prefers over the
// template.
template <class T>
void SetShown(const platform::Ref<T>& component, bool shown) {
    if (T* c = component.Get()) c->gameObject().SetActive(shown);
}

// Asks the controller first and searches the scene only when it has no frame to give. The result
// can still be null, which IsActive accepts and reports as not active.
HomeFrame* FindHome() {
    if (HomeController* home = HomeController::Instance())
        if (HomeFrame* frame = home->HomeFrame()) return frame;
    return platform::FindObjectOfType<HomeFrame>();
}

bool IsActive(const HomeFrame* home) { return home && home->gameObject().activeInHierarchy(); }

// HasInstance is asked first, so the instance is dereferenced only when there is one. Callers rely
// on this check before they pause or resume through Instance().
bool IsFlowRunning() { return HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsRunningFlow(); }

// The flow manager is looked up after the wait, not before it, because it may be gone by the next
// frame. This second resume carries its own reason constant, apart from the one the first resume
// uses.
platform::Routine ResumeAgainNextFrame() {
    co_await platform::WaitForNextFrame{};
    if (HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->ResumeFlow<Anniversary1Plus2StepSO>(
            Anniversary1Plus2Popup::RewardFinishedFallbackReason);
}

// The claimed gift's presentation. When it cannot open, its finished callback would never come and
// the flow would stay paused at the deal's step: the end of the presentation is run at once.
void PresentClaim(std::vector<Reward> rewards, bool finalized) {
    // The finished callback captures the flag by value, since this function has returned by the
    // time the presentation ends.
    RewardUtils::ShowRewardSuccessfulPopup(std::move(rewards), BigRewardType::Anniversary1Plus2,
                                           &Anniversary1Plus2Popup::BlockHomeInputUntilNextShow, true,
                                           [finalized] { Anniversary1Plus2Popup::OnFreeRewardSplashFinished(finalized); },
                                           "");
    // Success is judged by the result: the purchase success popup must be showing right after the
    // call. A missing frame manager counts as a failure too and takes the same way out.
    FrameManager* frames = FrameManager::Instance();
    if (frames && frames->CheckShowingFrame<PurchaseSuccessPopup>()) return;
    platform::Debug::LogError("[Anniversary1Plus2] the reward presentation could not open; the gift was granted");
    Anniversary1Plus2Popup::OnFreeRewardSplashFinished(finalized);
}

// ---------------------------------------------------------------- the template

std::shared_ptr<const platform::RuntimeAnimatorController> GiftFrameController() {
    using D = platform::AnimatorControllerDescription;
    D description;
    description.name = "Anniversary1Plus2GiftFrame";
    description.parameters = {{Anniversary1Plus2Popup::ShakeTrigger}};
    // The trigger leads from any state into the 0.4 second shake, which falls back to the looping
    // idle state at its end without a further trigger.
    description.layers = {D::Layer({D::State::WithLength("Idle", 1.f, true), D::State::WithLength("Shake", 0.4f)},
                                   {D::Transition("Any", "Shake", {{Anniversary1Plus2Popup::ShakeTrigger}}),
                                    D::Transition::AtExit("Shake", "Idle")})};
    return platform::RuntimeAnimatorController::Create(description);
}

// One frame's five cells: each an item with its icon and amount text, found by name at run time.
void BuildCells(GameObject& frame) {
    // The two arrays are paired by index, so an item name and its sprite must keep the same
    // position. A new cell needs an entry in both.
    const char* names[] = {Anniversary1Plus2Popup::CoinItemName, Anniversary1Plus2Popup::HeartTimeItemName,
                           Anniversary1Plus2Popup::BroomItemName, Anniversary1Plus2Popup::HammerItemName,
                           Anniversary1Plus2Popup::ScissorItemName};
    const char* sprites[] = {"ic_coin", "ic_heart_time", "ic_booster_broom", "ic_booster_hammer", "ic_booster_scissor"};
    for (int i = 0; i < Anniversary1Plus2Popup::CellCount; ++i) {
        // Rows step down by 90 from y = 200: 200, 110, 20, -70 and -160. With a height of 80 this
        // leaves 10 between neighbours.
        GameObject* item = UiTemplate::Child(frame, names[i], {0.f, 200.f - 90.f * i}, {240, 80});
        // The "Icon_" prefix is what FindNamedIcon matches later. Without it the binding would
        // depend on the fallback to the first image below the item.
        GameObject* icon = UiTemplate::Child(*item, std::string("Icon_") + names[i], {-70, 0}, {70, 70});
        icon->AddComponent<platform::Image>()->SetSprite(sprites[i]);
        UiTemplate::TextChild(*item, std::string("Txt_") + names[i], {40, 0}, {150, 60}, "")->SetRaycastTarget(false);
        // Cells start hidden; RefreshDisplay shows those whose stage grants an amount above zero.
        item->SetActive(false);
    }
}

// The callers place the columns at x = -320, 0 and 320, so a width of 300 leaves 20 between them.
GameObject* BuildFrame(GameObject& panel, const char* name, float x) {
    GameObject* frame = UiTemplate::Child(panel, name, {x, 0}, {300, 760});
    BuildCells(*frame);
    return frame;
}

// The lock is a child of the claim button, so it disappears along with it, and findLock looks
// there first. The "Claimed" twin has the same place and size and starts hidden; UpdateFreeButtons
// swaps the two once the gift is claimed.
KitButton* BuildGiftButtons(GameObject& frame, const std::string& claimName, const std::string& disabledName) {
    KitButton* claim = UiTemplate::KitButtonChild(frame, claimName, {0, -300}, {240, 100}, "Claim");
    UiTemplate::Child(claim->gameObject(), "LockTransform", {90, 30}, {50, 50})
        ->AddComponent<platform::Image>()
        ->SetSprite("ic_lock");
    UiTemplate::KitButtonChild(frame, disabledName, {0, -300}, {240, 100}, "Claimed")->gameObject().SetActive(false);
    return claim;
}

}  // namespace

// Also called ahead of the reopening push in OnFreeRewardSplashFinished, so it has to stand being
// called repeatedly, hence RegisterOnce.
void Anniversary1Plus2Popup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<Anniversary1Plus2Popup>();
        GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {1000, 1200});

        // The paid pack. The disabled twins, the lock marks and the reward cells are left to the
        // by-name binding, which is what a template without those references relies on.
        GameObject* paid = BuildFrame(*panel, PaidRewardRootName, -320.f);
        KitButton* buy = UiTemplate::KitButtonChild(*paid, "Btn_Buy_Pack1", {0, -300}, {240, 100}, "");
        auto* store = buy->gameObject().AddComponent<platform::ProductButton>();
        buy->gameObject().AddComponent<MetricoveButtonIAP>();
        auto* support = buy->gameObject().AddComponent<ButtonIAPSupport>();
        // The stage's default price stands until the store's is known.
        support->enableCatalogPriceFallback = false;
        // This is the same text that RefreshPriceLabel fills with the default price: the support
        // component sits on the buy button's object, so a search from either one finds the same
        // first text.
        support->_txtPrice = buy->GetComponentInChildren<platform::Text>(true);
        store->onPurchaseComplete.Add(
            platform::Delegate<const platform::StoreProduct&>(popup, &Anniversary1Plus2Popup::OnPurchaseComplete));
        // The list holds one button here, but UpdateIapButton copes with several by using the
        // first live one and hiding the others.
        popup->btnIap.emplace_back(buy);
        UiTemplate::KitButtonChild(*paid, "Btn_Buy_Pack1_Disable", {0, -300}, {240, 100}, "Purchased")
            ->gameObject()
            .SetActive(false);

        GameObject* first = BuildFrame(*panel, FirstBonusRewardRootName, 0.f);
        popup->btnSecondFrame = BuildGiftButtons(*first, "Btn_Free1", "Btn_Free1_Disable");
        auto* firstAnimator = first->AddComponent<platform::Animator>();
        firstAnimator->SetRuntimeAnimatorController(GiftFrameController());
        popup->btnSecondFrameAnimator = firstAnimator;

        GameObject* second = BuildFrame(*panel, SecondBonusRewardRootName, 320.f);
        popup->btnThirdFrame = BuildGiftButtons(*second, "Btn_Free2", "Btn_Free2_Disable");
        auto* secondAnimator = second->AddComponent<platform::Animator>();
        secondAnimator->SetRuntimeAnimatorController(GiftFrameController());
        popup->btnThirdFrameAnimator = secondAnimator;

        // The countdown's component is added by EnsureTimer; it finds its text below.
        GameObject* timerRoot = UiTemplate::Child(*panel, TimerContainerName, {0, 470}, {320, 60});
        UiTemplate::TextChild(*timerRoot, "TxtTimer", {0, 0}, {320, 60}, "");

        popup->btnClose = UiTemplate::KitButtonChild(*panel, "BtnClose", {460, 560}, {90, 90}, "X");

        // The same factor goes to x and y while z stays 1. The first number is the scale when one
        // kind of reward is shown, the second when five are.
        const auto range = [](float one, float five) {
            return RewardIconScaleRange{{one, one, 1.f}, {five, five, 1.f}};
        };
        popup->rewardIconScaleSet.coin = range(1.3f, 0.8f);
        popup->rewardIconScaleSet.heartTime = range(1.3f, 0.8f);
        popup->rewardIconScaleSet.broom = range(1.2f, 0.8f);
        popup->rewardIconScaleSet.hammer = range(1.2f, 0.8f);
        popup->rewardIconScaleSet.scissor = range(1.2f, 0.8f);
    });
}

// ---------------------------------------------------------------- records

int32_t Anniversary1Plus2Popup::Shake() {
    // The name is hashed on the first call and the result kept for later clicks.
    static const int32_t hash = platform::Animator::StringToHash(ShakeTrigger);
    return hash;
}

// The order is a contract with CellAt and with the item names in BindRewardDisplay, which share
// the index. Index 2 is Clean on the broom cell, 3 is AddSlot on the hammer cell and 4 is MagicBox
// on the scissor cell; reordering one list alone would show amounts under the wrong icons.
const std::array<Reward::Type, Anniversary1Plus2Popup::CellCount>& Anniversary1Plus2Popup::FixedRewardDisplay::CellTypes() {
    static const std::array<Reward::Type, CellCount> types{Reward::Type::Coins, Reward::Type::HeartTime,
                                                           Reward::Type::Clean, Reward::Type::AddSlot,
                                                           Reward::Type::MagicBox};
    return types;
}

// Returns pointers to this display's own fields, so what BindRewardDisplay writes through the cell
// is stored in the display. The pointers hold only as long as the display does. An index outside 0
// to 3 lands on the scissor cell.
Anniversary1Plus2Popup::FixedRewardDisplay::Cell Anniversary1Plus2Popup::FixedRewardDisplay::CellAt(int index) {
    switch (index) {
        case 0: return {&coinObject, &coinAmount, &coinIcon};
        case 1: return {&heartTimeObject, &heartTimeAmount, &heartTimeIcon};
        case 2: return {&broomObject, &broomAmount, &broomIcon};
        case 3: return {&hammerObject, &hammerAmount, &hammerIcon};
        default: return {&scissorObject, &scissorAmount, &scissorIcon};
    }
}

// Maps a reward type to its cell's range, with the same pairing as CellTypes. Another type gets a
// default range; where an end of it is zero, InterpolateScale reads that as full size.
Anniversary1Plus2Popup::RewardIconScaleRange Anniversary1Plus2Popup::RewardIconScaleSet::GetScaleRange(
    Reward::Type type) const {
    switch (type) {
        case Reward::Type::Coins: return coin;
        case Reward::Type::HeartTime: return heartTime;
        case Reward::Type::AddSlot: return hammer;
        case Reward::Type::Clean: return broom;
        case Reward::Type::MagicBox: return scissor;
        default: return {};
    }
}

// Goes in a straight line from the one-reward scale to the five-reward scale, a quarter of the way
// per extra kind. For 1.2 and 0.8, two kinds give t = 0.25 and a scale of 1.1; four kinds give t =
// 0.75 and 0.9.
platform::Vector3 Anniversary1Plus2Popup::InterpolateScale(const RewardIconScaleRange& range, int kinds) {
    const auto orOne = [](platform::Vector3 v) {
        // A vector of three zeros stands for a scale nobody set and becomes full size; taken
        // literally it would shrink the icon to nothing.
        return v == platform::Vector3(0.f, 0.f, 0.f) ? platform::Vector3(1.f, 1.f, 1.f) : v;
    };
    // Keeps t between 0 and 1. Zero kinds count as one, and more than five would otherwise push
    // the scale beyond the five-reward end.
    const int n = std::clamp(kinds, 1, 5);
    const float t = static_cast<float>(n - 1) * 0.25f;
    const platform::Vector3 one = orOne(range.oneRewardScale);
    const platform::Vector3 five = orOne(range.fiveRewardsScale);
    return one + t * (five - one);
}

// ---------------------------------------------------------------- lifecycle

Anniversary1Plus2Popup::~Anniversary1Plus2Popup() { Unsubscribe(); }

// Binds close and the two gift buttons. The buy button is not among them: its ProductButton
// reports the purchase through the listener added in RegisterTemplate.
void Anniversary1Plus2Popup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &Anniversary1Plus2Popup::OnClose);
    hookSecondFrame_.Bind(btnSecondFrame.Get(), this, &Anniversary1Plus2Popup::OnSecondFrameClicked);
    hookThirdFrame_.Bind(btnThirdFrame.Get(), this, &Anniversary1Plus2Popup::OnThirdFrameClicked);
    EnsureTimer();
}

// Unsubscribe also runs on disable and in the destructor; the subscribed flag makes the repeated
// calls do nothing.
void Anniversary1Plus2Popup::OnDestroy() {
    hookClose_.Unbind();
    hookSecondFrame_.Unbind();
    hookThirdFrame_.Unbind();
    Unsubscribe();
}

// The flag keeps a repeated enable from adding the handler twice, which would leave one behind
// after the single removal in Unsubscribe.
void Anniversary1Plus2Popup::OnEnable() {
    if (!subscribedProducts_) IAPManager::ProductsFetched.Add(this, &Anniversary1Plus2Popup::OnProductsFetched);
    subscribedProducts_ = true;
}

// Forgets the price being waited for along with the subscription, so nothing from this showing is
// applied later. The next RefreshUI sets these fields again through RefreshPriceLabel.
void Anniversary1Plus2Popup::OnDisable() {
    Unsubscribe();
    _pendingPriceRefresh = false;
    _currentProductId.clear();
    _currentButtonIapSupport.Reset();
}

void Anniversary1Plus2Popup::Unsubscribe() {
    // The product list event is static: a popup gone must not stay on it.
    if (subscribedProducts_) IAPManager::ProductsFetched.Remove(this, &Anniversary1Plus2Popup::OnProductsFetched);
    subscribedProducts_ = false;
}

// Can be called repeatedly: a timer already held is kept, then one found in the hierarchy is
// taken, even an inactive one, and only then is one added to the container. With no container the
// reference stays empty, and OnShow skips the countdown.
void Anniversary1Plus2Popup::EnsureTimer() {
    if (timer) return;
    if (auto* found = GetComponentInChildren<Anniversary1Plus2Timer>(true)) {
        timer = found;
        return;
    }
    Transform* container = FindDeep(transform(), TimerContainerName);
    if (!container) return;
    GameObject& object = container->gameObject();
    auto* own = object.GetComponent<Anniversary1Plus2Timer>();
    timer = own ? own : object.AddComponent<Anniversary1Plus2Timer>();
}

// ---------------------------------------------------------------- show and hide

void Anniversary1Plus2Popup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Hidden popups are kept and shown again, so the flag left by the last claim or close must be
    // cleared here; otherwise the buttons would stay dead.
    _isClicked = false;
    if (const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find())
        Metricove::PushEventIAPShow(IAPShowType::pack, manager->CurrentPaidPackName());
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::massive_deal);
    // Raised for the time the popup is shown; Hide lowers it again on every path.
    MediationManager::ToggleIsShowingAds(true);
    EnsureTimer();
    if (Anniversary1Plus2Timer* countdown = timer.Get()) countdown->UpdateTimer();
    RefreshUI();
    // Lifts the block that the reward presentation put on the home screen. When none is recorded
    // this does nothing.
    ReleaseHomeInputBlock();
}

void Anniversary1Plus2Popup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Both notices go out before the frame hides. OnClose and TryClaimFreeReward make their
    // changes before calling Hide, so listeners already meet the new state.
    CommonHook::Shop::NotifyLimitedOfferStateChanged();
    CommonHook::Shop::RequestShopUiRefresh();
    // Every hide lowers the showing-ads flag, the purchase path's too: a purchase the deal's hook
    // then refuses reopens nothing, and a popup gone must not keep interrupting ads held back.
    MediationManager::ToggleIsShowingAds(false);
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// ---------------------------------------------------------------- contents

void Anniversary1Plus2Popup::RefreshUI() {
    Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager) return;
    // Must come before the updates below, which read the current strategy and its stages. Without
    // a manager or a strategy the popup keeps what it last showed.
    manager->RefreshStrategy();
    if (!manager->CurrentStrategy()) return;
    UpdateRewardDisplay();
    UpdateIapButton();
    UpdateFreeButtons();
}

// Fills gaps only: a reference that is already set is kept, so it can run at every refresh and a
// template may supply some references itself. A missing frame or item leaves its cell empty, and
// RefreshDisplay passes over it.
void Anniversary1Plus2Popup::BindRewardDisplay() {
    struct Slot {
        std::optional<FixedRewardDisplay>* display;
        const char* rootName;
    };
    const Slot slots[] = {{&paidRewardDisplay, PaidRewardRootName},
                          {&firstBonusRewardDisplay, FirstBonusRewardRootName},
                          {&secondBonusRewardDisplay, SecondBonusRewardRootName}};
    const char* itemNames[] = {CoinItemName, HeartTimeItemName, BroomItemName, HammerItemName, ScissorItemName};
    for (const Slot& slot : slots) {
        // Gives each display a value even when nothing is found below it, because
        // UpdateRewardDisplay dereferences all three without a check.
        if (!*slot.display) slot.display->emplace();
        FixedRewardDisplay& display = **slot.display;
        Transform* frame = FindDeep(transform(), slot.rootName);
        for (int i = 0; i < CellCount; ++i) {
            FixedRewardDisplay::Cell cell = display.CellAt(i);
            if (!*cell.object && frame)
                if (Transform* item = FindDeep(*frame, itemNames[i])) *cell.object = &item->gameObject();
            GameObject* item = cell.object->Get();
            if (!item) continue;
            // The search includes inactive objects, since cells start hidden and would otherwise
            // go unbound.
            if (!*cell.amount)
                if (auto* text = item->GetComponentInChildren<platform::Text>(true)) *cell.amount = text;
            if (!*cell.icon)
                if (platform::Image* icon = FindCellIcon(*item)) *cell.icon = icon;
        }
    }
}

void Anniversary1Plus2Popup::UpdateRewardDisplay() {
    // Has to run first: it creates the displays that are dereferenced below.
    BindRewardDisplay();
    const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    const Anniversary1Plus2SegmentStrategy* strategy = manager ? manager->CurrentStrategy() : nullptr;
    const auto stage = [strategy](Anniversary1Plus2RewardStageType type) {
        return strategy ? strategy->GetStage(type) : nullptr;
    };
    RefreshDisplay(*paidRewardDisplay, stage(Anniversary1Plus2RewardStageType::Paid));
    RefreshDisplay(*firstBonusRewardDisplay, stage(Anniversary1Plus2RewardStageType::Free1));
    RefreshDisplay(*secondBonusRewardDisplay, stage(Anniversary1Plus2RewardStageType::Free2));
}

// Sums the stage's rewards per type and shows a cell for each amount above zero. A null stage
// leaves the map empty, which hides all the cells and clears their texts.
void Anniversary1Plus2Popup::RefreshDisplay(FixedRewardDisplay& display, const Anniversary1Plus2RewardStage* stage) {
    std::map<Reward::Type, int32_t> amounts;
    if (stage) stage->TryAggregateRewardMap(amounts);
    const auto amountOf = [&amounts](Reward::Type type) {
        const auto it = amounts.find(type);
        return it == amounts.end() ? 0 : it->second;
    };
    const auto& types = FixedRewardDisplay::CellTypes();
    // Counts only the types that have a cell, so a reward without one does not make the icons
    // smaller. Coins and a broom give two kinds: with the template's ranges the coin is scaled to
    // 1.175 and the broom to 1.1.
    int kinds = 0;
    for (Reward::Type type : types)
        if (amountOf(type) > 0) ++kinds;
    for (int i = 0; i < CellCount; ++i) {
        const Reward::Type type = types[static_cast<size_t>(i)];
        const int32_t amount = amountOf(type);
        const bool shown = amount > 0;
        FixedRewardDisplay::Cell cell = display.CellAt(i);
        SetShown(*cell.object, shown);
        if (platform::Text* text = cell.amount->Get()) text->SetText(shown ? RewardUtils::FormatAmount(type, amount) : "");
        if (platform::Image* icon = cell.icon->Get(); icon && shown)
            icon->transform().SetLocalScale(InterpolateScale(rewardIconScaleSet.GetScaleRange(type), kinds));
    }
}

// Finds the optional controls by name, trying several spellings in order and keeping what is
// already bound. In the template built here the gift twins match on the second name, such as
// Btn_Free1_Disable.
void Anniversary1Plus2Popup::BindStateControls() {
    const auto firstKitButton = [this](std::initializer_list<const char*> names) -> KitButton* {
        for (const char* name : names)
            if (Transform* found = FindDeep(transform(), name))
                if (auto* button = found->gameObject().GetComponent<KitButton>()) return button;
        return nullptr;
    };
    if (!btnIapDisabled) btnIapDisabled = firstKitButton({"Btn_Buy_Pack1_Disable", "Btn_Iap_Disable", "Btn_IAP_Disable"});
    if (!btnSecondFrameDisabled)
        btnSecondFrameDisabled = firstKitButton({"Btn_Buy_Pack2_Disable", "Btn_Free1_Disable", "Btn_SecondFrame_Disable"});
    if (!btnThirdFrameDisabled)
        btnThirdFrameDisabled = firstKitButton({"Btn_Buy_Pack3_Disable", "Btn_Free2_Disable", "Btn_ThirdFrame_Disable"});

    const auto findLock = [this](const platform::Ref<KitButton>& claim, const char* frameName) -> GameObject* {
        // The search is confined to one gift's button and then its frame. Both gifts use the same
        // lock names, so a search of the whole popup would return the first gift's lock for both.
        const Transform* roots[] = {claim ? &claim->transform() : nullptr, FindDeep(transform(), frameName)};
        for (const Transform* root : roots) {
            if (!root) continue;
            for (const char* name : {"LockTransform", "Lock"})
                if (Transform* found = FindDeep(*root, name)) return &found->gameObject();
        }
        return nullptr;
    };
    if (!firstFreeLock) firstFreeLock = findLock(btnSecondFrame, FirstBonusRewardRootName);
    if (!secondFreeLock) secondFreeLock = findLock(btnThirdFrame, SecondBonusRewardRootName);
}

void Anniversary1Plus2Popup::UpdateIapButton() {
    // UpdateFreeButtons depends on this call as well: the gifts' disabled twins and locks are
    // bound here, so RefreshUI must run this method before that one.
    BindStateControls();
    const auto payload = Anniversary1Plus2Service::FindPayload();
    // Once the pack is bought, its twin replaces the buy buttons, and a price still awaited is
    // dropped because no label is left to receive it.
    if (payload && payload->paidBought) {
        for (const auto& button : btnIap) SetShown(button, false);
        SetShown(btnIapDisabled, true);
        _pendingPriceRefresh = false;
        return;
    }
    SetShown(btnIapDisabled, false);
    // Picks the first live button; the loop after it hides the rest, so the pack cannot be offered
    // twice.
    KitButton* buy = nullptr;
    for (const auto& button : btnIap)
        if (KitButton* b = button.Get(); b && !buy) buy = b;
    for (const auto& button : btnIap) SetShown(button, button.Get() == buy);
    if (!buy) return;
    const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    const Anniversary1Plus2RewardStage* stage = manager ? manager->CurrentPaidStage() : nullptr;
    if (!stage) return;
    // An empty id is not copied: the button then keeps the product it had.
    if (auto* store = buy->GetComponent<platform::ProductButton>(); store && !stage->ProductId().empty())
        store->productId = stage->ProductId();
    if (auto* tracking = buy->GetComponent<MetricoveButtonIAP>())
        tracking->SetTrackingData(IAPShowType::pack, stage->PackName());
    RefreshPriceLabel(*stage, buy->GetComponent<ButtonIAPSupport>());
}

void Anniversary1Plus2Popup::RefreshPriceLabel(const Anniversary1Plus2RewardStage& stage, ButtonIAPSupport* support) {
    // Both fields are set before the store is asked, because TryApplyProduct takes its target from
    // one and compares ids with the other.
    _currentButtonIapSupport = support;
    _currentProductId = stage.ProductId();
    if (!support || _currentProductId.empty()) {
        _pendingPriceRefresh = false;
        return;
    }
    // The default price goes in first so the label is not blank while the store is silent; a known
    // product then overwrites it.
    if (!stage.DefaultPrice().empty())
        if (auto* label = support->GetComponentInChildren<platform::Text>(true)) label->SetText(stage.DefaultPrice());
    platform::StoreProduct product;
    if (IAPManager::TryGetProduct(_currentProductId, product) && TryApplyProduct(_currentProductId, product)) return;
    // Leaves the work to OnProductsFetched, which ignores product lists unless this flag is set.
    _pendingPriceRefresh = true;
}

// Returns false without touching the label or the pending flag when the product does not fit, for
// instance when it has no metadata yet. The default price then stays and a later fetch can still
// replace it.
bool Anniversary1Plus2Popup::TryApplyProduct(const std::string& expectedId, const platform::StoreProduct& product) {
    ButtonIAPSupport* support = _currentButtonIapSupport.Get();
    // Only the product on show: a late answer for another id must not overwrite the price.
    if (!support || product.Id().empty() || !product.hasMetadata || expectedId != _currentProductId ||
        product.Id() != _currentProductId)
        return false;
    support->OnProuctFetChed(product);
    _pendingPriceRefresh = false;
    return true;
}

void Anniversary1Plus2Popup::OnProductsFetched(const std::vector<platform::StoreProduct>& products) {
    if (!_pendingPriceRefresh || _currentProductId.empty()) return;
    const auto it = std::find_if(products.begin(), products.end(),
                                 [this](const platform::StoreProduct& p) { return p.Id() == _currentProductId; });
    // When the list lacks the product, or TryApplyProduct refuses it, the pending flag stays set
    // and the next fetch gets another chance.
    if (it != products.end()) TryApplyProduct(_currentProductId, *it);
}

void Anniversary1Plus2Popup::UpdateFreeButtons() {
    const auto payload = Anniversary1Plus2Service::FindPayload();
    // Without a payload the pack counts as not bought and no gift as claimed, so both locks are
    // shown.
    const bool bought = payload && payload->paidBought;
    const int32_t claimedMask = payload ? payload->claimedFreeMask : 0;
    struct Gift {
        const platform::Ref<KitButton>& claim;
        const platform::Ref<KitButton>& disabled;
        const platform::Ref<GameObject>& lock;
        int32_t bit;
    };
    // The claimed mask has one bit per gift: 1 for the first and 2 for the second. A mask of 2
    // means only the second is claimed, and 3 means both are.
    const Gift gifts[] = {{btnSecondFrame, btnSecondFrameDisabled, firstFreeLock, 1},
                          {btnThirdFrame, btnThirdFrameDisabled, secondFreeLock, 2}};
    for (const Gift& gift : gifts) {
        const bool claimed = (claimedMask & gift.bit) != 0;
        if (KitButton* claim = gift.claim.Get()) {
            // The claim button gives way only if there is a twin to take its place. Otherwise it
            // stays visible but disabled, so the spot is not left empty.
            claim->gameObject().SetActive(!(claimed && gift.disabled));
            if (platform::Button* button = claim->UiButton()) button->SetInteractable(!claimed);
            claim->SetEnabled(!claimed);
        }
        SetShown(gift.disabled, claimed);
        // Before the purchase the claim stays clickable: the click explains the lock.
        SetShown(gift.lock, !claimed && !bought);
    }
}

// ---------------------------------------------------------------- claims

void Anniversary1Plus2Popup::OnSecondFrameClicked() { OnFrameClicked(0, btnSecondFrameAnimator.Get()); }

// Indexes count the free gifts from zero, so the popup's third frame is gift 1, the one with bit 2
// in the claimed mask.
void Anniversary1Plus2Popup::OnThirdFrameClicked() { OnFrameClicked(1, btnThirdFrameAnimator.Get()); }

// True from TryClaimFreeReward means the tap was dealt with, even if it was just a repeat. Every
// refusal, a missing manager included, gets the shake and the locked tooltip.
void Anniversary1Plus2Popup::OnFrameClicked(int32_t freeIndex, platform::Animator* animator) {
    if (TryClaimFreeReward(freeIndex)) return;
    if (animator) animator->SetTrigger(Shake());
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(LockedTooltipTerm), LockedTooltipSeconds);
}

bool Anniversary1Plus2Popup::TryClaimFreeReward(int32_t freeIndex) {
    // A second tap of the same showing: the first claim is under way.
    if (_isClicked) return true;
    Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!manager) return false;
    std::vector<Reward> rewards;
    bool finalized = false;
    // A refusal returns before _isClicked is set, so the popup stays usable and the player can
    // still buy, try again or close.
    if (!manager->TryClaimFreeReward(freeIndex, rewards, finalized)) return false;
    _isClicked = true;
    MediationManager::ToggleIsShowingAds(false);
    // Holds the home flow at the deal's step while the gift is presented;
    // OnFreeRewardSplashFinished lets it go on, unless the popup reopens.
    if (IsFlowRunning()) HomeFlowManager::Instance()->PauseFlow<Anniversary1Plus2StepSO>("");
    // The presentation starts when the hide completes. The lambda is mutable so that it can move
    // the rewards on; it is good for one call, as the list has been given away after that.
    Hide([rewards = std::move(rewards), finalized]() mutable { PresentClaim(std::move(rewards), finalized); });
    return true;
}

// Static because it runs after the popup has hidden, so it asks the manager afresh. If the first
// gift is claimed and the second still waits, the popup is pushed again; if the offer is finalized
// or no gift is left, the home flow resumes.
void Anniversary1Plus2Popup::OnFreeRewardSplashFinished(bool finalized) {
    const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
    if (!finalized && manager && manager->HasUnclaimedFreeRewards()) {
        // Set ahead of the push, so the placement is in place before OnShow sends its show event.
        Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
        RegisterTemplate();
        // A successful push returns with the flow still paused, and the new showing lifts the
        // input block in OnShow. A failed one falls through to the resume below, so the home
        // screen is not left stuck.
        if (FrameManager* frames = FrameManager::Instance())
            if (frames->Push<Anniversary1Plus2Popup>()) return;
        platform::Debug::LogError("[Anniversary1Plus2] the popup could not reopen for the waiting gift");
    }
    EnsureResumeHomeFlowAfterReward();
    ReleaseHomeInputBlock();
}

// ---------------------------------------------------------------- close and purchase

void Anniversary1Plus2Popup::OnClose() {
    // The flag is shared with the claims: a close tapped while a claim is under way is ignored, as
    // is a second close.
    if (_isClicked) return;
    _isClicked = true;
    MediationManager::ToggleIsShowingAds(false);
    // An expired offer still pending is finalized before Hide, whose shop notices then go out
    // after that change.
    if (Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find())
        manager->FinalizePendingExpiredOfferOnHomeContextExit();
    // The flow goes on only after the hide completes. The lambda captures nothing, so it does not
    // depend on the popup, and it checks the flow at that moment rather than at the tap.
    Hide([] {
        if (IsFlowRunning()) HomeFlowManager::Instance()->ResumeFlow<Anniversary1Plus2StepSO>("");
    });
}

void Anniversary1Plus2Popup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: the cached, hidden popup's button does not take another screen's purchase.
    if (!gameObject().activeSelf()) return;
    // The manager's purchase presentation resumes the flow (or reopens this popup) when it ends.
    if (IsFlowRunning()) HomeFlowManager::Instance()->PauseFlow<Anniversary1Plus2StepSO>("");
    // No completion is passed, so unlike OnClose this path does not resume the flow itself.
    Hide();
}

// ---------------------------------------------------------------- the home input block

void Anniversary1Plus2Popup::BlockHomeInputUntilNextShow(FrameBase*) {
    // The flag is static because the block is set while the popup is hidden and may be lifted by
    // another instance. It is set even when no home screen is active.
    s_releaseHomeInputBlockOnShow = true;
    if (HomeFrame* home = FindHome(); IsActive(home)) home->BlockInput();
}

void Anniversary1Plus2Popup::ReleaseHomeInputBlock() {
    if (!s_releaseHomeInputBlockOnShow) return;
    // Cleared before the unblocking, so when both OnShow and the end of the presentation call
    // this, the second call does nothing.
    s_releaseHomeInputBlockOnShow = false;
    if (HomeFrame* home = FindHome(); IsActive(home)) home->UnblockInput();
}

// Ends the pause taken in TryClaimFreeReward. It is reached when no gift is left to reopen for or
// when the reopening failed.
void Anniversary1Plus2Popup::EnsureResumeHomeFlowAfterReward() {
    if (HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->ResumeFlow<Anniversary1Plus2StepSO>(RewardFinishedReason);
    // Once more a frame later, from an object that outlives this popup's hiding: a pause taken in
    // the same frame (the step's routine has not reached its wait yet) is released too.
    if (FrameManager* frames = FrameManager::Instance()) frames->StartCoroutine(ResumeAgainNextFrame());
}
