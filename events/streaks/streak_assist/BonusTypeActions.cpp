/*
 * Turns a list of bonuses into timed steps on the level. RunStreakBonus orders the list, announces
 * it and awaits YieldDoAction for each entry, which checks the kind and hands over to Run for the
 * uses and pauses. WaitForStreakBonusFlow is a separate routine that only waits for the last
 * animation. The steps reach the level through the shared Effects, which can be replaced while a
 * routine is under way.
 */
#include "events/streaks/streak_assist/BonusTypeActions.h"

#include <algorithm>
#include <string>

#include "gameplay/level/GameManager.h"
#include "gameplay/play_area/BoxManager.h"
#include "level_flow/boosters/BoosterManager.h"
#include "player_data/record/GameData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Time.h"

namespace {

// Guards against numbers cast to BonusType from configuration; a new kind must be added here as
// well as in the switches.
bool InEnumeration(BonusType type) {
    return type == BonusType::Hammer || type == BonusType::Scissors || type == BonusType::AddBox;
}

// Each function looks up its manager when called, not when the effects are made, so one set keeps
// working from level to level.
BonusTypeActions::Effects MakeLevelEffects() {
    BonusTypeActions::Effects effects;
    effects.useBooster = [](BoosterType type, int32_t animationCount) {
        if (BoosterManager* boosters = BoosterManager::Instance())
            boosters->UseBooster(type, false, animationCount);
        else
            platform::Debug::LogWarning("[BonusTypeActions] no booster manager: the bonus booster is skipped");
    };
    effects.boosterBusy = [] {
        const BoosterManager* boosters = BoosterManager::Instance();
        return boosters && boosters->IsLockByUsingBooster();
    };
    effects.unlockNextBox = [] {
        if (GameManager* manager = GameManager::Instance())
            manager->UnlockNextBox(UnlockBoxType::Normal);
        else
            platform::Debug::LogWarning("[BonusTypeActions] no level manager: the bonus box is skipped");
    };
    return effects;
}

}  // namespace

bool BonusTypeExtensions::IsBoosterType(BonusType type, BoosterType& booster) {
    switch (type) {
        // AddSlot is written both for Hammer and for a kind without a booster, so only the return
        // value tells them apart.
        case BonusType::Hammer: booster = BoosterType::AddSlot; return true;
        case BonusType::Scissors: booster = BoosterType::MagicBox; return true;
        default: booster = BoosterType::AddSlot; return false;
    }
}

const char* BonusTypeExtensions::Name(BonusType type) {
    switch (type) {
        case BonusType::Hammer: return "Hammer";
        case BonusType::Scissors: return "Scissors";
        case BonusType::AddBox: return "AddBox";
    }
    return "?";
}

BonusTypeActions::Effects& BonusTypeActions::LevelEffects() {
    static Effects effects = MakeLevelEffects();
    return effects;
}

// Assigns into the same static object, so references obtained from LevelEffects stay valid and see
// the restored functions.
void BonusTypeActions::ResetLevelEffects() { LevelEffects() = MakeLevelEffects(); }

platform::Routine BonusTypeActions::YieldDoAction(BonusType type, int32_t count) {
    // Checked here, not inside the routine, so the caller gets the error rather than a routine
    // that silently ends.
    if (!InEnumeration(type))
        throw platform::ArgumentOutOfRangeException("type: " + std::to_string(static_cast<int32_t>(type)));
    return Run(type, count);
}

