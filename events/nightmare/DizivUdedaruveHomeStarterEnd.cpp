// The home starter's end side: the final board, the end rewards, and the per-visit bookkeeping.
//
// Rewards are claimed in the payload (and saved) before they are granted: an application closed
// between the two loses that reward, but no later end flow can pay it a second time.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "events/cards/CardConfig.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveRewardConfig.h"
#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "framework/bases/SceneChanger.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/profile/ProfileConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using Starter = DizivUdedaruveHomeStarter;

// A success flag the data callbacks fill in; shared with the callback, so an answer that comes
// after the routine was stopped writes into memory that still exists and changes nothing else.
struct EndAnswer {
    // Empty until the callback has run, so a wait can tell no answer yet from an answered false.
    // The board load uses ok alone and leaves rank at 0.
    std::optional<bool> ok;
    int32_t rank = 0;
};

// Puts the running mark back however the end flow's frame goes: to its end, stopped by its
// handle, or destroyed with its host. Only its own mark: a flow that outlived its visit (a reward
// popup open across a new home showing) leaves a later visit's flow marked running.
struct RunningEndMark {
    int32_t* running;
    int32_t visit;
    ~RunningEndMark() {
        // Example: a flow started in visit 3 is still open when visit 4 starts its own and writes
        // 4. When the old frame goes, 4 differs from 3, so the mark of visit 4 stays.
        if (*running == visit) *running = -1;
    }
};

// A grant that runs on its first call only: the hide callback, the end of the wait and a popup
// that never showed all lead to it.
std::function<void()> Once(std::function<void()> grant) {
    // The flag sits behind a shared pointer because std::function is copied freely: all copies of
    // the returned function share one flag, so one grant covers them together. The flag is set
    // before the grant runs, so a call made from inside the grant does nothing.
    auto granted = std::make_shared<bool>(false);
    return [granted, grant = std::move(grant)] {
        if (*granted) return;
        *granted = true;
        if (grant) grant();
    };
}

}  // namespace

// ---- per-visit bookkeeping ----

int32_t DizivUdedaruveHomeStarter::CurrentHomeVisit() {
    // Without a home flow manager the visit is 0, which never equals the idle marks of -1 used
    // below.
    return HomeFlowManager::HasInstance() ? HomeFlowManager::Instance()->HomeVisitCount : 0;
}

// The new count makes every EndWaitGuard captured earlier report that the player left, so an end
// flow still waiting for data stops. The deferral mark also keeps the automatic end flow away for
// the rest of this visit.
void DizivUdedaruveHomeStarter::NotifyPlayPressed() {
    ++_playPressCount;
    _endDeferredVisit = CurrentHomeVisit();
}

// Puts the three visit marks back to idle. Removing the handler before adding it keeps a single
// subscription when this is called more than once.
void DizivUdedaruveHomeStarter::RegisterSceneChange() {
    _sceneChangeVisit = -1;
    _endDeferredVisit = -1;
    _endRunningVisit = -1;
    SceneChanger::OnChangeSceneRequested.Remove(&DizivUdedaruveHomeStarter::OnChangeSceneRequested);
    SceneChanger::OnChangeSceneRequested.Add(&DizivUdedaruveHomeStarter::OnChangeSceneRequested);
}

// The first mark stops running waits and refuses new end flows; the second blocks the automatic
// start. Neither needs clearing: both stop matching as soon as the visit count moves on.
void DizivUdedaruveHomeStarter::OnChangeSceneRequested(const std::string&) {
    _sceneChangeVisit = CurrentHomeVisit();
    _endDeferredVisit = CurrentHomeVisit();
}

bool DizivUdedaruveHomeStarter::IsRunningEnd() {
    // A mark left by an earlier visit does not count as running, so a flow that still hangs there
    // cannot block the end flow of the current visit.
    return _endRunningVisit >= 0 && _endRunningVisit == CurrentHomeVisit();
}

bool DizivUdedaruveHomeStarter::IsChangingScene() { return _sceneChangeVisit == CurrentHomeVisit(); }

