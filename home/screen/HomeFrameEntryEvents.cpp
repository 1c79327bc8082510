// The home entry's live-ops event work: joining, processing each event's cycle for this entry,
// opening the sessions of offers whose window has begun, closing ended offer sessions, and the
// event decisions that are not buttons (the chain offer's popup and leftovers, the token
// collection's end and boundary popups, the card-album claims outside the flow).
//
// Every service is reached through HomeLiveOps, so the order in which the entry talks to them can
// be checked against a recording fake; the player record and the run state are read directly.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "player_data/cloud/EventIds.h"
#include "events/EventIndexStorage.h"
#include "events/TimerEvent.h"
#include "events/EventService.h"
#include "events/TokenPayload.h"
#include "events/MasterPassPayload.h"
#include "framework/events/GameConst.h"
#include "framework/time/WeekParityUtils.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/LogUtils.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeClaimChain.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/screen/HomeLiveOps.h"
#include "home/screen/HomeTokenCollection.h"
#include "home/screen/TokenCollectionHomeEndPopupBranch.h"
#include "home/widgets/MenuBarManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/time/DateTimeOffset.h"
#include "player_data/record/Feature.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "remote_config/UserSegmentData.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/offers/seasonal/ValentineIapPopup.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/chain_offer/ChainOfferConfig.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/TimedOfferSupport.h"
#include "platform/ui/Selectable.h"

namespace {

HomeLiveOps& Ops() {
    return HomeLiveOps::Current();
}

int32_t PlayerLevel() {
    const GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

constexpr int32_t kTokenCollectionUnlockLevel = 15;

// The local now (the event's own clock) lies in the window, both ends included.
bool IsInWindow(const std::string& eventId, const UserEventCycleSnapshot& snapshot) {
    const platform::DateTime now = Ops().NowForEvent(eventId);
    return now >= snapshot.cycleStartLocal && now <= snapshot.cycleEndLocal;
}

// An offer opens a new session on a home entry only with its switch on, no live payload (none, or
// its session ended), a snapshot of its cycle, and now inside that cycle's window.
bool CanOpenSession(const std::string& eventId, bool switchOn, UserEventCycleSnapshot* snapshotOut = nullptr) {
    if (!switchOn) return false;
    HomeLiveOps& ops = Ops();
    if (!ops.IsPayloadAbsentOrEnded(eventId)) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.GetSnapshot(eventId, snapshot)) return false;
    if (!IsInWindow(eventId, snapshot)) return false;
    if (snapshotOut) *snapshotOut = snapshot;
    return true;
}

// Every initialiser below runs inside ProcessCycleOnHomeEnter, through the seam in force then.
void Process(const std::string& eventId, void (HomeLiveOps::*init)()) {
    Ops().ProcessCycleOnHomeEnter(eventId, [init] { (HomeLiveOps::Current().*init)(); }, false);
}

// The tier and spend bands of piggy bank option 1 (average daily coin spend over 14 days).
bool PiggyBankSpendMatchesTier(UserSegmentTier tier, float averageSpend) {
    switch (tier) {
        case UserSegmentTier::F:
        case UserSegmentTier::D:
            return averageSpend < 1000.f;
        case UserSegmentTier::C:
        case UserSegmentTier::B:
        case UserSegmentTier::A:
            return averageSpend >= 500.f && averageSpend <= 3000.f;
        case UserSegmentTier::S:
        case UserSegmentTier::SS:
            return averageSpend > 3000.f;
    }
    return false;
}

bool IsEvenWeek(platform::DateTime date) {
    return WeekParityUtils::GetWeekParity(date, Configs::BASE_WEEK_ODD_DATE(), /*isBaseEven=*/false) == 0;
}

// Start index and step of a rotating-pack handler from its two kinds: only S on -> 1 / 2, only L
// on -> 0 / 2, otherwise 0 / 1.
void RotationStart(bool luckyKind, bool samePriceKind, int32_t& startIndex, int32_t& step) {
    if (samePriceKind && !luckyKind) {
        startIndex = 1;
        step = 2;
    } else if (luckyKind && !samePriceKind) {
        startIndex = 0;
        step = 2;
    } else {
        startIndex = 0;
        step = 1;
    }
}

struct LeftoverRewards {
    int64_t coin = 0, infiHeart = 0, hole = 0, clean = 0, basket = 0;
};

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// The rewards of the consecutive free stages of `stages` from `start` up to the next paid stage or
// the end of the list, each taken from the configuration's stage at that index.
LeftoverRewards SumLeftoverFreeRewards(const ChainOfferConfig& config, const std::vector<ChainOfferStage>& stages,
                                       int32_t start, std::optional<UserSegmentTier> tier) {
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
                    case Reward::Type::Coins: sum.coin += amount; break;
                    case Reward::Type::HeartTime: sum.infiHeart += amount; break;
                    case Reward::Type::AddSlot: sum.hole += amount; break;
                    case Reward::Type::Clean: sum.clean += amount; break;
                    case Reward::Type::MagicBox: sum.basket += amount; break;
                    default: break;
                }
            }
        }
    }
    return sum;
}

}  // namespace

// ---------------------------------------------------------------- joining

