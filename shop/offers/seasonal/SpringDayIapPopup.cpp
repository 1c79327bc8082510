/*
 * Builds the gift's popup and keeps it in step with the saved session payload, whose progress
 * number drives the ticks, the buttons and the chest. Awake and OnShow lay out the session's
 * package; a show then goes through RefreshUI, which sets the buttons and lets UpdateLock choose
 * the chest animation. Purchases and a rewarded video end in Hide, while a completed full unlock
 * claims the bonus pack through SpringDayIapService. The flag _isClicked is shared by these paths:
 * while it is set, closing and the video are refused.
 */
#include "shop/offers/seasonal/SpringDayIapPopup.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "analytics/Metricove.h"
#include "framework/events/IapLogicId.h"
#include "framework/util/CoroutineUtils.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/Configs.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/TimedOfferSupport.h"
#include "shop/offers/seasonal/SpringDayIapConfig.h"
#include "shop/offers/seasonal/SpringDayIapStepSO.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using Cells = std::vector<platform::Ref<ResourcesItem>>;

HomeFrame* FindHome() { return platform::FindObjectOfType<HomeFrame>(); }

// Progress is a code and not a count: 0 is no pack had, 1 the first only, 3 the second only, and
// both 2 and 4 mean both packs. It cannot be compared by size, as 3 is larger than 2 yet stands
// for fewer packs.
bool FirstHad(int32_t progress) { return progress == 1 || progress == 2 || progress == 4; }
bool SecondHad(int32_t progress) { return progress == 2 || progress == 3 || progress == 4; }

void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Builds a reward cell under an anchor and hands ResourcesItem the parts it works on. The info
// button covers the whole cell, and the callers enable it only for a chest reward.
ResourcesItem* MakeCell(GameObject& anchor) {
    GameObject* root = Ui::Child(anchor, "RewardItem", {0, 0}, {150, 180});
    auto* cell = root->AddComponent<ResourcesItem>();
    GameObject* icon = Ui::Child(*root, "Icon", {0, 20}, {110, 110});
    cell->iconRectTransform = Ui::RectOf(*icon);
    platform::Text* amount = Ui::TextChild(*root, "TxtAmount", {0, -60}, {150, 50}, "");
    cell->amountText = amount;
    cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
    cell->button = Ui::ButtonChild(*root, "BtnInfo", {0, 0}, {150, 180});
    return cell;
}

// Centres a row of anchors 160 apart: the first sits at -80 * (anchors - 1), so four stand at
// -240, -80, 80 and 240, and five run from -320 to 320. The anchors are the layout's only
// children, which lets InitBonusPackRewards take child i as the place of reward i.
GameObject* Layout(GameObject& parent, const std::string& name, float y, int32_t anchors) {
    GameObject* layout = Ui::Child(parent, name, {0, y}, {900, 200});
    for (int32_t i = 0; i < anchors; ++i)
        Ui::Child(*layout, "Anchor" + std::to_string(i + 1), {-80.f * (anchors - 1) + 160.f * i, 0}, {150, 180});
    return layout;
}

platform::Button* StoreButton(GameObject& parent, const std::string& name, platform::Vector2 at,
                              SpringDayIapPopup& popup, void (SpringDayIapPopup::*onBought)(const platform::StoreProduct&)) {
    platform::Button* button = Ui::ButtonChild(parent, name, at, {360, 120});
    platform::Text* price = Ui::TextChild(button->gameObject(), "TxtPrice", {0, 0}, {360, 120}, "");
    auto* product = button->gameObject().AddComponent<platform::ProductButton>();
    // The gift is one store product; its pack name tells the purchase manager which pack it is.
    IAPRewardCatalogService::Entry entry;
    // Without a catalog, or without the gift's entry in it, the button is still built and its
    // productId keeps its initial value.
    if (IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
        catalog && catalog->TryGetByLogicId(IapLogicId::SpringGiftIap, entry))
        product->productId = entry.productId;
    button->gameObject().AddComponent<ButtonIAPSupport>()->_txtPrice = price;
    product->onPurchaseComplete.Add(platform::Delegate<const platform::StoreProduct&>(&popup, onBought));
    return button;
}

}  // namespace

void SpringDayIapPopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<SpringDayIapPopup>();
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1500});
        Ui::TextChild(*panel, "TxtTitle", {0, 640}, {700, 100}, "Spring Day Gift");
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 660}, {90, 90}, "X");
        popup->tagx3 = Ui::Child(*panel, "Tagx3", {-330, 520}, {140, 80});
        popup->firstPackFourItem = Layout(*panel, "FirstPackFourItem", 300, 4);
        popup->firstPackFiveItem = Layout(*panel, "FirstPackFiveItem", 300, 5);
        popup->secondPackFourItem = Layout(*panel, "SecondPackFourItem", -100, 4);
        popup->secondPackFiveItem = Layout(*panel, "SecondPackFiveItem", -100, 5);
        popup->tickFirstPack = Ui::Child(*panel, "TickFirstPack", {380, 300}, {90, 90});
        popup->tickSecondPack = Ui::Child(*panel, "TickSecondPack", {380, -100}, {90, 90});
        GameObject* chest = Ui::Child(*panel, "Chest", {0, 520}, {300, 300});
        popup->chestSG = chest->AddComponent<platform::SkeletonGraphic>();
        popup->lockFrame = Ui::Child(*chest, "LockFrame", {0, 0}, {300, 300});
        popup->chestPreviewButton = MakeCell(*Ui::Child(*chest, "ChestPreview", {0, -120}, {150, 180}));
        // Buttons are appended in package order, so a button's index is its package id, and
        // UpdateIapButton relies on that. The packages' buttons lie on top of each other at the
        // same spot, so only the session package's may be active.
        for (int32_t i = 0; i < Packages; ++i) {
            const std::string n = std::to_string(i);
            popup->btnIapFirstPack.emplace_back(
                StoreButton(*panel, "BtnFirstPack" + n, {0, 120}, *popup, &SpringDayIapPopup::OnFirstPackBought));
            if (i == 0) {
                // Package 0's second pack is earned by a rewarded video.
                popup->btnIapSecondPack.emplace_back(Ui::ButtonChild(*panel, "BtnSecondPackAds0", {0, -280}, {360, 120}));
            } else {
                popup->btnIapSecondPack.emplace_back(StoreButton(*panel, "BtnSecondPack" + n, {0, -280}, *popup,
                                                                 &SpringDayIapPopup::OnSecondPackBought));
            }
        }
    });
}

void SpringDayIapPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &SpringDayIapPopup::OnClose);
    // Only index 0 is wired here, since the other second-pack buttons got their purchase handler
    // in StoreButton.
    if (!btnIapSecondPack.empty())
        if (platform::Button* rewarded = btnIapSecondPack[0].Get()) {
            RvTicketSkipLabel::Attach(rewarded);
            rewarded->onClick.AddListener(this, &SpringDayIapPopup::OnClickRewardedSecondPack);
        }
    ShowPackage();
}

void SpringDayIapPopup::ShowPackage() {
    const auto payload = SpringDayIapService::FindPayload();
    // With no payload shownPackage_ keeps its -1, so the next OnShow that finds one, say with
    // packId 0, sees a difference and lays the package out then.
    if (!payload) return;
    shownPackage_ = payload->packId;
    UpdateRewardDisplay(payload->packId);
    // Dimming has to follow UpdateRewardDisplay, because it works on the cells made there.
    if (FirstHad(payload->progress)) DisableItem(MinorPackType::FirstPack);
    if (SecondHad(payload->progress)) DisableItem(MinorPackType::SecondPack);
}

void SpringDayIapPopup::OnDestroy() { hookClose_.Unbind(); }

void SpringDayIapPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Cleared before RefreshUI, which may start an unlock animation that sets the flag again;
    // clearing it afterwards could let the popup be closed in the middle of the unlock.
    _isClicked = false;
    const auto payload = SpringDayIapService::FindPayload();
    // The cached popup outlives a session: a later session's package is shown, not the first one's.
    if (payload && payload->packId != shownPackage_) ShowPackage();
    if (payload) StartCoroutine(PushShowEvents(payload->packId));
    RefreshUI();
}

platform::Routine SpringDayIapPopup::PushShowEvents(int32_t packageId) {
    using S = SpringDayIapService;
    // Package 0 sells only its first pack, so it reports a single show event of the pack type.
    // Other packages report both packs as multiple_pack, the second 0.1 seconds after the first.
    if (packageId == 0) {
        Metricove::PushEventIAPShow(IAPShowType::pack, S::GetPackagePlacement(0, MinorPackType::FirstPack));
        co_return;
    }
    Metricove::PushEventIAPShow(IAPShowType::multiple_pack, S::GetPackagePlacement(packageId, MinorPackType::FirstPack));
    co_await platform::WaitForSeconds{0.1f};
    Metricove::PushEventIAPShow(IAPShowType::multiple_pack, S::GetPackagePlacement(packageId, MinorPackType::SecondPack));
}

