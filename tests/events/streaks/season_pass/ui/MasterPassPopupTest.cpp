// The season pass board: row statuses and the header, the bank, the show's choice of a count-in,
// the bottom padding, the scroll target, claims (saved before the grant, once, under the time-cheat
// block, the card-album list, chest or fly), the skins' placements and profile rewards, the close
// latch and the path after a purchase.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/season_pass/ui/MasterPassItem.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/cards/CardConfig.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ProfileTypes.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace pass_board_test {

using platform::DateTime;
using platform::DateTimeKind;
using Status = TokenItem::ItemStatus;

// A stage row that remembers what the board told it.
class RecordingRow : public MasterPassItem {
  public:
    // The defaults double as the answer of Last() for a row that was told nothing, so a test that
    // cares whether the row was updated at all must look at `shown` itself.
    struct Shown {
        Status free = Status::Lock;
        Status premium = Status::Lock;
        bool current = false;
        bool masked = false;
    };
    // The base class binds first and gets copies of the two callbacks; the parameters are moved
    // into the recorder afterwards. Moving them earlier would hand the real row empty callbacks.
    void InitReward(const MasterPassPayload* mpl, const RewardPreview& free, const RewardPreview& premium,
                    ClaimCallback onFree, ClaimCallback onPremium, CardTooltipCallback tooltip) override {
        MasterPassItem::InitReward(mpl, free, premium, onFree, onPremium, tooltip);
        claimFree = std::move(onFree);
        claimPremium = std::move(onPremium);
        ++binds;
    }
    // One entry is added per call, even when the statuses equal the previous ones, so the length
    // of `shown` tells whether the board refreshed the row in between.
    void SetStatus(const MasterPassPayload* mpl, Status free, Status premium, bool current, bool masked,
                   bool animate) override {
        MasterPassItem::SetStatus(mpl, free, premium, current, masked, animate);
        shown.push_back({free, premium, current, masked});
    }
    Shown Last() const { return shown.empty() ? Shown{} : shown.back(); }

    // Tests call these directly in place of a tap, so the board's claim path runs without going
    // through the row's buttons.
    ClaimCallback claimFree, claimPremium;
    std::vector<Shown> shown;
    // Grows with each InitReward on this row object, so a test compares it with an earlier
    // reading, not with a fixed number.
    int binds = 0;
};

// Open writes this name into the board's tokenItemPrefab, which is how recording rows take the
// place of the shipped ones.
constexpr const char* kRow = "TestPassRow";

Reward Coins(int32_t amount) { return Reward{Reward::Type::Coins, amount, ""}; }

// A skin's entry: stage 0 needs nothing, then the steps; free stage s pays 10 (s + 1) coins, premium
// 100 (s + 1); the premium reward of chestStage is a chest of 500 coins.
std::string Skin(int eventId, const char* board, const std::vector<int>& steps, int chestStage) {
    std::string stages;
    // The bound is inclusive because stage 0 has no step of its own: the three steps {5, 10, 15}
    // give four stages, 0 to 3.
    for (size_t s = 0; s <= steps.size(); ++s) {
        const int n = static_cast<int>(s);
        // The chest replaces the ordinary premium reward of its stage: with chestStage 2, stage 2
        // pays 500 coins where the formula would give 300, while stage 1 still pays 200.
        const std::string chest = n == chestStage ? R"("chestType": 2, "rewards": [{"type": 0, "amount": 500}])"
                                                  : R"("chestType": 0, "rewards": [{"type": 0, "amount": )" +
                                                        std::to_string(100 * (n + 1)) + "}]";
        if (s) stages += ", ";
        // tokenRequired is the step from the previous stage, not a running total. Steps 5, 10, 15
        // add up to the thresholds 5, 15 and 30 that the tests count with.
        stages += R"({"stage": )" + std::to_string(n) + R"(, "tokenRequired": )" +
                  std::to_string(s ? steps[s - 1] : 0) +
                  R"(, "freeRewardPreview": {"chestType": 0, "rewards": [{"type": 0, "amount": )" +
                  std::to_string(10 * (n + 1)) + "}]}, \"premiumRewardPreview\": {" + chest + "}}";
    }
    // The same stages are written to both lists, so a claim pays the same amount whether or not
    // the card season is running; the tests tell the two apart by the claimed lists in the record.
    return R"({"eventId": )" + std::to_string(eventId) + R"(, "remoteConfigName": "masterpass_event", )" +
           R"("monthlyBeginEvent": 0, "mainPopupPrefabPath": ")" + board + R"(", "config": {"maxCoinBank": 1500, )" +
           R"("cardConfig": "Configs/CardConfigSO", "stages": [)" + stages + "], \"stageWhenStartCardAlbum\": [" +
           stages + "]}}";
}

