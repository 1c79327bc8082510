/*
 * Builds the Christmas ladder popup from code and plays what follows a claim. The cards are laid
 * out once, from the configuration and the saved stage, on the first OnShow or Start. A card
 * reports its claim to HandleClaimAction, which goes to MoveStagesAnimation at once, or through
 * PurchaseClaimWait when the stage was bought. That timed sequence moves the cards and, midway,
 * calls UpdateSnowflakeProgress for the bar. The saved stage must already be advanced when a claim
 * arrives here, because the sequence derives the incoming card from it. The popup keeps its own
 * copy of the shown snowflake numbers and compares it with the service to notice a completed
 * milestone.
 */
#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "player_data/cloud/EventIds.h"
#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessItem.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/ChristmasIapWishlistPopup.h"
#include "shop/ButtonIAPSupport.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/SplashItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;
using S = ChristmasIapService;

// The longest the popup waits for a purchase presentation to leave: a presentation that never
// reports its end must not keep the ladder hidden for good.
constexpr float PresentationWaitLimit = 30.f;

// A bar with nothing left to fill (every milestone reached, or a milestone of 0) is full; never a
// division by zero.
float Ratio(int32_t progress, int32_t target) {
    if (target <= 0) return 1.f;
    // The cast comes before the division because 15 / 20 in integers would be 0 instead of 0.75.
    // Progress past the target, such as 25 of 20, is held at 1.
    return std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.f, 1.f);
}

// Without a configuration the count is 0. MoveStagesAnimation then takes its branch without a
// shift, and UpdateSnowflakeProgress treats the ladder as finished.
int32_t StageCount() {
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    return config ? config->GetMaxStage() : 0;
}

// Polled by PurchaseClaimWait. Either popup or a running splash counts as a presentation; a
// missing frame manager skips the two popup checks but not the splash check.
bool PresentationShowing() {
    FrameManager* frames = FrameManager::Instance();
    if (frames && (frames->CheckShowingFrame<ChristmasIapWishlistPopup>() || frames->CheckShowingFrame<PurchaseSuccessPopup>()))
        return true;
    return SplashItem::IsSplashing();
}

void Play(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

// Where a slot stands, in the cards' parent (the slots share it).
platform::Vector2 SlotPosition(const std::vector<platform::Ref<GameObject>>& slots, size_t i) {
    // An index past the list or a slot that is gone gives a default position instead of reading
    // out of range.
    GameObject* at = i < slots.size() ? slots[i].Get() : nullptr;
    platform::RectTransform* rect = at ? Ui::RectOf(*at) : nullptr;
    return rect ? rect->anchoredPosition() : platform::Vector2{};
}

// Jumps to the slot without a tween: used for the first layout and for the recycled card while it
// is scaled down.
void Place(ChristmasIapEndlessItem& card, const std::vector<platform::Ref<GameObject>>& slots, size_t i) {
    if (platform::RectTransform* rect = Ui::RectOf(card.gameObject())) rect->SetAnchoredPosition(SlotPosition(slots, i));
}

// Moves the card to the slot over the duration (a tween of the sequence that holds it).
platform::Tween MoveTo(ChristmasIapEndlessItem& card, const std::vector<platform::Ref<GameObject>>& slots, size_t i,
                       float duration) {
    // The destination is read when the tween is built, not when it starts to play, so a slot moved
    // in between would not be followed.
    platform::RectTransform* rect = Ui::RectOf(card.gameObject());
    return rect ? platform::Tween(platform::DOAnchorPos(rect, SlotPosition(slots, i), duration)) : platform::Tween{};
}

// The reward cell is a template of its own: a flying copy of a cell is built from it.
constexpr const char* CellTemplate = "ChristmasIapEndlessRewardCell";

// Has to run before the first BuildCell, which instantiates the cell by this template name.
void RegisterCellTemplate() {
    Ui::RegisterOnce(CellTemplate, [](GameObject& root) {
        Ui::RectOf(root)->SetSizeDelta({140, 140});
        auto* cell = root.AddComponent<ResourcesItem>();
        cell->iconRectTransform = Ui::RectOf(*Ui::Child(root, "Icon", {0, 0}, {110, 110}));
        platform::Text* amount = Ui::TextChild(root, "TxtAmount", {0, -55}, {140, 40}, "");
        cell->amountText = amount;
        cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
    });
}

// Serves both the milestone cell beside the bar and, through rewardItemTemplate, the cells of the
// cards. Gives null when the template yields no object, so callers have to test it.
ResourcesItem* BuildCell(platform::Transform& parent) {
    GameObject* root = platform::Instantiate(CellTemplate, &parent);
    return root ? root->GetComponent<ResourcesItem>() : nullptr;
}

platform::CanvasGroup* Background(GameObject& root, const std::string& name) {
    return Ui::Child(root, name, {0, 0}, {300, 700})->AddComponent<platform::CanvasGroup>();
}

}  // namespace

