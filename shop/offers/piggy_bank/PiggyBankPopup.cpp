/*
 * Shows the piggy bank popup: its template, the stage rows, the offer buttons and the timed
 * sequence that plays on each show. OnShow draws the rows at the wins last shown, opens their
 * locks if a purchase has just been made, and scrolls to the row that matters. When the scroll
 * ends, RefreshUI lets the rows fill their bars and stores the new count as shown. An input mask
 * covers the popup from the start of that sequence until ReleaseInput lifts it. The session
 * payload and TempData::PurchasedPiggyBank carry the state between shows.
 */
#include "shop/offers/piggy_bank/PiggyBankPopup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analytics/Metricove.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "framework/events/IapLogicId.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/ProductButton.h"
#include "platform/time/DateTime.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/EventIds.h"
#include "shop/IAPRewardCatalogService.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankItem.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationType.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;

void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
void SetShown(KitButton* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

// The variant of the segment set: the array's element for 0..2 where the template has one, else
// the plain object.
template <class T>
T* Variant(const std::vector<platform::Ref<T>>& list, int32_t set, T* plain) {
    // An index of -1 or an empty slot falls back to the plain object. The template below fills
    // none of the segment lists, so popups built from it use the plain objects.
    if (set >= 0 && set < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(set)])
        return list[static_cast<size_t>(set)].Get();
    return plain;
}

// Gives an empty id when there is no catalogue or no entry for the logic id.
std::string ProductIdOf(IapLogicId logic) {
    IAPRewardCatalogService* catalog = IAPRewardCatalogService::Instance();
    IAPRewardCatalogService::Entry entry;
    return catalog && catalog->TryGetByLogicId(logic, entry) ? entry.productId : std::string();
}

// The stage's reward cell is a template of its own: a claim flies a copy of it, and only an object
// built from a template can be copied.
constexpr const char* RewardCellTemplate = "PiggyBankItem/Reward";

void RegisterRewardCell() {
    Ui::RegisterOnce(RewardCellTemplate, [](GameObject& root) {
        Ui::RectOf(root)->SetSizeDelta({140, 140});
        root.AddComponent<ResourcesItem>();
    });
}

// No animator is assigned here, so the row's animation calls are skipped for rows of this
// template.
void BuildItem(GameObject& root) {
    auto* item = root.AddComponent<PiggyBankItem>();
    Ui::RectOf(root)->SetSizeDelta({900, 164});
    item->bg = Ui::Child(root, "Bg", {0, 0}, {900, 164})->AddComponent<platform::Image>();
    // Needs the cell template to be registered already; without it the row is built with no reward
    // cell.
    if (GameObject* cell = platform::Templates::Build(RewardCellTemplate, &root.transform())) {
        Ui::RectOf(*cell)->SetAnchoredPosition({-320, 0});
        item->resourcesItem = cell->GetComponent<ResourcesItem>();
    }
    item->completeLevelTexts.emplace_back(Ui::TextChild(root, "TxtLevels", {0, 40}, {400, 50}, ""));
    item->progressFill = Ui::Child(root, "ProgressFill", {0, -20}, {400, 30})->AddComponent<platform::Image>();
    // The fill amount set by the row shows only on an image of the filled type.
    item->progressFill->SetType(platform::Image::Type::Filled);
    item->progressText = Ui::TextChild(root, "TxtProgress", {0, -20}, {400, 30}, "");
    // The three state objects share one place because the row shows just one of them at a time.
    item->unclaimObj = Ui::Child(root, "Unclaim", {320, 0}, {160, 100});
    item->canClaimObj = Ui::Child(root, "CanClaim", {320, 0}, {160, 100});
    item->claimedObj = Ui::Child(root, "Claimed", {320, 0}, {160, 100});
    item->fxCollectObj = Ui::Child(root, "FxCollect", {320, 0}, {160, 100});
    item->btnClaim = Ui::KitButtonChild(root, "BtnClaim", {320, 0}, {160, 100}, "Claim");
    item->lockedObj = Ui::Child(root, "Locked", {0, 0}, {900, 164});
}

}  // namespace

// ---------------------------------------------------------------- pure rules

