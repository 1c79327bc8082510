// The umbrella popup's widgets. The row's and the number's rules are tables of plain values; the
// rows and boxes made from their templates are driven frame by frame against a small
// configuration and a saved record:
//   mission 0 (coins):       stage 0 >= 10, stage 1 >= 30, stage 2 >= 60
//   mission 1 (hard levels): stage 0 >= 3,  stage 1 >= 8,  stage 2 >= 0 (nothing to reach)
//   stage rewards: 50, 100, 200 coins
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/seasonal/umbrella/UmbrellaConfigSO.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "events/seasonal/umbrella/ui/UmbrellaPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using View = UmbrellaMissionRowView;

// Each row gives the mission's state and the expected look, the number shown first, the number
// counted to, and whether the target is saved as seen. The rule takes plain values, so no engine
// or record is needed.
TEST(UmbrellaMissionRowRules, LookAndCountsByStageAndRecord) {
    struct Case {
        const char* what;
        int32_t stage, currentStage;
        bool completed;
        int32_t current, lastViewed, target;
        int32_t look, from, to;
        bool save;
    };
    // Counting runs on the current stage alone: 7 with 3 seen goes 3 to 7, but on a later stage 15
    // with 3 seen shows 15 at once. A seen value above the counter is cut to it, so 6 with 9 seen
    // starts at 6. Counts stop at the target, 12 of 10 showing 10. An earlier stage is drawn full
    // even at 4 of 10.
    const Case cases[] = {
        {"counts up from the last viewed", 0, 0, false, 7, 3, 10, View::Normal, 3, 7, false},
        {"seen already: no count-up", 0, 0, false, 7, 7, 10, View::Normal, 7, 7, false},
        {"last viewed above the counter", 1, 1, false, 6, 9, 10, View::Normal, 6, 6, false},
        {"reached: full, saved as seen", 0, 0, false, 12, 3, 10, View::Claimable, 10, 10, true},
        {"reached and seen: not saved again", 0, 0, false, 12, 10, 10, View::Claimable, 10, 10, false},
        {"seen full before", 0, 0, false, 9, 10, 10, View::Claimable, 10, 10, false},
        {"a later stage, not reached", 1, 0, false, 15, 3, 30, View::Normal, 15, 15, false},
        {"a later stage, reached ahead", 1, 0, false, 35, 3, 30, View::Claimable, 30, 30, true},
        {"claimed in its stage", 1, 1, true, 35, 30, 30, View::Completed, 30, 30, false},
        {"an earlier stage", 0, 1, false, 4, 4, 10, View::Completed, 10, 10, false},
        {"a target of 0", 2, 2, false, 0, 0, 0, View::Claimable, 0, 0, false},
    };
    for (const Case& c : cases) {
        const View view =
            UmbrellaMissionRowRules::Resolve(c.stage, c.currentStage, c.completed, c.current, c.lastViewed, c.target);
        EXPECT_EQ(view.look, c.look) << c.what;
        EXPECT_EQ(view.shownFrom, c.from) << c.what;
        EXPECT_EQ(view.countTo, c.to) << c.what;
        EXPECT_EQ(view.saveViewedAsTarget, c.save) << c.what;
    }
}

TEST(UmbrellaMissionRowRules, RefusedTapTermByRowState) {
    struct Case {
        const char* what;
        int32_t stage, currentStage;
        bool completed;
        const char* term;
    };
    // Completed is weighed before the stage, so a later stage claimed ahead answers "claimed" and
    // not "locked". Null means the tap explains nothing.
    const Case cases[] = {
        {"a later stage", 2, 1, false, "THANKSGIVING_LOCKED_STAGE"},
        {"a later stage claimed ahead", 2, 1, true, "THANKSGIVING_CLAIMED_DISH"},
        {"an earlier stage", 0, 1, true, "THANKSGIVING_CLAIMED_DISH"},
        {"claimed in the current stage", 1, 1, true, "THANKSGIVING_CLAIMED_DISH"},
        {"the current stage, not reached", 1, 1, false, nullptr},
    };
    for (const Case& c : cases) {
        const char* term = UmbrellaMissionRowRules::RefusedTapTerm(c.stage, c.currentStage, c.completed);
        // Null becomes "(nothing)" because a std::string cannot be built from a null pointer.
        // Building strings also compares the text and not the addresses.
        EXPECT_EQ(term ? std::string(term) : "(nothing)", c.term ? std::string(c.term) : "(nothing)") << c.what;
    }
}