void HomeFrame::EnsureJoinEvent(const std::string& eventId, int32_t unlockLevel) {
    if (PlayerLevel() < unlockLevel) return;
    HomeLiveOps& ops = Ops();
    if (ops.HasJoined(eventId)) return;
    ops.EnsureJoined(eventId);
}

// The joins in their order; the features' entries take their places by their join orders, one
// hundred apart: token collection 100, Halloween 200, its offer 300, season pass 400, chain offer
// 500, Black Friday 600, Thanksgiving 700, Umbrella 800, anniversary 900, Dazzling Drop 1000,
// Christmas 1100, piggy bank 1200, super out of coins 1300, Valentine 1400, rotating packs 1500,
// women's day 1600, starter pack 1700, win streak 1800, purchase bonus 1900, one-plus-two deal
// 2000, card treasures 2100, spring day 2200, one-plus-one 2300, one-or-all 2400, summer offers
// 2500 and 2600, labour day 2700.
void HomeFrame::EnsureJoinAllEvent() {
    HomeLiveOps& ops = Ops();
    // The switched-off events keep their places in this order; their switches skip them.
    if (ops.IsTokenCollectionEnabled()) EnsureJoinEvent(EventIds::TokenCollection, 15);
    if (ops.IsHalloWeenEnabled()) EnsureJoinEvent(EventIds::Halloween, 13);
    if (ops.IsHalloweenIAPEnabled()) EnsureJoinEvent(EventIds::HalloweenIap, 13);
    if (ops.IsMasterPassEnabled()) EnsureJoinEvent(EventIds::MasterPass, 10);
    if (ops.IsChainOfferEnabled()) EnsureJoinEvent(EventIds::ChainOffer, 25);
    if (ops.IsBlackFridayStreakDealEnabled() || ops.IsBlackFridayMassiveDealEnabled())
        EnsureJoinEvent(EventIds::BlackFriday, 20);
    HomeEntries::Run(*this, &HomeEntry::join, 700, 1100);
    EnsureJoinChristmasEvent();
    if (ops.IsPiggyBankEnabled()) EnsureJoinEvent(EventIds::PiggyBank, 25);
    HomeEntries::Run(*this, &HomeEntry::join, 1300, 1400);
    if (ops.IsValentineIapEnabled()) EnsureJoinEvent(EventIds::ValentineIap, 20);
    if (ops.IsRotationRandomBoostPackEnabled()) EnsureJoinEvent(EventIds::RotationRandomBoostPackOdd, 29);
    if (ops.IsWomenDayIapEnabled()) EnsureJoinEvent(EventIds::WomenDayIap, 20);

    // Five events join through their own services; the last four check their own switches.
    if (ops.IsStarterPackIapEnabled()) ops.StarterPackEnsureJoinEvent();
    HomeEntries::Run(*this, &HomeEntry::join, 1800, 2200);

    if (ops.IsSpringDayIapEnabled()) EnsureJoinEvent(EventIds::SpringDay, 20);
    if (ops.IsRecurring1Plus1Enabled()) EnsureJoinEvent(EventIds::Recurring1Plus1, 20);
    if (ops.IsRecurringOneOrAllEnabled()) EnsureJoinEvent(EventIds::RecurringOneOrAll, 20);
    if (ops.IsSummerOffer1()) EnsureJoinEvent(EventIds::SummerOffer1, 20);
    if (ops.IsSummerOffer2()) EnsureJoinEvent(EventIds::SummerOffer2, 20);
    if (ops.IsLaborDayIapEnabled()) EnsureJoinEvent(EventIds::LaborDayIap, 20);
}

void HomeFrame::EnsureJoinChristmasEvent() {
    HomeLiveOps& ops = Ops();
    if (ops.IsChristmasIapEndless()) EnsureJoinEvent(EventIds::ChristmasIapEndless, 20);
    if (ops.IsChristmasIapBonus()) EnsureJoinEvent(EventIds::ChristmasIapBonus, 20);
    if (ops.IsChristmasIapWishList()) EnsureJoinEvent(EventIds::ChristmasIapWishList, 20);
    if (ops.IsChristmasMinigame()) EnsureJoinEvent(EventIds::ChristmasMinigame, 20);
}

// ---------------------------------------------------------------- processing on entry