PiggyBankPopup::ScrollAim PiggyBankPopup::AutoScrollAim(int32_t reached, int32_t smallestUnclaimedRow) {
    using K = ScrollAim::Kind;
    // The exact counts come first, because the test for 2 or more would take them too. At 10 the
    // aim is the first unclaimed row and at 9 the end of the list. A count of 5 gives row 4,
    // counted from zero, which is the fifth row; 0 and 1 stay at the top.
    if (reached == 10) return {K::Row, smallestUnclaimedRow};
    if (reached == 9) return {K::Bottom, 0};
    if (reached >= 2) return {K::Row, reached - 1};
    return {K::Top, 0};
}

float PiggyBankPopup::ScrollByItemIndex(int32_t index, float itemSize, float spacing, float paddingTop,
                                        float viewportHeight, float contentHeight) {
    const float range = contentHeight - viewportHeight;
    // A list that fits its viewport has nowhere to scroll; the formula would divide by zero.
    if (!(range > 0.f)) return 1.f;
    // Puts the row's centre in the middle of the viewport, where 1 is the top of the list and 0
    // its end. Ten rows of 164 with spacing 12 and padding 10 at both ends make 1768 of content; a
    // viewport of 980 leaves 788 to scroll. Row 4 gives 306 / 788, so about 0.61. Row 2 comes out
    // negative and stays at 1; row 9 exceeds 1 and ends at 0.
    const float x = (itemSize / 2.f + (itemSize + spacing) * static_cast<float>(index) + paddingTop -
                     viewportHeight / 2.f) / range;
    return x < 0.f ? 1.f : 1.f - std::min(x, 1.f);
}

// Row 0 waits one step, row 1 two steps, and so on; rows past the staggered ones get no delay.
float PiggyBankPopup::UnlockDelay(int32_t row) {
    return row >= 0 && row < StaggeredRows ? UnlockStep * static_cast<float>(row + 1) : 0.f;
}

// The last staggered row opens after one step per staggered row, so the scroll starts one second
// after that. Rows beyond StaggeredRows add nothing.
float PiggyBankPopup::AutoScrollAfterUnlock(int32_t rows) {
    return 1.f + UnlockStep * static_cast<float>(std::clamp(rows, 0, StaggeredRows));
}

// ---------------------------------------------------------------- template

