#include "shop/offers/chain_offer/ChainOfferHomeEntries.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/UserEventCycleSnapshot.h"
#include "framework/events/GameConst.h"
#include "framework/time/WeekParityUtils.h"
#include "gameplay/TempData.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Selectable.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/chain_offer/ChainOfferService.h"
#include "shop/offers/chain_offer/ChainOfferStage.h"
#include "shop/offers/piggy_bank/PiggyBankHomeEntries.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"

void ChainOfferHomeOps::ChainOfferInitPayload() {
    ChainOfferService::InitPayload();
}
bool ChainOfferHomeOps::ChainOfferCheckChainRunningNoRule() {
    return ChainOfferService::CheckChainRunningNoRule();
}
int32_t ChainOfferHomeOps::ChainOfferCurrentStage() {
    // Read without creating a payload: a missing chain is at stage 0.
    auto payload = ChainOfferService::FindPayLoad();
    return payload ? payload->currentStage : 0;
}
UserSegmentTier ChainOfferHomeOps::ChainOfferGetPendingRewardTier() {
    return ChainOfferService::GetPendingRewardTier();
}
void ChainOfferHomeOps::ChainOfferClearPendingRewardTier() {
    ChainOfferService::ClearPendingRewardTier();
}
bool ChainOfferHomeOps::ChainOfferShowChainOffer() {
    return ChainOfferService::ShowChainOffer();
}
bool ChainOfferHomeOps::ChainOfferHasStages() {
    return ChainOfferService::HasStages();
}
ChainOfferConfig* ChainOfferHomeOps::ChainOfferGetConfig(int32_t option) {
    return ChainOfferService::GetConfig(option);
}
BigRewardType ChainOfferHomeOps::ChainOfferGetChainOfferTypeReward(int32_t option) {
    return ChainOfferService::GetChainOfferTypeReward(option);
}

namespace {

// The entry's objects on the screen, held once found.
HomeObjects heldObjects;

using Ops = ChainOfferHomeOps;

constexpr const char* EntryId = "chain_offer";
// First in the left column's timed offers (before the piggy bank's); joined after the season
// pass, before Black Friday; its cycle is the second processed (after the token collection's);
// its button refreshes after the special deal's, before Thanksgiving's.
constexpr int32_t BuildOrder = 5;
constexpr int32_t JoinOrder = 500;
constexpr int32_t ProcessOrder = 200;
constexpr int32_t RefreshOrder = 700;
constexpr int32_t ChainOfferLevel = 25;
// The tap pays the leftover free stages only from this many claimed stages.
constexpr int32_t ChainOfferMinClaimedForLeftovers = 4;
constexpr const char* ButtonPath = "LeftButtons/BtnChainOffer";
constexpr const char* PercentIcon = "PercentIcon";
constexpr const char* NoticeIcon = "ChainOfferNotiIcon";

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 1;
}

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

struct LeftoverRewards {
    int64_t coin = 0, infiHeart = 0, hole = 0, clean = 0, basket = 0;
};

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// The rewards of the consecutive free stages of `stages` from `start` up to the next paid stage or
// the end of the list, each taken from the configuration's stage at that index.
LeftoverRewards SumLeftoverFreeRewards(const ChainOfferConfig& config,
                                       const std::vector<ChainOfferStage>& stages, int32_t start,
                                       std::optional<UserSegmentTier> tier) {
    LeftoverRewards sum;
    for (int32_t index = std::max(start, 0); index < static_cast<int32_t>(stages.size()); ++index) {
        if (stages[static_cast<size_t>(index)].ChainOfferType != ChainOfferType::Free) break;
        const ChainOfferStage* stage = tier ? config.GetStage(index, *tier) : config.GetStage(index);
        if (!stage) continue;
        for (const RewardPreview& preview : stage->RewardInfo) {
            if (!preview.rewards) continue;
            for (const Reward& reward : *preview.rewards) {
                const int64_t amount = std::max<int64_t>(reward.amount, 0);
                switch (reward.type) {
                    case Reward::Type::Coins:
                        sum.coin += amount;
                        break;
                    case Reward::Type::HeartTime:
                        sum.infiHeart += amount;
                        break;
                    case Reward::Type::AddSlot:
                        sum.hole += amount;
                        break;
                    case Reward::Type::Clean:
                        sum.clean += amount;
                        break;
                    case Reward::Type::MagicBox:
                        sum.basket += amount;
                        break;
                    default:
                        break;
                }
            }
        }
    }
    return sum;
}

