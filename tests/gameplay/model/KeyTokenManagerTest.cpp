/*
 * Runs KeyTokenManager and KeyToken through a ticking Engine to check which stacks get a key,
 * which pool supplies the token, how it flies and when it is counted. A test sets up a level from
 * root pieces, sends the dissolve message for a piece over the Bus, then ticks frames until the
 * token arrives. The manager looks up the piece's stack, spends its key and plays a pooled token,
 * whose completion raises the collected count, fires the arrival delegate and returns the token.
 * Pool hooks, the arrival delegate and the TempData flags are static, so the fixture installs them
 * before a manager exists and clears them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "framework/kit/PoolManager.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/KeyToken.h"
#include "gameplay/model/KeyTokenManager.h"
#include "gameplay/model/RuviMessages.h"
#include "gameplay/model/RuviPart.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using platform::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Counts how often one sound has been played since the scene's SettingManager was created. With no
// SettingManager the answer is 0, so a zero alone does not prove that the service was there.
int CountSound(EnumAudio audio) {
    SettingManager* settings = SettingManager::Find();
    if (!settings) return 0;
    const auto& played = settings->PlayedSounds();
    return static_cast<int>(std::count(played.begin(), played.end(), audio));
}

// The play scene's key tokens: a level manager, a sound service, a key-token template per key
// type whose pool the stand-in token collection registers, and surface pieces to hide keys in.
class KeyTokenTest : public ::testing::Test {
  protected:
    // The order matters: the pool hooks must be in place before MakeManager runs, because creating
    // the manager is what calls the registration hook. That is why SetUp stops short of creating
    // one and leaves it to each test.
    void SetUp() override {
        engine.Tick();  // frame times are the fixed step from here on
        // A fixed seed makes the random choice of keyed stacks the same on every run.
        platform::Random::InitState(7);
        manager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
        platform::GameObject::Create("Settings")->AddComponent<SettingManager>();
        // Pools copy template assets, which only builders make; the same builder each time.
        platform::Templates::Register("Test/KeyToken", [](platform::GameObject& root) { root.AddComponent<KeyToken>(); });
        // The index in templates is also the key type id: the registration hook below pairs
        // templates[0] with type 0 and templates[1] with type 1.
        for (int id = 0; id < 2; ++id) templates.push_back(platform::Templates::Build("Test/KeyToken", nullptr, true));
        // The hooks capture this and read the fixture's members when called, so they must not
        // outlive the test. Reading currentPool at call time lets a test switch key type after the
        // manager exists.
        KeyTokenManager::SetTokenPools(
            {[this](int32_t prewarm) {
                 prewarmAsked.push_back(prewarm);
                 for (int id = 0; id < 2; ++id) KeyTokenManager::RegisterTokenPool(id, templates[id], prewarm);
             },
             [this] { return currentPool; },
             {},
             {}});
        arrivals = platform::Delegate<int32_t, int32_t>(
            [this](int32_t collected, int32_t total) { arrived.push_back({collected, total}); });
        KeyTokenManager::OnKeyTokenArrived.Add(arrivals);
    }
    // Undoes the static state that would otherwise leak into the next test. The delegate and the
    // hooks point into this fixture, so leaving either behind would let a later call reach a
    // destroyed object.
    void TearDown() override {
        KeyTokenManager::OnKeyTokenArrived.Remove(arrivals);
        KeyTokenManager::ResetTokenPools();
        TempData::IsDevMoreKeyToken = false;
        TempData::CurrentTokenCollect = 0;
        platform::Application::SetDevelopmentBuild(wasDevelopment);
    }

    KeyTokenManager* MakeManager() {
        return platform::GameObject::Create("KeyTokenManager")->AddComponent<KeyTokenManager>();
    }
    // Each root is a one-piece stack: its ancestor is itself, so a message naming the root
    // resolves to the same stack as one naming an inner layer. The roots stand one unit apart
    // along x.
    std::vector<platform::Ref<RuviPart>> MakeRoots(int n) {
        std::vector<platform::Ref<RuviPart>> roots;
        for (int i = 0; i < n; ++i) {
            auto* part = platform::GameObject::Create("Root" + std::to_string(i))->AddComponent<RuviPart>();
            part->ancestor = part;
            part->transform().SetPosition({static_cast<float>(i), 0, 0});
            roots.emplace_back(part);
        }
        return roots;
    }
    // An inner layer of the root's stack: the piece whose dissolve announces the key.
    RuviPart* InnerLayer(RuviPart* root) {
        auto* part = platform::GameObject::Create("Layer")->AddComponent<RuviPart>();
        // The ancestor link is what ties the layer to its stack; the manager is asked about keys
        // by root, while the message carries this piece.
        part->ancestor = root;
        part->layerIndex = 3;
        part->transform().SetPosition(root->transform().position());
        return part;
    }
    // Sends the message straight over the Bus, so a test can announce a dissolve without running
    // one. A null piece is allowed here and is used as a case of its own.
    static void HalfDissolved(RuviPart* piece) {
        platform::Bus::Send(RuviLastLayerDissolveThresholdReached{piece});
    }
    void RunFrames(float seconds) {
        // Rounds up to whole frames at 60 a second and adds one, so an event due exactly at the
        // end has happened. For 1.5 s that is 90 + 1 = 91 frames.
        const int frames = static_cast<int>(std::ceil(seconds * 60.f)) + 1;
        for (int i = 0; i < frames; ++i) engine.Tick();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    platform::Engine engine;
    // Read while the fixture is constructed, before a test can change the setting, so that
    // TearDown can put it back.
    bool wasDevelopment = platform::Application::isDevelopmentBuild();
    GameManager* manager = nullptr;
    std::vector<platform::GameObject*> templates;
    std::vector<int32_t> prewarmAsked;
    std::string currentPool = "KeyToken0";
    platform::Delegate<int32_t, int32_t> arrivals;
    std::vector<std::pair<int32_t, int32_t>> arrived;
};

// ---------------------------------------------------------------- set-up

TEST_F(KeyTokenTest, KeyedStacksAreTheSmallerOfTotalAndLiveRoots) {
    struct Case {
        int roots;
        int total;
        bool canCollect;
        int keyed;
        int expectedTotal;
        bool active;
    };
    const Case cases[] = {
        {10, 3, true, 3, 3, true},    // fewer keys than stacks
        {3, 5, true, 3, 5, true},     // more keys than stacks: every stack, the asked count kept
        {10, -2, true, 0, 0, false},  // a negative count is none
        {10, 0, true, 0, 0, false},
        {0, 3, true, 0, 3, true},     // no stacks: nothing hides a key
        {4, 2, false, 2, 2, false},   // keys placed but not collected in this level
    };
    KeyTokenManager* keys = MakeManager();
    // One manager serves the whole table, so each row also shows that a new set-up replaces the
    // keys, total and collected count of the row before.
    for (const Case& c : cases) {
        auto roots = MakeRoots(c.roots);
        keys->SetupForLevel(roots, c.total, c.canCollect);
        EXPECT_EQ(keys->KeyedStackCount(), c.keyed) << c.roots << "/" << c.total;
        EXPECT_EQ(keys->Total(), c.expectedTotal) << c.roots << "/" << c.total;
        EXPECT_EQ(keys->Collected(), 0);
        // Active follows the asked count and the collect flag, not the number of keyed stacks: the
        // row with no roots and a total of 3 is active with nothing keyed.
        EXPECT_EQ(keys->Active(), c.active) << c.roots << "/" << c.total;
        // Counting the marked roots one by one catches a stack drawn twice, which KeyedStackCount
        // alone might hide.
        int marked = 0;
        for (const auto& r : roots) marked += keys->HasKey(r.Get()) ? 1 : 0;
        EXPECT_EQ(marked, c.keyed) << "keyed stacks are distinct";
    }
}

TEST_F(KeyTokenTest, StacksAreDrawnAtRandomAndDeadOrRepeatedRootsCarryNone) {
    KeyTokenManager* keys = MakeManager();
    auto roots = MakeRoots(10);
    std::set<const RuviPart*> everKeyed;
    // One fixed draw repeated 20 times would leave exactly 3 roots in the set, so a fourth proves
    // that the choice varies between set-ups.
    for (int level = 0; level < 20; ++level) {
        keys->SetupForLevel(roots, 3, true);
        for (const auto& r : roots)
            if (keys->HasKey(r.Get())) everKeyed.insert(r.Get());
    }
    EXPECT_GT(everKeyed.size(), 3u) << "the same stacks every level: the roots were not shuffled";

    // A destroyed piece and a repeated entry leave two live stacks for three keys.
    auto few = MakeRoots(3);
    platform::Object::DestroyImmediate(&few[0]->gameObject());
    // The list is now dead, A, B, A. Without the dead entry and the repeat, A and B remain, and
    // the smaller of 3 keys and 2 stacks is 2, so both must be keyed.
    few.push_back(few[1]);
    keys->SetupForLevel(few, 3, true);
    EXPECT_EQ(keys->KeyedStackCount(), 2);
    EXPECT_TRUE(keys->HasKey(few[1].Get()));
    EXPECT_TRUE(keys->HasKey(few[2].Get()));
}

// ---------------------------------------------------------------- pools

TEST_F(KeyTokenTest, PoolsPerKeyTypeMakeNothingAheadAndKeepAtMostSixteen) {
    MakeManager();
    // Creating the manager called the registration hook exactly once, with a prewarm count of 8.
    ASSERT_EQ(prewarmAsked, std::vector<int32_t>{8});
    PoolManager* pools = PoolManager::Instance();
    EXPECT_EQ(KeyTokenManager::KeyTokenPoolKey(1), "KeyToken1");
    EXPECT_EQ(pools->CountInactive("KeyToken0"), 0);  // the prewarm count is only the stock's room
    EXPECT_EQ(pools->CountInactive("KeyToken1"), 0);

    std::vector<KeyToken*> taken;
    // The pool starts empty, so these 20 tokens are made on demand, more than it will hold on to.
    // When all come back, 16 stay in stock and the other 4 are not kept.
    for (int i = 0; i < 20; ++i) taken.push_back(pools->Get<KeyToken>("KeyToken0"));
    for (KeyToken* t : taken) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->gameObject().activeSelf());
        EXPECT_EQ(t->transform().parent(), pools->poolRootContainer.Get());
    }
    for (KeyToken* t : taken) pools->Release("KeyToken0", t);
    EXPECT_EQ(pools->CountInactive("KeyToken0"), 16);
    engine.Tick();
}

TEST_F(KeyTokenTest, TheTokenComesFromTheCurrentKeyTypesPool) {
    KeyTokenManager* keys = MakeManager();
    auto roots = MakeRoots(2);
    keys->SetupForLevel(roots, 2, true);
    PoolManager* pools = PoolManager::Instance();

    // One token waiting in each pool, so the count shows which pool gave the flying one.
    for (const char* key : {"KeyToken0", "KeyToken1"}) pools->Release(key, pools->Get<KeyToken>(key));
    currentPool = "KeyToken1";
    HalfDissolved(InnerLayer(roots[0].Get()));
    // The stock of type 1 fell from one to zero while type 0 kept its token, so the pool is chosen
    // when the token launches, not when the level is set up.
    EXPECT_EQ(pools->CountInactive("KeyToken1"), 0);
    EXPECT_EQ(pools->CountInactive("KeyToken0"), 1);

    // A key type without a pool: logged, nothing flies, and the stack has spent its key.
    platform::ScopedLogCapture log;
    currentPool = "KeyToken9";
    HalfDissolved(InnerLayer(roots[1].Get()));
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "không tìm thấy pool cho key 'KeyToken9'"));
    // The one token in flight is the first stack's; no frame has run since it launched, so it
    // cannot have landed.
    EXPECT_EQ(keys->TokensInFlight(), 1);
    EXPECT_FALSE(keys->HasKey(roots[1].Get()));
}

// The level places keys only for a key type whose pool the token collection registered: a
// configuration without token templates would leave every placed key unable to fly.
TEST_F(KeyTokenTest, AKeyTypeHasAPoolOnlyOnceTheEventRegisteredIt) {
    EXPECT_FALSE(KeyTokenManager::HasCurrentKeyPool());  // no play scene yet: nothing registered
    MakeManager();
    EXPECT_TRUE(KeyTokenManager::HasCurrentKeyPool());
    currentPool = "KeyToken9";
    EXPECT_FALSE(KeyTokenManager::HasCurrentKeyPool());
}

// ---------------------------------------------------------------- launch and arrival

TEST_F(KeyTokenTest, EachKeyedStackLaunchesOnceAndArrivalsAreCounted) {
    KeyTokenManager* keys = MakeManager();
    auto roots = MakeRoots(10);
    keys->SetupForLevel(roots, 3, true);
    std::vector<RuviPart*> keyed, plain;
    // The conditional yields a reference to one of the two vectors, so push_back changes the real
    // list. Order within each list follows roots.
    for (const auto& r : roots) (keys->HasKey(r.Get()) ? keyed : plain).push_back(r.Get());
    ASSERT_EQ(keyed.size(), 3u);

    HalfDissolved(InnerLayer(plain[0]));
    HalfDissolved(nullptr);
    EXPECT_EQ(keys->TokensInFlight(), 0);

    RuviPart* layer = InnerLayer(keyed[0]);
    // The first message spends the stack's key and launches a token. The repeat finds no key left,
    // so the count in flight stays at 1.
    HalfDissolved(layer);
    HalfDissolved(layer);  // the same stack again
    EXPECT_EQ(keys->TokensInFlight(), 1);
    EXPECT_EQ(PoolManager::Instance()->CountInactive("KeyToken0"), 0);

    // 91 frames cover the 1.5 s flight, so the token has landed and its completion has run.
    RunFrames(1.5f);
    EXPECT_EQ(keys->Collected(), 1);
    EXPECT_EQ(manager->CurrentKeyCollected(), 1);
    EXPECT_EQ(TempData::CurrentTokenCollect, 1);
    EXPECT_EQ(CountSound(EnumAudio::key_ingame_out), 1);
    // The delegate reports the count after this arrival together with the level's total, so the
    // first of three keys gives {1, 3}.
    EXPECT_EQ(arrived, (std::vector<std::pair<int32_t, int32_t>>{{1, 3}}));
    EXPECT_EQ(PoolManager::Instance()->CountInactive("KeyToken0"), 1) << "the token went back to its pool";

    HalfDissolved(InnerLayer(keyed[1]));
    HalfDissolved(keyed[2]);  // a stack of one layer announces on its surface piece
    RunFrames(1.5f);
    EXPECT_EQ(keys->Collected(), 3);
    // The third arrival meets the total, which ends collecting without a further set-up call.
    EXPECT_FALSE(keys->Active());
    EXPECT_EQ(arrived.back(), (std::pair<int32_t, int32_t>{3, 3}));
    EXPECT_EQ(keys->TokensInFlight(), 0);
}

TEST_F(KeyTokenTest, NothingLaunchesWhileKeysAreNotCollected) {
    KeyTokenManager* keys = MakeManager();
    auto roots = MakeRoots(2);
    keys->SetupForLevel(roots, 2, false);
    HalfDissolved(InnerLayer(roots[0].Get()));
    RunFrames(1.5f);
    EXPECT_EQ(keys->Collected(), 0);
    EXPECT_TRUE(arrived.empty());

    // A disabled manager does not listen.
    keys->SetupForLevel(roots, 2, true);
    // Disabling comes after a set-up that allows collecting, so the missing launch below is due to
    // the disabled manager. The stack keeps its key because the message was never handled.
    keys->SetEnabled(false);
    HalfDissolved(InnerLayer(roots[0].Get()));
    EXPECT_EQ(keys->TokensInFlight(), 0);
    EXPECT_TRUE(keys->HasKey(roots[0].Get()));
}

TEST_F(KeyTokenTest, ATokenOfAnEarlierLoadIsNotCountedInTheNextLevel) {
    KeyTokenManager* keys = MakeManager();
    auto roots = MakeRoots(3);
    keys->SetupForLevel(roots, 3, true);
    HalfDissolved(InnerLayer(roots[0].Get()));
    engine.Tick();
    // The second set-up starts new counts, and the flight begun under the first must not add to
    // them. Its landing changes neither the manager's nor the level's count and fires no delegate,
    // yet the token still goes back to the pool.
    keys->SetupForLevel(roots, 3, true);  // the level is loaded again while the token flies
    RunFrames(1.5f);
    EXPECT_EQ(keys->Collected(), 0);
    EXPECT_EQ(manager->CurrentKeyCollected(), 0);
    EXPECT_TRUE(arrived.empty());
    EXPECT_EQ(PoolManager::Instance()->CountInactive("KeyToken0"), 1);
}

// ---------------------------------------------------------------- flight

TEST_F(KeyTokenTest, TheFlightRunsOnAnEasedTimelineOfOneAndAHalfSeconds) {
    auto* token = platform::GameObject::Create("Token")->AddComponent<KeyToken>();
    // A rotation other than identity shows that Play starts the spin from no rotation, whatever a
    // reused token was left with.
    token->transform().SetLocalRotation(platform::QuaternionFromEuler({10, 20, 30}));
    const Vector3 start{1, 2, 3}, middle{0, 0, -10}, destination{4, 8, 3};
    int completions = 0;
    float arrivedAt = -1.f, inSoundAt = -1.f;
    Vector3 atInSound{};
    token->Play([&] { ++completions; }, start, middle, destination);
    ExpectNear(token->transform().position(), start);
    ExpectNear(token->transform().localScale(), {0, 0, 0});
    EXPECT_FLOAT_EQ(token->FlightDuration(), 1.5f);

    const float began = platform::Time::time();
    // The limit of 150 frames is 2.5 s, well past the 1.5 s flight, so a token that never
    // completes fails the checks below and does not hang the test.
    for (int i = 0; i < 150 && completions == 0; ++i) {
        engine.Tick();
        const float t = platform::Time::time() - began;
        // Catches the first frame on which the sound has been played. The position taken then can
        // lie slightly past the middle point, hence the wider tolerance of 0.05 below.
        if (inSoundAt < 0.f && CountSound(EnumAudio::key_ingame_in) > 0) {
            inSoundAt = t;
            atInSound = token->transform().position();
        }
        if (completions > 0) arrivedAt = t;
    }
    // The InQuad ease of the whole timeline reaches its position 0.5 s (the middle) at
    // sqrt(0.5 / 1.5) of its length: about 0.866 s.
    EXPECT_NEAR(inSoundAt, 0.866f, 1.5f / 60.f);
    ExpectNear(atInSound, middle, 0.05f);
    // The tolerance is 1.5 s / 60 = 0.025 s, one and a half frames, since an event is seen only at
    // the next tick.
    EXPECT_NEAR(arrivedAt, 1.5f, 1.5f / 60.f);
    EXPECT_EQ(completions, 1);
    ExpectNear(token->transform().position(), destination);
    ExpectNear(token->transform().localScale(), Vector3(0.68f));
    // 270 degrees about its own y, from no rotation.
    const platform::Quaternion expected = platform::QuaternionFromEuler({0, 270, 0});
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(token->transform().localRotation(), expected)), 1.f, 1e-4f);
}

TEST_F(KeyTokenTest, ARestartedOrReleasedFlightNeverCompletes) {
    auto* token = platform::GameObject::Create("Token")->AddComponent<KeyToken>();
    int first = 0, second = 0;
    token->Play([&] { ++first; }, {0, 0, 0}, {0, 0, -10}, {5, 5, 0});
    // Stops the first flight about a third of the way through. The second Play replaces it, and
    // the 1.6 s that follow are long enough for either one to have finished.
    RunFrames(0.5f);
    token->Play([&] { ++second; }, {0, 0, 0}, {0, 0, -10}, {5, 5, 0});
    RunFrames(1.6f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int third = 0;
    token->Play([&] { ++third; }, {0, 0, 0}, {0, 0, -10}, {5, 5, 0});
    engine.Tick();
    // Returning a token to its pool in mid-flight has to drop the pending completion as well as
    // hide the object, or a pooled token would still report an arrival.
    token->OnDespawned();
    EXPECT_FALSE(token->gameObject().activeSelf());
    EXPECT_FALSE(token->IsFlying());
    RunFrames(1.6f);
    EXPECT_EQ(third, 0);
}

TEST_F(KeyTokenTest, FlightPointsFollowTheCameraAndTheKeyIcon) {
    KeyTokenManager* keys = MakeManager();
    auto* cameraObject = platform::GameObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    // The camera looks along +z from z = -30, so its centre ray meets the plane z = -10 at the
    // camera's own x and y, which gives {1, 2, -10}.
    cameraObject->transform().SetPosition({1, 2, -30});
    keys->worldCamera = camera;

    // The screen's centre on z = -10, and the ray's own x, y when it runs parallel to that plane.
    ExpectNear(keys->MiddlePoint({0, 0, 0}), {1, 2, -10});
    // Turned 90 degrees about y, the camera looks along +x and its ray never meets z = -10. The
    // point then takes x and y from the ray's origin, which lies on the near plane, hence 1 plus
    // its distance.
    cameraObject->transform().SetRotation(platform::QuaternionFromEuler({0, 90, 0}));
    ExpectNear(keys->MiddlePoint({0, 0, 0}), {1 + camera->nearClipPlane(), 2, -10});  // from the near plane
    cameraObject->transform().SetRotation(platform::Quaternion(1, 0, 0, 0));

    // The icon of an overlay canvas: its world point is its screen point.
    auto* canvasObject = platform::GameObject::CreateWith<platform::RectTransform>("Canvas");
    keys->overlayCanvas = canvasObject->AddComponent<platform::Canvas>();
    auto* icon = platform::GameObject::CreateWith<platform::RectTransform>("KeyIcon", &canvasObject->transform());
    keys->keyIconRT = dynamic_cast<platform::RectTransform*>(&icon->transform());
    const float iconX = 0.8f * static_cast<float>(platform::Screen::width());
    const float iconY = 0.9f * static_cast<float>(platform::Screen::height());
    icon->transform().SetPosition({iconX, iconY, 0});

    const Vector3 start{0.5f, -1, 4};
    const Vector3 destination = keys->DestinationPoint(start);
    // Projects the destination back through the camera: it must land on the icon's pixel, which
    // shows that the token ends under the icon on screen although it lies in the world.
    const Vector3 seen = camera->WorldToScreenPoint(destination);
    EXPECT_NEAR(seen.x, iconX, 0.5f);
    EXPECT_NEAR(seen.y, iconY, 0.5f);
    EXPECT_NEAR(destination.z, start.z, 1e-3f) << "on the plane through start facing the camera";

    // Behind the camera, or with no icon: the token stays where it starts.
    ExpectNear(keys->DestinationPoint({0, 0, -40}), {0, 0, -40});
    // The point tested above, at z = -40, lies 10 units behind the camera at z = -30. Clearing the
    // icon covers the other way to have no destination, and both return the start.
    keys->keyIconRT = nullptr;
    ExpectNear(keys->DestinationPoint(start), start);
}

// ---------------------------------------------------------------- developer switch

TEST_F(KeyTokenTest, TheMoreKeysSwitchIsHonouredInDevelopmentBuildsOnly) {
    struct Case {
        bool development;
        bool flag;
        int32_t keys;
    };
    const Case cases[] = {{true, true, 12}, {true, false, 3}, {false, true, 3}, {false, false, 3}};
    for (const Case& c : cases) {
        platform::Application::SetDevelopmentBuild(c.development);
        // Both switches are static, so each row sets both and cannot inherit one from the row
        // before. TearDown restores them.
        TempData::IsDevMoreKeyToken = c.flag;
        EXPECT_EQ(KeyTokenManager::IsDevMoreKeyTokenOn(), c.development && c.flag);
        // KeyCountForLevel takes the level's own count and the developer count, in that order. The
        // 12 is returned when the build is a development one and the flag is set; the other three
        // rows give 3.
        EXPECT_EQ(KeyTokenManager::KeyCountForLevel(3, 12), c.keys) << c.development << c.flag;
    }
}

}  // namespace