void PiggyBankPopup::RegisterTemplate() {
    // Registered ahead of the row template, which builds the reward cell as part of each row.
    RegisterRewardCell();
    UiTemplate::RegisterOnce("PiggyBankItem", &BuildItem);
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) {
        auto* popup = root.AddComponent<PiggyBankPopup>();
        GameObject* panel = Ui::Child(root, "Panel", {0, 0}, {960, 1500});
        Ui::TextChild(*panel, "TxtTitle", {0, 680}, {700, 100}, "Piggy Bank");
        popup->btnClose = Ui::KitButtonChild(*panel, "BtnClose", {420, 680}, {90, 90}, "X");
        popup->totalCoinsTxt = Ui::TextChild(*panel, "TxtTotalCoins", {0, 560}, {500, 80}, "");
        GameObject* view = Ui::Child(*panel, "ScrollView", {0, 0}, {920, 980});
        auto* scroll = view->AddComponent<platform::ScrollRect>();
        scroll->SetHorizontal(false);
        popup->scrollRect = scroll;
        popup->scrollViewRect = Ui::RectOf(*view);
        GameObject* content = Ui::Child(*view, "Content", {0, 0}, {920, 0});
        auto* rect = Ui::RectOf(*content);
        // Anchored and pivoted at the top edge, the content grows downwards as rows are added; the
        // size fitter below gives it its height, which starts at 0.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 1});
        auto* layout = content->AddComponent<platform::VerticalLayoutGroup>();
        layout->SetSpacing(12.f);
        layout->SetPadding(platform::RectOffset(0, 0, 10, 10));
        // The layout leaves heights alone, so each row keeps the one set by its own template.
        layout->SetChildControlHeight(false);
        layout->SetChildForceExpandHeight(false);
        content->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
            platform::ContentSizeFitter::FitMode::PreferredSize);
        popup->verticalLayoutGroup = layout;
        popup->contentRect = rect;
        scroll->SetContent(rect);
        popup->purchaseObj = Ui::Child(*panel, "Purchased", {0, -560}, {900, 120});
        popup->unpurchaseObj = Ui::Child(*panel, "Unpurchased", {0, -560}, {900, 120});
        popup->saleOff_1 = &Ui::TextChild(*panel, "SaleOff1", {-300, -640}, {160, 60}, "5x")->gameObject();
        popup->saleOff_2 = &Ui::TextChild(*panel, "SaleOff2", {-300, -640}, {160, 60}, "2.5x")->gameObject();
        const auto storeButton = [popup, panel](const std::string& name, IapLogicId logic) {
            platform::Button* button = Ui::ButtonChild(*panel, name, {0, -640}, {420, 120});
            auto* product = button->gameObject().AddComponent<platform::ProductButton>();
            // Looked up while the template is being built, so the catalogue has to be available by
            // then; otherwise the button keeps an empty product id.
            product->productId = ProductIdOf(logic);
            product->onPurchaseComplete.Add(
                platform::Delegate<const platform::StoreProduct&>(popup, &PiggyBankPopup::OnPurchaseComplete));
            return &button->gameObject();
        };
        popup->buttonPurchase_1 = storeButton("BtnPurchase1", IapLogicId::PiggyBank1);
        popup->buttonPurchase_2 = storeButton("BtnPurchase2", IapLogicId::PiggyBank2);
        popup->buttonEndPurchase_1 = Ui::KitButtonChild(*panel, "BtnEnd1", {0, -640}, {420, 120}, "Ended");
        popup->buttonEndPurchase_2 = Ui::KitButtonChild(*panel, "BtnEnd2", {0, -640}, {420, 120}, "Ended");
        // Created after the panel and covering the whole frame; it stays hidden until
        // StartAnimUnlock turns it on.
        popup->blockInputMask = Ui::Child(root, "BlockInput", {0, 0}, {1080, 1920});
        popup->blockInputMask->SetActive(false);
    });
}

// ---------------------------------------------------------------- lifecycle

void PiggyBankPopup::Awake() {
    hookClose_.Bind(btnClose.Get(), this, &PiggyBankPopup::OnClose);
    // Both the plain and the segment end buttons get a hook, since which of them is shown is
    // decided later by CheckEndSession.
    for (KitButton* button : {buttonEndPurchase_1.Get(), buttonEndPurchase_2.Get()})
        if (button) endHooks_.emplace_back().Bind(button, this, &PiggyBankPopup::OnClickEnd);
    for (const auto* list : {&segmentButtonEndPurchase_1, &segmentButtonEndPurchase_2})
        for (const auto& button : *list)
            if (button) endHooks_.emplace_back().Bind(button.Get(), this, &PiggyBankPopup::OnClickEnd);
    BuildRows();
    timeUpdateProgressList.clear();
}

void PiggyBankPopup::OnDestroy() {
    hookClose_.Unbind();
    endHooks_.clear();
    // Stops the scroll for good, so its completion does not refresh rows that are going away.
    scrollTween_.Kill();
}

void PiggyBankPopup::BuildRows() {
    // Built once per popup. The flag is set before the config is read, so a missing config leaves
    // the popup without rows rather than being tried again. The rows belong to the stage list in
    // force at this moment.
    if (rowsBuilt_) return;
    rowsBuilt_ = true;
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    if (!config) return;
    platform::Transform* parent = contentRect ? static_cast<platform::Transform*>(contentRect.Get()) : &transform();
    for (const PiggyBankStage& stage : config->GetStages()) {
        GameObject* made = platform::Templates::Build(itemTemplateName, parent);
        PiggyBankItem* row = made ? made->GetComponent<PiggyBankItem>() : nullptr;
        // All rows use the same template, so the first failure ends the loop instead of logging
        // one error per stage.
        if (!row) {
            platform::Debug::LogError("[PiggyBankPopup] no row template \"" + itemTemplateName + "\": rows left out");
            return;
        }
        row->Init(this, stage, timeUpdateProgress);
        piggyBankItems.emplace_back(row);
    }
    if (contentRect) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(contentRect.Get());
}

void PiggyBankPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Rows made while the popup was still hidden take no room until it is active: lay them out
    // again before any scroll position is computed.
    if (contentRect) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(contentRect.Get());
    isClicked = false;
    isCheckIapShow = false;
    PiggyBankService::SetLastShowDate(platform::DateTime::Now());
    PiggyBankService::UpdateNumberOfFinisedStagesShowLastTime();
    // Cleared first, because ShowSaleOff sets only the buttons of the current segment set and
    // would leave those of another set as they were.
    HideAllButtons();
    ShowSaleOff();
    StartAnimUnlock();
    // Comes after ShowSaleOff, since it replaces the purchase buttons shown there with the ended
    // one.
    CheckEndSession();
}

void PiggyBankPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    // Killed, not completed: a popup hidden in mid-scroll leaves preLevelWinCount as it was, and
    // the bars fill on the next show.
    scrollTween_.Kill();
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// ---------------------------------------------------------------- sale and end state

int32_t PiggyBankPopup::SegmentIndex() const {
    const int32_t set = PiggyBankService::GetCurrentSegmentPackId();
    return set >= 0 && set <= 2 ? set : -1;
}

void PiggyBankPopup::HideAllButtons() {
    for (GameObject* object : {buttonPurchase_1.Get(), buttonPurchase_2.Get()}) SetShown(object, false);
    for (KitButton* button : {buttonEndPurchase_1.Get(), buttonEndPurchase_2.Get()}) SetShown(button, false);
    for (const auto* list : {&segmentButton_Purchase_1, &segmentButton_Purchase_2})
        for (const auto& object : *list) SetShown(object.Get(), false);
    for (const auto* list : {&segmentButtonEndPurchase_1, &segmentButtonEndPurchase_2})
        for (const auto& button : *list) SetShown(button.Get(), false);
}

void PiggyBankPopup::ShowSaleOff() {
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return;
    if (platform::Text* total = totalCoinsTxt.Get())
        if (const PiggyBankConfig* config = PiggyBankConfig::Instance())
            total->SetText(std::to_string(config->GetTotalCoinReward()));
    const bool boughtEver = PiggyBankService::IsPiggyBankPurchased();
    const bool notBought = payload->iAPBoughtCount < 1;
    SetShown(saleOff_1.Get(), false);
    SetShown(saleOff_2.Get(), false);
    for (const auto* list : {&segmentSaleOffTxt_1, &segmentSaleOffTxt_2})
        for (const auto& object : *list) SetShown(object.Get(), false);
    const int32_t set = SegmentIndex();
    // With nothing bought in this session, a player who has never bought gets offer 1 and one who
    // has gets offer 2. After a purchase in this session both are false, which hides both buttons,
    // and the purchased panel takes over.
    const bool first = notBought && !boughtEver;
    const bool repeat = notBought && boughtEver;
    SetShown(Variant(segmentSaleOffTxt_1, set, saleOff_1.Get()), first);
    SetShown(Variant(segmentButton_Purchase_1, set, buttonPurchase_1.Get()), first);
    SetShown(Variant(segmentSaleOffTxt_2, set, saleOff_2.Get()), repeat);
    SetShown(Variant(segmentButton_Purchase_2, set, buttonPurchase_2.Get()), repeat);
    SetShown(purchaseObj.Get(), !notBought);
    SetShown(unpurchaseObj.Get(), notBought);
    // Reported once per show: OnShow resets the flag, while this method runs again after an unlock
    // or a purchase.
    if (notBought && !isCheckIapShow) {
        isCheckIapShow = true;
        Metricove::PushEventIAPShow(IAPShowType::pack, boughtEver ? "piggy_bank_2" : "piggy_bank_1");
    }
}