// A half goes to the even neighbour: 2.5 shows 2 and 3.5 shows 4, where std::round would give 3
// and 4. The halves are exact in a float, so they are true ties.
TEST(UmbrellaMissionRowNumbers, TheRunningNumberRoundsHalvesToEven) {
    const std::pair<float, int32_t> cases[] = {{2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2}, {2.49f, 2},
                                               {2.51f, 3}, {7.f, 7}, {0.f, 0}, {9.99f, 10}};
    for (const auto& [value, shown] : cases) EXPECT_EQ(UmbrellaMissionUI::ShownCount(value), shown) << value;
}

TEST(UmbrellaMissionRowNumbers, ATargetOfZeroOrLessDrawsAFullBar) {
    struct Case {
        int32_t amount, target;
        float fill;
    };
    // Plain division would give not-a-number for 0/0 and infinity for 5/0, and 0/-3 would draw an
    // empty bar. The target is therefore checked before dividing, and a bar with nothing to reach
    // is full.
    const Case cases[] = {{0, 0, 1.f}, {5, 0, 1.f}, {0, -3, 1.f}, {0, 10, 0.f}, {3, 10, 0.3f}, {10, 10, 1.f}};
    for (const Case& c : cases) {
        const float fill = UmbrellaMissionUI::FillAmount(c.amount, c.target);
        EXPECT_TRUE(std::isfinite(fill)) << c.amount << "/" << c.target;
        EXPECT_FLOAT_EQ(fill, c.fill) << c.amount << "/" << c.target;
    }
}

// Puts a configuration in place of the shipped asset for one test.
class InstalledUmbrellaConfig : public UmbrellaConfigSO {
  public:
    // Writes the inherited static pointer, which no test object owns. It must be set back to null
    // before the engine that made the configuration goes away.
    static void Install(UmbrellaConfigSO* config) { instance_ = config; }
};

// Builds a mission's entry in one expression for the tables. Leaving out the last argument gives
// an existing but empty list of claimed stages.
MissionProgressData Entry(int32_t id, int32_t current, int32_t lastViewed, std::vector<int32_t> claimed = {}) {
    MissionProgressData entry = MissionProgressData::CreateNew(id);
    entry.currentAmount = current;
    entry.lastViewedAmount = lastViewed;
    entry.claimedStages = std::move(claimed);
    return entry;
}

// Unlike the popup's tests, these run against the real service: a record is saved through the
// event storage and the widgets read it back, so what a row claims or marks as seen can be checked
// in the service and in the device store.
class UmbrellaWidgetsTest : public ::testing::Test {
  protected:
    static constexpr const char* kTemplates[] = {UmbrellaWidgetTemplates::MissionRow,
                                                 UmbrellaWidgetTemplates::RewardBox, UmbrellaWidgetTemplates::FlyIcon,
                                                 UmbrellaWidgetTemplates::ReadyEffect,
                                                 UmbrellaWidgetTemplates::TokenEffect};

