#include "events/cards/CardAlbumStepSO.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardEndPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "events/cards/ui/CardStartPopup.h"
#include "events/cards/ui/CardUnclaimRewardPopup.h"
#include "events/cards/ui/HomeCardTutorial.h"
#include "framework/time/TrustTimeProvider.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"

namespace {

// The popup manager of the loaded scenes; asking makes none where there is none.
FrameManager* ExistingFrames() {
    return platform::Engine::Current() ? platform::FindObjectOfType<FrameManager>() : nullptr;
}

template <class T>
bool Showing() {
    FrameManager* frames = ExistingFrames();
    return frames && frames->CheckShowingFrame<T>() != nullptr;
}

// The same on a manager already in hand, as the popup waits ask it every frame; false once the
// manager is gone (a scene load).
template <class T>
bool ShowingOn(const platform::Ref<FrameManager>& frames) {
    FrameManager* manager = frames.Get();
    return manager && manager->CheckShowingFrame<T>() != nullptr;
}

// Pause and resume under this step's own type (the flow ignores them when another step is
// current or no flow runs).
void PauseHomeFlow() {
    if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->PauseFlow<CardAlbumStepSO>("");
}
void ResumeHomeFlow() {
    if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->ResumeFlow<CardAlbumStepSO>("");
}

// The player's recorded album start; the minimum date when never set or unreadable.
platform::DateTime AlbumStartTime(GameData* data) {
    if (!data) return platform::DateTime::MinValue();
    try {
        return data->TimeStartPlayCardAlbumEvent();
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("CardAlbumStepSO: the album start time is unreadable (") +
                                  error.what() + "); read as never started");
        return platform::DateTime::MinValue();
    }
}

}  // namespace

void RegisterCardAlbumHomeFlowSteps() { HomeFlowSteps::Register<CardAlbumStepSO>(CardAlbumStepSO::StepName); }

std::optional<CardAlbumStepSO::Reason> CardAlbumStepSO::ReasonFor(CardAlbumSeasonAction action) {
    switch (action) {
        case CardAlbumSeasonAction::StartFirstTime: return Reason::FirstTime;
        case CardAlbumSeasonAction::ClaimReward: return Reason::HasReward;
        case CardAlbumSeasonAction::EndOldSeason: return Reason::EndSeasonOld;
        case CardAlbumSeasonAction::EndNewSeason: return Reason::EndSeason;
        case CardAlbumSeasonAction::SilentResetAndStart: return Reason::ResetSeasonNoReward;
        case CardAlbumSeasonAction::ClaimLegacySeasonReward: return Reason::ClaimLegacySeasonReward;
        case CardAlbumSeasonAction::None: break;
    }
    return std::nullopt;
}

CardConfigSO* CardAlbumStepSO::Config() const { return cardConfig ? cardConfig : CardConfig::Config(); }

CardAlbumSeasonAction CardAlbumStepSO::DecideSeasonAction() const {
    CardConfigSO* config = Config();
    if (!config) return CardAlbumSeasonAction::None;
    GameData* data = GameData::Instance();
    CardAlbumSeasonBranch::Input input;
    input.turnedOn = config->IsTurnOnCardEvent();
    input.reachLevelUnlock = CardConfigSO::IsReachLevelUnlockEvent(0);
    // Looked for, never made: a provider is the boot's to start.
    input.isTrustedTime = TrustTimeProvider::Exists() && TrustTimeProvider::Instance() &&
                          TrustTimeProvider::Instance()->IsTrusted();
    input.hasClaimFreeStart = data && data->IsClaimFreeStartSeason();
    input.hasReward = config->HasReward();
    input.now = config->NowTime();
    input.timeStart = AlbumStartTime(data);
    input.oldStart = CardConfigSO::SeasonOldStart();
    input.oldEnd = CardConfigSO::SeasonOldEnd();
    input.newStart = CardConfigSO::SeasonNewStart();
    input.newEnd = CardConfigSO::SeasonNewEnd();
    input.legacySeasonStart = CardConfigSO::LegacySeasonStart();
    input.legacySeasonEnd = CardConfigSO::LegacySeasonEnd();
    return CardAlbumSeasonBranch::Decide(input);
}

