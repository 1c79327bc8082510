// The season pass board's shell: rows, show, refresh, claims, scrolling, the bank, the buttons.
// The count-ins and the tutorial are in MasterPassPopupCountIn.cpp, the templates in
// MasterPassPopupTemplates.cpp.
#include "events/streaks/season_pass/ui/MasterPassPopup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/profile/ProfileConfig.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/tween/Tween.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

// After a purchase the rows play their unlock animation first; stage 0's premium reward shows
// claimed (and the finish step runs) once it has played.
constexpr float kPurchasedUnlockSeconds = 0.667f;
// Bottom padding of the row list, chosen in OnEnable. A loaded ad banner gets 200 units more, so
// the end of the list can scroll clear of it.
constexpr int32_t kBannerBottomPadding = 500;
constexpr int32_t kNoBannerBottomPadding = 300;

// The result can be null, so callers test it. The payload can be null too: the close and info
// handlers pass on what FindPayload returned without a check.
FeatureData* PassFeature(const MasterPassPayload* payload) {
    return Metricove::Data().GetFeatureData(MasterPassService::GetMetricoveFeatureType(payload));
}

// Takes null, so a skin may leave out any part that is switched through here.
void SetActive(platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
// Switches the component's whole game object, not just the component, and ignores an empty
// reference.
template <class T>
void SetActive(const platform::Ref<T>& ref, bool active) {
    if (T* component = ref.Get()) component->gameObject().SetActive(active);
}

// Looks the bar up afresh on each call, so no pointer to it is kept; without a bar nothing
// happens.
void RefreshCoinBar() {
    if (auto* bar = platform::FindObjectOfType<ResourcesBar>()) bar->RefreshData();
}

// Can be null; each method that uses it checks first and leaves or falls back.
MasterPassConfigManagement* Config() { return MasterPassConfigManagement::Instance(); }

}  // namespace

// ---- lifecycle ----

void MasterPassPopup::Awake() {
    // Each hook bound here has its Unbind in OnDestroy, so a new button needs both. The info
    // button and the progress bar share one handler.
    hookClose_.Bind(btnClose.Get(), this, &MasterPassPopup::OnClickClose);
    hookInfo_.Bind(btnInfo.Get(), this, &MasterPassPopup::OnClickInfo);
    hookProgressBar_.Bind(btnProgressBar.Get(), this, &MasterPassPopup::OnClickInfo);
    hookActive_.Bind(btnActive.Get(), this, &MasterPassPopup::OnClickActive);
    hookTutorial01_.Bind(btnTutorial01.Get(), this, &MasterPassPopup::OnClickTutorial01);
    hookTutorial02_.Bind(btnTutorial02.Get(), this, &MasterPassPopup::OnClickTutorial02);
    hookBank_.Bind(btnBankContainer.Get(), this, &MasterPassPopup::OnClickBank);
    // Builds the rows if the pass record and the configuration are already there; otherwise
    // OnEnable tries again.
    InitTokenItem();
}

void MasterPassPopup::OnEnable() {
    if (platform::VerticalLayoutGroup* group = layout.Get()) {
        // Instance is asked for only once Exists has said yes; without a manager the padding is
        // the one for no banner.
        const MediationManager* ads = MediationManager::Exists() ? MediationManager::Instance() : nullptr;
        // Works on a copy and changes the bottom alone, so the other three sides keep the values
        // set on the layout.
        platform::RectOffset padding = group->padding();
        padding.bottom = ads && ads->IsAdsBannerLoaded ? kBannerBottomPadding : kNoBannerBottomPadding;
        group->SetPadding(padding);
    }
    // Runs on every enable: it catches up when Awake found no record, and gives existing rows
    // their order, rewards and tap actions again.
    InitTokenItem();
}

void MasterPassPopup::OnDisable() {
    // Makes the next OnShow count as a new opening in the analytics; a Refresh of a board that
    // stays visible does not count.
    showFromAction = true;
    StopScroll();
    // A count-in or tutorial cut off here never reaches its end (a hidden board drops its
    // delayed calls), so its blocker would outlive it and leave the reused board deaf to Close
    // and the claims. The next show sets the board to its true state.
    SetBlockInput(false);
    countInShownValue_ = 0;
    countInRequirement_ = 0;
}

void MasterPassPopup::OnDestroy() {
    // The tween works on the close button's transform, so it must not run on after the board is
    // gone.
    kit::Tween::Kill(closeTween_);
    hookClose_.Unbind();
    hookInfo_.Unbind();
    hookProgressBar_.Unbind();
    hookActive_.Unbind();
    hookBank_.Unbind();
    hookTutorial01_.Unbind();
    hookTutorial02_.Unbind();
}

// ---- skin operations ----