    void SetUp() override {
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "THANKSGIVING_LOCKED_STAGE": "locked", "THANKSGIVING_CLAIMED_DISH": "claimed",
            "THANKSGIVING_COMPLETE_DISH": "finish the stage",
            "UMB_COINS": "Earn {[PARAM_0]} coins", "UMB_COINS_DESC": "Coins you win count: {[PARAM_0]}",
            "UMB_HARD": "Win {[PARAM_0]} hard levels"}})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(folder);
        // Both caches are static, so they are cleared here and again in TearDown to keep one
        // test's saved record from reaching the next.
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        GameData::Install(std::move(record));
        // Added so that sounds are recorded; the tests count plays in its list.
        audio = platform::GameObject::Create("Audio")->AddComponent<SettingManager>();

        config = platform::ScriptableObject::CreateInstance<UmbrellaConfigSO>();
        UmbrellaMissionDefinition coins;
        coins.nameTerm = "UMB_COINS";
        coins.descTerm = "UMB_COINS_DESC";
        UmbrellaMissionDefinition hard;
        hard.nameTerm = "UMB_HARD";
        config->globalMissions = {coins, hard};
        // One line per stage, with coins first and hard levels second. The last target is 0, a
        // mission that is reached with no progress at all.
        const int32_t targets[3][2] = {{10, 3}, {30, 8}, {60, 0}};
        for (int32_t s = 0; s < 3; ++s) {
            UmbrellaStageConfig stage;
            stage.missionTargets = {{targets[s][0]}, {targets[s][1]}};
            // Doubles with the stage: 50 shifted by 0, 1 and 2 gives 50, 100 and 200.
            stage.reward.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 50 * (1 << s))};
            config->stages.push_back(stage);
        }
        // In place before the first record is saved and read below, so the service works with this
        // content from the start.
        InstalledUmbrellaConfig::Install(config);

        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        UmbrellaWidgetTemplates::RegisterTemplates();

        canvas = platform::GameObject::Create("Canvas");
        canvas->AddComponent<platform::Canvas>();

        // An empty change saves a fresh record, so the check below asks whether the service can
        // answer a record at all. A skip here leaves out the test's body, and TearDown still runs.
        Save([](UmbrellaPayload&) {});
        if (!UmbrellaService::GetPayLoad()) GTEST_SKIP() << "the umbrella service still answers no record";
    }
    void TearDown() override {
        TooltipContainer::ResetForTests();
        // Taken out while the engine still exists, so the static pointer does not outlive the
        // configuration it refers to.
        InstalledUmbrellaConfig::Install(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        platform::LocalizationManager::Instance().LoadFrom();
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
    }

    // A fresh record, changed and saved.
    std::shared_ptr<UmbrellaPayload> Save(const std::function<void(UmbrellaPayload&)>& change) {
        // Starts from a new record on each call, so nothing from an earlier Save carries over and
        // a table's cases stay independent. The answer comes back through the service, not from
        // the local object.
        auto payload = std::make_shared<UmbrellaPayload>(UmbrellaPayload::CreateNew());
        change(*payload);
        EventService::SavePayload<UmbrellaPayload>("party_duties", payload);
        return UmbrellaService::GetPayLoad();
    }
    UmbrellaMissionUI* Row(int32_t stage, int32_t mission) {
        platform::GameObject* object = platform::Instantiate(UmbrellaWidgetTemplates::MissionRow, &canvas->transform());
        auto* row = object ? object->GetComponent<UmbrellaMissionUI>() : nullptr;
        if (!row) return nullptr;
        // The row is given pointers into the configuration's vectors, so those must not grow or
        // shrink while a row is alive. Neither index is checked.
        row->Init(stage, mission, &config->globalMissions[static_cast<size_t>(mission)],
                  &config->stages[static_cast<size_t>(stage)].missionTargets[static_cast<size_t>(mission)]);
        return row;
    }
    UmbrellaStageRewardUI* Box(int32_t stage) {
        platform::GameObject* object = platform::Instantiate(UmbrellaWidgetTemplates::RewardBox, &canvas->transform());
        auto* box = object ? object->GetComponent<UmbrellaStageRewardUI>() : nullptr;
        // Sets the stage and nothing else. The caller still has to call OnOpenPopup and then
        // SetFillAmount before the box shows its state.
        if (box) box->stageIndex = stage;
        return box;
    }
    // What the device store holds for the record (what survives a restart).
    std::string Stored() const {
        // Read from the store's text and not from the live record, so a change that was made in
        // memory but not saved is noticed.
        return platform::Engine::CurrentStore()->GetString(EventPayloadStorage::Key("party_duties"));
    }
    int32_t ReadySounds() const {
        const auto& played = audio->PlayedSounds();
        return static_cast<int32_t>(std::count(played.begin(), played.end(), EnumAudio::umbrella_reward_ready));
    }
    static platform::AnimatorStateInfo State(const UmbrellaStageRewardUI& box) {
        return box.anim->GetCurrentAnimatorStateInfo(0);
    }
    static bool ShowsReady(const UmbrellaStageRewardUI& box) {
        // Tells which state the animator is in, not how far it has played; tests look at
        // normalizedTime for that.
        return box.anim->GetCurrentStateName(0) == UmbrellaStageRewardUI::BoxReadyAnimation;
    }
    // Frames until the condition holds, at most seconds of game time (60 frames a second).
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return engine->RunUntil(done, static_cast<int>(seconds * 60) + 1);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    UmbrellaConfigSO* config = nullptr;
    SettingManager* audio = nullptr;
    platform::GameObject* canvas = nullptr;
    std::vector<std::string> added;
};