// Without a joined snapshot, before the cycle's end, or while the service still allows a
// last-chance purchase, the buttons stay as ShowSaleOff left them.
void PiggyBankPopup::CheckEndSession() {
    UserEventCycleSnapshot snapshot;
    if (!HomeLiveOps::Current().TryGetJoinedSnapshot(EventIds::PiggyBank, snapshot) || !snapshot.isFinishedByTime)
        return;
    if (PiggyBankService::CanPurchaseInLastChanceWindow()) return;
    HideAllButtons();
    const int32_t set = SegmentIndex();
    if (!PiggyBankService::IsPiggyBankPurchased())
        SetShown(Variant(segmentButtonEndPurchase_1, set, buttonEndPurchase_1.Get()), true);
    else
        SetShown(Variant(segmentButtonEndPurchase_2, set, buttonEndPurchase_2.Get()), true);
}

void PiggyBankPopup::OnClickEnd() {
    KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(EndTooltipTerm), TooltipSeconds);
}

// ---------------------------------------------------------------- unlock and scroll

void PiggyBankPopup::StartAnimUnlock() {
    SetShown(blockInputMask.Get(), true);
    // Has to run while the purchase flag is still set, because the rows use it to keep their locks
    // on for the animation below.
    for (const auto& row : piggyBankItems)
        if (PiggyBankItem* item = row.Get()) item->ForceUpdateProgressAnim();
    if (!TempData::PurchasedPiggyBank) {
        AutoScroll();
        return;
    }
    scrollTween_.Kill();
    if (platform::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.f);
    // Cleared once the rows are drawn, so that later refreshes may hide the locks and the next
    // show goes straight to the scroll.
    TempData::PurchasedPiggyBank = false;
    platform::Ref<PiggyBankPopup> self(this);
    CoroutineUtils::WaitInvoke(this, UnlockStartDelay, [self] {
        // Looked up again in each delayed step, as the popup may be gone by then.
        PiggyBankPopup* popup = self.Get();
        if (!popup) return;
        const int32_t rows = static_cast<int32_t>(popup->piggyBankItems.size());
        for (int32_t i = 0; i < rows; ++i) {
            if (i < StaggeredRows)
                CoroutineUtils::WaitInvoke(popup, UnlockDelay(i), [self, i] {
                    if (PiggyBankPopup* p = self.Get()) p->UnlockRow(i, true);
                });
            else
                popup->UnlockRow(i, false);
        }
        popup->ShowSaleOff();
        CoroutineUtils::WaitInvoke(popup, AutoScrollAfterUnlock(rows), [self] {
            PiggyBankPopup* p = self.Get();
            if (!p) return;
            // The scroll ends in RefreshUI, so the bars start to fill only after the locks have
            // been opened.
            p->AutoScroll();
            if (auto next = ChristmasIapService::ShowChrismasIapWishlistPopup()) next();
        });
    });
}

void PiggyBankPopup::UnlockRow(int32_t row, bool withFeedback) {
    if (row < 0 || row >= static_cast<int32_t>(piggyBankItems.size())) return;
    PiggyBankItem* item = piggyBankItems[static_cast<size_t>(row)].Get();
    if (!item) return;
    item->Unlock();
    if (!withFeedback) return;
    SettingManager::Vibrate(Brontil::Vibration::VibrationType::ImpactHeavy);
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(EnumAudio::endless_presents_unlock_stage);
}

// An id that no row carries gives row 0, which also covers the id 0 returned without a payload.
int32_t PiggyBankPopup::RowOfStage(int32_t stageId) const {
    for (size_t i = 0; i < piggyBankItems.size(); ++i)
        if (const PiggyBankItem* item = piggyBankItems[i].Get(); item && item->stage().stage == stageId)
            return static_cast<int32_t>(i);
    return 0;
}

// A missing part counts as 0. Without the content rect there is nothing to scroll, and the result
// is the top. The rect heights are right only after the layout rebuild in OnShow.
float PiggyBankPopup::GetScrollByItemIndex(int32_t index) const {
    const platform::VerticalLayoutGroup* layout = verticalLayoutGroup.Get();
    const float spacing = layout ? layout->spacing() : 0.f;
    const float top = layout ? static_cast<float>(layout->padding().top) : 0.f;
    const float viewport = scrollViewRect ? scrollViewRect->rect().height : 0.f;
    const float content = contentRect ? contentRect->rect().height : 0.f;
    return ScrollByItemIndex(index, itemSize, spacing, top, viewport, content);
}

