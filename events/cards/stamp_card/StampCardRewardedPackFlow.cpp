/*
 * Chains card-reward popups through their close callbacks. Start opens the first pack; each close
 * asks the configuration for another waiting pack and opens it, until none is left or no popup
 * opens. The opener is shared by all drains, and IsDone is what the polling routine watches.
 */
#include "events/cards/stamp_card/StampCardRewardedPackFlow.h"

#include <utility>

namespace {

StampCardRewardedPackFlow::CardRewardPopupOpener& Opener() {
    // Built on first use, so installing an opener does not depend on the initialization order of
    // other globals.
    static StampCardRewardedPackFlow::CardRewardPopupOpener opener;
    return opener;
}

}  // namespace

void StampCardRewardedPackFlow::SetCardRewardPopupOpener(CardRewardPopupOpener opener) {
    Opener() = std::move(opener);
}

CardConfigSO* StampCardRewardedPackFlow::ResolveCardConfig(CardConfigSO* authored) {
    if (authored) return authored;
    // CardConfig keeps the one loaded copy (and tries again when the asset was missing).
    return CardConfig::Config();
}

StampCardRewardedPackFlow::PackDrain::PackDrain(CardConfigSO* config)
    : _config(config), _self(std::make_shared<PackDrain*>(this)) {}

void StampCardRewardedPackFlow::PackDrain::Start(CardPackType type) { Open(type); }

void StampCardRewardedPackFlow::PackDrain::Open(CardPackType type) {
    CardConfigSO* config = _config.Get();
    const CardRewardPopupOpener& opener = Opener();
    if (!config || !opener) {
        _isDone = true;
        return;
    }
    // The callback holds the drain weakly: once the drain is destroyed the lock fails, and a late
    // close does nothing.
    std::weak_ptr<PackDrain*> self = _self;
    auto onClosed = [self] {
        if (auto held = self.lock()) (*held)->OnClosed();
    };
    // After a refusal no close will arrive, so without this the waiting routine would never end.
    if (!opener(*config, type, std::move(onClosed))) _isDone = true;
}

void StampCardRewardedPackFlow::PackDrain::OnClosed() {
    CardConfigSO* config = _config.Get();
    CardPackType next = CardPackType::None;
    if (config && config->HasCardPackWaitOpen(next)) {
        Open(next);
        return;
    }
    _isDone = true;
}
