// The framework's, the UI kit's and the cores' hooks and registries (the event countdowns, the
// event switches and cycle hooks, the ads), filled with what the layers above them own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsChoicePopup.h"
#include "ads/Banner.h"
#include "ads/NoAdsTimeConfigSO.h"
#include "ads/RuzIRE.h"
#include "ads/RuzIREPurchasingHooks.h"
#include "ads/RvTicketConfigSO.h"
#include "ads/audio/OdeeoBridge.h"
#include "ads/rules/CheckingBreakAds.h"
#include "boot/CleanerService.h"
#include "boot/wiring/Wiring.h"
#include "events/CountdownSources.h"
#include "events/CycleSchedule.h"
#include "events/EventCycleHooks.h"
#include "events/EventManagerSwitches.h"
#include "events/EventService.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPackLookSource.h"
#include "events/cards/stamp_card/ui/StampCardUiWiring.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/rollback/EventCycleRollbackHooks.h"
#include "events/seasonal/ThanksGivingConfig.h"
#include "events/seasonal/ThanksGivingService.h"
#include "events/seasonal/TokenCollectionConfig.h"
#include "events/seasonal/TokenCollectionService.h"
#include "events/streaks/season_pass/ui/MasterPassPopup.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "events/swamp_quest/SwampQuestNotificationSource.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "framework/events/IAPProxy.h"
#include "framework/time/DayChangeService.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/model/ModelDragRotate.h"
#include "home/flow/HomeFlowManager.h"
#include "home/flow/UtilitySteps.h"
#include "home/profile/ProfileConfig.h"
#include "home/widgets/CoinBarHomeShop.h"
#include "level_flow/rewards/RewardUtils.h"
#include "notifications/LocalNotificationService.h"
#include "platform/engine/Debug.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/CardPackType.h"
#include "player_data/record/GameData.h"
#include "player_data/record/GameDataRecords.h"
#include "player_data/record/ProfileTypes.h"
#include "shop/BlackFridayService.h"
#include "shop/NoAdsPopup.h"
#include "shop/deals/anniversary/Anniversary1Plus2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Manager.h"
#include "shop/deals/card_treasures/BirthdayIap2Service.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/purchase_bonus/PurchaseBonusManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusService.h"
#include "shop/kit/PurchaseManager.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"
#include "shop/offers/chain_offer/ChainOfferItem.h"
#include "shop/offers/christmas/ChristmasIapEndlessConfig.h"
#include "shop/offers/christmas/ChristmasIapEndlessItem.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/dazzling_drop/DazzlingDropService.h"
#include "shop/offers/out_of_coins/SOOCManager.h"
#include "shop/offers/piggy_bank/PiggyBankService.h"
#include "shop/offers/recurring/Recurring1Plus1Payload.h"
#include "shop/offers/recurring/Recurring1Plus1Service.h"
#include "shop/offers/recurring/RecurringOneOrAllPayload.h"
#include "shop/offers/recurring/RecurringOneOrAllService.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/seasonal/SpringDayIapService.h"
#include "shop/offers/seasonal/SummerOffer1Service.h"
#include "shop/offers/seasonal/SummerOffer2Service.h"
#include "shop/offers/seasonal/ValentineIapService.h"
#include "shop/offers/secret_deal/SecretDealService.h"
#include "shop/offers/starter_pack/StarterPackIapService.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/widgets/AutoCleanUpWhenUpdateFallbackFont.h"
#include "ui_kit/widgets/ChestTooltipPlacements.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/RewardSprites.h"
#include "ui_kit/widgets/SplashKeyTokenSource.h"