// Thresholds 0, 5, 15, 30 for the main pass (premium chest at stage 2); the Festive and Halloween
// skins have 31 stages of 2 tokens (premium chest at stage 30). No pass switch is on, so every
// record keeps its stored skin. The device is at UTC+7 on 5 October 2026, within the card season.
class MasterPassPopupTest : public ::testing::Test {
  protected:
    // The zone is set before the clock because the clock's value is a local time converted to UTC:
    // 10:00 at UTC+7 becomes 03:00 UTC. With another zone in force the instant would differ.
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(DateTime(2026, 10, 5, 10, 0, 0, DateTimeKind::Local).ToUniversalTime());
        // Both switches default to off. The card-album test turns its switch on through the device
        // store, so the other tests run with the album disabled.
        test::WriteRemoteTable(resources.path(), R"(
            {"VariableName": "masterpass_event", "Type": 1, "DefaultValue": "false"},
            {"VariableName": "turn_on_card_album", "Type": 1, "DefaultValue": "false"})");
        // Thirty steps of 2 put stage s at 2s tokens: 10 tokens reach stage 5, and 60 tokens reach
        // the last stage, 30.
        const std::vector<int> twos(30, 2);
        // The event ids are 0, 1 and 3. The gap at 2 matters: the push test uses it as a skin
        // without a configuration entry.
        WriteAsset("MasterPassConfigManagement", "{\"allData\": [" + Skin(0, "MasterPassPopup", {5, 10, 15}, 2) +
                                                     ", " + Skin(1, "FestivePassPopup", twos, 30) + ", " +
                                                     Skin(3, "HalloweenPassPopup", twos, 30) + "]}");
        // The leading ".." steps out of Configs, so the table lands in the Localization folder
        // that LoadFrom reads below. The short texts let tests tell which term was shown.
        WriteAsset("../Localization/English", R"({"name": "English", "code": "en", "order": 0, "terms": {
            "MASTER_PASS_BONUS_BANK_DECS_2": "bank filling", "MASTER_PASS_BONUS_BANK_DECS_3": "bank full",
            "EVENT_MISMATCH_DATE_TIME": "clock mismatch"}})");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::LocalizationManager::Instance().LoadFrom(resources.path() / "Localization");
        // Storage state held in statics outlives a single test, so it is dropped here as well as
        // in TearDown; otherwise a record from an earlier test could answer for this one.
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // the configuration being there.
        ASSERT_NE(MasterPassConfigManagement::Instance(), nullptr);
        MasterPassConfigManagement::Instance()->Init();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 40;
        // Install takes ownership of the record; from here on it is reached through
        // GameData::Instance().
        GameData::Install(std::move(record));
        // The templates this test registers are taken back at its end (others may expect none).
        for (const char* name : kTemplates)
            if (!platform::Templates::Has(name)) added.push_back(name);
        // The missing names are collected before anything is registered. Collected later, Has
        // would be true for this test's own templates and TearDown would leave them behind.
        if (!platform::Templates::Has(kRow))
            platform::Templates::Register(
                kRow,
                [](platform::GameObject& root) {
                    root.AddComponent<RecordingRow>();
                    UiTemplate_SetSize(root);
                },
                platform::Templates::TransformOf<platform::RectTransform>());
        MasterPassPopup::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        KitTooltipManager::ResetForTests();
        ResetTempData();
    }
    // Undoes SetUp for everything that outlives the fixture: installed record, templates, language
    // tables, storage, clock and zone. Templates are unregistered after the engine is gone, and
    // just those in `added`, so ones registered earlier by others stay.
    void TearDown() override {
        pass.Clear();
        ResetTempData();
        KitTooltipManager::ResetForTests();
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        platform::LocalizationManager::Instance().LoadFrom();  // the shipped tables again
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void UiTemplate_SetSize(platform::GameObject& root) {
        // Tall rows, so the four of the main pass overflow the list and it scrolls.
        if (auto* rect = root.GetComponent<platform::RectTransform>()) rect->SetSizeDelta({900, 600});
    }
    // These are process-wide values that the board reads when it shows. One left set would make a
    // later show start a count-in or play the purchase unlock.
    static void ResetTempData() {
        TempData::PreMasterPassTokenCollectedForPopup = 0;
        TempData::PreMasterPassBankTokenCollectedForPopup = 0;
        TempData::UseUpdateMasterPassTokenCollectPopup = false;
        TempData::UseUpdateMasterPassBankTokenCollectPopup = false;
        TempData::PurchasedMasterPassTicket = false;
    }
    // The name is relative to Configs and gets the .json ending here; missing folders are created
    // first, since an ofstream does not create them.
    void WriteAsset(const std::string& name, const std::string& text) {
        auto file = resources.path() / "Configs" / (name + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // Builds a record for a running session: last login one minute before the fixed clock, end 20
    // days after that login. The claimed lists stay as default-constructed, and nothing is stored
    // until the caller passes the result to pass.Store.
    static MasterPassPayload Started(int32_t eventId, int32_t tokens, bool premium, int32_t bank = 0) {
        MasterPassPayload payload;
        payload.isInitialized = payload.joinedSession = payload.startedSession = true;
        payload.eventId = eventId;
        payload.tokens = tokens;
        payload.bankTokens = bank;
        payload.purchasePremiumPass = premium;
        payload.lastLoginUnixTime = DateTime::UtcNow().ToUnixTimeSeconds() - 60;
        payload.endEventUnixTime = payload.lastLoginUnixTime + 86400 * 20;
        return payload;
    }
    // The skin's board from its shipped template, with the test's rows, shown.
    template <class Board = MasterPassPopup>
    Board* Open(const char* templateName) {
        // The prefab name has to be set between Instantiate and Show, because the rows are made
        // from it when the board opens. The record must already be stored by then. A missing
        // template or a component of another type gives null, so callers assert on the result.
        platform::GameObject* object = platform::Instantiate(templateName);
        if (!object) return nullptr;
        auto* board = object->GetComponent<Board>();
        if (!board) return nullptr;
        board->tokenItemPrefab = kRow;
        board->Show();
        return board;
    }
    // The cast is unchecked and holds for boards that came from Open, whose rows are built from
    // kRow. An index past the last stage throws from at().
    static RecordingRow* Row(MasterPassPopup* board, size_t s) {
        return static_cast<RecordingRow*>(board->Items().at(s));
    }
    // Dereferences the lookup without a check, so a test must have stored a record first.
    static const MasterPassPayload& Stored() { return *MasterPassService::FindPayload(); }
    static int32_t CoinsNow() { return GameData::Instance()->Coin(); }

    // TearDown can take back just the names listed here. A template newly registered by SetUp
    // needs an entry, or it would stay registered for the tests that follow.
    static constexpr const char* kTemplates[] = {
        kRow, "MasterPassPopup", "FestivePassPopup", "HalloweenPassPopup", "SummerPassPopup", "MasterPassItem",
        "FestivePassItem", "HalloweenPassItem", "SummerPassItem", PurchaseSuccessPopup::TemplateName,
        "PurchaseSuccessPopup/CustomItem"};

    // Members are destroyed in reverse order, so both directories, declared before the engine,
    // outlive it even if TearDown did not reset it.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore pass;
    platform::ScopedLogCapture log;
    // The names from kTemplates that were absent when SetUp ran, and so belong to this test.
    std::vector<std::string> added;
};

// ---------------------------------------------------------------- rows and header

TEST_F(MasterPassPopupTest, RowsAndHeaderFollowTheTokensTheClaimsAndThePremiumPass) {
    using S = Status;
    struct Case {
        const char* name;
        int32_t tokens;
        bool premium;
        std::vector<int32_t> freeClaimed, premiumClaimed;
        std::vector<RecordingRow::Shown> rows;
        const char* counter;
        const char* stageText;
        float fill;
    };
    // With thresholds 0, 5, 15, 30, 17 tokens have reached stage 2 and stand 2 into the step of
    // 15: counter "2/15", fill 2/15, and row 3, the next to reach, is the current one. With 4
    // tokens just stage 0 is reached, so row 1 is current and the counter is "4/5". Without the
    // pass, premium stays locked even on reached rows.
    const Case cases[] = {
        {"17 tokens, nothing claimed, no premium", 17, false, {}, {},
         {{S::CanClaim, S::Lock, false, true}, {S::CanClaim, S::Lock, false, true},
          {S::CanClaim, S::Lock, false, true}, {S::Lock, S::Lock, true, false}},
         "2/15", "3", 2.f / 15.f},
        {"17 tokens with premium, stage 1 claimed on both tracks", 17, true, {1}, {1},
         {{S::CanClaim, S::CanClaim, false, true}, {S::Claimed, S::Claimed, false, true},
          {S::CanClaim, S::CanClaim, false, true}, {S::Lock, S::Lock, true, false}},
         "2/15", "3", 2.f / 15.f},
        {"4 tokens: only stage 0 reached, rows 1 and 2 unmasked", 4, false, {0}, {},
         {{S::Claimed, S::Lock, false, true}, {S::Lock, S::Lock, true, false}, {S::Lock, S::Lock, false, false},
          {S::Lock, S::Lock, false, true}},
         "4/5", "1", 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MasterPassPayload payload = Started(0, c.tokens, c.premium);
        payload.freeStageClaimed = c.freeClaimed;
        payload.premiumStageClaimed = c.premiumClaimed;
        pass.Store(payload);
        MasterPassPopup* board = Open("MasterPassPopup");
        // A fatal assertion returns from the whole test, so the cases after it would not run.
        ASSERT_NE(board, nullptr);
        ASSERT_EQ(board->Items().size(), 4u);
        for (size_t s = 0; s < c.rows.size(); ++s) {
            SCOPED_TRACE("row " + std::to_string(s));
            // A row may be told its status more than once while the board opens; the last call is
            // what the player is left with.
            const RecordingRow::Shown shown = Row(board, s)->Last();
            EXPECT_EQ(shown.free, c.rows[s].free);
            EXPECT_EQ(shown.premium, c.rows[s].premium);
            EXPECT_EQ(shown.current, c.rows[s].current);
            EXPECT_EQ(shown.masked, c.rows[s].masked);
        }
        EXPECT_EQ(board->txt_keyRemain->text(), c.counter);
        EXPECT_EQ(board->txt_stage->text(), c.stageText);
        EXPECT_FLOAT_EQ(board->imgKeyFill->fillAmount(), c.fill);
        // Before the last stage the header shows the level progress and hides the coin item; at
        // the last stage the two swap.
        EXPECT_TRUE(board->objectLevelProgress->activeSelf());
        EXPECT_FALSE(board->coinProgressResourcesItem->gameObject().activeSelf());
        EXPECT_EQ(board->btnActive->gameObject().activeSelf(), !c.premium);
        EXPECT_EQ(board->objectActivated->activeSelf(), c.premium);
        EXPECT_TRUE(board->btnClose->gameObject().activeSelf()) << "no count-in: the close shows at once";
        // Removed at once so that the next case opens its own board with no earlier one still
        // active.
        platform::Object::DestroyImmediate(&board->gameObject());
    }
}

// Hiding keeps the board object and its rows, so the second show must reuse them and bind them to
// the record again, not add four more.
TEST_F(MasterPassPopupTest, RowsAreMadeOnceAndRebindAtEveryEnable) {
    pass.Store(Started(0, 17, false));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Items().size(), 4u);
    RecordingRow* first = Row(board, 0);
    // Read before the hide, since the counter lives on the row and goes on counting if the same
    // object is reused.
    const int binds = first->binds;
    board->Hide(nullptr, true);
    board->Show();
    EXPECT_EQ(board->Items().size(), 4u);
    EXPECT_EQ(Row(board, 0), first) << "the same rows";
    EXPECT_GT(first->binds, binds) << "rebound to the record";
    // The rows follow the title block, and the bank follows the last row.
    platform::Transform& content = board->scrollViewContainer->transform();
    const int title = board->titleScrollContainer->GetSiblingIndex();
    // Rows stand in stage order directly below the title: with the title at index t, stage 0 is at
    // t + 1 and stage 3 at t + 4.
    for (size_t s = 0; s < 4; ++s) EXPECT_EQ(Row(board, s)->transform().GetSiblingIndex(), title + 1 + static_cast<int>(s));
    EXPECT_EQ(board->ObjectBonusBank()->transform().GetSiblingIndex(), content.childCount() - 1);
}

// 40 tokens are past the last threshold of 30, so the stage text is empty and the counter switches
// to bank tokens. The 10 tokens beyond the threshold do not enter the counter; it comes from
// bankTokens alone.
TEST_F(MasterPassPopupTest, AtTheLastStageTheHeaderCountsBankTokensAndTheBankShowsItsCoins) {
    // 47 bank tokens: 7 toward the next ten, four tens worth 600 coins of the 1500 cap.
    pass.Store(Started(0, 40, true, 47));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->txt_stage->text(), "");
    EXPECT_EQ(board->txt_keyRemain->text(), "7/10");
    EXPECT_FLOAT_EQ(board->imgKeyFill->fillAmount(), 0.7f);
    EXPECT_FALSE(board->imgKeyFillFull->gameObject().activeSelf());
    EXPECT_FALSE(board->objectLevelProgress->activeSelf());
    EXPECT_TRUE(board->coinProgressResourcesItem->gameObject().activeSelf());
    // Each full ten is worth 150 coins: 47 tokens hold four tens, so 4 x 150 = 600, and 600/1500
    // fills 0.4 of the bar. The 7 left over add nothing yet.
    EXPECT_EQ(board->textBankCoin->text(), "600/1500");
    EXPECT_FLOAT_EQ(board->imgBankFill->fillAmount(), 0.4f);
    ASSERT_FALSE(board->textsBankDecs.empty());
    EXPECT_EQ(board->textsBankDecs[0]->text(), "bank filling") << "MASTER_PASS_BONUS_BANK_DECS_2";
    EXPECT_TRUE(board->objectBankUnlock->activeSelf());
    EXPECT_FALSE(board->objectBankLock->activeSelf());

    // A full bank finishes the pass.
    pass.Store(Started(0, 40, true, 100));
    // The open board reads the newly stored record on refresh, with no hide and show. 100 bank
    // tokens are ten tens, 10 x 150 = 1500, which is exactly the cap.
    board->RefreshUI(0.f, false);
    EXPECT_EQ(board->textBankCoin->text(), "1500/1500");
    EXPECT_EQ(board->textsBankDecs[0]->text(), "bank full") << "MASTER_PASS_BONUS_BANK_DECS_3";
    EXPECT_TRUE(board->imgKeyFillFull->gameObject().activeSelf());
}

TEST_F(MasterPassPopupTest, ABankTapWithoutThePremiumPassShakesTheLock) {
    // At the last stage with 20 bank tokens the missing premium pass is what keeps the bank
    // locked.
    pass.Store(Started(0, 40, false, 20));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->objectBankLock->activeSelf());
    board->OnClickBank();
    // No frame is run after the tap, so the animator must report the new state as soon as the
    // handler returns.
    EXPECT_EQ(board->bankLockAnimator->GetCurrentStateName(0), "token_shake");
}

