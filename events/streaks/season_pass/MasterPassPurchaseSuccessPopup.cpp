// The season pass's purchase-success popups: the base popup, its three skins and their templates.
#include "events/streaks/season_pass/MasterPassPurchaseSuccessPopup.h"

#include <algorithm>

#include "events/cards/CardConfig.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/PassPurchaseRewardPlan.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizedText.h"
#include "platform/text/Format.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace {

// Localisation key of the avatar's label. The festive Init looks it up for each showing.
constexpr const char* AvatarTerm = "AVATAR";

void PlayBigRewardSound() {
    if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::big_reward);
}

bool IsGoldenFrame(const Reward& reward) {
    // For a frame reward the amount is what TryResolveFrameType turns into a frame, not a count.
    // The resolved frame is dropped: it only matters whether the amount names one, and zero or
    // less is ruled out before asking.
    FrameType frame{};
    return reward.type == Reward::Type::Frame && reward.amount > 0 &&
           PassPurchaseRewardPlan::TryResolveFrameType(reward.amount, frame);
}

// The common display plan without golden frames: the frame shows in its own item, never in a slot.
std::vector<Reward> PlanWithoutGoldenFrames(const std::vector<Reward>& rewards) {
    std::vector<Reward> plan = PassPurchaseRewardPlan::BuildDisplayPlan(rewards);
    // remove_if only moves the kept entries to the front; erase cuts off the rest. Coins, golden
    // frame, hearts becomes coins, hearts, and the hearts move up from the third slot to the
    // second.
    plan.erase(std::remove_if(plan.begin(), plan.end(), IsGoldenFrame), plan.end());
    return plan;
}

}  // namespace

// ---- creation and show ----

MasterPassPurchaseSuccessPopup::MasterPassPurchaseSuccessPopup() = default;
// Defined here, where LocalizedText is a complete type, which deleting activatedLocalized_
// requires.
MasterPassPurchaseSuccessPopup::~MasterPassPurchaseSuccessPopup() = default;

void MasterPassPurchaseSuccessPopup::Awake() { OnCreated(); }

void MasterPassPurchaseSuccessPopup::OnCreated() {
    // The tap is wired once, when the popup wakes, so btnMask must be set by then; without it no
    // tap can close the popup.
    if (auto* mask = btnMask.Get()) mask->OnClicked.Add(this, &MasterPassPurchaseSuccessPopup::TryClose);
}

void MasterPassPurchaseSuccessPopup::EnsureActivatedText() {
    // Built on the first show and kept for later ones. Without the text nothing is built, and the
    // next show tries again.
    if (activatedLocalized_ || !txtActivated) return;
    // The callback holds this reference instead of the popup and checks it on each call, so a text
    // that is gone is skipped.
    platform::Ref<platform::Text> target = txtActivated;
    activatedLocalized_ = std::make_unique<platform::LocalizedText>([target](const std::string& value) {
        if (auto* text = target.Get()) text->SetText(value);
    });
    activatedLocalized_->AddParams();
    activatedLocalized_->SetTerm(ActivatedTerm);
}

void MasterPassPurchaseSuccessPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // Puts away the frame item of an earlier showing; Init decides anew whether one is wanted.
    if (auto* frame = itemGoldenFrame.Get()) frame->gameObject().SetActive(false);
    FrameBase::OnShow(std::move(onCompleted), instant);
    EnsureActivatedText();
    // Done on every show, not just the first, because the stored payload may carry another event
    // id by then.
    MasterPassService::LocalizePassForPayloadEventId(activatedLocalized_.get(), MasterPassService::FindPayload());
}

void MasterPassPurchaseSuccessPopup::ShowTap(bool value) {
    if (auto* mask = btnMask.Get()) mask->gameObject().SetActive(value);
}

// Closing runs in stages: CloseSequence shrinks the bottom row, FinishClose pops the items out and
// hides the popup, and OnClose follows as the completion of Hide. closing_ stays set through all
// of them until the next Init.
void MasterPassPurchaseSuccessPopup::TryClose() {
    // A second close of the same showing would hide twice and open the card packs twice.
    if (closing_) return;
    closing_ = true;
    ShowTap(false);
    StartCoroutine(CloseSequence());
}

// ---- Init ----

std::vector<Reward> MasterPassPurchaseSuccessPopup::BuildDisplayPlan(const std::vector<Reward>& rewards) {
    return PassPurchaseRewardPlan::BuildMasterPassDisplayPlan(rewards);
}

