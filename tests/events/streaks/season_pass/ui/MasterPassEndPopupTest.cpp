// The season pass's end popup: the settlement (once, with every coin and the end in one save), the
// bank chest's phases, the presentation (merged, coins last), the skins' placements and the Festive
// badge, and the home flow held from the settlement until the presentation ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "platform/anim/Animator.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassEndStepSO.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassEndPopup.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/FirebaseManager.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "ui_kit/widgets/SplashItem.h"

namespace pass_end_test {

using platform::DateTime;
using platform::DateTimeKind;

// Four stages (0..3) of 5 tokens each, thresholds 0, 5, 10, 15, the same table for the four skins.
//   stage 0: free Coins 50             premium AddSlot 2, Coins 500
//   stage 1: free AddSlot 1            premium Clean 2
//   stage 2: free Coins 30             premium AddSlot 1, Coins 100
//   stage 3: free Clean 1              premium MagicBox 1, CABronze 1 (a card pack)
std::string Rewards(const std::string& list) { return R"({"chestType": 0, "rewards": [)" + list + "]}"; }
// One reward as the config stores it. The type numbers follow the table above: 0 is Coins, 2
// AddSlot, 3 Clean, 4 MagicBox and 16 CABronze.
std::string R(int type, int amount) {
    return R"({"type": )" + std::to_string(type) + R"(, "amount": )" + std::to_string(amount) + "}";
}
// `tokens` is what this stage costs on top of the one before it, not a running total. Costs of 0,
// 5, 5 and 5 give the thresholds 0, 5, 10 and 15.
std::string Stage(int stage, int tokens, const std::string& free, const std::string& premium) {
    return R"({"stage": )" + std::to_string(stage) + R"(, "tokenRequired": )" + std::to_string(tokens) +
           R"(, "freeRewardPreview": )" + Rewards(free) + R"(, "premiumRewardPreview": )" + Rewards(premium) + "}";
}
// `months` is a ready JSON member, key included, because the skins do not share one key: the
// common pass has a single number and the others a list.
std::string Skin(int eventId, const char* remote, const char* months, const char* endPopup) {
    // Changing a reward here changes the expected sums in nearly every test below, so the table
    // above and those numbers have to move together.
    const std::string stages = Stage(0, 0, R(0, 50), R(2, 2) + ", " + R(0, 500)) + ", " +
                               Stage(1, 5, R(2, 1), R(3, 2)) + ", " +
                               Stage(2, 5, R(0, 30), R(2, 1) + ", " + R(0, 100)) + ", " +
                               Stage(3, 5, R(3, 1), R(4, 1) + ", " + R(16, 1));
    return R"({"eventId": )" + std::to_string(eventId) + R"(, "remoteConfigName": ")" + remote + "\", " + months +
           R"(, "endSessionPopupPrefabPath": ")" + endPopup + R"(", "config": {"maxCoinBank": 3000, "stages": [)" +
           stages + "]}}";
}

// Entries without an enclosing array, as the table writer takes them. Three switches serve four
// skins, since skins 0 and 1 share `masterpass_event`.
const char* kSwitches = R"(
    {"VariableName": "masterpass_event", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "summerpass_event", "Type": 1, "DefaultValue": "true"},
    {"VariableName": "halloweenpass_event", "Type": 1, "DefaultValue": "true"}
)";

// A step after the pass end step: tells when the flow went on.
class NextStep : public HomeFlowStepSO {
  public:
    // Has to be set before the flow reaches this step, because the execution dereferences it. The
    // counter lives in the test, which can then tell one run from two.
    int* ran = nullptr;
    bool OnCanExecute() override { return SetResultOk(1); }
    platform::Routine OnExecute() override {
        ++*ran;
        co_return;
    }
};

// An empty component, needed only because a coroutine has to be started on a behaviour.
class Host : public platform::Behaviour {};