bool CardAlbumStepSO::IsRunningEndSeasonFlow() const { return Showing<CardEndPopup>(); }
bool CardAlbumStepSO::IsRunningStartSeasonFlow() const { return Showing<CardStartPopup>(); }
bool CardAlbumStepSO::IsRunningClaimLegacyRewardFlow() const { return Showing<CardUnclaimRewardPopup>(); }

bool CardAlbumStepSO::IsEndOrOutOfSeason(bool& isOldSeason) {
    const CardAlbumSeasonAction action = DecideSeasonAction();
    isOldSeason = action == CardAlbumSeasonAction::EndOldSeason ||
                  action == CardAlbumSeasonAction::ClaimLegacySeasonReward;
    return isOldSeason || action == CardAlbumSeasonAction::EndNewSeason ||
           action == CardAlbumSeasonAction::SilentResetAndStart;
}

void CardAlbumStepSO::Init(HomeCardTutorial* homeCardTutorial) { _homeCardTutorial = homeCardTutorial; }

HomeCardTutorial* CardAlbumStepSO::GetHomeCardTutorial() const { return _homeCardTutorial.Get(); }

bool CardAlbumStepSO::OnCanExecute() {
    const CardAlbumSeasonAction action = DecideSeasonAction();
    const std::optional<Reason> reason = ReasonFor(action);
    if (!reason) return false;
    if (action == CardAlbumSeasonAction::ClaimReward) {
        _blockCardPackDone = false;
        _blockCardAlbumDone = false;
        _blockCardAlbumComplete = false;
    }
    return SetResultOk(static_cast<int32_t>(*reason));
}

platform::Routine CardAlbumStepSO::OnExecute() {
    // RunFlowFor ends at once for a reason this step never hands out.
    const Reason reason = static_cast<Reason>(GetReason());
    PauseHomeFlow();
    // Every way out resumes the flow: the end of the branch, a sub-flow that ends at once, and
    // the routine stopped while a popup is open.
    struct ResumeOnExit {
        ~ResumeOnExit() { ResumeHomeFlow(); }
    } resume;
    co_await RunFlowFor(reason);
}

platform::Routine CardAlbumStepSO::RunFlowFor(Reason reason) {
    switch (reason) {
        case Reason::FirstTime: co_await FirstTimeFlow(false); break;
        case Reason::EndSeason:
        case Reason::EndSeasonOld: co_await EndSeasonFlow(); break;
        case Reason::ResetSeasonNoReward: co_await SilentResetFlow(); break;
        case Reason::ClaimLegacySeasonReward: co_await LegacyClaimFlow(); break;
        case Reason::HasReward: co_await HandOutRewards(); break;
        default: break;
    }
}

platform::Routine CardAlbumStepSO::ExecuteEndSeasonFlow() {
    switch (DecideSeasonAction()) {
        case CardAlbumSeasonAction::ClaimLegacySeasonReward: co_await LegacyClaimFlow(); break;
        case CardAlbumSeasonAction::SilentResetAndStart: co_await SilentResetFlow(); break;
        default: co_await EndSeasonFlow(); break;
    }
}

// ---- the reward hand-out ----

bool CardAlbumStepSO::OpenPack(FrameManager& frames, CardPackType type) {
    platform::Ref<CardAlbumStepSO> self(this);
    CardRewardPopup* popup = frames.Push<CardRewardPopup>([self, type](CardRewardPopup* shown) {
        shown->Init(type, [self] { if (CardAlbumStepSO* step = self.Get()) step->OnPackScreenClosed(); }, false);
    });
    if (!popup) platform::Debug::LogError("CardAlbumStepSO: the pack-opening screen could not open");
    return popup != nullptr;
}

void CardAlbumStepSO::OnPackScreenClosed() {
    CardConfigSO* config = Config();
    FrameManager* frames = ExistingFrames();
    CardRewardPopup* popup = frames ? frames->GetFrame<CardRewardPopup>() : nullptr;
    CardPackType next = CardPackType::None;
    if (config && popup && config->HasCardPackWaitOpen(next)) {
        // The same screen again for the next pack, shown rather than pushed.
        _blockCardPackDone = false;
        platform::Ref<CardAlbumStepSO> self(this);
        popup->Init(next, [self] { if (CardAlbumStepSO* step = self.Get()) step->OnPackScreenClosed(); }, false);
        popup->Show();
        return;
    }
    _blockCardPackDone = true;
}

