#pragma once
// The card album's feature analytics: one open/close pair per visit of the card page, at most one
// show per player (the first start-popup session that ends with a page close), a compact sequence
// of what the player touched during a visit, a step per card obtained for the first time and a
// stage per set or collection completed. Every event is the card_album feature's, from its record
// in the analytics layer.
//
// Every call writes one line to the log ("[CardAlbumTracking] ..."); without the analytics layer
// a call logs its skip and changes nothing. Main thread only.
#include <cstddef>
#include <cstdint>
#include <string>

#include "analytics/FeatureData.h"

class CardAlbumData;
class CardCollectionAlbum;
class CardConfigSO;
class CardUnitData;

class CardAlbumTrackingService {
  public:
    static constexpr ::FeatureType FeatureType = ::FeatureType::card_album;
    static constexpr const char* LogPrefix = "[CardAlbumTracking]";
    static constexpr size_t MaxActionSequenceLength = 100;
    static constexpr const char* NormalProcessName = "normal";
    static constexpr const char* GrandProcessName = "grand";
    static constexpr const char* EmptyActionSequence = "none";

    // The card page shows while the album runs: a new open (Click once the feature was shown
    // before, else Auto), its sequence emptied, and feature_open.
    static void TrackFeatureOpen();
    // The card page hides: first action close unless the player acted, the pending show (if any),
    // then feature_close with the sequence ("none" when empty).
    static void TrackFeatureClose();
    // The album's start popup shows: begins the show session, unless the show was already sent
    // for this player or a session is pending.
    static void TrackFeatureShowStart(const CardConfigSO* cardConfig = nullptr);
    // Sends the pending session's feature_show and marks the feature's show as sent.
    static void TrackFeatureShowEnd(FeatureData& feature);

    // Taps on the card page, each a step of the sequence ("badgec", "chestc", "starc", "tutc").
    static void TrackBadgeCheck();
    static void TrackChestCheck();
    static void TrackStarTradeCheck();
    // Also marks the open inspected.
    static void TrackTutorialCheck();
    // The tutorial opened the card information itself: inspected, but no step of the player's.
    static void TrackForcedTutorialCheck();
    // The description tooltip: inspected only.
    static void TrackInfoInspect();
    // A set opened (or the carousel moved to it): inspected, step "setc_{set index}".
    static void TrackClickSet(const CardCollectionAlbum* collection, const CardAlbumData* set);
    // A card of an opened set tapped: step "cardc_{set index}_{card index}".
    static void TrackClickCard(const CardCollectionAlbum* collection, const CardAlbumData* set,
                               const CardUnitData* card);
    // A card obtained for the first time: feature_step with the set's stage and the card's index.
    static void TrackFeatureStep(const CardCollectionAlbum* collection, const CardAlbumData* set,
                                 const CardUnitData* card);
    // A completed set's or the collection's reward claimed: feature_stage.
    static void TrackCompleteSet(const CardCollectionAlbum* collection, const CardAlbumData* set);
    static void TrackCompleteCollection(const CardCollectionAlbum* collection);

    // Appends a step to the visit's sequence unless that would take it past 100 characters (then
    // the sequence stays, and a later shorter step may still fit). With markProceed the first
    // action of the open becomes proceed either way. An empty step is skipped.
    static void AddActionSequenceStep(const std::string& step, bool markProceed);

    // The set's 1-based position in the collection; false for a missing collection or set, or a
    // set that is not in it.
    static bool TryGetSetIndex(const CardCollectionAlbum* collection, const CardAlbumData* set, int32_t& index);
    // "{index}-normal" or "{index}-grand".
    static std::string FormatStage(int32_t index, const CardCollectionAlbum* collection);
    // "grand" while the collection is in its grand process, else "normal" (also without one).
    static std::string FormatProcessName(const CardCollectionAlbum* collection);

    // The run's state, for tests and the developer log.
    static const std::string& ActionSequence() { return actionSequence_; }
    static bool IsFeatureShowPending() { return isFeatureShowPending_; }
    static void ResetForTests() {
        actionSequence_.clear();
        isFeatureShowPending_ = false;
        featureShowIndex_ = 0;
        featureShowTime_ = 0;
    }

  private:
    // The feature's analytics record; none (the skip logged for the operation) without the
    // analytics layer.
    static FeatureData* Feature(const char* operation);
    static void Log(const std::string& message);
    static void LogSkip(const char* operation, const char* reason);
    // The shared body of the tap steps.
    static void TrackStep(const char* operation, const char* step, bool inspect);

    static inline std::string actionSequence_;
    static inline bool isFeatureShowPending_ = false;
    static inline int32_t featureShowIndex_ = 0;
    static inline int32_t featureShowTime_ = 0;
};
