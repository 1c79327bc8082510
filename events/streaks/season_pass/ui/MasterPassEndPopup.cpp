/*
 * Settles a pass cycle that is over: pays every unclaimed reward and the bank, then shows what was
 * paid. Closing the summary runs EndSession, which commits all grants together with the end of the
 * cycle; what follows is display of coins and rewards already in the record. With bank coins the
 * popup goes through the bank panel, where phaseIndex runs from 0 (summary) to 1 (closed chest), 2
 * (open chest) and 3 (claimed); without them it goes straight to Hide. Hide hands the merged
 * rewards to the presentation, and CloseStep ends the popup once and resumes the home flow.
 */
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "ads/RuzIRE.h"
#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/MasterPassPayload.h"
#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassSkinPush.h"
#include "framework/events/GameConst.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/profile/ProfileConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MasterPassButtonPlay.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/Animator.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "ui_kit/widgets/SplashItem.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

constexpr const char* LogTag = "[MasterPassEndPopup] ";
// The Festive skin books its bank, stage coins, other rewards and badge all under this one
// placement, where the other skins may use one per stage.
constexpr const char* FestivePlacement = "festive_pass";

HomeFrame* Home() { return platform::FindObjectOfType<HomeFrame>(); }

// The bar the bank's coins fly to: the home screen's visible one, else any in the scene.
ResourcesBar* CoinBar() {
    if (HomeFrame* home = Home())
        if (ResourcesBar* bar = home->GetCurrentCoinBar()) return bar;
    return platform::FindObjectOfType<ResourcesBar>();
}

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* t = text.Get()) t->SetText(value);
}

// The translation of the term; the fallback when the table has none.
std::string Translate(const char* term, const char* fallback) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    // A lookup that answers with the term itself counts as a missing translation, so the player
    // sees the fallback and not a raw key.
    return text.empty() || text == term ? std::string(fallback) : text;
}

// The stage records' rewards of one track, copied.
std::vector<Reward> StageRewards(const MasterPassPayload& payload, int32_t stage, PassProgressType type,
                                 int32_t* recordStage = nullptr) {
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    // Without the config there are no rewards and recordStage is left as the caller set it, so a
    // caller must preset it to a value that matches no stage.
    if (!management) return {};
    const TokenStageEntry entry = management->GetStage(&payload, stage, type);
    if (recordStage) *recordStage = entry.stage;
    return entry.rewardPreview.rewards;
}

// The flag of IsStageClaimed picks the track: false for free, true for premium.
bool FreeUnclaimed(const MasterPassPayload& payload, int32_t stage) { return !payload.IsStageClaimed(stage, false); }

bool PremiumUnclaimed(const MasterPassPayload& payload, int32_t stage) {
    // Without the purchase no premium stage counts as unclaimed, so the settlement leaves that
    // track out.
    return payload.purchasePremiumPass && !payload.IsStageClaimed(stage, true);
}

// The presentation calls its finish callback after its coin flight only where it has a coin bar
// to fly to (the home and level scenes); elsewhere its hide is the last word.
bool PresentationFinishes() {
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    return scene == "Home" || scene == "Gameplay";
}

// The guard against paying twice: once the settled record is saved with endedSession set, a
// further settlement finds nothing to do.
bool Settleable(const MasterPassPayload* payload) {
    return payload && payload->startedSession && !payload->endedSession;
}

}  // namespace

// ---- skin choices ----

std::string MasterPassEndPopup::ResourceEarnPlacement(int32_t, PassProgressType) const { return "master_pass"; }

std::string MasterPassEndPopup::BankRewardPlacement(const MasterPassPayload&) const { return "master_pass"; }

std::string MasterPassEndPopup::RewardPopupCardPlacement() const {
    // Uses the placement of the last card pack registered in the settlement; with no card pack it
    // falls back to the general reward placement.
    return lastCardPackResourceEarnPlacement.empty() ? RewardPlacement() : lastCardPackResourceEarnPlacement;
}

std::string HalloweenPassEndPopup::ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const {
    // Stage 3 gives halloween_pass_stage_3 on the free track and halloween_pass_vip_3 on the
    // premium one.
    return (type == PassProgressType::Free ? "halloween_pass_stage_" : "halloween_pass_vip_") +
           std::to_string(stageIndex);
}