// Presents leftover rewards (PurchaseSuccessPopup with the chain offer's big-reward art); callback
// runs when the presentation ends, or at once when no popup can be shown.
void ShowLeftoverRewards(int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
                         std::function<void()> callback) {
    const GameData* data = GameData::Instance();
    const BigRewardType art =
        Ops::Current().ChainOfferGetChainOfferTypeReward(data ? data->ChainOfferOption() : 0);
    // The coin bar waits for the fly animation; whatever ends the presentation first (its finish or
    // its hide) lets the bar count again and runs the callback, once.
    auto done = std::make_shared<bool>(false);
    auto finish = [done, callback] {
        if (*done) return;
        *done = true;
        TempData::IsPauseUpdateCoinBar = false;
        if (callback) callback();
    };
    FrameManager* manager = FrameManager::Instance();
    PurchaseSuccessPopup* popup = manager ? manager->Push<PurchaseSuccessPopup>([&](PurchaseSuccessPopup* p) {
        p->Init(0, coin, infiHeart, hole, clean, basket, 0, art, finish, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    })
                                          : nullptr;
    if (!popup) {
        platform::Debug::LogError("chain_offer: no reward presentation to show the leftover rewards");
        finish();
        return;
    }
    popup->SetActionHide([finish](FrameBase*) { finish(); });
}

// The leftover free stages of an ended chain: sums the consecutive free stages of `stages` from
// start up to the next paid one (each read from the configuration's stage, of the tier when
// given), grants them ("reward", "chain_offer"), resets and saves both counters and the pending
// tier, then presents them once; onPresented runs when the presentation ends.
void GrantChainOfferLeftoverFreeRewards(const ChainOfferConfig& config,
                                        const std::vector<ChainOfferStage>& stages, int32_t start,
                                        std::optional<UserSegmentTier> tier,
                                        std::function<void()> onPresented) {
    GameData* data = GameData::Instance();
    if (!data) return;
    const LeftoverRewards sum = SumLeftoverFreeRewards(config, stages, start, tier);
    const int32_t coin = Clamp32(sum.coin), infiHeart = Clamp32(sum.infiHeart), hole = Clamp32(sum.hole),
                  clean = Clamp32(sum.clean), basket = Clamp32(sum.basket);
    platform::Debug::Log(
        platform::Format("Chain Offer nhận thưởng free khi hết event: coin {0}, infiHeart {1}, hole {2}, "
                         "clean {3}, basket {4}",
                         coin, infiHeart, hole, clean, basket));
    static const std::string reason = "reward";
    static const std::string placement = "chain_offer";
    if (coin > 0) {
        data->AddCoin(coin, reason, placement);
        TempData::IsPauseUpdateCoinBar = true;
    }
    if (infiHeart > 0) data->AddInfiHeart(infiHeart, reason, placement);
    if (hole > 0) data->AddCount(BoosterType::AddSlot, hole, reason, placement);
    if (clean > 0) data->AddCount(BoosterType::Clean, clean, reason, placement);
    if (basket > 0) data->AddCount(BoosterType::MagicBox, basket, reason, placement);
    // The chain is settled (and saved) before anything is shown, so a second tap, a crash or a
    // quit during the presentation cannot pay the same stages again.
    data->SetClaimedChainOfferCount(0);
    data->SetBuyIAPChainOfferCount(0);
    Ops::Current().ChainOfferClearPendingRewardTier();
    ShowLeftoverRewards(coin, infiHeart, hole, clean, basket, std::move(onPresented));
}

void OnClickChainOffer(HomeFrame& frame) {
    GameData* data = GameData::Instance();
    if (!data) return;
    Ops& ops = Ops::Current();
    UserEventCycleSnapshot snapshot;
    const bool ended =
        HomeLiveOps::Current().TryGetJoinedSnapshot("chain_offer", snapshot) && snapshot.isFinishedByTime;
    if (ended && data->claimedChainOfferCount > 0 && data->buyIAPChainOfferCount > 0) {
        platform::Debug::Log("Chain Offer đã hết, đã nhận " + std::to_string(data->claimedChainOfferCount) +
                             " stages");
        if (ChainOfferConfig* config = ops.ChainOfferGetConfig(data->chainOfferOption)) {
            const UserSegmentTier tier = ops.ChainOfferGetPendingRewardTier();
            const std::vector<ChainOfferStage> stages = config->GetStages(tier);
            const int32_t next = config->GetTrueStageIndex(data->claimedChainOfferCount, tier);
            if (data->claimedChainOfferCount >= ChainOfferMinClaimedForLeftovers && next >= 0 &&
                next < static_cast<int32_t>(stages.size()) &&
                stages[static_cast<size_t>(next)].ChainOfferType == ChainOfferType::Free) {
                GrantChainOfferLeftoverFreeRewards(*config, stages, next, tier, nullptr);
                SetShown(heldObjects.In(frame, ButtonPath, {ButtonPath}), false);
                return;
            }
        }
    }
    Metricove::Data().IAPPlacement = IAPPlacement::home_icon_pack;
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
    ops.ChainOfferShowChainOffer();
    RuzIRE::AddTrackingEventFirebase("chain_offer_popup_open");
}

void BuildButton(HomeEntryBuild& build) {
    platform::Button* button = build.button(build.leftColumn, "LeftButtons", "BtnChainOffer", "Chain");
    build.dot(*button, ButtonPath, PercentIcon);
    build.dot(*button, ButtonPath, NoticeIcon);
    platform::Ref<HomeFrame> frame(&build.frame);
    button->onClick.AddListener([frame] {
        if (HomeFrame* home = frame.Get()) OnClickChainOffer(*home);
    });
}

void Join(HomeFrame& frame) {
    if (HomeLiveOps::Current().IsChainOfferEnabled()) frame.EnsureJoinEvent(EventIds::ChainOffer, 25);
}

// 2. Chain offer (the running answer clears a stale popup date; it is not used here). The
// initialiser runs inside the cycle processing, through the seam in force then.
void Process(HomeFrame&) {
    HomeLiveOps& home = HomeLiveOps::Current();
    if (!home.IsChainOfferEnabled()) return;
    Ops::Current().ChainOfferCheckChainRunningNoRule();
    home.ProcessCycleOnHomeEnter(
        EventIds::ChainOffer, [] { Ops::Current().ChainOfferInitPayload(); }, false);
}

void HandleChainOfferExpired(HomeFrame& frame) {
    Ops& ops = Ops::Current();
    const GameData* data = GameData::Instance();
    if (data && data->ClaimedChainOfferCount() >= 1 && data->BuyIAPChainOfferCount() >= 1) {
        const UserSegmentTier tier = ops.ChainOfferGetPendingRewardTier();
        const ChainOfferConfig* config = ops.ChainOfferGetConfig(data->ChainOfferOption());
        if (config) {
            const std::vector<ChainOfferStage> stages = config->GetStages(tier);
            const int32_t next = config->GetTrueStageIndex(data->ClaimedChainOfferCount(), tier);
            // A free next stage is paid later, with the other leftovers, on a home entry.
            if (next >= 0 && next < static_cast<int32_t>(stages.size()) &&
                stages[static_cast<size_t>(next)].ChainOfferType == ChainOfferType::Free)
                return;
        }
    }
    RefreshChainOfferButton(frame);
}

}  // namespace