void CardAlbumStepSO::PresentNextSet(FrameManager& frames, bool showAgain) {
    CardConfigSO* config = Config();
    CardAlbumData* set = nullptr;
    while (config && config->HasAlbumReward(set) && set) {
        _blockCardAlbumDone = false;
        CardAlbumTrackingService::TrackCompleteSet(&config->cardCollectionAlbum, set);
        // Granted before the popup: it only celebrates, so closing it early loses nothing.
        set->Claim(SetClaimPlacement);
        platform::Ref<CardAlbumStepSO> self(this);
        platform::Ref<FrameManager> framesRef(&frames);
        auto onClosed = [self, framesRef] {
            CardAlbumStepSO* step = self.Get();
            FrameManager* manager = framesRef.Get();
            if (!step) return;
            if (manager)
                step->PresentNextSet(*manager, true);
            else
                step->_blockCardAlbumDone = true;
        };
        CardAlbumRewardPopup* popup = nullptr;
        if (showAgain && (popup = frames.GetFrame<CardAlbumRewardPopup>())) {
            popup->Init(set, std::move(onClosed));
            popup->Show();
        } else {
            popup = frames.Push<CardAlbumRewardPopup>(
                [set, &onClosed](CardAlbumRewardPopup* shown) { shown->Init(set, std::move(onClosed)); });
        }
        if (popup) return;
        platform::Debug::LogError("CardAlbumStepSO: the set reward popup could not open");
        // Claimed all the same; a set the claim left claimable would be found again for ever.
        if (set->CanClaim()) break;
    }
    _blockCardAlbumDone = true;
}

platform::Routine CardAlbumStepSO::DrainWaitingPacks(platform::Ref<FrameManager> frames) {
    CardConfigSO* config = Config();
    CardPackType type = CardPackType::None;
    _blockCardPackDone = false;
    if (config && frames && config->HasCardPackWaitOpen(type) && OpenPack(*frames, type)) {
        // A screen that went away without its close (a scene load turns every popup off) ends
        // the wait as well.
        while (!_blockCardPackDone && ShowingOn<CardRewardPopup>(frames)) co_await platform::WaitForNextFrame{};
    }
    _blockCardPackDone = true;
}

platform::Routine CardAlbumStepSO::HandOutRewards() {
    CardConfigSO* config = Config();
    FrameManager* frames = config ? FrameManager::Instance() : nullptr;
    if (!frames) {
        _blockCardPackDone = _blockCardAlbumDone = _blockCardAlbumComplete = true;
        co_return;
    }

    const platform::Ref<FrameManager> framesRef(frames);
    // 1. The waiting packs, on one pack screen shown again for each.
    co_await DrainWaitingPacks(framesRef);

    // 2. The completed sets, one after another.
    if (!framesRef) co_return;
    PresentNextSet(*framesRef, false);
    while (!_blockCardAlbumDone && ShowingOn<CardAlbumRewardPopup>(framesRef)) co_await platform::WaitForNextFrame{};
    _blockCardAlbumDone = true;

    // 3. The completed collection: the popup is given the rewards before the claim, which moves
    // the collection on to its next (grand) reward.
    if (config->CanClaim()) {
        CardCollectionAlbum& album = config->cardCollectionAlbum;
        FrameManager* manager = framesRef.Get();
        CardCompleteRewardPopup* popup = manager ? manager->GetFrame<CardCompleteRewardPopup>() : nullptr;
        platform::Ref<CardAlbumStepSO> self(this);
        if (popup)
            popup->Init([self] { if (CardAlbumStepSO* step = self.Get()) step->_blockCardAlbumComplete = true; },
                        album.GetRewards());
        CardAlbumTrackingService::TrackCompleteCollection(&album);
        album.Claim();
        if (popup && manager->Push<CardCompleteRewardPopup>()) {
            while (!_blockCardAlbumComplete && ShowingOn<CardCompleteRewardPopup>(framesRef))
                co_await platform::WaitForNextFrame{};
        } else {
            platform::Debug::LogError("CardAlbumStepSO: the collection reward popup could not open");
        }
    }
    _blockCardAlbumComplete = true;
}

// ---- the season flows ----

