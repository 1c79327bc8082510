#include "shop/offers/christmas/ChristmasIapEndlessPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/EventIds.h"
#include "framework/events/GameConst.h"
#include "home/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/services/store/ProductButton.h"
#include "platform/text/Format.h"
#include "platform/tween/Tween.h"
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
    return std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.f, 1.f);
}

int32_t StageCount() {
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    return config ? config->GetMaxStage() : 0;
}

bool PresentationShowing() {
    FrameManager* frames = FrameManager::Instance();
    if (frames && (frames->CheckShowingFrame<ChristmasIapWishlistPopup>() || frames->CheckShowingFrame<PurchaseSuccessPopup>()))
        return true;
    return SplashItem::IsSplashing();
}

void Play(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

void Place(ChristmasIapEndlessItem& card, const platform::Ref<GameObject>& slot) {
    platform::RectTransform* rect = Ui::RectOf(card.gameObject());
    const GameObject* at = slot.Get();
    if (rect && at) rect->SetAnchoredPosition(Ui::RectOf(const_cast<GameObject&>(*at))->anchoredPosition());
}

}  // namespace

void ChristmasIapEndlessPopup::RegisterTemplate() {
    PurchaseSuccessPopup::RegisterTemplate();
    Ui::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<ChristmasIapEndlessPopup>();
        popup->canvasGroup = root.AddComponent<platform::CanvasGroup>();
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {1000, 1400});
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {440, 620}, {90, 90}, "X");
        GameObject* bar = Ui::Child(*panel, "SnowflakeBar", {0, 440}, {700, 60});
        popup->snowflakeProgressFill = Ui::Child(*bar, "Fill", {0, 0}, {700, 60})->AddComponent<platform::Image>();
        popup->snowflakeProgressText = Ui::TextChild(*bar, "TxtProgress", {0, 0}, {700, 60}, "");
        GameObject* cellRoot = Ui::Child(*bar, "Reward", {400, 0}, {150, 150});
        auto* cell = cellRoot->AddComponent<ResourcesItem>();
        cell->iconRectTransform = Ui::RectOf(*Ui::Child(*cellRoot, "Icon", {0, 0}, {130, 130}));
        platform::Text* amount = Ui::TextChild(*cellRoot, "TxtAmount", {0, -60}, {150, 40}, "");
        cell->amountText = amount;
        cell->amountTextRectTransform = Ui::RectOf(amount->gameObject());
        popup->snowflakeResourceItem = cell;
        popup->itemIapContainer = Ui::Child(*panel, "Items", {0, -80}, {1000, 800});
        for (int i = 0; i < Slots; ++i)
            popup->itemIapPositions.emplace_back(
                Ui::Child(*popup->itemIapContainer, "Slot" + std::to_string(i), {-320.f + 320.f * i, 0}, {300, 700}));
        popup->blocker = Ui::Child(root, "Blocker", {0, 0}, {1000, 1400});
        popup->blocker->SetActive(false);
    });
}

void ChristmasIapEndlessPopup::Awake() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Add(this, &ChristmasIapEndlessPopup::OnClose);
}

void ChristmasIapEndlessPopup::OnDestroy() {
    if (KitButton* b = btnClose.Get()) b->OnClicked.Remove(this, &ChristmasIapEndlessPopup::OnClose);
    platform::Tweens::Kill(this);
}

void ChristmasIapEndlessPopup::OnEnable() { platform::Bus::Subscribe<EventExpiredEvent>(this); }
void ChristmasIapEndlessPopup::OnDisable() { platform::Bus::Unsubscribe<EventExpiredEvent>(this); }

void ChristmasIapEndlessPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    _isClicked = false;
    // Laid out on the first showing, so that a test or the host sees the cards at once.
    if (!_laidOut) Layout();
}

void ChristmasIapEndlessPopup::Start() {
    if (!_laidOut) Layout();
}

