// The pre-level popup: the difficulty parts and talk box by level mode, the streak-assist lock and
// progress, the lock tooltip, the one-time introduction and Play.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "events/streaks/streak_assist/PreLevelManager.h"
#include "events/streaks/streak_assist/PreLevelTalkBoxItem.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "boot/RecordingEntry.h"
#include "ui_kit/frames/FrameManager.h"
#include "events/streaks/streak_assist/PreLevelPopup.h"
#include "events/streaks/streak_assist/StreakAssistInfoPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/LocalizedText.h"
#include "platform/services/Services.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/BackendTestSupport.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/support/InstantPopups.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/widgets/LockCommingSoonBtn.h"
#include "ui_kit/widgets/LockShake.h"
#include "ui_kit/widgets/UIColorOverride.h"

namespace {

using platform::GameObject;

// Gives, per level mode, a count of event rewards (none for a mode it does not list).
class FakeRewardsProvider : public IPreLevelTalkBoxRewardsProvider {
  public:
    // Tests replace the whole map, so a mode left out of it gives no rewards.
    std::map<LevelModeType, int32_t> counts;
    std::string RewardItemKey() const override { return "fake_tokens"; }
    // The mode is part of the name, so a test can tell from the icon which mode was asked for:
    // mode 1 gives "token_icon_1".
    std::string GetPreLevelTalkBoxItemPrefab(LevelModeType mode) const override {
        return "token_icon_" + std::to_string(static_cast<int>(mode));
    }
    // Uses find instead of operator[], which could not be called on the map in a const method. A
    // missing mode gives 0, and the popup then adds no talk-box item.
    int32_t GetPreLevelTalkBoxRewardCount(const LevelContext& context) const override {
        auto found = counts.find(context.LevelMode);
        return found == counts.end() ? 0 : found->second;
    }
};

// Runs the popup against a ready backend, a record at level 40 and a fake rewards provider. The
// streak-assist manager is not set up here: a test that wants it calls Assist() before Open().
class PreLevelPopupTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        instantPopups.emplace();
        // The backend has to be ready before the records are cleared, so that events from start-up
        // don't count in the tests that expect an exact number.
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        auto record = GameData::CreateGameData();
        // Above the start level of 30 that Assist() sets, so the streak assist is unlocked unless
        // a test lowers the level.
        record->level = 40;
        GameData::Install(std::move(record));
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        // The manager is given the address of a fixture member, so tear-down has to unregister it
        // before the fixture goes away.
        PreLevelManager::RegisterPreLevelTalkBoxRewardsProvider(&provider);
        engine->Tick();
    }
    void TearDown() override {
        PreLevelManager::UnregisterPreLevelTalkBoxRewardsProvider(&provider);
        KitTooltipManager::ResetForTests();
        // Some tests point this at a manager on their own stack, so the pointer must not be kept
        // for the next test.
        platform::LocalizationManager::SetInstance(nullptr);
        GameData::Install(nullptr);
        // Destroyed by hand so that the services are reset only after the scene has gone.
        engine.reset();
        platform::Services::Reset();
    }

    GameData& Data() { return *GameData::Instance(); }
    // A running streak assist from level 30 with a five-step strategy.
    StreakAssistManager& Assist(bool enabled = true) {
        StreakAssistManager* assist = StreakAssistManager::Instance();
        assist->EnableSystem(enabled);
        assist->levelStartEnableStreakAssist = 30;
        // The third value is the number of steps, the 5 in "3/5". Only steps 1 and 5 carry an
        // icon, which lets a test tell which one was chosen.
        assist->SetStrategy(StreakAssistStrategySO{1, "", 5, {{"streak_step_1", 1, {}}, {"streak_step_5", 5, {}}}, ""});
        return *assist;
    }
    // A later call gives back the same popup object, so the popup has to refresh its own state at
    // every showing.
    PreLevelPopup* Open() {
        PreLevelPopup::RegisterTemplates();
        return FrameManager::Instance()->Push<PreLevelPopup>();
    }
    // Runs 60 frames a second plus one, so the asked time is fully covered: 0.55 s is 33 frames
    // and runs 34.
    void RunSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) engine->Tick();
    }
    // A null reference counts as not shown, here and in the component overload.
    static bool Shown(const platform::Ref<GameObject>& object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }
    static float Alpha(const platform::Graphic* graphic) { return graphic->color().a; }
    // Gives null while the explanation popup is not showing, which the tests use as a check in
    // itself.
    StreakAssistInfoPopup* ShownInfoPopup() {
        return FrameManager::Instance()->CheckShowingFrame<StreakAssistInfoPopup>();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    test::RecordingEntry* entry = nullptr;
    FakeRewardsProvider provider;
};

