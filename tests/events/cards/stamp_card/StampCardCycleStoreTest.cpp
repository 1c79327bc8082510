// The stamp card's saved record: its stored form (field order, memory-only fields), the archive
// operations, the lookups of the latest cycle, pruning, and the migration of older records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "events/EventService.h"
#include "events/EventStoresTestSupport.h"
#include "events/cards/stamp_card/StampCardCycleStore.h"
#include "events/cards/stamp_card/StampCardPayload.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using Store = StampCardCycleStore;
using T = StampCardTier;

// Defined ahead of the windows below on purpose: objects at namespace scope in one file are built
// in order of definition, and WindowOnDay reads this season's key while kW1, kW3 and kW5 are being
// built.
const StampCardSeasonWindow kSeason(DateTime(2026, 10, 1, 0, 0, 0, DateTimeKind::Utc),
                                    DateTime(2026, 12, 1, 0, 0, 0, DateTimeKind::Utc).AddTicks(-1),
                                    "card_album:20261001");

// Builds a three-day window directly, without the schedule. The week number is taken as given and
// not checked against the date, so callers must pass a matching pair if it matters.
StampCardWindow WindowOnDay(int month, int day, int week) {
    const DateTime start(2026, month, day, 0, 0, 0, DateTimeKind::Utc);
    return StampCardWindow(start, start.AddDays(3).AddTicks(-1), week, kSeason.Key());
}
const StampCardWindow kW1 = WindowOnDay(10, 3, 1), kW3 = WindowOnDay(10, 17, 3), kW5 = WindowOnDay(10, 31, 5);

// A record whose active cycle is the window's, holding the given stamps.
StampCardPayload ActiveIn(const StampCardWindow& window, T tier, int32_t stamps) {
    // Stamps are set after Activate because activating loads the live fields from the archived
    // state and would overwrite them. The archived entry therefore still says 0 stamps until
    // something captures the active cycle.
    StampCardPayload payload;
    payload.cycleStates.push_back(Store::Create(kSeason, window, tier));
    Store::Activate(&payload, &payload.cycleStates.back());
    payload.stamps = stamps;
    return payload;
}

std::vector<std::string> Keys(const StampCardPayload& payload) {
    std::vector<std::string> keys;
    for (const StampCardCyclePayload& s : payload.cycleStates) keys.push_back(s.cycleKey);
    return keys;
}

TEST(StampCardPayload, StoredInFieldOrderWithoutTheMemoryOnlyFields) {
    // The three memory-only fields get values other than their defaults below, so their absence
    // from the text cannot be put down to default values being skipped.
    StampCardPayload payload = ActiveIn(kW1, T::Tier2, 2);
    payload.pendingStampAnimationCount = 2;
    payload.presentationQueued = true;
    payload.presentationReason = StampCardPresentationReason::Manual;
    const std::string text = platform::JsonUtility::ToJson(payload);
    // The parser must keep the order of the text; one that sorted its keys would hide a changed
    // field order from the comparison below.
    const auto document = platform::TryParseOrderedJson(text);
    ASSERT_TRUE(document && document->is_object());
    std::vector<std::string> keys;
    for (const auto& [key, value] : document->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "schemaVersion", "eligibleSinceUtcTicks", "hasEverJoined", "activeCycleKey", "cycleStates",
                        "seasonKey", "seasonStartUtcTicks", "seasonEndUtcTicks", "currentCycleKey",
                        "currentCycleStartUtcTicks", "currentCycleEndUtcTicks", "currentWeekNumber", "currentTier",
                        "stamps", "claimedMilestoneMask", "nextTier", "lastResolvedCycleKey",
                        "lastResolvedCycleEndUtcTicks", "trackingParticipationCycleKey", "pendingRewards"}));
    EXPECT_NE(text.find("\"currentTier\":2"), std::string::npos);  // enumerations as numbers
    EXPECT_NE(text.find("\"cycleStates\":[{\"cycleKey\":\"" + kW1.Key() +
                        "\",\"seasonKey\":\"card_album:20261001\",\"seasonStartUtcTicks\":"),
              std::string::npos);
    // Matches the end of the archived cycle up to the closing bracket of the list, so isResolved
    // and pendingRewards have to be its last two fields.
    EXPECT_NE(text.find("\"isResolved\":false,\"pendingRewards\":[]}]"), std::string::npos);
    const StampCardPayload fresh;
    // A fresh record already carries the current schema number, and its tiers start at Tier1
    // rather than at a zero value, which is not a defined tier.
    EXPECT_EQ(fresh.schemaVersion, 3);
    EXPECT_EQ(fresh.currentTier, T::Tier1);
    EXPECT_EQ(fresh.nextTier, T::Tier1);
}

