// The welcome-back gift popups on the fake frame clock: the columns drawn from the ticket's record,
// the texts from the terms or their built-in fallbacks, the close that only a claim (or a refused
// one) allows, the no-ads cell and the short popup's cell moves, fitting to a small screen, a
// language change, and a claim's pulse and self-hide. The service is the real one over a record
// installed here; the claims that succeed run its transaction.
//
// The configuration: short 45 min / 200 coins / 1 Clean; long 30 / 150 / 1 MagicBox, 45 / 200 /
// 1 Clean, 60 / 250 / 1 Clean + 1 AddSlot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackPresentation.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "events/seasonal/welcome_back/ui/WelcomeBackPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UICustomInputModule.h"
#include "ui_kit/widgets/AnimatedResourceItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

constexpr int64_t kDay = 86400;

WelcomeBackGift Gift(int32_t minutes, int32_t coins, int32_t broom, int32_t scissors, int32_t hammer,
                     const std::string& chest) {
    WelcomeBackGift gift;
    gift.minutes = minutes;
    gift.coins = coins;
    gift.broom = broom;
    gift.scissors = scissors;
    gift.hammer = hammer;
    gift.chestName = chest;
    gift.chestIcon = "WelcomeBack/Chest" + chest;
    return gift;
}

bool Active(const platform::Ref<platform::GameObject>& ref) { return ref && ref->activeSelf(); }

class WelcomeBackPopupTest : public ::testing::Test {
  protected:
    static constexpr const char* kTemplates[] = {WelcomeBackShortPopup::TemplateName,
                                                 WelcomeBackLongPopup::TemplateName};

