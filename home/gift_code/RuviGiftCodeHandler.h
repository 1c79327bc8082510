#pragma once
// The game's gift-code handler: signs the claim with the player's id, region and platform, blocks
// the screen while the service works, turns the service's rewards into the game's, grants them
// through the common reward path, records the claim id and cloud-saves, then shows the reward
// presentation or an error tooltip once the blocker's minimum time has passed.
#include <optional>
#include <string>
#include <utility>
#include <functional>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/WaitingResponseManager.h"
#include "home/gift_code/GiftCodeHandler.h"
#include "platform/bus/Event.h"

// The game-side constants of the service's reward ids.
struct RewardGiftCode {
    static constexpr const char* COIN = "REWARD_COIN";
    static constexpr const char* HEART_TIME = "REWARD_HEART_TIME";
    static constexpr const char* BOOSTER_HAMMER = "REWARD_HAMMER_BOOSTER";
    static constexpr const char* BOOSTER_CLEAN = "REWARD_CLEAN_BOOSTER";
    static constexpr const char* BOOSTER_SCISSOR = "REWARD_SCISSOR_BOOSTER";
    static constexpr const char* NO_ADS = "REWARD_NO_ADS";
    static constexpr const char* CARD_PACK_BRONZE = "REWARD_CARD_BRONZE";
    static constexpr const char* CARD_PACK_SILVER = "REWARD_CARD_SILVER";
    static constexpr const char* CARD_PACK_EMERALD = "REWARD_CARD_EMERALD";
    static constexpr const char* CARD_PACK_AMETHYST = "REWARD_CARD_AMETHYST";
    static constexpr const char* CARD_PACK_RUBY = "REWARD_CARD_RUBY";
    static constexpr const char* CARD_PACK_GOLD = "REWARD_CARD_GOLD";
    static constexpr const char* CARD_PACK_RAINBOW = "REWARD_CARD_RAINBOW";
    static constexpr const char* TOKEN_HALLOWEEN = "REWARD_TOKEN_HALLOWEEN";
    static constexpr const char* TOKEN_KEY_COLLECTION = "REWARD_TOKEN_KEY_COLLECTION";
    static constexpr const char* TOKEN_WINTER_TRINKET = "REWARD_TOKEN_HAMMER";
};

// What a finished claim showed the player: the granted rewards, or the message term of the error.
struct GiftCodeOutcome {
    EResponseStatus status = EResponseStatus::UnknownError;
    // Empty on success.
    std::string messageTerm;
    std::vector<Reward> rewards;
};

class RuviGiftCodeHandler : public GiftCodeHandler {
  public:
    static constexpr const char* kRewardReason = "reward";
    static constexpr const char* kPlacement = "gift_code";
    static constexpr float kTooltipSeconds = 3.f;

    // The open wait of the claim under way.
    WaitingResponseManager::WaitingRequest request;

    // Raised for every claim when its outcome is shown (the blocker's minimum time has passed):
    // just before the reward presentation opens, or with the error tooltip.
    platform::Event<const GiftCodeOutcome&> OnClaimFinished;

    // The handler of the run: the one in the loaded scenes, else a new one kept across loads.
    static RuviGiftCodeHandler* Instance();

    // One call for a host or a tool: claims the code as typed and calls onOutcome once with what
    // the player was shown. One claim at a time per caller.
    static void Redeem(const std::string& giftCode, std::function<void(const GiftCodeOutcome&)> onOutcome);

    // The game's reward for a service reward; none for an id the game does not know.
    static std::optional<Reward> MapReward(const GiftCodeRewardData& reward);
    // The status and message term of an error code.
    static std::pair<EResponseStatus, const char*> MapError(const std::string& errorCode);

  protected:
    GiftCodeRequestData GetRequestData() override;
    void OnStartClaimGiftCode() override;
    void OnSuccessClaimGiftCode(const GiftCodeResponseData& answer) override;
    void OnError(const ErrorResponse& error) override;

  private:
    // Ends the claim's wait with its minimum time and runs then after it (at once without a
    // wait manager).
    void EndWaitThen(std::function<void()> then);
    // Raises OnClaimFinished, then runs (and drops) the callbacks given to Redeem.
    void FinishClaim(const GiftCodeOutcome& outcome);

    std::vector<std::function<void(const GiftCodeOutcome&)>> pendingRedeems_;
};