BigRewardType MasterPassPopup::RewardPopupType() const { return BigRewardType::MasterPass; }
std::string MasterPassPopup::RewardPlacement() const { return "master_pass"; }
// The base skin reports one placement for all stages and both sides; Halloween and Summer override
// this to put the stage number in.
std::string MasterPassPopup::ResourceEarnPlacement(int32_t, PassProgressType) const { return RewardPlacement(); }

CardConfig* MasterPassPopup::GetCardConfig() const { return cardConfig; }
// A model set on the board wins over the shared one. Both can be missing, so callers check for
// null.
CardConfigSO* MasterPassPopup::CardModel() const { return cardModel ? cardModel : CardConfig::Config(); }

// Works in two parts: the rows are created once, then every call puts them in order and hands them
// their rewards and tap actions. Calling it again is therefore fine and creates no second set of
// rows.
void MasterPassPopup::InitTokenItem() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    MasterPassConfigManagement* config = Config();
    // Leaves before _isInit is set, so a call made too early does not use up the one chance to
    // build the rows.
    if (!payload || !config) return;
    if (!_isInit) {
        // Set before the build, so a missing or wrong template is logged once and not tried again
        // on each enable.
        _isInit = true;
        // Stages run from 0 up to and including the maximum: a MaxStage of 30 gives 31 rows.
        // Scrolling divides by this number less one, even if fewer rows could be built.
        numItem = config->MaxStage(payload) + 1;
        platform::Transform* parent = scrollViewContainer ? &scrollViewContainer->transform() : &transform();
        if (!platform::Templates::Has(tokenItemPrefab)) {
            platform::Debug::LogError("[MasterPass] no stage row template \"" + tokenItemPrefab + "\"");
        } else {
            items.reserve(static_cast<size_t>(numItem));
            for (int32_t s = 0; s < numItem; ++s) {
                platform::GameObject* row = platform::Instantiate(tokenItemPrefab, parent);
                MasterPassItem* item = row ? row->GetComponent<MasterPassItem>() : nullptr;
                if (!item) {
                    platform::Debug::LogError("[MasterPass] the stage row template \"" + tokenItemPrefab +
                                              "\" has no stage row");
                    // Stops instead of skipping, so items[s] is the row of stage s; the loop below
                    // and the stage-zero step in OnShow rely on that.
                    break;
                }
                row->SetName("Stage" + std::to_string(s));
                items.push_back(item);
            }
        }
    }
    // The rows follow the title among their siblings: with the title at index 2, stage 0 goes to 3
    // and stage 1 to 4. Without a title counting starts from 0, so stage 0 goes to 1.
    const int base = titleScrollContainer ? titleScrollContainer->GetSiblingIndex() : 0;
    const int32_t last = static_cast<int32_t>(items.size()) - 1;
    for (int32_t s = 0; s <= last; ++s) {
        MasterPassItem* row = items[static_cast<size_t>(s)];
        row->transform().SetSiblingIndex(base + s + 1);
        // The last row is told so; last comes from the rows really built, not from numItem.
        row->SetIndex(s, s == last);
        const RewardPreview free = config->GetStage(payload, s, PassProgressType::Free).rewardPreview.Preview();
        const RewardPreview premium =
            config->GetStage(payload, s, PassProgressType::Premium).rewardPreview.Preview();
        // Makes the tap action for one side of a row. Stage and preview are captured by value
        // because the loop's locals are gone when the player taps.
        auto claim = [this, s](const RewardPreview& preview, PassProgressType type) {
            return [this, s, preview, type](ResourcesItem* item) {
                ClaimReward(item, preview, s, type);
                if (preview.rewards && MasterPassItemHelper::IsOnlyCardPack(*preview.rewards))
                    if (CardConfigSO* cards = CardModel()) cards->CheckClaimReward();
            };
        };
        row->InitReward(payload, free, premium, claim(free, PassProgressType::Free),
                        claim(premium, PassProgressType::Premium),
                        [this](platform::Vector3 position, Reward::Type type) {
                            // Looked up at tap time, not when the rows are set up. Without a
                            // tooltip, a card model or pack data for this type, no bubble shows.
                            ToolTipIAPBonusReward* tooltip = toolTipIAPBonusReward.Get();
                            CardConfigSO* cards = CardModel();
                            if (!tooltip || !cards) return;
                            if (const PackCardData* data = cards->GetPackCardDataByRewardType(type))
                                tooltip->Show(position, *data, 1);
                        });
    }
    // Must come after the loop, since placing the rows shifts their siblings. The Halloween skin
    // then moves the bank again from this last place.
    if (objBonusBank) objBonusBank->transform().SetAsLastSibling();
}

