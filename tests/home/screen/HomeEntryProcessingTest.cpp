// The home entry's event decisions against a recording seam: which events join at which level,
// the processing order of one entry, the session-start window, the rotating packs' start, the
// piggy bank's weeks and spend bands, the special-deal reset, the chain offer's popup and
// leftovers, the token-collection end and boundary popups, and the card-album claim chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/rollback/EventCycleRollbackPlugin.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "events/TokenPayload.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/seasonal/AnniversaryHomeEntries.h"
#include "events/seasonal/ThanksGivingHomeEntries.h"
#include "events/seasonal/UmbrellaHomeEntries.h"
#include "events/streaks/win_streak/WinStreakHomeEntries.h"
#include "framework/events/GameConst.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeClaimChain.h"
#include "home/screen/HomeFrame.h"
#include "boot/wiring/Wiring.h"
#include "home/screen/HomeLiveOps.h"
#include "home/widgets/HomeController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/deals/anniversary/Anniversary1Plus2HomeEntries.h"
#include "shop/deals/card_treasures/BirthdayIap2HomeEntries.h"
#include "shop/deals/purchase_bonus/PurchaseBonusHomeEntries.h"
#include "shop/offers/dazzling_drop/DazzlingDropHomeEntries.h"
#include "shop/offers/out_of_coins/SOOCHomeEntries.h"
#include "shop/offers/card_packs/CardPackHomeEntries.h"
#include "shop/offers/chain_offer/ChainOfferHomeEntries.h"
#include "shop/offers/christmas/ChristmasHomeEntries.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/offers/recurring/RecurringOfferHomeEntries.h"
#include "shop/offers/rotation/RotationHomeEntries.h"
#include "shop/offers/seasonal/SeasonalOfferHomeEntries.h"
#include "shop/offers/secret_deal/SecretDealHomeEntries.h"
#include "shop/offers/starter_pack/StarterPackHomeEntries.h"
#include "shop/offers/womens_day/WomenDayHomeEntries.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;

// Records what the home entry does to the services (joins, processing with the initialiser that
// ran, the services' own steps) and answers the questions from its tables: switches default on
// (the switched-off events off), nothing joined, no live payload, the snapshots given. The
// features with home entries of their own are asked through their own seams, recorded here too.
class RecordingOps : public HomeLiveOps,
                     public PurchaseBonusHomeOps,
                     public Anniversary1Plus2HomeOps,
                     public BirthdayIap2HomeOps,
                     public SOOCHomeOps,
                     public DazzlingDropHomeOps,
                     public SecretDealHomeOps,
                     public SeasonalOfferHomeOps,
                     public WomenDayHomeOps,
                     public StarterPackHomeOps,
                     public RecurringOfferHomeOps,
                     public CardPackHomeOps,
                     public RotationHomeOps,
                     public ChainOfferHomeOps,
                     public PiggyBankHomeOps,
                     public WinStreakHomeOps,
                     public ThanksGivingHomeOps,
                     public UmbrellaHomeOps,
                     public AnniversaryHomeOps,
                     public ChristmasHomeOps {
  public:
    // Each seam keeps its own installed pointer, so the one recorder has to be put into every
    // base's slot. A seam left out here would leave its feature out of the trace, and the tests
    // that compare the whole trace would fail. Uninstall mirrors the list and must grow with it.
    void Install() {
        HomeLiveOps::Install(this);
        PurchaseBonusHomeOps::Install(this);
        Anniversary1Plus2HomeOps::Install(this);
        BirthdayIap2HomeOps::Install(this);
        SOOCHomeOps::Install(this);
        DazzlingDropHomeOps::Install(this);
        SecretDealHomeOps::Install(this);
        SeasonalOfferHomeOps::Install(this);
        WomenDayHomeOps::Install(this);
        StarterPackHomeOps::Install(this);
        RecurringOfferHomeOps::Install(this);
        CardPackHomeOps::Install(this);
        RotationHomeOps::Install(this);
        ChainOfferHomeOps::Install(this);
        PiggyBankHomeOps::Install(this);
        WinStreakHomeOps::Install(this);
        ThanksGivingHomeOps::Install(this);
        UmbrellaHomeOps::Install(this);
        AnniversaryHomeOps::Install(this);
        ChristmasHomeOps::Install(this);
    }
    // Static because it only puts null into the same slots, which needs no recorder. StopEngine
    // calls it before the engine goes, and also on the very first start, when nothing has been
    // installed yet.
    static void Uninstall() {
        HomeLiveOps::Install(nullptr);
        PurchaseBonusHomeOps::Install(nullptr);
        Anniversary1Plus2HomeOps::Install(nullptr);
        BirthdayIap2HomeOps::Install(nullptr);
        SOOCHomeOps::Install(nullptr);
        DazzlingDropHomeOps::Install(nullptr);
        SecretDealHomeOps::Install(nullptr);
        SeasonalOfferHomeOps::Install(nullptr);
        WomenDayHomeOps::Install(nullptr);
        StarterPackHomeOps::Install(nullptr);
        RecurringOfferHomeOps::Install(nullptr);
        CardPackHomeOps::Install(nullptr);
        RotationHomeOps::Install(nullptr);
        ChainOfferHomeOps::Install(nullptr);
        PiggyBankHomeOps::Install(nullptr);
        WinStreakHomeOps::Install(nullptr);
        ThanksGivingHomeOps::Install(nullptr);
        UmbrellaHomeOps::Install(nullptr);
        AnniversaryHomeOps::Install(nullptr);
        ChristmasHomeOps::Install(nullptr);
    }

    // Only exceptions to the default of true need an entry. The last two are questions about a
    // state, not switches: false means that no chain offer is running and that the pass has no end
    // settlement waiting, so both features can be processed unless a test says otherwise.
    RecordingOps() {
        for (const char* off :
             {"IsBlackFridayStreakDealEnabled", "IsBlackFridayMassiveDealEnabled", "IsChristmasIapEndless",
              "IsChristmasIapWishList", "IsChristmasIapBonus", "IsChristmasMinigame", "IsDazzlingDropEnabled",
              "IsValentineIapEnabled", "IsWomenDayIapEnabled", "IsSpringDayIapEnabled", "UmbrellaHasPayload",
              "ChainOfferCheckChainRunningNoRule", "MasterPassIsPendingEndSessionSettlement"})
            answers[off] = false;
    }

    // Steps in call order. Some tests compare the whole list, so one extra or misplaced call fails
    // them; others look up single entries. A test with several cases has to clear it before each
    // one.
    std::vector<std::string> trace;
    // Keyed by the exact method name, as the SWITCH macro turns the name into a string. A key
    // spelt differently changes no answer, and the question it was meant for stays true.
    std::map<std::string, bool> answers;
    // Ids that HasJoined answers yes for. EnsureJoined adds to it, so joins made in one pass are
    // still known in the next until a test clears the set.
    std::set<std::string> joined;
    // Ids whose session counts as open. IsPayloadAbsentOrEnded is false for these alone; the set
    // is separate from masterPass and tokenPayload, so a payload can be found there and still
    // count as absent or ended here.
    std::set<std::string> livePayloads;
    // One-shot marks: ConsumeJustStartedFlag erases the id it reports, so the second question
    // about the same cycle gets false.
    std::set<std::string> justStarted;
    std::map<std::string, UserEventCycleSnapshot> snapshots;
    // The event time given to the home entry, in local time. It is separate from the device clock,
    // so a test that moves time must decide which of the two the tested rule reads, or move both
    // as the piggy bank's week test does.
    DateTime now;
    int32_t soocLevel = 22;
    int32_t piggyOption = 0;
    int32_t chainStage = 1;
    // Not owned; the chain test points it at a config it creates. It stays null where no stage
    // rewards are needed.
    ChainOfferConfig* chainConfig = nullptr;
    std::shared_ptr<TokenPayload> tokenPayload;
    TokenCollectionCycleState tokenState = TokenCollectionCycleState::Active;
    // Not owned. The pass test points it at a local payload, so it may only be followed while that
    // test body runs.
    MasterPassPayload* masterPass = nullptr;
    bool cardInEvent = false;
    // Saves are counted here and not written to the trace, so the popup tests can check that a
    // mark was stored exactly once.
    int savedTokenPayloads = 0;

    // Uses find and not the index operator: indexing a map inserts a missing key with the value
    // false, which would turn an unlisted switch off the first time it was asked.
    bool Ask(const std::string& name) {
        const auto it = answers.find(name);
        return it == answers.end() || it->second;
    }
    void Rec(std::string step) { trace.push_back(std::move(step)); }
    // The snapshot of every listed event: a window around now.
    void WindowFor(const std::string& id, DateTime start, DateTime end, bool finished = false) {
        // Fills a snapshot from the arguments alone. Whether the cycle is over comes from the
        // finished flag and is not worked out from the dates, so a test with an end in the past
        // must pass true itself. The snapshot says joined, but the joined set that HasJoined reads
        // is left alone.
        UserEventCycleSnapshot snapshot;
        snapshot.eventId = id;
        snapshot.joined = true;
        snapshot.cycleStartLocal = start;
        snapshot.cycleEndLocal = end;
        snapshot.isFinishedByTime = finished;
        snapshot.isActiveNow = !finished;
        // Replaces an earlier window of the same event, so a test can move or end a cycle by
        // calling this again.
        snapshots[id] = snapshot;
    }

    bool HasJoined(const std::string& id) override { return joined.count(id) > 0; }
    // Records first and then joins, whether or not the id was joined before. A repeated join
    // therefore shows in the trace twice, and the tests can see that the home entry skips the ids
    // already joined.
    bool EnsureJoined(const std::string& id) override {
        Rec("Join:" + id);
        joined.insert(id);
        return true;
    }
    // An id without a window gives false and leaves the output untouched. This is how a test says
    // that an event has no cycle.
    bool GetSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        const auto it = snapshots.find(id);
        if (it == snapshots.end()) return false;
        out = it->second;
        return true;
    }
    // The same answer as GetSnapshot: having a window is enough here, and the joined set is not
    // asked.
    bool TryGetJoinedSnapshot(const std::string& id, UserEventCycleSnapshot& out) override {
        return GetSnapshot(id, out);
    }
    // Runs the initialiser at once, so whatever it records stands directly behind its Process
    // entry. Nothing here checks the window, the switch or the level; a Process entry thus shows
    // that the caller had already decided to open the session. A null initialiser is allowed and
    // records nothing more.
    void ProcessCycleOnHomeEnter(const std::string& id, std::function<void()> init, bool skipLegacy) override {
        Rec("Process:" + id + (skipLegacy ? " skipLegacy" : ""));
        if (init) init();
    }
    // The number of erased elements is 1 for a listed id and 0 otherwise, so asking and using up
    // the mark are one step.
    bool ConsumeJustStartedFlag(const std::string& id) override { return justStarted.erase(id) > 0; }
    // One time for all events; the id is ignored.
    DateTime NowForEvent(const std::string&) override { return now; }
    bool IsPayloadAbsentOrEnded(const std::string& id) override { return livePayloads.count(id) == 0; }
    bool IsEventFrameworkPresent() override { return true; }

