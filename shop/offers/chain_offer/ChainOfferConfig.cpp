/*
 * Loads the chain offer's stage lists and answers which list is in force and which entry a running
 * stage number falls on. Reading goes through plain stored structs that are filled from the asset,
 * overwritten by the text and moved back. Lookups then run in two steps: a GetActiveStages form
 * picks a list from the card-collection conditions and segmentation, and ResolveStageIndex folds
 * the number into it. The tierless forms follow the current payload, while the tiered ones follow
 * the player record. Returned pointers lead into the asset's own vectors.
 */
#include "shop/offers/chain_offer/ChainOfferConfig.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <utility>

#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeName.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/json/Record.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "shop/offers/chain_offer/ChainOfferService.h"

namespace {

// The stored forms the record reader fills; reward previews are kept as the engine serializer
// writes them and turned into RewardPreview after the read.
struct StoredPreview {
    ChestType chestType = ChestType::None;
    std::vector<Reward> rewards;
};
PLATFORM_RECORD(StoredPreview, chestType, rewards)

struct StoredStage {
    // The member order matters: Store and Take fill this struct and ChainOfferStage by position.
    int32_t Id = 0;
    ChainOfferType chainOfferType = ChainOfferType::Free;
    std::string IAPProductId;
    std::string IAPProductId2;
    std::vector<StoredPreview> RewardInfo;
};
// The text's key is ChainOfferType, which the member cannot simply share because that is also its
// type's name here; hence the explicit key.
PLATFORM_RECORD(StoredStage, Id, (chainOfferType, "ChainOfferType"), IAPProductId, IAPProductId2, RewardInfo)

struct StoredSegmentation {
    std::string segmentName;
    std::vector<UserSegmentTier> tiersGroup;
    std::vector<StoredStage> stages;
};
PLATFORM_RECORD(StoredSegmentation, segmentName, tiersGroup, stages)

struct StoredConfig {
    // These defaults do not reach the asset: ReadConfig copies the asset's values over them before
    // the text is read.
    std::string cardConfig;
    std::vector<StoredStage> Stages;
    std::vector<StoredStage> StagesWhenStartCardAlbum;
    int32_t LoopStart = 3;
    std::vector<StoredSegmentation> ChainOfferSegmentations;
};
PLATFORM_RECORD(StoredConfig, cardConfig, Stages, StagesWhenStartCardAlbum, LoopStart, ChainOfferSegmentations)

StoredStage Store(const ChainOfferStage& stage) {
    // A preview without a rewards value is stored as an empty list, since the stored form has no
    // way to say "none".
    StoredStage stored{stage.Id, stage.ChainOfferType, stage.IAPProductId, stage.IAPProductId2, {}};
    for (const RewardPreview& preview : stage.RewardInfo)
        stored.RewardInfo.push_back({preview.chestType, preview.rewards.value_or(std::vector<Reward>{})});
    return stored;
}

ChainOfferStage Take(StoredStage&& stored) {
    ChainOfferStage stage{stored.Id, stored.chainOfferType, std::move(stored.IAPProductId),
                          std::move(stored.IAPProductId2), {}};
    // Every preview comes back with a rewards value, possibly empty, even if it had none before
    // the read.
    for (StoredPreview& preview : stored.RewardInfo) {
        RewardPreview taken;
        taken.chestType = preview.chestType;
        taken.rewards = std::move(preview.rewards);
        stage.RewardInfo.push_back(std::move(taken));
    }
    return stage;
}

std::vector<StoredStage> StoreAll(const std::vector<ChainOfferStage>& stages) {
    std::vector<StoredStage> stored;
    for (const ChainOfferStage& stage : stages) stored.push_back(Store(stage));
    return stored;
}

std::vector<ChainOfferStage> TakeAll(std::vector<StoredStage>&& stored) {
    std::vector<ChainOfferStage> stages;
    for (StoredStage& stage : stored) stages.push_back(Take(std::move(stage)));
    return stages;
}

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    // The cast is unchecked, so the target must really be a ChainOfferConfig. Copying its values
    // first is what lets a field absent from the text keep its value: with a text that holds only
    // LoopStart, the stage lists make the round trip unchanged.
    auto& config = static_cast<ChainOfferConfig&>(target);
    StoredConfig stored;
    stored.cardConfig = config.cardConfig;
    stored.Stages = StoreAll(config.Stages);
    stored.StagesWhenStartCardAlbum = StoreAll(config.StagesWhenStartCardAlbum);
    stored.LoopStart = config.LoopStart;
    for (const ChainOfferStageSegmentation& segmentation : config.ChainOfferSegmentations)
        stored.ChainOfferSegmentations.push_back(
            {segmentation.segmentName, segmentation.tiersGroup, StoreAll(segmentation.stages)});
    platform::JsonUtility::FromJsonOverwrite(json, stored);

