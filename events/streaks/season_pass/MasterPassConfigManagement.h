#pragma once
// The season pass configuration ("Configs/MasterPassConfigManagement"): one entry per pass skin
// (event id 0 main pass, 1 Festive, 2 Summer, 3 Halloween) with the remote switch that allows it,
// the months in which it takes a cycle, its stage table and bonus-bank cap, the resource paths of
// its screens and its two store products. Loaded on first use and kept for the run; start-up
// calls Init once.
//
// Each skin's stage table, with the free and the premium reward of every stage, is written inside
// its entry, beside the card-album reward set that replaces unclaimed rewards while a card season
// runs for a cycle that switched to it. Most of the pass's popups come with the season pass.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "events/StageRewardPreview.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "framework/bases/SingletonSO.h"
#include "platform/engine/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/json/Record.h"
#include "shop/StageZeroPurchaseRewardResolution.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

struct MasterPassPayload;
class MasterPassActivatePopup;
class MasterPassPopup;
class MasterPassPurchaseSuccessPopup;
class MasterPassTutorialPopup;

struct MasterStageEntry {
    int32_t stage = 0;          // 0, 1, 2, ... without gaps
    int32_t tokenRequired = 0;  // tokens from the previous stage to this one; a negative value counts as 0
    StageRewardPreview freeRewardPreview;  // one track's reward: the rewards themselves or a chest
    // The premium reward of stage 0 is what a pass purchase grants at once.
    StageRewardPreview premiumRewardPreview;
};
PLATFORM_RECORD(MasterStageEntry, stage, tokenRequired, freeRewardPreview, premiumRewardPreview)

enum class PassProgressType : int32_t { Free = 0, Premium = 1 };

// The stage table of one skin, with the second reward set that applies while a card-album season
// runs.
struct MasterPassConfig {
    // The card configuration asset ("Configs/CardConfigSO") that says whether a card-album season
    // runs; empty: the card-album set never applies.
    std::string cardConfig;
    int32_t maxCoinBank = 5000;
    std::vector<MasterStageEntry> stages;
    // Same stage numbers as stages; only the rewards are read from it.
    std::vector<MasterStageEntry> stageWhenStartCardAlbum;

    // Sorts the stages by stage and rebuilds the thresholds (running totals, a negative
    // tokenRequired adding 0). The card-album set is neither sorted nor counted.
    void Init();
    const std::vector<int32_t>& Thresholds() const { return thresholds; }
    // The stage of the last entry; 0 without entries.
    int32_t MaxStage() const { return stages.empty() ? 0 : stages.back().stage; }
    int32_t MaxBankCoin() const { return maxCoinBank; }
    // tokenRequired of the entry at the stage clamped into the table; 0 without entries.
    int32_t GetTokenRequired(int32_t stage) const;
    // The normal entry at the stage clamped into the table; none without entries.
    const MasterStageEntry* StageAt(int32_t stage) const;

    // One of the four pass skins (0..3), which all have a card-album set.
    static bool IsCardAlbumPass(int32_t eventId);
    // The record exists, its stored skin is 0..3, a card season runs and the record's cycle
    // switched to the card-album set.
    bool ShouldUseCardAlbumRewards(const MasterPassPayload* payload, bool isCardCollectionFeature) const;
    // The stage record of one track: the entry at the stage clamped into the chosen list, with
    // that track's reward. While the card-album set applies (cardConfig set and
    // ShouldUseCardAlbumRewards), a stage already claimed on the track keeps its normal entry and
    // an unclaimed one comes from stageWhenStartCardAlbum. A default record without entries.
    TokenStageEntry GetStage(const MasterPassPayload* payload, int32_t stage, PassProgressType type) const;
    // As above for the stored pass record.
    TokenStageEntry GetStage(int32_t stage, PassProgressType type) const;
    // The rule itself, with the answer whether a card season runs now given.
    TokenStageEntry GetStageFor(const MasterPassPayload* payload, int32_t stage, PassProgressType type,
                                bool isCardCollectionFeature) const;
    // The stage-zero premium rewards a purchase grants at once (copies): while the card-album set
    // applies and stage 0's premium reward was not claimed from the normal set, the card-album
    // set's stage 0 (UsesCardAlbumRewards, so the claim is recorded there); else the normal set's.
    // Empty without a record or without a stage 0. The first form asks whether a card season runs.
    StageZeroPurchaseRewardResolution ResolveStageZeroPurchaseRewards(const MasterPassPayload* payload) const;
    StageZeroPurchaseRewardResolution ResolveStageZeroPurchaseRewards(const MasterPassPayload* payload,
                                                                      bool isCardCollectionFeature) const;