// A player at level 30 with 1000 coins, on a device at UTC+7 on 15 March 2026; the four skins;
// the end popups and the reward presentation registered.
class MasterPassEndPopupTest : public ::testing::Test {
  protected:
    // Order matters here. Clock, remote table and config asset come first because the engine and
    // the config are read from them, and the player record is in place before the test starts
    // listening to resource events.
    void SetUp() override {
        // 03:00 UTC at UTC+7 is 10:00 local on the same day, well away from a date change.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 3, 15, 3, 0, 0, DateTimeKind::Utc));
        test::WriteRemoteTable(resources.path(), kSwitches);
        WriteAsset("MasterPassConfigManagement",
                   "{\"allData\": [" +
                       Skin(0, "masterpass_event", R"("monthlyBeginEvent": 0)", "MasterPassEndPopup") + ", " +
                       Skin(1, "masterpass_event", R"("monthlyBeginEvents": [12])", "FestivePassEndPopup") + ", " +
                       Skin(2, "summerpass_event", R"("monthlyBeginEvents": [7])", "SummerPassEndPopup") + ", " +
                       Skin(3, "halloweenpass_event", R"("monthlyBeginEvents": [10])", "HalloweenPassEndPopup") +
                       "]}");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        // The home scene, where the end step runs.
        platform::SceneManager::RegisterScene("Home", [] {});
        platform::SceneManager::LoadScene("Home");
        engine->RunFrames(2);
        // These stores keep static state, which would otherwise carry a previous test's cycle into
        // this one.
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        wiring::LevelFlow();  // the golden-benefit reconciliation the end step runs
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        // The record is moved into `GameData` at the end, so later code has to reach it through
        // `GameData::Instance()` and not through this variable.
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 30;
        record->coin = 1000;
        GameData::Install(std::move(record));
        platform::GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        engine->RunFrames(1);
        engine->Store()->SetInt("masterpass_event", 1);
        // Noted before the registration calls, because afterwards there is no telling which
        // templates were there already. Teardown removes just the ones on this list.
        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) registered.push_back(name);
        MasterPassEndPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        ResourceEvents::OnResource.Add(onResource);
        RuzIRE::ClearSentEvents();
    }
    // The delegate goes first, as it points into this fixture. The stored payload is cleared while
    // the engine still exists, and the record and static caches are dropped after it.
    void TearDown() override {
        ResourceEvents::OnResource.Remove(onResource);
        RuzIRE::ClearSentEvents();
        SplashItem::ResetState();
        // These two are process-wide. A test that stopped while coins were flying would leave the
        // next one with a coin bar that does not update.
        TempData::IsPauseUpdateCoinBar = false;
        TempData::DeltaSpeedUpdateCoin = 1;
        pass.Clear();
        engine.reset();
        GameData::Install(nullptr);
        wiring::UnwireLevelFlow();
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
        // The templates this test brought: a later test may expect no presentation.
        for (const std::string& name : registered) platform::Templates::Unregister(name);
    }
    // A template registered in setup but absent from this list would outlive the test, so a new
    // one has to be added here as well.
    static constexpr const char* kTemplates[] = {
        MasterPassEndPopup::TemplateName,          MasterPassEndPopup::FestiveTemplateName,
        MasterPassEndPopup::HalloweenTemplateName, MasterPassEndPopup::SummerTemplateName,
        PurchaseSuccessPopup::TemplateName,        "PurchaseSuccessPopup/CustomItem"};
    // Writes below the resource directory's `Configs` folder, creating it if needed. It has to be
    // called before the config is first loaded to have an effect.
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Reads the device clock that setup fixed, so the times derived from it are the same on each
    // run.
    static int64_t Now() { return DateTime::UtcNow().ToUnixTimeSeconds(); }

    // A started cycle of the skin whose time ran out a minute ago.
    MasterPassPayload* Ended(int32_t skin, int32_t tokens, int32_t bankTokens, bool premium,
                             std::vector<int32_t> freeClaimed = {}, std::vector<int32_t> premiumClaimed = {}) {
        // Reached stages follow from `tokens`: 5 is stage 1, 10 is stage 2 and 15 is stage 3. The
        // claimed lists default to empty, meaning everything reached is still owed. Premium
        // rewards are owed only with `premium` set.
        MasterPassPayload payload;
        payload.isInitialized = payload.joinedSession = payload.startedSession = true;
        payload.eventId = skin;
        payload.tokens = tokens;
        payload.bankTokens = bankTokens;
        payload.purchasePremiumPass = premium;
        payload.freeStageClaimed = std::move(freeClaimed);
        payload.premiumStageClaimed = std::move(premiumClaimed);
        payload.lastLoginUnixTime = Now();
        // One minute in the past makes the cycle due for its end, while the started and joined
        // flags above still say it has not been settled.
        payload.endEventUnixTime = Now() - 60;
        return pass.Store(payload);
    }
    // The template is chosen from the payload, so the skin decides which popup class comes back.
    // An empty path gives null, which the callers assert on.
    MasterPassEndPopup* Push(const MasterPassPayload* payload) {
        const std::string path = MasterPassEndPopup::TemplateFor(payload, true);
        return path.empty() ? nullptr : FrameManager::Instance()->Push<MasterPassEndPopup>(path);
    }
    // Invokes the click handlers directly and does not look at the button's state, so an ignored
    // tap in these tests is ignored by the popup itself.
    static void Tap(const platform::Ref<KitButton>& button) { button->OnClicked.Invoke(); }
    // Runs until the reward presentation waits for its tap, taps it away and runs until the end
    // popup has closed (at most ten seconds each).
    bool FinishPresentation(MasterPassEndPopup* popup) {
        // Two waits in a row: first for the presentation to accept a tap, then for the end popup
        // to close behind it. A false result means one of them ran out of its 600 frames.
        PurchaseSuccessPopup* success = nullptr;
        const bool shown = engine->RunUntil(
            [&] {
                // Cleared on each poll so that a pointer found on an earlier frame is not kept
                // once that frame has gone.
                success = nullptr;
                return FrameManager::Instance()->TryFindActiveFrameOfType(success) && success->IsWaitingForTap();
            },
            600);
        if (!shown) return false;
        // Copied before the close, because the presentation may drop its items when it goes away.
        lastShown = success->ShowOrder();
        success->TryClose();
        return engine->RunUntil([popup] { return popup->Closed(); }, 600);
    }
    // Formats each coin gain as placement and amount, in the order paid. Comparing whole lists
    // therefore checks the sums, the names, the order and that nothing was paid twice.
    std::vector<std::string> CoinPlacements() const {
        std::vector<std::string> out;
        for (const ResourceEvent& e : earned)
            if (e.name == "coin") out.push_back(e.placement + " " + std::to_string(e.amount));
        return out;
    }
    static int32_t Coins() { return GameData::Instance()->Coin(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore pass;  // declared after the engine: ends first
    std::vector<std::string> registered;
    std::vector<ResourceEvent> earned;
    std::vector<PurchaseSuccessPopup::ShownItem> lastShown;  // what the last presentation showed
    // Spending is filtered out, so `earned` holds gains only. The lambda captures the fixture,
    // which is why teardown must unsubscribe it.
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        if (e.earn) earned.push_back(e);
    }};
    platform::ScopedLogCapture log;
};

