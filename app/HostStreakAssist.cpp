/*
 * Prints what the streak assist offers and applies, by two routes. A delegate registered on the
 * static OnStreakBonusRun for this object's lifetime prints the bonus items when the event fires.
 * Poll, called per frame, compares the active popup with the last one seen, so the talk box is
 * printed once per showing and not every frame.
 */
#include "HostStreakAssist.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostSupport.h"
#include "events/streaks/streak_assist/BonusTypeActions.h"
#include "events/streaks/streak_assist/PreLevelManager.h"
#include "events/streaks/streak_assist/PreLevelPopup.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "player_data/record/GameData.h"

namespace tanglory {
namespace {

const char* ModeName(LevelModeType mode) {
    switch (mode) {
        case LevelModeType::Normal: return "normal";
        case LevelModeType::Hard: return "hard";
        case LevelModeType::VeryHard: return "very hard";
    }
    return "unknown mode";
}

std::string TalkBoxLine() {
    PreLevelManager* manager = PreLevelManager::Exists() ? PreLevelManager::Instance() : nullptr;
    if (!manager) return "nothing";
    std::string text;
    // The separator depends on text still being empty, so rewards (a, 2) and (b, 1) give "a x2, b
    // x1".
    for (const PreLevelTalkBoxReward& reward : manager->GetTalkBoxRewards(manager->GetLevelModeType()))
        text += fmt::format("{}{} x{}", text.empty() ? "" : ", ", reward.first, reward.second);
    return text.empty() ? "nothing" : text;
}

}  // namespace

struct StreakAssistLines::Impl {
    // The popup whose line is already printed; empty while none is active.
    platform::Ref<PreLevelPopup> shown;

    platform::Delegate<const std::vector<BonusItem>&> bonusRun{[](const std::vector<BonusItem>& order) {
        const int32_t streak = StreakAssistManager::HasInstance() ? StreakAssistManager::Instance()->StreakLevel() : 0;
        std::string text;
        for (const BonusItem& item : order)
            text += fmt::format("{}{} {}", text.empty() ? "" : ", ", BonusTypeExtensions::Name(item.type), item.count);
        Print(fmt::format("streak assist: level {}: {}", streak, text));
    }};

    void Poll() {
        PreLevelPopup* popup = ActiveObject<PreLevelPopup>();
        if (!popup) {
            // Forgetting the popup lets the same object print again when it is shown again.
            shown.Reset();
            return;
        }
        if (shown.Get() != popup) {
            shown = popup;
            const GameData* record = GameData::Instance();
            // With neither a record nor a manager the line reads "talk box: level 0 normal:
            // nothing".
            const LevelModeType mode = PreLevelManager::Exists() ? PreLevelManager::Instance()->GetLevelModeType()
                                                                 : LevelModeType::Normal;
            Print(fmt::format("talk box: level {} {}: {}", record ? record->Level() : 0, ModeName(mode),
                              TalkBoxLine()));
        }
    }
};

StreakAssistLines::StreakAssistLines() : impl_(std::make_unique<Impl>()) {
    BonusTypeActions::OnStreakBonusRun.Add(impl_->bonusRun);
}

// The body runs before impl_ is destroyed, so the delegate still exists when Remove is handed it.
StreakAssistLines::~StreakAssistLines() { BonusTypeActions::OnStreakBonusRun.Remove(impl_->bonusRun); }

void StreakAssistLines::Poll() { impl_->Poll(); }

}  // namespace tanglory