// ---------------------------------------------------------------- show

TEST_F(MasterPassPopupTest, AShowStartsACountInOnlyWhenAStageIsCrossedOrTheBankIsDue) {
    // `tokens` and `bank` are the stored totals, which already include the won amounts; tokensWon
    // and bankWon say how much of them the board has not presented yet.
    struct Case {
        const char* name;
        int32_t tokens, bank;
        bool premium;
        int32_t tokensWon, bankWon;
        bool countIn;
    };
    // 17 tokens with 4 just won were 13 before, which is stage 1; now they reach stage 2, and the
    // stage shown in the header goes from 2 to 3. With 1 won they were 16, already past 15, so
    // nothing is crossed. Bank tokens count in when both conditions hold: last stage and premium
    // pass. The last two cases each drop one of them.
    const Case cases[] = {
        {"tokens crossing stage 2 → 3", 17, 0, false, 4, 0, true},
        {"tokens within stage 3: no count-in, counters kept", 17, 0, false, 1, 0, false},
        {"bank tokens at the last stage with premium", 40, 12, true, 0, 5, true},
        {"bank tokens without premium", 40, 12, false, 0, 5, false},
        {"bank tokens before the last stage", 17, 12, true, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left in the shared counters before this case sets its own.
        ResetTempData();
        pass.Store(Started(0, c.tokens, c.premium, c.bank));
        TempData::PreMasterPassTokenCollectedForPopup = c.tokensWon;
        TempData::UseUpdateMasterPassTokenCollectPopup = c.tokensWon > 0;
        TempData::PreMasterPassBankTokenCollectedForPopup = c.bankWon;
        TempData::UseUpdateMasterPassBankTokenCollectPopup = c.bankWon > 0;
        MasterPassPopup* board = Open("MasterPassPopup");
        ASSERT_NE(board, nullptr);
        // The close button is the visible sign of the choice: it stays hidden while a count-in is
        // due and shows at once otherwise.
        EXPECT_EQ(board->btnClose->gameObject().activeSelf(), !c.countIn);
        // A show without a count-in must leave the won amounts alone, or the tokens would be lost
        // to the next presentation. For a count-in this test makes no claim about the counters.
        if (!c.countIn) {
            EXPECT_EQ(TempData::PreMasterPassTokenCollectedForPopup, c.tokensWon) << "kept for the next count-in";
            EXPECT_EQ(TempData::PreMasterPassBankTokenCollectedForPopup, c.bankWon);
        }
        platform::Object::DestroyImmediate(&board->gameObject());
    }
}

// Two tokens a stage put 10 tokens at stage 5. The stored claim on stage 0 must not appear on the
// row until the unlock animation has had its time.
TEST_F(MasterPassPopupTest, AfterAPurchaseStageZeroPremiumShowsClaimedOnceTheUnlockHasPlayed) {
    // Bought at stage 5 of the Halloween skin: the purchase granted stage 0's premium reward.
    MasterPassPayload payload = Started(3, 10, true);
    payload.premiumStageClaimed = {0};
    pass.Store(payload);
    // Tells the show that a purchase has just been made; the show consumes it, so a later show
    // does not play the unlock again.
    TempData::PurchasedMasterPassTicket = true;
    MasterPassPopup* board = Open("HalloweenPassPopup");
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(TempData::PurchasedMasterPassTicket) << "cleared at the end of the show";
    EXPECT_TRUE(Row(board, 0)->shown.empty()) << "the rows wait for their unlock animation";
    const float before = board->scrollRect->verticalNormalizedPosition();
    // The two runs bracket the wait: nothing has reached the rows after 0.6 s, and by 0.7 s the
    // statuses are there.
    engine->RunSeconds(0.6f);
    EXPECT_TRUE(Row(board, 0)->shown.empty());
    engine->RunSeconds(0.1f);
    ASSERT_FALSE(Row(board, 0)->shown.empty());
    EXPECT_EQ(Row(board, 0)->Last().premium, Status::Claimed);
    EXPECT_EQ(Row(board, 0)->Last().free, Status::CanClaim);
    // Stage 5 is reached and missing from the premium claims, so the purchase makes it claimable.
    EXPECT_EQ(Row(board, 5)->Last().premium, Status::CanClaim);
    // Past stage 4 the list jumps to the current row at once.
    const float target = 1.f - 5.f / 30.f;
    // 31 rows have indices 0 to 30 and position 1 is the top, so row 5 lies at 1 - 5/30, about
    // 0.833. Checking that the list started elsewhere proves that the jump really moved it.
    EXPECT_NE(before, target);
    EXPECT_NEAR(board->scrollRect->verticalNormalizedPosition(), target, 1e-4f);
    EXPECT_FALSE(board->IsClicked());
}

// The padding is worked out when the board shows, so a change of the banner state appears after
// the next hide and show.
TEST_F(MasterPassPopupTest, TheBottomPaddingFollowsTheBanner) {
    pass.Store(Started(0, 0, false));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->layout->padding().bottom, 300);
    // The manager is shared beyond this fixture and TearDown does not touch this flag, so the test
    // puts it back itself at the end.
    MediationManager::Instance()->IsAdsBannerLoaded = true;
    board->Hide(nullptr, true);
    board->Show();
    EXPECT_EQ(board->layout->padding().bottom, 500);
    MediationManager::Instance()->IsAdsBannerLoaded = false;
}

