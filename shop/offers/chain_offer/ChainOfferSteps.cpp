/*
 * Decides at home whether to open the chain popup or to pay out what an ended chain still owes a
 * buyer. For each step OnCanExecute makes the decision and OnExecute acts on it; the opening step
 * passes its reason between them as the step result. The follow-up works from the counters, option
 * and tier in GameData, since the event payload may already belong to a new cycle. It reads the
 * ended chain, collects the free stages, grants them, clears the counters and only then presents.
 * It pauses the flow itself, so each way out after that pause has to lead to a resume.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventCycleManager.h"
#include "player_data/cloud/EventIds.h"
#include "ui_kit/rewards/Reward.h"
#include "events/UserEventCycleSnapshot.h"
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"
#include "framework/time/WeekParityUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeLiveOps.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/chain_offer/ChainOfferStepSO.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

// ------------------------------------------------------------------ the opening step

const char* ChainOfferStepSO::ReasonName(Reason reason) {
    switch (reason) {
        case Reason::FirstTime:
            return "FirstTime";
        case Reason::DailyReminder:
            return "DailyReminder";
        case Reason::EachSession:
            return "EachSession";
    }
    return "Unknown";
}

bool ChainOfferStepSO::IsChainTurn(bool piggyBankEnabled, bool chainRunning, const platform::DateTime* cycleStart,
                                   bool piggySessionOver) {
    // A running chain keeps its turn whatever the week. Otherwise both conditions must hold: an
    // odd-week start with the piggy bank's session still open gives false. A missing cycle start
    // counts as odd, so then only the session decides.
    if (!piggyBankEnabled || chainRunning) return true;
    const bool oddWeek = !cycleStart || !WeekParityUtils::IsWeekEven(*cycleStart, Configs::BASE_WEEK_ODD_DATE(), false);
    return oddWeek && piggySessionOver;
}

bool ChainOfferStepSO::OnCanExecute() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    if (!ops.IsChainOfferEnabled()) return false;
    // Nothing to lay out: the popup would build its items from nothing.
    if (!ChainOfferService::HasStages()) return false;
    if (ops.IsPiggyBankEnabled()) {
        UserEventCycleSnapshot cycle;
        const bool hasCycle = ops.GetSnapshot(EventIds::ChainOffer, cycle);
        // Evaluated first: it also forgets a showing of a chain whose cycle has ended.
        const bool running = ChainOfferService::CheckChainRunningNoRule();
        if (!IsChainTurn(true, running, hasCycle ? &cycle.cycleStartLocal : nullptr, PiggyBankService::EndSesion()))
            return false;
    }
    GameData* data = GameData::Instance();
    const EventCycleManager* cycles = EventCycleManager::Instance();
    // The first-time reason is tested before the per-launch one, so a fresh cycle can open the
    // popup even if this launch has already shown it. Once the hint has been seen, the same cycle
    // falls through to the check below.
    if (data && cycles && cycles->HasJustStartedFlag(EventIds::ChainOffer) && !data->IsShowedChainOfferTutorial()) {
        if (data->HasForced(Feature::ChainOffer)) {
            platform::Debug::Log("Bắt buộc show chain offer popup");
            MarkForceBypassThisCycle();
        }
        return SetResultOk(static_cast<int32_t>(Reason::FirstTime));
    }
    UserEventCycleSnapshot joined;
    // The snapshot must be joined, unfinished and active now, and the launch mark must still be
    // unset. OnExecute sets that mark for both reasons, so a FirstTime showing also uses up this
    // launch's EachSession showing.
    if (ops.TryGetJoinedSnapshot(EventIds::ChainOffer, joined) && !joined.isFinishedByTime && joined.isActiveNow &&
        !ChainOfferService::IsNewSessionOpenPopUp())
        return SetResultOk(static_cast<int32_t>(Reason::EachSession));
    return false;
}

platform::Routine ChainOfferStepSO::OnExecute() {
    const auto reason = static_cast<Reason>(GetReason());
    platform::Debug::Log(std::string("Run chain offer step ") + ReasonName(reason));
    if (reason == Reason::FirstTime) {
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        ChainOfferService::SetShowingInSessionPopUp(true);
        // The forced mark is dropped as the popup is about to open, so the same forcing does not
        // bypass the flow's limits again at the next cycle start.
        if (GameData* data = GameData::Instance()) data->ClearForced(Feature::ChainOffer);
    } else {
        ChainOfferService::SetShowingInSessionPopUp(true);
    }
    // The flow is not paused: it goes on once the popup has hidden.
    co_await ChainOfferService::ShowChainOfferInHomeFlow();
}

// ------------------------------------------------------------------ the follow-up

namespace {

struct EndedChain {
    std::vector<ChainOfferStage> stages;
    UserSegmentTier tier = UserSegmentTier::F;
    int32_t start = -1;
    const ChainOfferConfig* config = nullptr;
};

// The ended chain's stage list and the index of the stage after the last one taken; start is -1
// when there is no configuration or list.
EndedChain ReadEndedChain(const GameData& data) {
    EndedChain chain;
    chain.config = ChainOfferService::GetConfig(data.chainOfferOption);
    if (!chain.config) return chain;
    // The tier is resolved once and used for both the list and the index, so that the two agree.
    // It must be read before ClearPendingRewardTier, after which a different tier could come back.
    chain.tier = ChainOfferService::GetPendingRewardTier();
    chain.stages = chain.config->GetStages(chain.tier);
    // The claimed count doubles as the zero-based number of the next stage: after three takes it
    // is 3, the fourth stage, which GetTrueStageIndex turns into a place in the list.
    chain.start = chain.config->GetTrueStageIndex(data.claimedChainOfferCount, chain.tier);
    return chain;
}

bool StartsWithFreeStage(const EndedChain& chain) {
    // The lower bound rejects the -1 of a missing configuration, and the upper bound rejects an
    // empty list or an index past its end. Both must pass before the element is read.
    return chain.start >= 0 && chain.start < static_cast<int32_t>(chain.stages.size()) &&
           chain.stages[static_cast<size_t>(chain.start)].ChainOfferType == ChainOfferType::Free;
}

struct Collected {
    std::vector<Reward> rewards;  // every reward, in stage and preview order
    std::vector<Reward> merged;   // one per type, amounts summed, the first one's event id kept
    // Totals are 64-bit so that summing many 32-bit amounts cannot wrap; they are narrowed by
    // Clamp32 when handed to the popup.
    int64_t coin = 0, heart = 0, slot = 0, clean = 0, box = 0;
    bool hasCardPack = false;
};

int32_t Clamp32(int64_t value) {
    // Only the upper end is limited: 2147483647 + 1 comes back as 2147483647 instead of turning
    // negative.
    return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

// The free stages from the start index to the end of the list, stopping before the first store
// stage; the loop start is never wrapped to.
Collected Collect(const EndedChain& chain) {
    Collected out;
    for (int32_t i = chain.start; i < static_cast<int32_t>(chain.stages.size()); ++i) {
        // With a list of Free, IAP, Free, Free, IAP and a start of 2, stages 2 and 3 are collected
        // and the loop ends at 4.
        if (chain.stages[static_cast<size_t>(i)].ChainOfferType != ChainOfferType::Free) break;
        const ChainOfferStage* stage = chain.config->GetStage(i, chain.tier);
        if (!stage) continue;
        for (const RewardPreview& preview : stage->RewardInfo) {
            if (!preview.rewards) continue;
            for (const Reward& reward : *preview.rewards) {
                out.rewards.push_back(reward);
                switch (reward.type) {
                    case Reward::Type::Coins: out.coin += reward.amount; break;
                    case Reward::Type::HeartTime: out.heart += reward.amount; break;
                    case Reward::Type::AddSlot: out.slot += reward.amount; break;
                    case Reward::Type::Clean: out.clean += reward.amount; break;
                    case Reward::Type::MagicBox: out.box += reward.amount; break;
                    default: break;
                }
                if (RewardTypeCardExtension::IsCardPackRewardType(reward.type)) out.hasCardPack = true;
            }
        }
    }
    std::map<Reward::Type, size_t> slotOf;
    for (const Reward& reward : out.rewards) {
        // slotOf maps a type to its place in merged. Coins 50, Clean 1, Coins 100 gives Coins at 0
        // and Clean at 1; the second Coins entry finds place 0 and raises it to 150, so merged
        // holds two entries while rewards keeps three.
        const auto [it, added] = slotOf.emplace(reward.type, out.merged.size());
        if (added)
            out.merged.push_back(reward);
        else
            out.merged[it->second].amount = Clamp32(int64_t{out.merged[it->second].amount} + reward.amount);
    }
    return out;
}

void ResumeFollowUp(const char* reason) {
    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->ResumeFlow<ChainOfferFollowUpStepSO>(reason);
}

}  // namespace

bool ChainOfferFollowUpStepSO::OnCanExecute() {
    HomeLiveOps& ops = HomeLiveOps::Current();
    UserEventCycleSnapshot joined;
    if (!ops.IsChainOfferEnabled() || !ops.TryGetJoinedSnapshot(EventIds::ChainOffer, joined)) return false;
    platform::Debug::Log("Check Chain Offer end at home");
    if (!joined.isFinishedByTime) {
        // A cycle that is still open blocks the payout once a stage has been taken in it, because
        // the record's counters then describe this chain. At stage 0 they can still be those of
        // the previous one. GetPayLoad creates a payload when none is stored, which also starts at
        // 0.
        const auto payload = ChainOfferService::GetPayLoad();
        if (payload && payload->currentStage != 0) return false;
    }
    const GameData* data = GameData::Instance();
    // Only a chain with at least one purchase is followed up. OnExecute zeroes this count after
    // granting, which is what keeps the step from running again for the same chain.
    if (!data || data->buyIAPChainOfferCount <= 0) return false;
    platform::Debug::Log("Chain Offer đã hết, đã nhận " + std::to_string(data->claimedChainOfferCount) + " stages");
    return StartsWithFreeStage(ReadEndedChain(*data)) && SetResultOk(0);
}

platform::Routine ChainOfferFollowUpStepSO::OnExecute() {
    GameData* data = GameData::Instance();
    if (!data) co_return;
    // Read again here, and entirely before the counters and tier are cleared below, since the
    // stage list, start index and look all derive from them.
    const EndedChain chain = ReadEndedChain(*data);
    if (!StartsWithFreeStage(chain)) co_return;
    const Collected got = Collect(chain);
    if (got.rewards.empty()) co_return;

    const int32_t option = data->chainOfferOption;
    const bool holdsCoins = got.coin > 0;
    // Set before the grant so the coin bar does not jump to the new balance ahead of the
    // presentation. It has to be released on each path: in finish for a plain showing, at the end
    // of this routine otherwise.
    if (holdsCoins) TempData::IsPauseUpdateCoinBar = true;
    // The merged list is granted, one entry per type, while the card-pack presentation receives
    // the unmerged one.
    RewardUtils::GrantRewards(got.merged, "reward", "chain_offer", true, true, false);
    // Settled (and saved) before anything shows: a quit or a failed presentation cannot pay twice.
    data->SetClaimedChainOfferCount(0);
    data->SetBuyIAPChainOfferCount(0);
    ChainOfferService::ClearPendingRewardTier();

    if (HomeFlowManager* flow = HomeFlowManager::Instance()) flow->PauseFlow<ChainOfferFollowUpStepSO>("chain_offer_end");
    const BigRewardType look = ChainOfferService::GetChainOfferTypeReward(option);
    bool shown = false;
    if (FrameManager* frames = FrameManager::Instance()) {
        co_await frames->PushAndWait<PurchaseSuccessPopup>([&](PurchaseSuccessPopup* popup) {
            if (!popup) return;
            shown = true;
            if (got.hasCardPack) {
                // No callback is passed here: with card packs the flow is resumed at the end of
                // this routine, after the waiting packs have been opened.
                popup->Init(got.rewards, look, nullptr, false, nullptr, "chain_offer");
            } else {
                // Whichever ends the presentation first (its coins landing or its hide) resumes
                // the flow, once: a showing that ends without a coin flight must not hold it.
                auto done = std::make_shared<bool>(false);
                // The shared flag is captured by value, so it outlives this routine if the coin
                // callback arrives late. The first call finds false and resumes the flow; a later
                // one finds true and returns.
                auto finish = [done] {
                    if (std::exchange(*done, true)) return;
                    TempData::IsPauseUpdateCoinBar = false;
                    ResumeFollowUp("chain_offer_end_presented");
                };
                popup->Init(0, Clamp32(got.coin), Clamp32(got.heart), Clamp32(got.slot), Clamp32(got.clean),
                            Clamp32(got.box), 0, look, finish, 0, 0, 0, 0, 0, 0, 0, 0, 0);
                popup->SetActionHide([finish](FrameBase*) { finish(); });
            }
            // Reset to 1 only after the ended chain has been read and its look taken from the old
            // option. It is inside the callback and past the null check, so a popup that failed to
            // open leaves the option as it was.
            if (GameData* record = GameData::Instance()) record->SetChainOfferOption(1);
        });
    }
    if (shown && !got.hasCardPack) co_return;  // the presentation's end resumes the flow
    if (shown) {
        if (GameData* record = GameData::Instance()) record->SetPlaceClaimCardPack("chain_offer");
        if (CardConfigSO* config = StampCardRewardedPackFlow::ResolveCardConfig(cardConfig)) {
            CardPackType type = CardPackType::None;
            // HasCardPackWaitOpen also supplies the pack type the drain starts with, so it must be
            // asked first. When no pack waits, the drain is skipped and the flow resumes directly.
            if (config->HasCardPackWaitOpen(type)) {
                // The drain is owned by this routine and has to live until IsDone answers true;
                // the loop yields one frame at a time, which holds back the resume below.
                auto drain = std::make_unique<StampCardRewardedPackFlow::PackDrain>(config);
                drain->Start(type);
                while (!drain->IsDone()) co_await platform::WaitForNextFrame{};
            }
        }
        platform::Debug::Log("chain_offer: end rewards presented");
    } else {
        platform::Debug::LogError("chain_offer: the end rewards were granted but could not be presented");
    }
    // Reached with card packs, or when the popup or its manager was missing. Both the coin bar and
    // the flow are released even though nothing was shown, because the rewards are already granted
    // and the flow would otherwise stay paused.
    if (holdsCoins) TempData::IsPauseUpdateCoinBar = false;
    ResumeFollowUp(shown ? "chain_offer_end_presented" : "chain_offer_end_not_shown");
}