// One popup goes through the modes in turn, so a part, tag or item left over from the row before
// shows up as a failure.
TEST_F(PreLevelPopupTest, TheModeTableDecidesIconsTagsTitleAndTalkBox) {
    // Marks the introduction as seen; otherwise it would start on opening and take over the tag
    // and the dimmed background.
    Data().SetHasSeenStreakAssistIntro(true);
    PreLevelPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Kept for comparison by address: the rewards button has to be the tag that belongs to the
    // current mode.
    platform::Button* hardTag = popup->hardModeTag->GetComponent<platform::Button>();
    platform::Button* veryHardTag = popup->superHardModeTag->GetComponent<platform::Button>();

    struct Case {
        int32_t mode;
        int32_t rewardCount;  // what the provider gives for that mode
        // One digit per part, 1 for shown. Mode 1 with 3 rewards gives "1010", hard icon and hard
        // tag; without rewards the tag goes and "1000" is left.
        const char* parts;    // hard icon, very-hard icon, hard tag, very-hard tag
    };
    // Run on one popup, in turn: each mode's items replace the last mode's, never add to them.
    const std::vector<Case> cases{
        {0, 2, "0000"}, {1, 0, "1000"}, {1, 3, "1010"}, {2, 4, "0101"}, {2, 0, "0100"}, {0, 0, "0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " count " + std::to_string(c.rewardCount));
        // Only the mode under test gets a count, so asking the provider for another mode would
        // give 0.
        provider.counts = {{static_cast<LevelModeType>(c.mode), c.rewardCount}};
        popup->SetMode(c.mode);

        std::string parts;
        // The order has to match the digits described at `parts` in the case table.
        for (const auto* part : {&popup->hardModeIcon, &popup->superHardModeIcon, &popup->hardModeTag,
                                 &popup->superHardModeTag})
            parts += Shown(*part) ? '1' : '0';
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(popup->titleImage->sprite(), popup->titleSprites[static_cast<size_t>(c.mode)]);
        if (c.mode == 1) {
            EXPECT_EQ(popup->btnRewardsInfo.Get(), hardTag);
        }
        if (c.mode == 2) {
            EXPECT_EQ(popup->btnRewardsInfo.Get(), veryHardTag);
        }

        // The talk box: hidden, the text's parameter mode + 1, one item per reward.
        EXPECT_FALSE(Shown(popup->talkBox));
        // The parameter counts from 1 while the modes count from 0, so mode 2 puts "3" into the
        // text.
        ASSERT_NE(popup->TalkBoxTextParam(), nullptr);
        EXPECT_EQ(popup->TalkBoxTextParam()->GetParameterValue("amount"), std::to_string(c.mode + 1));
        // The provider adds at most one item whatever its count: 3 rewards give a single item that
        // reads "x3".
        ASSERT_EQ(popup->TalkBoxItemCount(), c.rewardCount > 0 ? 1u : 0u);
        // Counts the real children as well, so an item dropped from the popup's list but left in
        // the scene is caught.
        EXPECT_EQ(popup->talkBoxItemContainer->transform().childCount(), c.rewardCount > 0 ? 1 : 0);
        if (c.rewardCount > 0) {
            auto* item = popup->talkBoxItemContainer->transform().GetChild(0)->gameObject().GetComponent<PreLevelTalkBoxItem>();
            EXPECT_EQ(item->txtCount->text(), "x" + std::to_string(c.rewardCount));
            EXPECT_EQ(item->icon->sprite(), "token_icon_" + std::to_string(c.mode));
        }

        // A tag tap opens the talk box only when it has content.
        popup->OpenTalkBoxInfo();
        EXPECT_EQ(Shown(popup->talkBox), c.rewardCount > 0);
        if (c.rewardCount > 0) {
            // Lets the opening animation finish, after which the box has to stand at exactly full
            // scale.
            RunSeconds(0.55);
            EXPECT_FLOAT_EQ(popup->talkBoxGroup->transform().localScale().x, 1.f);
            popup->CloseTalkBoxInfo();
            popup->CloseTalkBoxInfo();  // a second close while the first animates changes nothing
            RunSeconds(0.55);
            EXPECT_FALSE(Shown(popup->talkBox));
        }
    }

    // Only 0, 1 and 2 are modes.
    for (int32_t bad : {-1, 3})
        EXPECT_THROW(popup->SetMode(bad), platform::ArgumentOutOfRangeException) << bad;
}

// The streak is 3 in every row. With the five-step strategy that gives "3/5" and a fill of 3 / 5 =
// 0.6; without a manager the popup falls back to "0/3" and an empty bar.
TEST_F(PreLevelPopupTest, LockStateAndProgressFollowTheStreakAssistManager) {
    Data().SetHasSeenStreakAssistIntro(true);
    Data().SetStreakLevel(3);
    struct Case {
        const char* name;
        bool manager;
        bool enabled;
        int32_t level;
        bool locked;
        const char* text;
        float fill;
        const char* sprite;
    };
    // The row without a manager has to stay first, because the later rows call Assist() and the
    // manager then remains. Level 29 is one below the start level and locked, while level 30
    // itself is already available.
    const std::vector<Case> cases{
        {"no manager", false, false, 40, true, "0/3", 0.f, ""},
        {"switched off", true, false, 40, true, "3/5", 0.6f, "streak_step_5"},
        {"below the start level", true, true, 29, true, "3/5", 0.6f, "streak_step_5"},
        {"available", true, true, 30, false, "3/5", 0.6f, "streak_step_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Data().level = c.level;
        // Runs before Open(), since the popup reads the manager's state when it is shown.
        if (c.manager) Assist(c.enabled);
        PreLevelPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        // The dimmed opacity happens to equal the expected fill of 0.6, but the two are
        // independent.
        const float alpha = c.locked ? 0.6f : 1.f;
        for (const platform::Graphic* part :
             std::vector<const platform::Graphic*>{popup->boosterStreakImage.Get(), popup->boosterStreakProgressBar.Get(),
                                                   popup->boosterStreakProgressFill.Get(), popup->boosterStreakText.Get()})
            EXPECT_FLOAT_EQ(Alpha(part), alpha);
        // The lock overlay and the info button exclude each other: a locked area offers no streak
        // information.
        EXPECT_EQ(Shown(popup->lockedOverlay), c.locked);
        EXPECT_EQ(Shown(popup->btnBoosterStreakInfo), !c.locked);
        EXPECT_EQ(popup->boosterStreakText->text(), c.text);
        EXPECT_FLOAT_EQ(popup->boosterStreakProgressFill->fillAmount(), c.fill);
        // Locked rows expect the icon of the last step. The available row expects that of step 1,
        // as a streak of 3 has not reached step 5.
        if (c.manager) {
            EXPECT_EQ(popup->boosterStreakImage->sprite(), c.sprite);
        }
        EXPECT_FALSE(popup->IsTutorialRunning());
        // Closed so that the next row's Open() is a new showing that reads the changed level and
        // manager.
        popup->Close();
    }
}

TEST_F(PreLevelPopupTest, TheLockTooltipNamesTheStartLevelInEveryEnabledLanguage) {
    platform::LocalizationManager shipped;
    // Without this, a manager that loaded nothing would have no enabled languages and the loop
    // below would pass without checking a thing.
    ASSERT_GT(shipped.LoadFrom(), 0u);
    for (const std::string& language : shipped.EnabledLanguages())
        for (const char* term : {PreLevelPopup::LockTerm, PreLevelPopup::TalkBoxTerm})
            EXPECT_TRUE(shipped.HasTranslation(term, language)) << term << " in " << language;
    platform::LocalizationManager::SetInstance(&shipped);
    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));

    Data().level = 12;
    // Replaces the 30 set by Assist(). The level of 12 lies below it, and the 25 has to appear in
    // the tooltip.
    Assist().levelStartEnableStreakAssist = 25;
    PreLevelPopup* popup = Open();
    ASSERT_TRUE(Shown(popup->lockedOverlay));
    popup->btnLockedBoosterStreak->Press();
    EXPECT_EQ(KitTooltipManager::CurrentText(), "Streak bonus unlocks at level 25!");
}

