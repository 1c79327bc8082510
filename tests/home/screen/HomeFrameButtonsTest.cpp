// The home screen's feature buttons: the visibility rules (as tables over the player's level, the
// record and what the services answer), the taps that open popups or show tooltips, the purchase
// attribution of the offer taps, and the community coins paid once.
//
// The services are scripted through a HomeLiveOps fake; the player record, the remote values and
// the device clock are the real ones.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "events/streaks/win_streak/ui/WinStreakHomeBtn.h"
#include "framework/events/CommonHook.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "shop/offers/chain_offer/ChainOfferHomeEntries.h"
#include "shop/offers/level_kits/HardLevelKitHomeEntries.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "shop/offers/secret_deal/SecretDealHomeEntries.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "shop/offers/womens_day/WomenDayHomeEntries.h"
#include "shop/vip/NoAdsVipPassHomeEntries.h"
#include "home/widgets/HomeController.h"
#include "level_flow/daily/DailyPopup.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/level_kits/HardLevelKitButton.h"
#include "remote_config/Configs.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// A popup the tests register under an offer popup's name, so a push can be seen.
class ProbeOfferPopup : public FrameBase {};

// A win-streak button that records whether it was asked to decide itself.
class RecordingWinStreakBtn : public WinStreakHomeBtn {
  public:
    // Replaces the real decision with a counter and a forced show. A test can then tell a button
    // that was asked to decide from one that merely happened to be visible, because only a call
    // raises the count.
    void CheckShowButton() override {
        ++checks;
        gameObject().SetActive(true);
    }
    int checks = 0;
};

