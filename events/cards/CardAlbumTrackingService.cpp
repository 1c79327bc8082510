/*
 * Turns what happens on the card album's screens into calls on the Metricove analytics layer,
 * keeping between calls only the visit's action sequence and one pending show session. A show
 * session begun by the start popup stays pending until a page close sends it, just ahead of the
 * close event. Opening the page empties the sequence, taps append to it, and closing reports it.
 * Set and card events first turn pointers into 1-based positions, which then build the step and
 * stage names. Refused calls log a reason and return, so callers need no checks of their own.
 */
#include "events/cards/CardAlbumTrackingService.h"

#include <utility>

#include "analytics/Metricove.h"
#include "events/cards/CardCollectionAlbum.h"
#include "platform/engine/Debug.h"

// Callers must test the result and return on null before they touch shared state; the skip line is
// already written here under the operation's name.
FeatureData* CardAlbumTrackingService::Feature(const char* operation) {
    if (!Metricove::Exists()) {
        LogSkip(operation, "metricove_unavailable");
        return nullptr;
    }
    return Metricove::Data().GetFeatureData(FeatureType);
}

void CardAlbumTrackingService::Log(const std::string& message) {
    platform::Debug::Log(std::string(LogPrefix) + " " + message);
}

void CardAlbumTrackingService::LogSkip(const char* operation, const char* reason) {
    Log(std::string(operation) + " skipped: " + reason);
}

void CardAlbumTrackingService::TrackFeatureOpen() {
    FeatureData* feature = Feature("feature_open");
    if (!feature) return;
    // Either flag alone is enough for Click, since the two are combined before the choice is made.
    feature->SetOpenType(feature->IsPushFeatureShow || feature->IsPushFirstShow ? FeatureData::OpenTypeEnum::Click
                                                                                : FeatureData::OpenTypeEnum::Auto);
    feature->SetPlacement(FeaturePlacement::home_screen);
    feature->IncreaseOpenIndex();
    // Emptied only once the record is found, so a skipped open leaves the earlier sequence in
    // place.
    actionSequence_.clear();
    Log("feature_open open_index=" + std::to_string(feature->OpenIndex));
    Metricove::PushFeatureOpen(FeatureType);
}

void CardAlbumTrackingService::TrackFeatureClose() {
    FeatureData* feature = Feature("feature_close");
    if (!feature) return;
    // An open index of 0 means no open has been counted, so there is no visit to close.
    if (feature->OpenIndex == 0) return LogSkip("feature_close", "open_index_not_started");
    // The first action is settled before the show and close events are pushed.
    feature->SetFirstAction(FeatureAction::close);
    // Without a pending session this only logs its own skip, and the close event still goes out.
    TrackFeatureShowEnd(*feature);
    // Copied rather than cleared: the sequence stays readable until the next open empties it.
    const std::string sequence = actionSequence_.empty() ? EmptyActionSequence : actionSequence_;
    Log("feature_close action_sequence=" + sequence);
    Metricove::PushFeatureClose(FeatureType, sequence);
}

void CardAlbumTrackingService::TrackFeatureShowStart(const CardConfigSO* /*cardConfig*/) {
    FeatureData* feature = Feature("feature_show_start");
    if (!feature) return;
    if (feature->IsPushFeatureShow) return LogSkip("feature_show_start", "already_sent");
    if (isFeatureShowPending_) return LogSkip("feature_show_start", "session_pending");
    feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
    feature->ResetFirstActionLock();
    feature->FirstAction = FeatureAction::close;
    feature->IncreaseShowIndex();
    feature->SetTimeFirstOpenPopupIfNeeded();
    isFeatureShowPending_ = true;
    // The index is kept apart from the record, so the event sent at the page close carries the
    // number this session began with.
    featureShowIndex_ = feature->ShowIndex;
    featureShowTime_ = 0;
    Log("feature_show_start show_index=" + std::to_string(featureShowIndex_));
}