// A tap on the locked area shakes the lock with the lock sound; a tap during the shake neither
// restarts it nor sounds again, and the lock ends upright.
TEST_F(PreLevelPopupTest, TheLockedAreaShakesItsLockOnceWithTheLockSound) {
    auto* settings = GameObject::Create("Settings")->AddComponent<SettingManager>();
    // Counts the lock sounds in the list of everything played, so other sounds don't disturb the
    // result.
    auto lockSounds = [settings] {
        int n = 0;
        for (EnumAudio played : settings->PlayedSounds()) n += played == EnumAudio::chain_offer_lock;
        return n;
    };
    // Assist() is not called, and without its manager the streak area is locked.
    Data().level = 12;
    PreLevelPopup* popup = Open();
    ASSERT_TRUE(Shown(popup->lockedOverlay));
    auto* lock = popup->lockedIcon->GetComponent<LockShake>();
    ASSERT_NE(lock, nullptr);

    // A finger on the lock reaches the locked area.
    GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    engine->Tick();
    const std::optional<platform::Vector2> onLock = platform::UIPointer::ScreenCenterOf(*popup->lockedIcon);
    ASSERT_TRUE(onLock.has_value());
    // The icon lies over the button, so it must let the pointer through; otherwise taps on the
    // lock itself would be lost.
    EXPECT_EQ(platform::UIPointer::TopmostAt(*onLock), &popup->btnLockedBoosterStreak->gameObject());
    popup->btnLockedBoosterStreak->Press();
    EXPECT_TRUE(lock->IsShaking());
    EXPECT_EQ(lockSounds(), 1);
    RunSeconds(0.2);
    const float turned = lock->transform().localEulerAngles().z;
    // Angles are read as 0 to 360, so a small turn the other way comes out large: 355 becomes -5,
    // whose size of 5 passes the limit.
    EXPECT_GT(std::abs(turned > 180.f ? turned - 360.f : turned), 0.5f);
    popup->btnLockedBoosterStreak->Press();
    EXPECT_EQ(lockSounds(), 1) << "a tap during the shake does not sound again";
    // Now 0.6 s after the first tap but only 0.4 s after the second, so a restarted shake would
    // still be running.
    RunSeconds(0.4);
    EXPECT_FALSE(lock->IsShaking()) << "the first shake ended on time: the second tap did not restart it";
    EXPECT_NEAR(lock->transform().localEulerAngles().z, 0.f, 1e-3f);
}