    void SetUp() override {
        // 2026-06-03 10:00 UTC: the record's last claim is the day before.
        platform::DeviceClock::SetUtcNow(platform::DateTime(2026, 6, 3, 10, 0, 0, platform::DateTimeKind::Utc));
        now = platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
        const auto folder = resources.path() / "Localization";
        std::filesystem::create_directories(folder);
        // Only the title and the day are translated: every other text shows its built-in fallback.
        std::ofstream(folder / "English.json") << R"({"name": "English", "code": "en", "order": 0, "terms": {
            "WELCOME_BACK_TITLE": "Welcome home!", "WELCOME_BACK_DAY": "Day {[PARAM_0]}"}})";
        std::ofstream(folder / "French.json") << R"({"name": "French", "code": "fr", "order": 1, "terms": {
            "WELCOME_BACK_TITLE": "Bon retour !", "WELCOME_BACK_DAY": "Jour {[PARAM_0]}"}})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(folder);
        platform::LocalizationManager::Instance().SetCurrentLanguage("English");
        auto* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<UICustomInputModule>();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        GameData::Install(std::move(record));

        config.shortGift = Gift(45, 200, 1, 0, 0, "Gold");
        config.longGifts = {Gift(30, 150, 0, 1, 0, "Silver"), Gift(45, 200, 1, 0, 0, "Gold"),
                            Gift(60, 250, 1, 0, 1, "Diamond")};
        config.heartIcon = "WelcomeBack/Heart";
        config.noAdsIcon = "WelcomeBack/NoAds";
        config.addBoxIcon = "WelcomeBack/AddBox";
        WelcomeBackConfigSO::SetOverride(&config);
        service = std::make_unique<WelcomeBackService>(&config);

        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        WelcomeBackPopup::RegisterTemplates();
    }

    void TearDown() override {
        TooltipContainer::ResetForTests();
        engine->RunFrames(1);
        engine.reset();
        service.reset();
        WelcomeBackConfigSO::SetOverride(nullptr);
        GameData::Install(nullptr);
        for (const std::string& name : added) platform::Templates::Unregister(name);
        platform::LocalizationManager::Instance().LoadFrom();
        platform::DeviceClock::Reset();
        platform::Time::SetTimeScale(1.f);
    }

    // A cycle of the tier with claimed steps, the last claim yesterday.
    void Cycle(WelcomeBackTier tier, int32_t claimedSteps) {
        WelcomeBackState& state = GameData::Instance()->WelcomeBack();
        state.version = 1;
        state.cycleId = "0123456789abcdef0123456789abcdef";
        state.tier = tier;
        state.offlineDays = tier == WelcomeBackTier::Long ? 15 : 8;
        state.claimedSteps = claimedSteps;
        state.lastClaimUtc = claimedSteps > 0 ? now - kDay : 0;
        state.firstShownUtc = now - kDay;
        state.lastActiveUtc = now;
    }

    // A ticket made by hand for the current record: the service never handed it out, so it refuses
    // to claim it, as it refuses a ticket of a changed cycle or an old showing.
    std::shared_ptr<WelcomeBackPresentation> HandTicket(WelcomeBackTier tier, int32_t step) {
        auto ticket = std::make_shared<WelcomeBackPresentation>();
        ticket->cycleId = GameData::Instance()->WelcomeBack().cycleId;
        ticket->tier = tier;
        ticket->step = step;
        ticket->data = GameData::Instance();
        ticket->shown = true;
        ticket->openIndex = 1;
        return ticket;
    }

    template <class Popup>
    Popup* Open(std::shared_ptr<WelcomeBackPresentation> ticket) {
        auto* popup = FrameManager::Instance()->Push<Popup>(Popup::TemplateName, [this, ticket](Popup* shown) {
            shown->Bind(service.get(), ticket);
        });
        engine->RunFrames(2);
        return popup;
    }

    static bool Shows(const WelcomeBackPopup* popup) { return popup && popup->gameObject().activeInHierarchy(); }
    static std::string TextOf(const platform::Ref<platform::Text>& text) { return text ? text->text() : ""; }
    // Which of the three states each column shows: "claim", "claimed", "locked" (or a mix).
    static std::vector<std::string> ColumnStates(const WelcomeBackPopup& popup) {
        std::vector<std::string> states;
        for (const WelcomeBackColumnView& column : popup.columns) {
            std::string shown;
            if (Active(column.claimState)) shown += "claim";
            if (Active(column.claimedState)) shown += shown.empty() ? "claimed" : "+claimed";
            if (Active(column.lockedState)) shown += shown.empty() ? "locked" : "+locked";
            states.push_back(shown);
        }
        return states;
    }
    bool Tap(const platform::Ref<KitButton>& button) {
        const bool tapped = button && platform::UIPointer::Click(&button->gameObject());
        engine->RunFrames(3);
        return tapped;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    WelcomeBackConfigSO config;
    std::unique_ptr<WelcomeBackService> service;
    int64_t now = 0;
    std::vector<std::string> added;
};

using States = std::vector<std::string>;

// ---- drawing ----

TEST_F(WelcomeBackPopupTest, ALongCycleOnDayTwoShowsDayOneClaimedDayTwoClaimableAndDayThreeLocked) {
    Cycle(WelcomeBackTier::Long, 1);
    auto* popup = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 2));
    ASSERT_TRUE(Shows(popup));
    ASSERT_EQ(popup->columns.size(), 3u);
    EXPECT_EQ(ColumnStates(*popup), (States{"claimed", "claim", "locked"}));
    EXPECT_EQ(TextOf(popup->titleLabel), "Welcome home!");
    EXPECT_EQ(TextOf(popup->descriptionLabel), "Come back tomorrow for <color=#FFD817>ONE MORE GIFT!</color>");
    EXPECT_EQ(TextOf(popup->columns[0].dayLabel), "Day 1");
    EXPECT_EQ(TextOf(popup->columns[2].dayLabel), "Day 3");
    // Drawn from the record as it is now: a claim made elsewhere shows at the next drawing.
    GameData::Instance()->WelcomeBack().claimedSteps = 2;
    popup->Render();
    EXPECT_EQ(ColumnStates(*popup), (States{"claimed", "claimed", "locked"}));
}