void ChristmasIapEndlessPopup::RegisterTemplate() {
    // The popup's builder below calls BuildCell, so the cell template is registered ahead of it.
    PurchaseSuccessPopup::RegisterTemplate();
    RegisterCellTemplate();
    Ui::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<ChristmasIapEndlessPopup>();
        popup->canvasGroup = root.AddComponent<platform::CanvasGroup>();
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {1000, 1400});
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {440, 620}, {90, 90}, "X");
        GameObject* bar = Ui::Child(*panel, "SnowflakeBar", {0, 440}, {700, 60});
        popup->snowflakeProgressFill = Ui::Child(*bar, "Fill", {0, 0}, {700, 60})->AddComponent<platform::Image>();
        popup->snowflakeProgressText = Ui::TextChild(*bar, "TxtProgress", {0, 0}, {700, 60}, "");
        // The bar is 700 wide and reaches 350 to either side of its centre. The reward at 400
        // therefore sits past its right end, and the snowflake target at -380 past its left end.
        if (ResourcesItem* cell = BuildCell(bar->transform())) {
            cell->gameObject().SetName("Reward");
            Ui::RectOf(cell->gameObject())->SetAnchoredPosition({400, 0});
            popup->snowflakeResourceItem = cell;
        }
        popup->snowflakeIconTarget = &Ui::Child(*bar, "SnowflakeTarget", {-380, 0}, {80, 80})->transform();
        popup->itemIapContainer = Ui::Child(*panel, "Items", {0, -80}, {1000, 800});
        // The slots land at x = -320, 0 and 320; at 300 wide they leave gaps of 20. They are
        // children of the same container as the cards, so a slot's anchored position can be given
        // to a card unchanged.
        for (int i = 0; i < Slots; ++i)
            popup->itemIapPositions.emplace_back(
                Ui::Child(*popup->itemIapContainer, "Slot" + std::to_string(i), {-320.f + 320.f * i, 0}, {300, 700}));
        // Covers the same 1000 by 1400 area as the panel and starts inactive. MoveStagesAnimation
        // turns it on for as long as the cards are moving, and IsBlocked reports its state.
        popup->blocker = Ui::Child(root, "Blocker", {0, 0}, {1000, 1400});
        popup->blocker->SetActive(false);
    });
}

void ChristmasIapEndlessPopup::Awake() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Add(this, &ChristmasIapEndlessPopup::OnClose);
}

void ChristmasIapEndlessPopup::OnDestroy() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Remove(this, &ChristmasIapEndlessPopup::OnClose);
    // Ends the tweens that target this popup, such as the fade in PurchaseClaimWait. The fill
    // tween is not given this target when it is made, so it is ended through its own handle; its
    // completion callback can capture this popup and must not outlive it.
    platform::Tweens::Kill(this);
    _fillTween.Kill();
}

// The subscription follows the enabled state, so the two calls must stay paired.
void ChristmasIapEndlessPopup::OnEnable() { platform::Bus::Subscribe<EventExpiredEvent>(this); }
void ChristmasIapEndlessPopup::OnDisable() { platform::Bus::Unsubscribe<EventExpiredEvent>(this); }

void ChristmasIapEndlessPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Cleared on each showing; otherwise a popup closed once and shown again would ignore its
    // close button.
    _isClicked = false;
    // Laid out on the first showing, so that a test or the host sees the cards at once.
    if (!_laidOut) Layout();
}

void ChristmasIapEndlessPopup::Start() {
    // Start and OnShow can come in either order. The flag lets the first of them do the layout,
    // since a second pass would add three more cards.
    if (!_laidOut) Layout();
}

// Returns an inactive card with its parts wired but no stage. The caller has to place it, call
// Init and then activate it, as Layout does. Gives null when the container is gone.
ChristmasIapEndlessItem* ChristmasIapEndlessPopup::CreateCard(int32_t slot) {
    GameObject* container = itemIapContainer.Get();
    if (!container) return nullptr;
    GameObject* root = Ui::Child(*container, "Card" + std::to_string(slot), {0, 0}, {300, 700});
    root->SetActive(false);  // filled before its OnEnable reads the stage
    auto* card = root->AddComponent<ChristmasIapEndlessItem>();
    card->rewardItemTemplate = &BuildCell;
    card->rewardContainer = Ui::Child(*root, "Rewards", {0, 120}, {280, 300});
    card->chestOneRewardPositions = &Ui::Child(*root, "Chest1_0", {0, 120}, {100, 100})->transform();
    std::vector<platform::Ref<platform::Transform>>* chests[] = {
        &card->chestTwoRewardPositions, &card->chestThreeRewardPositions, &card->chestFourRewardPositions,
        &card->chestFiveRewardPositions};
    // Spreads n chest positions evenly from -120 to 120. The step is 240 / (n - 1): three chests
    // stand at -120, 0 and 120, five stand 60 apart. The loop starts at 2 because n = 1 would
    // divide by zero; the single chest has its own centred position above. The list for n chests
    // is at index n - 2.
    for (int n = 2; n <= 5; ++n)
        for (int i = 0; i < n; ++i)
            chests[n - 2]->emplace_back(&Ui::Child(*root, "Chest" + std::to_string(n) + "_" + std::to_string(i),
                                                   {-120.f + 240.f / static_cast<float>(n - 1) * i, 120}, {90, 90})
                                             ->transform());
    card->allButtonsContainer = Ui::Child(*root, "Buttons", {0, -260}, {280, 120});
    card->freeClaimButton = Ui::KitButtonChild(*card->allButtonsContainer, "BtnFree", {0, 0}, {260, 110}, "");
    // One store button per IAP product of the ladder.
    if (const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance()) {
        // A card gets buttons for the products of the whole ladder, not just for its first stage,
        // because Init later refills the same card with a stage further on.
        for (const auto& stage : config->stages) {
            if (stage.itemType != ChristmasItemType::IAP) continue;
            auto& buttons = card->iapClaimButtons;
            // Stages that share a product id share one button, so a repeated id is skipped.
            if (std::any_of(buttons.begin(), buttons.end(),
                            [&](const auto& b) { return b && b->productId == stage.iapProductId; }))
                continue;
            KitButton* kit = Ui::KitButtonChild(*card->allButtonsContainer, "BtnIap" + std::to_string(buttons.size()),
                                                {0, 0}, {260, 110}, "");
            auto* product = kit->gameObject().AddComponent<platform::ProductButton>();
            product->productId = stage.iapProductId;
            kit->gameObject().AddComponent<ButtonIAPSupport>();
            buttons.emplace_back(product);
        }
    }
    // The lock and the unlock effect stand at the same place as the buttons, y = -260.
    card->lockObject = Ui::Child(*root, "Lock", {0, -260}, {280, 120});
    card->unlockParticles = Ui::Child(*root, "UnlockFx", {0, -260}, {10, 10})->AddComponent<platform::ParticleSystem>();
    card->firstBackground = Background(*root, "Background0");
    card->secondBackground = Background(*root, "Background1");
    card->thirdBackground = Background(*root, "Background2");
    card->snowflakeDisplayObject = Ui::Child(*root, "Snowflakes", {0, -120}, {200, 60});
    card->snowflakeIcon = &Ui::Child(*card->snowflakeDisplayObject, "Icon", {-60, 0}, {50, 50})->transform();
    card->snowflakeAmountText = Ui::TextChild(*card->snowflakeDisplayObject, "TxtAmount", {30, 0}, {140, 60}, "");
    card->tickMark = Ui::Child(*root, "Tick", {0, 0}, {120, 120});
    card->tickMarkParticles = Ui::Child(*root, "TickFx", {0, 0}, {10, 10})->AddComponent<platform::ParticleSystem>();
    return card;
}

