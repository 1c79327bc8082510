// The pass board's animated parts on the engine's frame clock: the token count-in (bar segments,
// the stage and counter texts, the row animations and visits), its chaining into another show at
// the last stage, the bank count-in in bank steps, the first-time presentation and the two
// tutorial steps, and the Halloween and Summer step-2 objects by reward set. The board is built
// by hand with the fields the animations use; its list moves are recorded and take their
// duration, and the rows record their animations.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/cards/CardsFixture.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "framework/util/CoroutineUtils.h"
#include "gameplay/TempData.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::GameObject;

constexpr float kFrame = 1.f / 60.f;
// A chain of delayed calls and tweens may lose up to a frame at each of its links.
constexpr float kTolerance = 3 * kFrame;

struct RowEvent {
    std::string what;
    int32_t row = 0;
    float at = 0.f;
};

// A row whose background animations take 0.25 s (or never end) and are recorded.
class TraceRow : public MasterPassItem {
  public:
    std::vector<RowEvent>* trace = nullptr;
    bool animationsEnd = true;

    void PlayAnimationBackgroundOut(std::function<void()> onComplete) override { Play("out", std::move(onComplete)); }
    void PlayAnimationBackgroundIn(std::function<void()> onComplete) override { Play("in", std::move(onComplete)); }

  private:
    void Play(const std::string& what, std::function<void()> onComplete) {
        if (trace) trace->push_back({what, StageIndex(), platform::Time::time()});
        if (animationsEnd) CoroutineUtils::WaitInvoke(this, 0.25f, std::move(onComplete));
    }
};

struct ScrollEvent {
    int32_t index = 0;
    float duration = 0.f;
    platform::Ease ease = platform::Ease::Unset;
    float at = 0.f;
};

// The board of a skin with its list moves recorded (each takes its duration), its rows given by
// the test, and its show counted instead of run (the count-ins are what is under test here).
template <class Skin>
class TestBoard : public Skin {
  public:
    std::vector<ScrollEvent> scrolls;
    int shows = 0;
    bool blockedAtShow = false;

    void OnShow(std::function<void()>, bool) override {
        ++shows;
        blockedAtShow = this->IsPlayingCollectAnimation();
    }
    void InitTokenItem() override {}
    void UseRows(const std::vector<MasterPassItem*>& rows) {
        this->items = rows;
        this->numItem = static_cast<int32_t>(rows.size());
    }

  protected:
    void CountInScrollTo(int32_t index, float duration, platform::Ease ease, std::function<void()> done) override {
        scrolls.push_back({index, duration, ease, platform::Time::time()});
        if (done) CoroutineUtils::WaitInvoke(this, duration, std::move(done));
    }
};

// A stage entry: the free reward pays 100 coins, the premium one 200.
std::string Stage(int stage, int tokens) {
    return R"({"stage": )" + std::to_string(stage) + R"(, "tokenRequired": )" + std::to_string(tokens) +
           R"(, "freeRewardPreview": {"rewards": [{"type": 0, "amount": 100}]},)" +
           R"( "premiumRewardPreview": {"rewards": [{"type": 0, "amount": 200}]}})";
}

// Thresholds 0, 5, 15, 30 (stages 0..3) and a bank cap of 1500 coins for the main pass and the
// Halloween Pass; the Halloween Pass also has a card-album set for stage 0.
std::string PassConfig() {
    const std::string stages = "[" + Stage(0, 0) + ", " + Stage(1, 5) + ", " + Stage(2, 10) + ", " + Stage(3, 15) + "]";
    const std::string main = R"({"eventId": 0, "remoteConfigName": "masterpass_event", "monthlyBeginEvent": 0,)"
                             R"( "config": {"maxCoinBank": 1500, "stages": )" + stages + "}}";
    auto withAlbum = [&](int eventId, const char* remote, int month) {
        return R"({"eventId": )" + std::to_string(eventId) + R"(, "remoteConfigName": ")" + remote +
               R"(", "monthlyBeginEvents": [)" + std::to_string(month) +
               R"(], "config": {"cardConfig": "Configs/CardConfigSO", "maxCoinBank": 1500, "stages": )" + stages +
               R"(, "stageWhenStartCardAlbum": [{"stage": 0, "tokenRequired": 0,)"
               R"( "premiumRewardPreview": {"rewards": [{"type": 13, "amount": 1}]}}]}})";
    };
    return "{\"allData\": [" + main + ", " + withAlbum(2, "summerpass_event", 7) + ", " +
           withAlbum(3, "halloweenpass_event", 10) + "]}";
}

