#pragma once
// The player survey state, stored inside the player record as "surveyProgress", with the rules
// of when the survey popup may show. One survey is current at a time; switching to another
// survey starts its own clicked, claimed and shown marks afresh, and a survey whose link was
// clicked is remembered as completed for good.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

struct SurveyProgress {
    std::string surveyId;
    bool linkClicked = false;
    bool rewardClaimed = false;
    std::string lastShownDate;  // "yyyyMMdd"
    int32_t shownCount = 0;
    std::string lastSessionDate;
    std::vector<std::string> completedSurveyIds;

    bool HasPendingReward() const { return linkClicked && !rewardClaimed; }

    bool IsCompleted(const std::string& id) const {
        return std::find(completedSurveyIds.begin(), completedSurveyIds.end(), id) != completedSurveyIds.end();
    }

    // The local date as the record stores it: "yyyyMMdd", digits only whatever the culture.
    static std::string DayMark(const platform::DateTime& localNow) { return localNow.ToString("yyyyMMdd"); }

    // False for an empty id, while a reward is pending, when this survey's link was clicked or it
    // is completed; otherwise true unless this survey was already shown on that local date.
    bool CanShowOn(const platform::DateTime& localNow, const std::string& id) const {
        if (id.empty() || HasPendingReward() || IsCompleted(id)) return false;
        if (id != surveyId) return true;
        if (linkClicked) return false;
        return lastShownDate != DayMark(localNow);
    }

    // Switches to the survey, stores the date and counts a show.
    bool MarkShown(const platform::DateTime& localNow, const std::string& id) {
        SwitchTo(id);
        lastShownDate = DayMark(localNow);
        ++shownCount;
        return true;
    }

    // Switches to the survey; when not yet clicked, marks it clicked with its reward still to
    // claim and records the survey as completed. Whether anything changed.
    bool MarkLinkClicked(const std::string& id) {
        bool changed = SwitchTo(id);
        if (linkClicked) return changed;
        linkClicked = true;
        rewardClaimed = false;
        if (!IsCompleted(id)) completedSurveyIds.push_back(id);
        return true;
    }

    // Claims the reward of a clicked link once.
    bool MarkRewardClaimed() {
        if (!linkClicked || rewardClaimed) return false;
        rewardClaimed = true;
        return true;
    }

  private:
    // A new survey starts with its own marks; the completed list stays. Whether it switched.
    bool SwitchTo(const std::string& id) {
        if (id == surveyId) return false;
        surveyId = id;
        linkClicked = false;
        rewardClaimed = false;
        lastShownDate.clear();
        shownCount = 0;
        return true;
    }
};
PLATFORM_RECORD(SurveyProgress, surveyId, linkClicked, rewardClaimed, lastShownDate, shownCount,
                lastSessionDate, completedSurveyIds)
