// The main screen's jump, sink and counter tweens, on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "events/swamp_quest/ui/SwampQuestLeafPath.h"
#include "events/swamp_quest/ui/SwampQuestMainScreenTweens.h"
#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "platform/audio/AudioLog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector3;

// Euler angles come back between 0 and 360, so a tilt of -12 degrees reads as 348 and is folded
// back to -12, while 12 stays as it is.
float TiltOf(GameObject* a) {
    float z = a->transform().localEulerAngles().z;
    return z > 180.f ? z - 360.f : z;
}

class SwampQuestMainScreenTweensTest : public ::testing::Test {
  protected:
    // The player data goes in before the setting manager is created, and the audio log is emptied
    // so that Played counts from zero in every test.
    void SetUp() override {
        GameData::Install(GameData::CreateGameData());
        platform::AudioLog::Clear();
        GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        screen = GameObject::CreateWith<RectTransform>("screen");
        path = screen->AddComponent<SwampQuestLeafPath>();
        root = GameObject::CreateWith<RectTransform>("profiles", &screen->transform());
        avatar = GameObject::CreateWith<RectTransform>("avatar", &root->transform());
        // The height of 120 is the distance a sinking avatar goes below the water point, which the
        // sinking test measures.
        static_cast<RectTransform&>(avatar->transform()).SetSizeDelta({100, 120});
        path->SetUserAvatar(avatar);
        // Held by a unique_ptr so that a test can destroy the tweens while their sequences are
        // still running.
        tweens = std::make_unique<SwampQuestMainScreenTweens>(path);
        tweens->profileRoot = &root->transform();
    }
    void TearDown() override {
        // One test stops game time altogether, and the scale is global, so it is put back here.
        platform::Time::SetTimeScale(1.f);
        SwampQuestCountSound::ResetForTests();
        platform::Templates::Unregister(kMask);
        platform::Templates::Unregister(kSplash);
        GameData::Install(nullptr);
    }
    // Counts the one-shot plays of a clip since SetUp. The number grows through a test, so later
    // expectations include earlier sounds.
    static int Played(const char* clip) {
        int count = 0;
        for (const auto& entry : platform::AudioLog::Entries())
            if (entry.kind == platform::AudioEventKind::PlayOneShot && entry.clip == clip) ++count;
        return count;
    }
    // The keys belong to this test alone, so registering and unregistering them cannot touch the
    // real templates.
    static constexpr const char* kMask = "SwampQuestMainScreenTweensTest/Mask";
    static constexpr const char* kSplash = "SwampQuestMainScreenTweensTest/Splash";

    // Declared before the tweens, so the tweens are destroyed first and the engine outlives them.
    platform::Engine engine;
    GameObject* screen = nullptr;
    GameObject* root = nullptr;
    GameObject* avatar = nullptr;
    SwampQuestLeafPath* path = nullptr;
    std::unique_ptr<SwampQuestMainScreenTweens> tweens;
};

TEST_F(SwampQuestMainScreenTweensTest, DurationsWithAndWithoutLanding) {
    // Without a landing the length is preparation plus flight. A landing adds a fixed 0.32 s,
    // whatever the other two are: 0.1 + 0.5 + 0.32 = 0.92 and 0 + 1 + 0.32 = 1.32.
    struct Case { float prepare, flight; bool land; float expected; } cases[] = {
        {0.1f, 0.5f, false, 0.6f}, {0.1f, 0.5f, true, 0.92f}, {0.f, 1.f, true, 1.32f}, {0.3f, 0.2f, false, 0.5f}};
    for (const Case& c : cases) {
        tweens->jumpPrepareDuration = c.prepare;
        tweens->jumpDuration = c.flight;
        platform::Sequence s = tweens->JumpTween(avatar, Vector3(50, 0, 0), c.land);
        EXPECT_NEAR(s.Duration(), c.expected, 1e-4f) << c.prepare << " + " << c.flight << (c.land ? " landing" : "");
        // Each sequence is ended before the next one starts, as they all move the same avatar.
        s.Kill();
    }
}

TEST_F(SwampQuestMainScreenTweensTest, AJumpToTheRightTiltsThenSettlesThroughHalfAndQuarter) {
    tweens->JumpTween(avatar, Vector3(300, 0, 0), /*land=*/true);
    // P = 0.1, H = 0.25, landing at 0.6; the settling steps end at 0.72, 0.82 and 0.92.
    struct Sample { double at; float tilt; } samples[] = {{0.35, 12}, {0.6, -12}, {0.72, 6}, {0.82, -3}, {0.95, 0}};
    // The samples are absolute times, so each run covers only the difference: 0.35, 0.25, 0.12,
    // 0.1 and 0.13 s. The last one lies past the end at 0.92, where the tilt must be gone.
    double now = 0;
    for (const Sample& s : samples) {
        engine.RunSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(TiltOf(avatar), s.tilt, 0.6f) << "at " << s.at;
    }
    EXPECT_NEAR(avatar->transform().position().x, 300.f, 1e-3f);
}

