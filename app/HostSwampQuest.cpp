#include "HostSwampQuest.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "HostSupport.h"
#include "events/EventService.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestLevelExitInterceptor.h"
#include "events/swamp_quest/SwampQuestState.h"
#include "events/swamp_quest/ui/SwampQuestMatchmakingPopup.h"
#include "events/swamp_quest/ui/SwampQuestStartPopup.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameBase.h"

namespace tanglory {

struct SwampQuestLines::Impl {
    // The record as last seen; none before the first look.
    std::optional<SwampQuestState> last;
    EventPayloadStorage::FindMemo memo;
};

SwampQuestLines::SwampQuestLines() : impl_(std::make_unique<Impl>()) {}
SwampQuestLines::~SwampQuestLines() = default;

void SwampQuestLines::Poll() {
    const std::shared_ptr<SwampQuestState> found =
        EventService::FindPayload<SwampQuestState>(SwampQuestDefinitions::EventId, impl_->memo);
    const SwampQuestState now = found ? *found : SwampQuestState{};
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

}  // namespace tanglory