// Seven rewards are owed: AddSlot 2 and Coins 500 at stage 0, AddSlot 1 and Clean 2 at stage 1,
// then Coins 30, AddSlot 1 and Coins 100 at stage 2. Merged they are AddSlot 4, Clean 2 and Coins
// 630.
TEST_F(MasterPassEndPopupTest, TheSummarySettlesOnceAndPresentsTheRewardsMergedWithTheCoinsLast) {
    // Stage 2 reached with the premium pass; stage 0's free reward claimed; an empty bank.
    MasterPassEndPopup* popup = Push(Ended(0, 10, 0, true, {0}));
    ASSERT_NE(popup, nullptr);
    // Read before the settlement, so the check below measures the gain and does not depend on what
    // a new record starts with.
    const int32_t addSlots = GameData::Instance()->GetCount(BoosterType::AddSlot);
    Tap(popup->btnClosePanel);
    Tap(popup->btnClosePanel);  // a second quick tap settles nothing more

    // Every coin owed is in the record with the end: 500 + 30 + 100 stage coins, no bank.
    EXPECT_EQ(Coins(), 1000 + 630);
    // The payment stays split by reward, three events for three coin rewards. Only the
    // presentation adds them up.
    EXPECT_EQ(CoinPlacements(), (std::vector<std::string>{"master_pass 500", "master_pass 30", "master_pass 100"}));
    EXPECT_EQ(GameData::Instance()->GetCount(BoosterType::AddSlot), addSlots + 4);
    const MasterPassPayload* saved = MasterPassService::FindPayload();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->endedSession);
    EXPECT_FALSE(saved->joinedSession);
    // Stage order, free before premium within a stage.
    ASSERT_EQ(popup->AllRewardCanClaim().size(), 7u);
    EXPECT_EQ(popup->AllRewardCanClaim()[0].type, Reward::Type::AddSlot);
    EXPECT_EQ(popup->AllRewardCanClaim()[2].type, Reward::Type::AddSlot);
    EXPECT_EQ(popup->AllRewardCanClaim()[3].type, Reward::Type::Clean);

    const std::vector<Reward> shown = popup->PresentedRewards();
    // Equal types are joined at the place where the type first appears, and coins are moved to the
    // end although they came second.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].type, Reward::Type::AddSlot);
    EXPECT_EQ(shown[0].amount, 4);
    EXPECT_EQ(shown[1].type, Reward::Type::Clean);
    EXPECT_EQ(shown[1].amount, 2);
    EXPECT_EQ(shown[2].type, Reward::Type::Coins);
    EXPECT_EQ(shown[2].amount, 630);
    EXPECT_FALSE(popup->Closed()) << "the popup stays until the presentation ends";
    ASSERT_TRUE(FinishPresentation(popup));
    EXPECT_EQ(Coins(), 1000 + 630) << "the presentation pays nothing again";
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
}