TEST_F(WelcomeBackPopupTest, AShortCycleShowsOneClaimableGiftWithTheShortTexts) {
    Cycle(WelcomeBackTier::Short, 0);
    auto* popup = Open<WelcomeBackShortPopup>(HandTicket(WelcomeBackTier::Short, 1));
    ASSERT_TRUE(Shows(popup));
    ASSERT_EQ(popup->columns.size(), 1u);
    EXPECT_EQ(ColumnStates(*popup), (States{"claim"}));
    EXPECT_EQ(TextOf(popup->descriptionLabel), "We missed you! Grab your bonus boost and jump right in.");
    EXPECT_EQ(TextOf(popup->columns[0].dayLabel), "A gift for you");
    EXPECT_FALSE(popup->columns[0].amounts[3]->gameObject().activeSelf());
}

TEST_F(WelcomeBackPopupTest, ALanguageChangeRedrawsEveryText) {
    Cycle(WelcomeBackTier::Long, 1);
    auto* popup = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 2));
    ASSERT_TRUE(Shows(popup));
    ASSERT_TRUE(platform::LocalizationManager::Instance().SetCurrentLanguage("French"));
    EXPECT_EQ(TextOf(popup->titleLabel), "Bon retour !");
    EXPECT_EQ(TextOf(popup->columns[1].dayLabel), "Jour 2");
    // Hidden, it no longer listens.
    popup->CancelPresentation();
    ASSERT_TRUE(platform::LocalizationManager::Instance().SetCurrentLanguage("English"));
    EXPECT_EQ(TextOf(popup->titleLabel), "Bon retour !");
}

TEST_F(WelcomeBackPopupTest, TheLayoutFitsASmallScreen) {
    Cycle(WelcomeBackTier::Long, 0);
    auto* popup = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 1));
    ASSERT_TRUE(Shows(popup));
    auto* own = dynamic_cast<platform::RectTransform*>(&popup->transform());
    ASSERT_NE(own, nullptr);
    const platform::Vector2 layout = popup->layoutRoot->sizeDelta();
    own->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    own->SetSizeDelta({layout.x * 0.5f, layout.y * 2.f});
    EXPECT_FLOAT_EQ(popup->layoutRoot->localScale().x, 0.5f);  // the width decides
    own->SetSizeDelta({layout.x * 2.f, layout.y * 0.5f});
    EXPECT_FLOAT_EQ(popup->layoutRoot->localScale().y, 0.45f);  // 0.9 of the height
    own->SetSizeDelta({layout.x * 3.f, layout.y * 3.f});
    EXPECT_FLOAT_EQ(popup->layoutRoot->localScale().x, 1.f);  // never enlarged
}

// ---- closing ----

TEST_F(WelcomeBackPopupTest, BeforeAClaimEveryHideIsRefusedAndAnotherStepIsNotClaimed) {
    Cycle(WelcomeBackTier::Long, 1);
    auto* popup = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 2));
    ASSERT_TRUE(Shows(popup));
    popup->Hide();
    popup->Hide(nullptr, true);
    engine->RunFrames(30);
    EXPECT_TRUE(Shows(popup));
    EXPECT_FALSE(Active(platform::Ref<platform::GameObject>(&popup->closeButton->gameObject())));
    // Day 3's button is hidden with its state; a claim of it asks nothing of the service.
    popup->Claim(3);
    EXPECT_FALSE(popup->ClaimFailed());
    EXPECT_FALSE(popup->IsClaimed());
    // A cancel (a cloud restore, the run-time's tear-down) hides at once, unclaimed.
    popup->CancelPresentation();
    EXPECT_FALSE(Shows(popup));
}

// A refusal that lasts must not keep the popup over the home screen for good.
TEST_F(WelcomeBackPopupTest, AFailedClaimLetsThePlayerClose) {
    Cycle(WelcomeBackTier::Long, 1);
    auto* popup = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 2));
    ASSERT_TRUE(Shows(popup));
    ASSERT_TRUE(Tap(popup->columns[1].claimButton));
    EXPECT_TRUE(popup->ClaimFailed());
    EXPECT_FALSE(popup->IsClaimed());
    EXPECT_TRUE(Shows(popup));
    EXPECT_EQ(ColumnStates(*popup), (States{"claimed", "claim", "locked"}));
    EXPECT_EQ(GameData::Instance()->WelcomeBack().claimedSteps, 1);
    ASSERT_TRUE(Tap(popup->closeButton));
    engine->RunFrames(30);
    EXPECT_FALSE(Shows(popup));

    // The next showing binds anew: no close before its own claim is tried.
    auto* again = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 2));
    ASSERT_EQ(again, popup);
    EXPECT_FALSE(again->ClaimFailed());
    EXPECT_FALSE(Active(platform::Ref<platform::GameObject>(&again->closeButton->gameObject())));
    again->Hide();
    EXPECT_TRUE(Shows(again));
    // The back action after a refusal closes too.
    again->Claim(2);
    again->Hide();
    engine->RunFrames(30);
    EXPECT_FALSE(Shows(again));
}