bool DizivUdedaruveHomeStarter::IsEndDeferredThisVisit() { return _endDeferredVisit == CurrentHomeVisit(); }

bool DizivUdedaruveHomeStarter::IsAutoEndBlockedThisVisit() {
    // Covers visit 0, when there is no home flow manager, and the first counted visit; the
    // automatic end flow can start from visit 2 on.
    if (CurrentHomeVisit() <= 1) return true;
    if (IsEndDeferredThisVisit()) return true;
    return HomeFlowManager::HasInstance() && HomeFlowManager::Instance()->IsShowLimitReached;
}

// Only an automatic start has to pass this. RunEnd itself checks just for a running flow and a
// scene change, so a tap still works in a visit where the end was deferred.
bool DizivUdedaruveHomeStarter::CanAutoRunEnd() { return !IsAutoEndBlockedThisVisit() && !IsRunningEnd(); }

DizivUdedaruveHomeStarter::EndWaitGuard DizivUdedaruveHomeStarter::EndWaitGuard::Capture() {
    EndWaitGuard guard;
    guard.PlayPressCount = _playPressCount;
    guard.HomeVisit = CurrentHomeVisit();
    FrameManager* frames = FrameManager::Instance();
    // A baseline rather than a demand for zero: with one frame open at capture, one open frame
    // later is fine and a second one counts as having left home.
    guard.FramesActive = frames ? frames->CountFramesActive() : 0;
    return guard;
}

// True as soon as one sign says the player moved on. A missing menu bar or frame manager is no
// such sign and is passed over, while a missing HomeFrame is one.
bool DizivUdedaruveHomeStarter::HasLeftHome(const EndWaitGuard& guard) {
    if (_playPressCount != guard.PlayPressCount) return true;
    if (guard.HomeVisit != CurrentHomeVisit()) return true;
    if (IsChangingScene()) return true;
    if (!platform::FindObjectOfType<HomeFrame>()) return true;
    if (MenuBarManager* bar = MenuBarManager::Instance(); bar && bar->OptionMenu() != MenuBarOption::Home) return true;
    if (FrameManager* frames = FrameManager::Instance(); frames && frames->CountFramesActive() > guard.FramesActive)
        return true;
    return MediationManager::IsShowingAds;
}

bool DizivUdedaruveHomeStarter::StopIfLeftHome(const EndWaitGuard& guard) {
    if (!HasLeftHome(guard)) return false;
    // Keeps CanAutoRunEnd false for the rest of the visit, so the interrupted flow does not start
    // again by itself while the player is busy elsewhere.
    _endDeferredVisit = CurrentHomeVisit();
    return true;
}

// Ends when the data is there, when the player has left home or when the wait gives up at
// EndWaitSeconds, and does not tell which. Callers therefore check StopIfLeftHome first and then
// look at their own answer. The guard is taken by value, so the condition holds its own copy.
platform::Routine DizivUdedaruveHomeStarter::WaitEndData(std::function<bool()> isDone, EndWaitGuard guard) {
    std::function<bool()> over = [isDone = std::move(isDone), guard] {
        return (isDone && isDone()) || HasLeftHome(guard);
    };
    co_await DizivUdedaruveLbApi::WaitUntilDone(std::move(over), EndWaitSeconds);
}

// ---- the end flow ----

platform::Routine DizivUdedaruveHomeStarter::RunEnd() {
    if (IsRunningEnd() || IsChangingScene()) co_return;
    // The mark is set before the first co_await, so a second start in the same visit is refused
    // from here on. RunningEndMark then copies the value just written, so the two lines must keep
    // their order.
    _endRunningVisit = CurrentHomeVisit();
    // Reset only once the flow is accepted: a refused call leaves the flag of the flow that is
    // already running alone.
    _endFailedOnServer = false;
    RunningEndMark mark{&_endRunningVisit, _endRunningVisit};
    co_await RunEndOnce();
}