class StampCardStoredRecord : public test::EventStoresTest {};

TEST_F(StampCardStoredRecord, AReloadedRecordHasNothingQueued) {
    auto payload = std::make_shared<StampCardPayload>(ActiveIn(kW1, T::Tier1, 2));
    payload->pendingStampAnimationCount = 2;
    payload->presentationQueued = true;
    payload->presentationReason = StampCardPresentationReason::QualifyingPack;
    EventService::SavePayload(StampCardPayload::PayloadId, payload);
    EXPECT_NE(Stored("event_stamp_card").find("\"stamps\":2"), std::string::npos);
    // The same process keeps the loaded instance, queue and all.
    EXPECT_EQ(EventService::FindPayload<StampCardPayload>("stamp_card"), payload);

    // Drops the loaded instance, so the next lookup has to build a record from the stored text.
    // Without it the same object would come back with its queue still set.
    EventPayloadStorage::ForgetAll();  // a restart
    const auto reread = EventService::FindPayload<StampCardPayload>("stamp_card");
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->stamps, 2);
    EXPECT_EQ(reread->currentCycleKey, kW1.Key());
    EXPECT_EQ(reread->pendingStampAnimationCount, 0);
    EXPECT_FALSE(reread->presentationQueued);
    EXPECT_EQ(reread->presentationReason, StampCardPresentationReason::None);
    // The record was stored under the current schema with its active key set, so reading it back
    // leaves the migration nothing to change.
    EXPECT_FALSE(Store::EnsureMigrated(reread.get()));
}

TEST(StampCardCycleStore, ANullRecordIsNothingToDo) {
    EXPECT_FALSE(Store::EnsureMigrated(nullptr));
    EXPECT_EQ(Store::Find(static_cast<StampCardPayload*>(nullptr), "k"), nullptr);
    EXPECT_FALSE(Store::CaptureActive(nullptr));
    // A complete, named state, so the refusal that follows can only come from the missing record.
    StampCardCyclePayload state = Store::Create(kSeason, kW1, T::Tier1);
    EXPECT_FALSE(Store::Activate(nullptr, &state));
    EXPECT_FALSE(Store::Deactivate(nullptr));
    EXPECT_FALSE(Store::PruneToCycle(nullptr, "k"));
    EXPECT_EQ(Store::GetLatest(static_cast<StampCardPayload*>(nullptr), ""), nullptr);
    // The one true answer among the null cases: without a record there is no cycle that could be
    // newer than the window. The other calls report that they changed or found nothing.
    EXPECT_TRUE(Store::IsLatestWindow(nullptr, kW1, ""));
    EXPECT_FALSE(Store::HasShownFirstPopup(nullptr, "k"));
    EXPECT_FALSE(Store::MarkFirstPopupShown(nullptr, "k"));
    StampCardPayload empty;
    EXPECT_EQ(Store::Find(&empty, ""), nullptr);
    EXPECT_FALSE(Store::CaptureActive(&empty));
    // A state without a key cannot be activated, since the key is what ties the live fields to
    // their archive entry.
    StampCardCyclePayload unnamed;
    EXPECT_FALSE(Store::Activate(&empty, &unnamed));
    EXPECT_FALSE(Store::Activate(&empty, nullptr));
    EXPECT_FALSE(Store::Deactivate(&empty));
    EXPECT_FALSE(Store::PruneToCycle(&empty, ""));
}