void SpringDayIapPopup::RefreshUI() {
    const auto payload = SpringDayIapService::FindPayload();
    if (!payload) return;
    UpdateIapButton(payload->packId, payload->progress);
    // This does more than draw: UpdateLock clears runUnlockAnimation and saves the payload, so a
    // second refresh at progress 1 or 3 shows the end frame instead of playing the unlock.
    UpdateLock(*payload);
}

void SpringDayIapPopup::UpdateRewardDisplay(int32_t packageId) {
    SetShown(tagx3, packageId == 0);
    const SpringDayIapConfig* config = SpringDayIapConfig::Instance();
    const SpringDayIapPackage* package = config ? config->GetPackage(packageId) : nullptr;
    if (!package) return;
    // Exactly five rewards use the five-cell row, and any other number falls to the four-cell one.
    // Three rewards fill three of its anchors; six would show only the first four.
    const bool firstFive = package->firstPack.size() == 5;
    const bool secondFive = package->secondPack.size() == 5;
    SetShown(firstPackFiveItem, firstFive);
    SetShown(firstPackFourItem, !firstFive);
    SetShown(secondPackFiveItem, secondFive);
    SetShown(secondPackFourItem, !secondFive);
    _firstBonusPackRewardItems = InitBonusPackRewards(
        package->firstPack, (firstFive ? firstPackFiveItem : firstPackFourItem).Get(), _firstBonusPackRewardItems);
    _secondBonusPackRewardItems = InitBonusPackRewards(
        package->secondPack, (secondFive ? secondPackFiveItem : secondPackFourItem).Get(), _secondBonusPackRewardItems);
    // The chest has a single preview cell, so only the first bonus entry is shown.
    if (!package->bonusPack.empty())
        if (ResourcesItem* preview = chestPreviewButton.Get()) {
            preview->Set(package->bonusPack.front(), CellId, false, false, 1.f);
            preview->SetEnableButton(package->bonusPack.front().IsChest());
            AdjustRewardTransform(*preview, package->bonusPack.front());
        }
}

Cells SpringDayIapPopup::InitBonusPackRewards(const std::vector<RewardPreview>& rewards, GameObject* layout,
                                              const Cells& cache) {
    // An empty pack or an absent layout gives the old cells back, so the caller's assignment does
    // not lose them.
    if (rewards.empty() || !layout) return cache;
    // Cells are made once, for the first package and layout shown; a later one never indexes past them.
    Cells cells = cache;
    if (cells.empty()) {
        const int32_t count = std::min(static_cast<int32_t>(rewards.size()), layout->transform().childCount());
        for (int32_t i = 0; i < count; ++i)
            cells.emplace_back(MakeCell(layout->transform().GetChild(i)->gameObject()));
    }
    const size_t shown = std::min(rewards.size(), cells.size());
    for (size_t i = 0; i < shown; ++i) {
        ResourcesItem* cell = cells[i].Get();
        if (!cell) continue;
        cell->Set(rewards[i], CellId, false, false, 1.f);
        cell->SetEnableButton(rewards[i].IsChest());
        AdjustRewardTransform(*cell, rewards[i]);
    }
    return cells;
}

// Places the icon by hand for five single-reward types; other types and previews of several
// rewards are left as they are. Coins are drawn at scale 0.71 and moved to (12, 10) with the
// amount left alone, while AddSlot also moves the amount to (-25, -72). The IsSingle test has to
// stay ahead of the use of Primary().
void SpringDayIapPopup::AdjustRewardTransform(ResourcesItem& cell, const RewardPreview& preview) {
    if (!preview.IsSingle()) return;
    struct Place {
        float scale;
        platform::Vector2 icon;
        bool moveText;
    };
    Place place{};
    switch (preview.Primary()->type) {
        case Reward::Type::Coins:
            place = {0.71f, {12, 10}, false};
            break;
        case Reward::Type::HeartTime:
            place = {0.6f, {-3.1f, 6}, false};
            break;
        case Reward::Type::AddSlot:
            place = {0.61f, {-2.2f, 4.6f}, true};
            break;
        case Reward::Type::Clean:
            place = {0.61f, {-0.1f, 6.7f}, true};
            break;
        case Reward::Type::MagicBox:
            place = {0.61f, {0.3f, 6.7f}, true};
            break;
        default:
            return;
    }
    cell.SetIconSize({place.scale, place.scale});
    cell.SetIconPos(place.icon);
    if (place.moveText) cell.SetTextPos({-25, -72});
}