ChristmasIapEndlessItem* ChristmasIapEndlessPopup::CreateCard(int32_t slot) {
    GameObject* container = itemIapContainer.Get();
    if (!container) return nullptr;
    GameObject* root = Ui::Child(*container, "Card" + std::to_string(slot), {0, 0}, {300, 700});
    root->SetActive(false);  // filled before its OnEnable reads the stage
    auto* card = root->AddComponent<ChristmasIapEndlessItem>();
    card->rewardContainer = Ui::Child(*root, "Rewards", {0, 120}, {280, 300});
    card->allButtonsContainer = Ui::Child(*root, "Buttons", {0, -260}, {280, 120});
    card->freeClaimButton = Ui::KitButtonChild(*card->allButtonsContainer, "BtnFree", {0, 0}, {260, 110}, "");
    // One store button per IAP product of the ladder.
    if (const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance()) {
        for (const auto& stage : config->stages) {
            if (stage.itemType != ChristmasItemType::IAP) continue;
            auto& buttons = card->iapClaimButtons;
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
    card->lockObject = Ui::Child(*root, "Lock", {0, -260}, {280, 120});
    card->firstBackground = Ui::Child(*root, "Background0", {0, 0}, {300, 700});
    card->secondBackground = Ui::Child(*root, "Background1", {0, 0}, {300, 700});
    card->thirdBackground = Ui::Child(*root, "Background2", {0, 0}, {300, 700});
    card->snowflakeDisplayObject = Ui::Child(*root, "Snowflakes", {0, -120}, {200, 60});
    card->snowflakeAmountText = Ui::TextChild(*card->snowflakeDisplayObject, "TxtAmount", {0, 0}, {200, 60}, "");
    card->tickMark = Ui::Child(*root, "Tick", {0, 0}, {120, 120});
    return card;
}

void ChristmasIapEndlessPopup::Layout() {
    _laidOut = true;
    const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
    if (!config) {
        platform::Debug::LogError("christmas_iap: endless: no configuration: no cards");
        return;
    }
    const int32_t count = config->GetMaxStage();
    // The last three stages stay on screen once reached.
    const int32_t first = std::max(0, std::min(S::GetChristmasIapEndlessPayload()->currentStage, count - Slots));
    for (int32_t i = 0; i < Slots && first + i < count; ++i) {
        ChristmasIapEndlessItem* card = CreateCard(i);
        if (!card) break;
        Place(*card, itemIapPositions.size() > static_cast<size_t>(i) ? itemIapPositions[i] : platform::Ref<GameObject>{});
        card->Init(config->stages[static_cast<size_t>(first + i)], i);
        card->gameObject().SetActive(true);
        card->OnClaimed = [this](ChristmasIapEndlessItem& c, bool iap) { HandleClaimAction(c, iap); };
        _items.push_back(card);
    }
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
    if (!cell || !milestone) return;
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

void ChristmasIapEndlessPopup::HandleClaimAction(ChristmasIapEndlessItem& card, bool isIap) {
    if (isIap) StartCoroutine(PurchaseClaimWait(platform::Ref<ChristmasIapEndlessItem>(&card)));
    else MoveStagesAnimation(card);
}

platform::Routine ChristmasIapEndlessPopup::PurchaseClaimWait(platform::Ref<ChristmasIapEndlessItem> card) {
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(0.f);
    co_await platform::WaitForEndOfFrame{};
    co_await platform::WaitForSeconds{0.5f};
    for (int pass = 0; pass < 2; ++pass) {
        const float limit = platform::Time::time() + PresentationWaitLimit;
        co_await platform::WaitUntil{[limit] { return !PresentationShowing() || platform::Time::time() >= limit; }};
        if (pass == 0) co_await platform::WaitForSeconds{0.5f};
    }
    if (platform::CanvasGroup* group = canvasGroup.Get()) {
        platform::Tweens::Float(0.f, 1.f, 0.3f, [ref = platform::Ref<platform::CanvasGroup>(group)](float a) {
            if (platform::CanvasGroup* g = ref.Get()) g->SetAlpha(a);
        }).SetTarget(this);
    }
    co_await platform::WaitForSeconds{0.3f};
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.f);
    if (ChristmasIapEndlessItem* c = card.Get()) MoveStagesAnimation(*c);
}

void ChristmasIapEndlessPopup::MoveStagesAnimation(ChristmasIapEndlessItem& claimed) {
    platform::Tweens::Kill(this);
    if (GameObject* b = blocker.Get()) b->SetActive(true);
    const int32_t current = S::GetChristmasIapEndlessPayload()->currentStage;
    const int32_t count = StageCount();
    platform::Sequence sequence = platform::Tweens::Sequence(this);
    sequence.SetLink(&gameObject());
    platform::Ref<ChristmasIapEndlessItem> ref(&claimed);
    // The snowflakes reach the bar after their punch (0.2 s), flight (0.5 s) and the target's punch (0.25 s).
    constexpr float SnowflakesArrive = 1.5f + 0.2f + 0.5f + 0.25f;
    sequence.InsertCallback(0.5f, [ref] {
        if (auto* c = ref.Get()) c->ClaimAnimation();
    });
    sequence.InsertCallback(1.5f, [] { Play(EnumAudio::endless_presents_get_snowflake); });
    sequence.InsertCallback(SnowflakesArrive, [this] { UpdateSnowflakeProgress(); });
    if (current < count - 2 && _items.size() == static_cast<size_t>(Slots) && _items.front() == &claimed) {
        sequence.InsertCallback(2.5f, [ref] {
            if (auto* c = ref.Get()) c->gameObject().transform().SetLocalScale({0, 0, 1});
        });
        sequence.InsertCallback(2.7f, [this] {
            ChristmasIapEndlessItem* second = _items[1];
            second->ChangeOrderAnimation(0);
            second->currentIndexInPopup = 0;
            second->UnlockAnimation(0.5f);
            Play(EnumAudio::chain_offer_move);
        });
        sequence.InsertCallback(2.75f, [this, ref, current] {
            ChristmasIapEndlessItem* third = _items[2];
            third->ChangeOrderAnimation(1);
            third->currentIndexInPopup = 1;
            ChristmasIapEndlessItem* first = ref.Get();
            const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
            if (!first || !config || current + 2 >= config->GetMaxStage()) return;
            Place(*first, itemIapPositions.size() > 2 ? itemIapPositions[2] : platform::Ref<GameObject>{});
            first->Init(config->stages[static_cast<size_t>(current + 2)], 2);
        });
        sequence.InsertCallback(2.7f + 0.5f, [this] {
            Place(*_items[1], itemIapPositions.size() > 0 ? itemIapPositions[0] : platform::Ref<GameObject>{});
        });
        sequence.InsertCallback(2.75f + 0.5f, [this, ref] {
            Place(*_items[2], itemIapPositions.size() > 1 ? itemIapPositions[1] : platform::Ref<GameObject>{});
            if (auto* c = ref.Get()) c->gameObject().transform().SetLocalScale({1, 1, 1});
            std::rotate(_items.begin(), _items.begin() + 1, _items.end());
            if (GameObject* b = blocker.Get()) b->SetActive(false);
        });
    } else {
        sequence.InsertCallback(2.5f, [this, ref] {
            if (GameObject* b = blocker.Get()) b->SetActive(false);
            const auto it = std::find(_items.begin(), _items.end(), ref.Get());
            if (it != _items.end() && it + 1 != _items.end()) (*(it + 1))->UnlockAnimation(0.5f);
        });
    }
}

void ChristmasIapEndlessPopup::UpdateSnowflakeProgress() {
    const int32_t progress = S::GetChristmasIapEndlessSnowflakesProgress();
    if (progress != 0 && progress >= _currentSnowflakeToken) {
        _currentSnowflakeToken = progress;
        _targetSnowflakeToken = S::GetChristmasIapEndlessSnowflakesTarget();
        SetFill(Ratio(_currentSnowflakeToken, _targetSnowflakeToken));
        SetProgressText();
        return;
    }
    // A milestone was completed: the bar fills up, then the milestone reward leaves the bar.
    SetFill(1.f);
    Play(EnumAudio::endless_presents_get_bonus);
    if (S::GetChristmasIapEndlessPayload()->currentStage >= StageCount()) {
        if (platform::Text* text = snowflakeProgressText.Get()) text->gameObject().SetActive(false);
        if (ResourcesItem* cell = snowflakeResourceItem.Get()) cell->gameObject().SetActive(false);
        return;
    }
    _currentSnowflakeToken = progress;
    _targetSnowflakeToken = S::GetChristmasIapEndlessSnowflakesTarget();
    SetFill(Ratio(_currentSnowflakeToken, _targetSnowflakeToken));
    SetProgressText();
    ShowMilestoneReward();
}

void ChristmasIapEndlessPopup::OnClose() {
    // A purchase presentation in progress keeps the popup transparent: the close waits for it.
    const platform::CanvasGroup* group = canvasGroup.Get();
    if ((group && group->alpha() < 1.f) || _isClicked) return;
    _isClicked = true;
    GameConst::InvokeCloseChristmasEndlessPopup({});
    Hide();
}

void ChristmasIapEndlessPopup::React(const EventExpiredEvent& message) {
    if (message.eventId != EventIds::ChristmasIapEndless) return;
    for (ChristmasIapEndlessItem* card : _items) card->SetLockOnFinishEvent();
}
