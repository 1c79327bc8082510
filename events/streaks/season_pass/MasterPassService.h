#pragma once
// The season pass: its saved cycle record, the clock-cheat block and the benefits a bought pass
// grants (a heart cap of 8 and the golden profile frame).
//
// The record is kept by the live-ops event framework under the event id "master_pass" and made at
// a home entry that finds a new cycle (InitPayload). The board, the end settlement and most of the
// pass's popups come with the pass.
#include <cstdint>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/MasterPassPayload.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"

namespace platform {
class LocalizedText;
}

class MasterPassService {
  public:
    static constexpr const char* EventId = "master_pass";

    // Set while the pass is blocked because the device clock was seen earlier than the record's
    // last login; lives for the run. RefreshTimeCheatState sets and clears it.
    static inline bool _isTimeSkipper = false;
    static bool IsBlockedByTimeCheat() { return _isTimeSkipper; }

    // The home screen's calls.
    // Makes and saves the joined record of the new cycle: the skin the month rule gives the joined
    // window, the cycle's end, the login time now; counts the skin's cycle. Nothing (logged)
    // when no configured skin's switch is among the enabled keys, without a joined window, or
    // for a skin the configuration does not support.
    static void InitPayload(const std::vector<std::string>& enabledPassKeys);
    // The first cycle of the record's skin (its counter is below 2); false without a record.
    static bool IsFirstTimeEvent();
    // The started cycle has really ended (the device clock reached its end) and waits for its end
    // settlement (the end popup's rewards): no new cycle is made over it.
    static bool IsPendingEndSessionSettlement(const MasterPassPayload* payload);
    // The pass is open from level 20 (above 19); levels 10 to 19 see its hint. False without a
    // player record.
    static bool IsUnlockFeature();
    static bool IsUnlockHint();
    // The stage of the record's tokens; 0 without a record.
    static int32_t CurrentStage();
    // Nothing more to earn: with the premium pass the bonus bank is full, without it the tokens
    // reached the last stage of the skin; false without a record or table.
    static bool IsMasterPassFinished();

    // Opens the activate (buy) popup of the stored record's skin and initialises it with the
    // placement; none without a record or a popup.
    static class MasterPassActivatePopup* OpenMasterPassActivePopup(IAPPlacement placement);

    // The saved pass record, or none. Stays valid until the next FindPayload or SavePayload.
    static MasterPassPayload* FindPayload();
    // Stores the record under "master_pass" through the event framework's payload store.
    static void SavePayload(const MasterPassPayload* payload);

    // Names of the skins. The English name by the stored id: "Ruvi Pass", "Festive Pass",
    // "Summer Pass", "Halloween Pass" ("Ruvi Pass" without a record or for an unknown id).
    static std::string GetPassNameEnglish(const MasterPassPayload* payload);
    static std::string GetPassNameEnglish(int32_t eventId);
    // The shown name by the stored id: "Halloween Pass", the Summer Pass's translation, else the
    // main pass's (the Festive Pass shows the main name here).
    static std::string GetPassName();
    // Puts the localized name of the record's pass (Halloween, Summer, Festive, else the main
    // pass, also without a record) into the text as its parameter; nothing for a null text.
    // LocalizePass goes by the effective skin and logs "pass name = ..."; the other by the
    // stored id, silently.
    static void LocalizePass(platform::LocalizedText* text);
    static void LocalizePassForPayloadEventId(platform::LocalizedText* text, const MasterPassPayload* payload);
    // The term's translation with the effective skin's pass name as its parameter.
    static std::string LocalizePassTerm(const std::string& term);

    // Device clock earlier than the record's last login: a time cheat. Sets the block, logs
    // "Time manipulation detected. ...", sends "time_manipulation_attempted" once per player,
    // saves and answers true. Otherwise stamps the login time, lifts the block, saves, false. A
    // missing or uninitialised record answers the block as it stands.
    static bool RefreshTimeCheatState(MasterPassPayload* payload);

    // Stage 0-based index -> total tokens needed (the skin's thresholds), clamped to the table;
    // 0 without thresholds.
    static int32_t ThresholdAt(const MasterPassPayload* payload, int32_t stage0Based);
    // The highest stage whose threshold the tokens reach; 0 without thresholds.
    static int32_t ConvertToStage(const MasterPassPayload* payload, int32_t token);
    // Where an ultimate purchase lifts the record: ten stages above its current one, at most the
    // skin's last stage; 0 without a record.
    static int32_t GetUltimateSkipTargetStage(const MasterPassPayload* payload);
    // The analytics feature of the record's skin: halloween_pass (19) for skin 3, summer_pass
    // (17) for skin 2, master_pass (2) for any other skin and without a record.
    static FeatureType GetMetricoveFeatureType(const MasterPassPayload* payload);