// Beside the streak-assist booster, the boosters still to come have a locked place: a tap tells the
// player they are coming soon (in every enabled language) and shakes its lock; nothing else happens.
TEST_F(PreLevelPopupTest, TheComingSoonPlaceSaysSoAndShakesItsLock) {
    platform::LocalizationManager shipped;
    // Guards the loop below, which would check nothing if no language had been loaded.
    ASSERT_GT(shipped.LoadFrom(), 0u);
    for (const std::string& language : shipped.EnabledLanguages())
        EXPECT_TRUE(shipped.HasTranslation(LockCommingSoonBtn::TooltipTerm, language)) << language;
    platform::LocalizationManager::SetInstance(&shipped);
    ASSERT_TRUE(shipped.SetCurrentLanguage("English"));
    Data().SetHasSeenStreakAssistIntro(true);
    PreLevelPopup* popup = Open();
    platform::Transform* found = popup->transform().Find("BtnComingSoon");
    ASSERT_NE(found, nullptr);
    // Looks at the parents too, since a place inside a hidden parent would be active itself and
    // still not be seen.
    ASSERT_TRUE(found->gameObject().activeInHierarchy());
    auto* lock = found->gameObject().GetComponentInChildren<LockShake>();
    ASSERT_NE(lock, nullptr);

    found->GetComponent<platform::Button>()->Press();
    EXPECT_EQ(KitTooltipManager::CurrentText(), "Coming soon!");
    EXPECT_TRUE(lock->IsShaking());
    RunSeconds(0.6);
    EXPECT_FALSE(lock->IsShaking());
    EXPECT_NEAR(lock->transform().localEulerAngles().z, 0.f, 1e-3f);
    // The popup stays open and no scene change is recorded: the tap has no effect beyond the
    // tooltip and the shake.
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(entry->changes.empty());
}

