/*
 * Turns the chest drop's progress into printed lines and gives the host a narrow view of its
 * reward popup. While a ChestDropLines object lives, three delegates held in its Impl listen to
 * the service's and the runtime's events and print as those fire. The free functions are queries
 * instead: they hold no state of their own and look at the popup passed in or at the current
 * config. Both sides name cards through CardText, so the two kinds of card line read alike.
 */
#include "HostChestDrop.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostSupport.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/StartDropChestRuntime.h"
#include "events/cards/chest_drop/ui/ChestDropRewardPopup.h"
#include "platform/ui/Selectable.h"
#include "platform/bus/Event.h"

namespace tanglory {
namespace {

// "<set>-<card> <rarity>", numbered from 1 as the pack-opening lines number them.
std::string CardText(const CardUnitData* card) {
    // Cards are found by address, not by value: only a pointer into the album's own vectors gets a
    // number. The third card of the first set reads "1-3" and its rarity; without a config or a
    // match the rarity stands alone.
    if (const CardConfigSO* config = CardConfig::Config()) {
        const auto& sets = config->cardCollectionAlbum.cardAlbums;
        for (size_t s = 0; s < sets.size(); ++s)
            for (size_t c = 0; c < sets[s].cardUnitDatas.size(); ++c)
                if (&sets[s].cardUnitDatas[c] == card)
                    return fmt::format("{}-{} {}", s + 1, c + 1, CardRarityName(card->Rarity()));
    }
    return CardRarityName(card->Rarity());
}

}  // namespace

struct ChestDropLines::Impl {
    // Tiers count from 0 here and from 1 in the line: (0, 2, 3, true) prints "tier 1 win 2/3".
    platform::Delegate<int32_t, int32_t, int32_t, bool> applied{
        [](int32_t tier, int32_t wins, int32_t required, bool won) {
            Print(fmt::format("chest drop: tier {} win {}/{}{}", tier + 1, wins, required, won ? "" : " (lost)"));
        }};
    platform::Delegate<const StarDropChestData&> completed{[](const StarDropChestData& chest) {
        Print(fmt::format("chest drop: chest of star level {} waits, {} draws", chest.StarLevel(),
                          CardChestDropConfig::ChestOpeningQuantity));
    }};
    platform::Delegate<const std::vector<CardUnitData*>&, int32_t> finished{
        [](const std::vector<CardUnitData*>& cards, int32_t starLevel) {
            std::string names;
            for (const CardUnitData* card : cards) names += (names.empty() ? "" : ", ") + CardText(card);
            Print(fmt::format("chest drop: {} cards: {}, star level {} (opened without presentation)", cards.size(),
                              names.empty() ? std::string("none") : names, starLevel));
        }};
};

bool ChestDropChestWaits() {
    const CardChestDropConfig* config = ChestDropService::ResolveChestDropConfig();
    return config && StartDropChestRuntime::HasActiveSession(*config);
}

bool IsChestDropPopup(const FrameBase& popup) { return platform::detail::IsA<ChestDropRewardPopup>(popup); }

platform::Button* ChestDropTapArea(FrameBase& popup) {
    // The kind is tested before the cast, so a frame of another kind gives null rather than a
    // wrongly typed popup.
    if (!IsChestDropPopup(popup)) return nullptr;
    return platform::detail::AsKnown<ChestDropRewardPopup>(&popup)->tapArea.Get();
}

bool ChestDropPopupClosing(const FrameBase& popup) {
    return IsChestDropPopup(popup) && static_cast<const ChestDropRewardPopup&>(popup).IsClosing();
}

std::optional<std::string> ChestDropOpenedLine(const FrameBase& frame) {
    if (!IsChestDropPopup(frame)) return std::nullopt;
    const auto& popup = static_cast<const ChestDropRewardPopup&>(frame);
    // No value means there is no line to print now. Results with no cards drawn still give a line,
    // with "none" for the names.
    if (!popup.IsShowingResults() || popup.IsClosing()) return std::nullopt;
    std::string names;
    for (const CardUnitData* card : popup.DrawnCards()) names += (names.empty() ? "" : ", ") + CardText(card);
    return fmt::format("chest drop: {} cards: {}, star level {}", popup.DrawnCards().size(),
                       names.empty() ? std::string("none") : names, popup.OpenedStarLevel());
}

ChestDropLines::ChestDropLines() : impl_(std::make_unique<Impl>()) {
    ChestDropService::OnStreakApplied.Add(impl_->applied);
    ChestDropService::OnTierCompleted.Add(impl_->completed);
    StartDropChestRuntime::OnSessionFinishedSilently.Add(impl_->finished);
}

ChestDropLines::~ChestDropLines() {
    // Runs while impl_ still exists: members are destroyed only after this body, so the delegates
    // are removed before they are freed.
    StartDropChestRuntime::OnSessionFinishedSilently.Remove(impl_->finished);
    ChestDropService::OnTierCompleted.Remove(impl_->completed);
    ChestDropService::OnStreakApplied.Remove(impl_->applied);
}

}  // namespace tanglory
