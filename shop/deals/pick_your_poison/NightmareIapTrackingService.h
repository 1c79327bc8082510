#pragma once
// Reports how players use the pick-your-poison popup through the analytics layer: one tracked
// opening per display of the popup, with how it was opened, the first action taken and the
// sequence of rewards moved while picking; and it names the pack's analytics placements (the
// reward placement of a purchase, the placement of an automatic opening).
//
// No call can break the popup: without the analytics layer they do nothing, and a failure inside
// one is logged. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"

struct Reward;
enum class NightmareIapAutoPopupReason : int32_t;

class NightmareIapTrackingService {
  public:
    static constexpr FeatureType Feature = FeatureType::pick_your_poison;
    static constexpr const char* ResourcePlacementPrefix = "nightmare_";
    // The resource name a granted boost is reported under by the reward path.
    static constexpr const char* DoubleTokenResourceName = "double_token_nightmare";
    static constexpr std::size_t MaxActionSequenceLength = 100;
    static constexpr const char* LogPrefix = "[NightmareIapTracking]";

    // "nightmare_" and the purchase number in decimal.
    static std::string GetResourcePlacement(int32_t purchaseNumber);
    // reach_level for the first popup of a cycle, home_auto_popup for any other reason.
    static IAPPlacement GetAutoPopupPlacement(NightmareIapAutoPopupReason reason);
    // The short code of a moved reward ("c", "b1", "b2", "b3", "pr", "t1", else the kind's name in
    // lower case); none without a reward.
    static std::optional<std::string> GetActionCode(const Reward* reward);
    // The sequence with ",code" appended (the code alone on an empty sequence). A code that would
    // take the sequence beyond maxLength is dropped, so later shorter codes still fit; an empty
    // code changes nothing.
    static std::string AppendAction(std::string_view sequence, std::string_view code, std::size_t maxLength);

    // Starts a tracked opening: open type Auto or Click, first action close, empty sequence, and
    // the feature-open event.
    static void TrackPopupOpened(bool openedAutomatically);
    // A reward moved (picked or un-picked) inside a tracked opening: its code joins the sequence
    // and the first action becomes proceed.
    static void TrackRewardClicked(const Reward* reward);
    // The buy button was pressed: inside a tracked opening the first action becomes proceed.
    static void TrackBuyClicked();
    // Ends a tracked opening with the feature-close event and the sequence; without one nothing
    // is sent, so a popup that hides twice reports one close.
    static void TrackPopupClosed();

    // The pack's feature record, or none while the analytics layer does not exist.
    static FeatureData* GetFeatureData();
    // "[NightmareIapTracking] " and the message, to the log.
    static void Log(const std::string& message);

    // A tracked opening is in progress (for the run).
    static bool IsOpen() { return open_; }
    // The moves of the current (or last) opening.
    static const std::string& ActionSequence() { return actionSequence_; }
    // Forgets the run's opening; for tests.
    static void ResetForTests() {
        open_ = false;
        actionSequence_.clear();
    }

  private:
    // Every tracking call goes through this guard: skipped without the analytics layer, and a
    // failure is logged and never reaches the popup.
    static void Run(const char* actionName, const std::function<void()>& body);

    static inline bool open_ = false;
    static inline std::string actionSequence_;
};