void CardAlbumTrackingService::TrackFeatureShowEnd(FeatureData& feature) {
    if (!isFeatureShowPending_) return LogSkip("feature_show", "no_pending_session");
    featureShowTime_ = feature.GetTimeTakenToReward();
    Log("feature_show show_index=" + std::to_string(featureShowIndex_) + " time=" + std::to_string(featureShowTime_));
    Metricove::PushFeatureShow(FeatureType, FeatureShowOverride{featureShowIndex_, featureShowTime_});
    // From here on TrackFeatureShowStart refuses new sessions and TrackFeatureOpen chooses Click.
    // Clearing the pending flag below makes a second end a logged skip.
    feature.SetPushFeatureShow();
    isFeatureShowPending_ = false;
}

void CardAlbumTrackingService::TrackStep(const char* operation, const char* step, bool inspect) {
    FeatureData* feature = Feature(operation);
    if (!feature) return;
    // The inspected mark does not depend on the step: it stays even when the sequence has no room
    // for the step.
    if (inspect) feature->SetInspect();
    AddActionSequenceStep(step, true);
}

void CardAlbumTrackingService::TrackBadgeCheck() {
    TrackStep("badge_check", "badgec", false);
}

void CardAlbumTrackingService::TrackChestCheck() {
    TrackStep("chest_check", "chestc", false);
}

void CardAlbumTrackingService::TrackStarTradeCheck() {
    TrackStep("star_trade_check", "starc", false);
}

void CardAlbumTrackingService::TrackTutorialCheck() {
    TrackStep("tutorial_check", "tutc", true);
}

void CardAlbumTrackingService::TrackForcedTutorialCheck() {
    FeatureData* feature = Feature("forced_tutorial_check");
    if (!feature) return;
    feature->SetInspect();
    // The tutorial opened it, not the player: inspected, but no step and no first action.
    LogSkip("tutorial_step", "forced_tutorial");
}

void CardAlbumTrackingService::TrackInfoInspect() {
    FeatureData* feature = Feature("info_inspect");
    if (!feature) return;
    feature->SetInspect();
    Log("info_inspect");
}

void CardAlbumTrackingService::AddActionSequenceStep(const std::string& step, bool markProceed) {
    if (step.empty()) return LogSkip("action_step", "empty_step");
    if (markProceed) {
        // Looks the record up directly instead of through Feature, so a missing analytics layer
        // adds no skip line here and the step is still appended.
        if (FeatureData* feature = Metricove::Exists() ? Metricove::Data().GetFeatureData(FeatureType) : nullptr)
            feature->SetFirstAction(FeatureAction::proceed);
    }
    // Built aside so that a refusal leaves the sequence untouched. The comma counts towards the
    // length: "badgec" followed by "chestc" gives 13 characters.
    std::string candidate = actionSequence_.empty() ? step : actionSequence_ + "," + step;
    // Exactly 100 is accepted: at 94 characters "starc" still fits (94 + 1 + 5), while "badgec"
    // would make 101 and is refused. The temporary string behind c_str lives until LogSkip has
    // returned.
    if (candidate.size() > MaxActionSequenceLength) return LogSkip(("action_step " + step).c_str(), "max_length");
    actionSequence_ = std::move(candidate);
    Log("action_step " + step + " sequence=" + actionSequence_);
}

// ---- steps and stages keyed by set ----

bool CardAlbumTrackingService::TryGetSetIndex(const CardCollectionAlbum* collection, const CardAlbumData* set,
                                              int32_t& index) {
    // Reset first, so every failure leaves 0, which is never a valid position.
    index = 0;
    if (!collection || !set) return false;
    // Matching is by address, so the set must be the collection's own element; a copy with equal
    // contents is not found.
    const auto& sets = collection->CardAlbumDatas();
    for (size_t i = 0; i < sets.size(); ++i)
        if (&sets[i] == set) {
            index = static_cast<int32_t>(i) + 1;
            return true;
        }
    return false;
}

std::string CardAlbumTrackingService::FormatProcessName(const CardCollectionAlbum* collection) {
    // The null test comes first, so a missing collection falls through to the normal name.
    return collection && !collection->IsNormalProcess() ? GrandProcessName : NormalProcessName;
}

