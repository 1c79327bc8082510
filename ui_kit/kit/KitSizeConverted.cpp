#include "ui_kit/kit/KitSizeConverted.h"

#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

namespace {

constexpr KitOrientation kDefault = KitOrientation::Portrait;

platform::DeviceStore* Store() {
    return platform::Engine::CurrentStore();
}

const char* NameOf(KitOrientation orientation) {
    return orientation == KitOrientation::Landscape ? "Landscape" : "Portrait";
}

}  // namespace

KitOrientation KitSizeConverted::Orientation() {
    platform::DeviceStore* store = Store();
    if (!store) return kDefault;
    const std::string text = store->GetString(OrientationKey, NameOf(kDefault));
    if (text == "Landscape" || text == "0") return KitOrientation::Landscape;
    if (text == "Portrait" || text == "1") return KitOrientation::Portrait;
    platform::Debug::LogError("[KitSizeConverted] The stored orientation \"" + text +
                              "\" names no orientation; using Portrait.");
    return kDefault;
}

void KitSizeConverted::SetOrientation(KitOrientation orientation) {
    platform::DeviceStore* store = Store();
    if (!store) return;
    store->SetString(OrientationKey, NameOf(orientation));
    store->Flush();
}
