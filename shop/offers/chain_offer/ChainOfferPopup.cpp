/*
 * Builds the chain-offer popup from templates and runs its stages like a conveyor: items_[i]
 * belongs to slot i, and the front item is the one to take. A claim arrives after the chain has
 * advanced; the popup then ends the tutorial, sends tracking events, waits for any purchase
 * presentation or card-pack opening, and only then slides the stages. The taken item is reused: it
 * shrinks, is filled with the stage for the last slot and rotates to the back of items_. Between
 * moves, a timed check fills the items again when the configuration's stage count or
 * adjusted-stages flag changes. The endless variant shares all this and adds a localized guide
 * text.
 */
#include "shop/offers/chain_offer/ChainOfferPopup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/cards/CardConfig.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/IAPManager.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferItem.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;

// iapClaimButtons receives one button per entry in this order, so reordering or inserting an entry
// shifts the indices an item sees.
constexpr const char* StoreProducts[] = {"puzzle.tanglory.mirthwind.chainoffer1",
                                         "puzzle.tanglory.mirthwind.endlesspresents1"};

// Accepts a null object, so callers can pass optional template parts without checking them first.
void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The reward cell is a template of its own: the claim flies copies of the shown cells, and only an
// object built from a template can be copied.
constexpr const char* CellTemplate = "ChainOfferRewardCell";

// Has to be registered before an item fills its cells, because BuildCell looks the template up by
// name. The amount text and its rect transform refer to the same child object.
void RegisterCellTemplate() {
    Ui::RegisterOnce(CellTemplate, [](GameObject& root) {
        auto* cell = root.AddComponent<ResourcesItem>();
        GameObject* icon = Ui::Child(root, "Icon", {0, 0}, {120, 120});
        cell->iconRectTransform = Ui::RectOf(*icon);
        cell->amountText = Ui::TextChild(root, "TxtAmount", {0, -60}, {160, 50}, "");
        cell->amountTextRectTransform = Ui::RectOf(cell->amountText->gameObject());
        cell->notiCardPack = Ui::Child(root, "NotiCardPack", {40, 40}, {30, 30});
    });
}

// Serves as the item's resourceItemTemplate. Gives null when the template can't be instantiated or
// its root has no ResourcesItem.
ResourcesItem* BuildCell(platform::Transform& parent) {
    GameObject* root = platform::Instantiate(CellTemplate, &parent);
    return root ? root->GetComponent<ResourcesItem>() : nullptr;
}

// Builds the item for both the chain and the endless template; the two registrations differ only
// in the template name. Reward anchors are siblings at fixed offsets, and the item picks the set
// that fits its number of rewards.
void BuildItem(GameObject& root) {
    auto* item = root.AddComponent<ChainOfferItem>();
    Ui::RectOf(root)->SetSizeDelta({900, 220});
    item->resourceItemTemplate = &BuildCell;
    item->unlockedBackground = Ui::Child(root, "BgUnlocked", {0, 0}, {900, 220})->AddComponent<platform::CanvasGroup>();
    item->lockedBackground = Ui::Child(root, "BgLocked", {0, 0}, {900, 220})->AddComponent<platform::CanvasGroup>();
    item->oneRewardPosition = &Ui::Child(root, "Reward1", {-200, 0}, {140, 140})->transform();
    // Two cells stand at x = -280 and -120, which is symmetric around the single cell's -200.
    for (int i = 0; i < 2; ++i)
        item->twoRewardPositions.emplace_back(&Ui::Child(root, "Reward2_" + std::to_string(i), {-280.f + 160.f * i, 0}, {140, 140})->transform());
    // Three cells stand at x = -340, -190 and -40, closer together than a pair (150 apart instead
    // of 160).
    for (int i = 0; i < 3; ++i)
        item->threeRewardPositions.emplace_back(&Ui::Child(root, "Reward3_" + std::to_string(i), {-340.f + 150.f * i, 0}, {140, 140})->transform());
    // The list for n rewards lands at index n - 1 and holds exactly n anchors: a chest with three
    // rewards uses entry 2, with x = -300, -180 and -60.
    for (int n = 1; n <= 5; ++n) {
        auto& list = item->chestRewardPositions.emplace_back();
        for (int i = 0; i < n; ++i)
            list.emplace_back(&Ui::Child(root, "Chest" + std::to_string(n) + "_" + std::to_string(i), {-300.f + 120.f * i, 60}, {100, 100})->transform());
    }
    GameObject* buttons = Ui::Child(root, "AllButtons", {300, 0}, {260, 120});
    item->allButtonsContainer = buttons;
    item->freeClaimButton = Ui::KitButtonChild(*buttons, "BtnFree", {0, 0}, {240, 110}, "Free");
    item->freeTextPosition = Ui::RectOf(*Ui::Child(item->freeClaimButton->gameObject(), "TxtFree", {0, 0}, {200, 60}));
    GameObject* store = Ui::Child(*buttons, "StoreButtons", {0, 0}, {260, 120});
    item->iapButtonsContainer = store;
    // The store buttons all share one position inside their container, so two shown at once would
    // cover each other.
    for (const char* id : StoreProducts) {
        KitButton* kit = Ui::KitButtonChild(*store, std::string("Btn_") + id, {0, 0}, {240, 110}, "");
        auto* product = kit->gameObject().AddComponent<platform::ProductButton>();
        product->productId = id;
        kit->gameObject().AddComponent<ButtonIAPSupport>();
        item->iapClaimButtons.emplace_back(product);
    }
    item->lockObject = Ui::Child(root, "Lock", {300, 0}, {60, 60});
    item->tutorialArrow = Ui::Child(root, "TutorialArrow", {0, 120}, {80, 80});
    item->tutorialArrow->SetActive(false);
    item->tickObject = Ui::Child(root, "Tick", {300, 0}, {100, 100});
    item->tickObject->SetActive(false);
}