std::string CardAlbumTrackingService::FormatStage(int32_t index, const CardCollectionAlbum* collection) {
    return std::to_string(index) + "-" + FormatProcessName(collection);
}

namespace {

// The card's 1-based position in its set; 0 when it is not there.
int32_t CardIndexInSet(const CardAlbumData& set, const CardUnitData* card) {
    // Also compares addresses, so a null card or one from another set gives 0, which the callers
    // reject as below 1.
    const auto& cards = set.CardUnitDatas();
    for (size_t i = 0; i < cards.size(); ++i)
        if (&cards[i] == card) return static_cast<int32_t>(i) + 1;
    return 0;
}

}  // namespace

void CardAlbumTrackingService::TrackClickSet(const CardCollectionAlbum* collection, const CardAlbumData* set) {
    int32_t index = 0;
    // The set is checked before the record, so a bad set is logged as invalid_set even when the
    // analytics layer is absent.
    if (!TryGetSetIndex(collection, set, index)) return LogSkip("click_set", "invalid_set");
    FeatureData* feature = Feature("click_set");
    if (!feature) return;
    feature->SetInspect();
    AddActionSequenceStep("setc_" + std::to_string(index), true);
}

void CardAlbumTrackingService::TrackClickCard(const CardCollectionAlbum* collection, const CardAlbumData* set,
                                              const CardUnitData* card) {
    int32_t index = 0;
    if (!TryGetSetIndex(collection, set, index)) return LogSkip("click_card", "invalid_set");
    // The set can be dereferenced here because a successful lookup has ruled out null.
    const int32_t cardIndex = CardIndexInSet(*set, card);
    if (cardIndex < 1) return LogSkip("click_card", "invalid_card");
    // Only the record's presence matters here. Without this gate the step would be appended even
    // with no analytics layer, as AddActionSequenceStep does not stop for that.
    if (!Feature("click_card")) return;
    AddActionSequenceStep("cardc_" + std::to_string(index) + "_" + std::to_string(cardIndex), true);
}

void CardAlbumTrackingService::TrackFeatureStep(const CardCollectionAlbum* collection, const CardAlbumData* set,
                                                const CardUnitData* card) {
    int32_t index = 0;
    if (!TryGetSetIndex(collection, set, index)) return LogSkip("feature_step", "invalid_set");
    const int32_t cardIndex = CardIndexInSet(*set, card);
    if (cardIndex < 1) return LogSkip("feature_step", "invalid_card");
    if (!Feature("feature_step")) return;
    // For the fourth card of the second set in the normal process, the stage is "2-normal" and the
    // step is 4. The visit's sequence and first action are not touched.
    const std::string stage = FormatStage(index, collection);
    Log("feature_step stage=" + stage + " step=" + std::to_string(cardIndex));
    Metricove::PushFeatureStep(FeatureType, stage, cardIndex);
}

void CardAlbumTrackingService::TrackCompleteSet(const CardCollectionAlbum* collection, const CardAlbumData* set) {
    int32_t index = 0;
    if (!TryGetSetIndex(collection, set, index)) return LogSkip("feature_stage", "invalid_set");
    if (!Feature("feature_stage")) return;
    // The stage name reads the collection's current process, so the hand-out calls this before it
    // claims the set.
    const std::string stage = FormatStage(index, collection);
    Log("feature_stage stage=" + stage);
    Metricove::PushFeatureStage(FeatureType, stage, std::nullopt);
}

void CardAlbumTrackingService::TrackCompleteCollection(const CardCollectionAlbum* collection) {
    if (!collection) return LogSkip("feature_stage", "invalid_collection");
    if (!Feature("feature_stage")) return;
    // No index is put in front, which tells a finished collection ("normal") from a finished set
    // ("3-normal"). Call this before the collection's claim: the claim moves it on to its next
    // reward, and the name is read from its state at the time of the call.
    const std::string stage = FormatProcessName(collection);
    Log("feature_stage stage=" + stage);
    Metricove::PushFeatureStage(FeatureType, stage, std::nullopt);
}