// Points into the caller's list, so the result is good only while that list lives unchanged. The
// first golden frame wins; null means there is none.
const Reward* MasterPassPurchaseSuccessPopup::FindGoldenFrame(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards)
        if (IsGoldenFrame(reward)) return &reward;
    return nullptr;
}

// Puts the golden frame among the rewards into the given item, or leaves the item hidden when
// there is none. The base Init uses it for itemGoldenFrame and the framed skins for itemFrame; for
// a skin without the item it does nothing.
void MasterPassPurchaseSuccessPopup::ShowGoldenFrameIn(PurchaseSuccessItem* item, const std::vector<Reward>& rewards) {
    if (!item) return;
    item->ResetVisual();
    item->gameObject().SetActive(false);
    const Reward* golden = FindGoldenFrame(rewards);
    if (!golden) return;
    item->SetVisual(golden->type, golden->amount, false);
    // Starts at zero scale, so the item can't be seen at full size before PlayItemsIn reaches it.
    item->VisualTarget().SetLocalScale({0, 0, 0});
    // Being in _shownItems is what gets an item popped in and out and its effect put back on
    // close.
    _shownItems.emplace_back(item);
}

// Prepares one showing: resets every slot, grows the row if needed, hides all slots, fills the
// ones the plan uses and starts PlaySequence. The same popup can take another reward list later.
void MasterPassPurchaseSuccessPopup::Init(const std::vector<Reward>& rewards) {
    // A sequence left from an earlier showing would go on animating the new items, and an
    // unfinished close would still hide the popup.
    StopAllCoroutines();
    closing_ = false;
    // Read from the rewards themselves, not from the display plan, which only decides what is
    // drawn. OnClose uses the answer after the list is gone.
    isRewardHasCardPack = std::any_of(rewards.begin(), rewards.end(), [](const Reward& r) {
        return r.amount > 0 && RewardUtils::IsRewardCardPack(r.type);
    });
    PlayBigRewardSound();
    if (auto* container = rewardContainer.Get()) container->SetActive(true);
    // Taps stay off until PlaySequence ends, so a close can't start while items are still popping
    // in.
    ShowTap(false);

    _shownItems.clear();
    if (auto* item = itemHeartBonus.Get()) item->ResetVisual();
    if (auto* item = itemCoin.Get()) item->ResetVisual();
    // Copies the new plan won't use are reset too, since they may hold a reward from an earlier
    // showing.
    for (auto& clone : _runtimeRewardItems)
        if (auto* item = clone.Get()) item->ResetVisual();

    const std::vector<Reward> plan = BuildDisplayPlan(rewards);

    // The row grows by copies of the coin slot, kept for later showings; it never shrinks.
    if (auto* model = itemCoin.Get()) {
        // The sizes are unsigned, so a plain subtraction would wrap for plans under two. A plan of
        // five needs three copies beside the two fixed slots; a later plan of three uses one of
        // them and the other two stay hidden.
        const size_t needed = plan.size() > 2 ? plan.size() - 2 : 0;
        platform::Transform* parent = model->transform().parent();
        while (_runtimeRewardItems.size() < needed) {
            const size_t made = _runtimeRewardItems.size();
            auto* clone = platform::Instantiate(model, parent);
            // A failed copy ends the growth; the fill below skips entries without a slot.
            if (!clone) break;
            // Numbering goes on after the two fixed slots: the first copy gets 3, the second 4.
            clone->gameObject().SetName(platform::Format(ClonedItemName, static_cast<int32_t>(made + 3)));
            // Copies line up right behind the coin slot. With the coin at index 1 the first goes
            // to 2 and the second to 3, and a golden frame item that followed the coin moves back.
            clone->transform().SetSiblingIndex(model->transform().GetSiblingIndex() + static_cast<int>(made) + 1);
            clone->ResetVisual();
            _runtimeRewardItems.emplace_back(clone);
        }
    }

    // All slots go dark first, so one the new plan doesn't reach can't show an old reward.
    if (auto* item = itemHeartBonus.Get()) item->gameObject().SetActive(false);
    if (auto* item = itemCoin.Get()) item->gameObject().SetActive(false);
    for (auto& clone : _runtimeRewardItems)
        if (auto* item = clone.Get()) item->gameObject().SetActive(false);

    // By position, whatever the reward types: the first entry goes to the heart slot even when
    // it is coins.
    for (size_t i = 0; i < plan.size(); ++i) {
        // Entry 0 takes the heart slot, entry 1 the coin slot and a later entry i the copy i - 2,
        // so a plan of four ends on copy 1. The subtraction can't wrap, because 0 and 1 are
        // handled before it.
        PurchaseSuccessItem* slot = nullptr;
        if (i == 0)
            slot = itemHeartBonus.Get();
        else if (i == 1)
            slot = itemCoin.Get();
        else if (i - 2 < _runtimeRewardItems.size())
            slot = _runtimeRewardItems[i - 2].Get();
        if (!slot) continue;
        slot->SetVisual(plan[i].type, plan[i].amount, true);
        _shownItems.emplace_back(slot);
    }

    // After the slots, so _shownItems holds them in plan order with the frame at the end.
    ShowGoldenFrameIn(itemGoldenFrame.Get(), rewards);
    StartCoroutine(PlaySequence());
}