// Without the premium pass and with the free stages claimed, the bank is the only thing owed, so
// the presentation has nothing to show and the popup ends after the coins.
TEST_F(MasterPassEndPopupTest, TheBankPhasesOpenTheChestThenFlyTheCoinsAndClose) {
    // Everything claimed; 45 bank tokens are 600 coins.
    MasterPassEndPopup* popup = Push(Ended(0, 10, 45, false, {0, 1, 2}));
    ASSERT_NE(popup, nullptr);
    platform::GameObject* holder = platform::GameObject::Create("Hud");
    // The coins need a bar to fly to. The next test leaves it out to reach the other way of
    // closing.
    ResourcesBar* bar = ResourcesBar::BuildPopupCoinBar(*holder, false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(popup->txtCoin->text(), "600");

    Tap(popup->btnClosePanel);
    // The coins are in the record before the chest is even shown; the remaining phases are display
    // only, which is why the total is the same at the end.
    EXPECT_EQ(Coins(), 1600) << "the bank is paid at the settlement";
    EXPECT_EQ(CoinPlacements(), (std::vector<std::string>{"master_pass 600"}));
    EXPECT_EQ(popup->PhaseIndex(), 1);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar) << "the bar waits for the flying coins";
    // `IsClicked` works as the input lock: it is set by a tap and released once the next phase is
    // ready for one. Waiting for it to clear is the way to know that the next tap counts.
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->IsClicked(); }, 120)) << "the bank panel shows";
    EXPECT_EQ(popup->txtClick->text(), "Tap to open");

    Tap(popup->btnClick);
    EXPECT_EQ(popup->PhaseIndex(), 2);
    EXPECT_EQ(popup->animator->GetCurrentStateName(0), MasterPassEndPopup::BankOpenState);
    // Twelve frames are 0.2 s at 60 frames a second and the opening takes 0.376 s, so this tap
    // falls inside it. Twelve more frames make 0.4 s and the lock is released.
    engine->RunFrames(12);  // 0.2 s: the chest still opens
    Tap(popup->btnClick);
    EXPECT_EQ(popup->PhaseIndex(), 2) << "a tap while the chest opens is ignored";
    engine->RunFrames(12);  // past 0.376 s
    EXPECT_FALSE(popup->IsClicked());
    EXPECT_EQ(popup->txtClick->text(), "Tap to claim");

    Tap(popup->btnClick);
    // Hidden and closed are two moments. The popup's object goes inactive first, and `Closed`
    // turns true only when the coins have landed, so waiting on the object alone would end too
    // early.
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 120));
    EXPECT_TRUE(popup->IsSendCloseEvent());
    EXPECT_FALSE(popup->Closed()) << "the coins are flying";
    ASSERT_TRUE(engine->RunUntil([popup] { return popup->Closed(); }, 600));
    // A lower bound, since the number of coins that fly is a matter of presentation and not of the
    // amount paid.
    EXPECT_GE(bar->VfxPlayed(), 10);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_TRUE(popup->PresentedRewards().empty());
    EXPECT_EQ(Coins(), 1600);
}

