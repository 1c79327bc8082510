/*
 * Opens the booster unlock popup through the frame manager on a live engine and drives its claim
 * button by ticking frames. After each set-up the claim is refused for 1.5 seconds while a grey
 * cover fades out. One press then hides the panel, calls back once and lets the popup close. Tests
 * count callbacks through an int that the caller owns and Open captures by pointer. The last two
 * cases build their objects by hand, to leave out the demonstration panel or some of its pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/GameplayTestSupport.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/boosters/UnlockBoosterPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace {

// The waits assume that one Tick is a sixtieth of a second, so the 1.5 second block lasts about 90
// ticks.
constexpr int kFramesPerSecond = 60;

class UnlockBoosterPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = gameplay_test::EngineWithRemoteValues(dir.path());
        UnlockBoosterPopup::RegisterTemplates();
        engine->Tick();
    }
    void TearDown() override {
        // The engine is destroyed before the services are reset, and while the temporary folder
        // still exists.
        engine.reset();
        platform::Services::Reset();
    }

    // The counter must outlive every press, because the callback keeps only its address. If Push
    // gives null, Init is skipped and null goes back to the test.
    UnlockBoosterPopup* Open(BoosterType type, int* claims) {
        UnlockBoosterPopup* popup = FrameManager::Instance()->Push<UnlockBoosterPopup>();
        if (popup) popup->Init(type, [claims] { ++*claims; });
        return popup;
    }
    void RunSeconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * kFramesPerSecond); i < n; ++i) engine->Tick();
    }
    // Looks at the whole parent chain, so an object under a hidden parent counts as not shown; so
    // does an empty reference.
    static bool Shown(const platform::Ref<platform::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    // Gives the key itself when the lookup finds no text, so the expected value is not empty in a
    // run without translations.
    static std::string Term(const std::string& term) {
        std::string text = TMPLocalizeUtils::GetLocalizedString(term);
        return text.empty() ? term : text;
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(UnlockBoosterPopupTest, ClaimWaitsForTheFadeThenClosesAndCallsBackOnce) {
    int claims = 0;
    UnlockBoosterPopup* popup = Open(BoosterType::AddSlot, &claims);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->TutPanel(), nullptr);
    EXPECT_FLOAT_EQ(popup->cgClaimDisabled->alpha(), 1.f);

    // 1.4 s is 84 ticks, just short of the block's end; the 12 ticks further down bring the total
    // to 96, just past it.
    RunSeconds(1.4f);
    popup->btnClaim->Press();
    EXPECT_EQ(claims, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // The fade is under way but not over: still refused.
    EXPECT_LT(popup->cgClaimDisabled->alpha(), 1.f);
    EXPECT_FALSE(popup->CanClaim());

    RunSeconds(0.2f);
    EXPECT_TRUE(popup->CanClaim());
    EXPECT_FLOAT_EQ(popup->cgClaimDisabled->alpha(), 0.f);
    popup->btnClaim->Press();
    EXPECT_EQ(claims, 1);
    EXPECT_FALSE(Shown(popup->animPanel));
    RunSeconds(1.f);
    EXPECT_FALSE(popup->gameObject().activeSelf());

    // A late tap (a second touch in the same frame, a stray call) never claims twice.
    popup->OnClickClaim();
    EXPECT_EQ(claims, 1);
}

TEST_F(UnlockBoosterPopupTest, EverySetUpBlocksTheClaimAgainAndShowsItsBooster) {
    int first = 0;
    UnlockBoosterPopup* popup = Open(BoosterType::AddSlot, &first);
    RunSeconds(1.6f);
    popup->btnClaim->Press();
    ASSERT_EQ(first, 1);

    // The same popup, cached, for the next booster: blocked for its own 1.5 s.
    engine->Store()->SetString("booster_config", R"({"scissors_old": false, "scissors_new": true})");
    int second = 0;
    // Push must hand back the same object, so anything left from the first claim (hidden panel,
    // lifted block, old callback) has to be undone by Init.
    ASSERT_EQ(Open(BoosterType::MagicBox, &second), popup);
    EXPECT_FALSE(popup->CanClaim());
    EXPECT_TRUE(Shown(popup->animPanel));
    EXPECT_EQ(popup->txtContent->text(), Term("DESC_BOOSTER_SCISSORS_NEW"));
    EXPECT_EQ(popup->txtTitle->text(), Term("TITLE_BOOSTER_SCISSORS"));
    UnlockBoosterTutPanel* panel = popup->TutPanel();
    EXPECT_TRUE(Shown(panel->tutScissors));
    EXPECT_FALSE(Shown(panel->tutHammer));

    // Set up again halfway through the block: the first countdown must not unlock it early.
    RunSeconds(1.f);
    popup->Init(BoosterType::KnitPicker, [&second] { ++second; });
    // These 60 ticks make 120 since the first Init, past its 90, but only 60 since the second. A
    // leftover countdown would let this press through. The next 36 ticks make 96 for the second.
    RunSeconds(1.f);
    popup->btnClaim->Press();
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(Shown(panel->tutKnit));
    EXPECT_FALSE(Shown(panel->tutScissors));
    RunSeconds(0.6f);
    popup->btnClaim->Press();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
}

TEST_F(UnlockBoosterPopupTest, WithoutItsDemonstrationPanelThePopupLogsAndStillClaims) {
    platform::ScopedLogCapture log;
    auto* root = platform::GameObject::Create("UnlockBoosterPopup");
    // Inactive until Show, so the button is in place before the popup starts up.
    root->SetActive(false);
    auto* popup = root->AddComponent<UnlockBoosterPopup>();
    auto* button = platform::GameObject::Create("BtnClaim")->AddComponent<platform::Button>();
    button->transform().SetParent(&root->transform());
    popup->btnClaim = button;
    popup->Show();
    EXPECT_TRUE(log->Contains(platform::LogType::Error, UnlockBoosterPopup::MissingPanelLog));

    int claims = 0;
    popup->Init(BoosterType::PaintBrush, [&claims] { ++claims; });
    // No panel and no grey cover: the claim still waits its 1.5 s.
    EXPECT_EQ(popup->TutPanel(), nullptr);
    RunSeconds(1.6f);
    popup->btnClaim->Press();
    EXPECT_EQ(claims, 1);
}

// Stands outside the fixture, so it makes its own engine before creating any object.
TEST(UnlockBoosterTutPanelTest, ShowsOnlyTheDemonstrationOfTheTypeAndToleratesMissingOnes) {
    platform::Engine engine;
    auto* panel = platform::GameObject::Create("Panel")->AddComponent<UnlockBoosterTutPanel>();
    auto make = [](const char* name) { return platform::Ref<platform::GameObject>(platform::GameObject::Create(name)); };
    panel->tutHammer = make("Hammer");
    panel->tutBroom = make("Broom");
    panel->tutScissors = make("Scissors");
    // The knit picker's and paint brush's demonstrations are missing from this template.
    panel->ShowTut(BoosterType::Clean);
    EXPECT_TRUE(panel->tutBroom->activeSelf());
    EXPECT_FALSE(panel->tutHammer->activeSelf());
    EXPECT_FALSE(panel->tutScissors->activeSelf());

    // The broom is still showing from the previous call. A type without a picture must hide it all
    // the same, and the empty reference must not be touched.
    panel->ShowTut(BoosterType::KnitPicker);
    EXPECT_FALSE(panel->tutBroom->activeSelf());
    EXPECT_FALSE(panel->tutHammer->activeSelf());
    EXPECT_FALSE(panel->tutScissors->activeSelf());
}

}  // namespace