    // The pass's persistent counter of the skin, "master_pass_event_" + id + "_count" (0 when
    // absent; the cloud save carries those of skins 0 to 3). InitPayload raises it.
    static std::string MasterPassCountKey(int32_t eventId);
    static int32_t GetMasterPassCount(int32_t eventId);
    // The skin that applies now; -1 without a record. A started cycle that has really ended
    // keeps the skin of its joined window; any other goes by the configured window of the present
    // time. The stored id is the fallback when no window resolves.
    static int32_t GetEffectiveEventId(const MasterPassPayload* payload);
    // The skin the month rule gives the window; the stored id when the rule gives none; -1
    // without a record.
    static int32_t GetEffectiveEventId(const MasterPassPayload* payload, platform::DateTime cycleStartLocal,
                                       platform::DateTime cycleEndLocal);
    // A started record whose cycle has really ended: its skin comes from the joined window.
    static bool ShouldResolveFromPersistedCycle(const MasterPassPayload* payload);
    // The skin of the joined "master_pass" window; false (id -1) without the cycle manager or a
    // joined cycle.
    static bool TryGetPersistedCycleEventId(const MasterPassPayload* payload, int32_t& eventId);
    // The "master_pass" window containing the time: the configured one, else the month schedule
    // (version 1). True when the window's end lies after its start.
    static bool TryGetConfiguredCycleWindow(platform::DateTime nowLocal, platform::DateTime& startLocal,
                                            platform::DateTime& endLocal, int32_t& scheduleVersion);
    // The record exists and its effective skin is 0, 1, 2 or 3.
    static bool IsMasterPassEvent(const MasterPassPayload* payload);
    static bool IsFestivePassEvent(const MasterPassPayload* payload);
    static bool IsSummerPassEvent(const MasterPassPayload* payload);
    static bool IsHalloweenPassEvent(const MasterPassPayload* payload);
    // The analytics feature of a skin id (see GetMetricoveFeatureType).
    static FeatureType ConvertEventIdToFeatureType(int32_t eventId);
    // A record may be made for the skin: the configuration supports it.
    static bool CanInitializeResolvedEventId(int32_t eventId);
    // The ultimate pass still moves the player: the current stage is below the last one.
    static bool IsUltimatePassAvailable(const MasterPassPayload* payload);

    // One analytics step: the stage and the step inside it.
    struct FeatureStepProgress {
        int32_t Stage = 0;
        int32_t Step = 0;
        bool operator==(const FeatureStepProgress&) const = default;
    };
    // The first index from 1 upward whose threshold is at least the tokens; the last index when
    // none is.
    static int32_t ResolveTokenStage(const std::vector<int32_t>& thresholds, int32_t token);
    // Every token earned between the two counts is one step of the stage it falls in.
    static std::vector<FeatureStepProgress> BuildTokenFeatureSteps(const std::vector<int32_t>* thresholds,
                                                                   int32_t previousToken, int32_t currentToken);
    // Bank tokens in steps of tokenRequired, reported as stages bankStageOffset + 1, + 2, ...
    static std::vector<FeatureStepProgress> BuildBankFeatureSteps(int32_t previousBankToken,
                                                                  int32_t currentBankToken, int32_t tokenRequired,
                                                                  int32_t bankStageOffset);

    // A stored last login on an earlier local day than today flags a new login day for the pass
    // (kept for the run). No record, or no login stamped yet: nothing is flagged. What the pass
    // does on a new login day comes with the pass.
    static void TriggerLoginGame();
    static bool IsNewLoginDay() { return _isNewLoginDay; }
    static inline bool _isNewLoginDay = false;
};

// The pass benefits as pure rules of a record and a moment (Unix seconds).
class MasterPassAccessPolicy {
  public:
    // A record that is started, not ended, with the premium pass bought, before its end time.
    static bool HasLivePremiumSession(const MasterPassPayload* payload, int64_t nowUnix);
    // Both benefits ask the same thing: one of the four skins (0..3) and a live premium session.
    static bool HasGoldenAccess(const MasterPassPayload* payload, int64_t nowUnix);
    static bool HasMaxLivesAccess(const MasterPassPayload* payload, int64_t nowUnix);
};