// The pause on the coin bar is normally lifted by the arriving coins. With no bar none arrive, so
// the closing path has to lift it itself.
TEST_F(MasterPassEndPopupTest, WithoutACoinBarTheLastBankTapStillClosesThePopup) {
    MasterPassEndPopup* popup = Push(Ended(0, 10, 20, false, {0, 1, 2}));
    ASSERT_NE(popup, nullptr);
    Tap(popup->btnClosePanel);
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->IsClicked(); }, 120));
    Tap(popup->btnClick);
    ASSERT_TRUE(engine->RunUntil([popup] { return !popup->IsClicked(); }, 120));
    Tap(popup->btnClick);
    ASSERT_TRUE(engine->RunUntil([popup] { return popup->Closed(); }, 120)) << "no bar: straight to the close";
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar) << "no bar is left waiting for coins that never fly";
    // 20 bank tokens are 300 coins. The bank tests use 30 for 450 and 45 for 600, so the
    // conversion is not one fixed rate and an expected amount has to come from the table.
    EXPECT_EQ(Coins(), 1300);
}

TEST_F(MasterPassEndPopupTest, AnAppClosedInTheBankPhaseKeepsItsCoinsAndTheEnd) {
    // Stage 1 reached, nothing claimed, 30 bank tokens (450 coins).
    MasterPassEndPopup* popup = Push(Ended(0, 5, 30, false));
    ASSERT_NE(popup, nullptr);
    // A single tap and no further frames: whatever the settlement saves must be on disk by the
    // time this call returns.
    Tap(popup->btnClosePanel);
    ASSERT_EQ(popup->PhaseIndex(), 1);

    // The process is killed here: what a second reader finds in the file is what the next start
    // reads (only finished flushes are there).
    std::unique_ptr<platform::DeviceStore> file = platform::DeviceStore::Open(data.path());
    ASSERT_NE(file, nullptr);
    // A fresh record, not the installed one, so that the coins compared below can only have come
    // from the file.
    auto record = GameData::CreateGameData();
    platform::JsonUtility::FromJsonOverwrite(file->GetString(GameData::Key), *record);
    // Stage 0's free reward gives the 50; stage 1's is an AddSlot and adds no coins. The premium
    // rewards are not owed here.
    EXPECT_EQ(record->Coin(), 1000 + 450 + 50) << "the bank and the stage coins were saved";
    MasterPassPayload saved;
    platform::JsonUtility::FromJsonOverwrite(file->GetString(std::string("event_") + MasterPassService::EventId), saved);
    EXPECT_TRUE(saved.endedSession) << "and the end with them: the next start settles nothing again";
    // Both halves have to be in the same save. Coins without the end would be paid again at the
    // next start, and the end without the coins would lose them.
    EXPECT_FALSE(MasterPassEndStepSO::IsDueForEnd(&saved));
}

