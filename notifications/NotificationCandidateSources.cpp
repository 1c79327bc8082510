/*
 * Reads the state of each game feature at the moment of exit and turns it into candidates on the
 * caller's list. The event sources first check switch, level and joined cycle, then choose a text
 * id and a once key, and hand window and key to the rules' AddProgress. The card and piggy sources
 * also look in the delivered keys to choose their step. Level candidates are filled in directly,
 * while churn and campaign candidates come ready made. The campaign source reads the ids already
 * on the list, so the order in which sources run matters.
 */
#include "notifications/NotificationCandidateSources.h"

#include <exception>

#include "framework/time/WeekParityUtils.h"
#include "notifications/NotificationCandidateFeatures.h"
#include "notifications/NotificationCandidateRules.h"
#include "notifications/NotificationIds.h"
#include "notifications/RemoteNotificationCampaigns.h"
#include "platform/engine/Debug.h"
#include "player_data/cloud/EventIds.h"

namespace {

using platform::DateTime;
using platform::TimeSpan;
using Rules = NotificationCandidateRules;

// The next level from which a player who has not joined is offered the key or the piggy reminder.
constexpr int32_t KeyFromLevel = 15;
constexpr int32_t PiggyFromLevel = 25;

constexpr TimeSpan Hours(int64_t hours) {
    return TimeSpan(hours * TimeSpan::TicksPerHour);
}

// A once key's time: the local wall-clock tick count, plain decimal.
std::string TicksText(DateTime time) {
    return std::to_string(time.Ticks());
}

// The current cycle of a joined, running event; false when the manager, the join or the run is missing.
// An event whose schedule computes in UTC hands its window in universal time; the reminders and
// their once keys work on the device's local clock, so such a window is read locally first.
bool RunningJoinedCycle(NotificationCandidateFeatures& features, const char* eventId,
                        UserEventCycleSnapshot& out) {
    // A false result can still leave the snapshot filled, when the event is joined but not active
    // now, so callers read it only after true.
    if (!features.HasEventCycleManager()) return false;
    if (!features.TryGetJoinedSnapshot(eventId, out)) return false;
    // Start and end are converted separately, each by its own kind. A bound that is not marked as
    // universal is left untouched.
    if (out.cycleStartLocal.Kind() == platform::DateTimeKind::Utc)
        out.cycleStartLocal = out.cycleStartLocal.ToLocalTime();
    if (out.cycleEndLocal.Kind() == platform::DateTimeKind::Utc)
        out.cycleEndLocal = out.cycleEndLocal.ToLocalTime();
    return out.isActiveNow;
}

}  // namespace

// ---- live-ops events ----

const std::vector<int32_t>& LiveOpsCandidateSource::CardThresholds() {
    // CollectCard maps these values to text ids by comparing with 70 and 50, so a new step also
    // needs its own id there.
    static const std::vector<int32_t> thresholds{20, 50, 70};
    return thresholds;
}

void LiveOpsCandidateSource::Collect(DateTime exit, const OnceKeySet& delivered,
                                     std::vector<NotificationCandidate>& list) {
    // Three separate guards: if one collector throws, the next still runs, and whatever was added
    // to the list before the throw stays there.
    Safe("WinStreak", [&] { CollectWinStreak(exit, list); });
    Safe("Key", [&] { CollectKey(exit, list); });
    Safe("Card", [&] { CollectCard(exit, delivered, list); });
}

// Offers at most one text per cycle, for the second day: the window runs from 24 to 48 hours after
// the cycle start. A start on Monday 10:00 gives Tuesday 10:00 to Wednesday 10:00.
void LiveOpsCandidateSource::CollectWinStreak(DateTime exit, std::vector<NotificationCandidate>& list) {
    auto& features = NotificationCandidateFeatures::Current();
    if (!features.IsWinStreakEnabled()) return;
    const auto manager = features.WinStreakManager();
    if (!manager || !manager->available) return;
    UserEventCycleSnapshot cycle;
    if (!RunningJoinedCycle(features, EventIds::WinStreak, cycle)) return;

    // Milestone index 3 still gives the "not reached" text and 4 the "reached" one. The theme only
    // swaps the pair of ids; the once key below is the same for all four, so progress or a theme
    // change within a cycle does not make a new key.
    const bool high = manager->milestoneIndex >= WinStreakDay2Milestone;
    const char* id =
        manager->halloweenTheme
            ? (high ? NotificationIds::VampireDay2Reached : NotificationIds::VampireDay2NotReached)
            : (high ? NotificationIds::PufferDay2Reached : NotificationIds::PufferDay2NotReached);
    const DateTime start = cycle.cycleStartLocal;
    Rules::AddProgress(list, id, NotificationTier::LiveOpsLocal, start + Hours(24), start + Hours(48), start,
                       cycle.cycleEndLocal, "ws_d2_" + TicksText(start), exit);
}