TEST(StampCardCycleStore, CreateCaptureActivateAndDeactivate) {
    const StampCardCyclePayload created = Store::Create(kSeason, kW3, T::Tier2);
    EXPECT_EQ(created.cycleKey, kW3.Key());
    EXPECT_EQ(created.seasonKey, kSeason.Key());
    EXPECT_EQ(created.seasonEndUtcTicks, kSeason.EndUtc().Ticks());
    EXPECT_EQ(created.cycleStartUtcTicks, kW3.StartUtc().Ticks());
    EXPECT_EQ(created.cycleEndUtcTicks, kW3.EndUtc().Ticks());
    EXPECT_EQ(created.weekNumber, 3);
    EXPECT_EQ(created.tier, T::Tier2);

    // Capture copies the live fields, and only the active cycle's pending entries; it leaves the
    // archived flags alone and fills an empty active key from the current one.
    StampCardPayload payload = ActiveIn(kW1, T::Tier1, 0);
    payload.cycleStates[0].hasShownFirstPopup = true;
    payload.activeCycleKey.clear();
    payload.stamps = 3;
    payload.claimedMilestoneMask = 1;
    // The entry under the key "other" belongs to a different cycle and must not end up in this
    // cycle's archive entry, hence the single captured reward below.
    payload.pendingRewards = {{kW1.Key(), T::Tier1, 1}, {"other", T::Tier2, 1}};
    EXPECT_TRUE(Store::CaptureActive(&payload));
    EXPECT_EQ(payload.activeCycleKey, kW1.Key());
    ASSERT_EQ(payload.cycleStates.size(), 1u);
    // This reference points into cycleStates and must not be used after the push_back further
    // down, which may move the elements. For that reason the later checks look the cycle up again
    // with Find.
    const StampCardCyclePayload& captured = payload.cycleStates[0];
    EXPECT_EQ(captured.stamps, 3);
    EXPECT_EQ(captured.claimedMilestoneMask, 1);
    EXPECT_TRUE(captured.hasShownFirstPopup);
    ASSERT_EQ(captured.pendingRewards.size(), 1u);
    EXPECT_EQ(captured.pendingRewards[0].cycleKey, kW1.Key());

    // Activating another cycle captures this one first and starts the presentation afresh.
    payload.stamps = 2;
    payload.presentationQueued = true;
    payload.pendingStampAnimationCount = 2;
    payload.presentationReason = StampCardPresentationReason::QualifyingPack;
    StampCardCyclePayload next = Store::Create(kSeason, kW3, T::Tier2);
    next.stamps = 1;
    next.pendingRewards = {{kW3.Key(), T::Tier2, 1}};
    payload.cycleStates.push_back(next);
    EXPECT_TRUE(Store::Activate(&payload, &payload.cycleStates.back()));
    // The outgoing cycle went into the archive with 2 stamps, and the live fields now hold the
    // incoming cycle's single stamp and its one pending reward.
    EXPECT_EQ(Store::Find(&payload, kW1.Key())->stamps, 2);
    EXPECT_EQ(payload.currentCycleKey, kW3.Key());
    EXPECT_EQ(payload.activeCycleKey, kW3.Key());
    EXPECT_EQ(payload.currentTier, T::Tier2);
    EXPECT_EQ(payload.currentWeekNumber, 3);
    EXPECT_EQ(payload.currentCycleEndUtcTicks, kW3.EndUtc().Ticks());
    EXPECT_EQ(payload.stamps, 1);
    EXPECT_EQ(payload.pendingRewards.size(), 1u);
    EXPECT_FALSE(payload.presentationQueued);
    EXPECT_EQ(payload.pendingStampAnimationCount, 0);
    EXPECT_EQ(payload.presentationReason, StampCardPresentationReason::None);
    // The same cycle again: no key change, the queue stays.
    payload.presentationQueued = true;
    // False means that the active key did not change. It also means no fresh presentation, so
    // repeating the call for the current cycle cannot lose a queued popup.
    EXPECT_FALSE(Store::Activate(&payload, Store::Find(&payload, kW3.Key())));
    EXPECT_TRUE(payload.presentationQueued);

    // These fields belong to the player and not to one cycle: eligibility, the next tier and the
    // last resolved cycle must come through Deactivate unchanged.
    payload.eligibleSinceUtcTicks = 5;
    payload.nextTier = T::Tier3;
    payload.lastResolvedCycleKey = kW1.Key();
    payload.lastResolvedCycleEndUtcTicks = kW1.EndUtc().Ticks();
    payload.stamps = 4;
    EXPECT_TRUE(Store::Deactivate(&payload));
    // Deactivate captures before it clears. In the other order the archive would receive 0 stamps
    // instead of 4.
    EXPECT_EQ(Store::Find(&payload, kW3.Key())->stamps, 4);
    EXPECT_TRUE(payload.activeCycleKey.empty());
    EXPECT_TRUE(payload.currentCycleKey.empty());
    EXPECT_TRUE(payload.seasonKey.empty());
    EXPECT_EQ(payload.currentCycleEndUtcTicks, 0);
    EXPECT_EQ(payload.currentWeekNumber, 0);
    EXPECT_EQ(payload.stamps, 0);
    EXPECT_TRUE(payload.pendingRewards.empty());
    EXPECT_FALSE(payload.presentationQueued);
    // The current tier stays at Tier2 although key, times, week and stamps are cleared; do not
    // read it as a sign that a cycle is active.
    EXPECT_EQ(payload.currentTier, T::Tier2);
    EXPECT_EQ(payload.nextTier, T::Tier3);
    EXPECT_EQ(payload.eligibleSinceUtcTicks, 5);
    EXPECT_EQ(payload.lastResolvedCycleKey, kW1.Key());
    EXPECT_FALSE(Store::Deactivate(&payload));
}

