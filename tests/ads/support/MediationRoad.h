#pragma once
// The real rewarded road for tests of any screen that asks the ads facade for a rewarded video:
// the mediation manager started on the running engine's embedded mediation network, with every
// ad filled at once, and the network scripted to end the next rewarded video the way the test
// wants. The ad stays up AdSeconds of game time; FinishAd runs the frames until it has closed.
//
// Header-only, so every test binary can include it. Make it after the engine (and the player
// record, when the screen needs one); it cleans up the statics it set when it goes. The manager
// object itself goes with the engine.
#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "ads/MediationManager.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/services/ads/EmbeddedMediationService.h"

namespace test {

class MediationRoad {
  public:
    // How the next rewarded video ends.
    enum class Outcome {
        Earned,         // the network grants the reward, then the ad closes: the reward counts
        ClosedFirst,    // the ad closes, then the reward comes: it does not count
        NoReward,       // the ad closes without a reward
        DisplayFails,   // the ad cannot be shown
    };
    static constexpr double AdSeconds = 2.0;
    static constexpr int MaxStartFrames = 600;

    explicit MediationRoad(platform::Engine& engine, Outcome outcome = Outcome::Earned, bool fill = true)
        : engine_(engine) {
        auto& network = Network();
        network.SetFillRate(fill ? 1.0 : 0.0);
        network.SetLoadLatency(0.0, 0.0);
        network.SetAdDurationSeconds(AdSeconds);
        AdsSettings settings;
        settings.sdkKey = "test-mediation-key";
        AdsSettings::Set(settings);
        Set(outcome);
        MediationManager* manager = MediationManager::Instance();
        manager->Init();
        // Started: the service has answered and the rewarded unit has its first answer.
        started_ = engine_.RunUntil(
            [manager, fill] { return fill ? manager->IsRewardedAvailable() : manager->HasInitRun() && Network().IsInitialized(); },
            MaxStartFrames);
    }
    ~MediationRoad() {
        MediationManager::ResetStatics();
        AdsSettings::Reset();
    }
    MediationRoad(const MediationRoad&) = delete;
    MediationRoad& operator=(const MediationRoad&) = delete;

    // Whether the manager started (and, with fill, has a rewarded video ready).
    bool Started() const { return started_; }

    void Set(Outcome outcome) {
        auto& network = Network();
        using Timing = platform::EmbeddedMediationService::RewardTiming;
        network.Script().StopFailing("Show");
        switch (outcome) {
            case Outcome::Earned: network.SetRewardTiming(Timing::BeforeHidden); break;
            case Outcome::ClosedFirst: network.SetRewardTiming(Timing::AfterHidden); break;
            case Outcome::NoReward: network.SetRewardTiming(Timing::Never); break;
            case Outcome::DisplayFails: network.Script().FailAlways("Display failed", "Show"); break;
        }
    }

    // Runs frames until no full-screen ad is up and the network has answered the last show; false
    // when that did not happen within the bound.
    bool FinishAd() {
        const bool answered = engine_.RunUntil(
            [] {
                const auto& shown = Network().ShownAds();
                return !Network().IsFullscreenAdShowing() && !shown.empty() &&
                       (shown.back().hidden || !shown.back().failure.empty());
            },
            MaxStartFrames);
        // The unit's completion follows the network's answer within a frame or two.
        engine_.RunFrames(2);
        return answered;
    }

    // The placements of the rewarded videos asked of the network so far, failed ones included.
    std::vector<std::string> RewardedPlacements() const {
        std::vector<std::string> placements;
        for (const auto& ad : Network().ShownAds())
            if (ad.format == "REWARDED") placements.push_back(ad.placement);
        return placements;
    }

    static platform::EmbeddedMediationService& Network() { return platform::Services::EmbeddedMediation(); }

  private:
    platform::Engine& engine_;
    bool started_ = false;
};

}  // namespace test