std::string HalloweenPassEndPopup::BankRewardPlacement(const MasterPassPayload& payload) const {
    // The bank counts as the stages after the last one, one per full step of ten tokens.
    return ResourceEarnPlacement(payload.bankTokens / 10 + 30, PassProgressType::Free);
}

std::string SummerPassEndPopup::ResourceEarnPlacement(int32_t stageIndex, PassProgressType type) const {
    // The premium prefix keeps the word stage here, unlike Halloween's: stage 3 gives
    // summer_pass_stage_vip_3.
    return (type == PassProgressType::Free ? "summer_pass_stage_" : "summer_pass_stage_vip_") +
           std::to_string(stageIndex);
}

std::string SummerPassEndPopup::BankRewardPlacement(const MasterPassPayload& payload) const {
    // The same count as Halloween's: 25 bank tokens give 25 / 10 + 30 = 32, so
    // summer_pass_stage_32, and fewer than ten tokens give 30.
    return ResourceEarnPlacement(payload.bankTokens / 10 + 30, PassProgressType::Free);
}

// ---- lookup ----

std::string MasterPassEndPopup::TemplateFor(const MasterPassPayload* payload, bool logMissing) {
    // Registration comes first because the check below asks whether the template exists. An empty
    // answer means that the popup cannot be opened for this record, either for want of a config
    // entry or of a template.
    RegisterTemplates();
    const MasterPassConfigManagement::Data* data =
        master_pass_push::SkinEntry(payload, "MasterPassEndPopup", logMissing);
    if (!data) return {};
    if (data->endSessionPopupPrefabPath.empty() || !platform::Templates::Has(data->endSessionPopupPrefabPath)) {
        if (logMissing) master_pass_push::LogNoTemplate("MasterPassEndPopup", data->endSessionPopupPrefabPath);
        return {};
    }
    return data->endSessionPopupPrefabPath;
}

// ---- lifecycle ----

void MasterPassEndPopup::Awake() {
    hookClosePanel_.Bind(btnClosePanel.Get(), this, &MasterPassEndPopup::ClosePanel);
    hookClick_.Bind(btnClick.Get(), this, &MasterPassEndPopup::Click);
}

void MasterPassEndPopup::OnDestroy() {
    hookClosePanel_.Unbind();
    hookClick_.Unbind();
}

void FestivePassEndPopup::Awake() {
    // The coins stay hidden until the chest's open event shows them in Click.
    if (platform::Transform* coins = coinTrans.Get()) coins->gameObject().SetActive(false);
    MasterPassEndPopup::Awake();
}

void MasterPassEndPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    SetShown(panel1, true);
    // Everything that one showing changes is reset here, so the same popup object can be shown
    // again. A closed_ or presented_ left from the last showing would make Hide return at once.
    phaseIndex = 0;
    isClicked = false;
    isSendCloseEvent = false;
    settled_ = false;
    closed_ = false;
    presented_.clear();
    // The bank panel stays active but cannot be seen or tapped until the bank phase.
    if (platform::GameObject* bank = panel2.Get()) {
        bank->SetActive(true);
        bank->transform().SetLocalScale({0, 0, 0});
    }
    const MasterPassPayload* payload = MasterPassService::FindPayload();
    if (Settleable(payload)) SetText(txtCoin, std::to_string(payload->BankCoin()));
    if (platform::Text* desc = txtDesc.Get()) {
        // The binding is made once and kept for later showings, while the pass name is filled in
        // each time.
        if (!descLocalized_) descLocalized_ = TMPLocalizeUtils::BindParamTerm(desc, "MASTER_PASS_END_DESC");
        MasterPassService::LocalizePass(descLocalized_.get());
    }
}

// ---- the summary ----