// Defines one override per question and looks its answer up under its own name. Questions are not
// recorded, so the trace holds steps and not the checks made before them.
#define SWITCH(name) \
    bool name() override { return Ask(#name); }
    SWITCH(IsTokenCollectionEnabled)
    SWITCH(IsHalloWeenEnabled)
    SWITCH(IsHalloweenIAPEnabled)
    SWITCH(IsMasterPassEnabled)
    SWITCH(IsChainOfferEnabled)
    SWITCH(IsThanksGivingEnable)
    SWITCH(UmbrellaIsEnable)
    SWITCH(AnniversaryIsEnabled)
    SWITCH(IsPiggyBankEnabled)
    SWITCH(IsSuperOutOfCoinsEnabled)
    SWITCH(IsRotationRandomBoostPackEnabled)
    SWITCH(IsRecurring1Plus1Enabled)
    SWITCH(IsRecurringOneOrAllEnabled)
    SWITCH(IsSummerOffer1)
    SWITCH(IsSummerOffer2)
    SWITCH(IsLaborDayIapEnabled)
    SWITCH(IsStarterPackIapEnabled)
    SWITCH(IsWinStreakEnabled)
    SWITCH(IsPurchaseBonusEnabled)
    SWITCH(IsAnniversary1Plus2Enabled)
    SWITCH(IsBirthdayIap2Enabled)
    SWITCH(IsLuckyChanceRotationEnabled)
    SWITCH(IsSPBPRotationEnabled)
    SWITCH(IsSurpriseBoostEnabled)
    SWITCH(IsHappyHourEnabled)
    SWITCH(IsBlackFridayStreakDealEnabled)
    SWITCH(IsBlackFridayMassiveDealEnabled)
    SWITCH(IsChristmasIapEndless)
    SWITCH(IsChristmasIapWishList)
    SWITCH(IsChristmasIapBonus)
    SWITCH(IsChristmasMinigame)
    SWITCH(IsDazzlingDropEnabled)
    SWITCH(IsValentineIapEnabled)
    SWITCH(IsWomenDayIapEnabled)
    SWITCH(IsSpringDayIapEnabled)
    SWITCH(UmbrellaIsActive)
    SWITCH(UmbrellaHasPayload)
    SWITCH(Recurring1Plus1CanInitPayload)
    SWITCH(Recurring1Plus1IsTrigger)
    SWITCH(LaborDayIsTrigger)
    SWITCH(RecurringOneOrAllCanInitPayload)
    SWITCH(StarterPackCanShowSpecialDeal)
    SWITCH(ChristmasMinigameHasNoPickaxeLeft)
#undef SWITCH
    bool IsMasterPassEnabled(std::vector<std::string>& keys) override {
        // Both overloads of this question read the same answer. The key list is filled even when
        // that answer is false, and the single key turns up again in the entry
        // "MasterPassInitPayload:masterpass_event", which proves that the keys found by the
        // question reach the initialiser.
        keys = {"masterpass_event"};
        return Ask("IsMasterPassEnabled");
    }
    int32_t SOOCLevelStartEnable() override { return soocLevel; }
    int32_t PiggyBankGetOption() override { return piggyOption; }
    bool MasterPassIsPendingEndSessionSettlement(const MasterPassPayload*) override {
        return Ask("MasterPassIsPendingEndSessionSettlement");
    }
    MasterPassPayload* MasterPassFindPayload() override { return masterPass; }
    void MasterPassSavePayload(const MasterPassPayload*) override { Rec("MasterPassSavePayload"); }
    // Records only the first key. The check for an empty list is needed because front() on an
    // empty vector is undefined.
    void MasterPassInitPayload(const std::vector<std::string>& keys) override {
        Rec("MasterPassInitPayload:" + (keys.empty() ? std::string() : keys.front()));
    }
    // Unlike the plain switches this question is recorded, as its place matters: in a full entry
    // it is asked once before the chain offer is processed and once more before the piggy bank.
    bool ChainOfferCheckChainRunningNoRule() override {
        Rec("ChainOfferCheckChainRunningNoRule");
        return Ask("ChainOfferCheckChainRunningNoRule");
    }

// Defines one override per action that records its own name and does nothing else. Where several
// events share an action, the entries are equal: the three out-of-coins offers each add the same
// "OOCSOOCInitPayload", and only the Process entry before it tells them apart.
#define ACTION(name) \
    void name() override { Rec(#name); }
    ACTION(StarterPackEnsureJoinEvent)
    ACTION(WinStreakEnsureJoinEvent)
    ACTION(PurchaseBonusEnsureJoinEvent)
    ACTION(Anniversary1Plus2EnsureJoinEvent)
    ACTION(TokenCollectionInitPayload)
    ACTION(ChainOfferInitPayload)
    ACTION(WinStreakStoreOldPayloadIfNotInCycleWindow)
    ACTION(WinStreakInitPayload)
    ACTION(WinStreakTouchLastValidLoginTime)
    ACTION(PurchaseBonusInitPayload)
    ACTION(Anniversary1Plus2InitPayload)
    ACTION(BirthdayIap2InitPayload)
    ACTION(ThanksGivingTrySyncEndWithRemote)
    ACTION(ThanksGivingProcessCycleOnHomeEnter)
    ACTION(ThanksGivingCheckAndLatchCardAlbumSeason)
    ACTION(UmbrellaInitPayload)
    ACTION(UmbrellaEnsureMissionTracker)
    ACTION(HalloweenTryInitCycleOnHomeEnter)
    ACTION(HalloweenIapTryInitCycleOnHomeEnter)
    ACTION(Recurring1Plus1InitPayload)
    ACTION(RecurringOneOrAllInitPayload)
    ACTION(CardGuaranteedPackProcessOnHomeEnter)
    ACTION(SummerOffer1InitPayload)
    ACTION(SummerOffer2InitPayload)
    ACTION(ValentineInitPayload)
    ACTION(WomenDayInitPayload)
    ACTION(SpringDayInitPayload)
    ACTION(PiggyBankInitPayload)
    ACTION(OOCSOOCInitPayload)
    ACTION(ValentineCheckEndSession)
    ACTION(WomenDayCheckEndSession)
    ACTION(SpringDayCheckEndSession)
    ACTION(CardGuaranteedPackCheckEventEndSession)
    ACTION(Recurring1Plus1CheckEndSession)
    ACTION(RecurringOneOrAllCheckEndSession)
    ACTION(SummerOffer1CheckEndSession)
    ACTION(SummerOffer2CheckEndSession)
    ACTION(UmbrellaCheckEndSession)
    ACTION(AnniversaryCheckEndSession)
    ACTION(HalloweenCheckEndSession)
    ACTION(HalloweenIapCheckEndSession)
    ACTION(SecretDealCheckEndSession)
    ACTION(ChainOfferClearPendingRewardTier)
    ACTION(ChristmasIapBonusInitPayload)
    ACTION(ChristmasIapWishListInitPayload)
    ACTION(ChristmasIapEndlessInitPayload)
    ACTION(ChristmasMinigameInitPayload)
    ACTION(DazzlingDropTryInitOnHomeEnter)
#undef ACTION
    void BirthdayIap2EnsureJoinEvent(CardConfigSO*) override { Rec("BirthdayIap2EnsureJoinEvent"); }
    void BirthdayIap2EnsureHomePayload(CardConfigSO*) override { Rec("BirthdayIap2EnsureHomePayload"); }
    // Adds the snapshot's id to the entry, so the trace also shows that the initialiser received
    // the snapshot of its own event.
    void AnniversaryInitPayload(const UserEventCycleSnapshot& snapshot) override {
        Rec("AnniversaryInitPayload:" + snapshot.eventId);
    }
    // Puts all four arguments into one text, for example "RotationInitService:high on 0/2" for the
    // high-value handler, enabled, with start 0 and step 2. The rotation test compares these
    // texts, so a change of format has to be made there as well.
    void RotationInitService(bool highValue, bool isEnable, int32_t start, int32_t step) override {
        Rec(std::string("RotationInitService:") + (highValue ? "high" : "low") + " " + (isEnable ? "on" : "off") +
            " " + std::to_string(start) + "/" + std::to_string(step));
    }
    void RotationCheckEndCurrentEventByTime(bool highValue) override {
        Rec(std::string("RotationCheckEndCurrentEventByTime:") + (highValue ? "high" : "low"));
    }
    // The argument is part of the entry, since the tests expect the home entry to pass true.
    void StarterPackCheckEndSession(bool initSpecialDeal) override {
        Rec(std::string("StarterPackCheckEndSession:") + (initSpecialDeal ? "true" : "false"));
    }

    int32_t ChainOfferCurrentStage() override { return chainStage; }
    UserSegmentTier ChainOfferGetPendingRewardTier() override { return UserSegmentTier::F; }
    bool ChainOfferShowChainOffer() override {
        Rec("ChainOfferShowChainOffer");
        return true;
    }
    ChainOfferConfig* ChainOfferGetConfig(int32_t) override { return chainConfig; }
    BigRewardType ChainOfferGetChainOfferTypeReward(int32_t) override {
        // The presentation is being prepared: what the record holds now is what a quit would keep.
        const GameData* data = GameData::Instance();
        // Writes the claimed count and then the bought count as they stand at this moment. With 2
        // claimed and 1 bought beforehand, an entry of "0/0" proves that the counters were cleared
        // first, while "2/1" would mean that the popup was prepared before the payment was
        // settled.
        Rec("Present: counters " + std::to_string(data->ClaimedChainOfferCount()) + "/" +
            std::to_string(data->BuyIAPChainOfferCount()));
        return BigRewardType::ChainOffer;
    }

    // Hands out the shared object itself, so a mark the home entry sets on the payload can be read
    // directly from the test's own pointer.
    std::shared_ptr<TokenPayload> TokenCollectionFindPayload() override { return tokenPayload; }
    void TokenCollectionSavePayload(std::shared_ptr<TokenPayload>) override { ++savedTokenPayloads; }
    // Always succeeds with the state the test chose, also when there is no payload; the payload's
    // absence has to be noticed through TokenCollectionFindPayload.
    bool TokenCollectionTryGetCyclePresentationState(TokenCollectionCycleState& state) override {
        state = tokenState;
        return true;
    }

    bool CardIsInEvent(HomeClaimChain*) override { return cardInEvent; }
    // Only records the question. No claim is presented and nothing calls back, so the card-album
    // test plays the chain's part itself by repeating the call and invoking the completion action.
    void CardCheckClaimReward(HomeClaimChain*) override { Rec("CardCheckClaimReward"); }
};

// Gives each test an engine, a device store and a player record of its own, at a fixed time in a
// fixed zone. A test normally takes a shown home, fills the recorder's tables, calls one step of
// the home entry and then reads the trace, the player record or the popup on screen.
class HomeEntryProcessingTest : public ::testing::Test {
  protected:
    // Wednesday 11 March 2026, 12:00 UTC (19:00 local): an even week against 22 December 2025.
    static DateTime NowUtc() { return DateTime(2026, 3, 11, 12, 0, 0, DateTimeKind::Utc); }
    // The same moment as NowUtc in the zone that SetUp installs: 12:00 plus 7 hours. If the zone
    // changes, this value has to change with it.
    static DateTime NowLocal() { return DateTime(2026, 3, 11, 19, 0, 0); }

    void SetUp() override {
        // The zone is fixed so that local days and weeks do not depend on the machine that runs
        // the tests.
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(platform::TimeSpan::FromHours(7)));
        platform::DeviceClock::SetUtcNow(NowUtc());
        wiring::HomeScreen();
        RestartEngine("store");
        // The recorder's event time starts at the same moment as the device clock; from here on
        // the two move separately.
        ops.now = NowLocal();
    }
    // A new engine, device store and player record in a sub-folder of the test's folder.
    void RestartEngine(const std::string& folder) {
        // Stops the previous engine first, which also takes the recorder out of the seams. After a
        // restart inside a test, ShownHome must be called again, and frames or player records
        // obtained earlier must not be used any more.
        StopEngine();
        platform::EngineOptions options;
        // A different folder name means an empty device store. Restarting with a name already used
        // in the same test would find what the earlier engine had saved there.
        options.dataDir = dir.path() / folder;
        std::filesystem::create_directories(options.dataDir);
        engine = std::make_unique<platform::Engine>(options);
        // A new record replaces the old one, so level, purchases and spend must be set after the
        // restart and not before it.
        GameData::Install(GameData::CreateGameData());
        HomeFrame::RegisterTemplates();
        PurchaseSuccessPopup::RegisterTemplate();
        // The popup's template comes with the token collection; the tests give it a bare one.
        if (!platform::Templates::Has("TokenCollectionUnlockPopup"))
            platform::Templates::Register(
                "TokenCollectionUnlockPopup",
                [](platform::GameObject& root) { root.AddComponent<TokenCollectionUnlockPopup>(); },
                platform::Templates::TransformOf<platform::RectTransform>());
        // The plugin gets a source that yields no configs, so no rollback rule takes part in these
        // tests. StopEngine clears it again.
        EventCycleRollbackPlugin::ResetAndBootstrap([] { return std::vector<EventCycleRollbackConfigSO*>{}; });
    }
    void StopEngine() {
        // The seams are emptied before the engine is destroyed, so nothing that runs during its
        // end can write into the recorder. The player record goes last and is still installed
        // while the engine's objects are taken down.
        RecordingOps::Uninstall();
        EventCycleRollbackPlugin::ClearActivePlugin();
        engine.reset();
        GameData::Install(nullptr);
    }
    void TearDown() override {
        StopEngine();
        wiring::UnwireHomeScreen();
        // These values are process-wide and are not touched by RestartEngine. Left as they are, a
        // paused coin bar, a payer segment or a moved clock would reach the next test in the same
        // run.
        TempData::IsSpecialDealNewCycle = false;
        TempData::IsPauseUpdateCoinBar = false;
        TempData::IsStartGame = false;
        UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NewUser);
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    // A shown home screen with the recording seam installed afterwards (its own show is not part
    // of what the tests record).
    HomeFrame* ShownHome() {
        auto* controller = platform::GameObject::Create("Home")->AddComponent<HomeController>();
        // The controller creates its home frame while the engine runs, so one frame has to pass
        // before the frame can be asked for.
        engine->RunFrames(1);
        HomeFrame* frame = controller->HomeFrame();
        EXPECT_NE(frame, nullptr);
        // ASSERT macros need a function that returns void, so a failure is reported with EXPECT
        // and handed on as null. That is why each caller checks the result with ASSERT_NE before
        // using it.
        if (!frame) return nullptr;
        EXPECT_TRUE(engine->RunUntil([frame] { return !frame->ShowTrace().empty(); }, 120));
        // Installed only after the first entries of the show trace have appeared. Installed
        // earlier, the recorder would also hold steps of the home's own opening, and comparisons
        // of the whole trace would fail.
        ops.Install();
        return frame;
    }
    void SetLevel(int32_t level) { GameData::Instance()->SetLevel(level); }
    // Keeps the order of the joins and cuts the five characters of "Join:", so "Join:master_pass"
    // becomes "master_pass". Joins made by the services themselves, such as
    // "WinStreakEnsureJoinEvent", have no such prefix and are left out.
    std::vector<std::string> Joins() const {
        std::vector<std::string> joins;
        for (const std::string& step : ops.trace)
            if (step.rfind("Join:", 0) == 0) joins.push_back(step.substr(5));
        return joins;
    }
    // Compares whole entries. "Process:summer_offer1 skipLegacy" does not match
    // "Process:summer_offer1", so a found entry also shows that the flag was off.
    bool Traced(const std::string& step) const {
        return std::find(ops.trace.begin(), ops.trace.end(), step) != ops.trace.end();
    }
    // Every event of the entry with a window around now that started this week (an even one);
    // the piggy bank's weeks are counted in UTC, as its window is.
    void OpenWindows() {
        // Only the events that need a snapshot in these tests are listed. The token collection,
        // the chain offer and the master pass are processed in the full order test without one,
        // and the Christmas and spring-season offers get their windows in the tests that switch
        // them on.
        for (const char* id : {EventIds::Umbrella, EventIds::Anniversary, EventIds::RecurringOneOrAll,
                               EventIds::SummerOffer1, EventIds::SummerOffer2})
            ops.WindowFor(id, DateTime(2026, 3, 9), DateTime(2026, 3, 16));
        ops.WindowFor(EventIds::PiggyBank, Utc(2026, 3, 9), Utc(2026, 3, 16));
    }
    // Carries the UTC kind explicitly, unlike the two-part local dates used for the other windows.
    static DateTime Utc(int year, int month, int day) { return DateTime(year, month, day, 0, 0, 0, DateTimeKind::Utc); }

    // Members are destroyed in reverse order, so the folder outlives the engine whose data lies in
    // it. TearDown has normally stopped the engine by then, but the order also holds if it has
    // not.
    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    RecordingOps ops;
};

// ---------------------------------------------------------------- joining

TEST_F(HomeEntryProcessingTest, JoinsFollowTheUnlockLevelsInTableOrder) {
    struct Case {
        int32_t level;
        std::vector<std::string> joins;
    };
    // The lists are in joining order and not in the order of the levels: the master pass is the
    // first to unlock, at 10, yet stands behind the token collection once that joins at 15. The
    // pairs 9 and 10, and 14 and 15, pin those two levels exactly; the others only show what is
    // open at 20 and at 30.
    const std::vector<Case> cases = {
        {9, {}},
        {10, {"master_pass"}},
        {14, {"hallo_ween", "halloween_iap", "master_pass"}},
        {15, {"token_collection", "hallo_ween", "halloween_iap", "master_pass"}},
        {20,
         {"token_collection", "hallo_ween", "halloween_iap", "master_pass", "thanks_giving", "birthday_box",
          "recurring_1plus1", "recurring_1_or_all", "summer_offer1", "summer_offer2", "laborday_1plus1"}},
        {30,
         {"token_collection", "hallo_ween", "halloween_iap", "master_pass", "chain_offer", "thanks_giving",
          "party_duties", "birthday_box", "piggy_bank", "super_out_of_coins_0", "super_out_of_coins_1",
          "super_out_of_coins_2", "rotation_random_boost_pack_odd", "recurring_1plus1", "recurring_1_or_all",
          "summer_offer1", "summer_offer2", "laborday_1plus1"}},
    };
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ops.trace.clear();
        // Joined ids are not joined again, so without this the master pass joined at level 10
        // would be absent from the list at level 14.
        ops.joined.clear();
        SetLevel(c.level);
        frame->EnsureJoinAllEvent();
        EXPECT_EQ(Joins(), c.joins);
    }
}

TEST_F(HomeEntryProcessingTest, ServiceJoinsSitBetweenTheRotationPacksAndTheWeeklyOffers) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(30);
    // Everything that level 30 unlocks is marked as joined except the rotation pack and the weekly
    // one-plus-one. These two frame the service joins in the trace, which makes the place of the
    // five services visible.
    ops.joined = {"token_collection", "hallo_ween", "halloween_iap", "master_pass", "chain_offer",
                  "thanks_giving", "party_duties", "birthday_box", "piggy_bank", "super_out_of_coins_0",
                  "super_out_of_coins_1", "super_out_of_coins_2", "recurring_1_or_all", "summer_offer1",
                  "summer_offer2", "laborday_1plus1"};
    frame->EnsureJoinAllEvent();
    const std::vector<std::string> expected = {"Join:rotation_random_boost_pack_odd",
                                               "StarterPackEnsureJoinEvent",
                                               "WinStreakEnsureJoinEvent",
                                               "PurchaseBonusEnsureJoinEvent",
                                               "Anniversary1Plus2EnsureJoinEvent",
                                               "BirthdayIap2EnsureJoinEvent",
                                               "Join:recurring_1plus1"};
    EXPECT_EQ(ops.trace, expected);

    // The starter pack joins only with its switch; the other four ask their own.
    ops.trace.clear();
    // The first pass has joined the last two ids as well, so this second trace contains service
    // joins only.
    ops.answers["IsStarterPackIapEnabled"] = false;
    frame->EnsureJoinAllEvent();
    EXPECT_FALSE(Traced("StarterPackEnsureJoinEvent"));
    EXPECT_TRUE(Traced("WinStreakEnsureJoinEvent"));
}

