#include "gameplay/level/AutoPlayer.h"

#include <map>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "gameplay/play_area/Slot.h"
#include "gameplay/play_area/WaitingAreaManager.h"

namespace {

// A piece a finger can reach: its node is on the surface of its stack (priority 1), and its scene
// piece is shown and not already on its way out.
RuviPart* ReachablePiece(const GameManager& manager, const RuviPartInfo* info) {
    if (info->Priority() != 1) return nullptr;
    RuviPart* part = nullptr;
    if (!manager.TryGetPartByInfo(info, part) || !part) return nullptr;
    if (!part->isActiveAndEnabled() || part->IsDissolving()) return nullptr;
    return part;
}

}  // namespace

bool AutoPlayer::CanTap() {
    GameManager* manager = GameManager::Instance();
    return manager && manager->CanInteractWithGame();
}

RuviPart* AutoPlayer::ChoosePiece() {
    GameManager* manager = GameManager::Instance();
    if (!manager) return nullptr;

    std::map<RuviColor, int32_t> waiting;
    if (WaitingAreaManager* area = WaitingAreaManager::Instance())
        for (const auto& slotRef : area->GetWaitingSlots())
            if (Slot* slot = slotRef.Get(); slot && slot->IsFilled) ++waiting[slot->FilledColor];

    // Candidates in the index's order (by colour, then build order): the choice is deterministic.
    struct Candidate {
        RuviPart* part;
        RuviColor color;
    };
    std::vector<Candidate> candidates;
    std::map<RuviColor, int32_t> onShow;
    for (RuviPartInfo* info : manager->GetAllPartInfos()) {
        if (RuviPart* part = ReachablePiece(*manager, info)) {
            candidates.push_back({part, info->Color()});
            ++onShow[info->Color()];
        }
    }
    if (candidates.empty()) return nullptr;

    // A free box slot of the colour: the piece goes straight into a box and the waiting area is
    // untouched. The fullest box first (fewest free slots), so boxes close and new ones come.
    RuviPart* best = nullptr;
    int32_t bestFree = 0;
    for (const Candidate& c : candidates) {
        int32_t free = manager->CountMissingSlotsInBoxes(c.color);
        if (free > 0 && (!best || free < bestFree)) {
            best = c.part;
            bestFree = free;
        }
    }
    if (best) return best;

    // Otherwise the piece must wait. Safest is a colour already waiting (the next box of it takes
    // the whole group), then the colour most on show (its box comes soonest and fills at once).
    const Candidate* safest = nullptr;
    auto score = [&](const Candidate& c) {
        auto w = waiting.find(c.color);
        return std::pair{w == waiting.end() ? 0 : w->second, onShow[c.color]};
    };
    for (const Candidate& c : candidates)
        if (!safest || score(c) > score(*safest)) safest = &c;
    return safest->part;
}

bool AutoPlayer::TapOnce() {
    if (!CanTap()) return false;
    RuviPart* part = ChoosePiece();
    if (!part) return false;
    part->OnFingerTap(&finger_);
    ++taps_;
    sinceTap_ = 0.f;
    return true;
}

bool AutoPlayer::Update(float deltaTime) {
    sinceTap_ += deltaTime;
    if (sinceTap_ + 1e-6f < tapInterval) return false;
    return TapOnce();
}