// A card season runs (the album fixture) so a cycle switched to the card-album set uses it.
class CountInTest : public cards_test::CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        WriteResource("Configs/MasterPassConfigManagement", PassConfig());
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        ResetTempData();
    }
    void TearDown() override {
        if (root) platform::Object::DestroyImmediate(root);
        pass.Clear();
        ResetTempData();
        CardsFixture::TearDown();
    }
    static void ResetTempData() {
        TempData::PreMasterPassTokenCollectedForPopup = 0;
        TempData::PreMasterPassBankTokenCollectedForPopup = 0;
        TempData::UseUpdateMasterPassTokenCollectPopup = false;
        TempData::UseUpdateMasterPassBankTokenCollectPopup = false;
        TempData::PurchasedMasterPassTicket = false;
    }

    MasterPassPayload* Store(int tokens, int bankTokens = 0, bool premium = false, int eventId = 0,
                             bool cardSeason = false) {
        MasterPassPayload payload;
        payload.isInitialized = payload.joinedSession = payload.startedSession = true;
        payload.eventId = eventId;
        payload.tokens = tokens;
        payload.bankTokens = bankTokens;
        payload.purchasePremiumPass = premium;
        payload.isChangeByCardSeason = cardSeason;
        return pass.Store(payload);
    }

    template <class Board>
    Board& Build(int rows = 4) {
        using platform::Image;
        root = GameObject::CreateWith<platform::RectTransform>("PassBoard");
        root->SetActive(false);
        auto* board = root->template AddComponent<Board>();
        auto image = [this](const char* name) { return UiTemplate::Child(*root, name)->AddComponent<Image>(); };
        GameObject* blocker = UiTemplate::Child(*root, "Blocker");
        blocker->SetActive(false);
        board->blockInputObject = blocker;
        board->imgKeyFill = keyFill = image("KeyFill");
        board->imgKeyFillFull = image("KeyFillFull");
        board->txt_keyRemain = counter = UiTemplate::TextChild(*root, "KeyRemain");
        board->txt_stage = stageText = UiTemplate::TextChild(*root, "Stage");
        board->objectLevelProgress = levelProgress = UiTemplate::Child(*root, "LevelProgress");
        board->coinProgressResourcesItem = coinItem =
            UiTemplate::Child(*root, "CoinProgress")->AddComponent<ResourcesItem>();
        board->vfxLevelUp = vfx = UiTemplate::Child(*root, "VfxLevelUp")->AddComponent<platform::ParticleSystem>();
        board->textBankCoin = bankText = UiTemplate::TextChild(*root, "BankCoin");
        board->imgBankFill = bankFill = image("BankFill");
        board->btnBankContainer = bank = UiTemplate::KitButtonChild(*root, "Bank", {0, -600}, {600, 200}, "Bank");
        overlay = UiTemplate::Child(*root, "Tutorial");
        overlay->SetActive(false);
        board->objectTutorial = overlay;
        board->btnTutorial01 = tutorial1 = UiTemplate::KitButtonChild(*overlay, "Tutorial01", {0, 0}, {100, 100}, "1");
        board->btnTutorial02 = tutorial2 = UiTemplate::KitButtonChild(*overlay, "Tutorial02", {0, 0}, {100, 100}, "2");
        board->handTutorial = UiTemplate::Child(*overlay, "Hand");
        GameObject* reward = UiTemplate::Child(*overlay, "FreeReward");
        board->freeTut1Reward = tutorialReward = reward->AddComponent<ResourcesItem>();
        tutorialReward->amountText = UiTemplate::TextChild(*reward, "Amount");
        board->tutStageZeroPremiumPanel = panel = UiTemplate::Child(*overlay, "StageZeroPanel");
        board->tutStageZeroPremiumPanelCA = panelCA = UiTemplate::Child(*overlay, "StageZeroPanelCA");
        GameObject* list = UiTemplate::Child(*root, "List");
        board->scrollViewContainer = UiTemplate::RectOf(*list);
        std::vector<MasterPassItem*> made;
        for (int s = 0; s < rows; ++s) {
            auto* row = UiTemplate::Child(*list, "Row" + std::to_string(s))->AddComponent<TraceRow>();
            row->SetIndex(s, s == rows - 1);
            row->trace = &rowTrace;
            made.push_back(row);
        }
        board->UseRows(made);
        root->SetActive(true);
        vfx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
        return *board;
    }

    // Steps the engine for that many seconds, noting the first time each counter text shows and
    // when the level-up effect starts.
    void RunFor(float seconds) {
        const float until = platform::Time::time() + seconds;
        while (platform::Time::time() < until - 1e-4f) {
            engine->RunFrames(1);
            const float now = platform::Time::time();
            counterShownAt.try_emplace(counter->text(), now);
            if (vfx->isPlaying()) {
                vfxAt.push_back(now);
                vfx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
            }
        }
    }
    const RowEvent* Find(const std::string& what, int row) const {
        for (const RowEvent& e : rowTrace)
            if (e.what == what && e.row == row) return &e;
        return nullptr;
    }

    test::MasterPassPayloadStore pass;
    GameObject* root = nullptr;
    platform::Image* keyFill = nullptr;
    platform::Image* bankFill = nullptr;
    platform::Text* counter = nullptr;
    platform::Text* stageText = nullptr;
    platform::Text* bankText = nullptr;
    GameObject* levelProgress = nullptr;
    ResourcesItem* coinItem = nullptr;
    platform::ParticleSystem* vfx = nullptr;
    KitButton* bank = nullptr;
    GameObject* overlay = nullptr;
    KitButton* tutorial1 = nullptr;
    KitButton* tutorial2 = nullptr;
    ResourcesItem* tutorialReward = nullptr;
    GameObject* panel = nullptr;
    GameObject* panelCA = nullptr;
    std::vector<RowEvent> rowTrace;
    std::map<std::string, float> counterShownAt;
    std::vector<float> vfxAt;  // when the level-up effect started
};

