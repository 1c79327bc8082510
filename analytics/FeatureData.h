#pragma once
// Per-feature funnel state of the analytics record: how the feature's popup was opened, what the
// player did first, how often it was opened and shown, and the participation, stage and step the
// feature events report, with the moments their "time" values are measured from. "Now" is the
// device's local time.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/time/DateTime.h"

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

enum class FeatureAction : int32_t { close = 0, proceed = 1 };
enum class FeaturePlacement : int32_t { home_screen = 0, home_setting = 1 };

class FeatureData {
  public:
    enum class OpenTypeEnum : int32_t { Auto = 0, Click = 1 };

    // A default entry of the type: opened automatically, nothing done or sent yet, the first
    // participation at stage 1.
    FeatureData() = default;
    explicit FeatureData(::FeatureType featureType) : FeatureType(featureType) {}
    // Every member, in the order the record lists them; a missing date is unset.
    FeatureData(::FeatureType featureType, OpenTypeEnum openType, FeatureAction firstAction, bool isPushFirstShow,
                bool isPushFeatureShow, int32_t openIndex, int32_t showIndex, int32_t inspect,
                std::optional<platform::DateTime> startOpenPopup, std::optional<platform::DateTime> endOpenPopup,
                std::optional<platform::DateTime> timeFirstOpenPopup, FeaturePlacement currentPlacement,
                int32_t participationIndex, int32_t stage, int32_t lastStage, int32_t step,
                std::optional<platform::DateTime> timeLastFeatureStep);

    ::FeatureType FeatureType = ::FeatureType::daily_reward;
    OpenTypeEnum OpenType = OpenTypeEnum::Auto;
    FeatureAction FirstAction = FeatureAction::close;
    bool IsPushFirstShow = false;
    bool IsPushFeatureShow = false;
    int32_t OpenIndex = 0;
    int32_t ShowIndex = 0;
    // 1 when the player looked into the feature (info, tutorial, input) in the current open.
    int32_t Inspect = 0;
    platform::DateTime StartOpenPopup = platform::DateTime::MinValue();
    platform::DateTime EndOpenPopup = platform::DateTime::MinValue();
    // First open of the current participation: what the "time" of its stages is measured from.
    platform::DateTime TimeFirstOpenPopup = platform::DateTime::MinValue();
    platform::DateTime TimeLastFeatureStep = platform::DateTime::MinValue();
    FeaturePlacement CurrentPlacement = FeaturePlacement::home_screen;
    int32_t ParticipationIndex = 1;
    int32_t Stage = 1;
    int32_t Step = 0;
    // The highest stage already reported in this participation.
    int32_t LastStage = 0;

    void SetOpenType(OpenTypeEnum type) { OpenType = type; }
    void SetPlacement(FeaturePlacement placement) { CurrentPlacement = placement; }
    void SetStage(int32_t stage) { Stage = stage; }
    void SetStep(int32_t step) { Step = step; }
    // Only the first action of an open counts; later ones are ignored until the lock is lifted.
    void SetFirstAction(FeatureAction action);
    void ResetFirstActionLock() { firstActionLocked_ = false; }
    bool IsFirstActionLocked() const { return firstActionLocked_; }
    void SetPushFirstShow() { IsPushFirstShow = true; }
    void SetPushFeatureShow() { IsPushFeatureShow = true; }
    // A new open: counted, not yet inspected, its first action free again, its start noted.
    void IncreaseOpenIndex();
    void SetStartOpenPopup();
    void SetEndOpenPopup();
    void IncreaseShowIndex() { ++ShowIndex; }
    void SetInspect() { Inspect = 1; }
    void ResetInspect() { Inspect = 0; }
    void SetTimeFirstOpenPopupIfNeeded(std::optional<platform::DateTime> time = std::nullopt);
    // A new participation begins: its number grows and no stage of it is reported yet.
    void IncreaseParticipationIndex() {
        ++ParticipationIndex;
        LastStage = 0;
    }
    void ResetLastStage() { LastStage = 0; }
    // Marks the current stage reported; false when it (or a later one) already was.
    bool SetLastStage();
    void ResetTimeTaken() { TimeFirstOpenPopup = platform::DateTime::MinValue(); }
    void ResetFeatureStepTracking() {
        Step = 0;
        TimeLastFeatureStep = platform::DateTime::MinValue();
    }
    void SetLastFeatureStepTime(std::optional<platform::DateTime> time = std::nullopt);
    // Whole hours since the first open of the participation, rounded up; 0 when there was none.
    int32_t GetTimeTakenToReward() const;
    // Whole hours from the last step to the time (default now), rounded up; 0 without a last
    // step or when the time is not later.
    int32_t GetTimeTakenToFeatureStep(std::optional<platform::DateTime> time = std::nullopt) const;
    // Milliseconds the last open lasted; 0 while it has not ended (the end is not after the start)
    // or when it never started.
    int32_t GetDuration() const;

    static bool IsUnset(platform::DateTime date) { return date.Ticks() == 0; }

    // One default entry per feature type, in the enumeration's order (what a new record holds).
    static std::vector<FeatureData> DefaultsForEveryType();

  private:
    // Not stored: a restarted app starts every open unlocked.
    bool firstActionLocked_ = false;
};