// Fills the members common to both popup classes. The item template's name is a parameter because
// the endless layout depends on the name of the built item.
template <class Popup>
void BuildPopup(GameObject& root, const char* itemTemplate) {
    auto* popup = root.AddComponent<Popup>();
    popup->chainOfferTemplate = itemTemplate;
    popup->canvasGroup = root.AddComponent<platform::CanvasGroup>();
    GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1600});
    popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 740}, {90, 90}, "X");
    GameObject* container = Ui::Child(*panel, "Stages", {0, 0}, {920, 1400});
    popup->chainOfferContainer = &container->transform();
    // Slots run downward in steps of 230 from y = 560, so slot 1 is at 330 and slot 2 at 100. Slot
    // 0 is the place of the stage to take.
    for (int i = 0; i < ChainOfferPopup::SlotCount; ++i)
        popup->chainOfferPositions.emplace_back(
            &Ui::Child(*container, "Slot" + std::to_string(i), {0, 560.f - 230.f * i}, {900, 220})->transform());
    popup->tutorialPanel = Ui::Child(root, "TutorialPanel", {0, 0}, {1080, 1920});
    popup->tutorialPanel->SetActive(false);
    popup->blocker = Ui::Child(root, "Blocker", {0, 0}, {1080, 1920});
    popup->blocker->SetActive(false);
    // Decided at compile time: for ChainOfferPopup the branch is discarded, so that class needs no
    // guideText member.
    if constexpr (std::is_same_v<Popup, EndlessOfferPopup>)
        popup->guideText = Ui::TextChild(*panel, "TxtGuide", {0, 680}, {800, 80}, "");
}

ChainOfferConfig* ConfigInUse() { return ChainOfferService::GetConfig(); }

}  // namespace

// ---------------------------------------------------------------- template

void ChainOfferPopup::RegisterTemplate() {
    RegisterCellTemplate();
    UiTemplate::RegisterOnce("ChainOfferItem", &BuildItem);
    // The endless layout applies to items whose name holds "Endless".
    UiTemplate::RegisterOnce("EndlessChainOfferItem", &BuildItem);
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup<ChainOfferPopup>(root, "ChainOfferItem"); });
    UiTemplate::RegisterOnce(EndlessOfferPopup::TemplateName,
                             [](GameObject& root) { BuildPopup<EndlessOfferPopup>(root, "EndlessChainOfferItem"); });
}

// ---------------------------------------------------------------- lifecycle

void ChainOfferPopup::Awake() { hookClose_.Bind(btnClose.Get(), this, &ChainOfferPopup::OnClose); }

