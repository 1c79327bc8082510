#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/kit/KitPool.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/audio/AudioLog.h"
#include "player_data/record/GameData.h"
#include "ui_kit/audio/SettingManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/widgets/SplashItem.h"
#include "ui_kit/widgets/StarterPackConfettiSfx.h"
#include "ui_kit/widgets/TapCircleBlink.h"

namespace {

using platform::GameObject;

// Two endpoints and a journal of the callbacks with the game time of each.
class SplashItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        from = GameObject::CreateWith<platform::RectTransform>("From");
        to = GameObject::CreateWith<platform::RectTransform>("To");
        to->transform().SetPosition({500, 800, 0});
        engine.Tick();
        start = platform::Time::time();
    }
    void TearDown() override {
        SplashItem::ResetState();
        KitPool::Clear();
    }
    SplashItem::Callback Note(const std::string& what) {
        return [this, what] {
            journal.push_back(what);
            times.push_back(platform::Time::time() - start);
            splashingAt.push_back(SplashItem::IsSplashing());
        };
    }
    void Coin(int quantity, float delay = 0.5f) {
        SplashItem::SplashCoin(quantity, from, to, delay, Note("each"), Note("first"), Note("last"));
    }
    // Steps the clock in small frames for at most `seconds` of game time.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100); ++i) engine.Tick(0.01);
    }
    float TimeOf(const std::string& what, int nth = 0) const {
        for (size_t i = 0; i < journal.size(); ++i)
            if (journal[i] == what && nth-- == 0) return times[i];
        return -1;
    }

    platform::Engine engine;
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    float start = 0;
    std::vector<std::string> journal;
    std::vector<float> times;
    std::vector<bool> splashingAt;
};

// Ten icons whatever the quantity: the first lands at 0.3 + 0.7 s, the tenth 0.9 s later; the
// first callback follows the first arrival's per-icon callback, and the last callback comes its
// delay after the tenth arrival, with the flag already down while it waits.
TEST_F(SplashItemTest, CoinSplashFliesTenIconsAndCallsBackInOrder) {
    Coin(5);
    EXPECT_TRUE(SplashItem::IsSplashing());
    EXPECT_EQ(SplashItem::FlyingIconCount(), SplashItem::CoinIcons);
    Run(4);
    ASSERT_EQ(std::count(journal.begin(), journal.end(), "each"), 10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "last"), 1);
    EXPECT_EQ(journal[0], "each");
    EXPECT_EQ(journal[1], "first");
    EXPECT_EQ(journal.back(), "last");
    EXPECT_NEAR(TimeOf("first"), 1.0f, 0.03f);
    EXPECT_NEAR(TimeOf("each", 9), 1.9f, 0.03f);
    EXPECT_NEAR(TimeOf("last"), 1.9f + 0.5f, 0.03f);
    EXPECT_FALSE(splashingAt.back()) << "the flag drops at the last arrival, not after the delay";
    EXPECT_FALSE(SplashItem::IsSplashing());
    EXPECT_EQ(SplashItem::FlyingIconCount(), 0);
}

// A one-icon general splash: per-icon, first, then last after the delay; its flight is 0.4 + 1 s.
TEST_F(SplashItemTest, OneIconSplashCallsPerIconThenFirstThenLast) {
    SplashItem::SplashMasterPass(1, nullptr, from, to, 0.25f, Note("each"), Note("first"), Note("last"));
    Run(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"each", "first", "last"}));
    EXPECT_NEAR(TimeOf("each"), 1.4f, 0.03f);
    EXPECT_NEAR(TimeOf("last"), 1.65f, 0.03f);
}

// The flight runs on game time: a paused game holds the icons where they are.
TEST_F(SplashItemTest, ThePausedGameHoldsTheFlight) {
    Coin(1);
    platform::Time::SetTimeScale(0.f);
    Run(3);
    platform::Time::SetTimeScale(1.f);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(SplashItem::IsSplashing());
    Run(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "each"), 10);
}

// Regression: a quantity below 1 starts nothing and leaves the flag as it was, in both states.
TEST_F(SplashItemTest, QuantityBelowOneStartsNothingAndLeavesTheFlag) {
    for (int quantity : {0, -3}) {
        SplashItem::SplashCoin(quantity, from, to, 0.f, Note("each"), Note("first"), Note("last"));
        SplashItem::SplashFollowTarget(quantity, nullptr, from, to, 0.f, Note("each"), Note("first"), Note("last"));
        EXPECT_FALSE(SplashItem::IsSplashing()) << quantity;
    }
    Coin(1);
    SplashItem::SplashMasterPass(0, nullptr, from, to, 0.f, Note("x"), Note("x"), Note("x"));
    EXPECT_TRUE(SplashItem::IsSplashing()) << "a running splash keeps its flag";
    EXPECT_EQ(SplashItem::FlyingIconCount(), SplashItem::CoinIcons);
    Run(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "x"), 0);
    EXPECT_FALSE(SplashItem::IsSplashing());
}

