/*
 * Exercises EmbeddedAudioAdNetwork from its start through loading, showing, pausing and removing
 * ads. The fixture turns the network's events into short texts in a single list, so tests can
 * check the order across different kinds of event. Most answers come on a later engine frame, and
 * a test therefore calls the network, runs frames and then reads the list. A unit can only be
 * created after a successful start, and an ad must have become available before it can be shown.
 * The last test checks how Services hands out this network or a replacement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "platform/services/Services.h"
#include "platform/services/audio_ads/EmbeddedAudioAdNetwork.h"

namespace platform {
namespace {

constexpr const char* kIcon = "icon_1";
constexpr const char* kRewarded = "rw_icon_1";

class AudioAdNetworkTest : public test::ServiceTest {
  protected:
    EmbeddedAudioAdNetwork net;
    std::vector<std::string> seen;  // notices in order, "<kind> <id>[ <detail>]"

    // Zero latency lets ads load within a few frames. The listeners are added before any test
    // calls Initialize, so the answer to the start is in the list too.
    AudioAdNetworkTest() {
        net.SetLoadLatency(0, 0);
        auto& e = net.Events();
        e.availabilityChanged.Add([this](const std::string& id, bool a) {
            seen.push_back("available " + id + (a ? " true" : " false"));
        });
        e.shown.Add([this](const std::string& id) { seen.push_back("shown " + id); });
        // Only the placement and the reason are kept; the third argument is left out of the text.
        e.showFailed.Add([this](const std::string& id, const std::string& reason, const std::string&) {
            seen.push_back("failed " + id + " " + reason);
        });
        e.closed.Add([this](const std::string& id, const std::string& r) { seen.push_back("closed " + id + " " + r); });
        e.reward.Add([this](const std::string& id, float) { seen.push_back("reward " + id); });
        e.impression.Add([this](const std::string& id, const AudioAdImpressionData&) {
            seen.push_back("impression " + id);
        });
        net.StartSucceeded().Add([this] { seen.push_back("started"); });
        net.StartFailed().Add([this](int32_t code, const std::string&) {
            seen.push_back("start failed " + std::to_string(code));
        });
    }

    // Leaves "started" as an entry in seen, so tests that compare exact lists clear it or read
    // from a mark taken later.
    void Start() {
        net.Initialize("key-123456789");
        engine->RunFrames(2);
    }
    // Runs frames until the notice was seen; bounded.
    bool RunUntilSeen(const std::string& notice, int maxFrames = 2000) {
        // Searches the whole list, so a notice from earlier in the test counts too and ends the
        // wait at once.
        return engine->RunUntil([&] { return std::find(seen.begin(), seen.end(), notice) != seen.end(); },
                                maxFrames);
    }
    // Pass a size of seen taken before the action; the result is then a copy of what was added
    // since. The index must not be greater than the current size.
    std::vector<std::string> SeenFrom(size_t from) const { return {seen.begin() + from, seen.end()}; }
};

TEST_F(AudioAdNetworkTest, StartAnswersOnceAndRefusesUnitsBeforeIt) {
    EXPECT_FALSE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    struct Case {
        std::string key;
        std::string script;
        std::string expected;
    };
    // All cases use the same network, so the order matters: a blank key and a scripted failure
    // must leave it able to start, and the success comes last because later starts are ignored.
    for (const Case& c : {Case{"  ", "", "start failed 1"}, Case{"k-123456789", "backend down", "start failed 100"},
                          Case{"k-123456789", "", "started"}}) {
        // Cleared in each pass, so the comparison below also proves that one start gives exactly
        // one answer.
        seen.clear();
        if (!c.script.empty()) net.Script().FailNext(c.script, "Initialize");
        net.Initialize(c.key);
        engine->RunFrames(2);
        EXPECT_EQ(seen, std::vector<std::string>{c.expected}) << c.key << " / " << c.script;
    }
    EXPECT_TRUE(net.IsInitialized());
    // No answer comes for this call: seen still holds the one "started" of the last case.
    net.Initialize("k-123456789");
    engine->RunFrames(2);
    EXPECT_EQ(seen.size(), 1u);  // a started network ignores a second start
    EXPECT_TRUE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    EXPECT_FALSE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));  // one unit per placement
    EXPECT_FALSE(net.CreateUnit(AudioAdUnitKind::AudioIcon, " "));
    EXPECT_TRUE(net.PlacementExists(kIcon));
    EXPECT_FALSE(net.PlacementExists("other"));
}

TEST_F(AudioAdNetworkTest, RewardedShowRunsToCompletionAndReloads) {
    Start();
    net.SetAdDurationSeconds(1);
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::RewardedAudioIcon, kRewarded));
    ASSERT_TRUE(RunUntilSeen(std::string("available ") + kRewarded + " true"));
    EXPECT_TRUE(net.IsAdAvailable(kRewarded));
    EXPECT_TRUE(net.IsAdCached(kRewarded));
    // Marks the end of the list after loading, so the comparison below covers only what the two
    // shows cause.
    size_t mark = seen.size();
    net.ShowAd(kRewarded);
    net.ShowAd(kRewarded);  // the second show while the first runs is refused
    ASSERT_TRUE(RunUntilSeen(std::string("closed ") + kRewarded + " AdCompleted"));
    // The refused second show is reported between the notices of the first and does not disturb
    // it. The reward comes before the close, and the ad counts as unavailable only after the
    // close.
    EXPECT_EQ(SeenFrom(mark), (std::vector<std::string>{"shown rw_icon_1", "impression rw_icon_1",
                                                        "failed rw_icon_1 AlreadyPlaying", "reward rw_icon_1",
                                                        "closed rw_icon_1 AdCompleted", "available rw_icon_1 false"}));
    ASSERT_TRUE(RunUntilSeen(std::string("available ") + kRewarded + " true", 10));
    EXPECT_EQ(net.ShownLog(), std::vector<std::string>{kRewarded});
}

TEST_F(AudioAdNetworkTest, ShowFailuresAnswerOnTheNextFrame) {
    Start();
    // With a fill rate of 0 the unit exists but never gets an ad, which gives the NotAvailable
    // reason, as opposed to PlacementNotCreated for an unknown placement.
    net.SetFillRate(0);
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    engine->RunFrames(3);
    seen.clear();
    net.ShowAd("missing");
    net.ShowAd(kIcon);
    // ShowAd does not call the listeners itself, so nothing is seen until a frame has run. One
    // frame then delivers both failures in the order of the calls.
    EXPECT_TRUE(seen.empty());
    engine->RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"failed missing PlacementNotCreated", "failed icon_1 NotAvailable"}));
}

TEST_F(AudioAdNetworkTest, NoFillRetriesAndTheSeedRepeatsTheFills) {
    Start();
    net.SetFillRate(0);
    net.SetNoFillRetrySeconds(1);
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    engine->RunFrames(5);
    EXPECT_FALSE(net.IsAdAvailable(kIcon));
    // The first load found no ad, and nobody asks for another. The rise in fill rate has an effect
    // because the network tries again by itself after the 1 second set above.
    net.SetFillRate(1);
    ASSERT_TRUE(RunUntilSeen(std::string("available ") + kIcon + " true", 200));

    // Same seed, same fills and misses.
    auto fills = [this](uint32_t seed) {
        // A new network for each call, so its random sequence starts at the seed and does not
        // depend on draws made before.
        EmbeddedAudioAdNetwork n;
        n.SetSeed(seed);
        n.SetFillRate(0.5);
        n.SetLoadLatency(0, 0);
        // The retry wait is far longer than the few frames run here, so a miss stays a miss and
        // each unit shows its first result.
        n.SetNoFillRetrySeconds(1000);
        n.Initialize("key-123456789");
        engine->RunFrames(2);
        std::string pattern;
        for (int i = 0; i < 24; ++i) n.CreateUnit(AudioAdUnitKind::AudioIcon, "p" + std::to_string(i));
        engine->RunFrames(3);
        // One character for each of the 24 placements, in the order they were created: 1 for an
        // ad, 0 for a miss.
        for (int i = 0; i < 24; ++i) pattern += n.IsAdAvailable("p" + std::to_string(i)) ? '1' : '0';
        return pattern;
    };
    const std::string a = fills(7);
    EXPECT_EQ(a, fills(7));
    EXPECT_NE(a, fills(8));
    // Both results must occur, or two equal patterns would say nothing about the seed.
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST_F(AudioAdNetworkTest, SuspendedOrPausedAdStopsItsClock) {
    Start();
    net.SetAdDurationSeconds(1);
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    ASSERT_TRUE(RunUntilSeen(std::string("available ") + kIcon + " true"));
    net.ShowAd(kIcon);
    ASSERT_TRUE(RunUntilSeen(std::string("shown ") + kIcon, 5));
    EXPECT_TRUE(net.IsAnyAdPlaying());
    // A suspended ad no longer counts as playing, though it is not closed and can be resumed.
    net.SuspendAd(kIcon);
    EXPECT_FALSE(net.IsAnyAdPlaying());
    engine->RunFrames(600);  // far beyond the ad's length
    EXPECT_FALSE(RunUntilSeen(std::string("closed ") + kIcon + " AdCompleted", 1));
    net.ResumeAd(kIcon);
    // The ad was resumed just before, so now only the pause of the application holds its clock.
    net.OnApplicationPause(true);
    engine->RunFrames(600);
    EXPECT_FALSE(RunUntilSeen(std::string("closed ") + kIcon + " AdCompleted", 1));
    net.OnApplicationPause(false);
    // The ad finishes after the pause ends, which shows that neither stop cancelled it.
    EXPECT_TRUE(RunUntilSeen(std::string("closed ") + kIcon + " AdCompleted"));
}

TEST_F(AudioAdNetworkTest, StuckShowEndsOnlyByRemovalOrCutOff) {
    Start();
    net.SetShowsNeverComplete(true);
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::RewardedAudioIcon, kRewarded));
    ASSERT_TRUE(RunUntilSeen(std::string("available ") + kRewarded + " true"));
    ASSERT_TRUE(RunUntilSeen(std::string("available ") + kIcon + " true"));
    net.ShowAd(kIcon);
    // Ads of two different placements may run together; the AlreadyPlaying refusal is about a
    // second show of the same one.
    net.ShowAd(kRewarded);
    // Neither show ends in 3000 frames, so the closes below must come from the removal and the
    // cut-off.
    engine->RunFrames(3000);
    EXPECT_TRUE(net.IsAnyAdPlaying());
    size_t mark = seen.size();
    net.RemoveAd(kIcon);
    EXPECT_EQ(seen.size(), mark);  // the removal closes on the next frame
    engine->RunFrames(1);
    // No frame runs between this call and the comparison, so its two notices must have been
    // delivered during the call itself.
    net.SimulateSystemCutOff();  // at once, no reward
    auto tail = SeenFrom(mark);
    EXPECT_EQ(tail, (std::vector<std::string>{"closed icon_1 AdRemovedByDev", "available icon_1 false",
                                              "closed rw_icon_1 AndroidActivityChanged",
                                              "available rw_icon_1 false"}));
    EXPECT_FALSE(net.IsAnyAdPlaying());
    net.RemoveAd(kIcon);  // nothing shown: nothing happens
    engine->RunFrames(2);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "closed icon_1 AdRemovedByDev"), 1);
}

TEST_F(AudioAdNetworkTest, LayoutCodesOutsideTheRangeFallBackToBottomCentre) {
    Start();
    ASSERT_TRUE(net.CreateUnit(AudioAdUnitKind::AudioIcon, kIcon));
    // Codes 0 to 8 are in range. The ends and the middle are stored as given, while -1 and 9, just
    // outside, and 42 fall back.
    for (int32_t code : {0, 4, 8}) {
        net.SetIconPosition(kIcon, code, 3, -5);
        EXPECT_EQ(net.Unit(kIcon)->iconCode, code);
    }
    for (int32_t code : {-1, 9, 42}) {
        net.SetIconPosition(kIcon, code, 3, -5);
        EXPECT_EQ(net.Unit(kIcon)->iconCode, AudioAdIconCode::BottomCenter) << code;
    }
    // The last call had code 42, so a replaced code does not discard the offsets that came with
    // it.
    EXPECT_EQ(net.Unit(kIcon)->offsetY, -5);
    net.LinkIconToRect(kIcon, {10, 20, 64, 64}, "HUD", AudioAdIconCode::TopRight);
    ASSERT_TRUE(net.Unit(kIcon)->linkedRect);
    EXPECT_EQ(net.Unit(kIcon)->linkedCanvas, "HUD");
    // A width of 0 makes the rect empty. The earlier link is removed and the icon takes the given
    // code as its position.
    net.LinkIconToRect(kIcon, {10, 20, 0, 64}, "HUD", AudioAdIconCode::TopRight);  // empty: the fallback anchor
    EXPECT_FALSE(net.Unit(kIcon)->linkedRect);
    EXPECT_EQ(net.Unit(kIcon)->iconCode, AudioAdIconCode::TopRight);
    net.SetExtendedUserId("appsflyer", "");
    net.SetExtendedUserId("appsflyer", "af-1");
    // After an empty and a real value for the same key there is one entry, not two.
    EXPECT_EQ(net.ExtendedUserIds().size(), 1u);
    // Values above 100 are cut to 100.
    net.SetDeviceVolume(150);
    EXPECT_EQ(net.DeviceVolume(), 100);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Services keeps its networks in static state shared by all tests in the process, so it is reset
// at the start to get a known state and at the end to drop the replacement.
TEST_F(AudioAdNetworkTest, ServicesHandOutTheEmbeddedNetworkUntilReplaced) {
    Services::Reset();
    // Compares addresses, so the embedded network is first converted to the interface type that
    // AudioAds answers with.
    EXPECT_EQ(&Services::AudioAds(), static_cast<IAudioAdNetwork*>(&Services::EmbeddedAudioAds()));
    auto replacement = std::make_shared<EmbeddedAudioAdNetwork>();
    Services::SetAudioAds(replacement);
    EXPECT_EQ(&Services::AudioAds(), replacement.get());
    Services::Reset();
}

}  // namespace
}  // namespace platform