platform::Routine DizivUdedaruveHomeStarter::RunEndFromClick() {
    // A flow refused because one already runs (or the scene goes) says nothing: the failure
    // flag would be an earlier flow's.
    if (IsRunningEnd() || IsChangingScene()) co_return;
    co_await RunEnd();
    // The flag is set only when the final rank or the final board did not load. Leaving home or
    // closing the finish popup without Claim ends the flow without a tooltip.
    if (_endFailedOnServer)
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(NoInternetTerm), TooltipSeconds);
}

// The steps build on each other: send pending attempts, fetch the rank, load the board, show the
// finish popup, then pay rank rewards and milestones and complete the event. Every early return
// comes before the first claim, so a flow that stops there has granted nothing and can run again.
platform::Routine DizivUdedaruveHomeStarter::RunEndOnce() {
    // Captured once and used for all three waits, so a frame opened or Play pressed between two of
    // them still counts.
    const EndWaitGuard guard = EndWaitGuard::Capture();

    DizivUdedaruveAttempt::Flush();
    // Waits are named before their co_await: a capturing lambda written inside the co_await
    // expression is destroyed twice by the compiler this builds with.
    std::function<bool()> sent = [] { return !DizivUdedaruveAttempt::IsFlushing(); };
    // Only leaving home stops the flow here. A flush still going when the wait gives up does not,
    // and the rank is asked for anyway.
    co_await WaitEndData(sent, guard);
    if (StopIfLeftHome(guard)) co_return;

    auto fetched = std::make_shared<EndAnswer>();
    DizivUdedaruveService::FetchFinalRank([fetched](bool ok, int32_t rank) {
        fetched->rank = rank;
        // Set last, because a filled ok is what ends the wait and the rank must be in place by
        // then.
        fetched->ok = ok;
    });
    std::function<bool()> rankAnswered = [fetched] { return fetched->ok.has_value(); };
    co_await WaitEndData(rankAnswered, guard);
    if (StopIfLeftHome(guard)) co_return;
    // Comparing the optional with true catches both cases at once: an answer of false and no
    // answer within the wait.
    if (fetched->ok != true) {
        _endFailedOnServer = true;
        platform::Debug::Log("[DizivUdedaruve] end flow: the final rank did not load");
        co_return;
    }
    const int32_t rank = fetched->rank;

    auto board = std::make_shared<EndAnswer>();
    // The entries are ignored here; only whether they loaded matters, because the finish popup is
    // not opened without a board.
    DizivUdedaruveLeaderboardView::LoadEntries(
        [board](bool loaded, const std::optional<DizivUdedaruveLeaderboardView::Entries>&) { board->ok = loaded; });
    std::function<bool()> boardAnswered = [board] { return board->ok.has_value(); };
    co_await WaitEndData(boardAnswered, guard);
    if (StopIfLeftHome(guard)) co_return;
    if (board->ok != true) {
        _endFailedOnServer = true;
        platform::Debug::Log("[DizivUdedaruve] end flow: the final board did not load");
        co_return;
    }

    platform::Ref<NightmareLeaderboardFinishPopup> finish;
    if (FrameManager* frames = FrameManager::Instance()) {
        co_await frames->PushAndWait<NightmareLeaderboardFinishPopup>(
            [&finish](NightmareLeaderboardFinishPopup* popup) { finish = popup; });
    }
    // Closed without Claim, or never shown: nothing is granted or stored; the event keeps
    // waiting for its end.
    if (!finish || !finish->ClaimClicked()) co_return;

    // This list and the milestone list below only decide which popups appear and what they show.
    // What is paid comes from the claim calls inside the grants. If an earlier run claimed the
    // rank rewards but did not complete, the list is empty and the flow goes on to the milestones.
    const std::vector<Reward> rankRewards = DizivUdedaruveService::IsEndRankRewardClaimed()
                                                ? std::vector<Reward>{}
                                                : DizivUdedaruveRewards::Merge(DizivUdedaruveRewards::GetRankRewards(rank));
    const std::vector<int32_t> claimable = DizivUdedaruveService::GetClaimableMilestones();
    const std::vector<Reward> milestoneRewards = GetMilestoneRewardsPreview(&claimable);
    bool hasCardPack = false;

    if (!rankRewards.empty()) {
        // Captures the rank by value and nothing of this frame by reference, so the popup's hide
        // callback can still run it after the flow was stopped.
        auto grantRank = Once([rank] {
            const std::vector<Reward> claimed = DizivUdedaruveService::ClaimEndRankRewards(rank);
            // The claim is the gate: when it hands back nothing, nothing is granted, whatever the
            // popup showed.
            if (claimed.empty()) return;
            const std::string placement =
                DizivUdedaruveTrackingService::GetRankingRewardPlacement(rank, DizivUdedaruveService::GetDisplayTokens());
            RewardUtils::GrantRewards(claimed, RewardReason, placement, true, false, true);
            UnlockFrameRewards(claimed, placement);
        });
        hasCardPack = HasCardPack(rankRewards);
        co_await ShowEndRewardPopup(rankRewards, BigRewardType::DizivUdedaruveTop, rank, grantRank);
    }

    if (!milestoneRewards.empty()) {
        // The milestones are claimed anew when the grant runs, and exactly the thresholds that
        // claim returns are paid, not the list read before the popup.
        auto grantMilestones = Once([] {
            const std::vector<int32_t> claimed = DizivUdedaruveService::ClaimReachedMilestones();
            GrantMilestoneRewards(&claimed);
        });
        hasCardPack = hasCardPack || HasCardPack(milestoneRewards);
        co_await ShowEndRewardPopup(milestoneRewards, BigRewardType::DizivUdedaruve, 0, grantMilestones);
    }

    // Reached only after both popups are done, or at once when there was nothing to show, so a
    // rank without rewards still completes the event.
    DizivUdedaruveService::CompleteEndFlow();
    platform::Debug::Log("[DizivUdedaruve] end flow completed at rank " + std::to_string(rank));
    RefreshHome();
    if (hasCardPack) OpenCardPacksAfterFlow();
}