// A disk whose first failed write throws out of the player record's save.
class ThrowingDiskSink : public platform::ILogSink {
  public:
    // The store's failure reason turns up in the log, and throwing from the sink carries it up
    // through the save that was logging. Messages without that text pass untouched.
    void Write(platform::LogType, std::string_view message) override {
        if (armed && message.find("disk gone") != std::string_view::npos) {
            // Disarmed before the throw, so that a later message with the same text, for instance
            // one reporting this failure, does not throw a second time.
            armed = false;
            throw std::runtime_error("disk gone");
        }
    }
    // Also the test's evidence: still true after the tap would mean that no write failed and the
    // checks below prove nothing.
    bool armed = true;
};

TEST_F(MasterPassEndPopupTest, ASettlementWhoseSaveFailsLeavesTheCycleStartedAndTheCoinsUnpaid) {
    // The second round starts from the state the first leaves behind, with the popup closed and
    // the coins still at 1000, so it can make the same checks.
    for (int32_t skin : {0, 1}) {  // the common settlement and the Festive one
        SCOPED_TRACE("skin " + std::to_string(skin));
        MasterPassEndPopup* popup = Push(Ended(skin, 10, 45, true, {0}));
        ASSERT_NE(popup, nullptr);
        auto sink = std::make_shared<ThrowingDiskSink>();
        platform::Debug::AddSink(sink);
        // Failure and sink are in place only around the tap. Opening the popup needs a working
        // store, and so does the save further down.
        engine->Store()->FailFlushesForTesting("disk gone");
        Tap(popup->btnClosePanel);
        engine->Store()->FailFlushesForTesting("");
        platform::Debug::RemoveSink(sink);
        EXPECT_FALSE(sink->armed) << "the save failed";

        // The settlement changes the record and the payload in memory before it saves, so a failed
        // save has to undo both: the coins here and the cycle's flags below.
        EXPECT_EQ(Coins(), 1000);
        const MasterPassPayload* kept = MasterPassService::FindPayload();
        ASSERT_NE(kept, nullptr);
        EXPECT_TRUE(kept->startedSession);
        EXPECT_FALSE(kept->endedSession) << "the next visit settles the cycle again";
        EXPECT_TRUE(kept->joinedSession);
        // What the next flush writes is the started cycle, not an end nothing paid for.
        GameData::Save(true);
        std::unique_ptr<platform::DeviceStore> file = platform::DeviceStore::Open(data.path());
        ASSERT_NE(file, nullptr);
        MasterPassPayload saved;
        platform::JsonUtility::FromJsonOverwrite(
            file->GetString(std::string("event_") + MasterPassService::EventId), saved);
        EXPECT_FALSE(saved.endedSession);
        // The popup closes on a failure too, so the player is not held on a screen whose
        // settlement did not happen.
        EXPECT_TRUE(popup->Closed());
    }
}