// ---- sequences ----

void MasterPassPurchaseSuccessPopup::ScaleRowBottom(float to, float duration, platform::Ease ease) {
    auto* row = rowBottom.Get();
    if (!row) return;
    // A scale still running on the row would overwrite the new value, so it is stopped even when
    // the value is set at once.
    platform::DOKill(static_cast<platform::Transform*>(row));
    if (duration <= 0.f) {
        row->SetLocalScale({to, to, to});
        return;
    }
    platform::DOScale(row, to, duration).SetEase(ease);
}

platform::Routine MasterPassPurchaseSuccessPopup::PlayItemsIn(const std::vector<platform::Ref<PurchaseSuccessItem>>& items) {
    // A copy: a later Init may change the list while the items pop in.
    const std::vector<platform::Ref<PurchaseSuccessItem>> list = items;
    for (const auto& ref : list) {
        auto* item = ref.Get();
        if (!item) continue;
        // The pop is started but not awaited; only the stagger separates the items, so their
        // animations may overlap. An item that is gone is skipped without a wait.
        item->PlayShowAnim(itemInDuration, itemEaseShow, nullptr);
        co_await platform::WaitForSeconds{itemInStagger};
    }
}

platform::Routine MasterPassPurchaseSuccessPopup::PlayRowBottomIn() {
    ScaleRowBottom(1.f, itemInDuration, itemEaseShow);
    // Waits out the whole scale, so taps come on only when the row has its full size.
    co_await platform::WaitForSeconds{itemInDuration};
}

// The bottom row waits hidden while the rows settle into their layout.
platform::Routine MasterPassPurchaseSuccessPopup::SettleRows() {
    ScaleRowBottom(0.f, 0.f, itemEaseHide);
    co_await platform::WaitForSeconds{0.5f};
    co_await platform::WaitForNextFrame{};
    // Init switched items on and off, so the layout is rebuilt at once, the outer rows first and
    // then the item row. The items then pop in at their final places.
    platform::Canvas::ForceUpdateCanvases();
    if (auto* rect = rowsRoot.Get()) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    if (auto* rect = rowTop.Get()) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    co_await platform::WaitForSeconds{0.1f};
}

// The title comes first, then the rows settle, the items pop in one after another and the bottom
// row follows. The popup can be closed by a tap only after all that.
platform::Routine MasterPassPurchaseSuccessPopup::PlaySequence() {
    if (auto* title = titleSpine.Get()) {
        title->SetActive(true);
        if (auto* animation = title->GetComponent<TitleAnimation>()) animation->SetTextAndPlay(PurchaseSuccessTitle());
    }
    co_await SettleRows();
    // Screen order: the golden frame item takes its place in the row.
    std::stable_sort(_shownItems.begin(), _shownItems.end(), [](const auto& a, const auto& b) {
        // An item that is gone counts as index 0 and moves to the front, where PlayItemsIn skips
        // it. Equal indexes keep the order Init gave them.
        const int ia = a.Get() ? a->transform().GetSiblingIndex() : 0;
        const int ib = b.Get() ? b->transform().GetSiblingIndex() : 0;
        return ia < ib;
    });
    co_await PlayItemsIn(_shownItems);
    co_await PlayRowBottomIn();
    ShowTap(true);
}

