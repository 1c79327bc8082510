#pragma once
// The player survey state, stored inside the player record as "surveyProgress". Only the
// record and its pending-reward test are here; the survey rules come with the home screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"

struct SurveyProgress {
    std::string surveyId;
    bool linkClicked = false;
    bool rewardClaimed = false;
    std::string lastShownDate;  // "yyyyMMdd"
    int32_t shownCount = 0;
    std::string lastSessionDate;
    std::vector<std::string> completedSurveyIds;

    bool HasPendingReward() const { return linkClicked && !rewardClaimed; }
};
PLATFORM_RECORD(SurveyProgress, surveyId, linkClicked, rewardClaimed, lastShownDate, shownCount,
                lastSessionDate, completedSurveyIds)
