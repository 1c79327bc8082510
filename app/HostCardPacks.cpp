#include "HostCardPacks.h"

#include <string>

#include "HostSupport.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"

namespace tanglory {

CardPackLines::CardPackLines() {
    CardGuaranteedPackService::SetCardSeasonProbe([] {
        CardGuaranteedPackCardSeason season;
        season.configLoaded = true;
        season.cardCollectionFeature = true;
        season.turnOnCardEvent = true;
        season.start = platform::DateTime(2026, 12, 1, 0, 0, 0, platform::DateTimeKind::Local);
        season.end = platform::DateTime(2027, 1, 31, 23, 59, 59, platform::DateTimeKind::Local);
        return season;
    });
}

CardPackLines::~CardPackLines() { CardGuaranteedPackService::SetCardSeasonProbe(nullptr); }

void CardPackLines::Poll() {
    auto follow = [](CardGuaranteedPackHandler& handler, bool& shown, const char* name) {
        const bool now = handler.IsEventAvailableToShow();
        if (now == shown) return;
        shown = now;
        Print(std::string("home button: ") + name + (now ? " shown" : " hidden"));
    };
    follow(CardGuaranteedPackService::GoldHandler(), goldShown_, "CardGuaranteedGold");
    follow(CardGuaranteedPackService::RainbowHandler(), rainbowShown_, "CardGuaranteedRainbow");
}

}  // namespace tanglory
