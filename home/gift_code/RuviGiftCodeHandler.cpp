/*
 * Supplies the game side of a gift-code claim: it signs the request, holds a wait open while the
 * claim runs, turns reward ids and error codes into game terms, and shows the result.
 * OnStartClaimGiftCode opens the wait, and the success or error hook ends it through EndWaitThen.
 * On success the rewards are granted within the hook itself, while the reward popup opens only
 * when the wait has ended. Both outcomes go through FinishClaim, which tells the listeners and
 * then uses up the callbacks queued by Redeem.
 */
#include "home/gift_code/RuviGiftCodeHandler.h"

#include <memory>
#include <string_view>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

struct RewardRow {
    std::string_view id;
    Reward::Type type;
    const char* eventId;
};

constexpr const char* kGiftCodeEvent = "gift_code";

// MapReward searches this table by id. An id without a row is logged and left out of the grant, so
// a new service reward needs a row here before it can be paid. Token rows name their own event;
// the others share kGiftCodeEvent.
constexpr RewardRow kRewardRows[] = {
    {RewardGiftCode::COIN, Reward::Type::Coins, kGiftCodeEvent},
    {RewardGiftCode::HEART_TIME, Reward::Type::HeartTime, kGiftCodeEvent},
    {RewardGiftCode::BOOSTER_HAMMER, Reward::Type::AddSlot, kGiftCodeEvent},
    {RewardGiftCode::BOOSTER_CLEAN, Reward::Type::Clean, kGiftCodeEvent},
    {RewardGiftCode::BOOSTER_SCISSOR, Reward::Type::MagicBox, kGiftCodeEvent},
    {RewardGiftCode::NO_ADS, Reward::Type::NoAd, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_BRONZE, Reward::Type::CABronze, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_SILVER, Reward::Type::CASilver, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_EMERALD, Reward::Type::CAEmerald, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_AMETHYST, Reward::Type::CAAmethyst, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_RUBY, Reward::Type::CARuby, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_GOLD, Reward::Type::CAGold, kGiftCodeEvent},
    {RewardGiftCode::CARD_PACK_RAINBOW, Reward::Type::CARainbow, kGiftCodeEvent},
    {RewardGiftCode::TOKEN_HALLOWEEN, Reward::Type::Event, "hallo_ween"},
    {RewardGiftCode::TOKEN_KEY_COLLECTION, Reward::Type::Event, "token_collection"},
    {RewardGiftCode::TOKEN_WINTER_TRINKET, Reward::Type::Event, "christmas_minigame"},
};

// The success hook passes 1 and the error hook 0. The stage is set on the feature data before the
// push, whose own argument carries just the time override.
void PushGiftCodeStage(int32_t stage) {
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::gift_code))
        feature->SetStage(stage);
    FeatureStageOverride noTime;
    noTime.TimeTakenOverride = 0;
    Metricove::PushFeatureStage(FeatureType::gift_code, noTime);
}

}  // namespace

// Searching first keeps repeated calls from making a second handler. The new object survives scene
// loads, so a scene change does not destroy it in the middle of a claim.
RuviGiftCodeHandler* RuviGiftCodeHandler::Instance() {
    if (auto* found = platform::FindObjectOfType<RuviGiftCodeHandler>()) return found;
    auto* host = platform::GameObject::Create("RuviGiftCodeHandler");
    platform::Object::DontDestroyOnLoad(host);
    return host->AddComponent<RuviGiftCodeHandler>();
}

void RuviGiftCodeHandler::Redeem(const std::string& giftCode,
                                 std::function<void(const GiftCodeOutcome&)> onOutcome) {
    RuviGiftCodeHandler* handler = Instance();
    if (!handler) return;
    // One shot, kept by the handler (so nothing outlives it) and dropped at the claim's outcome.
    if (onOutcome) handler->pendingRedeems_.push_back(std::move(onOutcome));
    // The callback has to be queued before this call, because an empty code or missing settings
    // can fail at once and reach FinishClaim inside it.
    handler->ClaimGiftCode(giftCode, nullptr, nullptr);
}

