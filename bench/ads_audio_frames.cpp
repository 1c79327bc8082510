// Frames of a level with in-level audio ads and full-screen native ads: every frame the audio-ad
// show gate steps its interval and is evaluated, and the native-ad library's callback queue is
// drained while a library thread keeps filling it. The level runs a scripted timeline on the
// gate (ads shown and closed by the network, covering interstitials, a level end and restart),
// so the frames go through every gate state rather than one skip reason. One iteration is 10,000
// frames; the counter "frame" is the cost of one frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ads/audio/OdeeoGate.h"
#include "ads/startup/FsnAd.h"
#include "ads/startup/FsnAdManager.h"

namespace {

constexpr int kFrames = 10'000;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kAdFrames = 600;        // an audio ad plays 10 s
constexpr int kCoverEvery = 1'500;    // an interstitial every 25 s ...
constexpr int kCoverFrames = 120;     // ... on screen for 2 s
constexpr int kLevelFrames = 5'000;   // a level of 83 s, then the next one

// The manager and its network as the gate sees them: every ad is available, a show is reported
// shown by the network on the next frame.
class BenchHost : public OdeeoGateHost {
  public:
    int64_t frame = 0;
    std::optional<std::string> requested;
    int shows = 0;

    bool CanShowAudioAds(std::string&) override { return true; }
    bool NetworkStarted() const override { return true; }
    bool InitializeUnderWay() const override { return false; }
    bool AutoInitializeWhenGateOpens() const override { return false; }
    void BeginInitialize() override {}
    int32_t PlacementMode() const override { return OdeeoGate::ModeInGameplayInterval; }
    float IntervalSeconds() const override { return 20.0f; }
    std::optional<std::string> IconPlacementId() const override { return placement_; }
    bool UnitCreated(const std::string&) const override { return true; }
    bool IsAvailable(const std::string&) const override { return true; }
    bool Show(const std::string& id) override {
        requested = id;
        ++shows;
        return true;
    }
    void Remove(const std::string&) override {}
    void Suspend(const std::string&) override {}
    void Resume(const std::string&) override {}
    void NetworkApplicationPause(bool) override {}
    std::vector<std::string> SweepablePlacementIds() const override { return {placement_}; }
    bool PinIconToSlot(const OdeeoGateSlot&, const std::string&) override { return true; }
    void PlaceIconAtSpot(const std::string&, int32_t) override {}
    int64_t FrameCount() const override { return frame; }
    bool Quitting() const override { return false; }
    bool ComponentActiveAndEnabled() const override { return true; }
    bool WrapperLogs() const override { return false; }
    void DumpDiagnostics() override {}
    void OnGateAdShown(const std::string&) override {}
    void OnGateAdClosed(const std::string&) override {}

  private:
    std::string placement_ = "bench-audio-icon";
};

class BenchSlot : public OdeeoGateSlot {
  public:
    explicit BenchSlot(OdeeoGate& gate) : gate_(gate) {}
    std::string SlotName() const override { return "hud"; }
    bool IsAudioIcon() const override { return true; }
    int32_t SlotPriority() const override { return 1; }
    bool IsActiveAndEnabled() const override { return enabled_; }
    std::string OverridePlacementId() const override { return {}; }
    int32_t FallbackSpot() const override { return 7; }
    void SetSlotEnabled(bool enabled) override {
        enabled_ = enabled;
        if (enabled)
            gate_.RegisterSlot(this);
        else
            gate_.UnregisterSlot(this);
    }

  private:
    OdeeoGate& gate_;
    bool enabled_ = true;
};

void BM_AdsAudioFrames(benchmark::State& state) {
    BenchHost host;
    OdeeoGate gate{host};
    BenchSlot slot{gate};
    gate.RegisterSlot(&slot);
    FsnAd::PendingCallbacks().Clear();

    std::atomic<int> ran{0};
    int queued = 0;
    int playingSince = -1;
    int64_t levelFrame = 0;
    for (auto _ : state) {
        // The library reports from its own thread while the frames run, one notice a frame.
        std::thread library([&ran] {
            for (int i = 0; i < kFrames; ++i)
                FsnAd::PendingCallbacks().Enqueue([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
        });
        for (int i = 0; i < kFrames; ++i, ++levelFrame) {
            ++host.frame;
            if (levelFrame % kLevelFrames == 0) {
                if (levelFrame > 0) gate.NotifyLevelEnded();
                gate.NotifyLevelStarted();
            }
            if (host.requested) {
                gate.HandleShow(*host.requested);
                host.requested.reset();
                playingSince = i;
            } else if (playingSince >= 0 && i - playingSince >= kAdFrames) {
                gate.HandleClose("bench-audio-icon", "Completed");
                playingSince = -1;
            }
            if (levelFrame % kCoverEvery == kCoverEvery - kCoverFrames) gate.PushOtherFullscreenAd("INT bench", false);
            if (levelFrame % kCoverEvery == 0 && gate.OtherFullscreenAdDepth() > 0)
                gate.PopOtherFullscreenAd("INT bench");
            gate.Tick(kFrameSeconds);
            gate.RefreshAdsVisibility();
            FsnAdManager::Update();
        }
        library.join();
        queued += kFrames;
        FsnAdManager::Update();  // what arrived after the last frame
    }
    if (ran.load() != queued) state.SkipWithError("queued native-ad callbacks were lost");
    if (host.shows == 0) state.SkipWithError("the gate never showed an audio ad");
    gate.UnregisterSlot(&slot);
    FsnAd::PendingCallbacks().Clear();
    state.SetItemsProcessed(state.iterations() * kFrames);
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["audio_ads"] = static_cast<double>(host.shows);
}
BENCHMARK(BM_AdsAudioFrames)->Unit(benchmark::kMillisecond);

}  // namespace