// Needs the service's EndPresentation (the close reported once).
TEST_F(WelcomeBackPopupTest, ClosingAfterAFailedClaimEndsTheShowing) {
    Cycle(WelcomeBackTier::Long, 1);
    auto ticket = HandTicket(WelcomeBackTier::Long, 2);
    auto* popup = Open<WelcomeBackLongPopup>(ticket);
    ASSERT_TRUE(Shows(popup));
    ASSERT_TRUE(Tap(popup->columns[1].claimButton));
    ASSERT_TRUE(popup->ClaimFailed());
    EXPECT_FALSE(ticket->closed);
    ASSERT_TRUE(Tap(popup->closeButton));
    engine->RunFrames(30);
    ASSERT_FALSE(Shows(popup));
    EXPECT_TRUE(ticket->closed);
    EXPECT_FALSE(ticket->claimed);
}

// ---- the reward cells ----

TEST_F(WelcomeBackPopupTest, TheShortPopupPutsItsCellsBackAndRetriesWhenPartsAreMissing) {
    Cycle(WelcomeBackTier::Short, 0);
    auto* popup = FrameManager::Instance()->GetFrame<WelcomeBackShortPopup>(WelcomeBackShortPopup::TemplateName);
    ASSERT_NE(popup, nullptr);
    WelcomeBackColumnView& column = popup->columns[0];
    auto* heartCell = dynamic_cast<platform::RectTransform*>(column.icons[0]->transform().parent());
    ASSERT_NE(heartCell, nullptr);
    const platform::Vector2 templatePosition = heartCell->anchoredPosition();
    // The extra-box icon missing: nothing is remembered yet.
    const platform::Ref<platform::Image> addBox = column.icons[2];
    column.icons[2] = nullptr;
    popup->Bind(service.get(), HandTicket(WelcomeBackTier::Short, 1));
    heartCell->SetAnchoredPosition({5, 5});
    popup->UpdateRewardLayout();
    EXPECT_EQ(heartCell->anchoredPosition(), (platform::Vector2{5, 5}));
    // Found at the next call: the positions then are remembered and kept to.
    column.icons[2] = addBox;
    heartCell->SetAnchoredPosition(templatePosition);
    popup->UpdateRewardLayout();
    heartCell->SetAnchoredPosition({5, 5});
    popup->UpdateRewardLayout();
    EXPECT_EQ(heartCell->anchoredPosition(), templatePosition);
    EXPECT_TRUE(column.noAdsRoot->activeSelf());
}

// Needs the service's PermanentNoAds (the record's remove-ads flag).
TEST_F(WelcomeBackPopupTest, ANoAdsOwnerSeesNoNoAdsCellAndTheShortPopupSpreadsTheOtherThree) {
    GameData::Instance()->isRemoveAds = true;
    Cycle(WelcomeBackTier::Short, 0);
    auto* popup = Open<WelcomeBackShortPopup>(HandTicket(WelcomeBackTier::Short, 1));
    ASSERT_TRUE(Shows(popup));
    const WelcomeBackColumnView& column = popup->columns[0];
    EXPECT_FALSE(column.noAdsRoot->activeSelf());
    auto cellOf = [](const platform::Ref<platform::Image>& icon) {
        platform::Transform* at = &icon->transform();
        while (at->parent() && at->parent()->gameObject().name() != "Rewards") at = at->parent();
        return dynamic_cast<platform::RectTransform*>(at);
    };
    const std::vector<platform::RectTransform*> cells = {cellOf(column.icons[0]), cellOf(column.icons[2]),
                                                         cellOf(column.icons[3])};
    const float xs[] = {140.f, 410.f, 680.f};
    for (size_t c = 0; c < cells.size(); ++c) {
        ASSERT_NE(cells[c], nullptr);
        EXPECT_FLOAT_EQ(cells[c]->anchoredPosition().x, xs[c]) << c;
        EXPECT_FLOAT_EQ(cells[c]->anchoredPosition().y, 0.f) << c;
    }
    popup->CancelPresentation();

    Cycle(WelcomeBackTier::Long, 0);
    auto* longPopup = Open<WelcomeBackLongPopup>(HandTicket(WelcomeBackTier::Long, 1));
    for (const WelcomeBackColumnView& each : longPopup->columns) EXPECT_FALSE(each.noAdsRoot->activeSelf());
}

