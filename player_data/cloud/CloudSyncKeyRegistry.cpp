#include "player_data/cloud/CloudSyncKeyRegistry.h"

#include <algorithm>
#include <string>

#include "events/EventIds.h"

namespace {

std::vector<PrefEntry> Build() {
    using T = PrefValueType;
    std::vector<PrefEntry> entries{
        {"new_game_data", T::String},
        {"event_cycles", T::String},
        {"event_cycle_rollback_journal", T::String},
        {"data_migration_versions", T::String},
        {"ynm_lb_auth_backup", T::String},
        {"new_minigame_data_1", T::String},
        {"anniversary_progress_data", T::String},
        {"new_user_scoring_data", T::String},
        {"piggy_bank_iap_count", T::Int},
        {"christmas_iap_endless_count", T::Int},
        {"christmas_iap_wishlist_count", T::Int},
        {"christmas_iap_bonus_count", T::Int},
        {"christmas_minigame_count", T::Int},
        {"metricove_key", T::String},
        {"user_segment_last_suggest_popup", T::String},
        {"user_segment_last_playing", T::String},
        {"user_segment_count_ad_reward", T::Int},
        {"user_segment_count_ad_inter", T::Int},
        {"user_segment_count_day", T::Int},
        {"user_segment_total_iap", T::Float},
        {"user_segment_highest_iap", T::Float},
        {"user_segment_last_iap", T::Float},
        {"user_segment_count_iap", T::Int},
        {"user_segment_last_purchased_date", T::String},
        {"campaign_segment_resolved", T::Int},
        {"campaign_segment_script", T::Int},
        {"campaign_segment_id", T::String},
        {"campaign_segment_name", T::String},
        {"app_new_game", T::Int},
        {"app_open_count", T::Int},
        {"no_ad", T::Int},
        {"isBuyFailOffer", T::Int},
        {"isBuySpecialDeal", T::Int},
        {"LastCheckTime", T::String},
        {"CheckDailyDay", T::String},
        {"SelectedLanguage", T::String},
        {"trigger_first_opened_ChristmasIapBonus", T::Int},
        {"gift_code_payload", T::String},
    };
    for (std::string_view id : CloudSyncKeyRegistry::EventIds()) entries.emplace_back("event_" + std::string(id), T::String);
    for (int id : CloudSyncKeyRegistry::MasterPassIds)
        entries.emplace_back("master_pass_event_" + std::to_string(id) + "_count", T::Int);
    entries.emplace_back("card_album", T::String);
    return entries;
}

}  // namespace

const std::vector<std::string_view>& CloudSyncKeyRegistry::EventIds() {
    // Views of the event list's own texts, which live for the whole process.
    static const std::vector<std::string_view> ids = [] {
        const auto& all = ::EventIds::All();
        return std::vector<std::string_view>(all.begin(), all.end());
    }();
    return ids;
}

const std::vector<PrefEntry>& CloudSyncKeyRegistry::Entries() {
    static const std::vector<PrefEntry> entries = Build();
    return entries;
}

bool CloudSyncKeyRegistry::Contains(std::string_view key) {
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [key](const PrefEntry& e) { return e.Key() == key; });
}