// CanOpenChristmasIapEndless tests the ladder against MinStages while Layout tests it against
// Slots. If the two values differed, the gate could admit a ladder for which Layout then creates
// no cards.
static_assert(ChristmasIapEndlessPopup::Slots == ChristmasIapEndlessConfig::MinStages,
              "the configuration keeps the ladders the popup's cards can show");

void ChristmasIapEndlessPopup::Layout() {
    // Set before the checks, so a layout that fails logs its error once and is not tried again by
    // the other entry point.
    _laidOut = true;
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    if (!config) {
        platform::Debug::LogError("christmas_iap: endless: no configuration: no cards");
        return;
    }
    const int32_t count = config->GetMaxStage();
    // Opened without a ladder of three (its gates refuse it): no cards rather than a short or
    // negative ladder.
    if (count < Slots) {
        platform::Debug::LogError(platform::Format(
            "christmas_iap: endless: {0} stages, the ladder needs {1}: no cards", count, Slots));
        return;
    }
    // The last three stages stay on screen once reached.
    const int32_t first = std::max(0, std::min(S::GetChristmasIapEndlessPayload()->currentStage, count - Slots));
    // With 10 stages and a saved stage of 4 the slots show stages 4, 5 and 6. With a saved stage
    // of 9 the start is held at 10 - 3 = 7, and they show 7, 8 and 9.
    for (int32_t i = 0; i < Slots && first + i < count; ++i) {
        ChristmasIapEndlessItem* card = CreateCard(i);
        if (!card) break;
        Place(*card, itemIapPositions, static_cast<size_t>(i));
        card->Init(config->stages[static_cast<size_t>(first + i)], i);
        card->gameObject().SetActive(true);
        card->OnClaimed = [this](ChristmasIapEndlessItem& c, bool iap) { HandleClaimAction(c, iap); };
        // The position in this list equals the slot. MoveStagesAnimation depends on that when it
        // takes the front, second and third card.
        _items.push_back(card);
    }
    // These copies are what the player sees. They stay at the old values after a claim until the
    // snowflakes arrive, which is how UpdateSnowflakeProgress can tell growth from a restart.
    _currentSnowflakeToken = S::GetChristmasIapEndlessSnowflakesProgress();
    _targetSnowflakeToken = S::GetChristmasIapEndlessSnowflakesTarget();
    SetFill(Ratio(_currentSnowflakeToken, _targetSnowflakeToken));
    SetProgressText();
    ShowMilestoneReward();
}

void ChristmasIapEndlessPopup::SetFill(float fill) {
    if (platform::Image* image = snowflakeProgressFill.Get()) image->SetFillAmount(fill);
}

void ChristmasIapEndlessPopup::SetProgressText() {
    if (platform::Text* text = snowflakeProgressText.Get())
        text->SetText(platform::Format("{0}/{1}", _currentSnowflakeToken, _targetSnowflakeToken));
}

void ChristmasIapEndlessPopup::ShowMilestoneReward() {
    ResourcesItem* cell = snowflakeResourceItem.Get();
    const ChristmasIapEndlessSnowflakeStage* milestone = S::GetCurrentSnowflakeStage();
    // With no current milestone the cell is left exactly as it was.
    if (!cell || !milestone) return;
    // The bar has a single cell, so just the primary reward of the milestone is shown; the cell
    // gets a clone of it in a preview of its own.
    const Reward* first = milestone->rewardInfo1.Primary();
    if (!first) return;
    RewardPreview shown;
    shown.rewards = std::vector<Reward>{first->Clone()};
    cell->gameObject().SetActive(true);
    cell->Set(shown, ChristmasIapEndlessItem::ChestId, false, false, 0.75f);
}

