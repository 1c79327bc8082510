// The foundation's seams that the features fill: the player record's hooks, the cloud save's
// reload steps and card album hooks, and what the analytics user properties read from the features.
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "ads/AdsConfigManager.h"
#include "ads/MediationManager.h"
#include "ads/RuzIRE.h"
#include "ads/multi_id/AdConfigV4.h"
#include "ads/rules/MaxUserDataService.h"
#include "analytics/FirstSessionClickTracking.h"
#include "analytics/Metricove.h"
#include "analytics/RunningLevelSource.h"
#include "analytics/UserPropertySources.h"
#include "analytics/ViroRazirad.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTrackingService.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/RecordLevelCatalogue.h"
#include "gameplay/level_data/UserScoringData.h"
#include "home/profile/ProfileConfig.h"
#include "level_flow/boosters/BoosterToggleConfig.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/RemoteConfigHooks.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/vip/NoAdsVipPass.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace wiring {

namespace {

// Listener for a finished sync. Any outcome other than Completed leaves the album's save state
// untouched, and the reason for the sync plays no part. It is a named function because
// UnwireFoundation has to pass the same address to take it off again.
void AlbumSyncFinished(SyncReason /*reason*/, const CloudSyncResult& result) {
    if (result.Outcome == CloudSyncOutcome::Completed) CardAlbumSaveService::SaveSuccessData();
}

// The reload steps the features add, by name; the foundation's own sit at 0, 10, 30 and 70.
constexpr const char* EventIndexStep = "EventIndexStorage";
// Foundation adds the steps under these constants and UnwireFoundation removes them by the same
// ones. A new step needs its name in both places, or it stays registered after unwiring.
constexpr const char* EventPayloadStep = "EventPayloadStorage";
constexpr const char* UserScoringStep = "UserScoringData";
constexpr const char* AnalyticsStep = "Metricove";

// Runs as the reload step at 40, after the event index was reloaded at 20.
void ResetEventPayloads() {
    // Cached payloads are the pre-restore objects: drop them so every feature reads the restored
    // text. Each id on its own: a failure of one leaves the others dropped.
    for (const std::string& id : EventIds::All()) {
        // Catches what derives from std::exception, logs it with the id and goes on to the next
        // id; the error does not reach the caller of the step.
        try {
            EventPayloadStorage::ResetCache(id);
        } catch (const std::exception& e) {
            platform::Debug::LogError("[CloudSync] Reload of the payload of " + id + " failed: " + e.what());
        }
    }
}

// The live-ops features "current_liveops" lists after the level-gated ones, in this order.
void WireUserPropertySources() {
    auto& liveOps = UserPropertySources::LiveOps();
    // No payload, a session not yet started and a session already ended all give nullopt. Unlike
    // the three sources below, the feature type is not fixed but worked out from the payload.
    liveOps.Add("master_pass", [] {
        const MasterPassPayload* pass = MasterPassService::FindPayload();
        if (!pass || !pass->startedSession || pass->endedSession) return std::optional<FeatureType>();
        return std::optional<FeatureType>(MasterPassService::GetMetricoveFeatureType(pass));
    }, 10);
    // Joining is asked about on each read, so an event joined after wiring is picked up without
    // wiring again.
    liveOps.Add("birthday_box", [] {
        return EventService::HasJoined("birthday_box") ? std::optional(FeatureType::birthday_box) : std::nullopt;
    }, 20);
    liveOps.Add("party_duties", [] {
        return EventService::HasJoined("party_duties") ? std::optional(FeatureType::party_duties) : std::nullopt;
    }, 30);
    liveOps.Add("nightmare_event", [] {
        return DizivUdedaruveTrackingService::IsCurrentLiveOps() ? std::optional(FeatureType::nightmare_event)
                                                                 : std::nullopt;
    }, 40);
    UserPropertySources::IsPiiPassingAllowed = &MaxUserDataService::IsPiiPassingAllowed;
    // The lapse is computed at the time of reading from the record's welcome-back data and the
    // service's own clock, so nothing is frozen at boot.
    UserPropertySources::UserLapse = [] {
        return WelcomeBackRules::LapseValue(GameData::Instance()->WelcomeBack(), WelcomeBackService::Now());
    };
    // Without scoring data the result is nullopt, which keeps "no score" apart from a real score
    // of 0.
    UserPropertySources::UserScoring = [] {
        const UserScoringData* scoring = UserScoringData::Instance();
        return scoring ? std::optional<float>(scoring->FinialScore()) : std::nullopt;
    };
}

// What remote config hands to the layers above it.
void WireRemoteConfig() {
    // Stops the build if MagicBox is renumbered, since the enum value and the price key would then
    // drift apart with no other sign.
    static_assert(static_cast<int32_t>(BoosterType::MagicBox) == 2,
                  "the scissors' price key follows this number");
    // Two conditions must hold: the policy grants access at the current UTC second, and the pass
    // is not blocked for a time cheat.
    RemoteConfigHooks::HasSeasonPassMaxLives = [] {
        const int64_t now = platform::DateTime::UtcNow().ToUnixTimeSeconds();
        const bool maxLives =
            MasterPassAccessPolicy::HasMaxLivesAccess(MasterPassService::FindPayload(), now);
        return maxLives && !MasterPassService::IsBlockedByTimeCheat();
    };
    RemoteConfigHooks::IsScissorsNewActive = [] { return BoosterToggleConfig::IsScissorsNewActive(); };
    // TempData is read inside the lambda, so the caller gets the value at the time of the call;
    // copying it here would fix the boot value for good.
    RemoteConfigHooks::TotalRevive = [] { return TempData::TotalRevive; };
    RemoteConfigHooks::IsNightmareLevel = [] { return TempData::IsNightmareLevel; };
    // An empty cost list gives nullopt, so the caller can tell "no nightmare price configured"
    // from a price of 0. Otherwise the config picks the cost from the number of revives already
    // made.
    RemoteConfigHooks::NightmareReviveCost = [](int32_t revivesSoFar) {
        const DizivUdedaruveConfig& config = DizivUdedaruveService::GetConfig();
        if (config.reviveCosts.empty()) return std::optional<int32_t>();
        return std::optional(config.GetReviveCost(revivesSoFar));
    };
    RemoteConfigHooks::NightmareFullReviveCost = [] {
        return DizivUdedaruveService::GetConfig().GetFullReviveCost();
    };
    // With no ads manager present the request is dropped; nothing here repeats it later.
    RemoteConfigHooks::FillAdsConfig = [] {
        if (auto* ads = AdsConfigManager::Instance()) ads->FillDataAdsConfig();
    };
    RemoteConfigHooks::UpdateAdConfigV4 = [](const std::string& text) {
        NewSDKV4::AdConfigV4::UpdateConfig(text);
    };
    // The callback arrives by value and is moved on, so it must not be used in this lambda after
    // the call.
    RemoteConfigHooks::WaitUntilNotificationsGranted = [](float timeoutSeconds,
                                                          std::function<void(bool)> callback) {
        return NotificationPermissionPlatform::WaitUntilGranted(timeoutSeconds, std::move(callback));
    };
    AFCampaignTracking::ShowTooltip = [](const std::string& text, float seconds) {
        KitTooltipManager::Show(text, seconds);
    };
}

// ShowTooltip belongs to AFCampaignTracking and not to RemoteConfigHooks, so it needs a reset of
// its own beside Clear.
void UnwireRemoteConfig() {
    RemoteConfigHooks::Clear();
    AFCampaignTracking::ShowTooltip = nullptr;
}

// What analytics reads of the game's state above it.
void WireAnalytics() {
    FirstSessionClickTracking::isDoneLoading = [] { return TempData::IsDoneLoading; };
    // Read on each call, so a country code that is set after wiring is still seen.
    ViroRazirad::CountryCode = [] { return MediationManager::CountryCode; };
    ViroRazirad::CountryCodeReady = &MediationManager::OnCountryCodeReady;
    // Outside a level with a GameManager there is nothing to report, hence nullopt. Pieces is
    // filled by position, the initial count first and the remaining count second: a level begun
    // with 120 and now at 45 gives {120, 45}.
    RunningLevelSource::Current = [] {
        const GameManager* manager = GameManager::Instance();
        if (!manager) return std::optional<RunningLevelSource::Pieces>();
        return std::optional(RunningLevelSource::Pieces{manager->initialRuviCount, manager->countRuviRemain});
    };
}

// Mirrors WireAnalytics one for one; a hook added there needs its reset here.
void UnwireAnalytics() {
    FirstSessionClickTracking::isDoneLoading = nullptr;
    ViroRazirad::CountryCode = nullptr;
    ViroRazirad::CountryCodeReady = nullptr;
    RunningLevelSource::Current = nullptr;
}

// Shared by Foundation and UnwireFoundation, and true from the start of wiring until unwiring
// begins.
bool wired = false;

}  // namespace