void MasterPassEndPopup::ClosePanel() {
    // One latch serves both panels: it is set here, stays set through the settlement and the hide
    // animation, and is released when the bank panel is ready for taps.
    if (isClicked) return;
    isClicked = true;
    // The callback runs inside EndSession, and only after a successful commit, so settledBankCoin_
    // is already set when it is read and settled_ can be tested right after the call.
    EndSession([this](MasterPassPayload*) {
        if (settledBankCoin_ < 1) {
            Hide();
            return;
        }
        phaseIndex = 1;
        SetText(txtClick, Translate("TAP_TO_OPEN", "Tap to open"));
        // The animation ends later, when the popup may be gone, so its callback holds a Ref and
        // checks it; the pattern is the same for the other delayed callbacks here.
        platform::Ref<MasterPassEndPopup> self(this);
        PlayHideAnimationOnly([self] {
            if (MasterPassEndPopup* popup = self.Get()) popup->ShowBankPanel();
        });
    });
    // Nothing to settle (no started, unended cycle): the popup goes rather than waiting for a
    // settlement that cannot come, and the flow goes on.
    if (!settled_) {
        // A settlement whose commit failed ends here as well, since settled_ is set after a
        // successful commit. The record is then still unended and can be settled at the next
        // visit.
        platform::Debug::LogWarning(std::string(LogTag) + "no cycle to settle; the popup closes");
        CloseStep(nullptr, false);
    }
}

void MasterPassEndPopup::ShowBankPanel() {
    // The popup's own hide animation faded the whole popup: back to visible for the bank panel.
    if (UIAnimation* hide = hideAnimation.Get()) hide->ResetState();
    SetShown(panel1, false);
    platform::GameObject* bank = panel2.Get();
    if (bank) {
        bank->SetActive(true);
        // Undoes the zero scale from OnShow, which kept the active panel out of sight.
        bank->transform().SetLocalScale({1, 1, 1});
    }
    platform::Ref<MasterPassEndPopup> self(this);
    // Taps count again once the panel's show animation is over, or at once when the template has
    // no such animation.
    auto done = [self] {
        if (MasterPassEndPopup* popup = self.Get()) popup->isClicked = false;
    };
    if (UIAnimation* show = showAnimation2.Get())
        show->Play(done);
    else
        done();
}

// ---- the settlement ----

void MasterPassEndPopup::RegisterEndSessionRewards(const std::vector<Reward>& rewards, const std::string& placement,
                                                   SettlementPlan& plan) {
    // Sorts the rewards into two lists that are paid differently. A reward of 50 coins adds 50 to
    // rewardCoin, which is for display, and goes to pendingCoinRewards, which is what gets paid;
    // anything else goes to the plan's grants. Each entry keeps its own placement. With several
    // card packs the last one decides the placement used by the presentation.
    for (const Reward& reward : rewards) {
        allRewardCanClaim.push_back(reward);
        if (reward.type == Reward::Type::Coins) {
            rewardCoin += reward.amount;
            pendingCoinRewards.push_back({reward, placement});
            continue;
        }
        plan.grants.push_back({reward, placement});
        if (RewardUtils::IsRewardCardPack(reward.type)) lastCardPackResourceEarnPlacement = placement;
    }
}

void MasterPassEndPopup::GrantPendingCoinRewards() {
    GameData* record = GameData::Instance();
    for (const RewardGrantEntry& entry : pendingCoinRewards)
        if (record) record->AddCoin(entry.reward.amount, "reward", entry.placement);
    // Emptied after paying, so another call adds nothing.
    pendingCoinRewards.clear();
}