void HomeFrame::ProcessEventsOnHomeEnter() {
    HomeLiveOps& ops = Ops();
    GameData* data = GameData::Instance();

    // 1. Token collection, above level 14.
    if (PlayerLevel() > 14 && ops.IsTokenCollectionEnabled())
        Process(EventIds::TokenCollection, &HomeLiveOps::TokenCollectionInitPayload);

    // 2. Chain offer (the running answer clears a stale popup date; it is not used here).
    if (ops.IsChainOfferEnabled()) {
        ops.ChainOfferCheckChainRunningNoRule();
        Process(EventIds::ChainOffer, &HomeLiveOps::ChainOfferInitPayload);
    }

    // 3. Season pass: a new payload starts with an empty fill and the card-season mark.
    std::vector<std::string> passKeys;
    if (ops.IsMasterPassEnabled(passKeys) && !ops.MasterPassIsPendingEndSessionSettlement(ops.MasterPassFindPayload()) &&
        ops.IsPayloadAbsentOrEnded(EventIds::MasterPass)) {
        platform::Ref<HomeFrame> self(this);
        ops.ProcessCycleOnHomeEnter(
            EventIds::MasterPass,
            [self, passKeys] {
                HomeLiveOps& current = HomeLiveOps::Current();
                current.MasterPassInitPayload(passKeys);
                if (HomeFrame* frame = self.Get()) frame->ResetMasterPassButtonProgress();
                MasterPassPayload* payload = current.MasterPassFindPayload();
                const GameData* record = GameData::Instance();
                if (payload && record) {
                    payload->isChangeByCardSeason = record->IsClaimFreeStartSeason();
                    current.MasterPassSavePayload(payload);
                }
            },
            false);
    }

    // 4. Win streak (400); 5. purchase bonus (500), then the one-plus-two deal (550); 6. birthday
    // card-treasure offer (600); 7. Thanksgiving, its own cycle (700); 8. Umbrella (800); 9. the
    // anniversary (900): the features' entries.
    HomeEntries::Run(*this, &HomeEntry::process, 400, 1000);

    // 10. Halloween and its offer.
    ops.HalloweenTryInitCycleOnHomeEnter();
    ops.HalloweenIapTryInitCycleOnHomeEnter();

    // The Dazzling Drop's own start (1050): the feature's entry.
    HomeEntries::Run(*this, &HomeEntry::process, 1000, 1100);

    // 11. One-plus-one (or the labour-day variant, which shares its payload initialiser).
    if (ops.IsRecurring1Plus1Enabled() && ops.Recurring1Plus1CanInitPayload() &&
        ops.IsPayloadAbsentOrEnded(EventIds::Recurring1Plus1)) {
        if (ops.LaborDayIsTrigger()) {
            Process(EventIds::LaborDayIap, &HomeLiveOps::Recurring1Plus1InitPayload);
        } else if (ops.Recurring1Plus1IsTrigger()) {
            Process(EventIds::Recurring1Plus1, &HomeLiveOps::Recurring1Plus1InitPayload);
        }
    }

    // 12. One-or-all.
    if (ops.IsRecurringOneOrAllEnabled() && ops.RecurringOneOrAllCanInitPayload() &&
        CanOpenSession(EventIds::RecurringOneOrAll, true))
        Process(EventIds::RecurringOneOrAll, &HomeLiveOps::RecurringOneOrAllInitPayload);

    // 13. Rotating boost packs (always on): the high-value handler, then the low-value one.
    {
        const bool lucky = ops.IsLuckyChanceRotationEnabled();
        const bool samePrice = ops.IsSPBPRotationEnabled();
        int32_t start = 0, step = 1;
        RotationStart(lucky, samePrice, start, step);
        platform::Debug::Log("[RotationRandomBoostPackOdd] spbp rotation enable: lucky_chance " +
                             LogUtils::ToText(lucky) +
                             ", same_price_bigger_prize " + LogUtils::ToText(samePrice) + ", start index " +
                             std::to_string(start) + ", step " + std::to_string(step) + "; server config " +
                             LogUtils::ToText(ops.IsLuckyChanceRotationEnabledConfig()) + ", " +
                             LogUtils::ToText(ops.IsSPBPRotationEnabledConfig()));
        ops.RotationInitService(true, lucky || samePrice, start, step);
    }
    {
        const bool surprise = ops.IsSurpriseBoostEnabled();
        const bool happyHour = ops.IsHappyHourEnabled();
        int32_t start = 0, step = 1;
        RotationStart(surprise, happyHour, start, step);
        platform::Debug::Log("[RotationRandomBoostPackEvenLowValue] happyhour rotation enable: surprise_boost " +
                             LogUtils::ToText(surprise) +
                             ", happy_hour " + LogUtils::ToText(happyHour) + ", start index " +
                             std::to_string(start) + ", step " + std::to_string(step) + "; server config " +
                             LogUtils::ToText(ops.IsSurpriseBoostEnabledConfig()) + ", " +
                             LogUtils::ToText(ops.IsHappyHourEnabledConfig()));
        ops.RotationInitService(false, surprise || happyHour, start, step);
    }

    // 14. Guaranteed card packs.
    ops.CardGuaranteedPackProcessOnHomeEnter();

    // 15. The seasonal offers: Valentine, women's day, spring day, then the summer offers.
    if (CanOpenSession(EventIds::ValentineIap, ops.IsValentineIapEnabled()))
        Process(EventIds::ValentineIap, &HomeLiveOps::ValentineInitPayload);
    if (CanOpenSession(EventIds::WomenDayIap, ops.IsWomenDayIapEnabled()))
        Process(EventIds::WomenDayIap, &HomeLiveOps::WomenDayInitPayload);
    if (CanOpenSession(EventIds::SpringDay, ops.IsSpringDayIapEnabled()))
        Process(EventIds::SpringDay, &HomeLiveOps::SpringDayInitPayload);
    if (CanOpenSession(EventIds::SummerOffer1, ops.IsSummerOffer1()))
        Process(EventIds::SummerOffer1, &HomeLiveOps::SummerOffer1InitPayload);
    if (CanOpenSession(EventIds::SummerOffer2, ops.IsSummerOffer2()))
        Process(EventIds::SummerOffer2, &HomeLiveOps::SummerOffer2InitPayload);

    // The Christmas events, before the piggy bank.
    ProcessEventChristmas();
    ProcessEventChristmasMinigame();

    // 16. Piggy bank: even UTC weeks only (sharing the weeks with no chain offer), a cycle that
    // started in an even week, and under option 1 the player's tier must match their spend.
    if (ops.IsPiggyBankEnabled() && IsEvenWeek(platform::DateTime::UtcNow()) &&
        !ops.ChainOfferCheckChainRunningNoRule() && ops.IsPayloadAbsentOrEnded(EventIds::PiggyBank)) {
        UserEventCycleSnapshot snapshot;
        if (ops.GetSnapshot(EventIds::PiggyBank, snapshot)) {
            bool eligible = true;
            if (ops.PiggyBankGetOption() == 1) {
                const float spend = data ? data->GetAverageCoinSpendInLastDays(14) : 0.f;
                eligible = PiggyBankSpendMatchesTier(UserSegmentUtils::GetUserSegmentTier(), spend);
            }
            if (eligible && IsEvenWeek(snapshot.cycleStartLocal) && IsInWindow(EventIds::PiggyBank, snapshot)) {
                platform::Debug::Log("piggy_bank: call init_session");
                Process(EventIds::PiggyBank, &HomeLiveOps::PiggyBankInitPayload);
            }
        }
    }

    // 17. Super out-of-coin offers (1700): the feature's entry.
    HomeEntries::Run(*this, &HomeEntry::process, 1700, 1800);
}

