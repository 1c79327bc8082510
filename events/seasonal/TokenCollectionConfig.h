#pragma once
// The token-collection event's configuration asset ("Configs/TokenCollectionConfig"): the stage
// list with the tokens each stage needs, a second list for while the card album is open to the
// player, and the key types collected in a cycle. Loaded on first use and kept for the run;
// start-up calls Init once.
//
// Each stage pays one reward or a chest (its rewardPreview). The card-album switch comes with the
// card collection: until the card album exists the normal list is always the active one.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "events/StageRewardPreview.h"
#include "framework/bases/SingletonSO.h"
#include "platform/json/Record.h"

namespace platform {
class GameObject;
}

struct TokenStageEntry {
    int32_t stage = 0;          // the number the list is sorted by
    int32_t tokenRequired = 0;  // tokens needed inside this stage; a negative value counts as 0
    StageRewardPreview rewardPreview;  // what completing the stage pays: one reward or a chest
};
PLATFORM_RECORD(TokenStageEntry, stage, tokenRequired, rewardPreview)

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

class TokenCollectionConfig : public Quickfen::SingletonSO<TokenCollectionConfig> {
  public:
    static constexpr const char* Path = "Configs/TokenCollectionConfig";

    // The shared asset; registers the type first, so the first caller needs no set-up.
    static TokenCollectionConfig* Instance();
    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    // Sorts both stage lists by stage, rebuilds the thresholds and the key-icon table.
    void Init();

    // The adjusted list while the card album is open to the player and the list is not empty.
    bool IsUsingAdjustedStages() const;
    const std::vector<TokenStageEntry>& GetActiveStages() const;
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
    // The home flight template of the key type at that index (the current key icon state); none
    // for an index outside the list or a key type without one.
    platform::GameObject* GetKeyVfxHomePrefab(int32_t keyIconState) const;

    PLATFORM_RECORD_FRIEND(TokenCollectionConfig, stages, stageWhenStartCardAlbum, keyTypes)

  private:
    void BuildThresholds();
    void BuildIcons();

    std::vector<TokenStageEntry> stages;
    std::vector<TokenStageEntry> stageWhenStartCardAlbum;
    std::vector<KeyType> keyTypes;

    std::map<int32_t, std::vector<std::string>> icons_;
    std::vector<int32_t> thresholds_;
    bool thresholdsBuilt_ = false;
    bool thresholdsUseAdjustedStages_ = false;
};
