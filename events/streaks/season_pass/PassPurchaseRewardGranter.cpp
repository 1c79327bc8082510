/*
 * Sorts the rewards of a purchase into three paths while walking the list once. Frames are only
 * reported and hearts are added to the player record on the spot; everything else is copied into
 * one list that goes through RewardUtils after the loop. The profile change event is raised last,
 * and only when a golden frame was met.
 */
#include "events/streaks/season_pass/PassPurchaseRewardGranter.h"

#include <string>

#include "analytics/Metricove.h"
#include "events/streaks/season_pass/PassPurchaseRewardPlan.h"
#include "framework/events/GameConst.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"

void PassPurchaseRewardGranter::Grant(const std::vector<Reward>* rewards, const std::string& placement,
                                      std::vector<Reward>* grantedOutside) {
    if (!rewards) return;
    std::vector<Reward> rest;
    bool profileChanged = false;
    for (const Reward& reward : *rewards) {
        if (reward.amount < 1) continue;
        switch (reward.type) {
            case Reward::Type::Frame: {
                FrameType frame;
                if (!PassPurchaseRewardPlan::TryResolveFrameType(reward.amount, frame)) {
                    platform::Debug::LogWarning("Pass purchase reward has invalid or unsupported frame id " +
                                                std::to_string(reward.amount));
                    break;
                }
                // The entitlement holds the frame; a second golden frame in the list is the same one.
                if (!profileChanged) {
                    // profileChanged doubles as the mark that the golden frame was reported, so
                    // the earn event, the entry in grantedOutside and the later profile event
                    // happen at most once per call.
                    ResourceEvents::PushEventResourceEarn(ResourceType::item, "frame", 1, "reward", placement);
                    profileChanged = true;
                    if (grantedOutside) grantedOutside->push_back(reward.Clone());
                }
                break;
            }
            case Reward::Type::HeartBonus: {
                GameData* record = GameData::Instance();
                if (!record) {
                    platform::Debug::LogError("[PassPurchase] no player record; the heart reward is not granted");
                    break;
                }
                // The reward's amount is a level to fill up to, not a number to add: 3 hearts and
                // an amount of 8 give 5, while 8 or more hearts give 0 and nothing is added or
                // reported.
                const int32_t delta = PassPurchaseRewardPlan::CalculateHeartRefillDelta(record->Heart(), reward.amount);
                if (delta > 0) {
                    record->AddHeart(delta, false, "reward", placement);
                    if (grantedOutside) grantedOutside->emplace_back(Reward::Type::HeartBonus, delta);
                }
                break;
            }
            default:
                rest.push_back(reward.Clone());
                break;
        }
    }
    // The call is made even when rest is empty, as after a list of frames and hearts only.
    RewardUtils::GrantRewards(rest, "reward", placement, true, true, false);
    if (profileChanged) GameConst::InvokeChangeProfile({});
}
