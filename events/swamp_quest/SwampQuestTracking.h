#pragma once
// Swamp Quest's contact with the player, reported to analytics under the feature swamp_quest: how
// the start popup was shown and answered, how the main screen was opened, inspected and closed
// (with the sequence of taps on it), every cleared milestone and every finished run with the
// hours they took. Static, with a little state for one application run that pairs a show or an
// open with its close. Nothing here reaches the game when analytics fails or is missing.
#include <cstdint>
#include <functional>
#include <string>

#include "analytics/FeatureData.h"

class Metricove;
class SwampQuestEvent;
struct SwampQuestState;

class SwampQuestTracking {
  public:
    static constexpr FeatureType Feature = FeatureType::swamp_quest;
    static constexpr const char* ResourceEarnReason = "liveops_free";
    static constexpr const char* PlacementPrefix = "swamp_quest_";
    static constexpr const char* LogPrefix = "[SwampQuestTracking]";
    static constexpr size_t MaxActionSequenceLength = 100;

    enum class MainAction : int32_t { RewardArea = 1, Milestone = 2, Info = 3 };

    // "swamp_quest_" + max(1, stage).
    static std::string Placement(int32_t stage);
    static int32_t ParticipationIndex(const SwampQuestState* state);
    // Whole hours rounded up; 0 when from is unset or not before to.
    static int32_t HoursBetween(int64_t fromUnix, int64_t toUnix);
    // Hours rounded to nearest, halves away from zero; 0 when first is unset or not before now.
    static int32_t FeatureShowTimeHours(int64_t firstShowUnix, int64_t nowUnix);

    static void TrackStartPopupShown(SwampQuestEvent* swampEvent, bool byClick);
    static void TrackStartPopupClosed(bool proceeded);
    static void TrackMainOpened(bool byClick);
    static void TrackMainAction(MainAction action);
    static void TrackMainInspect();
    static void TrackMainClosed();
    // After a cleared milestone (previousMilestoneUtc: when the one before was cleared).
    static void TrackStep(const SwampQuestState* state, int64_t previousMilestoneUtc, int64_t nowUnix);
    // After the eighth milestone.
    static void TrackStage(const SwampQuestState* state, int64_t nowUnix);

    static const std::string& ActionSequence() { return _actionSequence; }
    // The sequence with the action's number appended ("3,2,2"); one that would pass 100
    // characters stays as it was.
    static std::string AppendAction(const std::string& sequence, MainAction action);

    // Back to the start of an application run (tests).
    static void ResetForTests();

  private:
    static FeatureData* Prepare(bool byClick);
    static void Emit(const char* eventName, const std::function<void()>& send);

    static inline bool _mainOpened = false;
    static inline bool _startShowing = false;
    static inline bool _startByClick = false;
    static inline int32_t _startShowHours = 0;
    static inline std::string _actionSequence;
};