// Stops what could still call into the popup after it is gone: the close hook, both tween
// sequences and, if a card-pack opening is under way, the listener on the card configuration,
// which is not owned by the popup.
void ChainOfferPopup::OnDestroy() {
    hookClose_.Unbind();
    sequence_.Kill();
    cardPackReceiveSequence_.Kill();
    if (isOpeningChainOfferCardPack_)
        if (CardConfigSO* cards = CardConfig::Config())
            cards->ActionCompleteClaim.Remove(platform::Delegate<>(this, &ChainOfferPopup::CheckDoneOpenCard));
}

// Resetting the time to zero makes the first Update after enabling check the stage source at once
// instead of waiting out an old interval.
void ChainOfferPopup::OnEnable() { nextStageSourceCheckTime_ = 0.f; }

// The items must exist before the tutorial part, which highlights the front one. The tutorial is
// recorded as seen when it appears, not when it is finished, so closing the popup without a claim
// doesn't bring it back. Without GameData it is shown but not recorded.
void ChainOfferPopup::Start() {
    InitChainOffer();
    GameData* data = GameData::Instance();
    if (data && data->IsShowedChainOfferTutorial()) {
        SetShown(tutorialPanel.Get(), false);
        return;
    }
    SetShown(tutorialPanel.Get(), true);
    if (data) data->SetIsShowedChainOfferTutorial(true);
    if (!items_.empty())
        if (ChainOfferItem* front = items_.front().Get()) {
            front->SetTutorialActive(true);
            front->SetUpperLayerForTutorial(true);
        }
    isShowingTutorial_ = true;
}

void ChainOfferPopup::InitChainOffer() {
    // Runs once per popup. Later changes go through RefreshUI, which fills the same items again,
    // so the OnClaimed listener is added a single time and a claim is not handled twice.
    if (built_) return;
    built_ = true;
    ChainOfferConfig* config = ConfigInUse();
    // An empty stage list would build six items from nothing; the service refuses to open the
    // popup then, and a popup opened anyway stays empty.
    if (!config || config->GetMaxStage() < 1) {
        platform::Debug::LogError("ChainOfferPopup: no stages to lay out");
        MarkSynced(config);
        return;
    }
    const int32_t current = ChainOfferService::GetPayLoad()->currentStage;
    platform::Transform* parent = chainOfferContainer ? chainOfferContainer.Get() : &transform();
    for (size_t i = 0; i < chainOfferPositions.size(); ++i) {
        GameObject* made = platform::Templates::Build(chainOfferTemplate, parent);
        ChainOfferItem* item = made ? made->GetComponent<ChainOfferItem>() : nullptr;
        if (!item) {
            platform::Debug::LogError("ChainOfferPopup: no item template \"" + chainOfferTemplate + "\"");
            break;
        }
        if (platform::Transform* slot = chainOfferPositions[i].Get()) made->transform().SetPosition(slot->position());
        item->popup = this;
        // Stage numbers continue from the saved progress: with currentStage 3, slot 0 shows stage
        // 3, slot 1 stage 4 and slot 2 stage 5. Only slot 0 starts unlocked.
        const int32_t number = current + static_cast<int32_t>(i);
        item->Init(config->GetStage(number), number, i == 0,
                   [this](platform::Transform* anchor, Reward::Type type) { ShowToolTipCard(anchor, type); });
        item->OnClaimed.Add(platform::Delegate<bool>(this, &ChainOfferPopup::HandleClaimAction));
        items_.emplace_back(item);
    }
    MarkSynced(config);
}

// Remembers which configuration the items were laid out from, for CheckStageSource to compare
// against. A missing configuration counts as zero stages that are not adjusted.
void ChainOfferPopup::MarkSynced(const ChainOfferConfig* config) {
    syncedStageCount_ = config ? config->GetMaxStage() : 0;
    usingAdjustedStages_ = config && config->IsUsingAdjustedStages();
}

void ChainOfferPopup::Update() { CheckStageSource(); }

// Returns true only when it refreshed the items. While the stages move it does nothing, because a
// refresh fills items by their index and would put the wrong stage on items that are between
// slots.
bool ChainOfferPopup::CheckStageSource() {
    if (isMoving()) return false;
    const float now = platform::Time::unscaledTime();
    if (now < nextStageSourceCheckTime_) return false;
    // The interval is at least 0.1 seconds: a setting of 0 still gives 0.1, while 2 stays 2.
    // Unscaled time keeps the check going when the game's time scale is zero.
    nextStageSourceCheckTime_ = now + std::max(stageSourceCheckInterval, 0.1f);
    const ChainOfferConfig* config = ConfigInUse();
    if (!config) return false;
    if (config->GetMaxStage() == syncedStageCount_ && config->IsUsingAdjustedStages() == usingAdjustedStages_)
        return false;
    RefreshUI();
    return true;
}

