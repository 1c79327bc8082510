#pragma once
// One set of the album: a fixed list of cards, a set reward per process (normal, grand) and the
// sprite atlas of its cards. Its claim flag is the device int guid + "_CardAlbum".
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "events/cards/CardUnitData.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/json/Record.h"
#include "player_data/cloud/PrefEntry.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Sprite;
class SpriteAtlas;
}  // namespace platform
class CardConfigSO;

// The set's artwork for the album screens (sprite names).
struct CardSetSpriteData {
    std::string imgBg;
    std::string imgPanelName;
    std::string imgRibbonAlbumTitle;
    std::string imgFramePopup;
    std::string imgDuplicate;
    std::string imgRibbonCardNameNormal;
    std::string imgRibbonCardNameSpecial;
    const std::string& ImgBg() const { return imgBg; }
    const std::string& ImgPanelName() const { return imgPanelName; }
    const std::string& ImgRibbonAlbumTitle() const { return imgRibbonAlbumTitle; }
    const std::string& ImgFramePopup() const { return imgFramePopup; }
    const std::string& ImgDuplicate() const { return imgDuplicate; }
    const std::string& ImgRibbonCardNameNormal() const { return imgRibbonCardNameNormal; }
    const std::string& ImgRibbonCardNameSpecial() const { return imgRibbonCardNameSpecial; }
};
PLATFORM_RECORD(CardSetSpriteData, imgBg, imgPanelName, imgRibbonAlbumTitle, imgFramePopup, imgDuplicate,
                imgRibbonCardNameNormal, imgRibbonCardNameSpecial)

// A set's look and rewards for one season.
struct CardSetData {
    std::string albumName;
    std::string imgIcon;
    CardSetSpriteData cardSetSpriteData;
    // One reward each, despite the plural.
    Reward normalRewards;
    Reward grandRewards;
    // normalRewards while the collection's normal reward is unclaimed, else grandRewards.
    const Reward& GetReward(const CardConfigSO& config) const;
};
PLATFORM_RECORD(CardSetData, albumName, imgIcon, cardSetSpriteData, normalRewards, grandRewards)

class CardAlbumData {
  public:
    static constexpr const char* KeySuffix = "_CardAlbum";

    std::string guid;
    // Resource paths of the sprite atlas, old and new season.
    std::string atlasSetPath;
    std::string atlasSeason2SetPath;
    std::vector<CardUnitData> cardUnitDatas;
    CardSetData cardSetOld;
    CardSetData cardSetNew;
    // Set when the configuration links its parts.
    CardConfigSO* cardConfig = nullptr;

    const std::string& Guid() const { return guid; }
    std::vector<CardUnitData>& CardUnitDatas() { return cardUnitDatas; }
    const std::vector<CardUnitData>& CardUnitDatas() const { return cardUnitDatas; }
    // The season's set data (old or new by the player's recorded album start).
    const CardSetData& CurrentSet() const;

    std::string KeyIsClaimReward() const { return guid + KeySuffix; }
    int32_t IsClaimedRewardInt() const;
    // Writes the device store, then registers the key.
    void SetIsClaimedRewardInt(int32_t value);
    bool IsClaimedReward() const { return IsClaimedRewardInt() > 0; }
    bool IsClaimed() const { return IsClaimedReward(); }

    int32_t CountAchieveCard() const;
    int32_t CountNewCard() const;
    // Every card owned and the set reward of this process not claimed yet.
    bool CanClaim() const;
    const Reward& GetReward() const;
    // Marks the set claimed, then grants its reward ("reward", "home_screen"). The placement is
    // not used.
    void Claim(const std::string& placement);
    // -1 with an error when the card is not in this set.
    int32_t GetIndexCardUnit(const CardUnitData* card) const;

    // The flag back to 0 and every card reset, all registered.
    void ResetData();
    // The same through direct writes (not registered).
    void ForceResetData();
    void ForceResetIsClaimReward();
    // The set's flag (int) followed by each card's text.
    std::vector<PrefEntry> GetDataSaveCloud() const;

    // The atlas path of the season the player plays.
    const std::string& AtlasPath() const;
    // The named sprite of the season's atlas: at once from the cache, else after an asynchronous
    // load (one frame at a time). A path holding no atlas: "Cannot load atlas: " + path is logged
    // and result gets nullptr. Loaded atlases stay cached for the run.
    platform::Routine GetSprite(std::string spriteName, std::function<void(platform::Sprite*)> result);
    // Loads the atlas synchronously; nullptr with a warning when there is none.
    platform::SpriteAtlas* LoadResource(const std::string& resourcePath);

  private:
    std::map<std::string, platform::Ref<platform::SpriteAtlas>> loadedAtlases_;
};
PLATFORM_RECORD(CardAlbumData, guid, atlasSetPath, atlasSeason2SetPath, cardUnitDatas, cardSetOld, cardSetNew)
