/*
 * Builds the card collection, streak assist and user segment developer pages under a bare object,
 * presses their buttons and checks what changed in the game data, the managers, the labels and the
 * log. BuildPage adds the panel component and its buttons, so a test builds the page first, then
 * fetches the panel from it and looks up buttons by object name. Star changes arrive through a
 * listener on a shared event. The streak tests add a manager that is created on demand, because
 * the level buttons depend on whether one exists yet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "devtools/CardCollectionPanel.h"
#include "devtools/StreakAssistPanel.h"
#include "devtools/TestSegmentGroup.h"
#include "events/cards/CardsFixture.h"
#include "events/streaks/streak_assist/StreakAssistConfig.h"
#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Application.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"

namespace {

using platform::GameObject;

// Adds to the cards fixture a development build flag that is on during the test and a recorder for
// star changes. Both touch shared state, so TearDown undoes them in the reverse order of SetUp,
// with the base fixture set up first and torn down last.
class SubPanelsTest : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        wasDevelopment = platform::Application::isDevelopmentBuild();
        platform::Application::SetDevelopmentBuild(true);
        GameConst::OnChangeStar.Add(starListener);
    }
    void TearDown() override {
        // The listener captures this, while the event it hangs on is static and outlives the test
        // object. Left registered, the next star change would write into a destroyed vector.
        GameConst::OnChangeStar.Remove(starListener);
        platform::Application::SetDevelopmentBuild(wasDevelopment);
        CardsFixture::TearDown();
    }
    GameObject& Page(const char* name) { return *GameObject::Create(name); }
    // Walks the buttons below the page, passing true so that inactive ones count as well, and
    // returns the first whose object has the name. The result is null when none matches, which is
    // why some tests assert on it before pressing.
    static platform::Button* ButtonOf(GameObject& page, const std::string& name) {
        for (platform::Button* button : page.GetComponentsInChildren<platform::Button>(true))
            if (button->gameObject().name() == name) return button;
        return nullptr;
    }

    bool wasDevelopment = true;
    std::vector<ChangeStarArgs> starChanges;
    platform::Delegate<ChangeStarArgs> starListener{[this](ChangeStarArgs args) { starChanges.push_back(args); }};
};

// The reset spends exactly the stars held (nothing when none), puts back a first-time player's
// album fields and leaves one fresh card_album entry, at the end of the feature list.
TEST_F(SubPanelsTest, ResetCardAlbumSpendsEveryStarAndLeavesOneFreshAlbumEntryLast) {
    Metricove::Instance();
    for (int32_t held : {250, 0}) {
        SCOPED_TRACE(held);
        Game().star = held;
        // These fields are set to the opposite of a first-time player's values, so the checks
        // below pass only if the reset really writes them.
        Game().SetIsShowTutDone(true);
        Game().SetIsClaimFreeStartSeason(true);
        Game().SetMoreCardPack(true);
        Game().SetPlaceClaimCardPack("home");
        SetAlbumStart("2026-08-02T00:00:00");
        std::vector<FeatureData>& features = Metricove::Data().ListFeatureData;
        FeatureData seen(FeatureType::card_album);
        seen.IsPushFeatureShow = true;
        seen.ShowIndex = 4;
        features.insert(features.begin(), seen);  // a duplicate ahead of the loaded entry
        // Two entries are the album's: the inserted duplicate and the loaded one. With 5 features
        // loaded the insert makes 6 and others is 4, so the reset has to leave 5. Fewer than two
        // entries would wrap this unsigned subtraction.
        const size_t others = features.size() - 2;
        // Drops anything recorded while the round was being arranged, so that only the press is
        // counted.
        starChanges.clear();

        GameObject& page = Page("CardPage");
        CardCollectionPanel::BuildPage(page);
        platform::Button* reset = ButtonOf(page, CardCollectionPanel::ResetCardAlbumButtonName);
        ASSERT_NE(reset, nullptr);
        reset->Press();

        EXPECT_EQ(Game().Star(), 0);
        if (held > 0) {
            ASSERT_EQ(starChanges.size(), 1u);
            // A spend is reported as a positive amount with the direction in IsAddition: 250 held
            // gives false and 250, not -250.
            EXPECT_FALSE(starChanges[0].IsAddition);
            EXPECT_EQ(starChanges[0].DeltaStar, held);
        } else {
            EXPECT_TRUE(starChanges.empty());
        }
        EXPECT_FALSE(Game().IsShowTutDone());
        EXPECT_FALSE(Game().IsClaimFreeStartSeason());
        EXPECT_FALSE(Game().MoreCardPack());
        EXPECT_EQ(Game().PlaceClaimCardPack(), "");
        EXPECT_EQ(Game().TimeStartPlayCardAlbumEvent(), platform::DateTime::MinValue());
        EXPECT_EQ(AlbumText(), "<none>") << "the album's device record is dropped";

        ASSERT_EQ(features.size(), others + 1);
        int albums = 0;
        for (const FeatureData& feature : features) albums += feature.FeatureType == FeatureType::card_album;
        EXPECT_EQ(albums, 1);
        const FeatureData& last = features.back();
        EXPECT_EQ(last.FeatureType, FeatureType::card_album);
        EXPECT_FALSE(last.IsPushFeatureShow);
        EXPECT_FALSE(last.IsPushFirstShow);
        EXPECT_EQ(last.ShowIndex, 0);
        EXPECT_EQ(last.ParticipationIndex, 1);
        EXPECT_EQ(last.Stage, 1);
        EXPECT_TRUE(logs->Contains("[DEVTOOL] Reset CA Data done. Reopen Card Album to trigger feature_show again."));
        platform::Object::DestroyImmediate(&page);
    }
}

// Every card owned once and new, every set reward claimable; the process the album is in is
// named; without the card configuration both album actions only warn.
TEST_F(SubPanelsTest, FullCurrentAlbumOwnsEveryCardAndNamesTheProcess) {
    GameObject& page = Page("CardPage");
    CardCollectionPanel::BuildPage(page);
    auto* panel = page.GetComponent<CardCollectionPanel>();
    ASSERT_EQ(panel->cardConfig, &Config());
    platform::Button* full = ButtonOf(page, CardCollectionPanel::ClaimCurrentCardAlbumProcessButtonName);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->gameObject().GetComponentInChildren<platform::Text>()->text(), "Full Current CA");
    // Starts from a mixed album, so the button has to lower values as well as raise them: a
    // claimed set becomes unclaimed, 3 copies become 1 and an opened card is new again.
    Album().cardAlbums[0].SetIsClaimedRewardInt(1);
    Card(0, 0).SetQuantity(3);
    Card(1, 2).SetIsFirstOpen(false);

    full->Press();
    EXPECT_TRUE(logs->Contains("[DEVTOOL] Full Current CA done. process=normal"));
    for (const CardAlbumData& set : Album().cardAlbums) {
        EXPECT_FALSE(set.IsClaimedReward());
        for (const CardUnitData& card : set.cardUnitDatas) {
            EXPECT_EQ(card.Quantity(), 1) << card.guid;
            EXPECT_TRUE(card.IsNew()) << card.guid;
        }
    }
    EXPECT_TRUE(Album().CanClaim());
    EXPECT_NE(AlbumText().find("c11"), std::string::npos) << "the cards reach the album's record";

    Album().SetIsClaimNormalRewardInt(1);
    full->Press();
    EXPECT_TRUE(logs->Contains("[DEVTOOL] Full Current CA done. process=grand"));

    panel->cardConfig = nullptr;
    // A quantity of 2 serves as a marker: a full album would turn it into 1, so finding 2 after
    // both presses shows that the warnings came without any change to this card.
    Card(0, 0).SetQuantity(2);
    full->Press();
    ButtonOf(page, CardCollectionPanel::ResetCardAlbumButtonName)->Press();
    EXPECT_TRUE(logs->Contains(platform::LogType::Warning, "[DEVTOOL] Full Current CA skipped: missing CardConfig"));
    EXPECT_TRUE(logs->Contains(platform::LogType::Warning, "[DEVTOOL] Reset CA Data skipped: missing CardConfig"));
    EXPECT_EQ(Card(0, 0).Quantity(), 2);
    panel->RefreshCardPityState();
    EXPECT_EQ(panel->txtCardPityState->text(), CardCollectionPanel::MissingConfigText);
}

// The pack buttons queue one pack of their type; the star button adds 100 stars.
TEST_F(SubPanelsTest, PackAndStarButtonsGrantOneOfTheirKind) {
    GameObject& page = Page("CardPage");
    CardCollectionPanel::BuildPage(page);
    auto* panel = page.GetComponent<CardCollectionPanel>();
    const int32_t before = Game().Star();
    panel->addStarBtn->Press();
    EXPECT_EQ(Game().Star(), before + 100);
    CardPackType waiting = CardPackType::None;
    // No pack may be waiting beforehand, otherwise the one found after the press could be an older
    // one. The call hands the type back through its argument.
    EXPECT_FALSE(Config().HasCardPackWaitOpen(waiting));
    ButtonOf(page, "SilverPackBtn")->Press();
    ASSERT_TRUE(Config().HasCardPackWaitOpen(waiting));
    EXPECT_EQ(waiting, CardPackType::Silver);
}

class StreakPanelTest : public SubPanelsTest {
  protected:
    // Instance creates the manager on first use, so calling this is also how a test brings one
    // into existence. The two strategies carry the ids 1 and 2 that the options select, and a
    // configuration already present is kept.
    StreakAssistManager& Manager() {
        StreakAssistManager* manager = StreakAssistManager::Instance();
        if (!manager->streakAssistConfig) {
            auto* config = platform::ScriptableObject::CreateInstance<StreakAssistConfig>();
            config->strategies = {StreakAssistStrategySO{1, "", 3, {{"", 1, {}}}, ""},
                                  StreakAssistStrategySO{2, "", 5, {{"", 1, {}}}, ""}};
            manager->streakAssistConfig = config;
        }
        return *manager;
    }
};

// From option 2 the button cycles 0, 1, 2; 1 and 2 switch the system on with their strategy, 0 is
// the manager's "no strategy" (which its set-up switches off); the start level stays throughout.
TEST_F(StreakPanelTest, OptionCyclesThroughZeroOneTwoAndKeepsTheStartLevel) {
    Store().SetInt(StreakAssistManager::RemoteConfigKey, 2);
    StreakAssistManager& manager = Manager();
    const int32_t start = manager.LevelStartEnableStreakAssist();
    GameObject& page = Page("StreakPage");
    StreakAssistPanel::BuildPage(page);
    auto* panel = page.GetComponent<StreakAssistPanel>();
    ASSERT_NE(panel->StreakOptTxt(), nullptr);
    EXPECT_EQ(panel->StreakOptTxt()->text(), "StreakOpt: 2");

    struct Step {
        int32_t option;
        bool on;
        int strategy;
    };
    // The stored option is 2, so the first press wraps to 0. The steps build on each other and
    // cannot be reordered.
    for (const Step& step : {Step{0, false, 0}, Step{1, true, 1}, Step{2, true, 2}}) {
        SCOPED_TRACE(step.option);
        ButtonOf(page, "StreakOptBtn")->Press();
        EXPECT_EQ(panel->StreakAssistOpt(), step.option);
        EXPECT_EQ(panel->StreakOptTxt()->text(), "StreakOpt: " + std::to_string(step.option));
        EXPECT_EQ(manager.IsSystemEnabled(), step.on);
        if (step.on) {
            EXPECT_EQ(manager.CurrentStrategyId(), step.strategy);
        }
        EXPECT_EQ(manager.LevelStartEnableStreakAssist(), start);
    }
}

// Only a whole number above 3 moves the start level (the pre-level popup three before it).
TEST_F(StreakPanelTest, StartLevelAppliesOnlyAWholeNumberAboveThree) {
    Store().SetInt(StreakAssistManager::RemoteConfigKey, 1);
    StreakAssistManager& manager = Manager();
    manager.EnableSystem(true);
    GameObject& page = Page("StreakPage");
    StreakAssistPanel::BuildPage(page);
    auto* panel = page.GetComponent<StreakAssistPanel>();
    const int32_t start = manager.LevelStartEnableStreakAssist();
    const int32_t preLevel = manager.LevelStartShowPreLevel();
    struct Case {
        const char* text;
        int32_t start, preLevel;
    };
    // The cases run on one manager and build on each other. 3 is refused, 12 gives 12 and 12 - 3 =
    // 9, and 4 is the lowest accepted value, leaving the popup at level 1. -20 expects 4 and 1
    // because a refused entry keeps the result of the case before it.
    for (const Case& c : {Case{"3", start, preLevel}, Case{"abc", start, preLevel}, Case{"", start, preLevel},
                          Case{"12", 12, 9}, Case{"4", 4, 1}, Case{"-20", 4, 1}}) {
        SCOPED_TRACE(c.text);
        panel->streakStartLevelInputField->SetText(c.text);
        ButtonOf(page, "StreakStartLevelApplyBtn")->Press();
        EXPECT_EQ(manager.LevelStartEnableStreakAssist(), c.start);
        EXPECT_EQ(manager.LevelStartShowPreLevel(), c.preLevel);
    }
    EXPECT_EQ(manager.CurrentStrategyId(), 1);
}

// Level buttons set the streak level only while a manager exists; the intro button shows the
// introduction again.
TEST_F(StreakPanelTest, LevelButtonsNeedTheManagerAndTheIntroButtonResetsTheIntro) {
    GameObject& page = Page("StreakPage");
    StreakAssistPanel::BuildPage(page);
    auto* panel = page.GetComponent<StreakAssistPanel>();
    ASSERT_EQ(panel->streakBtns.size(), static_cast<size_t>(StreakAssistPanel::kStreakLevelButtons));
    ButtonOf(page, "StreakBtns3")->Press();
    // The press must not create the manager as a side effect, so this is checked before Manager()
    // is called for the first time.
    EXPECT_FALSE(StreakAssistManager::HasInstance());
    EXPECT_EQ(Game().StreakLevel(), 0);

    Manager();
    ButtonOf(page, "StreakBtns3")->Press();
    EXPECT_EQ(Game().StreakLevel(), 3);

    Game().SetHasSeenStreakAssistIntro(true);
    ButtonOf(page, "StreakTutResetBtn")->Press();
    EXPECT_FALSE(Game().HasSeenStreakAssistIntro());
}

// The metrics text follows a counted rewarded ad by itself only while the page is shown; showing it
// again brings it up to date.
TEST_F(SubPanelsTest, SegmentTextIsLiveOnlyWhileShown) {
    GameObject& page = Page("SegmentPage");
    TestSegmentGroup::BuildPage(page);
    auto* panel = page.GetComponent<TestSegmentGroup>();
    const auto detail = [&] { return panel->txtDetailUserSegment->text(); };
    // rfind with position 0 matches only at the very start, so this is a prefix test. The closing
    // newline in the patterns keeps a total of 1 from also matching 10.
    EXPECT_EQ(detail().rfind("Total reward: 0\nTotal login: 0\n", 0), 0u) << detail();
    EXPECT_EQ(ButtonOf(page, "BtnUserSegment")->gameObject().GetComponentInChildren<platform::Text>()->text(),
              std::string(ToString(UserSegmentUtils::CurrentSegmentType())));

    ButtonOf(page, "BtnAddRewardSegment")->Press();
    ButtonOf(page, "BtnAddDayLoginSegment")->Press();
    EXPECT_EQ(detail(), TestSegmentGroup::DetailText());
    EXPECT_EQ(detail().rfind("Total reward: 1\nTotal login: 1\nAvg reward($): 1\nTotal iap ($): 0\n", 0), 0u)
        << detail();
    EXPECT_NE(detail().find("\nAVG coin spend 14d: 0"), std::string::npos);

    page.SetActive(false);
    // The count reaches 2 here while the hidden page keeps showing 1.
    UserSegmentData::LogWatchAdReward();
    EXPECT_EQ(detail().rfind("Total reward: 1\n", 0), 0u) << "not while hidden";

    // The text's own parent is switched off too, so showing the page has to switch it back on as
    // well as refresh the text.
    panel->txtDetailUserSegment->transform().parent()->gameObject().SetActive(false);
    page.SetActive(true);
    EXPECT_EQ(detail().rfind("Total reward: 2\n", 0), 0u) << "shown again: once at once";
    EXPECT_TRUE(panel->txtDetailUserSegment->transform().parent()->gameObject().activeSelf());
    // Going from 2 to 3 without another show proves that the page listens again after being hidden
    // once.
    UserSegmentData::LogWatchAdReward();
    EXPECT_EQ(detail().rfind("Total reward: 3\n", 0), 0u);
    platform::Object::DestroyImmediate(&page);
}

}  // namespace