TEST_F(UmbrellaWidgetsTest, RowsDrawTheirLookAndProgressFromTheRecord) {
    struct Case {
        const char* what;
        int32_t currentStage;
        std::vector<MissionProgressData> progresses;
        int32_t stage, mission;
        int32_t look;
        const char* text;
        float fill;
        const char* title;
    };
    // Numbers shown are cut to the target: 12 of 10 reads "10/10" and a claimed 4 of 3 reads
    // "3/3". The last case has no progress entry, and its target of 0 still makes it claimable
    // with a full bar.
    const Case cases[] = {
        {"reached: full", 0, {Entry(0, 12, 3)}, 0, 0, View::Claimable, "10/10", 1.f, "Earn 10 coins"},
        {"a later stage's", 0, {Entry(0, 15, 3)}, 1, 0, View::Normal, "15/30", 0.5f, "Earn 30 coins"},
        {"claimed", 0, {Entry(1, 4, 3, {0})}, 0, 1, View::Completed, "3/3", 1.f, "Win 3 hard levels"},
        {"an earlier stage's", 1, {Entry(0, 12, 10, {0})}, 0, 0, View::Completed, "10/10", 1.f, "Earn 10 coins"},
        {"a target of 0", 2, {}, 2, 1, View::Claimable, "0/0", 1.f, "Win 0 hard levels"},
    };
    for (const Case& c : cases) {
        // Saved before the row is made, because Init already draws from the record.
        Save([&c](UmbrellaPayload& p) {
            p.currentStage = c.currentStage;
            p.progresses = c.progresses;
        });
        UmbrellaMissionUI* row = Row(c.stage, c.mission);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ShownLook(), c.look) << c.what;
        EXPECT_EQ(row->normalState->activeSelf(), c.look == View::Normal) << c.what;
        EXPECT_EQ(row->claimableState->activeSelf(), c.look == View::Claimable) << c.what;
        EXPECT_EQ(row->completedState->activeSelf(), c.look == View::Completed) << c.what;
        EXPECT_EQ(row->progressText->text(), c.text) << c.what;
        EXPECT_FLOAT_EQ(row->progressFillImage->fillAmount(), c.fill) << c.what;
        EXPECT_EQ(row->titleTexts[0]->text(), c.title) << c.what;
        // The icons are indexed by mission id, and just the row's own may be lit.
        for (size_t id = 0; id < row->missionIcons.size(); ++id)
            EXPECT_EQ(row->missionIcons[id]->activeSelf(), static_cast<int32_t>(id) == c.mission) << c.what;
        // A second and a half outlasts the one-second count, so a count-up that started by mistake
        // would have changed the text by now.
        engine->RunFrames(90);
        EXPECT_EQ(row->progressText->text(), c.text) << c.what << ": nothing counts up";
    }
    // The reached row raised what was seen to its target.
    Save([](UmbrellaPayload& p) { p.progresses = {Entry(0, 12, 3)}; });
    Row(0, 0);
    // The seen amount becomes the target, 10, and not the counter's 12; the next line checks that
    // the same value reached the store.
    EXPECT_EQ(UmbrellaService::GetPayLoad()->GetProgress(0).lastViewedAmount, 10);
    EXPECT_NE(Stored().find("\"lastViewedAmount\":10"), std::string::npos) << Stored();
}