// ---------------------------------------------------------------- scrolling

TEST_F(MasterPassPopupTest, TheScrollTargetIsTheCurrentRowFromTheTopOrFromTheBottomWhenReversed) {
    pass.Store(Started(0, 17, false));  // stage 2 of 0..3
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    platform::ScrollRect& scroll = *board->scrollRect;
    // Stage 2 of the indices 0 to 3 gives 1 - 2/3 = 1/3, measured from the top. With the
    // arrangement reversed the same row is at 2/3.
    board->JumpToCurrentIndex(0.f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f / 3.f, 1e-4f);
    board->layout->SetReverseArrangement(true);
    board->JumpToCurrentIndex(0.f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 2.f / 3.f, 1e-4f);
    board->layout->SetReverseArrangement(false);

    // A timed scroll moves over its duration and then calls back; a new one stops it.
    bool done = false;
    // Row 0 is at position 1, so the scroll runs from 1/3 to 1. InOutSine is halfway at half the
    // time, which puts it near 2/3 after 0.5 s, well inside the two bounds below.
    board->ScrollToIndex(0, 1.f, platform::Ease::InOutSine, [&done] { done = true; });
    engine->RunSeconds(0.5f);
    EXPECT_FALSE(done);
    EXPECT_GT(scroll.verticalNormalizedPosition(), 1.f / 3.f + 0.05f);
    EXPECT_LT(scroll.verticalNormalizedPosition(), 0.95f);
    // Brings the total to 1.1 s, past the duration of 1 s, so the end position and the callback
    // are both due.
    engine->RunSeconds(0.6f);
    EXPECT_TRUE(done);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f, 1e-4f);
    bool stopped = false;
    // Both calls aim at row 3, so the position cannot tell them apart; the callback that stays
    // silent is what shows the first scroll was stopped.
    board->ScrollToIndex(3, 1.f, platform::Ease::InOutSine, [&stopped] { stopped = true; });
    board->ScrollToIndex(3, 0.f, platform::Ease::InOutSine);
    // Longer than the first scroll's duration, so its callback would have fired by now had it
    // still been running.
    engine->RunSeconds(1.2f);
    EXPECT_FALSE(stopped) << "the first scroll was stopped";
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.f, 1e-4f);

    // Everything claimed at the last stage: the list goes past the last row, to the bank.
    MasterPassPayload done40 = Started(0, 40, true);
    done40.freeStageClaimed = done40.premiumStageClaimed = {0, 1, 2, 3};
    pass.Store(done40);
    board->JumpToCurrentIndex(0.f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.f, 1e-4f) << "clamped at the end";
    // With stage 3's premium reward still open the target is the last row itself, not the bank:
    // reversed, that is 3/3 = 1.
    done40.premiumStageClaimed = {0, 1, 2};
    pass.Store(done40);
    board->layout->SetReverseArrangement(true);
    board->JumpToCurrentIndex(0.f);
    EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.f, 1e-4f);
    board->layout->SetReverseArrangement(false);
}