// A second call does nothing until UnwireFoundation (a test fixture and its base may both wire).
void Foundation() {
    // Plain assignments would bear repeating, but the Add calls for live-ops sources, reload steps
    // and the sync listener would be made twice.
    if (wired) return;
    // Set before the work, so if a step below throws, UnwireFoundation still clears what was
    // already wired.
    wired = true;
    WireUserPropertySources();
    // The level catalogue and the level order's arithmetic that the record's level loop reads.
    RegisterRecordLevelCatalogue();
    WireRemoteConfig();
    WireAnalytics();
    RecordHooks::OnRecordLoaded = &MoreCardPackManager::RestoreFromGameData;
    RecordHooks::OnCoinsCollected = &ThanksGivingService::OnCollectCoins;
    // Passes true and nothing else: this hook can switch ads off, never back on.
    RecordHooks::OnAdsRemoved = [] { RuzIRE::SetIsNoAds(true); };
    RecordHooks::OnVipPassChanged = &NoAdsVipPass::NotifyChanged;
    // Does nothing while no SettingManager is found; the manager is looked up at each switch, not
    // kept.
    RecordHooks::OnMusicSwitched = [](bool isEnable) {
        if (auto* settings = SettingManager::Find()) {
            if (isEnable)
                settings->PlayCurrentMusic();
            else
                settings->StopMusic(1.f, nullptr);
        }
    };
    RecordHooks::IsStarterPackIapEnabled = &EventService::IsStarterPackIapEnabled;
    RecordHooks::CanShowSpecialDeal = &StarterPackIapService::CanShowSpecialDeal;
    RecordHooks::ReconcileGoldenBenefit = [] { GoldenBenefitReconciliationService::ReconcileCurrent(); };
    // Builds a new copy of the three lists on each call, pairing every item's type with its
    // catalogue value. A missing config gives nullopt, while a config with empty lists gives a
    // value holding empty lists, so the two cases stay distinct.
    RecordHooks::ProfileCatalogue = [] {
        const ProfileConfig* config = ProfileConfig::Instance();
        if (!config) return std::optional<RecordHooks::ProfileCatalogueItems>();
        RecordHooks::ProfileCatalogueItems items;
        for (const AvatarReward& item : config->listAvatarRewards)
            items.avatars.emplace_back(item.avatarType, item.profileRewardCatalog);
        for (const FrameReward& item : config->listFrameRewards)
            items.frames.emplace_back(item.frameType, item.profileRewardCatalog);
        for (const BadgeReward& item : config->listBadgeRewards)
            items.badges.emplace_back(item.badgeType, item.profileRewardCatalog);
        // Moved so that the three filled lists are not copied into the optional.
        return std::optional(std::move(items));
    };
    RecordHooks::BoosterResourceName = &MoreBoosterPopup::BoosterMetricoveName;
    // The time-cheat test comes first and ends the check, so the access policy is consulted only
    // for a pass that is not blocked.
    RecordHooks::HasGoldenFrameAccess = [] {
        return !MasterPassService::IsBlockedByTimeCheat() &&
               MasterPassAccessPolicy::HasGoldenAccess(MasterPassService::FindPayload(),
                                                       platform::DateTime::UtcNow().ToUnixTimeSeconds());
    };

    // Taken by reference, so the steps land in the service's own list. Together with the
    // foundation's own, the order becomes 0, 10, 20, 30, 40, 50, 60, 70.
    auto& steps = CloudSyncService::ReloadSteps();
    // The event index is held in memory; the restored one replaces it before any feature writes
    // its pre-restore copy back.
    steps.Add(EventIndexStep, &EventIndexStorage::Load, 20);
    steps.Add(EventPayloadStep, &ResetEventPayloads, 40);
    steps.Add(UserScoringStep, &UserScoringData::Load, 50);
    // Without it the record held from before the restore would be saved over the restored one at
    // the next pause.
    steps.Add(AnalyticsStep, &Metricove::Reload, 60);
    // The album's record is completed and saved as a sync starts; its changed mark goes only
    // when the sync succeeded.
    CloudSyncService::BeforeBackgroundSync = &CardAlbumSaveService::PrepareForSync;
    // Added to a list of listeners, whereas the hooks before and after it are single slots where
    // an assignment replaces the earlier value. That is why unwiring removes this one and sets the
    // others to null.
    CloudSyncService::SyncFinished.Add(&AlbumSyncFinished);
    CloudSyncService::AfterStoreRewritten = &CardAlbumSaveService::ApplyCloudDataToLocal;
}

// Returns at once when nothing is wired, leaving hooks set by other code alone. Afterwards
// Foundation can wire everything again.
void UnwireFoundation() {
    if (!wired) return;
    wired = false;
    RecordHooks::Clear();
    UserPropertySources::Clear();
    UnwireAnalytics();
    UnwireRemoteConfig();
    UnregisterRecordLevelCatalogue();
    // Takes out just the four steps added by Foundation, by name, and leaves the service's own in
    // place.
    auto& steps = CloudSyncService::ReloadSteps();
    for (const char* name : {EventIndexStep, EventPayloadStep, UserScoringStep, AnalyticsStep})
        steps.Remove(name);
    CloudSyncService::BeforeBackgroundSync = nullptr;
    CloudSyncService::SyncFinished.Remove(&AlbumSyncFinished);
    CloudSyncService::AfterStoreRewritten = nullptr;
}

}  // namespace wiring