bool ChristmasIapEndlessPopup::IsBlocked() const {
    const GameObject* b = blocker.Get();
    return b && b->activeSelf();
}

// The card goes into the coroutine as a Ref, not as a reference, because the wait spans many
// frames and the card may be gone when it ends.
void ChristmasIapEndlessPopup::HandleClaimAction(ChristmasIapEndlessItem& card, bool isIap) {
    if (isIap) StartCoroutine(PurchaseClaimWait(platform::Ref<ChristmasIapEndlessItem>(&card)));
    else MoveStagesAnimation(card);
}

// Hides the popup, waits for up to two presentations in a row, fades back in and then starts the
// card animation. The longest wait is about 0.5 + 30 + 0.5 + 30 + 0.3 = 61.3 seconds. While the
// alpha is below 1, OnClose refuses to close.
platform::Routine ChristmasIapEndlessPopup::PurchaseClaimWait(platform::Ref<ChristmasIapEndlessItem> card) {
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0.f);
    co_await platform::WaitForEndOfFrame{};
    // Gives the presentation time to appear; a check made right away could find nothing showing
    // and bring the popup back too early.
    co_await platform::WaitForSeconds{0.5f};
    for (int pass = 0; pass < 2; ++pass) {
        // Computed anew in each pass, so a second presentation gets the full limit as well.
        const float limit = platform::Time::time() + PresentationWaitLimit;
        co_await platform::WaitUntil{[limit] { return !PresentationShowing() || platform::Time::time() >= limit; }};
        // One presentation can lead to another: the service can push the wishlist popup when a
        // splash finishes. The pause lets such a follower appear before the second check.
        if (pass == 0) co_await platform::WaitForSeconds{0.5f};
    }
    if (platform::CanvasGroup* group = canvasGroup.Get()) {
        // The callback holds a Ref because the group may disappear during the fade. The target
        // lets OnDestroy end the tween.
        platform::Tweens::Float(0.f, 1.f, 0.3f, [ref = platform::Ref<platform::CanvasGroup>(group)](float a) {
            if (platform::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        }).SetTarget(this);
    }
    co_await platform::WaitForSeconds{0.3f};
    // The wait and the fade both last 0.3 seconds and need not finish in the same frame. Setting
    // the exact value matters because OnClose tests for an alpha below 1.
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.f);
    if (ChristmasIapEndlessItem* c = card.Get()) MoveStagesAnimation(*c);
}

