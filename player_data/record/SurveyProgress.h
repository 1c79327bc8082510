#pragma once
// The player survey state, stored inside the player record as "surveyProgress", with the rules
// of when the survey popup may show. One survey is current at a time; switching to another
// survey starts its own clicked and claimed marks afresh (never while a reward is still to
// claim), and a survey whose link was opened is remembered as completed for good.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

struct SurveyProgress {
    static constexpr const char* DateFormat = "yyyyMMdd";

    std::string surveyId;
    bool linkClicked = false;
    bool rewardClaimed = false;
    std::string lastShownDate;  // "yyyyMMdd"
    int32_t shownCount = 0;
    std::string lastSessionDate;
    std::vector<std::string> completedSurveyIds;

    bool HasPendingReward() const { return linkClicked && !rewardClaimed; }
    bool IsSameSurvey(const std::string& id) const { return !surveyId.empty() && surveyId == id; }
    bool IsCompleted(const std::string& id) const {
        return std::find(completedSurveyIds.begin(), completedSurveyIds.end(), id) != completedSurveyIds.end();
    }

    // year * 10000 + month * 100 + day of the local date.
    static int32_t DayNumber(const platform::DateTime& localNow) {
        return localNow.Year() * 10000 + localNow.Month() * 100 + localNow.Day();
    }
    // The local date as the record stores it: eight ASCII digits whatever the culture.
    static std::string DayMark(const platform::DateTime& localNow) {
        std::string digits = std::to_string(DayNumber(localNow));
        return std::string(digits.size() < 8 ? 8 - digits.size() : 0, '0') + digits;
    }

    // False for an empty id, while a reward is pending, when this survey's link was opened or the
    // id is completed. Otherwise false only when a survey was already shown on that local date (a
    // stored date that is not eight digits counts as never shown).
    bool CanShowOn(const platform::DateTime& localNow, const std::string& id) const {
        if (id.empty() || HasPendingReward() || (IsSameSurvey(id) && linkClicked) || IsCompleted(id)) return false;
        if (lastShownDate.size() != 8 ||
            !std::all_of(lastShownDate.begin(), lastShownDate.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
        return std::stoi(lastShownDate) != DayNumber(localNow);
    }

    // Switches to the survey, stores the date and counts a show; always a change.
    bool MarkShown(const platform::DateTime& localNow, const std::string& id) {
        SwitchTo(id);
        lastShownDate = DayMark(localNow);
        ++shownCount;
        return true;
    }

    // Switches to the survey; when its link was not yet opened, marks it opened with the reward
    // still to claim and records the survey as completed. Whether anything changed.
    bool MarkLinkClicked(const std::string& id) {
        const bool switched = SwitchTo(id);
        if (linkClicked) return switched;
        linkClicked = true;
        rewardClaimed = false;
        if (!surveyId.empty() && !IsCompleted(surveyId)) completedSurveyIds.push_back(surveyId);
        return true;
    }

    // Claims the reward of an opened link once.
    bool MarkRewardClaimed() {
        if (!linkClicked || rewardClaimed) return false;
        rewardClaimed = true;
        return true;
    }

    // Empties every field; whether anything had been set.
    bool Reset() {
        const bool had = !surveyId.empty() || linkClicked || rewardClaimed || !lastShownDate.empty() ||
                         shownCount != 0 || !lastSessionDate.empty() || !completedSurveyIds.empty();
        *this = SurveyProgress{};
        return had;
    }

  private:
    // Only to a non-empty other survey, and never while a reward is pending (it would be lost).
    bool SwitchTo(const std::string& id) {
        if (id.empty() || IsSameSurvey(id) || HasPendingReward()) return false;
        surveyId = id;
        linkClicked = false;
        rewardClaimed = false;
        return true;
    }
};
PLATFORM_RECORD(SurveyProgress, surveyId, linkClicked, rewardClaimed, lastShownDate, shownCount,
                lastSessionDate, completedSurveyIds)