// The COIN id with quantity 100 becomes Reward(Coins, 100, "gift_code"). The quantity is passed on
// unchecked; OnSuccessClaimGiftCode drops amounts below one.
std::optional<Reward> RuviGiftCodeHandler::MapReward(const GiftCodeRewardData& reward) {
    for (const RewardRow& row : kRewardRows)
        if (row.id == reward.id) return Reward(row.type, reward.quantity, row.eventId);
    return std::nullopt;
}

std::pair<EResponseStatus, const char*> RuviGiftCodeHandler::MapError(const std::string& code) {
    using E = GiftCodeErrorDefine;
    if (code == ErrorCodeDefine::ConnectionError)
        return {EResponseStatus::NoInternet, "GIFTCODE_NO_INTERNET"};
    // An SSL error is grouped with an expired timestamp because a wrong device clock can make a
    // valid certificate look expired or not yet valid.
    if (code == ErrorCodeDefine::SSLError || code == E::TIMESTAMP_EXPIRED)
        return {EResponseStatus::InvalidDeviceTime, "GIFTCODE_INVALID_TIME"};
    if (code == E::CAMPAIGN_EXPIRED || code == E::OUTSIDE_VALID_TIME_WINDOW)
        return {EResponseStatus::CodeExpired, "CODE_EXPIRED"};
    if (code == E::CLAIM_LIMIT_REACHED) return {EResponseStatus::UsageLimit, "REACH_USAGE_LIMIT"};
    if (code == E::CAMPAIGN_NOT_FOUND || code == E::CAMPAIGN_STATUS_NOT_CLAIMABLE ||
        code == E::MISMATCH_PLATFORM)
        return {EResponseStatus::InvalidCode, "INVALID_CODE"};
    // Codes not listed above end here, among them the UnknownError raised for missing settings or
    // an empty answer.
    return {EResponseStatus::UnknownError, "GIFTCODE_UNKNOWN_ERROR"};
}

GiftCodeRequestData RuviGiftCodeHandler::GetRequestData() {
    GiftCodeRequestData data;
    GameData* record = GameData::Instance();
    data.user_id = record ? record->Uid() : std::string();
    data.region = GetRegion();
    data.platform = GetPlatform();
    data.timestamp = std::to_string(platform::DateTime::UtcNow().ToUnixTimeMilliseconds());
    // Signs the very timestamp text sent in the body; reading the clock a second time could give a
    // signature that does not match it.
    data.access_token = AccessToken(SigningKey(), GetApiKey(), data.timestamp);
    // The signature stays out of the log with the token it is made of.
    platform::Debug::Log("[GiftCode] request user_id: " + data.user_id + ", region: " + data.region +
                         ", platform: " + data.platform + ", timestamp: " + data.timestamp);
    return data;
}

void RuviGiftCodeHandler::OnStartClaimGiftCode() {
    if (WaitingResponseManager* waits = WaitingResponseManager::I()) {
        request = waits->Begin(WaitingReason::GiftCode);
    } else {
        // Clears what an earlier claim may have left; EndWaitThen reads an Id of 0 as no open
        // wait.
        request = {};
    }
}

void RuviGiftCodeHandler::EndWaitThen(std::function<void()> then) {
    WaitingResponseManager* waits = WaitingResponseManager::I();
    const WaitingResponseManager::WaitingRequest open = request;
    // Cleared before the continuation runs, because that may start another claim that stores its
    // own request here; clearing afterwards would lose it.
    request = {};
    if (!waits || open.Id == 0) {
        // With no wait to end, the continuation runs at once, still inside the hook that called.
        then();
        return;
    }
    waits->EndWaitTime(open, std::move(then));
}