    // Replacing the vectors ends the life of their old elements, so stage pointers obtained before
    // a read must not be used after it.
    config.cardConfig = std::move(stored.cardConfig);
    config.Stages = TakeAll(std::move(stored.Stages));
    config.StagesWhenStartCardAlbum = TakeAll(std::move(stored.StagesWhenStartCardAlbum));
    config.LoopStart = stored.LoopStart;
    // The old segmentations are already in the stored copy, so without the clear they would appear
    // twice. Their order is kept because the first match wins in ResolveSegmentedStages.
    config.ChainOfferSegmentations.clear();
    for (StoredSegmentation& segmentation : stored.ChainOfferSegmentations)
        config.ChainOfferSegmentations.push_back({std::move(segmentation.segmentName),
                                                  std::move(segmentation.tiersGroup),
                                                  TakeAll(std::move(segmentation.stages))});
}

}  // namespace

void ChainOfferConfig::ReadAsset(std::string_view json, platform::Object& target) { ReadConfig(json, target); }

void ChainOfferConfig::EnsureRegistered() {
    // The static initialiser runs once, so later calls cost nothing and do not register the type
    // again.
    static const bool registered = [] {
        platform::TypeRegistry::Register<ChainOfferConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

ChainOfferConfig* ChainOfferConfig::Instance() {
    EnsureRegistered();
    // A loaded instance skips the resource check. Without one the check is repeated on each call
    // and only the notice is held back, so an asset that becomes available later is still picked
    // up.
    if (!instance_ && !AssetShipped()) {
        // The classic list is optional: every new cycle runs on the endless configuration, and the
        // classic one is only asked for without a cycle or by an old record's option. Its absence
        // is the designed fallback (no classic stages), not a missing-file error.
        if (!missingNoticeLogged_)
            platform::Debug::Log("chain_offer: no ChainOfferConfig asset shipped: the classic chain has no stages");
        missingNoticeLogged_ = true;
        return nullptr;
    }
    return Quickfen::SingletonSO<ChainOfferConfig>::Instance();
}

bool ChainOfferConfig::AssetShipped() {
    const std::string name = platform::TypeName<ChainOfferConfig>();
    // Both names are tried, each in the cache first, so an asset that was put in the cache without
    // a file also counts.
    for (const std::string& path : {std::string(Path), name})
        if (platform::Resources::IsCached(path) || std::filesystem::exists(platform::Resources::FileFor(path)))
            return true;
    return false;
}

int32_t ChainOfferConfig::GetChainOfferOption() {
    return CV_Data::GetIntData(CHAIN_OFFER_OPTION_CONFIG);
}

bool ChainOfferConfig::IsUsingSegmentedStages() {
    // The payload wins over the remote option, so a changed option does not switch lists in the
    // middle of a cycle.
    if (const auto payload = ChainOfferService::FindPayLoad()) return payload->isUsingSegmentedStages;
    return GetChainOfferOption() == 2;
}

bool ChainOfferConfig::IsCardCollectionFeature() const {
    // A set probe replaces the whole test, and the card configuration is then not consulted.
    if (cardCollectionProbe_) return cardCollectionProbe_();
    const CardConfigSO* card = CardConfig::Config();
    return card && card->IsCardEventEnabled() && card->IsInEvent();
}

bool ChainOfferConfig::ShouldUseAdjustedStages() const {
    // The cheap tests come first; without a card configuration neither the player record nor the
    // probe is touched.
    if (cardConfig.empty()) return false;
    const GameData* record = GameData::Instance();
    if (!record || !record->IsShowTutDone() || !record->IsClaimFreeStartSeason()) return false;
    return IsCardCollectionFeature();
}

bool ChainOfferConfig::IsUsingAdjustedStages() const {
    if (!ShouldUseAdjustedStages()) return false;
    // The list can be null when no segmentation holds the payload's tier. Null and empty both mean
    // the base list stays in force.
    const auto* album = GetStagesCardAlbum();
    return album && !album->empty();
}

const std::vector<ChainOfferStage>* ChainOfferConfig::GetStagesCardAlbum() const {
    // Without a payload there is no tier to match, so the segmentation option is not asked here.
    if (const auto payload = ChainOfferService::FindPayLoad()) return GetStagesCardAlbum(payload->currentTier);
    return &StagesWhenStartCardAlbum;
}

const std::vector<ChainOfferStage>* ChainOfferConfig::GetStagesCardAlbum(UserSegmentTier tier) const {
    if (IsUsingSegmentedStages()) return ResolveSegmentedStages(&ChainOfferSegmentations, tier);
    return &StagesWhenStartCardAlbum;
}

const std::vector<ChainOfferStage>* ChainOfferConfig::ResolveSegmentedStages(
    const std::vector<ChainOfferStageSegmentation>* segmentations, UserSegmentTier tier) {
    if (!segmentations) return nullptr;
    // A tier listed in two groups gets the earlier one. The match may have an empty stage list,
    // which callers must test for themselves.
    for (const ChainOfferStageSegmentation& segmentation : *segmentations) {
        const auto& tiers = segmentation.tiersGroup;
        if (std::find(tiers.begin(), tiers.end(), tier) != tiers.end()) return &segmentation.stages;
    }
    return nullptr;
}

const std::vector<ChainOfferStage>* ChainOfferConfig::GetActiveStages() const {
    return IsUsingAdjustedStages() ? GetStagesCardAlbum() : &Stages;
}

const std::vector<ChainOfferStage>* ChainOfferConfig::GetActiveStages(UserSegmentTier tier) const {
    const GameData* record = GameData::Instance();
    // The segmentation flag comes from the record here, not from IsUsingSegmentedStages, which
    // would fall back to today's remote option once the payload is gone. Without a record the
    // adjusted test fails as well, and the result is Stages.
    const bool segmented = record && record->ChainOfferUsingSegmentedStages();
    const auto* candidate = segmented ? ResolveSegmentedStages(&ChainOfferSegmentations, tier)
                                      : &StagesWhenStartCardAlbum;
    return ResolveActiveStages(ShouldUseAdjustedStages(), &Stages, candidate);
}

const std::vector<ChainOfferStage>* ChainOfferConfig::ResolveActiveStages(
    bool adjusted, const std::vector<ChainOfferStage>* baseList, const std::vector<ChainOfferStage>* adjustedList) {
    // An adjusted list that is null or empty falls back to the base list, so a tier without its
    // own stages still gets a chain.
    if (adjusted && adjustedList && !adjustedList->empty()) return adjustedList;
    return baseList;
}

std::vector<ChainOfferStage> ChainOfferConfig::GetStages() const {
    // The result is a copy, so callers may keep it without depending on the asset's vectors.
    const auto* active = GetActiveStages();
    return active ? *active : std::vector<ChainOfferStage>{};
}

std::vector<ChainOfferStage> ChainOfferConfig::GetStages(UserSegmentTier tier) const {
    const auto* active = GetActiveStages(tier);
    return active ? *active : std::vector<ChainOfferStage>{};
}

int32_t ChainOfferConfig::GetMaxStage() const {
    // This is the list's length, not a limit on stage numbers, which may run past it and loop.
    const auto* active = GetActiveStages();
    return active ? static_cast<int32_t>(active->size()) : 0;
}

int32_t ChainOfferConfig::GetTrueStageIndex(int32_t stageNumber) const {
    return ResolveStageIndex(GetActiveStages(), stageNumber);
}

int32_t ChainOfferConfig::GetTrueStageIndex(int32_t stageNumber, UserSegmentTier tier) const {
    return ResolveStageIndex(GetActiveStages(tier), stageNumber);
}

const ChainOfferStage* ChainOfferConfig::GetStage(int32_t stageNumber) const {
    return ResolveStage(GetActiveStages(), stageNumber);
}

const ChainOfferStage* ChainOfferConfig::GetStage(int32_t stageNumber, UserSegmentTier tier) const {
    return ResolveStage(GetActiveStages(tier), stageNumber);
}

const ChainOfferStage* ChainOfferConfig::GetCurrentStage(int32_t offset) const {
    // The sum is mapped only here. With the payload at stage 0 and an offset of -1 the index stays
    // -1, and the answer is null.
    return ResolveStage(GetActiveStages(), GetCurrentStageIndex(offset));
}

int32_t ChainOfferConfig::GetCurrentStageIndex(int32_t offset) {
    const auto payload = ChainOfferService::GetPayLoad();
    // Adding in 64 bits avoids signed overflow: 2147483647 plus 1 is held at 2147483647 rather
    // than wrapping to a negative stage.
    const int64_t sum = static_cast<int64_t>(payload ? payload->currentStage : 0) + offset;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t ChainOfferConfig::ResolveStageIndex(const std::vector<ChainOfferStage>* list, int32_t stageNumber) const {
    if (!list || list->empty()) return -1;
    const auto length = static_cast<int32_t>(list->size());
    if (stageNumber < length) return stageNumber;
    // Clamping keeps the loop inside short lists. With 2 stages and LoopStart 3 the start becomes
    // 1 and the loop length 1, so every number from 2 up gives the last stage.
    const int32_t loopStart = std::clamp(LoopStart, 0, length - 1);
    const int32_t loopLength = std::max(1, length - loopStart);
    // The number is at least the length here, so the remainder is not negative. With 10 stages and
    // LoopStart 3 the loop is 7 long: stage 10 gives 3 + 7 % 7 = 3, and stage 12 gives 3 + 9 % 7 =
    // 5.
    return loopStart + (stageNumber - loopStart) % loopLength;
}

const ChainOfferStage* ChainOfferConfig::ResolveStage(const std::vector<ChainOfferStage>* list,
                                                      int32_t stageNumber) const {
    const int32_t index = ResolveStageIndex(list, stageNumber);
    // One test covers a missing list, an empty list and a negative stage number, since all of them
    // give a negative index.
    return index < 0 ? nullptr : &(*list)[static_cast<size_t>(index)];
}