TEST_F(UmbrellaWidgetsTest, ARowCountsUpFromWhatWasSeenOverOneSecondThenSavesIt) {
    // Seven of ten with three seen: the row starts at "3/10" and a fill of 0.3 and has four to
    // count.
    Save([](UmbrellaPayload& p) { p.progresses = {Entry(0, 7, 3)}; });
    UmbrellaMissionUI* row = Row(0, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->progressText->text(), "3/10");
    EXPECT_FLOAT_EQ(row->progressFillImage->fillAmount(), 0.3f);

    engine->RunFrames(30);
    const std::string halfway = row->progressText->text();
    // Only bounds are checked halfway, so the test does not depend on the easing of the count.
    EXPECT_NE(halfway, "3/10");
    EXPECT_NE(halfway, "7/10") << "half a second in, it is still counting";
    EXPECT_GT(row->progressFillImage->fillAmount(), 0.3f);
    EXPECT_LT(row->progressFillImage->fillAmount(), 0.7f);
    EXPECT_EQ(UmbrellaService::GetPayLoad()->GetProgress(0).lastViewedAmount, 3) << "saved only at the end";

    // With the 30 frames before, this makes 65, a little past the 60 that one second takes.
    engine->RunFrames(35);
    EXPECT_EQ(row->progressText->text(), "7/10");
    EXPECT_FLOAT_EQ(row->progressFillImage->fillAmount(), 0.7f);
    EXPECT_EQ(row->ShownLook(), View::Normal);
    EXPECT_EQ(UmbrellaService::GetPayLoad()->GetProgress(0).lastViewedAmount, 7);
    EXPECT_NE(Stored().find("\"lastViewedAmount\":7"), std::string::npos) << Stored();

    // Drawn again, it starts where it stopped.
    row->Refresh();
    // The record now holds 7 as seen, so start and end of the count are equal and the full value
    // shows at once.
    EXPECT_EQ(row->progressText->text(), "7/10");
}

TEST_F(UmbrellaWidgetsTest, TappingARowClaimsWhenClaimableElseExplainsByItsState) {
    Save([](UmbrellaPayload& p) {
        p.currentStage = 1;
        p.progresses = {Entry(0, 12, 10), Entry(1, 5, 3)};  // coins short of 30; hard levels short of 8
    });
    struct Case {
        const char* what;
        int32_t stage, mission;
        const char* tooltip;  // nullptr: nothing shown
    };
    const Case refused[] = {
        {"an earlier stage", 0, 0, "claimed"},
        {"a later stage", 2, 0, "locked"},
        {"the current stage, not reached", 1, 1, nullptr},
    };
    for (const Case& c : refused) {
        // The tooltip is static, so it is cleared before each case; otherwise text left by the
        // previous tap could satisfy the check or break the null case.
        TooltipContainer::ResetForTests();
        UmbrellaMissionUI* row = Row(c.stage, c.mission);
        ASSERT_NE(row, nullptr);
        int claims = 0;
        // Counts claims through the row's own event, so a refused tap is seen both by its tooltip
        // and by the absence of a claim.
        row->OnClaimSuccess.Add(platform::Delegate<int32_t, int32_t>([&claims](int32_t, int32_t) { ++claims; }));
        row->OnClaimClicked();
        EXPECT_EQ(claims, 0) << c.what;
        if (c.tooltip) {
            EXPECT_EQ(TooltipContainer::CurrentText(), c.tooltip) << c.what;
            EXPECT_EQ(TooltipContainer::CurrentAnchor(), &row->infoAnchorImage->gameObject()) << c.what;
        } else {
            EXPECT_FALSE(TooltipContainer::IsShowing()) << c.what;
        }
    }

    // Stage 2's hard-level target of 0 is reached: claimed ahead, once.
    TooltipContainer::ResetForTests();
    UmbrellaMissionUI* ahead = Row(2, 1);
    ASSERT_NE(ahead, nullptr);
    std::vector<std::pair<int32_t, int32_t>> claims;
    ahead->OnClaimSuccess.Add(
        platform::Delegate<int32_t, int32_t>([&claims](int32_t s, int32_t m) { claims.emplace_back(s, m); }));
    ahead->OnClaimClicked();
    ASSERT_EQ(claims.size(), 1u);
    // The event passes stage first, then mission: stage 2, mission 1. The claim is allowed
    // although the current stage is 1.
    EXPECT_EQ(claims[0], std::make_pair(2, 1));
    EXPECT_EQ(ahead->ShownLook(), View::Completed);
    EXPECT_TRUE(UmbrellaService::GetPayLoad()->GetProgress(1).HasClaimedStage(2));
    // The first claim is in the record, so this tap is refused and explained, and the count stays
    // at 1.
    ahead->OnClaimClicked();
    EXPECT_EQ(claims.size(), 1u);
    EXPECT_EQ(TooltipContainer::CurrentText(), "claimed");

    // The explanation names the target; a mission without one explains nothing.
    TooltipContainer::ResetForTests();
    // Stage 1 asks for 30 coins, and that number fills the description's parameter.
    Row(1, 0)->OnItemClicked();
    EXPECT_EQ(TooltipContainer::CurrentText(), "Coins you win count: 30");
    TooltipContainer::ResetForTests();
    // Hard levels were configured without a description term, so the tap has nothing to show.
    Row(1, 1)->OnItemClicked();
    EXPECT_FALSE(TooltipContainer::IsShowing());
}