// ---------------------------------------------------------------- claims

TEST_F(MasterPassPopupTest, AClaimIsSavedBeforeTheGrantAndPaysOnce) {
    pass.Store(Started(0, 17, false));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    // Gets one entry per coin change, so its length counts the grants and its value tells whether
    // the claim was already stored at that moment.
    std::vector<bool> savedAtGrant;
    platform::Delegate<ChangeCoinArgs> onCoin{[&savedAtGrant](ChangeCoinArgs) {
        // Looks the record up through EventService from inside the coin event, so a claim saved
        // after the grant would be seen as missing here.
        auto stored = EventService::FindPayload<MasterPassPayload>(MasterPassService::EventId);
        savedAtGrant.push_back(stored && stored->freeStageClaimed == std::vector<int32_t>{1});
    }};
    GameConst::OnChangeCoin.Add(onCoin);
    const int32_t coins = CoinsNow();
    Row(board, 1)->claimFree(nullptr);
    Row(board, 1)->claimFree(nullptr);  // a second tap before the rows refreshed
    // The delegate captures a local by reference and the event is static, so it must be removed
    // before the test returns.
    GameConst::OnChangeCoin.Remove(onCoin);
    // Free stage 1 pays 10 x (1 + 1) = 20 coins; a second grant would have made it 40.
    EXPECT_EQ(CoinsNow(), coins + 20);
    EXPECT_EQ(savedAtGrant, std::vector<bool>{true});
    EXPECT_EQ(Stored().freeStageClaimed, std::vector<int32_t>{1});
    // The card album is switched off here, so the claim belongs in the ordinary list.
    EXPECT_TRUE(Stored().freeStageClaimedAfterStartCardAlbum.empty());
    // The presentation's end refreshes the rows.
    EXPECT_EQ(Row(board, 1)->Last().free, Status::Claimed);
}