// Times are seconds from the start: claim effect at 0.5, snowflakes at 1.5, then either an unlock
// in place at 2.5 or a shift from 2.5 to 3.25. Input stays blocked until that last step.
void ChristmasIapEndlessPopup::MoveStagesAnimation(ChristmasIapEndlessItem& claimed) {
    _sequence.Kill();
    if (GameObject* b = blocker.Get()) b->SetActive(true);
    // Already the stage after the claimed one. It is captured by value, so the callbacks seconds
    // later still work with the stage of this claim.
    const int32_t current = S::GetChristmasIapEndlessPayload()->currentStage;
    const int32_t count = StageCount();
    _sequence = platform::Tweens::Sequence(this);
    // The callbacks capture this popup, so the sequence is tied to the life of its object.
    _sequence.SetLink(&gameObject());
    platform::Ref<ChristmasIapEndlessItem> ref(&claimed);
    platform::Ref<platform::Transform> target(snowflakeIconTarget.Get());
    _sequence.InsertCallback(0.5f, [ref] {
        if (auto* c = ref.Get()) c->ClaimAnimation();
    });
    _sequence.InsertCallback(1.5f, [this, ref, target] {
        if (auto* c = ref.Get()) c->ClaimSnowflakesAnimation(target.Get(), [this] { UpdateSnowflakeProgress(); });
    });
    // With 10 stages, claiming stage 6 makes current 7; 7 < 8, so the cards shift and stage 9
    // comes in. Claiming stage 7 makes it 8, and there is no stage 10 to bring in. The shift also
    // needs all three cards and the claimed one in front, since the steps below assume that
    // arrangement.
    const bool shifts = current < count - 2 && _items.size() == static_cast<size_t>(Slots) && _items.front() == &claimed;
    if (!shifts) {
        // The last three stages are on screen: the next card unlocks in place.
        _sequence.InsertCallback(2.5f, [this, ref] {
            if (GameObject* b = blocker.Get()) b->SetActive(false);
            // The neighbour is looked up when the callback runs. A card that is gone is not found,
            // and the last card has no neighbour, so in both cases nothing is unlocked.
            const auto it = std::find(_items.begin(), _items.end(), ref.Get());
            if (it != _items.end() && it + 1 != _items.end()) (*(it + 1))->UnlockAnimation(0.5f);
        });
        return;
    }
    ChristmasIapEndlessItem* second = _items[1];
    ChristmasIapEndlessItem* third = _items[2];
    platform::Ref<ChristmasIapEndlessItem> secondRef(second), thirdRef(third);
    // The claimed card leaves, the other two step left, and it comes back on the right as the stage
    // two ahead.
    constexpr float Shrink = 2.5f, SecondMoves = 2.7f, ThirdMoves = 2.75f, Move = 0.5f;
    // Takes 0.2 seconds and so ends at 2.7, just as the second card starts toward the freed slot.
    _sequence.Insert(Shrink, platform::DOScale(&claimed.transform(), 0.f, 0.2f).SetEase(platform::Ease::InBack));
    _sequence.InsertCallback(SecondMoves, [secondRef] {
        ChristmasIapEndlessItem* card = secondRef.Get();
        if (!card) return;
        // The second card now holds the current stage: it takes index 0 and is the one to unlock.
        // The third card below gets index 1 and stays as it is otherwise.
        card->currentIndexInPopup = 0;
        card->ChangeOrderAnimation(0.2f, 0);
        card->UnlockAnimation(0.5f);
        Play(EnumAudio::chain_offer_move);
    });
    _sequence.Insert(SecondMoves, MoveTo(*second, itemIapPositions, 0, Move));
    _sequence.InsertCallback(ThirdMoves, [this, thirdRef, ref, current] {
        if (ChristmasIapEndlessItem* card = thirdRef.Get()) {
            card->currentIndexInPopup = 1;
            card->ChangeOrderAnimation(0.2f, 1);
        }
        ChristmasIapEndlessItem* recycled = ref.Get();
        const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
        if (!recycled || !config || current + 2 >= config->GetMaxStage()) return;
        // The card is at scale 0 here, so the jump to the right slot and the change of stage are
        // not seen. Both come before it grows back. With current at 7 it becomes stage 9.
        Place(*recycled, itemIapPositions, 2);
        recycled->Init(config->stages[static_cast<size_t>(current + 2)], 2);
    });
    _sequence.Insert(ThirdMoves, MoveTo(*third, itemIapPositions, 1, Move));
    _sequence.Insert(ThirdMoves, platform::DOScale(&claimed.transform(), 1.f, Move));
    _sequence.InsertCallback(ThirdMoves + Move, [this] {
        // Turns the order A, B, C into B, C, A to match the slots again. It waits until the moves
        // end at 3.25 seconds, and the blocker is lifted after it, so the next claim finds the new
        // front card.
        std::rotate(_items.begin(), _items.begin() + 1, _items.end());
        if (GameObject* b = blocker.Get()) b->SetActive(false);
    });
}

// One fill animation runs at a time: a new one ends the previous one first. Without an image the
// callback still runs, at once, so the milestone steps that hang on it are not lost.
void ChristmasIapEndlessPopup::MoveFill(float fill, float duration, std::function<void()> onCompleted) {
    _fillTween.Kill();
    platform::Image* image = snowflakeProgressFill.Get();
    if (!image) {
        if (onCompleted) onCompleted();
        return;
    }
    platform::Tweener tween = platform::DOFillAmount(image, fill, duration);
    if (onCompleted) tween.OnComplete(std::move(onCompleted));
    _fillTween = tween;
}