// Needs the configuration's gifts.
TEST_F(WelcomeBackPopupTest, EachColumnShowsItsGiftAndTheChestTooltipMarksTheShowingInspected) {
    Cycle(WelcomeBackTier::Long, 1);
    auto ticket = HandTicket(WelcomeBackTier::Long, 2);
    auto* popup = Open<WelcomeBackLongPopup>(ticket);
    ASSERT_TRUE(Shows(popup));
    const char* minutes[] = {"30m", "45m", "60m"};
    for (size_t i = 0; i < 3; ++i) {
        const WelcomeBackColumnView& column = popup->columns[i];
        EXPECT_EQ(TextOf(column.amounts[0]), minutes[i]) << i;
        EXPECT_EQ(TextOf(column.amounts[2]), minutes[i]) << i;
        EXPECT_EQ(column.icons[0]->sprite(), "WelcomeBack/Heart");
        EXPECT_EQ(column.icons[3]->sprite(), config.longGifts[i].chestIcon);
    }
    ASSERT_TRUE(popup->columns[2].chestItem->isClickable);
    popup->columns[2].chestItem->OnClick();
    ASSERT_TRUE(TooltipContainer::IsShowing());
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), &popup->columns[2].chestButton->gameObject());
    EXPECT_TRUE(ticket->inspected);
    // Its tooltip goes with the popup.
    popup->CancelPresentation();
    EXPECT_FALSE(TooltipContainer::IsShowing());
}

// ---- a claim ----

// Needs the service's claim transaction and the rules' available step.
TEST_F(WelcomeBackPopupTest, AClaimShowsTheStepClaimedPulsesInRealTimeAndHides) {
    Cycle(WelcomeBackTier::Long, 1);
    std::shared_ptr<WelcomeBackPresentation> ticket = service->PreparePresentation();
    ASSERT_NE(ticket, nullptr);
    ASSERT_EQ(ticket->step, 2);
    auto* popup = Open<WelcomeBackLongPopup>(ticket);
    ASSERT_TRUE(Shows(popup));
    service->MarkShown(ticket);
    // The game stopped: the pulse still runs.
    platform::Time::SetTimeScale(0.f);
    ASSERT_TRUE(Tap(popup->columns[1].claimButton));
    ASSERT_TRUE(popup->IsClaimed());
    EXPECT_EQ(GameData::Instance()->WelcomeBack().claimedSteps, 2);
    EXPECT_EQ(ColumnStates(*popup), (States{"claimed", "claimed", "locked"}));
    EXPECT_FALSE(ticket->claimedRewards.empty());
    // Pulsing: the panel out of its rest scale for a moment, then the popup goes by itself.
    bool pulsed = std::fabs(popup->panel->localScale().x - 1.f) > 1e-4f;
    const bool hid = engine->RunUntil(
        [&] {
            pulsed = pulsed || std::fabs(popup->panel->localScale().x - 1.f) > 1e-4f;
            return !Shows(popup);
        },
        120);
    EXPECT_TRUE(pulsed);
    EXPECT_TRUE(hid);
    EXPECT_TRUE(ticket->closed);
    // Claimed, a second tap claims nothing more.
    popup->Claim(2);
    EXPECT_EQ(GameData::Instance()->WelcomeBack().claimedSteps, 2);
}

}  // namespace