namespace wiring {
namespace {

// ---- The event countdowns' sources: each offer's payload end and the finished-by-reward rules.

using CountdownSources::End;
using CountdownSources::PayloadSource;

// The ids whose Add returned true, kept so that UnwireCountdownSources removes just those. An id
// whose Add returned false is left to whoever registered it.
std::vector<std::string> countdownKeys;
std::vector<std::string> finishedKeys;

// The row goes in twice, once inside the PayloadSource and once as the registry's own argument, so
// both hold the same number. The reader is called later, at display time, which is why the readers
// below look their payload up on each call instead of capturing it.
void AddSource(const char* eventId, int row, decltype(PayloadSource::read) read) {
    if (CountdownSources::PayloadSources().Add(eventId, PayloadSource{row, std::move(read)}, row))
        countdownKeys.emplace_back(eventId);
}

// Same bookkeeping as AddSource, for the rules that say an event has ended because its last reward
// was taken. These rules have no row.
void AddFinished(const char* eventId, CountdownSources::FinishedByRewardRule rule) {
    if (CountdownSources::FinishedByRewardRules().Add(eventId, std::move(rule)))
        finishedKeys.emplace_back(eventId);
}

// A rotation handler's stored payload (the handler keeps it under its event id), read without
// creating one: a default payload has no end, so the row would not apply anyway, and a display
// never writes the store.
std::optional<double> RotationEnd(const char* handlerEventId) {
    // Both rotation offers share one payload type, so the handler's event id is what tells the odd
    // offer's stored payload from the even one's.
    const auto payload = EventService::FindPayload<RotationRandomBoostPackPayload>(handlerEventId);
    return End(payload, &RotationRandomBoostPackPayload::endCurrentPackageUnixTime, true);
}

void WireCountdownSources() {
    // Rows 1 to 3 pass false as the last argument of End, while rows 4 to 14 pass true (12 and 13
    // through RotationEnd). Keep each row's own value when copying a line. The two Christmas
    // offers share row 2.
    AddSource(EventIds::BlackFriday, 1,
              [](PayloadTimerType type, const platform::Component*) -> std::optional<double> {
                  // Black Friday is the one source here that reads the timer type. None gives no
                  // countdown, Duration24Hour picks the end of the same-price bigger-prize offer,
                  // and every other type picks the end of the whole deal.
                  if (type == PayloadTimerType::None) return std::nullopt;
                  return End(BlackFridayService::FindPayload(),
                             type == PayloadTimerType::Duration24Hour
                                 ? &BlackFridayPayload::endSamePriceBiggerPrizeUnixTime
                                 : &BlackFridayPayload::endBlackFridayDealUnixTime,
                             false);
              });
    AddSource(EventIds::ChristmasIapWishList, 2, [](PayloadTimerType, const platform::Component*) {
        return End(ChristmasIapService::FindIapWishListPayload(),
                   &ChristmasIapWishListPayload::endEventUnixTime, false);
    });
    AddSource(EventIds::ChristmasIapBonus, 2, [](PayloadTimerType, const platform::Component*) {
        return End(ChristmasIapService::FindIapBonusPayload(),
                   &ChristmasIapBonusPayload::expiredOfferUnixTime, false);
    });
    AddSource(EventIds::DazzlingDrop, 3, [](PayloadTimerType, const platform::Component*) {
        return End(DazzlingDropService::FindPayload(), &DazzlingDropPayload::endEventUnixTime, false);
    });
    AddSource(EventIds::ValentineIap, 4, [](PayloadTimerType, const platform::Component*) {
        return End(ValentineIapService::FindPayload(), &ValentineIapPayload::expiredOfferUnixTime, true);
    });
    AddSource(EventIds::WomenDayIap, 5, [](PayloadTimerType, const platform::Component*) {
        return End(WomenDayService::FindPayload(), &WomenDayPayload::expiredOfferUnixTime, true);
    });
    AddSource(EventIds::SpringDay, 6, [](PayloadTimerType, const platform::Component*) {
        return End(SpringDayIapService::FindPayload(), &SpringDayIapPayload::endEventUnixTime, true);
    });
    AddSource(EventIds::StarterPackIap, 7, [](PayloadTimerType, const platform::Component*) {
        return End(StarterPackIapService::FindPayload(), &StarterPackIapPayload::endEventUnixTime, true);
    });
    AddSource(EventIds::Recurring1Plus1, 8, [](PayloadTimerType, const platform::Component*) {
        return End(Recurring1Plus1Service::FindPayload(), &Recurring1Plus1Payload::expiredOfferUnixTime,
                   true);
    });
    AddSource(EventIds::RecurringOneOrAll, 9, [](PayloadTimerType, const platform::Component*) {
        return End(RecurringOneOrAllService::FindPayload(), &RecurringOneOrAllPayload::expiredOfferUnixTime,
                   true);
    });
    AddSource(EventIds::SummerOffer1, 10, [](PayloadTimerType, const platform::Component*) {
        return End(SummerOffer1Service::FindPayload(), &SummerOffer1Payload::endEventUnixTime, true);
    });
    AddSource(EventIds::SummerOffer2, 11, [](PayloadTimerType, const platform::Component*) {
        return End(SummerOffer2Service::FindPayload(), &SummerOffer2Payload::endEventUnixTime, true);
    });
    AddSource(EventIds::RotationRandomBoostPackOdd, 12, [](PayloadTimerType, const platform::Component*) {
        return RotationEnd(EventIds::RotationRandomBoostPackOdd);
    });
    AddSource(EventIds::RotationRandomBoostPackEven, 13, [](PayloadTimerType, const platform::Component*) {
        return RotationEnd(EventIds::RotationRandomBoostPackEven);
    });
    AddSource(EventIds::SecretDeal, 14, [](PayloadTimerType, const platform::Component*) {
        return End(SecretDealService::FindPayload(), &SecretDealPayload::endEventUnixTime, true);
    });
    AddSource(EventIds::GoldCardPack, 15,
              [](PayloadTimerType, const platform::Component*) -> std::optional<double> {
                  // The card packs ask their handler for the time left and do not go through End.
                  // The optional returned here always holds a value, so this row never reports "no
                  // countdown" by itself; the Rainbow row below works the same way.
                  return CardGuaranteedPackService::GoldHandler().GetRemainDuration().TotalSeconds();
              });
    AddSource(EventIds::RainbowCardPack, 16,
              [](PayloadTimerType, const platform::Component*) -> std::optional<double> {
                  return CardGuaranteedPackService::RainbowHandler().GetRemainDuration().TotalSeconds();
              });
    AddSource(EventIds::SwampQuest, 17,
              [](PayloadTimerType, const platform::Component* widget) -> std::optional<double> {
                  // Swamp Quest is the one source that needs the widget asking for the time. A
                  // false result from the timer becomes an empty optional, so the 0 that seconds
                  // starts with is not mistaken for a countdown that has run out.
                  double seconds = 0;
                  if (!SwampQuestTimer::TryGetRemainingSeconds(widget, EventIds::SwampQuest, seconds))
                      return std::nullopt;
                  return seconds;
              });

    AddFinished(EventIds::TokenCollection,
                [] { return TokenCollectionService::HasCompletedProgressAndRewarded(); });
    AddFinished(EventIds::Halloween, [] { return HalloweenService::HasCompletedProgress(); });
    AddFinished(EventIds::ThanksGiving, [] { return ThanksGivingService::ClaimedFinalReward(); });
    AddFinished(EventIds::ChristmasIapEndless, [] {
        // Both the payload and the config are needed to call the event finished; with either one
        // missing the rule answers false. The stage test includes the maximum: with a maximum
        // stage of 10, stage 10 is finished and stage 9 is not.
        const auto payload = ChristmasIapService::FindIapEndlessPayload();
        const ChristmasIapEndlessConfig* config = ChristmasIapEndlessConfig::Instance();
        return payload && config && payload->currentStage >= config->GetMaxStage();
    });
    AddFinished(EventIds::ChristmasMinigame, [] {
        // A player without a minigame payload has not finished it, so a null payload answers
        // false.
        const ChristmasMinigamePayload* payload = ChristmasIapService::FindMinigamePayload();
        return payload && payload->finishSession;
    });
    AddFinished(EventIds::PiggyBank, [] { return PiggyBankService::IsClaimAllStage(); });
}

// Removes what the two lists name and then empties them. Without the clearing, a later wiring
// would append to the old ids and the next removal would go over them again.
void UnwireCountdownSources() {
    for (const std::string& key : countdownKeys) CountdownSources::PayloadSources().Remove(key);
    for (const std::string& key : finishedKeys) CountdownSources::FinishedByRewardRules().Remove(key);
    countdownKeys.clear();
    finishedKeys.clear();
}

// ---- The framework's hooks into the layers above it.

GameData* ProxyRecord(const char* what) {
    // Logs what could not be granted and returns null. Callers must stop on null and return false,
    // which also keeps the failed grant out of the purchase report. The text in what only serves
    // the log.
    GameData* record = GameData::Instance();
    if (!record)
        platform::Debug::LogError(std::string("[IAPProxy] ") + what + ": no player record, nothing granted");
    return record;
}

// The purchase proxy's grants: these write the player record themselves, so they tell the
// purchase's grant recorder what they granted (the purchase report lists it).
bool ProxyGrant(IAPProxy::Grant kind, int32_t amount, const std::string& placement,
                const std::string& reason) {
    using G = IAPProxy::Grant;
    // The type is what the grant recorder will be told, separate from what is written to the
    // player record. It starts as Coins, so the coin path leaves it alone and each other path must
    // set its own.
    Reward::Type type = Reward::Type::Coins;
    switch (kind) {
        case G::Coins:
        case G::HeartBonus: {
            // Coins and hearts share one case because both need the record first; kind is tested
            // again to choose the log text and the call.
            GameData* record = ProxyRecord(kind == G::Coins ? "coins" : "unlimited hearts");
            if (!record) return false;
            if (kind == G::Coins) {
                record->AddCoin(amount, reason, placement);
            } else {
                record->AddInfiHeart(amount, reason, placement);
                type = Reward::Type::HeartTime;
            }
            break;
        }
        // The proxy grants only the three shop boosters.
        case G::AddSlot:
        case G::Clean:
        case G::MagicBox: {
            GameData* record = ProxyRecord("booster");
            if (!record) return false;
            // The two conditionals must stay in step: booster is what the record receives and type
            // is what the report shows. For G::Clean the record gets BoosterType::Clean and the
            // report Reward::Type::Clean. The final branch of both stands for MagicBox, the only
            // kind left among these three cases.
            const BoosterType booster = kind == G::AddSlot ? BoosterType::AddSlot
                                        : kind == G::Clean ? BoosterType::Clean
                                                           : BoosterType::MagicBox;
            type = kind == G::AddSlot ? Reward::Type::AddSlot
                   : kind == G::Clean ? Reward::Type::Clean
                                      : Reward::Type::MagicBox;
            record->AddCount(booster, amount, reason, placement);
            break;
        }
        // Every kind not handled above is taken as a card pack. Rainbow is the starting value and
        // the inner switch has no case for it, so a kind that is named in neither switch also ends
        // as a Rainbow pack. A new Grant kind therefore needs its own case to become anything
        // else.
        default: {
            CardPackType pack = CardPackType::Rainbow;
            type = Reward::Type::CARainbow;
            // Each case sets the pack and the reward type together: the pack goes to the card
            // collection, the type to the grant recorder. Changing one alone would make the report
            // name a different pack from the one given.
            switch (kind) {
                case G::BronzeCard:
                    pack = CardPackType::Bronze;
                    type = Reward::Type::CABronze;
                    break;
                case G::Emerald:
                    pack = CardPackType::Emerald;
                    type = Reward::Type::CAEmerald;
                    break;
                case G::Silver:
                    pack = CardPackType::Silver;
                    type = Reward::Type::CASilver;
                    break;
                case G::Amethyst:
                    pack = CardPackType::Amethyst;
                    type = Reward::Type::CAAmethyst;
                    break;
                case G::Ruby:
                    pack = CardPackType::Ruby;
                    type = Reward::Type::CARuby;
                    break;
                case G::GoldCard:
                    pack = CardPackType::Gold;
                    type = Reward::Type::CAGold;
                    break;
                default:
                    break;
            }
            // A bought pack always counts for the stamp card and may show its popup.
            CardConfig::AddCardPackWaitOpen(pack, amount, reason, /*participatesInStampCard=*/true,
                                            /*showStampCardPopup=*/true);
            break;
        }
    }
    // Reached only after a grant was made, since the paths without a player record have already
    // returned false. A grant of 100 coins is recorded as Reward(Coins, 100); a pack is recorded
    // with its pack type and the same amount that was added.
    RewardUtils::GrantRecorder::Record(Reward(type, amount));
    return true;
}

void WireFramework() {
    IAPProxy::grant = ProxyGrant;
    // The flag is set, not counted. After two holds, a single call with false lets the coin bar
    // update again.
    IAPProxy::holdCoinBar = [](bool hold) { TempData::IsPauseUpdateCoinBar = hold; };
    DayChangeService::recordDailyChecks = [] {
        // Without a player record the daily checks are skipped for this call; nothing here
        // remembers to run them later.
        if (GameData* data = GameData::Instance()) {
            data->CheckResetBoosterUsed();
            data->CheckIncreaseDailyDay();
        }
    };
}

// Empties the three hooks WireFramework filled. A hook added there needs its line here, or it
// would outlive UnwireCores.
void UnwireFramework() {
    IAPProxy::grant = nullptr;
    IAPProxy::holdCoinBar = nullptr;
    DayChangeService::recordDailyChecks = nullptr;
}

// ---- The event switches that are their feature manager's state.

std::vector<std::string> managerKeys;

void AddManagerSwitch(const char* eventId, EventManagerSwitches::Switch on) {
    // An id is remembered only when its switch was really added, so unwiring does not remove a
    // switch that was already registered under the same id.
    if (EventManagerSwitches::Switches().Add(eventId, std::move(on))) managerKeys.emplace_back(eventId);
}

void WireManagerSwitches() {
    // This switch's key comes from EventManagerSwitches itself, while the others use the shared
    // event ids.
    AddManagerSwitch(EventManagerSwitches::SuperOutOfCoins, [] { return SOOCManager::IsReady(); });
    // The win-streak manager exists (no scene search) and its system is on.
    AddManagerSwitch(EventIds::WinStreak, [] {
        // Exists is asked before Instance so that reading a switch does not go looking for a
        // manager. The pointer is still tested afterwards, and a missing manager reads as a switch
        // that is off.
        if (!WinStreakManager::Exists()) return false;
        const WinStreakManager* manager = WinStreakManager::Instance();
        return manager && manager->enableSystem;
    });
    AddManagerSwitch(EventIds::PurchaseBonus, [] {
        // The manager is looked up on every read, so the switch follows one that is created or
        // destroyed after wiring. No manager means off; the two switches below follow the same
        // rule.
        const PurchaseBonusManager* manager = PurchaseBonusManager::Find();
        return manager && manager->enableSystem;
    });
    AddManagerSwitch(EventIds::BirthdayIap2, [] {
        const BirthdayIap2Manager* manager = BirthdayIap2Manager::Find();
        return manager && manager->enableSystem;
    });
    AddManagerSwitch(EventIds::Anniversary1Plus2, [] {
        const Anniversary1Plus2Manager* manager = Anniversary1Plus2Manager::Find();
        return manager && manager->enableSystem;
    });
}

void UnwireManagerSwitches() {
    for (const std::string& key : managerKeys) EventManagerSwitches::Switches().Remove(key);
    managerKeys.clear();
}

// ---- The event cycle manager's hooks: the rollback layer, the features' cycle counters and
// time-cheat refreshes, the card album's seasons.

std::vector<std::string> cycleCounterKeys;
// Kept apart from cycleCounterKeys because the ids belong to two different registries. Purchase
// Bonus has only a cycle counter and the Master Pass only a refresh, so one shared list could not
// tell where to remove an id from.
std::vector<std::string> focusRefreshKeys;

void WireEventCycles() {
    // Turns the rollback layer's result into a yes or no: true only for BlockLegacyForRetry, false
    // for every other result. Both callbacks are handed over by move, and this hook never runs
    // them itself; whether and when they run is up to the rollback layer.
    EventCycleHooks::beforeHomeProcessing = [](const std::string& eventId, const EventCycleConfigSO* config,
                                               std::function<void()> initPayload,
                                               std::function<void()> replay) {
        return EventCycleRollbackHooks::BeforeProcessCycleOnHomeEnter(eventId, config, std::move(initPayload),
                                                                      std::move(replay)) ==
               EventCycleRollbackHookResult::BlockLegacyForRetry;
    };
    // The id is listed only after a successful Add, as the Add helpers above do. A new counter
    // must follow the same pattern, or UnwireEventCycles will leave it registered.
    if (EventCycleHooks::CycleCounters().Add(EventIds::BirthdayIap2,
                                             [] { BirthdayIap2Service::IncrementEventCycleCounter(); }))
        cycleCounterKeys.emplace_back(EventIds::BirthdayIap2);
    if (EventCycleHooks::CycleCounters().Add(EventIds::PurchaseBonus,
                                             [] { PurchaseBonusService::IncrementEventCycleCounter(); }))
        cycleCounterKeys.emplace_back(EventIds::PurchaseBonus);
    // The payload is looked up at each refresh, so the refresh works on the one stored at that
    // moment and not on the one that existed when the hooks were wired. Halloween below does the
    // same.
    if (EventCycleHooks::FocusTimeCheatRefreshes().Add(EventIds::MasterPass, [] {
            MasterPassService::RefreshTimeCheatState(MasterPassService::FindPayload());
        }))
        focusRefreshKeys.emplace_back(EventIds::MasterPass);
    if (EventCycleHooks::FocusTimeCheatRefreshes().Add(EventIds::Halloween, [] {
            HalloweenService::RefreshTimeCheatState(HalloweenService::FindPayload());
        }))
        focusRefreshKeys.emplace_back(EventIds::Halloween);
    // The card configuration is loaded once and then held (CardConfig keeps the reference).
    CardTreasureLocalSchedule::seasonStarts = [](platform::DateTime& oldStart, platform::DateTime& newStart) {
        // Returns false before touching either date when there is no card configuration, so the
        // caller must use the two dates only after a true result. On true both have been written.
        const CardConfigSO* config = CardConfig::Config();
        if (!config) return false;
        oldStart = config->SeasonOldStart();
        newStart = config->SeasonNewStart();
        return true;
    };
    // Thanksgiving's card-album rewards follow the card collection's feature.
    ThanksGivingConfig::cardCollectionFeatureProbe = [] {
        // No card configuration counts as no card collection, so the probe answers false.
        const CardConfigSO* config = CardConfig::Config();
        return config && config->IsCardCollectionFeature();
    };
}

// Clears in roughly the reverse order of WireEventCycles. The ids are removed from their
// registries before the lists are emptied, as the lists are the only record of what was added.
void UnwireEventCycles() {
    ThanksGivingConfig::cardCollectionFeatureProbe = nullptr;
    CardTreasureLocalSchedule::seasonStarts = nullptr;
    for (const std::string& key : focusRefreshKeys) EventCycleHooks::FocusTimeCheatRefreshes().Remove(key);
    for (const std::string& key : cycleCounterKeys) EventCycleHooks::CycleCounters().Remove(key);
    focusRefreshKeys.clear();
    cycleCounterKeys.clear();
    EventCycleHooks::beforeHomeProcessing = nullptr;
}

// ---- The ads' hooks: the home flow, the no-ads offers, the level in play, the store wrapper.

void PauseAtAdChoice() {
    // Pausing and resuming name the same step type and the same reason, so that a resume matches
    // the pause made here. Without a home flow, as when no home screen is running, both do
    // nothing.
    if (HomeFlowManager* flow = HomeFlowManager::Instance())
        flow->PauseFlow<AdChoiceStepSO>(AdsChoicePopup::FlowReason);
}

void ResumeAtAdChoice() {
    if (HomeFlowManager* flow = HomeFlowManager::Instance())
        flow->ResumeFlow<AdChoiceStepSO>(AdsChoicePopup::FlowReason);
}

void WireAds() {
    // The hooks are collected in a local object and moved over in one assignment at the end, so
    // the popup never sees a half-filled set.
    AdsChoicePopup::Hooks hooks;
    hooks.pauseFlow = PauseAtAdChoice;
    hooks.resumeFlow = ResumeAtAdChoice;
    hooks.armVipPassChain = [] { NoAdsVipPass::ArmChainAfterBundle(); };
    hooks.openNoAdsOffer = [](std::function<void()> onClosed) {
        // The result tells the popup whether the offer really opened. It stays null, and the hook
        // returns false, when there is no frame manager or when Push gives no popup back.
        NoAdsPopup* offer = nullptr;
        if (FrameManager* frames = FrameManager::Instance()) {
            NoAdsPopup::RegisterTemplate();
            // The setup callback owns onClosed, because the hook's own parameter is gone once the
            // hook returns. The popup receives its manager before Init is called.
            offer = frames->Push<NoAdsPopup>([frames, onClosed = std::move(onClosed)](NoAdsPopup* popup) {
                popup->uiManager = frames;
                popup->Init(onClosed);
            });
        }
        return offer != nullptr;
    };
    hooks.openChainedVipPass = [] {
        // The arm is used up whether or not a pack can be sold.
        if (!NoAdsVipPass::TryConsumeChainAfterBundle()) return false;
        FrameManager* frames = FrameManager::Instance();
        // The chain has been used up by this point. With no frame manager the hook returns false,
        // and asking again will not open the pass until armVipPassChain has armed it once more.
        if (!frames) return false;
        NoAdsVipPassPopup::RegisterTemplate();
        NoAdsVipPassPopup* pass = frames->Push<NoAdsVipPassPopup>([](NoAdsVipPassPopup* popup) {
            // The pass gets the way back to the ads choice and the same pause and resume functions
            // as the ads choice itself, so both popups hold the home flow at the same step under
            // the same reason.
            popup->Bind(IAPPlacement::reach_level, &AdsChoicePopup::Reopen, &PauseAtAdChoice,
                        &ResumeAtAdChoice);
        });
        return pass != nullptr;
    };
    AdsChoicePopup::hooks = std::move(hooks);

    // This hook and the ones below read the game's state at each call and capture nothing, so they
    // stay right when a level starts or ends after wiring.
    Banner::isDoneLoading = [] { return TempData::IsDoneLoading; };
    CheckingBreakAds::canInteractWithGame = [] {
        const GameManager* game = GameManager::Instance();
        // With no level manager the answer is false: outside a level there is nothing in play to
        // interact with.
        return game && game->CanInteractWithGame();
    };
    CheckingBreakAds::isDraggingModel = [] {
        const GameManager* game = GameManager::Instance();
        // Either the level manager or its rotation control may be absent, and each absence counts
        // as not dragging.
        const ModelDragRotate* rotate = game ? game->GetModelDragRotate() : nullptr;
        return rotate && rotate->IsDragging();
    };
    OdeeoBridge::gameLevel = []() -> int32_t {
        GameManager* game = GameManager::Instance();
        // Level 0 stands for "no level manager"; otherwise the manager's current level is passed
        // on.
        return game ? game->CurrentLevel() : 0;
    };

    RuzIREPurchasingHooks purchasing;
    // The guard for the three hooks below. They use PurchaseManager::Instance without testing it,
    // so a caller must get true from present before it calls initialize, buy or price.
    purchasing.present = [] { return PurchaseManager::Instance != nullptr; };
    purchasing.initialize = [](const PurchaseManager::ProductList& products) {
        PurchaseManager::Instance->InitializePurchasing(products);
    };
    // Both callbacks are moved into the purchase manager, which from then on holds the only copy
    // this hook had. The product id is passed on unchanged.
    purchasing.buy = [](const std::string& productId, std::function<void()> onSuccess,
                        std::function<void(platform::PurchaseFailureReason)> onFail) {
        PurchaseManager::Instance->BuyProduct(productId, std::move(onSuccess), std::move(onFail));
    };
    purchasing.price = [](const std::string& productId) {
        return PurchaseManager::Instance->GetProductPrice(productId);
    };
    // The set is replaced as a whole, so hooks from an earlier wiring cannot remain mixed with
    // these.
    RuzIREPurchasingHooks::Current() = std::move(purchasing);
}

// Undoes WireAds from last to first. Assigning an empty object clears every member of the two hook
// sets at once, so a new member in either needs no extra line here; a new single hook does.
void UnwireAds() {
    RuzIREPurchasingHooks::Current() = {};
    OdeeoBridge::gameLevel = nullptr;
    CheckingBreakAds::isDraggingModel = nullptr;
    CheckingBreakAds::canInteractWithGame = nullptr;
    Banner::isDoneLoading = nullptr;
    AdsChoicePopup::hooks = {};
}

// ---- The UI kit's and the events' hooks into the boot and the features built on them.

void WireChestTooltips() {
    ChestTooltipPlacement chain;
    // The chain offer's first two stages open their chest tooltips downwards.
    chain.upsideDown = [](ResourcesItem& cell) {
        // The cell's position is taken from the offer item it sits in. Indexes 0 and 1 open
        // downwards, index 2 and later do not, and a cell outside any chain offer item keeps the
        // normal direction.
        const auto* holder = cell.GetComponentInParent<ChainOfferItem>(true);
        return holder && (holder->GetIndexInPopup() == 0 || holder->GetIndexInPopup() == 1);
    };
    ChestTooltipPlacements().Add("chain_offer", std::move(chain));
    ChestTooltipPlacement endless;
    endless.upsideDown = [](ResourcesItem& cell) {
        const auto* holder = cell.GetComponentInParent<ChristmasIapEndlessItem>(true);
        // Here only the first item in the popup, index 0, turns its tooltip over; index 1 already
        // opens the normal way, unlike in the chain offer.
        return holder && holder->currentIndexInPopup == 0;
    };
    ChestTooltipPlacements().Add("christmas_iap_endless", std::move(endless));
    ChestTooltipPlacement token;
    // This placement leaves upsideDown as it was constructed and only adds the tracking event sent
    // when a tooltip opens.
    token.onOpen = [] { RuzIRE::AddTrackingEventFirebase("key_collection_inspect"); };
    ChestTooltipPlacements().Add("token_collection", std::move(token));
}

void UnwireChestTooltips() {
    // These ids must match the ones WireChestTooltips adds, letter for letter. A placement added
    // there and not listed here would stay registered after unwiring.
    for (const char* id : {"chain_offer", "christmas_iap_endless", "token_collection"})
        ChestTooltipPlacements().Remove(id);
}

void WireKitAndEvents() {
    AutoCleanUpWhenUpdateFallbackFont::forceCleanUp = [] { CleanerService::ForceUpdateCleanUp(); };
    SplashKeyTokenSource::prefab = [] { return TokenCollectionService::GetCurrentKeyVfxHomePrefab(); };
    // Lets the token collection ask about cards without including the card layer. Without a
    // configuration the answer here is false, and the hook below returns null, so its callers must
    // accept a null pack.
    TokenCollectionCardAlbum::isCardCollectionFeature = [] {
        const CardConfigSO* card = CardConfig::Config();
        return card && card->IsCardCollectionFeature();
    };
    TokenCollectionCardAlbum::packCardData = [](Reward::Type type) -> PackCardData* {
        CardConfigSO* card = CardConfig::Config();
        return card ? card->GetPackCardDataByRewardType(type) : nullptr;
    };
    InstallCoinBarHomeShop();
    WireChestTooltips();
    // The Swamp Quest event's offers to the notification planner (the service cannot include it).
    LocalNotificationService::SetSwampQuestSource(
        [](platform::DateTime exit, std::vector<NotificationCandidate>& list) {
            SwampQuestNotificationSource::Collect(exit, list);
        });
    // The reward cells' pictures the features own: the ads' tickets and no-ads time, the key
    // collection's double keys, the profile's avatars.
    RewardSprites::ByType().Add(static_cast<int32_t>(Reward::Type::RvTicket), [](int32_t, std::string& sprite) {
        sprite = RvTicketConfigSO::LoadIcon();
        return true;
    });
    RewardSprites::ByType().Add(static_cast<int32_t>(Reward::Type::NoAdTime), [](int32_t, std::string& sprite) {
        const NoAdsTimeConfigSO* config = NoAdsTimeConfigSO::Load();
        // A missing configuration gives an empty sprite name and still answers true, unlike the
        // avatar and frame handlers below, which answer false when their entry is missing.
        sprite = config ? config->icon : std::string();
        return true;
    });
    RewardSprites::ByType().Add(static_cast<int32_t>(Reward::Type::DoubleToken), [](int32_t, std::string& sprite) {
        TokenCollectionConfig* config = TokenCollectionConfig::Instance();
        // The picture depends on the key that is current when the cell is drawn, so it is looked
        // up on each call and changes with the collection.
        sprite = config ? config->GetKeyIcon(TokenCollectionService::GetCurrentKeyId(), KeyIconType::Double)
                        : std::string();
        return true;
    });
    RewardSprites::ByType().Add(static_cast<int32_t>(Reward::Type::Avatar), [](int32_t amount, std::string& sprite) {
        // For an avatar reward the amount is not a quantity but the number of the avatar. It is
        // checked against the defined avatars before the cast, so an unknown number is refused
        // instead of becoming an invalid enum value.
        if (!IsDefinedAvatarType(amount)) return false;
        const auto avatar = static_cast<AvatarType>(amount);
        const ProfileConfig* config = ProfileConfig::Instance();
        const AvatarReward* entry = config ? config->GetAvatarRewardByType(avatar) : nullptr;
        // Reached both when the profile configuration is absent and when it has no entry for this
        // avatar; the same message is logged for the two.
        if (!entry) {
            platform::Debug::LogError("ProfileConfig thieu entry cho avatar " + std::string(AvatarTypeName(avatar)));
            return false;
        }
        sprite = entry->avatarSprite;
        return true;
    });
    // The card packs' look on the reward cells.
    InstallCardPackLookSource();
    // The stamp marker on the reward cells that show a card pack.
    InstallStampCardPackMarkers();
    // A profile frame shows its own picture; the festive pass's reward shows the pass's badge.
    RewardSprites::ByType().Add(
        static_cast<int32_t>(Reward::Type::Frame), [](int32_t amount, std::string& sprite) {
            // As with avatars, the amount is the frame's number and must be a defined one. A frame
            // without an entry is refused silently, with no log line.
            if (!IsDefinedFrameType(amount)) return false;
            ProfileConfig* config = ProfileConfig::Instance();
            const FrameReward* entry =
                config ? config->GetFrameRewardByType(static_cast<FrameType>(amount)) : nullptr;
            if (!entry) return false;
            sprite = entry->frameSprite;
            return true;
        });
    // Registered by event, not by reward type, so the handler gets no amount. An ordinary pass, or
    // no pass at all, returns false without a log, since only the festive pass has this badge.
    RewardSprites::ByEvent().Add(EventIds::MasterPass, [](std::string& sprite) {
        MasterPassPayload* payload = MasterPassService::FindPayload();
        if (!payload || !MasterPassService::IsFestivePassEvent(payload)) return false;
        FrameManager* frames = FrameManager::Instance();
        // The badge belongs to the popup, so it can be shown only if the frame manager can supply
        // that popup. A missing manager, a missing popup and an empty sprite name all end in the
        // error below.
        FestivePassPopup* popup = frames ? frames->GetFrame<FestivePassPopup>() : nullptr;
        if (popup && !popup->BadgeSpriteTootip().empty()) {
            sprite = popup->BadgeSpriteTootip();
            return true;
        }
        platform::Debug::LogError("Sprite BadgeSpriteTootip in FestivePassPopup is null");
        return false;
    });
    // The pass board's finish step may open the Christmas wish-list offer.
    MasterPassPopup::finishStepOffer = [] { return ChristmasIapService::ShowChrismasIapWishlistPopup(); };
    // The pick-your-poison pack's double tokens for an attempt started while its boost ran.
    DizivUdedaruveGameplay::dealTokenBoost = [](int64_t attemptStartUnix, platform::DateTime nowUtc) {
        // The end of the boost is read again for each call and passed on together with the
        // attempt's start and the current time. The service compares them, so the rule for when
        // tokens double is kept in one place.
        return NightmareIapService::GetTokenMultiplier(NightmareIapService::GetDoubleTokenEndUnix(),
                                                       attemptStartUnix, nowUtc);
    };
}

// Every hook and picture handler set in WireKitAndEvents has its counterpart here, and a new one
// needs a line in both. Removal goes by fixed keys; unlike the countdowns and switches, no list is
// kept of what was added.
void UnwireKitAndEvents() {
    UnwireChestTooltips();
    LocalNotificationService::SetSwampQuestSource(nullptr);
    MasterPassPopup::finishStepOffer = nullptr;
    RewardSprites::ByEvent().Remove(EventIds::MasterPass);
    RewardSprites::ByType().Remove(static_cast<int32_t>(Reward::Type::Frame));
    UninstallCardPackLookSource();
    UninstallStampCardPackMarkers();
    // The reward types of the four handlers that were added one by one above. The frame handler
    // and the festive badge have been removed already.
    for (Reward::Type type : {Reward::Type::Avatar, Reward::Type::DoubleToken, Reward::Type::NoAdTime,
                              Reward::Type::RvTicket})
        RewardSprites::ByType().Remove(static_cast<int32_t>(type));
    SplashKeyTokenSource::prefab = nullptr;
    TokenCollectionCardAlbum::isCardCollectionFeature = nullptr;
    TokenCollectionCardAlbum::packCardData = nullptr;
    UninstallCoinBarHomeShop();
    DizivUdedaruveGameplay::dealTokenBoost = nullptr;
    AutoCleanUpWhenUpdateFallbackFont::forceCleanUp = nullptr;
}

// Shared by Cores and UnwireCores. It is a flag and not a counter: after Cores, Cores, UnwireCores
// nothing is wired, because the second call did nothing and the single unwiring clears everything.
bool wired = false;

}  // namespace

// A second call does nothing until UnwireCores (a test fixture and its base may both wire).
void Cores() {
    if (wired) return;
    // Set before the work starts, so a call to Cores from inside one of the steps returns at once
    // instead of registering everything twice.
    wired = true;
    WireFramework();
    WireKitAndEvents();
    WireAds();
    WireManagerSwitches();
    WireEventCycles();
    WireCountdownSources();
}

void UnwireCores() {
    // Without an earlier Cores call nothing is cleared, so hooks that were set some other way stay
    // in place.
    if (!wired) return;
    wired = false;
    // The exact reverse of the order in Cores, so each group is taken down while the groups wired
    // before it are still there. Put a new group at the mirrored place in both functions.
    UnwireCountdownSources();
    UnwireEventCycles();
    UnwireManagerSwitches();
    UnwireAds();
    UnwireKitAndEvents();
    UnwireFramework();
}

}  // namespace wiring
