/*
 * Compile-time string keys that tie a notification candidate to its catalogue entry; the planner
 * looks them up by value when a candidate lacks a title or body of its own. The compiler checks a
 * constant's name but not its text, so a changed value has to change in the catalogue too, or the
 * planner logs a warning and skips the candidates that rely on that entry for their texts.
 */
#pragma once
// The ids of the catalogue's feature entries. Candidate sources (and the Swamp Quest event's own
// source) name entries only through these, so a renamed id is a compile error and not a silently
// unknown notification.
struct NotificationIds {
    // These are pointers, so == between one of them and another const char* compares addresses;
    // wrap one side in std::string_view to compare the text.
    static constexpr const char* TrinketsStart = "trinkets_start";
    static constexpr const char* TrinketsLast = "trinkets_last";
    static constexpr const char* PumpkinStart = "pumpkin_start";
    static constexpr const char* PumpkinLast = "pumpkin_last";
    static constexpr const char* PufferStart = "puffer_start";
    static constexpr const char* PufferLast = "puffer_last";
    // The planner's warning prints the text, which here differs from the constant: search a log
    // for puffer_d2_low, not for NotReached.
    static constexpr const char* PufferDay2NotReached = "puffer_d2_low";
    static constexpr const char* PufferDay2Reached = "puffer_d2_high";
    static constexpr const char* VampireStart = "vampire_start";
    static constexpr const char* VampireLast = "vampire_last";
    static constexpr const char* VampireDay2NotReached = "vampire_d2_low";
    static constexpr const char* VampireDay2Reached = "vampire_d2_high";
    static constexpr const char* KeyStart = "key_start";
    static constexpr const char* KeyLast = "key_last";
    static constexpr const char* KeyDay3NotReached = "key_d3_low";
    static constexpr const char* KeyDay3Reached = "key_d3_high";
    static constexpr const char* CardStart = "card_start";
    static constexpr const char* CardLast = "card_last";
    static constexpr const char* Card20 = "card_20";
    static constexpr const char* Card50 = "card_50";
    static constexpr const char* Card70 = "card_70";
    // An id of its own: a lookup of card_start_ss3 does not fall back to the card_start entry.
    static constexpr const char* CardStartSs3 = "card_start_ss3";
    static constexpr const char* CardLastSs3 = "card_last_ss3";
    static constexpr const char* HalloweenPassStart = "hpass_start";
    static constexpr const char* HalloweenPassMid = "hpass_mid";
    static constexpr const char* HalloweenPassLast = "hpass_last";
    static constexpr const char* SwampStartStage1 = "swamp_start_s1";
    static constexpr const char* SwampStartStage2 = "swamp_start_s2";
    static constexpr const char* SwampPrize = "swamp_prize";
    static constexpr const char* PiggyStart = "piggy_start";
    static constexpr const char* PiggyLast = "piggy_last";
    static constexpr const char* PiggyTasks1 = "piggy_tasks_1";
    static constexpr const char* PiggyTasks6 = "piggy_tasks_6";
    static constexpr const char* Deal11Start = "deal11_start";
    static constexpr const char* Deal11Last = "deal11_last";
    static constexpr const char* OneOrAllLast = "oneorall_last";
    static constexpr const char* ChainOfferLast = "chain_offer_last";
    static constexpr const char* Levels900 = "levels_900";
    static constexpr const char* LevelsNew = "levels_new";
};