void HomeFrame::ProcessEventChristmas() {
    HomeLiveOps& ops = Ops();
    if (CanOpenSession(EventIds::ChristmasIapBonus, ops.IsChristmasIapBonus()))
        Process(EventIds::ChristmasIapBonus, &HomeLiveOps::ChristmasIapBonusInitPayload);
    if (CanOpenSession(EventIds::ChristmasIapWishList, ops.IsChristmasIapWishList()))
        Process(EventIds::ChristmasIapWishList, &HomeLiveOps::ChristmasIapWishListInitPayload);
    if (CanOpenSession(EventIds::ChristmasIapEndless, ops.IsChristmasIapEndless()))
        Process(EventIds::ChristmasIapEndless, &HomeLiveOps::ChristmasIapEndlessInitPayload);
}

void HomeFrame::ProcessEventChristmasMinigame() {
    HomeLiveOps& ops = Ops();
    // A new board only once the last one's pickaxes are spent.
    if (CanOpenSession(EventIds::ChristmasMinigame, ops.IsChristmasMinigame()) && ops.ChristmasMinigameHasNoPickaxeLeft())
        Process(EventIds::ChristmasMinigame, &HomeLiveOps::ChristmasMinigameInitPayload);
    CheckShowButtonWinterTrinkets();
}

// ---------------------------------------------------------------- end of sessions

void HomeFrame::CheckEventEndSession() {
    HomeLiveOps& ops = Ops();
    ops.ValentineCheckEndSession();
    ops.WomenDayCheckEndSession();
    ops.SpringDayCheckEndSession();
    ops.RotationCheckEndCurrentEventByTime(true);
    ops.RotationCheckEndCurrentEventByTime(false);
    ops.CardGuaranteedPackCheckEventEndSession();
    ops.StarterPackCheckEndSession(true);
    ops.Recurring1Plus1CheckEndSession();
    ops.RecurringOneOrAllCheckEndSession();
    ops.SummerOffer1CheckEndSession();
    ops.SummerOffer2CheckEndSession();
    // The features' ends before Halloween's (Umbrella 10, the anniversary 20).
    HomeEntries::Run(*this, &HomeEntry::endSession, 0, 50);
    ops.HalloweenCheckEndSession();
    ops.HalloweenIapCheckEndSession();
    // The rest (the secret deal 100).
    HomeEntries::Run(*this, &HomeEntry::endSession, 50, std::numeric_limits<int32_t>::max());
}

void HomeFrame::CheckResetSpecialDeal() {
    HomeLiveOps& ops = Ops();
    if (!ops.StarterPackCanShowSpecialDeal()) return;
    const UserSegmentType segment = UserSegmentUtils::CurrentSegmentType();
    platform::Debug::Log("CheckResetSpecialDeal - segment type " + std::string(ToString(segment)));
    bool trigger = UserSegmentData::CanTriggerSuggestSpecialDeal();
    if (trigger) {
        trigger = ops.IsStarterPackIapEnabled()
                      ? UserSegmentData::IsNotPurchaseIAP()
                      : (segment == UserSegmentType::NonSpend || segment == UserSegmentType::AdAddict);
    }
    platform::Debug::Log("CheckResetSpecialDeal - isUserSegmentTriggerShowSpecialDeal " + LogUtils::ToText(trigger));
    GameData* data = GameData::Instance();
    if (!trigger || !data || !data->IsSpecialLastChance()) return;
    platform::Debug::Log("Reset Special Deal");
    data->SetSpecialLastChance(false);
    data->SetSpecialDealStartTime(platform::DateTime::Now());
    TempData::IsSpecialDealNewCycle = true;
    const int32_t priceId = data->SpecialDealPriceId();
    data->SetSpecialDealPriceId(priceId < 1 ? 3 : std::max(priceId - 1, 1));
}

