/*
 * Keeps the registry of free slots and answers taps from it. A tap reaches React, which takes a
 * slot through GetNextAvailableSlot, records a possible near miss, fills the slot and spawns the
 * rope. A slot that was handed out is absent from the registry until someone registers it again,
 * as WaitingAreaManager::Move does for an emptied waiting slot. The tmp lists are static scratch
 * space shared by all calls and hold nothing between them.
 */
#include "gameplay/play_area/SlotManager.h"

#include <algorithm>

#include "analytics/SessionPlayData.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviRopeController.h"
#include "gameplay/model/RuviSimilarColorPairs.h"
#include "gameplay/play_area/Box.h"
#include "gameplay/play_area/Slot.h"

using platform::Ref;

namespace {
// Takes the slot's first entry out of the list.
void Take(std::vector<Ref<Slot>>& slots, const Slot* slot) {
    // Removes one entry at most, so a slot registered twice would still be on offer after being
    // taken.
    auto it = std::find_if(slots.begin(), slots.end(), [&](auto& s) { return s.Get() == slot; });
    if (it != slots.end()) slots.erase(it);
}
}  // namespace

void SlotManager::Awake() {
    instance_ = this;
}

void SlotManager::OnDestroy() {
    if (instance_.Get() == this) instance_.Reset();
}

void SlotManager::OnEnable() {
    platform::Bus::Subscribe<RuviClickedMessage>(this, TapPriority);
}

void SlotManager::OnDisable() {
    platform::Bus::Unsubscribe<RuviClickedMessage>(this);
}

void SlotManager::RegisterSlots(const std::vector<Ref<Slot>>& slots) {
    for (auto& slot : slots)
        if (slot) allSlots.push_back(slot);
}

void SlotManager::RegisterSlots(const std::vector<Slot*>& slots) {
    for (Slot* slot : slots) RegisterSlot(slot);
}

// Duplicates are not filtered; register a slot once each time it becomes free.
void SlotManager::RegisterSlot(Slot* slot) {
    if (platform::IsAlive(slot)) allSlots.emplace_back(slot);
}

void SlotManager::UnregisterSlots(const std::vector<Ref<Slot>>& slots) {
    for (auto& slot : slots)
        if (slot) Take(allSlots, slot.Get());
}

void SlotManager::UnregisterSlots(const std::vector<Slot*>& slots) {
    std::vector<Ref<Slot>> refs(slots.begin(), slots.end());
    UnregisterSlots(refs);
}

bool SlotManager::IsRegistered(const Slot* slot) const {
    return slot && std::any_of(allSlots.begin(), allSlots.end(), [&](auto& s) { return s.Get() == slot; });
}

// The caller owns the result: it must fill the slot or register it again, or no later tap can find
// it.
Slot* SlotManager::GetNextAvailableSlot(RuviColor partColor, bool checkWaiting) {
    Slot* chosen = FindNextAvailableSlot(partColor, checkWaiting);
    if (chosen) Take(allSlots, chosen);
    return chosen;
}

Slot* SlotManager::FindNextAvailableSlot(RuviColor partColor, bool checkWaiting) const {
    tmpBoxSlots.clear();
    for (auto& ref : allSlots) {
        Slot* slot = ref.Get();
        if (slot && slot->Area == Slot::AreaType::Box && slot->CanAccept(partColor))
            tmpBoxSlots.push_back(slot);
    }
    if (!tmpBoxSlots.empty()) {
        // The fullest box first; a later box must be strictly fuller to win.
        const Box* best = nullptr;
        // Starts below zero so that a box with no piece can still win. With boxes holding 1, 2 and
        // 2 pieces in registry order, the second one wins: 1 beats -1, 2 beats 1, and the last 2
        // does not beat 2.
        int32_t bestFilled = -1;
        for (Slot* slot : tmpBoxSlots) {
            const Box* box = slot->ParentBox.Get();
            const int32_t filled = box ? box->FilledSlotCount() : 0;
            if (filled > bestFilled) {
                bestFilled = filled;
                best = box;
            }
        }
        Slot* chosen = nullptr;
        for (Slot* slot : tmpBoxSlots)
            if (slot->ParentBox.Get() == best) {
                chosen = slot;
                break;
            }
        tmpBoxSlots.clear();
        return chosen;
    }
    // Refills pass false, so a waiting piece never moves to another waiting slot.
    if (!checkWaiting) return nullptr;
    // Compares world x instead of taking the first entry, because a freed waiting slot is appended
    // to the registry and the list order drifts away from the row order.
    Slot* leftmost = nullptr;
    float leftX = 0.f;
    for (auto& ref : allSlots) {
        Slot* slot = ref.Get();
        if (!slot || slot->Area != Slot::AreaType::Waiting || !slot->CanAccept(partColor)) continue;
        const float x = slot->transform().position().x;
        if (!leftmost || x < leftX) {
            leftmost = slot;
            leftX = x;
        }
    }
    return leftmost;
}

// IsFilled is tested apart from CanAccept, which says yes for a full slot of a rainbow box.
Slot* SlotManager::GetNextAvailableSlotInBox(RuviColor partColor, const Box* preferredBox) const {
    for (auto& ref : allSlots) {
        Slot* slot = ref.Get();
        if (slot && slot->Area == Slot::AreaType::Box && slot->ParentBox.Get() == preferredBox &&
            !slot->IsFilled && slot->CanAccept(partColor))
            return slot;
    }
    return nullptr;
}

void SlotManager::RecordSimilarColorMissIfPieceGoesToWaiting(RuviColor color, const Slot* chosenSlot) {
    if (!chosenSlot || chosenSlot->Area != Slot::AreaType::Waiting) return;
    // A set, so a box with three open slots contributes its colour once.
    tmpWaitingBoxColors.clear();
    for (auto& ref : allSlots) {
        Slot* slot = ref.Get();
        if (slot && slot->Area == Slot::AreaType::Box && !slot->IsFilled && slot->ParentBox)
            tmpWaitingBoxColors.insert(slot->ParentBox->BoxColor());
    }
    RuviSimilarColorPairs::CollectPairIndicesWithWaitingPartner(color, tmpWaitingBoxColors,
                                                                tmpSimilarPairIndices);
    for (int32_t index : tmpSimilarPairIndices) SessionPlayData::Current().RecordSimilarColorMiss(index);
    tmpWaitingBoxColors.clear();
    tmpSimilarPairIndices.clear();
}

void SlotManager::React(const RuviClickedMessage& message) {
    RuviPart* part = message.ruviPart;
    if (!platform::IsAlive(part)) return;
    const RuviColor color = part->CurrentColor();
    Slot* slot = GetNextAvailableSlot(color, true);
    // With nowhere to go the tap has no effect here: no fill, no rope, no record.
    if (!slot) return;
    RecordSimilarColorMissIfPieceGoesToWaiting(color, slot);
    slot->Fill(part, false);
    if (auto* ropes = RuviRopeController::Instance()) ropes->SpawnRope(part, slot, RuviColor::None, true);
}