TEST_F(SwampQuestMainScreenTweensTest, AStraightJumpDoesNotTiltAndALowerTargetStillRisesFirst) {
    tweens->JumpTween(avatar, Vector3(0, -200, 0), /*land=*/true);
    // Starts far below any height the avatar can reach, so the first tick always replaces it.
    float highest = -1e9f, tilt = 0;
    for (int i = 0; i < 70; ++i) {
        engine.Tick();
        highest = std::max(highest, avatar->transform().position().y);
        tilt = std::max(tilt, std::abs(TiltOf(avatar)));
    }
    // The peak is taken from the higher end of the jump: max(0, -200) + 80 = 80. Measured from the
    // target it would be -120, and the avatar would never rise.
    EXPECT_NEAR(highest, 80.f, 0.5f) << "80 above the start, the higher of the two";
    EXPECT_EQ(tilt, 0.f);
    EXPECT_NEAR(avatar->transform().position().y, -200.f, 1e-3f);
}

TEST_F(SwampQuestMainScreenTweensTest, JumpsRunOnRealTimeAndRideTheLeafOnLanding) {
    GameObject* leafObject = GameObject::CreateWith<RectTransform>("leaf");
    auto* leaf = leafObject->AddComponent<SwampQuestMilestoneView>();
    // Gives the avatar a ride beforehand, so the zero below proves that starting a jump takes it
    // off, before any frame has run.
    path->RideLeaf(avatar, 0);
    platform::Time::SetTimeScale(0.f);
    platform::Sequence s = tweens->JumpTween(avatar, Vector3(10, 10, 0), true, leaf, 3);
    EXPECT_EQ(path->RiderCount(), 0u) << "a jumping avatar rides nothing";
    // Just past the landing at 0.6 s. With the time scale at 0 the avatar gets there only because
    // the tween counts real time.
    engine.RunSeconds(0.65);
    EXPECT_EQ(path->RiderCount(), 1u) << "riding again from the landing";
    EXPECT_GT(leaf->DipAmount(), 0.f) << "the leaf dips under the landing";
    engine.RunSeconds(0.4);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SwampQuestMainScreenTweensTest, PopsLastOnePointOneAndOnePointSevenAndTingOnce) {
    GameObject* level = GameObject::CreateWith<RectTransform>("level");
    GameObject* players = GameObject::CreateWith<RectTransform>("players");
    std::vector<int> shown;
    platform::Sequence levelPop = tweens->PopText(&level->transform(), SwampQuestMainScreenTweens::Counter::Level, 2,
                                                 3, [](int) {}, tweens->textChangeDuration);
    EXPECT_NEAR(levelPop.Duration(), 1.1f, 1e-4f);
    engine.RunSeconds(1.2);
    EXPECT_EQ(Played("swamp_count"), 0) << "a level pop does not tick";
    EXPECT_EQ(Played("swamp_ting"), 1);
    EXPECT_EQ(level->transform().localScale(), Vector3(1, 1, 1)) << "back to its base";

    platform::Sequence playersPop = tweens->PopText(&players->transform(), SwampQuestMainScreenTweens::Counter::Players,
                                                   120, 95, [&](int v) { shown.push_back(v); },
                                                   tweens->playerChangeDuration);
    EXPECT_NEAR(playersPop.Duration(), 1.7f, 1e-4f);
    engine.RunSeconds(1.8);
    EXPECT_GT(Played("swamp_count"), 0);
    // The total includes the ting of the level pop above, so the players pop added exactly one.
    EXPECT_EQ(Played("swamp_ting"), 2) << "one ting for the players count";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 95);
    for (int v : shown) EXPECT_TRUE(v >= 95 && v <= 120) << v;
    // Read backwards the values must be ascending, so the count from 120 to 95 never goes up on
    // its way; repeated values are allowed.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
}

TEST_F(SwampQuestMainScreenTweensTest, APopWithoutTextOnlyRunsTheNumber) {
    int last = 0;
    // With no text there is nothing to scale, so the sequence is exactly as long as the 0.3 s
    // handed in for the number.
    platform::Sequence s = tweens->PopText(nullptr, SwampQuestMainScreenTweens::Counter::Players, 1, 9,
                                          [&](int v) { last = v; }, 0.3f);
    EXPECT_NEAR(s.Duration(), 0.3f, 1e-4f);
    engine.RunSeconds(0.4);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(Played("swamp_ting"), 0) << "no counter, no sound";
}

