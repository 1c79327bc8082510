#pragma once
// The device-store entries the cloud copy of a player's progress carries, in their fixed order:
// the fixed keys, one payload per live-ops event, the season-pass counters, the card album last.
// Records under one key each (the player record, the scoring record) travel as their stored text.
// The remote level snapshots ("LevelDifficultySnapshot", "LevelBalanceOverrideSnapshot") are left
// out on purpose: they freeze what one device has entered and must not follow the player.
#include <array>
#include <string_view>
#include <vector>

#include "player_data/cloud/PrefEntry.h"

// The fixed synced keys by name, and the parts the generated keys are made of.
struct SaveCloudKeys {
    static constexpr const char* GameData = "new_game_data";
    static constexpr const char* EventCycles = "event_cycles";
    static constexpr const char* EventCycleRollbackJournal = "event_cycle_rollback_journal";
    static constexpr const char* DataMigrationVersions = "data_migration_versions";
    static constexpr const char* DizivUdedaruveLbAuthBackup = "ynm_lb_auth_backup";
    static constexpr const char* MiniGame1 = "new_minigame_data_1";
    static constexpr const char* AnniversaryProgress = "anniversary_progress_data";
    static constexpr const char* UserScoringData = "new_user_scoring_data";
    static constexpr const char* PiggyBankIAPCount = "piggy_bank_iap_count";
    static constexpr const char* ChristmasIAPEndlessCount = "christmas_iap_endless_count";
    static constexpr const char* ChristmasIAPWishlistCount = "christmas_iap_wishlist_count";
    static constexpr const char* ChristmasIAPBonusCount = "christmas_iap_bonus_count";
    static constexpr const char* ChristmasMinigameCount = "christmas_minigame_count";
    static constexpr const char* MetricoveKey = "metricove_key";
    static constexpr const char* UserSegmentLastSuggestPopup = "user_segment_last_suggest_popup";
    static constexpr const char* UserSegmentLastPlaying = "user_segment_last_playing";
    static constexpr const char* UserSegmentCountAdReward = "user_segment_count_ad_reward";
    static constexpr const char* UserSegmentCountAdInter = "user_segment_count_ad_inter";
    static constexpr const char* UserSegmentCountDay = "user_segment_count_day";
    static constexpr const char* UserSegmentTotalIap = "user_segment_total_iap";
    static constexpr const char* UserSegmentHighestIap = "user_segment_highest_iap";
    static constexpr const char* UserSegmentLastIap = "user_segment_last_iap";
    static constexpr const char* UserSegmentCountIap = "user_segment_count_iap";
    static constexpr const char* LastPurchasedDate = "user_segment_last_purchased_date";
    static constexpr const char* CampaignSegmentResolved = "campaign_segment_resolved";
    static constexpr const char* CampaignSegmentScript = "campaign_segment_script";
    static constexpr const char* CampaignSegmentId = "campaign_segment_id";
    static constexpr const char* CampaignSegmentName = "campaign_segment_name";
    static constexpr const char* AppNewGame = "app_new_game";
    static constexpr const char* AppOpenCount = "app_open_count";
    static constexpr const char* NoAd = "no_ad";
    static constexpr const char* IsBuyFailOffer = "isBuyFailOffer";
    static constexpr const char* IsBuySpecialDeal = "isBuySpecialDeal";
    static constexpr const char* LastCheckTime = "LastCheckTime";
    static constexpr const char* CheckDailyDay = "CheckDailyDay";
    static constexpr const char* SelectedLanguage = "SelectedLanguage";
    static constexpr const char* XMasTriggerFirstOpened = "trigger_first_opened_ChristmasIapBonus";
    static constexpr const char* EventPayloadPrefix = "event_";
    static constexpr const char* MasterPassEventCountPrefix = "master_pass_event_";
    static constexpr const char* MasterPassEventCountSuffix = "_count";
    static constexpr const char* TriggerFirstOpenedPrefix = "trigger_first_opened_";
};

class CloudSyncKeyRegistry {
  public:
    // The 38 fixed keys, "event_" + each id of EventIds::All (42), the four season-pass counters,
    // then "card_album": 85 entries. Built once, never changed.
    static const std::vector<PrefEntry>& Entries();
    static constexpr std::array<int, 4> MasterPassIds{0, 1, 2, 3};
    // The event ids whose payloads ("event_" + id) are synced, in the event list's order.
    static const std::vector<std::string_view>& EventIds();
    static bool Contains(std::string_view key);
};
