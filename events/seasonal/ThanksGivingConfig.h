#pragma once
// The Thanksgiving event's stages, missions and rewards ("Configs/ThanksGivingConfig"). Missions and
// stage order always come from the base list; a card-album reward set replaces the rewards of the
// stages played after the card collection became active during the edition.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "events/seasonal/ThanksGivingPayload.h"
#include "framework/bases/SingletonSO.h"
#include "ui_kit/rewards/RewardPreview.h"

// One mission of a stage: a counter kind and the absolute counter value that completes it.
struct ThanksGivingMission {
    std::string missionId;  // analytics: "thanksgiving_event_mission_" + id
    MissionType missionType = MissionType::TokenSteps;
    int32_t targetAmount = 0;

    // The title term of the kind ("THANKSGIVING_MISSION_11" …); empty for an unknown kind.
    std::string GetMissionTitle() const;
    // The description term of the kind, localized with the target as its parameter.
    std::string GetDescription() const;
};

struct ThanksGivingStage {
    int32_t Id = 0;  // equals the stage's 0-based position
    // Shared with the configured stage, so a mission keeps its identity in the stages GetStage builds.
    std::vector<std::shared_ptr<const ThanksGivingMission>> GameMission;
    RewardPreview reward;
};

class ThanksGivingConfig : public Quickfen::SingletonSO<ThanksGivingConfig> {
  public:
    static constexpr const char* Path = "Configs/ThanksGivingConfig";

    // The shared asset ("Configs/ThanksGivingConfig", else "ThanksGivingConfig"); null when neither loads.
    // Registers the type first, so the first caller needs no set-up.
    static ThanksGivingConfig* Instance();
    // Registers the asset type with its JSON reader (idempotent). The asset holds a mission table
    // ("missions") that the stages name by missionId, so a mission is one object shared by its stage
    // and every stage GetStage builds from it. Reading checks the stages (see the .cpp): a broken
    // entry is logged and left out rather than leaving a stage that can never finish.
    static void EnsureRegistered();

    // The card collection's answer whether its feature is active for the player now. The card
    // collection sits beside this event and cannot be included from here, so the boot wiring
    // installs it; unset, the feature is never active and every stage keeps its base reward.
    static inline std::function<bool()> cardCollectionFeatureProbe;

    // The asset names a card model and the card collection's feature is on.
    bool IsCardCollectionFeatureActive() const;
    int32_t StageCount() const { return static_cast<int32_t>(stages.size()); }

    // The effective stage (a fresh object on every call): the base stage at the clamped index with
    // the card-album reward when the edition's latch says so. None when there are no stages. The
    // one-argument form (like GetFinalReward()) takes the event's record as the service holds it
    // (cached, else saved) without making one: no record reads as an edition not latched, which is
    // what a new record says.
    std::optional<ThanksGivingStage> GetStage(int32_t stage) const;
    std::optional<ThanksGivingStage> GetStage(const ThanksGivingPayload* payload, int32_t stage) const;
    std::optional<ThanksGivingStage> GetStage(const ThanksGivingPayload* payload, int32_t stage,
                                              bool isCardCollectionFeature) const;
    bool HasCardAlbumRewardForStage(int32_t stageIndex) const;

    RewardPreview GetFinalReward() const;
    RewardPreview GetFinalReward(const ThanksGivingPayload* payload) const;
    RewardPreview GetFinalReward(const ThanksGivingPayload* payload, bool isCardCollectionFeature) const;
    bool HasCardAlbumFinalReward() const;

    // The configured base stage listing this very mission; null when none does.
    const ThanksGivingStage* GetStageFromMission(const ThanksGivingMission* mission) const;

    // The card model the asset names by resource path ("cardConfig"); the answer itself comes
    // through cardCollectionFeatureProbe.
    std::string cardConfigAsset;
    std::vector<ThanksGivingStage> stages;
    RewardPreview finalReward;
    std::vector<ThanksGivingStage> stagesWhenStartCardAlbum;
    RewardPreview finalRewardWhenStartCardAlbum;
};

// The pure choice between the base and the card-album reward sets.
class ThanksGivingRewardSetResolver {
  public:
    static bool ShouldLatch(bool isCardCollectionFeature, bool isAlreadyLatched) {
        return isCardCollectionFeature && !isAlreadyLatched;
    }
    static bool ResolveForStage(bool isCardCollectionFeature, bool isChangeByCardSeason, int32_t cardAlbumLatchStage,
                                int32_t stageIndex, bool hasCardAlbumRewardForStage) {
        return isCardCollectionFeature && isChangeByCardSeason && hasCardAlbumRewardForStage &&
               stageIndex >= cardAlbumLatchStage;
    }
    static bool ResolveForFinalReward(bool isCardCollectionFeature, bool isChangeByCardSeason, bool claimedFinalReward,
                                      bool hasCardAlbumFinalReward) {
        return isCardCollectionFeature && isChangeByCardSeason && hasCardAlbumFinalReward && !claimedFinalReward;
    }
};
