/*
 * Fills the level's three claim hooks and adds a scene step that hands the card configuration to
 * the level manager. The hooks reach the model through gm.cardConfig, so that step has to set it
 * before one of them runs.
 */
#include "events/cards/CardLevelSeam.h"

#include "events/cards/CardConfig.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameplayScene.h"
#include "gameplay/level/LevelCardClaims.h"

namespace {

constexpr const char* kSceneAddition = "Cards";

}  // namespace

void RegisterCardLevelSeam() {
    LevelCardClaims::listen = [](GameManager& gm) {
        // Removing first keeps a repeated listen from subscribing the manager twice and running
        // its handler twice per event.
        gm.cardConfig->EventCheckClaimReward.Remove(&gm, &GameManager::CheckClaimCardPackReward);
        gm.cardConfig->EventCheckClaimReward.Add(&gm, &GameManager::CheckClaimCardPackReward);
    };
    LevelCardClaims::stopListening = [](GameManager& gm) {
        gm.cardConfig->EventCheckClaimReward.Remove(&gm, &GameManager::CheckClaimCardPackReward);
    };
    LevelCardClaims::claim = [](GameManager& gm) { gm.cardConfig->CheckClaimCardPackReward(nullptr); };
    GameplayScene::Addition addition;
    // The card model answers the claim requests of the level (a missing asset is logged by it).
    addition.afterScreen = [](GameplayScene::Parts& parts) {
        parts.manager->cardConfig = CardConfig::Config();
    };
    GameplayScene::Additions().Add(kSceneAddition, std::move(addition), 300);
}

void UnregisterCardLevelSeam() {
    // Has to be the key used at registration, or the scene step stays in place.
    GameplayScene::Additions().Remove(kSceneAddition);
    LevelCardClaims::listen = nullptr;
    LevelCardClaims::stopListening = nullptr;
    LevelCardClaims::claim = nullptr;
}