// Picks one of three texts: pass not bought, bought with room left in the bank, and bought with
// the bank full. The same text goes to every label in the list.
void MasterPassPopup::RefreshBankObjectUI(const MasterPassPayload* payload) {
    if (!payload) return;
    const bool premium = payload->purchasePremiumPass;
    std::string text;
    if (premium) {
        const MasterPassConfigManagement* config = Config();
        // Without a configuration the maximum counts as 0, so a bank of 0 coins already reads as
        // full (0 < 0 is false).
        const int32_t max = config ? config->MaxBankCoin(payload) : 0;
        text = TMPLocalizeUtils::GetLocalizedString(payload->BankCoin() < max ? "MASTER_PASS_BONUS_BANK_DECS_2"
                                                                             : "MASTER_PASS_BONUS_BANK_DECS_3");
    } else {
        text = MasterPassService::LocalizePassTerm("MASTER_PASS_BONUS_BANK_DECS_1");
    }
    for (const auto& ref : textsBankDecs)
        if (platform::Text* label = ref.Get()) label->SetText(text);
    // Exactly one of the two is shown, following the purchase.
    SetActive(objectBankLock.Get(), !premium);
    SetActive(objectBankUnlock.Get(), premium);
}

// ---- show ----

void MasterPassPopup::OnShow(std::function<void()>, bool) {
    // Shown at once, without the show animation; the caller's callback is not the board's to run.
    FrameBase::OnShow(nullptr, true);
    // Decides between three ways to show the board: count in stage tokens, count in bank tokens,
    // or go straight to the finished state. A fresh purchase plays the unlock on the rows first,
    // and on the third way the finish step waits for it.
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const MasterPassConfigManagement* config = Config();
    if (!payload || !config) {
        platform::Debug::LogError("[MasterPass] the pass board shows without a pass record");
        // Even without a record the close button is put up, so the player can leave the board.
        ShowCloseButton(false);
        return;
    }
    // Counted once per opening: OnDisable sets the flag again, while Refresh, which comes through
    // here too, finds it cleared.
    if (showFromAction) {
        if (FeatureData* feature = PassFeature(payload)) feature->IncreaseOpenIndex();
        Metricove::PushFeatureOpen(MasterPassService::GetMetricoveFeatureType(payload));
        showFromAction = false;
    }
    RefreshActivateButton();
    const int32_t maxStage = config->MaxStage(payload);
    const int32_t currentStage = MasterPassService::ConvertToStage(payload, payload->tokens);
    // The stage before the newly collected tokens. With 25 tokens now and 10 of them new, it is
    // the stage that 15 tokens reach; the count-in runs only if that is lower than the current
    // one.
    const int32_t prevStage =
        MasterPassService::ConvertToStage(payload, payload->tokens - TempData::PreMasterPassTokenCollectedForPopup);
    const int32_t bankCollected = TempData::PreMasterPassBankTokenCollectedForPopup;
    // Kept in a local because the branches below need it and the shared flag is cleared at the
    // end.
    const bool purchased = TempData::PurchasedMasterPassTicket;

    if (purchased) {
        // The bank's texts and lock are not refreshed on this path; when no count-in runs,
        // FinishShow brings them up to date after the wait.
        for (MasterPassItem* row : items) row->ForcePlayAnimationUnlock();
        CoroutineUtils::WaitInvoke(this, kPurchasedUnlockSeconds, [this] {
            // Fetched again because time has passed since the show; the record or the rows may be
            // missing by now.
            const MasterPassPayload* now = MasterPassService::FindPayload();
            if (!now || items.empty()) return;
            // The second argument names the side: false is free, true is premium. The free side
            // keeps its real state here, while the premium side is shown claimed.
            const bool freeClaimed = now->IsStageClaimed(0, false);
            items.front()->SetStatus(now, freeClaimed ? TokenItem::ItemStatus::Claimed : TokenItem::ItemStatus::CanClaim,
                                     TokenItem::ItemStatus::Claimed, false, false, false);
        });
    } else {
        RefreshBankObjectUI(payload);
    }

    // The stage count-in goes first. Tokens that cross no stage fall through to the bank check,
    // which needs a bought pass, the last stage reached and something new for the bank.
    if (TempData::UseUpdateMasterPassTokenCollectPopup && prevStage < currentStage) {
        HideCloseButton();
        AnimationCollectTokenMasterPass(payload, prevStage, currentStage, maxStage);
    } else if (TempData::UseUpdateMasterPassBankTokenCollectPopup && payload->purchasePremiumPass &&
               currentStage >= maxStage && bankCollected > 0) {
        HideCloseButton();
        AnimationCollectBankTokenMasterPass(payload, bankCollected, currentStage);
    } else {
        // No count-in runs on this path, so the player may close at once.
        ShowCloseButton(false);
        if (purchased) {
            // Waits as long as the unlock animation, because FinishShow sets every row's status
            // anew and would cut into it.
            CoroutineUtils::WaitInvoke(this, kPurchasedUnlockSeconds, [this, currentStage] {
                FinishShow();
                // FinishShow already jumps unless the tutorial is showing. This second jump, from
                // stage 5 up, is made even then.
                if (currentStage > 4) JumpToCurrentIndex(0.f);
            });
        } else {
            FinishShow();
        }
    }
    // Used up by this show, so the next one or a Refresh does not play the unlock again. The early
    // return above leaves it set for a later show.
    TempData::PurchasedMasterPassTicket = false;
}