// ---------------------------------------------------------------- re-processing steps

void HomeFrame::ProcessEventPiggyBank() {
    EnsureJoinAllEvent();
    ProcessEventsOnHomeEnter();
    CheckShowButtonPiggyBank();
}

void HomeFrame::CheckRecurring1Plus1ExpiredOffer() {
    Ops().Recurring1Plus1CheckEndSession();
    EnsureJoinAllEvent();
    ProcessEventsOnHomeEnter();
}

// ---------------------------------------------------------------- chain offer

void HomeFrame::HandleChainOfferExpired() {
    HomeLiveOps& ops = Ops();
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
    RefreshChainOfferButton();
}

bool HomeFrame::CheckOpenChainOfferPopup() {
    HomeLiveOps& ops = Ops();
    GameData* data = GameData::Instance();
    if (!data) return false;

    // 1. A new cycle before the tutorial was ever shown opens the offer by itself.
    if (ops.IsChainOfferEnabled() && ops.ConsumeJustStartedFlag(EventIds::ChainOffer) &&
        !data->IsShowedChainOfferTutorial()) {
        if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::chain_offer))
            feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        if (ops.ChainOfferShowChainOffer()) return true;
    }

    // 2. Nothing to decide without a joined cycle.
    UserEventCycleSnapshot snapshot;
    if (!ops.TryGetJoinedSnapshot(EventIds::ChainOffer, snapshot)) return false;
    platform::Debug::Log("Check Chain Offer end at home");

    // 3. An ended chain with a purchase pays its leftover free stages.
    const int32_t claimed = data->ClaimedChainOfferCount();
    if ((snapshot.isFinishedByTime || ops.ChainOfferCurrentStage() == 0) && data->BuyIAPChainOfferCount() >= 1) {
        platform::Debug::Log("Chain Offer đã hết, đã nhận " + std::to_string(claimed) + " stages");
        const ChainOfferConfig* config = ops.ChainOfferGetConfig(data->ChainOfferOption());
        if (config) {
            const std::vector<ChainOfferStage>& stages = config->Stages;
            const int32_t next = config->GetTrueStageIndex(claimed);
            if (next >= 0 && next < static_cast<int32_t>(stages.size()) &&
                stages[static_cast<size_t>(next)].ChainOfferType == ChainOfferType::Free) {
                GrantChainOfferLeftoverFreeRewards(*config, stages, next, std::nullopt, [] {
                    HomeLiveOps& current = HomeLiveOps::Current();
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

void HomeFrame::GrantChainOfferLeftoverFreeRewards(const ChainOfferConfig& config,
                                                   const std::vector<ChainOfferStage>& stages, int32_t start,
                                                   std::optional<UserSegmentTier> tier,
                                                   std::function<void()> onPresented) {
    GameData* data = GameData::Instance();
    if (!data) return;
    const LeftoverRewards sum = SumLeftoverFreeRewards(config, stages, start, tier);
    const int32_t coin = Clamp32(sum.coin), infiHeart = Clamp32(sum.infiHeart), hole = Clamp32(sum.hole),
                  clean = Clamp32(sum.clean), basket = Clamp32(sum.basket);
    platform::Debug::Log(platform::Format(
        "Chain Offer nhận thưởng free khi hết event: coin {0}, infiHeart {1}, hole {2}, clean {3}, basket {4}", coin,
        infiHeart, hole, clean, basket));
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
    Ops().ChainOfferClearPendingRewardTier();
    ShowPurchaseSuccessPopup(coin, infiHeart, hole, clean, basket, std::move(onPresented));
}

void HomeFrame::ShowPurchaseSuccessPopup(int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean,
                                         int32_t basket, std::function<void()> callback) {
    const GameData* data = GameData::Instance();
    const BigRewardType art = Ops().ChainOfferGetChainOfferTypeReward(data ? data->ChainOfferOption() : 0);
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

void HomeFrame::CheckShowPopupFromGameToHome() {
    if (!TempData::IsStartGame) return;
    HomeLiveOps& ops = Ops();
    if (CheckOpenChainOfferPopup()) return;
    if (!ops.IsTokenCollectionEnabled() || !ops.ConsumeJustStartedFlag(EventIds::TokenCollection)) return;
    if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
        parts && parts->pushStartPopup)
        parts->pushStartPopup();
}

void HomeFrame::CheckShowPopupFromEntryToHome() {
    if (TempData::IsStartGame) return;
    // A feature's popup in the way (the Halloween break reward).
    if (HomeEntries::AnyHoldsEntryPopup()) return;
    CheckOpenChainOfferPopup();
}

// ---------------------------------------------------------------- token collection end

namespace {

// An open start/end popup, or one the frame manager can make: the marks saved before showing are
// only set when something will show.
bool CanPresentTokenCollectionUnlockPopup() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->canPresentStartOrEndPopup && parts->canPresentStartOrEndPopup();
}

}  // namespace

bool HomeFrame::TryGetTokenCollectionEndPopupState(platform::DateTime& cycleEndLocal, bool& alreadyExpired) {
    cycleEndLocal = platform::DateTime::MinValue();
    alreadyExpired = false;
    HomeLiveOps& ops = Ops();
    UserEventCycleSnapshot snapshot;
    bool found = false;
    if (ops.IsEventFrameworkPresent()) {
        found = ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot);
        if (found) cycleEndLocal = snapshot.cycleEndLocal;
    }
    // Without a payload the popup counts as shown: there is nothing to end.
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    const bool endPopupShown = !payload || payload->endPopupShown;
    return TokenCollectionHomeEndPopupBranch::CanWatchEndPopup(
        ops.IsTokenCollectionEnabled(), PlayerLevel(), kTokenCollectionUnlockLevel, found, found && snapshot.joined,
        endPopupShown, snapshot.isActiveNow, snapshot.isFinishedByTime, cycleEndLocal,
        ops.NowForEvent(EventIds::TokenCollection), alreadyExpired);
}

void HomeFrame::HandleTokenCollectionExpired() {
    platform::DateTime cycleEndLocal;
    bool alreadyExpired = false;
    if (TryGetTokenCollectionEndPopupState(cycleEndLocal, alreadyExpired) && alreadyExpired)
        NotifyTokenCollectionEndTimeReached(cycleEndLocal);
}

void HomeFrame::NotifyTokenCollectionEndTimeReached(platform::DateTime cycleEndLocal) {
    // One announcement per cycle end: the bar and the popup are handled once.
    if (cycleEndLocal == _tokenCollectionEndTimeNotifiedEndLocal) return;
    _tokenCollectionEndTimeNotifiedEndLocal = cycleEndLocal;
    HandleShowTokenBar();
    RedrawTokenBar();
    QueueTokenCollectionEndPopup();
}

void HomeFrame::RedrawTokenBar() {
    if (HomeTokenStageBar* bar = tokenStageProgressBar.Get()) bar->Refresh();
}

void HomeFrame::QueueTokenCollectionEndPopup() {
    if (_tokenCollectionEndPopupFlowRunning) return;
    // Routines run only on an active screen; a hidden one shows the popup on a later entry.
    if (!isActiveAndEnabled()) return;
    StartCoroutine(CoShowTokenCollectionEndPopupWhenHomeReady());
}

bool HomeFrame::IsTokenCollectionEndPopupHomeReady() {
    const ::MenuBarManager* bar = menuBarManager.Get();
    const bool onHomePage = !bar || bar->OptionMenu() == MenuBarOption::Home;
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    const bool popupActive = parts && parts->isCollectionPopupActive && parts->isCollectionPopupActive();
    const HomeFlowManager* flow = HomeFlowManager::Instance();
    const bool flowRunning = flow && flow->IsRunningFlow();
    return TokenCollectionHomeEndPopupBranch::IsMainHomeReady(gameObject().activeInHierarchy() && enabled(),
                                                              onHomePage, ::MenuBarManager::IsContentMoving(),
                                                              popupActive, flowRunning);
}

bool HomeFrame::CanStillShowTokenCollectionEndPopup() {
    HomeLiveOps& ops = Ops();
    if (!ops.IsTokenCollectionEnabled()) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot) || !snapshot.isFinishedByTime) return false;
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    return payload && !payload->endPopupShown;
}

bool HomeFrame::TryCloseActiveTokenCollectionPopupForEndFlow() {
    const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
    return parts && parts->closeCollectionPopup && parts->closeCollectionPopup();
}

bool HomeFrame::TryPrepareTokenCollectionEndPopup(bool& completed) {
    completed = false;
    if (!CanStillShowTokenCollectionEndPopup()) return false;
    HomeLiveOps& ops = Ops();
    TokenCollectionCycleState state = TokenCollectionCycleState::Unavailable;
    if (!ops.TokenCollectionTryGetCyclePresentationState(state)) return false;
    if (state != TokenCollectionCycleState::EndedIncomplete && state != TokenCollectionCycleState::EndedComplete)
        return false;
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    if (!payload) return false;
    completed = state == TokenCollectionCycleState::EndedComplete;
    // Saved before the popup shows: an interrupted showing never repeats.
    payload->endPopupShown = true;
    ops.TokenCollectionSavePayload(payload);
    return true;
}

platform::Routine HomeFrame::CoShowTokenCollectionEndPopupWhenHomeReady() {
    _tokenCollectionEndPopupFlowRunning = true;
    bool triedClose = false;
    for (;;) {
        if (!IsTokenCollectionEndPopupHomeReady()) {
            if (!triedClose) {
                // An open token-collection popup is closed once to make room.
                triedClose = true;
                TryCloseActiveTokenCollectionPopupForEndFlow();
                co_await platform::WaitForNextFrame{};
                continue;
            }
            if (!CanStillShowTokenCollectionEndPopup()) break;
            co_await platform::WaitForNextFrame{};
            continue;
        }
        // The popup is marked shown only when there is one to show.
        if (!CanPresentTokenCollectionUnlockPopup()) break;
        bool completed = false;
        if (TryPrepareTokenCollectionEndPopup(completed)) {
            // Registered: CanPresentTokenCollectionUnlockPopup answered yes.
            const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
            if (parts && parts->showEndPopup) co_await parts->showEndPopup(completed);
        }
        break;
    }
    _tokenCollectionEndPopupFlowRunning = false;
}

// ---------------------------------------------------------------- token collection boundary

void HomeFrame::ProcessTokenCollectionBoundaryOnHome() {
    HomeLiveOps& ops = Ops();
    if (_tokenCollectionBoundaryFlowRunning || !gameObject().activeInHierarchy() || !enabled() ||
        !ops.IsTokenCollectionEnabled() || PlayerLevel() <= 14 || !ops.IsEventFrameworkPresent())
        return;
    platform::DateTime start = platform::DateTime::MinValue();
    UserEventCycleSnapshot snapshot;
    if (ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot)) start = snapshot.cycleStartLocal;
    if (start != platform::DateTime::MinValue() && start == _tokenCollectionLastBoundaryStartLocal) {
        RedrawTokenBar();
        return;
    }
    _tokenCollectionLastBoundaryStartLocal = start;
    Process(EventIds::TokenCollection, &HomeLiveOps::TokenCollectionInitPayload);
    HandleShowTokenBar();
    RedrawTokenBar();
    StartCoroutine(CoStartTokenCollectionBoundaryFlow());
}