bool MasterPassEndPopup::CommitSettlement(MasterPassPayload& payload, SettlementPlan& plan, bool grantTogether,
                                          const std::string& groupPlacement, const std::function<void()>& extra) {
    GameData* record = GameData::Instance();
    // Everything the settlement changes happens in this one function, so that the player record
    // can commit or roll it back as a whole. The order is the extra step, the bank, the stage
    // coins, the other rewards, and the ended cycle last.
    auto apply = [&] {
        if (extra) extra();
        // An empty bank is normally not booked; payZeroBank makes the Festive settlement book it
        // even at 0 coins.
        if (record && (plan.bankCoin > 0 || plan.payZeroBank))
            record->AddCoin(plan.bankCoin, "reward", plan.bankPlacement);
        GrantPendingCoinRewards();
        // Either one call grants the whole list under the group's placement, or each reward is
        // granted alone so that its own stage's placement is kept.
        if (grantTogether) {
            std::vector<Reward> together;
            for (const RewardGrantEntry& entry : plan.grants) together.push_back(entry.reward);
            if (!together.empty()) RewardUtils::GrantRewards(together, "reward", groupPlacement, true, false, true);
        } else {
            for (const RewardGrantEntry& entry : plan.grants)
                RewardUtils::GrantRewards({entry.reward}, "reward", entry.placement, true, true, false);
        }
        // Last: a grant that fails leaves the cycle unended, so the next visit settles it again.
        MasterPassService::SavePayload(&payload);
    };
    // The pass record as it stood: the end is written into it before the player record's save,
    // and a save that fails rolls the coins back but not it.
    const MasterPassPayload* found = MasterPassService::FindPayload();
    // This has to be a copy: the found pointer refers to the stored record, which the save inside
    // apply overwrites.
    const std::optional<MasterPassPayload> before = found ? std::optional<MasterPassPayload>(*found) : std::nullopt;
    try {
        if (record)
            record->CommitRewardMutation(apply);
        else
            apply();
    } catch (const std::exception& e) {
        // Restores the pass record to its unended state, in step with the rolled-back coins.
        // Otherwise the cycle would count as ended while its rewards had not been paid.
        if (before) MasterPassService::SavePayload(&*before);
        platform::Debug::LogError(std::string(LogTag) + "the settlement failed and is left for the next visit: " +
                                  e.what());
        return false;
    }
    return true;
}

std::optional<MasterPassPayload> MasterPassEndPopup::BeginSettlement() {
    const MasterPassPayload* found = MasterPassService::FindPayload();
    if (!Settleable(found)) {
        // Nothing to settle: the play button is brought up to date and the caller gets no record,
        // which ends its EndSession without a callback.
        RefreshPlayButton();
        return std::nullopt;
    }
    // The end flags are set on a copy, so the stored record stays unended until the commit saves
    // it.
    MasterPassPayload payload = *found;
    payload.joinedSession = false;
    payload.endedSession = true;
    TempData::DeltaSpeedUpdateCoin = 2;
    // Holds the coin bar at its old count, since the commit adds the coins before they are seen to
    // fly. Every way out has to lift this again: a failed commit, the coin flight and CloseStep
    // all do.
    TempData::IsPauseUpdateCoinBar = true;
    return payload;
}

void MasterPassEndPopup::EndSession(std::function<void(MasterPassPayload*)> callback) {
    std::optional<MasterPassPayload> settling = BeginSettlement();
    if (!settling) return;
    MasterPassPayload& payload = *settling;

    SettlementPlan plan;
    plan.bankCoin = payload.BankCoin();
    plan.bankPlacement = BankRewardPlacement(payload);
    // Clears what an earlier attempt may have gathered; leftovers would be paid and shown again.
    allRewardCanClaim.clear();
    pendingCoinRewards.clear();
    lastCardPackResourceEarnPlacement.clear();
    rewardCoin = 0;
    const int32_t reached = MasterPassService::ConvertToStage(&payload, payload.tokens);
    // Stage 0 and the reached stage both count: with stage 3 reached, the loop visits 0, 1, 2 and
    // 3, and checks the two tracks of each separately.
    for (int32_t s = 0; s <= reached; ++s) {
        if (FreeUnclaimed(payload, s))
            RegisterEndSessionRewards(StageRewards(payload, s, PassProgressType::Free),
                                      ResourceEarnPlacement(s, PassProgressType::Free), plan);
        if (PremiumUnclaimed(payload, s))
            RegisterEndSessionRewards(StageRewards(payload, s, PassProgressType::Premium),
                                      ResourceEarnPlacement(s, PassProgressType::Premium), plan);
    }
    // On failure the gathered rewards are dropped, so that the popup cannot present something the
    // record does not hold. The callback is not called.
    if (!CommitSettlement(payload, plan, false, "", nullptr)) {
        allRewardCanClaim.clear();
        rewardCoin = 0;
        TempData::IsPauseUpdateCoinBar = false;
        return;
    }
    settled_ = true;
    settledBankCoin_ = plan.bankCoin;
    // The record is looked up again because the commit saved a new state; the local copy ends with
    // this method.
    FinishSettlement(MasterPassService::FindPayload(), callback);
}

