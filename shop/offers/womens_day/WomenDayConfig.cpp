#include "shop/offers/womens_day/WomenDayConfig.h"

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "framework/util/LogUtils.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "home/flow/HomeFlowManager.h"
#include "home/screen/HomeFrame.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/rewards/RewardUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/GameObject.h"
#include "player_data/record/GameData.h"
#include "platform/tween/Tween.h"
#include "platform/json/Record.h"
#include "shop/offers/OfferPackRewards.h"
#include "shop/offers/womens_day/WomenDayPopup.h"
#include "shop/offers/womens_day/WomenDayService.h"
#include "shop/offers/womens_day/WomenDayStepSO.h"
#include "shop/presentation/CustomItemInfo.h"
#include "shop/presentation/PurchaseSuccessPopup.h"

namespace {

struct StoredPackage {
    std::string packName;
    std::vector<StoredOfferPreview> iapPack;
    std::vector<StoredOfferPreview> freePack;
};
PLATFORM_RECORD(StoredPackage, packName, iapPack, freePack)

struct StoredConfig {
    std::vector<StoredPackage> womenDayPackages;
};
PLATFORM_RECORD(StoredConfig, womenDayPackages)

bool Granted(Reward::Type type) {
    for (Reward::Type t : OfferPackRewards::TotalledTypes)
        if (t == type) return true;
    return false;
}

// The offer grants only the six totalled kinds; a preview that also showed another kind would
// promise what is never granted. Such rewards are dropped at load, with an error naming them.
OfferPackRewards::Previews OnlyGranted(OfferPackRewards::Previews previews, size_t level, const char* side) {
    for (RewardPreview& preview : previews) {
        if (!preview.rewards) continue;
        std::vector<Reward>& rewards = *preview.rewards;
        for (auto it = rewards.begin(); it != rewards.end();) {
            if (Granted(it->type)) {
                ++it;
                continue;
            }
            platform::Debug::LogError("[WomenDayConfig] package " + std::to_string(level) + " " + side +
                                      ": reward type " + std::to_string(static_cast<int32_t>(it->type)) +
                                      " is not granted by this offer: dropped");
            it = rewards.erase(it);
        }
    }
    return previews;
}

// The asset's text is read over the asset's current values, like every record asset.
void ReadConfig(std::string_view json, platform::Object& target) {
    using namespace OfferPreviewStore;
    auto& config = static_cast<WomenDayConfig&>(target);
    StoredConfig stored;
    for (const auto& p : config.womenDayPackages)
        stored.womenDayPackages.push_back({p.packName, Store(p.iapPack), Store(p.freePack)});
    platform::JsonUtility::FromJsonOverwrite(json, stored);
    config.womenDayPackages.clear();
    for (const StoredPackage& s : stored.womenDayPackages) {
        const size_t level = config.womenDayPackages.size();
        config.womenDayPackages.push_back({s.packName, OnlyGranted(Restore(s.iapPack), level, "paid side"),
                                           OnlyGranted(Restore(s.freePack), level, "free side")});
    }
}

// The most free packs a session can hold (two per level); bounds the claim loop on a corrupted record.
constexpr int32_t kMaxClaims = 64;

const WomenDayPackage* PackageAt(int32_t level) {
    const WomenDayConfig* config = WomenDayConfig::Instance();
    return config ? OfferPackRewards::At(config->womenDayPackages, level) : nullptr;
}

const std::vector<RewardPreview>* SideOf(int32_t level, bool isFree) {
    const WomenDayPackage* package = PackageAt(level);
    if (!package) return nullptr;
    const std::vector<RewardPreview>& side = isFree ? package->freePack : package->iapPack;
    return side.empty() ? nullptr : &side;
}

// One running presentation: the chests still to show and the coin total each chest's popup
// counts to (the sum of the coin chests so far, on top of the plain part's target).
struct ChestStep {
    std::string sprite;
    std::vector<Reward> rewards;
    bool hasCoins = false;
};
struct Presentation {
    std::deque<ChestStep> steps;
    std::deque<int32_t> coinTargets;
    int32_t coinTarget = 0;
    std::function<void()> finishAction;
};

WomenDayPopup* ShowingPopup() {
    FrameManager* frames = FrameManager::Instance();
    return frames ? frames->CheckShowingFrame<WomenDayPopup>() : nullptr;
}

void SetHomeCoinTarget(int32_t value) {
    if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>())
        if (ResourcesBar* bar = home->coinInfo.Get()) bar->SetCoinTarget(value);
}

