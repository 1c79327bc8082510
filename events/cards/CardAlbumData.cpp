/*
 * Works out a card set's progress, claim state, reward and artwork. The claim flag is not held in
 * the object: it is read from GameData under a key built from the guid. Ordinary writes also
 * register that key with CardAlbumSaveService, while the Force variants write the store alone. One
 * season test selects both the set data and the atlas path, so texts, rewards and pictures belong
 * together.
 */
#include "events/cards/CardAlbumData.h"

#include <memory>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "platform/render/SpriteAtlas.h"
#include "player_data/record/GameData.h"

namespace {
// GetReward returns a reference, so its fallback needs an object that outlives the call.
const Reward kNoReward{Reward::Type::Unknown, 0};
}

const Reward& CardSetData::GetReward(const CardConfigSO& config) const {
    return config.cardCollectionAlbum.IsNormalProcess() ? normalRewards : grandRewards;
}

const CardSetData& CardAlbumData::CurrentSet() const {
    return CardConfigSO::InforRewardInOldEvent() ? cardSetOld : cardSetNew;
}

int32_t CardAlbumData::IsClaimedRewardInt() const { return GameData::GetInt(KeyIsClaimReward(), 0); }

void CardAlbumData::SetIsClaimedRewardInt(int32_t value) {
    GameData::SetInt(KeyIsClaimReward(), value);
    CardAlbumSaveService::SaveListKeyChange({PrefEntry(KeyIsClaimReward(), PrefValueType::Int)});
}

int32_t CardAlbumData::CountAchieveCard() const {
    int32_t count = 0;
    // Counts different cards, not copies: quantities 3, 0 and 1 give 2.
    for (const CardUnitData& card : cardUnitDatas)
        if (card.Quantity() > 0) ++count;
    return count;
}

int32_t CardAlbumData::CountNewCard() const {
    int32_t count = 0;
    for (const CardUnitData& card : cardUnitDatas)
        if (card.IsNew()) ++count;
    return count;
}

bool CardAlbumData::CanClaim() const {
    // A set without cards counts as complete, since 0 equals 0.
    return CountAchieveCard() == static_cast<int32_t>(cardUnitDatas.size()) && IsClaimedRewardInt() < 1;
}

const Reward& CardAlbumData::GetReward() const {
    if (!cardConfig) {
        platform::Debug::LogError("CardAlbumData " + guid + ": not linked to a card configuration, no reward");
        return kNoReward;
    }
    return CurrentSet().GetReward(*cardConfig);
}

// CanClaim is the precondition and is not tested here. The flag is written before the reward is
// granted, so code run by the grant already sees the set as claimed.
void CardAlbumData::Claim(const std::string& /*placement*/) {
    SetIsClaimedRewardInt(1);
    if (cardConfig) cardConfig->CollectReward(GetReward(), "reward", "home_screen");
}

int32_t CardAlbumData::GetIndexCardUnit(const CardUnitData* card) const {
    for (size_t i = 0; i < cardUnitDatas.size(); ++i)
        if (&cardUnitDatas[i] == card) return static_cast<int32_t>(i);
    platform::Debug::LogError("không tìm thấy index của card unit");
    return -1;
}

void CardAlbumData::ResetData() {
    SetIsClaimedRewardInt(0);
    for (CardUnitData& card : cardUnitDatas) card.ResetData();
}

void CardAlbumData::ForceResetData() {
    ForceResetIsClaimReward();
    for (CardUnitData& card : cardUnitDatas) card.ForceResetData();
}

void CardAlbumData::ForceResetIsClaimReward() { GameData::SetInt(KeyIsClaimReward(), 0); }

std::vector<PrefEntry> CardAlbumData::GetDataSaveCloud() const {
    std::vector<PrefEntry> entries{PrefEntry(KeyIsClaimReward(), PrefValueType::Int)};
    for (const CardUnitData& card : cardUnitDatas) entries.push_back(card.GetDataSaveCloud());
    return entries;
}

const std::string& CardAlbumData::AtlasPath() const {
    return CardConfigSO::InforRewardInOldEvent() ? atlasSetPath : atlasSeason2SetPath;
}

// The name is taken by value because the coroutine may outlive the caller's string. The album
// itself must stay alive through the wait, as the cache is written afterwards.
platform::Routine CardAlbumData::GetSprite(std::string spriteName, std::function<void(platform::Sprite*)> result) {
    // Fixed before the wait, so a season change during the load cannot store this atlas under the
    // other path.
    const std::string path = AtlasPath();
    // An entry whose atlas reference is empty counts as a miss and is loaded again.
    if (auto it = loadedAtlases_.find(path); it != loadedAtlases_.end() && it->second) {
        if (result) result(it->second->GetSprite(spriteName));
        co_return;
    }
    std::shared_ptr<platform::ResourceRequest> request = platform::SpriteAtlas::LoadAsync(path);
    while (!request->isDone()) co_await platform::WaitForNextFrame{};
    platform::SpriteAtlas* atlas = platform::SpriteAtlas::FromAsset(request->asset(), path);
    // A failed load is not cached, so the next request tries again.
    if (!atlas) {
        if (result) result(nullptr);
        co_return;
    }
    loadedAtlases_[path] = atlas;
    if (result) result(atlas->GetSprite(spriteName));
}

// Bypasses loadedAtlases_: it neither reads the cache nor fills it.
platform::SpriteAtlas* CardAlbumData::LoadResource(const std::string& resourcePath) {
    platform::SpriteAtlas* atlas = platform::SpriteAtlas::Load(resourcePath);
    if (!atlas) platform::Debug::LogWarning("[CardUnitData] Không tìm thấy spriteAtlas tại Resources/" + resourcePath);
    return atlas;
}