// The introduction's highlight goes through the tag's colour override: the tag takes the highlight
// colour (keeping its opacity) and, at the end or when the introduction is cut short, its own colour
// again.
TEST_F(PreLevelPopupTest, TheIntroductionTintsTheTagThroughItsOverrideAndGivesItsColourBack) {
    // Leaves the opacity out, because the tint is meant to keep it; that is compared separately.
    auto rgbNear = [](platform::Color a, platform::Color b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
    };
    // The full run comes first and marks the introduction as seen, so the flag is cleared at the
    // start of each pass.
    for (bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "cut short" : "to its end");
        Data().SetHasSeenStreakAssistIntro(false);
        Assist();
        PreLevelPopup* popup = Open();
        ASSERT_TRUE(popup->IsTutorialRunning());
        platform::Image* tagImage = popup->btnRewardsInfo->GetComponent<platform::Image>();
        auto* tint = popup->btnRewardsInfo->GetComponent<Scripts::Veyla::Common::UI::UIColorOverride>();
        ASSERT_NE(tint, nullptr);
        // A copy taken before the tint sets in. It is the reference for both the kept opacity and
        // the colour given back.
        const platform::Color own = tagImage->color();
        EXPECT_TRUE(rgbNear(own, UiPalette::PlayHard));

        // Long enough for the colour to arrive fully at the highlight.
        RunSeconds(0.55);
        EXPECT_TRUE(rgbNear(tagImage->color(), popup->colorOverride));
        EXPECT_FLOAT_EQ(tagImage->color().a, own.a);
        if (cutShort) {
            popup->Close();
            engine->Tick();
        } else {
            popup->tutorialBtn->Press();
            engine->Tick();
            ASSERT_NE(ShownInfoPopup(), nullptr);
            // The introduction waits for the explanation to be closed and ends only afterwards, so
            // the test has to hide it.
            ShownInfoPopup()->Hide();
            RunSeconds(0.6);
            ASSERT_FALSE(popup->IsTutorialRunning());
            popup->Close();
            engine->Tick();
        }
        // Reached by both endings, so finishing and closing early are held to the same result.
        EXPECT_TRUE(rgbNear(tagImage->color(), own));
    }
}