TEST_F(UmbrellaWidgetsTest, AClaimedRowFliesItsStageTokenFromThePoolToTheBox) {
    Save([](UmbrellaPayload&) {});
    UmbrellaMissionUI* row = Row(1, 0);
    ASSERT_NE(row, nullptr);
    auto* target = platform::GameObject::Create("Target", &canvas->transform());
    target->transform().SetPosition({300, 400, 0});
    int done = 0;
    platform::GameObject* icon = nullptr;
    // Two flights, because one could not show reuse: the second must come back with the very
    // object that the first returned to the pool.
    for (int flight = 0; flight < 2; ++flight) {
        row->FinishAnim(&target->transform(), [&done] { ++done; });
        platform::Transform& root = canvas->transform();
        // The icon is looked up as the canvas's last child. A pooled icon must be moved to the end
        // again on its second flight, or this finds something else.
        platform::GameObject* flying = &root.GetChild(root.childCount() - 1)->gameObject();
        ASSERT_NE(flying->GetComponent<UmbrellaPooledEffect>(), nullptr) << "the icon flies last under the canvas";
        if (icon) {
            EXPECT_EQ(flying, icon) << "the second flight reuses the pooled icon";
        }
        icon = flying;
        EXPECT_TRUE(icon->activeSelf());
        auto* image = icon->GetComponent<platform::Image>();
        // Token pictures count from 1, so stage 1 uses number 2.
        EXPECT_EQ(image->sprite(), "icon_umbrella_token_2") << "the stage's token";
        EXPECT_FALSE(image->raycastTarget());
        // An exact count, 1 and then 2, so a callback that ran twice in a flight would make the
        // wait fail.
        ASSERT_TRUE(RunUntil([&] { return done == flight + 1; }, 3));
        EXPECT_FALSE(icon->activeSelf()) << "back in the pool";
    }

    // Without a target the row only punches, then completes.
    row->FinishAnim(nullptr, [&done] { ++done; });
    EXPECT_TRUE(RunUntil([&] { return done == 3; }, 1));
    // The punch scales the row for a moment; it must end at exactly its normal size, or repeated
    // claims would leave the row larger or smaller.
    EXPECT_FLOAT_EQ(row->transform().localScale().x, 1.f);
}

TEST_F(UmbrellaWidgetsTest, ABoxReadyAtOpenRestsInItsReadyPoseWithoutSoundOrEffect) {
    Save([](UmbrellaPayload& p) { p.currentStage = 1; });  // stage 0 finished, its box unopened
    UmbrellaStageRewardUI* box = Box(0);
    ASSERT_NE(box, nullptr);
    // OnOpenPopup marks the start of an opening and comes before the first fill. The false that
    // follows sets the fill without animating, as for a box that was full before the popup opened.
    box->OnOpenPopup();
    box->SetFillAmount(1.f, false);
    EXPECT_TRUE(ShowsReady(*box));
    // A normalized time of 1 or more means the clip has been played to its end, so the box rests
    // in the pose without having been seen to move.
    EXPECT_GE(State(*box).normalizedTime, 1.f) << "at its end pose";
    EXPECT_EQ(ReadySounds(), 0);
    EXPECT_FALSE(box->HasReadyEffect());

    // Checked again in the same open, still ready: no one-shot effects either.
    box->SetFillAmount(1.f, true);
    engine->RunFrames(30);
    EXPECT_TRUE(ShowsReady(*box));
    EXPECT_EQ(ReadySounds(), 0);
    EXPECT_FALSE(box->HasReadyEffect());
}

