// The avatar widget (the card-season badge rule, the art cache and its entry animation) and the home
// mascot (the idle loop, the hard entries, the seasonal theme).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "home/profile/ProfileConfig.h"
#include "home/theme/GameThemeService.h"
#include "home/widgets/AvatarController.h"
#include "home/widgets/HomeFrameMascot.h"
#include "home/widgets/MascotController.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/UIOptionUtils.h"

namespace {

using platform::GameObject;

// Each object name here repeats a template key that SetUp registers further down. Change one and
// the other has to follow, or the catalogue points to art that has no template.
constexpr const char* kCatalogue = R"({
  "listAvatarRewards": [{"avatarType": 2, "avatarObject": "Test/AvatarBear"}],
  "listFrameRewards": [{"frameType": 2, "frameObject": "Test/FrameBlue"}],
  "listBadgeRewards": [{"badgeType": 0, "badgeObject": "Test/BadgeSnow"},
                       {"badgeType": 1, "badgeObject": "Test/BadgeCA"}]})";

// A template whose root carries a skeleton graphic with the given animations.
void RegisterSkeletonTemplate(const std::string& key,
                              std::vector<platform::SkeletonDescription::Animation> animations) {
    // One asset is built per key, and the registered function holds it through a shared pointer
    // captured by value. It therefore outlives this call, and all instances of the template share
    // it.
    platform::SkeletonDescription description;
    description.name = key;
    description.animations = std::move(animations);
    std::shared_ptr<platform::SkeletonDataAsset> asset = platform::SkeletonDataAsset::Create(description);
    platform::Templates::Register(key, [asset](GameObject& root) {
        root.AddComponent<platform::SkeletonGraphic>()->SetSkeletonDataAsset(asset);
    });
}

// Reads track 0 and gives an empty string when the track has no entry or the entry has no
// animation, so an idle track fails a name check instead of crashing. The graphic itself must not
// be null.
std::string Playing(platform::SkeletonGraphic* graphic) {
    platform::TrackEntryPtr entry = graphic->animationState()->GetCurrent(0);
    return entry && entry->animation() ? entry->animation()->name() : "";
}