// Fills the existing items again from the current progress without moving or rebuilding them. It
// relies on items_ being in slot order, since the index gives both the stage number and the
// unlocked state.
void ChainOfferPopup::RefreshUI() {
    const ChainOfferConfig* config = ConfigInUse();
    const auto payload = ChainOfferService::FindPayLoad();
    if (config && payload && !items_.empty() && config->GetMaxStage() > 0) {
        for (size_t i = 0; i < items_.size(); ++i) {
            ChainOfferItem* item = items_[i].Get();
            if (!item) continue;
            const int32_t number = payload->currentStage + static_cast<int32_t>(i);
            item->Init(config->GetStage(number), number, i == 0,
                       [this](platform::Transform* anchor, Reward::Type type) { ShowToolTipCard(anchor, type); });
        }
    }
    // Also done when nothing could be refreshed; otherwise the same difference would trigger
    // another attempt at each check.
    MarkSynced(config);
}

// Resets the per-show state, so a popup that was closed and is shown again accepts a close click
// and offers its purchase button.
void ChainOfferPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer)) feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(FeatureType::chain_offer);
    isClicked_ = false;
    // A presentation cut short by the last hide ended with its routine.
    isClaimingPurchase_ = false;
    if (GameData* data = GameData::Instance()) data->SetLastShowChainOfferPopupDate(platform::DateTime::Now());
    // The first show only raises the counter to 1; from the second show on, the store buttons are
    // updated with sendEvent set.
    if (++TempData::OpenChainOoferCount >= 2)
        for (const auto& item : items_)
            if (ChainOfferItem* it = item.Get()) it->UpdateIAPButton(true);
}

void ChainOfferPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// ---------------------------------------------------------------- claims

void ChainOfferPopup::HandleClaimAction(bool isIAP) {
    // Must come before the move: the tutorial is switched off on items_.front(), which is the
    // taken item only until the stages rotate.
    HandleClaimSideEffects();
    // A purchase first has to wait for its rewards to be presented, so its move starts at the end
    // of the routine; any other claim moves at once.
    if (isIAP) StartCoroutine(PurchaseClaim());
    else MoveStagesAnimation();
}

// Shared by the three ways a claim can proceed: HandleClaimAction and the two card-pack flows.
// Each runs it once, before its stages move.
void ChainOfferPopup::HandleClaimSideEffects() {
    if (isShowingTutorial_) {
        SetShown(tutorialPanel.Get(), false);
        isShowingTutorial_ = false;
        if (!items_.empty())
            if (ChainOfferItem* front = items_.front().Get()) {
                front->SetTutorialActive(false);
                front->SetUpperLayerForTutorial(false);
            }
    }
    const auto payload = ChainOfferService::FindPayLoad();
    const int32_t current = payload ? payload->currentStage : 0;
    // The chain has already advanced here, so currentStage counts the claim being handled: 1 means
    // the first stage was just taken. With a list of 8 stages, the completion event is sent when
    // the value is 8; a list with a single stage sends both events on the same claim.
    if (current == 1) RuzIRE::AddTrackingEventFirebase(StartEvent);
    if (const ChainOfferConfig* config = ConfigInUse(); config && current == config->GetMaxStage())
        RuzIRE::AddTrackingEventFirebase(CompleteEvent);
}