platform::Routine BonusTypeActions::Run(BonusType type, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Checked before each use, not just the first, since the previous use may itself hold the
        // manager. AddBox goes through the level manager and does not wait.
        if (type != BonusType::AddBox && LevelEffects().boosterBusy && LevelEffects().boosterBusy()) {
            // With the clock at 100 s the wait ends at 105 s at the latest, so a manager that
            // never frees itself cannot stall the level start.
            const double deadline = platform::Time::timeAsDouble() + BusyBoundSeconds;
            platform::WaitUntil free{[deadline] {
                const Effects& effects = LevelEffects();
                return !effects.boosterBusy || !effects.boosterBusy() || platform::Time::timeAsDouble() >= deadline;
            }};
            co_await free;
            if (LevelEffects().boosterBusy && LevelEffects().boosterBusy())
                platform::Debug::LogWarning(std::string("[BonusTypeActions] the booster manager stayed busy: the ") +
                                            BonusTypeExtensions::Name(type) + " bonus is used anyway and may be refused");
        }
        Effects& effects = LevelEffects();
        float pause = 0.f;
        switch (type) {
            case BonusType::Hammer:
                if (effects.useBooster) effects.useBooster(BoosterType::AddSlot, 1);
                pause = HammerDelay;
                break;
            case BonusType::Scissors:
                // One cut animation for all of them: its count on the first use, none after.
                if (effects.useBooster) effects.useBooster(BoosterType::MagicBox, i == 0 ? count : 0);
                pause = ScissorsDelay;
                break;
            case BonusType::AddBox:
                if (effects.unlockNextBox) effects.unlockNextBox();
                pause = AddBoxDelay;
                break;
        }
        platform::WaitForSeconds wait{pause};
        co_await wait;
    }
}

float BonusTypeActions::WaitSeconds(BonusType type, int32_t count) {
    switch (type) {
        case BonusType::Hammer: return HammerWait;
        case BonusType::Scissors: {
            if (count == 1) return SingleScissorsWait;
            // The pauses in Run are already part of the total, so they are subtracted: 3 scissors
            // leave 2.5 - 1.2 = 1.3 s, while 7 would give -0.3 and are held at 0.
            const float rest = ScissorsTotal - ScissorsDelay * static_cast<float>(count);
            return rest > 0.f ? rest : 0.f;
        }
        case BonusType::AddBox: return AddBoxDelay;
    }
    return 0.f;
}

platform::Routine BonusTypeActions::WaitBonusType(BonusType type, int32_t count) {
    const float seconds = WaitSeconds(type, count);
    if (seconds <= 0.f) co_return;
    platform::WaitForSeconds wait{seconds};
    co_await wait;
}

// Hammer 2, Scissors 1, AddBox 3 becomes AddBox 3, Hammer 2, Scissors 1, and AddBox 4 with the
// window open. An empty list gives a single AddBox of 0, or of 1 with the window open. Only the
// first AddBox entry is moved.
std::vector<BonusItem> BonusTypeActions::StreakBonusRunOrder(std::vector<BonusItem> items, bool addBoxWindowOpen) {
    auto addBox = std::find_if(items.begin(), items.end(), [](const BonusItem& item) {
        return item.type == BonusType::AddBox;
    });
    if (addBox == items.end())
        items.insert(items.begin(), BonusItem{BonusType::AddBox, 0});
    else if (addBox != items.begin())
        std::rotate(items.begin(), addBox, addBox + 1);
    // The front is an AddBox entry by now in each case, so the extra box cannot land on a booster.
    if (addBoxWindowOpen) items.front().count += 1;
    return items;
}

namespace {

// Without a game record the window counts as closed.
bool AddBoxWindowOpen() {
    const GameData* record = GameData::Instance();
    return record && !record->IsRealtimeEndAddBoxBonus();
}

}  // namespace

// The list is taken by value because the routine outlives the call that created it.
platform::Routine BonusTypeActions::RunStreakBonus(std::vector<BonusItem> bonusItems) {
    const std::vector<BonusItem> order = StreakBonusRunOrder(std::move(bonusItems), AddBoxWindowOpen());
    OnStreakBonusRun.Invoke(order);
    for (const BonusItem& item : order) {
        if (!InEnumeration(item.type)) {
            // Configuration data: a kind this version does not know is left out, not thrown.
            platform::Debug::LogError("[BonusTypeActions] unknown bonus kind " +
                                      std::to_string(static_cast<int32_t>(item.type)) + " skipped");
            continue;
        }
        // Awaited before the next entry starts, so bonuses do not overlap. An AddBox of 0 makes no
        // use and no pause.
        co_await YieldDoAction(item.type, item.count);
    }
}

platform::Routine BonusTypeActions::WaitForStreakBonusFlow(std::vector<BonusItem> bonusItems) {
    // Stands in for an empty list: with the window open, the one extra box is the last action, so
    // its 0.4 s is waited.
    BonusItem last{BonusType::AddBox, 1};
    if (!bonusItems.empty())
        last = bonusItems.back();
    else if (!AddBoxWindowOpen())
        co_return;
    co_await WaitBonusType(last.type, last.count);
}