// ---------------------------------------------------------------- processing order

TEST_F(HomeEntryProcessingTest, ProcessingRunsTheSeventeenStepsInOrder) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    // Level 30 unlocks all the events of the join table, so a step absent from this trace is held
    // back by a switch or a window and not by the level.
    SetLevel(30);
    OpenWindows();
    frame->ProcessEventsOnHomeEnter();
    // The labour-day trigger answers true by default, so "laborday_1plus1" takes the one-plus-one
    // step and "recurring_1plus1" does not appear; both use the same initialiser. The offers
    // switched off in the recorder's constructor are absent too.
    const std::vector<std::string> expected = {
        "Process:token_collection", "TokenCollectionInitPayload",
        "ChainOfferCheckChainRunningNoRule", "Process:chain_offer", "ChainOfferInitPayload",
        "Process:master_pass", "MasterPassInitPayload:masterpass_event",
        "WinStreakStoreOldPayloadIfNotInCycleWindow", "Process:win_streak", "WinStreakInitPayload",
        "WinStreakTouchLastValidLoginTime",
        "Process:purchase_bonus", "PurchaseBonusInitPayload",
        "Process:anniversary_1plus2", "Anniversary1Plus2InitPayload",
        "Process:ca2_cardtreasures", "BirthdayIap2InitPayload", "BirthdayIap2EnsureHomePayload",
        "ThanksGivingTrySyncEndWithRemote", "ThanksGivingProcessCycleOnHomeEnter",
        "ThanksGivingCheckAndLatchCardAlbumSeason",
        "Process:party_duties", "UmbrellaInitPayload", "UmbrellaEnsureMissionTracker",
        "Process:birthday_box", "AnniversaryInitPayload:birthday_box",
        "HalloweenTryInitCycleOnHomeEnter", "HalloweenIapTryInitCycleOnHomeEnter",
        "Process:laborday_1plus1", "Recurring1Plus1InitPayload",
        "Process:recurring_1_or_all", "RecurringOneOrAllInitPayload",
        "RotationInitService:high on 0/1", "RotationInitService:low on 0/1",
        "CardGuaranteedPackProcessOnHomeEnter",
        "Process:summer_offer1", "SummerOffer1InitPayload",
        "Process:summer_offer2", "SummerOffer2InitPayload",
        "ChainOfferCheckChainRunningNoRule", "Process:piggy_bank", "PiggyBankInitPayload",
        "Process:super_out_of_coins_0", "OOCSOOCInitPayload",
        "Process:super_out_of_coins_1", "OOCSOOCInitPayload",
        "Process:super_out_of_coins_2", "OOCSOOCInitPayload",
    };
    // The comparison covers the whole trace, so a new step in the home entry has to be added to
    // the list at its place, even when it changes nothing else.
    EXPECT_EQ(ops.trace, expected);
    EXPECT_TRUE(log->Contains("party_duties: call init_session"));
    EXPECT_TRUE(log->Contains("birthday_box: call init_session"));
    EXPECT_TRUE(log->Contains("piggy_bank: call init_session"));
}