platform::Routine CardAlbumStepSO::FirstTimeFlow(bool countExtraPopup) {
    CardConfigSO* config = Config();
    // The album stopped running (switched off, the season over): nothing to start.
    if (!config || !config->IsInEvent()) co_return;
    if (countExtraPopup)
        if (HomeFlowManager* manager = HomeFlowManager::Instance()) manager->IncreaseShowTotal();

    const platform::Ref<FrameManager> frames(FrameManager::Instance());
    auto closed = std::make_shared<bool>(false);
    CardStartPopup* popup = frames ? frames->Push<CardStartPopup>([closed](CardStartPopup* shown) {
        shown->actionClose = [closed] { *closed = true; };
    })
                                   : nullptr;
    if (!popup) {
        platform::Debug::LogError("CardAlbumStepSO: the season start popup could not open");
        co_return;
    }
    co_await platform::WaitForNextFrame{};
    // The start popup hands its close to the pack screen it opens; a popup turned off without
    // its close ends the wait too.
    while (!*closed && (ShowingOn<CardStartPopup>(frames) || ShowingOn<CardRewardPopup>(frames)))
        co_await platform::WaitForNextFrame{};

    if (HomeCardTutorial* tutorial = _homeCardTutorial.Get()) {
        co_await tutorial->CallShow();
    } else {
        platform::Debug::Log("CardAlbumStepSO: no home card tutorial registered; the tutorial is skipped");
    }
}

platform::Routine CardAlbumStepSO::EndSeasonFlow() {
    if (IsRunningEndSeasonFlow()) co_return;
    CardConfigSO* config = Config();
    const platform::Ref<FrameManager> frames(config ? FrameManager::Instance() : nullptr);
    if (!frames) co_return;

    // The packs still waiting are opened on the pack screen first.
    co_await DrainWaitingPacks(frames);
    if (!frames) co_return;

    CardEndPopup* popup = frames->GetFrame<CardEndPopup>();
    if (!popup) {
        // Without it the season is neither paid out nor reset: the next visit decides again.
        platform::Debug::LogError("CardAlbumStepSO: the season end popup could not open");
        co_return;
    }
    auto closed = std::make_shared<bool>(false);
    popup->closeAction = [closed] { *closed = true; };
    co_await frames->PushAndWait<CardEndPopup>();
    // Its Continue may hand the close on to the unclaimed-reward popup.
    while (!*closed && ShowingOn<CardUnclaimRewardPopup>(frames)) co_await platform::WaitForNextFrame{};

    co_await FirstTimeFlow(true);
}

platform::Routine CardAlbumStepSO::SilentResetFlow() {
    if (IsRunningEndSeasonFlow() || IsRunningStartSeasonFlow()) co_return;
    CardConfigSO* config = Config();
    if (!config) co_return;
    config->cardCollectionAlbum.ResetSeason();
    co_await FirstTimeFlow(true);
}

platform::Routine CardAlbumStepSO::LegacyClaimFlow() {
    if (IsRunningEndSeasonFlow() || IsRunningStartSeasonFlow() || IsRunningClaimLegacyRewardFlow()) co_return;
    CardConfigSO* config = Config();
    if (!config) co_return;
    config->SilentClaimCardPackEndSeason();
    int32_t starAmount = 0;
    const std::vector<Reward> rewards = config->GetEndSeasonReward(starAmount, /*claimWhenGet=*/false);
    if (rewards.empty() && starAmount == 0) {
        config->cardCollectionAlbum.ResetSeason();
        co_await FirstTimeFlow(true);
        co_return;
    }

    const platform::Ref<FrameManager> frames(FrameManager::Instance());
    CardUnclaimRewardPopup* popup = frames ? frames->GetFrame<CardUnclaimRewardPopup>() : nullptr;
    if (!popup) {
        // Nothing granted and nothing reset: the next visit pays it out.
        platform::Debug::LogError("CardAlbumStepSO: the unclaimed reward popup could not open");
        co_return;
    }
    auto closed = std::make_shared<bool>(false);
    popup->Init([closed] {
        *closed = true;
        CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
    });
    if (frames->Push<CardUnclaimRewardPopup>()) {
        while (!*closed && ShowingOn<CardUnclaimRewardPopup>(frames)) co_await platform::WaitForNextFrame{};
    }
    co_await FirstTimeFlow(true);
}