TEST(StampCardCycleStore, ActivatingAnArchivedStateSurvivesTheArchiveGrowing) {
    // The active cycle is not archived yet, and the archive is full: capturing it reallocates the
    // list the argument points into.
    StampCardPayload payload = ActiveIn(kW1, T::Tier1, 2);
    // Leaves the first cycle in the live fields alone, so activating another one has to append a
    // new archive entry for it.
    payload.cycleStates.clear();
    payload.cycleStates.shrink_to_fit();
    StampCardCyclePayload target = Store::Create(kSeason, kW3, T::Tier3);
    target.stamps = 5;
    payload.cycleStates.push_back(target);
    payload.cycleStates.shrink_to_fit();
    // The argument points at an element of the same vector. Capturing the first cycle appends to
    // that vector and can move its storage, so the target has to be copied before the capture; the
    // 5 stamps below must come from that copy.
    EXPECT_TRUE(Store::Activate(&payload, &payload.cycleStates[0]));
    EXPECT_EQ(payload.currentCycleKey, kW3.Key());
    EXPECT_EQ(payload.stamps, 5);
    EXPECT_EQ(payload.currentTier, T::Tier3);
    EXPECT_EQ(Store::Find(&payload, kW1.Key())->stamps, 2);
}

TEST(StampCardCycleStore, PendingMergesPruningAndTheFirstPopup) {
    StampCardCyclePayload state = Store::Create(kSeason, kW1, T::Tier3);
    EXPECT_FALSE(Store::HasPendingRewards(state));
    // Entries with the same cycle and tier are merged by their mask bits: 1, then 2, gives 3.
    // Offering 1 again adds no bit and returns false, while Tier2 gets an entry of its own, so two
    // entries remain.
    EXPECT_TRUE(Store::MergePendingReward(state, {kW1.Key(), T::Tier3, 1}));
    EXPECT_TRUE(Store::MergePendingReward(state, {kW1.Key(), T::Tier3, 2}));
    EXPECT_FALSE(Store::MergePendingReward(state, {kW1.Key(), T::Tier3, 1}));  // no new bit
    EXPECT_TRUE(Store::MergePendingReward(state, {kW1.Key(), T::Tier2, 1}));   // another tier: its own entry
    ASSERT_EQ(state.pendingRewards.size(), 2u);
    EXPECT_EQ(state.pendingRewards[0].milestoneMask, 3);
    EXPECT_TRUE(Store::HasPendingRewards(state));

    // The archive: w1 owes a reward, w3 owes nothing (its entry is spent), w5 is active.
    StampCardPayload payload = ActiveIn(kW5, T::Tier1, 1);
    StampCardCyclePayload owing = Store::Create(kSeason, kW1, T::Tier2);
    owing.pendingRewards = {{kW1.Key(), T::Tier2, 1}};
    // An entry whose mask is 0 owes nothing, so a list that is not empty does not by itself keep a
    // cycle from being pruned.
    StampCardCyclePayload spent = Store::Create(kSeason, kW3, T::Tier2);
    spent.pendingRewards = {{kW3.Key(), T::Tier2, 0}};
    // Inserted in front, which makes the archive order first, third, fifth week. Pruning has to
    // keep the order of the entries that stay.
    payload.cycleStates.insert(payload.cycleStates.begin(), {owing, spent});
    // The named cycle stays because it is the one asked for, and the first because it still owes a
    // reward; the third goes. The second call removes nothing and returns false, so the result
    // tells whether the record changed.
    EXPECT_TRUE(Store::PruneToCycle(&payload, kW5.Key()));
    EXPECT_EQ(Keys(payload), (std::vector<std::string>{kW1.Key(), kW5.Key()}));
    EXPECT_EQ(payload.currentCycleKey, kW5.Key());
    EXPECT_FALSE(Store::PruneToCycle(&payload, kW5.Key()));  // nothing left to do

    // Another window is authoritative: the active cycle is put away and, owing nothing, removed.
    EXPECT_TRUE(Store::PruneToCycle(&payload, "elsewhere"));
    EXPECT_TRUE(payload.currentCycleKey.empty());
    EXPECT_EQ(Keys(payload), std::vector<std::string>{kW1.Key()});

    EXPECT_FALSE(Store::HasShownFirstPopup(&payload, kW1.Key()));
    // The flag lives in the archive entry. Setting it returns true the first time and false
    // afterwards, and a key with no entry is refused rather than given one.
    EXPECT_TRUE(Store::MarkFirstPopupShown(&payload, kW1.Key()));
    EXPECT_FALSE(Store::MarkFirstPopupShown(&payload, kW1.Key()));
    EXPECT_TRUE(Store::HasShownFirstPopup(&payload, kW1.Key()));
    EXPECT_FALSE(Store::MarkFirstPopupShown(&payload, "missing"));

    const std::vector<StampCardPendingRewardPayload> list = {{"a", T::Tier1, 1}, {"b", T::Tier2, 2}, {"a", T::Tier3, 3}};
    EXPECT_EQ(Store::ClonePendingRewards(list).size(), 3u);
    // The filter goes by cycle key alone: both entries of "a" are copied although their tiers
    // differ, and "b" is left out.
    EXPECT_EQ(Store::ClonePendingRewardsForCycle(list, "a").size(), 2u);
    EXPECT_EQ(Store::ClonePendingReward(list[1]).milestoneMask, 2);
}