// The three switched-off seasonal offers open like the summer offers when their switch is on: in
// their window, without a live session, before the summer offers.
TEST_F(HomeEntryProcessingTest, SeasonalOffersOpenBeforeTheSummerOffersWhenSwitchedOn) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(30);
    OpenWindows();
    for (const char* id : {EventIds::ValentineIap, EventIds::WomenDayIap, EventIds::SpringDay})
        ops.WindowFor(id, DateTime(2026, 3, 9), DateTime(2026, 3, 16));
    for (const char* on : {"IsValentineIapEnabled", "IsWomenDayIapEnabled", "IsSpringDayIapEnabled"})
        ops.answers[on] = true;
    ops.livePayloads.insert(EventIds::WomenDayIap);  // an open session is never replaced
    frame->ProcessEventsOnHomeEnter();
    // Gives the position of an entry, or the trace's length when there is none. As no position is
    // greater than the length, an absent entry on the left of EXPECT_LT always fails the
    // comparison.
    const auto at = [&](const std::string& entry) {
        return std::find(ops.trace.begin(), ops.trace.end(), entry) - ops.trace.begin();
    };
    ASSERT_TRUE(Traced("Process:valentine_iap_deal"));
    EXPECT_TRUE(Traced("ValentineInitPayload"));
    EXPECT_FALSE(Traced("Process:blooming_iap_gift"));
    EXPECT_TRUE(Traced("SpringDayInitPayload"));
    EXPECT_LT(at("CardGuaranteedPackProcessOnHomeEnter"), at("Process:valentine_iap_deal"));
    EXPECT_LT(at("Process:valentine_iap_deal"), at("Process:spring_iap_gift"));
    EXPECT_LT(at("Process:spring_iap_gift"), at("Process:summer_offer1"));
}

