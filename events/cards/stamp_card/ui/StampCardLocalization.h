#pragma once
// The stamp card's texts: each term is looked up in the current language (right-to-left fixed), and
// a term that no table translates shows the English fallback its caller gives.
#include <string>

class StampCardLocalization {
  public:
    static constexpr const char* TitleTerm = "STAMPCARD_TITLE";
    static constexpr const char* DescriptionTerm = "STAMPCARD_DESCRIPTION";
    static constexpr const char* CollectInstructionTerm = "STAMPCARD_COLLECT_INSTRUCTION";
    static constexpr const char* ToEarnTerm = "STAMPCARD_TO_EARN";
    static constexpr const char* EnjoyRewardsTerm = "STAMPCARD_ENJOY_REWARDS";
    static constexpr const char* CollectAllTerm = "STAMPCARD_COLLECT_ALL";
    static constexpr const char* WinRewardsTerm = "STAMPCARD_WIN_REWARDS";
    static constexpr const char* JustOneAwayLeadTerm = "STAMPCARD_JUST_ONE_AWAY_LEAD";
    static constexpr const char* JustOneAwayTailTerm = "STAMPCARD_JUST_ONE_AWAY_TAIL";
    static constexpr const char* HalfWayTerm = "STAMPCARD_HALF_WAY";
    static constexpr const char* CollectTerm = "STAMPCARD_COLLECT";
    static constexpr const char* LetsCollectTerm = "IAP_WISHLIST_LOCKED_BUTTON";
    static constexpr const char* TapToContinueTerm = "TAP_TO_CONTINUE";
    static constexpr const char* CompletedTerm = "STAMPCARD_COMPLETED";

    // The translation of the term, or the fallback when it is empty or missing.
    static std::string Get(const std::string& term, const std::string& fallback);
};