void LiveOpsCandidateSource::CollectKey(DateTime exit, std::vector<NotificationCandidate>& list) {
    auto& features = NotificationCandidateFeatures::Current();
    if (!features.IsTokenCollectionEnabled()) return;
    // The level counts only for a player who has not joined: next level 14 stops here, 15 goes on.
    // The joined snapshot is still required after that.
    if (!features.HasJoined(EventIds::TokenCollection) && features.NextLevel() < KeyFromLevel) return;
    UserEventCycleSnapshot cycle;
    if (!RunningJoinedCycle(features, EventIds::TokenCollection, cycle)) return;

    const auto stage = features.TokenCollectionStage();
    // A missing stage counts as not reached, as does stage 6; stage 7 gives the other text.
    const char* id = stage && *stage >= KeyDay3Stage ? NotificationIds::KeyDay3Reached
                                                     : NotificationIds::KeyDay3NotReached;
    const DateTime start = cycle.cycleStartLocal;
    Rules::AddProgress(list, id, NotificationTier::LiveOpsLocal, start + Hours(48), start + Hours(72), start,
                       cycle.cycleEndLocal, "key_d3_" + TicksText(start), exit);
}

void LiveOpsCandidateSource::CollectCard(DateTime exit, const OnceKeySet& delivered,
                                         std::vector<NotificationCandidate>& list) {
    const auto album = NotificationCandidateFeatures::Current().CardCollection();
    if (!album || !album->turnedOn || !album->levelReached || !album->inEvent) return;
    // Keeps the division below from running with an album of zero cards.
    if (album->allCards < 1) return;

    // The once key keeps the configuration's own (universal) season start, so it stays the same
    // on every device whatever its zone; the window itself is on the local clock.
    const DateTime seasonKeyTime = album->seasonStart;
    const DateTime eventStart = Rules::UtcWallClockToLocal(album->seasonStart);
    const DateTime windowEnd = Rules::UtcWallClockToLocal(album->seasonEnd);
    // Kept as a fraction, not rounded: 27 of 50 cards give 54.0, which is past the steps 20 and 50
    // but not 70.
    const double ownedPercent = static_cast<double>(album->ownedCards) * 100.0 / album->allCards;
    // The test builds the same key that is handed to AddProgress below; if the two differed, a
    // delivered step would not be recognised. As the key holds the season start, steps delivered
    // in an earlier season do not count in this one.
    const int32_t threshold = Rules::HighestUnsentThreshold(
        CardThresholds(), ownedPercent,
        [&](int32_t step) { return delivered.count(CardKey(step, seasonKeyTime)) > 0; });
    if (threshold < 0) return;

    // Any step other than 70 or 50 ends up with the text for 20.
    const char* id = threshold == 70   ? NotificationIds::Card70
                     : threshold == 50 ? NotificationIds::Card50
                                       : NotificationIds::Card20;
    // Unlike the day reminders, this window opens at the exit itself and stays open until the
    // season ends.
    Rules::AddProgress(list, id, NotificationTier::LiveOpsLocal, exit, windowEnd, eventStart, windowEnd,
                       CardKey(threshold, seasonKeyTime), exit);
}

// Keys are compared as whole text with those already delivered, so a change of this format makes
// earlier keys stop matching.
std::string LiveOpsCandidateSource::CardKey(int32_t threshold, DateTime seasonStart) {
    return "card_" + std::to_string(threshold) + "_" + TicksText(seasonStart);
}

// The message is copied out inside the handler, since the exception object is gone after it, and
// the warning is written once for both kinds of exception. Nothing is thrown again from the
// handlers.
void LiveOpsCandidateSource::Safe(const std::string& label, const std::function<void()>& action) {
    std::string what;
    try {
        // Calling an empty std::function would throw, so an empty action is passed over without a
        // warning.
        if (action) action();
        return;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "unknown exception";
    }
    platform::Debug::LogWarning("[LocalNotification] " + label + " source failed: " + what);
}

// ---- purchase deals ----

const std::vector<int32_t>& IapDealCandidateSource::PiggyTaskThresholds() {
    // Counts of finished stages, not percentages as in the card steps.
    static const std::vector<int32_t> thresholds{1, 6};
    return thresholds;
}

void IapDealCandidateSource::Collect(DateTime exit, const OnceKeySet& delivered,
                                     std::vector<NotificationCandidate>& list) {
    LiveOpsCandidateSource::Safe("Piggy", [&] { CollectPiggy(exit, delivered, list); });
}