using MainBoard = TestBoard<MasterPassPopup>;

// ---------------------------------------------------------------- token count-in

// Thresholds 0, 5, 15, 30; the board last saw 3 tokens, now 17: stage 0 → 2.
TEST_F(CountInTest, TokenCountInFillsStageByStageThenVisitsTheNewRows) {
    MasterPassPayload* payload = Store(17);
    TempData::PreMasterPassTokenCollectedForPopup = 14;
    TempData::UseUpdateMasterPassTokenCollectPopup = true;
    TempData::PreMasterPassBankTokenCollectedForPopup = 4;
    TempData::UseUpdateMasterPassBankTokenCollectPopup = true;
    MainBoard& board = Build<MainBoard>();
    const float start = platform::Time::time();

    board.AnimationCollectTokenMasterPass(payload, 0, 2, 3);
    EXPECT_TRUE(board.IsPlayingCollectAnimation());
    // The counter opens on what the player last saw: 3 of stage 1's 5 tokens.
    EXPECT_EQ(counter->text(), "3/5");
    EXPECT_FLOAT_EQ(keyFill->fillAmount(), 0.6f);
    ASSERT_FALSE(board.scrolls.empty());
    EXPECT_EQ(board.scrolls[0].index, 0);
    EXPECT_LE(board.scrolls[0].duration, 0.f) << "the list is set at once to the previous stage";
    // Only the token counters are consumed; the bank's wait for their own count-in.
    EXPECT_EQ(TempData::PreMasterPassTokenCollectedForPopup, 0);
    EXPECT_FALSE(TempData::UseUpdateMasterPassTokenCollectPopup);
    EXPECT_EQ(TempData::PreMasterPassBankTokenCollectedForPopup, 4);
    EXPECT_TRUE(TempData::UseUpdateMasterPassBankTokenCollectPopup);

    RunFor(1.1f);
    // 0.3 s to stage 1, 0.6 s to stage 2; each new stage counts against its own requirement.
    ASSERT_EQ(vfxAt.size(), 2u);
    EXPECT_NEAR(vfxAt[0] - start, 0.3f, kTolerance);
    EXPECT_NEAR(vfxAt[1] - start, 0.9f, kTolerance);
    ASSERT_TRUE(counterShownAt.count("0/10") && counterShownAt.count("0/15"));
    EXPECT_NEAR(counterShownAt["0/10"], vfxAt[0], 1e-4f);
    EXPECT_NEAR(counterShownAt["0/15"], vfxAt[1], 1e-4f);
    EXPECT_EQ(stageText->text(), "2");
    // (A full bar and its new stage fall in one frame, so "5/5" is never seen on its own.)
    for (const char* shown : {"4/5", "0/10", "5/10", "9/10", "0/15", "1/15"})
        EXPECT_TRUE(counterShownAt.count(shown)) << shown;
    EXPECT_FALSE(counterShownAt.count("6/5")) << "the counter never runs past its requirement";

    // The last segment lands on the progress inside stage 2 (2 of 15) in 0.3 s.
    RunFor(0.1f + 2 * kFrame);
    EXPECT_EQ(counter->text(), "2/15");
    EXPECT_NEAR(keyFill->fillAmount(), 2.f / 15.f, 1e-3f);

    RunFor(2.5f);
    const RowEvent* out = Find("out", 1);
    const RowEvent* in = Find("in", 3);
    ASSERT_TRUE(out && in);
    EXPECT_NEAR(out->at - start, 1.2f, kTolerance);
    EXPECT_EQ(Find("out", 2), nullptr) << "only the first new row leaves its background";
    // Visits: row 1 after its animation (0.25 s) and the highlight (0.175 s), row 2 after the
    // 0.5 s scroll and a 0.35 s gap; the next row's background comes in when the last visit ends.
    ASSERT_EQ(board.scrolls.size(), 3u);
    EXPECT_EQ(board.scrolls[1].index, 1);
    EXPECT_EQ(board.scrolls[2].index, 2);
    for (int i : {1, 2}) {
        EXPECT_FLOAT_EQ(board.scrolls[i].duration, 0.5f);
        EXPECT_EQ(board.scrolls[i].ease, platform::Ease::OutQuad);
    }
    EXPECT_NEAR(board.scrolls[1].at - out->at, 0.25f + 0.175f, kTolerance);
    EXPECT_NEAR(board.scrolls[2].at - board.scrolls[1].at, 0.5f + 0.35f, kTolerance);
    EXPECT_NEAR(in->at - board.scrolls[2].at, 0.5f, kTolerance);
    // Ends when that animation has: input back, no further show (the last stage is not reached).
    EXPECT_FALSE(board.IsPlayingCollectAnimation());
    EXPECT_EQ(board.shows, 0);
}