TEST(StampCardCycleStore, TheLatestCycle) {
    StampCardPayload payload;
    EXPECT_EQ(Store::GetLatest(&payload, ""), nullptr);
    EXPECT_TRUE(Store::IsLatestWindow(&payload, kW1, ""));

    StampCardCyclePayload w3 = Store::Create(kSeason, kW3, T::Tier1);
    StampCardCyclePayload twin = w3;  // same start, another key: the earlier entry wins
    twin.cycleKey = "twin";
    // Starts on 20 November, later than both real cycles, so it hides them unless its season key
    // is excluded.
    StampCardCyclePayload dev = Store::Create(kSeason, WindowOnDay(11, 20, 1), T::Tier2);
    dev.cycleKey = "devtool_stamp_card:Tier2:1";
    dev.seasonKey = "devtool_stamp_card";
    // Has the latest start of the list but no key, and must therefore be ignored when the latest
    // cycle is looked for.
    StampCardCyclePayload unnamed = Store::Create(kSeason, WindowOnDay(11, 28, 9), T::Tier1);
    unnamed.cycleKey.clear();
    payload.cycleStates = {Store::Create(kSeason, kW1, T::Tier1), w3, twin, dev, unnamed};

    EXPECT_EQ(Store::GetLatest(&payload, "")->cycleKey, dev.cycleKey);
    // With the developer season left out, the third week and its twin share the latest start, and
    // the one that comes first in the archive is taken.
    EXPECT_EQ(Store::GetLatest(&payload, "devtool_stamp_card")->cycleKey, kW3.Key());

    struct Case {
        const char* what;
        StampCardWindow window;
        bool latest;
    };
    const StampCardWindow sameStartOtherKey(kW3.StartUtc(), kW3.EndUtc(), 3, "another_season");
    // A window counts as latest if it starts after the latest archived cycle, or if it is that
    // cycle itself by key. The same start is not enough: the last row has the third week's times,
    // but its key differs, so it is refused.
    const Case cases[] = {
        {"the latest cycle's own window", kW3, true},
        {"a later window", kW5, true},
        {"an older window", kW1, false},
        {"the same start under another key", sameStartOtherKey, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Store::IsLatestWindow(&payload, c.window, "devtool_stamp_card"), c.latest);
    }
    // Without excluding the developer cycle, it is the latest.
    EXPECT_FALSE(Store::IsLatestWindow(&payload, kW5, ""));
}

