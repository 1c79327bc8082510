#pragma once
// The full-screen native-ad library of the headless platform: it reaches no network.
//
// Listeners run on the library's own worker thread (one per library), in the order the work was
// asked for. A load answers on the worker at once: loaded (code 0) by the fill rate drawn from
// the library's seeded generator (SetSeed, default 1; SetFillRate, default 1), else code 3 "No
// fill". A show of a ready ad takes the application's focus away at once (Engine::SetFocused),
// and after the show duration of game time (SetShowDuration, default 1 s) the worker reports the
// paid impression and the completion, and focus comes back on the main thread after the
// completion was delivered. A show of an ad that is not ready completes at once with "Ad not
// ready" and keeps focus.
//
// Scripting the next show (ScriptNextShow), for tests and the host:
//   Normal          as above;
//   AnotherAdShowing the library is stuck on an earlier dialog: completes at once with
//                   "Another ad is showing", focus is kept;
//   NeverCompletes  focus is taken and given back after the duration, no completion ever comes;
//   NoActivity      the full-screen activity never opens: no focus change, no completion.
// CompleteLate fires the completion of the latest never-completed show (a late callback).
//
// Flush waits (bounded) until the worker has delivered everything asked of it so far.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/native_ads/NativeFullscreenLibrary.h"

namespace platform {

enum class NativeFsnShowScript { Normal, AnotherAdShowing, NeverCompletes, NoActivity };

class EmbeddedNativeFsnLibrary : public INativeFsnLibrary {
  public:
    static constexpr const char* kAnotherAdShowing = "Another ad is showing";
    static constexpr const char* kNoFill = "No fill";
    static constexpr const char* kNotReady = "Ad not ready";
    static constexpr double kPaidMicros = 2500.0;  // 0.0025 USD per impression

    EmbeddedNativeFsnLibrary();
    ~EmbeddedNativeFsnLibrary() override;

    std::shared_ptr<INativeFsnAd> CreateAd() override;

    // --- scripting
    void SetSeed(uint32_t seed);
    void SetFillRate(double probability);  // clamped to [0, 1]
    void SetShowDuration(double seconds);
    void ScriptNextShow(NativeFsnShowScript script);
    // The completion of the latest show that never completed, now (on the worker).
    void CompleteLate(const std::string& errorMessage = "");
    // Answers whether the worker was idle within the bound.
    bool Flush(std::chrono::milliseconds bound = std::chrono::milliseconds(2000));

    // --- what was done
    int CreatedCount() const;
    int LoadCount() const;
    int ShowCount() const;
    // The last "Init" arguments seen.
    std::string LastInitAdUnitId() const;
    int LastInitCountdown() const;

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