// The Christmas events and the Dazzling Drop are fixed off in the game; switched on they start at
// their places: the drop after the Halloween step, the Christmas events after the summer offers and
// before the piggy bank, each by the session-start rule, the mini-game only with no pickaxe left.
TEST_F(HomeEntryProcessingTest, ChristmasAndDazzlingDropStartAtTheirPlacesWhenSwitchedOn) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(30);
    OpenWindows();
    // OpenWindows does not cover these four, and without a snapshot their sessions would not start
    // even with the switches on.
    for (const char* id : {EventIds::ChristmasIapBonus, EventIds::ChristmasIapWishList, EventIds::ChristmasIapEndless,
                           EventIds::ChristmasMinigame})
        ops.WindowFor(id, DateTime(2026, 3, 9), DateTime(2026, 3, 16));
    for (const char* on : {"IsChristmasIapBonus", "IsChristmasIapWishList", "IsChristmasIapEndless",
                           "IsChristmasMinigame", "IsDazzlingDropEnabled"})
        ops.answers[on] = true;
    ops.livePayloads.insert(EventIds::ChristmasIapWishList);  // a running wishlist is never replaced
    frame->ProcessEventsOnHomeEnter();
    const auto at = [&](const std::string& entry) {
        return std::find(ops.trace.begin(), ops.trace.end(), entry) - ops.trace.begin();
    };
    for (const char* step : {"Process:christmas_iap_bonus", "ChristmasIapBonusInitPayload", "Process:christmas_iap_endless",
                             "ChristmasIapEndlessInitPayload", "Process:christmas_minigame",
                             "ChristmasMinigameInitPayload", "DazzlingDropTryInitOnHomeEnter"})
        EXPECT_TRUE(Traced(step)) << step;
    EXPECT_FALSE(Traced("Process:christmas_iap_wishlist"));
    EXPECT_LT(at("HalloweenIapTryInitCycleOnHomeEnter"), at("DazzlingDropTryInitOnHomeEnter"));
    EXPECT_LT(at("DazzlingDropTryInitOnHomeEnter"), at("Process:laborday_1plus1"));
    EXPECT_LT(at("Process:summer_offer2"), at("Process:christmas_iap_bonus"));
    EXPECT_LT(at("Process:christmas_iap_bonus"), at("Process:christmas_iap_endless"));
    EXPECT_LT(at("Process:christmas_iap_endless"), at("Process:christmas_minigame"));
    EXPECT_LT(at("Process:christmas_minigame"), at("Process:piggy_bank"));

    // Pickaxes left keep the board; after the window nothing Christmas starts.
    ops.trace.clear();
    // Only the mini-game asks this question; the bonus offer still starts in the same pass, which
    // shows that the pickaxes hold back nothing else.
    ops.answers["ChristmasMinigameHasNoPickaxeLeft"] = false;
    frame->ProcessEventsOnHomeEnter();
    EXPECT_FALSE(Traced("Process:christmas_minigame"));
    EXPECT_TRUE(Traced("Process:christmas_iap_bonus"));
    ops.trace.clear();
    // The window's end itself, midnight at the start of 16 March, still counts as inside, so the
    // first moment outside is one second later. Only the event time moves; the device clock stays
    // on 11 March.
    ops.now = DateTime(2026, 3, 16).AddSeconds(1);
    frame->ProcessEventsOnHomeEnter();
    for (const char* step : {"Process:christmas_iap_bonus", "Process:christmas_iap_endless"})
        EXPECT_FALSE(Traced(step)) << step;
}

TEST_F(HomeEntryProcessingTest, GatedStepsStayOutOfTheTrace) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    OpenWindows();
    // Level 14: no token collection; the pass waits for its end settlement; one-plus-one's
    // payload is live; the labour-day trigger is off so the weekly one-plus-one is the one.
    SetLevel(14);
    // These answers stay in force for the second pass below, which adds to them and does not start
    // from the defaults.
    ops.answers["MasterPassIsPendingEndSessionSettlement"] = true;
    ops.answers["LaborDayIsTrigger"] = false;
    ops.answers["UmbrellaIsActive"] = false;
    ops.answers["UmbrellaHasPayload"] = true;
    frame->ProcessEventsOnHomeEnter();
    EXPECT_FALSE(Traced("Process:token_collection"));
    EXPECT_FALSE(Traced("Process:master_pass"));
    EXPECT_FALSE(Traced("Process:party_duties"));
    EXPECT_FALSE(Traced("UmbrellaEnsureMissionTracker"));
    // The one-plus-one is processed at level 14 although the join table has it only from a later
    // level: joining and processing are separate decisions.
    EXPECT_TRUE(Traced("Process:recurring_1plus1"));
    EXPECT_FALSE(Traced("Process:laborday_1plus1"));

    ops.trace.clear();
    // With the payload live the one-plus-one is left alone, so neither of its two ids may be
    // processed in this pass.
    ops.livePayloads.insert(EventIds::Recurring1Plus1);
    ops.answers["IsSuperOutOfCoinsEnabled"] = false;
    ops.answers["IsWinStreakEnabled"] = false;
    frame->ProcessEventsOnHomeEnter();
    EXPECT_FALSE(Traced("Process:recurring_1plus1"));
    EXPECT_FALSE(Traced("Process:super_out_of_coins_0"));
    // Storing the old payload comes before the win streak's Process entry, so its absence shows
    // that the switch is asked ahead of the feature's first step and not only ahead of the
    // processing.
    EXPECT_FALSE(Traced("WinStreakStoreOldPayloadIfNotInCycleWindow"));
}

TEST_F(HomeEntryProcessingTest, MasterPassInitialiserCopiesTheCardSeasonMarkAndSaves) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(30);
    MasterPassPayload payload;
    // The payload can be found, but its id is not among the live payloads, so the pass still
    // counts as absent or ended and its initialiser runs.
    ops.masterPass = &payload;
    // The source of the copied mark. The payload's own field is checked afterwards to show that
    // the value went from the player record into the pass.
    GameData::Instance()->SetIsClaimFreeStartSeason(true);
    frame->ProcessEventsOnHomeEnter();
    EXPECT_TRUE(payload.isChangeByCardSeason);
    const auto init = std::find(ops.trace.begin(), ops.trace.end(), "MasterPassInitPayload:masterpass_event");
    ASSERT_NE(init, ops.trace.end());
    // The next entry is read below, so there must be one: following the end iterator is undefined.
    ASSERT_NE(init + 1, ops.trace.end());
    EXPECT_EQ(*(init + 1), "MasterPassSavePayload");

    // An unended payload is not processed again.
    ops.trace.clear();
    ops.livePayloads.insert(EventIds::MasterPass);
    frame->ProcessEventsOnHomeEnter();
    EXPECT_FALSE(Traced("Process:master_pass"));
}