// Takes the sequence by value, so the coroutine keeps its own handle for as long as it waits.
platform::Routine WaitFor(platform::Sequence s) { co_await s.WaitForCompletion(); }
struct Host : platform::Behaviour {};

TEST_F(SwampQuestMainScreenTweensTest, ASunkBotIsDestroyedAndThePlayerDeactivatedUnderItsParent) {
    platform::Templates::Register(kMask, [](GameObject&) {}, platform::Templates::TransformOf<RectTransform>());
    tweens->sinkMaskTemplate = platform::Templates::Build(kMask, nullptr, /*asAsset=*/true);
    GameObject* bot = GameObject::CreateWith<RectTransform>("bot", &root->transform());
    // Turns false once the object is destroyed, so it can be tested at a time when the plain
    // pointer may no longer be used.
    platform::Ref<GameObject> botRef(bot);
    // The routine that starts the sinkings stops at once: the tweens go on without it.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    host->StartCoroutine(WaitFor(tweens->SinkTween(bot, Vector3(200, -60, 0), /*destroyWhenDone=*/true)));
    host->StartCoroutine(WaitFor(tweens->SinkTween(avatar, Vector3(-200, -60, 0), /*destroyWhenDone=*/false)));
    engine.RunSeconds(0.7);
    // Both sinkings are under way by now, since both splashes have sounded. Only the waiting
    // routines end here; the sequences must still finish and clean up.
    host->StopAllCoroutines();
    // While sinking, the avatar has one extra level above it: the mask, which itself sits under
    // the old parent.
    EXPECT_EQ(avatar->transform().parent()->parent(), &root->transform()) << "inside its mask";
    EXPECT_EQ(Played("swamp_water_splash"), 2);
    engine.RunSeconds(0.6);
    EXPECT_FALSE(botRef);
    EXPECT_FALSE(avatar->activeSelf());
    EXPECT_EQ(avatar->transform().parent(), &root->transform()) << "back under its own parent";
    EXPECT_NEAR(avatar->transform().position().y, -60.f - 120.f, 1e-3f) << "a whole height under the water point";
    // Only the inactive player is left: the bot and both masks have been destroyed.
    EXPECT_EQ(root->transform().childCount(), 1) << "the masks are gone";
}

TEST_F(SwampQuestMainScreenTweensTest, ASkeletalSplashIsDrawnBehindTheSinkerAndGoesWithoutItsAnimation) {
    platform::Templates::Register(kSplash, [](GameObject&) {}, platform::Templates::TransformOf<RectTransform>());
    tweens->sinkSkeletonTemplate = platform::Templates::Build(kSplash, nullptr, /*asAsset=*/true);
    tweens->sinkFxMode = SwampQuestMainScreenTweens::SinkFxMode::Skeleton;
    GameObject* bot = GameObject::CreateWith<RectTransform>("bot", &root->transform());
    tweens->SinkTween(bot, Vector3(0, -60, 0), true);
    engine.RunSeconds(0.65);
    // No mask: the splash is drawn just behind the avatar, under the same parent.
    ASSERT_EQ(root->transform().childCount(), 3);
    // Siblings are drawn in order, so the one just before the bot lies directly behind it. Were
    // the splash somewhere else, this place would hold the player's avatar, which the next check
    // rules out.
    const int botAt = bot->transform().GetSiblingIndex();
    GameObject* splash = &root->transform().GetChild(botAt - 1)->gameObject();
    EXPECT_NE(splash, avatar);
    platform::Ref<GameObject> splashRef(splash);
    EXPECT_EQ(Played("swamp_water_splash"), 1);
    // 1.65 s after the start the splash is still there. It appeared at 0.65 at the latest, so its
    // 1.5 s are over by 2.15, before the last look at 2.25.
    engine.RunSeconds(1.0);
    EXPECT_TRUE(splashRef) << "without its animation it lives 1.5 s";
    engine.RunSeconds(0.6);
    EXPECT_FALSE(splashRef);
}

TEST_F(SwampQuestMainScreenTweensTest, ASinkingOutlivesTheTweensThatMadeIt) {
    GameObject* bot = GameObject::CreateWith<RectTransform>("bot", &root->transform());
    platform::Ref<GameObject> botRef(bot);
    tweens->SinkTween(bot, Vector3(0, -60, 0), true);
    engine.RunSeconds(0.3);
    // The sinking is 0.3 s in and still has its end to run. Whatever the sequence calls from here
    // on must not reach back into the destroyed tweens object.
    tweens.reset();
    engine.RunSeconds(1.5);
    EXPECT_FALSE(botRef) << "still destroyed at its end";
}

}  // namespace