void MasterPassEndPopup::FinishSettlement(MasterPassPayload* payload,
                                          const std::function<void(MasterPassPayload*)>& callback) {
    if (!allRewardCanClaim.empty() || settledBankCoin_ > 0) {
        // The pause must come before the callback. The callback can run through Hide to CloseStep
        // without waiting, and ResumeFlowSequence does nothing unless pausedFlow is already set.
        // With neither rewards nor bank coins there is nothing to show and the flow is not paused.
        pausedFlow = true;
        if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->PauseFlow<MasterPassEndStepSO>("");
    }
    if (!allRewardCanClaim.empty()) {
        // Counts the stage coins for the presentation. The bank's coins are not among them, as
        // they have their own flight from the bank panel.
        rewardCoin = 0;
        for (const Reward& reward : allRewardCanClaim)
            if (reward.type == Reward::Type::Coins) rewardCoin += reward.amount;
    }
    if (callback) callback(payload);
    // The next cycle starts after the callback, which is handed the record of the cycle just
    // ended.
    InitializeNextPassCycleAndRefreshHome();
    const GameData* record = GameData::Instance();
    GameConst::InvokeChangeHeart(ChangeHeartArgs(false, record ? record->Heart() : 0, 0));
    RefreshPlayButton();
}

void MasterPassEndPopup::InitializeNextPassCycleAndRefreshHome() {
    std::vector<std::string> passKeys;
    if (!EventService::IsMasterPassEnabled(passKeys)) return;
    EventCycleManager* cycles = EventCycleManager::Instance();
    if (!cycles) return;
    // The keys are captured by copy, so the callback can use them whenever the cycle manager calls
    // it. The home buttons are refreshed after InitPayload, so they show the new cycle.
    cycles->ProcessCycleOnHomeEnter(
        MasterPassService::EventId,
        [passKeys] {
            MasterPassService::InitPayload(passKeys);
            if (HomeFrame* home = Home()) {
                home->CheckShowButtonMasterPass();
                home->ResetMasterPassButtonProgress();
            }
        },
        false);
}

void MasterPassEndPopup::RefreshPlayButton() {
    if (MasterPassButtonPlay* play = platform::FindObjectOfType<MasterPassButtonPlay>()) play->Refresh();
}

void MasterPassEndPopup::ResumeFlowSequence() {
    if (!pausedFlow) return;
    // Cleared before resuming, so a pause is answered by one resume even though both the coin
    // flight and CloseStep may call this.
    pausedFlow = false;
    if (HomeFlowManager::HasInstance()) HomeFlowManager::Instance()->ResumeFlow<MasterPassEndStepSO>("");
}

// ---- the bank ----

void MasterPassEndPopup::Click() {
    if (isClicked) return;
    isClicked = true;
    if (phaseIndex == 1) {
        // The chest animation is optional; the timed wait below moves the popup on with or without
        // it.
        if (platform::Animator* chest = animator.Get()) chest->Play(BankOpenState);
        phaseIndex = 2;
        platform::Ref<MasterPassEndPopup> self(this);
        // Taps stay latched for the length of the opening, then the second tap claims.
        CoroutineUtils::WaitInvoke(this, BankOpenSeconds, [self] {
            MasterPassEndPopup* popup = self.Get();
            if (!popup) return;
            popup->isClicked = false;
            SetText(popup->txtClick, Translate("TAP_TO_CLAIM", "Tap to claim"));
        });
        return;
    }
    if (phaseIndex != 2) return;  // the bank panel cannot be seen then: only the latch
    ClaimBank(false);
}

void MasterPassEndPopup::ClaimBank(bool resumeAlways) {
    // The latch is not released after this, so the bank cannot be claimed twice in one showing.
    phaseIndex = 3;
    platform::Ref<MasterPassEndPopup> self(this);
    auto fly = [self, resumeAlways] {
        if (MasterPassEndPopup* popup = self.Get()) popup->FlyBankCoins(resumeAlways);
    };
    if (UIAnimation* hide = hideAnimation2.Get())
        hide->Play(fly);
    else
        fly();
}

