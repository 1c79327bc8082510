#include "level_flow/outcome/LevelLossPreview.h"

#include <algorithm>

#include "gameplay/TempData.h"
#include "level_flow/outcome/OutcomeHooks.h"
#include "gameplay/level/GameManager.h"
#include "player_data/record/GameData.h"

LevelLossPreview LevelLossPreview::Evaluate() {
    return Evaluate(Gather());
}

LevelLossPreview LevelLossPreview::Evaluate(const Inputs& in) {
    LevelLossPreview loss;
    // A Nightmare attempt spends no heart and runs none of the level features; its own token loss
    // is shown by the continue popup.
    if (in.nightmareLevel) return loss;
    if (in.played) {
        loss.Heart = !in.unlimitedHearts;
        loss.Keys = std::max(in.keys, 0);
        loss.Pickaxes = std::max(in.pickaxes, 0);
        loss.WinStreak = !in.winStreakEventCompleted && !in.winStreakAtMax &&
                         in.winStreakCheckpointOnLoss < in.winStreakLevel;
        loss.ChestDropWinStreak = std::max(in.chestDropWinStreakAtRisk, 0);
    }
    // The assist bonus was granted at level start, so it is at stake before the first tap too.
    loss.StreakBonus = in.streakAssistExists && in.streakAssistEnabled && in.streakAssistLevel > 0;
    return loss;
}

LevelLossPreview::Inputs LevelLossPreview::Gather() {
    Inputs in;
    in.nightmareLevel = TempData::IsNightmareLevel;
    in.played = TempData::IsGameplayClicked;
    if (const GameData* data = GameData::Instance()) in.unlimitedHearts = data->IsInfiHeart();
    if (const GameManager* gm = GameManager::Instance()) {
        in.keys = gm->CurrentKeyCollected();
        in.pickaxes = gm->Pickaxes();
    }
    // The features' parts, in the order they were always asked.
    if (OutcomeHooks::gatherWinStreak) OutcomeHooks::gatherWinStreak(in);
    if (OutcomeHooks::chestDropWinStreakAtRisk) in.chestDropWinStreakAtRisk = OutcomeHooks::chestDropWinStreakAtRisk();
    if (OutcomeHooks::gatherStreakAssist) OutcomeHooks::gatherStreakAssist(in);
    return in;
}