// Shrinks the taken item, slides the others up one slot and brings the taken one back in the last
// slot with a new stage. The blocker is up from here until the callback at MoveEnd. Callbacks hold
// Refs and check them, as the popup or an item may be gone when they run.
void ChainOfferPopup::MoveStagesAnimation() {
    sequence_.Kill();
    SetShown(blocker.Get(), true);
    // The animation needs a full set of items and a slot for each. An incomplete layout, such as
    // one cut short by a missing item template, lifts the blocker again and leaves the stages as
    // they are.
    if (items_.size() != static_cast<size_t>(SlotCount) || chainOfferPositions.size() < items_.size()) {
        SetShown(blocker.Get(), false);
        return;
    }
    const auto slot = [this](size_t i) {
        platform::Transform* at = chainOfferPositions[i].Get();
        return at ? at->position() : platform::Vector3{};
    };
    platform::Ref<ChainOfferPopup> self(this);
    sequence_ = platform::Tweens::Sequence();
    ChainOfferItem* taken = items_[0].Get();
    // The shrink ends 0.2 seconds after MovePause. That must be no later than 1.75, when the item
    // jumps to the last slot, or the jump would be visible.
    sequence_.AppendInterval(MovePause);
    if (taken)
        sequence_.Append(platform::DOScale(&taken->transform(), 0.f, 0.2f).SetEase(platform::Ease::InBack));
    // The new front item starts 0.05 seconds ahead of the rest and plays its unlock animation on
    // the way. Its unlocked state is confirmed at MoveEnd.
    if (ChainOfferItem* next = items_[1].Get()) {
        sequence_.Insert(1.7f, platform::DOMove(&next->transform(), slot(0), MoveLength));
        platform::Ref<ChainOfferItem> nextRef(next);
        sequence_.InsertCallback(1.7f, [nextRef] {
            if (ChainOfferItem* item = nextRef.Get()) item->UnlockAnimation(0.2f, 0.5f);
            if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::chain_offer_move);
        });
    }
    // Each remaining item goes to the slot before its own: the item at index 2 to slot 1, the one
    // at index 3 to slot 2.
    for (size_t i = 2; i < items_.size(); ++i)
        if (ChainOfferItem* item = items_[i].Get())
            sequence_.Insert(1.75f, platform::DOMove(&item->transform(), slot(i - 1), MoveLength));
    if (taken) {
        platform::Ref<ChainOfferItem> takenRef(taken);
        const platform::Vector3 last = slot(static_cast<size_t>(SlotCount - 1));
        // Fills the taken item for the last slot. The offset SlotCount - 1 counts from the
        // progress after the claim, so the item continues the row behind the stage that was last
        // until now. The configuration is fetched when the callback runs, not when the sequence is
        // built.
        sequence_.InsertCallback(1.75f, [self, takenRef, last] {
            ChainOfferItem* item = takenRef.Get();
            ChainOfferPopup* popup = self.Get();
            const ChainOfferConfig* config = ConfigInUse();
            if (!item || !popup || !config) return;
            item->transform().SetPosition(last);
            item->Init(config->GetCurrentStage(SlotCount - 1), ChainOfferConfig::GetCurrentStageIndex(SlotCount - 1),
                       false, [self](platform::Transform* anchor, Reward::Type type) {
                           if (ChainOfferPopup* p = self.Get()) p->ShowToolTipCard(anchor, type);
                       });
        });
        sequence_.Insert(1.75f, platform::DOScale(&taken->transform(), 1.f, MoveLength));
    }
    // Rotating brings items_ back in line with the slots: A, B, C becomes B, C, A. Until then the
    // taken item still has index 0. MoveEnd must not be earlier than 1.75 plus MoveLength, or the
    // blocker would lift while stages are still sliding.
    sequence_.InsertCallback(MoveEnd, [self] {
        ChainOfferPopup* popup = self.Get();
        if (!popup || popup->items_.empty()) return;
        std::rotate(popup->items_.begin(), popup->items_.begin() + 1, popup->items_.end());
        if (ChainOfferItem* front = popup->items_.front().Get()) front->SetUnlocked(true);
        SetShown(popup->blocker.Get(), false);
    });
}