bool HomeFrame::CanShowTokenCollectionBoundaryPopup() {
    HomeLiveOps& ops = Ops();
    if (!ops.IsTokenCollectionEnabled()) return false;
    UserEventCycleSnapshot snapshot;
    if (!ops.TryGetJoinedSnapshot(EventIds::TokenCollection, snapshot) || !snapshot.isActiveNow) return false;
    const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload();
    return payload && !payload->firstOpenPopup;
}

platform::Routine HomeFrame::CoStartTokenCollectionBoundaryFlow() {
    _tokenCollectionBoundaryFlowRunning = true;
    co_await platform::WaitForNextFrame{};
    if (CanShowTokenCollectionBoundaryPopup() && CanPresentTokenCollectionUnlockPopup()) {
        HomeLiveOps& ops = Ops();
        ops.ConsumeJustStartedFlag(EventIds::TokenCollection);
        if (GameData* data = GameData::Instance(); data && data->HasForced(Feature::KeyCollection))
            data->ClearForced(Feature::KeyCollection);
        // The first-open mark is saved before the popup shows, so the start popup shows once.
        if (const std::shared_ptr<TokenPayload> payload = ops.TokenCollectionFindPayload()) {
            payload->firstOpenPopup = true;
            ops.TokenCollectionSavePayload(payload);
        }
        if (const HomeTokenCollectionParts* parts = HomeTokenCollection::Registered();
            parts && parts->showBoundaryPopup) {
            // Named before the wait: a temporary with a destructor inside a co_await expression is
            // not safe with every compiler.
            platform::Ref<HomeFrame> self(this);
            std::function<bool()> stillWanted = [self] { return self.Get() != nullptr; };
            platform::Routine show = parts->showBoundaryPopup(std::move(stillWanted));
            co_await std::move(show);
        }
    }
    _tokenCollectionBoundaryFlowRunning = false;
}

