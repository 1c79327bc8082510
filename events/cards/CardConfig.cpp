#include "events/cards/CardConfig.h"

#include <utility>

#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Object.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"
#include "player_data/cloud/LocalSaveClock.h"

namespace {

platform::Ref<CardConfigSO>& HeldConfig() {
    static platform::Ref<CardConfigSO> config;
    return config;
}

bool IsGrantablePack(CardPackType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= static_cast<int32_t>(CardPackType::Bronze) &&
           value <= static_cast<int32_t>(CardPackType::Rainbow);
}

}  // namespace

void CardConfigSO::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<CardConfigSO>();
}

platform::DateTime CardConfigSO::ParseSeasonStart(const std::string& text) {
    platform::DateTime value;
    if (!platform::DateTime::TryParseExact(text, "dd/MM/yyyy", platform::DateTimeStyles::None, value))
        return platform::DateTime::MaxValue();
    return value;
}

void CardConfigSO::CheckClaimReward() {
    if (IsClaimRewardChainRunning()) return;
    // No claim can be pending before the card collection presents them: the chain ends at once.
    const platform::Event<> done = ActionCompleteClaim;
    ActionCompleteClaim.Clear();
    done.Invoke();
}

bool CardConfigSO::HasCardPackWaitOpen(CardPackType& type) const {
    for (const CardPackWaitOpen& pack : CardData::Current().PendingOpen()) {
        if (pack.amount > 0) {
            type = pack.type;
            return true;
        }
    }
    type = CardPackType::None;
    return false;
}

CardConfigSO* CardConfig::Config() {
    auto& held = HeldConfig();
    if (!held) {
        CardConfigSO::EnsureRegistered();
        held = platform::Resources::Load<CardConfigSO>(CardConfigSO::Path);
    }
    return held.Get();
}

void CardConfig::AddCardPackWaitOpen(CardPackType cardPackType, int32_t amount, std::string reason,
                                     bool participatesInStampCard, bool showStampCardPopup) {
    if (!IsGrantablePack(cardPackType)) {
        platform::Debug::LogError("CardConfig: cannot grant card pack of kind " +
                                  std::to_string(static_cast<int32_t>(cardPackType)) + " (reason \"" +
                                  reason + "\")");
        return;
    }
    if (amount < 1) {
        platform::Debug::LogError("CardConfig: cannot grant " + std::to_string(amount) +
                                  " card packs (reason \"" + reason + "\")");
        return;
    }
    CardData& data = CardData::Current();
    data.AddPendingOpen(CardPackWaitOpen{cardPackType, amount, std::move(reason), participatesInStampCard,
                                         showStampCardPopup});
    data.Save();
    LocalSaveClock::TouchUtcNow();
}

void CardConfigSO::CheckClaimCardPackReward(const std::function<void()>& callback) {
    if (callback) callback();
}

bool CardConfigSO::TryGetActiveCardPackIcon(Reward::Type /*type*/, std::string& sprite) const {
    sprite.clear();
    return false;
}

bool CardConfigSO::IsStartEvent(bool oldSeason) const {
    // An unconfigured start parses as the maximum date-time, which "now" never reaches.
    return platform::DateTime::Now() >= (oldSeason ? SeasonOldStart() : SeasonNewStart());
}

bool CardConfig::IsStartEvent(bool oldSeason) {
    const CardConfigSO* config = Config();
    return config && config->IsStartEvent(oldSeason);
}

std::vector<PrefEntry> CardConfig::CloudSaveEntries() {
    return {PrefEntry(CardData::PendingOpenKey, PrefValueType::String)};
}

bool CardConfig::SetDataCloudSave() {
    if (cloudSaveSet_) return false;
    const CardConfigSO* config = Config();
    if (!config || !config->IsCardEventEnabled()) return false;
    cloudSaveSet_ = true;
    CardAlbumSaveService::SaveListKeyChange(CloudSaveEntries());
    return true;
}