// Hides the popup's content while the purchase is presented, opens any card packs the stage held,
// fades the content back in and then moves the stages. The purchase flag stays set until the move
// has begun, which keeps FrontPurchaseButton from offering the old button meanwhile.
platform::Routine ChainOfferPopup::PurchaseClaim() {
    isClaimingPurchase_ = true;
    if (platform::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0.f);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    co_await platform::WaitForEndOfFrame{};
    // The bought rewards are shown by the purchase manager's success popup; the content comes
    // back only once it closed and its coins landed.
    platform::WaitUntil presented{[] {
        // Holds back while the manager has no success popup instance yet, while that popup is
        // active, or while a splash is running. Without a manager only the splash counts.
        IAPManager* manager = IAPManager::Instance;
        PurchaseSuccessPopup* success = manager ? manager->PurchaseSuccessPopupInstance.Get() : nullptr;
        return (!manager || (success && !success->gameObject().activeSelf())) && !SplashItem::IsSplashing();
    }};
    co_await presented;
    // The front item is still the bought one, because the stages move only at the end of this
    // routine.
    if (!items_.empty())
        if (ChainOfferItem* front = items_.front().Get(); front && front->HasStageCardPackReward()) {
            TempData::RiseForceOverrideIAPCardPlacementFlag();
            if (GameData* data = GameData::Instance()) data->SetPlaceClaimCardPack(CardPackPlace);
            co_await OpenPendingCardPacksAndWait();
        }
    if (platform::CanvasGroup* group = canvasGroup.Get()) {
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
        platform::DOFade(group, 1.f, 0.3f);
    }
    // Matches the length of the fade, so the stages start to move once the content is fully
    // visible.
    co_await platform::WaitForSeconds{0.3f};
    MoveStagesAnimation();
    isClaimingPurchase_ = false;
}

// For a free stage with card packs: the packs fly first, then open, and the stages move last. The
// flag drops repeated calls until the flow has finished. It runs the claim side effects itself, as
// HandleClaimAction does for other claims.
void ChainOfferPopup::StartFreeCardPackReceiveFlow(ChainOfferItem* item) {
    if (isOpeningFreeCardPackReceiveFlow_) return;
    isOpeningFreeCardPackReceiveFlow_ = true;
    HandleClaimSideEffects();
    StartCoroutine(FreeCardPackReceive(platform::Ref<ChainOfferItem>(item)));
}

// Undoes everything FlyCardPacks switched on (blocker, disabled input, dim overlay), including
// when the flight ended early. The overlay is requested without creating one, so a flow that never
// dimmed doesn't build it just to hide it.
platform::Routine ChainOfferPopup::FreeCardPackReceive(platform::Ref<ChainOfferItem> item) {
    if (GameData* data = GameData::Instance()) data->SetPlaceClaimCardPack(CardPackPlace);
    co_await FlyCardPacks(item.Get());
    co_await OpenPendingCardPacksAndWait();
    if (platform::CanvasGroup* dim = GetCardPackDimOverlay(false)) {
        platform::Tween fade = platform::DOFade(dim, 0.f, 0.2f);
        platform::WaitUntil faded{[fade] { return !fade.IsActive() || fade.IsComplete(); }};
        co_await faded;
        dim->gameObject().SetActive(false);
    }
    SetShown(blocker.Get(), false);
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(true), group->SetInteractable(true);
    if (platform::CanvasGroup* dim = GetCardPackDimOverlay(false)) {
        dim->SetAlpha(0.f);
        dim->gameObject().SetActive(false);
    }
    isOpeningFreeCardPackReceiveFlow_ = false;
    MoveStagesAnimation();
}

// Flies all card-pack cells of the item together and returns when they have landed. Without such
// cells it changes nothing. From the blocker line on, it leaves the screen blocked and dimmed even
// on an early return, and the caller restores it.
platform::Routine ChainOfferPopup::FlyCardPacks(ChainOfferItem* item) {
    std::vector<ResourcesItem*> cells;
    if (!item || !item->TryGetCardPackRewardItems(cells)) co_return;
    SetShown(blocker.Get(), true);
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetBlocksRaycasts(false), group->SetInteractable(false);
    platform::CanvasGroup* dim = GetCardPackDimOverlay(true);
    if (dim) {
        dim->gameObject().SetActive(true);
        dim->SetAlpha(0.f);
    }
    // Without an assigned target the packs fly to the popup's own rect; only if that is missing
    // too is the flight skipped with a warning.
    platform::RectTransform* target = cardPackFlyTarget ? cardPackFlyTarget.Get() : GetComponent<platform::RectTransform>();
    if (!target) {
        platform::Debug::LogWarning(MissingFlyTargetWarning);
        co_return;
    }
    cardPackReceiveSequence_.Kill();
    cardPackReceiveSequence_ = platform::Tweens::Sequence();
    if (dim) cardPackReceiveSequence_.Join(platform::DOFade(dim, cardPackDimAlpha, 0.2f));
    platform::Transform* parent = cardPackFlyRoot ? static_cast<platform::Transform*>(cardPackFlyRoot.Get()) : &transform();
    for (ResourcesItem* cell : cells) {
        cell->HideNotiCardPack();
        platform::Sequence flight = RewardUtils::FlyPreviewCustom(cell, cardPackFlyScale, 0.2f, 0.f, 0.f, target,
                                                                  cardPackFlyDuration, false, true, nullptr, false, parent);
        // An inactive flight has nothing to play and is left out. Active ones are paused before
        // joining, so the common sequence drives them and they run in step with the dimming.
        if (!flight.IsActive()) continue;
        flight.Pause();
        cardPackReceiveSequence_.Join(flight);
    }
    // The wait watches its own copy of the sequence handle. It also ends when the sequence is no
    // longer active, for example after a kill, so it doesn't depend on the flight completing.
    platform::Sequence running = cardPackReceiveSequence_;
    platform::WaitUntil landed{[running] { return !running.IsActive() || running.IsComplete(); }};
    co_await landed;
}