TEST_F(CountInTest, TokenCountInToTheLastStageShowsAgainOnceUnblocked) {
    // 10 → 30 tokens: stage 1 → 3, the last stage.
    MasterPassPayload* payload = Store(30, 0, true);
    TempData::PreMasterPassTokenCollectedForPopup = 20;
    TempData::UseUpdateMasterPassTokenCollectPopup = true;
    MainBoard& board = Build<MainBoard>();
    const float start = platform::Time::time();

    board.AnimationCollectTokenMasterPass(payload, 1, 3, 3);
    EXPECT_EQ(counter->text(), "5/10");
    RunFor(1.1f);
    ASSERT_EQ(vfxAt.size(), 2u);
    EXPECT_NEAR(vfxAt[0] - start, 0.3f, kTolerance);
    EXPECT_NEAR(vfxAt[1] - start, 0.9f, kTolerance);
    EXPECT_EQ(stageText->text(), "3");
    EXPECT_FALSE(counterShownAt.count("0/0")) << "nothing is required past the last stage";

    RunFor(3.f);
    ASSERT_NE(Find("out", 2), nullptr);
    EXPECT_EQ(Find("in", 4), nullptr);
    ASSERT_EQ(board.scrolls.size(), 3u);
    EXPECT_EQ(board.scrolls.back().index, 3);
    // No row after the last stage: the end follows the last visit, and the show that may start
    // a bank count-in runs once, with the input already back.
    EXPECT_FALSE(board.IsPlayingCollectAnimation());
    EXPECT_EQ(board.shows, 1);
    EXPECT_FALSE(board.blockedAtShow);
}