void MasterPassEndPopup::FlyBankCoins(bool resumeAlways) {
    ResourcesBar* bar = CoinBar();
    if (!bar) {
        // No bar to fly to: the coins are in the record already; straight to the presentation,
        // which resumes the flow when it ends.
        TempData::IsPauseUpdateCoinBar = false;
        if (resumeAlways) ResumeFlowSequence();
        Hide();
        return;
    }
    platform::Ref<MasterPassEndPopup> self(this);
    platform::Ref<ResourcesBar> barRef(bar);
    SplashItem::SplashCoin(
        SplashItem::CoinIcons, &gameObject(), bar->ObjCoin(), CoinLastCallbackDelay,
        [barRef] {
            if (ResourcesBar* b = barRef.Get()) b->ShowVFX();
        },
        [] {
            // Input is blocked from this callback until the next one releases it and hides the
            // popup.
            if (HomeFrame* home = Home()) home->BlockInput();
            if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::earn_coin);
            TempData::IsPauseUpdateCoinBar = false;
        },
        [self] {
            if (HomeFrame* home = Home()) home->UnblockInput();
            if (MasterPassEndPopup* popup = self.Get()) popup->Hide();
        });
    SendCloseEvent();
    // The popup leaves the screen while the coins fly; the last callback above still reaches it
    // through the Ref and runs Hide.
    gameObject().SetActive(false);
    // With rewards still to present the flow stays paused until CloseStep. It goes on now if there
    // are none, or if the skin asks for it, as Festive does.
    if (resumeAlways || allRewardCanClaim.empty()) ResumeFlowSequence();
}

// ---- the presentation ----

std::vector<Reward> MasterPassEndPopup::MergedRewards() const {
    // Adds up rewards of the same type for display: amounts of 2 and 3 become one entry of 5, in
    // the place and with the event id of the first. Coins are left out because Present appends
    // them as one sum from rewardCoin.
    std::vector<Reward> merged;
    for (const Reward& reward : allRewardCanClaim) {
        if (reward.type == Reward::Type::Coins) continue;
        auto same = std::find_if(merged.begin(), merged.end(), [&](const Reward& r) { return r.type == reward.type; });
        if (same == merged.end())
            merged.emplace_back(reward.type, reward.amount, reward.eventId);
        else
            same->amount += reward.amount;
    }
    return merged;
}

void MasterPassEndPopup::CloseStep(const std::function<void()>& onCompleted, bool holdCallback) {
    // The presentation is given two ways to close the popup, its hide and its finish. The first to
    // arrive does the work and the other returns here.
    if (closed_) return;
    closed_ = true;
    SendCloseEvent();
    // Nothing of this popup flies any more: the bar counts what the record holds.
    TempData::IsPauseUpdateCoinBar = false;
    TempData::DeltaSpeedUpdateCoin = 1;
    // The base hide deactivates, fires the hidden callback (unless held) and ends the flow's wait.
    FrameBase::Hide(nullptr, true, holdCallback);
    // Releases the input that the presentation's hide callback blocked in Present.
    if (HomeFrame* home = Home()) home->UnblockInput();
    ResumeFlowSequence();
    // Comes last, so the caller is told when the popup is hidden and the flow has been resumed.
    if (onCompleted) onCompleted();
}