// ---------------------------------------------------------------- Christmas sessions

namespace {

// Raises a stored login to now (never lowers it); true when it moved.
template <class Payload>
bool RaiseLoginToNow(Payload& payload, int64_t now) {
    if (payload.lastLoginUnixTime >= now) return false;
    payload.lastLoginUnixTime = now;
    return true;
}

template <class Payload>
bool IsRunning(const Payload& payload) {
    return payload.startedSession && !payload.endedSession;
}

}  // namespace

void HomeFrame::CheckChristmasEndSession() {
    HomeLiveOps& ops = Ops();
    const int64_t now = TimedOffer::NowUnix();

    if (auto endless = ChristmasIapService::FindIapEndlessPayload(); endless && endless->isInitialized) {
        if (RaiseLoginToNow(*endless, now)) ChristmasIapService::SaveIapEndlessPayload(endless);
        if (ops.IsChristmasIapEndless() && IsRunning(*endless) && endless->EndSessionByTime()) {
            endless->endedSession = true;
            ChristmasIapService::SaveIapEndlessPayload(endless);
            platform::Debug::Log("christmas_iap: endless: the event ended");
            EventIndexStorage::Remove(EventIds::ChristmasIapEndless);
        }
    }

    if (auto wishlist = ChristmasIapService::FindIapWishListPayload(); wishlist && wishlist->isInitialized) {
        if (RaiseLoginToNow(*wishlist, now)) ChristmasIapService::SavePayload(wishlist);
        if (ops.IsChristmasIapWishList() && IsRunning(*wishlist) &&
            wishlist->lastLoginUnixTime >= wishlist->endEventUnixTime - TimedOffer::EndMarginSeconds) {
            // The player record keeps the card first, so an unclaimed chest outlives the payload.
            ChristmasIapService::GetInitChristmasIapWishlistPayload();
            wishlist->endedSession = true;
            ChristmasIapService::SavePayload(wishlist);
            EventIndexStorage::Remove(EventIds::ChristmasIapWishList);
            EventService::ResetPayload(EventIds::ChristmasIapWishList);
            platform::Debug::Log("christmas_iap: wishlist: the event ended");
        }
    }

    CheckChristmasIapBonusEndSession();
    CheckShowButtonChristmas();
}

