#pragma once
// The chain offer's stage configuration ("Configs/ChainOfferConfig"): the normal stage list, the
// list used while the card album runs, the same per spending tier, and the stage where a player
// who climbed past the end starts again. It maps the payload's running stage number onto the list
// in force; it never changes at run time.
//
// Which list is in force: while the card-collection conditions hold (a card configuration is set,
// the tutorial is done, the free season start was claimed and the card collection runs), the
// card-album list of the cycle (the payload tier's segmented list for segmented cycles, else
// `StagesWhenStartCardAlbum`) if it is not empty; in every other case `Stages`.
//
// Missing or empty lists answer -1 and none from the by-number lookups and an empty list from
// GetStages; nothing is logged. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/bases/SingletonSO.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/chain_offer/ChainOfferStage.h"
#include "shop/offers/chain_offer/ChainOfferStageSegmentation.h"

class ChainOfferConfig : public Quickfen::SingletonSO<ChainOfferConfig> {
  public:
    static constexpr const char* Path = "Configs/ChainOfferConfig";
    static constexpr const char* CHAIN_OFFER_OPTION_CONFIG = "chain_offer_option";

    // The shared asset; registers the type first, so the first caller needs no set-up. None when
    // no asset is shipped, with one info line per run (the classic chain then has no stages).
    static ChainOfferConfig* Instance();
    // "Configs/ChainOfferConfig" or "ChainOfferConfig" is in the resource folder (or loaded).
    static bool AssetShipped();
    static void ResetMissingNoticeForTests() { missingNoticeLogged_ = false; }
    // Registers the asset type with its reader (idempotent).
    static void EnsureRegistered();
    // The asset reader, shared with the endless configuration (same content).
    static void ReadAsset(std::string_view json, platform::Object& target);

    // The resource path of the card configuration; empty when none is set.
    std::string cardConfig;
    std::vector<ChainOfferStage> Stages;
    std::vector<ChainOfferStage> StagesWhenStartCardAlbum;
    int32_t LoopStart = 3;
    std::vector<ChainOfferStageSegmentation> ChainOfferSegmentations;

    // ---- options and flags ----
    // The remote integer "chain_offer_option".
    static int32_t GetChainOfferOption();
    // The payload's flag fixed at cycle start; without a payload, whether the option is 2 now.
    static bool IsUsingSegmentedStages();
    // A card configuration is set, the tutorial is done, the free season start was claimed and
    // the card collection runs (tested in that order). False without a player record.
    bool ShouldUseAdjustedStages() const;
    // ShouldUseAdjustedStages and the tierless card-album list is present and not empty.
    bool IsUsingAdjustedStages() const;

    // Whether the card collection runs. The card collection's own feature test comes with the
    // card collection; until then the card configuration's event switch and its season
    // (`IsCardEventEnabled() && IsInEvent()`) stand for it. A test may replace the probe.
    bool IsCardCollectionFeature() const;
    void SetCardCollectionProbe(std::function<bool()> probe) { cardCollectionProbe_ = std::move(probe); }

    // ---- stage lists (none is nullptr) ----
    // With a payload, the tiered form for the payload's tier; without one, StagesWhenStartCardAlbum.
    const std::vector<ChainOfferStage>* GetStagesCardAlbum() const;
    // The tier's segmented list when IsUsingSegmentedStages, else StagesWhenStartCardAlbum.
    const std::vector<ChainOfferStage>* GetStagesCardAlbum(UserSegmentTier tier) const;
    // The stages of the first segmentation whose tier group holds the tier; none when none does.
    static const std::vector<ChainOfferStage>* ResolveSegmentedStages(
        const std::vector<ChainOfferStageSegmentation>* segmentations, UserSegmentTier tier);
    // The card-album list when IsUsingAdjustedStages, else Stages.
    const std::vector<ChainOfferStage>* GetActiveStages() const;
    // For rewards after a cycle: reads the player record's segmentation flag (not the payload's,
    // which may be gone), so it rebuilds the list the player bought from.
    const std::vector<ChainOfferStage>* GetActiveStages(UserSegmentTier tier) const;
    static const std::vector<ChainOfferStage>* ResolveActiveStages(bool adjusted,
                                                                    const std::vector<ChainOfferStage>* baseList,
                                                                    const std::vector<ChainOfferStage>* adjustedList);
    // The matching active list, or a new empty list when there is none.
    std::vector<ChainOfferStage> GetStages() const;
    std::vector<ChainOfferStage> GetStages(UserSegmentTier tier) const;
    // Entries of the tierless active list (0 when none).
    int32_t GetMaxStage() const;

    // ---- stages by number ----
    int32_t GetTrueStageIndex(int32_t stageNumber) const;
    int32_t GetTrueStageIndex(int32_t stageNumber, UserSegmentTier tier) const;
    const ChainOfferStage* GetStage(int32_t stageNumber) const;
    const ChainOfferStage* GetStage(int32_t stageNumber, UserSegmentTier tier) const;
    // The stage at the payload's current stage plus the offset (a payload is created when none
    // is stored).
    const ChainOfferStage* GetCurrentStage(int32_t offset) const;
    // The payload's current stage plus the offset, not mapped; held inside the 32-bit range.
    static int32_t GetCurrentStageIndex(int32_t offset);

    // Stage numbers below the list's length map to themselves (negative ones stay negative);
    // beyond, they loop over LoopStart (clamped into the list) … the last stage. -1 for a missing
    // or empty list.
    int32_t ResolveStageIndex(const std::vector<ChainOfferStage>* list, int32_t stageNumber) const;
    const ChainOfferStage* ResolveStage(const std::vector<ChainOfferStage>* list, int32_t stageNumber) const;

  private:
    std::function<bool()> cardCollectionProbe_;
    static inline bool missingNoticeLogged_ = false;
};