// The common end of a plain show: rows and header take their true state, the list jumps without
// animation, and only then is the offer opened. Both the offer source and what it returns may be
// empty.
void MasterPassPopup::FinishShow() {
    ResetData();
    RefreshUI(0.f, true);
    if (finishStepOffer)
        if (std::function<void()> open = finishStepOffer()) open();
}

// Runs the whole show again; while the board stays enabled it is not counted as another opening.
void MasterPassPopup::Refresh() { OnShow(nullptr, false); }

// ---- refreshing ----

void MasterPassPopup::RefreshUI(float duration, bool forceScrollToIndex) {
    // Brings everything on the board in line with the saved record. The duration matters only when
    // scrolling is forced; the claims pass 0.5 with false, so the list stays where the player left
    // it.
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const MasterPassConfigManagement* config = Config();
    if (!payload || !config) return;
    const int32_t stage = MasterPassService::ConvertToStage(payload, payload->tokens);
    RefreshItems(stage, false);
    RefreshHeader(stage, config->MaxStage(payload));
    // While the tutorial is showing, the list keeps its position even if a scroll was asked for.
    const bool tutorialShown = objectTutorial && objectTutorial->activeSelf();
    if (!tutorialShown && forceScrollToIndex) JumpToCurrentIndex(duration);
    RefreshActivateButton();
    RefreshBank();
}

// Derives each row's state from the stage reached. At stage 3, rows 0 to 3 can be claimed if they
// are not yet, row 4 is the current one, rows 4 and 5 are unmasked, and the rest, the reached ones
// included, are masked.
void MasterPassPopup::RefreshItems(int32_t stage, bool animate) {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return;
    using Status = TokenItem::ItemStatus;
    for (MasterPassItem* row : items) {
        const int32_t s = row->StageIndex();
        Status free = Status::Lock;
        // Claimed is tested first, as a claimed stage also meets the test for claimable.
        if (payload->IsStageClaimed(s, false))
            free = Status::Claimed;
        else if (stage >= s)
            free = Status::CanClaim;
        // The premium side needs the purchase as well as the stage; without it a reached stage
        // stays locked.
        Status premium = Status::Lock;
        if (payload->IsStageClaimed(s, true))
            premium = Status::Claimed;
        else if (stage >= s && payload->purchasePremiumPass)
            premium = Status::CanClaim;
        // The row being worked toward, not the last one reached. At the last stage no row has this
        // index, so none is current.
        const bool current = s == stage + 1;
        const bool masked = s != stage + 1 && s != stage + 2;
        row->SetStatus(payload, free, premium, current, masked, animate);
    }
}

void MasterPassPopup::RefreshHeader(int32_t stage, int32_t maxStage) {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return;
    // Shows progress inside the stage, not the total. With 46 tokens, a threshold of 40 at stage 3
    // and 10 required for stage 4, the text is 6/10, the fill 0.6 and the stage number 4.
    if (stage < maxStage) {
        const int32_t inStage = payload->tokens - MasterPassService::ThresholdAt(payload, stage);
        const int32_t need = MasterPassConfigManagement::GetTokenRequired(payload, stage + 1);
        if (txt_keyRemain) txt_keyRemain->SetText(std::to_string(inStage) + "/" + std::to_string(need));
        if (txt_stage) txt_stage->SetText(std::to_string(stage + 1));
        // A requirement of 0 or less shows a full bar instead of dividing by it.
        if (imgKeyFill)
            imgKeyFill->SetFillAmount(need > 0 ? std::clamp(static_cast<float>(inStage) / need, 0.f, 1.f) : 1.f);
        SetActive(imgKeyFillFull, false);
        SetActive(objectLevelProgress.Get(), true);
        SetActive(coinProgressResourcesItem, false);
        return;
    }
    // From here on the last stage is reached and the header follows the bank tokens in steps of
    // ten.
    const bool finished = MasterPassService::IsMasterPassFinished();
    // Keeps the result within 0 to 9 for a negative count too: 27 gives 7, and -3 gives -3 + 10 =
    // 7.
    const int32_t inTen = ((payload->bankTokens % 10) + 10) % 10;
    if (txt_stage) txt_stage->SetText("");
    if (txt_keyRemain)
        txt_keyRemain->SetText(finished ? TMPLocalizeUtils::GetLocalizedString("TOKEN_TIMER_FINISHED")
                                        : std::to_string(inTen) + "/10");
    if (imgKeyFill) imgKeyFill->SetFillAmount(static_cast<float>(inTen) / 10.f);
    SetActive(imgKeyFillFull, finished);
    SetActive(objectLevelProgress.Get(), false);
    // The coin item belongs to the bank, so it shows only with a bought pass.
    SetActive(coinProgressResourcesItem, payload->purchasePremiumPass);
}

