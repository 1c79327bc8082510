/*
 * Runs the opening of a chest as a session held in the payload's opening fields, which lets it
 * continue after a restart. StartSession fills the fields, DrawOneCard uses up one draw per call,
 * and the last draw closes the session by setting the starting star level to -1.
 * ResolveInterruptedSessionOnBoot runs the same DrawOneCard in a loop, both for a session left
 * from an earlier run and for one still open when the next chest arrives. TrackStageOnce needs the
 * starting level, so it must be called before the last draw.
 */
#include "events/cards/chest_drop/StartDropChestRuntime.h"

#include <algorithm>
#include <memory>

#include "events/cards/CardStoreFlushHold.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardDrawRandom.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/ChestDropTrackingService.h"
#include "platform/engine/Debug.h"

namespace {

constexpr int32_t TopStarLevel = 5;

void Log(const std::string& message) {
    platform::Debug::Log(std::string(ChestDropService::LogTag) + " " + message);
}

CardRarity RarityOfLevel(int32_t level, float goldCardChancePercent) {
    // The level comes in uncapped, so a start at 4 with two steps arrives as 6 and lands here too.
    // With a chance of 40, a roll of 39 gives Secret and a roll of 40 gives Legendary.
    if (level >= TopStarLevel) {
        const float r = CardDrawRandom::Range(0.0f, 100.0f);
        return r < goldCardChancePercent ? CardRarity::Secret : CardRarity::Legendary;
    }
    switch (level) {
        case 4:
            return CardRarity::Epic;
        case 3:
            return CardRarity::Rare;
        case 2:
            return CardRarity::UnCommon;
        default:
            return CardRarity::Common;
    }
}

}  // namespace

void StartDropChestRuntime::StartSession(const CardChestDropConfig& config, const StarDropChestData* startChest) {
    if (!startChest) return;
    if (HasActiveSession(config)) {
        // Two tiers completed before the player opened the first chest: its undrawn cards are
        // the player's, so they are granted now, as a left-over session is at start-up.
        if (CardConfigSO* cardConfig = ChestDropService::ResolveCardConfig()) {
            Log("a chest not yet opened is finished before the next one opens");
            ResolveInterruptedSessionOnBoot(config, cardConfig);
        } else {
            platform::Debug::LogError(std::string(ChestDropService::LogTag) +
                                      " no card configuration: the open chest's undrawn cards cannot be granted");
        }
    }
    // From here on the opening fields are overwritten, which is why an open session has to be
    // finished first.
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    payload->openingStartingStarLevel = startChest->StarLevel();
    payload->openingStepsSucceeded = 0;
    payload->openingRemainingDraws = CardChestDropConfig::ChestOpeningQuantity;
    payload->openingDrawnCardIndices.clear();
    payload->openingStageTracked = false;
    ChestDropTrackingService::CaptureStageParams(payload->openingStageTimeTaken,
                                                 payload->openingStageParticipationIndex);
    ChestDropService::SavePayload(payload);
}

bool StartDropChestRuntime::HasActiveSession(const CardChestDropConfig& /*config*/) {
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    return payload->openingRemainingDraws >= 1 && payload->openingStartingStarLevel >= 0;
}

const StarDropChestData* StartDropChestRuntime::GetStartingChest(const CardChestDropConfig& config) {
    return config.GetTierByStar(ChestDropService::GetPayload()->openingStartingStarLevel);
}

int32_t StartDropChestRuntime::GetCurrentStarLevel(const CardChestDropConfig& /*config*/) {
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    // A start at 4 with two steps shows as 5. After the last draw the starting level is -1, so the
    // result has a meaning only while a session is open.
    return std::min(payload->openingStartingStarLevel + payload->openingStepsSucceeded, TopStarLevel);
}

int32_t StartDropChestRuntime::GetRemainingDraws(const CardChestDropConfig& /*config*/) {
    return ChestDropService::GetPayload()->openingRemainingDraws;
}