void PlayNext(const std::shared_ptr<Presentation>& p);

// The step's advance may be reached from its success popup's hide and from its splash end: only
// the first one moves on.
std::function<void()> AdvanceOnce(const std::shared_ptr<Presentation>& p) {
    auto done = std::make_shared<bool>(false);
    return [p, done] {
        if (std::exchange(*done, true)) return;
        PlayNext(p);
    };
}

void ShowChest(const std::shared_ptr<Presentation>& p, ChestStep step) {
    auto present = [p, step] {
        TempData::IsPauseUpdateCoinBar = true;
        int32_t running = 0;
        if (!p->coinTargets.empty()) {
            running = p->coinTargets.front();
            p->coinTargets.pop_front();
        }
        SetHomeCoinTarget(p->coinTarget + running);
        FrameManager* frames = FrameManager::Instance();
        PurchaseSuccessPopup* shown = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
        const std::function<void()> advance = AdvanceOnce(p);
        if (!shown) {
            advance();
            return;
        }
        const bool coins = step.hasCoins;
        shown->Init(step.rewards, BigRewardType::WomenDayIap,
                    [advance, coins](FrameBase* frame) {
                        if (!coins) {
                            advance();
                            return;
                        }
                        if (auto* success = dynamic_cast<PurchaseSuccessPopup*>(frame)) success->ShowBg(true);
                        if (WomenDayPopup* w = ShowingPopup()) w->ShowBg(false);
                    },
                    true, advance, "", false, false);
        shown->ShowBg(false);
    };
    // A purchase hides the Women's Day popup before its presentation reaches the chests: without
    // the popup there is no chest animation, but each chest's own success popup still shows what
    // it held.
    WomenDayPopup* popup = ShowingPopup();
    if (!popup) {
        platform::Debug::LogWarning("[WomenDayConfig] no Women's Day popup showing: chest shown without its animation");
        present();
        return;
    }
    popup->PlayChestAnim(step.sprite, present);
}

// The popup's purchase held the home flow at the showing step for the popup's reopening; when
// the popup does not open again the flow goes on here.
void ResumeShowingStep() {
    if (!HomeFlowManager::HasInstance()) return;
    if (HomeFlowManager* flow = HomeFlowManager::Instance(); flow && flow->IsRunningFlow())
        flow->ResumeFlow<WomenDayStepSO>("");
}

void PlayNext(const std::shared_ptr<Presentation>& p) {
    LogUtils::Log("PlayNextPopup - queue count: " + std::to_string(p->steps.size()));
    if (p->steps.empty()) {
        if (p->finishAction) std::exchange(p->finishAction, nullptr)();
        if (WomenDayPopup* popup = ShowingPopup()) popup->ReleaseBlockInput();
        return;
    }
    ChestStep step = std::move(p->steps.front());
    p->steps.pop_front();
    platform::Tweens::DelayedCall(0.1f, [p, step = std::move(step)] { ShowChest(p, step); }, true);
}

}  // namespace

void WomenDayConfig::EnsureRegistered() {
    static const bool registered = [] {
        platform::TypeRegistry::Register<WomenDayConfig>(&ReadConfig);
        return true;
    }();
    (void)registered;
}

WomenDayConfig* WomenDayConfig::Instance() {
    EnsureRegistered();
    return Quickfen::SingletonSO<WomenDayConfig>::Instance();
}

int32_t WomenDayConfig::GetMaxPackage() {
    const WomenDayConfig* config = Instance();
    return config ? static_cast<int32_t>(config->womenDayPackages.size()) : 0;
}