// With stages 0 and 1 claimed on both tracks, stage 2 leaves 30 free and 100 premium coins, and
// the 45 bank tokens add 600. The sum is the same for the four skins; only the names and the
// grouping differ.
TEST_F(MasterPassEndPopupTest, EachSkinPaysUnderItsOwnPlacements) {
    struct Case {
        int32_t skin;
        std::vector<std::string> coins;  // in payment order: bank first, then the stage coins
    };
    // Stage 2 reached with the premium pass, stages 0 and 1 claimed, 45 bank tokens (600 coins).
    const std::vector<Case> cases = {
        {0, {"master_pass 600", "master_pass 30", "master_pass 100"}},
        {3, {"halloween_pass_stage_34 600", "halloween_pass_stage_2 30", "halloween_pass_vip_2 100"}},
        {2, {"summer_pass_stage_34 600", "summer_pass_stage_2 30", "summer_pass_stage_vip_2 100"}},
        {1, {"festive_pass 600", "festive_pass 130"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("skin " + std::to_string(c.skin));
        // The list runs on across the rounds and would otherwise still hold the previous skin's
        // payments.
        earned.clear();
        MasterPassEndPopup* popup = Push(Ended(c.skin, 10, 45, true, {0, 1}, {0, 1}));
        ASSERT_NE(popup, nullptr);
        Tap(popup->btnClosePanel);
        EXPECT_EQ(CoinPlacements(), c.coins);
        // Hiding the popup here skips the chest's phases. The stage rewards must still be
        // presented, and the presentation has to finish before the next skin's popup is pushed.
        popup->Hide();  // the presentation
        ASSERT_TRUE(FinishPresentation(popup));
    }
}

// Fifteen tokens reach stage 3. Owed are AddSlot 1 and Coins 100 from premium stage 2, then
// MagicBox 1 and the card pack from premium stage 3, whose number ends up in the claim placement.
TEST_F(MasterPassEndPopupTest, ACardPackKeepsTheCoinsFromSplashingAndNamesItsClaimPlacement) {
    // The Halloween Pass at its last stage, premium stages 2 and 3 unclaimed.
    MasterPassEndPopup* popup = Push(Ended(3, 15, 0, true, {0, 1, 2, 3}, {0, 1}));
    ASSERT_NE(popup, nullptr);
    Tap(popup->btnClosePanel);
    EXPECT_EQ(CoinPlacements(), (std::vector<std::string>{"halloween_pass_vip_2 100"}));
    EXPECT_EQ(Coins(), 1100) << "paid at the settlement, before the presentation";
    EXPECT_TRUE(popup->HasCardPack());
    EXPECT_EQ(popup->RewardPopupCardPlacement(), "halloween_pass_vip_3");
    PurchaseSuccessPopup* success = nullptr;
    // Found directly after the tap without running frames: an empty bank has no phases, so the
    // settlement goes straight on to the presentation.
    ASSERT_TRUE(FrameManager::Instance()->TryFindActiveFrameOfType(success));
    EXPECT_FALSE(success->OverrideCoin()) << "no coin splash beside the card packs";
    EXPECT_EQ(success->PlacementClaimCardPack(), "halloween_pass_vip_3");
    // The presentation's look comes from the skin, so this index has to follow the payload's event
    // and not the common pass.
    EXPECT_EQ(success->Index(), BigRewardType::HalloweenPass);
    ASSERT_TRUE(FinishPresentation(popup));
    EXPECT_EQ(Coins(), 1100);
}

// The badge goes with the last stage's premium reward, which is the one reward left to claim here.
// It is both unlocked and put on by the settlement, without waiting for the presentation.
TEST_F(MasterPassEndPopupTest, TheFestivePassWearsItsBadgeAtTheSettlement) {
    // The last stage reached with the premium pass, its premium reward unclaimed.
    MasterPassEndPopup* popup = Push(Ended(1, 15, 0, true, {0, 1, 2, 3}, {0, 1, 2}));
    ASSERT_NE(popup, nullptr);
    const int32_t magicBoxes = GameData::Instance()->GetCount(BoosterType::MagicBox);
    // The push returns the base type. The cast also proves that the Festive payload picked the
    // Festive class and not the common one.
    auto* festive = dynamic_cast<FestivePassEndPopup*>(popup);
    ASSERT_NE(festive, nullptr);
    Tap(popup->btnClosePanel);
    EXPECT_TRUE(festive->IsUnlockBadge());
    EXPECT_TRUE(GameData::Instance()->IsBadgeUnlock(BadgeType::GoldenSnow));
    EXPECT_TRUE(GameData::Instance()->IsBadgeSelected(BadgeType::GoldenSnow));
    const auto& sent = RuzIRE::SentFirebaseEvents();
    // Only the start of the event name is compared, so the test does not depend on the part that
    // names the badge.
    EXPECT_NE(std::find_if(sent.begin(), sent.end(),
                           [](const std::string& e) { return e.rfind("profile_change_badge_", 0) == 0; }),
              sent.end());
    EXPECT_EQ(GameData::Instance()->GetCount(BoosterType::MagicBox), magicBoxes + 1) << "granted with the settlement";
    ASSERT_TRUE(FinishPresentation(popup));
    // `lastShown` is filled by `FinishPresentation`, so this has to stay after it. The badge is no
    // ordinary reward and appears as a custom item.
    EXPECT_TRUE(std::any_of(lastShown.begin(), lastShown.end(), [](const auto& item) { return item.custom; }))
        << "the badge's picture shows in the presentation";
}

// The popup pauses the flow manager at the settlement and releases it when the presentation is
// over. If it did not, the next step could open its own screen over the rewards.
TEST_F(MasterPassEndPopupTest, TheHomeFlowWaitsAtTheEndStepUntilThePresentationEnds) {
    // Only stores the cycle. Unlike in the other tests the popup is not pushed here, because
    // opening it is the end step's job.
    Ended(0, 10, 0, true, {0});
    auto* manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    auto* endStep = platform::ScriptableObject::CreateInstance<MasterPassEndStepSO>();
    endStep->stepName = "MasterPassEndStepSO";
    auto* next = platform::ScriptableObject::CreateInstance<NextStep>();
    next->stepName = "Next";
    int nextRan = 0;
    next->ran = &nextRan;
    // The order is the point: the counting step stands directly behind the end step, so its first
    // run marks the moment the flow moves on.
    profile->steps = {platform::Ref<HomeFlowStepSO>(endStep), platform::Ref<HomeFlowStepSO>(next)};
    manager->flowProfile = profile;
    auto* host = platform::GameObject::Create("HomeScreen")->AddComponent<Host>();
    // The flow runs as a coroutine and advances with the frames, so nothing has opened yet when
    // this line returns.
    host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::EntryToHome));

    MasterPassEndPopup* popup = nullptr;
    ASSERT_TRUE(engine->RunUntil(
        [&] { return FrameManager::Instance()->TryFindActiveFrameOfType(popup); }, 120));
    Tap(popup->btnClosePanel);
    EXPECT_TRUE(popup->PausedFlow());
    EXPECT_TRUE(manager->IsPaused());
    // Half a second of frames gives a flow that was not really paused the time to reach the next
    // step.
    engine->RunFrames(30);
    EXPECT_EQ(nextRan, 0) << "the flow waits while the rewards are presented";
    ASSERT_TRUE(FinishPresentation(popup));
    EXPECT_FALSE(popup->PausedFlow());
    ASSERT_TRUE(engine->RunUntil([&] { return nextRan == 1; }, 120)) << "the flow goes on once";
    EXPECT_FALSE(manager->IsPaused());
    // More frames after the first run catch a flow that was resumed twice, which would raise the
    // counter to 2.
    engine->RunFrames(10);
    EXPECT_EQ(nextRan, 1);
    EXPECT_FALSE(endStep->CanExecute()) << "an ended cycle does not open the popup again";
}

TEST_F(MasterPassEndPopupTest, WithoutACycleToSettleTheSummaryClosesThePopup) {
    MasterPassPayload* payload = Ended(0, 10, 45, false);
    MasterPassEndPopup* popup = Push(payload);
    ASSERT_NE(popup, nullptr);
    // A copy is changed and stored after the popup is open, so the popup was built for a cycle
    // still due. The settlement must look at the stored payload again at the tap and not trust
    // what it saw when it opened.
    MasterPassPayload changed = *MasterPassService::FindPayload();
    changed.endedSession = true;  // settled elsewhere meanwhile
    pass.Store(changed);
    Tap(popup->btnClosePanel);
    EXPECT_TRUE(popup->Closed());
    EXPECT_FALSE(popup->gameObject().activeSelf());
    // The cycle held 45 bank tokens and unclaimed stages, so a settlement run by mistake would
    // show up here as extra coins and in `earned` as events.
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(earned.empty());
}

}  // namespace pass_end_test