TEST_F(CountInTest, ARowAnimationThatNeverEndsDoesNotKeepTheBoardBlocked) {
    MasterPassPayload* payload = Store(17);
    TempData::PreMasterPassTokenCollectedForPopup = 14;
    MainBoard& board = Build<MainBoard>();
    for (MasterPassItem* row : board.Items()) static_cast<TraceRow*>(row)->animationsEnd = false;

    board.AnimationCollectTokenMasterPass(payload, 0, 2, 3);
    RunFor(6.f);
    EXPECT_TRUE(board.IsPlayingCollectAnimation()) << "each stuck animation is waited for a while";
    RunFor(1.f);
    EXPECT_NE(Find("in", 3), nullptr);
    EXPECT_FALSE(board.IsPlayingCollectAnimation());
}

// ---------------------------------------------------------------- bank count-in

TEST_F(CountInTest, BankCountInStepsTenTokensAtATimeThenGrowsTheBank) {
    struct Case {
        int before, after;
        int steps;            // level-up effects
        float barAtEnd;       // the token bar when the steps are done
        float stepsEnd;       // seconds from the start
        const char* bankOpen;
        float bankFillOpen;
        const char* bankClose;
        float bankSeconds;
    };
    for (const Case& c : {
             // 0.8 → full in 0.12 s, two more steps of 0.6 s, then to 0.1 in 0.06 s.
             Case{8, 31, 3, 0.1f, 0.5f + 0.12f + 1.2f + 0.06f, "0/1500", 0.f, "450/1500", 0.6f},
             // The step that fills the bank leaves the bar full; the second runs from 0 again;
             // nothing is left for a last segment.
             Case{95, 110, 2, 1.f, 0.5f + 0.3f + 0.6f, "1350/1500", 0.9f, "1500/1500", 2.f},
             // Within one step: to the end fill in 0.6 s, no bank step.
             Case{33, 36, 0, 0.6f, 0.5f + 0.6f, "450/1500", 0.3f, "450/1500", 0.6f},
         }) {
        SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
        MasterPassPayload* payload = Store(30, c.after, true);
        TempData::PreMasterPassBankTokenCollectedForPopup = c.after - c.before;
        TempData::UseUpdateMasterPassBankTokenCollectPopup = true;
        TempData::UseUpdateMasterPassTokenCollectPopup = true;
        MainBoard& board = Build<MainBoard>();
        vfxAt.clear();

        board.AnimationCollectBankTokenMasterPass(payload, c.after - c.before, 3);
        EXPECT_TRUE(board.IsPlayingCollectAnimation());
        EXPECT_EQ(TempData::PreMasterPassBankTokenCollectedForPopup, 0);
        EXPECT_FALSE(TempData::UseUpdateMasterPassBankTokenCollectPopup);
        EXPECT_TRUE(TempData::UseUpdateMasterPassTokenCollectPopup) << "the token counter is not the bank's";
        EXPECT_FALSE(levelProgress->activeSelf());
        EXPECT_TRUE(coinItem->gameObject().activeSelf());
        EXPECT_EQ(stageText->text(), "");
        EXPECT_EQ(counter->text(), std::to_string(c.before % 10) + "/10");
        EXPECT_FLOAT_EQ(keyFill->fillAmount(), static_cast<float>(c.before % 10) / 10.f);
        EXPECT_EQ(bankText->text(), c.bankOpen);
        EXPECT_NEAR(bankFill->fillAmount(), c.bankFillOpen, 1e-4f);

        RunFor(c.stepsEnd - kTolerance);
        EXPECT_NEAR(bankFill->fillAmount(), c.bankFillOpen, 1e-4f) << "the bank waits for the steps";
        RunFor(2 * kTolerance);
        EXPECT_EQ(vfxAt.size(), static_cast<size_t>(c.steps));
        EXPECT_NEAR(keyFill->fillAmount(), c.barAtEnd, 1e-3f);
        EXPECT_EQ(counter->text(), std::to_string(static_cast<int>(c.barAtEnd * 10 + 0.5f)) + "/10");

        RunFor(c.bankSeconds - 2 * kTolerance);
        EXPECT_TRUE(board.IsPlayingCollectAnimation()) << "the bank fill takes its coins' share of 2 s";
        RunFor(3 * kTolerance);
        EXPECT_EQ(bankText->text(), c.bankClose);
        EXPECT_FALSE(board.IsPlayingCollectAnimation());

        platform::Object::DestroyImmediate(root);
        root = nullptr;
        ResetTempData();
    }
}

// ---------------------------------------------------------------- presentation and tutorial

