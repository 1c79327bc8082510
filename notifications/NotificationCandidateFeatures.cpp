/*
 * Connects the notification planner's candidate sources to the event, shop, player-record and
 * remote-config code. Current picks who answers at the time of the call: the object set through
 * Install, or a single live object. The live reads copy what they find into plain values and keep
 * nothing between calls. Absence is translated on the way: a missing manager, saved payload or
 * card asset becomes nullopt or false, a missing player record or piggy bank configuration becomes
 * 0.
 */
#include "notifications/NotificationCandidateFeatures.h"

#include "events/EventCycleManager.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/cards/CardConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "notifications/RemoteNotificationCampaigns.h"
#include "platform/engine/Resources.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/Configs.h"
#include "shop/offers/piggy_bank/PiggyBankConfig.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"

namespace {
// Borrowed: the installed object must outlive its installation, because Current dereferences this
// pointer with no check beyond null.
NotificationCandidateFeatures* g_installed = nullptr;
}

NotificationCandidateFeatures& NotificationCandidateFeatures::Current() {
    static LiveNotificationCandidateFeatures live;
    return g_installed ? *g_installed : live;
}

// Replaces the pointer, with no stack behind it: after two installs, nullptr leads back to the
// live object, not to the first one installed.
void NotificationCandidateFeatures::Install(NotificationCandidateFeatures* features) {
    g_installed = features;
}

// ---- the live features: each read answers "nothing to offer" when its feature is missing ----

bool LiveNotificationCandidateFeatures::IsWinStreakEnabled() {
    return EventService::IsWinStreakEnabled();
}
bool LiveNotificationCandidateFeatures::IsTokenCollectionEnabled() {
    return EventService::IsTokenCollectionEnabled();
}
bool LiveNotificationCandidateFeatures::IsPiggyBankEnabled() {
    return EventService::IsPiggyBankEnabled();
}

std::optional<NotificationCandidateFeatures::WinStreak>
LiveNotificationCandidateFeatures::WinStreakManager() {
    // The leading :: is needed: inside this class the bare name finds the member function, not the
    // manager class.
    const ::WinStreakManager* manager = ::WinStreakManager::Existing();
    if (!manager) return std::nullopt;
    WinStreak answer;
    answer.available = manager->IsWinStreakAvailable();
    // The milestone is asked only of an available streak: before its strategy is fetched the
    // manager logs an error for it.
    if (answer.available) {
        answer.halloweenTheme = manager->IsHalloweenTheme();
        answer.milestoneIndex = manager->GetCurrentMilestoneIndex();
    }
    // An unavailable streak still comes back as a value, with the default theme false and
    // milestone 0, so callers must test available as well as the optional.
    return answer;
}

bool LiveNotificationCandidateFeatures::HasEventCycleManager() {
    return EventCycleManager::Instance() != nullptr;
}

bool LiveNotificationCandidateFeatures::TryGetJoinedSnapshot(const std::string& eventId,
                                                             UserEventCycleSnapshot& out) {
    EventCycleManager* manager = EventCycleManager::Instance();
    // Without a manager the && stops early and out stays as the caller passed it.
    return manager && manager->TryGetJoinedSnapshot(eventId, out);
}

bool LiveNotificationCandidateFeatures::HasJoined(const std::string& eventId) {
    return EventService::HasJoined(eventId);
}

std::optional<int32_t> LiveNotificationCandidateFeatures::TokenCollectionStage() {
    const auto payload = TokenCollectionService::FindPayload();
    if (!payload) return std::nullopt;
    return payload->currentStage;
}

std::optional<NotificationCandidateFeatures::CardAlbum> LiveNotificationCandidateFeatures::CardCollection() {
    // Loaded on every call rather than held: a season or album swapped in the resource folder is
    // seen at the next planning.
    CardConfigSO::EnsureRegistered();
    const CardConfigSO* config = platform::Resources::Load<CardConfigSO>(CardConfigSO::Path);
    if (!config) return std::nullopt;
    CardAlbum album;
    album.turnedOn = config->IsTurnOnCardEvent();
    album.levelReached = CardConfigSO::IsReachLevelUnlockEvent(0);
    album.inEvent = config->IsInEvent();
    album.allCards = config->cardCollectionAlbum.CountAllCard();
    album.ownedCards = config->cardCollectionAlbum.CountCardAchieve();
    // Both season times go out unconverted; UtcWallClockToLocal has to be applied before comparing
    // them with local time.
    album.seasonStart = config->GetStartTimeEvent();
    album.seasonEnd = config->GetEndTimeEvent();
    return album;
}

bool LiveNotificationCandidateFeatures::PiggyBankClaimedAllStages() {
    return PiggyBankService::IsClaimAllStage();
}

int32_t LiveNotificationCandidateFeatures::PiggyBankFinishedStages() {
    const PiggyBankConfig* config = PiggyBankConfig::Instance();
    // 0 means either no configuration or no finished stage; callers cannot tell which.
    return config ? config->GetNumberOfFinishStage() : 0;
}

platform::DateTime LiveNotificationCandidateFeatures::BaseWeekOddDate() {
    return Configs::BASE_WEEK_ODD_DATE();
}

int32_t LiveNotificationCandidateFeatures::NextLevel() {
    const GameData* data = GameData::Instance();
    // 0 for a missing record also reads as tutorial not done, since IsTutorialDone tests 0 > 8.
    return data ? data->level : 0;
}
int32_t LiveNotificationCandidateFeatures::CurrentLevelNotLoop() {
    const GameData* data = GameData::Instance();
    // This 0 alone would not close HasNewLevelsFor: with 40 previous levels the gap is 40, within
    // 50. A missing record is stopped by MaxLevelLastVersion, also 0 then, which fails the rule's
    // < 1 test.
    return data ? data->currentLevelNotLoop : 0;
}
int32_t LiveNotificationCandidateFeatures::MaxLevelLastVersion() {
    const GameData* data = GameData::Instance();
    return data ? data->maxLevelLastVer : 0;
}
int32_t LiveNotificationCandidateFeatures::MaxLevelCurrentVersion() {
    const GameData* data = GameData::Instance();
    return data ? data->maxLevelCurrentVer : 0;
}

std::string LiveNotificationCandidateFeatures::RemoteCampaignsText() {
    // An absent value and an empty one both reach the caller as an empty string.
    return CV_Data::GetStringData(RemoteNotificationCampaigns::RcKey).value_or(std::string());
}