TEST_F(HomeEntryProcessingTest, SessionsOpenOnlyInsideTheWindowWithBothEndsIncluded) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(30);
    const DateTime start(2026, 3, 9), end(2026, 3, 16);
    struct Case {
        const char* name;
        bool switchOn;
        bool livePayload;
        bool snapshot;
        DateTime now;
        bool opens;
    };
    // The three refusals after the time cases use the start of the window as their time. The
    // second case shows that this moment opens a session, so each refusal can only come from the
    // one condition it changes.
    const std::vector<Case> cases = {
        {"inside", true, false, true, DateTime(2026, 3, 11, 19, 0, 0), true},
        {"at the start", true, false, true, start, true},
        {"at the end", true, false, true, end, true},
        {"a second before", true, false, true, start.AddSeconds(-1), false},
        {"a second after", true, false, true, end.AddSeconds(1), false},
        {"switched off", false, false, true, start, false},
        {"live payload", true, true, true, start, false},
        {"no snapshot", true, false, false, start, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ops.trace.clear();
        // The snapshot and live-payload tables are filled only when a case asks for it, so what an
        // earlier case left would otherwise still count. The switch is written for each case and
        // needs no clearing.
        ops.snapshots.clear();
        ops.livePayloads.clear();
        ops.answers["IsSummerOffer1"] = c.switchOn;
        if (c.livePayload) ops.livePayloads.insert(EventIds::SummerOffer1);
        if (c.snapshot) ops.WindowFor(EventIds::SummerOffer1, start, end);
        ops.now = c.now;
        frame->ProcessEventsOnHomeEnter();
        EXPECT_EQ(Traced("Process:summer_offer1"), c.opens);
    }
}

TEST_F(HomeEntryProcessingTest, RotationHandlersStartFromTheirTwoKinds) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    // The first two switches belong to the high-value handler and the last two to the low-value
    // one. The expected entry for each handler stands behind its pair.
    struct Case {
        bool lucky, samePrice;
        const char* high;
        bool surprise, happyHour;
        const char* low;
    };
    // Both handlers follow one rule for their first and second kind. Both on gives start 0 and
    // step 1, only the first gives 0 and 2, only the second gives 1 and 2, and neither gives "off"
    // with 0 and 1. In the second row, surprise off and happy hour on therefore leads to "low on
    // 1/2".
    const std::vector<Case> cases = {
        {false, false, "RotationInitService:high off 0/1", true, true, "RotationInitService:low on 0/1"},
        {true, false, "RotationInitService:high on 0/2", false, true, "RotationInitService:low on 1/2"},
        {false, true, "RotationInitService:high on 1/2", true, false, "RotationInitService:low on 0/2"},
        {true, true, "RotationInitService:high on 0/1", false, false, "RotationInitService:low off 0/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.high);
        ops.trace.clear();
        ops.answers["IsLuckyChanceRotationEnabled"] = c.lucky;
        ops.answers["IsSPBPRotationEnabled"] = c.samePrice;
        ops.answers["IsSurpriseBoostEnabled"] = c.surprise;
        ops.answers["IsHappyHourEnabled"] = c.happyHour;
        frame->ProcessEventsOnHomeEnter();
        // The service is set up in every case, also with both kinds off; being off is an argument
        // and not a skipped call.
        EXPECT_TRUE(Traced(c.high));
        EXPECT_TRUE(Traced(c.low));
    }
}

// ---------------------------------------------------------------- piggy bank

TEST_F(HomeEntryProcessingTest, PiggyBankOpensInEvenWeeksForMatchingSpend) {
    // Yesterday's spend is the 14-day average (the only entry).
    auto spendYesterday = [](int32_t amount) {
        // Spend is booked on the device's current day, so the clock goes back one day for the
        // booking and returns at once. Left on yesterday, it would make the week and window checks
        // of the home entry read the wrong day.
        platform::DeviceClock::SetUtcNow(NowUtc().AddDays(-1));
        GameData::Instance()->AddCoinSpendToday(amount);
        platform::DeviceClock::SetUtcNow(NowUtc());
    };
    struct Case {
        const char* name;
        float price;  // one purchase at this price sets the tier; 0: none (tier F)
        int32_t spend;
        int32_t option;
        bool opens;
    };
    // The pairs sit on the edges of the bands under option 1. Tier A opens from 500 to 3000 with
    // both ends included, tier F still opens at 999 and no longer at 1000, and tier S opens only
    // above 3000. The last case spends 9000, which is far outside A's band, and opens because
    // option 0 does not look at the spend.
    const std::vector<Case> cases = {
        {"A at 3000", 12.f, 3000, 1, true},   {"A at 3001", 12.f, 3001, 1, false},
        {"A at 500", 12.f, 500, 1, true},     {"A at 499", 12.f, 499, 1, false},
        {"F at 999", 0.f, 999, 1, true},      {"F at 1000", 0.f, 1000, 1, false},
        {"S at 3000", 20.f, 3000, 1, false},  {"S at 3001", 20.f, 3001, 1, true},
        {"option 0 ignores spend", 12.f, 9000, 0, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // A fresh record and device store per case: the tier and the spend history start empty.
        RestartEngine("case" + std::to_string(i));
        SetLevel(30);
        // A price of 0 stands for no purchase at all and must not be logged, so that the record
        // stays in tier F.
        if (c.price > 0.f) UserSegmentData::LogPurchase(c.price);
        spendYesterday(c.spend);
        HomeFrame* current = ShownHome();
        ASSERT_NE(current, nullptr);
        // The recorder belongs to the fixture and survives the restart, so the previous case's
        // entries are still in the trace here. The windows and the option are likewise set again
        // for each case.
        ops.trace.clear();
        OpenWindows();
        ops.piggyOption = c.option;
        current->ProcessEventsOnHomeEnter();
        EXPECT_EQ(Traced("Process:piggy_bank"), c.opens);
    }
}

TEST_F(HomeEntryProcessingTest, PiggyBankKeepsToEvenWeeksAndCycles) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(30);
    struct Case {
        const char* name;
        DateTime nowUtc;
        DateTime cycleStart;
        bool chainRuns;
        bool opens;
    };
    // The event time lies inside the 14-day window in every case, so the window never decides. The
    // second case moves to 18 March, in the week after the even one. In the third the current week
    // is even, but 6 March belongs to the week before it, so the start of the cycle is checked as
    // well as today.
    const std::vector<Case> cases = {
        {"even week, even cycle", NowUtc(), Utc(2026, 3, 9), false, true},
        {"odd week", NowUtc().AddDays(7), Utc(2026, 3, 16), false, false},
        {"cycle started in an odd week", NowUtc(), Utc(2026, 3, 6), false, false},
        {"a chain offer runs", NowUtc(), Utc(2026, 3, 9), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ops.trace.clear();
        // Both clocks move to the same moment, as the device clock gives UTC and the recorder
        // gives the local event time. The piggy option stays at 0, which keeps the spend out of
        // the result.
        platform::DeviceClock::SetUtcNow(c.nowUtc);
        ops.now = c.nowUtc.ToLocalTime();
        ops.WindowFor(EventIds::PiggyBank, c.cycleStart, c.cycleStart.AddDays(14));
        ops.answers["ChainOfferCheckChainRunningNoRule"] = c.chainRuns;
        frame->ProcessEventsOnHomeEnter();
        EXPECT_EQ(Traced("Process:piggy_bank"), c.opens);
    }
}

// ---------------------------------------------------------------- end of sessions, special deal

TEST_F(HomeEntryProcessingTest, EndOfSessionChecksRunInTheirOrder) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    // No level, switch or window is set up for this test. The checks still run for offers that are
    // switched off by default, such as Valentine's: ending a session does not depend on whether
    // the offer may start.
    frame->CheckEventEndSession();
    const std::vector<std::string> expected = {
        "ValentineCheckEndSession", "WomenDayCheckEndSession", "SpringDayCheckEndSession",
        "RotationCheckEndCurrentEventByTime:high", "RotationCheckEndCurrentEventByTime:low",
        "CardGuaranteedPackCheckEventEndSession", "StarterPackCheckEndSession:true",
        "Recurring1Plus1CheckEndSession", "RecurringOneOrAllCheckEndSession", "SummerOffer1CheckEndSession",
        "SummerOffer2CheckEndSession", "UmbrellaCheckEndSession", "AnniversaryCheckEndSession",
        "HalloweenCheckEndSession", "HalloweenIapCheckEndSession", "SecretDealCheckEndSession",
    };
    EXPECT_EQ(ops.trace, expected);
}