TEST(StampCardCycleStore, MigratingOlderRecords) {
    // Schema 1: the active cycle lived only in the flat fields and every cycle's owed rewards in
    // the flat list, here two entries for one ended cycle and one for the current cycle.
    const std::string c1 = kW1.Key(), c2 = kW3.Key();
    // No activeCycleKey here, as it is the migration that has to fill it. The entry with an empty
    // cycle key belongs to no cycle and shows up neither in the archive nor in the flat list
    // afterwards.
    const std::string v1 = "{\"schemaVersion\":1,\"currentCycleKey\":\"" + c2 +
                           "\",\"currentTier\":2,\"stamps\":1,\"seasonKey\":\"card_album:20261001\","
                           "\"pendingRewards\":[{\"cycleKey\":\"" + c1 + "\",\"tier\":3,\"milestoneMask\":1},"
                           "{\"cycleKey\":\"\",\"tier\":1,\"milestoneMask\":1},"
                           "{\"cycleKey\":\"" + c1 + "\",\"tier\":3,\"milestoneMask\":2},"
                           "{\"cycleKey\":\"" + c2 + "\",\"tier\":2,\"milestoneMask\":1}]}";
    StampCardPayload payload = platform::JsonUtility::FromJson<StampCardPayload>(v1);
    EXPECT_TRUE(Store::EnsureMigrated(&payload));
    EXPECT_EQ(payload.schemaVersion, 3);
    EXPECT_EQ(payload.activeCycleKey, c2);
    // The current cycle is archived first and the ended one is added after it, although the ended
    // cycle's rewards come first in the old list.
    EXPECT_EQ(Keys(payload), (std::vector<std::string>{c2, c1}));
    const StampCardCyclePayload* ended = Store::Find(&payload, c1);
    ASSERT_NE(ended, nullptr);
    // Nothing in the old record describes the ended cycle but its rewards: it is marked resolved,
    // takes its tier from them, and its two entries, masks 1 and 2, become one with mask 3.
    EXPECT_TRUE(ended->isResolved);
    EXPECT_EQ(ended->tier, T::Tier3);
    ASSERT_EQ(ended->pendingRewards.size(), 1u);
    EXPECT_EQ(ended->pendingRewards[0].milestoneMask, 3);
    const StampCardCyclePayload* current = Store::Find(&payload, c2);
    EXPECT_FALSE(current->isResolved);
    EXPECT_EQ(current->stamps, 1);
    EXPECT_EQ(current->pendingRewards.size(), 1u);
    // The flat list is the active cycle's working copy again, so the ended cycle is owed once.
    ASSERT_EQ(payload.pendingRewards.size(), 1u);
    EXPECT_EQ(payload.pendingRewards[0].cycleKey, c2);
    // A second run must change nothing; otherwise rewards could be archived twice each time the
    // record is loaded.
    EXPECT_FALSE(Store::EnsureMigrated(&payload));

    // Schema 2 with an unset active key: it follows the current one and is archived.
    StampCardPayload v2 = platform::JsonUtility::FromJson<StampCardPayload>(
        "{\"schemaVersion\":2,\"currentCycleKey\":\"" + c1 + "\",\"stamps\":2}");
    EXPECT_TRUE(Store::EnsureMigrated(&v2));
    EXPECT_EQ(v2.schemaVersion, 3);
    EXPECT_EQ(v2.activeCycleKey, c1);
    EXPECT_EQ(Store::Find(&v2, c1)->stamps, 2);
    // A schema-1 record with nothing in it is only renumbered.
    StampCardPayload bare = platform::JsonUtility::FromJson<StampCardPayload>("{\"schemaVersion\":0}");
    // True although no cycle was created: the schema number itself changed, and the caller has to
    // know that the record differs from the stored one.
    EXPECT_TRUE(Store::EnsureMigrated(&bare));
    EXPECT_TRUE(bare.cycleStates.empty());
}

}  // namespace