void MasterPassPopup::RefreshActivateButton() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    // A missing record counts as not bought: the activate button shows and the activated mark is
    // hidden.
    const bool bought = payload && payload->purchasePremiumPass;
    SetActive(btnActive, !bought);
    SetActive(objectActivated.Get(), bought);
}

void MasterPassPopup::RefreshBank() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const MasterPassConfigManagement* config = Config();
    if (!payload || !config) return;
    const int32_t max = config->MaxBankCoin(payload);
    // The inner max keeps the upper bound from falling below 0, as std::clamp is undefined when
    // its bounds cross. With 1200 coins and a maximum of 1000 the text is 1000/1000.
    const int32_t coins = std::clamp(payload->BankCoin(), 0, std::max(max, 0));
    if (textBankCoin) textBankCoin->SetText(std::to_string(coins) + "/" + std::to_string(max));
    // A maximum of 0 shows an empty bar and avoids the division.
    if (imgBankFill) imgBankFill->SetFillAmount(max > 0 ? static_cast<float>(coins) / max : 0.f);
    RefreshBankObjectUI(payload);
}

// ---- scrolling ----

void MasterPassPopup::StopScroll() {
    // The handle is cleared as well, so a second call finds nothing to stop.
    if (scrollCoroutine) StopCoroutine(scrollCoroutine);
    scrollCoroutine = {};
}

// Turns a row index into the scroll view's 0 to 1 position and goes there at once or over time.
// The completion callback is run only for a duration above 0 and more than one row.
void MasterPassPopup::ScrollToIndex(int32_t index, float duration, platform::Ease ease,
                                    std::function<void()> onComplete) {
    // A new scroll replaces the running one, whose completion callback is then not run.
    StopScroll();
    // With a single row there is nothing to scroll, and numItem - 1 would be a division by zero.
    if (numItem <= 1) return;
    platform::ScrollRect* scroll = scrollRect.Get();
    // Lets pending layout changes take effect first, so the position is applied to the list's
    // current height.
    platform::Canvas::ForceUpdateCanvases();
    // Position 1 is the top of the view, so a list with stage 0 on top is flipped. Of 31 rows,
    // index 6 gives 6/30 = 0.2, which becomes 0.8; a reversed layout keeps 0.2.
    float target = static_cast<float>(index) / static_cast<float>(numItem - 1);
    if (!layout || !layout->reverseArrangement()) target = 1.f - target;
    // Also takes an index one past the last row, which JumpToCurrentIndex can pass.
    target = std::clamp(target, 0.f, 1.f);
    if (duration <= 0.f) {
        if (scroll) scroll->SetVerticalNormalizedPosition(target);
        return;
    }
    // Already there, or nothing to scroll: the caller still gets its completion, without a routine
    // being started.
    if (!scroll || scroll->verticalNormalizedPosition() == target) {
        if (scroll) scroll->SetVerticalNormalizedPosition(target);
        if (onComplete) onComplete();
        return;
    }
    // A coroutine needs an active object, so a hidden board goes straight to the end position.
    if (!gameObject().activeInHierarchy()) {
        scroll->SetVerticalNormalizedPosition(target);
        if (onComplete) onComplete();
        return;
    }
    scrollCoroutine = StartCoroutine(ScrollRoutine(target, duration, ease, std::move(onComplete)));
}

platform::Routine MasterPassPopup::ScrollRoutine(float target, float duration, platform::Ease ease,
                                                 std::function<void()> onComplete) {
    platform::ScrollRect* scroll = scrollRect.Get();
    // The start is read once; each frame is worked out from it and not from the last position, so
    // rounding does not add up.
    const float start = scroll ? scroll->verticalNormalizedPosition() : target;
    float elapsed = 0.f;
    while (elapsed < duration) {
        co_await platform::WaitForNextFrame{};
        elapsed += platform::Time::deltaTime();
        // A long last frame may pass the duration; the clamp makes the movement end on the target.
        const float t = std::clamp(elapsed / duration, 0.f, 1.f);
        // Some eases go beyond 0 to 1 on the way; cut here, they cannot push the list past its
        // target.
        const float p = std::clamp(platform::EaseValue(ease, t), 0.f, 1.f);
        // Looked up each frame, as the view may be gone after a wait.
        if (platform::ScrollRect* now = scrollRect.Get()) now->SetVerticalNormalizedPosition(start + (target - start) * p);
    }
    // Cleared before the callback runs. If the callback starts a new scroll, its handle must not
    // be wiped afterwards, nor should StopScroll find this finishing routine.
    scrollCoroutine = {};
    if (onComplete) onComplete();
}