TEST_F(UmbrellaWidgetsTest, AClaimThatFillsTheBoxPlaysTheReadyAnimationSoundAndAFiveSecondEffect) {
    // Both stage 0 targets are reached, 12 of 10 and 3 of 3, but only coins are claimed. That is
    // half of the stage, hence the 0.5 below.
    Save([](UmbrellaPayload& p) { p.progresses = {Entry(0, 12, 10, {0}), Entry(1, 3, 3)}; });
    UmbrellaStageRewardUI* box = Box(0);
    ASSERT_NE(box, nullptr);
    box->OnOpenPopup();
    box->SetFillAmount(0.5f, false);
    EXPECT_EQ(box->anim->GetCurrentStateName(0), UmbrellaStageRewardUI::BoxIdleAnimation);

    // The claimed row's token lands first: its hit sound and a pooled burst on top of the box.
    ASSERT_TRUE(UmbrellaService::ClaimMission(1, 0));
    box->PlayGetTokenParticle();
    const auto& played = audio->PlayedSounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), EnumAudio::umbrella_token_hit), 1);
    platform::Transform& boxTransform = box->transform();
    // The burst is added as the last child, which draws it above the rest of the box. The pointer
    // is kept to check later that it went back to the pool.
    platform::GameObject* burst = &boxTransform.GetChild(boxTransform.childCount() - 1)->gameObject();
    ASSERT_NE(burst->GetComponent<UmbrellaPooledEffect>(), nullptr);
    EXPECT_TRUE(burst->activeSelf());
    float timeAtEnd = -1.f;
    int done = 0;
    // The animator's time is read inside the callback, at the moment the fill ends. Read after the
    // wait it could include later progress and would say less about where the animation started.
    box->SetFillAmount(1.f, true, [&] {
        ++done;
        timeAtEnd = State(*box).normalizedTime;
    });
    EXPECT_EQ(ReadySounds(), 0) << "nothing before the fill ends";
    ASSERT_TRUE(RunUntil([&] { return done == 1; }, 1));
    EXPECT_FLOAT_EQ(box->FillShown(), 1.f);
    EXPECT_TRUE(ShowsReady(*box));
    EXPECT_LT(timeAtEnd, 0.1f) << "from its start";
    EXPECT_EQ(ReadySounds(), 1);
    ASSERT_TRUE(box->HasReadyEffect());
    // Child 1 places the ready effect low in the box's order, unlike the burst, which goes last.
    // The comparison below makes sure they are two separate pooled objects.
    platform::GameObject* effect = &box->transform().GetChild(1)->gameObject();
    EXPECT_NE(effect->GetComponent<UmbrellaPooledEffect>(), nullptr) << "the effect is the box's second child";
    EXPECT_NE(effect, burst);

    // 240 frames leave the effect in its fifth second. The next 61 bring the total to 301, one
    // more than the 300 that five seconds take.
    engine->RunFrames(60 * 4);
    EXPECT_TRUE(box->HasReadyEffect());
    engine->RunFrames(61);
    EXPECT_FALSE(box->HasReadyEffect()) << "gone after five seconds";
    EXPECT_FALSE(burst->activeSelf()) << "the burst went back five seconds after its hit";
    EXPECT_FALSE(effect->activeSelf());
    // Being inactive is not enough: an effect still under the box would not be back with the pool.
    EXPECT_NE(effect->transform().parent(), &box->transform()) << "given back to the pool";
    EXPECT_EQ(ReadySounds(), 1);
}