void PiggyBankPopup::AutoScroll() {
    platform::ScrollRect* scroll = scrollRect.Get();
    // Starting from the top makes 1 - target the distance to travel, which the duration below
    // depends on.
    if (scroll) scroll->SetVerticalNormalizedPosition(1.f);
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    // Counts against the wins last shown, so the aim fits what the bars display before they fill.
    const int32_t reached = config ? config->GetAllStageFinishCount(true) : 0;
    const int32_t smallest = config ? RowOfStage(config->GetSmallestStageIdNotClaim()) : 0;
    const ScrollAim aim = AutoScrollAim(reached, smallest);
    float target = 1.f;
    if (aim.kind == ScrollAim::Kind::Bottom) target = 0.f;
    if (aim.kind == ScrollAim::Kind::Row) target = GetScrollByItemIndex(aim.row);
    // Nothing to scroll, so the mask is lifted without waiting.
    if (target >= 1.f) ReleaseInput(0.f);
    scrollTween_.Kill();
    platform::Ref<PiggyBankPopup> self(this);
    // Refreshing comes first because it fills the list of times; the mask is then lifted after the
    // longest one, or at once when no bar moves.
    const auto done = [self] {
        PiggyBankPopup* popup = self.Get();
        if (!popup) return;
        popup->RefreshUI();
        const auto& fills = popup->timeUpdateProgressList;
        popup->ReleaseInput(fills.empty() ? 0.f : *std::max_element(fills.begin(), fills.end()));
    };
    if (!scroll) {
        // Without a scroll view the closing step still has to run, or the rows would never refresh
        // and the mask would stay on.
        done();
        return;
    }
    // Time grows with distance, which keeps the speed even: a target of 0 takes the full
    // autoScrollTime, 0.75 a quarter of it.
    scrollTween_ = platform::DOVerticalNormalizedPos(scroll, target, (1.f - target) * autoScrollTime).OnComplete(done);
}

void PiggyBankPopup::RefreshUI() {
    // Emptied before the loop, since each row that starts a fill adds its time to the list.
    timeUpdateProgressList.clear();
    for (const auto& row : piggyBankItems)
        if (PiggyBankItem* item = row.Get()) item->RefreshUI();
    const auto payload = PiggyBankService::FindPayload();
    if (!payload) return;
    // Only after all rows have been refreshed: they fill from the old value to the new one, and an
    // earlier write would leave them nothing to animate.
    payload->preLevelWinCount = payload->levelWinCount;
    PiggyBankService::SavePayLoad(payload);
}

void PiggyBankPopup::ReleaseInput(float delay) {
    // The delayed call holds the mask by reference and not the popup, and SetShown accepts a mask
    // that is gone.
    platform::Ref<GameObject> mask(blockInputMask.Get());
    if (delay <= 0.f) {
        SetShown(mask.Get(), false);
        return;
    }
    CoroutineUtils::WaitInvoke(this, delay, [mask] { SetShown(mask.Get(), false); });
}

float PiggyBankPopup::GetAnimNormalizedTime(const std::string& stateName) const {
    for (const auto& row : piggyBankItems) {
        const PiggyBankItem* item = row.Get();
        const platform::Animator* animator = item ? item->piggybankAnim.Get() : nullptr;
        if (!animator) continue;
        const platform::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        // A looping state's time keeps counting up, so only its fraction is returned: 3.25 gives
        // 0.25. The first row found in the state sets the phase for the others.
        if (info.IsName(stateName)) return info.normalizedTime - std::floor(info.normalizedTime);
    }
    return 0.f;
}

void PiggyBankPopup::OnPurchaseComplete(const platform::StoreProduct&) {
    // Only while shown: a cached, hidden popup does not take other screens' purchases.
    if (!gameObject().activeSelf()) return;
    // Changes only the offer area; the locks on the rows are opened by StartAnimUnlock on a show.
    ShowSaleOff();
}

void PiggyBankPopup::OnClose() {
    // A second tap while the popup is closing is ignored; OnShow clears the flag.
    if (isClicked) return;
    isClicked = true;
    // The home entry listens to this event and checks its button and dot again, so a claim made
    // here shows there.
    GameConst::InvokeChangePiggyBank({});
    Hide();
}