void CheckShowChainOfferButton(HomeFrame& frame) {
    platform::GameObject* button = heldObjects.In(frame, ButtonPath, {ButtonPath});
    if (!button) return;
    HomeLiveOps& home = HomeLiveOps::Current();
    Ops& ops = Ops::Current();
    UserEventCycleSnapshot snapshot;
    bool show = PlayerLevel() >= ChainOfferLevel && home.TryGetJoinedSnapshot("chain_offer", snapshot) &&
                !snapshot.isFinishedByTime && snapshot.isActiveNow;
    if (show && home.IsPiggyBankEnabled()) {
        // Chain offer and piggy bank share the weeks: a chain cycle that started in an even week
        // belongs to the piggy bank unless a chain already runs.
        const bool evenWeek =
            WeekParityUtils::IsWeekEven(snapshot.cycleStartLocal, Configs::BASE_WEEK_ODD_DATE(), false);
        const bool running = ops.ChainOfferCheckChainRunningNoRule();
        if (evenWeek && !running)
            show = false;
        else
            show = running || PiggyBankHomeOps::Current().PiggyBankEndSesion();
    }
    // A chain without stages has nothing to open.
    show = show && ops.ChainOfferHasStages();
    button->SetActive(show);
    if (show) RefreshChainOfferButton(frame);
}