void MasterPassPopup::JumpToCurrentIndex(float duration) {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return;
    int32_t s = MasterPassService::ConvertToStage(payload, payload->tokens);
    // True only at the last stage, as numItem is the highest stage plus one.
    if (numItem == s + 1) {
        const CardConfigSO* cards = CardModel();
        const bool album = cards && cards->IsInEvent();
        // During the card album claims are split over two lists, so both are added: 20 normal and
        // 11 album claims make up 31 rows. Otherwise only the normal list counts.
        auto count = [album](const std::vector<int32_t>& normal, const std::vector<int32_t>& cardAlbum) {
            return static_cast<int32_t>(album ? normal.size() + cardAlbum.size() : normal.size());
        };
        const bool freeAll = count(payload->freeStageClaimed, payload->freeStageClaimedAfterStartCardAlbum) == numItem;
        // Without the pass the premium side has nothing to wait for and counts as done.
        const bool premiumAll =
            !payload->purchasePremiumPass ||
            count(payload->premiumStageClaimed, payload->premiumStageClaimedAfterStartCardAlbum) == numItem;
        // One past the last row; ScrollToIndex clamps it to the end of the list.
        if (freeAll && premiumAll) s = numItem;
    }
    ScrollToIndex(s, duration, platform::Ease::InOutSine);
}

void MasterPassPopup::JumpToLast() { ScrollToIndex(numItem - 1, 0.2f, platform::Ease::InOutSine); }

// ---- buttons ----

bool MasterPassPopup::IsPlayingCollectAnimation() const {
    // The blocker's visibility is the only record that an animation is playing. Whatever puts it
    // up must take it down, or Close stays dead.
    return blockInputObject && blockInputObject->activeSelf();
}

void MasterPassPopup::SetBlockInput(bool blocked) { SetActive(blockInputObject.Get(), blocked); }

void MasterPassPopup::SetCloseButtonScale(float scale) {
    if (KitButton* close = btnClose.Get()) close->transform().SetLocalScale({scale, scale, scale});
}

void MasterPassPopup::ShowCloseButton(bool animated) {
    KitButton* close = btnClose.Get();
    if (!close) return;
    // A tween still running would go on writing the scale over the value set here.
    kit::Tween::Kill(closeTween_);
    closeTween_ = {};
    close->gameObject().SetActive(true);
    if (!animated) {
        SetCloseButtonScale(1.f);
        return;
    }
    // Set to 0 before the tween starts, so the button does not flash at full size for a frame.
    SetCloseButtonScale(0.f);
    closeTween_ = kit::Tween::LocalScale(&close->transform(), {0, 0, 0}, {1, 1, 1}, CloseButtonShowDuration)
                      .Ease(kit::Ease::EaseOutBack);
}

// Undoes both things ShowCloseButton sets, the active state and the scale, and stops its tween.
void MasterPassPopup::HideCloseButton() {
    KitButton* close = btnClose.Get();
    if (!close) return;
    kit::Tween::Kill(closeTween_);
    closeTween_ = {};
    SetCloseButtonScale(0.f);
    close->gameObject().SetActive(false);
}

void MasterPassPopup::OnClickClose() {
    // Ignores the press during a count-in and after a first press, so closing is reported and
    // started once.
    if (IsPlayingCollectAnimation() || isClicked) return;
    isClicked = true;
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (FeatureData* feature = PassFeature(payload)) {
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
        feature->SetFirstAction(FeatureAction::close);
    }
    Metricove::PushFeatureClose(MasterPassService::GetMetricoveFeatureType(payload));
    Hide(nullptr, true);
}

// Serves the info button and the progress bar alike. The help opens even when there is no
// analytics feature to report to.
void MasterPassPopup::OnClickInfo() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    MasterPassConfigManagement::PushMasterPassTutorialPopup(payload);
    if (FeatureData* feature = PassFeature(payload)) {
        feature->SetFirstAction(FeatureAction::proceed);
        feature->SetInspect();
    }
}

void MasterPassPopup::OnClickActive() { MasterPassService::OpenMasterPassActivePopup(IAPPlacement::home_popup); }