std::string WomenDayConfig::GetPackName(int32_t level) {
    switch (level) {
        case 1: return "blooming_gift_iap_minnow";
        case 2: return "blooming_gift_iap_dolphins";
        case 3: return "blooming_gift_iap_whales";
        case 4: return "blooming_gift_iap_killerwhales";
        default: return DefaultPackName;
    }
}

const std::vector<RewardPreview>* WomenDayConfig::GetIapPackById(int32_t packageId) { return SideOf(packageId, false); }

const std::vector<RewardPreview>* WomenDayConfig::GetFreePackById(int32_t packageId) { return SideOf(packageId, true); }

std::optional<std::vector<Reward>> WomenDayConfig::GetPackReward(int32_t level, bool isFree) {
    const WomenDayPackage* package = PackageAt(level);
    if (!package) return std::nullopt;
    return OfferPackRewards::Total({isFree ? &package->freePack : &package->iapPack});
}

std::optional<std::vector<Reward>> WomenDayConfig::GetAllRewardAvailable() {
    const auto payload = WomenDayService::FindPayload();
    if (!payload) return std::nullopt;
    std::vector<Reward> sum = OfferPackRewards::Total({});
    for (int32_t claims = 0; payload->freePackAvailable > 0 && claims < kMaxClaims; ++claims) {
        const std::optional<std::vector<Reward>> pack = GetPackReward(payload->freeId, true);
        if (!pack) {
            platform::Debug::LogError("[WomenDayConfig] free pack pending on level " + std::to_string(payload->freeId) +
                                      ", which is not in the ladder: left unclaimed");
            break;
        }
        for (size_t i = 0; i < sum.size() && i < pack->size(); ++i) sum[i].amount += (*pack)[i].amount;
        WomenDayService::RewardFree();
        WomenDayService::UpdateFreePack();
    }
    // sum is in TotalledTypes order: Coins, HeartTime, AddSlot, MagicBox, Clean, AddBoxTime.
    LogUtils::Log("[WomendayConfig] GetFullPackageReward: => coin: " + std::to_string(sum[0].amount) +
                  ", heartTime: " + std::to_string(sum[1].amount) + ", hammer: " + std::to_string(sum[2].amount) +
                  ", scissors: " + std::to_string(sum[3].amount) + ", broom: " + std::to_string(sum[4].amount));
    return sum;
}