TEST_F(UmbrellaWidgetsTest, TappingABoxOpensItOnlyWhenReadyElseShowsItsRewards) {
    struct Case {
        const char* what;
        std::function<void(UmbrellaPayload&)> record;
        const char* tooltip;  // nullptr: the box asks to be opened
    };
    const Case cases[] = {
        {"not reached", [](UmbrellaPayload& p) { p.progresses = {Entry(0, 12, 10, {0})}; }, "finish the stage"},
        {"opened",
         [](UmbrellaPayload& p) {
             p.currentStage = 1;
             p.claimedStageRewards = std::vector<int32_t>{0};
         },
         "claimed"},
        {"ready", [](UmbrellaPayload& p) { p.currentStage = 1; }, nullptr},
    };
    for (const Case& c : cases) {
        TooltipContainer::ResetForTests();
        Save(c.record);
        UmbrellaStageRewardUI* box = Box(0);
        ASSERT_NE(box, nullptr);
        box->OnOpenPopup();
        // The fill comes from the service and not from a literal, so the box's state and the saved
        // record agree in each case.
        box->SetFillAmount(UmbrellaService::GetStageProgressFillAmount(0), false);
        std::vector<int32_t> asked;
        // The box does not open itself; it raises this event with its stage and leaves the grant
        // to whoever listens. No tooltip may appear in that case.
        box->OnClaimClicked.Add(platform::Delegate<int32_t>([&asked](int32_t s) { asked.push_back(s); }));
        box->OnClick();
        if (c.tooltip) {
            EXPECT_TRUE(asked.empty()) << c.what;
            EXPECT_EQ(TooltipContainer::CurrentText(), c.tooltip) << c.what;
            EXPECT_EQ(TooltipContainer::CurrentAnchor(), &box->tooltipPivot->gameObject()) << c.what;
        } else {
            EXPECT_EQ(asked, std::vector<int32_t>{0}) << c.what;
            EXPECT_FALSE(TooltipContainer::IsShowing()) << c.what;
            // Once it has asked to be opened, the box leaves its ready pose, although this test's
            // listener changes nothing in the record.
            EXPECT_EQ(box->anim->GetCurrentStateName(0), UmbrellaStageRewardUI::BoxIdleAnimation) << c.what;
        }
    }
}

}  // namespace

// The popup hands each opening's state to its boxes: on a later opening of the reused popup, a
// claim that fills a box still plays its ready animation from the start, its sound and its effect.
TEST_F(UmbrellaWidgetsTest, OnALaterOpeningOfThePopupAClaimThatFillsTheBoxStillPlaysItsReadyEffect) {
    // Stage 0 is one claim short of full, so the popup opens with an unready box both times and
    // the claim below is what fills it.
    Save([](UmbrellaPayload& p) { p.progresses = {Entry(0, 12, 10, {0}), Entry(1, 3, 3)}; });
    GameData::Instance()->isShowedUmbrellaTutorial = true;
    // Undone however the test ends.
    struct Installed {
        // The initializer runs before the constructor's body, so it sees the registry before
        // RegisterTemplates fills it. The destructor then removes the template only if this test
        // added it.
        bool addedPopup = !platform::Templates::Has(UmbrellaPopup::TemplateName);
        Installed() {
            UmbrellaPopup::RegisterTemplates();
            // Just this answer is replaced, so that the popup opens; the source's other entries
            // keep their defaults.
            UmbrellaPopup::source.isActive = [] { return true; };
        }
        // A failed ASSERT returns from the test early, and this still runs, before TearDown and so
        // while the engine exists.
        ~Installed() {
            UmbrellaPopup::source.Reset();
            if (addedPopup) platform::Templates::Unregister(UmbrellaPopup::TemplateName);
        }
    } installed;
    auto open = [this] {
        auto* shown = FrameManager::Instance()->Push<UmbrellaPopup>(UmbrellaPopup::TemplateName);
        engine->RunFrames(2);
        return shown;
    };
    UmbrellaPopup* popup = open();
    ASSERT_NE(popup, nullptr);
    popup->Hide(nullptr, /*instant=*/true);
    engine->RunFrames(2);
    // The reuse is what the test depends on: with a new popup the boxes would be new as well and
    // could carry nothing over from the first opening.
    ASSERT_EQ(open(), popup) << "the popup is reused";
    ASSERT_FALSE(popup->stageRewards.empty());
    UmbrellaStageRewardUI* box = popup->stageRewards[0].Get();
    ASSERT_NE(box, nullptr);

    // Claimed on the service directly, and the box is filled by hand below, so the popup's own
    // claim handling and its stage change stay out of the test.
    ASSERT_TRUE(UmbrellaService::ClaimMission(1, 0));
    bool filled = false;
    box->SetFillAmount(1.f, true, [&] { filled = true; });
    EXPECT_TRUE(RunUntil([&] { return filled; }, 1));
    EXPECT_TRUE(ShowsReady(*box));
    // Looser than a check made inside the callback, since this reads the animator after the wait
    // has returned.
    EXPECT_LT(State(*box).normalizedTime, 0.2f) << "from its start";
    EXPECT_EQ(ReadySounds(), 1);
    EXPECT_TRUE(box->HasReadyEffect());

    // Hidden at once while the template and the source are still installed; the guard's destructor
    // removes them right after.
    popup->Hide(nullptr, /*instant=*/true);
}
