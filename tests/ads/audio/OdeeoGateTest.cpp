/*
 * Drives the gate that decides when the audio icon may show, hide, resume or be made up, against a
 * fake host that records each request. Time moves through Frame, which steps the host's frame
 * counter and ticks the gate; the network's answers are played by hand through HandleShow,
 * HandleShowFailed and HandleClose. A usual run starts a level, ticks until the interval has
 * passed, confirms the show and then applies covers, background pauses or level notices. The
 * recorded lists are compared whole in many tests, so an extra request fails them as much as a
 * missing one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ads/audio/OdeeoGate.h"
#include "platform/engine/Debug.h"

namespace {

// The manager and network as the gate sees them, on a frame counter the test steps.
class FakeHost : public OdeeoGateHost {
  public:
    // The defaults let an ad show, so a test changes only the condition it is about.
    bool permitted = true;
    bool started = true;
    int32_t mode = OdeeoGate::ModeInGameplayInterval;
    // Two seconds are eight frames of the default 0.25 s, which is where the frame counts in the
    // tests come from.
    float interval = 2.0f;
    std::optional<std::string> icon = std::string("icon");
    bool unitCreated = true;
    bool available = true;
    bool showResult = true;
    bool hasCanvas = true;
    // Moves only when a test steps it, so two notices without a Frame between them fall in the
    // same frame for the gate.
    int64_t frame = 0;

    std::vector<std::string> shows, removes, suspends, resumes, closed;
    std::vector<bool> pauses;
    std::vector<std::pair<std::string, int32_t>> staticSpots;
    std::vector<std::string> pinnedTo;

    bool CanShowAudioAds(std::string& reason) override {
        if (!permitted) reason = "no";
        return permitted;
    }
    bool NetworkStarted() const override { return started; }
    bool InitializeUnderWay() const override { return false; }
    bool AutoInitializeWhenGateOpens() const override { return false; }
    void BeginInitialize() override {}
    int32_t PlacementMode() const override { return mode; }
    float IntervalSeconds() const override { return interval; }
    std::optional<std::string> IconPlacementId() const override { return icon; }
    bool UnitCreated(const std::string&) const override { return unitCreated; }
    bool IsAvailable(const std::string&) const override { return available; }
    // The request is recorded even when it is refused, so shows counts attempts. A true result is
    // not yet a playing ad: the gate holds it as pending until HandleShow or HandleShowFailed.
    bool Show(const std::string& id) override {
        shows.push_back(id);
        return showResult;
    }
    void Remove(const std::string& id) override { removes.push_back(id); }
    void Suspend(const std::string& id) override { suspends.push_back(id); }
    void Resume(const std::string& id) override { resumes.push_back(id); }
    void NetworkApplicationPause(bool paused) override { pauses.push_back(paused); }
    // A hard sweep removes both ids, including "rewarded", which the gate does not show itself.
    std::vector<std::string> SweepablePlacementIds() const override { return {"icon", "rewarded"}; }
    // False means the slot has no canvas, and the gate then places the icon at the slot's fallback
    // spot through PlaceIconAtSpot.
    bool PinIconToSlot(const OdeeoGateSlot& slot, const std::string&) override {
        pinnedTo.push_back(slot.SlotName());
        return hasCanvas;
    }
    void PlaceIconAtSpot(const std::string& id, int32_t spot) override { staticSpots.emplace_back(id, spot); }
    int64_t FrameCount() const override { return frame; }
    bool Quitting() const override { return false; }
    bool ComponentActiveAndEnabled() const override { return true; }
    bool WrapperLogs() const override { return false; }
    void DumpDiagnostics() override {}
    void OnGateAdShown(const std::string&) override {}
    void OnGateAdClosed(const std::string& id) override { closed.push_back(id); }
};

class FakeSlot : public OdeeoGateSlot {
  public:
    FakeSlot(OdeeoGate& gate, std::string name, int32_t priority, std::string overrideId = "")
        : gate_(gate), name_(std::move(name)), priority_(priority), override_(std::move(overrideId)) {}
    // The gate keeps raw pointers to slots, so a slot must report its end, and the gate must
    // outlive it.
    ~FakeSlot() override { gate_.SlotDestroyed(this); }
    std::string SlotName() const override { return name_; }
    bool IsAudioIcon() const override { return true; }
    int32_t SlotPriority() const override { return priority_; }
    bool IsActiveAndEnabled() const override { return enabled; }
    std::string OverridePlacementId() const override { return override_; }
    int32_t FallbackSpot() const override { return 7; }
    // Registration follows the enabled state. A kill cover that turns the slot off therefore also
    // takes it out of the gate's list, and turning it on again brings it back.
    void SetSlotEnabled(bool value) override {
        enabled = value;
        if (value)
            gate_.RegisterSlot(this);
        else
            gate_.UnregisterSlot(this);
    }
    bool enabled = true;

  private:
    OdeeoGate& gate_;
    std::string name_;
    int32_t priority_;
    std::string override_;
};

class OdeeoGateTest : public ::testing::Test {
  protected:
    FakeHost host;
    // The gate keeps a reference to the host, so the host is declared first and destroyed last.
    OdeeoGate gate{host};
    // Optional, so that TearDown can end the slot while the gate is still there to be told.
    std::optional<FakeSlot> slot;
    platform::ScopedLogCapture log;

    void SetUp() override {
        slot.emplace(gate, "hud", 1);
        gate.RegisterSlot(&*slot);
    }
    void TearDown() override { slot.reset(); }

    // One frame of the given real duration.
    void Frame(float seconds = 0.25f) {
        // The counter moves before the tick, so a show made in this tick carries the new frame
        // number.
        ++host.frame;
        gate.Tick(seconds);
    }
    void Frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // Starts a level and lets the gate show its ad, which the network then reports shown.
    void StartLevelAndPlay() {
        gate.NotifyLevelStarted();
        // Eight frames of 0.25 s make the default interval of 2 s, so the show is requested in the
        // last of them.
        Frames(8);
        ASSERT_EQ(host.shows.size(), 1u);
        // Turns the pending request into a playing ad; without it, covers and level ends would
        // find nothing to suspend.
        gate.HandleShow("icon");
    }
};

TEST_F(OdeeoGateTest, ModeTwoShowsAtTheFirstEvaluationAfterTheIntervalAndNotBefore) {
    gate.NotifyLevelStarted();
    // Seven frames make 1.75 s, so the gate still refuses. The eighth reaches 2 s and shows.
    Frames(7);
    EXPECT_TRUE(host.shows.empty());
    EXPECT_TRUE(log->Contains("Chưa show ad: chưa hết interval trong level (còn 2s / audio_ads_interval)"));
    EXPECT_EQ(log->CountContaining("Chưa show ad: chưa hết interval"), 1) << "the same reason prints once";
    Frame();
    ASSERT_EQ(host.shows, std::vector<std::string>{"icon"});
    EXPECT_TRUE(gate.IntervalRunning()) << "a show restarts the interval";
    gate.HandleShow("icon");
    // Twenty frames are 5 s, enough for two more shows if the countdown ran. It was restarted by
    // the show and stays at the full 2 s while the ad plays.
    Frames(20);
    EXPECT_EQ(host.shows.size(), 1u);
    EXPECT_FLOAT_EQ(gate.CooldownRemaining(), 2.0f) << "the countdown stands still while an ad plays";
}

TEST_F(OdeeoGateTest, IntervalCountsOnlyUncoveredForegroundTimeCappedPerFrame) {
    // Long enough that no show happens and restarts the countdown while it is being measured.
    host.interval = 120.0f;
    gate.NotifyLevelStarted();
    Frame();  // the countdown's first frame
    const float before = gate.CooldownRemaining();
    Frame(3.0f);
    EXPECT_FLOAT_EQ(before - gate.CooldownRemaining(), 0.25f) << "a 3 s frame counts as 0.25 s";

    gate.PushOtherFullscreenAd("INT", false);
    // 1800 frames of one sixtieth make 30 s behind the cover, and the 60 frames after it 15 s in
    // the background. Neither may shorten the countdown.
    Frames(30 * 60, 1.0f / 60.0f);
    gate.PopOtherFullscreenAd("INT");
    gate.OnApplicationPause(true);
    Frames(60);
    gate.OnApplicationPause(false);
    EXPECT_FLOAT_EQ(before - gate.CooldownRemaining(), 0.25f) << "time behind a cover or in background is not counted";
    // An infinite frame must be dropped before the cap. Capped like a long frame, it would still
    // take off 0.25 s.
    Frame(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(before - gate.CooldownRemaining(), 0.25f) << "a broken frame time counts nothing";
}

TEST_F(OdeeoGateTest, AnEmptyOrBrokenIntervalEndsOnTheNextFrameWithoutLooping) {
    for (float seconds : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        host.interval = seconds;
        host.shows.clear();
        gate.NotifyLevelStarted();
        // The level start itself must not show, even with nothing to wait for; the show comes with
        // the first frame.
        EXPECT_TRUE(host.shows.empty());
        Frame();
        EXPECT_EQ(host.shows.size(), 1u) << seconds;
        // The host and gate are shared by both passes. Ending the level drops the request left
        // pending by this one.
        gate.NotifyLevelEnded();
    }
}

TEST_F(OdeeoGateTest, ModeOneTicketLivesOnlyForTheEvaluationAtTheAdBreakClose) {
    host.mode = OdeeoGate::ModeAfterInterstitial;
    gate.NotifyLevelStarted();
    Frames(2);
    // Only 0.5 s of the 2 s have passed, so the evaluation at this close fails and takes the
    // ticket with it.
    gate.NotifyAdBreakClosed();  // before the interval elapsed: the ticket is dropped
    EXPECT_TRUE(log->Contains("Không show được ngay lúc ads_break đóng -> bỏ lượt này, chờ ads_break kế tiếp."));
    // By now 3 s have passed in the level. Had the dropped ticket been kept, the ad would show
    // here.
    Frames(10);
    EXPECT_TRUE(host.shows.empty()) << "an elapsed interval alone is no ticket in mode 1";
    EXPECT_TRUE(log->Contains("Chưa show ad: mode 1: chưa có ads_break nào đóng"));
    // The interval is over, so this close shows within the call, without waiting for a tick.
    gate.NotifyAdBreakClosed();
    EXPECT_EQ(host.shows, std::vector<std::string>{"icon"});
}

TEST_F(OdeeoGateTest, AnAdBreakInTheFrameOfAShowRequestGivesNoTicket) {
    host.mode = OdeeoGate::ModeAfterInterstitial;
    host.showResult = false;  // the request is made, nothing plays
    gate.NotifyLevelStarted();
    Frames(8);
    gate.NotifyAdBreakClosed();
    ASSERT_EQ(host.shows.size(), 1u);
    // The first request restarted the interval although nothing played, so another 2 s are needed
    // before the next close can show.
    Frames(8);
    host.showResult = true;
    gate.NotifyAdBreakClosed();
    // No Frame runs between the two closes. The second sees a show made in its own frame and only
    // resumes.
    gate.NotifyAdBreakClosed();  // same frame as the show just made
    EXPECT_EQ(host.shows.size(), 2u);
    EXPECT_TRUE(log->Contains("vừa gọi show=True) -> chỉ resume, không mở ad mới."));
}

TEST_F(OdeeoGateTest, HomeReturnSuspendsAndHoldsTheNetworkPauseUntilTheNextLevel) {
    StartLevelAndPlay();
    // Drops what the level start and the show sent, so that the list holds just the pauses from
    // here on.
    host.pauses.clear();
    gate.NotifyLevelEnded();
    EXPECT_EQ(host.suspends, std::vector<std::string>{"icon"});
    EXPECT_EQ(host.pauses, std::vector<bool>{true});
    // Going to the background passes a second true to the network. The return would pass false,
    // but the hold taken at the level end swallows it, so the list ends at two.
    gate.OnApplicationPause(true);
    gate.OnApplicationPause(false);
    EXPECT_EQ(host.pauses, (std::vector<bool>{true, true})) << "a return from background keeps the hold";
    EXPECT_TRUE(host.resumes.empty());

    // The start releases the hold with a single false and resumes the suspended ad instead of
    // asking for a new one.
    gate.NotifyLevelStarted();
    EXPECT_EQ(host.pauses, (std::vector<bool>{true, true, false})) << "released once at level start";
    EXPECT_EQ(host.resumes, std::vector<std::string>{"icon"});
    EXPECT_EQ(gate.SuspendedCount(), 0);
}

TEST_F(OdeeoGateTest, AResultScreenLatchIsLiftedOnlyByTheNextLevelStart) {
    StartLevelAndPlay();
    gate.NotifyLevelResultShown();
    EXPECT_EQ(host.suspends, std::vector<std::string>{"icon"});
    // A cancel answers an exit request. It must not undo a result screen, though both stop the ad
    // in the same way.
    gate.NotifyLevelExitCancelled();
    EXPECT_TRUE(gate.LevelResultShown()) << "a cancel never lifts a result screen";
    gate.NotifyLevelStarted();  // retry
    EXPECT_FALSE(gate.LevelResultShown());
    EXPECT_EQ(host.resumes, std::vector<std::string>{"icon"});
}

TEST_F(OdeeoGateTest, AnExitRequestIsLiftedByACancelAndTheCountdownGoesOnFromWhereItStopped) {
    gate.NotifyLevelStarted();
    // Three frames use 0.75 s of the 2 s. The 20 frames behind the exit request count nothing, and
    // the 5 after the cancel add the missing 1.25 s, so the ad shows on the last one.
    Frames(3);
    const float remaining = gate.CooldownRemaining();
    gate.NotifyLevelExitRequested();
    Frames(20);
    EXPECT_FLOAT_EQ(gate.CooldownRemaining(), remaining);
    gate.NotifyLevelExitCancelled();
    EXPECT_FALSE(gate.LevelResultShown());
    EXPECT_FALSE(gate.OutOfGameplay());
    EXPECT_FLOAT_EQ(gate.CooldownRemaining(), remaining);
    Frames(5);
    EXPECT_EQ(host.shows.size(), 1u);
}

TEST_F(OdeeoGateTest, AKillCoverSweepsTurnsSlotsOffAndMakesUpAtCollapse) {
    StartLevelAndPlay();
    gate.PushOtherFullscreenAd("banner expand", true);
    // "icon" is listed twice: once because it was playing, and once more because the sweep goes
    // through every sweepable id without regard to what was already removed.
    EXPECT_EQ(host.removes, (std::vector<std::string>{"icon", "icon", "rewarded"})) << "kill, then the hard sweep";
    EXPECT_FALSE(slot->enabled);
    EXPECT_EQ(gate.RegisteredSlotCount(), 0);
    // The make-up is noted when the network reports the close. Nothing may start yet, as the cover
    // is still open.
    gate.HandleClose("icon", "AdRemovedByDev");
    EXPECT_TRUE(gate.MakeupPending());
    EXPECT_EQ(host.shows.size(), 1u);

    // The slot must be turned on before the gate evaluates again, or the make-up would find no
    // slot to show in. No frame is ticked, so the second show comes from this call.
    gate.PopOtherFullscreenAd("banner collapse");
    EXPECT_TRUE(slot->enabled);
    EXPECT_EQ(host.shows.size(), 2u) << "the make-up starts at once, no interval wait";
    EXPECT_TRUE(log->Contains("Fullscreen ad đóng mà danh sách suspend rỗng -> đánh giá lại để mở ad bù."));
}

TEST_F(OdeeoGateTest, ASystemCutOffIsMadeUpOncePerLevelPhase) {
    StartLevelAndPlay();
    gate.OnApplicationPause(true);
    // The close arrives in the background, where nothing can start, so the make-up waits for the
    // return to the foreground.
    gate.HandleClose("icon", "AndroidActivityChanged");
    gate.OnApplicationPause(false);
    ASSERT_EQ(host.shows.size(), 2u) << "the make-up starts on return";
    gate.HandleShow("icon");

    gate.OnApplicationPause(true);
    gate.HandleClose("icon", "ActivityDestroyed");
    gate.OnApplicationPause(false);
    // The phase's one make-up was used by the first cut-off. Without this limit, each switch of
    // apps would bring a new ad.
    EXPECT_EQ(host.shows.size(), 2u) << "a second cut-off restarts the interval";
    EXPECT_TRUE(gate.IntervalRunning());
    EXPECT_TRUE(log->Contains("lượt bù đã dùng rồi"));
    EXPECT_EQ(host.closed.size(), 2u);
}

TEST_F(OdeeoGateTest, AGateShowThatArrivesAfterLeavingGameplayIsRemoved) {
    gate.NotifyLevelStarted();
    Frames(8);
    ASSERT_EQ(host.shows.size(), 1u);
    gate.NotifyLevelEnded();
    EXPECT_EQ(host.removes, std::vector<std::string>{"icon"}) << "the pending request is removed";
    host.removes.clear();
    // The removal at the level end can cross with a show already on its way, so the arrival has to
    // be checked again and removed a second time.
    gate.HandleShow("icon");
    EXPECT_EQ(host.removes, std::vector<std::string>{"icon"}) << "a stale show is removed on arrival";
}

TEST_F(OdeeoGateTest, CoverDepthNeverGoesBelowZero) {
    // A close without an opening is logged and ignored. A depth of -1 would make the next cover
    // count as none.
    gate.PopOtherFullscreenAd("");
    EXPECT_EQ(gate.OtherFullscreenAdDepth(), 0);
    EXPECT_TRUE(log->Contains("Fullscreen ĐÓNG (depth đã = 0!) [?]"));
    gate.PushOtherFullscreenAd("INT", false);
    gate.PopOtherFullscreenAd("INT");
    EXPECT_EQ(gate.OtherFullscreenAdDepth(), 0);
}

TEST_F(OdeeoGateTest, AStuckKillCoverIsRepairedAtTheNextLevelStart) {
    StartLevelAndPlay();
    gate.PushOtherFullscreenAd("banner expand", true);  // the collapse never comes
    gate.HandleClose("icon", "AdRemovedByDev");
    // The level start clears the kill flag and turns the slots on again, as otherwise no ad could
    // show after a lost collapse. The depth stays at 1, so a collapse that comes late still has
    // its opening to close.
    gate.NotifyLevelStarted();
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "gỡ kẹt"));
    EXPECT_FALSE(gate.KillWhileCovered());
    EXPECT_TRUE(slot->enabled);
    EXPECT_EQ(gate.OtherFullscreenAdDepth(), 1) << "the depth itself stays";
}

TEST_F(OdeeoGateTest, NoPermissionHidesEveryAudioAd) {
    host.permitted = false;
    gate.NotifyLevelStarted();
    Frames(8);
    EXPECT_TRUE(host.shows.empty());
    EXPECT_EQ(log->CountContaining("Điều kiện hiển thị Odeeo ads: BỊ CHẶN (no)."), 1) << "logged on change only";
    // Only the first two removals are compared, since the sweep may run again while the permission
    // is missing. The log line above appears once, because it marks a change.
    ASSERT_GE(host.removes.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(host.removes.begin(), host.removes.begin() + 2),
              (std::vector<std::string>{"icon", "rewarded"}));
}

TEST_F(OdeeoGateTest, AShowFailureLeavesTheIdIdleWithoutRestartingTheInterval) {
    gate.NotifyLevelStarted();
    Frames(8);
    ASSERT_EQ(gate.PendingGateShowCount(), 1);
    // The request in the eighth frame restarted the interval, and these three frames have used
    // part of it before the failure is reported.
    Frames(3);
    const float remaining = gate.CooldownRemaining();
    ASSERT_LT(remaining, 2.0f);
    gate.HandleShowFailed("icon");
    EXPECT_EQ(gate.PendingGateShowCount(), 0);
    EXPECT_FLOAT_EQ(gate.CooldownRemaining(), remaining) << "a failure does not restart the interval";
    EXPECT_EQ(host.shows.size(), 1u) << "nor is the gate asked again at once";
    // Five of these frames finish the running interval and bring the second show. The other three
    // are too few for a third.
    Frames(8);
    EXPECT_EQ(host.shows.size(), 2u) << "the next show comes when the running interval ends";

    gate.HandleShowFailed("icon");
    gate.NotifyLevelEnded();
    EXPECT_TRUE(host.removes.empty()) << "a failed request is no pending show to remove";
}

TEST_F(OdeeoGateTest, NestedCoversSuspendOnceAndResumeWhenTheLastCloses) {
    StartLevelAndPlay();
    gate.PushOtherFullscreenAd("INT", false);
    gate.PushOtherFullscreenAd("RW", false);
    // One suspend for two covers: the second finds the ad already suspended. The resume has to
    // wait until the depth is back at 0.
    EXPECT_EQ(host.suspends, std::vector<std::string>{"icon"});
    gate.PopOtherFullscreenAd("RW");
    EXPECT_TRUE(host.resumes.empty()) << "still covered at depth 1";
    gate.PopOtherFullscreenAd("INT");
    EXPECT_EQ(host.resumes, std::vector<std::string>{"icon"});
    EXPECT_EQ(gate.SuspendedCount(), 0);
    EXPECT_EQ(host.shows.size(), 1u) << "a suspended ad is resumed, no make-up is asked for";
    EXPECT_TRUE(host.removes.empty());
}

TEST_F(OdeeoGateTest, AShowReportedUnderACoverIsSuspendedAtOnce) {
    gate.NotifyLevelStarted();
    Frames(8);
    ASSERT_EQ(host.shows.size(), 1u);
    // The ad is requested but not confirmed, so there is nothing to suspend yet. The gate must
    // look at the cover again when the show is reported.
    gate.PushOtherFullscreenAd("INT", false);
    gate.HandleShow("icon");
    EXPECT_EQ(host.suspends, std::vector<std::string>{"icon"});
    EXPECT_TRUE(log->Contains("OnShow tới khi đang có lý do ẩn -> áp lại ngay"));
    gate.PopOtherFullscreenAd("INT");
    EXPECT_EQ(host.resumes, std::vector<std::string>{"icon"});
}

// A make-up needs no ad break, even in mode 1; a covering ad grants the phase's make-up again.
TEST_F(OdeeoGateTest, ACoveringAdGrantsTheMakeUpAgain) {
    for (int32_t mode : {OdeeoGate::ModeAfterInterstitial, OdeeoGate::ModeInGameplayInterval}) {
        SCOPED_TRACE(mode);
        host.mode = mode;
        host.shows.clear();
        gate.NotifyLevelStarted();
        Frames(8);
        // In mode 1 the interval has passed but the ad still needs its ad break; in mode 2 the
        // eighth frame has already shown it.
        if (mode == OdeeoGate::ModeAfterInterstitial) gate.NotifyAdBreakClosed();
        ASSERT_EQ(host.shows.size(), 1u);
        gate.HandleShow("icon");
        gate.OnApplicationPause(true);
        gate.HandleClose("icon", "AndroidActivityChanged");
        gate.OnApplicationPause(false);
        ASSERT_EQ(host.shows.size(), 2u) << "the first cut-off is made up without a ticket";
        gate.HandleShow("icon");

        gate.PushOtherFullscreenAd("INT", false);
        // Opening and closing a cover grants the make-up again. Without this pair the second
        // cut-off would only restart the interval and the count would stay at 2.
        gate.PopOtherFullscreenAd("INT");
        gate.OnApplicationPause(true);
        gate.HandleClose("icon", "ActivityDestroyed");
        gate.OnApplicationPause(false);
        EXPECT_EQ(host.shows.size(), 3u) << "the cover re-armed the make-up";
        // A normal completion and the level end leave no ad and no pending request for the pass
        // with the other mode.
        gate.HandleClose("icon", "Completed");
        gate.NotifyLevelEnded();
    }
}

// Clicks and expansions of other ads pause the network; their collapse resumes it unless the app
// is in the background or the out-of-gameplay hold is taken.
TEST_F(OdeeoGateTest, AForwardedResumeIsDroppedWhileBackgroundOrOutOfGameplayHoldsThePause) {
    struct Case {
        const char* name;
        bool background, leaveLevel;
        std::vector<bool> expected;
        const char* note;
    };
    const Case cases[] = {
        {"in play", false, false, {true, false}, "forward onApplicationPause(False) xuống native."},
        {"background", true, false, {true}, "click collapse: bỏ qua onApplicationPause(false) vì app đang ở nền."},
        {"home", false, true, {true}, "vì đang giữ pause ngoài gameplay."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host and gate, so a background flag or a hold from one case
        // cannot block the next.
        FakeHost h;
        OdeeoGate g{h};
        platform::ScopedLogCapture capture;
        g.NotifyLevelStarted();
        if (c.leaveLevel) g.NotifyLevelEnded();
        if (c.background) g.SetInBackground(true);
        // Leaving the level already sends a pause of its own, which must not be counted among the
        // forwarded ones.
        h.pauses.clear();
        g.ForwardSdkPause(true, "click");
        // The pause before it is passed on in all three cases; the resume is dropped while another
        // reason still needs the network paused. Passing it on would let audio play in the
        // background or on the home screen.
        g.ForwardSdkPause(false, "click collapse");
        EXPECT_EQ(h.pauses, c.expected);
        EXPECT_TRUE(capture->Contains(c.note));
    }
}

TEST_F(OdeeoGateTest, BulkResumeWaitsUntilNoSuspendReasonHolds) {
    StartLevelAndPlay();
    // A bulk suspend sets no lasting reason, so ResumeAll could undo it at once if the app were
    // not in the background.
    gate.SuspendAll();
    ASSERT_EQ(host.suspends, std::vector<std::string>{"icon"});
    gate.SetInBackground(true);
    gate.ResumeAll();
    EXPECT_TRUE(host.resumes.empty());
    EXPECT_TRUE(log->Contains("Bỏ qua ResumeAll(): vẫn còn lý do suspend (fullscreenDepth=0, outOfGameplay=False, "
                              "background=True, killWhileCovered=False)."));
    gate.SetInBackground(false);  // the return itself resumes what was suspended
    EXPECT_EQ(host.resumes, std::vector<std::string>{"icon"});
    gate.ResumeAll();
    EXPECT_EQ(host.resumes.size(), 1u) << "nothing left to resume twice";
}

// Slot choice: highest priority, ties to the first registered, a canvas-less slot pinned at its spot.
TEST(OdeeoGateSlots, PickAndPin) {
    struct Case {
        int32_t first, second;
        std::string expected;
    };
    // Priority 5 wins from either position, so the order of registration matters only in the 3 and
    // 3 case, where the first slot is kept.
    for (const Case& c : {Case{1, 5, "b"}, Case{3, 3, "a"}, Case{5, 1, "a"}}) {
        FakeHost host;
        OdeeoGate gate{host};
        // The slots are declared after the gate, so they are destroyed before it and can still
        // report to it.
        FakeSlot a(gate, "a", c.first);
        FakeSlot b(gate, "b", c.second);
        gate.RegisterSlot(&a);
        gate.RegisterSlot(&b);
        ASSERT_NE(gate.PickSlot(true), nullptr);
        EXPECT_EQ(gate.PickSlot(true)->SlotName(), c.expected) << c.first << "/" << c.second;
    }

    platform::ScopedLogCapture log;
    FakeHost host;
    host.hasCanvas = false;
    // Half a second is two frames of 0.25 s. The loop runs a third, which is too short for another
    // show after the restart.
    host.interval = 0.5f;
    OdeeoGate gate{host};
    // The slot's own id takes the place of the host's "icon", both in the show request and in the
    // placement at spot 7.
    FakeSlot a(gate, "a", 1, "override");
    gate.RegisterSlot(&a);
    gate.NotifyLevelStarted();
    for (int i = 0; i < 3; ++i) {
        ++host.frame;
        gate.Tick(0.25f);
    }
    EXPECT_EQ(host.shows, std::vector<std::string>{"override"});
    EXPECT_EQ(host.staticSpots, (std::vector<std::pair<std::string, int32_t>>{{"override", 7}}));
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "Slot 'a' không tìm thấy Canvas — dùng vị trí tĩnh 7."));

    // Turning the slot off unregisters it, which must also clear the binding, or the gate would
    // keep pointing at a slot that may be destroyed next.
    a.SetSlotEnabled(false);
    EXPECT_EQ(gate.PickSlot(true), nullptr);
    EXPECT_EQ(gate.BoundSlot(), nullptr) << "a slot that goes away is not left pinned";
}

}  // namespace