void MasterPassPopup::OnClickBank() {
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    const MasterPassConfigManagement* config = Config();
    if (!payload || !config) return;
    // The policy weighs purchase, coins and maximum; this handler reacts to one answer only, the
    // call to activate the pass.
    const MasterPassBonusBankFeedback feedback = MasterPassBonusBankFeedbackPolicy::Resolve(
        payload->purchasePremiumPass, payload->BankCoin(), config->MaxBankCoin(payload));
    if (feedback != MasterPassBonusBankFeedback::ActivatePass) return;
    if (platform::Animator* lock = bankLockAnimator.Get()) lock->Play("token_shake");
    std::string text = TMPLocalizeUtils::GetLocalizedString(BonusBankLockedTooltipTerm);
    const std::string param = "{[PARAM_0]}";
    // Replaces the first placeholder with the pass name; a translation without it is shown as it
    // stands.
    if (const size_t at = text.find(param); at != std::string::npos)
        text.replace(at, param.size(), MasterPassService::GetPassName());
    // The bubble hangs on its own anchor if the skin has one, otherwise on the bank button.
    platform::GameObject* pivot = bonusBankTooltipAnchor ? &bonusBankTooltipAnchor->gameObject()
                                  : btnBankContainer    ? &btnBankContainer->gameObject()
                                                        : nullptr;
    TooltipContainer* tooltip = TooltipContainer::Instance();
    if (!pivot || !tooltip) return;
    platform::Transform& at = pivot->transform();
    const platform::Vector3 home = at.position();
    // The anchor is moved only for the length of the call and then put back. The offset counts as
    // long as SetContent reads the position during the call.
    at.SetPosition(home + bonusBankTooltipOffset);
    tooltip->SetContent(text, pivot, bonusBankTooltipWidth, false);
    at.SetPosition(home);
}

// ---- claims ----

void MasterPassPopup::RecordClaim(MasterPassPayload& payload, int32_t stage, PassProgressType type) const {
    // Adds to one of four lists, by side and by whether the card album is running. It does not
    // look for duplicates: the caller must have checked, because JumpToCurrentIndex compares the
    // list lengths with the number of rows.
    const CardConfigSO* cards = CardModel();
    const bool album = cards && cards->IsInEvent() && cards->IsRealInEventSeason();
    std::vector<int32_t>& list =
        type == PassProgressType::Premium
            ? (album ? payload.premiumStageClaimedAfterStartCardAlbum : payload.premiumStageClaimed)
            : (album ? payload.freeStageClaimedAfterStartCardAlbum : payload.freeStageClaimed);
    list.push_back(stage);
}

// The gate that both ClaimReward versions pass first. Null means the claim was refused with
// nothing recorded, and the caller must then grant nothing.
MasterPassPayload* MasterPassPopup::RecordAcceptedClaim(int32_t stageIndex, PassProgressType type) {
    // Tested before the record is touched; of the refusals here, this is the one the player is
    // told about.
    if (MasterPassService::IsBlockedByTimeCheat()) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString("EVENT_MISMATCH_DATE_TIME"), 3.f);
        return nullptr;
    }
    MasterPassPayload* payload = MasterPassService::FindPayload();
    if (!payload) return nullptr;
    // A second tap before the rows refreshed finds the stage claimed: nothing is paid twice.
    if (payload->IsStageClaimed(stageIndex, type == PassProgressType::Premium)) return nullptr;
    // The claim is saved before the grant: a crash in between loses the reward's presentation,
    // never pays it twice.
    RecordClaim(*payload, stageIndex, type);
    MasterPassService::SavePayload(payload);
    return payload;
}

void MasterPassPopup::FlyOrComplete(ResourcesItem* item, const std::function<void()>& complete) {
    // A false result means the flight will not call back, so the completion runs here; otherwise
    // the rows would not refresh.
    if (!RewardUtils::FlyPreview(item, 1.15f, 0.3f, 0.3f, 0.8f, 150.f, 0.5f, true, true, complete, false)) complete();
}

// Records, grants, then presents. The reward is already the player's when the popup or the flight
// begins, which only show it and refresh the board at their end.
void MasterPassPopup::ClaimReward(ResourcesItem* item, const RewardPreview& preview, int32_t stageIndex,
                                  PassProgressType type) {
    MasterPassPayload* payload = RecordAcceptedClaim(stageIndex, type);
    if (!payload) return;
    if (FeatureData* feature = PassFeature(payload)) feature->SetFirstAction(FeatureAction::proceed);
    const std::string placement = ResourceEarnPlacement(stageIndex, type);
    // A copy, empty when the preview has no reward list; the rest then runs without a special
    // case.
    const std::vector<Reward> rewards = preview.rewards ? *preview.rewards : std::vector<Reward>{};
    RewardUtils::GrantRewards(rewards, "reward", placement, true, true, false);
    RefreshCoinBar();

    // The presentation can outlast the board, so the callback holds a reference it can test
    // instead of a bare pointer.
    platform::Ref<MasterPassPopup> self(this);
    auto complete = [self] {
        MasterPassPopup* board = self.Get();
        if (!board) return;
        RefreshCoinBar();
        board->ResetData();
        board->RefreshUI(0.5f, false);
    };
    if (preview.IsChest()) {
        std::vector<Reward> copy;
        // The popup gets clones, so it shares no reward objects with the preview.
        for (const Reward& reward : rewards) copy.push_back(reward.Clone());
        RewardUtils::ShowRewardSuccessfulPopup(std::move(copy), RewardPopupType(),
                                               [complete](FrameBase*) { complete(); }, false, nullptr, placement);
    } else {
        FlyOrComplete(item, complete);
    }
}