// Follows the introduction through its stages. It is running from the moment the popup opens,
// active while it waits for the tap, and still running while the explanation is open.
TEST_F(PreLevelPopupTest, TheIntroductionRunsOnceLiftsTheStreakAreaAndReportsTheFirstShowOnce) {
    Assist();
    PreLevelPopup* popup = Open();
    ASSERT_TRUE(popup->IsTutorialRunning());
    platform::Button* tag = popup->btnRewardsInfo.Get();
    EXPECT_TRUE(Shown(popup->tutorialBg));
    // The tag is lifted above the dimmed background but can't be tapped, so the talk box stays
    // closed during the introduction.
    EXPECT_FALSE(tag->interactable());
    // The streak area and the tag each get their own sorting order, which lifts them above the
    // dimming.
    EXPECT_EQ(popup->streakAssistCanvas->sortingOrder(), PreLevelPopup::StreakAssistSortingOrder);
    EXPECT_EQ(tag->GetComponent<platform::Canvas>()->sortingOrder(), PreLevelPopup::TagSortingOrder);

    RunSeconds(0.55);
    // The background fades in to half opacity; only after that do the hand and the tap target
    // matter.
    EXPECT_NEAR(Alpha(popup->tutorialBg.Get()), 0.5f, 1e-3);
    EXPECT_TRUE(popup->IsTutorialActive());
    EXPECT_TRUE(Shown(popup->tutorialHandIcon));
    EXPECT_EQ(ShownInfoPopup(), nullptr);

    // The tap target only ends the step; the explanation follows and the lifts are gone.
    popup->tutorialBtn->Press();
    engine->Tick();
    EXPECT_FALSE(popup->IsTutorialActive());
    EXPECT_FALSE(Shown(popup->tutorialBtn));
    StreakAssistInfoPopup* info = ShownInfoPopup();
    ASSERT_NE(info, nullptr);
    // The canvases have to drop back into the popup's normal order, or they would stay above
    // whatever opens later.
    EXPECT_FALSE(popup->streakAssistCanvas->overrideSorting());
    EXPECT_FALSE(tag->GetComponent<platform::Canvas>()->overrideSorting());
    EXPECT_FALSE(Data().HasSeenStreakAssistIntro()) << "seen only once it has ended";

    // Closing the explanation lets the last stage run: the background goes, the tag can be tapped
    // again and the record notes the introduction as seen.
    info->Hide();
    RunSeconds(0.6);
    EXPECT_FALSE(popup->IsTutorialRunning());
    EXPECT_FALSE(Shown(popup->tutorialBg));
    EXPECT_TRUE(tag->interactable());
    EXPECT_TRUE(Data().HasSeenStreakAssistIntro());
    // SetUp cleared the records, so this counts what this one showing has sent.
    EXPECT_EQ(platform::Services::EmbeddedAnalytics().Events("feature_first_show").size(), 1u);

    // Later shows skip it.
    popup->Close();
    // The same object is shown again, so the skip comes from the record and not from a newly built
    // popup.
    ASSERT_EQ(Open(), popup);
    EXPECT_FALSE(popup->IsTutorialRunning());
    EXPECT_FALSE(Shown(popup->tutorialBg));
}

// Closing in the middle has to undo what the introduction changed, and must not mark it as seen.
TEST_F(PreLevelPopupTest, AnIntroductionCutShortLeavesNothingBehindAndRunsAgain) {
    Assist();
    PreLevelPopup* popup = Open();
    RunSeconds(0.55);
    ASSERT_TRUE(popup->IsTutorialActive());

    popup->Close();
    // The clean-up is given one frame after the close before the parts are checked.
    engine->Tick();
    EXPECT_FALSE(popup->IsTutorialActive());
    EXPECT_FALSE(Shown(popup->tutorialBg));
    EXPECT_FALSE(Shown(popup->tutorialHandIcon));
    EXPECT_FALSE(popup->streakAssistCanvas->overrideSorting());
    EXPECT_TRUE(popup->btnRewardsInfo->interactable());
    EXPECT_FALSE(Data().HasSeenStreakAssistIntro());

    ASSERT_EQ(Open(), popup);
    // The record still says unseen, so the next showing starts the introduction from the
    // beginning.
    EXPECT_TRUE(popup->IsTutorialRunning());
}