// Dims a pack's reward cells and does nothing for the bonus pack, which has no cell list. The buy
// button is not touched; hiding it is UpdateIapButton's work.
void SpringDayIapPopup::DisableItem(MinorPackType type) {
    if (type == MinorPackType::BonusPack) return;
    const Cells& cells = type == MinorPackType::FirstPack ? _firstBonusPackRewardItems : _secondBonusPackRewardItems;
    for (const auto& ref : cells) {
        ResourcesItem* cell = ref.Get();
        if (!cell) continue;
        // The CanvasGroup is added on first use and found again later, so repeated dimming adds no
        // further components.
        auto* group = cell->gameObject().GetComponent<platform::CanvasGroup>();
        if (!group) group = cell->gameObject().AddComponent<platform::CanvasGroup>();
        group->SetAlpha(DimmedAlpha);
    }
}

// The package id picks the button and progress decides whether it is still needed. With package 2
// at progress 1, the first pack is ticked and none of its buttons show, while the second pack
// shows button 2 alone. At progress 2 or 4 no buy button is left.
void SpringDayIapPopup::UpdateIapButton(int32_t packageId, int32_t progress) {
    SetShown(tickFirstPack, FirstHad(progress));
    SetShown(tickSecondPack, SecondHad(progress));
    const size_t count = std::min(btnIapFirstPack.size(), btnIapSecondPack.size());
    for (size_t i = 0; i < count; ++i) {
        const bool mine = static_cast<int32_t>(i) == packageId;
        if (platform::Button* b = btnIapFirstPack[i].Get()) b->gameObject().SetActive(mine && !FirstHad(progress));
        if (platform::Button* b = btnIapSecondPack[i].Get()) b->gameObject().SetActive(mine && !SecondHad(progress));
    }
    SetShown(lockFrame, progress == 0);
}

// Chooses the chest's state from progress. A half unlock (1 or 3) plays only if runUnlockAnimation
// is set and otherwise jumps to its last frame. A full unlock (2 or 4) plays whatever the flag
// says, because its end is what claims the bonus: if the claim did not happen, the next show tries
// again. At 0 the skeleton is left alone.
void SpringDayIapPopup::UpdateLock(SpringDayIapPayload& payload) {
    std::string state;
    bool play = false;
    switch (payload.progress) {
        case 1:
            state = "Unlock_L_1", play = payload.runUnlockAnimation;
            break;
        case 3:
            state = "Unlock_R_1", play = payload.runUnlockAnimation;
            break;
        case 2:
            state = "Unlock_L_2", play = true;
            break;
        case 4:
            state = "Unlock_R_2", play = true;
            break;
        default:
            break;
    }
    lastLockState_ = state;
    lastLockPlayed_ = play && !state.empty();
    if (!state.empty()) {
        if (play) {
            const bool full = state == "Unlock_L_2" || state == "Unlock_R_2";
            // The flag is held from the start of the animation to its end, so that OnClose cannot
            // hide the popup before a full unlock has claimed the bonus.
            StartCoroutine(PlayAnimUnlock(
                state, [this] { _isClicked = true; },
                [this, full] {
                    _isClicked = false;
                    if (full) OnClickBonusPack();
                }));
        } else {
            PlayEndFrameOnly(state);
        }
    }
    // The choice to play was made above, so clearing the flag here affects only later refreshes.
    payload.runUnlockAnimation = false;
    // The service's own shared payload is saved as it is when the caller passed that very object;
    // a payload from elsewhere is copied, since a new shared_ptr must not take ownership of a
    // reference.
    auto stored = SpringDayIapService::FindPayload();
    SpringDayIapService::SavePayload(stored.get() == &payload ? stored : std::make_shared<SpringDayIapPayload>(payload));
}

