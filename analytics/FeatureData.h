#pragma once
// Per-feature funnel state of the analytics record (partial): only the participation counter the
// daily reward moves on exists so far. The open, show, stage and step counters, their timestamps
// and the feature events that read them come with the analytics layer's feature funnel.
#include <cstdint>
#include <vector>

// The features the analytics record tracks, one FeatureData each; the values are the positions
// the events report.
enum class FeatureType : int32_t {
    daily_reward = 0,
    key_collection,
    master_pass,
    chain_offer,
    halloween_pinata,
    thanksgiving,
    christmas_winter_trinkets,
    streak_assist_1,
    streak_assist_2,
    save_progress,
    delete_data,
    win_streak,
    gift_code,
    party_duties,
    birthday_box,
    card_rush,
    card_album,
    summer_pass,
    stamp_card,
    halloween_pass,
    chest_drop,
    notification,
    survey_popup,
    welcome_back,
    nightmare_event,
    leaderboard_nightmare,
    pick_your_poison,
    swamp_quest,
};
inline constexpr int32_t FeatureTypeCount = 28;

struct FeatureData {
    ::FeatureType FeatureType = ::FeatureType::daily_reward;
    // The number of the current participation (cycle) of the feature.
    int32_t ParticipationIndex = 1;
    int32_t Stage = 1;
    // The highest stage already reported in this participation.
    int32_t LastStage = 0;

    // A new participation begins: its number grows and no stage of it is reported yet.
    void IncreaseParticipationIndex() {
        ++ParticipationIndex;
        LastStage = 0;
    }

    // One default entry per feature type, in the enumeration's order (what a new record holds).
    static std::vector<FeatureData> DefaultsForEveryType() {
        std::vector<FeatureData> list;
        list.reserve(FeatureTypeCount);
        for (int32_t i = 0; i < FeatureTypeCount; ++i) {
            FeatureData data;
            data.FeatureType = static_cast<::FeatureType>(i);
            list.push_back(data);
        }
        return list;
    }
};
