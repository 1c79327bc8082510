#pragma once
// The slots that can take a piece now, and the choice of the slot a tapped piece goes to: a box
// slot of its colour (fullest box first), else the leftmost free waiting slot. Choosing a slot takes
// it out of the registry at once, so two taps never get the same slot.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviMessages.h"
#include "platform/bus/Bus.h"
#include "platform/engine/GameObject.h"

class Box;
class Slot;

class SlotManager : public platform::Behaviour, public platform::IListener<RuviClickedMessage> {
  public:
    static SlotManager* Instance() { return instance_.Get(); }

    // The level manager must see a tap before the slot manager does (it lowers its count of pieces
    // left on the tap, and its win check on the fill reads that count), so the slot manager listens
    // below the default priority whatever the order of subscription.
    static constexpr int TapPriority = platform::Bus::DefaultPriority - 1;

    void RegisterSlots(const std::vector<platform::Ref<Slot>>& slots);
    void RegisterSlots(const std::vector<Slot*>& slots);
    void RegisterSlot(Slot* slot);
    void UnregisterSlots(const std::vector<platform::Ref<Slot>>& slots);
    void UnregisterSlots(const std::vector<Slot*>& slots);
    void UnregisterAllSlots() { allSlots.clear(); }
    const std::vector<platform::Ref<Slot>>& GetAllSlots() const { return allSlots; }
    bool IsRegistered(const Slot* slot) const;

    // The slot for a piece of the colour, taken out of the registry; none when there is none.
    Slot* GetNextAvailableSlot(RuviColor partColor, bool checkWaiting);
    // The slot GetNextAvailableSlot would take, left in the registry: whether a tap on a piece of
    // the colour has anywhere to go.
    Slot* FindNextAvailableSlot(RuviColor partColor, bool checkWaiting) const;
    // The first registered, unfilled slot of the box that accepts the colour; stays registered.
    Slot* GetNextAvailableSlotInBox(RuviColor partColor, const Box* preferredBox) const;
    // Near-miss analytics: a piece sent to the waiting area while an open box of a look-alike colour
    // had room counts one miss per matching pair.
    void RecordSimilarColorMissIfPieceGoesToWaiting(RuviColor color, const Slot* chosenSlot);

    void React(const RuviClickedMessage& message) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<SlotManager> instance_;
    std::vector<platform::Ref<Slot>> allSlots;
    static inline std::vector<Slot*> tmpBoxSlots;
    static inline std::unordered_set<RuviColor> tmpWaitingBoxColors;
    static inline std::vector<int32_t> tmpSimilarPairIndices;
};
