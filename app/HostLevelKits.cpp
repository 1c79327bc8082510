#include "HostLevelKits.h"

#include <string>

#include "HostSupport.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/ui/Text.h"
#include "shop/offers/level_kits/LevelKitPackPopup.h"

namespace tanglory {
namespace {

template <class Popup>
LevelKitPackPopup* Showing(FrameManager& frames, const char*& name) {
    Popup* popup = frames.CheckShowingFrame<Popup>();
    if (popup) name = Popup::TemplateName;
    return popup;
}

}  // namespace

void LevelKitLines::Poll() {
    FrameManager* frames = FrameManager::Instance();
    const char* name = nullptr;
    LevelKitPackPopup* popup = nullptr;
    if (frames) {
        popup = Showing<DoorToDoorPackPopup>(*frames, name);
        if (!popup) popup = Showing<MagicSpellPackPopup>(*frames, name);
        if (!popup) popup = Showing<ArcaneSupplyPackPopup>(*frames, name);
        if (!popup) popup = Showing<DroneShippingPackPopup>(*frames, name);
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
