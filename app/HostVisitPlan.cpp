// The month's plan of menu visits (HostVisits.h): plain rules of the day and slot, kept apart from
// the taps so the tests can read the plan without a game.
#include <string>

#include "HostMix.h"
#include "HostVisits.h"

namespace tanglory {

VisitPlan PlanVisits(int day, int slot, int perDay, bool whale, bool stampCardDay) {
    VisitPlan plan;
    const int second = perDay > 1 ? 1 : 0;
    plan.settings = slot == second;
    if (day % 3 == 2 && slot == perDay - 1) plan.profile = plan.language = true;
    if (day % 2 == 1 && slot == 0) {
        plan.shop = true;
        plan.shopBuy = whale;
        // Every second shop visit the whale takes a bundle rather than coins alone.
        plan.shopBundle = whale && day % 4 == 3;
    }
    plan.album = day % 4 == 2 && slot == 0;
    plan.cardTreasures = stampCardDay;
    plan.cardTreasuresLeaving = stampCardDay && slot == perDay - 1;
    if (plan.settings) {
        plan.vibration = day % 7 == 3;
        plan.support = day % 10 == 6;
        plan.giftCode = day == kGiftCodeDay;
        plan.copyUid = day == kCopyUidDay;
        plan.joinGroup = day == kJoinGroupDay;
        plan.likePage = day == kLikePageDay;
        plan.account = day == kAccountDay;
    }
    if (plan.profile) {
        plan.profileFrame = day % 9 == 8;
        plan.profileName = day == kNameDay;
        plan.profileBadge = day == kBadgeDay;
    }
    return plan;
}

namespace {

// A draw of the seed's own, apart from its neighbours' and from the other draws' (the salt).
uint64_t Draw(uint32_t seed, uint64_t salt) { return Mix(uint64_t(seed) << 32 ^ salt); }

}  // namespace

int GiftCodeRedeemDay(uint32_t seed) {
    return 3 + int(Draw(seed, 0x61F7) % 4);
}

const char* GiftCodeRetry(uint32_t seed) {
    static constexpr const char* kRetries[] = {kMistypedCode, kUsedUpCode, kExpiredCode};
    return kRetries[Draw(seed, 0x2E7) % 3];
}

void PlanGiftCodes(VisitPlan& plan, int day, uint32_t seed) {
    if (!plan.settings) return;
    if (day == GiftCodeRedeemDay(seed)) {
        plan.giftCode = true;
        plan.giftCodeTyped = kPromotionCode;
    } else if (day == kGiftCodeDay) {
        plan.giftCode = true;
        plan.giftCodeTyped = GiftCodeRetry(seed);
    }
}

std::string PlanText(const VisitPlan& plan) {
    std::string text;
    auto add = [&text](bool on, const char* name) {
        if (on) text += (text.empty() ? "" : ", ") + std::string(name);
    };
    add(plan.settings, "settings");
    add(plan.vibration, "vibration");
    add(plan.support, "support");
    add(plan.giftCode, "gift_code");
    add(plan.copyUid, "copy_uid");
    add(plan.joinGroup, "community group");
    add(plan.likePage, "community page");
    add(plan.language, "language");
    add(plan.account, "account");
    add(plan.profile, "profile");
    add(plan.profileFrame, "frame");
    add(plan.profileName, "name");
    add(plan.profileBadge, "badge");
    add(plan.profileAd, "avatar_ad");
    add(plan.profileCoins, "avatar_coins");
    add(plan.profileFrameCoins, "frame_coins");
    add(plan.shop, plan.shopBuy ? (plan.shopBundle ? "shop buy bundle" : "shop buy") : "shop");
    add(plan.shopPackTooltip, "pack tooltip");
    add(plan.album, "album");
    add(plan.homeOffer != 0, "home offer");
    add(plan.cardTreasures, "card_treasures");
    add(plan.cardTreasuresLeaving, "card_treasures leaving");
    return text.empty() ? "none" : text;
}

}  // namespace tanglory