// The arguments are taken by value because the coroutine suspends and resumes after the caller's
// locals are gone. Without a skeleton, an animation state or a track entry the duration stays 0,
// both waits are skipped and onCompleted still runs, so the bonus claim does not depend on the
// art. An animation of 2 seconds completes after two waits of 1 second.
platform::Routine SpringDayIapPopup::PlayAnimUnlock(std::string state, std::function<void()> onStarted,
                                                    std::function<void()> onCompleted) {
    float duration = 0;
    platform::SkeletonGraphic* chest = chestSG.Get();
    if (platform::AnimationState* anim = chest ? chest->animationState() : nullptr)
        if (auto entry = anim->SetAnimation(0, state, false)) duration = entry->animationEnd();
    if (onStarted) onStarted();
    if (duration > 0) co_await platform::WaitForSeconds{duration / 2};
    // The unlock sound has no clip in this build's audio list; the timing is kept.
    if (duration > 0) co_await platform::WaitForSeconds{duration / 2};
    if (onCompleted) onCompleted();
}

void SpringDayIapPopup::PlayEndFrameOnly(const std::string& state) {
    platform::SkeletonGraphic* chest = chestSG.Get();
    platform::AnimationState* anim = chest ? chest->animationState() : nullptr;
    if (!anim) return;
    if (auto entry = anim->SetAnimation(0, state, false)) {
        // Moving the track to its end shows the finished pose without playing it, and a time scale
        // of 0 keeps it there.
        entry->SetTrackTime(entry->animationEnd());
        entry->SetTimeScale(0.f);
    }
}

void SpringDayIapPopup::OnShowRewardAds(MinorPackType type) {
    if (_isClicked) return;
    // Stops a second tap from requesting another video. The flag is released at once if no video
    // may be shown, and otherwise by the timer below, one second after the request, whether or not
    // the video has finished.
    _isClicked = true;
    if (!Configs::CanShowRewarded(RewardedPlacement)) {
        _isClicked = false;
        return;
    }
    // The video's callback may come after the popup is gone, so it holds a Ref instead of a bare
    // pointer. An earned reward is granted either way; only the Hide depends on the popup still
    // existing.
    platform::Ref<SpringDayIapPopup> self(this);
    RuzIRE::OpenAdReward(RewardedPlacement, [self, type](bool rewarded) {
        SpringDayIapPopup* popup = self.Get();
        // A video that failed or was closed early grants nothing and leaves the popup open.
        if (!rewarded) return;
        SpringDayIapService::ReceiveReward(FindHome(), type, ADS_REWARD_REASON);
        if (popup) popup->Hide();
    });
    CoroutineUtils::WaitInvoke(this, 1.f, [self] {
        if (SpringDayIapPopup* popup = self.Get()) popup->_isClicked = false;
    });
}

// Called at the end of a full unlock. The payload is read afresh and must still be at 2 or 4,
// since time has passed since the animation was chosen.
void SpringDayIapPopup::OnClickBonusPack() {
    const auto payload = SpringDayIapService::FindPayload();
    if (!payload || (payload->progress != 2 && payload->progress != 4)) return;
    SpringDayIapService::ReceiveReward(FindHome(), MinorPackType::BonusPack, SpringDayIapService::PurchaseReason);
    Hide();
}

void SpringDayIapPopup::PurchaseSuccess(int32_t minorPackId) {
    // Only while shown: a cached, hidden popup's buttons do not take other screens' purchases.
    if (!gameObject().activeSelf()) return;
    // Only the cells change here; the tick and the buy button follow at the next RefreshUI.
    DisableItem(minorPackId == 2 || minorPackId == 3 ? MinorPackType::SecondPack : MinorPackType::FirstPack);
    Hide();
}

void SpringDayIapPopup::OnClose() {
    // A tap is ignored while an unlock plays or within a second of a video request, as both hold
    // the flag. Once set here, it also keeps a second tap from resuming the flow twice, and the
    // next OnShow clears it.
    if (_isClicked) return;
    _isClicked = true;
    Hide([] {
        if (HomeFlowManager* flow = HomeFlowManager::Instance())
            flow->ResumeFlow<SpringDayIapStepSO>("spring_day_iap_closed");
    });
    if (const auto payload = SpringDayIapService::FindPayload();
        payload && TimedOffer::IsRealtimeEndSession(*payload))
        payload->isClosedSession = true;
    // Comes after the session may have been marked closed, so the home button is decided from the
    // latest state.
    if (HomeFrame* home = FindHome()) CheckShowButtonSpringDayIap(*home);
}