    std::vector<int32_t> thresholds;  // built by Init, not stored
};
PLATFORM_RECORD(MasterPassConfig, cardConfig, maxCoinBank, stages, stageWhenStartCardAlbum)

class MasterPassConfigManagement : public Quickfen::SingletonSO<MasterPassConfigManagement> {
  public:
    static constexpr const char* Path = "Configs/MasterPassConfigManagement";

    struct Data {
        int32_t eventId = 0;
        std::string remoteConfigName;  // "masterpass_event", "summerpass_event" or "halloweenpass_event"
        int32_t monthlyBeginEvent = -1;
        std::vector<int32_t> monthlyBeginEvents;
        MasterPassConfig config;
        std::string mainPopupPrefabPath;
        std::string activePassPopupPrefabPath;
        std::string startSessionPopupPrefabPath;
        std::string endSessionPopupPrefabPath;
        std::string tutorialPopupPrefabPath;
        std::string successPopupPrefabPath;
        std::string splashItemPrefabPath;
        std::string shopPackPrefabPath;
        std::string homeIconPath;
        std::string premiumPassIAP = "puzzle.tanglory.mirthwind.puzzle.premiumpass";
        std::string ultimatePassIAP = "puzzle.tanglory.mirthwind.puzzle.ultimatepass";

        // The months of the entry in priority order: monthlyBeginEvents when it has any, else
        // monthlyBeginEvent alone.
        std::vector<int32_t> PriorityMonths() const;
        // Month 0 and no month list: the skin of every cycle no other skin takes.
        bool IsFallbackEvent() const { return monthlyBeginEvent == 0 && monthlyBeginEvents.empty(); }

        PLATFORM_RECORD_FRIEND(Data, eventId, remoteConfigName, monthlyBeginEvent, monthlyBeginEvents, config,
                               mainPopupPrefabPath, activePassPopupPrefabPath, startSessionPopupPrefabPath,
                               endSessionPopupPrefabPath, tutorialPopupPrefabPath, successPopupPrefabPath,
                               splashItemPrefabPath, shopPackPrefabPath, homeIconPath, premiumPassIAP,
                               ultimatePassIAP)
    };

    // The shared asset; registers the type first, so the first caller needs no set-up.
    static MasterPassConfigManagement* Instance();
    static void EnsureRegistered();

    // Prepares each entry's stage table, then caches the entries by event id (an id given twice
    // keeps its first entry; the later one is reported).
    void Init();
    // The entry of a pass event id, or none (the cache is filled by Init).
    const Data* FindData(int32_t eventId) const;
    bool IsSupportedEventId(int32_t eventId) const { return FindData(eventId) != nullptr; }
    const std::vector<Data>& AllData() const { return allData; }

    // The skin of a cycle window: the first entry, in the asset's order, whose remote switch is on
    // and one of whose months begins inside the window; else the first fallback entry whose
    // switch is on; else -1.
    int32_t GetEventIdByDateTime(platform::DateTime startTime, platform::DateTime endTime) const;
    // The first day (00:00) of the month, in some year from the start's to the end's, lies in
    // [start, end). False for a month outside 1..12.
    static bool CycleContainsMonthStart(platform::DateTime startTime, platform::DateTime endTime, int32_t month);
    // Some entry's remote switch is among the enabled pass keys and on.
    bool FindEventByRemoteConfig(const std::vector<std::string>& allEventsActivate) const;

    // The entry of the record's effective skin / of its stored eventId; false (data none)
    // without a record or an entry.
    bool TryGetData(const MasterPassPayload* payload, const Data*& data) const;
    bool TryGetDataForPayloadEventId(const MasterPassPayload* payload, const Data*& data) const;
    // The skin every per-skin lookup goes by (MasterPassService::GetEffectiveEventId).
    int32_t EffectiveEventId(const MasterPassPayload* payload) const;