// Prefers the overlay assigned in the template, then the one built earlier, and builds a new one
// only if create is true. With create false, null means there is nothing to fade or hide.
platform::CanvasGroup* ChainOfferPopup::GetCardPackDimOverlay(bool create) {
    if (cardPackDimOverlay) return cardPackDimOverlay.Get();
    if (runtimeCardPackDimOverlay_) return runtimeCardPackDimOverlay_.Get();
    if (!create) return nullptr;
    GameObject* made = GameObject::CreateWith<platform::RectTransform>(RuntimeDimName, &transform());
    auto* rect = made->GetComponent<platform::RectTransform>();
    // Anchors at the corners with zero offsets stretch the overlay over the whole popup at any
    // size. It only darkens: it takes no raycasts, since blocking input is the blocker's task. It
    // starts inactive and transparent so that the caller can fade it in.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    auto* image = made->AddComponent<platform::Image>();
    image->SetColor({0, 0, 0, 1});
    image->SetRaycastTarget(false);
    auto* group = made->AddComponent<platform::CanvasGroup>();
    group->SetAlpha(0.f);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    made->SetActive(false);
    // Drawn just below the flying cells when their root is one of the popup's own children.
    if (cardPackFlyRoot && cardPackFlyRoot->parent() == &transform())
        made->transform().SetSiblingIndex(cardPackFlyRoot->GetSiblingIndex());
    runtimeCardPackDimOverlay_ = group;
    return group;
}

// Like the free card-pack flow but without the flight and the dimming: the packs open directly,
// then the stages move.
void ChainOfferPopup::StartCardPackOpenWaitFlow() {
    if (isOpeningCardPackOpenWaitFlow_) return;
    isOpeningCardPackOpenWaitFlow_ = true;
    HandleClaimSideEffects();
    StartCoroutine(CardPackOpenWait());
}

platform::Routine ChainOfferPopup::CardPackOpenWait() {
    if (GameData* data = GameData::Instance()) data->SetPlaceClaimCardPack(CardPackPlace);
    co_await OpenPendingCardPacksAndWait();
    isOpeningCardPackOpenWaitFlow_ = false;
    MoveStagesAnimation();
}

// Opens the waiting card packs and returns when the card configuration reports that the claim is
// complete. It returns at once if an opening is already running or the card event hasn't started,
// so callers carry on without packs.
platform::Routine ChainOfferPopup::OpenPendingCardPacksAndWait() {
    if (isOpeningChainOfferCardPack_) co_return;
    CardConfigSO* cards = CardConfig::Config();
    if (!cards || !cards->IsStartEvent(true)) co_return;
    isOpeningChainOfferCardPack_ = true;
    // Clearing done_ and adding the listener come before CheckClaimReward; if the completion is
    // raised during that call, it is still noticed and the wait ends.
    done_ = false;
    cards->ActionCompleteClaim.Add(platform::Delegate<>(this, &ChainOfferPopup::CheckDoneOpenCard));
    cards->CheckClaimReward();
    platform::WaitUntil finished{[this] { return done_; }};
    co_await finished;
    isOpeningChainOfferCardPack_ = false;
}