void HomeFrame::CheckChristmasIapBonusEndSession() {
    if (_checkingChristmasIapBonus) return;
    _checkingChristmasIapBonus = true;
    HomeLiveOps& ops = Ops();
    auto bonus = ChristmasIapService::FindIapBonusPayload();
    if (bonus && bonus->isInitialized) {
        if (RaiseLoginToNow(*bonus, TimedOffer::NowUnix())) ChristmasIapService::SaveIapBonusPayload(bonus);
        if (ops.IsChristmasIapBonus() && IsRunning(*bonus)) {
            if (!bonus->IsExpiredOffer()) {
                platform::Debug::Log("christmas_iap: bonus: remain time of the package " +
                                     std::to_string(bonus->expiredOfferUnixTime - bonus->lastLoginUnixTime));
            } else if (bonus->EndSessionByTime()) {
                bonus->endedSession = true;
                ChristmasIapService::CloseIapBonusEvent(bonus);
                EventIndexStorage::Remove(EventIds::ChristmasIapBonus);
                platform::Debug::Log("christmas_iap: bonus: the event ended");
            } else {
                ChristmasIapService::SetNewIapBonusPackage(bonus);
                if (!bonus->IsPackageValidate()) {
                    platform::Debug::Log("christmas_iap: bonus: close the event (package non available)");
                    ChristmasIapService::CloseIapBonusEvent(bonus);
                }
            }
        }
    }
    // The button follows at once: it shows while the (new) package window is open, its countdown
    // restarted on that window.
    if (platform::Button* button = btnChristmasIapBonus.Get())
        button->gameObject().SetActive(ops.ChristmasCanOpenIapBonus());
    if (TimerEvent* timer = christmasIapBonusTimer.Get(); timer && timer->isActiveAndEnabled()) {
        timer->ForceRefreshImmediate();
        timer->PlayAgainCoUITick();
    }
    _checkingChristmasIapBonus = false;
}

void HomeFrame::CheckChristmasMinigameEndSession() {
    HomeLiveOps& ops = Ops();
    if (auto game = EventService::FindPayload<WinterTrinketsPayload>(EventIds::ChristmasMinigame);
        game && game->isInitialized) {
        if (RaiseLoginToNow(*game, TimedOffer::NowUnix())) ChristmasIapService::SavePayload(game);
        if (ops.IsChristmasMinigame() && IsRunning(*game) && ops.ChristmasMinigameHasNoPickaxeLeft() &&
            game->EndSessionByTime()) {
            game->endedSession = true;
            ChristmasIapService::SavePayload(game);
            EventIndexStorage::Remove(EventIds::ChristmasMinigame);
            platform::Debug::Log("christmas_minigame: the event ended");
        }
    }
    ProcessEventChristmasMinigame();
}

void HomeFrame::CheckDegradeValentinePack() {
    if (ValentineIapService::CanSwitchPack(false, true)) ValentineIapService::CanUpdateNewPackInHomeFrame = true;
}

void HomeFrame::DegradeValentinePack() {
    if (!ValentineIapService::CanUpdateNewPackInHomeFrame) return;
    ValentineIapService::CanUpdateNewPackInHomeFrame = false;
    if (!ValentineIapService::ShowNextPack(false, true)) return;
    CheckShowButtonValentineIap();
    RefreshValentineTimerEvent();
    CoroutineUtils::WaitInvoke(this, 0.2f, [] {
        Metricove::Data().IAPPlacement = IAPPlacement::home_auto_popup;
        if (FrameManager* frames = FrameManager::Instance()) frames->Push<ValentineIapPopup>();
    });
}

// ---------------------------------------------------------------- card-album claims

void HomeFrame::CheckCardAlbumClaimRewardOutHomeFlow() {
    HomeClaimChain* config = cardConfig.Get();
    HomeLiveOps& ops = Ops();
    if (!config || !ops.CardIsInEvent(config)) return;
    MoreHeartPopup* moreHeart = nullptr;
    if (FrameManager* manager = FrameManager::Instance(); manager && manager->FindActiveFrame(moreHeart)) {
        _isCheckOpenCardRewardWhenMoreLifePopup = true;
        moreHeart->CallClose();
    }
    // The chain calls back here after each presented claim: one completion handler per chain, so
    // the chain's end runs it once.
    const platform::Delegate<> handler(this, &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
    if (!config->ActionCompleteClaim.Contains(handler)) config->ActionCompleteClaim.Add(handler);
    ops.CardCheckClaimReward(config);
}

void HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow() {
    _isStopFlowCheckCardPackReward = false;
    if (_isCheckOpenCardRewardWhenMoreLifePopup) {
        _isCheckOpenCardRewardWhenMoreLifePopup = false;
        if (FrameManager* manager = FrameManager::Instance()) manager->Push<MoreHeartPopup>();
    } else {
        GameConst::InvokeClickHomeBarButton();
    }
    if (HomeClaimChain* config = cardConfig.Get())
        config->ActionCompleteClaim.Remove(
            this, &HomeFrame::HandleCompleteClaimCheckCardAlbumClaimRewardOutHomeFlow);
}