TEST_F(CountInTest, FirstTimePresentationPointsAtTheBankScrollsToStageZeroAndGuidesTwoSteps) {
    Store(0);
    MainBoard& board = Build<MainBoard>();
    const float start = platform::Time::time();

    board.StartAnimationScroll();
    EXPECT_TRUE(board.IsPlayingCollectAnimation());
    board.OnClickTutorial01();
    EXPECT_TRUE(tutorial1->gameObject().activeSelf()) << "no step is taken before the tutorial shows";
    RunFor(0.5f + 0.43f);
    EXPECT_NEAR(bank->transform().localScale().x, 1.08f, 0.01f) << "the bank swells after 0.5 s";
    RunFor(0.43f + 0.1f);
    EXPECT_NEAR(bank->transform().localScale().x, 1.f, 1e-3f) << "and comes back";
    EXPECT_TRUE(board.scrolls.empty());

    RunFor(0.2f);
    ASSERT_EQ(board.scrolls.size(), 1u);
    const ScrollEvent scroll = board.scrolls[0];
    EXPECT_EQ(scroll.index, 0);
    EXPECT_FLOAT_EQ(scroll.duration, 3.f);
    EXPECT_EQ(scroll.ease, platform::Ease::InOutSine);
    EXPECT_NEAR(scroll.at - start, 0.5f + 0.86f + 0.2f, kTolerance);

    // Step 1 by name, 3.5 s after the scroll started.
    RunFor(scroll.at + 3.5f - platform::Time::time() - kTolerance);
    EXPECT_FALSE(overlay->activeSelf());
    RunFor(2 * kTolerance);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(tutorial1->gameObject().activeSelf());
    EXPECT_FALSE(tutorial2->gameObject().activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(panelCA->activeSelf());
    EXPECT_EQ(tutorialReward->EventId(), "master_pass");
    EXPECT_NE(tutorialReward->amountText->text().find("100"), std::string::npos) << "stage 0's free reward";
    EXPECT_TRUE(board.IsPlayingCollectAnimation());

    board.OnClickTutorial01();
    EXPECT_FALSE(tutorial1->gameObject().activeSelf());
    EXPECT_TRUE(tutorial2->gameObject().activeSelf());
    EXPECT_TRUE(panel->activeSelf()) << "the normal reward set's panel";
    EXPECT_FALSE(panelCA->activeSelf());
    EXPECT_TRUE(board.IsPlayingCollectAnimation());

    board.OnClickTutorial02();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_FALSE(board.IsPlayingCollectAnimation());
}

TEST_F(CountInTest, SkinsShowTheStepTwoObjectsOfTheStageZeroRewardSet) {
    struct Case {
        const char* skin;
        int eventId;
        bool cardSeason;  // the cycle switched to the card-album set
    };
    for (const Case& c : {Case{"halloween", 3, true}, Case{"halloween", 3, false}, Case{"summer", 2, true}}) {
        SCOPED_TRACE(std::string(c.skin) + (c.cardSeason ? " card album" : " normal"));
        Store(0, 0, false, c.eventId, c.cardSeason);
        MasterPassPopup* board = nullptr;
        platform::GameObject* premium = nullptr;
        platform::GameObject* premiumCA = nullptr;
        auto wire = [&](auto& skin) {
            board = &skin;
            premium = UiTemplate::Child(*overlay, "TutPremium");
            premiumCA = UiTemplate::Child(*overlay, "TutPremiumCA");
            skin.tutPremiumObject = premium;
            skin.tutPremiumObjectCA = premiumCA;
        };
        if (c.eventId == 3)
            wire(Build<TestBoard<HalloweenPassPopup>>());
        else
            wire(Build<TestBoard<SummerPassPopup>>());

        board->ShowTutorial01();
        EXPECT_FALSE(premium->activeSelf());
        EXPECT_FALSE(premiumCA->activeSelf());
        board->OnClickTutorial01();
        EXPECT_EQ(premiumCA->activeSelf(), c.cardSeason);
        EXPECT_EQ(premium->activeSelf(), !c.cardSeason);
        EXPECT_EQ(panelCA->activeSelf(), c.cardSeason);
        EXPECT_EQ(panel->activeSelf(), !c.cardSeason);

        platform::Object::DestroyImmediate(root);
        root = nullptr;
    }
}

}  // namespace