void IapDealCandidateSource::CollectPiggy(DateTime exit, const OnceKeySet& delivered,
                                          std::vector<NotificationCandidate>& list) {
    auto& features = NotificationCandidateFeatures::Current();
    if (!features.IsPiggyBankEnabled()) return;
    // Same gate as for the key: without a join, next level 24 stops and 25 passes.
    if (!features.HasJoined(EventIds::PiggyBank) && features.NextLevel() < PiggyFromLevel) return;
    UserEventCycleSnapshot cycle;
    if (!RunningJoinedCycle(features, EventIds::PiggyBank, cycle)) return;
    // The bank's reminders alternate weekly with another offer: only cycles of even weeks.
    if (!WeekParityUtils::IsWeekEven(cycle.cycleStartLocal, features.BaseWeekOddDate(), false)) return;
    if (features.PiggyBankClaimedAllStages()) return;

    const DateTime start = cycle.cycleStartLocal;
    const int32_t finished = features.PiggyBankFinishedStages();
    // The cycle start is part of the key, so each cycle has its own pair of steps. A negative
    // result means there is no step to offer.
    const int32_t threshold = Rules::HighestUnsentThreshold(
        PiggyTaskThresholds(), finished,
        [&](int32_t step) { return delivered.count(PiggyKey(step, start)) > 0; });
    if (threshold < 0) return;

    const char* id = threshold == 6 ? NotificationIds::PiggyTasks6 : NotificationIds::PiggyTasks1;
    Rules::AddProgress(list, id, NotificationTier::IapDeal, exit, cycle.cycleEndLocal, start,
                       cycle.cycleEndLocal, PiggyKey(threshold, start), exit);
}

std::string IapDealCandidateSource::PiggyKey(int32_t threshold, DateTime cycleStart) {
    return "piggy_" + std::to_string(threshold) + "_" + TicksText(cycleStart);
}

// ---- levels ----

void NewLevelCandidateSource::Collect(DateTime exit, const OnceKeySet&,
                                      std::vector<NotificationCandidate>& list) {
    auto& features = NotificationCandidateFeatures::Current();
    const int32_t currentContent = features.MaxLevelCurrentVersion();
    // This check and the milestone check below are independent, so one call can add both
    // candidates.
    if (Rules::HasNewLevelsFor(features.CurrentLevelNotLoop(), features.MaxLevelLastVersion(),
                               currentContent)) {
        NotificationCandidate candidate;
        candidate.Id = NotificationIds::LevelsNew;
        candidate.Tier = NotificationTier::LevelPush;
        candidate.EligibleFrom = exit;
        // The offer has no end of its own; the once key is what ties it to one content version.
        candidate.EligibleUntil = DateTime::MaxValue();
        candidate.OnceKey = Rules::NewLevelsOnceKey(currentContent);
        list.push_back(std::move(candidate));
    }
    // Strictly greater: a next level equal to the milestone adds nothing.
    if (features.NextLevel() > Rules::LevelsMilestone) {
        NotificationCandidate candidate;
        candidate.Id = NotificationIds::Levels900;
        candidate.Tier = NotificationTier::LevelLocal;
        candidate.EligibleFrom = exit;
        candidate.EligibleUntil = DateTime::MaxValue();
        // The bare id serves as the key, with no date or version in it, so it is the same on each
        // exit.
        candidate.OnceKey = NotificationIds::Levels900;
        list.push_back(std::move(candidate));
    }
}

// ---- churn ----

void ChurnCandidateSource::Collect(DateTime exit, const OnceKeySet&,
                                   std::vector<NotificationCandidate>& list) {
    const bool tutorialDone = Rules::IsTutorialDone(NotificationCandidateFeatures::Current().NextLevel());
    for (NotificationCandidate& candidate : Rules::Churn(exit, tutorialDone))
        list.push_back(std::move(candidate));
}

// ---- remote campaigns ----

void RemoteCampaignCandidateSource::Collect(DateTime exit, const OnceKeySet&,
                                            std::vector<NotificationCandidate>& list) {
    auto& features = NotificationCandidateFeatures::Current();
    const auto campaigns = RemoteNotificationCampaigns::Parse(features.RemoteCampaignsText());
    if (campaigns.empty()) return;
    // Only ids already on the list are seen, so sources whose ids the campaigns must take into
    // account have to run before this one.
    std::unordered_set<std::string> existingIds;
    for (const NotificationCandidate& candidate : list) existingIds.insert(candidate.Id);
    for (NotificationCandidate& candidate :
         RemoteNotificationCampaigns::ToCandidates(campaigns, exit, existingIds, features.NextLevel())) {
        list.push_back(std::move(candidate));
    }
}