// Regression: clearing returns the icons at once but stops no flight and cancels no callback; a
// new splash that takes the returned icons from the pool is not moved by the old flights.
TEST_F(SplashItemTest, ClearingReturnsTheIconsButTheFlightsStillCallBack) {
    auto* holder = GameObject::CreateWith<platform::RectTransform>("Splash");
    auto* splash = holder->AddComponent<SplashItem>();
    platform::Templates::Register("Tests/CoinIcon", [](GameObject&) {});
    splash->prfCoin = platform::Resources::Load<GameObject>("Tests/CoinIcon");
    ASSERT_TRUE(splash->prfCoin);

    Coin(3, 0.1f);
    Run(0.5f);
    ASSERT_EQ(holder->transform().childCount(), SplashItem::CoinIcons);
    SplashItem::ClearSplashItem();
    EXPECT_EQ(SplashItem::FlyingIconCount(), 0);
    EXPECT_EQ(holder->transform().childCount(), 0);
    EXPECT_EQ(KitPool::CountInactive("CoinIcon"), SplashItem::CoinIcons);

    // The pool hands the same icons to a splash from elsewhere.
    auto* elsewhere = GameObject::CreateWith<platform::RectTransform>("Elsewhere");
    elsewhere->transform().SetPosition({-300, -300, 0});
    SplashItem::SplashCoin(1, elsewhere, elsewhere, 0.f, nullptr, nullptr, nullptr);
    Run(0.2f);
    for (int i = 0; i < holder->transform().childCount(); ++i) {
        const platform::Vector3 at = holder->transform().GetChild(i)->position();
        EXPECT_LE(at.x, -300 + 101) << "an old flight moved an icon it no longer holds";
    }
    Run(4);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "each"), 10);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "last"), 1);
}

// A following icon ends where the target is at the end, not where it was at the call.
TEST_F(SplashItemTest, FollowingIconsReachTheMovedTarget) {
    platform::Vector3 landed{0, 0, 0};
    auto* holder = GameObject::CreateWith<platform::RectTransform>("Splash");
    holder->AddComponent<SplashItem>();
    SplashItem::SplashFollowTarget(1, nullptr, from, to, 0.f, [&] {
        landed = holder->transform().GetChild(0)->position();
    }, nullptr, nullptr);
    Run(0.8f);
    to->transform().SetPosition({-200, 50, 0});
    Run(2);
    EXPECT_NEAR(landed.x, -200.f, 0.5f);
    EXPECT_NEAR(landed.y, 50.f, 0.5f);
}

// Without an endpoint nothing can fly, but every callback still comes so the caller goes on.
TEST_F(SplashItemTest, WithoutAnEndpointTheCallbacksStillRun) {
    SplashItem::SplashCoin(2, from, nullptr, 0.f, Note("each"), Note("first"), Note("last"));
    EXPECT_FALSE(SplashItem::IsSplashing());
    Run(0.1f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "each"), 10);
    EXPECT_EQ(journal.back(), "last");
}

// Setting the hint active twice runs one routine; inactive hides the target; disabling stops it.
TEST(TapCircleBlinkTest, OneRoutineHoweverOftenSetAndStoppingHides) {
    platform::Engine engine;
    auto* root = GameObject::Create("Hint");
    root->SetActive(false);
    auto* blink = root->AddComponent<TapCircleBlink>();
    auto* target = GameObject::Create("Circle", &root->transform());
    target->transform().SetPosition({10, 20, 3});
    blink->blinkTarget = target;
    root->SetActive(true);
    EXPECT_FALSE(target->activeSelf()) << "hidden until set active";

    blink->SetIsActive(true);
    blink->SetIsActive(true);
    EXPECT_EQ(blink->RoutinesStarted(), 1);
    EXPECT_TRUE(target->activeSelf());
    const platform::Vector3 at = target->transform().position();
    EXPECT_LE(std::hypot(at.x - 10, at.y - 20), 0.5f + 1e-4f);
    EXPECT_FLOAT_EQ(at.z, 3.f);
    for (int i = 0; i < 33; ++i) engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(target->activeSelf()) << "hidden after one interval";
    for (int i = 0; i < 33; ++i) engine.Tick(1.0 / 60.0);
    EXPECT_TRUE(target->activeSelf());

    blink->SetIsActive(false);
    EXPECT_FALSE(target->activeSelf());
    blink->SetIsActive(true);
    blink->SetEnabled(false);
    EXPECT_FALSE(blink->IsActive());
    EXPECT_FALSE(target->activeSelf());
    for (int i = 0; i < 70; ++i) engine.Tick(1.0 / 60.0);
    EXPECT_FALSE(target->activeSelf()) << "a stopped routine shows nothing again";
}

// Bursts of two confetti effects 0.05 s apart play one firework sound; a rise after the shared
// cooldown plays another, and a falling count plays none.
TEST(StarterPackConfettiSfxTest, BurstsWithinTheSharedCooldownSoundOnce) {
    platform::Engine engine;
    GameData::Install(GameData::CreateGameData());
    platform::AudioLog::Clear();
    StarterPackConfettiSfx::ResetCooldown();
    GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    auto confetti = [] {
        auto* object = GameObject::Create("Confetti");
        auto* system = object->AddComponent<platform::ParticleSystem>();
        object->AddComponent<StarterPackConfettiSfx>();
        return system;
    };
    platform::ParticleSystem* first = confetti();
    platform::ParticleSystem* second = confetti();
    auto fireworks = [] {
        int n = 0;
        for (const auto& r : platform::AudioLog::Entries())
            if (r.kind == platform::AudioEventKind::PlayOneShot && r.clip.rfind("firework_explosion_", 0) == 0) ++n;
        return n;
    };
    engine.Tick(0.2);
    first->Emit(5);
    engine.Tick(0.01);
    EXPECT_EQ(fireworks(), 1);
    engine.Tick(0.05);
    second->Emit(5);
    engine.Tick(0.01);
    EXPECT_EQ(fireworks(), 1) << "within the cooldown shared by both effects";
    engine.Tick(0.1);
    first->Emit(3);
    engine.Tick(0.01);
    EXPECT_EQ(fireworks(), 2);
    first->Clear();
    engine.Tick(0.2);
    EXPECT_EQ(fireworks(), 2) << "a falling count is no burst";
    GameData::Install(nullptr);
}

}  // namespace