TEST_F(MasterPassPopupTest, UnderTheTimeCheatBlockAClaimShowsTheTooltipAndChangesNothing) {
    pass.Store(Started(0, 17, true));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    // Set after the board has opened, so the claim is the step that meets the block. Stage 0's
    // premium reward is otherwise claimable here: reached, unclaimed, and the pass is owned.
    MasterPassService::_isTimeSkipper = true;
    const int32_t coins = CoinsNow();
    Row(board, 0)->claimPremium(nullptr);
    EXPECT_EQ(CoinsNow(), coins);
    EXPECT_TRUE(Stored().premiumStageClaimed.empty());
    // SetUp reset the tooltip manager, so the one entry comes from this claim.
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown()[0], "clock mismatch") << "EVENT_MISMATCH_DATE_TIME";
}

TEST_F(MasterPassPopupTest, WhileTheCardSeasonRunsClaimsGoToTheCardAlbumList) {
    // The season needs several things at once: this switch, a start date before the fixed clock (2
    // October against 5 October), and the flag on the configuration object.
    engine->Store()->SetInt("turn_on_card_album", 1);
    GameData::Instance()->SetTimeStartPlayCardAlbumEvent(DateTime(2026, 10, 2, 0, 0, 0, DateTimeKind::Local));
    CardConfigSO* cards = platform::ScriptableObject::CreateInstance<CardConfigSO>();
    cards->SetCardEventEnabled(true);
    // These two guard the setup. Without a running season the claim would go to the ordinary list,
    // and the failure further down would point at the wrong place.
    ASSERT_TRUE(cards->IsInEvent());
    ASSERT_TRUE(cards->IsRealInEventSeason());
    pass.Store(Started(0, 17, true));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    // The board consults its card model at the moment of the claim, so setting it after the show
    // is early enough.
    board->cardModel = cards;
    Row(board, 0)->claimPremium(nullptr);
    EXPECT_EQ(Stored().premiumStageClaimedAfterStartCardAlbum, std::vector<int32_t>{0});
    EXPECT_TRUE(Stored().premiumStageClaimed.empty());
    EXPECT_EQ(Row(board, 0)->Last().premium, Status::Claimed);
    // The board is still alive, so it lets go of the model before the model is destroyed and is
    // not left with a dangling pointer.
    board->cardModel = nullptr;
    platform::Object::DestroyImmediate(cards);
}