// Runs each test on a real engine over two temporary directories, one for saved data and one for
// resources. The record, the wiring and the engine are built in SetUp and released in TearDown,
// because the first two are reached through globals that would otherwise carry over to the next
// test.
class AvatarMascotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto file = resources.path() / "Configs" / "ProfileConfig.json";
        // An output stream does not create missing directories, so the folder has to exist before
        // the file is opened.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine is given the directory.
        std::ofstream(file) << kCatalogue;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // The profile catalogue reaches the record through the foundation's wiring.
        wiring::Foundation();
        for (const char* key : {"Test/AvatarBear", "Test/FrameBlue", "Test/BadgeSnow", "Test/BadgeCA"})
            RegisterSkeletonTemplate(key, {{"Born", 0.5f}, {"Loop", 1.f}});
        // A fixed seed makes the random picks of this generator repeat from run to run.
        platform::Random::InitState(7);
    }
    void TearDown() override {
        // Drops the theme that the mascot test locks; it is static state and would still be set in
        // the next test.
        GameThemeService::ResetStatics();
        wiring::UnwireFoundation();
        GameData::Install(nullptr);
        engine.reset();
    }
    // Counts in steps of 1/60 s, one tick a step. The small slack keeps summed rounding errors
    // from adding a tick: 0.6 s gives 36 ticks, even if the sum ends a hair below 0.6.
    void RunSeconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine->Tick();
    }
    // Builds an avatar with its holder and default picture as children, so destroying the avatar's
    // object takes them along. Nothing is applied yet; the caller does that once the record holds
    // the wanted names.
    AvatarController* MakeAvatar(bool cardSeason) {
        auto* avatar = GameObject::Create("Avatar")->AddComponent<AvatarController>();
        avatar->badgeHolder = &GameObject::Create("BadgeHolder", &avatar->transform())->transform();
        avatar->avatarDefault = GameObject::Create("AvatarDefault", &avatar->transform());
        // The flag is captured by value because the function is called after this method has
        // returned.
        avatar->cardSeasonRunning = [cardSeason] { return cardSeason; };
        return avatar;
    }
    GameData& Data() { return *GameData::Instance(); }
    std::string SavedBadge() {
        const auto saved = nlohmann::json::parse(engine->Store()->GetString(GameData::Key, "{}"));
        return saved.value("currentBadge", std::string("<none>"));
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(AvatarMascotTest, ACardSeasonBadgeIsTakenOffAndSavedEmptyOutsideTheSeason) {
    // The saved value is expected twice, in the live record and in the store. In the first row the
    // apply itself must empty both: "CANormal" goes in, the season is off, and "" comes out.
    struct Case {
        const char* badge;
        bool cardSeason;
        bool shown;
        const char* saved;
    };
    const Case cases[] = {
        {"CANormal", false, false, ""},
        {"CANormal", true, true, "CANormal"},
        {"GoldenSnow", false, true, "GoldenSnow"},  // not a card-album badge
    };
    for (const Case& c : cases) {
        // Set before the avatar exists, so that the apply below finds this row's badge in the
        // record.
        Data().SetCurrentBadge(c.badge);
        AvatarController* avatar = MakeAvatar(c.cardSeason);
        avatar->Init();
        avatar->ForceApplyAvatar();
        EXPECT_EQ(avatar->CurrentBadge() != nullptr, c.shown) << c.badge << " " << c.cardSeason;
        if (c.shown) {
            EXPECT_TRUE(avatar->CurrentBadge()->activeSelf());
            EXPECT_EQ(avatar->CurrentBadge()->transform().parent(), avatar->badgeHolder.Get());
        }
        EXPECT_EQ(Data().CurrentBadge(), c.saved);
        EXPECT_EQ(SavedBadge(), c.saved) << "the change is on disk";
        // No avatar name is set in this test, yet art is expected in each row, and with art in
        // place the default picture must be hidden.
        ASSERT_NE(avatar->CurrentAvatar(), nullptr);
        EXPECT_FALSE(avatar->avatarDefault->activeSelf());
        // Destroyed at once, not at the end of the frame, so the next row starts without this
        // avatar in the scene.
        platform::Object::DestroyImmediate(&avatar->gameObject());
    }
}

TEST_F(AvatarMascotTest, ApplyingAgainReusesTheArtAndPlaysItsBirthAgain) {
    Data().SetCurrentAvatar("Bear");
    Data().SetCurrentFrame("Blue");
    AvatarController* avatar = MakeAvatar(false);
    avatar->ForceApplyAvatar();
    GameObject* bear = avatar->CurrentAvatar();
    GameObject* frame = avatar->CurrentFrame();
    ASSERT_NE(bear, nullptr);
    ASSERT_NE(frame, nullptr);
    auto* graphic = bear->GetComponent<platform::SkeletonGraphic>();
    EXPECT_EQ(Playing(graphic), "Born");
    // Born lasts 0.5 s, so 0.6 s is past its end and well inside the first turn of the 1 s loop.
    RunSeconds(0.6);
    EXPECT_EQ(Playing(graphic), "Loop") << "after Born's length, the loop";

    avatar->ForceApplyAvatar();
    // The same pointers and a single entry in the list show that the second apply made no new art.
    // Born playing again shows that the reused art was restarted from its entry.
    EXPECT_EQ(avatar->CurrentAvatar(), bear);
    EXPECT_EQ(avatar->CurrentFrame(), frame);
    EXPECT_EQ(avatar->avatarObjects.size(), 1u);
    EXPECT_EQ(Playing(graphic), "Born");
    EXPECT_EQ(bear->transform().localPosition(), (platform::Vector3{0, 0, 0}));
    EXPECT_TRUE(bear->activeSelf());
}

TEST_F(AvatarMascotTest, TheIdleLoopNeverRepeatsAnIdleEvenAcrossCalls) {
    RegisterSkeletonTemplate("Test/Mascot", {{"Idle_1", 0.3f}, {"Idle_2", 0.2f}, {"Idle_3", 0.25f}});
    auto* mascot = GameObject::Create("Mascot");
    auto* controller = mascot->AddComponent<MascotController>();
    GameObject* art = platform::Instantiate("Test/Mascot", &mascot->transform());
    controller->skeletonGraphic = art->GetComponent<platform::SkeletonGraphic>();

    // Every entry put on the track, even the same idle twice.
    std::vector<std::string> played;
    // Added before the first PlayAnim so that the opening idle is recorded too. Looking at the
    // track once a frame could not tell a repeated idle from one that is still running.
    controller->skeletonGraphic->animationState()->Start.Add(
        [&played](platform::TrackEntry* entry) { played.push_back(entry->animation()->name()); });
    controller->PlayAnim(LevelModeType::Normal);
    RunSeconds(20);
    // A new call starts with an idle other than the last one played.
    controller->PlayAnim(LevelModeType::Normal);
    engine->Tick();

    // The longest idle takes 0.3 s, so 20 s hold about 66 entries at the least; 50 leaves room for
    // waits rounded up to whole frames.
    ASSERT_GT(played.size(), 50u);
    // Both calls write to the same list, so this also compares the last idle of the first call
    // with the first idle of the second.
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "at " << i;
    // Swapping between two idles would pass the check above; this one asks for all three.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
}

TEST_F(AvatarMascotTest, HardModesPlayTheirEntryThenLoopAndAnotherModeStopsTheRunningOne) {
    RegisterSkeletonTemplate("Test/Mascot",
                             {{"Idle_1", 0.3f}, {"Idle_2", 0.3f}, {"Idle_3", 0.3f}, {"Hard", 0.5f},
                              {"Hard_Loop", 1.f}, {"Very_Hard2", 0.4f}, {"Very_Hard_Loop", 1.f}});
    struct Case {
        LevelModeType mode;
        const char* entry;
        const char* loop;
    };
    const Case cases[] = {{LevelModeType::Hard, "Hard", "Hard_Loop"},
                          {LevelModeType::VeryHard, "Very_Hard2", "Very_Hard_Loop"}};
    for (const Case& c : cases) {
        auto* mascot = GameObject::Create("Mascot");
        auto* controller = mascot->AddComponent<MascotController>();
        auto* graphic = platform::Instantiate("Test/Mascot", &mascot->transform())
                            ->GetComponent<platform::SkeletonGraphic>();
        controller->skeletonGraphic = graphic;
        // With the time scale at 2, Hard (0.5 s) is over after 0.25 s and Very_Hard2 (0.4 s) after
        // 0.2 s.
        graphic->SetTimeScale(2.f);  // the wait is the entry's length over the graphic's time scale
        // Starts the idle loop first, so that the hard mode has a running loop to stop.
        controller->PlayAnim(LevelModeType::Normal);
        controller->PlayAnim(c.mode);
        EXPECT_EQ(Playing(graphic), c.entry);
        // 0.15 s is before the end of both entries; the further 0.2 s makes 0.35 s, which is past
        // both.
        RunSeconds(0.15);
        EXPECT_EQ(Playing(graphic), c.entry);
        RunSeconds(0.2);
        EXPECT_EQ(Playing(graphic), c.loop);
        EXPECT_TRUE(graphic->animationState()->GetCurrent(0)->loop());
        // At this speed an idle takes 0.15 s, so an idle loop still alive would have replaced the
        // hard loop many times in 2 s.
        RunSeconds(2);
        EXPECT_EQ(Playing(graphic), c.loop) << "the idle loop was stopped";
        platform::Object::DestroyImmediate(mascot);
    }

    // Without a graphic nothing plays and nothing fails.
    auto* bare = GameObject::Create("Bare")->AddComponent<MascotController>();
    bare->PlayAnim(LevelModeType::Normal);
    bare->PlayAnim(LevelModeType::Hard);
    engine->Tick();
    EXPECT_FALSE(bare->IsAnimating());
}

TEST_F(AvatarMascotTest, TheMascotShowsOnlyWithoutASeasonalTheme) {
    platform::Templates::Register(UIOptionUtils::HomeMascotPath, [](GameObject& root) {
        // The controller sits on a child of the template's root, so Init has to look below the
        // root to return it.
        GameObject::Create("Skeleton", &root.transform())->AddComponent<MascotController>();
    });
    auto* frame = GameObject::Create("HomeFrame")->AddComponent<HomeFrameMascot>();
    frame->parent = &GameObject::Create("MascotParent", &frame->transform())->transform();
    GameObject* stale = GameObject::Create("Old", frame->parent.Get());

    MascotController* controller = frame->Init();
    ASSERT_NE(controller, nullptr);
    // A raw pointer cannot tell whether its object still exists, while this reference turns false
    // once the object is destroyed. The tick gives a destroy that was put off to the end of the
    // frame time to happen.
    platform::Ref<GameObject> staleRef(stale);
    engine->Tick();
    EXPECT_FALSE(staleRef) << "what the container held is replaced";
    ASSERT_EQ(frame->parent->children().size(), 1u);
    GameObject& placed = frame->parent->children()[0]->gameObject();
    EXPECT_EQ(placed.transform().localScale(), (platform::Vector3{1, 1, 1}));

    GameThemeService::ResetStatics();
    GameThemeService::LockWithThemeForTests("theme_autumn");
    // The mascot placed by the first Init is still in the container here, so this call must remove
    // it as well as place none.
    EXPECT_EQ(frame->Init(), nullptr);
    engine->Tick();
    EXPECT_TRUE(frame->parent->children().empty()) << "a theme replaces the mascot";
}

}  // namespace