    // Lookups in the table of the record's effective skin. A missing record or entry logs an
    // error ("An error occurs when getting the X because the input is empty" / "No the X was
    // found that matches the id " + id) and gives none / 0 / a default stage record.
    const std::vector<int32_t>* Thresholds(const struct MasterPassPayload* payload) const;
    int32_t MaxStage(const struct MasterPassPayload* payload) const;
    int32_t MaxBankCoin(const struct MasterPassPayload* payload) const;
    // The stage record of one track (MasterPassConfig::GetStage).
    TokenStageEntry GetStage(const MasterPassPayload* payload, int32_t stage, PassProgressType type) const;

    // ---- purchases ----
    // The product is the premium or the ultimate product of the record's pass skin. False
    // without a record or without an entry for its skin.
    static bool IsPassIAP(const MasterPassPayload* payload, const std::string& productId);
    // The product is the ultimate product of the record's pass skin.
    static bool IsUltimatePassIAP(const MasterPassPayload* payload, const std::string& productId);
    // The stage-zero premium rewards a purchase hands out, from the entry of the record's stored
    // skin (copies, so a later change of the asset does not reach a running purchase). Empty
    // without a record, an entry or stages.
    static StageZeroPurchaseRewardResolution ResolveStageZeroPurchaseRewards(const MasterPassPayload* payload);
    // The record's effective skin has a purchase (0 main, 1 Festive, 2 Summer, 3 Halloween): only
    // then is the pass offered for sale.
    static bool HasPurchaseClass(const MasterPassPayload* payload);
    // Runs the premium or the ultimate purchase of the record's skin (0 main, 1 Festive, 2 Summer,
    // 3 Halloween) and answers true. A missing record logs "Purchase Pass failed because the
    // input is empty", another skin logs an error; both change nothing and answer false.
    static bool OnPassPurchaseSuccess(MasterPassPayload* payload, const std::string& productId,
                                      bool usesCardAlbumRewards);
    // The pass's purchase-success popup, pushed from the template named by the stored skin's
    // successPopupPrefabPath (a registered popup template such as "FestivePassPurchaseSuccessPopup");
    // without a record or an entry it logs the lookup's error, without a path or a template
    // "Failed to load the MasterPassPurchaseSuccessPopup from path: " and the entry error, and
    // answers none. The board: pushed from the template its entry names (mainPopupPrefabPath),
    // with the same errors. Callers go on without them.
    static MasterPassPurchaseSuccessPopup* PushMasterPassPurchaseSuccessPopup(const MasterPassPayload* payload);
    static MasterPassPopup* PushMasterPassPopup(const MasterPassPayload* payload);
    // The skin's screens by the record's effective skin, pushed from the templates its entry
    // names. A missing record logs "An error occurs when getting the X because the input is
    // empty", a missing entry "No the X was found that matches the id " + id, a missing template
    // "Failed to load the X from path: " + path; each answers none and callers go on without it.
    static MasterPassActivatePopup* PushMasterPassActivatePopup(const MasterPassPayload* payload);
    static MasterPassTutorialPopup* PushMasterPassTutorialPopup(const MasterPassPayload* payload);
    // Routines for the home flow's steps: push the unlock / end popup and end once it has hidden
    // (at once when it could not be pushed).
    static platform::Routine PushMasterPassUnlockPopupIE(const MasterPassPayload* payload);
    static platform::Routine PushMasterPassEndPopupIE(const MasterPassPayload* payload);
    // The template of the skin's shop pack item (shopPackPrefabPath); empty, with the lookup's
    // error, without a record, an entry or a registered template.
    static std::string GetShopPackPrefab(const MasterPassPayload* payload);
    // The sprite of the skin's key icon on the home screen (homeIconPath); empty without a record
    // or an entry.
    static std::string GetHomeItemIcon(const MasterPassPayload* payload);
    // The tokens the stage needs in the record's skin table; 0 without a record, an asset or an
    // entry for its skin.
    static int32_t GetTokenRequired(const MasterPassPayload* payload, int32_t stage);

    PLATFORM_RECORD_FRIEND(MasterPassConfigManagement, allData)

  private:
    // The entry of the record's effective skin; logs the lookup's error and gives none without
    // a record or an entry.
    const Data* SkinData(const MasterPassPayload* payload, const char* lookup) const;

    std::vector<Data> allData;
    std::map<int32_t, size_t> cache_;  // event id -> index in allData
};
