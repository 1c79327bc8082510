#pragma once
// What the user properties read from the features above analytics: the live-ops features running
// for "current_liveops", the player's consent to passing personal data for "ip", the returning
// player's "user_lapse" and the "user_scoring". The features fill them at boot
// (boot/wiring/Foundation.cpp). A property whose source is missing reads as it does for a player
// without the feature: no live-ops entry, no "ip", no "user_lapse", a scoring of "0".
#include <functional>
#include <optional>
#include <string>

#include "analytics/FeatureData.h"
#include "framework/bases/Registry.h"

class UserPropertySources {
  public:
    // One entry a live-ops feature adds: its feature type while it runs for the player, nullopt
    // otherwise. Walked in order after the level-gated features of the analytics layer itself.
    using LiveOpsSource = std::function<std::optional<FeatureType>()>;

    static Registry<std::string, LiveOpsSource>& LiveOps() {
        static Registry<std::string, LiveOpsSource> registry("UserPropertySources.LiveOps");
        return registry;
    }

    // True when the player allows passing personal data (the IP among it).
    static inline std::function<bool()> IsPiiPassingAllowed;
    // "user_lapse" of the live record; asked only while a record with an initialized lapse is held.
    static inline std::function<std::string()> UserLapse;
    // The player's final score, or nullopt when none is held.
    static inline std::function<std::optional<float>()> UserScoring;

    static void Clear() {
        LiveOps().Clear();
        IsPiiPassingAllowed = nullptr;
        UserLapse = nullptr;
        UserScoring = nullptr;
    }
};