// ---- reward popups ----

platform::Routine DizivUdedaruveHomeStarter::ShowEndRewardPopup(std::vector<Reward> rewards, BigRewardType type,
                                                                int32_t rank, std::function<void()> grant) {
    const bool hasCard = HasCardPack(rewards);
    // Coins fly in only when no card pack is among the rewards: coins alone splash, while coins
    // together with a pack do not.
    const bool splashCoins =
        !hasCard && std::any_of(rewards.begin(), rewards.end(), [](const Reward& r) { return r.type == Reward::Type::Coins; });
    std::function<void()> grantOnce = Once(std::move(grant));

    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogError("[DizivUdedaruve] no reward popup to show the end rewards; granted without it");
        // Without a popup no hide callback will ever come, so the reward is paid right here.
        grantOnce();
        co_return;
    }

    auto done = std::make_shared<bool>(false);
    std::function<void(FrameBase*)> onHide = [done, splashCoins, grantOnce](FrameBase*) {
        // The coin bar keeps its number until the splash has flown the coins in.
        if (splashCoins) TempData::IsPauseUpdateCoinBar = true;
        grantOnce();
        // With a splash, hiding the popup is not the end: done waits for onSplash, which keeps the
        // next popup from opening while the coins still fly.
        if (!splashCoins) *done = true;
    };
    std::function<void()> onSplash;
    if (splashCoins) onSplash = [done] { *done = true; };

    if (type == BigRewardType::DizivUdedaruveTop) {
        popup->Init(rewards, type, onHide, splashCoins, onSplash, std::string(), true, false);
        const std::vector<CustomItemInfo> items = BuildProfileRewardItems(rewards);
        if (!items.empty()) popup->AddCustomItemList(items, CustomItemRow::Bottom);
        popup->SetTitleArgs({std::to_string(rank)});
    } else {
        popup->Init(rewards, type, onHide, splashCoins, onSplash, std::string(), false, false);
    }
    // The pack stays unopened here; RunEndOnce offers it through OpenCardPacksAfterFlow once the
    // whole end flow is complete.
    if (hasCard) popup->DeferCardPackClaim();

    std::function<bool()> isDone = [done] { return *done; };
    co_await WaitRewardPopupDone(popup, isDone);
    // Does nothing when the hide callback already paid. It pays when the popup went away without
    // running that callback.
    grantOnce();
}