void WomenDayConfig::ShowPurchaseSuccess(int32_t packageId, bool isFree, const std::function<void()>& finishAction) {
    const std::vector<RewardPreview>* previews = isFree ? GetFreePackById(packageId) : GetIapPackById(packageId);
    if (!previews) {
        platform::Debug::LogError("[WomenDayConfig] package " + std::to_string(packageId) + (isFree ? " free" : " paid") +
                                  " side is not in the ladder: nothing granted or shown");
        if (finishAction) finishAction();
        return;
    }
    WomenDayPopup* active = nullptr;
    if (FrameManager* frames = FrameManager::Instance()) frames->FindActiveFrame(active);
    static const std::vector<std::string> kNoSprites;
    const std::vector<std::string>& sprites = active ? active->ChestSprite() : kNoSprites;
    GameData* data = GameData::Instance();

    auto p = std::make_shared<Presentation>();
    p->finishAction = finishAction;
    p->coinTarget = data ? data->Coin() : 0;
    std::vector<Reward> display;
    std::vector<CustomItemInfo> chests;
    int32_t running = 0;
    for (const RewardPreview& preview : *previews) {
        if (!preview.IsChest()) {
            if (const Reward* primary = preview.Primary(); primary && primary->type == Reward::Type::Coins)
                p->coinTarget += primary->amount;
            if (preview.rewards) display.insert(display.end(), preview.rewards->begin(), preview.rewards->end());
            continue;
        }
        const auto index = static_cast<size_t>(static_cast<int32_t>(preview.chestType) - 1);
        ChestStep step;
        step.sprite = index < sprites.size() ? sprites[index] : std::string();
        chests.emplace_back(step.sprite);
        if (preview.rewards) step.rewards = *preview.rewards;
        for (const Reward& reward : step.rewards)
            if (reward.type == Reward::Type::Coins) {
                step.hasCoins = true;
                running += reward.amount;
            }
        // One entry per chest, coin chest or not: each chest step takes its own, so a chest
        // without coins keeps the total reached so far instead of shifting the later ones.
        p->coinTargets.push_back(running);
        p->steps.push_back(std::move(step));
    }

    // The whole side at once, before anything is shown: a presentation cut short loses nothing.
    std::vector<Reward> grant;
    for (const Reward& total : OfferPackRewards::Total({previews})) {
        if (total.amount <= 0) continue;  // no earn event for a kind the side does not hold
        if (total.type == Reward::Type::Coins) TempData::IsPauseUpdateCoinBar = true;
        grant.push_back(total);
    }
    RewardUtils::GrantRewards(grant, "reward", GetPackName(packageId), true, false, true);

    FrameManager* frames = FrameManager::Instance();
    PurchaseSuccessPopup* popup = frames ? frames->Push<PurchaseSuccessPopup>() : nullptr;
    if (!popup) {
        platform::Debug::LogWarning("[WomenDayConfig] package " + std::to_string(packageId) +
                                    ": granted, no success popup to show it");
        p->steps.clear();
        PlayNext(p);
        return;
    }
    SetHomeCoinTarget(p->coinTarget);
    const std::function<void()> advance = AdvanceOnce(p);
    popup->Init(display, BigRewardType::WomenDayIap,
                [isFree](FrameBase*) {
                    if (!isFree)
                        if (HomeFrame* home = platform::FindObjectOfType<HomeFrame>()) home->BlockInput();
                    if (WomenDayPopup* w = ShowingPopup()) w->ShowBg(false);
                },
                true, advance, "", false, false);
    if (!p->steps.empty()) {
        popup->ShowBg(false);
        if (WomenDayPopup* w = ShowingPopup()) w->BlockInput();
    }
    if (!chests.empty()) popup->AddCustomItemList(chests, CustomItemRow::Bottom);
}

void WomenDayConfig::HandleVerifiedPurchase(HomeFrame* homeScreen, int32_t level) {
    if (!GetIapPackById(level)) {
        platform::Debug::LogError("[WomenDayConfig] purchase of level " + std::to_string(level) +
                                  ", which is not in the ladder: nothing granted");
        ResumeShowingStep();
        return;
    }
    const auto payload = WomenDayService::FindPayload();
    // A level bought out already earns no third free pack: its claim would come off the next
    // level's free side while the paid side stays on this one, and the ladder would stick.
    const bool counted =
        payload && payload->packageId == level && payload->buyPackNum < WomenDayService::PacksPerLevel;
    if (!counted)
        platform::Debug::LogWarning(
            "[WomenDayConfig] level " + std::to_string(level) + " bought " +
            (!payload ? std::string("without a session")
             : payload->packageId == level ? std::string("after its last purchase")
                                           : "while the ladder is on level " + std::to_string(payload->packageId)) +
            ": its paid side is granted, no free pack is earned");
    // Counted before the presentation: a presentation without its popups finishes at once, and
    // the popup it reopens must already show the purchase.
    if (counted) WomenDayService::BuyPack();
    platform::Ref<HomeFrame> home(homeScreen);
    if (HomeFrame* frame = home.Get()) frame->BlockInput();
    ShowPurchaseSuccess(level, false, [home, counted] {
        // An uncounted purchase reopens only a session the player can still use.
        if (counted || (WomenDayService::CanShow() && !WomenDayService::IsBuyFinalPack())) {
            Metricove::Data().IAPPlacement = IAPPlacement::home_popup;
            if (FrameManager* frames = FrameManager::Instance()) frames->Push<WomenDayPopup>();
        } else {
            ResumeShowingStep();
        }
        if (HomeFrame* frame = home.Get()) frame->UnblockInput();
    });
}
