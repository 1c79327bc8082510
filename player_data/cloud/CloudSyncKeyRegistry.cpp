/*
 * Builds the one list that decides which device-store keys travel with a player, and with which
 * type. Entries makes it on first use from the fixed keys, the event ids and the season-pass ids,
 * then hands out the same vector. CloudSnapshotBuilder follows it both ways, so a key missing from
 * it is neither sent nor restored.
 */
#include "player_data/cloud/CloudSyncKeyRegistry.h"

#include <algorithm>
#include <string>

#include "player_data/cloud/EventIds.h"

namespace {

std::vector<PrefEntry> Build() {
    using T = PrefValueType;
    // The type must match how the value is stored and sent: were an Int entry turned into a String
    // one, WriteBack would store "" for the integers in existing cloud copies. Renaming a key
    // likewise cuts off values saved under the old name.
    std::vector<PrefEntry> entries{
        {SaveCloudKeys::GameData, T::String},
        {SaveCloudKeys::EventCycles, T::String},
        {SaveCloudKeys::EventCycleRollbackJournal, T::String},
        {SaveCloudKeys::DataMigrationVersions, T::String},
        {SaveCloudKeys::DizivUdedaruveLbAuthBackup, T::String},
        {SaveCloudKeys::MiniGame1, T::String},
        {SaveCloudKeys::AnniversaryProgress, T::String},
        {SaveCloudKeys::UserScoringData, T::String},
        {SaveCloudKeys::PiggyBankIAPCount, T::Int},
        {SaveCloudKeys::ChristmasIAPEndlessCount, T::Int},
        {SaveCloudKeys::ChristmasIAPWishlistCount, T::Int},
        {SaveCloudKeys::ChristmasIAPBonusCount, T::Int},
        {SaveCloudKeys::ChristmasMinigameCount, T::Int},
        {SaveCloudKeys::MetricoveKey, T::String},
        {SaveCloudKeys::UserSegmentLastSuggestPopup, T::String},
        {SaveCloudKeys::UserSegmentLastPlaying, T::String},
        {SaveCloudKeys::UserSegmentCountAdReward, T::Int},
        {SaveCloudKeys::UserSegmentCountAdInter, T::Int},
        {SaveCloudKeys::UserSegmentCountDay, T::Int},
        {SaveCloudKeys::UserSegmentTotalIap, T::Float},
        {SaveCloudKeys::UserSegmentHighestIap, T::Float},
        {SaveCloudKeys::UserSegmentLastIap, T::Float},
        {SaveCloudKeys::UserSegmentCountIap, T::Int},
        {SaveCloudKeys::LastPurchasedDate, T::String},
        {SaveCloudKeys::CampaignSegmentResolved, T::Int},
        {SaveCloudKeys::CampaignSegmentScript, T::Int},
        {SaveCloudKeys::CampaignSegmentId, T::String},
        {SaveCloudKeys::CampaignSegmentName, T::String},
        {SaveCloudKeys::AppNewGame, T::Int},
        {SaveCloudKeys::AppOpenCount, T::Int},
        {SaveCloudKeys::NoAd, T::Int},
        {SaveCloudKeys::IsBuyFailOffer, T::Int},
        {SaveCloudKeys::IsBuySpecialDeal, T::Int},
        {SaveCloudKeys::LastCheckTime, T::String},
        {SaveCloudKeys::CheckDailyDay, T::String},
        {SaveCloudKeys::SelectedLanguage, T::String},
        {SaveCloudKeys::XMasTriggerFirstOpened, T::Int},
        {"gift_code_payload", T::String},
    };
    // Nothing here removes duplicates, and the fixed key "event_cycles" shares this prefix: an
    // event id "cycles" would list it twice.
    for (std::string_view id : CloudSyncKeyRegistry::EventIds())
        entries.emplace_back(SaveCloudKeys::EventPayloadPrefix + std::string(id), T::String);
    // Id 2 gives "master_pass_event_2_count".
    for (int id : CloudSyncKeyRegistry::MasterPassIds)
        entries.emplace_back(SaveCloudKeys::MasterPassEventCountPrefix + std::to_string(id) +
                                 SaveCloudKeys::MasterPassEventCountSuffix,
                             T::Int);
    entries.emplace_back("card_album", T::String);
    return entries;
}

}  // namespace

const std::vector<std::string_view>& CloudSyncKeyRegistry::EventIds() {
    // Views of the event list's own texts, which live for the whole process.
    static const std::vector<std::string_view> ids = [] {
        // The leading :: is needed because inside this class EventIds names the member function.
        const auto& all = ::EventIds::All();
        return std::vector<std::string_view>(all.begin(), all.end());
    }();
    return ids;
}

const std::vector<PrefEntry>& CloudSyncKeyRegistry::Entries() {
    // The first call runs Build, which calls EventIds; EventIds must therefore not call Entries,
    // as re-entering a static's initialisation is undefined.
    static const std::vector<PrefEntry> entries = Build();
    return entries;
}

// Compares whole keys, case included, in a linear scan.
bool CloudSyncKeyRegistry::Contains(std::string_view key) {
    const auto& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [key](const PrefEntry& e) { return e.Key() == key; });
}