// Waits in two stages. While the popup is on screen there is no limit, since the player may take
// any time to read it. The timeout starts only once the popup is gone and covers a splash or
// callback that never reports back.
platform::Routine DizivUdedaruveHomeStarter::WaitRewardPopupDone(PurchaseSuccessPopup* popup,
                                                                 std::function<bool()> isDone) {
    auto finished = [&isDone] { return isDone && isDone(); };
    // Held through a Ref so that a popup destroyed during the wait tests as false and ends the
    // first loop.
    platform::Ref<PurchaseSuccessPopup> shown(popup);
    while (!finished() && shown && shown->gameObject().activeInHierarchy()) co_await platform::WaitForNextFrame{};
    const double deadline = platform::Time::unscaledTimeAsDouble() + RewardPopupTimeout;
    while (!finished() && platform::Time::unscaledTimeAsDouble() < deadline) co_await platform::WaitForNextFrame{};
}

// ---- granting ----

std::vector<Reward> DizivUdedaruveHomeStarter::GrantMilestoneRewards(const std::vector<int32_t>* thresholds) {
    // Pays whatever thresholds it is given and checks no claim, so callers must pass only
    // milestones they have already claimed.
    if (!thresholds || thresholds->empty()) return {};
    const int32_t tokensTotal = DizivUdedaruveService::GetDisplayTokens();
    std::vector<Reward> granted;
    for (int32_t threshold : *thresholds) {
        const std::vector<Reward> list = DizivUdedaruveRewards::GetMilestoneRewards(threshold);
        if (list.empty()) continue;
        const std::string placement = DizivUdedaruveTrackingService::GetMilestoneRewardPlacement(
            DizivUdedaruveTrackingService::GetMilestoneIndex(threshold), tokensTotal);
        // Each milestone is granted on its own under its own placement. The merged list returned
        // at the end is for display and must not be granted again.
        RewardUtils::GrantRewards(list, RewardReason, placement, true, false, true);
        granted.insert(granted.end(), list.begin(), list.end());
    }
    return DizivUdedaruveRewards::Merge(granted);
}

// Grants first and shows afterwards, so the popup gets no hide callback and a missing popup costs
// only the display.
void DizivUdedaruveHomeStarter::GrantAndShowMilestoneRewards(const std::vector<int32_t>& thresholds) {
    const std::vector<Reward> rewards = GrantMilestoneRewards(&thresholds);
    if (rewards.empty()) return;
    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogWarning("[DizivUdedaruve] no reward popup to show the milestone rewards (granted)");
        return;
    }
    popup->Init(rewards, BigRewardType::DizivUdedaruve, nullptr, false, nullptr, std::string(), false, false);
}

// Uses the same lookup and merge as GrantMilestoneRewards. The two must change together, or the
// popup would show something other than what is paid.
std::vector<Reward> DizivUdedaruveHomeStarter::GetMilestoneRewardsPreview(const std::vector<int32_t>* thresholds) {
    if (!thresholds) return {};
    std::vector<Reward> all;
    for (int32_t threshold : *thresholds) {
        const std::vector<Reward> list = DizivUdedaruveRewards::GetMilestoneRewards(threshold);
        all.insert(all.end(), list.begin(), list.end());
    }
    return DizivUdedaruveRewards::Merge(all);
}

bool DizivUdedaruveHomeStarter::HasCardPack(const std::vector<Reward>& rewards) {
    return std::any_of(rewards.begin(), rewards.end(),
                       [](const Reward& r) { return RewardUtils::IsRewardCardPack(r.type); });
}

