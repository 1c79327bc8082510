#include "HostLevelKits.h"

#include <array>
#include <initializer_list>
#include <string>

#include "HostSupport.h"
#include "platform/engine/ActivationVersion.h"
#include "platform/ui/Text.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"
#include "ui_kit/frames/FrameManager.h"

namespace tanglory {
namespace {

// The packs in their order of precedence, when more than one shows.
template <class... Popups>
struct PackOrder {
    static constexpr size_t Count = sizeof...(Popups);
    static constexpr std::array<const char*, Count> Names{Popups::TemplateName...};

    // The slot of the first pack type the popup is, or Count.
    static size_t SlotOf(const FrameBase* frame) {
        size_t slot = 0;
        for (const bool is : {platform::detail::IsA<Popups>(*frame)...}) {
            if (is) return slot;
            ++slot;
        }
        return Count;
    }
};
using Packs =
    PackOrder<DoorToDoorPackPopup, MagicSpellPackPopup, ArcaneSupplyPackPopup, DroneShippingPackPopup>;

}  // namespace

void LevelKitLines::Poll() {
    FrameManager* frames = FrameManager::Instance();
    const char* name = nullptr;
    LevelKitPackPopup* popup = nullptr;
    if (frames && frames == frames_ && activation_ == platform::detail::activationVersion &&
        hierarchy_ == platform::detail::hierarchyVersion && count_ == frames->lstFrameReleases.size()) {
        popup = static_cast<LevelKitPackPopup*>(popup_);
        name = name_;
    } else if (frames) {
        // One walk over the popups for all the packs (most frames none shows): the first showing
        // instance of each pack, then the packs in their order, as a walk per pack would find them.
        std::array<LevelKitPackPopup*, Packs::Count> first{};
        for (const auto& entry : frames->lstFrameReleases) {
            FrameBase* frame = entry.Get();
            if (!frame || !frame->gameObject().activeSelf()) continue;
            const size_t slot = Packs::SlotOf(frame);
            if (slot < Packs::Count && !first[slot]) first[slot] = static_cast<LevelKitPackPopup*>(frame);
        }
        for (size_t slot = 0; slot < Packs::Count && !popup; ++slot)
            if (first[slot]) {
                popup = first[slot];
                name = Packs::Names[slot];
            }
        frames_ = frames;
        activation_ = platform::detail::activationVersion;
        hierarchy_ = platform::detail::hierarchyVersion;
        count_ = frames->lstFrameReleases.size();
        popup_ = popup;
        name_ = name;
    }
    if (!popup) {
        shown_ = nullptr;
        return;
    }
    if (shown_ == popup) return;
    // The countdown is written by the popup's own routine; wait for its first text.
    const std::string timer = popup->eventTimer ? popup->eventTimer->text() : std::string();
    if (timer.empty()) return;
    shown_ = popup;
    Print(std::string("popup: ") + name + " pack " + std::to_string(popup->CurrentPackIndex()) + " " + timer);
}

}  // namespace tanglory