TEST_F(MasterPassPopupTest, AChestIsPresentedInTheSuccessPopupAndTheRowsRefreshWhenItHides) {
    pass.Store(Started(0, 17, true));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    const int32_t coins = CoinsNow();
    // Length of the row's history before the claim; comparing it later shows that no refresh came
    // while the popup was open.
    const size_t before = Row(board, 2)->shown.size();
    Row(board, 2)->claimPremium(nullptr);  // stage 2's premium chest of 500 coins
    EXPECT_EQ(CoinsNow(), coins + 500) << "granted at the claim";
    PurchaseSuccessPopup* popup = nullptr;
    // Fills `popup` when an active frame of that type exists; the assertion guards the uses that
    // follow.
    ASSERT_TRUE(FrameManager::Instance()->TryFindActiveFrameOfType(popup));
    EXPECT_EQ(popup->Index(), BigRewardType::MasterPass);
    EXPECT_EQ(Row(board, 2)->shown.size(), before) << "the rows wait for the presentation";
    // Hiding the popup ends the presentation, and that is what makes the board refresh its rows.
    // No frame needs to run in between.
    popup->Hide(nullptr, true);
    EXPECT_EQ(Row(board, 2)->Last().premium, Status::Claimed);
}

TEST_F(MasterPassPopupTest, FestiveClaimsWearTheFrameAtStageZeroAndTheBadgeWithTheLastPremiumChest) {
    // 60 tokens are 30 steps of 2, exactly the threshold of stage 30, so both the first and the
    // last row can be claimed.
    MasterPassPayload payload = Started(1, 60, true);
    pass.Store(payload);
    auto* board = Open<FestivePassPopup>("FestivePassPopup");
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->Items().size(), 31u);
    // The frame comes with the stage 0 claim, while the badge must still be unselected; it belongs
    // to the premium chest of stage 30.
    Row(board, 0)->claimFree(nullptr);
    GameData* data = GameData::Instance();
    EXPECT_TRUE(data->IsFrameSelected(FrameType::CandyWreath));
    EXPECT_FALSE(data->IsBadgeSelected(BadgeType::GoldenSnow));

    Row(board, 30)->claimPremium(nullptr);
    EXPECT_TRUE(data->IsBadgeSelected(BadgeType::GoldenSnow));
    PurchaseSuccessPopup* popup = nullptr;
    ASSERT_TRUE(FrameManager::Instance()->TryFindActiveFrameOfType(popup));
    EXPECT_EQ(popup->Index(), BigRewardType::FestivePass);
    // The chest popup carries the badge as an extra item. The pointer is asserted first because
    // its icon is read on the next line.
    ASSERT_TRUE(popup->firstCustomItem);
    EXPECT_EQ(popup->firstCustomItem->imgIcon->sprite(), "badge_golden_snow");
    EXPECT_EQ(Stored().premiumStageClaimed, std::vector<int32_t>{30});
}