// Shares the gate and the flight with the base version but has its own grant flags, chest popup
// and profile rewards, and reports no first action.
void FestivePassPopup::ClaimReward(ResourcesItem* item, const RewardPreview& preview, int32_t stageIndex,
                                   PassProgressType type) {
    if (!RecordAcceptedClaim(stageIndex, type)) return;
    constexpr const char* placement = "festive_pass";
    const std::vector<Reward> rewards = preview.rewards ? *preview.rewards : std::vector<Reward>{};
    RewardUtils::GrantRewards(rewards, "reward", placement, true, false, true);
    RefreshCoinBar();

    platform::Ref<MasterPassPopup> self(this);
    auto complete = [self] {
        MasterPassPopup* board = self.Get();
        if (!board) return;
        board->ResetData();
        board->RefreshUI(0.5f, false);
        RefreshCoinBar();
    };
    // The profile badge comes with the premium reward of stage 30 only.
    const bool badgeStage = stageIndex == 30 && type == PassProgressType::Premium;
    if (preview.IsChest()) {
        FrameManager* frames = FrameManager::Instance();
        PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
        if (popup) {
            // The badge picture is added before Init, and left out when no sprite is set.
            if (badgeStage && !badgeSprite.empty()) popup->AddCustomItem(badgeSprite, 0);
            popup->Init(rewards, BigRewardType::FestivePass, [complete](FrameBase*) { complete(); }, false, nullptr, "",
                        false, false);
        } else {
            // No popup means no close callback, so the board is refreshed at once.
            complete();
        }
    } else {
        FlyOrComplete(item, complete);
    }

    // The Festive profile rewards, once the presentation has started.
    GameData* data = GameData::Instance();
    const ProfileConfig* profile = ProfileConfig::Instance();
    // The free reward of stage 0 unlocks a profile frame and puts it on straight away. The profile
    // configuration is needed only for the tracking number; without it the unlock still happens.
    if (data && stageIndex == 0 && type == PassProgressType::Free) {
        data->UnlockFrame(FrameType::CandyWreath, "reward", placement, "frame");
        data->SetCurrentFrame(std::string(FrameTypeName(FrameType::CandyWreath)));
        if (profile)
            RuzIRE::AddTrackingEventFirebase("profile_change_frame_" +
                                             std::to_string(profile->GetFrameId(FrameType::CandyWreath)));
    }
    if (data && badgeStage) {
        data->UnlockBadge(BadgeType::GoldenSnow, "reward", placement);
        data->SetCurrentBadge(std::string(BadgeTypeName(BadgeType::GoldenSnow)));
        if (profile)
            RuzIRE::AddTrackingEventFirebase("profile_change_badge_" +
                                             std::to_string(profile->GetBadgeId(BadgeType::GoldenSnow)));
    }
    // Sent after every accepted Festive claim, including those that changed nothing in the
    // profile.
    GameConst::InvokeChangeProfile({});
}

// ---- skins ----

BigRewardType HalloweenPassPopup::RewardPopupType() const { return BigRewardType::HalloweenPass; }
std::string HalloweenPassPopup::RewardPlacement() const { return "halloween_pass"; }
// Stage 5 gives halloween_pass_vip_5 on the premium side and halloween_pass_stage_5 on the free
// side.
std::string HalloweenPassPopup::ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const {
    return (type == PassProgressType::Premium ? "halloween_pass_vip_" : "halloween_pass_stage_") +
           std::to_string(stageIndex);
}
void HalloweenPassPopup::InitTokenItem() {
    // The base version goes first, because it moves the bank to the very end each time it runs.
    // With 35 children the bank then goes from index 34 to 33 and the closing block becomes last;
    // the lower limit of 0 covers a bank that is the only child.
    MasterPassPopup::InitTokenItem();
    // The Halloween list ends with its own closing block: the bank stands just before it.
    if (platform::GameObject* bank = objBonusBank.Get())
        if (platform::Transform* parent = bank->transform().parent())
            bank->transform().SetSiblingIndex(std::max(0, static_cast<int>(parent->childCount()) - 2));
}

BigRewardType SummerPassPopup::RewardPopupType() const { return BigRewardType::SummerPass; }
std::string SummerPassPopup::RewardPlacement() const { return "summer_pass"; }
// Unlike Halloween, the premium form keeps the word stage: stage 5 gives summer_pass_stage_vip_5,
// and summer_pass_stage_5 on the free side.
std::string SummerPassPopup::ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const {
    return (type == PassProgressType::Premium ? "summer_pass_stage_vip_" : "summer_pass_stage_") +
           std::to_string(stageIndex);
}