platform::Routine MasterPassPurchaseSuccessPopup::PlayItemsOut() {
    // A copy, as in PlayItemsIn, so changes to _shownItems during the waits don't disturb the
    // walk.
    const std::vector<platform::Ref<PurchaseSuccessItem>> list = _shownItems;
    for (const auto& ref : list) {
        auto* item = ref.Get();
        if (!item) continue;
        item->PlayHideAnim(itemOutDuration, itemEaseHide, &transform(), nullptr);
        co_await platform::WaitForSeconds{itemOutStagger};
    }
}

// The reward items pop out, then the popup hides with the closing work as its completion.
platform::Routine MasterPassPurchaseSuccessPopup::FinishClose() {
    co_await PlayItemsOut();
    // The last item's hide animation was started but not awaited; this pause leaves it time before
    // the title and the popup go.
    co_await platform::WaitForSeconds{lastItemWaitDuration};
    if (auto* title = titleSpine.Get()) title->SetActive(false);
    Hide([this] { OnClose(); }, false, false);
}

platform::Routine MasterPassPurchaseSuccessPopup::CloseSequence() {
    ScaleRowBottom(0.f, itemInDuration, itemEaseHide);
    co_await platform::WaitForSeconds{itemOutDuration};
    co_await FinishClose();
}

// ---- close ----

void MasterPassPurchaseSuccessPopup::OnClose() {
    // PlayHideAnim was given the popup's transform for the pop effect. The effects are put back
    // while the items are still listed; after the clear below nothing would reach them.
    for (auto& ref : _shownItems)
        if (auto* item = ref.Get()) item->RestorePopFxParent();
    TempData::ShouldStartPlayLevelSequence = true;
    _shownItems.clear();
    // Coin displays refresh; listeners that react only to additions do nothing.
    GameConst::InvokeChangeCoin(ChangeCoinArgs(false, 0, 0));

    // Kept in a local because the flag is cleared for the next showing, while both ways of opening
    // the packs still need it.
    const bool hasCardPack = isRewardHasCardPack;
    isRewardHasCardPack = false;
    MasterPassPopup* board = nullptr;
    FrameManager* manager = FrameManager::Instance();
    // While the pass board plays its collect animation the packs have to wait; in every other case
    // they open right away.
    if (manager && manager->TryFindActiveFrameOfType(board) && board->IsPlayingCollectAnimation()) {
        // On the manager: this popup is inactive by now and its routines would not run.
        manager->StartCoroutine(OpenCardPacksAfterPassPopup(hasCardPack, cardConfig));
        return;
    }
    OpenPendingCardPacks(hasCardPack, cardConfig.Get());
}

platform::Routine MasterPassPurchaseSuccessPopup::OpenCardPacksAfterPassPopup(bool hasCardPack,
                                                                              platform::Ref<CardConfigSO> authored) {
    platform::WaitUntil boardDone{[] {
        MasterPassPopup* board = nullptr;
        FrameManager* manager = FrameManager::Instance();
        // A missing manager or a board that is no longer active also ends the wait, so it can't
        // hang on a board closed in mid-animation.
        return !manager || !manager->TryFindActiveFrameOfType(board) || !board->IsPlayingCollectAnimation();
    }};
    co_await boardDone;
    OpenPendingCardPacks(hasCardPack, authored.Get());
}

void MasterPassPurchaseSuccessPopup::OpenPendingCardPacks(bool hasCardPack, CardConfigSO* authored) {
    if (!hasCardPack) return;
    // The config set on the popup goes before the shared one; without either nothing is opened
    // here.
    CardConfigSO* config = authored ? authored : CardConfig::Config();
    if (!config) return;
    CardPackType waiting = CardPackType::None;
    // The pack type written to waiting isn't used; it only matters whether a pack is found.
    if (config->HasCardPackWaitOpen(waiting)) config->CheckClaimReward();
}

// ---- festive skin ----

void FestivePassPurchaseSuccessPopup::OnCreated() {
    MasterPassPurchaseSuccessPopup::OnCreated();
    if (auto* avatar = itemAvatar.Get()) avatar->gameObject().SetActive(false);
}

// The avatar is set up before the base Init, because that one starts PlaySequence. It has a list
// of its own, being a PurchaseCustomItem, which _shownItems can't hold.
void FestivePassPurchaseSuccessPopup::Init(const std::vector<Reward>& rewards) {
    PlayBigRewardSound();
    _customShownItems.clear();
    if (auto* avatar = itemAvatar.Get()) {
        avatar->Init(avatarSprite, TMPLocalizeUtils::GetLocalizedString(AvatarTerm));
        avatar->VisualTarget().SetLocalScale({0, 0, 0});
        _customShownItems.emplace_back(avatar);
    }
    MasterPassPurchaseSuccessPopup::Init(rewards);
}

