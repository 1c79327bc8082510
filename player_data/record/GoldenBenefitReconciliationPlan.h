#pragma once
// What the player record must change so that its hearts and worn frame match the season-pass
// benefits the player really has. The bus listener that re-runs the reconciliation when the pass
// ends or the event deadlines are rebuilt comes with the season pass
// (events/streaks/season_pass/GoldenBenefitReconciliationEventSubscriber.h).
#include <cstdint>
#include <string>

struct GoldenBenefitReconciliationPlan {
    int32_t TargetLives = 0;
    std::string TargetFrame;
    bool LivesChanged = false;
    bool FrameChanged = false;
    bool Changed() const { return LivesChanged || FrameChanged; }

    // Without the max-lives benefit, 6 to 8 stored hearts fall back to 5 (more than 8 or at most 5
    // are never touched). Without the golden benefit, a worn "Golden" frame becomes "Default".
    static GoldenBenefitReconciliationPlan Create(int32_t storedLives, const std::string& currentFrame,
                                                  bool hasMaxLivesEntitlement, bool hasGoldenEntitlement);
};