TEST_F(HomeEntryProcessingTest, SpecialDealInItsLastChanceRestartsOnALowerPrice) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    GameData* data = GameData::Instance();
    ops.answers["IsStarterPackIapEnabled"] = false;
    UserSegmentUtils::SetCurrentSegmentType(UserSegmentType::NonSpend);
    struct Case {
        int32_t priceId;
        int32_t expected;
    };
    // Id 4 goes down to 3 and id 2 to 1, while 1 is the lowest and stays. Ids of 0 and below, here
    // 0 and -2, have no lower price to go to and restart at 3.
    for (const Case c : {Case{0, 3}, Case{-2, 3}, Case{1, 1}, Case{2, 1}, Case{4, 3}}) {
        SCOPED_TRACE("price id " + std::to_string(c.priceId));
        // Cleared before each call, so that the true checked below comes from this reset and not
        // from the case before.
        TempData::IsSpecialDealNewCycle = false;
        data->SetSpecialLastChance(true);
        data->SetSpecialDealPriceId(c.priceId);
        CheckResetSpecialDeal(*frame);
        EXPECT_EQ(data->SpecialDealPriceId(), c.expected);
        EXPECT_FALSE(data->IsSpecialLastChance());
        EXPECT_TRUE(TempData::IsSpecialDealNewCycle);
    }
    EXPECT_TRUE(log->Contains("CheckResetSpecialDeal - segment type NonSpend"));
    EXPECT_TRUE(log->Contains("CheckResetSpecialDeal - isUserSegmentTriggerShowSpecialDeal True"));

    // Not in its last chance, a payer segment, or a deal that may not show: nothing changes.
    struct Skip {
        const char* name;
        bool lastChance;
        UserSegmentType segment;
        bool canShow;
    };
    // Each entry breaks exactly one of the three conditions and keeps the other two, so a
    // condition that is no longer checked shows up under its own name.
    for (const Skip s : {Skip{"no last chance", false, UserSegmentType::NonSpend, true},
                         Skip{"payer", true, UserSegmentType::PayerWhale, true},
                         Skip{"deal may not show", true, UserSegmentType::NonSpend, false}}) {
        SCOPED_TRACE(s.name);
        TempData::IsSpecialDealNewCycle = false;
        data->SetSpecialLastChance(s.lastChance);
        // A reset would turn 4 into 3, so finding 4 afterwards proves that none took place.
        data->SetSpecialDealPriceId(4);
        UserSegmentUtils::SetCurrentSegmentType(s.segment);
        ops.answers["StarterPackCanShowSpecialDeal"] = s.canShow;
        CheckResetSpecialDeal(*frame);
        EXPECT_EQ(data->SpecialDealPriceId(), 4);
        EXPECT_FALSE(TempData::IsSpecialDealNewCycle);
    }
}

// ---------------------------------------------------------------- chain offer

ChainOfferStage Stage(ChainOfferType type, std::vector<Reward> rewards) {
    // Builds a stage with a single preview that holds all the given rewards, so one free stage can
    // pay several kinds at once.
    ChainOfferStage stage;
    stage.ChainOfferType = type;
    RewardPreview preview;
    preview.rewards = std::move(rewards);
    stage.RewardInfo.push_back(preview);
    return stage;
}

TEST_F(HomeEntryProcessingTest, AnEndedChainPaysItsFreeStagesUpToTheNextPaidOneOnce) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    auto* config = platform::ScriptableObject::CreateInstance<ChainOfferConfig>();
    using T = Reward::Type;
    // The chain stands at stage 3, counted from one, which is the first free stage after the first
    // paid one. The payment takes the third and fourth stages and stops at the paid fifth: 50 and
    // 30 make 80 coins, with 2 slots, 60 of heart time and 1 clean. The 100 before the current
    // stage and the 999 behind the paid one must not appear in the total.
    config->Stages = {
        Stage(ChainOfferType::Free, {{T::Coins, 100}}),
        Stage(ChainOfferType::IAP, {{T::Coins, 1000}}),
        Stage(ChainOfferType::Free, {{T::Coins, 50}, {T::AddSlot, 2}}),
        Stage(ChainOfferType::Free, {{T::Coins, 30}, {T::HeartTime, 60}, {T::Clean, 1}, {T::NoAd, 1}}),
        Stage(ChainOfferType::IAP, {{T::MagicBox, 5}}),
        Stage(ChainOfferType::Free, {{T::Coins, 999}}),
    };
    config->LoopStart = 0;
    ops.chainConfig = config;
    ops.chainStage = 3;
    // The finished flag is what turns the call into a settlement of leftovers; with a running
    // window the same function shows the offer.
    ops.WindowFor(EventIds::ChainOffer, DateTime(2026, 3, 1), DateTime(2026, 3, 8), /*finished=*/true);
    GameData* data = GameData::Instance();
    // Both counters start above zero, so the clearing can be seen in the record and in the
    // "Present" entry.
    data->SetClaimedChainOfferCount(2);
    data->SetBuyIAPChainOfferCount(1);
    // The new record may already hold coins and boosters, so the payment is measured as a
    // difference from these values.
    const int32_t coins = data->Coin();
    const int32_t hammers = data->GetCount(BoosterType::AddSlot);
    const int32_t brooms = data->GetCount(BoosterType::Clean);

    EXPECT_TRUE(CheckOpenChainOfferPopup(*frame));
    EXPECT_EQ(data->Coin(), coins + 80);
    EXPECT_EQ(data->GetCount(BoosterType::AddSlot), hammers + 2);
    EXPECT_EQ(data->GetCount(BoosterType::Clean), brooms + 1);
    EXPECT_EQ(data->ClaimedChainOfferCount(), 0);
    EXPECT_EQ(data->BuyIAPChainOfferCount(), 0);
    EXPECT_TRUE(log->Contains(
        "Chain Offer nhận thưởng free khi hết event: coin 80, infiHeart 60, hole 2, clean 1, basket 0"));
    // Settled before the presentation, which shows the five counts once.
    const std::vector<std::string> expected = {"ChainOfferClearPendingRewardTier", "Present: counters 0/0"};
    // The comparison of the whole trace also shows that the offer itself is not opened on the way:
    // there is no "ChainOfferShowChainOffer" entry.
    EXPECT_EQ(ops.trace, expected);
    PurchaseSuccessPopup* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseSuccessPopup>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->CountForm().has_value());
    EXPECT_EQ(popup->CountForm()->coin, 80);
    EXPECT_EQ(popup->CountForm()->infiHeart, 60);
    EXPECT_EQ(popup->CountForm()->hole, 2);
    EXPECT_EQ(popup->InitCount(), 1);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);

    // Another entry finds nothing left to pay.
    ops.trace.clear();
    // The recorder still reports stage 3 and an ended window. What prevents a second payment is
    // therefore the state left by the first call, and the popup is not initialised again either.
    EXPECT_FALSE(CheckOpenChainOfferPopup(*frame));
    EXPECT_EQ(data->Coin(), coins + 80);
    EXPECT_EQ(popup->InitCount(), 1);

    // The presentation's end lets the coin bar count again; the chain is not at stage 0, so the
    // offer is not shown again.
    popup->Hide(nullptr, true);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_FALSE(Traced("ChainOfferShowChainOffer"));
}

TEST_F(HomeEntryProcessingTest, ChainOfferPopupShowsAtMostOnceADay) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    GameData* data = GameData::Instance();
    // Without a joined cycle there is nothing to show.
    EXPECT_FALSE(CheckOpenChainOfferPopup(*frame));

    ops.WindowFor(EventIds::ChainOffer, DateTime(2026, 3, 9), DateTime(2026, 3, 16));
    // 10 March 23:00 is only twenty hours before the current local time of 11 March 19:00. The
    // popup opens all the same, because the rule compares calendar days and not a span of 24
    // hours.
    data->SetLastShowChainOfferPopupDate(DateTime(2026, 3, 10, 23, 0, 0));
    EXPECT_TRUE(CheckOpenChainOfferPopup(*frame));
    EXPECT_FALSE(CheckOpenChainOfferPopup(*frame));
    EXPECT_EQ(std::count(ops.trace.begin(), ops.trace.end(), "ChainOfferShowChainOffer"), 1);

    // The next day it shows again; a chain over by time never does.
    platform::DeviceClock::SetUtcNow(NowUtc().AddDays(1));
    EXPECT_TRUE(CheckOpenChainOfferPopup(*frame));
    platform::DeviceClock::SetUtcNow(NowUtc().AddDays(2));
    // The popup was last shown on 12 March and the clock now says 13 March, so the date would
    // allow it. Only the finished flag holds it back.
    ops.WindowFor(EventIds::ChainOffer, DateTime(2026, 3, 9), DateTime(2026, 3, 13), /*finished=*/true);
    EXPECT_FALSE(CheckOpenChainOfferPopup(*frame));
    EXPECT_EQ(std::count(ops.trace.begin(), ops.trace.end(), "ChainOfferShowChainOffer"), 2);

    // A new cycle before the tutorial opens it by itself, whatever the date.
    ops.justStarted.insert(EventIds::ChainOffer);
    EXPECT_TRUE(CheckOpenChainOfferPopup(*frame));
    EXPECT_EQ(std::count(ops.trace.begin(), ops.trace.end(), "ChainOfferShowChainOffer"), 3);
}

// ---------------------------------------------------------------- token collection