void DizivUdedaruveHomeStarter::UnlockFrameRewards(const std::vector<Reward>& rewards, const std::string& placement) {
    GameData* data = GameData::Instance();
    if (!data) return;
    for (const Reward& reward : rewards) {
        // For a frame reward, amount holds the number of the frame type, not a quantity. A number
        // that is no defined frame is skipped before the cast.
        if (reward.type != Reward::Type::Frame || !IsDefinedFrameType(reward.amount)) continue;
        data->UnlockFrame(static_cast<FrameType>(reward.amount), RewardReason, placement, "frame");
    }
}

// Takes the sprite from the reward config first and from the profile entry if that is empty; a
// reward with neither is left out of the row. Without a reward config the icon size is 0. Without
// a profile config the list is empty, even if the reward config has sprites.
std::vector<CustomItemInfo> DizivUdedaruveHomeStarter::BuildProfileRewardItems(const std::vector<Reward>& rewards) {
    const ProfileConfig* profile = ProfileConfig::Instance();
    if (!profile) return {};
    const DizivUdedaruveRewardConfig* config = DizivUdedaruveRewardConfig::Instance();
    std::vector<CustomItemInfo> items;
    // Frames first, then profile pictures, each group in reward order.
    for (const Reward& reward : rewards) {
        if (reward.type != Reward::Type::Frame || !IsDefinedFrameType(reward.amount)) continue;
        const auto frame = static_cast<FrameType>(reward.amount);
        std::string sprite = config ? config->GetRewardPopupFrameSprite(frame) : std::string();
        if (sprite.empty())
            if (const FrameReward* entry = profile->GetFrameRewardByType(frame)) sprite = entry->frameSprite;
        if (sprite.empty()) continue;
        items.emplace_back(sprite, "Frame", 0.f, config ? config->RewardPopupFrameIconSize() : 0.f, false,
                           platform::Vector2{0, 0});
    }
    for (const Reward& reward : rewards) {
        if (reward.type != Reward::Type::Avatar || !IsDefinedAvatarType(reward.amount)) continue;
        const auto avatar = static_cast<AvatarType>(reward.amount);
        std::string sprite = config ? config->GetRewardPopupAvatarSprite(avatar) : std::string();
        if (sprite.empty())
            if (const AvatarReward* entry = profile->GetAvatarRewardByType(avatar)) sprite = entry->avatarSprite;
        if (sprite.empty()) continue;
        items.emplace_back(sprite, "Avatar", 0.f, config ? config->RewardPopupAvatarIconSize() : 0.f, false,
                           platform::Vector2{0, 0});
    }
    return items;
}

// ---- card packs the reward popups left unopened ----

void DizivUdedaruveHomeStarter::OpenCardPacksAfterFlow() {
    HomeFlowManager* flow = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance() : nullptr;
    if (flow && flow->IsRunningFlow()) {
        // Moving the menu while the home flow runs would cut into it, so the opening waits for its
        // completion. Remove before Add keeps one subscription if two end flows get here.
        flow->OnFlowCompleted.Remove(&DizivUdedaruveHomeStarter::OpenDeferredCardPacks);
        flow->OnFlowCompleted.Add(&DizivUdedaruveHomeStarter::OpenDeferredCardPacks);
        return;
    }
    OpenDeferredCardPacks();
}

// Unsubscribes itself first, so it runs once per request and not after each later home flow. On
// the direct path there is nothing to remove.
void DizivUdedaruveHomeStarter::OpenDeferredCardPacks() {
    if (HomeFlowManager::HasInstance())
        HomeFlowManager::Instance()->OnFlowCompleted.Remove(&DizivUdedaruveHomeStarter::OpenDeferredCardPacks);
    const CardConfigSO* cards = CardConfig::Config();
    if (!cards || !cards->IsInEvent() || !cards->HasReward()) return;
    // The home tab's own answer to a tap offers the waiting packs and rewards.
    if (MenuBarManager* bar = MenuBarManager::Instance()) bar->Focus(MenuBarOption::Home, true);
}