CardUnitData* StartDropChestRuntime::DrawOneCard(const CardChestDropConfig& config, CardConfigSO* cardConfig) {
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    if (payload->openingRemainingDraws <= 0 || payload->openingStartingStarLevel < 0) return nullptr;
    if (!config.GetTierByStar(payload->openingStartingStarLevel)) {
        platform::Debug::LogError(std::string(ChestDropService::LogTag) + " no chest of star level " +
                                  std::to_string(payload->openingStartingStarLevel) + ": the session is closed");
        // Closing the session matters: with draws left and a level set, HasActiveSession would
        // stay true and the same chest would come up again at every start.
        payload->openingRemainingDraws = 0;
        payload->openingStartingStarLevel = -1;
        ChestDropService::SavePayload(payload);
        return nullptr;
    }
    if (!cardConfig) {
        // Without the album nothing can be drawn; the session waits rather than losing a draw.
        platform::Debug::LogError(std::string(ChestDropService::LogTag) + " no card configuration: nothing drawn");
        return nullptr;
    }
    // The level is taken before the upgrade roll. A start at 2 with one step made asks for a Rare
    // card, even if the roll below then lifts the chest to 4.
    const int32_t level = payload->openingStartingStarLevel + payload->openingStepsSucceeded;
    const CardRarity rarity = RarityOfLevel(level, config.GoldCardChancePercent());

    // Always the starting tier's chances: an upgrade raises the draws after this one.
    const std::vector<float>& chances =
        config.GetChainUpgradeProbabilitiesForTier(payload->openingStartingStarLevel - 1);
    // One roll is made per draw, and a failed one leaves the same entry for the next draw. With
    // chances of 50 and 20, a roll of 30 climbs the first step, and the next draw must roll below
    // 20. After two steps no entry is left, so no roll is made.
    if (payload->openingStepsSucceeded >= 0 &&
        static_cast<size_t>(payload->openingStepsSucceeded) < chances.size()) {
        const float r = CardDrawRandom::Range(0.0f, 100.0f);
        if (r < chances[static_cast<size_t>(payload->openingStepsSucceeded)]) payload->openingStepsSucceeded += 1;
    }

    std::vector<CardUnitData*> exclusions;
    // Cards already drawn from this chest are passed to the claim as exclusions. Saved indexes
    // that no longer lead to a card are skipped.
    for (const DrawnCardIndex& drawn : payload->openingDrawnCardIndices)
        if (CardUnitData* card =
                cardConfig->cardCollectionAlbum.GetCardUnitDataByIndex(drawn.cardAlbumIndex, drawn.cardUnitIndex))
            exclusions.push_back(card);

    int32_t albumIndex = -1, unitIndex = -1;
    // The card and the draw it used up are saved together: a card saved without its draw would be
    // drawn again when a left-over session is finished at the next start.
    const CardStoreFlushHold hold;
    CardUnitData* card = cardConfig->ClaimOneChestDropCard(config.GetRatioNewCardConfig(rarity), rarity,
                                                           ChestDropClaimPlacement, exclusions, albumIndex, unitIndex);
    // The draw is used up even when the claim returns no card, so the session still comes to its
    // end.
    payload->openingRemainingDraws -= 1;
    // Only the starting level is cleared; openingStepsSucceeded stays, because
    // ResolveInterruptedSessionOnBoot reads it after the last draw.
    if (payload->openingRemainingDraws <= 0) payload->openingStartingStarLevel = -1;
    if (card) payload->openingDrawnCardIndices.push_back(DrawnCardIndex{albumIndex, unitIndex});
    ChestDropService::SavePayload(payload);
    return card;
}

void StartDropChestRuntime::TrackStageOnce(const CardChestDropConfig& config) {
    const std::shared_ptr<ChestDropPayload> payload = ChestDropService::GetPayload();
    if (payload->openingStageTracked || payload->openingStartingStarLevel < 0) return;
    const StarDropChestData* chest = config.GetTierByStar(payload->openingStartingStarLevel);
    if (!chest) return;
    ChestDropTrackingService::TrackFeatureStage(chest->StarLevel() - 1, payload->openingStageTimeTaken,
                                                payload->openingStageParticipationIndex);
    // The mark is saved with the session, so a chest taken up again after a restart is not
    // reported a second time.
    payload->openingStageTracked = true;
    ChestDropService::SavePayload(payload);
}

std::vector<CardUnitData*> StartDropChestRuntime::ResolveInterruptedSessionOnBoot(const CardChestDropConfig& config,
                                                                                  CardConfigSO* cardConfig) {
    std::vector<CardUnitData*> cards;
    if (!HasActiveSession(config)) return cards;
    TrackStageOnce(config);
    // Copied now because the last draw sets the payload's level to -1. A start at 2 with two steps
    // made gives a final level of 4.
    const int32_t startLevel = ChestDropService::GetPayload()->openingStartingStarLevel;
    // The bound ends the loop even when DrawOneCard returns without using up a draw, as it does
    // when cardConfig is null.
    for (int32_t draws = 0; draws < MaxSilentDraws && HasActiveSession(config); ++draws)
        if (CardUnitData* card = DrawOneCard(config, cardConfig)) cards.push_back(card);
    // The closed session keeps its climb: the level the chest ended at.
    const int32_t finalLevel =
        std::min(startLevel + ChestDropService::GetPayload()->openingStepsSucceeded, TopStarLevel);
    Log("a chest left open was finished: " + std::to_string(cards.size()) + " cards granted");
    // Raised even when the list is empty. In a call from StartSession it comes before the new
    // session is written, so listeners still find the old chest's fields.
    OnSessionFinishedSilently.Invoke(cards, finalLevel);
    return cards;
}