TEST_F(HomeEntryProcessingTest, TokenEndPopupShowsOncePerAnnouncedEnd) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(20);
    ops.tokenPayload = std::make_shared<TokenPayload>();
    ops.tokenState = TokenCollectionCycleState::EndedComplete;
    // The end lies one hour before the current local time of 19:00, so the cycle has just run out
    // while the home is open.
    ops.WindowFor(EventIds::TokenCollection, DateTime(2026, 3, 4), DateTime(2026, 3, 11, 18, 0, 0),
                  /*finished=*/true);

    // Announced twice before any frame has run. The second call must not start another flow beside
    // the first, which the single save below confirms.
    frame->HandleTokenCollectionExpired();
    frame->HandleTokenCollectionExpired();
    // The popup is opened by a flow that goes on over several frames, so it cannot be looked for
    // straight after the call.
    engine->RunFrames(3);
    auto* popup = FrameManager::Instance()->CheckShowingFrame<TokenCollectionUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ops.tokenPayload->endPopupShown);
    EXPECT_EQ(ops.savedTokenPayloads, 1);

    // Closed, then announced again for the same end: nothing more.
    popup->Hide(nullptr, true);
    // The flow notices the closed popup only while frames run; until then it still counts as
    // running.
    engine->RunFrames(2);
    EXPECT_FALSE(frame->IsTokenCollectionEndPopupFlowRunning());
    // Taking the mark back by hand removes the payload's own protection. The popup still has to
    // stay away, so the end that was already announced must be remembered apart from the payload.
    ops.tokenPayload->endPopupShown = false;
    frame->HandleTokenCollectionExpired();
    engine->RunFrames(2);
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<TokenCollectionUnlockPopup>(), nullptr);
    EXPECT_EQ(ops.savedTokenPayloads, 1);
}

TEST_F(HomeEntryProcessingTest, TokenEndPopupWaitsForNothingWhenItCannotShow) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(20);
    // No payload counts as shown; below level 15 the end is not watched at all.
    ops.WindowFor(EventIds::TokenCollection, DateTime(2026, 3, 4), DateTime(2026, 3, 11, 18, 0, 0), true);
    // There is no payload yet, so no mark could be set or saved and the flow must not be left
    // running.
    frame->HandleTokenCollectionExpired();
    EXPECT_FALSE(frame->IsTokenCollectionEndPopupFlowRunning());
    ops.tokenPayload = std::make_shared<TokenPayload>();
    // One level below the unlock at 15. The payload now exists and its popup has not been shown,
    // so the check reaches the level.
    SetLevel(14);
    frame->HandleTokenCollectionExpired();
    EXPECT_FALSE(frame->IsTokenCollectionEndPopupFlowRunning());
    engine->RunFrames(2);
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<TokenCollectionUnlockPopup>(), nullptr);
    EXPECT_EQ(ops.savedTokenPayloads, 0);
}

TEST_F(HomeEntryProcessingTest, TokenBoundaryShowsTheStartPopupOncePerCycle) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    SetLevel(20);
    ops.tokenPayload = std::make_shared<TokenPayload>();
    ops.WindowFor(EventIds::TokenCollection, DateTime(2026, 3, 11), DateTime(2026, 3, 18));
    // This mark, and not the window alone, tells the home entry that the cycle is new. It is used
    // up in the process, which is checked below.
    ops.justStarted.insert(EventIds::TokenCollection);

    // The processing happens inside the call, so its trace entry can be checked at once; the start
    // popup follows in the next frames.
    frame->ProcessTokenCollectionBoundaryOnHome();
    EXPECT_TRUE(Traced("Process:token_collection"));
    EXPECT_TRUE(frame->IsTokenCollectionBoundaryFlowRunning());
    engine->RunFrames(3);
    auto* popup = FrameManager::Instance()->CheckShowingFrame<TokenCollectionUnlockPopup>();
    ASSERT_NE(popup, nullptr);
    // The mark is set on the shared payload and saved once, so the start popup is recorded as
    // shown for this cycle.
    EXPECT_TRUE(ops.tokenPayload->firstOpenPopup);
    EXPECT_EQ(ops.savedTokenPayloads, 1);
    EXPECT_TRUE(ops.justStarted.empty());
    popup->Hide(nullptr, true);
    engine->RunFrames(2);
    EXPECT_FALSE(frame->IsTokenCollectionBoundaryFlowRunning());

    // The same cycle start again: the bar is redrawn, nothing is processed or shown.
    ops.trace.clear();
    // The window and the payload are unchanged, but the just-started mark is gone, so the same
    // cycle must not count as new again.
    frame->ProcessTokenCollectionBoundaryOnHome();
    EXPECT_FALSE(Traced("Process:token_collection"));
    EXPECT_FALSE(frame->IsTokenCollectionBoundaryFlowRunning());
}

// ---------------------------------------------------------------- Christmas records left on the device

TEST_F(HomeEntryProcessingTest, ChristmasPayloadsLeftFromASeasonKeepTheirLastLoginCurrent) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    // Taken once and used for all three payloads and for the final comparison, which expects the
    // updated login to equal it to the second.
    const int64_t now = platform::DateTimeOffset::UtcNow().ToUnixTimeSeconds();
    auto endless = std::make_shared<ChristmasIapEndlessPayload>();
    endless->isInitialized = true;
    endless->startedSession = true;
    // 86400 seconds are one day, so the stored login is behind the present and has to be brought
    // up to date.
    endless->lastLoginUnixTime = now - 86400;
    EventService::SavePayload(EventIds::ChristmasIapEndless, endless);
    // A payload never initialised, and one whose last login is ahead, are left alone.
    auto bonus = std::make_shared<ChristmasIapBonusPayload>();
    bonus->lastLoginUnixTime = now - 86400;
    EventService::SavePayload(EventIds::ChristmasIapBonus, bonus);
    auto wishlist = std::make_shared<ChristmasIapWishListPayload>();
    wishlist->isInitialized = true;
    wishlist->lastLoginUnixTime = now + 3600;
    EventService::SavePayload(EventIds::ChristmasIapWishList, wishlist);
    // Drops the payloads held in memory, so the check has to read them back from the device store,
    // as it would after a new start of the game.
    EventPayloadStorage::ForgetAll();

    CheckChristmasEndSession(*frame);
    // Forgotten a second time, so the values compared below come from what the check saved and not
    // from objects it changed in memory only.
    EventPayloadStorage::ForgetAll();
    EXPECT_EQ(ChristmasIapService::FindIapEndlessPayload()->lastLoginUnixTime, now);
    EXPECT_EQ(ChristmasIapService::FindIapBonusPayload()->lastLoginUnixTime, now - 86400);
    EXPECT_EQ(ChristmasIapService::FindIapWishListPayload()->lastLoginUnixTime, now + 3600);
}

// ---------------------------------------------------------------- card-album claims

TEST_F(HomeEntryProcessingTest, CardAlbumCompletionRunsOncePerChain) {
    HomeFrame* frame = ShownHome();
    ASSERT_NE(frame, nullptr);
    // The claim chain that the frame itself uses. Invoking its completion action below therefore
    // reaches the handler the frame has registered.
    HomeClaimChain* config = frame->cardConfig.Get();
    ASSERT_NE(config, nullptr);
    ops.cardInEvent = true;
    int clicks = 0;
    // Kept in a variable because the same delegate is needed again to remove it from the static
    // event.
    platform::Delegate<> onClick([&clicks] { ++clicks; });
    GameConst::OnClickHomeBarButton.Add(onClick);

    // The chain calls back after each presented claim: three claims, then the end.
    frame->CheckCardAlbumClaimRewardOutHomeFlow();
    frame->CheckCardAlbumClaimRewardOutHomeFlow();
    frame->CheckCardAlbumClaimRewardOutHomeFlow();
    EXPECT_EQ(std::count(ops.trace.begin(), ops.trace.end(), "CardCheckClaimReward"), 3);
    // Three calls came before this one end. If each had added its own handler, the home bar click
    // would be raised three times and not once.
    config->ActionCompleteClaim.Invoke();
    EXPECT_EQ(clicks, 1);

    // The next chain registers afresh.
    frame->CheckCardAlbumClaimRewardOutHomeFlow();
    // The handler of the first chain was used up by its end. A count of 2 shows that the new call
    // registered exactly one again: none would leave 1, and a leftover beside it would give 3.
    config->ActionCompleteClaim.Invoke();
    EXPECT_EQ(clicks, 2);
    // The delegate refers to a local variable and the event outlives this test, so leaving it
    // registered would let a later click write to a variable that no longer exists.
    GameConst::OnClickHomeBarButton.Remove(onClick);

    // Out of season nothing is asked.
    ops.trace.clear();
    ops.cardInEvent = false;
    frame->CheckCardAlbumClaimRewardOutHomeFlow();
    EXPECT_TRUE(ops.trace.empty());
}

}  // namespace