TEST_F(MasterPassPopupTest, SkinsNameTheirPlacementsAndTheHalloweenBankStandsSecondToLast) {
    struct Case {
        const char* board;
        int32_t stage;
        PassProgressType type;
        const char* placement;
    };
    // The main pass uses one name without a stage. The skins add the stage number and mark the
    // premium track, each in its own form: "vip_7" for Halloween, "stage_vip_4" for Summer.
    const Case cases[] = {
        {"MasterPassPopup", 7, PassProgressType::Premium, "master_pass"},
        {"HalloweenPassPopup", 7, PassProgressType::Premium, "halloween_pass_vip_7"},
        {"HalloweenPassPopup", 7, PassProgressType::Free, "halloween_pass_stage_7"},
        {"SummerPassPopup", 4, PassProgressType::Premium, "summer_pass_stage_vip_4"},
        {"SummerPassPopup", 4, PassProgressType::Free, "summer_pass_stage_4"},
    };
    pass.Store(Started(3, 14, true));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        // These boards are instantiated but not shown: the placement depends on the class of the
        // board and the two arguments, not on rows or the stored skin.
        platform::GameObject* object = platform::Instantiate(c.board);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetComponent<MasterPassPopup>()->ResourceEarnPlacement(c.stage, c.type), c.placement);
        platform::Object::DestroyImmediate(object);
    }
    MasterPassPopup* board = Open("HalloweenPassPopup");
    ASSERT_NE(board, nullptr);
    platform::Transform& content = board->scrollViewContainer->transform();
    // Here one more child follows the bank in the content, so it is at childCount - 2, where the
    // main board has it last.
    EXPECT_EQ(board->ObjectBonusBank()->transform().GetSiblingIndex(), content.childCount() - 2);
}

// ---------------------------------------------------------------- close and push

TEST_F(MasterPassPopupTest, CloseIsIgnoredWhileInputIsBlockedAndLatchedAfterwards) {
    pass.Store(Started(0, 17, false));
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    int hidden = 0;
    // The hide action runs once per completed hide, so the counter shows how many closes got
    // through.
    board->SetActionHide([&hidden](FrameBase*) { ++hidden; });
    board->SetBlockInput(true);
    EXPECT_TRUE(board->IsPlayingCollectAnimation());
    // This tap must be dropped without setting the latch; if it did set it, the board could not be
    // closed after the block is lifted.
    board->OnClickClose();
    EXPECT_TRUE(board->gameObject().activeSelf());
    board->SetBlockInput(false);
    board->OnClickClose();
    // The second tap meets the latch, which is why the counter below stays at 1.
    board->OnClickClose();
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(hidden, 1);
}

// A count-in cut off by hiding the board must not leave the reused board blocked.
TEST_F(MasterPassPopupTest, HidingDuringACountInLeavesTheReshownBoardClosable) {
    pass.Store(Started(0, 17, false));
    // 17 tokens with 14 just won were 3 before, so the count-in starts at stage 0 and crosses the
    // thresholds 5 and 15. That makes it long enough to be cut off midway.
    TempData::PreMasterPassTokenCollectedForPopup = 14;
    TempData::UseUpdateMasterPassTokenCollectPopup = true;
    MasterPassPopup* board = Open("MasterPassPopup");
    ASSERT_NE(board, nullptr);
    engine->RunFrames(20);
    ASSERT_TRUE(board->IsPlayingCollectAnimation()) << "the token count-in runs";
    board->Hide(nullptr, true);
    // Runs on while the board is hidden, so that any step left over from the count-in gets its
    // chance to fire before the board is shown again.
    engine->RunFrames(300);
    board->Show();
    EXPECT_FALSE(board->IsPlayingCollectAnimation());
    EXPECT_TRUE(board->btnClose->gameObject().activeSelf());
    int hidden = 0;
    board->SetActionHide([&hidden](FrameBase*) { ++hidden; });
    // Closing has to work through the normal handler, which ignores taps while input is blocked; a
    // block left over from the count-in would show up here.
    board->OnClickClose();
    EXPECT_FALSE(board->gameObject().activeSelf());
    EXPECT_EQ(hidden, 1);
}

// The skin stored in the record picks the board: event id 3 gives the Halloween one, already
// shown. A null record or an id without a configuration entry gives null, so callers must check
// the result.
TEST_F(MasterPassPopupTest, ThePushOpensTheBoardOfTheRecordsSkin) {
    EXPECT_EQ(MasterPassConfigManagement::PushMasterPassPopup(nullptr), nullptr);
    MasterPassPayload* payload = pass.Store(Started(3, 0, false));
    MasterPassPopup* board = MasterPassConfigManagement::PushMasterPassPopup(payload);
    ASSERT_NE(board, nullptr);
    EXPECT_NE(dynamic_cast<HalloweenPassPopup*>(board), nullptr);
    EXPECT_TRUE(board->gameObject().activeSelf());
    // Store is called again and its new result used, so the second push works from the replaced
    // record.
    payload = pass.Store(Started(2, 0, false));  // a skin the configuration does not have
    EXPECT_EQ(MasterPassConfigManagement::PushMasterPassPopup(payload), nullptr);
}

}  // namespace pass_board_test