// Scripted services: each answer is false until a test sets it; the calls are recorded.
class ScriptedOps : public HomeLiveOps,
                    public NoAdsVipPassHomeOps,
                    public SecretDealHomeOps,
                    public SeasonalOfferHomeOps,
                    public WomenDayHomeOps,
                    public StarterPackHomeOps,
                    public RecurringOfferHomeOps,
                    public CardPackHomeOps,
                    public ChainOfferHomeOps,
                    public PiggyBankHomeOps,
                    public WinStreakHomeOps {
  public:
    // Keyed by the exact method name, since SCRIPTED turns the name into the lookup string. A key
    // that matches no method raises no error: the method it was meant for just keeps answering
    // false.
    std::map<std::string, bool> answers;
    // Keyed by event id. An id with no entry stands for an event the player has not joined, and
    // TryGetJoinedSnapshot then returns false and leaves its out argument untouched.
    std::map<std::string, UserEventCycleSnapshot> joinedSnapshots;
    // Empty means there is no payload. MasterPassFindPayload hands out a pointer into this
    // optional, so a pointer obtained before a reset() must not be used after it.
    std::optional<MasterPassPayload> masterPass;
    // Names in call order, from which tests take counts and the first entry. Some methods answer
    // without logging, such as MasterPassFindPayload, ChainOfferGetConfig and
    // CardGuaranteedPackIsEventAvailableToShow, so front() is the first logged call and not
    // necessarily the first call made.
    std::vector<std::string> calls;
    int pushedPasses = 0;

    // The name is logged before the lookup, so a question with no scripted answer still shows up
    // in calls. find() is used rather than operator[] so that asking never adds an entry to
    // answers.
    bool Answer(const char* name) {
        calls.emplace_back(name);
        auto it = answers.find(name);
        return it != answers.end() && it->second;
    }

// One name serves as the override, the log entry and the key in answers. The override keyword
// makes the build fail if no interface declares the method, so this list cannot drift away from
// the interfaces unnoticed.
#define SCRIPTED(Method) \
    bool Method() override { return Answer(#Method); }
    SCRIPTED(StarterPackHasPayload)
    SCRIPTED(StarterPackCanShow)
    SCRIPTED(StarterPackIsValidLoginTime)
    SCRIPTED(SecretDealHasPayload)
    SCRIPTED(SecretDealCanShow)
    SCRIPTED(SecretDealCanInteractButton)
    SCRIPTED(SecretDealIsValidLoginTime)
    SCRIPTED(Recurring1Plus1HasPayload)
    SCRIPTED(Recurring1Plus1CanShow)
    SCRIPTED(Recurring1Plus1CanInteractButton)
    SCRIPTED(Recurring1Plus1IsValidLoginTime)
    SCRIPTED(RecurringOneOrAllHasPayload)
    SCRIPTED(RecurringOneOrAllCanShow)
    SCRIPTED(RecurringOneOrAllCanInteractButton)
    SCRIPTED(RecurringOneOrAllIsValidLoginTime)
    SCRIPTED(SummerOffer1HasPayload)
    SCRIPTED(SummerOffer1CanShow)
    SCRIPTED(SummerOffer1CanInteractButton)
    SCRIPTED(SummerOffer1IsValidLoginTime)
    SCRIPTED(SummerOffer2HasPayload)
    SCRIPTED(SummerOffer2CanShow)
    SCRIPTED(SummerOffer2CanInteractButton)
    SCRIPTED(SummerOffer2IsValidLoginTime)
    SCRIPTED(ValentineHasPayload)
    SCRIPTED(ValentineCanShow)
    SCRIPTED(ValentineCanInteractButton)
    SCRIPTED(ValentineIsValidLoginTime)
    SCRIPTED(WomenDayHasPayload)
    SCRIPTED(WomenDayCanShow)
    SCRIPTED(WomenDayCanInteractButton)
    SCRIPTED(WomenDayIsValidLoginTime)
    SCRIPTED(SpringDayHasPayload)
    SCRIPTED(SpringDayCanShow)
    SCRIPTED(SpringDayCanInteractButton)
    SCRIPTED(SpringDayIsValidLoginTime)
    SCRIPTED(IsPiggyBankEnabled)
    SCRIPTED(ChainOfferCheckChainRunningNoRule)
    SCRIPTED(ChainOfferHasStages)
    SCRIPTED(PiggyBankEndSesion)
    SCRIPTED(IsMasterPassEnabled)
    SCRIPTED(MasterPassIsUnlockFeature)
    SCRIPTED(MasterPassIsUnlockHint)
    SCRIPTED(MasterPassIsTimeSkipper)
    SCRIPTED(NoAdsVipPassRemoteEnabled)
    SCRIPTED(WinStreakIsHalloweenTheme)
#undef SCRIPTED

    bool TryGetJoinedSnapshot(const std::string& eventId, UserEventCycleSnapshot& out) override {
        // The event id is part of the log entry, so a search in calls for the bare method name
        // does not find it.
        calls.push_back("TryGetJoinedSnapshot:" + eventId);
        auto it = joinedSnapshots.find(eventId);
        if (it == joinedSnapshots.end()) return false;
        // The caller gets a copy. Changing an entry of joinedSnapshots therefore takes effect at
        // the next question and does not touch a snapshot already handed out.
        out = it->second;
        return true;
    }
    MasterPassPayload* MasterPassFindPayload() override { return masterPass ? &*masterPass : nullptr; }
    bool MasterPassRefreshTimeCheatState(MasterPassPayload*) override { return false; }
    void MasterPassSummerReconcileCurrentCycle() override {}
    void MasterPassHalloweenReconcileCurrentCycle() override {}
    // Builds no frame: the push is counted and the caller gets null.
    FrameBase* MasterPassPushMasterPassPopup(const MasterPassPayload*) override {
        ++pushedPasses;
        return nullptr;
    }
    // Not owned by the fake. It is null until a test sets it, and ChainOfferGetConfig returns it
    // whatever number it is asked for.
    ChainOfferConfig* chainConfig = nullptr;
    ChainOfferConfig* ChainOfferGetConfig(int32_t) override { return chainConfig; }
    // The tier is fixed and clearing it changes nothing here, so a clear can be seen only through
    // its entry in calls.
    UserSegmentTier ChainOfferGetPendingRewardTier() override { return UserSegmentTier::F; }
    void ChainOfferClearPendingRewardTier() override { calls.emplace_back("ChainOfferClearPendingRewardTier"); }
    bool ChainOfferShowChainOffer() override {
        calls.emplace_back("ChainOfferShowChainOffer");
        return true;
    }
    // One gold window: open until its validation finds it over (closeOnValidate).
    bool goldOpen = false, closeOnValidate = false;
    // Stands in for a window that runs out between two looks at it. Only a gold validation with
    // closeOnValidate set closes anything, and other types are logged and left alone. Code that
    // asks for availability before validating would still see the window open.
    void CardGuaranteedPackValidateActiveWindow(ECardGuaranteedPackType type) override {
        calls.emplace_back("CardGuaranteedPackValidateActiveWindow");
        if (type == ECardGuaranteedPackType::Gold && closeOnValidate) goldOpen = false;
    }
    // Reads the state left by the last validation and logs nothing, so refreshing the button does
    // not add this question to calls.
    bool CardGuaranteedPackIsEventAvailableToShow(ECardGuaranteedPackType type) override {
        return type == ECardGuaranteedPackType::Gold && goldOpen;
    }
    // The suffix keeps the two origins apart in calls: ":flow" for a popup the home flow opens by
    // itself, ":tap" for one opened from the button. The callback is dropped, so nothing that
    // waits for the popup to close will run.
    bool CardGuaranteedPackPopupShow(ECardGuaranteedPackType, bool isShowFromHomeFlow, std::function<void()>) override {
        calls.emplace_back(isShowFromHomeFlow ? "CardGuaranteedPackPopupShow:flow" : "CardGuaranteedPackPopupShow:tap");
        return true;
    }
};

// Must hold the popup name behind each row of the timed offer taps. SetUp registers a
// ProbeOfferPopup under each of these names, and ActiveProbes then counts them without caring
// which offer it was.
const char* const OfferPopups[] = {"StarterPackIapPopup", "SecretDealPopup",   "Recurring1Plus1Popup",
                                   "RecurringOneOrAllPopup", "SummerOffer1Popup", "SummerOffer2Popup",
                                   "ValentineIapPopup",      "WomenDayPopup",     "SpringDayIapPopup"};

// Builds one live home frame on a pinned clock, a fresh record and the scripted services. Much of
// what it sets up is process-wide (installed services, the record, clock, time zone, analytics
// data), so anything added to SetUp that outlives the engine needs its counterpart in TearDown.
class HomeFrameButtonsTest : public ::testing::Test {
  protected:
    // The order matters. The zone and the clock are set before the record is created, and the
    // services are installed before the controller exists, so whatever the home screen asks during
    // its first frame already goes to the fake.
    void SetUp() override {
        wiring::HomeScreen();
        // A fixed offset instead of the machine's own zone keeps "today" and "yesterday" the same
        // wherever the tests run: 03:00 UTC reads as 10:00 on the same date.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        // Wednesday 7 January 2026, 10:00 local time.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 1, 7, 3, 0, 0, DateTimeKind::Utc));
        platform::EngineOptions options;
        // The store works in the test's own temporary directory, so saved values do not carry over
        // from one test to the next.
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Install(GameData::CreateGameData());
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        // The switch for the daily reward lives in the store. It is on by default here, and one
        // test sets it to 0 to see the whole feature vanish.
        engine->Store()->SetInt("daily_reward", 1);
        HomeFrame::RegisterTemplates();
        DailyPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        for (const char* name : OfferPopups)
            platform::Templates::Register(
                name, [](platform::GameObject& root) { root.AddComponent<ProbeOfferPopup>(); },
                platform::Templates::TransformOf<platform::RectTransform>());
        // The provider returns an empty list, so the plugin runs without any event configuration.
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
        KitTooltipManager::ResetForTests();
        // The same object is installed under each interface it implements, so all answers and
        // calls meet in one place. The installers receive a plain pointer to a fixture member,
        // which is why TearDown has to take them all out again before the fixture goes away.
        HomeLiveOps::Install(&ops);
        NoAdsVipPassHomeOps::Install(&ops);
        SecretDealHomeOps::Install(&ops);
        SeasonalOfferHomeOps::Install(&ops);
        WomenDayHomeOps::Install(&ops);
        StarterPackHomeOps::Install(&ops);
        RecurringOfferHomeOps::Install(&ops);
        CardPackHomeOps::Install(&ops);
        ChainOfferHomeOps::Install(&ops);
        PiggyBankHomeOps::Install(&ops);
        WinStreakHomeOps::Install(&ops);
        // The placement is process-wide. Starting from none means that a placement seen later was
        // set by the tap under test.
        Metricove::Data().IAPPlacement = IAPPlacement::none;

        controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        // The frame is fetched only after one engine frame has run with the controller in place.
        engine->RunFrames(1);
        frame = controller->HomeFrame();
        // A fatal failure in SetUp makes the test framework skip the test body but still run
        // TearDown. The tests can therefore use frame without checking it for null.
        ASSERT_NE(frame, nullptr);
        // Binding twice must not make a tap run twice.
        frame->BindFeatureButtons();
        frame->BindFeatureButtons();
    }
    // Services come out first, then the engine goes, then the record. The record stays installed
    // while the engine is destroyed, so objects going down with it can still reach the player's
    // data. The clock and the zone are given back near the end for the same reason.
    void TearDown() override {
        HomeLiveOps::Install(nullptr);
        NoAdsVipPassHomeOps::Install(nullptr);
        SecretDealHomeOps::Install(nullptr);
        SeasonalOfferHomeOps::Install(nullptr);
        WomenDayHomeOps::Install(nullptr);
        StarterPackHomeOps::Install(nullptr);
        RecurringOfferHomeOps::Install(nullptr);
        CardPackHomeOps::Install(nullptr);
        ChainOfferHomeOps::Install(nullptr);
        PiggyBankHomeOps::Install(nullptr);
        WinStreakHomeOps::Install(nullptr);
        KitTooltipManager::ResetForTests();
        platform::Browser::Clear();
        EventCycleRollbackPlugin::ClearActivePlugin();
        CommonHook::Home::ClearOnHomeHandleLiveOpsUpdate();
        engine.reset();
        GameData::Install(nullptr);
        // The community reward sets this static flag until its popup hides. A test that stops at a
        // fatal assertion before that would otherwise pass the paused state on to the next one.
        TempData::IsPauseUpdateCoinBar = false;
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        wiring::UnwireHomeScreen();
    }

    // Looks the record up on each call. The daily test installs a new record for each row, so a
    // reference kept across rows would point at a record that has been replaced.
    GameData& Data() { return *GameData::Instance(); }
    // Null counts as hidden. An expectation of false therefore also passes for a button that was
    // never built, while an expectation of true needs the button to exist and be switched on.
    static bool Shown(platform::Component* widget) { return widget && widget->gameObject().activeSelf(); }
    static bool Shown(platform::GameObject* object) { return object && object->activeSelf(); }
    // A feature's button in the left column, by its name (none: not built).
    platform::GameObject* LeftButton(const char* name) const {
        // Looks in two steps so that a missing column gives null just as a missing button does,
        // instead of a call through a null pointer.
        platform::Transform* column = frame->transform().Find("LeftButtons");
        platform::Transform* button = column ? column->Find(name) : nullptr;
        return button ? &button->gameObject() : nullptr;
    }
    // Presses as a tap does (a hidden button takes no taps, so it is shown first).
    static void Tap(platform::Button* button) {
        // The fatal assertion leaves only this helper, not the test that called it. After a null
        // button the test is marked as failed and carries on with its next statement.
        ASSERT_NE(button, nullptr);
        // Since the button is switched on here, one that is hidden after a Tap must have been
        // hidden by the tap's handler.
        button->gameObject().SetActive(true);
        button->Press();
    }
    std::vector<std::string> Tooltips() const { return KitTooltipManager::Shown(); }
    // Counts the popups that are switched on at this moment. An instance that still exists but has
    // been turned off, for example by TurnOffAllFrames, adds nothing.
    int ActiveProbes() const {
        int count = 0;
        for (auto* popup : platform::FindObjectsOfType<ProbeOfferPopup>())
            if (popup->gameObject().activeSelf()) ++count;
        return count;
    }

    // Declared before the engine and so destroyed after it: the directory is still there when the
    // engine lets go of its store.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    // The test framework creates a new fixture for each test, so answers and calls start empty.
    // Inside one test they pile up, and tests that loop over rows clear or overwrite what they
    // need.
    ScriptedOps ops;
    HomeController* controller = nullptr;
    HomeFrame* frame = nullptr;
};

// ---------------------------------------------------------------- layout

// The columns' buttons, their labels and their dots are all placed by the screen's layout: the
// buttons at the column's size, the labels in the buttons' type, the dots in the corners' size.
TEST_F(HomeFrameButtonsTest, EveryColumnButtonItsLabelAndItsDotAreLaidOut) {
    // Guards against an empty pass. If the columns held no buttons, the checks in the loop would
    // never run and the test would otherwise succeed.
    int buttons = 0;
    // The loop below visits direct children only, so the daily container, which sits inside the
    // left column, is named as a column of its own.
    for (const char* columnName : {"LeftButtons", "RightButtons", "LeftButtons/DailyBtnContainer"}) {
        platform::Transform* column = frame->transform().Find(columnName);
        ASSERT_NE(column, nullptr) << columnName;
        // The daily container's own button has its own size; every other column button the column's.
        const bool sized = std::string(columnName) != "LeftButtons/DailyBtnContainer";
        for (platform::Transform* child : column->children()) {
            auto* button = child->gameObject().GetComponent<platform::Button>();
            if (!button) continue;
            SCOPED_TRACE(child->gameObject().name());
            auto* rect = dynamic_cast<platform::RectTransform*>(child);
            ASSERT_NE(rect, nullptr);
            if (sized) EXPECT_EQ(rect->sizeDelta(), platform::Vector2(130, 130));
            // The label is optional: a button without a "Txt" child passes. The type size is
            // checked in the daily container too, although the button size is not.
            if (platform::Transform* label = child->Find("Txt"))
                if (auto* text = label->gameObject().GetComponent<platform::Text>()) EXPECT_EQ(text->fontSize(), 26.f);
            ++buttons;
        }
    }
    EXPECT_GT(buttons, 10);
    auto* dot = dynamic_cast<platform::RectTransform*>(
        frame->transform().Find("LeftButtons/DailyBtnContainer/BtnDaily/DailyNotiIcon"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->sizeDelta(), platform::Vector2(36, 36));
    // The progress widgets' notice dots sit in their buttons' corner, leaving the buttons' size.
    for (const char* path : {"RightButtons/BtnMasterPassActive/PassNotice", "RightButtons/BtnHalloween/HalloweenNotice"}) {
        SCOPED_TRACE(path);
        auto* notice = dynamic_cast<platform::RectTransform*>(frame->transform().Find(path));
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->sizeDelta(), platform::Vector2(40, 40));
    }
}

// ---------------------------------------------------------------- visibility rules

TEST_F(HomeFrameButtonsTest, DailyButtonFollowsLevelClaimAndMissedDays) {
    struct Case {
        int32_t level;
        bool claimedToday, missedDay;
        bool container, grey, real, dot;
    };
    const Case cases[] = {
        {4, false, false, false, false, false, false},  // below 5: nothing at all
        {5, false, false, true, true, false, true},     // the grey face from 5
        {9, false, false, true, true, false, true},
        {10, false, false, true, false, true, true},  // the real one from 10, unclaimed: dot
        {10, true, false, true, false, true, false},  // claimed, nothing missed: no dot
        {12, true, true, true, false, true, true},    // claimed but a day was missed: dot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " claimed " << c.claimedToday << " missed "
                                        << c.missedDay);
        // Each row starts from a new record, because claims and missed days are stored there and
        // would carry over from the row before.
        auto record = GameData::CreateGameData();
        record->level = c.level;
        GameData::Install(std::move(record));
        // The day count is brought up to date first, and the skipped day comes before the claim.
        // In the last row one day passes unclaimed and the new day is then claimed, which gives
        // both "claimed today" and "missed a day". Claiming before the skip would put the claim on
        // the day left behind.
        Data().CheckIncreaseDailyDay();
        if (c.missedDay) Data().CheatNextDay(1);
        if (c.claimedToday) Data().ClaimToday();
        // Checks that the steps above really produced the state the row names. Without this, a
        // wrong setup would look like a wrong visibility rule.
        ASSERT_EQ(Data().HasClaimedRewardToday(), c.claimedToday);
        ASSERT_EQ(Data().HasAnyMissedDay(), c.missedDay);
        // The dot starts switched off, so a visible dot must come from the call below and not from
        // the previous row.
        frame->dailyNotiIcon->SetActive(false);

        frame->CheckShowDailyIcon();
        EXPECT_EQ(Shown(frame->dailyBtnContainer.Get()), c.container);
        EXPECT_EQ(Shown(frame->btnDailyGray.Get()), c.grey);
        EXPECT_EQ(Shown(frame->btnDaily.Get()), c.real);
        // Under the show level the row expects the container itself to be hidden, and the dot's
        // own flag is left out of the check.
        if (c.level >= HomeFrame::DailyShowLevel) {
            EXPECT_EQ(Shown(frame->dailyNotiIcon.Get()), c.dot);
        }
    }
    // The expected text goes through the same localization call, so the check holds in whichever
    // language is active. The number is the level at which the real button takes over from the
    // grey one.
    EXPECT_EQ(frame->textDailyLock->text(), TMPLocalizeUtils::GetLocalizedString("UNLOCK", "10"));
}

TEST_F(HomeFrameButtonsTest, DailyButtonHidesEverythingWhenTheDailyRewardIsOff) {
    Data().level = 30;
    frame->CheckShowDailyIcon();
    // Proves the button was up before the switch is turned off, so the hidden states below are a
    // change and not the starting state.
    ASSERT_TRUE(Shown(frame->btnDaily.Get()));
    engine->Store()->SetInt("daily_reward", 0);
    // Nothing is reloaded between the store write and this call, so the check has to read the
    // switch afresh each time it runs.
    frame->CheckShowDailyIcon();
    EXPECT_FALSE(Shown(frame->dailyBtnContainer.Get()));
    EXPECT_FALSE(Shown(frame->btnDaily.Get()));
    EXPECT_FALSE(Shown(frame->btnDailyGray.Get()));
    EXPECT_FALSE(Shown(frame->dailyNotiIcon.Get()));
}

TEST_F(HomeFrameButtonsTest, CoinOffersShowFromLevelTwentyForFiveMinutes) {
    struct Case {
        int32_t level;
        int seconds;  // since the window started
        bool shown;
    };
    // The window is half open: second 0 and second 299 are inside, while second 300, exactly five
    // minutes, is already outside. The level 19 row is well inside the time and fails on the level
    // alone, and the level 40 row shows that a high level does not extend the window.
    const Case cases[] = {{19, 10, false}, {20, 0, true}, {20, 299, true}, {20, 300, false}, {40, 301, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " after " << c.seconds << " s");
        Data().level = c.level;
        // The start is moved back instead of the clock being moved forward, so a row needs no
        // waiting and leaves the pinned time as it is for the others.
        Data().SetStartCoinOffersTime(DateTime::Now() - TimeSpan::FromSeconds(c.seconds));
        frame->CheckShowCoinOffersIcon();
        EXPECT_EQ(Shown(frame->btnCoinOffers.Get()), c.shown);
    }
}

TEST_F(HomeFrameButtonsTest, ChainOfferSharesTheWeeksWithThePiggyBank) {
    ops.answers["ChainOfferHasStages"] = true;
    // The week of 22 December 2025 is odd, the next one even (parity is taken on UTC dates).
    const DateTime oddStart(2025, 12, 23, 12, 0, 0, DateTimeKind::Local);
    // Both starts are at local noon, which is 05:00 UTC on the same date under the fixture's +7
    // offset. The week is therefore the same whether it is taken from the local or the UTC date.
    const DateTime evenStart(2025, 12, 30, 12, 0, 0, DateTimeKind::Local);
    struct Case {
        const char* what;
        int32_t level;
        bool piggyEnabled;
        DateTime start;
        bool running, piggyEnded;
        bool shown;
    };
    // From level 25 on, the rows spell out one rule. Without a piggy bank the chain offer shows
    // regardless of the week. With one, a running chain shows in both kinds of week, and an ended
    // piggy bank opens the button only in an odd week. So "even week, no chain" stays hidden
    // although its piggy bank has ended.
    const Case cases[] = {
        {"below 25", 24, false, oddStart, true, true, false},
        {"no piggy bank: shown", 25, false, evenStart, false, false, true},
        {"even week, no chain", 30, true, evenStart, false, true, false},
        {"even week, chain runs", 30, true, evenStart, true, false, true},
        {"odd week, piggy ended", 30, true, oddStart, false, true, true},
        {"odd week, chain runs", 30, true, oddStart, true, false, true},
        {"odd week, neither", 30, true, oddStart, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().level = c.level;
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = "chain_offer";
        snapshot.joined = true;
        snapshot.cycleStartLocal = c.start;
        // Thirty days keep the pinned date inside the cycle for both starts: 23 December runs to
        // 22 January and 30 December to 29 January, while the clock says 7 January. No row is
        // hidden just because its cycle has run out.
        snapshot.cycleEndLocal = c.start + TimeSpan::FromDays(30);
        snapshot.isActiveNow = true;
        ops.joinedSnapshots["chain_offer"] = snapshot;
        ops.answers["IsPiggyBankEnabled"] = c.piggyEnabled;
        ops.answers["ChainOfferCheckChainRunningNoRule"] = c.running;
        ops.answers["PiggyBankEndSesion"] = c.piggyEnded;
        CheckShowChainOfferButton(*frame);
        EXPECT_EQ(Shown(LeftButton("BtnChainOffer")), c.shown);
    }
    // A chain without stages hides the button whatever its cycle says.
    ops.answers["ChainOfferHasStages"] = false;
    CheckShowChainOfferButton(*frame);
    EXPECT_FALSE(Shown(LeftButton("BtnChainOffer")));
    ops.answers["ChainOfferHasStages"] = true;
    // A cycle finished by time never shows the button.
    ops.joinedSnapshots["chain_offer"].isFinishedByTime = true;
    // The chain is set to running because the last row left it stopped in an odd week, which hides
    // the button anyway. With level 30, stages and a running chain the button would show, so the
    // finished cycle is the one thing left that can hide it.
    ops.answers["ChainOfferCheckChainRunningNoRule"] = true;
    CheckShowChainOfferButton(*frame);
    EXPECT_FALSE(Shown(LeftButton("BtnChainOffer")));
}

TEST_F(HomeFrameButtonsTest, HardLevelKitsHideWhenBoughtTodayOrTimeIsUp) {
    // Tier F: 300 s.
    const DateTime now = DateTime::Now();
    struct Case {
        const char* what;
        DateTime start, lastBuy;
        int32_t uiVersion;
        bool doorToDoor, magicSpell;
    };
    // "Today" is a calendar day, not a span of 24 hours. A purchase one minute ago falls on 7
    // January and hides the kit although 240 of its 300 seconds remain; one made a day ago falls
    // on 6 January and does not. At exactly 300 seconds the time counts as up.
    const Case cases[] = {
        {"running, version 1", now - TimeSpan::FromSeconds(60), DateTime::MinValue(), 1, true, false},
        {"running, version 2", now - TimeSpan::FromSeconds(60), DateTime::MinValue(), 2, false, true},
        {"bought today with time left", now - TimeSpan::FromSeconds(60), now - TimeSpan::FromMinutes(1), 1, false,
         false},
        {"bought yesterday", now - TimeSpan::FromSeconds(60), now - TimeSpan::FromDays(1), 1, true, false},
        {"time is up", now - TimeSpan::FromSeconds(300), DateTime::MinValue(), 1, false, false},
        {"never started", DateTime::MinValue(), DateTime::MinValue(), 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start is kept in the record as round-trip text, unlike the purchase date, which has
        // a setter. The minimum date stands for a kit that never started.
        Data().hardLevelKitStartTime = c.start.ToString("o");
        Data().SetLastBuyHardLevelKitDate(c.lastBuy);
        // The stored version picks which of the kit's two buttons appears: 1 gives the
        // door-to-door one, 2 the magic spell one. No row expects both.
        Data().lastShowHardLevelKitUIVer = c.uiVersion;
        CheckShowHardLevelKitButtons(*frame);
        EXPECT_EQ(Shown(LeftButton("DoorToDoorPackBtn")), c.doorToDoor);
        EXPECT_EQ(Shown(LeftButton("MagicSpellPackBtn")), c.magicSpell);
        // The super-hard kit never started: both of its buttons stay hidden.
        EXPECT_FALSE(Shown(LeftButton("DroneShippingPackBtn")));
        EXPECT_FALSE(Shown(LeftButton("ArcaneSupplyPackBtn")));
    }
}

TEST_F(HomeFrameButtonsTest, MasterPassButtonsByLevelAndSession) {
    struct Case {
        const char* what;
        bool payload, enabled, joined, started, ended, unlockFeature, unlockHint;
        bool active, inactive;
    };
    // The first three rows each fail one basic condition: a payload, a session that has not ended,
    // a pass that is enabled. After that, a player past the unlock needs a started session for the
    // active button, and a player in the hint levels needs a joined one for the inactive button.
    // No row expects both buttons together.
    const Case cases[] = {
        {"no payload", false, true, true, true, false, true, false, false, false},
        {"ended session", true, true, true, true, true, true, false, false, false},
        {"no pass enabled", true, false, true, true, false, true, false, false, false},
        {"level above 19, started", true, true, true, true, false, true, false, true, false},
        {"level above 19, not started", true, true, true, false, false, true, false, false, false},
        {"hint levels, joined", true, true, true, false, false, false, true, false, true},
        {"hint levels, not joined", true, true, false, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the payload of the previous row, so a row without one really finds none.
        ops.masterPass.reset();
        if (c.payload) {
            MasterPassPayload payload;
            payload.joinedSession = c.joined;
            payload.startedSession = c.started;
            payload.endedSession = c.ended;
            ops.masterPass = payload;
        }
        ops.answers["IsMasterPassEnabled"] = c.enabled;
        ops.answers["MasterPassIsUnlockFeature"] = c.unlockFeature;
        ops.answers["MasterPassIsUnlockHint"] = c.unlockHint;
        frame->CheckShowButtonMasterPass();
        EXPECT_EQ(Shown(frame->btnMasterPassActive.Get()), c.active);
        EXPECT_EQ(Shown(frame->btnMasterPassInactive.Get()), c.inactive);
    }
}

TEST_F(HomeFrameButtonsTest, TimedOfferButtonsFollowTheirServices) {
    // The features' buttons (home entries), found by their names in the left column.
    const std::pair<const char*, const char*> entryButtons[] = {
        {"StarterPackCanShow", "BtnStarterPack"},   {"Recurring1Plus1CanShow", "BtnRecurring1Plus1"},
        {"SecretDealCanShow", "BtnSecretDeal"},     {"SummerOffer1CanShow", "BtnSummerOffer1"},
        {"SummerOffer2CanShow", "BtnSummerOffer2"}, {"ValentineCanShow", "BtnValentineIap"},
        {"WomenDayCanShow", "BtnWomenDayIap"},      {"SpringDayCanShow", "BtnSpringDayIap"},
    };
    // The order matters: the first pass shows the buttons, the second has to take visible ones
    // down again. The first pass also proves that each name exists in the column, since a misspelt
    // name would read as hidden and satisfy the second pass by itself.
    for (bool canShow : {true, false}) {
        for (const auto& [answer, name] : entryButtons) ops.answers[answer] = canShow;
        CheckShowButtonStarterPackIap(*frame);
        CheckShowButtonSecretDeal(*frame);
        CheckShowButtonRecurring1Plus1Iap(*frame);
        CheckShowButtonSummerOffer1(*frame);
        CheckShowButtonSummerOffer2(*frame);
        CheckShowButtonValentineIap(*frame);
        CheckShowButtonWomenDayIap(*frame);
        CheckShowButtonSpringDayIap(*frame);
        for (const auto& [answer, name] : entryButtons) EXPECT_EQ(Shown(LeftButton(name)), canShow) << answer;
    }
}

TEST_F(HomeFrameButtonsTest, TheThemedWinStreakButtonDecidesItselfAndTheOtherHides) {
    // The two buttons are created outside the home frame. They become part of the win streak entry
    // only through the pointers assigned below, so the test decides which objects the entry
    // chooses between.
    auto* normal = platform::GameObject::Create("Normal")->AddComponent<RecordingWinStreakBtn>();
    auto* halloween = platform::GameObject::Create("Halloween")->AddComponent<RecordingWinStreakBtn>();
    // The win streak's home entry keeps its buttons on the screen.
    WinStreakHomeButtons* buttons = WinStreakHomeButtons::Of(*frame);
    ASSERT_NE(buttons, nullptr);
    buttons->normal = normal;
    buttons->halloween = halloween;
    // The second pass swaps the roles: the button hidden in the first pass has to come back and
    // the visible one has to go.
    for (bool halloweenTheme : {false, true}) {
        SCOPED_TRACE(testing::Message() << "Halloween theme " << halloweenTheme);
        ops.answers["WinStreakIsHalloweenTheme"] = halloweenTheme;
        RecordingWinStreakBtn* active = halloweenTheme ? halloween : normal;
        RecordingWinStreakBtn* inactive = halloweenTheme ? normal : halloween;
        // Remembers the count so that the later comparison speaks about this one refresh, and an
        // extra second call would be noticed as well.
        const int before = active->checks;
        // The button that should lose is switched on first. Otherwise it might be found hidden
        // without the refresh having done anything.
        inactive->gameObject().SetActive(true);
        CheckShowButtonWinStreak(*frame);
        EXPECT_EQ(ActiveWinStreakHomeBtn(*frame), active);
        EXPECT_EQ(InactiveWinStreakHomeBtn(*frame), inactive);
        EXPECT_EQ(active->checks, before + 1);
        EXPECT_FALSE(Shown(inactive));
        EXPECT_TRUE(Shown(active));
    }
}

// ---------------------------------------------------------------- taps

TEST_F(HomeFrameButtonsTest, DailyTapOpensTheDailyPopupAndGreyTapTellsTheUnlockLevel) {
    // Level 12 is past the 10 at which the real daily button replaces the grey one, so the press
    // goes to the button that opens the popup.
    Data().level = 12;
    frame->CheckShowDailyIcon();
    ASSERT_TRUE(Shown(frame->btnDaily.Get()));
    frame->btnDaily->Press();
    DailyPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    // Init ran: the calendar is on today.
    EXPECT_GE(popup->TodayIndex(), 0);
    // The popup was opened by a press, and the feature's analytics data must say so.
    EXPECT_EQ(Metricove::Data().GetFeatureData(FeatureType::daily_reward)->OpenType,
              FeatureData::OpenTypeEnum::Click);

    // Going back under 10 brings the grey button out again on the next refresh. Its press is
    // compared with a list of exactly one tooltip, so a second message would fail too.
    Data().level = 9;
    frame->CheckShowDailyIcon();
    ASSERT_TRUE(Shown(frame->btnDailyGray.Get()));
    frame->btnDailyGray->Press();
    EXPECT_EQ(Tooltips(), std::vector<std::string>{TMPLocalizeUtils::GetLocalizedString("UNLOCK", "10")});
}

TEST_F(HomeFrameButtonsTest, InactiveMasterPassTellsTheUnlockLevelOrTheSeasonEnd) {
    struct Case {
        int32_t level;
        bool startedSession;
        std::optional<std::string> tooltip;
    };
    // The level is looked at first: under 20 the answer is the unlock level whether or not the
    // session has started. From 20 on the session decides, and one that never started gets the
    // season message, while a started one leaves the tap silent.
    const Case cases[] = {
        {15, false, TMPLocalizeUtils::GetLocalizedString("UNLOCK", "20")},
        {15, true, TMPLocalizeUtils::GetLocalizedString("UNLOCK", "20")},
        {20, false, "The season is over"},
        {25, true, std::nullopt},  // a live started session: nothing to tell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " started " << c.startedSession);
        // The tooltip list keeps growing until it is reset, so without this a row would also see
        // the messages of the rows before it.
        KitTooltipManager::ResetForTests();
        Data().level = c.level;
        MasterPassPayload payload;
        payload.joinedSession = true;
        payload.startedSession = c.startedSession;
        ops.masterPass = payload;
        // CheckShowButtonMasterPass is not run here, so the button's visibility does not follow
        // the row. Tap switches it on and the row tests the handler alone.
        Tap(frame->btnMasterPassInactive.Get());
        if (c.tooltip) EXPECT_EQ(Tooltips(), std::vector<std::string>{*c.tooltip});
        else EXPECT_TRUE(Tooltips().empty());
    }
}

TEST_F(HomeFrameButtonsTest, TimedOfferTapsGiveTheirThreeAnswers) {
    struct Offer {
        platform::Ref<platform::Button> HomeFrame::*field;
        const char* prefix;
        // The suffix of the service question that decides whether a tap still counts. It is joined
        // to the prefix, so "SecretDeal" and "CanInteractButton" give the key
        // "SecretDealCanInteractButton". The starter pack uses "CanShow", as its interface is
        // scripted without a separate interaction question.
        const char* gate;
        // A home entry's button, found by its name in the left column.
        const char* entryButton = nullptr;
    };
    // The one-or-all offer has no button name, so its row falls through to a direct call of
    // OnClickOneOrAll. The other rows press the button they name in the left column.
    const Offer offers[] = {
        {nullptr, "StarterPack", "CanShow", "BtnStarterPack"},
        {nullptr, "SecretDeal", "CanInteractButton", "BtnSecretDeal"},
        {nullptr, "Recurring1Plus1", "CanInteractButton", "BtnRecurring1Plus1"},
        {nullptr, "RecurringOneOrAll", "CanInteractButton"},
        {nullptr, "SummerOffer1", "CanInteractButton", "BtnSummerOffer1"},
        {nullptr, "SummerOffer2", "CanInteractButton", "BtnSummerOffer2"},
        {nullptr, "Valentine", "CanInteractButton", "BtnValentineIap"},
        {nullptr, "WomenDay", "CanInteractButton", "BtnWomenDayIap"},
        {nullptr, "SpringDay", "CanInteractButton", "BtnSpringDayIap"},
    };
    struct Answer {
        bool payload, gate, validClock;
        const char* tooltip;  // nullptr: none
        bool popup;
    };
    // Each of the first three rows turns off a single condition, so its outcome can be put down to
    // that condition. A missing payload is silent, and the other two refusals explain themselves
    // with a tooltip. Only the row with all three conditions met may open a popup.
    const Answer answers[] = {
        {false, true, true, nullptr, false},                     // no payload: nothing
        {true, false, true, "The event is not active.", false},  // the state changed since the refresh
        {true, true, false, "EVENT_MISMATCH_DATE_TIME", false},  // the clock is before the last login
        {true, true, true, nullptr, true},
    };
    for (size_t i = 0; i < std::size(offers); ++i) {
        const Offer& offer = offers[i];
        for (const Answer& a : answers) {
            SCOPED_TRACE(testing::Message() << offer.prefix << " payload " << a.payload << " gate " << a.gate
                                            << " clock " << a.validClock);
            KitTooltipManager::ResetForTests();
            // Closes the popup that the previous row may have opened, so that ActiveProbes counts
            // this row's alone.
            FrameManager::Instance()->TurnOffAllFrames();
            Metricove::Data().IAPPlacement = IAPPlacement::none;
            // Forgets the previous offer's answers. A handler that asks about the wrong offer then
            // reads false and fails its row, where a leftover true could hide the mix-up.
            ops.answers.clear();
            ops.answers[std::string(offer.prefix) + "HasPayload"] = a.payload;
            ops.answers[std::string(offer.prefix) + offer.gate] = a.gate;
            ops.answers[std::string(offer.prefix) + "IsValidLoginTime"] = a.validClock;

            if (offer.field) Tap((frame->*offer.field).Get());
            else if (offer.entryButton) {
                platform::GameObject* button = LeftButton(offer.entryButton);
                ASSERT_NE(button, nullptr);
                Tap(button->GetComponent<platform::Button>());
            }
            else OnClickOneOrAll(*frame);

            if (a.tooltip) {
                // The clock message is given in the table as a localization key and has to be
                // translated before comparing, while the inactive message is already the text
                // shown to the player.
                const std::string expected = std::string(a.tooltip) == "EVENT_MISMATCH_DATE_TIME"
                                                 ? TMPLocalizeUtils::GetLocalizedString(a.tooltip)
                                                 : std::string(a.tooltip);
                EXPECT_EQ(Tooltips(), std::vector<std::string>{expected});
            } else {
                EXPECT_TRUE(Tooltips().empty());
            }
            EXPECT_EQ(ActiveProbes(), a.popup ? 1 : 0);
            // The placement belongs to the popup and not to the press: a refused tap must leave it
            // at none, or a later purchase would be credited to the home icon.
            EXPECT_EQ(Metricove::Data().IAPPlacement, a.popup ? IAPPlacement::home_icon_pack : IAPPlacement::none);
        }
    }
}

TEST_F(HomeFrameButtonsTest, OfferAndNoAdsTapsAttributeToTheHomeIcon) {
    const std::pair<const char*, platform::Ref<platform::Button> HomeFrame::*> buttons[] = {
        {"no-ads", &HomeFrame::btnNoAds},
        {"special deal", &HomeFrame::btnSpecialDeal},
    };
    for (const auto& [what, field] : buttons) {
        // Cleared before each press, because the value left by the previous button is the very one
        // expected here and would make the check pass by itself.
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        Tap((frame->*field).Get());
        EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack) << what;
    }
    // The piggy bank's button (its home entry), found by its name in the left column.
    Metricove::Data().IAPPlacement = IAPPlacement::none;
    Tap(LeftButton("BtnPiggyBank")->GetComponent<platform::Button>());
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack) << "piggy bank";
    // The chain offer opens its popup through the service, attributed the same way.
    Metricove::Data().IAPPlacement = IAPPlacement::none;
    // No chain snapshot is scripted in this test, so there is no ended cycle to settle and the tap
    // goes on to open the popup.
    Tap(LeftButton("BtnChainOffer")->GetComponent<platform::Button>());
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    EXPECT_EQ(std::count(ops.calls.begin(), ops.calls.end(), "ChainOfferShowChainOffer"), 1);
}

// Under the player's bar the screen counts down the timed no-ads: hidden without any, the time
// left once some are given, hidden again under the permanent no-ads. Showing it starts no clock.
TEST_F(HomeFrameButtonsTest, TheScreenShowsTheTimedNoAdsLeft) {
    platform::Transform* content = frame->transform().Find("NoAdsTimeCountdown/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->gameObject().activeSelf());
    // Building the screen and hiding the countdown must not create a time provider as a side
    // effect.
    EXPECT_EQ(platform::FindObjectOfType<TrustTimeProvider>(), nullptr);

    // Ninety minutes read as "1:30:00". No engine frame is run between the grant and the checks,
    // so the countdown has to react to the grant itself and not wait for its next update.
    NoAdsTime::Grant(90, "reward", "test");
    EXPECT_TRUE(content->gameObject().activeSelf());
    const platform::Transform* text = content->Find("TxtTime");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->gameObject().GetComponent<platform::Text>()->text(), "1:30:00");

    RuzIRE::SetIsNoAds(true);
    // Time is still being added here, so the countdown cannot be hidden for lack of it. The hiding
    // has to come from the permanent no-ads.
    NoAdsTime::Grant(1, "reward", "test");
    EXPECT_FALSE(content->gameObject().activeSelf());
}

// A tap re-checks the window first: one that ended meanwhile opens nothing and takes its button
// away; an open one opens the popup from the home icon.
TEST_F(HomeFrameButtonsTest, AGoldPackTapChecksTheWindowBeforeItOpens) {
    const struct {
        const char* name;
        bool endsOnValidate;
        bool opened;
    } rows[] = {{"the window ended since the button showed", true, false}, {"the window is open", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row looks at its own calls, and the check on the first entry below depends on this.
        ops.calls.clear();
        ops.goldOpen = true;
        ops.closeOnValidate = row.endsOnValidate;
        CheckShowButtonCardGuaranteedPack(*frame);
        platform::GameObject* gold = LeftButton("BtnCardGuaranteedPackGold");
        // closeOnValidate is already set when the button is refreshed, yet the button must be
        // visible. A refresh that validated the window would close it at this point, so the
        // closing in the first row has to come from the tap.
        ASSERT_TRUE(Shown(gold));
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        // Pressed directly and not through Tap: the button is known to be visible, and its
        // visibility afterwards is part of what is checked.
        gold->GetComponent<platform::Button>()->Press();
        ASSERT_FALSE(ops.calls.empty());
        EXPECT_EQ(ops.calls.front(), "CardGuaranteedPackValidateActiveWindow");
        // The ":tap" entry also proves that the popup was asked for as a player's action and not
        // as a step of the home flow.
        EXPECT_EQ(std::count(ops.calls.begin(), ops.calls.end(), "CardGuaranteedPackPopupShow:tap"), row.opened ? 1 : 0);
        EXPECT_EQ(Shown(gold), row.opened);
        EXPECT_EQ(Metricove::Data().IAPPlacement, row.opened ? IAPPlacement::home_icon_pack : IAPPlacement::none);
    }
}

TEST_F(HomeFrameButtonsTest, EndedChainTapPaysLeftoverFreeStagesOnlyFromFourClaimed) {
    using T = Reward::Type;
    // Puts all the rewards of a stage into a single preview, so a stage may pay several kinds at
    // once.
    auto stage = [](ChainOfferType type, std::vector<Reward> rewards) {
        ChainOfferStage made;
        made.ChainOfferType = type;
        RewardPreview preview;
        preview.rewards = std::move(rewards);
        made.RewardInfo.push_back(preview);
        return made;
    };
    auto* config = platform::ScriptableObject::CreateInstance<ChainOfferConfig>();
    // The claimed count doubles as the index of the next stage, counted from 0. The amounts differ
    // so that a wrong range shows in the sum: stages 4 and 5 give 10 + 20 = 30 coins, starting at
    // stage 3 would give 34, and running past the paid stage 6 would add 999.
    config->Stages = {
        stage(ChainOfferType::Free, {{T::Coins, 1}}),     stage(ChainOfferType::IAP, {{T::Coins, 1000}}),
        stage(ChainOfferType::Free, {{T::Coins, 2}}),     stage(ChainOfferType::Free, {{T::Coins, 4}}),
        stage(ChainOfferType::Free, {{T::Coins, 10}}),    stage(ChainOfferType::Free, {{T::Coins, 20}, {T::Clean, 1}}),
        stage(ChainOfferType::IAP, {{T::MagicBox, 5}}),   stage(ChainOfferType::Free, {{T::Coins, 999}}),
    };
    config->LoopStart = 0;
    ops.chainConfig = config;
    UserEventCycleSnapshot ended;
    // Joined but finished by time: the state in which a tap may settle the chain instead of just
    // opening its popup.
    ended.joined = true;
    ended.isFinishedByTime = true;
    ops.joinedSnapshots["chain_offer"] = ended;
    // One purchase is on record, so the later check for 0 shows that settling resets this counter
    // too, and not only the claimed count.
    Data().SetBuyIAPChainOfferCount(1);
    const int32_t coins = Data().Coin();

    // Three claimed, the next stage free: the popup opens, nothing is paid.
    Data().SetClaimedChainOfferCount(3);
    Tap(LeftButton("BtnChainOffer")->GetComponent<platform::Button>());
    EXPECT_EQ(std::count(ops.calls.begin(), ops.calls.end(), "ChainOfferShowChainOffer"), 1);
    EXPECT_EQ(Data().Coin(), coins);
    EXPECT_EQ(Data().ClaimedChainOfferCount(), 3);

    // Four claimed: stages 4 and 5 are paid up to the next paid one, the chain is settled, the
    // button hides and the popup does not open.
    Data().SetClaimedChainOfferCount(4);
    // Stage 5 also carries a booster. Its count is taken before the tap, so the check does not
    // depend on what a new record starts with.
    const int32_t brooms = Data().GetCount(BoosterType::Clean);
    Tap(LeftButton("BtnChainOffer")->GetComponent<platform::Button>());
    EXPECT_EQ(Data().Coin(), coins + 30);
    EXPECT_EQ(Data().GetCount(BoosterType::Clean), brooms + 1);
    // Both counters are back at 0 once the rewards are paid, so the claimed count that earned this
    // payment does not remain to earn it again.
    EXPECT_EQ(Data().ClaimedChainOfferCount(), 0);
    EXPECT_EQ(Data().BuyIAPChainOfferCount(), 0);
    // Still 1, which is the opening from the first tap. The second tap paid and did not add
    // another.
    EXPECT_EQ(std::count(ops.calls.begin(), ops.calls.end(), "ChainOfferShowChainOffer"), 1);
    EXPECT_EQ(std::count(ops.calls.begin(), ops.calls.end(), "ChainOfferClearPendingRewardTier"), 1);
    EXPECT_FALSE(Shown(LeftButton("BtnChainOffer")));
    PurchaseSuccessPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    // The reward popup must list what was really paid, 30 coins and 1 booster, in one presentation
    // and not stage by stage.
    EXPECT_EQ(popup->CountForm()->coin, 30);
    EXPECT_EQ(popup->CountForm()->clean, 1);
}

TEST_F(HomeFrameButtonsTest, CommunityJoinPaysOnceAndSavesBeforeThePopup) {
    // The starting balance is read from the record, so the test checks the difference and not a
    // fixed total.
    const int32_t coins = Data().Coin();
    frame->CheckBtnJoin();
    ASSERT_TRUE(Shown(frame->btnFacebookJoin.Get()));

    // When the reward presentation shows, the flag and the coins are already in storage.
    std::optional<std::string> storedAtPopup;
    // The delegate writes into a local variable by reference, so it has to be removed before the
    // test ends. It runs at the moment a frame is shown and so captures what the store holds then,
    // not what it holds once the press is over.
    platform::Delegate<FrameBase*> onShown([&](FrameBase* shown) {
        // Other frames may be shown as well, and the cast keeps their events from overwriting the
        // captured record.
        if (dynamic_cast<PurchaseSuccessPopup*>(shown)) storedAtPopup = engine->Store()->GetString(GameData::Key);
    });
    FrameBase::OnFrameShown.Add(onShown);
    frame->btnFacebookJoin->Press();
    // Removed right after the press, so the second tap below cannot replace the captured text.
    FrameBase::OnFrameShown.Remove(onShown);
    EXPECT_FALSE(Shown(frame->btnFacebookJoin.Get()));
    // A second tap (a stale button, a double tap) pays nothing more.
    Tap(frame->btnFacebookJoin.Get());

    // One payment of 100 after two presses. A handler that relied on the button being hidden would
    // have paid 200, because Tap makes it visible again.
    EXPECT_EQ(Data().Coin(), coins + 100);
    EXPECT_TRUE(Data().isDoneJoinFb);
    // The list holds a single address, so the second press did not open the page again either.
    EXPECT_EQ(platform::Browser::OpenedUrls(), std::vector<std::string>{Configs::FACEBOOK_GROUP_URL});
    // Stops here if the popup never showed, before the empty optional would be read.
    ASSERT_TRUE(storedAtPopup.has_value());
    const auto stored = nlohmann::json::parse(*storedAtPopup);
    // The flag and the coins are read from the same stored text. If only one of them were saved
    // before the popup, quitting at that moment could lose the coins or allow a second payment.
    EXPECT_EQ(stored.at("isDoneJoinFb"), true);
    EXPECT_EQ(stored.at("coin"), coins + 100);
    PurchaseSuccessPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->FindActiveFrame(popup));
    ASSERT_TRUE(popup->CountForm().has_value());
    EXPECT_EQ(popup->CountForm()->coin, 100);
    EXPECT_EQ(popup->Index(), BigRewardType::Community);
    // The coin bar waits for the presentation, and counts again once it hides.
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    // Closes the popup by a direct call, and the pause must be lifted by the time it returns, as
    // no engine frame runs in between.
    popup->Hide(nullptr, true);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    // A fresh visibility check must keep the button hidden because of the saved flag, even though
    // Tap switched it on before.
    frame->CheckBtnJoin();
    EXPECT_FALSE(Shown(frame->btnFacebookJoin.Get()));
}

}  // namespace
