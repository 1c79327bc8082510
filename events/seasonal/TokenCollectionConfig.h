#pragma once
// The token-collection event's configuration asset ("Configs/TokenCollectionConfig"): the stage
// list with the tokens each stage needs, a second list for while the card album is open to the
// player, and the key types collected in a cycle. Loaded on first use and kept for the run;
// start-up calls Init once.
//
// Each stage pays one reward or a chest (its rewardPreview). The card-album list applies while the
// card collection is open to the player (its tutorial done, the season's free pack claimed and
// the feature active) and the list is not empty; the choice is made again on every call, so it can
// switch in the middle of a cycle.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/TokenStageEntry.h"
#include "framework/bases/SingletonSO.h"
#include "platform/json/Record.h"
#include "ui_kit/rewards/Reward.h"

class PackCardData;

namespace platform {
class GameObject;
}

enum class KeyIconType : int32_t { Single = 0, Double = 1 };

struct KeyType {
    int32_t id = 0;
    std::vector<std::string> icon;  // sprite names, indexed by KeyIconType
    // Template keys: the key token flown in a level, and its flight to the home screen. A key
    // type without a token template gets no pool.
    std::string tokenPrefab;
    std::string vfxHomePrefab;
};
PLATFORM_RECORD(KeyType, id, icon, tokenPrefab, vfxHomePrefab)

// What the token collection asks of the card collection, which sits beside it among the features
// and so is filled in at boot. Unset: the card-collection feature is not active and no card pack
// has data.
struct TokenCollectionCardAlbum {
    static inline std::function<bool()> isCardCollectionFeature;
    static inline std::function<PackCardData*(Reward::Type)> packCardData;
};

class TokenCollectionConfig : public Quickfen::SingletonSO<TokenCollectionConfig> {
  public:
    static constexpr const char* Path = "Configs/TokenCollectionConfig";

    // The shared asset; registers the type first, so the first caller needs no set-up.
    static TokenCollectionConfig* Instance();
    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    // Sorts both stage lists by stage, rebuilds the thresholds and the key-icon table.
    void Init();

    // The card album is open to the player: a card configuration is named, the card tutorial is
    // done, the season's free pack was claimed and the card-collection feature is active.
    bool ShouldUseAdjustedStages() const;
    // ShouldUseAdjustedStages and the adjusted list is not empty.
    bool IsUsingAdjustedStages() const;
    const std::vector<TokenStageEntry>& GetActiveStages() const;
    // The adjusted list when asked for and not empty, else the base list.
    static const std::vector<TokenStageEntry>& ResolveActiveStages(bool useAdjusted,
                                                                   const std::vector<TokenStageEntry>& base,
                                                                   const std::vector<TokenStageEntry>& adjusted);
    // The entry of a 1-based stage of the active list; none outside 1 .. GetMaxStage.
    const TokenStageEntry* GetStage(int32_t stage) const;
    // The last entry of the active list; none when it is empty.
    const TokenStageEntry* GetStageLast() const;
    // Card-pack data of a card-pack reward type from the card configuration; none without one.
    PackCardData* GetPackCardDataByRewardType(Reward::Type type) const;
    // The list for while the card album is open, whichever list is active.
    const std::vector<TokenStageEntry>& CardAlbumStages() const { return stageWhenStartCardAlbum; }
    int32_t GetMaxStage() const { return static_cast<int32_t>(GetActiveStages().size()); }
    // Cumulative thresholds of the active list (threshold k completes stage k + 1), rebuilt
    // first when the active list changed since they were built.
    const std::vector<int32_t>& Thresholds();
    // The key type's picture of that kind; empty for an unknown key or a kind it has no picture of.
    std::string GetKeyIcon(int32_t keyId, KeyIconType iconType);

    const std::vector<KeyType>& KeyTypes() const { return keyTypes; }
    // "KeyToken" followed by the key id: the pool of that key's tokens in the pool manager.
    static std::string GetKeyTokenPoolKey(int32_t keyId) { return "KeyToken" + std::to_string(keyId); }
    // For every key type with a token template: a pool in the pool manager under its pool key,
    // `prewarm` copies made ahead, at most twice that many kept. A template that cannot be loaded
    // is logged and gets no pool.
    void SetupKeyToken(int32_t prewarm);
    // The home flight template of the first key type with that id; none when no key type has the
    // id or it has no template.
    platform::GameObject* GetKeyVfxHomePrefab(int32_t keyId) const;

    PLATFORM_RECORD_FRIEND(TokenCollectionConfig, cardConfig, stages, stageWhenStartCardAlbum, keyTypes)

  private:
    void BuildThresholds();
    void BuildIcons();

    bool IsCardCollectionFeature() const;

    // The card configuration's resource path ("Configs/CardConfigSO"); empty: none.
    std::string cardConfig;
    std::vector<TokenStageEntry> stages;
    std::vector<TokenStageEntry> stageWhenStartCardAlbum;
    std::vector<KeyType> keyTypes;

    std::map<int32_t, std::vector<std::string>> icons_;
    std::vector<int32_t> thresholds_;
    bool thresholdsBuilt_ = false;
    bool thresholdsUseAdjustedStages_ = false;
};