void RuviGiftCodeHandler::OnSuccessClaimGiftCode(const GiftCodeResponseData& answer) {
    PushGiftCodeStage(1);

    std::vector<Reward> rewards;
    rewards.reserve(answer.rewards.size());
    for (const GiftCodeRewardData& item : answer.rewards) {
        std::optional<Reward> reward = MapReward(item);
        if (!reward) {
            platform::Debug::LogError("Unknown GiftCode reward id=" + item.id);
            continue;
        }
        // A count below one would take from the player or pay nothing: not a reward.
        if (reward->amount <= 0) {
            platform::Debug::LogError("[GiftCode] reward id=" + item.id + " left out: quantity " +
                                      std::to_string(item.quantity));
            continue;
        }
        rewards.push_back(*reward);
    }

    // Set before the grant so that the coin bar does not show the new total ahead of the popup
    // that counts the coins in.
    TempData::IsPauseUpdateCoinBar = true;
    RewardUtils::GrantRewards(rewards, kRewardReason, kPlacement, /*doCard=*/true,
                              /*participatesInStampCard=*/false, /*showStampCardPopup=*/true);

    GiftCodePayload payload = GetPayload();
    payload.Claim(answer.id);

    platform::Ref<RuviGiftCodeHandler> self(this);
    // The rewards are copied into the closure because the local list is gone if the wait ends
    // after this method returns.
    EndWaitThen([self, rewards] {
        if (!self) return;
        GiftCodeOutcome outcome;
        outcome.status = EResponseStatus::Success;
        outcome.rewards = rewards;
        self->FinishClaim(outcome);
        // Tested again because a listener or callback run by FinishClaim may have destroyed the
        // handler.
        if (!self) return;
        // Comes before the push, so the redeem popup is told to close before the reward popup
        // opens.
        if (self->OnStartShowRewardPopUpAction) self->OnStartShowRewardPopUpAction();
        FrameManager* frames = FrameManager::Instance();
        PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
        if (!popup) {
            platform::Debug::LogError("[GiftCode] the reward presentation could not be opened");
            // Nothing will count the coins in: the bar must not stay held.
            TempData::IsPauseUpdateCoinBar = false;
            // The popup would have been given this action; without one it is called here, so the
            // caller still learns that the presentation is over.
            if (self->OnCompleteRewardPopUpAction) self->OnCompleteRewardPopUpAction();
            return;
        }
        popup->Init(rewards, BigRewardType::Redeemed_Successfull, nullptr, /*overrideCoin=*/true,
                    self->OnCompleteRewardPopUpAction, kPlacement, /*useOrderedRows=*/false,
                    /*useSingleRow=*/false);
    });

    // Recorded now, not when the presentation opens: the rewards are already granted.
    SavePayload(payload, /*touchLocalClock=*/true);
    // Started after SavePayload, so the new claim id is already in the local data when the sync
    // begins.
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);
}

void RuviGiftCodeHandler::FinishClaim(const GiftCodeOutcome& outcome) {
    OnClaimFinished.Invoke(outcome);
    // Taken out first: a callback may start the next claim.
    std::vector<std::function<void(const GiftCodeOutcome&)>> callbacks = std::move(pendingRedeems_);
    // The list must be empty before the loop: a Redeem call made by a callback adds its own entry
    // here, which has to wait for its own outcome.
    pendingRedeems_.clear();
    for (auto& callback : callbacks) callback(outcome);
}

void RuviGiftCodeHandler::OnError(const ErrorResponse& error) {
    platform::Debug::Log("Claim GiftCode failed : " + error.error + ", error_code: " + error.error_code);
    PushGiftCodeStage(0);
    // For example, CAMPAIGN_EXPIRED gives CodeExpired and the term CODE_EXPIRED; the status goes
    // to the outcome, and the term to both the outcome and the tooltip.
    const std::pair<EResponseStatus, const char*> mapped = MapError(error.error_code);
    platform::Ref<RuviGiftCodeHandler> self(this);
    EndWaitThen([self, status = mapped.first, term = std::string(mapped.second)] {
        if (!self) return;
        GiftCodeOutcome outcome;
        outcome.status = status;
        outcome.messageTerm = term;
        self->FinishClaim(outcome);
        // Uses only captured and static values, so self needs no second test after the callbacks.
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(term), kTooltipSeconds);
    });
}
