/*
 * Adds the deal to the continue screen's banner entries as three callbacks: whether to offer it,
 * how to register its template, and how to start a placed banner.
 */
#include "shop/special_deal/SpecialDealContinueBanner.h"

#include "platform/engine/GameObject.h"
#include "shop/ContinueBannerEntries.h"
#include "shop/special_deal/SpecialDeal.h"

void RegisterSpecialDealContinueBanner() {
    ContinueBannerEntry entry;
    entry.offered = [](const ContinueBannerConditions& c) { return !c.specialDealBought && !c.specialDealLastChance; };
    entry.registerTemplate = &SpecialDeal::RegisterTemplate;
    entry.setUp = [](ContinueBannerArea&, platform::GameObject& object) {
        // Init runs on the placed object and not in the template, so the show event is reported
        // per placement.
        if (auto* deal = object.GetComponent<SpecialDeal>()) deal->Init();
    };
    ContinueBannerEntries().Add(ContinueBannerKind::SpecialDeal, std::move(entry),
                                static_cast<int32_t>(ContinueBannerKind::SpecialDeal));
}

void UnregisterSpecialDealContinueBanner() { ContinueBannerEntries().Remove(ContinueBannerKind::SpecialDeal); }