void RefreshChainOfferButton(HomeFrame& frame) {
    const ChainOfferStage* stage = nullptr;
    Ops& ops = Ops::Current();
    if (const GameData* data = GameData::Instance())
        if (ChainOfferConfig* config = ops.ChainOfferGetConfig(data->chainOfferOption))
            stage = config->GetStage(ops.ChainOfferCurrentStage());
    SetShown(heldObjects.In(frame, PercentIcon, {ButtonPath, PercentIcon}),
             !stage || stage->ChainOfferType == ChainOfferType::IAP);
    SetShown(heldObjects.In(frame, NoticeIcon, {ButtonPath, NoticeIcon}),
             stage && stage->ChainOfferType == ChainOfferType::Free);
}

bool CheckOpenChainOfferPopup(HomeFrame&) {
    HomeLiveOps& home = HomeLiveOps::Current();
    Ops& ops = Ops::Current();
    GameData* data = GameData::Instance();
    if (!data) return false;

    // 1. A new cycle before the tutorial was ever shown opens the offer by itself.
    if (home.IsChainOfferEnabled() && home.ConsumeJustStartedFlag(EventIds::ChainOffer) &&
        !data->IsShowedChainOfferTutorial()) {
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        if (ops.ChainOfferShowChainOffer()) return true;
    }

    // 2. Nothing to decide without a joined cycle.
    UserEventCycleSnapshot snapshot;
    if (!home.TryGetJoinedSnapshot(EventIds::ChainOffer, snapshot)) return false;
    platform::Debug::Log("Check Chain Offer end at home");

    // 3. An ended chain with a purchase pays its leftover free stages.
    const int32_t claimed = data->ClaimedChainOfferCount();
    if ((snapshot.isFinishedByTime || ops.ChainOfferCurrentStage() == 0) &&
        data->BuyIAPChainOfferCount() >= 1) {
        platform::Debug::Log("Chain Offer đã hết, đã nhận " + std::to_string(claimed) + " stages");
        const ChainOfferConfig* config = ops.ChainOfferGetConfig(data->ChainOfferOption());
        if (config) {
            const std::vector<ChainOfferStage>& stages = config->Stages;
            const int32_t next = config->GetTrueStageIndex(claimed);
            if (next >= 0 && next < static_cast<int32_t>(stages.size()) &&
                stages[static_cast<size_t>(next)].ChainOfferType == ChainOfferType::Free) {
                GrantChainOfferLeftoverFreeRewards(*config, stages, next, std::nullopt, [] {
                    Ops& current = Ops::Current();
                    if (current.ChainOfferCurrentStage() == 0) current.ChainOfferShowChainOffer();
                });
                return true;
            }
        }
    }

    // 4. A chain over by time shows nothing more.
    if (snapshot.isFinishedByTime) return false;

    // 5. At most once a day.
    const platform::DateTime today = platform::DateTime::Now().Date();
    if (today <= data->LastShowChainOfferPopupDate().Date()) return false;
    if (!ops.ChainOfferShowChainOffer()) return false;
    data->SetLastShowChainOfferPopupDate(platform::DateTime::Now());
    return true;
}

void RegisterChainOfferHomeEntries() {
    HomeEntry entry;
    entry.buildLeft = {BuildOrder, &BuildButton};
    entry.join = {JoinOrder, &Join};
    entry.process = {ProcessOrder, &Process};
    entry.refresh = {RefreshOrder, &CheckShowChainOfferButton, "CheckShowChainOfferButton"};
    HomeEntries::RefreshOnHubEvent(entry, GameConst::OnClaimChainOffer, &RefreshChainOfferButton);
    entry.sessionEventId = EventIds::ChainOffer;
    entry.eventExpired = &HandleChainOfferExpired;
    entry.homePopup = &CheckOpenChainOfferPopup;
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterChainOfferHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
