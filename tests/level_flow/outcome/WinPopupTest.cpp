/*
 * Checks the win popup from its pure rules up to full showings on a real engine. The plain tests
 * call static rule functions with tables of input and expected result. The fixture tests build an
 * engine, a player record and a recording entry component, then open the popup through the frame
 * manager and drive it by button presses, direct handler calls and simulated frames. Remote values
 * go into the engine's store before the popup opens, and results are read from the popup, the
 * player record, the recorded scene changes and several process-wide logs. Those process-wide
 * records outlive an engine, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "analytics/Metricove.h"
#include "boot/GameEntry.h"
#include "boot/KitEntryScene.h"
#include "boot/RecordingEntry.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/LevelTemplates.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/WinPopup.h"
#include "platform/render/Material.h"
#include "ui_kit/widgets/OutlineModifier.h"
#include "platform/anim/AnimationState.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/UIRotateAndScaleLoop.h"

namespace {

using platform::GameObject;

// ------------------------------------------------------------------ pure rules

TEST(WinRewardedCoinUiResolverTest, EveryRowOfTheDecision) {
    using S = WinRewardedCoinUiState;
    const S hidden = S::Hidden();
    // The order of the four flags matches what the popup tests further down assert: advertisement
    // button, grey button, multiplier bar, fixed multiplier. Grey keeps the bar but swaps the
    // button, while fixed keeps the button and drops the bar.
    const S grey{false, true, true, false};
    const S slider{true, false, true, false};
    const S fixed{true, false, false, true};
    struct Case {
        // The inputs are listed in the order of their precedence: a closed gate hides everything,
        // then mode 0 does, then a missing allowance gives grey, and only after that does the
        // option choose the layout.
        bool gate;
        int mode;
        bool allowance;
        int option;
        S expected;
    };
    // Neighbouring rows differ in few inputs, so a failure points at one rule. For example {false,
    // 2, true, 0} is hidden while {true, 2, true, 0} is the slider, and the gate is the only
    // difference.
    const std::vector<Case> cases{
        {false, 2, true, 0, hidden},  // no base gate wins over everything
        {false, 1, false, 2, hidden},
        {true, 0, false, 0, hidden},  // disabled
        {true, 0, true, 2, hidden},
        {true, 1, false, 0, grey},  // limited and used up: grey over the bar,
                                    // whatever the option
        {true, 1, false, 1, grey},
        {true, 1, false, 2, grey},
        {true, 1, true, 1, hidden},  // option off
        {true, 2, true, 1, hidden},
        {true, 1, true, 2, fixed},
        {true, 2, true, 2, fixed},
        {true, 1, true, 0, slider},
        {true, 2, true, 0, slider},
    };
    for (const auto& c : cases) {
        const S got = WinRewardedCoinUiResolver::Resolve(c.gate, c.mode, c.allowance, c.option);
        EXPECT_EQ(got, c.expected) << "gate " << c.gate << " mode " << c.mode << " allowance " << c.allowance
                                   << " option " << c.option;
    }
}

TEST(WinPopupRulesTest, ArrowZonesSplitAtTheirLowerBounds) {
    // Each bound belongs to the zone on its right, so the two sides are not mirror images: -80 is
    // already in the middle zone 2, whereas +80 has left it for zone 3. The outermost zones have
    // no end, as -400 and 400 show.
    const std::vector<std::pair<float, int>> cases{{-400.f, 0},  {-230.01f, 0}, {-230.f, 1}, {-80.01f, 1},
                                                   {-80.f, 2},   {0.f, 2},      {79.99f, 2}, {80.f, 3},
                                                   {229.99f, 3}, {230.f, 4},    {400.f, 4}};
    for (const auto& [x, zone] : cases) EXPECT_EQ(WinPopup::ZoneOfArrow(x), zone) << "x " << x;
}

TEST(WinPopupRulesTest, RewardArithmeticRoundsHalvesToEvenAndNeverOverflows) {
    EXPECT_EQ(WinPopup::ComputeWinReward(20, LevelModeType::Normal), 20);
    EXPECT_EQ(WinPopup::ComputeWinReward(20, LevelModeType::Hard), 40);
    EXPECT_EQ(WinPopup::ComputeWinReward(20, LevelModeType::VeryHard), 60);
    EXPECT_EQ(WinPopup::ComputeWinReward(0, LevelModeType::Normal), 20) << "a base below 1 means 20";
    // The fallback base is applied before the difficulty factor: -5 becomes 20, then Hard doubles
    // it to 40.
    EXPECT_EQ(WinPopup::ComputeWinReward(-5, LevelModeType::Hard), 40);
    // Three times the largest int32 does not fit, so the result has to stay at the maximum instead
    // of wrapping to a negative reward.
    EXPECT_EQ(WinPopup::ComputeWinReward(std::numeric_limits<int32_t>::max(), LevelModeType::VeryHard),
              std::numeric_limits<int32_t>::max());

    struct Case {
        float multiplier;
        int32_t reward;
        int32_t expected;
    };
    // The exact halves tell rounding to even from rounding up: 1.25 x 10 and 2.5 x 5 are both 12.5
    // and give 12, while 1.5 x 5 is 7.5 and gives 8. The last row far exceeds int32 and must clamp
    // before any conversion to an integer.
    const std::vector<Case> cases{{2.5f, 20, 50},
                                  {1.25f, 10, 12},
                                  {2.5f, 5, 12},
                                  {1.5f, 5, 8},
                                  {3.f, 40, 120},
                                  {1.1f, 10, 11},
                                  {1e30f, 20, std::numeric_limits<int32_t>::max()}};
    for (const auto& c : cases)
        EXPECT_EQ(WinPopup::ComputeMultipliedReward(c.multiplier, c.reward), c.expected)
            << c.multiplier << " x " << c.reward;

    // The literal 2.0000005f is a different float from 2.f, so an exact comparison would fail
    // here. The tolerance has to absorb that difference yet still separate 2.0001.
    EXPECT_TRUE(WinPopup::SameMultiplier(2.f, 2.0000005f));
    EXPECT_FALSE(WinPopup::SameMultiplier(2.f, 2.0001f));
}

// ------------------------------------------------------------------ remote values and the popup

// Scene changes asked of the entry component, recorded instead of made.
class WinPopupTest : public ::testing::Test {
  protected:
    // Declared first, so it is built before the other members of the fixture and destroyed after
    // them, the engine included.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        platform::EngineOptions options;
        // Each test gets its own data folder, so values stored by one test, remote ones included,
        // are not found by the next.
        options.dataDir = dir.path();
        // A derived fixture that wants other resources has to set resourceDir before calling this
        // SetUp, because the engine is given the path here.
        options.resourceDir = resourceDir;
        engine = std::make_unique<platform::Engine>(options);
        ClearRunRecords();
        LevelTemplates::Register();  // the next level loads in place from its file
        auto record = GameData::CreateGameData();
        // Level 6 also lies just above the default show level 5, so the advertisement offer is
        // open unless a test lowers the level or changes the remote values.
        record->level = 6;  // the win advanced the player from 5
        record->_heart = 3;
        // Ownership of the record moves to GameData; from here on the tests reach it through
        // Data().
        GameData::Install(std::move(record));
        entry = GameObject::Create("Entry")->AddComponent<test::RecordingEntry>();
        settings = GameObject::Create("Settings")->AddComponent<SettingManager>();
        // One frame passes with the entry and settings components in place before the test body
        // runs.
        engine->Tick();
    }
    void TearDown() override {
        GameData::Install(nullptr);
        RuzIRE::ResetRewardedForTests();
        ClearRunRecords();
        // The popup sets this static flag when the reward is taken and it clears once the first
        // coin arrives. A test that ends in between would leave the next test's coin bar frozen.
        TempData::IsPauseUpdateCoinBar = false;
    }
    // The process-wide records the tests read: the cloud-sync requests, the tooltips (whose
    // one-per-second rule would drop a tooltip of the next test, its clock starting at 0 again) and
    // the analytics events sent. Cleared on both ends, so no test sees another's.
    static void ClearRunRecords() {
        CloudSyncService::ClearRequests();
        KitTooltipManager::ResetForTests();
        RuzIRE::ClearSentEvents();
    }

    // Dereferences the installed record, so it may be used only between SetUp and TearDown, which
    // installs null.
    GameData& Data() { return *GameData::Instance(); }
    // Writes straight to the device store that Configs reads. Configs picks up a changed value on
    // its next call, which lets one test store several values in turn and check each.
    void SetRemote(const char* key, int32_t value) { engine->Store()->SetInt(key, value); }
    void SetRemote(const char* key, const std::string& value) { engine->Store()->SetString(key, value); }

    // Opens the popup the way the tests need it: templates first, then the push, then Init with
    // the level mode. The before callback goes to Push and has run by the time Init lays the popup
    // out. It can be called again in one test, and the result can be null, so callers assert it.
    WinPopup* Open(LevelModeType mode = LevelModeType::Normal,
                   std::function<void(WinPopup*)> before = nullptr) {
        WinPopup::RegisterTemplates();
        WinPopup* popup = FrameManager::Instance()->Push<WinPopup>(std::move(before));
        if (popup) popup->Init(mode, 17);
        return popup;
    }
    bool RunUntil(const std::function<bool()>& done, float seconds = 5.f) {
        // Counts 60 frames to a second, so the default 5 s is 300 frames at most. The condition is
        // tested before each frame; one that already holds costs no frame at all.
        for (int i = 0; i < static_cast<int>(seconds * 60.f) && !done(); ++i) engine->Tick();
        // Asked once more after the loop, so a condition met by the very last frame still counts
        // as success and a timeout returns false.
        return done();
    }
    // Reads the object's own active flag, not that of its parents. An object inside a hidden group
    // can therefore still count as shown, and a null reference counts as not shown.
    static bool Shown(const platform::Ref<GameObject>& object) { return object && object->activeSelf(); }
    template <class T>
    static bool Shown(const platform::Ref<T>& component) {
        return component && component->gameObject().activeSelf();
    }
    static float ContainerY(WinPopup* popup) { return popup->btnContainer->anchoredPosition().y; }
    static std::string MultiText(WinPopup* popup) { return popup->txtMultiCoin->text(); }
    int Count(EnumAudio sound) const {
        int n = 0;
        // Adds the comparison result, so each matching sound counts as 1.
        for (EnumAudio played : settings->PlayedSounds()) n += played == sound;
        return n;
    }

    // Declared before the engine and so destroyed after it: the data folder still exists while the
    // engine shuts down.
    test::TempDir dir;
    std::filesystem::path resourceDir;  // empty: the shipped folder
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    test::RecordingEntry* entry = nullptr;
    SettingManager* settings = nullptr;
};

// The win and lose titles are outlined alike, so the two share one runtime copy of the label font
// material carrying the titles' outline; a title whose popup hides lets go of it and gets the label
// material back.
TEST_F(WinPopupTest, TheWinAndLoseTitlesShareOneOutlinedMaterial) {
    auto countOf = [](const platform::Material* material) {
        // Looks the material up by identity rather than by name or key, so two equal copies would
        // not pass for one shared copy. A material that has left the cache counts as 0 users.
        for (const auto& [key, entry] : OutlineModifier::MaterialCache())
            if (entry.Material.Get() == material) return entry.ReferenceCount;
        return 0;
    };
    auto titleOf = [](platform::Component* popup) {
        // The title may sit under the content group or directly under the popup, so both paths are
        // tried and one helper serves both popups.
        platform::Transform* title = popup->transform().Find("Content/Title");
        if (!title) title = popup->transform().Find("Title");
        return title ? title->GetComponent<platform::Text>() : nullptr;
    };
    WinPopup* win = Open();
    ASSERT_NE(win, nullptr);
    LosePopup::RegisterTemplates();
    // The lose popup is pushed while the win popup is still open, because sharing shows only when
    // both titles hold the material at the same time.
    LosePopup* lose = FrameManager::Instance()->Push<LosePopup>();
    ASSERT_NE(lose, nullptr);
    engine->Tick();
    platform::Text* winTitle = titleOf(win);
    platform::Text* loseTitle = titleOf(lose);
    ASSERT_NE(winTitle, nullptr);
    ASSERT_NE(loseTitle, nullptr);

    platform::Material* outlined = winTitle->fontSharedMaterial();
    ASSERT_NE(outlined, nullptr);
    EXPECT_NE(outlined->name().find(OutlineModifier::RuntimeMaterialNameSuffix), std::string::npos);
    // Compares pointers: equal outline values on two separate materials would fail here.
    EXPECT_EQ(loseTitle->fontSharedMaterial(), outlined);
    EXPECT_EQ(countOf(outlined), 2);
    const platform::Color outline = outlined->GetColor("_OutlineColor");
    EXPECT_NEAR(outline.b, OutlineModifier::TitleOutlineColor.b, 1e-6);
    EXPECT_FLOAT_EQ(outlined->GetFloat("_OutlineWidth"), OutlineModifier::TitleOutlineWidth);
    EXPECT_FLOAT_EQ(outlined->GetFloat("_FaceDilate"), OutlineModifier::TitleDilate);
    EXPECT_FLOAT_EQ(outlined->GetFloat("_OutlineSoftness"), 0.f) << "the titles leave the softness alone";

    lose->Hide();
    // Hiding takes time, so the test waits until the object is inactive before looking at what the
    // title uses.
    ASSERT_TRUE(RunUntil([lose] { return !lose->gameObject().activeSelf(); }));
    EXPECT_EQ(loseTitle->fontSharedMaterial(), OutlineModifier::LabelFontMaterial());
    EXPECT_EQ(winTitle->fontSharedMaterial(), outlined);
    // The count falls from 2 to 1 and not to 0, so the win title that is still open keeps its
    // outline.
    EXPECT_EQ(countOf(outlined), 1);
}

TEST_F(WinPopupTest, RemoteValuesFallBackToTheirRules) {
    struct Multipliers {
        std::string text;
        std::vector<float> expected;
    };
    const std::vector<float> standard{2, 3, 5, 3, 2};
    // One bad element rejects the whole list; it is not repaired in place. So [2,3,0,3,2] gives 2,
    // 3, 5, 3, 2, and the same holds for a wrong length, a negative, a quoted number or 1e999,
    // which is too large for a floating-point value. The last row shows that a valid list of five
    // positive numbers is taken as it is.
    const std::vector<Multipliers> lists{
        {"", standard},
        {"not json", standard},
        {"[2,3,5,3]", standard},
        {"[2,3,0,3,2]", standard},
        {"[2,3,-1,3,2]", standard},
        {"[2,\"3\",5,3,2]", standard},
        {"[2,3,1e999,3,2]", standard},
        {"{\"a\":1}", standard},
        {"[1.5,2,4,2,1.5]", {1.5f, 2, 4, 2, 1.5f}},
    };
    for (const auto& c : lists) {
        SetRemote("rw_coin_multiplier", c.text);
        EXPECT_EQ(Configs::RW_COIN_MULTIPLIERS(), c.expected) << c.text;
    }

    // An unknown mode falls to 2, the unlimited one, and not to 0, which would switch the offer
    // off.
    const std::vector<std::pair<int32_t, int32_t>> modes{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}};
    for (const auto& [stored, mode] : modes) {
        SetRemote("coin_mult_rw", stored);
        EXPECT_EQ(Configs::COIN_MULT_RW_MODE(), mode) << stored;
    }
    // An unknown option falls to 0, the slider, which differs from the fallback of the mode above.
    const std::vector<std::pair<int32_t, int32_t>> options{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-2, 0}};
    for (const auto& [stored, option] : options) {
        SetRemote("rw_coin_mult_option", stored);
        EXPECT_EQ(Configs::RW_COIN_MULT_OPTION(), option) << stored;
    }
    // A negative limit becomes 0, so in limited mode no use is left.
    SetRemote("coin_mult_rw_limit", -4);
    EXPECT_EQ(Configs::COIN_MULT_RW_LIMIT(), 0);
    SetRemote("coin_reward_endgame", 0);
    EXPECT_EQ(Configs::COIN_REWARD_ENDGAME(), 20);
    SetRemote("coin_reward_endgame", 35);
    EXPECT_EQ(Configs::COIN_REWARD_ENDGAME(), 35);

    // Limited mode: allowed while today's uses are below the limit.
    SetRemote("coin_mult_rw", 1);
    SetRemote("coin_mult_rw_limit", 3);
    Data().totalCoinMultRwUsed = 2;
    EXPECT_TRUE(Configs::CanUseCoinMultRwToday());
    // The comparison is strict: with a limit of 3, the use made at a count of 2 is the last one
    // allowed.
    Data().totalCoinMultRwUsed = 3;
    EXPECT_FALSE(Configs::CanUseCoinMultRwToday());
    SetRemote("coin_mult_rw", 0);
    EXPECT_FALSE(Configs::CanUseCoinMultRwToday());
    // The count is still 3 of 3 here, so a true result shows that unlimited mode ignores the
    // counter.
    SetRemote("coin_mult_rw", 2);
    EXPECT_TRUE(Configs::CanUseCoinMultRwToday());

    EXPECT_EQ(log->Count(platform::LogType::Warning) + log->Count(platform::LogType::Error), 0)
        << "every key read has a row in the default table";
}

TEST(WinPopupRulesTest, MultiplierTextsHaveAtMostTwoDecimals) {
    // Trailing zeros go only after the decimal point: 1.999 rounds to 2.00 and reads x2, while 10
    // keeps its zero. The float nearest to 2.345 lies slightly above it, hence x2.35.
    const std::vector<std::pair<float, std::string>> cases{
        {2.f, "x2"}, {1.5f, "x1.5"}, {2.345f, "x2.35"}, {0.25f, "x0.25"}, {10.f, "x10"}, {1.999f, "x2"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Configs::FormatMultiplier(value), text) << value;
}

TEST_F(WinPopupTest, InitShowsTheRewardTheSliderLayoutAndGivesTheHeartBack) {
    // Uses a list unlike the default 2, 3, 5, 3, 2, so the labels and amounts below can only come
    // from the remote value.
    SetRemote("rw_coin_multiplier", std::string("[1.5,2,4,2,1.5]"));
    WinPopup* popup = Open(LevelModeType::Hard);
    ASSERT_NE(popup, nullptr);
    auto backgroundAnimation = [popup] {
        // Each step may be absent, namely the graphic, its current track entry or the animation,
        // and the fallback text then makes the comparison fail readably instead of crashing.
        auto* graphic = popup->wpBackground->skeletonGraphic.Get();
        auto entry = graphic ? graphic->animationState()->GetCurrent(0) : nullptr;
        return entry && entry->animation() ? entry->animation()->name() : std::string("<none>");
    };
    EXPECT_EQ(backgroundAnimation(), "Start");

    EXPECT_TRUE(log->Contains("[Win Popup] Init - current level progress = 6"));
    EXPECT_EQ(Count(EnumAudio::win_celebration), 1);
    EXPECT_EQ(popup->WinReward(), 40) << "Hard doubles the base reward";
    EXPECT_EQ(popup->txtCoin->text(), "40");
    // The record starts with 3 hearts in SetUp, and showing the win adds one.
    EXPECT_EQ(Data().Heart(), 4) << "the first tap's heart comes back";
    std::vector<std::string> labels;
    for (auto& label : popup->listTranTxtMultiply) labels.push_back(label->text());
    EXPECT_EQ(labels, (std::vector<std::string>{"x1.5", "x2", "x4", "x2", "x1.5"}));

    // Level 6 is above the default show level 5, unlimited mode, slider option.
    EXPECT_TRUE(Shown(popup->btnAdsContainer));
    EXPECT_TRUE(Shown(popup->btnNextAds));
    EXPECT_FALSE(Shown(popup->btnAdsGray));
    EXPECT_TRUE(Shown(popup->multiBar));
    EXPECT_FLOAT_EQ(ContainerY(popup), popup->posYBtnContainerLow);
    EXPECT_TRUE(Shown(popup->objContentGroup) && Shown(popup->objfConfetti) && Shown(popup->objWinVFX));

    // The arrow's zone picks the multiplier; the text follows with banker's rounding.
    popup->animatorArrow->SetEnabled(false);
    // -300 lies below -230 and so in zone 0, whose multiplier is 1.5; the Hard reward of 40
    // becomes 60. Position 0 is zone 2 with multiplier 4, which gives 160.
    popup->rectArrow->SetLocalPosition({-300, 0, 0});
    engine->Tick();
    EXPECT_FLOAT_EQ(popup->MultiReward(), 1.5f);
    EXPECT_EQ(MultiText(popup), "60");
    popup->rectArrow->SetLocalPosition({0, 0, 0});
    engine->Tick();
    EXPECT_FLOAT_EQ(popup->MultiReward(), 4.f);
    // The grey button's text follows the arrow too, although that button is hidden in this layout.
    EXPECT_EQ(popup->txtMultiCoinGray->text(), "160");
    engine->RunSeconds(0.1);
    EXPECT_GT(popup->listTranTxtMultiply[2]->transform().localScale().x, 1.05f)
        << "the new zone's label bounces";
    engine->RunSeconds(0.5);
    EXPECT_FLOAT_EQ(popup->listTranTxtMultiply[2]->transform().localScale().x, 1.f);

    engine->RunSeconds(0.5);  // past the background's 1 s start animation
    EXPECT_EQ(backgroundAnimation(), "Loop");

    // The swing itself moves the arrow across the zones.
    popup->animatorArrow->SetEnabled(true);
    const float x = popup->rectArrow->localPosition().x;
    engine->RunSeconds(0.3);
    EXPECT_NE(popup->rectArrow->localPosition().x, x);
}

TEST_F(WinPopupTest, ShowingCountsTheWinOfThePlayedLevel) {
    // The test compares with a count taken beforehand, so wins already counted for level 5 do not
    // disturb it.
    const int32_t before = Metricove::Data().GetLevelDataCountResult(5, PlayResult::win);
    // A win after losses starts a new streak: STT changes from 2 to 1 and Amount is 1, not one
    // more than the old length.
    Data().STT = 2;  // a loss streak before
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Metricove::Data().GetLevelDataCountResult(5, PlayResult::win), before + 1)
        << "without a level manager the won level is the one before the advanced level";
    EXPECT_EQ(Data().STT, 1);
    EXPECT_EQ(Data().Amount, 1);
}

TEST_F(WinPopupTest, HeartsComeBackOnlyWithoutUnlimitedHearts) {
    Data()._isInfiHeart = true;
    // The period starts now, so it is still running when the popup opens; an expired one would not
    // test the rule.
    Data()._infiHeartTimeStart = platform::DateTime::Now().ToString("o");
    Data()._infiHeartDuration = 60;
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Data().Heart(), 3) << "unlimited hearts: nothing added";
}

TEST_F(WinPopupTest, NextGrantsThePlainRewardFliesFiveCoinsAndLoadsTheNextLevelInPlace) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The manager holds the level just won, one below the record's 6. Leaving the popup in place
    // should bring it up to 6.
    gm->currentLevel = 5;
    engine->Tick();
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int32_t coins = Data().Coin();
    // Makes the bar show the current balance first, which gives the later check that it holds its
    // count a known starting value.
    popup->coinBar->Refresh();

    popup->btnNext->Press();
    popup->btnNext->Press();  // a second tap is ignored
    // The grant happens inside the press itself, before any frame runs. A second grant would show
    // here as 40 more coins instead of 20.
    EXPECT_EQ(Data().Coin(), coins + 20);
    EXPECT_EQ(popup->GrantedCoins(), 20);
    EXPECT_EQ(Metricove::Data().PlayType, PlayType::win_next);
    EXPECT_FALSE(Shown(popup->objContentGroup));
    // Exactly one request is expected, so the ignored tap must not ask for another save either.
    EXPECT_EQ(CloudSyncService::Requests(), std::vector<SyncReason>{SyncReason::SaveTrigger});
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    engine->Tick();
    EXPECT_EQ(popup->coinBar->DisplayedCoin(), coins) << "the bar holds its count until the coins arrive";

    // The first icon to arrive ends the pause, so the bar may count again while the other icons
    // are still flying.
    ASSERT_TRUE(RunUntil([&] { return popup->coinBar->VfxPlayed() >= 1; }));
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_EQ(Count(EnumAudio::earn_coin), 1);
    ASSERT_TRUE(RunUntil([&] { return !popup->gameObject().activeSelf(); }));
    EXPECT_EQ(popup->coinBar->VfxPlayed(), 10) << "the coin splash always flies ten icons";
    EXPECT_EQ(Count(EnumAudio::earn_coin), 1) << "only the first arrival plays the sound";
    EXPECT_EQ(gm->currentLevel, 6) << "the next level loads in the same scene";
    EXPECT_TRUE(entry->changes.empty());
}

TEST_F(WinPopupTest, LeavingGoesHomeFromLevelTenOrForAPendingForcedPopup) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine->Tick();
    struct Case {
        int32_t level;
        Feature forced;
        bool home;
    };
    // The pairs 9 and 10 fix the level bound. The rows at level 7 would all load in place but for
    // their flag, and DailyReward shows that not every pending feature leads home.
    const std::vector<Case> cases{
        {9, Feature::None, false},        {10, Feature::None, true},
        {7, Feature::SpecialDeal, true},  {7, Feature::FirstNoAdsPrompt, true},
        {7, Feature::Ratings, true},      {7, Feature::NotificationPrompt, true},
        {7, Feature::DailyReward, false},
    };
    for (const auto& c : cases) {
        Data().level = c.level;
        // The cases share one engine and one record, so forced flags and recorded scene changes
        // left by the previous case have to go first.
        Data()._forcedPopupFlags.clear();
        if (c.forced != Feature::None) Data().SetForced(c.forced);
        entry->changes.clear();
        // Set one below the player's level so that the two outcomes differ: loading in place
        // raises it to c.level, while going home leaves it alone.
        gm->currentLevel = c.level - 1;
        WinPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        popup->OnNext();
        ASSERT_TRUE(RunUntil([&] { return !popup->gameObject().activeSelf(); })) << c.level;
        if (c.home) {
            EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"}) << c.level;
            EXPECT_EQ(gm->currentLevel, c.level - 1) << c.level;
        } else {
            EXPECT_TRUE(entry->changes.empty()) << c.level;
            EXPECT_EQ(gm->currentLevel, c.level) << c.level << ": loaded in place";
        }
    }
}

// The shipped resources with the next level's file (Level6) cut short.
class WinPopupBrokenNextLevelTest : public WinPopupTest {
  protected:
    void SetUp() override {
        // Works on a full copy, so the shipped folder is never altered and every other resource
        // still loads normally.
        std::filesystem::copy(TANGLORY_RESOURCE_DIR, resources.path(),
                              std::filesystem::copy_options::recursive);
        // Opening the stream empties the copied file, and the temporary stream closes at the end
        // of this statement. The unclosed braces are therefore on disk before the engine starts.
        std::ofstream(resources.path() / "Levels" / "Level6.json") << R"({"format": 1, "holder": {)";
        // Has to come before the base SetUp, which hands this path to the engine.
        resourceDir = resources.path();
        WinPopupTest::SetUp();
        GameManager::OnLevelLoadFailed.Add(onFailed);
    }
    void TearDown() override {
        // The event is static while the delegate captures this fixture, so it must be taken off
        // before the fixture is destroyed; a later failure would otherwise call into a dead
        // object.
        GameManager::OnLevelLoadFailed.Remove(onFailed);
        GameManager::lastLevelLoadFailure.clear();
        WinPopupTest::TearDown();
    }

    test::TempDir resources;
    std::vector<std::string> failures;
    platform::Delegate<const std::string&> onFailed{[this](const std::string& f) { failures.push_back(f); }};
};

TEST_F(WinPopupBrokenNextLevelTest, NextReportsTheBrokenLevelAndGoesHome) {
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->currentLevel = 5;
    engine->Tick();
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->btnNext->Press();
    // Waits for the scene request and not for the popup to hide, since going home is the way out
    // when the next level cannot be loaded.
    ASSERT_TRUE(RunUntil([&] { return !entry->changes.empty(); })) << "the popup must not stall";
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"});
    ASSERT_EQ(failures.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix and
    // leaves the parser's further details free.
    EXPECT_EQ(failures[0].rfind("Levels/Level6: not JSON", 0), 0u) << failures[0];
    EXPECT_TRUE(log->Contains(platform::LogType::Error, failures[0]));
    // After the failure no level is held and input stays off, so the player cannot act on a level
    // that was not built.
    EXPECT_EQ(gm->CurrentLevelHolder(), nullptr);
    EXPECT_FALSE(gm->CanInteractWithGame());
}

TEST_F(WinPopupTest, DailyLimitUsedUpShowsTheGreyButtonWhoseTooltipExplainsAndNextStillWorks) {
    SetRemote("coin_mult_rw", 1);
    SetRemote("coin_mult_rw_limit", 3);
    // Three uses against a limit of 3 is the smallest count that exhausts the allowance.
    Data().totalCoinMultRwUsed = 3;
    test::MediationRoad road(*engine);
    // Advertisements are up and running, so the empty placement list below is due to the used-up
    // allowance and not to a missing service.
    ASSERT_TRUE(road.Started());
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Shown(popup->btnAdsGray));
    EXPECT_FALSE(Shown(popup->btnNextAds));
    EXPECT_TRUE(Shown(popup->multiBar));
    EXPECT_TRUE(Shown(popup->btnAdsContainer));

    popup->btnAdsGray->Press();
    EXPECT_EQ(KitTooltipManager::CurrentText(), "No more free uses today!");
    // Also gets past the rule of one tooltip per second, so the tooltip asked for next is not
    // dropped and the total reaches 2.
    engine->RunSeconds(3.1);
    EXPECT_FALSE(KitTooltipManager::IsShowing()) << "the tooltip lasts 3 s";

    popup->OnNextAds();  // the advertisement button's handler finds the allowance used up
    EXPECT_TRUE(road.RewardedPlacements().empty());
    EXPECT_FALSE(popup->IsClicked());
    EXPECT_EQ(KitTooltipManager::Shown().size(), 2u);

    const int32_t coins = Data().Coin();
    popup->btnNext->Press();
    EXPECT_EQ(Data().Coin(), coins + 20);
    // Taking the plain reward does not count as a use of the multiplier.
    EXPECT_EQ(Data().TotalCoinMultRwUsed(), 3);
}

TEST_F(WinPopupTest, FixedDoubleKeepsTheArrowStillAndUsesItsOwnPlace) {
    SetRemote("rw_coin_mult_option", 2);
    // The position is changed in the callback, before Init reads it. A value of its own proves
    // that the fixed layout does not borrow the slider layout's place.
    WinPopup* popup = Open(LevelModeType::Normal, [](WinPopup* p) { p->posYBtnContainerFixedX2 = -650.f; });
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->UseFixedMultiplier());
    EXPECT_TRUE(Shown(popup->btnNextAds));
    EXPECT_FALSE(Shown(popup->multiBar));
    EXPECT_FLOAT_EQ(ContainerY(popup), -650.f);
    const float x = popup->rectArrow->localPosition().x;
    engine->RunSeconds(1.0);
    EXPECT_FLOAT_EQ(popup->rectArrow->localPosition().x, x);
    // The multiplier is 2 wherever the arrow stands, so the base 20 gives 40.
    EXPECT_FLOAT_EQ(popup->MultiReward(), 2.f);
    EXPECT_EQ(MultiText(popup), "40");

    // A failed advertisement does not restart the arrow of the fixed layout.
    popup->OnNextAds();
    EXPECT_FALSE(popup->animatorArrow->enabled());
}

TEST_F(WinPopupTest, NoOfferAtOrBelowTheShowLevel) {
    // Equal to the show level is not enough: the offer needs a level strictly above it.
    Data().level = 5;  // not above "level_show_reward_endgame" 5
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(Shown(popup->btnAdsContainer));
    EXPECT_FALSE(Shown(popup->multiBar));
    EXPECT_FLOAT_EQ(ContainerY(popup), popup->posYBtnContainerHigh);
    EXPECT_TRUE(Shown(popup->btnNext));

    popup->OnNextAds();  // nothing to offer: the tap guard clears at once
    EXPECT_FALSE(popup->IsClicked());
}

TEST_F(WinPopupTest, AnAdvertisementNotCompletedLeavesThePopupOpenWithTheArrowMoving) {
    // The network starts normally but fails to display the advertisement, so the request is made
    // and then answered without a reward.
    test::MediationRoad road(*engine, test::MediationRoad::Outcome::DisplayFails);
    ASSERT_TRUE(road.Started());
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int32_t coins = Data().Coin();
    popup->btnNextAds->Press();
    // The placement is recorded even though the display fails, which shows that the press did
    // reach the advertisement request.
    EXPECT_EQ(road.RewardedPlacements(), std::vector<std::string>{"level_win_multi_coin"});
    // The ad could not be shown: answered within a frame or two, long before the tap guard ends.
    ASSERT_TRUE(road.FinishAd());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->animatorArrow->enabled());
    EXPECT_TRUE(popup->IsClicked()) << "the guard clears 1 s later";
    const float x = popup->rectArrow->localPosition().x;
    // Slightly more than the guard's 1 s, so the check does not hang on the exact frame in which
    // it clears.
    engine->RunSeconds(1.05);
    EXPECT_FALSE(popup->IsClicked());
    EXPECT_NE(popup->rectArrow->localPosition().x, x);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_TRUE(Shown(popup->objContentGroup));
}

TEST_F(WinPopupTest, ACompletedAdvertisementGrantsTheMultipliedRewardOnce) {
    SetRemote("coin_mult_rw", 1);
    SetRemote("coin_mult_rw_limit", 3);
    Data().totalCoinMultRwUsed = 1;
    test::MediationRoad road(*engine);
    ASSERT_TRUE(road.Started());
    // Cleared after the mediation has started, so the event list checked at the end holds only
    // what follows from here.
    RuzIRE::ClearSentEvents();
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->animatorArrow->SetEnabled(false);
    // Uses the default list 2, 3, 5, 3, 2, so the reward is 5 x 20 = 100. Without a fixed arrow
    // the amount would depend on the moment of the press.
    popup->rectArrow->SetLocalPosition({0, 0, 0});  // the middle zone: x5
    engine->Tick();
    const int32_t coins = Data().Coin();

    popup->btnNextAds->Press();
    ASSERT_EQ(road.RewardedPlacements().size(), 1u);
    EXPECT_FALSE(popup->animatorArrow->enabled()) << "the arrow stops while the advertisement plays";
    engine->RunSeconds(1.05);  // the guard clears while the advertisement is still open
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(Data().Coin(), coins + 100);
    EXPECT_EQ(popup->GrantedCoins(), 100);
    // One use is booked for the completed advertisement, taking the count from 1 to 2.
    EXPECT_EQ(Data().TotalCoinMultRwUsed(), 2);
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), std::vector<std::string>{"ads_mult_coin"});
    EXPECT_FALSE(Shown(popup->objContentGroup));

    // Late taps during the flight grant nothing more.
    popup->OnNext();
    popup->OnNextAds();
    EXPECT_EQ(Data().Coin(), coins + 100);
    EXPECT_EQ(road.RewardedPlacements().size(), 1u);

    ASSERT_TRUE(RunUntil([&] { return !popup->gameObject().activeSelf(); }));
    EXPECT_EQ(popup->coinBar->VfxPlayed(), 10);
    EXPECT_EQ(entry->changes, std::vector<std::string>{"Home (transition)"})
        << "without a level manager the popup goes home";
}

TEST_F(WinPopupTest, ARewardedTicketCompletesAtOnceWithoutAnAdvertisement) {
    Data().rvTicket = 1;
    test::MediationRoad road(*engine);
    ASSERT_TRUE(road.Started());
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    const int32_t coins = Data().Coin();
    popup->OnNextAds();
    EXPECT_TRUE(road.RewardedPlacements().empty());
    EXPECT_EQ(Data().RvTicket(), 0);
    // Checked right after the call with no frame in between: the ticket is spent and the coins are
    // granted at once.
    EXPECT_EQ(Data().Coin(), coins + popup->GrantedCoins());
    // The arrow is left wherever the swing put it, so only a lower bound is known: the smallest
    // default multiplier 2 times the base 20.
    EXPECT_GE(popup->GrantedCoins(), 40);

    // The advertisement's 1 s tap guard runs out while the coins still fly: Next grants nothing
    // (its button is hidden with the content; the handler refuses too).
    const int32_t granted = Data().Coin();
    engine->RunSeconds(1.05);
    // The popup must still be open, otherwise the refusal below would say nothing about taps
    // during the flight.
    ASSERT_TRUE(popup->gameObject().activeSelf());
    popup->OnNext();
    EXPECT_EQ(Data().Coin(), granted);
}

// The decorations of a showing: the rays behind the coins turn and breathe while the content shows
// and stop with it; the celebration burst plays its animation once from the start at every win,
// beside the background's own start-then-loop.
TEST_F(WinPopupTest, TheRaysTurnAndBreatheAndTheBurstReplaysAtEveryWin) {
    WinPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->shine);
    platform::Transform& rays = popup->shine->transform();
    ASSERT_TRUE(rays.gameObject().activeInHierarchy());
    // Being a child of the content group is what hides the rays along with it; the later check
    // therefore looks at activity in the hierarchy and not at the object's own flag.
    EXPECT_EQ(rays.parent(), &popup->objContentGroup->transform());
    EXPECT_LT(rays.GetSiblingIndex(), popup->txtCoin->transform().GetSiblingIndex()) << "drawn behind the coins";
    auto turned = [&] {
        const float z = rays.localEulerAngles().z;
        // Maps angles above 180 to negative ones, so 350 becomes -10. A turn that crosses zero in
        // either direction then still gives a small difference.
        return z > 180.f ? z - 360.f : z;
    };
    auto burst = [popup] {
        auto* graphic = popup->objWinVFX->GetComponent<platform::SkeletonGraphic>();
        return graphic && graphic->animationState() ? graphic->animationState()->GetCurrent(0) : nullptr;
    };
    auto background = [popup] {
        auto entry = popup->wpBackground->skeletonGraphic->animationState()->GetCurrent(0);
        return entry && entry->animation() ? entry->animation()->name() : std::string("<none>");
    };

    platform::TrackEntryPtr first = burst();
    ASSERT_TRUE(first && first->animation());
    EXPECT_EQ(first->animation()->name(), "animation");
    EXPECT_FALSE(first->loop());
    EXPECT_EQ(background(), "Start") << "the burst leaves the background's animation alone";

    // Half a second: 22.5 degrees and a breath up from 1; then over its top at 1.15 and back down.
    const float z0 = turned();
    engine->RunSeconds(0.25);
    EXPECT_NEAR(turned() - z0, WinPopup::ShineDegreesPerSecond * 0.25f, 2.f);
    float top = 0.f;
    // Samples every frame for 90 frames, about 1.5 s, because the peak falls between any two fixed
    // times. Together with the quarter second before, this also passes the background's 1 s start
    // animation.
    for (int i = 0; i < 90; ++i) {
        engine->Tick();
        top = std::max(top, rays.localScale().x);
    }
    EXPECT_NEAR(top, WinPopup::ShineMaxScale, 1e-3);
    EXPECT_LT(rays.localScale().x, top) << "past the top it shrinks again";
    EXPECT_GE(rays.localScale().x, WinPopup::ShineMinScale);
    EXPECT_EQ(background(), "Loop");

    // The reward taken: the rays go with the content and stand still; the burst hides.
    popup->OnNext();
    // The rays' activity is read right after the handler, with no frame in between, so hiding the
    // content takes effect at once.
    EXPECT_FALSE(rays.gameObject().activeInHierarchy());
    EXPECT_FALSE(Shown(popup->objWinVFX));
    const float still = turned();
    ASSERT_TRUE(RunUntil([&] { return !popup->gameObject().activeSelf(); }));
    EXPECT_FLOAT_EQ(turned(), still);

    // The next win shows the same popup again: the burst starts over.
    WinPopup* again = Open();
    // The popup object is reused and not built anew, so whatever a showing changes has to be set
    // back when it opens again.
    ASSERT_EQ(again, popup);
    platform::TrackEntryPtr second = burst();
    ASSERT_TRUE(second && second->animation());
    EXPECT_NE(second, first) << "a new pass of the burst";
    EXPECT_EQ(second->animation()->name(), "animation");
    // A track time near zero shows that the burst was restarted and did not carry on from the
    // previous win.
    EXPECT_LT(second->trackTime(), 0.05f);
    engine->RunSeconds(0.3);
    EXPECT_NE(turned(), still) << "the rays turn again";
}

}  // namespace