void MasterPassEndPopup::Present(const Presentation& how, std::function<void()> onCompleted, bool holdCallback) {
    SetShown(panel1, false);
    SetShown(panel2, false);
    std::vector<Reward> merged = MergedRewards();
    TempData::DeltaSpeedUpdateCoin = 1;
    if (rewardCoin > 0) {
        // The bar is held again for a splash, as the bank's flight has already released it;
        // CloseStep lifts the hold.
        if (how.splash) TempData::IsPauseUpdateCoinBar = true;
        merged.emplace_back(Reward::Type::Coins, rewardCoin);
        rewardCoin = 0;
    }
    // Stored before the list is moved into the presentation. A filled presented_ also tells Hide
    // that a presentation is under way, so a second Hide does not open another.
    presented_ = merged;
    auto close = [self = platform::Ref<MasterPassEndPopup>(this), onCompleted, holdCallback] {
        if (MasterPassEndPopup* popup = self.Get()) popup->CloseStep(onCompleted, holdCallback);
    };
    if (merged.empty()) {
        presented_.clear();
        close();
        return;
    }
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* success = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    // The rewards were paid in the settlement, so without a presentation the popup can just close;
    // nothing is left ungranted.
    if (!success) {
        platform::Debug::LogError(std::string(LogTag) + "no reward presentation to show the settled rewards in");
        close();
        return;
    }
    if (!how.customItem.empty()) success->AddCustomItem(how.customItem, 0);
    const bool waits = how.waitsForFinish;
    success->Init(
        std::move(merged), how.type,
        [self = platform::Ref<MasterPassEndPopup>(this), close, waits](FrameBase*) {
            if (MasterPassEndPopup* popup = self.Get()) popup->gameObject().SetActive(false);
            if (HomeFrame* home = Home()) home->BlockInput();
            // Closes on hide unless a finish callback is still to come. A coin splash in the home
            // scene waits for that callback; the same splash in a scene without a coin bar closes
            // here, since waiting would leave the flow paused.
            if (!waits || !PresentationFinishes()) close();
        },
        how.overrideCoin, close, how.cardPlacement);
}

void MasterPassEndPopup::Hide(std::function<void()> onCompleted, bool, bool holdCallback) {
    // The instant argument is unnamed and has no effect: this hide goes through the presentation.
    if (closed_ || !presented_.empty()) return;  // closing or presenting already
    hasCardPack = std::any_of(allRewardCanClaim.begin(), allRewardCanClaim.end(),
                              [](const Reward& r) { return RewardUtils::IsRewardCardPack(r.type); });
    // Beside card packs the coins do not splash; the presentation then finishes after their claim.
    const bool splash = rewardCoin > 0 && !hasCardPack;
    // With 50 coins and no card pack, the coins splash and the popup waits for the finish. With a
    // card pack beside them, splash is false but the popup still waits, and the pack's own
    // placement goes along.
    Present({splash, splash || hasCardPack, RewardPopupType(), !hasCardPack, RewardPopupCardPlacement(), ""},
            std::move(onCompleted), holdCallback);
}

// ---- Festive ----

void FestivePassEndPopup::EndSession(std::function<void(MasterPassPayload*)> callback) {
    std::optional<MasterPassPayload> settling = BeginSettlement();
    if (!settling) return;
    MasterPassPayload& payload = *settling;

    SettlementPlan plan;
    plan.bankCoin = payload.BankCoin();
    plan.bankPlacement = FestivePlacement;
    // Has the bank booked even when it holds 0 coins.
    plan.payZeroBank = true;
    allRewardCanClaim.clear();
    pendingCoinRewards.clear();
    isUnlockBadge = false;
    const MasterPassConfigManagement* management = MasterPassConfigManagement::Instance();
    const int32_t maxStage = management ? management->MaxStage(&payload) : 0;
    const int32_t reached = MasterPassService::ConvertToStage(&payload, payload.tokens);
    for (int32_t s = 0; s <= reached; ++s) {
        if (FreeUnclaimed(payload, s))
            for (const Reward& reward : StageRewards(payload, s, PassProgressType::Free))
                allRewardCanClaim.push_back(reward);
        if (PremiumUnclaimed(payload, s)) {
            // Starts at -1 so that a missing config cannot unlock the badge: maxStage is then 0,
            // and the two do not match.
            int32_t recordStage = -1;
            std::vector<Reward> rewards = StageRewards(payload, s, PassProgressType::Premium, &recordStage);
            // The badge belongs to the last stage's premium reward, so it is due if that stage was
            // reached, the pass was bought and the reward was still unclaimed.
            if (recordStage == maxStage) isUnlockBadge = true;
            for (const Reward& reward : rewards) allRewardCanClaim.push_back(reward);
        }
    }
    rewardCoin = 0;
    // Splits the full list for paying: the coins are summed into a single grant, the other rewards
    // go to the plan. The full list remains in allRewardCanClaim for the presentation.
    for (const Reward& reward : allRewardCanClaim) {
        if (reward.type == Reward::Type::Coins)
            rewardCoin += reward.amount;
        else
            plan.grants.push_back({reward, FestivePlacement});
    }
    // The stage coins are paid with the settlement, under the pass's placement.
    if (rewardCoin > 0) pendingCoinRewards.push_back({Reward(Reward::Type::Coins, rewardCoin), FestivePlacement});
    // The badge is unlocked and worn inside the settlement, kept by the same save as the end.
    const bool badge = isUnlockBadge;
    // Runs as the first step of the commit, before coins and rewards.
    auto wearBadge = [badge] {
        GameData* record = GameData::Instance();
        if (!badge || !record) return;
        record->UnlockBadge(BadgeType::GoldenSnow, "reward", FestivePlacement);
        record->SetCurrentBadge(std::string(BadgeTypeName(BadgeType::GoldenSnow)));
    };
    if (!CommitSettlement(payload, plan, true, FestivePlacement, wearBadge)) {
        allRewardCanClaim.clear();
        rewardCoin = 0;
        TempData::IsPauseUpdateCoinBar = false;
        return;
    }
    // The tracking event and the profile notice wait for the successful commit, so a badge that
    // was rolled back is not announced. Without a profile config the event reports badge id 1.
    if (badge) {
        const ProfileConfig* profile = ProfileConfig::Instance();
        RuzIRE::AddTrackingEventFirebase("profile_change_badge_" +
                                         std::to_string(profile ? profile->GetBadgeId(BadgeType::GoldenSnow) : 1));
        GameConst::InvokeChangeProfile({});
    }
    settled_ = true;
    settledBankCoin_ = plan.bankCoin;
    FinishSettlement(MasterPassService::FindPayload(), callback);
}

