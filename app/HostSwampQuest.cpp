#include "HostSwampQuest.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "HostSupport.h"
#include "events/EventService.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestRules.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"
#include "events/swamp_quest/ui/SwampQuestStartPopup.h"
#include "events/swamp_quest/ui/SwampQuestTutorial.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameBase.h"

namespace tanglory {

namespace {

void PrintPresentation(const SwampQuestPresentationReport& report) {
    switch (report.mode) {
        case SwampQuestPresentation::Jump:
            Print(fmt::format("swamp main: Jump to leaf {}, {} sink", report.toStep, report.sunk));
            break;
        case SwampQuestPresentation::HalfProgress:
            Print("swamp main: HalfProgress");
            break;
        case SwampQuestPresentation::UserFinalJump:
            Print("swamp main: UserFinalJump");
            break;
        case SwampQuestPresentation::OthersFinalJump:
            Print(fmt::format("swamp main: OthersFinalJump, {} winners", report.winners));
            break;
        case SwampQuestPresentation::LoseAnim:
            Print("swamp main: LoseAnim");
            break;
        case SwampQuestPresentation::None:
            break;
    }
}

}  // namespace

bool SwampQuestRaceOn() {
    const std::shared_ptr<SwampQuestState> state =
        EventService::FindPayload<SwampQuestState>(SwampQuestDefinitions::EventId);
    return state && SwampQuestRules::IsCollectingScore(*state);
}

struct SwampQuestLines::Impl {
    // The record as last seen; none before the first look.
    std::optional<SwampQuestState> last;
    EventPayloadStorage::FindMemo memo;
    // The balance as last seen: the claim's grant lands in the frame its record is saved.
    int32_t coins = 0;
    platform::Delegate<const SwampQuestPresentationReport&> presented{&PrintPresentation};
};

SwampQuestLines::SwampQuestLines() : impl_(std::make_unique<Impl>()) {
    SwampQuestMainScreen::OnPresentationPlayed.Add(impl_->presented);
}
SwampQuestLines::~SwampQuestLines() { SwampQuestMainScreen::OnPresentationPlayed.Remove(impl_->presented); }

void SwampQuestLines::Poll() {
    const std::shared_ptr<SwampQuestState> found =
        EventService::FindPayload<SwampQuestState>(SwampQuestDefinitions::EventId, impl_->memo);
    const SwampQuestState now = found ? *found : SwampQuestState{};
    const GameData* data = GameData::Instance();
    const int32_t coinsBefore = impl_->coins;
    impl_->coins = data ? data->Coin() : 0;
    if (!impl_->last) {
        impl_->last = now;
        return;
    }
    const SwampQuestState before = *impl_->last;
    if (now == before) return;
    impl_->last = now;
    const SwampQuestEvent* swampEvent = SwampQuestRegistry::Get(SwampQuestDefinitions::EventId);
    if (!swampEvent) return;
    const SwampQuestTables& tables = swampEvent->Rules().Tables();
    const std::vector<int32_t> counts = tables.PlayerCounts(now.n1, now.winners);
    auto count = [&counts](int32_t step) {
        return step >= 0 && static_cast<size_t>(step) < counts.size() ? counts[static_cast<size_t>(step)] : 0;
    };
    const bool newRun = now.HasRun() && now.runStartUtc != before.runStartUtc;
    if (newRun)
        Print(fmt::format("swamp quest: run started, stage {}, {} → {} players", now.stage, count(0), count(1)));
    const int32_t clearedBefore = newRun ? 0 : before.milestoneIndex;
    if (now.HasRun() && now.result != SwampQuestResult::Lose && now.milestoneIndex > clearedBefore) {
        const std::optional<SwampQuestTier> tier =
            now.tier >= 0 ? std::optional(static_cast<SwampQuestTier>(now.tier)) : std::nullopt;
        for (int32_t k = clearedBefore + 1; k <= now.milestoneIndex; ++k)
            Print(fmt::format("swamp quest: milestone {}/{}, {} players, {} shown", k,
                              SwampQuestConfig::MilestoneCount, count(k), tables.VisibleProfiles(k, tier)));
    }
    const bool resultChanged = newRun || now.result != before.result;
    if (now.HasRun() && resultChanged && now.result == SwampQuestResult::Win)
        Print(fmt::format("swamp quest: won stage {}, {} winners, {} coins each", now.stage, now.winners,
                          swampEvent->Rules().GetRewardPerWinner(now)));
    if (now.HasRun() && !newRun && now.rewardClaimed && !before.rewardClaimed)
        Print(fmt::format("swamp reward: +{} coins", impl_->coins - coinsBefore));
    if (now.HasRun() && resultChanged && now.result == SwampQuestResult::Lose)
        Print(fmt::format("swamp quest: eliminated at milestone {}", now.milestoneIndex + 1));
}

bool SwampQuestStartAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<SwampQuestStartPopup>(popup); }

bool SwampQuestStartAnswer::Answer(FrameBase& popup) {
    auto* start = platform::detail::AsKnown<SwampQuestStartPopup>(&popup);
    return TapButton(InnerButton(start->btnStart));
}

bool SwampQuestMatchmakingAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<SwampQuestMatchmakingPopup>(popup);
}

bool SwampQuestMatchmakingAnswer::Answer(FrameBase& popup) {
    auto* matchmaking = platform::detail::AsKnown<SwampQuestMatchmakingPopup>(&popup);
    return TapButton(InnerButton(matchmaking->btnTap));
}

bool SwampQuestMainAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<SwampQuestMainScreen>(popup); }

bool SwampQuestMainAnswer::Answer(FrameBase& popup) {
    auto* screen = platform::detail::AsKnown<SwampQuestMainScreen>(&popup);
    if (SwampQuestTutorial* tutorial = screen->tutorial.Get(); tutorial && tutorial->IsShowing()) {
        for (const auto* stages : {&tutorial->introStages, &tutorial->stage2Stages})
            for (const SwampQuestTutorial::Stage& stage : *stages)
                if (stage.root && stage.root->activeInHierarchy() && TapButton(stage.tapClose.Get())) return true;
        return false;
    }
    if (screen->IsAnimating() || screen->TutorialPending()) return false;
    if (screen->ContinueShown()) return TapButton(InnerButton(screen->maskBtn));
    // The others' final jump keeps its close off until it has closed itself; a jump cut off by the
    // screen's watchdog turns it on again, and then the player closes the screen.
    return TapButton(InnerButton(screen->btnClose));
}

bool SwampQuestRewardAnswer::Answers(const FrameBase& popup) { return platform::detail::IsA<SwampQuestRewardPopup>(popup); }

bool SwampQuestRewardAnswer::Answer(FrameBase& popup) {
    auto* reward = platform::detail::AsKnown<SwampQuestRewardPopup>(&popup);
    if (!reward->CanClaim() || reward->Claimed()) return false;
    return TapButton(InnerButton(reward->btnClaim));
}

}  // namespace tanglory