// Removes itself after the first report, so later card claims elsewhere don't reach this popup.
void ChainOfferPopup::CheckDoneOpenCard() {
    done_ = true;
    if (CardConfigSO* cards = CardConfig::Config())
        cards->ActionCompleteClaim.Remove(platform::Delegate<>(this, &ChainOfferPopup::CheckDoneOpenCard));
}

// The index equals the slot while the stages are at rest, with 0 for the front. Gives -1 for an
// item that isn't in the list.
int32_t ChainOfferPopup::GetItemIndexInList(const ChainOfferItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Get() == item) return static_cast<int32_t>(i);
    return -1;
}

void ChainOfferPopup::ShowToolTipCard(platform::Transform*, Reward::Type) {
    // The card-pack content tooltip comes with the card collection; until then nothing shows.
}

// ---------------------------------------------------------------- close and host

void ChainOfferPopup::OnClose() {
    // A close is accepted only at full opacity and once per show. During a purchase claim the
    // content is at alpha 0 or fading in, so a click at alpha 0.5, for instance, is ignored; the
    // small tolerance only absorbs rounding.
    const platform::CanvasGroup* own = GetComponent<platform::CanvasGroup>();
    const float alpha = own ? own->alpha() : 1.f;
    if (std::fabs(alpha - 1.f) > 1e-6f * std::max(1.f, std::fabs(alpha)) || isClicked_) return;
    isClicked_ = true;
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
        feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(FeatureType::chain_offer);
    Metricove::PushFeatureClose(FeatureType::chain_offer);
    Hide(nullptr, false, false);
}

// Takes the front stage as a click on it would, provided it is unlocked, free and at rest. On
// false nothing is claimed and coinsOut is left untouched; coinsOut may be null.
bool ChainOfferPopup::TakeFrontIfFree(int32_t* coinsOut) {
    if (items_.empty() || isMoving()) return false;
    ChainOfferItem* front = items_.front().Get();
    if (!front || !front->unlocked() || !front->stage() || front->stage()->ChainOfferType != ChainOfferType::Free)
        return false;
    // Added up before the claim, while the front item still holds the stage being taken. Only
    // coins count: 100 coins, 50 coins and a card pack give 150. A preview without a reward list
    // adds nothing.
    int32_t coins = 0;
    for (const RewardPreview& preview : front->stage()->RewardInfo)
        if (preview.rewards)
            for (const Reward& reward : *preview.rewards)
                if (reward.type == Reward::Type::Coins) coins += reward.amount;
    front->OnClickClaim();
    if (coinsOut) *coinsOut = coins;
    return true;
}

// Gives the front stage's store button only when a click on it could start a purchase now. It is
// null while stages move, after a close click, during a purchase claim, for a locked or free
// stage, and when the button is hidden or doesn't purchase on click.
platform::ProductButton* ChainOfferPopup::FrontPurchaseButton() const {
    if (items_.empty() || isMoving() || isClicked_ || isClaimingPurchase_) return nullptr;
    const ChainOfferItem* front = items_.front().Get();
    if (!front || !front->unlocked() || !front->stage() || front->stage()->ChainOfferType != ChainOfferType::IAP)
        return nullptr;
    platform::ProductButton* button = front->currentIapButton();
    return button && button->gameObject().activeInHierarchy() && button->purchaseOnClick ? button : nullptr;
}

// ---------------------------------------------------------------- endless variant

void EndlessOfferPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    ChainOfferPopup::OnShow(std::move(onCompleted), instant);
    UpdateGuideText();
    Metricove::Data().ResourceEarnPlacement = ResourceEarnPlacement::chain_offer;
}

// The language listener lives from OnEnable to OnDisable, so a hidden popup isn't called. A
// language change missed while disabled is made up for by OnShow, which sets the text anew.
void EndlessOfferPopup::OnEnable() {
    ChainOfferPopup::OnEnable();
    platform::LocalizationManager::Instance().LanguageChanged().Add(
        platform::Delegate<>(this, &EndlessOfferPopup::UpdateGuideText));
}

void EndlessOfferPopup::OnDisable() {
    platform::LocalizationManager::Instance().LanguageChanged().Remove(
        platform::Delegate<>(this, &EndlessOfferPopup::UpdateGuideText));
}

void EndlessOfferPopup::UpdateGuideText() {
    if (platform::Text* text = guideText.Get()) text->SetText(TMPLocalizeUtils::GetLocalizedString(GuideTerm));
}