TEST_F(PreLevelPopupTest, PlayGoesToTheLevelAndStampsTheFeatureStart) {
    Data().SetHasSeenStreakAssistIntro(true);
    StreakAssistManager& assist = Assist();
    PreLevelPopup* popup = Open();
    FeatureData* feature = Metricove::Data().GetFeatureData(assist.GetFeatureType());
    ASSERT_NE(feature, nullptr);
    // Cleared after the popup has opened, so a value found later must have been written by Play.
    feature->StartOpenPopup = platform::DateTime::MinValue();

    popup->btnPlay->Press();
    // Compares the whole list, so one press must lead to exactly one scene change.
    EXPECT_EQ(entry->changes, (std::vector<std::string>{"Gameplay (transition)"}));
    EXPECT_FALSE(FeatureData::IsUnset(feature->StartOpenPopup));

    // Close keeps the player at home.
    ASSERT_EQ(Open(), popup);
    popup->btnClose->Press();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // Still the single change from Play: closing the popup adds none.
    EXPECT_EQ(entry->changes.size(), 1u);
}

// The level catalogue is outside data: a mode the popup does not know must not stop the way into
// the level. It is logged and shown as a normal level, with the rest of the popup prepared.
TEST(PreLevelPopupCatalogueTest, AModeOutsideTheTableIsLoggedAndShownAsNormal) {
    // Separate directories for the level catalogue that is read and for the data the engine
    // writes. Both are declared before the engine and so outlive it.
    test::TempDir resources;
    test::TempDir data;
    std::filesystem::create_directories(resources.path() / "Configs");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the engine starts. Level 1 has mode 1, while level 2 has mode 3, just past the last
    // valid one.
    std::ofstream(resources.path() / "Configs" / "GeneralConfig.json")
        << R"({"levels": [{"id": 1, "levelModeType": 1}, {"id": 2, "levelModeType": 3}],
              "levelOrder": [{"index": 1, "levelId": 1}, {"index": 2, "levelId": 2}]})";
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = resources.path();
    auto engine = std::make_unique<platform::Engine>(options);
    platform::ScopedLogCapture log;
    auto record = GameData::CreateGameData();
    record->level = 1;
    record->hasSeenStreakAssistIntro = true;
    GameData::Install(std::move(record));
    PreLevelPopup::RegisterTemplates();

    PreLevelPopup* popup = FrameManager::Instance()->Push<PreLevelPopup>();
    ASSERT_NE(popup, nullptr);
    // Shows that the written catalogue is in use. Without it, the normal look expected for level 2
    // could simply be the default.
    EXPECT_TRUE(popup->hardModeIcon->activeSelf()) << "the catalogue is read: level 1 is hard";
    popup->Close();

    GameData::Instance()->level = 2;
    // The same popup comes back after showing a hard level, so falling back to normal also means
    // clearing the hard icon.
    ASSERT_EQ(FrameManager::Instance()->Push<PreLevelPopup>(), popup);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "[PreLevelPopup] level mode out of range"));
    EXPECT_FALSE(popup->hardModeIcon->activeSelf());
    EXPECT_FALSE(popup->superHardModeIcon->activeSelf());
    EXPECT_EQ(popup->titleImage->sprite(), popup->titleSprites[0]);
    // There is no streak-assist manager in this test, which gives the fallback text; it is
    // prepared even though the mode was refused.
    EXPECT_EQ(popup->boosterStreakText->text(), "0/3") << "the rest is still prepared";
    // This test has no fixture, so it takes its record out itself.
    GameData::Install(nullptr);
}

}  // namespace
