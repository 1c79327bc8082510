#include "HostSwampQuest.h"

#include <fmt/format.h>

#include <optional>
#include <vector>

#include "HostPackTooltip.h"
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
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestTooltip.h"
#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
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

// The leaf of a milestone 1..8 a finger can tap: on the board, above water.
platform::GameObject* TappableLeaf(const SwampQuestMainScreen& screen, int32_t step) {
    const SwampQuestLeafPath* board = screen.path.Get();
    if (!board || step < 1 || step > SwampQuestLeafPath::LeafCount || board->SunkLeaves().contains(step)) return nullptr;
    if (static_cast<size_t>(step) >= board->milestonePoints.size()) return nullptr;
    platform::RectTransform* leaf = board->milestonePoints[static_cast<size_t>(step)];
    if (!platform::IsAlive(leaf) || !leaf->gameObject().activeInHierarchy()) return nullptr;
    return &leaf->gameObject();
}

// The leaves ahead of the player's, above water.
std::vector<int32_t> LeavesAhead(const SwampQuestMainScreen& screen) {
    std::vector<int32_t> steps;
    for (int32_t step = screen.UserStep() + 1; step <= SwampQuestLeafPath::LeafCount; ++step)
        if (TappableLeaf(screen, step)) steps.push_back(step);
    return steps;
}

// A spot of the screen where a tap on the open tooltip's blocker reaches no control of the screen
// that takes it over (a leaf, the coins): the tap only puts the bubble away.
std::optional<platform::Vector2> ClosingSpot(const SwampQuestTooltip& tooltip) {
    platform::EventSystem* system = platform::EventSystem::current();
    if (!system) return std::nullopt;
    const float w = float(platform::Screen::width()), h = float(platform::Screen::height());
    std::vector<platform::RaycastResult> hits;
    for (int row = 1; row < 16; ++row)
        for (int col = 1; col < 8; ++col) {
            platform::PointerEventData data(system);
            data.position = {w * float(col) / 8.f, h - h * float(row) / 16.f};
            hits.clear();
            system->RaycastAll(data, hits);
            bool relayed = false;
            for (const platform::RaycastResult& hit : hits) {
                platform::GameObject* object = hit.gameObject.Get();
                if (!object || object->transform().IsChildOf(&tooltip.transform())) continue;
                platform::GameObject* receiver =
                    platform::ExecuteEvents::GetEventHandler<platform::IPointerClickHandler>(object);
                relayed = receiver && receiver->GetComponent<SwampQuestClickRelay>();
                break;
            }
            if (!relayed) return data.position;
        }
    return std::nullopt;
}

}  // namespace

bool SwampQuestTooltipLook::Tap(SwampQuestMainScreen& screen) {
    platform::GameObject* at = target_ > 0 ? TappableLeaf(screen, target_) : nullptr;
    if (target_ == 0)
        if (platform::Graphic* coins = screen.bigCoins.Get(); coins && coins->gameObject().activeInHierarchy())
            at = &coins->gameObject();
    if (!at) return false;
    // Before the bubble opens the anchor must take the tap itself (the continue mask covers the
    // board while it shows, and a tap there continues).
    if (!screen.TooltipOpen() && !platform::UIPointer::IsReachable(*at)) return false;
    // Over an open bubble the tap lands on its blocker, which hands it to the control below.
    platform::UIPointer::Click(at);
    return true;
}

bool SwampQuestTooltipLook::Read(SwampQuestMainScreen& screen) {
    const SwampQuestTooltip* tooltip = screen.tooltip.Get();
    platform::RectTransform* bubble = tooltip ? tooltip->Current() : nullptr;
    if (!bubble || !screen.TooltipOpen()) return false;
    // Read once its opening has grown it to full size.
    if (platform::Tweens::IsTweening(&bubble->transform())) return false;
    if (const auto* group = bubble->gameObject().GetComponent<platform::CanvasGroup>(); group && group->alpha() < 1.f)
        return false;
    const platform::Text* text = bubble->gameObject().GetComponentInChildren<platform::Text>(true);
    const std::string words = text ? text->text() : std::string();
    Print("swamp quest: tooltip " + label_ + (words.empty() ? std::string() : " \"" + words + "\""));
    return true;
}

bool SwampQuestTooltipLook::Step(SwampQuestMainScreen& screen) {
    if (stage_ == Stage::Done) return false;
    // Another showing than the one tapped: the look is over (the player went on).
    if (stage_ != Stage::Pending && screen_.Get() != &screen) {
        stage_ = Stage::Done;
        return false;
    }
    SwampQuestTooltip* tooltip = screen.tooltip.Get();
    switch (stage_) {
        case Stage::Pending: {
            // A screen whose continue shows takes any tap on the board as its continue: the player
            // looks at one whose board is still open, once nothing plays on it.
            if (!tooltip || !screen.CanShowTooltip() || screen.IsAnimating() || screen.TutorialPending() ||
                screen.ContinueShown())
                return false;
            const std::vector<int32_t> ahead = LeavesAhead(screen);
            const uint64_t anchor = pick_ % 3;
            if (anchor == 1 && TappableLeaf(screen, screen.UserStep())) {
                target_ = screen.UserStep();
                label_ = "players";
            } else if (anchor == 0 && !ahead.empty()) {
                target_ = ahead[(pick_ / 6) % ahead.size()];
                label_ = fmt::format("leaf {}", target_);
            } else {
                target_ = 0;
                label_ = "coins";
            }
            if ((pick_ / 3) % 2 == 1)
                for (int32_t step : ahead)
                    if (step != target_) {
                        second_ = step;
                        break;
                    }
            // Nothing to tap on this showing: a later one may have it.
            if (!Tap(screen)) {
                second_.reset();
                return false;
            }
            screen_ = &screen;
            stage_ = Stage::Showing;
            steps_ = 0;
            return true;
        }
        case Stage::Showing:
            // A bubble that never stands is not waited on past the look's own bound.
            if (!Read(screen) && ++steps_ < kStepsBound) return true;
            steps_ = 0;
            stage_ = second_ ? Stage::Retarget : Stage::Closing;
            if (second_) {
                target_ = *second_;
                label_ = fmt::format("leaf {}", target_);
                second_.reset();
                if (!Tap(screen)) stage_ = Stage::Closing;
                else stage_ = Stage::Retarget;
            }
            return true;
        case Stage::Retarget:
            // The bubble moved to the second leaf: the screen's target says so.
            if ((screen.TooltipTarget() != target_ || !Read(screen)) && ++steps_ < kStepsBound) return true;
            steps_ = 0;
            stage_ = Stage::Closing;
            return true;
        case Stage::Closing:
            if (!tooltip || (!tooltip->IsShowing() && !screen.TooltipOpen()) || ++steps_ > kStepsBound) {
                stage_ = Stage::Done;
                return false;
            }
            // One tap at a time (the caller spaces its steps); none while the bubble still moves.
            if (platform::RectTransform* bubble = tooltip->Current();
                bubble && platform::Tweens::IsTweening(&bubble->transform()))
                return true;
            if (const auto spot = ClosingSpot(*tooltip)) TapScreenAt(*spot);
            return true;
        case Stage::Done: break;
    }
    return false;
}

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