void FestivePassEndPopup::Click() {
    if (isClicked) return;
    isClicked = true;
    if (phaseIndex == 1) {
        phaseIndex = 2;
        platform::Ref<FestivePassEndPopup> self(this);
        platform::SkeletonGraphic* chest = skeletonGraphic.Get();
        platform::AnimationState* state = chest ? chest->animationState() : nullptr;
        // A template without the chest skeleton skips the animation; the timed wait below still
        // opens the way to the claim.
        if (state) {
            if (platform::TrackEntryPtr entry = state->SetAnimation(0, OpenAnimation, false)) {
                entry->Event.Add([self](platform::TrackEntry*, const platform::SkeletonEvent& event) {
                    FestivePassEndPopup* popup = self.Get();
                    // The track can raise other events too; only the open event reveals the coins.
                    if (!popup || event.name != OpenEvent) return;
                    SetShown(popup->vfxObj, true);
                    if (platform::Transform* coins = popup->coinTrans.Get()) {
                        coins->gameObject().SetActive(true);
                        // Starts the coins at zero so that they pop up to full size within half a
                        // second; OutBack overshoots a little before it settles.
                        coins->SetLocalScale({0, 0, 0});
                        platform::DOScale(coins, 1.f, 0.5f).SetEase(platform::Ease::OutBack);
                    }
                });
                // Queued behind the opening and looped, so the open chest idles until it is
                // claimed.
                state->AddAnimation(0, OpenIdleAnimation, true, 0);
            }
        }
        CoroutineUtils::WaitInvoke(this, OpenSeconds, [self] {
            FestivePassEndPopup* popup = self.Get();
            if (!popup) return;
            popup->isClicked = false;
            SetText(popup->txtClick, Translate("TAP_TO_CLAIM", "Tap to claim"));
        });
        return;
    }
    if (phaseIndex != 2) return;
    // Passing true lets the flow go on as soon as the coins fly, even with rewards still to
    // present; the later resume in CloseStep then does nothing.
    ClaimBank(true);
}

void FestivePassEndPopup::Hide(std::function<void()> onCompleted, bool, bool holdCallback) {
    if (closed_ || !presented_.empty()) return;
    // Card packs play no part in this skin's choice: coins splash whenever there are any, and the
    // popup waits for the finish in just that case. The badge is added as a custom item if this
    // settlement unlocked it.
    const bool splash = rewardCoin > 0;
    Present({splash, splash, BigRewardType::FestivePass, true, "", isUnlockBadge ? badgeSprite : ""},
            std::move(onCompleted), holdCallback);
}
