/*
 * Reports card pack grants as they happen and prints a one-off summary of the card album. Grants
 * arrive over the bus and are queued as finished text, which CardEarnedLines::Poll prints and
 * empties. PrintCards is independent of that queue: it reads the configuration and the save, then
 * prints the season, stars, sets, collection and waiting packs in that order.
 */
#include "HostCards.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostBuy.h"
#include "HostSupport.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPackEarnedEvent.h"
#include "platform/bus/Bus.h"
#include "platform/localization/LocalizationManager.h"
#include "player_data/record/GameData.h"

namespace tanglory {
namespace {

std::string RewardText(const Reward& reward) {
    return fmt::format("{} {}", RewardTypeName(reward.type), reward.amount);
}

}  // namespace

// Formats at the moment of the message, so nothing of the message has to be kept until Poll.
struct CardEarnedLines::Listener : platform::IListener<CardPackEarnedEvent> {
    void React(const CardPackEarnedEvent& message) override {
        // A pack the richer variant replaced reads "Silver ×1 → SilverMore".
        std::string line = fmt::format("card pack earned: {} ×{}", CardPackTypeName(message.RequestedType), message.Amount);
        if (message.ResolvedType != message.RequestedType) line += " → " + std::string(CardPackTypeName(message.ResolvedType));
        lines.push_back(std::move(line));
    }
    // In order of arrival; two equal grants stay two lines.
    std::vector<std::string> lines;
};

CardEarnedLines::CardEarnedLines() : listener_(std::make_unique<Listener>()) {
    // The bus is given a raw pointer, so the listener must stay alive until the destructor
    // unsubscribes it.
    platform::Bus::Subscribe<CardPackEarnedEvent>(listener_.get());
}

CardEarnedLines::~CardEarnedLines() {
    platform::Bus::Unsubscribe<CardPackEarnedEvent>(listener_.get());
    // Prints the grants queued since the last poll, which would otherwise be lost with the
    // listener.
    Poll();
}

void CardEarnedLines::Poll() {
    for (const std::string& line : listener_->lines) Print(line);
    listener_->lines.clear();
}

void PrintCards() {
    CardConfigSO* config = CardConfig::Config();
    if (!config) {
        Print("cards: no card configuration");
        return;
    }
    const auto day = [](platform::DateTime value) { return value.ToString("yyyy-MM-dd HH:mm:ss"); };
    GameData* data = GameData::Instance();
    // Without a save, level and stars are reported as 0.
    const int32_t level = data ? data->level : 0;
    std::string state;
    // The first matching case wins: a season that has ended reads "ended" even if the player's
    // level would also keep it locked.
    if (!config->IsTurnOnCardEvent()) {
        state = "switched off";
    } else if (config->IsEndSeason()) {
        state = "ended";
    } else if (!config->IsStartEvent(true)) {
        state = "not started";
    } else if (!CardConfigSO::IsReachLevelUnlockEvent(0)) {
        state = fmt::format("locked until level {} (level {})", CardConfigSO::UnlockLevel, level);
    } else {
        state = "running";
    }
    // The season counts as "old" until IsEndSeasonOld turns true.
    const bool old = !config->IsEndSeasonOld();
    Print(fmt::format("cards: season {} {}..{}, {}", old ? "old" : "new", day(config->GetStartTimeEvent()),
                      day(config->GetEndTimeEvent()), state));
    Print(fmt::format("cards: stars {}", data ? data->star : 0));
    CardCollectionAlbum& album = config->cardCollectionAlbum;
    int32_t index = 0;
    for (CardAlbumData& set : album.cardAlbums) {
        ++index;
        // Claimed is tested first, so a set already collected does not read "claimable"; "open" is
        // what remains when neither holds.
        std::string claim = set.IsClaimed() ? "claimed" : set.CanClaim() ? "claimable" : "open";
        // The set's name as the player reads it, in the game's language.
        const std::string name = platform::LocalizationManager::Instance().GetTranslation(set.CurrentSet().albumName);
        Print(fmt::format("cards: set {} {}: {}/{} owned, {} new, reward {} ({})", index, name,
                          set.CountAchieveCard(), set.CardUnitDatas().size(), set.CountNewCard(),
                          RewardText(set.GetReward()), claim));
    }
    // The process word and the claim suffix are chosen separately, so an unclaimed collection in
    // its normal process can read "normal process, reward claimable".
    Print(fmt::format("cards: collection {}/{} owned, {} process{}", album.CountCardAchieve(), album.CountAllCard(),
                      album.IsClaimed() ? "done" : album.IsNormalProcess() ? "normal" : "grand",
                      album.CanClaim() ? ", reward claimable" : ""));
    std::string packs;
    for (const PackCardData& pack : config->packCardDatas) {
        const int32_t waiting = pack.GetQuantityCardPackWaitOpen();
        // Types with nothing waiting are left out. The separator depends on packs being empty, not
        // on the loop position, so with counts 0, 2 and 1 the text starts at the second type and
        // has one comma.
        if (waiting == 0) continue;
        packs += fmt::format("{}{} ×{}", packs.empty() ? "" : ", ", CardPackTypeName(pack.type), waiting);
    }
    Print("cards: waiting packs: " + (packs.empty() ? std::string("none") : packs));
}

}  // namespace tanglory