// Accepts a null callback. When the cell is missing or hidden nothing flies and the callback runs
// immediately, so the caller's follow-up still happens.
void ChristmasIapEndlessPopup::FlyMilestoneReward(std::function<void()> onDone) {
    ResourcesItem* cell = snowflakeResourceItem.Get();
    if (!cell || !cell->gameObject().activeInHierarchy()) {
        if (onDone) onDone();
        return;
    }
    // A copy flies; the cell itself stays for the next milestone.
    const platform::Sequence fly =
        RewardUtils::FlyPreview(cell, 1.65f, 0.3f, 0.3f, 0.8f, 150.f, 0.5f, true, true, onDone, false);
    // An empty sequence means no flight was started. The callback was passed by copy above, so it
    // can still be called here.
    if (!fly) {
        platform::Debug::LogWarning("christmas_iap: endless: the milestone reward could not fly");
        if (onDone) onDone();
    }
}

// Progress counts within the current milestone and starts over when one is completed. Shown 15 and
// now 18 is growth; shown 15 and now 3, or 0, means the milestone was passed.
void ChristmasIapEndlessPopup::UpdateSnowflakeProgress() {
    const int32_t progress = S::GetChristmasIapEndlessSnowflakesProgress();
    if (progress != 0 && progress >= _currentSnowflakeToken) {
        _currentSnowflakeToken = progress;
        _targetSnowflakeToken = S::GetChristmasIapEndlessSnowflakesTarget();
        MoveFill(Ratio(_currentSnowflakeToken, _targetSnowflakeToken), 0.5f);
        // The text changes to the new numbers at once while the bar takes half a second to get
        // there.
        SetProgressText();
        return;
    }
    // A milestone was completed: the bar fills up with the old numbers, then the milestone reward
    // leaves the bar. Its rewards were paid by the claim itself.
    MoveFill(1.f, 0.5f, [this] {
        Play(EnumAudio::endless_presents_get_bonus);
        SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactMedium);
        ResourcesItem* cell = snowflakeResourceItem.Get();
        // The ladder is finished, so there is no further milestone to show and the numbers are
        // hidden for good.
        if (S::GetChristmasIapEndlessPayload()->currentStage >= StageCount()) {
            if (platform::Text* text = snowflakeProgressText.Get()) text->gameObject().SetActive(false);
            platform::Ref<ResourcesItem> cellRef(cell);
            FlyMilestoneReward([cellRef] {
                if (ResourcesItem* c = cellRef.Get()) c->gameObject().SetActive(false);
            });
            // Made transparent only after the flight has started. Deactivating the cell beforehand
            // would stop the flight, as FlyMilestoneReward needs an active cell; it is deactivated
            // in the callback instead.
            if (cell) cell->SetAlpha(0.f);
            return;
        }
        FlyMilestoneReward(nullptr);
        // The stored numbers are refreshed before the fill and the text, which both read them. The
        // bar drops from full to the new ratio without waiting for the flight to end.
        _currentSnowflakeToken = S::GetChristmasIapEndlessSnowflakesProgress();
        _targetSnowflakeToken = S::GetChristmasIapEndlessSnowflakesTarget();
        MoveFill(Ratio(_currentSnowflakeToken, _targetSnowflakeToken), 0.2f);
        SetProgressText();
        ShowMilestoneReward();
    });
}

void ChristmasIapEndlessPopup::OnClose() {
    // A purchase presentation in progress keeps the popup transparent: the close waits for it.
    const platform::CanvasGroup* group = canvasGroup.Get();
    if ((group && group->alpha() < 1.f) || _isClicked) return;
    // Keeps a second click during the hiding from sending the close event again. OnShow clears it.
    _isClicked = true;
    GameConst::InvokeCloseChristmasEndlessPopup({});
    Hide();
}

void ChristmasIapEndlessPopup::React(const EventExpiredEvent& message) {
    // Expiry messages of other events arrive here too. For its own event the popup stays open and
    // has its cards lock themselves; before the layout the list is empty and nothing happens.
    if (message.eventId != EventIds::ChristmasIapEndless) return;
    for (ChristmasIapEndlessItem* card : _items) card->SetLockOnFinishEvent();
}
