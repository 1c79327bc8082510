/*
 * Drives the count-up that opens a level, by ticking an engine frame by frame and sampling what
 * the player would see and hear. The bars are tested first by themselves: their text, and being
 * shown at most once between level starts. Next comes the counting entity, whose looping sound
 * grows louder as the number rises. The last test chains them: the routine counts, the icon ends
 * at the first bar's icon, and the bars appear in turn. Fields are wired by hand inside a
 * construction scope before anything runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/CommonHook.h"
#include "gameplay/level/BarInfoController.h"
#include "gameplay/level/RuviCountVFXController.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/text/Culture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

using Scripts::Veyla::RuviCount::UI::BarInfoController;
using Scripts::Veyla::RuviCount::UI::RuviCountEntity;
using Scripts::Veyla::RuviCount::UI::RuviCountVFXController;
using platform::GameObject;

// Hosts the routine under test.
class Host : public platform::Behaviour {};

GameObject* Ui(const std::string& name, platform::Transform* parent = nullptr) {
    return GameObject::CreateWith<platform::RectTransform>(name, parent);
}

// The three parts are assigned while the scope is still open. By the time the function returns,
// the bar has hidden itself, which the show-once test checks before its first tick.
BarInfoController* MakeBar(const std::string& name) {
    platform::ConstructionScope scope;
    GameObject* root = Ui(name);
    auto* bar = root->AddComponent<BarInfoController>();
    bar->barIcon = &Ui("Icon", &root->transform())->transform();
    bar->barMain = &Ui("Bar", &root->transform())->transform();
    bar->barText = Ui("Text", &root->transform())->AddComponent<platform::Text>();
    return bar;
}

class RuviCountTest : public ::testing::Test {
  protected:
    // The culture is static and outlives the test, so it is put back here; otherwise a later test
    // would group digits the way the last case did.
    void TearDown() override { platform::CultureInfo::SetCurrentCulture("en-US"); }
    // Sixty ticks make a second, and the product is rounded to a whole tick: 0.73 s gives 43.8, so
    // 44 ticks.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) engine.Tick();
    }
    // Declared before the engine, so it is built first and destroyed last, and captures during the
    // engine's start and shutdown as well.
    platform::ScopedLogCapture log;
    platform::Engine engine;
};

TEST_F(RuviCountTest, BarTextGroupsDigitsByTheDeviceCulture) {
    BarInfoController* bar = MakeBar("Bar");
    struct Case {
        const char* culture;
        int count;
        std::optional<int> total;
        const char* text;
    };
    // Without a total the bar prints the count alone, with no slash. The last row checks that
    // grouping still applies in that form.
    const std::vector<Case> cases{
        {"en-US", 1234, 5000, "1,234 / 5,000"},
        {"de-DE", 1234, 5000, "1.234 / 5.000"},
        {"vi-VN", 1234567, 2000000, "1.234.567 / 2.000.000"},
        {"en-US", 7, std::nullopt, "7"},
        {"de-DE", 12000, std::nullopt, "12.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(platform::CultureInfo::SetCurrentCulture(c.culture));
        bar->UpdateInfo(c.count, c.total);
        EXPECT_EQ(bar->barText->text(), c.text);
    }
}

TEST_F(RuviCountTest, ABarShowsOnceUntilALevelStartHidesIt) {
    BarInfoController* bar = MakeBar("Bar");
    EXPECT_FALSE(bar->barIcon->gameObject().activeSelf()) << "hidden from creation";
    engine.Tick();  // Start registers the level-start hide
    platform::Sequence first = bar->Show();
    EXPECT_TRUE(first);
    EXPECT_TRUE(bar->barIcon->gameObject().activeSelf());
    // A sequence converts to false when it is empty, which is how Show reports that the bar is
    // already up.
    EXPECT_FALSE(bar->Show()) << "no second sequence while shown";
    RunSeconds(0.5f);
    EXPECT_EQ(bar->barMain->localScale(), platform::Vector3(1, 1, 1));
    CommonHook::InvokeOnStartLevel();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_FALSE(bar->barMain->gameObject().activeSelf());
    platform::Object::DestroyImmediate(&bar->gameObject());
    CommonHook::InvokeOnStartLevel();  // the destroyed bar has left the hook
}

class CountingSoundTest : public RuviCountTest {
  protected:
    void SetUp() override {
        // The audio table is static and shared by the tests in this process, so the clip is added
        // only by the first one to get here.
        if (!platform::AudioTable::Has("ruvi_counting")) platform::AudioTable::Add("ruvi_counting", 1.f);
        audio = GameObject::Create("Audio")->AddComponent<SettingManager>();
        platform::ConstructionScope scope;
        GameObject* root = Ui("Entity");
        entity = root->AddComponent<RuviCountEntity>();
        entity->ruviCountText = Ui("Count", &root->transform())->AddComponent<platform::Text>();
    }
    // Gives an empty handle when nothing loops. The tests assert the number of loops first, so a
    // missing loop fails there and not on the handle.
    SoundHandle Loop() const { return audio->LoopingSounds().empty() ? SoundHandle() : audio->LoopingSounds()[0]; }

    SettingManager* audio = nullptr;
    RuviCountEntity* entity = nullptr;
};

// Volume is half plus half of the progress. The count lasts 1.5 s, or 90 ticks, and the test
// samples it near the start, the middle and the end.
TEST_F(CountingSoundTest, TheCountingLoopRisesFromHalfToFullVolumeAndStopsAtTheEnd) {
    entity->DoTextCount(100, 1.5f, platform::Ease::Linear);
    ASSERT_EQ(audio->LoopingSounds().size(), 1u);
    EXPECT_FALSE(Loop().IsPlaying()) << "paused until the sequence starts";
    engine.Tick();
    engine.Tick();
    EXPECT_TRUE(Loop().IsPlaying());
    EXPECT_NEAR(Loop().Volume(), 0.5f, 0.02f);
    // 2 + 44 = 46 ticks have now run, about half of the 90, so the volume is near 0.5 + 0.5 * 0.5
    // = 0.75 and the text near 50.
    RunSeconds(0.73f);
    EXPECT_NEAR(Loop().Volume(), 0.75f, 0.02f);
    EXPECT_NEAR(std::stoi(entity->ruviCountText->text()), 50, 3);
    // 42 more ticks make 88, just short of 90. The 6 after that make 94, past the end, where the
    // loop must be gone.
    RunSeconds(0.7f);
    ASSERT_EQ(audio->LoopingSounds().size(), 1u) << "still counting just before the end";
    EXPECT_GT(Loop().Volume(), 0.97f);
    RunSeconds(0.1f);
    EXPECT_TRUE(audio->LoopingSounds().empty()) << "stopped at the count's end";
    EXPECT_EQ(entity->ruviCountText->text(), "100");
}

TEST_F(CountingSoundTest, ACountOfNothingPlaysAtFullVolume) {
    EXPECT_EQ(RuviCountEntity::CountingVolume(0, 0), 1.f);
    entity->DoTextCount(0, 0.5f, platform::Ease::Linear);
    engine.Tick();
    engine.Tick();
    ASSERT_EQ(audio->LoopingSounds().size(), 1u);
    EXPECT_EQ(Loop().Volume(), 1.f) << "no division by a zero total";
    RunSeconds(0.6f);
    EXPECT_TRUE(audio->LoopingSounds().empty());
    EXPECT_EQ(entity->ruviCountText->text(), "0");
}

TEST_F(RuviCountTest, TheIntroCountsForTwoSecondsThenShowsTheBarsOneAfterAnother) {
    BarInfoController* ruviBar = MakeBar("RuviBar");
    BarInfoController* keyBar = MakeBar("KeyBar");
    RuviCountVFXController* vfx = nullptr;
    RuviCountEntity* entity = nullptr;
    {
        platform::ConstructionScope scope;
        GameObject* root = Ui("Intro");
        vfx = root->AddComponent<RuviCountVFXController>();
        vfx->tintImage = Ui("Tint", &root->transform())->AddComponent<platform::Image>();
        GameObject* entityObject = Ui("Entity", &root->transform());
        entity = entityObject->AddComponent<RuviCountEntity>();
        GameObject* icon = Ui("Icon", &entityObject->transform());
        icon->AddComponent<platform::Image>()->SetSprite("ruvi_icon");
        entity->ruviIconEntity = &icon->transform();
        entity->ruviCountText = Ui("Count", &entityObject->transform())->AddComponent<platform::Text>();
        vfx->ruviCountEntity = entity;
        vfx->lastPointAnchor = ruviBar->barIcon;
        vfx->ruviCountBarInfo = ruviBar;
        vfx->barInfoControllers.emplace_back(keyBar);
        // The object starts switched off, so the routine has to switch it on. That is why a
        // separate, active host runs the coroutine.
        root->SetActive(false);
    }
    ruviBar->transform().SetPosition({300, 900, 0});
    auto* host = GameObject::Create("Host")->AddComponent<Host>();
    const double start = platform::Time::timeAsDouble();
    host->StartCoroutine(vfx->RunVFX(42));
    // Holds before any tick because StartCoroutine runs the routine up to its first wait at once.
    EXPECT_TRUE(vfx->gameObject().activeSelf());
    vfx->SetRuviIconSprite("ruvi_icon_nightmare");
    vfx->SetRuviIconSprite("");
    EXPECT_EQ(entity->ruviIconEntity->gameObject().GetComponent<platform::Image>()->sprite(), "ruvi_icon")
        << "an empty sprite restores the default icon";

    // -1 means not seen yet. The loop is bounded to 300 ticks, so a routine that never ends leaves
    // -1 and fails the checks below instead of hanging. Times are read after each tick and can be
    // late by one tick, about 0.017 s, well inside the 0.05 allowed.
    double ruviBarAt = -1, keyBarAt = -1, endAt = -1;
    for (int i = 0; i < 5 * 60 && endAt < 0; ++i) {
        engine.Tick();
        const double t = platform::Time::timeAsDouble() - start;
        if (ruviBarAt < 0 && ruviBar->IsShown()) ruviBarAt = t;
        if (keyBarAt < 0 && keyBar->IsShown()) keyBarAt = t;
        if (!vfx->gameObject().activeSelf()) endAt = t;
    }
    EXPECT_NEAR(ruviBarAt, 2.0, 0.05);
    EXPECT_NEAR(keyBarAt, 2.3, 0.05);
    EXPECT_NEAR(endAt, 2.6, 0.05);
    EXPECT_EQ(entity->ruviCountText->text(), "42");
    EXPECT_FALSE(entity->ruviIconEntity->gameObject().activeSelf()) << "the icon vanished at the bar";
    // The icon ends on lastPointAnchor, the first bar's icon, which follows the bar to (300, 900).
    EXPECT_NEAR(entity->ruviIconEntity->position().x, 300, 1e-3);
    EXPECT_NEAR(entity->ruviIconEntity->position().y, 900, 1e-3);
}

}  // namespace