platform::Routine FestivePassPurchaseSuccessPopup::PlaySequence() {
    // The festive title is art of its own: no text is set.
    if (auto* title = titleSpine.Get()) title->SetActive(true);
    // The avatar pops in after this and before the rewards. The rewards play in the order Init
    // listed them, without the sort of the base sequence.
    co_await SettleRows();
    const std::vector<platform::Ref<PurchaseCustomItem>> custom = _customShownItems;
    for (const auto& ref : custom) {
        auto* item = ref.Get();
        if (!item) continue;
        item->PlayShowAnim(itemInDuration, itemEaseShow, nullptr);
        co_await platform::WaitForSeconds{itemInStagger};
    }
    co_await PlayItemsIn(_shownItems);
    co_await PlayRowBottomIn();
    ShowTap(true);
}

// The avatar pops out first; FinishClose then takes out the rewards, the title and the popup
// itself, as in the base popup.
platform::Routine FestivePassPurchaseSuccessPopup::CloseSequence() {
    ScaleRowBottom(0.f, itemInDuration, itemEaseHide);
    co_await platform::WaitForSeconds{itemOutDuration};
    const std::vector<platform::Ref<PurchaseCustomItem>> custom = _customShownItems;
    for (const auto& ref : custom) {
        auto* item = ref.Get();
        if (!item) continue;
        item->PlayHideAnim(itemOutDuration, itemEaseHide, &transform(), nullptr);
        co_await platform::WaitForSeconds{itemOutStagger};
    }
    co_await FinishClose();
}

void FestivePassPurchaseSuccessPopup::OnClose() {
    // Putting the avatar's effect back also puts the avatar away.
    for (auto& ref : _customShownItems)
        if (auto* item = ref.Get()) item->RestorePopFxParent();
    _customShownItems.clear();
    MasterPassPurchaseSuccessPopup::OnClose();
}

// ---- Halloween and summer skins ----

void FramedPassPurchaseSuccessPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    if (auto* frame = itemFrame.Get()) frame->gameObject().SetActive(false);
    MasterPassPurchaseSuccessPopup::OnShow(std::move(onCompleted), instant);
}

// The golden frame has its place in itemFrame, so it must not take a slot as well, or it would
// show twice.
std::vector<Reward> FramedPassPurchaseSuccessPopup::BuildDisplayPlan(const std::vector<Reward>& rewards) {
    return PlanWithoutGoldenFrames(rewards);
}

void FramedPassPurchaseSuccessPopup::Init(const std::vector<Reward>& rewards) {
    if (auto* frame = itemFrame.Get()) frame->gameObject().SetActive(false);
    MasterPassPurchaseSuccessPopup::Init(rewards);
    // Has to follow the base Init, which empties _shownItems: added earlier, the frame would be
    // lost from the list and never pop in. PlaySequence has been started by now, but it reads the
    // list only after SettleRows.
    ShowGoldenFrameIn(itemFrame.Get(), rewards);
}

// ---- templates ----

namespace {

constexpr const char* AvatarItemTemplate = "MasterPassPurchaseSuccessPopup/AvatarItem";

// Registration and MakeCoinItem must use the same name.
constexpr const char* CoinItemTemplate = "MasterPassPurchaseSuccessPopup/ItemCoin";

// One reward item: a visual root that pops, its picture and its amount text. The picture is set
// here, before the item wakes, so the item remembers it as its own.
PurchaseSuccessItem* BuildItemInto(platform::GameObject& object, const char* sprite) {
    constexpr platform::Vector2 size{250, 250};
    if (auto* rect = UiTemplate::RectOf(object)) rect->SetSizeDelta(size);
    auto* visual = UiTemplate::Child(object, "Visual", {0, 0}, size);
    auto* icon = UiTemplate::Child(*visual, "Icon", {0, 25}, {180, 180})->AddComponent<platform::Image>();
    icon->SetSprite(sprite);
    icon->SetRaycastTarget(false);
    auto* text = UiTemplate::TextChild(*visual, "Quantity", {0, PurchaseSuccessItem::RewardItemTextY}, {250, 60}, "");
    auto* item = object.AddComponent<PurchaseSuccessItem>();
    item->visualRoot = UiTemplate::RectOf(*visual);
    item->imgIcon = icon;
    item->txtQuantity = text;
    item->cardPackFallbackSprite = "ic_card_pack_silver";
    return item;
}

PurchaseSuccessItem* MakeItem(platform::GameObject& row, const char* name, const char* sprite) {
    return BuildItemInto(*UiTemplate::Child(row, name, {0, 0}, {250, 250}), sprite);
}

// The coin slot comes from a template of its own, so that the row can grow by copies of it.
void BuildCoinItem(platform::GameObject& root) { BuildItemInto(root, "ic_coin"); }

// Null when the copy can't be made. The popup then has no coin slot, and Init neither shows plan
// entry 1 nor adds copies to the row.
PurchaseSuccessItem* MakeCoinItem(platform::GameObject& row) {
    auto* object = platform::Instantiate(CoinItemTemplate, &row.transform());
    if (!object) return nullptr;
    object->SetName("ItemCoin");
    return object->GetComponent<PurchaseSuccessItem>();
}

platform::GameObject* MakeRow(platform::GameObject& parent, const char* name, platform::Vector2 size) {
    auto* row = UiTemplate::Child(parent, name, {0, 0}, size);
    auto* layout = row->AddComponent<platform::HorizontalLayoutGroup>();
    layout->SetSpacing(40);
    layout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    // The group places the items but leaves their sizes alone. Three items of 250 with two gaps of
    // 40 take 830 of the row's 1000 and sit in the middle.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    return row;
}

// Picture and label stay empty here; the festive Init supplies both.
void BuildAvatarItem(platform::GameObject& root) {
    if (auto* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({250, 250});
    auto* visual = UiTemplate::Child(root, "Visual", {0, 0}, {250, 250});
    auto* icon = UiTemplate::Child(*visual, "Icon", {0, 0}, {230, 230})->AddComponent<platform::Image>();
    icon->SetRaycastTarget(false);
    auto* text = UiTemplate::TextChild(*visual, "Text", {0, PurchaseCustomItem::RewardItemTextY}, {300, 60}, "");
    auto* item = root.AddComponent<PurchaseCustomItem>();
    item->visualRoot = UiTemplate::RectOf(*visual);
    item->imgIcon = icon;
    item->tmp = text;
}

// Every skin has the same parts; the skins differ by what they add and by their art.
template <class Popup>
Popup* BuildCommon(platform::GameObject& root, const char* titleText, bool goldenFrameItem) {
    auto* bg = root.AddComponent<platform::Image>();
    bg->SetColor(UiPalette::Dim);
    auto* popup = root.AddComponent<Popup>();

    auto* mask = UiTemplate::ButtonChild(root, "BtnMask");
    // The mask is invisible and only catches taps; the dimming comes from the root's own image.
    if (auto* maskImage = mask->gameObject().GetComponent<platform::Image>()) maskImage->SetColor({0, 0, 0, 0});
    popup->btnMask = mask->gameObject().AddComponent<KitButton>();

    auto* title = UiTemplate::Child(root, "Title", {0, 640}, {900, 160});
    // Without a title text there is no TitleAnimation, and the title object is shown just as it
    // is.
    if (titleText) {
        auto* animation = title->AddComponent<TitleAnimation>();
        animation->texts.push_back(UiTemplate::TextChild(*title, "Text"));
    }
    popup->titleSpine = title;

    auto* container = UiTemplate::Child(root, "RewardContainer", {0, 0}, {1000, 1000});
    popup->rewardContainer = container;
    auto* rowsRoot = UiTemplate::Child(*container, "RowsRoot", {0, 0}, {1000, 700});
    auto* rowsLayout = rowsRoot->AddComponent<platform::VerticalLayoutGroup>();
    rowsLayout->SetSpacing(40);
    rowsLayout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    rowsLayout->SetChildControlWidth(false);
    rowsLayout->SetChildControlHeight(false);
    rowsLayout->SetChildForceExpandWidth(false);
    rowsLayout->SetChildForceExpandHeight(false);
    popup->rowsRoot = UiTemplate::RectOf(*rowsRoot);
    auto* rowTop = MakeRow(*rowsRoot, "RowTop", {1000, 260});
    popup->rowTop = UiTemplate::RectOf(*rowTop);
    // The order of creation is the order in the row: heart, coin, then the golden frame, with room
    // for copies behind the coin.
    popup->itemHeartBonus = MakeItem(*rowTop, "ItemHeartBonus", "ic_heart_bonus");
    popup->itemCoin = MakeCoinItem(*rowTop);
    if (goldenFrameItem) popup->itemGoldenFrame = MakeItem(*rowTop, "ItemGoldenFrame", "ic_frame_golden");
    auto* rowBottom = UiTemplate::Child(*rowsRoot, "RowBottom", {0, 0}, {1000, 120});
    popup->rowBottom = UiTemplate::RectOf(*rowBottom);
    popup->txtActivated = UiTemplate::TextChild(*rowBottom, "TxtActivated", {0, 0}, {900, 100}, "");

    // The tap anywhere that closes the popup: above the rows, so a tap on an item reaches it too.
    mask->gameObject().transform().SetAsLastSibling();
    // Laid out at the end, because the entries find their objects by path below the root and these
    // must exist by then.
    UiLayout::Apply(root, {
                              UiLayout::Fill(""),
                              UiLayout::Fill("BtnMask"),
                              UiLayout::Fill("RewardContainer/RowsRoot/RowBottom/TxtActivated", {0, 0},
                                             UiLayout::Label(56, UiPalette::Light)),
                          });
    // A skin without a title text (the festive one) has no title label to place.
    if (titleText) UiLayout::Apply(root, {UiLayout::Fill("Title/Text", {0, 0}, UiLayout::Label(96, UiPalette::Light))});
    return popup;
}

void BuildMasterPass(platform::GameObject& root) { BuildCommon<MasterPassPurchaseSuccessPopup>(root, "title", true); }

// The common popup without a title text, plus the avatar at the front of the item row. If the
// avatar can't be made, itemAvatar stays empty and the festive sequences play only the rewards.
void BuildFestive(platform::GameObject& root) {
    auto* popup = BuildCommon<FestivePassPurchaseSuccessPopup>(root, nullptr, true);
    popup->avatarSprite = "avatar_festive_pass";
    if (auto* rowTop = popup->rowTop.Get()) {
        if (auto* avatar = platform::Instantiate(AvatarItemTemplate, rowTop)) {
            avatar->SetName("ItemAvatar");
            avatar->transform().SetAsFirstSibling();
            popup->itemAvatar = avatar->GetComponent<PurchaseCustomItem>();
        }
    }
}

// Leaves itemGoldenFrame out, so the base Init finds no item for the frame, and adds itemFrame,
// which FramedPassPurchaseSuccessPopup fills. Being added last, it stands at the end of the row.
template <class Popup>
void BuildFramedSkin(platform::GameObject& root) {
    auto* popup = BuildCommon<Popup>(root, "title", false);
    if (auto* rowTop = popup->rowTop.Get()) popup->itemFrame = MakeItem(rowTop->gameObject(), "ItemFrame", "ic_frame_golden");
}

}  // namespace

// May be called again: a name that is already registered keeps its template. The coin and avatar
// templates must be registered before a popup is built, since the builders copy them by name.
void MasterPassPurchaseSuccessPopup::RegisterTemplates() {
    const auto rect = platform::Templates::TransformOf<platform::RectTransform>();
    if (!platform::Templates::Has(CoinItemTemplate)) platform::Templates::Register(CoinItemTemplate, &BuildCoinItem, rect);
    if (!platform::Templates::Has(AvatarItemTemplate)) platform::Templates::Register(AvatarItemTemplate, &BuildAvatarItem, rect);
    if (!platform::Templates::Has(MasterPassPurchaseSuccessPopup::TemplateName))
        platform::Templates::Register(MasterPassPurchaseSuccessPopup::TemplateName, &BuildMasterPass, rect);
    if (!platform::Templates::Has(FestivePassPurchaseSuccessPopup::TemplateName))
        platform::Templates::Register(FestivePassPurchaseSuccessPopup::TemplateName, &BuildFestive, rect);
    if (!platform::Templates::Has(HalloweenPassPurchaseSuccessPopup::TemplateName))
        platform::Templates::Register(HalloweenPassPurchaseSuccessPopup::TemplateName,
                                      &BuildFramedSkin<HalloweenPassPurchaseSuccessPopup>, rect);
    if (!platform::Templates::Has(SummerPassPurchaseSuccessPopup::TemplateName))
        platform::Templates::Register(SummerPassPurchaseSuccessPopup::TemplateName,
                                      &BuildFramedSkin<SummerPassPurchaseSuccessPopup>, rect);
}
